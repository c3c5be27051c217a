// The level-up and the player-data backup sync nothing and checkpoint nothing on the game thread: the
// defaults backup is written by the background file writer, and the store's checkpoint, the copy and the
// scramble of the backup run on the store's writer; what they leave on disk is the same.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/BackupManager.h"
#include "data/EncryptionManager.h"
#include "data/Wallet.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/KeyValueStore.h"
#include "platform/SyncCounters.h"
#include "platform/jni/JniHelper.h"
#include "stage/HandOffStage.h"

namespace {

namespace fs = std::filesystem;
using qx::JniHelper;
using qx::JniValue;
using qx::SyncCounters;

constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
constexpr const char* kBackupClass = "com/kestrova/quorvex/utils/BackupManager";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LevelUpSyncTest : public stagetest::HandOffTest {
protected:
    void SetUp() override {
        HandOffTest::SetUp();
        backupPath = writablePath() + "external/user.backup";
        fs::create_directories(writablePath() + "external");
        JniHelper::registerStandIn(
            kTools, "getSharedPreferencesFilePath", "()Ljava/lang/String;",
            [](const std::vector<JniValue>&) { return JniValue(qx::KeyValueStore::getInstance()->getFilePath()); });
        JniHelper::registerStandIn(kTools, "getExtStorageDefaultsBackupFilePath", "()Ljava/lang/String;",
                                   [this](const std::vector<JniValue>&) { return JniValue(backupPath); });
        JniHelper::registerStandIn(
            kTools, "copyFile", "(Ljava/lang/String;Ljava/lang/String;)Z", [](const std::vector<JniValue>& args) {
                std::error_code ec;
                fs::copy_file(args.at(0).asString(), args.at(1).asString(), fs::copy_options::overwrite_existing, ec);
                return JniValue(!ec);
            });
        JniHelper::registerStandIn(kBackupClass, "isExternalStorageAccessible", "()Z",
                                   [](const std::vector<JniValue>&) { return JniValue(true); });
        JniHelper::registerStandIn(kBackupClass, "getLevelFromBackup", "()I",
                                   [](const std::vector<JniValue>&) { return JniValue(1); });
        JniHelper::registerStandIn(kBackupClass, "saveLevelToBackup", "(I)Z",
                                   [this](const std::vector<JniValue>& args) {
                                       levelSaved = args.at(0).asInt();
                                       return JniValue(true);
                                   });
        BackupManager::purgeSharedManager();
        SyncCounters::setGameThread();
    }

    void TearDown() override {
        settle();
        SyncCounters::clearGameThread();
        BackupManager::purgeSharedManager();
        HandOffTest::TearDown();
    }

    // The background writers finish, and the game thread takes their results at its next frame.
    void settle() {
        qx::KeyValueStore::getInstance()->waitUntilWritten();
        qx::BackgroundFileWriter::getInstance()->waitUntilIdle();
        advance();
    }

    // The store file inside the backup, unscrambled.
    double balanceInBackup() {
        std::string bytes = readFile(backupPath);
        EncryptionManager::sharedManager()->scramble(bytes);
        const std::string plain = writablePath() + "plain.sqlite";
        std::ofstream(plain, std::ios::binary | std::ios::trunc) << bytes;
        qx::KeyValueStore copy;
        return copy.open(plain) ? copy.getDoubleForKey("balance", -1.0) : -1.0;
    }

    std::string backupPath;
    int levelSaved = -1;
};

TEST_F(LevelUpSyncTest, LevelUpSavesBothBackupsWithoutASyncOnTheGameThread) {
    Wallet::putBalance(4321.0, "test");
    AppSettings::setLevel(g_nLevel);
    const uint64_t syncs = SyncCounters::gameThreadFileSyncs();
    const uint64_t checkpoints = SyncCounters::gameThreadCheckpoints();
    stage->m_bLevelUpPending = true;
    stage->processlevelComplete();
    for (int i = 0; i < 100; ++i) AppSettings::setBalance(5000.0 + i);  // flushes go on meanwhile
    EXPECT_EQ(SyncCounters::gameThreadFileSyncs(), syncs);
    EXPECT_EQ(SyncCounters::gameThreadCheckpoints(), checkpoints);

    runFrames(3);  // the backups come two frames after the frame that handles the level-up
    settle();
    EXPECT_EQ(SyncCounters::gameThreadFileSyncs(), syncs);
    EXPECT_EQ(SyncCounters::gameThreadCheckpoints(), checkpoints);
    EXPECT_EQ(levelSaved, g_nLevel);
    EXPECT_TRUE(logged("data backed up without errors"));
    EXPECT_FALSE(fs::exists(backupPath + ".tmp"));
    // Both backups are taken two frames after the level-up's: they hold at least what was stored at it, the
    // defaults backup the balance as it stood then (the last of the writes above).
    EXPECT_GE(balanceInBackup(), 4321.0);
    const std::string defaults = readFile(AppSettings::getDefaultsBackupFilePath());
    EXPECT_NE(defaults.find("<string>5099.000000</string>"), std::string::npos) << defaults;
}

TEST_F(LevelUpSyncTest, BackupOnTheGameThreadFinishesAtALaterFrame) {
    AppSettings::setBalance(777.0);
    BackupManager* manager = BackupManager::sharedManager();
    ASSERT_NE(manager, nullptr);
    const uint64_t checkpoints = SyncCounters::gameThreadCheckpoints();
    manager->backupUserData("lobby_loaded", true);
    EXPECT_EQ(levelSaved, -1) << "the Java half hears of it once the file is made";
    settle();
    EXPECT_EQ(SyncCounters::gameThreadCheckpoints(), checkpoints);
    EXPECT_EQ(levelSaved, g_nLevel);
    EXPECT_EQ(manager->levelInBackup, g_nLevel);
    EXPECT_DOUBLE_EQ(balanceInBackup(), 777.0);
}

}  // namespace
