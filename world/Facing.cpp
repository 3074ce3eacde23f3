/*
 * Builds three perpendicular axes around the direction and turns them into a rotation.
 */
#include "world/Facing.h"

namespace parkline {

glm::quat lookRotation(const glm::vec3& dir, const glm::quat& fallback) {
    const glm::vec3 up(0, 1, 0);
    const float len = glm::length(dir);
    if (len < 1e-6f) return fallback;
    const glm::vec3 z = dir / len;
    // This product shrinks to zero as the direction nears vertical, hence the second fallback. For
    // +Z it gives +X, so the result is no rotation.
    const glm::vec3 side = glm::cross(up, z);
    if (glm::length(side) < 1e-6f) return fallback;
    const glm::vec3 x = glm::normalize(side);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace parkline
