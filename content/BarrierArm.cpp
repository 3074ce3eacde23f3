/*
 * Turns the hinge at a fixed rate towards the angle the switch asks for, writing the rotation only
 * when it changes.
 */
#include "content/BarrierArm.h"

#include <algorithm>

#include "platform/anim/AnimController.h"
#include "platform/core/Engine.h"

namespace parkline {

void BarrierArm::update() {
    const auto* a = anim.get();
    auto* h = hinge.get();
    // A disabled controller freezes its clip.
    if (!a || !h || !a->enabled()) return;
    const float goal = a->getBool("open") ? 0.0f : kRaisedDegrees;
    const float step = kDegreesPerSecond * static_cast<float>(engine().clock().deltaTime());
    // The clamp stops any overshoot: from 79 degrees, a 2.7 degree step ends at 80.
    const float next =
        angle_ < goal ? std::min(goal, angle_ + step) : std::max(goal, angle_ - step);
    if (next == angle_) return;
    angle_ = next;
    h->setLocalRotation(platform::eulerDegrees(0, 0, angle_));
}

}  // namespace parkline
