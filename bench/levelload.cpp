// Loading a shipped level (read, parse with the limits, records read and
// checked) beside reading the file and parsing it with no limits, timed in
// the same run: counter vs_bare is the ratio of the two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/GameCatalogue.h"
#include "platform/log/Log.h"
#include "world/LevelAssetLoader.h"

namespace {

std::filesystem::path largestLevel() {
    std::filesystem::path best;
    std::uintmax_t size = 0;
    for (const auto& e : std::filesystem::directory_iterator(PARKLINE_ASSET_DIR "/levels"))
        if (e.path().extension() == ".json" && e.file_size() > size)
            size = e.file_size(), best = e.path();
    return best;
}

void BM_LevelLoadVsBare(benchmark::State& state, const std::filesystem::path& file) {
    using clock = std::chrono::steady_clock;
    platform::Log::setConsole(false);
    const auto& catalogue = parkline::GameCatalogue::get();
    // A race level has no bay; whichever kind it is, it must load.
    const bool race = !parkline::LevelAssetLoader::load(file, catalogue, false);
    if (!parkline::LevelAssetLoader::load(file, catalogue, race)) {
        state.SkipWithError("the level does not load");
        return;
    }
    double ours = 0, bare = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        auto loaded = parkline::LevelAssetLoader::load(file, catalogue, race);
        benchmark::DoNotOptimize(loaded);
        const auto t1 = clock::now();
        {  // the parsed text is let go within the timing, as the load's is
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            auto json = nlohmann::json::parse(text.str());
            benchmark::DoNotOptimize(json);
        }
        const auto t2 = clock::now();
        ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
        bare += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["ours_us"] = ours / n;
    state.counters["bare_us"] = bare / n;
    state.counters["vs_bare"] = bare > 0 ? ours / bare : 0;
    state.counters["bytes"] = double(std::filesystem::file_size(file));
}
BENCHMARK_CAPTURE(BM_LevelLoadVsBare, largest, largestLevel())->Unit(benchmark::kMicrosecond);
// The largest level of the first mode, a long-standing reference point.
BENCHMARK_CAPTURE(BM_LevelLoadVsBare, m1_l30, PARKLINE_ASSET_DIR "/levels/m1_l30.json")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
