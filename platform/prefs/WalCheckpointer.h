// Copies the write-ahead log of the prefs file back into the file on a thread
// of its own, so the frame thread never waits for a checkpoint.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace platform {

class WalCheckpointer {
public:
    // Checkpoints once the log has grown by `pagesPerCheckpoint` pages, and
    // every `period` while anything was written; once a period passes with no
    // write, copies the rest and truncates the log. A log past `limitPages`
    // is started again from the top at the writer's next pause between
    // commits; a writer that outruns the thread to three times that waits for
    // it, at most 20 ms. Opens its own connection; check running() afterwards.
    WalCheckpointer(const std::filesystem::path& file, int pagesPerCheckpoint,
                    std::chrono::milliseconds period, int limitPages = 1024);
    // Stops the thread and waits for it. Call detach() on the writer first.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    bool running() const { return thread_.joinable(); }

    struct Pages {
        int inLog = 0;   // frames in the log, -1 if the file is not in WAL mode
        int copied = 0;  // frames now copied back into the file
    };
    // One passive checkpoint on the caller's thread (the thread calls it too).
    Pages checkpointNow();
    // A checkpoint that waits for the writer's pause and starts the log again
    // (SQLITE_CHECKPOINT_RESTART), or also cuts the file to nothing
    // (SQLITE_CHECKPOINT_TRUNCATE). True when it completed.
    bool resetLog(int mode);

    // Hooks into the writer's commits. The hook runs on the writer's thread
    // after each commit and only counts pages and wakes the thread.
    void attach(sqlite3* writer);
    void detach(sqlite3* writer);

private:
    static int onCommit(void* self, sqlite3* db, const char* name, int walPages);
    void committed(int walPages);
    void run();

    sqlite3* db_ = nullptr;
    std::mutex dbMutex_;  // the connection is used by one thread at a time
    const int pagesPerCheckpoint_;
    const int limitPages_;
    const std::chrono::milliseconds period_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;       // guarded by mutex_
    bool requested_ = false;  // guarded by mutex_
    std::condition_variable logReset_;
    uint64_t resets_ = 0;  // guarded by mutex_
    std::atomic<bool> dirty_{false};
    bool warned_ = false;  // guarded by dbMutex_

    int lastPages_ = 0;  // writer thread only
    int nextRequestAt_;  // writer thread only

    std::thread thread_;
};

}  // namespace platform
