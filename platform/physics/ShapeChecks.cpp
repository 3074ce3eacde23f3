/*
 * Validates sizes and point clouds before collision shapes are built from them, and formats
 * vectors for messages.
 */
#include "platform/physics/ShapeChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {
namespace {
constexpr float kFlat = 1e-3f;
}

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool positiveFinite(float v) {
    return std::isfinite(v) && v > 0.0f;
}
bool positiveFinite(const glm::vec3& v) {
    return positiveFinite(v.x) && positiveFinite(v.y) && positiveFinite(v.z);
}
float maxComponent(const glm::vec3& v) {
    // Compares signed values, so (-5, 1, 2) gives 2.
    return std::max({v.x, v.y, v.z});
}

// Grows a line, a plane and then a height from the farthest points. A unit square with one more
// point 0.5 above it passes; the square alone fails at the last test.
bool spansVolume(const std::vector<glm::vec3>& pts) {
    if (pts.size() < 4) return false;
    // Farthest point from the first, then from that line, then from that plane.
    auto farthest = [&](auto&& dist) {
        size_t best = 0;
        float bestD = -1;
        for (size_t i = 0; i < pts.size(); ++i)
            if (float d = dist(pts[i]); d > bestD) bestD = d, best = i;
        return std::make_pair(best, bestD);
    };
    const glm::vec3 a = pts[0];
    auto [ib, db] = farthest([&](const glm::vec3& p) { return glm::length(p - a); });
    // Must return before normalize(), which would divide by zero when the points coincide. The
    // next test does the same for points on one line.
    if (db < kFlat) return false;
    const glm::vec3 b = pts[ib];
    const glm::vec3 ab = glm::normalize(b - a);
    auto [ic, dc] =
        farthest([&](const glm::vec3& p) { return glm::length(glm::cross(p - a, ab)); });
    if (dc < kFlat) return false;
    const glm::vec3 n = glm::normalize(glm::cross(ab, pts[ic] - a));
    auto [id, dd] = farthest([&](const glm::vec3& p) { return std::abs(glm::dot(p - a, n)); });
    (void)id;
    return dd >= kFlat;
}

std::string describe(const glm::vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

}  // namespace platform
