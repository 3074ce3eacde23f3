/*
 * Keeps integer preferences in a one-table SQLite file. open() runs check(), setUp() and load() in
 * that order, stops at the first failure and closes the file again, telling damaged files from
 * ones that are merely unusable. Once open, each write runs a statement prepared in setUp()
 * through run(), which reports success as a bool. Stored values are read once, into the caller's
 * PrefMap; pairing begin, commit and savepoint calls is left to the caller.
 */
#include "platform/prefs/PrefDatabase.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/prefs/PrefMap.h"

namespace platform {
namespace {

// The order must match the Statement values, because setUp() prepares entry s into statements_[s].
// BEGIN IMMEDIATE takes the write lock at once instead of at the first write, which the write test
// in setUp() depends on.
constexpr const char* kStatementSql[] = {
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SAVEPOINT prefgroup",
    "RELEASE prefgroup",
    "ROLLBACK TO prefgroup",
};

// check() compares existing files with these column names, types and key position, so a change
// here needs the same change there, or good files are reported as damaged.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID";

// Applied once the file is known to be sound. Automatic checkpoints stay off:
// a checkpoint stalls the writer for milliseconds, so a background thread
// does them instead.
constexpr const char* kSetupPragmas[] = {
    "PRAGMA synchronous=NORMAL",
    "PRAGMA wal_autocheckpoint=0",
    "PRAGMA journal_size_limit=1048576",
    "PRAGMA temp_store=MEMORY",
};

constexpr auto kBusyTimeout = std::chrono::milliseconds(250);
constexpr auto kBusyPause = std::chrono::microseconds(20);

// Waits out a lock held by the checkpoint thread in short pauses (its hold
// is well under a millisecond; SQLite's own handler sleeps a millisecond or
// more at a time), giving up after kBusyTimeout.
int waitBriefly(void*, int attempt) {
    // SQLite passes attempt 0 at the start of each new wait, which resets the clock; one start
    // time per thread keeps waits on different threads apart.
    thread_local std::chrono::steady_clock::time_point since;
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0) since = now;
    // Returning 0 makes SQLite give up with SQLITE_BUSY, while nonzero makes it try the lock
    // again.
    if (now - since >= kBusyTimeout) return 0;
    std::this_thread::sleep_for(kBusyPause);
    return 1;
}

// Steps a one-column query to the end and returns its rows as text.
int queryRows(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // A failed prepare skips the loop and leaves stmt null, which finalize accepts. On a later
    // error the rows read so far stay in the vector, so callers must look at the return code
    // first.
    while (rc == SQLITE_OK) {
        int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        rows.emplace_back(text ? text : "");
    }
    sqlite3_finalize(stmt);
    return rc;
}

bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter because tolower() is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

PrefDatabase::~PrefDatabase() {
    close();
}

void PrefDatabase::close() {
    // Statements go first: sqlite3_close() refuses to close a connection that still has
    // unfinalized ones. Nulling the pointers makes a second close() harmless and makes run()
    // return false afterwards.
    for (sqlite3_stmt*& stmt : statements_) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

PrefDatabase::Result PrefDatabase::failure(int code, std::string_view what) const {
    // Only what SQLite finds corrupt or not a database is damage. A file that
    // cannot be opened or written (no access, a read-only folder, a lock, a
    // full disk, something in the way of its companions) may be sound: it is
    // left where it is.
    const int primary = code & 0xff;
    // Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779
    // & 0xff is 11, SQLITE_CORRUPT.
    const bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    // The detailed message lives in the connection, so this has to run before close().
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return {damaged ? Status::Damaged : Status::Unusable, std::string(what) + ": " + message};
}

PrefDatabase::Result PrefDatabase::open(const std::filesystem::path& file, PrefMap& into) {
    close();
    int rc =
        sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands back a connection even when opening fails. It supplies the message here
    // and still has to be released by the close() below.
    Result result = rc == SQLITE_OK ? Result{} : failure(rc, "cannot open");
    if (result.status == Status::Ok) {
        // Until the file has passed its checks, closing must not write to it.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_handler(db_, &waitBriefly, nullptr);
        result = check();
    }
    if (result.status == Status::Ok) result = setUp();
    if (result.status == Status::Ok) result = load(file, into);
    // If load() fails part way, the keys read before the error are already in the caller's map.
    if (result.status != Status::Ok) close();
    return result;
}

PrefDatabase::Result PrefDatabase::check() {
    std::vector<std::string> rows;
    int rc = queryRows(db_, "PRAGMA quick_check", rows);
    if (rc != SQLITE_OK) return failure(rc, "check failed");
    // A sound file answers with the single row "ok"; otherwise the first row describes a problem.
    if (rows.empty() || rows.front() != "ok") {
        return {Status::Damaged, "integrity check: " + (rows.empty() ? "no answer" : rows.front())};
    }

    rows.clear();
    rc = queryRows(db_, "SELECT name || ' ' || type || ' ' || pk FROM pragma_table_info('prefs')",
                   rows);
    if (rc != SQLITE_OK) return failure(rc, "reading the table layout");
    // No columns means no prefs table. That is fine in an empty database, where setUp() creates
    // it, but a file holding other objects belongs to something else and is rejected.
    if (rows.empty()) {
        std::vector<std::string> objects;
        rc = queryRows(db_, "SELECT name FROM sqlite_schema", objects);
        if (rc != SQLITE_OK) return failure(rc, "reading the table layout");
        if (!objects.empty()) return {Status::Damaged, "no prefs table"};
        needsTable_ = true;
        return {};
    }
    // Each row reads name, type and place in the primary key, with 0 for a column outside it. Case
    // is ignored, so "key text 1" passes, but the column order must match.
    const bool layoutOk =
        rows.size() == 2 && sameWord(rows[0], "key TEXT 1") && sameWord(rows[1], "value INTEGER 0");
    if (!layoutOk) return {Status::Damaged, "unexpected prefs table layout"};
    return {};
}

PrefDatabase::Result PrefDatabase::setUp() {
    std::vector<std::string> mode;
    // Has to precede both the switch to WAL and the table, since the page size can no longer be
    // changed that way afterwards.
    if (needsTable_) sqlite3_exec(db_, "PRAGMA page_size=1024", nullptr, nullptr, nullptr);
    int rc = queryRows(db_, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return failure(rc, "cannot switch to write-ahead logging");
    // SQLite reports the mode actually in force rather than an error, so a refused switch shows up
    // only in this row.
    if (mode.empty() || mode.front() != "wal") {
        return {Status::Unusable, "write-ahead logging unavailable"};
    }
    for (const char* pragma : kSetupPragmas) {
        rc = sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failure(rc, pragma);
    }
    if (needsTable_) {
        rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failure(rc, "cannot create the prefs table");
        needsTable_ = false;
    }
    // Comes after the table is created, because preparing SQL that names a missing table fails. If
    // one fails, open() calls close(), which finalizes those already prepared.
    for (int s = 0; s < StatementCount; ++s) {
        rc = sqlite3_prepare_v3(db_, kStatementSql[s], -1, SQLITE_PREPARE_PERSISTENT,
                                &statements_[s], nullptr);
        if (rc != SQLITE_OK) return failure(rc, "cannot prepare statements");
    }
    // A file that reads but cannot be written (a read-only companion, say)
    // would lose every write of the run: find out now.
    if (!run(Begin)) return failure(sqlite3_errcode(db_), "cannot write");
    run(Rollback);
    // Undoes the setting made in open(): the file has passed its checks, so closing may checkpoint
    // the log into it again.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

PrefDatabase::Result PrefDatabase::load(const std::filesystem::path& file, PrefMap& into) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    while (rc == SQLITE_OK) {
        int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            rc = step;
            break;
        }
        // The byte count keeps keys with embedded zero bytes whole. The view points into SQLite's
        // memory and is valid only until the next step.
        std::string_view key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                             static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        sqlite3_int64 value = sqlite3_column_int64(stmt, 1);
        // SQLite does not hold a column to 32 bits: a stored 3000000000 exceeds 2147483647 and is
        // logged and skipped. The row stays in the file and loading goes on.
        bool isInt32 = sqlite3_column_type(stmt, 1) == SQLITE_INTEGER &&
                       value >= std::numeric_limits<int32_t>::min() &&
                       value <= std::numeric_limits<int32_t>::max();
        if (isInt32) {
            into.set(key, static_cast<int32_t>(value));
        } else {
            Log::error("Preferences file " + file.string() + ": key \"" + std::string(key) +
                       "\" does not hold a 32-bit integer; it reads as 0");
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return failure(rc, "reading the prefs table");
    return {};
}

bool PrefDatabase::run(Statement s) {
    sqlite3_stmt* stmt = statements_[s];
    if (!stmt) return false;
    int rc = sqlite3_step(stmt);
    // Reset even after a failure, so the statement can run again and holds no lock. Success is
    // judged by the step alone.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

bool PrefDatabase::put(std::string_view key, int32_t value) {
    sqlite3_stmt* stmt = statements_[Put];
    if (!stmt) return false;
    // SQLITE_STATIC means SQLite keeps the caller's pointer without copying. That holds because
    // run() steps and clears the binding before put() returns; remove() relies on the same.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, value);
    return run(Put);
}

bool PrefDatabase::remove(std::string_view key) {
    sqlite3_stmt* stmt = statements_[Remove];
    if (!stmt) return false;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return run(Remove);
}

bool PrefDatabase::removeAll() {
    return run(RemoveAll);
}
bool PrefDatabase::begin() {
    return run(Begin);
}
// When this fails because the database is busy, the transaction stays open; inTransaction() tells
// whether it still needs a rollback.
bool PrefDatabase::commit() {
    return run(Commit);
}
bool PrefDatabase::rollback() {
    return run(Rollback);
}
bool PrefDatabase::savepoint() {
    return run(Savepoint);
}
bool PrefDatabase::release() {
    return run(Release);
}
// Undoes the writes made since savepoint() but leaves the savepoint in place, so release() is
// still needed to end it.
bool PrefDatabase::rollbackToSavepoint() {
    return run(RollbackTo);
}

// Asks SQLite instead of keeping a flag, since some errors, such as a full disk, can make it roll
// back by itself.
bool PrefDatabase::inTransaction() const {
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

// Describes the latest call on the connection, so read it before making another.
std::string PrefDatabase::lastError() const {
    return db_ ? sqlite3_errmsg(db_) : "no database";
}

}  // namespace platform
