// An on/off switch: a tap (or submit from focus) flips it, shows or hides its
// check mark and tells the listeners the new state.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerTarget.h"

namespace platform {

class Toggle : public Component, public PointerTarget {
public:
    std::string_view className() const override { return "Toggle"; }

    bool interactable = true;
    bool pressed = false;
    bool focused = false;
    // Shown exactly while the toggle is on.
    Ref<GameObject> checkmark;

    bool isOn() const { return on_; }
    // Sets the state; listeners hear of a change unless `notify` is false.
    void setOn(bool on, bool notify = true);
    // Runs after every change with the new state.
    void onValueChanged(std::function<void(bool)> fn) { listeners_.push_back(std::move(fn)); }

    bool acceptsPointer() const override { return interactable && activeAndEnabled(); }
    void pointerDown(const PointerHit&) override { pressed = true; }
    void pointerDrag(const PointerHit& hit) override { pressed = hit.over; }
    void pointerUp(const PointerHit& hit) override;
    bool focusable() const override { return acceptsPointer(); }
    void submit() override { setOn(!on_); }
    void start() override;

private:
    void showCheckmark();
    bool on_ = false;
    std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace platform
