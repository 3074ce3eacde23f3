// The SQLite side of the preference store: one connection to the prefs file,
// its checks at open, and one prepared statement per operation, reused.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class PrefMap;

class PrefDatabase {
public:
    enum class Status {
        Ok,
        Damaged,   // corrupt or not a prefs database: move it aside
        Unusable,  // cannot be opened, created or written, for now: keep prefs in memory
    };
    struct Result {
        Status status = Status::Ok;
        std::string reason;
    };

    PrefDatabase() = default;
    ~PrefDatabase();
    PrefDatabase(const PrefDatabase&) = delete;
    PrefDatabase& operator=(const PrefDatabase&) = delete;

    // Opens or creates `file`, checks it without changing it, then switches it
    // to write-ahead logging and loads every row into `into`. On failure the
    // connection is closed again and the file is left as it was.
    Result open(const std::filesystem::path& file, PrefMap& into);

    // Each returns false on failure; lastError() then says why.
    bool put(std::string_view key, int32_t value);
    bool remove(std::string_view key);
    bool removeAll();
    bool begin();  // BEGIN IMMEDIATE
    bool commit();
    bool rollback();
    bool savepoint();
    bool release();
    bool rollbackToSavepoint();

    bool inTransaction() const;
    std::string lastError() const;
    sqlite3* handle() const { return db_; }

private:
    enum Statement {
        Put,
        Remove,
        RemoveAll,
        Begin,
        Commit,
        Rollback,
        Savepoint,
        Release,
        RollbackTo,
        StatementCount
    };

    Result check();
    Result setUp();
    Result load(const std::filesystem::path& file, PrefMap& into);
    Result failure(int code, std::string_view what) const;
    bool run(Statement s);
    void close();

    sqlite3* db_ = nullptr;
    bool needsTable_ = false;  // a new, empty file
    std::array<sqlite3_stmt*, StatementCount> statements_{};
};

}  // namespace platform
