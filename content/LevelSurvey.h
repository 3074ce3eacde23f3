// Measures a placed level without physics: the world boxes of its solid
// props, its bays' inner areas and the car's footprint at a pose. Level
// checks and scenario aids use it to find clear spots and bay poses.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Pose.h"
#include "world/ScriptableLevel.h"
#include "world/TemplateCatalogue.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace parkline {

class LevelSurvey {
public:
    // An oriented box in world space.
    struct Box {
        glm::vec3 center{0.0f};
        glm::mat3 axes{1.0f};  // columns: local x, y, z
        glm::vec3 half{0.5f};
        std::string owner;  // object name, for messages
    };

    // Instantiates every non-empty record at its pose (no role handling);
    // the result has one entry per record, nullptr for empty records.
    static std::vector<platform::GameObject*> place(platform::Engine& engine,
                                                    const ScriptableLevel& level,
                                                    const TemplateCatalogue& catalogue);
    // World boxes of the solid box colliders in the objects' trees.
    static std::vector<Box> solids(const std::vector<platform::GameObject*>& objects);
    // The inner area ("finishline") of a placed bay, as a world box.
    static bool innerArea(const platform::GameObject& bay, Box& out);
    // The box of a vehicle of `size` standing at `pose` (root on the ground).
    static Box footprint(const platform::Pose& pose, const glm::vec3& size);

    static bool overlap(const Box& a, const Box& b);
    // Smallest clearance, in the ground plane, between `inner` and the sides
    // of `outer` (negative when it sticks out).
    static float clearance(const Box& outer, const Box& inner);
};

}  // namespace parkline
