/*
 * Advances a timer each frame, turns it into cycle progress and hands the eased value to the
 * subclass's apply().
 */
#include "platform/tween/TweenAnimation.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace platform {

void TweenAnimation::play() {
    playing_ = true;
    elapsed_ = 0;
    apply(ease(easing, 0));
}

void TweenAnimation::stop() {
    playing_ = false;
}

// Does not call onComplete; update() does that itself after a natural end.
void TweenAnimation::finish() {
    playing_ = false;
    apply(ease(easing, 1));
}

void TweenAnimation::onEnable() {
    if (playOnEnable) play();
}

void TweenAnimation::update() {
    if (!playing_) return;
    const Clock& c = engine().clock();
    elapsed_ += realTime ? c.realDeltaTime() : c.deltaTime();
    const double t = elapsed_ - delay;
    if (t < 0) return;
    if (duration <= 0 || !std::isfinite(duration)) {
        // playing_ is cleared before the callback, so a play() inside it sticks. Without a usable
        // duration even looping animations end here.
        finish();
        if (onComplete) onComplete();
        return;
    }
    // A frame that lands on the end (within rounding) ends it.
    double cycles = t / duration + 1e-9;
    if (loop == Loop::Once && cycles >= 1) {
        finish();
        if (onComplete) onComplete();
        return;
    }
    double f = cycles - std::floor(cycles);
    // Odd cycles run backwards: 1.25 cycles gives f = 0.25, turned into 0.75.
    if (loop == Loop::PingPong && static_cast<long long>(cycles) % 2 == 1) f = 1 - f;
    apply(ease(easing, static_cast<float>(f)));
}

}  // namespace platform
