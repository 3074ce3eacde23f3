// The game's persistent preference store: SQLite in write-ahead-log mode with
// the whole table mirrored in memory, so reads never touch the file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/PrefDatabase.h"
#include "platform/prefs/PrefMap.h"
#include "platform/prefs/PrefStore.h"

namespace platform {

class WalCheckpointer;

// Used from one thread (the frame thread); the checkpoint thread has its own
// connection and never touches the table in memory.
class SqlitePrefStore : public PrefStore {
public:
    static constexpr const char* kFileName = "prefs.db";

    // Opens "prefs.db" in `dir`, creating both if needed. Never throws. A
    // damaged file (corrupt or not a prefs database; with its -wal and -shm)
    // is renamed to "prefs.db.damaged-YYYYMMDD-HHMMSS[-n]", logged as an
    // error, and a fresh store is started. A file that cannot be opened,
    // created or written for any other reason is left as it is: a warning
    // says progress will not be saved and a MemoryPrefStore is returned.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& dir);

    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    int32_t getInt(std::string_view key) const override { return map_.get(key); }
    bool hasKey(std::string_view key) const override { return map_.has(key); }
    // A write that fails on disk is logged as an error; the value is kept in
    // memory for the rest of the run.
    void setInt(std::string_view key, int32_t value) override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    void atomically(const std::function<void()>& writes) override;
    std::vector<std::pair<std::string, int32_t>> all() const override { return map_.sorted(); }

    const std::filesystem::path& file() const { return file_; }

private:
    SqlitePrefStore(std::filesystem::path file, std::unique_ptr<PrefDatabase> db, PrefMap map);

    // Logs a failed database write; inside a group the rest of the group
    // then stays in memory only, so the file never holds half a group.
    void writeFailed(std::string_view what);
    void beginGroup();
    void endGroup();
    void abandonGroup();

    std::filesystem::path file_;
    PrefMap map_;
    std::unique_ptr<PrefDatabase> db_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    bool groupFailed_ = false;  // the open group can no longer reach the disk
};

}  // namespace platform
