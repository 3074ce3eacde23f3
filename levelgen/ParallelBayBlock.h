// A bay along the lane between two parked cars, parked in by backing into
// the gap: the lane widens by a parking strip on one side.
#pragma once

#include "levelgen/LaneBlock.h"
#include "levelgen/LevelParams.h"

namespace parkline {

class ParallelBayBlock : public LaneBlock {
public:
    // `gapRatio`: metres between the parked cars over the vehicle's length.
    ParallelBayBlock(const FitMeasures& fit, float half, float gapRatio);

    float run() const override;
    bool holdsBay() const override { return true; }
    float widening() const override { return fit_.bayWidth + 0.2f; }
    void place(LayoutBuilder& out, const LaneRoute& route, float s0,
               std::mt19937_64& rng) const override;

private:
    static constexpr float kLead = 2.0f;  // metres of strip before the first parked car
    // Past the front car: room to pull level with it before backing in.
    static constexpr float kTail = 8.0f;

    float gap() const { return gapRatio_ * fit_.vehicleLength; }

    FitMeasures fit_;
    float half_, gapRatio_;
};

}  // namespace parkline
