// What a user-interface control does with a pointer (mouse or one finger).
// The pointer that pressed a control owns it until released; events arrive in
// order down, drag..., up. Callbacks may change the tree (show, hide, destroy
// objects, load scenes); the input keeps only weak references across them.
#pragma once

#include <glm/glm.hpp>

namespace platform {

struct PointerHit {
    int pointer = 0;
    glm::vec2 screen{0.0f};
    // Position in the element's own rectangle: 0..1 from its top-left corner
    // (outside that range when the pointer has left it).
    glm::vec2 normalized{0.0f};
    // The element's pivot on the screen, in pixels.
    glm::vec2 pivotScreen{0.0f};
    // The pointer is over the element right now.
    bool over = false;
};

class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    // Takes presses now (interactable, enabled, shown). A target that does
    // not still blocks what lies behind it.
    virtual bool acceptsPointer() const = 0;
    virtual void pointerDown(const PointerHit&) {}
    virtual void pointerDrag(const PointerHit&) {}
    // `hit.over` tells whether the release happened over the element.
    // Also called with over=false when the element is hidden while held.
    virtual void pointerUp(const PointerHit&) {}
    // Reached by keyboard and game-controller focus in menus.
    virtual bool focusable() const { return false; }
    virtual void submit() {}
    // Keyboard/controller left-right on the focused element (sliders, bars).
    virtual bool adjust(int /*direction*/) { return false; }
};

}  // namespace platform
