// SQLite's own syncs through the counting file system: a synced commit on the game thread is counted, the same
// commit on another thread is not, and the file it writes reads back as any SQLite file.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/CountingSqliteVfs.h"
#include "platform/SyncCounters.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

class CountingSqliteVfsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qx-vfs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
        SyncCounters::setGameThread();
    }
    void TearDown() override {
        SyncCounters::clearGameThread();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A rollback-journal commit with full syncs through the counting file system; the syncs counted meanwhile.
    uint64_t syncedCommit(const std::string& path) {
        const uint64_t before = SyncCounters::gameThreadFileSyncs();
        sqlite3* db = nullptr;
        EXPECT_EQ(
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, CountingSqliteVfs::name()),
            SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA synchronous=FULL; CREATE TABLE t(v); INSERT INTO t VALUES(7);", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        return SyncCounters::gameThreadFileSyncs() - before;
    }

    std::string dir;
};

TEST_F(CountingSqliteVfsTest, CountsSqlitesSyncsOnTheGameThreadOnly) {
    ASSERT_NE(CountingSqliteVfs::name(), nullptr);
    EXPECT_GT(syncedCommit(dir + "game.sqlite"), 0u);

    uint64_t elsewhere = 1;
    std::thread other([&] { elsewhere = syncedCommit(dir + "other.sqlite"); });
    other.join();
    EXPECT_EQ(elsewhere, 0u);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir + "other.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT v FROM t", -1, &read, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(read, 0), 7);
    sqlite3_finalize(read);
    sqlite3_close(db);
}

}  // namespace
}  // namespace qx
