// The machinery of one generated level and how it rises with the level
// number: traffic crossings (a road across the lane whose cars the player
// waits for), a ferry (a moving platform that carries the car over water)
// and, in the garage, an elevator up to the parking deck. Parking modes 2
// and 4 have them from level 8 on.
#pragma once

#include <string>

#include "levelgen/Setting.h"

namespace parkline {

struct FitMeasures;

struct MechanismParams {
    int crossings = 0;          // roads across the lane
    int trafficCars = 0;        // cars on each crossing's road
    float trafficSpeed = 4.0f;  // metres per second
    float ferryGap = 0;         // metres of water the platform carries the car over; 0: none
    // The platform deck's length over the template's; 0 sizes it to the vehicle.
    float platformStretch = 0;
    float liftRise = 0;  // metres the elevator at the lane's end lifts the car; 0: none
    // The elevator's length over the template's; 0 sizes it to the vehicle.
    float liftStretch = 0;

    static MechanismParams forLevel(int mode, int level, Setting setting);
    // Empty when the machinery fits `fit`; else a message naming the
    // parameter that cannot.
    std::string refusal(const FitMeasures& fit, float laneWidth) const;

    // The deck stretch used: the given one, or the least the vehicle fits.
    float stretch(const FitMeasures& fit) const;
    float liftStretchFor(const FitMeasures& fit) const;
    float liftRun(const FitMeasures& fit) const;
    // Metres of straight lane a crossing and the ferry take.
    static float crossingRun();
    float ferryRun(const FitMeasures& fit) const;
    // Straight lane all the machinery takes.
    float length(const FitMeasures& fit) const;

    static constexpr float kRoadWidth = 7.0f;  // two lanes
    static constexpr float kStopRoom = 5.0f;   // lane before and after the road
    static constexpr int kMostCrossings = 3;
    static constexpr int kMostTrafficCars = 4;
    static constexpr float kFastestTraffic = 9.0f;
    // The platform travels at most this far: further is out of the fly-in's
    // view and longer than a player waits.
    static constexpr float kFerryReach = 36.0f;
    static constexpr float kLeastFerryGap = 4.0f;
    // One storey: the ground deck's ceiling rests on pillars this high.
    static constexpr float kStorey = 3.5f;
    static constexpr float kLowestLift = 1.0f, kHighestLift = 6.0f;
};

}  // namespace parkline
