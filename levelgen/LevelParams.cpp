#include "levelgen/LevelParams.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace parkline {

namespace {

// Each knob goes from its first-level value to its thirtieth-level value.
struct Rise {
    float first, last;
    float at(float t) const { return first + (last - first) * t; }
};

struct ModeCurve {
    int mode;
    Rise laneRatio, turns, bays, bayGap, pathLength, slalom, gates;
};

// Mode 1 is tighter than mode 0; mode 2 fits the truck's turning circle with
// fewer turns; mode 4, steered only, stays roomier.
constexpr ModeCurve curves[] = {
    {0, {2.3f, 1.9f}, {1, 6}, {1, 3.6f}, {1.3f, 0.75f}, {40, 130}, {0, 3.9f}, {0, 3}},
    {1, {2.05f, 1.86f}, {2, 7}, {1, 3.6f}, {1.0f, 0.72f}, {55, 150}, {1, 3.9f}, {1, 4}},
    {2, {2.0f, 1.85f}, {1, 4}, {1, 2.6f}, {1.5f, 0.9f}, {125, 200}, {0, 2.9f}, {0, 2}},
    {4, {2.6f, 1.9f}, {0, 5}, {1, 2.6f}, {1.4f, 0.8f}, {35, 110}, {0, 3.9f}, {0, 2}},
};

int whole(float v) {
    return static_cast<int>(std::floor(v + 1e-4f));
}

// Bays use a parking area's slots and U-turns; more than this do not fit a
// lot the lane can reach.
float leastGap(const FitMeasures& fit) {
    return (fit.bayWidth - fit.vehicleWidth) * 0.5f + LevelParams::kLineRoom;
}

}  // namespace

LevelParams LevelParams::forLevel(int mode, int level, uint64_t seed) {
    const ModeCurve* c = std::find_if(std::begin(curves), std::end(curves),
                                      [mode](const ModeCurve& m) { return m.mode == mode; });
    if (c == std::end(curves)) c = &curves[0];
    const float t = std::clamp((static_cast<float>(level) - 1.0f) / 29.0f, 0.0f, 1.0f);
    LevelParams p;
    p.mode = mode;
    p.level = level;
    p.seed = seed * 1000003u + static_cast<uint64_t>(mode * 100 + level);
    p.laneRatio = c->laneRatio.at(t);
    p.turns = whole(c->turns.at(t));
    p.bays = whole(c->bays.at(t));
    p.bayGap = c->bayGap.at(t);
    p.pathLength = c->pathLength.at(t);
    p.slalomCones = whole(c->slalom.at(t));
    p.gates = whole(c->gates.at(t));
    // Settings change every few levels, so a mode's run visits them all.
    p.setting = static_cast<Setting>((level - 1) / 2 % kSettingCount);
    p.mechanisms = MechanismParams::forLevel(mode, level, p.setting);
    return p;
}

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
    else if (bays > kMostBays)
        out << "bays " << bays << ": no room for more than " << kMostBays
            << " bays in one parking area";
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

float LevelParams::cornerRadius(const FitMeasures& fit) const {
    // The inner wall stays clear of the car's inner side at full lock.
    return fit.turnRadius + laneWidth(fit) * 0.5f + (fit.truck ? 8.0f : 2.0f);
}

float LevelParams::slalomSpacing(const FitMeasures& fit) const {
    return std::max(8.0f, 1.6f * fit.turnRadius + fit.vehicleLength);
}

float LevelParams::minimumLength(const FitMeasures& fit) const {
    const float quarter = 1.5707964f * cornerRadius(fit);
    const float straights = static_cast<float>(turns + 1) * kLeastStraight;
    const float weave = static_cast<float>(slalomCones + 1) * slalomSpacing(fit);
    return static_cast<float>(turns) * quarter + straights + weave +
           static_cast<float>(gates) * kGateRun + mechanisms.length(fit);
}

}  // namespace parkline
