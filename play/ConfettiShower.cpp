/*
 * Computes the picture's pose afresh from the time since it was enabled, so errors don't build up.
 */
#include "play/ConfettiShower.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace parkline {

void ConfettiShower::onEnable() {
    // Taken only once, because later positions already include the movement.
    if (!placed_) home_ = object().localPosition();
    placed_ = true;
    t_ = 0;
    place();
}

void ConfettiShower::update() {
    t_ += engine().clock().deltaTime();
    place();
}

void ConfettiShower::place() {
    // Only the fall wraps: 3 s into a 2.5 s loop counts as 0.5 s.
    const float loop = static_cast<float>(std::fmod(t_, double(loopSeconds)));
    const float sway = swayUnits * std::sin(static_cast<float>(t_) * 2.6f);
    object().setLocalPosition(home_ + glm::vec3(sway, fallPerSecond * loop, 0));
    object().setLocalRotation(
        glm::angleAxis(glm::radians(spinDegrees * static_cast<float>(t_)), glm::vec3(0, 0, 1)));
}

}  // namespace parkline
