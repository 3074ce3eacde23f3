/*
 * Derives a race's knobs from its level, draws its turns from the seed and checks whether the
 * result can be driven. forLevel() sets the knobs and then calls layOut(), which fills `turns` and
 * tries each one on a partial RaceCourse. refusal() judges the finished course, so after a knob
 * changes, layOut() has to run again before it.
 */
#include "levelgen/RaceParams.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "levelgen/RaceCourse.h"

namespace parkline {

namespace {

// A straight line from `first` at `t` 0 to `last` at 1; it falls when `last` is the smaller.
struct Rise {
    float first, last;
    float at(float t) const { return first + (last - first) * t; }
};

// Races get narrower, longer and twistier; turns sweep further round and
// tighten towards the car's turning circle.
constexpr Rise kLaneRatio{2.7f, 2.15f}, kTurns{1, 6}, kTurnAngle{60, 130}, kRadius{26, 11},
    kLength{90, 150}, kCheckpointGap{30, 14};

float radians(float degrees) {
    return degrees * 3.14159265f / 180.0f;
}

}  // namespace

RaceParams RaceParams::forLevel(int level, uint64_t seed, const FitMeasures& fit) {
    // Level 1 gives 0 and level 30 gives 1; levels outside that range keep the end values.
    const float t = std::clamp((static_cast<float>(level) - 1.0f) / 29.0f, 0.0f, 1.0f);
    RaceParams p;
    p.level = level;
    p.seed = seed * 1000003u + static_cast<uint64_t>(500 + level);
    p.laneRatio = kLaneRatio.at(t);
    // The small addition keeps rounding from losing a whole turn. Level 16 has `t` 0.517, so 3.59
    // turns become 3.
    p.turnCount = static_cast<int>(std::floor(kTurns.at(t) + 1e-4f));
    p.turnAngle = kTurnAngle.at(t);
    // leastRadius() depends on the lane's width, so `laneRatio` must be set before this.
    p.cornerRadius = std::max(kRadius.at(t), p.leastRadius(fit) + 0.5f);
    p.length = kLength.at(t);
    p.checkpointGap = kCheckpointGap.at(t);
    // The level is added into the seed, so for one given seed the player's side alternates from
    // level to level.
    p.playerLeft = p.seed % 2 == 0;
    // Two levels in a row share a setting: 1 and 2 take the first, 3 and 4 the second.
    p.setting = static_cast<Setting>((level - 1) / 2 % kSettingCount);
    p.layOut(fit, true);
    return p;
}

void RaceParams::layOut(const FitMeasures& fit, bool stretch) {
    if (stretch) {
        // Turns drawn long need more course than the curve gives.
        layOut(fit, false);
        // The trial layout is needed to know the turns' length. The second pass starts from the
        // same seed and draws the same angles, radii and weights, so the added metres go into
        // straights only: turns needing 120 m raise a length of 90 to 130.
        length = std::max(length, leastLength() + kStretch);
    }
    // The order of the draws below is part of the result: adding or moving one changes the course
    // every seed gives.
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    turns.assign(static_cast<size_t>(std::clamp(turnCount, 0, kMostTurns)), RaceTurn{});
    float arcs = 0, weights = 0;
    std::vector<float> w;
    for (RaceTurn& turn : turns) {
        // Keeps the lower limit from passing the upper: a `turnAngle` of 130 draws from 71.5 to
        // 130, 40 from 30 to 40, and 20 gives exactly 20.
        const float least = std::min(turnAngle, std::max(30.0f, 0.55f * turnAngle));
        turn.angle = least + (turnAngle - least) * unit(rng);
        turn.radius = cornerRadius * (1.0f + 0.25f * unit(rng));
        turn.side = unit(rng) < 0.5f ? 1 : -1;
        arcs += radians(turn.angle) * turn.radius;
        // Weights run from 0.5 to 1.5, so no turn gets a zero share and their sum can be divided
        // by.
        weights += w.emplace_back(0.5f + unit(rng));
    }
    if (turns.empty()) return;
    // What is left once every part has its least. A length too short leaves 0 here, and refusal()
    // then reports it.
    const float spare =
        std::max(0.0f, length - gridRun - arcs - static_cast<float>(turns.size()) * kLeastStraight -
                           (kFinishStraight - kLeastStraight));
    // With 30 m to spare and weights 1 and 0.5, the straights become 28 and 18 m, and the last
    // then grows to 22.
    for (size_t i = 0; i < turns.size(); ++i)
        turns[i].straight = kLeastStraight + spare * w[i] / weights;
    turns.back().straight += kFinishStraight - kLeastStraight;
    // Each turn goes its drawn way unless that heads the course back on
    // itself; far off the start's heading it turns back towards it.
    float heading = 0;
    for (size_t i = 0; i < turns.size(); ++i) {
        RaceTurn& turn = turns[i];
        if (std::abs(heading) > 60.0f) turn.side = heading > 0 ? -1 : 1;
        // The trial course holds only the turns up to this one and reads their straights, which is
        // why those are settled first. If both sides cross, the first choice is put back and
        // refusal() decides on the whole course.
        if (RaceCourse(*this, fit, i + 1).crossesItself()) {
            turn.side = -turn.side;
            if (RaceCourse(*this, fit, i + 1).crossesItself()) turn.side = -turn.side;
        }
        heading += static_cast<float>(turn.side) * turn.angle;
    }
}

float RaceParams::leastRadius(const FitMeasures& fit) const {
    // The inner lane's middle keeps clear of the car's turning circle.
    return fit.turnRadius + 1.5f + laneOffset(fit);
}

// Counts the turns as laid out, so it means little before layOut(). A 14 m grid and one 90 degree
// turn of radius 20 need 14 + 31.4 + 8 + 4 = 57.4 m; no turns need 26.
float RaceParams::leastLength() const {
    float out = gridRun;
    for (const RaceTurn& t : turns)
        out += radians(t.angle) * t.radius + kLeastStraight;
    return out + (turns.empty() ? kFinishStraight : kFinishStraight - kLeastStraight);
}

// Reports the first problem found. The limits are written as `!(a >= b)` so that a NaN, which
// fails every comparison, is refused too.
std::string RaceParams::refusal(const FitMeasures& fit) const {
    std::ostringstream out;
    const float lane = laneWidth(fit);
    const float leastLane = fit.vehicleWidth + 2 * LevelParams::kLeastSideRoom;
    if (!(lane >= leastLane)) {
        out << "lane ratio " << laneRatio << ": a " << lane << " m lane leaves less than "
            << LevelParams::kLeastSideRoom << " m each side of the " << fit.vehicleWidth
            << " m vehicle (needs at least " << leastLane / fit.vehicleWidth << ")";
        return out.str();
    }
    if (!(gridRun >= leastGrid(fit))) {
        out << "start straight " << gridRun << ": no room for the start grid (needs at least "
            << leastGrid(fit) << " m)";
        return out.str();
    }
    // The negative test comes first, before the count is cast to an unsigned type.
    if (turnCount < 0 || turnCount > kMostTurns || turns.size() != static_cast<size_t>(turnCount)) {
        out << "turns " << turnCount << ": must be 0 to " << kMostTurns << ", " << turns.size()
            << " laid out";
        return out.str();
    }
    if (!(checkpointGap >= 4 && checkpointGap <= 100)) {
        out << "checkpoint gap " << checkpointGap << ": must be 4 to 100 m";
        return out.str();
    }
    for (size_t i = 0; i < turns.size(); ++i) {
        const RaceTurn& t = turns[i];
        if (!(t.angle >= 10 && t.angle <= 180))
            out << "turn " << i + 1 << " angle " << t.angle << ": must be 10 to 180 degrees";
        else if (!(t.radius >= leastRadius(fit)))
            out << "turn " << i + 1 << " radius " << t.radius
                << ": the inner lane turns tighter than the car can (needs at least "
                << leastRadius(fit) << " m)";
        else if (t.side != 1 && t.side != -1)
            out << "turn " << i + 1 << " side " << t.side << ": must be 1 (left) or -1 (right)";
        else if (!(t.straight >= 0 && std::isfinite(t.straight)))
            out << "turn " << i + 1 << " straight " << t.straight << ": must be 0 m or more";
        if (!out.str().empty()) return out.str();
    }
    // The centimetre of slack allows for rounding in the summed lengths.
    if (!(length >= leastLength() - 0.01f)) {
        out << "course length " << length << ": too short for " << turns.size()
            << " turns and the finish straight (needs at least " << leastLength() << " m)";
        return out.str();
    }
    // Comes last because it builds the whole course, which needs the turns checked above.
    if (RaceCourse(*this, fit).crossesItself())
        out << "turns " << turns.size() << ": the course crosses itself (turn angle " << turnAngle
            << ", corner radius " << cornerRadius << ")";
    return out.str();
}

}  // namespace parkline
