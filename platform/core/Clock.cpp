#include "platform/core/Clock.h"

#include <algorithm>

namespace platform {

void Clock::beginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    ++frames_;
    realDelta_ = realSeconds;
    realTime_ += realSeconds;
    delta_ = std::min(realSeconds, kMaxFrameStep) * timeScale_;
    time_ += delta_;
    accumulator_ += delta_;
}

bool Clock::nextFixedStep() {
    // Tolerance so that frames of exactly 1/50 s take exactly one step each.
    if (accumulator_ + 1e-9 < kFixedStep) {
        inFixed_ = false;
        return false;
    }
    accumulator_ = std::max(0.0, accumulator_ - kFixedStep);
    fixedTime_ += kFixedStep;
    inFixed_ = true;
    return true;
}

}  // namespace platform
