/*
 * Tracks whether a pointer holds the button and turns a release over it into a click that runs the
 * handlers.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace platform {

bool Button::click() {
    if (!interactable || !activeAndEnabled()) return false;
    // Copy: a handler may rebind or destroy the button.
    auto handlers = handlers_;
    for (auto& h : handlers)
        h();
    return true;
}

glm::vec4 Button::currentTint() const {
    // The disabled look wins even while the button is pressed.
    if (!interactable) return disabledColor;
    return pressed ? pressedColor : normalColor;
}

void Button::pointerDown(const PointerHit&) {
    pressed = true;
}

void Button::pointerDrag(const PointerHit& hit) {
    // Sliding off lifts the button and sliding back presses it again.
    pressed = hit.over;
}

void Button::pointerUp(const PointerHit& hit) {
    // Cleared before the click, since a handler may destroy the button.
    pressed = false;
    if (hit.over) click();
}

}  // namespace platform
