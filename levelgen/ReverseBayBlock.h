// A bay beside the lane, angled so that its open end faces away from the
// approach, between parked cars and against the lane's wall: the car drives
// past it and backs in.
#pragma once

#include "levelgen/LaneBlock.h"
#include "levelgen/LevelParams.h"

namespace parkline {

class ReverseBayBlock : public LaneBlock {
public:
    // `gap`: metres from the centred car to each parked neighbour;
    // `angle`: degrees between the bay and the lane.
    ReverseBayBlock(const FitMeasures& fit, float half, float gap, float angle);

    float run() const override;
    bool holdsBay() const override { return true; }
    float widening() const override;
    void place(LayoutBuilder& out, const LaneRoute& route, float s0,
               std::mt19937_64& rng) const override;

private:
    static constexpr float kLead = 1.0f;
    // Past the bay: room to stop in the lane and swing the car's tail round.
    static constexpr float kTail = 14.0f;
    static constexpr float kWallRoom = 0.15f;

    // Metres along the lane from one slot to the next, and from a slot's
    // middle to its end.
    float spacing() const;
    float reachAlong() const;

    FitMeasures fit_;
    float half_, gap_, angle_;
};

}  // namespace parkline
