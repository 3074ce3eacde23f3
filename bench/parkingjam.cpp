// The parking-jam puzzle: solving a full 10x10 lot of 40 cars (goal: under
// 1 ms) and generating the 300-level list (goal: under 10 s on one core).
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "parkingjam/puzzle/Generator.h"
#include "parkingjam/puzzle/Solver.h"

namespace {

// The first seed that fills a 10x10 lot with 40 cars.
jam::Board crowdedLot() {
    for (uint64_t seed = 1; seed < 500; ++seed)
        if (auto b = jam::Generator::board({10, 10, 40, 0}, seed)) return *b;
    throw std::runtime_error("no 10x10 lot with 40 cars");
}

void BM_Solve10x10With40Cars(benchmark::State& state) {
    const jam::Board board = crowdedLot();
    int depth = 0;
    for (auto _ : state) {
        jam::Solution s = jam::Solver::solve(board);
        depth = s.depth;
        benchmark::DoNotOptimize(s);
    }
    state.counters["cars"] = double(board.cars.size());
    state.counters["depth"] = depth;
}
BENCHMARK(BM_Solve10x10With40Cars)->Unit(benchmark::kMicrosecond);

void BM_Generate300Levels(benchmark::State& state) {
    size_t made = 0;
    for (auto _ : state) {
        auto levels = jam::Generator::levelList(300, 1);
        made = levels.size();
        benchmark::DoNotOptimize(levels);
    }
    state.counters["levels"] = double(made);
}
BENCHMARK(BM_Generate300Levels)->Unit(benchmark::kMillisecond);

}  // namespace
