/*
 * Each helper measures the gap to the target, returns the target itself when one step covers it,
 * and otherwise goes the fraction step / gap of the way.
 */
#include "world/Motion.h"

#include <algorithm>
#include <cmath>

namespace parkline {

glm::vec3 Motion::moveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 d = to - from;
    const float dist = glm::length(d);
    // With a negative maxStep the first test fails even at distance 0, so the second one prevents
    // a division by zero below.
    if (dist <= maxStep || dist == 0.0f) return to;
    return from + d * (maxStep / dist);
}

glm::quat Motion::rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // q and -q are the same rotation; dropping the sign measures the shorter arc.
    const float dot = std::abs(glm::dot(from, to));
    if (dot > 0.999999f) return to;
    const float angle = glm::degrees(2.0f * std::acos(std::min(dot, 1.0f)));
    if (angle <= maxDegrees) return to;
    return glm::normalize(glm::slerp(from, to, std::max(maxDegrees, 0.0f) / angle));
}

}  // namespace parkline
