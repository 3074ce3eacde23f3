// The knobs of one generated race and how they rise with the level number:
// each lane's width over the vehicle's width, the number of turns, how far
// the sharpest turns round and how tight they are, the course's length and
// the metres between checkpoints. From the knobs and the seed comes the
// course itself: its turns, each with its straight after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levelgen/LevelParams.h"
#include "levelgen/Setting.h"

namespace parkline {

struct RaceTurn {
    float angle = 90;     // degrees
    float radius = 20;    // metres, of the course's middle line
    int side = 1;         // left (+1) or right (-1)
    float straight = 20;  // metres of straight after the turn
};

struct RaceParams {
    int level = 1;
    uint64_t seed = 1;
    float laneRatio = 2.6f;    // each lane's width over the vehicle's width
    int turnCount = 1;         // turns, laid out by layOut()
    float turnAngle = 60;      // degrees of the sharpest turns
    float cornerRadius = 24;   // metres round the tightest turns' middle line
    float length = 90;         // metres from the spawn to the finish line
    float gridRun = 14;        // metres of straight from the spawn to the first turn
    float checkpointGap = 30;  // metres between checkpoints on a straight
    bool playerLeft = true;    // the player's lane is left of the divider
    Setting setting = Setting::OpenCarPark;
    std::vector<RaceTurn> turns;

    // The designed curve at `level` (1 to 30), its course laid out.
    static RaceParams forLevel(int level, uint64_t seed, const FitMeasures& fit);
    // Draws the turns from the knobs and the seed; each turns the side that
    // keeps the course clear of itself and heading on. With `stretch` the
    // course is lengthened to hold the turns drawn.
    void layOut(const FitMeasures& fit, bool stretch);
    // Empty when a drivable race can be made with `fit`; else a message
    // naming the parameter that cannot.
    std::string refusal(const FitMeasures& fit) const;

    float laneWidth(const FitMeasures& fit) const { return laneRatio * fit.vehicleWidth; }
    // From the middle line to a lane's middle, and to the road's edge.
    float laneOffset(const FitMeasures& fit) const { return kDividerHalf + laneWidth(fit) * 0.5f; }
    float roadHalf(const FitMeasures& fit) const { return kDividerHalf + laneWidth(fit); }
    // The least middle-line radius that keeps the inner lane drivable.
    float leastRadius(const FitMeasures& fit) const;
    // The least straight from the spawn that holds the start grid.
    static float leastGrid(const FitMeasures& fit) { return fit.vehicleLength + 6.0f; }
    // Metres the laid-out turns and their least straights take.
    float leastLength() const;

    static constexpr float kDividerHalf = 0.25f;
    static constexpr float kLeastStraight = 8.0f;
    static constexpr float kFinishStraight = 12.0f;  // before the finish line
    static constexpr float kRunOut = 14.0f;          // after it, to the end wall
    static constexpr int kMostTurns = 16;
    static constexpr float kStretch = 10.0f;  // metres of straight a stretched course gains
};

}  // namespace parkline
