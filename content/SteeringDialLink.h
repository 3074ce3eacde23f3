// Joins the on-screen steering dial (touch handling) to the vehicle
// package's steering wheel control (driving input): every frame the wheel
// takes the dial's hold and angle.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SteeringDial;
class SteeringWheelControl;
}  // namespace platform

namespace parkline {

class SteeringDialLink : public platform::Component {
public:
    std::string_view className() const override { return "SteeringDialLink"; }

    platform::Ref<platform::SteeringDial> dial;
    platform::Ref<platform::SteeringWheelControl> wheel;

    void update() override;

private:
    bool wasHeld_ = false;
};

}  // namespace parkline
