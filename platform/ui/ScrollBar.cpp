/*
 * Keeps a value in 0..1 and mirrors it in the handle's anchors. Presses, drags and keyboard steps
 * go through setValue, which moves the handle first and then tells the listeners if the value
 * changed.
 */
#include "platform/ui/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/UiRect.h"

namespace platform {

void ScrollBar::setValue(float v, bool notify) {
    v = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    const bool changed = v != value_;
    value_ = v;
    placeHandle();
    if (!changed || !notify) return;
    // Runs over a copy, so a listener may register another one without breaking the loop.
    auto listeners = listeners_;
    for (auto& fn : listeners)
        fn(value_);
}

bool ScrollBar::adjust(int direction) {
    if (!acceptsPointer() || direction == 0) return false;
    setValue(value_ + step * float(direction));
    return true;
}

void ScrollBar::follow(const PointerHit& hit) {
    const float along = vertical ? hit.normalized.y : hit.normalized.x;
    const float size = std::clamp(handleSize, 0.0f, 1.0f);
    const float free = 1.0f - size;
    // Centres the handle on the pointer: with handleSize 0.2, along 0.5 gives (0.5 - 0.1) / 0.8 =
    // 0.5.
    setValue(free <= 0 ? 0 : (along - size * 0.5f) / free);
}

void ScrollBar::placeHandle() {
    GameObject* h = handle.get();
    if (!h) return;
    auto* rect = h->getComponent<UiRect>();
    if (!rect) return;
    const float size = std::clamp(handleSize, 0.0f, 1.0f);
    const float start = value_ * (1.0f - size);
    const int axis = vertical ? 1 : 0;
    rect->anchorMin[axis] = start;
    rect->anchorMax[axis] = start + size;
    rect->anchorMin[1 - axis] = 0;
    rect->anchorMax[1 - axis] = 1;
    rect->size = glm::vec2(0);
}

}  // namespace platform
