// The graphics quality level the game chose (0 lowest .. 5 highest): the
// renderer switches shadows, smoothing and details by it. Plain setting,
// also kept headless.
#pragma once

#include <algorithm>

#include "platform/core/EngineSystem.h"

namespace platform {

class Engine;

class GraphicsQuality : public EngineSystem {
public:
    static constexpr int kLowest = 0;
    static constexpr int kHighest = 5;

    // The engine's setting; added on first use at the default level.
    static GraphicsQuality& of(Engine& engine);

    int level() const { return level_; }
    // Clamped to 0..5.
    void setLevel(int level) { level_ = std::clamp(level, kLowest, kHighest); }

private:
    int level_ = 3;
};

}  // namespace platform
