#include "content/BayManoeuvre.h"

#include <algorithm>
#include <cmath>

namespace parkline {

namespace {

constexpr float kStep = 0.2f;      // metres between planned poses
constexpr float kBackLook = 1.4f;  // pursuit lookahead backing in
constexpr float kOutLook = 2.2f;   // and driving out
constexpr float kBackKmh = 4.0f;
constexpr float kOutKmh = 5.5f;
constexpr float kLaneRun = 2.0f;   // straight in the lane at the plan's end
constexpr float kApproach = 5.0f;  // clear lane before the start
constexpr int kMostShuffles = 8;
constexpr float kPi = 3.14159265f;

glm::vec2 along(float heading) {
    return {std::sin(heading), std::cos(heading)};
}

glm::vec2 across(float heading) {
    return {std::cos(heading), -std::sin(heading)};
}

float wrap(float a) {
    while (a > kPi)
        a -= 2 * kPi;
    while (a < -kPi)
        a += 2 * kPi;
    return a;
}

}  // namespace

BayManoeuvre::BayManoeuvre(Kind kind, const Pose& parked, float lane, const Car& car,
                           const ClearTest& clear)
    : car_(car), parked_(parked) {
    const Pose rear = rearOf(parked);
    if (kind == Kind::Reverse)
        planReverse(rear, lane, clear);
    else
        planParallel(rear, clear);
    // Backing in starts from the plan's end.
    index_ = path_.empty() ? 0 : path_.size() - 1;
    for (size_t i = 1; i < path_.size(); ++i)
        metres_ += glm::length(path_[i].centre - path_[i - 1].centre);
}

BayManoeuvre::Pose BayManoeuvre::rearOf(const Pose& centre) const {
    return {centre.centre - along(centre.heading) * (car_.wheelbase * 0.5f), centre.heading};
}

BayManoeuvre::Pose BayManoeuvre::start() const {
    const Pose& end = path_.back();
    return {end.centre + along(end.heading) * (car_.wheelbase * 0.5f), end.heading};
}

BayManoeuvre::Path BayManoeuvre::drive(Pose from, const std::vector<glm::vec2>& pieces) {
    // Each piece: metres, and curvature of the rear axle's path (+: towards +x).
    Path out{from};
    for (const glm::vec2& piece : pieces) {
        const int n = std::max(1, static_cast<int>(std::ceil(piece.x / kStep)));
        const float ds = piece.x / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            from.heading += piece.y * ds * 0.5f;
            from.centre += along(from.heading) * ds;
            from.heading += piece.y * ds * 0.5f;
            out.push_back(from);
        }
    }
    return out;
}

bool BayManoeuvre::clearPath(const Path& p, const ClearTest& clear, float margin) const {
    const float half = car_.wheelbase * 0.5f;
    for (const Pose& r : p)
        if (!clear({r.centre + along(r.heading) * half, r.heading}, margin)) return false;
    // The lane the car comes along before it stops.
    const Pose& end = p.back();
    return clear({end.centre - along(end.heading) * (kApproach - half), end.heading}, margin);
}

void BayManoeuvre::planReverse(const Pose& rear, float lane, const ClearTest& clear) {
    // Out of the bay straight, then one arc round to the lane's heading.
    const float turn = wrap(lane - rear.heading);
    const float sign = turn >= 0 ? 1.0f : -1.0f;
    for (float margin : {0.3f, 0.15f})
        for (float r : {2.0f, 1.6f, 1.3f, 1.1f})
            for (float straight = 0.5f; straight <= 6.01f; straight += 0.5f) {
                const float radius = r * car_.turnRadius;
                Path p = drive(
                    rear,
                    {{straight, 0.0f}, {std::abs(turn) * radius, sign / radius}, {kLaneRun, 0.0f}});
                if (clearPath(p, clear, margin)) {
                    path_ = std::move(p);
                    return;
                }
            }
}

void BayManoeuvre::planParallel(const Pose& rear, const ClearTest& clear) {
    // Out of the gap on two arcs of opposite lock, from as deep in the gap
    // as it takes (the squaring up drives forward to the middle): the first
    // arc takes the car `shift` metres across at the end of the second.
    const glm::vec2 axis = along(rear.heading);
    for (float margin : {0.25f, 0.12f})
        for (float deep : {0.0f, 0.4f, 0.8f, 1.2f})
            for (float shift : {2.6f, 3.0f, 3.4f})
                for (float r : {1.5f, 1.3f, 1.15f, 1.05f})
                    for (float side : {1.0f, -1.0f}) {
                        const float radius = r * car_.turnRadius;
                        const float c = 1.0f - shift / (2.0f * radius);
                        if (c < 0.0f) continue;
                        const float arc = std::acos(c) * radius;
                        Path p =
                            drive({rear.centre - axis * deep, rear.heading},
                                  {{arc, side / radius}, {arc, -side / radius}, {kLaneRun, 0.0f}});
                        if (clearPath(p, clear, margin)) {
                            path_ = std::move(p);
                            return;
                        }
                    }
}

size_t BayManoeuvre::track(glm::vec2 rear, bool anywhere) {
    const size_t from = index_ > 15 && !anywhere ? index_ - 15 : 0;
    const size_t to = anywhere ? path_.size() : std::min(path_.size(), index_ + 16);
    float best = 1e9f;
    for (size_t i = from; i < to; ++i)
        if (const float d = glm::length(path_[i].centre - rear); d < best) best = d, index_ = i;
    return index_;
}

float BayManoeuvre::pursue(const Pose& rear, glm::vec2 target) const {
    // The arc through the rear axle, tangent to the car, through the target:
    // the same steer takes it there forwards or backwards.
    const glm::vec2 to = target - rear.centre;
    const float side = glm::dot(to, across(rear.heading));
    const float d2 = std::max(1e-3f, glm::dot(to, to));
    return std::clamp(std::atan(car_.wheelbase * 2.0f * side / d2) / car_.lock, -1.0f, 1.0f);
}

size_t BayManoeuvre::steps(float metres) {
    return static_cast<size_t>(metres / kStep);
}

BayManoeuvre::Command BayManoeuvre::steer(const Pose& at, bool counted) {
    if (!ok() || phase_ == Phase::Done) return {};
    const Pose rear = rearOf(at);
    if (counted && phase_ != Phase::Out) {
        phase_ = Phase::Out;
        track(rear.centre, true);
    }
    switch (phase_) {
        case Phase::In:
            return backIn(rear);
        case Phase::Square:
            return squareUp(at, rear);
        default:
            return driveOut(rear);
    }
}

BayManoeuvre::Command BayManoeuvre::backIn(const Pose& rear) {
    const size_t i = track(rear.centre);
    const float left = static_cast<float>(i) * kStep;
    if (i == 0 || glm::dot(rear.centre - path_[0].centre, along(path_[0].heading)) < 0.05f) {
        phase_ = Phase::Square;
        return {1, 0, 0};
    }
    // Past the plan's first pose the aim goes on straight back.
    const glm::vec2 target = i > steps(kBackLook)
                                 ? path_[i - steps(kBackLook)].centre
                                 : path_[0].centre - along(path_[0].heading) * (kBackLook - left);
    return {1, pursue(rear, target), std::min(kBackKmh, 1.2f + 2.0f * left)};
}

BayManoeuvre::Command BayManoeuvre::squareUp(const Pose& at, const Pose& rear) {
    // Short runs along the bay's axis, each ending a little further from
    // the middle the other way, until the car is wholly inside.
    if (shuffles_ >= kMostShuffles) return {};
    const glm::vec2 axis = along(parked_.heading);
    const float goals[] = {0.0f, 0.6f, -0.6f};
    const float goal = goals[shuffles_ % 3];
    const float e = glm::dot(parked_.centre + axis * goal - at.centre, axis);
    if (std::abs(e) < 0.08f) {
        ++shuffles_;
        return {squareGear_, 0, 0};
    }
    squareGear_ = e > 0 ? 0 : 1;
    const float dir = e > 0 ? 1.0f : -1.0f;
    const glm::vec2 target =
        parked_.centre - axis * (car_.wheelbase * 0.5f) + axis * (goal + dir * 2.5f);
    return {squareGear_, pursue(rear, target), std::clamp(1.0f + 3.0f * std::abs(e), 1.0f, 3.0f)};
}

BayManoeuvre::Command BayManoeuvre::driveOut(const Pose& rear) {
    // Out again along the plan, to where the car stopped in the lane.
    const size_t i = track(rear.centre);
    if (i + 1 >= path_.size() ||
        glm::dot(rear.centre - path_.back().centre, along(path_.back().heading)) > -0.3f) {
        phase_ = Phase::Done;
        return {0, 0, kOutKmh};
    }
    const size_t look = std::min(path_.size() - 1, i + steps(kOutLook));
    return {0, pursue(rear, path_[look].centre), kOutKmh};
}

}  // namespace parkline
