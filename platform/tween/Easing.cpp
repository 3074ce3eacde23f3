/*
 * Looks up a curve in a table by its enum value and evaluates it at a cleaned-up progress value.
 */
#include "platform/tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace platform {
namespace {
constexpr float kBack = 1.70158f;

// Four parabola pieces, each lifted so that they join at height 1: the first ends at t = 1/2.75,
// where 7.5625 * t * t is 1. The comma expressions shift t to the piece's own centre before
// squaring it.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

using Curve = float (*)(float);
// Entries must stay in the order of the Easing enum, whose value is the index.
constexpr Curve kCurves[] = {
    [](float t) { return t; },
    [](float t) { return t * t; },
    [](float t) { return 1 - (1 - t) * (1 - t); },
    [](float t) { return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2; },
    [](float t) { return t * t * t; },
    [](float t) { return 1 - std::pow(1 - t, 3.0f); },
    [](float t) { return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2; },
    [](float t) { return 1 - std::cos(t * std::numbers::pi_v<float> / 2); },
    [](float t) { return std::sin(t * std::numbers::pi_v<float> / 2); },
    [](float t) { return -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2; },
    [](float t) { return 1 + (kBack + 1) * std::pow(t - 1, 3.0f) + kBack * std::pow(t - 1, 2.0f); },
    [](float t) { return (kBack + 1) * t * t * t - kBack * t * t; },
    outBounce,
    [](float t) {
        // Pins the ends: at t = 1 the formula would give about 1.0005.
        if (t <= 0 || t >= 1) return t;
        return std::pow(2.0f, -10 * t) *
                   std::sin((t * 10 - 0.75f) * (2 * std::numbers::pi_v<float> / 3)) +
               1;
    },
};
}  // namespace

float ease(Easing e, float t) {
    const auto i = static_cast<size_t>(e);
    // Clamping would let NaN through. Infinities also become 0, so positive infinity gives the
    // start, not the end.
    if (!std::isfinite(t)) t = 0;
    t = std::clamp(t, 0.0f, 1.0f);
    // A value outside the enum falls back to linear progress.
    return i < std::size(kCurves) ? kCurves[i](t) : t;
}

}  // namespace platform
