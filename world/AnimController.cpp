/*
 * Looks for an animator on waking only if none was given; without one on the object, anim stays
 * empty.
 */
#include "world/AnimController.h"

#include "platform/anim/AnimController.h"
#include "platform/core/GameObject.h"

namespace parkline {

void AnimController::awake() {
    if (anim.empty())
        if (auto* a = object().getComponent<platform::AnimController>())
            anim = a->ref<platform::AnimController>();
}

}  // namespace parkline
