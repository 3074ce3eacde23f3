// Easing curves for value animations: each maps 0..1 progress to 0..1
// (overshooting ones go briefly past 1).
#pragma once

namespace platform {

enum class Easing {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
    InBack,
    OutBounce,
    OutElastic,
};

// Progress 0..1 (clamped) through the curve.
float ease(Easing e, float t);

}  // namespace platform
