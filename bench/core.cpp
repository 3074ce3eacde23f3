// Frame cost of the core loop and of delayed calls.
#include <benchmark/benchmark.h>

#include <chrono>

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

// 1,000 objects of 3 components each; one frame with fixed steps, beside a
// bare loop calling only the hooks that do something (the same components'
// update and late update), timed in the same run: counter vs_bare is the
// ratio of the two.
void CoreFrame1000Objects(benchmark::State& state) {
    World w;
    std::vector<Spinner*> spinners;
    std::vector<Late*> lates;
    for (int i = 0; i < 1000; ++i) {
        auto& o = w.engine.createObject("prop" + std::to_string(i));
        spinners.push_back(&o.addComponent<Spinner>());
        o.addComponent<Idle>();
        lates.push_back(&o.addComponent<Late>());
    }
    w.engine.step(1.0 / 60);
    using clock = std::chrono::steady_clock;
    double ours = 0, bare = 0;
    // Enough frames per sample that the clock reads are noise.
    constexpr int kFrames = 16;
    for (auto _ : state) {
        const auto t0 = clock::now();
        for (int f = 0; f < kFrames; ++f)
            w.engine.step(1.0 / 60);
        const auto t1 = clock::now();
        for (int f = 0; f < kFrames; ++f) {
            for (Component* c : spinners)
                c->update();
            for (Component* c : lates)
                c->lateUpdate();
            benchmark::ClobberMemory();
        }
        const auto t2 = clock::now();
        ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
        bare += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double frames = double(state.iterations()) * kFrames;
    state.counters["frame_us"] = ours / frames;
    state.counters["bare_us"] = bare / frames;
    state.counters["vs_bare"] = bare > 0 ? ours / bare : 0;
    state.SetItemsProcessed(state.iterations() * kFrames * 3000);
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
