/*
 * Works out the pointer's angle with a probe object in the world: update() turns the probe toward
 * the target, and the probe's heading relative to its parent becomes the pointer's roll on screen.
 * lateUpdate() then checks the distance from the probe to the target. Without a target or probe
 * both do nothing.
 */
#include "world/lookat2d.h"

#include <algorithm>
#include <glm/gtx/quaternion.hpp>

#include "platform/anim/AnimController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "world/Facing.h"

namespace parkline {

void lookat2d::setTarget(platform::GameObject* t) {
    Target = t ? t->ref() : nullptr;
}

void lookat2d::setTempTarget(platform::GameObject* t) {
    reference_ = t ? t->ref() : nullptr;
    auto* probe = Temptarget.get();
    if (!probe || !t) return;
    probe->setParent(t, false);
    probe->setLocalPose(platform::Pose{});
}

void lookat2d::awake() {
    Temptarget = engine().createObject(object().name() + " probe").ref();
    exposeField("fade", [this] { return platform::FieldValue(fade); });
    if (auto* t = reference_.get()) setTempTarget(t);
}

void lookat2d::update() {
    auto* target = Target.get();
    auto* probe = Temptarget.get();
    if (!target || !probe) return;
    const glm::quat current = probe->rotation();
    const glm::quat look = lookRotation(target->position() - probe->position(), current);
    // A 0.02 s frame turns 0.12 of the remaining way; the clamp keeps frames longer than 1/6 s
    // from overshooting.
    const float t =
        static_cast<float>(std::clamp(kTurnRate * engine().clock().deltaTime(), 0.0, 1.0));
    const glm::quat turned = glm::slerp(current, look, t);
    // Only the yaw is kept, so a target above or below does not tilt the probe.
    probe->setRotation(platform::eulerDegrees(0, platform::toEulerDegrees(turned).y, 0));
    const float h = platform::toEulerDegrees(probe->localRotation()).y;
    object().setLocalRotation(platform::eulerDegrees(0, 0, -h));
}

void lookat2d::lateUpdate() {
    auto* target = Target.get();
    auto* probe = Temptarget.get();
    if (!start || !target || !probe) return;
    const bool near = glm::distance(probe->position(), target->position()) <= targetDistance;
    // The animator is called only when the state changes.
    if (near == fade) return;
    fade = near;
    if (auto* a = anim.get()) a->setBool("fade", fade);
}

void lookat2d::onDestroy() {
    if (auto* probe = Temptarget.get()) engine().destroy(*probe);
}

}  // namespace parkline
