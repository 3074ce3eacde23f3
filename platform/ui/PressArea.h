// A touch area reporting press and release (hold buttons, pedals, the camera
// drag panel). Press runs when a pointer goes down on it, release when the
// last pointer holding it lets go, wherever that happens.
#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/PointerTarget.h"

namespace platform {

class PressArea : public Component, public PointerTarget {
public:
    std::string_view className() const override { return "PressArea"; }

    bool held = false;
    // Screen pixels the holding pointer moved since the last frame.
    glm::vec2 dragDelta{0.0f};

    std::function<void()> onPress;
    std::function<void()> onRelease;

    bool acceptsPointer() const override { return activeAndEnabled(); }
    void pointerDown(const PointerHit& hit) override;
    void pointerDrag(const PointerHit& hit) override;
    void pointerUp(const PointerHit& hit) override;
    void lateUpdate() override { dragDelta = glm::vec2(0.0f); }
    void onDisable() override;

private:
    glm::vec2 last_{0.0f};
};

}  // namespace platform
