/*
 * Turns control points into a table of curve samples with running lengths, then answers distance
 * queries by searching that table. Setting points rebuilds the table at once, and later queries
 * only read it. The table is in local units while callers pass and receive world distances, so
 * length(), positionAt() and closestDistance() convert with the same mean of the three scale axes
 * and have to stay in step.
 */
#include "platform/spline/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace platform {
namespace {
constexpr int kSamplesPerSegment = 32;

// Centripetal Catmull-Rom between p1 and p2 (alpha 0.5: no cusps or loops).
glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                     const glm::vec3& p3, float t) {
    // The square root of the gap is what makes the curve centripetal: points 4 apart get knots 2
    // apart. The floor keeps knots of coinciding points apart, since their differences are
    // divisors below.
    auto knot = [](float ti, const glm::vec3& a, const glm::vec3& b) {
        return ti + std::max(std::sqrt(glm::length(b - a)), 1e-4f);
    };
    const float t0 = 0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    // Only the middle knot span is walked, so t = 0 yields p1 and t = 1 yields p2.
    const float u = t1 + (t2 - t1) * t;
    const glm::vec3 a1 = (t1 - u) / (t1 - t0) * p0 + (u - t0) / (t1 - t0) * p1;
    const glm::vec3 a2 = (t2 - u) / (t2 - t1) * p1 + (u - t1) / (t2 - t1) * p2;
    const glm::vec3 a3 = (t3 - u) / (t3 - t2) * p2 + (u - t2) / (t3 - t2) * p3;
    const glm::vec3 b1 = (t2 - u) / (t2 - t0) * a1 + (u - t0) / (t2 - t0) * a2;
    const glm::vec3 b2 = (t3 - u) / (t3 - t1) * a2 + (u - t1) / (t3 - t1) * a3;
    return (t2 - u) / (t2 - t1) * b1 + (u - t1) / (t2 - t1) * b2;
}
}  // namespace

void SplinePath::setPoints(std::vector<glm::vec3> localPoints, bool closed) {
    // One NaN or infinite point would spread through the running lengths of the samples after it,
    // so such points are dropped first.
    std::erase_if(localPoints, [](const glm::vec3& p) {
        return !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z);
    });
    points_ = std::move(localPoints);
    closed_ = closed;
    rebuild();
}

void SplinePath::setPointsFromChildren(bool closed) {
    std::vector<glm::vec3> pts;
    // This takes a snapshot: children moved later have no effect until it is called again.
    for (const auto& ch : object().children())
        if (ch->activeSelf()) pts.push_back(ch->localPosition());
    setPoints(std::move(pts), closed);
}

glm::vec3 SplinePath::evaluate(size_t seg, float t) const {
    const size_t n = points_.size();
    auto at = [&](long i) -> glm::vec3 {
        // The double modulo also wraps negative indices: with 4 points, -1 gives 3 and 5 gives 1.
        if (closed_) return points_[static_cast<size_t>((i % long(n) + long(n)) % long(n))];
        // Open ends: mirror the neighbour so the curve starts and ends straight.
        if (i < 0) return 2.0f * points_[0] - points_[1];
        if (i >= long(n)) return 2.0f * points_[n - 1] - points_[n - 2];
        return points_[size_t(i)];
    };
    const long s = long(seg);
    return catmullRom(at(s - 1), at(s), at(s + 1), at(s + 2), t);
}

void SplinePath::rebuild() {
    samples_.clear();
    cumulative_.clear();
    const size_t n = points_.size();
    if (n < 2) return;
    // A closed path has one more segment, from the last point back to the first.
    const size_t segments = closed_ ? n : n - 1;
    samples_.push_back(points_[0]);
    cumulative_.push_back(0);
    for (size_t s = 0; s < segments; ++s)
        for (int i = 1; i <= kSamplesPerSegment; ++i) {
            // Starting i at 1 avoids storing segment joints twice; 4 open points give 3 * 32 + 1 =
            // 97 samples.
            const glm::vec3 p = evaluate(s, float(i) / kSamplesPerSegment);
            cumulative_.push_back(cumulative_.back() + glm::length(p - samples_.back()));
            samples_.push_back(p);
        }
}

float SplinePath::length() const {
    if (cumulative_.empty()) return 0;
    // World length: the path object's scale stretches it (uniform scale assumed).
    const glm::vec3 s = glm::abs(object().worldPose().scale);
    return cumulative_.back() * (s.x + s.y + s.z) / 3.0f;
}

glm::vec3 SplinePath::localPosition(float d) const {
    if (samples_.empty()) return points_.empty() ? glm::vec3(0) : points_[0];
    const float total = cumulative_.back();
    if (total <= 0) return samples_[0];
    if (closed_) {
        d = std::fmod(d, total);
        if (d < 0) d += total;
    } else {
        d = std::clamp(d, 0.0f, total);
    }
    // Finds the first sample beyond d, so d lies between i - 1 and i. At the full length there is
    // none, and the last sample is returned.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    if (it == cumulative_.end()) return samples_.back();
    const size_t i = size_t(it - cumulative_.begin());
    if (i == 0) return samples_[0];
    const float span = cumulative_[i] - cumulative_[i - 1];
    const float f = span > 0 ? (d - cumulative_[i - 1]) / span : 0;
    return glm::mix(samples_[i - 1], samples_[i], f);
}

glm::vec3 SplinePath::positionAt(float distance) const {
    const Pose w = object().worldPose();
    const glm::vec3 s = glm::abs(w.scale);
    const float scale = (s.x + s.y + s.z) / 3.0f;
    return w.transformPoint(localPosition(scale > 0 ? distance / scale : 0));
}

glm::vec3 SplinePath::tangentAt(float distance) const {
    // The tangent is the chord between points 0.05 either side. Clamping makes it one-sided at
    // open ends, while closed paths wrap in localPosition().
    const float h = 0.05f;
    float a = distance - h, b = distance + h;
    if (!closed_) {
        const float len = length();
        a = std::clamp(a, 0.0f, len);
        b = std::clamp(b, 0.0f, len);
    }
    const glm::vec3 d = positionAt(b) - positionAt(a);
    const float l = glm::length(d);
    return l > 1e-6f ? d / l : object().worldPose().forward();
}

float SplinePath::closestDistance(const glm::vec3& worldPoint) const {
    if (samples_.empty()) return 0;
    const Pose w = object().worldPose();
    size_t best = 0;
    float bestD = INFINITY;
    for (size_t i = 0; i < samples_.size(); ++i) {
        const float d = glm::length(w.transformPoint(samples_[i]) - worldPoint);
        // The strict comparison keeps the earlier sample on a tie.
        if (d < bestD) bestD = d, best = i;
    }
    const glm::vec3 s = glm::abs(w.scale);
    return cumulative_[best] * (s.x + s.y + s.z) / 3.0f;
}

}  // namespace platform
