/*
 * Computes a canvas's scale by blending two screen ratios as logarithms.
 */
#include "platform/ui/UiCanvas.h"

#include <algorithm>
#include <cmath>

namespace platform {

float UiCanvas::scaleFor(glm::vec2 screen) const {
    if (referenceSize.x <= 0 || referenceSize.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float w = std::log2(screen.x / referenceSize.x);
    const float h = std::log2(screen.y / referenceSize.y);
    const float t = std::clamp(matchHeight, 0.0f, 1.0f);
    // Double width and half height at t 0.5: 1 + (-1 - 1) * 0.5 = 0, so scale 1.
    return std::exp2(w + (h - w) * t);
}

}  // namespace platform
