// The player-data backup: the file scrambler (its self-inverse key, the copy's name, the atomic replace),
// the backup with its eligibility and failure paths, the reset check, the restore request and its replies
// against the local game server (retries included), and the restore itself, with the Java half played by
// stand-ins that really copy the files.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/BackupManager.h"
#include "data/BackupService.h"
#include "data/Dictionary.h"
#include "data/EncryptionManager.h"
#include "data/HttpResponse.h"
#include "data/JsonConverter.h"
#include "data/Wallet.h"
#include "net/NetFixture.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "support/GameTest.h"

namespace {

namespace fs = std::filesystem;
using qx::JniHelper;
using qx::JniValue;
using qxtest::LocalGameServer;

constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
constexpr const char* kBackupClass = "com/kestrova/quorvex/utils/BackupManager";
constexpr const char* kEndpoint = "restoreuserdata.php";
// The balance of 5000.5 differs on purpose from the 5000.0 that the restore tests put in the
// backup: with should_restore_from_server false, a restored balance of 5000.0 shows that the
// values came from the backup file and not from this reply.
constexpr const char* kValidReply =
    R"({"is_restore_active":true,"level":7,"balance":5000.5,"gems":40,"black_diamonds":3,)"
    R"("should_restore_from_server":false})";

// A file that is missing or cannot be opened reads as an empty string, not as an error. Tests that
// later compare against a saved copy therefore first assert that it is not empty, or two missing
// files would count as equal.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file and makes its parent folders first. The stream is a temporary, so it is
// flushed and closed at the end of the statement and the bytes are on disk before the next call
// looks at them.
void writeBytes(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Works on its own copy of the bytes with whatever key the shared manager holds at that moment.
// Scrambling is its own inverse, so the same call also turns a scrambled backup back into plain
// bytes.
std::string scrambled(std::string bytes) {
    EncryptionManager::sharedManager()->scramble(bytes);
    return bytes;
}

// The header is 15 characters and a closing zero byte. The explicit length of 16 keeps that zero,
// which a plain C string would drop. Content shorter than 16 bytes, the empty string included,
// compares unequal and gives false.
bool isSqliteFile(const std::string& bytes) {
    return bytes.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0;
}

class BackupTest : public nettest::NetTest {
protected:
    // The purges make each test start without a cached backup level or retry count, and the key is
    // put back because one test changes it. No manager is created here: it reads the recorded
    // level when it is built, so a test must still be able to set javaLevel and accessible first.
    void SetUp() override {
        NetTest::SetUp();
        BackupManager::purgeSharedManager();
        BackupService::purgeInstance();
        EncryptionManager::sharedManager()->setKey(EncryptionManager::defaultKey());
        qxtest::startAsNewPlayer();
        g_bIsDuringFacebookSync = false;
        backupPath = writablePath() + "external/defaults.backup.xml";
        fs::create_directories(writablePath() + "external");
        registerJavaHalf();
    }

    void TearDown() override {
        BackupManager::purgeSharedManager();
        BackupService::purgeInstance();
        g_bIsDuringFacebookSync = false;
        NetTest::TearDown();
    }

    // The Java half as the native side relies on it; the flags change its answers.
    void registerJavaHalf() {
        // The lambda captures the address of the flag, not its value, so a test that sets online
        // or accessible to false after registration changes the next answer without registering
        // again. The flags are fixture members and so outlive the calls.
        auto answer = [](const bool* flag) { return [flag](const std::vector<JniValue>&) { return JniValue(*flag); }; };
        JniHelper::registerStandIn(
            kTools, "getSharedPreferencesFilePath", "()Ljava/lang/String;",
            [](const std::vector<JniValue>&) { return JniValue(qx::KeyValueStore::getInstance()->getFilePath()); });
        JniHelper::registerStandIn(kTools, "getExtStorageDefaultsBackupFilePath", "()Ljava/lang/String;",
                                   [this](const std::vector<JniValue>&) { return JniValue(backupPath); });
        // Really copies the file, so the tests can check the bytes that end up in the backup. The
        // error_code overload turns a file system failure into a false answer instead of an
        // exception thrown through the native caller.
        JniHelper::registerStandIn(
            kTools, "copyFile", "(Ljava/lang/String;Ljava/lang/String;)Z", [this](const std::vector<JniValue>& args) {
                if (!copyWorks) return JniValue(false);
                std::error_code ec;
                fs::copy_file(args.at(0).asString(), args.at(1).asString(), fs::copy_options::overwrite_existing, ec);
                return JniValue(!ec);
            });
        // Keeps the backup's bytes as they are at the moment of the call, because the native side
        // scrambles the file again afterwards and the plain state could not be seen later. With
        // restoreWorks false it returns before that, so backupSeenByRestore stays empty.
        JniHelper::registerStandIn(kTools, "restoreUserPrefs", "()Z", [this](const std::vector<JniValue>&) {
            if (!restoreWorks) return JniValue(false);
            backupSeenByRestore = readFile(backupPath);
            std::error_code ec;
            fs::copy_file(backupPath, qx::KeyValueStore::getInstance()->getFilePath(),
                          fs::copy_options::overwrite_existing, ec);
            return JniValue(!ec);
        });
        JniHelper::registerStandIn(kTools, "isConnectedToInternet", "()Z", answer(&online));
        JniHelper::registerStandIn(kBackupClass, "isExternalStorageAccessible", "()Z", answer(&accessible));
        JniHelper::registerStandIn(kBackupClass, "getLevelFromBackup", "()I",
                                   [this](const std::vector<JniValue>&) { return JniValue(javaLevel); });
        // The new level is kept only on success, as a real record would be. After a failed save, a
        // manager built later still reads the old level.
        JniHelper::registerStandIn(kBackupClass, "saveLevelToBackup", "(I)Z",
                                   [this](const std::vector<JniValue>& args) {
                                       if (!saveLevelWorks) return JniValue(false);
                                       javaLevel = args.at(0).asInt();
                                       return JniValue(true);
                                   });
    }

    // The first call in a test builds the manager, which reads the recorded level once; later
    // calls return the same object. Whatever that read depends on has to be set before. EXPECT is
    // used because ASSERT cannot return from a function with a result.
    BackupManager* manager() {
        BackupManager* m = BackupManager::sharedManager();
        EXPECT_NE(m, nullptr);
        return m;
    }

    // A player whose store was wiped: stored level 1, a backup recorded at level 30.
    BackupManager* resetPlayer() {
        // The recorded level must be set before manager() is called, and it has an effect only
        // when no manager exists yet. The text written as the backup is no real store file: the
        // reset check needs the file to be there, and these tests do not restore from it.
        javaLevel = 30;
        writeBytes(backupPath, scrambled("backup of a level-30 player"));
        AppSettings::setLevel(1);
        return manager();
    }

    // Frames until the restore reply number n has been handled.
    bool waitForReplies(size_t n) {
        // Counts log lines over the whole test, not since the last call, so the second reply is
        // waited for with 2. The wait is on the handler's log line because the server can have
        // sent a reply that the game has not yet processed.
        return advanceUntil([&] { return logCount("BackupService::responseForDataRestore") >= n; });
    }

    size_t javaCalls(const char* cls, const char* method) const { return JniHelper::countCalls(cls, method); }

    std::string backupPath;
    bool online = true;
    bool accessible = true;
    bool copyWorks = true;
    bool restoreWorks = true;
    bool saveLevelWorks = true;
    // The level recorded on the Java side; -1 means that none is recorded. It is separate from
    // levelInBackup, the manager's own cached copy, which lets a test see whether the two were
    // updated together.
    int javaLevel = -1;
    std::string backupSeenByRestore;
};

// ---- the scrambler --------------------------------------------------------------------------------

TEST_F(BackupTest, ScramblingIsItsOwnInverseForEveryLengthAroundTheKeyRepeat) {
    EncryptionManager* scrambler = EncryptionManager::sharedManager();
    const EncryptionManager::Key key = EncryptionManager::defaultKey();
    // The key repeats after 8 bytes, so the lengths cover no data, less than one repeat, exactly
    // one, one byte more, and two repeats plus one. 4099 is 512 repeats plus 3 bytes, a long file
    // that does not end on a key boundary.
    for (size_t length : {0u, 1u, 7u, 8u, 9u, 17u, 4099u}) {
        std::string original;
        // The byte pattern runs 11, 48, 85 and so on. Because 37 is odd, it goes through all 256
        // byte values before it repeats, so the long file contains zero bytes, line ends and
        // values above 127 that a text-mode read or a C string would damage.
        for (size_t i = 0; i < length; ++i) original.push_back(static_cast<char>((i * 37 + 11) & 0xff));
        const std::string path = writablePath() + "file" + std::to_string(length) + ".bin";
        writeBytes(path, original);

        ASSERT_TRUE(scrambler->encryptDecryptAndCleanup(path)) << length;
        const std::string once = readFile(path);
        ASSERT_EQ(once.size(), length);
        for (size_t i = 0; i < length; ++i) {
            // Checks against the XOR itself, since a scrambler that changed nothing would also
            // pass the round trip below. The casts matter: a plain char may be signed, and a byte
            // of 0x80 or more would then widen to a negative number and compare unequal.
            ASSERT_EQ(static_cast<uint8_t>(once[i]), static_cast<uint8_t>(original[i]) ^ key[i % 8])
                << "byte " << i << " of " << length;
        }
        ASSERT_TRUE(scrambler->encryptDecryptAndCleanup(path));
        EXPECT_EQ(readFile(path), original) << length;
        EXPECT_FALSE(fs::exists(scrambler->encryptedFilePath(path))) << "the scrambled copy is left behind";
    }
}

// The Java backup class scrambles with the same bytes: a changed default makes every existing backup
// unreadable.
TEST_F(BackupTest, TheDefaultKeyIsTheOneTheJavaHalfHolds) {
    // The bytes are written out here instead of being taken from the manager, so that a change to
    // the default fails this test and is not silently followed by it.
    const EncryptionManager::Key expected = {0x5A, 0x3C, 0x96, 0xE1, 0x2B, 0x7D, 0x48, 0xC5};
    EXPECT_EQ(EncryptionManager::defaultKey(), expected);

    const std::string path = writablePath() + "keyed.bin";
    // Zero XOR a key byte is that key byte, so a file of eight zeros comes out as the key itself:
    // 1 to 8 here. This shows that a key given to setKey is the one used for files.
    writeBytes(path, std::string(8, '\0'));
    EncryptionManager::sharedManager()->setKey({1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(EncryptionManager::sharedManager()->encryptDecryptAndCleanup(path));
    EXPECT_EQ(readFile(path), std::string("\x01\x02\x03\x04\x05\x06\x07\x08"));
    // The key must not leak into the log: 01020304 is how the first four bytes set above would
    // look when printed in hex.
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.find("01020304"), std::string::npos) << line;
    }
}

TEST_F(BackupTest, TheScrambledCopyIsNamedAtTheLastDotOfThePath) {
    // The split is at the last dot anywhere in the path, folder names included. For a.b/c/data
    // that dot is in the folder, so the copy's path lies under a_enc.b; with no dot at all the
    // suffix goes at the end. The backup and print tests rely on this name to block the copy.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"x/y.z/data.xml", "x/y.z/data_enc.xml"},
        {"a.b/c/data", "a_enc.b/c/data"},
        {"/sdcard/prefs.tar.gz", "/sdcard/prefs.tar_enc.gz"},
        {"/sdcard/.hidden", "/sdcard/_enc.hidden"},
        {"data", "data_enc"},
    };
    for (const auto& [path, copy] : cases) {
        EXPECT_EQ(EncryptionManager::sharedManager()->encryptedFilePath(path), copy) << path;
    }
}

TEST_F(BackupTest, TheScrambledFileReplacesTheOriginalByRenameNotInPlace) {
    const std::string path = writablePath() + "prefs.xml";
    writeBytes(path, "player data");
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    // A second name for the old file: a rename leaves it with the old bytes, a write in place would not.
    const std::string oldName = writablePath() + "old-link";
    ASSERT_EQ(::link(path.c_str(), oldName.c_str()), 0);

    ASSERT_TRUE(EncryptionManager::sharedManager()->encryptDecryptAndCleanup(path));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // The second name keeps the old inode in use, so its number cannot be handed to the new file.
    // Different numbers therefore prove that the path now points to another file.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(readFile(oldName), "player data");
    EXPECT_EQ(readFile(path), scrambled("player data"));
}

TEST_F(BackupTest, AFailedStepLeavesTheOldFileWhole) {
    EncryptionManager* scrambler = EncryptionManager::sharedManager();
    const std::string path = writablePath() + "prefs.xml";
    const std::string copy = scrambler->encryptedFilePath(path);

    // The copy cannot be created (a folder holds its name).
    writeBytes(path, "player data");
    // A folder under the copy's name makes opening it for writing fail. The original must still be
    // plain afterwards, which shows that it is not touched until the copy is complete.
    fs::create_directories(copy);
    EXPECT_FALSE(scrambler->encryptDecryptAndCleanup(path));
    EXPECT_EQ(readFile(path), "player data");
    EXPECT_TRUE(logged("Encryption/Decryption failed - Could not create file"));

    // The rename fails (the "copy" is a folder with content).
    writeBytes(copy + "/inside", "x");
    // The second step is called on its own, because the full sequence would already stop at
    // creating the copy and never reach the rename.
    EXPECT_FALSE(scrambler->cleanupAfterEncryption(path));
    EXPECT_EQ(readFile(path), "player data");
    EXPECT_TRUE(logged("Failed to cleanup after Encryption/Decryption - Error renaming file"));

    // No copy at all, and no file at all.
    fs::remove_all(copy);
    EXPECT_FALSE(scrambler->cleanupAfterEncryption(path));
    EXPECT_EQ(readFile(path), "player data");
    EXPECT_TRUE(logged("Couldn't find encrypted file"));
    EXPECT_FALSE(scrambler->encryptDecryptAndCleanup(writablePath() + "missing.xml"));
    EXPECT_TRUE(logged("Encryption/Decryption failed - Couldn't find file"));
    // The log is searched from the start of the test, so this shows that at least one of the
    // failures above was sent to analytics, not which one.
    EXPECT_TRUE(logged("AnalyticX::sendToAnalytic - [eventTag: ERROR]"));
}

// ---- the manager's life -----------------------------------------------------------------------------

TEST_F(BackupTest, TheManagerNeedsBothPathsAndIsRetriedUntilItHasThem) {
    JniHelper::unregisterStandIn(kTools, "getExtStorageDefaultsBackupFilePath", "()Ljava/lang/String;");
    EXPECT_EQ(BackupManager::sharedManager(), nullptr);
    EXPECT_EQ(qx::NotificationCenter::getInstance()->getObserverCount(BackupService::kGotDataEvent), 0);

    registerJavaHalf();
    javaLevel = 12;
    BackupManager* m = BackupManager::sharedManager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(BackupManager::sharedManager(), m);
    EXPECT_EQ(m->levelInBackup, 12);
    EXPECT_EQ(m->getBackupFilePath(), backupPath);

    // Without access to external storage the recorded level is not read.
    BackupManager::purgeSharedManager();
    accessible = false;
    EXPECT_EQ(manager()->levelInBackup, -1);
}

// ---- backup ---------------------------------------------------------------------------------------

TEST_F(BackupTest, ABackupHoldsTheLastFlushedValuesScrambledAndRecordsTheLevel) {
    // Eligibility goes by the running level g_nLevel, while setLevel puts the value where the
    // store file will hold it. Both are set so that the recorded level and the level inside the
    // copied file can be checked separately.
    g_nLevel = 7;
    AppSettings::setBalance(5000.0);
    AppSettings::setLevel(7);
    manager()->backupUserData("lobby_loaded", true);

    EXPECT_EQ(manager()->levelInBackup, 7);
    EXPECT_EQ(javaLevel, 7);
    EXPECT_EQ(javaCalls(kBackupClass, "backupCollectionsAndChallenges"), 1u);
    EXPECT_TRUE(logged("BACKUP_MANAGER_BACKUP_DATA (source: lobby_loaded)"));
    EXPECT_TRUE(logged("data backed up without errors"));
    EXPECT_FALSE(fs::exists(backupPath + ".tmp"));

    // The backup unscrambled is a complete store file: the values flushed just before are in it, not
    // only in the WAL beside the live file.
    const std::string backup = readFile(backupPath);
    EXPECT_FALSE(isSqliteFile(backup));
    const std::string plainCopy = writablePath() + "plain.sqlite";
    writeBytes(plainCopy, scrambled(backup));
    // A separate store object opens the unscrambled copy, so the live store is left alone. The
    // defaults of -1 cannot be mistaken for the stored 5000 and 7, so a missing key fails the
    // checks.
    qx::KeyValueStore copy;
    ASSERT_TRUE(copy.open(plainCopy));
    EXPECT_DOUBLE_EQ(copy.getDoubleForKey("balance", -1.0), 5000.0);
    EXPECT_EQ(copy.getIntegerForKey("level", -1), 7);
}

// A store damaged so that no row reads, its snapshot gone: the backup gives back every key, but only when no
// commit came after it. A prize paid since (its key removed) and a balance spent since stay as they were left.
TEST_F(BackupTest, ADamagedStoreTakesFromTheBackupOnlyWhatNoLaterCommitTookAway) {
    for (const bool paidAfter : {false, true}) {
        SCOPED_TRACE(paidAfter ? "paid after the backup" : "nothing after the backup");
        // The second pass must not see keys left by the first. The manager, however, is kept, with
        // level 7 already recorded; the backup at level 7 still goes ahead because an equal level
        // is eligible.
        qxtest::emptyStore();
        qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
        g_nLevel = 7;
        AppSettings::setLevel(7);
        AppSettings::setBalance(5000.0);
        store->setLongForKey("black_diamonds", 1000);
        store->setStringForKey("owedPrize", "chapter 3");
        store->flush();
        manager()->backupUserData("lobby_loaded", false);
        ASSERT_TRUE(logged("data backed up without errors"));
        // The flush makes this a commit later than the backup. From then on the backup is out of
        // date as a whole, even for black_diamonds, which did not change.
        if (paidAfter) {
            store->removeKey("owedPrize");
            AppSettings::setBalance(1000.0);
            store->flush();
        }
        const std::string path = store->getFilePath();
        // The store is closed before its file is cut, and the snapshot is removed so that opening
        // cannot recover from it. What is left is the first 4096 bytes, from which no row can be
        // read.
        store->close();
        fs::remove(path + "-snapshot");
        fs::resize_file(path, 4096);
        ASSERT_TRUE(store->open(path));
        // Opening a damaged file still succeeds and leaves a recovery record. Having one, with
        // keptRows at 0, confirms that the damage took effect; otherwise the checks below could
        // pass on values that were never lost.
        qx::KeyValueStoreRecovery recovery;
        ASSERT_TRUE(store->takeRecovery(recovery));
        EXPECT_EQ(recovery.keptRows, 0u);

        // Returns how many keys were taken from the backup. The backup has to be read in plain
        // form, and no such working file may stay beside the store.
        const size_t taken = manager()->fillDamagedStore();
        EXPECT_FALSE(fs::exists(path + ".backup-read"));
        // It is all or nothing: after a later commit not one key is taken. The store cannot tell a
        // lost key from one that was removed on purpose, and filling in owedPrize would pay the
        // prize twice.
        if (paidAfter) {
            EXPECT_EQ(taken, 0u);
            EXPECT_FALSE(store->keyExists("owedPrize")) << "a paid prize is owed again";
            EXPECT_FALSE(store->keyExists("balance")) << "a spent balance is back";
        } else {
            EXPECT_GT(taken, 0u);
            EXPECT_EQ(store->getStringForKey("owedPrize"), "chapter 3");
            EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 5000.0);
            EXPECT_EQ(store->getLongForKey("black_diamonds"), 1000);
            EXPECT_EQ(AppSettings::getLevel(), 7);
        }
    }
}

TEST_F(BackupTest, NoBackupWhenTheBackupIsAheadDuringSyncOrWithoutStorage) {
    struct Case {
        const char* name;
        int levelInBackup;
        int level;
        bool sync;
        bool storage;
        bool backedUp;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"backup ahead", 12, 5, false, true, false, "user is NOT eligible for backup!"},
        {"same level", 12, 12, false, true, true, "user is eligible for backup!"},
        {"no level recorded", -1, 1, false, true, true, "user is eligible for backup!"},
        {"during the sync", 1, 5, true, true, false, nullptr},
        {"no storage", 1, 5, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackupManager::purgeSharedManager();
        fs::remove(backupPath);
        javaLevel = c.levelInBackup;
        accessible = true;
        // The manager is built while storage is still accessible, so that it reads the recorded
        // level. Access is taken away only afterwards, which makes the no-storage case test the
        // check at backup time and not a manager that knows no level.
        BackupManager* m = manager();
        ASSERT_NE(m, nullptr);
        accessible = c.storage;
        g_nLevel = c.level;
        g_bIsDuringFacebookSync = c.sync;
        // Calls add up over all the cases, so the count before the backup is subtracted. No copy
        // may even be tried for a refused backup; the missing file alone would not show that.
        const size_t copies = javaCalls(kTools, "copyFile");
        m->backupUserData("user_level_up", true);
        EXPECT_EQ(fs::exists(backupPath), c.backedUp);
        EXPECT_EQ(javaCalls(kTools, "copyFile") - copies, c.backedUp ? 1u : 0u);
        if (c.log) {
            EXPECT_TRUE(logged(c.log));
        }
    }
}

TEST_F(BackupTest, AFailedCopyLeavesThePreviousBackupAndAFailedLevelRecordKeepsTheOldLevel) {
    g_nLevel = 5;
    AppSettings::setBalance(1000.0);
    manager()->backupUserData("user_level_up", true);
    const std::string first = readFile(backupPath);
    ASSERT_FALSE(first.empty());

    // The changed balance makes the next backup's bytes differ from the first. Without it the
    // later check that a new file was written could not tell the two apart.
    g_nLevel = 6;
    AppSettings::setBalance(2000.0);
    copyWorks = false;
    manager()->backupUserData("user_level_up", true);
    EXPECT_EQ(readFile(backupPath), first);
    EXPECT_EQ(manager()->levelInBackup, 5);
    EXPECT_TRUE(logged("BACKUP_MANAGER_FAILED_TO_BACKUP_DATA (message: Failed to copy backup file)"));

    copyWorks = true;
    // The file is copied first and the level recorded after it. When the second step fails, the
    // new file stays but the level remains 5, so a retry at level 6 is still eligible. The other
    // order could record level 6 for a backup that was never written.
    saveLevelWorks = false;
    manager()->backupUserData("user_level_up", true);
    EXPECT_NE(readFile(backupPath), first);
    EXPECT_EQ(manager()->levelInBackup, 5);
    EXPECT_TRUE(logged("BACKUP_MANAGER_FAILED_TO_BACKUP_DATA (message: Failed to copy level backup file)"));
}

// ---- reset check and the restore request --------------------------------------------------------------

TEST_F(BackupTest, OnlyAResetLowLevelPlayerWithABackupAsksTheServer) {
    ASSERT_TRUE(startServer());
    // An empty array counts as a final answer: nothing is stored and no retry is scheduled. With a
    // failing reply, the retry timer of one case could send a request during the next.
    server.on(kEndpoint, LocalGameServer::Reply::json("[]"));
    struct Case {
        const char* name;
        int storedLevel;
        int backupLevel;
        bool backupFile;
        bool asks;
    };
    // The two limits are tested on both sides: a stored level of 20 asks and 21 does not, and the
    // stored level must be strictly below the one in the backup, so 5 against 5 does not ask.
    const std::vector<Case> cases = {
        {"level 21 never asks", 21, 30, true, false}, {"no backup file", 1, 30, false, false},
        {"not below the backup", 5, 5, true, false},  {"reset player", 1, 30, true, true},
        {"level 20 still asks", 20, 30, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackupManager::purgeSharedManager();
        server.clearRequests();
        fs::remove(backupPath);
        if (c.backupFile) writeBytes(backupPath, "x");
        javaLevel = c.backupLevel;
        AppSettings::setLevel(c.storedLevel);
        manager()->checkIfDataReset();
        if (c.asks) {
            ASSERT_TRUE(advanceUntil([&] { return server.replyCount(kEndpoint) == 1; }));
            // The request carries the level recorded with the backup, not the stored one: for the
            // reset player it sends 30, not 1.
            EXPECT_EQ(server.requestsTo(kEndpoint).at(0).field("level"), std::to_string(c.backupLevel));
        } else {
            // Nothing can be waited for when no request is expected, so a few frames give a
            // wrongly sent one time to reach the server.
            runFrames(5);
            EXPECT_EQ(server.requestCount(kEndpoint), 0u);
        }
    }
}

TEST_F(BackupTest, OfflineTheMessageShowsAtEveryCheckAndTheRequestWaitsForTheConnection) {
    ASSERT_TRUE(startServer());
    server.on(kEndpoint, LocalGameServer::Reply::json("[]"));
    online = false;
    BackupManager* m = resetPlayer();
    // Two checks show the message twice but must add one observer between them. With two, the
    // connection event would send the request twice and the count of 1 below would fail.
    m->checkIfDataReset();
    m->checkIfDataReset();
    EXPECT_EQ(javaCalls(kTools, "displayMessage"), 2u);
    EXPECT_TRUE(m->isWaitingForInternet());
    auto* center = qx::NotificationCenter::getInstance();
    EXPECT_EQ(center->getObserverCount("INTERNET_ON_EVENT"), 1);
    EXPECT_EQ(server.requestCount(kEndpoint), 0u);

    online = true;
    center->postNotification("INTERNET_ON_EVENT");
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(server.requestCount(kEndpoint), 1u);
    EXPECT_EQ(center->getObserverCount("INTERNET_ON_EVENT"), 0);
    // The subscription is made at most once per process.
    online = false;
    m->checkIfDataReset();
    EXPECT_EQ(javaCalls(kTools, "displayMessage"), 3u);
    EXPECT_EQ(center->getObserverCount("INTERNET_ON_EVENT"), 0);
}

TEST_F(BackupTest, RepliesAreStoredOnlyWhenTheyHoldTheWholeWallet) {
    ASSERT_TRUE(startServer());
    struct Case {
        const char* name;
        LocalGameServer::Reply reply;
        bool stored;
        bool retried;
    };
    // One reply per rule. Numbers sent as text are accepted, so "7" gives level 7, and so is 1 for
    // true. A value that is missing, null, of the wrong kind or out of range refuses the whole
    // reply, and so does status 500 even with a valid body. The empty array is the one refused
    // reply that is not retried.
    const std::vector<Case> cases = {
        {"valid", LocalGameServer::Reply::json(kValidReply), true, false},
        {"values as text",
         LocalGameServer::Reply::json(R"({"level":"7","balance":"5000.5","gems":"40",)"
                                      R"("black_diamonds":"3","is_restore_active":1})"),
         true, false},
        {"no gems", LocalGameServer::Reply::json(R"({"level":7,"balance":5000.5,"black_diamonds":3})"), false, true},
        {"no level", LocalGameServer::Reply::json(R"({"balance":5000.5,"gems":40,"black_diamonds":3})"), false, true},
        {"no balance", LocalGameServer::Reply::json(R"({"level":7,"gems":40,"black_diamonds":3})"), false, true},
        {"no black diamonds", LocalGameServer::Reply::json(R"({"level":7,"balance":5000.5,"gems":40})"), false, true},
        {"a null level",
         LocalGameServer::Reply::json(R"({"level":null,"balance":5000.5,"gems":40,"black_diamonds":3})"), false, true},
        {"gems of the wrong kind",
         LocalGameServer::Reply::json(R"({"level":7,"balance":5000.5,"gems":{"n":40},"black_diamonds":3})"), false,
         true},
        // Put in place as they stand by the restart: refused whole.
        {"a negative balance",
         LocalGameServer::Reply::json(R"({"level":7,"balance":-2500.5,"gems":40,"black_diamonds":3})"), false, true},
        {"a balance past the wallet's limit",
         LocalGameServer::Reply::json(R"({"level":7,"balance":1e20,"gems":40,"black_diamonds":3})"), false, true},
        {"negative gems", LocalGameServer::Reply::json(R"({"level":7,"balance":5000.5,"gems":-20,"black_diamonds":3})"),
         false, true},
        {"negative black diamonds",
         LocalGameServer::Reply::json(R"({"level":7,"balance":5000.5,"gems":40,"black_diamonds":-3})"), false, true},
        {"a level of 0", LocalGameServer::Reply::json(R"({"level":0,"balance":5000.5,"gems":40,"black_diamonds":3})"),
         false, true},
        {"an empty object", LocalGameServer::Reply::json("{}"), false, true},
        {"empty array", LocalGameServer::Reply::json("[]"), false, false},
        {"array of values", LocalGameServer::Reply::json("[1,2]"), false, true},
        {"not JSON", LocalGameServer::Reply::json("<html>busy</html>"), false, true},
        {"cut short", LocalGameServer::Reply::json(R"({"level":7,"bal)"), false, true},
        {"server error", LocalGameServer::Reply::json(kValidReply, 500), false, true},
        {"dropped", LocalGameServer::Reply::dropped(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both singletons go, so that the stored data, the retry count and a pending retry of the
        // previous case cannot be taken for results of this one. Posts and log lines are not
        // reset, hence the counts taken before the check.
        BackupManager::purgeSharedManager();
        BackupService::purgeInstance();
        server.on(kEndpoint, c.reply);
        const size_t got = postCount(BackupService::kGotDataEvent);
        const size_t handled = logCount("BackupService::responseForDataRestore");
        resetPlayer()->checkIfDataReset();
        ASSERT_TRUE(waitForReplies(handled + 1));
        BackupService* service = BackupService::Instance();
        EXPECT_EQ(service->didGetDataFromServer(), c.stored);
        EXPECT_EQ(postCount(BackupService::kGotDataEvent) - got, c.stored ? 1u : 0u);
        EXPECT_EQ(service->getRetryCount(), c.retried ? 1 : 0);
        if (c.stored) {
            EXPECT_EQ(service->getLevelFromServer(), 7);
            EXPECT_DOUBLE_EQ(service->getBalanceFromServer(), 5000.5);
            EXPECT_EQ(service->getGemsFromServer(), 40);
            EXPECT_EQ(service->getBlackDiamondsFromServer(), 3);
            EXPECT_TRUE(service->getIsRestoreActive());
        }
    }
}

TEST_F(BackupTest, BlackDiamondsBeyondThirtyTwoBitsSurvive) {
    ASSERT_TRUE(startServer());
    // Both amounts are above 4294967296, the range of 32 bits. Cut to that size, 5000000000 would
    // come back as 705032704 and 6000000000 as 1705032704.
    server.on(kEndpoint, LocalGameServer::Reply::json(R"({"level":7,"balance":1,"gems":6000000000,)"
                                                      R"("black_diamonds":5000000000})"));
    resetPlayer()->checkIfDataReset();
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(BackupService::Instance()->getBlackDiamondsFromServer(), 5000000000LL);
    EXPECT_EQ(BackupService::Instance()->getGemsFromServer(), 6000000000LL);
}

TEST_F(BackupTest, AFailingServerIsAskedAgainAfterDoublingDelaysTenTimesAtMost) {
    ASSERT_TRUE(startServer());
    server.on(kEndpoint, LocalGameServer::Reply::json(R"({"level":7,"balance":1,"black_diamonds":3})"));
    resetPlayer()->checkIfDataReset();
    ASSERT_TRUE(waitForReplies(1));
    BackupService* service = BackupService::Instance();

    // The delay is 6 s times a power of two, from 6 to 6 * 512 = 3072, which adds up to 6138 s of
    // waiting. The count and the delay are already set when the failed reply has been handled, so
    // the first pass sees count 1 and 6 s.
    const std::vector<double> delays = {6, 12, 24, 48, 96, 192, 384, 768, 1536, 3072};
    for (size_t i = 0; i < delays.size(); ++i) {
        SCOPED_TRACE("retry " + std::to_string(i + 1));
        EXPECT_EQ(service->getRetryCount(), static_cast<int>(i + 1));
        EXPECT_FLOAT_EQ(service->getRetryDelay(), static_cast<float>(delays[i]));
        // The failure event is posted when the delay has run out, not when the bad reply arrives.
        // The two steps stop half a second before the delay ends and then go half a second past
        // it, so a timer that fires too early or too late is caught.
        const size_t failures = postCount(BackupService::kFailedToGetDataEvent);
        advanceSeconds(delays[i] - 0.5, 0.5f);
        EXPECT_EQ(postCount(BackupService::kFailedToGetDataEvent), failures) << "fired early";
        advanceSeconds(1.0, 0.5f);
        EXPECT_EQ(postCount(BackupService::kFailedToGetDataEvent), failures + 1);
        EXPECT_TRUE(logged("BACKUP_MANAGER_FAILED_TO_RESTORE_DATA (message: Failed to get response for data restore)"));
        // The failure runs the reset check again, which asks again.
        ASSERT_TRUE(waitForReplies(i + 2));
    }
    // The first request plus ten retries makes 11. An eleventh retry would be due after 6144 s if
    // the doubling went on, so the 7000 s below are long enough to see that it does not come.
    EXPECT_EQ(server.requestCount(kEndpoint), 11u);
    EXPECT_EQ(service->getRetryCount(), 10);
    const size_t failures = postCount(BackupService::kFailedToGetDataEvent);
    advanceSeconds(7000.0, 10.f);
    EXPECT_EQ(postCount(BackupService::kFailedToGetDataEvent), failures);
    EXPECT_EQ(server.requestCount(kEndpoint), 11u);
}

// A server that answers without a wallet value at first and then healthily: the one retry, after 6 s, brings
// the data, and no retry follows.
TEST_F(BackupTest, ARetryThatGetsTheDataEndsTheSchedule) {
    ASSERT_TRUE(startServer());
    server.on(kEndpoint, LocalGameServer::Reply::json(R"({"is_restore_active":true,"level":7,"balance":1,"gems":2})"));
    resetPlayer()->checkIfDataReset();
    ASSERT_TRUE(waitForReplies(1));
    BackupService* service = BackupService::Instance();
    EXPECT_FALSE(service->didGetDataFromServer());
    EXPECT_EQ(service->getRetryCount(), 1);

    // The new answer is set before the retry is due, so the second request is the first to get it.
    // 5.5 s and then 1.0 s put the 6 s delay between the two checks.
    server.on(kEndpoint, LocalGameServer::Reply::json(kValidReply));
    advanceSeconds(5.5, 0.5f);
    EXPECT_EQ(server.requestCount(kEndpoint), 1u) << "asked again before the delay";
    advanceSeconds(1.0, 0.5f);
    ASSERT_TRUE(waitForReplies(2));
    EXPECT_TRUE(service->didGetDataFromServer());
    EXPECT_EQ(javaCalls(kTools, "showUserDataRestoreDialog"), 1u);

    // A retry still scheduled after the success would be due within 12 s, so this long wait would
    // show it as a third request or a second failure event.
    advanceSeconds(7000.0, 10.f);
    EXPECT_EQ(service->getRetryCount(), 1);
    EXPECT_EQ(postCount(BackupService::kFailedToGetDataEvent), 1u);
    EXPECT_EQ(server.requestCount(kEndpoint), 2u);
}

// A Java half without the methods: the bridge logs each missing one and the native side takes the neutral
// answer (no storage, no level recorded, a failed level record, a failed restore).
TEST_F(BackupTest, MissingJavaMethodsCountAsFailures) {
    JniHelper::unregisterStandIn(kBackupClass, "getLevelFromBackup", "()I");
    // A level does exist on the Java side, so -1 here comes from the missing method and not from
    // an empty record.
    javaLevel = 30;
    EXPECT_EQ(manager()->levelInBackup, -1);
    EXPECT_TRUE(logged("---JNI METHOD NOT FOUND---"));

    JniHelper::unregisterStandIn(kBackupClass, "saveLevelToBackup", "(I)Z");
    g_nLevel = 4;
    manager()->backupUserData("user_level_up", true);
    EXPECT_TRUE(fs::exists(backupPath)) << "the copy is made before the level is recorded";
    EXPECT_EQ(manager()->levelInBackup, -1);
    EXPECT_TRUE(logged("BACKUP_MANAGER_FAILED_TO_BACKUP_DATA (message: Failed to copy level backup file)"));
    EXPECT_FALSE(logged("BACKUP_MANAGER_BACKUP_DATA (source"));

    const std::string backup = readFile(backupPath);
    JniHelper::unregisterStandIn(kTools, "restoreUserPrefs", "()Z");
    manager()->restoreUserData();
    EXPECT_TRUE(logged("BACKUP_MANAGER_FAILED_TO_RESTORE_DATA (message: Failed to restore preferences file)"));
    EXPECT_EQ(readFile(backupPath), backup) << "the backup is scrambled again";
    EXPECT_EQ(javaCalls(kTools, "restartApplication"), 0u);

    // Access is asked for again at backup time, not remembered from when the manager was built, so
    // losing it now stops the copy.
    JniHelper::unregisterStandIn(kBackupClass, "isExternalStorageAccessible", "()Z");
    const size_t copies = javaCalls(kTools, "copyFile");
    manager()->backupUserData("user_level_up", true);
    EXPECT_EQ(javaCalls(kTools, "copyFile"), copies);
    EXPECT_FALSE(manager()->isExternalStorageAccessible());
}

TEST_F(BackupTest, PrintingTheBackupShowsItPlainAndLeavesItScrambled) {
    std::string printed;
    // The file is read inside the call, because it is plain only while the Java method runs.
    // Reading it after printDefaultsBackupFile returns would show the scrambled bytes again.
    JniHelper::registerStandIn(kTools, "printFile", "(Ljava/lang/String;)V", [&](const std::vector<JniValue>& args) {
        printed = readFile(args.at(0).asString());
        return JniValue();
    });
    writeBytes(backupPath, scrambled("<map><int name=\"level\" value=\"7\"/></map>"));
    const std::string before = readFile(backupPath);
    manager()->printDefaultsBackupFile();
    EXPECT_EQ(printed, "<map><int name=\"level\" value=\"7\"/></map>");
    EXPECT_EQ(readFile(backupPath), before);

    // A backup that cannot be unscrambled is not printed, and not scrambled a second time.
    printed.clear();
    // The non-empty folder takes the copy's name, so unscrambling fails and the file stays
    // scrambled. One more pass after such a failure would undo the scrambling and leave the
    // player's data readable on external storage.
    fs::create_directories(EncryptionManager::sharedManager()->encryptedFilePath(backupPath) + "/x");
    manager()->printDefaultsBackupFile();
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(readFile(backupPath), before);
}

// ---- offer and restore ------------------------------------------------------------------------------

TEST_F(BackupTest, TheRestoreDialogOpensOnlyWhenActiveAndOncePerProcess) {
    ASSERT_TRUE(startServer());
    server.on(kEndpoint, LocalGameServer::Reply::json(R"({"is_restore_active":false,"level":7,"balance":1,)"
                                                      R"("gems":2,"black_diamonds":3})"));
    BackupManager* m = resetPlayer();
    m->checkIfDataReset();
    ASSERT_TRUE(waitForReplies(1));
    // An inactive restore still counts as a good reply: the data is kept and no retry follows.
    // Only the dialog is held back, and this does not use up its single showing, as the next reply
    // opens it.
    EXPECT_TRUE(BackupService::Instance()->didGetDataFromServer());
    EXPECT_EQ(javaCalls(kTools, "showUserDataRestoreDialog"), 0u);

    server.on(kEndpoint, LocalGameServer::Reply::json(kValidReply));
    m->checkIfDataReset();
    ASSERT_TRUE(waitForReplies(2));
    m->checkIfDataReset();
    ASSERT_TRUE(waitForReplies(3));
    EXPECT_EQ(postCount(BackupService::kGotDataEvent), 3u);
    EXPECT_EQ(javaCalls(kTools, "showUserDataRestoreDialog"), 1u);
    EXPECT_TRUE(m->wasRestoreDialogShown());
}

// Adds a real backup to the fixture, made through the manager from a filled store. The restore
// replaces the live store with it, so a made-up text like the one in resetPlayer would not do
// here.
class RestoreTest : public BackupTest {
protected:
    // A level-7 player with 5000 coins backed up, then wiped back to a fresh store.
    void backUpAndWipe() {
        g_nLevel = 7;
        AppSettings::setLevel(7);
        AppSettings::setBalance(5000.0);
        AppSettings::setGems(40);
        manager()->backupUserData("purchase_from_store", true);
        backupBefore = readFile(backupPath);
        ASSERT_FALSE(backupBefore.empty());
        qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
        // The fresh values are unlike the backed-up ones, so each shows which side it came from.
        // The level of 1, below the 7 just recorded, makes the reset check ask the server.
        // written_after_backup is a marker: it can disappear only if the whole store is replaced,
        // not if single values are written over it.
        store->setDoubleForKey("balance", 10000.0);
        store->setIntegerForKey("level", 1);
        store->setStringForKey("gems", "0");
        store->setStringForKey("written_after_backup", "yes");
        store->flush();
        // The running values are wiped along with the stored ones. Otherwise level 7 and 5000
        // coins would still be in memory, and the checks after a restore would pass without any
        // reload.
        g_nLevel = 1;
        Wallet::putBalance(10000.0, "test");
    }

    // The server's answer, then the player confirms the dialog.
    void confirmWithReply(const std::string& reply) {
        // The reply must have is_restore_active set, or the dialog count fails. A failed ASSERT
        // leaves this helper but not the test that called it, so the checks after the call still
        // run and may fail as well.
        ASSERT_TRUE(startServer());
        server.on(kEndpoint, LocalGameServer::Reply::json(reply));
        manager()->checkIfDataReset();
        ASSERT_TRUE(waitForReplies(1));
        ASSERT_EQ(javaCalls(kTools, "showUserDataRestoreDialog"), 1u);
        manager()->restoreUserData();
    }

    std::string restoreRecord() const {
        return qx::KeyValueStore::getInstance()->getStringForKey("restoreFromBackupDic");
    }

    std::string backupBefore;
};

TEST_F(RestoreTest, RestoringFromTheClientBringsBackTheBackedUpStore) {
    backUpAndWipe();
    confirmWithReply(kValidReply);

    EXPECT_TRUE(isSqliteFile(backupSeenByRestore)) << "the Java half got a scrambled backup";
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // 5000.0 is the backed-up balance; the wiped store had 10000 and the server offered 5000.5.
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("balance", -1.0), 5000.0);
    EXPECT_FALSE(store->keyExists("written_after_backup"));
    EXPECT_DOUBLE_EQ(g_rMyBalance, 5000.0);
    EXPECT_EQ(g_nLevel, 7);
    EXPECT_EQ(g_rMyGems, 40);
    EXPECT_EQ(AppSettings::getLevel(), 7);
    EXPECT_EQ(readFile(backupPath), backupBefore) << "the backup is scrambled again";
    EXPECT_EQ(javaCalls(kBackupClass, "restoreCollectionsAndChallenges"), 1u);
    EXPECT_EQ(javaCalls(kTools, "restartApplication"), 1u);

    // The record survives a reopen of the store (it was written into the restored file, after the reload).
    const std::string path = store->getFilePath();
    // Closing and opening again makes the next read come from the file and not from values held in
    // memory. A record written before the restored file was put in place would have been lost with
    // the old store.
    store->close();
    ASSERT_TRUE(store->open(path));
    qx::Dictionary* record = qx::JsonConverter::parseDictionary(restoreRecord());
    ASSERT_NE(record, nullptr) << restoreRecord();
    EXPECT_EQ(qx::JsonConverter::toJson(record, false),
              R"({"didLaunchAfterRestore":true,"restoreSource":"Restoring from Client"})");
}

// The whole road of a reset player: backed up at level 7, wiped, a first reply without a wallet value, the
// retry 6 s later with a good one, the dialog, the confirmation, the store back and the game restarted.
TEST_F(RestoreTest, AResetPlayerIsRestoredAfterARetry) {
    backUpAndWipe();
    ASSERT_TRUE(startServer());
    server.on(kEndpoint, LocalGameServer::Reply::json(R"({"is_restore_active":true,"level":7,"balance":1})"));
    manager()->checkIfDataReset();
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(javaCalls(kTools, "showUserDataRestoreDialog"), 0u);
    EXPECT_EQ(server.requestsTo(kEndpoint).at(0).field("level"), "7");

    server.on(kEndpoint, LocalGameServer::Reply::json(kValidReply));
    advanceSeconds(6.5, 0.5f);
    ASSERT_TRUE(waitForReplies(2));
    ASSERT_EQ(javaCalls(kTools, "showUserDataRestoreDialog"), 1u);
    manager()->restoreUserData();

    EXPECT_EQ(AppSettings::getLevel(), 7);
    // The second reply opened the dialog but its wallet of 5000.5 is not used, since
    // should_restore_from_server is false there. The backup's 5000.0 is what comes back.
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 5000.0);
    EXPECT_EQ(AppSettings::getGems(), 40);
    EXPECT_EQ(g_nLevel, 7);
    EXPECT_EQ(javaCalls(kTools, "restartApplication"), 1u);
    EXPECT_EQ(readFile(backupPath), backupBefore);
    EXPECT_NE(restoreRecord().find("Restoring from Client"), std::string::npos);
}

TEST_F(RestoreTest, RestoringFromTheServerTakesItsWallet) {
    backUpAndWipe();
    // Every wallet value differs from the backup's level 7, 5000 coins and 40 gems, so the checks
    // cannot pass on the backup's data. Gems and black diamonds are above the 32-bit range, which
    // carries the check for cut values through to the stored settings.
    confirmWithReply(R"({"is_restore_active":true,"level":9,"balance":777.5,"gems":6000000000,)"
                     R"("black_diamonds":5000000000,"should_restore_from_server":true})");

    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 777.5);
    EXPECT_EQ(AppSettings::getLevel(), 9);
    EXPECT_EQ(AppSettings::getGems(), 6000000000LL);
    EXPECT_EQ(AppSettings::getBlackDiamonds(), 5000000000LL);
    EXPECT_EQ(g_rMyBlackDiamonds, 5000000000LL);
    EXPECT_NE(restoreRecord().find("Restoring from Server"), std::string::npos);
}

TEST_F(RestoreTest, AFailedRestoreLeavesThePreferencesAndAUsableBackup) {
    backUpAndWipe();
    restoreWorks = false;
    confirmWithReply(kValidReply);

    // The marker is still there, so the store was not replaced. The backup was unscrambled for the
    // attempt and has to be scrambled again after the failure too, or the next restore would
    // scramble it and hand unreadable bytes to the Java half.
    EXPECT_TRUE(qx::KeyValueStore::getInstance()->keyExists("written_after_backup"));
    EXPECT_EQ(AppSettings::getLevel(), 1);
    EXPECT_EQ(readFile(backupPath), backupBefore);
    EXPECT_TRUE(logged("BACKUP_MANAGER_FAILED_TO_RESTORE_DATA (message: Failed to restore preferences file)"));
    EXPECT_EQ(javaCalls(kTools, "restartApplication"), 0u);

    // Unscrambling fails (the copy's name is taken): the scrambled backup never reaches the store.
    restoreWorks = true;
    // restoreWorks is true again, so a call to the Java restore would fill backupSeenByRestore.
    // That it stays empty proves the restore stopped before that call; the earlier failed attempt
    // returned without recording anything.
    fs::create_directories(EncryptionManager::sharedManager()->encryptedFilePath(backupPath) + "/x");
    manager()->restoreUserData();
    EXPECT_TRUE(backupSeenByRestore.empty());
    EXPECT_EQ(readFile(backupPath), backupBefore);
    EXPECT_EQ(AppSettings::getLevel(), 1);
}

}  // namespace
