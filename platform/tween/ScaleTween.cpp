/*
 * Blends each axis linearly; overshooting progress briefly exceeds the end scale.
 */
#include "platform/tween/ScaleTween.h"

#include "platform/core/GameObject.h"

namespace platform {

void ScaleTween::apply(float p) {
    object().setLocalScale(glm::mix(from, to, p));
}

}  // namespace platform
