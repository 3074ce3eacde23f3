/*
 * Builds the blocks a level's settings ask for and hands their ownership to the caller.
 */
#include "levelgen/LaneBlock.h"

#include "levelgen/ParallelBayBlock.h"
#include "levelgen/RampBlock.h"
#include "levelgen/ReverseBayBlock.h"

namespace parkline {

std::vector<std::unique_ptr<LaneBlock>> LaneBlock::forLevel(const LevelParams& p,
                                                            const FitMeasures& fit) {
    // The bay kind is a single value, so there is at most one bay. With no bay and no ramp height
    // the list stays empty.
    std::vector<std::unique_ptr<LaneBlock>> out;
    const float half = p.laneWidth(fit) * 0.5f;
    if (p.laneBay == LaneBay::Parallel)
        out.push_back(std::make_unique<ParallelBayBlock>(fit, half, p.parallelGap));
    if (p.laneBay == LaneBay::Reverse)
        out.push_back(std::make_unique<ReverseBayBlock>(fit, half, p.bayGap, p.bayAngle));
    if (p.rampHeight > 0)
        out.push_back(std::make_unique<RampBlock>(p.rampSlope, p.rampHeight, p.deckRun, half));
    return out;
}

}  // namespace parkline
