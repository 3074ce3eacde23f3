/*
 * Copies two graphics names into text widgets by position; the shorter list ends the loop, and
 * entries without a widget are skipped.
 */
#include "startup/deviceInfo.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/device/Device.h"

namespace parkline {

void deviceInfo::start() {
    const platform::Device& d = engine().device();
    const std::string* names[] = {&d.graphicsDeviceName, &d.graphicsApiName};
    for (size_t i = 0; i < Texts.size() && i < std::size(names); ++i)
        if (auto* t = Texts[i].get()) t->text = *names[i];
}

}  // namespace parkline
