/*
 * Checks the integer key-value store in two layers: one suite puts the memory store and the SQLite
 * store through the same calls, and the remaining tests look at the SQLite store and its file.
 * Those prepare or disturb the file from outside, open a store on it, and judge by the values read
 * back, the captured log and the files left in the folder. rawQuery reads and writes the file
 * without the store's code, and runs only while no store has it open. Two tests let a forked child
 * do the writing, because a file size limit or a kill would otherwise hit the test process itself.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "tests/platform/TempDir.h"

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::LogLevel;
using platform::MemoryPrefStore;
using platform::PrefStore;
using platform::SqlitePrefStore;
using platform::test::TempDir;

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs SQL on a file with a plain connection; returns the first column of
// every row.
std::vector<std::string> rawQuery(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    // sqlite3_open creates a missing file, which is how the schema cases below make their
    // databases.
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // Only the first statement in sql is compiled, so pass one statement a call.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    // A failed prepare leaves stmt null, which skips the loop, and finalizing null does nothing.
    // CREATE and INSERT yield no rows but still need this first step to run.
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // Copies the text, since SQLite's pointer is good only until the next step.
        rows.emplace_back(text ? text : "NULL");
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

bool loggedAny(const LogCapture& capture, LogLevel level) {
    for (const auto& line : capture.lines()) {
        if (line.level == level) return true;
    }
    return false;
}

std::vector<fs::path> asideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // SQLite's -wal and -shm companions may carry the same prefix; leaving them out makes each
        // damaged database count once.
        if (name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            out.push_back(entry.path());
    }
    return out;
}

// Reads exactly one int from a pipe; false at end of stream.
bool readInt(int fd, int32_t& value) {
    char* p = reinterpret_cast<char*>(&value);
    size_t got = 0;
    // A pipe may hand over fewer bytes than asked for, so the loop collects the rest. An integer
    // cut off by the end of the stream counts as the end, and value must then be ignored.
    while (got < sizeof value) {
        ssize_t n = read(fd, p + got, sizeof value - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Silences the console for one scope while LogCapture still receives the lines. The destructor
// turns the console on whatever it was before, so do not nest these.
struct QuietLog {
    QuietLog() { platform::Log::setConsole(false); }
    ~QuietLog() { platform::Log::setConsole(true); }
};

// ---- Semantics shared by both stores ----

struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<PrefStore>(const fs::path&)> make;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const StoreKind& kind, std::ostream* os) {
    *os << kind.name;
}

class PrefStoreSemantics : public ::testing::TestWithParam<StoreKind> {
protected:
    // Must stay above store: the folder has to exist before the store opens in it, and reverse
    // destruction closes the store first.
    TempDir dir;
    std::unique_ptr<PrefStore> store = GetParam().make(dir.path);
};

TEST_P(PrefStoreSemantics, AbsentKeysReadZeroAndWritesReadBack) {
    EXPECT_EQ(store->getInt("TotalCoins"), 0);
    // Reading an absent key must not create it. Only hasKey tells a stored 0 from a missing key.
    EXPECT_FALSE(store->hasKey("TotalCoins"));
    store->setInt("TotalCoins", 500);
    store->setInt("totalcoins", -3);  // keys are case-sensitive
    store->setInt("min", INT_MIN);
    store->setInt("max", INT_MAX);
    EXPECT_TRUE(store->hasKey("TotalCoins"));
    EXPECT_EQ(store->getInt("TotalCoins"), 500);
    EXPECT_EQ(store->getInt("totalcoins"), -3);
    EXPECT_EQ(store->getInt("min"), INT_MIN);
    EXPECT_EQ(store->getInt("max"), INT_MAX);

    store->deleteKey("totalcoins");
    EXPECT_FALSE(store->hasKey("totalcoins"));
    EXPECT_EQ(store->getInt("totalcoins"), 0);
    using Pairs = std::vector<std::pair<std::string, int32_t>>;
    // all() returns the keys in byte order, so capitals come before small letters.
    EXPECT_EQ(store->all(), (Pairs{{"TotalCoins", 500}, {"max", INT_MAX}, {"min", INT_MIN}}));

    store->deleteAll();
    EXPECT_TRUE(store->all().empty());
    EXPECT_EQ(store->getInt("TotalCoins"), 0);
}

TEST_P(PrefStoreSemantics, GroupThatThrowsLeavesNothing) {
    store->setInt("coins", 100);
    store->setInt("Vehicle3", 0);
    // The group mixes new keys, overwrites and deletes, down to deleting everything, and all of it
    // must be undone. The exception still reaches the caller.
    EXPECT_THROW(store->atomically([&] {
        store->setInt("coins", 20);
        store->setInt("Vehicle3", 1);
        store->deleteKey("coins");
        store->setInt("fresh", 9);
        EXPECT_EQ(store->getInt("Vehicle3"), 1);  // the group sees its own writes
        store->deleteAll();
        throw std::runtime_error("purchase failed");
    }),
                 std::runtime_error);
    using Pairs = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(store->all(), (Pairs{{"Vehicle3", 0}, {"coins", 100}}));

    // The same writes stay once the function returns normally, which also shows that the failed
    // group left the store usable.
    store->atomically([&] {
        store->setInt("coins", 20);
        store->setInt("Vehicle3", 1);
    });
    EXPECT_EQ(store->all(), (Pairs{{"Vehicle3", 1}, {"coins", 20}}));
}

TEST_P(PrefStoreSemantics, NestedGroups) {
    using Pairs = std::vector<std::pair<std::string, int32_t>>;
    // An inner failure caught by the outer group undoes only the inner writes.
    store->atomically([&] {
        store->setInt("outer", 1);
        try {
            store->atomically([&] {
                store->setInt("inner", 2);
                // Overwrites a value the outer group has already changed. Undoing the inner group
                // must bring back 1, the value when it began, not the state before the outer
                // group.
                store->setInt("outer", 5);
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {
        }
        store->atomically([&] { store->setInt("second", 3); });
    });
    EXPECT_EQ(store->all(), (Pairs{{"outer", 1}, {"second", 3}}));

    // A failure that leaves the outer group undoes both.
    EXPECT_THROW(store->atomically([&] {
        store->setInt("outer", 7);
        // This inner group finishes normally, yet its write is lost as well, because it lasts only
        // if the outer group succeeds.
        store->atomically([&] { store->setInt("inner", 8); });
        store->atomically([&] { throw std::logic_error("late"); });
    }),
                 std::logic_error);
    EXPECT_EQ(store->all(), (Pairs{{"outer", 1}, {"second", 3}}));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PrefStoreSemantics,
    ::testing::Values(
        StoreKind{"Memory", [](const fs::path&) { return std::make_unique<MemoryPrefStore>(); }},
        StoreKind{"Sqlite", [](const fs::path& dir) { return SqlitePrefStore::open(dir); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The file store ----

TEST(SqlitePrefStore, OpensAsFileStoreAndKeepsEverythingAcrossReopen) {
    TempDir dir;
    {
        LogCapture capture;
        auto store = SqlitePrefStore::open(dir.path / "new" / "folder");
        // open falls back to a memory store when it cannot use the folder, so the type shows that
        // the two missing folders were really created.
        ASSERT_NE(dynamic_cast<SqlitePrefStore*>(store.get()), nullptr);
        EXPECT_FALSE(loggedAny(capture, LogLevel::Error));
        EXPECT_FALSE(loggedAny(capture, LogLevel::Warning));
    }
    {
        auto store = SqlitePrefStore::open(dir.path);
        store->setInt("min", INT_MIN);
        store->setInt("max", INT_MAX);
        store->setInt("gone", 4);
        store->deleteKey("gone");
        for (int i = 0; i < 500; ++i)
            store->setInt("vehicle" + std::to_string(i) + "rimcolor", i);
        store->atomically([&] {
            store->setInt("group", 1);
            store->atomically([&] { store->setInt("nested", 2); });
        });
        EXPECT_THROW(store->atomically([&] {
            store->setInt("min", 0);
            store->setInt("never", 1);
            // The exception passes through both groups, so the outer writes to "min" and "never"
            // must not reach the file.
            store->atomically([&] { throw std::runtime_error("x"); });
        }),
                     std::runtime_error);
    }
    LogCapture capture;
    auto store = SqlitePrefStore::open(dir.path);
    EXPECT_EQ(store->getInt("min"), INT_MIN);
    EXPECT_EQ(store->getInt("max"), INT_MAX);
    EXPECT_FALSE(store->hasKey("gone"));
    EXPECT_FALSE(store->hasKey("never"));
    EXPECT_EQ(store->getInt("group"), 1);
    EXPECT_EQ(store->getInt("nested"), 2);
    EXPECT_EQ(store->getInt("vehicle499rimcolor"), 499);
    // "min" and "max", 500 vehicles, then "group" and "nested": 504 in all.
    EXPECT_EQ(store->all().size(), 2u + 500u + 2u);
    EXPECT_FALSE(loggedAny(capture, LogLevel::Error));
    // The store must be closed before the checks on its file: SQLite removes the -wal file when
    // the last connection closes cleanly.
    store.reset();
    EXPECT_FALSE(fs::exists(dir.path / "prefs.db-wal")) << "closing leaves the log behind";
    EXPECT_EQ(rawQuery(dir.db(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_EQ(rawQuery(dir.db(), "SELECT count(*) FROM prefs"), std::vector<std::string>{"504"});
}

// apply leaves something unusable at the database path, and reason ties each kind of damage to its
// own message.
struct Damage {
    const char* name;
    std::function<void(const TempDir&)> apply;
    const char* reason;  // part of the logged error
};

void makeValidStore(const TempDir& dir) {
    auto store = SqlitePrefStore::open(dir.path);
    // 3000 long keys spread the table over many pages, so cutting the file in half is sure to lose
    // some that are in use.
    for (int i = 0; i < 3000; ++i) {
        store->setInt("vehicle" + std::to_string(i) + "suspensionsetting-with-a-long-key", i);
    }
}

void truncateHalf(const TempDir& dir) {
    makeValidStore(dir);
    // The start of the file stays intact, so it still looks like a database and the damage shows
    // only further in.
    fs::resize_file(dir.db(), fs::file_size(dir.db()) / 2);
}

void randomBytes(const TempDir& dir) {
    // The fixed seed gives the same bytes on every run.
    std::mt19937 random(7);
    std::string bytes(8192, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    TempDir::writeBytes(dir.db(), bytes);
}

void folderInPlace(const TempDir& dir) {
    fs::create_directories(dir.db());
    // A file inside lets the test check that the folder was moved with its contents, not emptied
    // or deleted.
    TempDir::writeBytes(dir.db() / "inside", "keep me");
}

void wrongSchema(const TempDir& dir) {
    // A sound database with a table of the right name but other columns, so an integrity check
    // alone would not reject it.
    rawQuery(dir.db(), "CREATE TABLE prefs(name TEXT, value TEXT, extra BLOB)");
}

void foreignDatabase(const TempDir& dir) {
    rawQuery(dir.db(), "CREATE TABLE scores(player TEXT, points INTEGER)");
}

void PrintTo(const Damage& damage, std::ostream* os) {
    *os << damage.name;
}

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsMovedAsideLoggedAndReplacedByAnEmptyStore) {
    QuietLog quiet;
    TempDir dir;
    GetParam().apply(dir);
    const bool folder = fs::is_directory(dir.db());
    // Read before the store opens, because opening moves the damaged item away.
    const std::string original = folder ? readBytes(dir.db() / "inside") : readBytes(dir.db());

    LogCapture capture;
    auto store = SqlitePrefStore::open(dir.path);
    ASSERT_NE(dynamic_cast<SqlitePrefStore*>(store.get()), nullptr);
    EXPECT_TRUE(store->all().empty());
    EXPECT_TRUE(capture.mentions(LogLevel::Error, dir.db().string() + " is damaged"));
    EXPECT_TRUE(capture.mentions(LogLevel::Error, GetParam().reason));

    auto aside = asideFiles(dir.path);
    // Nothing may be thrown away: exactly one item was set aside, the log says where, and its
    // contents are unchanged.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(capture.mentions(LogLevel::Error, aside[0].string()));
    EXPECT_EQ(folder ? readBytes(aside[0] / "inside") : readBytes(aside[0]), original);

    // The fresh store works and persists.
    store->setInt("FirstTime", 1);
    store.reset();
    // Drops the errors from the first open, so the last check sees only what the second one logs.
    capture.clear();
    store = SqlitePrefStore::open(dir.path);
    EXPECT_EQ(store->getInt("FirstTime"), 1);
    EXPECT_FALSE(loggedAny(capture, LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFile,
    ::testing::Values(Damage{"Truncated", truncateHalf, "malformed"},
                      Damage{"RandomBytes", randomBytes, "not a database"},
                      Damage{"FolderInPlace", folderInPlace, "not a regular file"},
                      Damage{"WrongSchema", wrongSchema, "unexpected prefs table layout"},
                      Damage{"ForeignDatabase", foreignDatabase, "no prefs table"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefStore, NeverOverwritesAnEarlierDamagedFile) {
    QuietLog quiet;
    TempDir dir;
    for (const char* bytes : {"first garbage", "second garbage"}) {
        TempDir::writeBytes(dir.db(), std::string(bytes) + std::string(600, 'x'));
        // The returned store is destroyed at the end of this statement, so the file is closed
        // before the next round overwrites it.
        SqlitePrefStore::open(dir.path);
    }
    auto aside = asideFiles(dir.path);
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{readBytes(aside[0]).substr(0, 5),
                                      readBytes(aside[1]).substr(0, 5)};
    // Folder iteration has no fixed order, so the contents are sorted before comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "secon"}));
}

TEST(SqlitePrefStore, RowsThatAreNotIntegersAreSkippedWithAnError) {
    QuietLog quiet;
    TempDir dir;
    SqlitePrefStore::open(dir.path);  // creates the table
    // SQLite keeps 64-bit integers, so 5000000000 is stored whole but exceeds the 32-bit limit of
    // 2147483647. Cutting it down would give 705032704, so the row is skipped instead.
    rawQuery(dir.db(),
             "INSERT INTO prefs VALUES('coins', 500), ('name', 'abc'), ('big', 5000000000)");
    LogCapture capture;
    auto store = SqlitePrefStore::open(dir.path);
    using Pairs = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(store->all(), (Pairs{{"coins", 500}}));
    EXPECT_TRUE(capture.mentions(LogLevel::Error, "\"name\" does not hold a 32-bit integer"));
    EXPECT_TRUE(capture.mentions(LogLevel::Error, "\"big\" does not hold a 32-bit integer"));
    // Single bad rows do not make the file damaged, so it stays in place with its good rows.
    EXPECT_TRUE(asideFiles(dir.path).empty());
}

TEST(SqlitePrefStore, UnusableFolderFallsBackToMemoryWithAWarning) {
    QuietLog quiet;
    TempDir dir;
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // the user's rights.
    TempDir::writeBytes(dir.path / "afile", "a file, not a folder");
    const fs::path where = dir.path / "afile" / "sub";
    LogCapture capture;
    auto store = SqlitePrefStore::open(where);
    ASSERT_NE(dynamic_cast<MemoryPrefStore*>(store.get()), nullptr);
    EXPECT_TRUE(capture.mentions(LogLevel::Warning, where.string()));
    store->setInt("coins", 5);
    EXPECT_EQ(store->getInt("coins"), 5);
}

// A write the disk refuses is logged; the game goes on with the value in
// memory and the file keeps what it had.
TEST(SqlitePrefStore, WriteFailuresAreLoggedAndKeptInMemory) {
    QuietLog quiet;
    TempDir dir;
    // The limit set below lasts as long as the process, so only a child may take it on.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto store = SqlitePrefStore::open(dir.path);
        store->setInt("kept", 1);
        // From here on no file may grow or be written.
        signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // process. A soft limit of 0 makes that true of any regular file.
        rlimit limit{0, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        LogCapture capture;
        store->setInt("lost", 7);
        store->atomically([&] {
            store->setInt("a", 1);
            store->setInt("b", 2);
        });
        // GoogleTest failures recorded in the child would not reach the parent, so the result
        // travels as the exit code.
        bool ok = store->getInt("lost") == 7 && store->getInt("a") == 1 &&
                  store->getInt("b") == 2 && store->getInt("kept") == 1 &&
                  capture.mentions(LogLevel::Error, "cannot save \"lost\"") &&
                  capture.mentions(LogLevel::Error, dir.db().string());
        store.reset();
        // _exit skips the exit handlers and stream buffers copied from the parent. It skips
        // destructors too, hence the explicit reset before it.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "child died";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed writes were not logged or not kept in memory";

    EXPECT_EQ(rawQuery(dir.db(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    auto store = SqlitePrefStore::open(dir.path);
    using Pairs = std::vector<std::pair<std::string, int32_t>>;
    // Neither the single write nor the group reached the file, although the child went on reading
    // them from memory.
    EXPECT_EQ(store->all(), (Pairs{{"kept", 1}}));
}

// A process killed in the middle of writing leaves a sound file holding every
// acknowledged write.
TEST(SqlitePrefStore, KilledWriterLosesNoAcknowledgedWrite) {
    QuietLog quiet;
    TempDir dir;
    constexpr int kKeys = 50;
    constexpr int kAcksBeforeKill = 2000;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        auto store = SqlitePrefStore::open(dir.path);
        for (int32_t i = 0; i < 10'000'000; ++i) {
            store->setInt("k" + std::to_string(i % kKeys), i);
            // The number is sent only after setInt has returned, so every integer in the pipe
            // stands for an acknowledged write.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
        _exit(4);
    }
    // The parent has to drop its copy of the write end, or the pipe would never report its end
    // once the child is dead.
    close(fds[1]);
    int32_t last = -1, value = 0;
    int acks = 0;
    while (acks < kAcksBeforeKill && readInt(fds[0], value)) {
        last = value;
        ++acks;
    }
    kill(pid, SIGKILL);
    // Acknowledgements still in the pipe count as well, so last ends as the newest one the child
    // sent.
    while (readInt(fds[0], value))
        last = value;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_EQ(acks, kAcksBeforeKill) << "writer stopped early";
    // Rules out a writer that ended by itself; the file must come from a process killed in
    // mid-work.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_EQ(rawQuery(dir.db(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    LogCapture capture;
    auto store = SqlitePrefStore::open(dir.path);
    EXPECT_FALSE(loggedAny(capture, LogLevel::Error));
    for (int32_t k = 0; k < kKeys; ++k) {
        // The largest number up to last that was written to this key. With last = 2003 and k = 10,
        // (2003 - 10) % 50 = 43, which gives 1960; the key's next write would be 2010.
        const int32_t lastAcked = last - ((last - k) % kKeys);
        const int32_t stored = store->getInt("k" + std::to_string(k));
        // Written to this key, and the last acknowledged write or the one after it.
        EXPECT_EQ(stored % kKeys, k) << "key k" << k;
        EXPECT_GE(stored, lastAcked) << "key k" << k;
        // The child may be killed after saving a value but before sending it, so one write beyond
        // last is allowed.
        EXPECT_LE(stored, last + 1) << "key k" << k;
    }
}

// Back-to-back writes never give the background checkpoint a quiet moment;
// the log still stays within a few MiB instead of growing by each write.
TEST(SqlitePrefStore, SustainedWritingKeepsTheLogBounded) {
    QuietLog quiet;
    TempDir dir;
    auto store = SqlitePrefStore::open(dir.path);
    ASSERT_NE(dynamic_cast<SqlitePrefStore*>(store.get()), nullptr);
    const fs::path wal = dir.path / "prefs.db-wal";
    std::uintmax_t peak = 0;
    for (int32_t i = 0; i < 50'000; ++i) {
        // 700 keys are overwritten again and again, so the data stays small while the number of
        // writes grows.
        store->setInt("vehicle" + std::to_string(i % 700) + "bodycolor", i);
        if (i % 100 == 0) {
            std::error_code ec;
            peak = std::max(peak, fs::file_size(wal, ec));
        }
    }
    // The bound is 4 MiB, checked against the largest size seen at every hundredth write.
    EXPECT_LT(peak, std::uintmax_t{4} << 20) << "the log grew to " << (peak >> 10) << " KiB";
    // 49699 = 70 * 700 + 699 is the last number below 50000 that falls on this key.
    EXPECT_EQ(store->getInt("vehicle699bodycolor"), 49'699);
}

}  // namespace
