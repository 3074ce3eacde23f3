// Frame cost of the core loop and of delayed calls.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/prefs/MemoryPrefStore.h"

using namespace platform;

namespace {

struct Spinner : Component {
    float angle = 0;
    void update() override { angle += static_cast<float>(engine().clock().deltaTime()); }
};
struct Idle : Component {};
struct Late : Component {
    int n = 0;
    void lateUpdate() override { ++n; }
};

struct World {
    MemoryPrefStore prefs;
    Device device;
    Engine engine{prefs, device};
};

// 1,000 objects of 3 components each; one frame with fixed steps.
void CoreFrame1000Objects(benchmark::State& state) {
    World w;
    for (int i = 0; i < 1000; ++i) {
        auto& o = w.engine.createObject("prop" + std::to_string(i));
        o.addComponent<Spinner>();
        o.addComponent<Idle>();
        o.addComponent<Late>();
    }
    w.engine.step(1.0 / 60);
    for (auto _ : state)
        w.engine.step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(CoreFrame1000Objects)->Unit(benchmark::kMicrosecond);

// Schedules 10,000 delayed calls and fires all of them.
void DelayedCalls10000(benchmark::State& state) {
    World w;
    auto& owner = w.engine.createObject("owner").addComponent<Idle>();
    int fired = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            owner.invoke("call" + std::to_string(i % 16), 0.001 * (i % 100), [&] { ++fired; });
        for (int f = 0; f < 8; ++f)
            w.engine.step(1.0 / 60);
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(DelayedCalls10000)->Unit(benchmark::kMillisecond);

}  // namespace
