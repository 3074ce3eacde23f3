/*
 * Scales by the smaller axis ratio, so both sides fit, and maps back by undoing origin and scale.
 */
#include "platform/render/FrameFit.h"

#include <algorithm>
#include <cmath>

namespace platform {

FrameFit FrameFit::fit(glm::ivec2 frame, glm::ivec2 window) {
    FrameFit f;
    f.frame = frame;
    if (frame.x <= 0 || frame.y <= 0 || window.x <= 0 || window.y <= 0) return f;
    // 1280x720 in 1000x1000: ratios 0.78125 and 1.39 give shown 1000x563, origin (0, 218).
    const double s = std::min(double(window.x) / frame.x, double(window.y) / frame.y);
    f.shown = {std::max(1, int(std::lround(frame.x * s))),
               std::max(1, int(std::lround(frame.y * s)))};
    f.origin = (window - f.shown) / 2;
    return f;
}

glm::vec2 FrameFit::scale() const {
    if (shown.x <= 0 || shown.y <= 0) return glm::vec2(1.0f);
    return glm::vec2(frame) / glm::vec2(shown);
}

glm::vec2 FrameFit::toFrame(glm::vec2 window) const {
    return (window - glm::vec2(origin)) * scale();
}

}  // namespace platform
