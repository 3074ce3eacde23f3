// A traffic car: rides a spline follower of its own and waits with its
// brakes on until a level object calls StartMoving(). Crossing a race's
// finish line counts as an opponent arriving first.
#pragma once

#include "platform/core/Ref.h"
#include "world/PathCar.h"

namespace parkline {

class TrafficController : public PathCar {
public:
    static constexpr double kStartRetrySeconds = 3.0;

    std::string_view className() const override { return "TrafficController"; }

    // The car's own follower, taken from its object when it is created.
    platform::Ref<platform::SplineFollower> Follower;

    // Releases the brakes; while Colliding is set, tries again by name
    // ("StartMoving") every 3 seconds instead.
    void StartMoving();

    void awake() override;

protected:
    platform::SplineFollower* follower() const override { return Follower.get(); }
    void reachedFinish() override;
};

}  // namespace parkline
