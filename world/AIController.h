// The race opponent: rides the level's spline follower, which the level
// controller starts at the race start; this sets its speed, and at the
// finish line it stops for good and takes the win from the player.
#pragma once

#include <cstdint>

#include "world/PathCar.h"

namespace parkline {

class AIController : public PathCar {
public:
    std::string_view className() const override { return "AIController"; }

    int32_t number = 0;  // declared and not used

    void awake() override;

protected:
    platform::SplineFollower* follower() const override;
    void reachedFinish() override;
};

}  // namespace parkline
