// The on-screen steering wheel: dragging around its centre turns it (the
// angle follows the finger's turn, clockwise = right, positive), releasing it
// lets it spring back to straight. It turns its own object to match.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/PointerTarget.h"

namespace platform {

class SteeringDial : public Component, public PointerTarget {
public:
    std::string_view className() const override { return "SteeringDial"; }

    // Wheel turn at full lock either way, in degrees.
    float maxAngle = 360.0f;
    // Spring-back speed after release, degrees per second of real time.
    float returnSpeed = 540.0f;
    // Where it turns to while nobody holds it (keys or a stick steering).
    float restAngle = 0.0f;
    bool interactable = true;

    // Being held by a pointer right now.
    bool held = false;
    // Current wheel angle in degrees, -maxAngle..maxAngle.
    float angle = 0.0f;
    // The angle as steering input, -1 (full left) .. 1 (full right).
    float value() const { return maxAngle > 0 ? angle / maxAngle : 0.0f; }

    bool acceptsPointer() const override { return interactable && activeAndEnabled(); }
    void pointerDown(const PointerHit& hit) override;
    void pointerDrag(const PointerHit& hit) override;
    void pointerUp(const PointerHit&) override { held = false; }
    void update() override;
    void onDisable() override;

private:
    void showAngle();
    float lastBearing_ = 0.0f;
};

}  // namespace platform
