/*
 * Travels only between setplatform, which sets start, and complete, which clears it. The car is a
 * child of the elevator meanwhile, so moving the elevator carries it along.
 */
#include "world/ElevatorController.h"

#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"
#include "world/Motion.h"

namespace parkline {

void ElevatorController::awake() {
    using platform::FieldValue;
    exposeField("start", [this] { return FieldValue(start); });
    exposeField("up", [this] { return FieldValue(up); });
}

void ElevatorController::setplatform(platform::GameObject& player) {
    Player = player.ref();
    if (player.parent() != &object()) player.setParent(&object());
    showBarriers(false);
    start = true;
}

void ElevatorController::complete() {
    if (auto* p = Player.get()) {
        p->setParent(nullptr);
        if (auto* body = p->getComponent<platform::RigidBody>())
            body->setConstraints(platform::Freeze::None);
    }
    start = false;
}

void ElevatorController::showBarriers(bool on) {
    for (auto& c : colliders)
        if (auto* o = c.get()) o->setActive(on);
}

void ElevatorController::update() {
    if (!start) return;
    const platform::GameObject* target = (up ? point2 : point1).get();
    // Without a station the elevator stands still but keeps the car and stays started.
    if (!target) return;
    const platform::Pose here = object().worldPose();
    const platform::Pose there = target->worldPose();
    // Position alone decides arrival, so a turn has to fit into the travel time: 4 units at speed
    // 2 take 2 s, enough for 60 degrees at 30 per second. The test comes before the move, so the
    // car is freed on the update after the one that arrives.
    if (here.position == there.position) {
        // Down at the lower station the barriers close again; up top they
        // stay open.
        if (!up) showBarriers(true);
        complete();
        return;
    }
    const float dt = static_cast<float>(engine().clock().deltaTime());
    object().setPosition(Motion::moveTowards(here.position, there.position, movingSpeed * dt));
    object().setRotation(Motion::rotateTowards(here.rotation, there.rotation, rotationSpeed * dt));
}

}  // namespace parkline
