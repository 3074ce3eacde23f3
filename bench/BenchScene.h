// The gameplay scene the level benchmarks run: settings in memory, an
// offline device, the log quiet; the scene loaded when the benchmark has
// added what it needs first. Header only: every .cpp here is a benchmark.
#pragma once

#include <chrono>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "content/GameScene.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "play/GameplayManager.h"

namespace bench {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;

// Seconds `fn` took.
template <class Fn>
double secondsOf(Fn&& fn) {
    const auto t0 = Clock::now();
    fn();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct BenchScene {
    platform::MemoryPrefStore prefs;
    platform::Device device;
    platform::Engine engine{prefs, device};
    parkline::GameplayManager* gm = nullptr;

    explicit BenchScene(std::initializer_list<std::pair<const char*, int>> settings) {
        platform::Log::setConsole(false);
        device.online = false;
        for (auto [key, value] : settings)
            prefs.setInt(key, value);
    }
    BenchScene(const BenchScene&) = delete;
    BenchScene& operator=(const BenchScene&) = delete;

    // Loads the gameplay scene; its controller is `gm`.
    void load() {
        engine.setBuildList({parkline::GameScene::entry()});
        engine.loadSceneNow("GameScene");
        gm = engine.findComponent<parkline::GameplayManager>(true);
    }
    // Steps frames until the level runs, for `seconds` of game time at most.
    bool untilRunning(double seconds = 10) {
        for (long i = 0; i < std::lround(seconds / kFrame) && !running(); ++i)
            engine.step(kFrame);
        return running();
    }
    bool running() const { return gm && gm->phase() == parkline::LevelPhase::Running; }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.step(kFrame);
    }
};

}  // namespace bench
