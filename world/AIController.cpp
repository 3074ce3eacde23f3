/*
 * Borrows its spline follower from the race controller, so it has none while gm is empty;
 * finishing still brakes the car then.
 */
#include "world/AIController.h"

namespace parkline {

void AIController::awake() {
    PathCar::awake();
    exposeDrivingState();
}

platform::SplineFollower* AIController::follower() const {
    const RaceController* race = gm.get();
    return race ? race->raceFollower() : nullptr;
}

void AIController::reachedFinish() {
    ApplyBrakes = true;
    finished = true;
    if (auto* race = gm.get()) race->setPosition1st(false);
}

}  // namespace parkline
