// A scroll bar: a handle sliding along a track, value 0..1 from the start
// (left or top). Dragging anywhere on the track moves the handle there.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerTarget.h"

namespace platform {

class ScrollBar : public Component, public PointerTarget {
public:
    std::string_view className() const override { return "ScrollBar"; }

    bool interactable = true;
    bool vertical = false;
    // Handle length as a fraction of the track.
    float handleSize = 0.2f;
    // Step of one keyboard/controller press.
    float step = 0.1f;
    // The handle object; its UiRect anchors are set from the value.
    Ref<GameObject> handle;
    bool focused = false;

    float value() const { return value_; }
    void setValue(float v, bool notify = true);
    void onValueChanged(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }

    bool acceptsPointer() const override { return interactable && activeAndEnabled(); }
    void pointerDown(const PointerHit& hit) override { follow(hit); }
    void pointerDrag(const PointerHit& hit) override { follow(hit); }
    bool focusable() const override { return acceptsPointer(); }
    bool adjust(int direction) override;
    void start() override { placeHandle(); }

private:
    void follow(const PointerHit& hit);
    void placeHandle();
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace platform
