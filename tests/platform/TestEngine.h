// A headless engine with an in-memory store and a fixed device, for tests
// that build tiny scenes in code and step the clock by hand.
#pragma once

#include <map>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/prefs/MemoryPrefStore.h"

namespace testing_support {

struct TestEngine {
    platform::MemoryPrefStore prefs;
    platform::Device device;
    platform::Engine engine{prefs, device};

    // Whole frames of 1/60 s.
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            engine.step(dt);
    }
    // Frames of 1/60 s until game time reaches `seconds`.
    void runTo(double seconds) {
        while (engine.clock().time() + 1e-9 < seconds)
            engine.step(1.0 / 60.0);
    }
};

}  // namespace testing_support
