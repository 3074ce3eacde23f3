// The on-screen steering wheel: the HUD reports touches on it here and the
// state lands in the engine's DrivingControls. The wheel springs back to the
// centre when released.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class SteeringWheelControl : public Component {
public:
    std::string_view className() const override { return "SteeringWheelControl"; }

    // Degrees per second the released wheel turns back to the centre.
    float returnSpeed = 900.0f;

    void press();
    void release();
    // Degrees, clamped to the wheel's full lock.
    void setAngle(float degrees);
    bool held() const;
    float angle() const;

    void update() override;
    void onDisable() override;
};

}  // namespace platform
