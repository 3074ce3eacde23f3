/*
 * Checks against an SQLite database file in a temporary directory that a checkpoint copies the
 * whole write-ahead log back, and that a truncating one also cuts the log file to nothing. In both
 * tests a writer connection fills the log with its own automatic checkpoints turned off, then the
 * checkpointer is asked directly. The checkpointer goes out of scope before the writer closes.
 */
#include "platform/prefs/WalCheckpointer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <string>

#include "tests/platform/TempDir.h"

namespace {

using platform::WalCheckpointer;
using platform::test::TempDir;

int exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// Frames in the log as the writer sees it (a passive checkpoint that copies nothing new).
int framesInLog(sqlite3* db) {
    int log = 0, copied = 0;
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
    return log;
}

TEST(WalCheckpointer, CopiesTheWholeLogSoTheWriterStartsItAgain) {
    TempDir dir;
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(dir.db().c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(exec(writer,
                   "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                   "CREATE TABLE t(k INTEGER PRIMARY KEY, v INTEGER)"),
              SQLITE_OK);
    {
        // Neither the page count nor the period ever wakes the thread here.
        WalCheckpointer checkpointer(dir.db(), INT_MAX, std::chrono::hours(24));
        ASSERT_TRUE(checkpointer.running());
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(exec(writer, "INSERT INTO t VALUES(" + std::to_string(i) + ", 1)"),
                      SQLITE_OK);
        }
        WalCheckpointer::Pages pages = checkpointer.checkpointNow();
        // Each insert commits on its own and so appends at least one frame: 100 inserts, at least
        // 100 frames.
        EXPECT_GE(pages.inLog, 100);
        EXPECT_EQ(pages.copied, pages.inLog);
    }
    ASSERT_EQ(exec(writer, "INSERT INTO t VALUES(1000, 1)"), SQLITE_OK);
    // SQLite writes from the start of the log again only when all its frames are copied back and
    // no reader still needs them. One insert then leaves a few frames; otherwise it would be added
    // to the 100 or more.
    EXPECT_LE(framesInLog(writer), 3) << "the log was not started again";
    sqlite3_close(writer);
}

// When writes pause the log is copied back and cut to nothing.
TEST(WalCheckpointer, ATruncatingResetLeavesAnEmptyLog) {
    TempDir dir;
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(dir.db().c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(exec(writer,
                   "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                   "CREATE TABLE t(k INTEGER PRIMARY KEY, v INTEGER)"),
              SQLITE_OK);
    {
        WalCheckpointer checkpointer(dir.db(), INT_MAX, std::chrono::hours(24));
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(exec(writer, "INSERT INTO t VALUES(" + std::to_string(i) + ", 1)"),
                      SQLITE_OK);
        // A frame is a page and a 24-byte header, so even with SQLite's smallest page of 512 bytes
        // the log holds 200 * 536 = 107,200 bytes.
        EXPECT_GT(std::filesystem::file_size(dir.path / "prefs.db-wal"), 100'000u);
        EXPECT_TRUE(checkpointer.resetLog(SQLITE_CHECKPOINT_TRUNCATE));
        // The writer must still be open here: SQLite deletes the log when the last connection
        // closes, and file_size throws for a missing file.
        EXPECT_EQ(std::filesystem::file_size(dir.path / "prefs.db-wal"), 0u);
    }
    sqlite3_close(writer);
}

}  // namespace
