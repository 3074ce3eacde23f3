/*
 * Keeps the latest state of each input source and merges them on reading. Key and axis events go
 * into `device`, the on-screen controls have public fields of their own, and `steer`, `throttle`
 * and `brake` work out the result from both on each call, so nothing combined is stored. Digital
 * steering wins over analog; for the pedals the strongest source counts.
 */
#include "platform/vehicle/DrivingControls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace platform {
float DrivingControls::clamp01(float v) {
    // std::clamp would pass NaN on. An infinite value reads as 0 too, not as the limit.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
float DrivingControls::clampSigned(float v) {
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

DrivingControls& DrivingControls::of(Engine& engine) {
    if (auto* c = engine.system<DrivingControls>()) return *c;
    return engine.addSystem<DrivingControls>();
}

void DrivingControls::keyChanged(DriveKey key, bool down) {
    switch (key) {
        case DriveKey::Left:
            device.left = down;
            break;
        case DriveKey::Right:
            device.right = down;
            break;
        case DriveKey::Gas:
            device.gas = down;
            break;
        case DriveKey::BrakePedal:
            device.brakePedal = down;
            break;
        case DriveKey::Handbrake:
            device.handbrake = down;
            break;
        case DriveKey::Gear:
            // Only the press switches gear; the release changes nothing.
            if (down) gear = gear == 0 ? 1 : 0;
            break;
    }
}

void DrivingControls::setAxis(DriveAxis axis, float value) {
    switch (axis) {
        case DriveAxis::Steer:
            device.padSteer = clampSigned(value);
            break;
        case DriveAxis::Gas:
            device.padGas = clamp01(value);
            break;
        case DriveAxis::Brake:
            device.padBrake = clamp01(value);
            break;
    }
}

// Leaves `gear`, `controllerType` and `steeringWheelOnly` alone, so they outlast a scene load.
void DrivingControls::releaseAll() {
    wheel.held = false;
    wheel.angle = 0;
    gasPressed = false;
    brakeInput = 0;
    leftPressed = rightPressed = false;
    device = DeviceDriveState{};
}

float DrivingControls::steer(bool* analog) const {
    float digital = 0;
    if (controllerType == ControllerType::TouchButtons)
        digital += (rightPressed ? 1.0f : 0.0f) - (leftPressed ? 1.0f : 0.0f);
    digital += (device.right ? 1.0f : 0.0f) - (device.left ? 1.0f : 0.0f);
    float analogValue = device.padSteer;
    if (controllerType == ControllerType::SteeringWheel && wheel.maxAngle > 0)
        analogValue += wheel.angle / wheel.maxAngle;
    // Left and right together cancel to 0, which lets the analog value through. Button and key
    // both to the right make 2, clamped to 1; a wheel at 225 of 450 degrees gives 0.5.
    const bool isAnalog = digital == 0 && analogValue != 0;
    if (analog) *analog = isAnalog;
    return clampSigned(digital != 0 ? digital : analogValue);
}

float DrivingControls::throttle() const {
    const bool wheelGas = steeringWheelOnly && wheelHeld();
    if (gasPressed || wheelGas || device.gas) return 1.0f;
    return clamp01(device.padGas);
}

float DrivingControls::brake() const {
    const float keys = device.brakePedal ? 1.0f : 0.0f;
    return std::max({clamp01(brakeInput), keys, clamp01(device.padBrake)});
}

// Braking does not count, so in steering-only play the brake alone gives no gas.
bool DrivingControls::wheelHeld() const {
    return wheel.held || device.left || device.right || device.gas || device.padSteer != 0 ||
           device.padGas > 0;
}

bool DrivingControls::handbrake() const {
    return device.handbrake;
}

}  // namespace platform
