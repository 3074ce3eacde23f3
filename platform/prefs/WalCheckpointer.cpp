#include "platform/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

#include "platform/log/Log.h"

namespace platform {

WalCheckpointer::WalCheckpointer(const std::filesystem::path& file, int pagesPerCheckpoint,
                                 std::chrono::milliseconds period)
    : pagesPerCheckpoint_(pagesPerCheckpoint), period_(period), nextRequestAt_(pagesPerCheckpoint) {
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
    if (walPages < nextRequestAt_) return;
    nextRequestAt_ = walPages + pagesPerCheckpoint_;
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

void WalCheckpointer::run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        wake_.wait_for(lock, period_, [this] { return stop_ || requested_; });
        if (stop_) break;
        requested_ = false;
        if (!dirty_.exchange(false)) continue;
        lock.unlock();
        checkpointNow();
        lock.lock();
    }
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
