/*
 * Slides the start lights away over 0.6 seconds of game time once "start" is set, then deactivates
 * them through the lights component.
 */
#include "content/RaceLightsAnimation.h"

#include <algorithm>

#include "platform/anim/AnimController.h"
#include "platform/core/Engine.h"
#include "world/startinglightscontrol.h"

namespace parkline {

void RaceLightsAnimation::onEnable() {
    shownAt_ = object().localPosition();
    leaving_ = -1.0f;
    if (auto* a = anim.get()) a->setBool("start", false);
    if (auto* l = lights.get()) l->startCounting();
}

void RaceLightsAnimation::update() {
    auto* a = anim.get();
    if (!a || !a->getBool("start")) return;
    leaving_ = std::max(leaving_, 0.0f) + static_cast<float>(engine().clock().deltaTime());
    const float t = std::min(leaving_ / kLeaveSeconds, 1.0f);
    object().setLocalPosition(shownAt_ - glm::vec3(0, kLeaveRise * t, 0));
    if (t < 1.0f) return;
    // Put back before hiding, since the next onEnable stores the current position as the shown
    // one.
    object().setLocalPosition(shownAt_);
    if (auto* l = lights.get()) l->deactivate();
}

}  // namespace parkline
