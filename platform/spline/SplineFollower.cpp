/*
 * Each update moves a distance by speed, direction sign and frame time, brings it back into the
 * path's range, and then sets the object's world pose from the path's position and tangent there.
 * placeAt() goes straight to the pose step, so it works with follow off. The ping-pong sign is
 * kept apart from reverse, so a bounce leaves the public setting alone.
 */
#include "platform/spline/SplineFollower.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"

namespace platform {

void SplineFollower::placeAt(float d) {
    distance = d;
    finished_ = false;
    apply();
}

void SplineFollower::update() {
    SplinePath* p = path.get();
    if (!follow || !p || !std::isfinite(followSpeed) || followSpeed == 0) return;
    const float len = p->length();
    if (len <= 0) return;
    const float dir = (reverse ? -1.0f : 1.0f) * static_cast<float>(pingDirection_);
    distance += dir * followSpeed * static_cast<float>(engine().clock().deltaTime());
    if (p->closed()) {
        distance = std::fmod(distance, len);
        // fmod keeps the sign of its input, so backing past the start leaves a negative remainder:
        // -1 on a length of 10 becomes 9.
        if (distance < 0) distance += len;
    } else {
        const bool pastEnd = distance > len, pastStart = distance < 0;
        if (pastEnd || pastStart) {
            switch (atEnd) {
                case End::Stop:
                    distance = pastEnd ? len : 0.0f;
                    finished_ = true;
                    break;
                case End::Loop:
                    distance = std::fmod(distance + len, len);
                    break;
                case End::PingPong:
                    // Folds the overshoot back: on a length of 10, 10.5 becomes 9.5 and -0.5
                    // becomes 0.5.
                    distance = pastEnd ? 2 * len - distance : -distance;
                    pingDirection_ = -pingDirection_;
                    break;
            }
        }
    }
    apply();
}

void SplineFollower::apply() {
    SplinePath* p = path.get();
    if (!p) return;
    Pose w = object().worldPose();
    w.position = p->positionAt(distance);
    if (faceAlongPath) {
        glm::vec3 t = p->tangentAt(distance);
        const float dir = !faceTravel
                              ? 1.0f
                              : (reverse ? -1.0f : 1.0f) * static_cast<float>(pingDirection_) *
                                    (followSpeed < 0 ? -1.0f : 1.0f);
        t *= dir;
        // A near-zero tangent cannot be normalized, so the object then keeps its rotation.
        if (glm::length(t) > 1e-6f) w.rotation = glm::quatLookAtLH(glm::normalize(t), {0, 1, 0});
    }
    object().setWorldPose(w);
}

}  // namespace platform
