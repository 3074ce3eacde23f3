/*
 * Adds up game and real time once per frame in beginFrame, then pays the game time out in fixed
 * steps as nextFixedStep is called until it returns false.
 */
#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Clock::beginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    ++frames_;
    realDelta_ = realSeconds;
    realTime_ += realSeconds;
    // Capped before scaling: a 2 s stall at scale 2 gives 2/3 s.
    delta_ = std::min(realSeconds, kMaxFrameStep) * timeScale_;
    time_ += delta_;
    accumulator_ += delta_;
    fixedSteps_ = 0;
}

bool Clock::setTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0) return false;
    timeScale_ = scale;
    return true;
}

bool Clock::nextFixedStep() {
    if (fixedSteps_ == kMaxFixedSteps) accumulator_ = 0;
    // Tolerance so that frames of exactly 1/50 s take exactly one step each.
    if (accumulator_ + 1e-9 < kFixedStep) {
        inFixed_ = false;
        return false;
    }
    ++fixedSteps_;
    // The tolerance can admit a step slightly early, hence the clamp.
    accumulator_ = std::max(0.0, accumulator_ - kFixedStep);
    fixedTime_ += kFixedStep;
    inFixed_ = true;
    return true;
}

}  // namespace platform
