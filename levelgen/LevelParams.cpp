/*
 * Turns a mode and level number into the settings of one level, and tells whether a given vehicle
 * can drive it. forLevel reads the mode's row of curves at a progress from 0 to 1, then lanePieces
 * adjusts the bays and adds lane bays and ramps, and the setting and mechanisms come last. It does
 * not check the result: refusal does, once the vehicle's measures are known. The length and radius
 * helpers serve both refusal and the level builder, so a change to them moves the check and the
 * lane together.
 */
#include "levelgen/LevelParams.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "levelgen/LaneBlock.h"
#include "levelgen/RampBlock.h"
#include "levelgen/Rise.h"

namespace parkline {

namespace {

struct ModeCurve {
    int mode;
    // laneRatio is in vehicle widths; bayGap and pathLength are in metres. The counts are
    // fractional here and cut by whole.
    Rise laneRatio, turns, bays, bayGap, pathLength, slalom, gates, checkpoints;
};

// Mode 1 is tighter than mode 0; mode 2 fits the truck's turning circle with
// fewer turns; mode 4, steered only, stays roomier.
constexpr ModeCurve curves[] = {
    {0, {2.3f, 1.9f}, {1, 6}, {1, 3.6f}, {1.3f, 0.75f}, {40, 130}, {0, 3.9f}, {0, 3}, {2, 5.9f}},
    {1, {2.05f, 1.86f}, {2, 7}, {1, 3.6f}, {1.0f, 0.72f}, {55, 150}, {1, 3.9f}, {1, 4}, {1, 3.9f}},
    {2, {2.0f, 1.85f}, {1, 4}, {1, 2.6f}, {1.5f, 0.9f}, {125, 200}, {0, 2.9f}, {0, 2}, {2, 5.9f}},
    {4, {2.6f, 1.9f}, {0, 5}, {1, 2.6f}, {1.4f, 0.8f}, {35, 110}, {0, 3.9f}, {0, 2}, {2, 5.9f}},
};

int whole(float v) {
    return static_cast<int>(std::floor(v + 1e-4f));
}

// Bays use a parking area's slots and U-turns; more than this do not fit a
// lot the lane can reach.
float leastGap(const FitMeasures& fit) {
    // A neighbour's side stands half a vehicle width plus the bay gap from the bay's middle, and
    // the line stands half a bay width from it. With a 2.6 m bay and a 1.8 m vehicle, 0.4 m just
    // reaches the line; kLineRoom is added beyond it.
    return (fit.bayWidth - fit.vehicleWidth) * 0.5f + LevelParams::kLineRoom;
}

// From level 10 on, the parking modes' levels take turns: a parallel bay, a
// bay to back into, forward bays only; every other level climbs a ramp.
struct PieceCurve {
    int mode;
    // The gap is in vehicle lengths, the angle in degrees from the lane, the slope rise over run
    // and the height in metres.
    Rise parallelGap, bayAngle, rampSlope, rampHeight;
};
constexpr PieceCurve pieces[] = {
    {0, {1.75f, 1.48f}, {45, 65}, {0.08f, 0.16f}, {0.6f, 1.4f}},
    {1, {1.6f, 1.45f}, {50, 70}, {0.1f, 0.18f}, {0.8f, 1.6f}},
};
constexpr int kFirstPieceLevel = 10;
// Counts the lane's own bay too, so a level with one keeps at most two in the parking area.
constexpr int kMostPieceBays = 3;

// Needs p.mode and the curve's bay count already set. With three bays from the curve, a lane bay
// leaves two in the area; with one, it leaves one.
void lanePieces(LevelParams& p, int level) {
    const PieceCurve* c = std::find_if(std::begin(pieces), std::end(pieces),
                                       [&p](const PieceCurve& m) { return m.mode == p.mode; });
    // Modes without a row, and levels below the first, keep the defaults of these fields.
    if (c == std::end(pieces) || level < kFirstPieceLevel) return;
    // Level 10 gives 0, level 20 gives 0.5, and from level 30 on it stays at 1.
    const float t = std::clamp(static_cast<float>(level - kFirstPieceLevel) / 20.0f, 0.0f, 1.0f);
    constexpr LaneBay turnOf[] = {LaneBay::Parallel, LaneBay::Reverse, LaneBay::None};
    // Level 10 gets the parallel bay, 11 the reverse bay, 12 none, and 13 starts again.
    p.laneBay = turnOf[(level - kFirstPieceLevel) % 3];
    // One bay more than the curve, three at most, the lane's among them.
    p.bays = std::min(p.bays + 1, kMostPieceBays) - (p.laneBay == LaneBay::None ? 0 : 1);
    p.parallelGap = c->parallelGap.at(t);
    p.bayAngle = c->bayAngle.at(t);
    p.rampSlope = c->rampSlope.at(t);
    // A height of 0 means no ramp, and refusal then skips the slope and deck checks. Threes
    // against twos make the mix of bay and ramp repeat every six levels.
    p.rampHeight = (level - kFirstPieceLevel) % 2 == 0 ? c->rampHeight.at(t) : 0.0f;
}

}  // namespace

LevelParams LevelParams::forLevel(int mode, int level, uint64_t seed) {
    const ModeCurve* c = std::find_if(std::begin(curves), std::end(curves),
                                      [mode](const ModeCurve& m) { return m.mode == mode; });
    // An unlisted mode borrows mode 0's curves but keeps its own number in p.mode, so it gets no
    // lane pieces.
    if (c == std::end(curves)) c = &curves[0];
    // Level 1 gives 0 and level 30 gives 1; later levels stay at the end of the curves.
    const float t = std::clamp((static_cast<float>(level) - 1.0f) / 29.0f, 0.0f, 1.0f);
    LevelParams p;
    p.mode = mode;
    p.level = level;
    // Unsigned arithmetic wraps on overflow, so a large seed is fine. Mode 1, level 5 adds 105,
    // which keeps modes apart for levels 1 to 99.
    p.seed = seed * 1000003u + static_cast<uint64_t>(mode * 100 + level);
    p.laneRatio = c->laneRatio.at(t);
    p.turns = whole(c->turns.at(t));
    p.bays = whole(c->bays.at(t));
    p.bayGap = c->bayGap.at(t);
    p.pathLength = c->pathLength.at(t);
    p.slalomCones = whole(c->slalom.at(t));
    p.gates = whole(c->gates.at(t));
    p.checkpoints = whole(c->checkpoints.at(t));
    lanePieces(p, level);
    // Settings change every few levels, so a mode's run visits them all.
    p.setting = static_cast<Setting>((level - 1) / 2 % kSettingCount);
    // Takes the setting, so that has to be chosen first.
    p.mechanisms = MechanismParams::forLevel(mode, level, p.setting);
    return p;
}

// Returns the first rule broken, or an empty string when the level is accepted. Float limits are
// written as !(x >= limit) so that a NaN is refused too; turning them into x < limit would let it
// through.
std::string LevelParams::refusal(const FitMeasures& fit) const {
    std::ostringstream out;
    const float lane = laneWidth(fit);
    const float leastLane = fit.vehicleWidth + 2 * kLeastSideRoom;
    if (!(lane >= leastLane))
        out << "lane ratio " << laneRatio << ": a " << lane << " m lane leaves less than "
            << kLeastSideRoom << " m each side of the " << fit.vehicleWidth
            << " m vehicle (needs at least " << leastLane / fit.vehicleWidth << ")";
    else if (bays < 1)
        out << "bays " << bays << ": a parking level needs at least one bay";
    else if (totalBays() > kMostBays)
        out << "bays " << bays << (laneBay == LaneBay::None ? "" : " and a lane bay")
            << ": no room for more than " << kMostBays << " bays in one level";
    else if (laneBay == LaneBay::Parallel &&
             !(parallelGap * fit.vehicleLength >= fit.vehicleLength + kParallelRoom))
        out << "parallel gap " << parallelGap << ": a " << parallelGap * fit.vehicleLength
            << " m gap leaves less than " << kParallelRoom << " m round the " << fit.vehicleLength
            << " m vehicle (needs at least "
            << (fit.vehicleLength + kParallelRoom) / fit.vehicleLength << ")";
    else if (laneBay == LaneBay::Reverse && !(bayAngle >= 30 && bayAngle <= 80))
        out << "bay angle " << bayAngle << ": a bay to back into stands 30 to 80 degrees"
            << " from the lane";
    else if (rampHeight != 0 && !(rampSlope >= 0.02f && rampSlope <= RampBlock::kSteepest))
        out << "ramp slope " << rampSlope << ": the car climbs slopes of 0.02 to "
            << RampBlock::kSteepest << " (rise over run)";
    else if (!(rampHeight >= 0 && rampHeight <= RampBlock::kHighest))
        out << "ramp height " << rampHeight << ": must be 0 to " << RampBlock::kHighest << " m";
    else if (rampHeight > 0 && !(deckRun >= fit.vehicleLength + 2.0f && deckRun <= 60))
        out << "deck run " << deckRun << ": no room for the car on a deck shorter than "
            << fit.vehicleLength + 2.0f << " m (at most 60 m)";
    else if (!(bayGap >= leastGap(fit)))
        out << "bay gap " << bayGap << ": the parked neighbours would stand on the bay's lines"
            << " (needs at least " << leastGap(fit) << " m)";
    else if (turns < 0 || turns > 12)
        out << "turns " << turns << ": must be 0 to 12";
    else if (!(pathLength >= minimumLength(fit)))
        out << "path length " << pathLength << ": too short for " << turns << " turns, "
            << slalomCones << " slalom cones and " << gates << " gates (needs at least "
            << minimumLength(fit) << " m)";
    else if (slalomCones < 0 || slalomCones > 12)
        out << "slalom cones " << slalomCones << ": must be 0 to 12";
    else if (gates < 0 || gates > 12)
        out << "gates " << gates << ": must be 0 to 12";
    else
        return mechanisms.refusal(fit, lane);
    return out.str();
}

// Radius of the lane's middle line. With a turn radius of 5 m and a 4 m lane, a car gets 5 + 2 + 2
// = 9 m, which puts the inner wall at 7 m.
float LevelParams::cornerRadius(const FitMeasures& fit) const {
    // The inner wall stays clear of the car's inner side at full lock.
    return fit.turnRadius + laneWidth(fit) * 0.5f + (fit.truck ? 8.0f : 2.0f);
}

float LevelParams::slalomSpacing(const FitMeasures& fit) const {
    // A 5 m turn radius and a 4.5 m car give 12.5 m between cones; the 8 m floor acts only for
    // small, nimble vehicles.
    return std::max(8.0f, 1.6f * fit.turnRadius + fit.vehicleLength);
}

// The builder takes turns, slalom, blocks and mechanisms off the path length and shares the rest
// among turns + 1 straights, so this minimum leaves each one at least kLeastStraight.
float LevelParams::minimumLength(const FitMeasures& fit) const {
    const float quarter = 1.5707964f * cornerRadius(fit);
    const float straights = static_cast<float>(turns + 1) * kLeastStraight;
    const float weave = static_cast<float>(slalomCones + 1) * slalomSpacing(fit);
    float blocks = 0;
    for (const auto& b : LaneBlock::forLevel(*this, fit))
        blocks += b->span();
    return static_cast<float>(turns) * quarter + straights + weave +
           static_cast<float>(gates) * kGateRun + blocks + mechanisms.length(fit);
}

}  // namespace parkline
