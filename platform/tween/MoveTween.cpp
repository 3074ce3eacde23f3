/*
 * Blends the position linearly; overshooting progress carries it past the end value.
 */
#include "platform/tween/MoveTween.h"

#include "platform/core/GameObject.h"

namespace platform {

void MoveTween::apply(float p) {
    object().setLocalPosition(glm::mix(from, to, p));
}

}  // namespace platform
