/*
 * Keeps a two-state switch and its check mark in step, telling listeners only about real changes.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"

namespace platform {

void Toggle::setOn(bool on, bool notify) {
    const bool changed = on != on_;
    on_ = on;
    showCheckmark();
    if (!changed || !notify) return;
    // Loops over a copy, so a listener that registers another cannot invalidate the iteration.
    auto listeners = listeners_;
    for (auto& fn : listeners)
        fn(on_);
}

void Toggle::pointerUp(const PointerHit& hit) {
    pressed = false;
    if (hit.over && acceptsPointer()) setOn(!on_);
}

void Toggle::start() {
    showCheckmark();
}

void Toggle::showCheckmark() {
    if (GameObject* mark = checkmark.get()) mark->setActive(on_);
}

}  // namespace platform
