/*
 * Sets a row of four slanted slots beside the lane: the bay to back into and three parked cars.
 * spacing() and reachAlong() turn slot size and angle into metres along the lane, and run() and
 * widening() report the length and extra width from them. place() repeats the same sums to
 * position the row, so both must change together.
 */
#include "levelgen/ReverseBayBlock.h"

#include <cmath>

#include "world/SceneryNumbers.h"
#include "world/TemplateRoles.h"

namespace parkline {

ReverseBayBlock::ReverseBayBlock(const FitMeasures& fit, float half, float gap, float angle)
    : fit_(fit), half_(half), gap_(gap), angle_(glm::radians(angle)) {}

// Dividing by the sine turns the gap square to the slots into metres along the lane: at 90 degrees
// it is unchanged, at 30 degrees it doubles.
float ReverseBayBlock::spacing() const {
    return (fit_.vehicleWidth * 0.5f + gap_ + fit_.parkedWidth * 0.5f) / std::sin(angle_);
}

float ReverseBayBlock::reachAlong() const {
    return 0.5f * (fit_.bayLength * std::cos(angle_) + fit_.bayWidth * std::sin(angle_));
}

float ReverseBayBlock::widening() const {
    return fit_.bayLength * std::sin(angle_) + fit_.bayWidth * std::cos(angle_) + kWallRoom + 0.1f;
}

float ReverseBayBlock::run() const {
    return kLead + reachAlong() + 3.0f * spacing() + kTail;
}

void ReverseBayBlock::place(LayoutBuilder& out, const LaneRoute& route, float s0,
                            std::mt19937_64& rng) const {
    const LaneRoute::Sample& from = route.at(s0);
    const glm::vec2 d = from.dir;
    std::uniform_int_distribution<int> coin(0, 1);
    const float side = coin(rng) ? 1.0f : -1.0f;
    const glm::vec2 lat = LaneRoute::left(d) * side;
    // Out of the bay's open end: towards the lane and on along it.
    const glm::vec2 out_ = d * std::cos(angle_) - lat * std::sin(angle_);
    const float deep = fit_.bayLength * std::sin(angle_) + fit_.bayWidth * std::cos(angle_);
    // This works out as half_ + 0.1 + deep / 2: the row starts 0.1 m outside the lane and ends
    // kWallRoom short of the widened edge.
    const float x = half_ + widening() - kWallRoom - deep * 0.5f;
    const float centre = kLead + reachAlong() + 2.0f * spacing();
    const auto at = [&](float slots) {
        return from.at + d * (centre + slots * spacing()) + lat * x;
    };
    out.add("ParkingBays", {TemplateRoles::kParkingBay, "Parking Bay", at(0), out_});
    // Slot 0 stays empty for the bay; a coin per car decides whether it is parked nose out or nose
    // in.
    for (float k : {-2.0f, -1.0f, 1.0f})
        out.add("Parked", {SceneryNumbers::kParkedCar, "Parked Car", at(k),
                           out_ * (coin(rng) ? 1.0f : -1.0f)});
    // Painted lines between the slots, along them.
    for (float k = -2.5f; k < 2.0f; k += 1.0f)
        out.add("Markings",
                {SceneryNumbers::kPaint, "Paint", at(k), out_, 0.01f, {0.12f, 1, fit_.bayLength}});
}

}  // namespace parkline
