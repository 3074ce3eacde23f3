// The knobs of one generated level and how they rise with the level number:
// lane width over the vehicle's width, quarter turns, bays, the room beside
// the car in a bay between parked cars, lane length, slalom cones and gates.
// Checkpoints (path points, each with a coin) are few: each gives a hit back.
#pragma once

#include <cstdint>
#include <string>

#include "levelgen/MechanismParams.h"
#include "levelgen/Setting.h"

namespace parkline {

// What the generator must fit: the player's vehicle, its bay and the cars
// parked beside it, all measured from the game's own templates.
struct FitMeasures {
    float vehicleWidth = 1.9f, vehicleLength = 4.3f;
    float turnRadius = 5.0f;                  // of the car's middle at full lock, metres
    float bayWidth = 3.1f, bayLength = 5.9f;  // inner area
    float parkedWidth = 1.9f, parkedLength = 4.3f;
    // The moving platform's deck, and metres from its middle to its car zone.
    float platformWidth = 5.0f, platformLength = 8.0f, platformZoneNear = 1.0f;
    // The elevator's deck between its rails, and where its car zone begins.
    float liftWidth = 4.4f, liftLength = 6.5f, liftZoneNear = 0.8f;
    bool truck = false;
};

// A bay beside the lane, used before the parking area's bays.
enum class LaneBay { None, Parallel, Reverse };

struct LevelParams {
    int mode = 0, level = 1;
    uint64_t seed = 1;
    float laneRatio = 2.4f;  // lane width over the vehicle's width
    int turns = 0;           // quarter turns; two the same way make a U-turn
    int bays = 1;            // used in order
    float bayGap = 1.2f;     // metres from the centred car to each parked neighbour
    float pathLength = 40;   // metres of lane before the parking area
    int slalomCones = 0;
    int gates = 0;
    int checkpoints = 2;  // most checkpoints between the start and the route's end
    Setting setting = Setting::OpenCarPark;
    MechanismParams mechanisms;
    LaneBay laneBay = LaneBay::None;
    float parallelGap =
        1.6f;                // room between the cars round a parallel bay over the vehicle's length
    float bayAngle = 45;     // degrees between a reverse bay and the lane
    float rampSlope = 0.1f;  // rise over run
    float rampHeight = 0;    // metres of the deck; 0: no ramp
    float deckRun = 8;       // metres of deck between the slopes

    // Every bay: the lane's and the parking area's.
    int totalBays() const { return bays + (laneBay == LaneBay::None ? 0 : 1); }

    // The designed curve of `mode` at `level` (1 to 30; modes 0, 1, 2, 4).
    static LevelParams forLevel(int mode, int level, uint64_t seed);
    // Empty when a drivable level can be made with `fit`; else a message
    // naming the parameter that cannot.
    std::string refusal(const FitMeasures& fit) const;

    // Metres of lane width.
    float laneWidth(const FitMeasures& fit) const { return laneRatio * fit.vehicleWidth; }
    // Least metres a car keeps from each wall of a lane.
    static constexpr float kLeastSideRoom = 0.3f;
    // Least room for the bay's painted line between the bay and a neighbour.
    static constexpr float kLineRoom = 0.1f;
    static constexpr int kMostBays = 5;
    // Least metres round the car in the gap of a parallel bay.
    static constexpr float kParallelRoom = 1.0f;
    // Metres of straight lane between turns, and of lane each gate takes.
    static constexpr float kLeastStraight = 6.0f;
    static constexpr float kGateRun = 6.0f;
    // Least metres of route between checkpoints.
    static constexpr float kCheckpointGap = 45.0f;

    // Radius of the lane's middle round a turn.
    float cornerRadius(const FitMeasures& fit) const;
    // Metres between slalom cones along the lane.
    float slalomSpacing(const FitMeasures& fit) const;
    // The shortest lane that holds the turns, the slalom and the gates.
    float minimumLength(const FitMeasures& fit) const;
};

}  // namespace parkline
