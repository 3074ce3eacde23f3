/*
 * Spins and slides the object by speed times frame time, and restores the world pose taken in
 * awake() when it is disabled. The two motions have separate switches. The spin comes first, so a
 * slide in the same frame follows the axis as already turned.
 */
#include "world/Rotate.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Pose.h"

namespace parkline {

namespace {

// The object's own axis: x right, y up, z forward; anything else none.
glm::vec3 ownAxis(int axis) {
    switch (axis) {
        case 0:
            return {1, 0, 0};
        case 1:
            return {0, 1, 0};
        case 2:
            return {0, 0, 1};
        default:
            return glm::vec3(0.0f);
    }
}

}  // namespace

void Rotate::awake() {
    startingPosition = object().position();
    startingrotation = platform::toEulerDegrees(object().rotation());
}

void Rotate::update() {
    const float dt = static_cast<float>(engine().clock().deltaTime());
    platform::GameObject& o = object();
    if (rotate) {
        const glm::vec3 axis = ownAxis(static_cast<int>(rotationAxis));
        // angleAxis() with a zero axis would not give a unit quaternion, so an unknown axis skips
        // the turn.
        if (axis != glm::vec3(0.0f))
            o.setLocalRotation(o.localRotation() *
                               glm::angleAxis(glm::radians(RotationSpeed * dt), axis));
    }
    if (Translate) {
        // The position is in world space, so the object's own axis is first turned into it. At
        // speed 5 a 0.02 s frame moves 0.1.
        const glm::vec3 along = o.rotation() * ownAxis(static_cast<int>(direction));
        o.setPosition(o.position() + along * (directionSpeeed * dt));
    }
}

void Rotate::onDisable() {
    object().setPosition(startingPosition);
    object().setRotation(platform::eulerDegrees(startingrotation));
}

}  // namespace parkline
