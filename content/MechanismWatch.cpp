/*
 * Works out once, at construction, where traffic paths, platforms and elevators meet the
 * autopilot's route, and afterwards answers from their live state. Positions along the route are
 * metres of arc length, and the route and its lengths are held by reference, so they must outlive
 * the watch and stay unchanged. ahead() compares the next crossing's stop with those of the
 * carriers, while carried() looks at the elevators and platforms themselves. Asking ahead() can
 * also commit the car to a crossing, so it is not a pure query.
 */
#include "content/MechanismWatch.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "world/ElevatorController.h"
#include "world/MovingPlatform.h"
#include "world/TrafficController.h"

namespace parkline {

namespace {

constexpr float kSample = 0.5f;        // metres between samples of a traffic path
constexpr float kCrossingKmh = 7.0f;   // the pace assumed over a crossing, from a standstill
constexpr float kStartSeconds = 2.0f;  // pulling away
constexpr float kOnRoute = 3.0f;       // metres off the route a station may stand

// Distance from `p` to the polyline and the arc length there.
std::pair<float, float> nearest(const std::vector<glm::vec2>& pts, const std::vector<float>& len,
                                glm::vec2 p) {
    // With fewer than two points the distance stays 1e9, so nothing counts as near.
    float best = 1e9f, at = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const glm::vec2 d = pts[i + 1] - pts[i];
        const float l2 = glm::dot(d, d);
        // A repeated point gives a segment of no length, and t = 0 avoids dividing by zero. For
        // (0, 0) to (10, 0) and p = (4, 3), t is 0.4, the distance 3 and the arc length len[i] +
        // 4.
        const float t = l2 > 0 ? std::clamp(glm::dot(p - pts[i], d) / l2, 0.0f, 1.0f) : 0.0f;
        const float off = glm::length(p - (pts[i] + t * d));
        if (off < best) best = off, at = len[i] + t * std::sqrt(l2);
    }
    return {best, at};
}

}  // namespace

MechanismWatch::MechanismWatch(platform::Engine& engine, platform::GameObject& car,
                               const std::vector<glm::vec2>& route,
                               const std::vector<float>& length, float carWidth, float carLength)
    : car_(car), route_(route), length_(length), width_(carWidth), carLength_(carLength) {
    engine.forEachObject([this](platform::GameObject& o) {
        if (auto* lift = o.getComponent<ElevatorController>()) {
            lifts_.push_back(lift->ref<ElevatorController>());
            // The boarding station is chosen from the elevator's state at construction and kept
            // from then on.
            addCarrier(&o, (lift->up ? lift->point1 : lift->point2).get());
        }
        if (auto* mp = o.getComponent<MovingPlatform>()) {
            platforms_.push_back(mp->ref<MovingPlatform>());
            addCarrier(mp->platform.get(), mp->startPosition.get());
        }
    });
    readTraffic(engine);
}

void MechanismWatch::readTraffic(platform::Engine& engine) {
    // A car 1.8 wide gives 0.9 + 1.1 + 0.8 = 2.8 metres.
    const float reach = width_ * 0.5f + kTrafficHalfWidth + 0.8f;
    engine.forEachObject([&](platform::GameObject& o) {
        auto* traffic = o.getComponent<TrafficController>();
        const platform::SplineFollower* f = traffic ? traffic->Follower.get() : nullptr;
        const platform::SplinePath* path = f ? f->path.get() : nullptr;
        if (!path || route_.size() < 2) return;
        // Stretches of the car's path that come within reach of the route.
        bool inside = false;
        Conflict c{traffic->ref<TrafficController>(), 0, 0};
        float routeFrom = 0, routeTo = 0;
        const float total = path->length();
        // The loop takes one sample beyond the path's end, where `in` is forced false, so a
        // stretch still open there gets closed and stored. A path of 10.2 metres is sampled at
        // 10.0 and then at 10.5.
        for (float a = 0; a <= total + kSample; a += kSample) {
            const auto [off, s] =
                nearest(route_, length_, ground(path->positionAt(std::min(a, total))));
            const bool in = off < reach && a <= total;
            if (in && !inside) c.from = a, routeFrom = routeTo = s;
            if (in) routeFrom = std::min(routeFrom, s), routeTo = std::max(routeTo, s);
            if (!in && inside) {
                c.to = a;
                // The traffic car's own width either side of its path.
                routeFrom -= kTrafficHalfWidth + 0.4f;
                routeTo += kTrafficHalfWidth + 0.4f;
                // Join the crossing this stretch of route belongs to.
                auto it =
                    std::find_if(crossings_.begin(), crossings_.end(), [&](const Crossing& x) {
                        // Stretches less than 3 metres apart share a crossing: 16 to 19 joins 10
                        // to 14, because 16 < 14 + 3.
                        return routeFrom < x.to + 3.0f && routeTo > x.from - 3.0f;
                    });
                if (it == crossings_.end()) it = crossings_.insert(crossings_.end(), Crossing{});
                // A new crossing starts as 0 to 0; without this the minimum below would keep its
                // start at 0.
                if (it->conflicts.empty()) it->from = routeFrom, it->to = routeTo;
                it->from = std::min(it->from, routeFrom), it->to = std::max(it->to, routeTo);
                it->conflicts.push_back(c);
            }
            inside = in;
        }
    });
    // crossingAhead() relies on this order, as it answers for the first crossing that is not yet
    // behind the car.
    std::sort(crossings_.begin(), crossings_.end(),
              [](const Crossing& a, const Crossing& b) { return a.from < b.from; });
}

bool MechanismWatch::carried() const {
    // Gone with its level: carries nothing.
    for (const auto& r : lifts_)
        if (const auto* lift = r.get(); lift && lift->start && lift->Player.get() == &car_)
            return true;
    for (const auto& r : platforms_)
        if (const auto* mp = r.get();
            mp && mp->moveNow && mp->away() && car_.isDescendantOf(mp->object()))
            return true;
    return false;
}

bool MechanismWatch::clearFor(const Crossing& c, float seconds) {
    for (const Conflict& k : c.conflicts) {
        const TrafficController* t = k.car.get();
        const platform::SplineFollower* f = t ? t->Follower.get() : nullptr;
        const platform::SplinePath* path = f ? f->path.get() : nullptr;
        if (!path) continue;
        const float a = f->distance, total = path->length();
        // Widened by half a traffic car at both ends, since `distance` is a single point on the
        // path: 20 to 26 becomes 17.4 to 28.6.
        const float from = k.from - kTrafficHalfLength, to = k.to + kTrafficHalfLength;
        if (a > from && a < to) return false;
        float ahead = from - a;
        if (ahead < 0) {
            if (!path->closed()) continue;  // gone past for good
            // On a closed path the car comes round again: from 90 on a lap of 100 to a start at
            // 17.4 is -72.6 + 100 = 27.4 metres.
            ahead += total;
        }
        // A car still waiting to be released counts as driving already.
        const float speed = std::max({t->carSpeed, std::abs(f->followSpeed), 0.5f});
        // The floor of 0.5 in the speed keeps this division valid for a standing car. 27.4 metres
        // at 5 m/s takes 5.5 seconds, so a crossing that needs 6 is refused.
        if (ahead / speed < seconds) return false;
    }
    return true;
}

void MechanismWatch::addCarrier(platform::GameObject* mover, platform::GameObject* station) {
    if (!mover || !station || route_.size() < 2) return;
    const auto [off, s] = nearest(route_, length_, ground(station->position()));
    // A station this far from the route is not one the car boards at, so it never causes a stop.
    if (off > kOnRoute) return;
    float half = 0;
    std::vector<platform::BoxCollider*> boxes;
    mover->collectInChildren(boxes, false);
    for (const auto* b : boxes)
        if (!b->trigger()) {
            // The first solid box stands for the deck, and its z extent for the deck's length:
            // size 4 at scale 1.5 gives 3. Without a solid box the half stays 0 and the stop is
            // measured from the station itself.
            half = b->size().z * b->object().worldPose().scale.z * 0.5f;
            break;
        }
    carriers_.push_back({mover->ref(), station->ref(), s, half});
}

MechanismWatch::Ahead MechanismWatch::ahead(float front) {
    Ahead next = crossingAhead(front);
    for (const Carrier& c : carriers_) {
        const platform::GameObject *mover = c.mover.get(), *station = c.station.get();
        const float edge = c.s - c.half;
        if (!mover || !station || front > edge + 0.5f) continue;  // on it, or past
        if (glm::distance(mover->position(), station->position()) <=
            MovingPlatform::kArrivedDistance)
            continue;  // there to board
        // For a station at 50 with a half deck of 3 the edge is 47, so a front at 40 has 47 - 1 -
        // 40 = 6 metres left. The nearest stop wins.
        if (const float room = edge - kStopShort - front; room < next.room) next = {room, false};
    }
    return next;
}

MechanismWatch::Ahead MechanismWatch::crossingAhead(float front) {
    for (Crossing& c : crossings_) {
        // The crossing is behind only once the car's whole length has left it.
        if (front > c.to + carLength_) continue;  // behind the car
        // No stop is reported while the car is on a committed crossing, not even for a later
        // crossing.
        if (c.committed) return {};
        const float room = c.from - kStopShort - front;
        // Over from where the front is, whole length, at a crawl.
        const float across = std::max(0.0f, c.to - front) + carLength_ + 1.0f;
        // For a crossing that ends at 14, a front at 9 and a car of 4.5, the way over is 5 + 4.5 +
        // 1 = 10.5 metres: 5.4 seconds at 7 km/h, plus 2 to pull away.
        const bool clear = clearFor(c, across / (kCrossingKmh / 3.6f) + kStartSeconds);
        // Once started over it goes on: stopping in the road helps no one.
        if ((clear && room < 1.5f) || room < -0.5f) {
            // Reached with a clear gap less than 1.5 metres from the stop line, or with the front
            // more than 0.5 metres beyond it. The flag is not taken back, so later calls no longer
            // ask about traffic.
            c.committed = true;
            return {};
        }
        return {room, clear};
    }
    return {};
}

}  // namespace parkline
