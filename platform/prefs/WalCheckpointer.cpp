#include "platform/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include <string>
#include <system_error>
#include <thread>

#include "platform/log/Log.h"

namespace platform {

namespace {

constexpr auto kResetWait = std::chrono::milliseconds(50);
constexpr int kStallFactor = 3;
constexpr auto kMaxStall = std::chrono::milliseconds(20);

// A writer writing back to back leaves gaps of microseconds between its
// commits: a log reset asks again at once rather than after SQLite's sleeps,
// so it takes the first gap.
int retryAtOnce(void*, int attempt) {
    thread_local std::chrono::steady_clock::time_point since;
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0) since = now;
    if (now - since >= kResetWait) return 0;
    std::this_thread::yield();
    return 1;
}

}  // namespace

WalCheckpointer::WalCheckpointer(const std::filesystem::path& file, int pagesPerCheckpoint,
                                 std::chrono::milliseconds period, int limitPages)
    : pagesPerCheckpoint_(pagesPerCheckpoint),
      limitPages_(limitPages),
      period_(period),
      nextRequestAt_(pagesPerCheckpoint) {
    int rc =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A connection only sees the log once it has read the file.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db_, "SELECT 1 FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::warning("Preferences file " + file.string() +
                     ": no background checkpoints: " + sqlite3_errmsg(db_));
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // Never the last connection to close; the writer's close does the final checkpoint.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_handler(db_, &retryAtOnce, nullptr);
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error& e) {
        Log::warning("Preferences file " + file.string() +
                     ": no background checkpoints: " + e.what());
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    sqlite3_close(db_);
}

void WalCheckpointer::attach(sqlite3* writer) {
    sqlite3_wal_hook(writer, &onCommit, this);
}

void WalCheckpointer::detach(sqlite3* writer) {
    sqlite3_wal_hook(writer, nullptr, nullptr);
}

int WalCheckpointer::onCommit(void* self, sqlite3*, const char*, int walPages) {
    static_cast<WalCheckpointer*>(self)->committed(walPages);
    return SQLITE_OK;
}

void WalCheckpointer::committed(int walPages) {
    dirty_.store(true, std::memory_order_relaxed);
    // The log starts again from the top once a checkpoint has caught up.
    if (walPages < lastPages_) nextRequestAt_ = pagesPerCheckpoint_;
    lastPages_ = walPages;
    if (walPages < nextRequestAt_ && walPages < limitPages_) return;
    nextRequestAt_ = walPages + pagesPerCheckpoint_;
    std::unique_lock lock(mutex_);
    requested_ = true;
    wake_.notify_one();
    // Only a flood of writes on a busy machine outruns the thread this far;
    // the writer then gives it a moment (the commit is done and unlocked).
    if (walPages >= kStallFactor * limitPages_) {
        const uint64_t resets = resets_;
        logReset_.wait_for(lock, kMaxStall, [&] { return stop_ || resets_ != resets; });
    }
}

void WalCheckpointer::run() {
    std::unique_lock lock(mutex_);
    bool logLeft = false;  // the log may hold frames since it was last truncated
    while (!stop_) {
        wake_.wait_for(lock, period_, [this] { return stop_ || requested_; });
        if (stop_) break;
        requested_ = false;
        const bool wrote = dirty_.exchange(false);
        if (!wrote && !logLeft) continue;
        lock.unlock();
        if (wrote) {
            // Under sustained writing a passive checkpoint never quite catches
            // up, and only a log copied to its end starts again from the top.
            if (checkpointNow().inLog >= limitPages_ && resetLog(SQLITE_CHECKPOINT_RESTART)) {
                std::lock_guard relock(mutex_);
                ++resets_;
                logReset_.notify_all();
            }
            logLeft = true;
        } else {
            logLeft = !resetLog(SQLITE_CHECKPOINT_TRUNCATE);  // writes have paused
        }
        lock.lock();
    }
}

bool WalCheckpointer::resetLog(int mode) {
    std::lock_guard lock(dbMutex_);
    if (!db_) return false;
    int inLog = 0, copied = 0;
    return sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &inLog, &copied) == SQLITE_OK;
}

WalCheckpointer::Pages WalCheckpointer::checkpointNow() {
    std::lock_guard lock(dbMutex_);
    Pages pages;
    if (!db_) return {-1, 0};
    // Passive: copies what it can without ever holding up the writer.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &pages.inLog,
                                       &pages.copied);
    if (rc == SQLITE_OK && pages.copied < pages.inLog) dirty_.store(true);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY && !warned_) {
        warned_ = true;
        Log::warning(std::string("Preferences checkpoint failed: ") + sqlite3_errmsg(db_));
    }
    return pages;
}

}  // namespace platform
