/*
 * Builds the middle line of the race road piece by piece and derives both lanes from it. Positions
 * are metres along that line; a lane is the line shifted sideways by `offset_`, with `playerSide_`
 * telling whose side is whose. Stopping after fewer turns gives the trial courses on which
 * layOut() tests each turn.
 */
#include "levelgen/RaceCourse.h"

#include <algorithm>

#include "levelgen/BarrierLine.h"

namespace parkline {

RaceCourse::RaceCourse(const RaceParams& p, const FitMeasures& fit, size_t turns) {
    offset_ = p.laneOffset(fit);
    half_ = p.roadHalf(fit);
    playerSide_ = p.playerLeft ? 1.0f : -1.0f;
    const float behind = fit.vehicleLength * 0.5f + 1.5f;
    // Shifted away from the player's side so that lane() at `spawnS_` lands on the ground origin.
    const glm::vec2 start =
        LaneRoute::left({0, 1}) * (-playerSide_ * offset_) + glm::vec2(0, -behind);
    middle_ = LaneRoute(start, {0, 1}, half_);
    spawnS_ = behind;
    middle_.straight(behind + p.gridRun);
    const size_t n = std::min(turns, p.turns.size());
    for (size_t i = 0; i < n; ++i) {
        const RaceTurn& t = p.turns[i];
        const float from = middle_.length();
        middle_.arc(t.radius, glm::radians(t.angle), t.side);
        turns_.push_back({from, middle_.length(), t.radius, t.side});
        middle_.straight(std::max(0.5f, t.straight));
    }
    if (p.turns.empty()) middle_.straight(std::max(0.5f, p.length - p.gridRun));
    finishS_ = middle_.length();
    middle_.straight(RaceParams::kRunOut);
}

glm::vec2 RaceCourse::lane(float s, bool player) const {
    // Between the samples either side of `s`.
    const auto& b = middle_.at(s);
    // Stepping back one sample relies on at() returning a reference into samples(). The first
    // sample has no predecessor and serves as both ends.
    const auto& a = &b == &middle_.samples().front() ? b : *(&b - 1);
    const float t = b.s > a.s ? std::clamp((s - a.s) / (b.s - a.s), 0.0f, 1.0f) : 1.0f;
    const glm::vec2 at = a.at + (b.at - a.at) * t;
    const glm::vec2 dir = glm::normalize(a.dir + (b.dir - a.dir) * t);
    return at + LaneRoute::left(dir) * ((player ? playerSide_ : -playerSide_) * offset_);
}

float RaceCourse::laneRadius(const Turn& t, bool player) const {
    const float side = player ? playerSide_ : -playerSide_;
    // The lane on the turn's own side is the inner one: radius 20 and offset 2.5 give 17.5 m
    // inside, 22.5 m outside.
    return side == static_cast<float>(t.side) ? t.radius - offset_ : t.radius + offset_;
}

bool RaceCourse::crossesItself() const {
    // Within one turn two parts of the middle line `d` metres along stay at
    // least 0.6 d apart; further along, closer than the road is a crossing.
    const float gap = kWallRoom + 2.0f * BarrierLine::kDepth;
    // 1.7 is just over 1 / 0.6: for road plus gap of 12.5 m, parts under 23.25 m apart along the
    // line are left out, and beyond that one turn alone keeps them 13.95 m apart.
    return middle_.crossesItself(1.7f * (2.0f * half_ + gap) + 2.0f, gap);
}

}  // namespace parkline
