// Making one level: the generator's layout for a mid-run level of the simple
// mode and for a mid-run race, and proving a shipped generated level with the
// autopilot (a whole headless drive with the game's physics and controls).
#include <benchmark/benchmark.h>

#include "content/LevelRun.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/RaceGenerator.h"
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

void BM_GenerateRace(benchmark::State& state) {
    const parkline::FitMeasures fit;
    const parkline::RaceParams p = parkline::RaceParams::forLevel(kLevel, 1, fit);
    size_t records = 0;
    for (auto _ : state) {
        const auto made = parkline::RaceGenerator::generate(p, fit);
        benchmark::DoNotOptimize(made.layout);
        records = 0;
        for (const auto& group : made.layout["children"])
            records += group.contains("children") ? group["children"].size() : 1;
    }
    state.counters["records"] = double(records);
}
BENCHMARK(BM_GenerateRace)->Unit(benchmark::kMillisecond);

void BM_VerifyLevel(benchmark::State& state) {
    platform::Log::setConsole(false);
    parkline::LevelMeasures m;
    for (auto _ : state) {
        m = parkline::LevelRun(0, kLevel).drive();
        benchmark::DoNotOptimize(m.pathLength);
    }
    state.counters["passed"] = m.passed() ? 1 : 0;
}
BENCHMARK(BM_VerifyLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
