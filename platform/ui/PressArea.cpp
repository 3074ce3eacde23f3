/*
 * Turns pointer events into a held flag, callbacks and drag movement that adds up until lateUpdate
 * clears it.
 */
#include "platform/ui/PressArea.h"

namespace platform {

void PressArea::pointerDown(const PointerHit& hit) {
    held = true;
    last_ = hit.screen;
    if (onPress) onPress();
}

void PressArea::pointerDrag(const PointerHit& hit) {
    dragDelta += hit.screen - last_;
    last_ = hit.screen;
}

void PressArea::pointerUp(const PointerHit&) {
    if (!held) return;
    // Cleared before the callback, so a release that ends in onDisable does not run twice.
    held = false;
    if (onRelease) onRelease();
}

void PressArea::onDisable() {
    if (held) pointerUp({});
}

}  // namespace platform
