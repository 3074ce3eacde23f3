// Kills processes that write the save store at random moments (while it
// opens, in a group, during a checkpoint) and checks what the next start
// finds: a sound file, nothing set aside, every acknowledged write, groups
// whole or absent. Also kills the game itself in the middle of play.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "tests/platform/TempDir.h"

namespace killing {

namespace fs = std::filesystem;

constexpr int kKeys = 16;
constexpr unsigned kChildSeconds = 120;  // a child that hangs is killed
// The scripted play takes about 0.1 s: kills land from start-up to the end.
constexpr long kGameMicros = 150'000;

struct Tally {
    int kills = 0;
    long acknowledged = 0;
    std::vector<std::string> problems;
    double seconds = 0;
};

struct Ack {
    int32_t group;  // 1: the three group keys, 0: one key
    int32_t value;
};

inline std::string integrity(const fs::path& db) {
    sqlite3* raw = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(raw);
    return answer;
}

inline bool anyAside(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("prefs.db.damaged-")) return true;
    return false;
}

// Opens the store as the next start would: sound, nothing set aside, no
// error logged. Returns what is wrong, empty when all is well.
inline std::string reopenProblem(const fs::path& dir, std::unique_ptr<platform::PrefStore>& out) {
    if (fs::exists(dir / "prefs.db")) {
        if (auto check = integrity(dir / "prefs.db"); check != "ok") return "integrity: " + check;
    }
    platform::LogCapture capture;
    out = platform::SqlitePrefStore::open(dir);
    for (const auto& line : capture.lines())
        if (line.level == platform::LogLevel::Error) return "error at open: " + line.text;
    if (anyAside(dir)) return "the store was set aside";
    if (!dynamic_cast<platform::SqlitePrefStore*>(out.get())) return "not opened on the file";
    return {};
}

// A writer killed after `rounds` random numbers of acknowledged operations
// (0 included: killed while it opens), all on one store.
inline void killWriters(uint64_t seed, int rounds, int maxAcks, Tally& tally) {
    const auto start = std::chrono::steady_clock::now();
    platform::test::TempDir dir;
    std::mt19937_64 rng(seed);
    std::map<std::string, int32_t> lastAcked;
    int32_t lastGroup = -1, base = 0;
    for (int round = 0; round < rounds; ++round) {
        const int killAfter = int(rng() % uint64_t(maxAcks + 1));
        const uint64_t childSeed = rng();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            alarm(kChildSeconds);
            platform::Log::setConsole(false);
            std::mt19937_64 ops(childSeed);
            auto store = platform::SqlitePrefStore::open(dir.path);
            for (int32_t v = base;; ++v) {
                Ack ack{ops() % 4 == 0, v};
                if (ack.group) {
                    store->atomically([&] {
                        for (const char* k : {"groupA", "groupB", "groupC"})
                            store->setInt(k, v);
                    });
                } else {
                    store->setInt("k" + std::to_string(v % kKeys), v);
                }
                if (write(fds[1], &ack, sizeof ack) != sizeof ack) _exit(3);
            }
        }
        close(fds[1]);
        std::vector<Ack> acks;
        Ack ack{};
        auto readAck = [&] { return read(fds[0], &ack, sizeof ack) == ssize_t(sizeof ack); };
        while (int(acks.size()) < killAfter && readAck())
            acks.push_back(ack);
        kill(pid, SIGKILL);
        while (readAck())
            acks.push_back(ack);  // sent before it died: acknowledged too
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ++tally.kills;
        tally.acknowledged += long(acks.size());
        int32_t maxAcked = base - 1;
        for (const Ack& a : acks) {
            maxAcked = std::max(maxAcked, a.value);
            if (a.group)
                lastGroup = a.value;
            else
                lastAcked["k" + std::to_string(a.value % kKeys)] = a.value;
        }
        const std::string where = "seed " + std::to_string(seed) + " round " +
                                  std::to_string(round) + " (killed after " +
                                  std::to_string(killAfter) + "): ";
        std::unique_ptr<platform::PrefStore> store;
        if (auto p = reopenProblem(dir.path, store); !p.empty()) {
            tally.problems.push_back(where + p);
            return;
        }
        for (const auto& [key, want] : lastAcked) {
            const int32_t got = store->getInt(key);
            if (got < want || got > maxAcked + 1)
                tally.problems.push_back(where + key + " holds " + std::to_string(got) +
                                         ", acknowledged " + std::to_string(want));
        }
        const int32_t a = store->getInt("groupA");
        if (a != store->getInt("groupB") || a != store->getInt("groupC"))
            tally.problems.push_back(where + "a group was written in part");
        if (lastGroup >= 0 && (a < lastGroup || a > maxAcked + 1))
            tally.problems.push_back(where + "the group holds " + std::to_string(a) +
                                     ", acknowledged " + std::to_string(lastGroup));
        base = maxAcked + 2;
    }
    tally.seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The game itself, playing a scripted level on a real store, stopped dead
// at a random moment (a timer signal, which the game does not catch).
inline void killGames(uint64_t seed, int rounds, Tally& tally) {
    const auto start = std::chrono::steady_clock::now();
    platform::test::TempDir dir;
    std::mt19937_64 rng(seed);
    const std::string scenario = PARKLINE_SOURCE_DIR "/tests/scenarios/gameplay_next_in_place.json";
    for (int round = 0; round < rounds; ++round) {
        const long micros = long(rng() % kGameMicros);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            alarm(kChildSeconds);
            itimerval timer{{0, 0}, {micros / 1'000'000, micros % 1'000'000 + 1}};
            setitimer(ITIMER_REAL, &timer, nullptr);  // kept across exec
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(PARKLINE_BINARY_DIR "/app/parkline", "parkline", "scenario", scenario.c_str(),
                  "--data-dir", dir.path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ++tally.kills;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
            tally.problems.push_back("the game could not be started");
        std::unique_ptr<platform::PrefStore> store;
        if (auto p = reopenProblem(dir.path, store); !p.empty())
            tally.problems.push_back("seed " + std::to_string(seed) + " game round " +
                                     std::to_string(round) + " (" + std::to_string(micros) +
                                     " us): " + p);
    }
    tally.seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline void reportTally(const char* what, uint64_t seed, const Tally& t) {
    std::printf("%s: seed %llu, %d kills, %ld acknowledged writes, %zu problems, %.1f s\n", what,
                static_cast<unsigned long long>(seed), t.kills, t.acknowledged, t.problems.size(),
                t.seconds);
    for (const auto& p : t.problems)
        ADD_FAILURE() << p;
}

}  // namespace killing

namespace killing {

// `rounds` kills of a writer (after up to 400 acknowledged operations) or of
// the game, printed and checked.
inline void checkWriters(uint64_t seed, int rounds) {
    Tally t;
    killWriters(seed, rounds, 400, t);
    reportTally("writers", seed, t);
}
inline void checkGames(uint64_t seed, int rounds) {
    Tally t;
    killGames(seed, rounds, t);
    reportTally("games", seed, t);
}

}  // namespace killing
