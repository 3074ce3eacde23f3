// Position, rotation and scale of an object relative to its parent (or the
// world for a root object). Degrees only appear at the edges (euler helpers).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    glm::mat4 matrix() const;
    // parent * child, in the order a child's world pose is built.
    Pose operator*(const Pose& child) const;
    // The pose that, placed under `parent`, gives this world pose.
    Pose relativeTo(const Pose& parent) const;
    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 transformDirection(const glm::vec3& d) const { return rotation * d; }
    glm::vec3 forward() const { return rotation * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation * glm::vec3(0, 1, 0); }

    bool finite() const;
};

// Rotation from euler angles in degrees, applied Z, then X, then Y (yaw last),
// the convention the level data and content use.
glm::quat eulerDegrees(float x, float y, float z);
glm::quat eulerDegrees(const glm::vec3& degrees);
glm::vec3 toEulerDegrees(const glm::quat& q);

}  // namespace platform
