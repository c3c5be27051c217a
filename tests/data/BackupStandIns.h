#pragma once
// A Java half whose backup class takes every backup, for tests of code that backs the player data up:
// the backup is a plain copy next to the writable folder's store, and the log tells which source asked.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/BackupManager.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "support/GameTest.h"

namespace backuptest {

inline void acceptBackups(const std::string& writablePath) {
    using qx::JniHelper;
    using qx::JniValue;
    const std::string tools = "com/kestrova/quorvex/utils/Tools";
    const std::string backup = BackupManager::kJavaClass;
    const std::string backupPath = writablePath + "backup.copy";
    BackupManager::purgeSharedManager();
    JniHelper::registerStandIn(
        tools, "getSharedPreferencesFilePath", "()Ljava/lang/String;",
        [](const std::vector<JniValue>&) { return JniValue(qx::KeyValueStore::getInstance()->getFilePath()); });
    JniHelper::registerStandIn(tools, "getExtStorageDefaultsBackupFilePath", "()Ljava/lang/String;",
                               [backupPath](const std::vector<JniValue>&) { return JniValue(backupPath); });
    JniHelper::registerStandIn(tools, "copyFile", "(Ljava/lang/String;Ljava/lang/String;)Z",
                               [](const std::vector<JniValue>& args) {
                                   std::error_code ec;
                                   std::filesystem::copy_file(args.at(0).asString(), args.at(1).asString(),
                                                              std::filesystem::copy_options::overwrite_existing, ec);
                                   return JniValue(!ec);
                               });
    JniHelper::registerStandIn(backup, "isExternalStorageAccessible", "()Z",
                               [](const std::vector<JniValue>&) { return JniValue(true); });
    JniHelper::registerStandIn(backup, "getLevelFromBackup", "()I",
                               [](const std::vector<JniValue>&) { return JniValue(1); });
    JniHelper::registerStandIn(backup, "saveLevelToBackup", "(I)Z",
                               [](const std::vector<JniValue>&) { return JniValue(true); });
}

// The log line of a backup taken for this source.
inline std::string backupLine(const std::string& source) {
    return "BackupManager::backupUserData - backing up user data (" + source + ")";
}

// A player at level 1, outside a social-network sync, whose backups the Java half takes.
class BackedUpTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        g_nLevel = 1;
        g_bIsDuringFacebookSync = false;
        acceptBackups(writablePath());
    }
    void TearDown() override {
        BackupManager::purgeSharedManager();
        GameTest::TearDown();
    }

    qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
    static std::string fileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

}  // namespace backuptest
