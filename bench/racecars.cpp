// The per-frame cost the race cars add to a running level: race 1 of the
// gameplay scene with its opponent driving and 8 traffic cars on loops of
// their own, beside the same level without any of them. The frame time
// includes the physics step (the cars are kinematic bodies in it).
// Goal: the cars add under 30 us per frame.
#include <benchmark/benchmark.h>

#include "bench/BenchScene.h"
#include "play/PlayerScript.h"

namespace {

using bench::kFrame;
constexpr int kTraffic = 8;

struct Scene : bench::BenchScene {
    explicit Scene(bool cars)
        : BenchScene({{"mode", 5}, {"CurrentLevel", 1}, {"hits", 4}, {"quality", 2}}) {
        load();
        frames(1);  // the first level start spawns the car
        auto& level = gm->Gamemodes[5].Levels[1];
        level.traffic.clear();
        if (cars) {
            // A long lane beside the level, so the opponent drives all through the run.
            level.race->path = {{-40, 0, -100}, {-40, 0, 2000}};
            for (int i = 0; i < kTraffic; ++i) {
                const float x = 20.0f + 10.0f * float(i % 4), z = i < 4 ? 0.0f : 50.0f;
                level.traffic.push_back(
                    {{{x, 0, z}, {x + 6, 0, z}, {x + 6, 0, z + 40}, {x, 0, z + 40}},
                     true,
                     4.0f,
                     0.5,
                     0});
            }
        } else {
            level.race.reset();
        }
        // The level start ran with the scene; run it again with these settings.
        gm->loadNextLevel();
        frames(60 * 15);
    }
};

void run(benchmark::State& state, bool cars) {
    Scene s(cars);
    if (cars && (!s.gm->ai.get() || s.gm->race().trafficCars.size() != kTraffic)) {
        state.SkipWithError(("the race cars were not placed: opponent " +
                             std::to_string(s.gm->ai.get() != nullptr) + ", traffic " +
                             std::to_string(s.gm->race().trafficCars.size()) + ", phase " +
                             std::string(parkline::levelPhaseName(s.gm->phase())))
                                .c_str());
        return;
    }
    for (auto _ : state) {
        state.SetIterationTime(bench::secondsOf([&] { s.engine.step(kFrame); }));
    }
    state.counters["cars"] = cars ? double(kTraffic + 1) : 0.0;
}

void BM_RaceLevelFrameWithCars(benchmark::State& state) {
    run(state, true);
}
void BM_RaceLevelFrameWithoutCars(benchmark::State& state) {
    run(state, false);
}
BENCHMARK(BM_RaceLevelFrameWithoutCars)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceLevelFrameWithCars)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
