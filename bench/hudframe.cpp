// The per-frame cost of a running level in the gameplay scene: every
// component of a 300-prop level (bays, coins, path, arrows blinking their
// chase, police lights flashing, cone spawners, opening barriers, see-through
// walls, the target pointer) plus the HUD, the views, the proximity sensor
// and the see-through volume, with the physics step's own time taken out.
// Goal: under 0.2 ms per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>

#include "bench/BenchScene.h"
#include "content/EffectTemplates.h"
#include "world/ScriptableLevel.h"

namespace {

using bench::Clock;
using bench::kFrame;
using parkline::EffectTemplates;
using parkline::ScriptableLevel;

constexpr int kRecords = 300;

ScriptableLevel makeLevel() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> side(12.0f, 90.0f), sign(-1.0f, 1.0f);
    auto away = [&] { return (sign(rng) < 0 ? -1.0f : 1.0f) * side(rng); };
    auto rec = [&](int32_t n, glm::vec3 at) {
        ScriptableLevel::Data d;
        d.name = "prop";
        d.modelNumber = n;
        d.position = at;
        d.rotation = glm::angleAxis(sign(rng), glm::vec3(0, 1, 0));
        d.scale = glm::vec3(1);
        return d;
    };
    auto anywhere = [&](int32_t n) { return rec(n, {away(), 0, away()}); };
    ScriptableLevel l;
    l.models.push_back(rec(55, {0, 4, -8}));  // a short fly-in
    l.models.push_back(rec(84, {0, 0, 0}));
    for (int i = 0; i < 12; ++i)
        l.models.push_back(rec(184, {0, 0, 6.0f * float(i)}));
    for (int i = 0; i < 10; ++i)
        l.models.push_back(rec(16, {2, 0, 6.0f * float(i) + 3}));
    for (int i = 0; i < 3; ++i)
        l.models.push_back(rec(42, {0, 0, 80.0f + 10.0f * float(i)}));
    for (int i = 0; i < 4; ++i)
        l.models.push_back(anywhere(3));
    l.models.push_back(anywhere(103));
    for (int i = 0; i < 6; ++i)
        l.models.push_back(anywhere(333));
    l.models.push_back(anywhere(EffectTemplates::pointerGoal));
    const int32_t mix[] = {18,
                           19,
                           30,
                           31,
                           32,
                           33,
                           23,
                           24,
                           26,
                           74,
                           EffectTemplates::policeLights,
                           EffectTemplates::seeThroughWall,
                           EffectTemplates::coneSpawner,
                           EffectTemplates::openingBarrier};
    std::uniform_int_distribution<size_t> pick(0, std::size(mix) - 1);
    while (l.models.size() < kRecords)
        l.models.push_back(anywhere(mix[pick(rng)]));
    return l;
}

// Marks the physics step's start and end inside each fixed step: the world
// is stepped between the two (systems step in the order they were added).
struct StepWatch {
    Clock::time_point started;
    double seconds = 0;
};
struct PhysicsStart : platform::EngineSystem {
    StepWatch* w;
    explicit PhysicsStart(StepWatch* s) : w(s) {}
    void fixedStep(double) override { w->started = Clock::now(); }
};
struct PhysicsEnd : platform::EngineSystem {
    StepWatch* w;
    explicit PhysicsEnd(StepWatch* s) : w(s) {}
    void fixedStep(double) override {
        w->seconds += std::chrono::duration<double>(Clock::now() - w->started).count();
    }
};

struct Scene : bench::BenchScene {
    StepWatch watch;

    Scene()
        : BenchScene({{"mode", 0},
                      {"CurrentLevel", 1},
                      {"quality", 2},
                      {"frontCam", 0},
                      {"firsttimelvl", 1},
                      {"controls", 1}}) {
        engine.addSystem<PhysicsStart>(&watch);
        load();
        engine.addSystem<PhysicsEnd>(&watch);
        gm->Gamemodes[0].Levels[1].scriptableLevel = std::make_shared<ScriptableLevel>(makeLevel());
        untilRunning();
    }
};

void BM_RunningLevelFrame(benchmark::State& state) {
    Scene s;
    if (!s.running()) {
        state.SkipWithError("the level never started running");
        return;
    }
    double physics = 0, total = 0;
    for (auto _ : state) {
        s.watch.seconds = 0;
        const auto t0 = Clock::now();
        s.engine.step(kFrame);
        const double frame = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(frame - s.watch.seconds);
        physics += s.watch.seconds;
        total += frame;
    }
    const double n = double(state.iterations());
    state.counters["with_physics_us"] = total / n * 1e6;
    state.counters["physics_us"] = physics / n * 1e6;
    state.counters["props"] = double(s.gm->loader.instantiatedProps.size());
}
BENCHMARK(BM_RunningLevelFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
