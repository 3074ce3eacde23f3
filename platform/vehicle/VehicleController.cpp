#include "platform/vehicle/VehicleController.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/vehicle/DrivingControls.h"

namespace platform {

struct VehicleController::Impl {};

VehicleController::VehicleController() : impl_(std::make_unique<Impl>()) {}
VehicleController::~VehicleController() = default;

VehicleWheel* VehicleController::wheel(int index) const {
    if (index < 0 || index >= static_cast<int>(wheels.size())) {
        Log::error("Vehicle \"" + object().name() + "\": wheel index " + std::to_string(index) +
                   " is out of range 0..3");
        return nullptr;
    }
    return wheels[index].get();
}

void VehicleController::setInputs(float steer, float throttle, float brake) {
    externalSteer_ = steer;
    externalThrottle_ = throttle;
    externalBrake_ = brake;
}

int VehicleController::gear() const {
    return playerInput ? DrivingControls::of(engine()).gear : gear_;
}

void VehicleController::setGear(int g) {
    if (g != 0 && g != 1) {
        Log::error("Vehicle \"" + object().name() + "\": gear " + std::to_string(g) +
                   " is not 0 (drive) or 1 (reverse)");
        return;
    }
    gear_ = g;
    if (playerInput) DrivingControls::of(engine()).gear = g;
}

void VehicleController::setIndicators(Indicator i) {
    indicator_ = i;
}
void VehicleController::setEngineSound(bool on) {
    engineSoundOn_ = on;
}
void VehicleController::setSleeping(bool on) {
    sleeping_ = on;
}

void VehicleController::start() {}
void VehicleController::onEnable() {}
void VehicleController::onDisable() {}
void VehicleController::fixedStep() {}
void VehicleController::lateUpdate() {}
void VehicleController::poseWheel(VehicleWheel&) {}

}  // namespace platform
