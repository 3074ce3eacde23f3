// One wheel of a car, on its visual wheel object (a descendant of the car):
// size, suspension travel and camber. The car's controller simulates it and
// poses the visual wheel (suspension, steering, spin, camber).
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace platform {

class VehicleController;

// Wheel order of a controller's wheel list.
enum class WheelPosition { FrontLeft = 0, FrontRight = 1, RearLeft = 2, RearRight = 3 };

class VehicleWheel : public Component {
public:
    std::string_view className() const override { return "VehicleWheel"; }

    // Read by the controller every step; changes take effect at once.
    float radius = 0.35f;              // metres
    float suspensionDistance = 0.20f;  // full travel, metres
    float camber = 0.0f;               // degrees; negative tilts the top inwards

    // Poses the visual wheel for the current camber now (the controller also
    // does it every frame while the car is awake). A wheel of no car (a
    // display model) tilts about its own resting pose.
    void alignCamber();
    // Grip against the car's friction: a little negative camber (to -3
    // degrees) adds cornering grip, more of it or positive camber takes some
    // away.
    float gripFactor() const;

    // ---- Read-outs, updated by the controller ----
    float steerAngle() const { return steer_; }  // degrees, + = right
    float spinAngle() const { return spin_; }    // degrees
    bool grounded() const { return grounded_; }
    // 0 fully extended .. 1 fully compressed.
    float compression() const { return compression_; }

private:
    friend class VehicleController;
    VehicleController* owner_ = nullptr;
    float steer_ = 0, spin_ = 0, compression_ = 0;
    bool grounded_ = false;
    bool restTaken_ = false;  // resting pose of a wheel of no car
    glm::quat restRotation_{1, 0, 0, 0};
};

}  // namespace platform
