// Latency of the preference store as the frame thread sees it: every committed
// write timed one by one (median, p99, max as counters) and in-memory reads.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// On the real disk (not a RAM disk) so that file system costs are counted.
struct BenchDir {
    fs::path path =
        fs::temp_directory_path() / ("parkline-bench-prefs-" + std::to_string(getpid()));
    BenchDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Roughly the game's own key set: global keys plus every per-vehicle key.
std::vector<std::string> gameKeys() {
    std::vector<std::string> keys = {
        "FirstTime",           "TotalCoins", "mode",  "CurrentLevel", "currentvehicle", "hits",
        "TotalLevelCompleted", "controls",   "sound", "music",        "quality",        "ShowAd",
        "RewardWatch"};
    const char* families[] = {"bodycolor",    "windowcolor",   "rimcolor",         "calipercolor",
                              "spoilercolor", "cambersetting", "suspensionsetting"};
    for (int mode = 1; mode <= 7; ++mode) {
        keys.push_back("mode" + std::to_string(mode));
        keys.push_back("mode" + std::to_string(mode) + "UnlockLevels");
    }
    for (int n = 0; n < 11; ++n) {
        const std::string vehicle = "vehicle" + std::to_string(n);
        keys.push_back("Vehicle" + std::to_string(n));
        keys.push_back("VehicleAds" + std::to_string(n));
        for (const char* family : families) {
            keys.push_back(vehicle + family);
            for (int m = 0; m < 10; ++m)
                keys.push_back(vehicle + family + std::to_string(m));
        }
    }
    return keys;
}

std::unique_ptr<platform::PrefStore> filledStore(const BenchDir& dir,
                                                 const std::vector<std::string>& keys) {
    auto store = platform::SqlitePrefStore::open(dir.path);
    store->atomically([&] {
        for (size_t i = 0; i < keys.size(); ++i)
            store->setInt(keys[i], static_cast<int32_t>(i));
    });
    return store;
}

void reportLatencies(benchmark::State& state, std::vector<double> micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
    // The frame budget a single write must stay under.
    constexpr double kSpikeMicros = 2000;
    state.counters["over_2ms"] = static_cast<double>(
        micros.end() - std::upper_bound(micros.begin(), micros.end(), kSpikeMicros));
}

void reportWal(benchmark::State& state, const BenchDir& dir) {
    std::error_code ec;
    auto size = fs::file_size(dir.path / "prefs.db-wal", ec);
    state.counters["wal_kib"] = ec ? 0.0 : static_cast<double>(size) / 1024.0;
}

// Largest the log was at any write of the run.
struct WalPeak {
    const BenchDir& dir;
    std::uintmax_t peak = 0;
    void sample() {
        std::error_code ec;
        peak = std::max(peak, fs::file_size(dir.path / "prefs.db-wal", ec));
    }
    void report(benchmark::State& state) const {
        state.counters["wal_peak_kib"] = static_cast<double>(peak) / 1024.0;
    }
};

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Back-to-back committed writes: the worst case for log growth.
void BM_PrefWrite(benchmark::State& state) {
    BenchDir dir;
    const auto keys = gameKeys();
    auto store = filledStore(dir, keys);
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int32_t i = 0;
    WalPeak wal{dir};
    for (auto _ : state) {
        const auto start = Clock::now();
        store->setInt(keys[static_cast<size_t>(i) % keys.size()], i);
        micros.push_back(microsSince(start));
        ++i;
        if (i % 100 == 0) {
            state.PauseTiming();
            wal.sample();
            state.ResumeTiming();
        }
    }
    reportWal(state, dir);
    wal.report(state);
    reportLatencies(state, std::move(micros));
}
BENCHMARK(BM_PrefWrite)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefWrite)->Iterations(50000)->Unit(benchmark::kMicrosecond);

// Writes with a frame's worth of other work between them, so that background
// checkpoints catch up and the log restarts from the top now and then.
void BM_PrefWritePaced(benchmark::State& state) {
    BenchDir dir;
    const auto keys = gameKeys();
    auto store = filledStore(dir, keys);
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int32_t i = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        store->setInt(keys[static_cast<size_t>(i) % keys.size()], i);
        micros.push_back(microsSince(start));
        ++i;
        state.PauseTiming();
        const auto gapStart = Clock::now();
        while (microsSince(gapStart) < static_cast<double>(state.range(0))) {
        }
        state.ResumeTiming();
    }
    reportWal(state, dir);
    reportLatencies(state, std::move(micros));
}
BENCHMARK(BM_PrefWritePaced)->Arg(1000)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefWritePaced)->Arg(16000)->Iterations(600)->Unit(benchmark::kMicrosecond);
// The game's own pattern: writes seconds apart, so the log is cut to nothing
// between them and each write starts a new one (its header synced).
BENCHMARK(BM_PrefWritePaced)->Arg(1500000)->Iterations(8)->Unit(benchmark::kMicrosecond);

// A purchase: coins and ownership written as one group.
void BM_PrefGroupWrite(benchmark::State& state) {
    BenchDir dir;
    const auto keys = gameKeys();
    auto store = filledStore(dir, keys);
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int32_t i = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        store->atomically([&] {
            for (int k = 0; k < 4; ++k) {
                store->setInt(keys[static_cast<size_t>(i + k * 97) % keys.size()], i);
            }
        });
        micros.push_back(microsSince(start));
        ++i;
    }
    reportWal(state, dir);
    reportLatencies(state, std::move(micros));
}
BENCHMARK(BM_PrefGroupWrite)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// Reads are map lookups by string_view; the time per iteration is one read.
void readLoop(benchmark::State& state, const std::vector<std::string>& lookups) {
    BenchDir dir;
    auto store = filledStore(dir, gameKeys());
    std::vector<std::string_view> views(lookups.begin(), lookups.end());
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(views[i]));
        if (++i == views.size()) i = 0;
    }
}

void BM_PrefRead(benchmark::State& state) {
    auto keys = gameKeys();
    std::reverse(keys.begin(), keys.end());
    readLoop(state, keys);
}
BENCHMARK(BM_PrefRead);

void BM_PrefReadAbsent(benchmark::State& state) {
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i)
        keys.push_back("vehicle" + std::to_string(i) + "neverwritten");
    readLoop(state, keys);
}
BENCHMARK(BM_PrefReadAbsent);

}  // namespace
