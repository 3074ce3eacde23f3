// Times the stages of a frame and counts the fragments each one writes
// (those that pass the depth and stencil tests), for finding where a frame's
// pixel work goes. Off by default: when on, each stage waits for the GPU
// before and after it, which costs the overlap of CPU and GPU work.
#pragma once

#include <array>
#include <chrono>

namespace platform {

enum class FrameStage {
    Prepare,  // gathering, culling, sorting and uploading on the CPU
    Shadows,
    Clear,
    Opaque,
    Sky,
    Sprites,
    GroundShadows,
    Transparent,
    Ui,
    Count
};

struct StageCost {
    double milliseconds = 0;
    long fragments = 0;
};
using StageCosts = std::array<StageCost, size_t(FrameStage::Count)>;

class StageProbe {
public:
    StageProbe() = default;
    ~StageProbe();
    StageProbe(const StageProbe&) = delete;
    StageProbe& operator=(const StageProbe&) = delete;

    void enable(bool on) { on_ = on; }
    bool enabled() const { return on_; }
    // Ends the stage running (if any) and starts `stage`, adding to its costs.
    void start(FrameStage stage);
    void stop();
    // Costs since the last clear.
    const StageCosts& costs() const { return costs_; }
    void clear() { costs_ = {}; }

private:
    bool on_ = false;
    bool running_ = false;
    FrameStage stage_ = FrameStage::Prepare;
    unsigned query_ = 0;
    std::chrono::steady_clock::time_point started_;
    StageCosts costs_{};
};

// Names of the stages as the benchmarks print them.
const char* stageName(FrameStage stage);

}  // namespace platform
