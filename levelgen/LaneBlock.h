// A building block that takes a stretch of one straight of the lane: a bay
// beside the lane (parallel, or angled to be backed into) or a ramp over a
// raised deck. The generator leaves the stretch straight, widens it when the
// block asks, and has the block place its own props along it.
#pragma once

#include <memory>
#include <random>
#include <vector>

#include "levelgen/LaneRoute.h"
#include "levelgen/LayoutBuilder.h"
#include "levelgen/LevelParams.h"

namespace parkline {

class LaneBlock {
public:
    virtual ~LaneBlock() = default;

    // Metres of straight lane the block takes.
    virtual float run() const = 0;
    // Metres the lane widens each side along it (with a short taper before
    // and after).
    virtual float widening() const { return 0.0f; }
    // Whether it holds a bay (placed with the bays, before the parking area's).
    virtual bool holdsBay() const { return false; }
    // Whether the block walls its stretch itself (the lane's barriers stop).
    virtual bool ownWalls() const { return false; }
    // Places its props along the straight from `s0`; a bay is added to the
    // "ParkingBays" group.
    virtual void place(LayoutBuilder& out, const LaneRoute& route, float s0,
                       std::mt19937_64& rng) const = 0;

    // Metres of lane the block takes with its tapers and the plain lane after.
    float span() const {
        return kBefore + run() + (widening() > 0 ? 2.0f * kTaper : 0.0f) + kAfter;
    }

    // The blocks of one level, in the order they come along the lane: its
    // lane bay, then its ramp.
    static std::vector<std::unique_ptr<LaneBlock>> forLevel(const LevelParams& p,
                                                            const FitMeasures& fit);

    static constexpr float kTaper = 3.0f;  // metres of widening before and after
    // Metres of plain lane before and after a block: the checkpoints either
    // side of it stand on the ground.
    static constexpr float kBefore = 4.0f;
    static constexpr float kAfter = 5.0f;
};

}  // namespace parkline
