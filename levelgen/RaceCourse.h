// The ground plan of a race: the middle line of a walled road of two lanes
// with a divider between them, from the start wall behind the grid through
// the turns to the finish line and the run-out after it. The player's spawn
// is the ground origin, heading +z.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "levelgen/LaneRoute.h"
#include "levelgen/RaceParams.h"

namespace parkline {

class RaceCourse {
public:
    // The course of `p`'s first `turns` turns (all of them when larger).
    RaceCourse(const RaceParams& p, const FitMeasures& fit, size_t turns = 1000);

    struct Turn {
        float from = 0, to = 0;  // metres along the middle line
        float radius = 20;
        int side = 1;
    };

    const LaneRoute& middle() const { return middle_; }
    const std::vector<Turn>& turns() const { return turns_; }
    float spawnS() const { return spawnS_; }
    float finishS() const { return finishS_; }
    // The middle of the player's (or the opponent's) lane `s` metres along.
    glm::vec2 lane(float s, bool player) const;
    // The lane's radius round turn `t`.
    float laneRadius(const Turn& t, bool player) const;
    // Whether two parts of the road come closer than the walls allow.
    bool crossesItself() const;

    // Metres between the outer walls of two parts of the road passing.
    static constexpr float kWallRoom = 1.5f;

private:
    LaneRoute middle_{{0, 0}, {0, 1}, 1};
    std::vector<Turn> turns_;
    float spawnS_ = 0, finishS_ = 0;
    float offset_ = 1, half_ = 1;
    float playerSide_ = 1;  // +1: the player's lane is left of the middle line
};

}  // namespace parkline
