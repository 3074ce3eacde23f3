// Copies the write-ahead log of the prefs file back into the file on a thread
// of its own, so the frame thread never waits for a checkpoint.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace platform {

class WalCheckpointer {
  public:
    // Checkpoints once the log has grown by `pagesPerCheckpoint` pages, and
    // every `period` while anything was written. Opens its own connection;
    // check running() afterwards.
    WalCheckpointer(const std::filesystem::path& file, int pagesPerCheckpoint,
                    std::chrono::milliseconds period);
    // Stops the thread and waits for it. Call detach() on the writer first.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    bool running() const { return thread_.joinable(); }

    // Hooks into the writer's commits. The hook runs on the writer's thread
    // after each commit and only counts pages and wakes the thread.
    void attach(sqlite3* writer);
    void detach(sqlite3* writer);

  private:
    static int onCommit(void* self, sqlite3* db, const char* name, int walPages);
    void committed(int walPages);
    void run();
    void checkpoint();

    sqlite3* db_ = nullptr;
    const int pagesPerCheckpoint_;
    const std::chrono::milliseconds period_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;       // guarded by mutex_
    bool requested_ = false;  // guarded by mutex_
    std::atomic<bool> dirty_{false};
    bool warned_ = false;  // checkpoint thread only

    int lastPages_ = 0;  // writer thread only
    int nextRequestAt_;  // writer thread only

    std::thread thread_;
};

}  // namespace platform
