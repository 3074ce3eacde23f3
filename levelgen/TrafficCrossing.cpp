/*
 * Works out where a road can cross a straight of the lane and supplies its markings and traffic.
 * The constructor fixes the centre and the two axes, dir_ along the lane and road_ across it.
 * reachOut() must succeed before the road is used, since it fills reach_, on which onRoad(),
 * paint() and the traffic loop depend. traffic() turns loop() into one closed path that its cars
 * share, differing in where they start.
 */
#include "levelgen/TrafficCrossing.h"

#include <algorithm>
#include <cmath>

#include "levelgen/MechanismParams.h"
#include "world/SceneryNumbers.h"

namespace parkline {

namespace {

using N = SceneryNumbers;
constexpr float kLaneOffset = MechanismParams::kRoadWidth * 0.25f;  // traffic lane from the middle
// Equal to the lane offset, so that the half circle at each end joins the two traffic lanes
// without a step.
constexpr float kEndRadius = kLaneOffset;
constexpr float kPointEvery = 4.0f;
constexpr float kPi = 3.14159265f;

}  // namespace

TrafficCrossing::TrafficCrossing(const LaneRoute& route, float s) : s_(s) {
    const auto& c = route.at(s + MechanismParams::crossingRun() * 0.5f);
    centre_ = c.at;
    dir_ = c.dir;
    road_ = LaneRoute::left(c.dir);
    half_ = c.half;
}

// Grows each side a metre at a time and stops at the first probe that is blocked or comes within
// 1.5 m of the route at either road edge. With half_ at 2 it starts from 3 and probes the point 4
// m out. On false, reach_ is incomplete and must not be used.
bool TrafficCrossing::reachOut(const LaneRoute& route, const Free& free) {
    const float road = MechanismParams::kRoadWidth * 0.5f;
    for (int side = 0; side < 2; ++side) {
        const glm::vec2 out = road_ * (side ? 1.0f : -1.0f);
        float reach = half_ + 1.0f;
        while (reach < kLongest) {
            const glm::vec2 p = centre_ + out * (reach + 1.0f);
            // Clear of the rest of the lane, across the road's whole width.
            bool ok = free(p, road);
            for (float d : {-road, road})
                ok = ok && route.outside(p + dir_ * d) > 1.5f;
            if (!ok) break;
            reach += 1.0f;
        }
        // Holds back the turning radius, so that the cars' half circle stays within the length
        // just probed.
        reach_[side] = reach - kEndRadius;
        if (reach_[side] < kShortest) return false;
    }
    return true;
}

bool TrafficCrossing::opens(float s) const {
    // The opening is 0.6 m wider than the road at each end, hence the 1.2 added to its width
    // below.
    const float from = s_ + MechanismParams::kStopRoom - 0.6f;
    return s > from && s < from + MechanismParams::kRoadWidth + 1.2f;
}

bool TrafficCrossing::onRoad(glm::vec2 p, float radius) const {
    const glm::vec2 q = p - centre_;
    const float along = glm::dot(q, road_), across = glm::dot(q, dir_);
    const float room = radius + 0.8f;
    return std::abs(across) < MechanismParams::kRoadWidth * 0.5f + room &&
           along > -reach_[0] - kEndRadius - room && along < reach_[1] + kEndRadius + room;
}

void TrafficCrossing::paint(LayoutBuilder& out) const {
    const float road = MechanismParams::kRoadWidth * 0.5f;
    // Stop lines across the lane, a dashed middle line and kerb lines along the road.
    for (float side : {-1.0f, 1.0f})
        out.add("Markings", {N::kPaint,
                             "Stop Line",
                             centre_ + dir_ * (side * (road + 0.4f)),
                             dir_,
                             0.01f,
                             {2 * half_ - 0.2f, 1, 0.35f}});
    for (int side = 0; side < 2; ++side) {
        const float sign = side ? 1.0f : -1.0f;
        // Paint starts a metre outside the lane, which leaves the lane itself free of road lines.
        const float from = half_ + 1.0f, length = reach_[side] - from;
        const glm::vec2 mid = centre_ + road_ * (sign * (from + length * 0.5f));
        for (float e : {-road, road})
            out.add("Markings",
                    {N::kPaint, "Road Edge", mid + dir_ * e, road_, 0.01f, {0.12f, 1, length}});
        for (float a = from + 1.0f; a < reach_[side]; a += 4.5f)
            out.add("Markings", {N::kPaint,
                                 "Road Line",
                                 centre_ + road_ * (sign * a),
                                 road_,
                                 0.01f,
                                 {0.15f, 1, 1.5f}});
    }
}

std::vector<glm::vec2> TrafficCrossing::loop() const {
    // Out along one traffic lane, round the far end, back along the other,
    // round the near end.
    std::vector<glm::vec2> pts;
    const glm::vec2 a = dir_ * kLaneOffset;  // the outgoing lane's side
    for (float x = -reach_[0]; x < reach_[1]; x += kPointEvery)
        pts.push_back(centre_ + road_ * x - a);
    // Walks a half circle in five points, from `from` on one side to its opposite on the other;
    // `sign` makes it bulge away from the centre.
    auto turn = [&](float x, float sign, glm::vec2 from) {
        const glm::vec2 mid = centre_ + road_ * x;
        for (int k = 0; k <= 4; ++k) {
            const float t = kPi * static_cast<float>(k) / 4.0f;
            pts.push_back(mid + road_ * (sign * kEndRadius * std::sin(t)) + from * std::cos(t));
        }
    };
    turn(reach_[1], 1.0f, -a);
    // Starts one step in, because the turn has already placed the point at the road's end.
    for (float x = reach_[1] - kPointEvery; x > -reach_[0]; x -= kPointEvery)
        pts.push_back(centre_ + road_ * x + a);
    turn(-reach_[0], -1.0f, a);
    // The second turn ends at -reach_[0] on the outgoing side, exactly where the first point lies;
    // keeping it would give the closed path a segment of zero length.
    pts.pop_back();  // the loop closes on the first point
    return pts;
}

std::vector<TrafficSettings> TrafficCrossing::traffic(int cars, float speed,
                                                      std::mt19937_64& rng) const {
    std::vector<glm::vec3> path;
    for (glm::vec2 p : loop())
        path.push_back({std::round(p.x * 100) / 100, 0, std::round(p.y * 100) / 100});
    float around = 0;
    // Measured on the rounded points and including the closing segment, so start distances refer
    // to the path the cars really get.
    for (size_t i = 0; i < path.size(); ++i)
        around += glm::length(path[(i + 1) % path.size()] - path[i]);
    // The cars come in a bunch, as traffic from lights does: the gap after
    // it is the one to cross in.
    const float headway = 8.0f + 2.0f * speed;
    const float first = std::uniform_real_distribution<float>(0.0f, around)(rng);
    std::vector<TrafficSettings> out;
    for (int i = 0; i < cars; ++i) {
        TrafficSettings t;
        t.path = path;
        t.closed = true;
        t.carSpeed = std::round(speed * 10) / 10;
        t.startAfter = 1.0;
        // Wraps past the loop's end: on a 100 m loop at speed 5 the headway is 18, so a car after
        // one at 90 starts at 8.
        t.startAt = std::round(std::fmod(first + headway * static_cast<float>(i), around));
        out.push_back(std::move(t));
    }
    return out;
}

}  // namespace parkline
