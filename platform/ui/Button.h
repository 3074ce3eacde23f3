// A pressable user-interface button. A click runs its handlers in the order
// they were added, only while the button is interactable and active.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerTarget.h"

namespace platform {

class Button : public Component, public PointerTarget {
public:
    std::string_view className() const override { return "Button"; }

    bool interactable = true;
    // A stop of the keyboard/controller focus; pointers click it either way.
    bool takesFocus = true;
    // Held down right now (touch or mouse still on it).
    bool pressed = false;
    // Has the keyboard/controller focus (drawn highlighted).
    bool focused = false;

    // Looks: the tint multiplied into the button's picture and everything in
    // it, and the size while held.
    glm::vec4 normalColor{1, 1, 1, 1};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.55f};
    float pressedScale = 0.94f;
    glm::vec4 currentTint() const;

    void onClick(std::function<void()> fn) { handlers_.push_back(std::move(fn)); }
    void clearHandlers() { handlers_.clear(); }
    // A completed tap. Returns whether the handlers ran.
    bool click();

    // Pointer handling: pressed while the pointer that went down on it stays
    // over it; a release over it is a click.
    bool acceptsPointer() const override { return interactable && activeAndEnabled(); }
    void pointerDown(const PointerHit& hit) override;
    void pointerDrag(const PointerHit& hit) override;
    void pointerUp(const PointerHit& hit) override;
    bool focusable() const override { return takesFocus && acceptsPointer(); }
    void submit() override { click(); }
    void onDisable() override { pressed = false; }

private:
    std::vector<std::function<void()>> handlers_;
};

}  // namespace platform
