// A diagnostic display of the graphics device: when its object starts,
// entry 0 of Texts shows the graphics device's name and entry 1 the name of
// the graphics API the game renders with. Nothing is refreshed afterwards.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace parkline {

class deviceInfo : public platform::Component {
public:
    std::string_view className() const override { return "deviceInfo"; }

    std::vector<platform::Ref<platform::Text>> Texts;

    void start() override;
};

}  // namespace parkline
