// What race objects tell the level controller: the start lights start the
// race, and the opponent and traffic cars report the finish line. The
// gameplay scene's controller implements it; race objects hold it by weak
// handle and do nothing when it is absent.
#pragma once

#include "platform/core/Ref.h"

namespace platform {
class Engine;
class SplineFollower;
}  // namespace platform

namespace parkline {

class RaceController {
public:
    virtual ~RaceController() = default;

    // The start lights went green: release the player and the opponent.
    virtual void startRace() = 0;
    // Someone reached the finish line: the player (true) or a traffic car.
    virtual void checkposition(bool player) = 0;
    // The opponent reached the finish line: the player can no longer win.
    virtual void setPosition1st(bool first) = 0;
    // The level's follower that carries the opponent (null when none).
    virtual platform::SplineFollower* raceFollower() const = 0;

    // The scene's race controller (the first component implementing it),
    // or an empty handle.
    static platform::Ref<RaceController> find(const platform::Engine& engine);
};

}  // namespace parkline
