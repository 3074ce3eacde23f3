/*
 * Passes touches on to the wheel state in the engine's DrivingControls, where held decides who
 * moves the angle: while it is set update leaves the angle alone, otherwise update winds it back
 * to zero.
 */
#include "platform/vehicle/SteeringWheelControl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/vehicle/DrivingControls.h"

namespace platform {

void SteeringWheelControl::press() {
    DrivingControls::of(engine()).wheel.held = true;
}
void SteeringWheelControl::release() {
    DrivingControls::of(engine()).wheel.held = false;
}

void SteeringWheelControl::setAngle(float degrees) {
    SteeringWheelState& w = DrivingControls::of(engine()).wheel;
    // std::clamp would let NaN through, so a non-finite angle keeps the last one.
    if (!std::isfinite(degrees)) return;
    w.angle = std::clamp(degrees, -w.maxAngle, w.maxAngle);
}

bool SteeringWheelControl::held() const {
    return DrivingControls::of(engine()).wheel.held;
}
float SteeringWheelControl::angle() const {
    return DrivingControls::of(engine()).wheel.angle;
}

void SteeringWheelControl::update() {
    SteeringWheelState& w = DrivingControls::of(engine()).wheel;
    if (w.held || w.angle == 0) return;
    // Springs back on real time, so it also centres while paused.
    const float step = returnSpeed * static_cast<float>(engine().clock().realDeltaTime());
    // Stops at zero instead of crossing it: from 10 degrees, a step of 14.4 gives 0, not -4.4.
    w.angle = w.angle > 0 ? std::max(0.0f, w.angle - step) : std::min(0.0f, w.angle + step);
}

void SteeringWheelControl::onDisable() {
    release();
}

}  // namespace platform
