/*
 * Lays out a parallel bay: the bay itself, a parked car at either end of the gap and a painted
 * edge towards the lane. run() and place() share the same lengths, so a change to one must be
 * matched in the other.
 */
#include "levelgen/ParallelBayBlock.h"

#include "world/SceneryNumbers.h"
#include "world/TemplateRoles.h"

namespace parkline {

ParallelBayBlock::ParallelBayBlock(const FitMeasures& fit, float half, float gapRatio)
    : fit_(fit), half_(half), gapRatio_(gapRatio) {}

float ParallelBayBlock::run() const {
    // With default measures and a ratio of 1.6: 2 + 8.6 + 6.88 + 8 = 25.48 m.
    return kLead + 2.0f * fit_.parkedLength + gap() + kTail;
}

void ParallelBayBlock::place(LayoutBuilder& out, const LaneRoute& route, float s0,
                             std::mt19937_64& rng) const {
    // Everything is set out from this one sample along its direction, so the lane must run
    // straight for the whole of run().
    const LaneRoute::Sample& from = route.at(s0);
    const glm::vec2 d = from.dir;
    const float side = std::uniform_int_distribution<int>(0, 1)(rng) ? 1.0f : -1.0f;
    const glm::vec2 lat = LaneRoute::left(d) * side;
    // The strip's middle, a little off the barriers.
    const float x = half_ + widening() - fit_.bayWidth * 0.5f - 0.1f;
    // With those numbers the bay's middle is at 9.74 m and the cars' at 4.15 and 15.33 m, so the
    // first car starts right after kLead.
    const float centre = kLead + fit_.parkedLength + gap() * 0.5f;
    const auto at = [&](float s) { return from.at + d * s + lat * x; };
    out.add("ParkingBays", {TemplateRoles::kParkingBay, "Parking Bay", at(centre), d});
    for (float s :
         {centre - (gap() + fit_.parkedLength) * 0.5f, centre + (gap() + fit_.parkedLength) * 0.5f})
        out.add("Parked", {SceneryNumbers::kParkedCar, "Parked Car", at(s), d});
    // The strip's painted edge on the lane's side, along both cars and the gap.
    const float strip = 2.0f * fit_.parkedLength + gap();
    out.add("Markings", {SceneryNumbers::kPaint,
                         "Paint",
                         at(centre) - lat * (fit_.bayWidth * 0.5f + 0.1f),
                         d,
                         0.01f,
                         {0.12f, 1, strip}});
}

}  // namespace parkline
