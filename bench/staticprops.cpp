// Static props stacked on one spot (a hostile or careless level): placing
// them and stepping the world should cost about the same per prop at any
// count, since two static colliders never pair.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/MemoryPrefStore.h"

using namespace platform;

namespace {

void stack(Engine& engine, int props) {
    PhysicsWorld::of(engine);
    engine.construct([&] {
        for (int i = 0; i < props; ++i) {
            GameObject& p = engine.createObject("Barrier");
            p.setLocalPosition({0, 0.25f, 0});
            p.addComponent<BoxCollider>().setSize({2, 1, 0.5f});
        }
    });
}

// The first fixed step places every collider.
void BM_StackedPropsPlace(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        MemoryPrefStore prefs;
        Device device;
        auto engine = std::make_unique<Engine>(prefs, device);
        stack(*engine, props);
        state.ResumeTiming();
        engine->step(Clock::kFixedStep);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_prop"] = benchmark::Counter(
        props, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StackedPropsPlace)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// Frames once everything is placed.
void BM_StackedPropsFrame(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    MemoryPrefStore prefs;
    Device device;
    Engine engine(prefs, device);
    stack(engine, props);
    for (int i = 0; i < 5; ++i)
        engine.step(1.0 / 60.0);
    for (auto _ : state)
        engine.step(1.0 / 60.0);
}
BENCHMARK(BM_StackedPropsFrame)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
