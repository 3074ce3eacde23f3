// A value animation a panel plays: after `delay`, over `duration` seconds
// along an easing curve, from a start to an end value. Subclasses say what
// the value drives (fade, scale, move). Started by play(). Runs on real time
// by default, so panels also animate while the game is paused.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/tween/Easing.h"

namespace platform {

class TweenAnimation : public Component {
public:
    enum class Loop { Once, Repeat, PingPong };

    float duration = 0.5f;
    float delay = 0.0f;
    Easing easing = Easing::OutQuad;
    Loop loop = Loop::Once;
    bool realTime = true;
    bool playOnEnable = false;
    // Runs once when a Once animation reaches its end. It may play() again.
    std::function<void()> onComplete;

    // Restarts from the start value (applied at once, also during the delay).
    void play();
    // Holds the current value.
    void stop();
    // Jumps to the end value.
    void finish();
    bool playing() const { return playing_; }

    void onEnable() override;
    void update() override;

protected:
    // Drives the target with eased progress p (0 start .. 1 end).
    virtual void apply(float p) = 0;

private:
    bool playing_ = false;
    double elapsed_ = 0;
};

}  // namespace platform
