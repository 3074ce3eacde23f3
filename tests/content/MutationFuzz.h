// A seeded mutation fuzzer over the committed data files and scenarios: each
// trial mutates one file (bytes flipped, inserted, cut or repeated; numbers
// swapped for hostile ones; values nested deep), hands it to the game's own
// reader and checks that nothing crashes or hangs, that a refusal names the
// file and a reason, and that an accepted level obeys the format. Each kind
// runs in a child process with a time limit, so a crash or a hang is caught
// and reported with the seed and trial that reproduce it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "content/AdSetup.h"
#include "content/GameCatalogue.h"
#include "content/PropTemplates.h"
#include "content/ScenarioSteps.h"
#include "content/Scenes.h"
#include "parkingjam/puzzle/LevelFile.h"
#include "platform/ads/LocalAdConfig.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/scenario/ScenarioRunner.h"
#include "tests/platform/ChildProcess.h"
#include "tests/platform/TempDir.h"
#include "world/LevelAssetLoader.h"
#include "world/LevelRecorder.h"
#include "world/ModeTable.h"

namespace fuzz {

namespace fs = std::filesystem;

// What a reader made of one input: empty `error` means accepted; `problem`
// is set when the harness finds the reader at fault.
struct Verdict {
    std::string error;
    std::string problem;
};

struct Kind {
    const char* name;
    std::vector<fs::path> corpus;
    std::function<Verdict(const fs::path&)> read;
};

struct Tally {
    int trials = 0, accepted = 0, refused = 0;
    std::vector<std::string> problems;  // "<kind> trial <n>: ..."
    double seconds = 0;
};

inline fs::path source(const char* sub) {
    return fs::path(PARKLINE_SOURCE_DIR) / sub;
}

inline std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

inline std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// ---- Mutations ----

inline const char* const kHostileNumbers[] = {"1e300",
                                              "-1e300",
                                              "-1",
                                              "0",
                                              "-0",
                                              "4294967338",
                                              "18446744073709551616",
                                              "1e-320",
                                              "99999999999",
                                              "2147483648",
                                              "-2147483649",
                                              "5e-324",
                                              "1.5",
                                              "nan",
                                              "Infinity"};

inline std::string mutate(std::string text, std::mt19937_64& rng) {
    auto pick = [&](size_t n) { return n ? size_t(rng() % n) : 0; };
    const int rounds = 1 + int(rng() % 3);
    for (int r = 0; r < rounds; ++r) {
        const size_t at = pick(text.size() + 1);
        switch (rng() % 7) {
            case 0:  // a byte changed
                if (!text.empty()) text[pick(text.size())] = char(rng());
                break;
            case 1:  // a byte inserted, often a troublesome one
                text.insert(at, 1, "\0\xff\"{[]},:\\"[pick(10)]);
                break;
            case 2:  // a run cut out
                text.erase(at, pick(64) + 1);
                break;
            case 3:  // a run repeated
                if (!text.empty()) {
                    const size_t from = pick(text.size());
                    text.insert(at, text.substr(from, pick(256) + 1));
                }
                break;
            case 4: {  // a number swapped for a hostile one
                const size_t digit = text.find_first_of("0123456789", at);
                if (digit == std::string::npos) break;
                const size_t end = text.find_first_not_of("0123456789.eE+-", digit);
                text.replace(digit, end - digit, kHostileNumbers[pick(std::size(kHostileNumbers))]);
                break;
            }
            case 5: {  // a value nested deep
                const size_t depth = 70 + pick(5000);
                const size_t colon = text.find(':', at);
                if (colon == std::string::npos) break;
                text.insert(colon + 1, std::string(depth, '['));
                const size_t close = text.find_first_of(",}", colon + 1 + depth);
                text.insert(close == std::string::npos ? text.size() : close,
                            std::string(depth, ']'));
                break;
            }
            default:  // cut short
                text.resize(at);
                break;
        }
    }
    return text;
}

// ---- What the readers must hold to ----

inline std::string namesFileAndReason(const std::string& error, const fs::path& file) {
    const std::string prefix = file.string() + ": ";
    const size_t at = error.find(prefix);
    if (at == std::string::npos || error.size() <= at + prefix.size())
        return "refusal does not name the file and a reason: " + error;
    return {};
}

// An accepted level holds nothing the level data document forbids.
inline std::string levelProblem(const parkline::ScriptableLevel& level, const std::string& text) {
    if (text.find('\0') != std::string::npos) return "accepted a NUL byte";
    if (text.size() > parkline::LevelAssetLoader::maxFileBytes) return "accepted an oversized file";
    if (level.models.size() > parkline::LevelAssetLoader::maxRecords)
        return "accepted too many records";
    const auto& catalogue = parkline::GameCatalogue::get();
    for (const auto& d : level.models) {
        const glm::vec3 v[] = {d.position, d.scale, {d.rotation.x, d.rotation.y, d.rotation.z}};
        for (const auto& x : v)
            if (!std::isfinite(x.x) || !std::isfinite(x.y) || !std::isfinite(x.z))
                return "accepted a value that is not finite";
        const bool blank =
            d.modelNumber == 0 && d.rotation == glm::quat(0, 0, 0, 0) && d.scale == glm::vec3(0);
        if (blank) continue;
        if (std::abs(glm::length(d.rotation) - 1.0f) > 1e-4f)
            return "accepted a rotation that is not a unit quaternion";
        if (!(d.scale.x > 0 && d.scale.y > 0 && d.scale.z > 0))
            return "accepted a scale that is not positive";
        if (d.modelNumber != 0 && !catalogue.contains(d.modelNumber))
            return "accepted an unknown template number " + std::to_string(d.modelNumber);
    }
    return {};
}

inline Verdict readLevel(const fs::path& file) {
    const auto& catalogue = parkline::GameCatalogue::get();
    auto r = parkline::LevelAssetLoader::load(file, catalogue, true);
    if (!r) return {r.error, namesFileAndReason(r.error, file)};
    return {{}, levelProblem(*r.level, readBytes(file))};
}

inline Verdict readLayout(const fs::path& file) {
    auto r = parkline::LevelRecorder::record(file);
    if (!r) return {r.error, namesFileAndReason(r.error, file)};
    return {};
}

inline Verdict readModes(const fs::path& file) {
    auto r = parkline::ModeTable::load(file);
    if (!r) return {r.error, namesFileAndReason(r.error, file)};
    return {};
}

inline Verdict readAds(const fs::path& file) {
    auto r = platform::LocalAdConfig::read(file);
    if (!r.config) return {r.error, namesFileAndReason(r.error, file)};
    return {};
}

inline Verdict readJamLevels(const fs::path& file) {
    auto r = jam::LevelFile::read(file);
    if (!r.error.empty()) return {r.error, namesFileAndReason(r.error, file)};
    for (const auto& level : r.levels)
        if (!level.playable())
            if (auto p = namesFileAndReason(level.error, file); !p.empty()) return {level.error, p};
    return {};
}

// Scripts run on a fresh game each, with a budget of game time that keeps a
// mutated wait from making a long (but legal) run.
inline Verdict runScenario(const fs::path& file) {
    platform::MemoryPrefStore prefs;
    platform::Device device;
    platform::Engine engine(prefs, device);
    parkline::Scenes::install(engine);
    parkline::AdSetup::forScenario(engine, "");
    platform::ScenarioRunner runner(engine);
    parkline::ScenarioSteps::install(runner);
    runner.setMaxSeconds(60);
    const auto outcome = runner.run(readBytes(file), file.string());
    try {
        (void)runner.report().dump();
    } catch (const std::exception& e) {
        return {runner.error(), std::string("the report cannot be printed: ") + e.what()};
    }
    if (outcome != platform::ScenarioRunner::CannotRun) return {};
    return {runner.error(), namesFileAndReason(runner.error(), file)};
}

inline std::vector<Kind> kinds() {
    return {
        {"level", filesIn(source("data/levels")), readLevel},
        {"layout", filesIn(source("data/layouts")), readLayout},
        {"modes", {source("data/modes.json")}, readModes},
        {"ads", {source("data/ads.json")}, readAds},
        {"jam levels", {source("data/parkingjam/levels.json")}, readJamLevels},
        {"scenario", filesIn(source("tests/scenarios")), runScenario},
    };
}

// Runs `trials` mutations of `kind` in a child process that must finish
// within `seconds`; the child reports every verdict through a pipe.
inline void runKind(const Kind& kind, uint64_t seed, int trials, unsigned seconds, Tally& tally) {
    const auto start = std::chrono::steady_clock::now();
    const auto run = platform::test::inChild(seconds, [&](int fd) {
        parkline::PropTemplates::registerGameProps(parkline::GameCatalogue::get());
        platform::test::TempDir dir;
        std::mt19937_64 rng(seed);
        FILE* out = fdopen(fd, "w");
        for (int t = 0; t < trials; ++t) {
            const fs::path& original = kind.corpus[rng() % kind.corpus.size()];
            const fs::path file = dir.path / original.filename();
            std::ofstream(file, std::ios::binary | std::ios::trunc)
                << mutate(readBytes(original), rng);
            // Written before the trial, so a crash or hang names it.
            std::fprintf(out, "T %d %s\n", t, original.filename().c_str());
            std::fflush(out);
            const Verdict v = kind.read(file);
            std::fprintf(out, "%c %s\n", v.error.empty() ? 'A' : 'R',
                         v.problem.empty() ? "" : platform::Log::printable(v.problem).c_str());
            std::fflush(out);
        }
        std::fclose(out);
    });
    tally.seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string& text = run.output;

    std::string current;
    size_t from = 0;
    for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1) {
        const std::string line = text.substr(from, nl - from);
        if (line.starts_with("T ")) {
            current = line.substr(2);
            ++tally.trials;
            continue;
        }
        (line[0] == 'A' ? tally.accepted : tally.refused)++;
        if (line.size() > 2)
            tally.problems.push_back(std::string(kind.name) + " trial " + current + ": " +
                                     line.substr(2));
    }
    if (!run.finished()) {
        const bool hung = run.hung();
        tally.problems.push_back(
            std::string(kind.name) + " seed " + std::to_string(seed) +
            (hung ? " hung past " + std::to_string(seconds) + " s" : " crashed") + " at trial " +
            current);
    }
}

// Every kind, `trials` mutations each (scenarios fewer: each runs a game).
inline Tally run(uint64_t seed, int trials, unsigned secondsPerKind) {
    Tally tally;
    for (const Kind& kind : kinds()) {
        const bool game = std::string(kind.name) == "scenario";
        runKind(kind, seed, game ? std::max(1, trials / 10) : trials, secondsPerKind, tally);
    }
    return tally;
}

}  // namespace fuzz
