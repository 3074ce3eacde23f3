#include "platform/ui/SteeringDial.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform {
namespace {

// Clockwise bearing of a screen point around a centre (y grows downwards).
float bearing(glm::vec2 centre, glm::vec2 p) {
    const glm::vec2 d = p - centre;
    return glm::degrees(std::atan2(d.x, -d.y));
}

float wrap180(float a) {
    while (a > 180.0f)
        a -= 360.0f;
    while (a < -180.0f)
        a += 360.0f;
    return a;
}

}  // namespace

void SteeringDial::pointerDown(const PointerHit& hit) {
    held = true;
    lastBearing_ = bearing(hit.pivotScreen, hit.screen);
}

void SteeringDial::pointerDrag(const PointerHit& hit) {
    if (!held) return;
    // Too close to the centre the bearing jumps about; ignore it there.
    if (glm::length(hit.screen - hit.pivotScreen) < 4.0f) return;
    const float b = bearing(hit.pivotScreen, hit.screen);
    angle = std::clamp(angle + wrap180(b - lastBearing_), -maxAngle, maxAngle);
    lastBearing_ = b;
    showAngle();
}

void SteeringDial::update() {
    const float rest = std::clamp(restAngle, -maxAngle, maxAngle);
    if (held || angle == rest) return;
    const float step = returnSpeed * float(engine().clock().realDeltaTime());
    angle = angle > rest ? std::max(rest, angle - step) : std::min(rest, angle + step);
    showAngle();
}

void SteeringDial::onDisable() {
    held = false;
    angle = 0.0f;
    showAngle();
}

void SteeringDial::showAngle() {
    // Positive Z turns an element anticlockwise on screen; steering right is
    // clockwise.
    object().setLocalRotation(glm::angleAxis(glm::radians(-angle), glm::vec3(0, 0, 1)));
}

}  // namespace platform
