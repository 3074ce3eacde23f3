// How the follow camera frames this vehicle: height above and distance
// behind its camera anchor. Plain data, copied to the camera by the game.
#pragma once

#include "platform/core/Component.h"

namespace platform {

class VehicleCameraConfig : public Component {
public:
    std::string_view className() const override { return "VehicleCameraConfig"; }
    float height = 2.5f;
    float distance = 6.0f;
};

}  // namespace platform
