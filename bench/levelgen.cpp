// Making one level: the generator's layout for a mid-run level of the simple
// mode, and proving a shipped generated level with the autopilot (a whole
// headless drive with the game's physics and controls).
#include <benchmark/benchmark.h>

#include "content/LevelRun.h"
#include "levelgen/LevelGenerator.h"
#include "platform/log/Log.h"

namespace {

constexpr int kLevel = 15;

void BM_GenerateLevel(benchmark::State& state) {
    parkline::FitMeasures fit;
    parkline::LevelParams p = parkline::LevelParams::forLevel(0, kLevel, 1);
    p.pathLength = std::max(p.pathLength, p.minimumLength(fit) + 8);
    size_t objects = 0;
    for (auto _ : state) {
        const auto made = parkline::LevelGenerator::generate(p, fit);
        benchmark::DoNotOptimize(made.layout);
        objects = made.layout["children"].size();
    }
    state.counters["groups"] = double(objects);
}
BENCHMARK(BM_GenerateLevel)->Unit(benchmark::kMillisecond);

void BM_VerifyLevel(benchmark::State& state) {
    platform::Log::setConsole(false);
    parkline::LevelMeasures m;
    for (auto _ : state) {
        m = parkline::LevelRun(0, kLevel).drive();
        benchmark::DoNotOptimize(m.seconds);
    }
    state.counters["game_seconds"] = m.seconds;
    state.counters["passed"] = m.passed() ? 1 : 0;
}
BENCHMARK(BM_VerifyLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
