/*
 * Builds places by filling the fields in declared order: both anchors, pivot, offset, size.
 */
#include "platform/ui/UiPlace.h"

namespace platform {

UiPlace UiPlace::pinned(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    return {anchor, anchor, anchor, offset, size};
}

UiPlace UiPlace::centred(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    return {anchor, anchor, glm::vec2(0.5f), offset, size};
}

UiPlace UiPlace::fill(glm::vec2 inset) {
    // Size adds to the anchors' span, so an inset of 10 on two sides needs -20.
    return {glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f), -2.0f * inset};
}

UiPlace UiPlace::between(glm::vec2 min, glm::vec2 max, glm::vec2 grow, glm::vec2 pivot) {
    return {min, max, pivot, glm::vec2(0.0f), grow};
}

// Works on a copy; pivot and size stay as they were.
UiPlace UiPlace::moved(glm::vec2 anchorBy, glm::vec2 offsetBy) const {
    UiPlace p = *this;
    p.anchorMin += anchorBy;
    p.anchorMax += anchorBy;
    p.offset += offsetBy;
    return p;
}

}  // namespace platform
