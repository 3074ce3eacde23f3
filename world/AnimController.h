// Marks an object that opens (a barrier arm): carries its animation
// controller, whose switch "open" the hit handling turns off.
#pragma once

#include "platform/core/Component.h"

namespace platform {
class AnimController;
}

namespace parkline {

class AnimController : public platform::Component {
public:
    std::string_view className() const override { return "AnimController"; }

    // Left empty by content: the object's own animation controller.
    platform::Ref<platform::AnimController> anim;

    void awake() override;
};

}  // namespace parkline
