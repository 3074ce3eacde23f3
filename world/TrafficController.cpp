/*
 * Waking takes the follower from the car's own object and binds StartMoving by name; reaching the
 * finish sets the brakes again and reports to the race controller if one is linked.
 */
#include "world/TrafficController.h"

#include "platform/core/GameObject.h"
#include "platform/spline/SplineFollower.h"

namespace parkline {

void TrafficController::awake() {
    PathCar::awake();
    if (auto* f = object().getComponent<platform::SplineFollower>())
        Follower = f->ref<platform::SplineFollower>();
    bindHandler("StartMoving", [this] { StartMoving(); });
    exposeDrivingState();
}

void TrafficController::StartMoving() {
    if (Colliding) {
        // ApplyBrakes is left untouched until a retry finds Colliding clear.
        invoke("StartMoving", kStartRetrySeconds, [this] { StartMoving(); });
        return;
    }
    ApplyBrakes = false;
}

void TrafficController::reachedFinish() {
    finished = true;
    ApplyBrakes = true;
    if (auto* race = gm.get()) race->checkposition(false);
}

}  // namespace parkline
