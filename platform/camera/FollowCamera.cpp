/*
 * Places the camera from the target's pose. snap() hands place() the final yaw and height,
 * lateUpdate() eased ones. The easing starts from the camera's current pose, so no smoothing state
 * is stored and a camera moved elsewhere simply eases from there.
 */
#include "platform/camera/FollowCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"

namespace platform {
namespace {

// Yaw (radians) of a rotation's forward axis around world up; +Z is 0.
float yawOf(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    return std::atan2(f.x, f.z);
}

float lerpAngle(float a, float b, float t) {
    // Takes the short way round: in degrees, from 170 to -170 the difference -340 becomes 20.
    float d = std::fmod(b - a, 2 * glm::pi<float>());
    if (d > glm::pi<float>()) d -= 2 * glm::pi<float>();
    if (d < -glm::pi<float>()) d += 2 * glm::pi<float>();
    return a + d * t;
}

void place(GameObject& cam, const glm::vec3& target, float yaw, float y, float distance) {
    glm::vec3 pos = target - glm::vec3(std::sin(yaw), 0, std::cos(yaw)) * distance;
    pos.y = y;
    Pose w = cam.worldPose();
    w.position = pos;
    const glm::vec3 look = target - pos;
    // Normalizing a near-zero vector would give NaN, so the old rotation stays.
    if (glm::length(look) > 1e-5f) w.rotation = glm::quatLookAtLH(glm::normalize(look), {0, 1, 0});
    cam.setWorldPose(w);
}
}  // namespace

void FollowCamera::snap() {
    GameObject* t = target.get();
    if (!t) return;
    const Pose tp = t->worldPose();
    place(object(), tp.position, yawOf(tp.rotation), tp.position.y + height, distance);
}

void FollowCamera::lateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    const Pose tp = t->worldPose();
    const Pose cp = object().worldPose();
    if (!tp.finite() || !cp.finite()) return;
    const float dt = static_cast<float>(engine().clock().deltaTime());
    // Clamping stops overshoot on long frames: damping 3 with a 0.5 s step gives 1.5, cut to 1,
    // which lands on the target's yaw.
    const float yaw = lerpAngle(yawOf(cp.rotation), yawOf(tp.rotation),
                                std::clamp(rotationDamping * dt, 0.0f, 1.0f));
    const float y =
        glm::mix(cp.position.y, tp.position.y + height, std::clamp(heightDamping * dt, 0.0f, 1.0f));
    place(object(), tp.position, yaw, y, distance);
}

}  // namespace platform
