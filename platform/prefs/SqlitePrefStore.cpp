/*
 * Keeps preferences in a memory table and passes changes on to SQLite, table first, so reads see a
 * value even when saving it fails. Opening yields a store with its rows loaded or, when the file
 * cannot be used, a memory-only one. Atomic groups run in step on both sides: the outermost is a
 * database transaction, inner ones are savepoints, and the table journals its own undo. Once a
 * write inside a group fails, a flag keeps later writes of that group off the database, and its
 * normal end rolls the transaction back while the table keeps the values.
 */
#include "platform/prefs/SqlitePrefStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/WalCheckpointer.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Appended piece by piece: GCC 12 at -O3 reports a false overlap (-Wrestrict)
// for a literal added to a string made from a string_view.
std::string quoted(std::string_view key) {
    std::string s;
    s.reserve(key.size() + 2);
    s += '"';
    s += key;
    s += '"';
    return s;
}

constexpr int kCheckpointPages = 256;
constexpr std::chrono::milliseconds kCheckpointPeriod{1000};
const char* const kCompanions[] = {"-wal", "-shm"};

std::unique_ptr<PrefStore> inMemory(const fs::path& where, std::string_view reason) {
    Log::warning("Preferences cannot be kept in " + where.string() + " (" + std::string(reason) +
                 "); progress will not be saved this run");
    return std::make_unique<MemoryPrefStore>();
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool taken(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// A name no file has yet: prefs.db.damaged-<time>, then -1, -2, ...
fs::path asideName(const fs::path& file) {
    const std::string base = file.string() + ".damaged-" + timeStamp();
    auto free = [](const std::string& name) {
        for (const char* companion : kCompanions) {
            // The companion names must be free too, because a rename would replace a file already
            // there.
            if (taken(name + companion)) return false;
        }
        return !taken(name);
    };
    std::string name = base;
    for (int n = 1; !free(name); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Renames the file and its companions (a log left behind would be replayed
// into the fresh file); returns the new name, or sets `ec`.
fs::path moveAside(const fs::path& file, std::error_code& ec) {
    fs::path aside = asideName(file);
    fs::rename(file, aside, ec);
    for (const char* companion : kCompanions) {
        const fs::path from = file.string() + companion;
        if (!ec && taken(from)) fs::rename(from, aside.string() + companion, ec);
    }
    return aside;
}

}  // namespace

std::unique_ptr<PrefStore> SqlitePrefStore::open(const fs::path& dir) {
    try {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) return inMemory(dir, ec.message());
        const fs::path file = dir / kFileName;
        for (int attempt = 0;; ++attempt) {
            PrefDatabase::Result result;
            // A directory or dangling link under this name is moved aside without SQLite trying
            // it; a link to a regular file passes.
            if (taken(file) && !fs::is_regular_file(file, ec)) {
                result = {PrefDatabase::Status::Damaged, "not a regular file"};
            } else {
                auto db = std::make_unique<PrefDatabase>();
                PrefMap map;
                result = db->open(file, map);
                if (result.status == PrefDatabase::Status::Ok) {
                    return std::unique_ptr<PrefStore>(
                        new SqlitePrefStore(file, std::move(db), std::move(map)));
                }
            }
            // Only one move is tried: if the second attempt fails too, whatever the status, the
            // store falls back to memory instead of looping.
            if (result.status == PrefDatabase::Status::Unusable || attempt > 0) {
                return inMemory(file, result.reason);
            }
            const fs::path aside = moveAside(file, ec);
            if (ec) {
                Log::error("Preferences file " + file.string() + " is damaged (" + result.reason +
                           ") and cannot be moved aside: " + ec.message());
                return inMemory(file, "damaged file in the way");
            }
            Log::error("Preferences file " + file.string() + " is damaged (" + result.reason +
                       "); moved it to " + aside.string() + " and started from defaults");
        }
    } catch (const std::exception& e) {
        return inMemory(dir, e.what());
    } catch (...) {
        return inMemory(dir, "unknown failure");
    }
}

SqlitePrefStore::SqlitePrefStore(fs::path file, std::unique_ptr<PrefDatabase> db, PrefMap map)
    : file_(std::move(file)), map_(std::move(map)), db_(std::move(db)) {
    checkpointer_ = std::make_unique<WalCheckpointer>(file_, kCheckpointPages, kCheckpointPeriod);
    if (checkpointer_->running()) {
        // Replaces SQLite's own automatic checkpoint, which uses the same single hook, so from
        // here on the thread keeps the log short.
        checkpointer_->attach(db_->handle());
    } else {
        // Without the thread the log would grow without end: checkpoint inline.
        checkpointer_.reset();
        sqlite3_wal_autocheckpoint(db_->handle(), 1000);
    }
}

SqlitePrefStore::~SqlitePrefStore() {
    // The order matters: unhooking first stops commits from calling a destroyed object, and ending
    // the checkpointer closes its connection, so that the writer's is the last of the two.
    if (checkpointer_) checkpointer_->detach(db_->handle());
    checkpointer_.reset();
    db_.reset();  // the last connection's close checkpoints and removes the log
}

void SqlitePrefStore::writeFailed(std::string_view what) {
    Log::error("Preferences file " + file_.string() + ": cannot save " + std::string(what) + ": " +
               db_->lastError() + "; the value is kept for this run only");
    // Outside a group the flag stays clear, so the next write tries the database again.
    if (map_.groupDepth() > 0) groupFailed_ = true;
}

void SqlitePrefStore::setInt(std::string_view key, int32_t value) {
    map_.set(key, value);
    if (!groupFailed_ && !db_->put(key, value)) writeFailed(quoted(key));
}

void SqlitePrefStore::deleteKey(std::string_view key) {
    map_.erase(key);
    if (!groupFailed_ && !db_->remove(key)) {
        writeFailed("the removal of " + quoted(key));
    }
}

void SqlitePrefStore::deleteAll() {
    map_.clear();
    if (!groupFailed_ && !db_->removeAll()) writeFailed("the removal of all keys");
}

void SqlitePrefStore::atomically(const std::function<void()>& writes) {
    beginGroup();
    try {
        writes();
    } catch (...) {
        abandonGroup();
        throw;
    }
    endGroup();
}

void SqlitePrefStore::beginGroup() {
    const bool outer = map_.groupDepth() == 0;
    if (outer) groupFailed_ = false;
    // Opened before the database call, so that a failed BEGIN finds a depth above 0 and
    // writeFailed marks the group as failed.
    map_.beginGroup();
    if (groupFailed_) return;
    if (!(outer ? db_->begin() : db_->savepoint())) writeFailed("a group of writes");
}

void SqlitePrefStore::endGroup() {
    // The group being closed still counts, so depth 1 is the outermost. It must stay counted until
    // the last step, because writeFailed needs it to set the flag when COMMIT fails, which leads
    // into the rollback below.
    const bool outer = map_.groupDepth() == 1;
    if (!groupFailed_ && !(outer ? db_->commit() : db_->release())) {
        writeFailed("a group of writes");
    }
    if (outer && groupFailed_) {
        // Nothing of a failed group reaches the file.
        if (db_->inTransaction()) db_->rollback();
        groupFailed_ = false;
    }
    map_.commitGroup();
}

void SqlitePrefStore::abandonGroup() {
    const bool outer = map_.groupDepth() == 1;
    if (outer) {
        if (db_->inTransaction() && !db_->rollback()) {
            Log::error("Preferences file " + file_.string() +
                       ": cannot roll back a group of writes: " + db_->lastError());
        }
        groupFailed_ = false;
    } else if (!groupFailed_ && !(db_->rollbackToSavepoint() && db_->release())) {
        writeFailed("the rollback of a group");
    }
    map_.rollbackGroup();
}

}  // namespace platform
