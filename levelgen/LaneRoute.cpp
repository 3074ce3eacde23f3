/*
 * Grows a lane by appending samples, each piece starting from the place, heading and half width
 * where the last one ended. The distance along is summed from sample to sample, so it never falls,
 * and the lookups count on that order.
 */
#include "levelgen/LaneRoute.h"

#include <algorithm>
#include <cmath>

namespace parkline {

LaneRoute::LaneRoute(glm::vec2 start, glm::vec2 dir, float half) {
    samples_.push_back({start, glm::normalize(dir), 0, half});
}

void LaneRoute::add(glm::vec2 at, glm::vec2 dir, float half) {
    const Sample& last = samples_.back();
    samples_.push_back({at, dir, last.s + glm::length(at - last.at), half});
}

void LaneRoute::straight(float length, float endHalf) {
    // A copy, not a reference: `add` grows the vector, which can move its samples.
    const Sample from = samples_.back();
    const float to = endHalf < 0 ? from.half : endHalf;
    // Rounded up so steps stay within `kStep`: 1.2 m becomes three steps of 0.4 m.
    const int n = std::max(1, static_cast<int>(std::ceil(length / kStep)));
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        add(from.at + from.dir * (length * t), from.dir, from.half + (to - from.half) * t);
    }
}

void LaneRoute::arc(float radius, float angle, int side) {
    const Sample from = samples_.back();
    const glm::vec2 toCentre = left(from.dir) * static_cast<float>(side);
    const glm::vec2 centre = from.at + toCentre * radius;
    const int n = std::max(2, static_cast<int>(std::ceil(angle * radius / kStep)));
    for (int i = 1; i <= n; ++i) {
        const float a = angle * static_cast<float>(i) / static_cast<float>(n);
        // Turning towards the centre: the radius vector swings the same way.
        const glm::vec2 out = -toCentre * std::cos(a) + from.dir * std::sin(a);
        // From (0, 0) heading (0, 1), a left quarter turn of radius 4 has its centre at (4, 0) and
        // ends at (4, 4) heading (1, 0).
        const glm::vec2 dir = from.dir * std::cos(a) + toCentre * std::sin(a);
        add(centre + out * radius, glm::normalize(dir), from.half);
    }
}

// Gives the first sample at or past `s`, without blending between two, and the last sample when
// `s` is beyond the end.
const LaneRoute::Sample& LaneRoute::at(float s) const {
    auto it = std::lower_bound(samples_.begin(), samples_.end(), s,
                               [](const Sample& a, float v) { return a.s < v; });
    return it == samples_.end() ? samples_.back() : *it;
}

bool LaneRoute::crossesItself(float apart, float gap) const {
    const size_t stride = 4;
    for (size_t i = 0; i < samples_.size(); i += stride)
        for (size_t j = i + stride; j < samples_.size(); j += stride) {
            const Sample &a = samples_[i], &b = samples_[j];
            // Samples close along the lane are close on the ground as well, so they must not count
            // as a crossing.
            if (b.s - a.s < apart) continue;
            if (glm::length(a.at - b.at) < a.half + b.half + gap) return true;
        }
    return false;
}

// Each sample counts as a disc of its half width, and the nearest disc's edge decides.
float LaneRoute::outside(glm::vec2 p) const {
    float best = 1e9f;
    for (const Sample& a : samples_)
        best = std::min(best, glm::length(p - a.at) - a.half);
    return best;
}

}  // namespace parkline
