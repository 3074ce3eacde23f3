/*
 * Composes poses down the tree, undoes that composition, and converts rotations to and from euler
 * angles. Scale stays one factor per axis throughout, so shear from uneven scale under rotation is
 * not represented.
 */
#include "platform/core/Pose.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace platform {

glm::mat4 Pose::matrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m *= glm::mat4_cast(rotation);
    return glm::scale(m, scale);
}

Pose Pose::operator*(const Pose& child) const {
    Pose out;
    out.position = transformPoint(child.position);
    // Normalizing keeps rounding errors from building up along deep parent chains.
    out.rotation = glm::normalize(rotation * child.rotation);
    out.scale = scale * child.scale;
    return out;
}

Pose Pose::relativeTo(const Pose& parent) const {
    Pose out;
    const glm::quat inv = glm::inverse(parent.rotation);
    // A flattened axis cannot be divided out, so it counts as 1 and the result stays free of
    // division by zero.
    const glm::vec3 safeScale = glm::vec3(parent.scale.x == 0 ? 1 : parent.scale.x,
                                          parent.scale.y == 0 ? 1 : parent.scale.y,
                                          parent.scale.z == 0 ? 1 : parent.scale.z);
    out.position = (inv * (position - parent.position)) / safeScale;
    out.rotation = glm::normalize(inv * rotation);
    out.scale = scale / safeScale;
    return out;
}

glm::vec3 Pose::transformPoint(const glm::vec3& p) const {
    // Scale, then rotate, then move, as in matrix(): x = 2 under scale 2 at x = 10 gives 14.
    return position + rotation * (scale * p);
}

bool Pose::finite() const {
    auto ok = [](float v) { return std::isfinite(v); };
    for (int i = 0; i < 3; ++i)
        if (!ok(position[i]) || !ok(scale[i])) return false;
    return ok(rotation.w) && ok(rotation.x) && ok(rotation.y) && ok(rotation.z);
}

glm::quat eulerDegrees(float x, float y, float z) {
    const glm::quat qx = glm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::quat eulerDegrees(const glm::vec3& d) {
    return eulerDegrees(d.x, d.y, d.z);
}

glm::vec3 toEulerDegrees(const glm::quat& q) {
    // Inverse of Y * X * Z.
    const glm::mat3 m = glm::mat3_cast(q);
    // For this order of turns, this matrix entry is minus the sine of x.
    const float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about a quarter degree of straight up or down, yaw and roll turn about nearly the
        // same axis. Roll becomes 0 and yaw takes both: angles (90, 30, 10) come back as (90, 20,
        // 0).
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return glm::degrees(glm::vec3(x, y, z));
}

}  // namespace platform
