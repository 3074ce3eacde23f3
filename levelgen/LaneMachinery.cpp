/*
 * Works in stages that must keep their order. `choose` gives each piece a straight, `lay` extends
 * the route and notes where each piece starts, and `reachRoads` turns the crossings among them
 * into roads. The queries and `place` read those starts and roads, so they give true answers only
 * after all three.
 */
#include "levelgen/LaneMachinery.h"

#include <algorithm>
#include <cmath>

#include "levelgen/PlatformCrossing.h"

namespace parkline {

void LaneMachinery::choose(size_t straights, size_t slalom, bool hasSlalom, std::mt19937_64& rng) {
    std::vector<Block::Kind> kinds(static_cast<size_t>(m_.crossings), Block::Crossing);
    if (m_.ferryGap > 0) kinds.push_back(Block::Ferry);
    if (kinds.empty()) return;
    std::vector<size_t> free;
    for (size_t i = 0; i < straights; ++i)
        if (i != slalom || !hasSlalom) free.push_back(i);
    // The slalom's straight is the last resort, and keeps the modulo below from dividing by zero.
    if (free.empty()) free.push_back(slalom);
    std::shuffle(free.begin(), free.end(), rng);
    std::shuffle(kinds.begin(), kinds.end(), rng);
    // Pieces beyond the number of free straights wrap round: three pieces on two straights take
    // the first, the second and the first again.
    for (size_t k = 0; k < kinds.size(); ++k)
        blocks_.push_back({kinds[k], free[k % free.size()], 0});
}

float LaneMachinery::run(const Block& b) const {
    return b.kind == Block::Crossing ? MechanismParams::crossingRun() : m_.ferryRun(fit_);
}

float LaneMachinery::lay(LaneRoute& route, size_t i, float behind) {
    float used = 0;
    for (Block& b : blocks_) {
        if (b.straight != i) continue;
        // Only the first piece's lead grows by `behind`: two pieces with `behind` 3 get leads of 8
        // and 5 m, and 13 is returned, without the runs.
        const float lead = kLead + (used == 0 ? behind : 0.0f);
        route.straight(lead);
        // Noted after the lead and before the run, so `s` is the start of the machinery itself.
        b.s = route.length();
        route.straight(run(b));
        used += lead;
    }
    return used;
}

bool LaneMachinery::reachRoads(const LaneRoute& route, const TrafficCrossing::Free& clear) {
    for (const Block& b : blocks_) {
        if (b.kind != Block::Crossing) continue;
        TrafficCrossing c(route, b.s);
        const auto free = [&](glm::vec2 p, float r) {
            if (!clear(p, r)) return false;
            return std::none_of(crossings_.begin(), crossings_.end(),
                                [&](const TrafficCrossing& o) { return o.onRoad(p, r); });
        };
        // A crossing joins the list once its road has reached out, so it is tested against earlier
        // roads and not against itself. On failure those earlier roads stay in the list.
        if (!c.reachOut(route, free)) return false;
        crossings_.push_back(c);
    }
    return true;
}

bool LaneMachinery::inRun(float s, float room, float length) const {
    // The end of the lane counts as taken too, for the lift's run plus `room`.
    if (s > length - m_.liftRun(fit_) - room) return true;
    return std::any_of(blocks_.begin(), blocks_.end(),
                       [&](const Block& b) { return s > b.s - room && s < b.s + run(b) + room; });
}

bool LaneMachinery::taken(const LaneRoute& route, glm::vec2 p, float radius) const {
    if (std::any_of(crossings_.begin(), crossings_.end(),
                    [&](const TrafficCrossing& c) { return c.onRoad(p, radius); }))
        return true;
    return std::any_of(blocks_.begin(), blocks_.end(), [&](const Block& b) {
        if (b.kind != Block::Ferry) return false;
        const auto& start = route.at(b.s);
        // The point in the ferry's own frame: metres along its heading and to its side. The water
        // is a rectangle there, grown by `radius` on all sides.
        const glm::vec2 q = p - start.at;
        const float along = glm::dot(q, start.dir);
        return along > -radius && along < run(b) + radius &&
               std::abs(glm::dot(q, LaneRoute::left(start.dir))) < start.half + radius;
    });
}

bool LaneMachinery::opens(float s) const {
    return std::any_of(crossings_.begin(), crossings_.end(),
                       [&](const TrafficCrossing& c) { return c.opens(s); });
}

void LaneMachinery::place(LayoutBuilder& out, const LaneRoute& route, std::mt19937_64& rng,
                          std::vector<TrafficSettings>& traffic) const {
    for (const TrafficCrossing& c : crossings_) {
        c.paint(out);
        for (auto& t : c.traffic(m_.trafficCars, m_.trafficSpeed, rng))
            traffic.push_back(std::move(t));
    }
    for (const Block& b : blocks_)
        if (b.kind == Block::Ferry)
            PlatformCrossing(route, b.s, m_.ferryGap, m_.stretch(fit_), fit_).place(out);
}

}  // namespace parkline
