// The opening barrier's clip: swings the arm up about its hinge once the
// barrier's animation switch "open" is turned off (the car knocked it), and
// back down while it is on.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class AnimController;
}

namespace parkline {

class BarrierArm : public platform::Component {
public:
    std::string_view className() const override { return "BarrierArm"; }

    static constexpr float kRaisedDegrees = 80.0f;
    static constexpr float kDegreesPerSecond = 160.0f;

    platform::Ref<platform::AnimController> anim;
    platform::Ref<platform::GameObject> hinge;

    void update() override;

private:
    float angle_ = 0;
};

}  // namespace parkline
