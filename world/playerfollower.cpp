/*
 * update() moves and turns the anchor toward the target in flight and after arrival alike;
 * firsttime only ends the reports to the level controller. While still in flight it calls
 * HideObjects() on that controller every frame.
 */
#include "world/playerfollower.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "world/Motion.h"

namespace parkline {

void playerfollower::update() {
    if (!startfollowing) return;
    platform::GameObject* target = Target.get();
    if (!target) return;
    const float dt = float(engine().clock().deltaTime());
    auto& self = object();
    const glm::vec3 aim = target->position();
    self.setPosition(Motion::moveTowards(self.position(), aim, flySpeed * dt));
    self.setRotation(
        Motion::rotateTowards(self.rotation(), target->rotation(), rotationspeed * dt));
    if (firsttime) return;
    if (glm::distance(self.position(), aim) > arriveDistance) {
        if (auto* c = gm.get()) c->HideObjects();
        return;
    }
    arrive();
}

void playerfollower::arrive() {
    firsttime = true;
    if (auto* c = gm.get()) {
        c->setGamestarts(true);
        c->activateArrows();
    }
    // At 0.02 s a frame, the turn limit goes from 1.4 degrees at the default speed to 8.
    rotationspeed = trackingRotationSpeed;
}

}  // namespace parkline
