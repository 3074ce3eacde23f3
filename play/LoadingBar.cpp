/*
 * Shows loading progress as the bar's x scale, restarting its elapsed time whenever it is enabled
 * and adding the clock's delta at each update.
 */
#include "play/LoadingBar.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace parkline {

void LoadingBar::awake() {
    exposeField("progress", [this] { return platform::FieldValue(progress()); });
}

void LoadingBar::onEnable() {
    elapsed_ = 0;
    show();
}

void LoadingBar::update() {
    elapsed_ += engine().clock().deltaTime();
    show();
}

void LoadingBar::show() {
    glm::vec3 s = object().localScale();
    s.x = static_cast<float>(progress());
    object().setLocalScale(s);
}

}  // namespace parkline
