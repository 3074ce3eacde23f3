// A save store the game cannot use for a reason other than damage (no access,
// a read-only folder, a lock, a full disk, stray companions) is left where it
// is: the game runs from memory with a warning, and once the trouble is gone
// the next start finds every saved value. Nothing sound is ever set aside.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "platform/log/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "tests/platform/ChildProcess.h"
#include "tests/platform/TempDir.h"

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::LogLevel;
using platform::SqlitePrefStore;
using platform::test::ChildRun;
using platform::test::TempDir;

namespace {

constexpr uid_t kNobody = 65534;
constexpr unsigned kChildSeconds = 60;  // a child that hangs is killed

std::string noise(size_t n) {
    std::mt19937 random(11);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

bool anyAside(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("prefs.db.damaged-")) return true;
    return false;
}

void saveProgress(const TempDir& dir) {
    auto store = SqlitePrefStore::open(dir.path);
    store->setInt("TotalCoins", 1234);
    store->atomically([&] {
        store->setInt("CurrentLevel", 4);
        store->setInt("mode1UnlockLevels", 5);
    });
}

// Runs `body` in a child process (as an ordinary user when `unprivileged`,
// since root reads any file) and returns what it reports: empty when well.
std::string inChild(const TempDir& dir, bool unprivileged,
                    const std::function<std::string()>& body) {
    if (unprivileged && geteuid() == 0) {
        for (const auto& e : fs::recursive_directory_iterator(dir.path))
            (void)chown(e.path().c_str(), kNobody, kNobody);
        (void)chown(dir.path.c_str(), kNobody, kNobody);
    }
    const ChildRun run = platform::test::inChild(kChildSeconds, [&](int out) {
        if (unprivileged && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(3);
        const std::string report = body();
        if (write(out, report.data(), report.size()) < 0) _exit(4);
    });
    return run.finished() ? run.output : run.failure();
}

enum class Expect {
    Kept,        // opens on the file with everything saved
    FromMemory,  // runs from memory with a warning; the file is untouched
    Fresh,       // nothing was saved: a fresh store, nothing set aside
};

std::string checkOpen(const TempDir& dir, Expect expect) {
    LogCapture capture;
    auto store = SqlitePrefStore::open(dir.path);
    std::string problems;
    auto require = [&](bool ok, const char* what) {
        if (!ok) problems += std::string(what) + "; ";
    };
    const bool onFile = dynamic_cast<SqlitePrefStore*>(store.get()) != nullptr;
    require(!anyAside(dir.path), "the store was set aside");
    require(!capture.mentions(LogLevel::Error, "damaged"), "called damaged");
    if (expect == Expect::Kept) {
        require(onFile, "not on the file");
        require(store->getInt("TotalCoins") == 1234 && store->getInt("CurrentLevel") == 4 &&
                    store->getInt("mode1UnlockLevels") == 5,
                "saved values lost");
    } else if (expect == Expect::FromMemory) {
        require(!onFile, "not from memory");
        require(capture.mentions(LogLevel::Warning, "progress will not be saved"),
                "no warning that progress will not be saved");
        store->setInt("TotalCoins", 1);  // lives in memory only
    } else {
        require(onFile && store->all().empty(), "not a fresh store");
    }
    for (const auto& line : capture.lines())
        if (!problems.empty()) problems += "[log] " + line.text + "; ";
    return problems;
}

struct Trouble {
    const char* name;
    std::function<void(const TempDir&)> cause;
    std::function<void(const TempDir&)> mend;  // may be empty
    bool unprivileged;
    Expect expect;
    // Set for troubles a process must hold while the store opens (a lock, a
    // limit): runs in the child before the open.
    std::function<void(const TempDir&)> inProcess = nullptr;
};

void PrintTo(const Trouble& t, std::ostream* os) {
    *os << t.name;
}

void chmodPath(const fs::path& p, fs::perms perms) {
    fs::permissions(p, perms, fs::perm_options::replace);
}

// Another process holds the file with an exclusive lock until it is killed.
pid_t lockHolder = -1;
void holdLock(const TempDir& dir) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    lockHolder = fork();
    ASSERT_GE(lockHolder, 0);
    if (lockHolder == 0) {
        alarm(kChildSeconds);
        sqlite3* db = nullptr;
        sqlite3_open(dir.db().c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                     "INSERT OR REPLACE INTO prefs VALUES('held', 1); COMMIT;",
                     nullptr, nullptr, nullptr);
        char ready = 1;
        (void)!write(fds[1], &ready, 1);
        pause();
        _exit(0);
    }
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1);
    close(fds[0]);
    close(fds[1]);
}
void releaseLock(const TempDir&) {
    kill(lockHolder, SIGKILL);
    waitpid(lockHolder, nullptr, 0);
}

const Trouble kTroubles[] = {
    {"ZeroLength", [](const TempDir& d) { TempDir::writeBytes(d.db(), ""); }, nullptr, false,
     Expect::Fresh},
    {"WalGarbage",
     [](const TempDir& d) {
         saveProgress(d);
         TempDir::writeBytes(d.path / "prefs.db-wal", noise(5000));
     },
     nullptr, false, Expect::Kept},
    {"ShmGarbage",
     [](const TempDir& d) {
         saveProgress(d);
         TempDir::writeBytes(d.path / "prefs.db-shm", noise(32768));
     },
     nullptr, false, Expect::Kept},
    {"DirectoryAtWal",
     [](const TempDir& d) {
         saveProgress(d);
         fs::create_directory(d.path / "prefs.db-wal");
     },
     [](const TempDir& d) { fs::remove(d.path / "prefs.db-wal"); }, false, Expect::FromMemory},
    {"DirectoryAtShm",
     [](const TempDir& d) {
         saveProgress(d);
         fs::create_directory(d.path / "prefs.db-shm");
     },
     [](const TempDir& d) { fs::remove(d.path / "prefs.db-shm"); }, false, Expect::FromMemory},
    {"PermissionDenied",
     [](const TempDir& d) {
         saveProgress(d);
         chmodPath(d.db(), fs::perms::none);
     },
     [](const TempDir& d) { chmodPath(d.db(), fs::perms::owner_read | fs::perms::owner_write); },
     true, Expect::FromMemory},
    {"ReadOnlyFolder",
     [](const TempDir& d) {
         saveProgress(d);
         chmodPath(d.path, fs::perms::owner_read | fs::perms::owner_exec);
     },
     [](const TempDir& d) { chmodPath(d.path, fs::perms::owner_all); }, true, Expect::FromMemory},
    {"LockedByAnotherProcess",
     [](const TempDir& d) {
         saveProgress(d);
         holdLock(d);
     },
     releaseLock, false, Expect::FromMemory},
    {"FullDisk", saveProgress, nullptr, false, Expect::FromMemory,
     [](const TempDir&) {
         // No file may grow: what a full disk does to every write.
         signal(SIGXFSZ, SIG_IGN);
         rlimit limit{0, RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &limit);
     }},
};

class SaveStoreTrouble : public ::testing::TestWithParam<Trouble> {};

TEST_P(SaveStoreTrouble, IsNeverSetAsideAndLosesNothing) {
    const Trouble& t = GetParam();
    TempDir dir;
    platform::Log::setConsole(false);
    t.cause(dir);
    EXPECT_EQ(inChild(dir, t.unprivileged,
                      [&] {
                          if (t.inProcess) t.inProcess(dir);
                          return checkOpen(dir, t.expect);
                      }),
              "")
        << "while in trouble";
    if (t.mend) t.mend(dir);
    if (t.expect != Expect::Fresh) {
        EXPECT_EQ(inChild(dir, t.unprivileged, [&] { return checkOpen(dir, Expect::Kept); }), "")
            << "once mended";
    }
    platform::Log::setConsole(true);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveStoreTrouble, ::testing::ValuesIn(kTroubles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
