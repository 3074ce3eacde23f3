// Moves a scenery object around a loop of waypoints (the active descendants
// of PathGroup, depth first), turning toward each waypoint's rotation.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}

namespace parkline {

class pathFollow : public platform::Component {
public:
    std::string_view className() const override { return "pathFollow"; }

    std::vector<platform::Ref<platform::GameObject>> path;
    platform::Ref<platform::GameObject> PathGroup;
    int32_t currentPathObject = 0;
    int32_t RestartingPoint = 0;  // unused
    float movingSpeed = 1.0f;
    float currentMovingSpeed = 0.0f;  // unused
    float damping = 1.0f;
    float DistanceFrompoint = 1.0f;
    bool LastPoint = false;

    // Builds `path` from PathGroup (also called when the object wakes).
    void collectPath();

    void awake() override;
    void update() override;
};

}  // namespace parkline
