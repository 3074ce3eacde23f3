// Game time (scaled by the time scale; 0 pauses it) and real time (never
// scaled), the frame counter and the fixed physics step. The engine advances
// it; everything else reads it.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
public:
    static constexpr double kFixedStep = 1.0 / 50.0;
    // A single frame never advances game time by more than this, so a stall
    // does not turn into a burst of physics steps.
    static constexpr double kMaxFrameStep = 1.0 / 3.0;
    // Nor take more fixed steps than this, whatever the time scale: time owed
    // beyond them is dropped, so a frame always ends.
    static constexpr int kMaxFixedSteps = 20;
    // A deadline this close ahead counts as reached: times summed from frame
    // steps carry rounding.
    static constexpr double kEpsilon = 1e-9;

    // Game seconds since start (scaled).
    double time() const { return time_; }
    // Game seconds of the current frame, or the fixed step during fixed steps.
    double deltaTime() const { return inFixed_ ? kFixedStep : delta_; }
    double realTime() const { return realTime_; }
    double realDeltaTime() const { return realDelta_; }
    double fixedTime() const { return fixedTime_; }
    double fixedDeltaTime() const { return kFixedStep; }
    double timeScale() const { return timeScale_; }
    // Refuses a scale that is negative or not finite (returns false and keeps
    // the one it had).
    bool setTimeScale(double scale);
    // Frames begun since start; the first frame is 1.
    uint64_t frameCount() const { return frames_; }
    bool inFixedStep() const { return inFixed_; }

    // Engine side.
    void beginFrame(double realSeconds);
    // True while another fixed step is due this frame; advances fixed time.
    bool nextFixedStep();
    void endFixedSteps() { inFixed_ = false; }

private:
    double time_ = 0, delta_ = 0, realTime_ = 0, realDelta_ = 0;
    double fixedTime_ = 0, accumulator_ = 0, timeScale_ = 1;
    uint64_t frames_ = 0;
    int fixedSteps_ = 0;  // taken this frame
    bool inFixed_ = false;
};

}  // namespace platform
