// The host stands in for every Java method the game calls, and its external storage is a folder beside the
// data folder: the backup manager initialises, a backup is made there with its level, and a restore brings
// the backed-up store back. Paths outside the game's two folders are refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DeviceStorageStandIn.h"
#include "HostOptions.h"
#include "JavaHalfStandIns.h"
#include "data/AppSettings.h"
#include "data/BackupManager.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "social/Appirater.h"
#include "social/ChartboostManager.h"
#include "social/FacebookAudienceManager.h"
#include "social/ImageCapturer.h"
#include "store/StoreLayer.h"
#include "support/GameTest.h"

namespace {

namespace fs = std::filesystem;
using qx::JniHelper;
using qx::JniValue;

class JavaHalfStorageTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        TaskManager::getTaskManager();
        BackupManager::purgeSharedManager();
        // A global that outlives a test, so a value left by an earlier one is cleared here.
        g_bIsDuringFacebookSync = false;
        host::HostOptions options;
        options.dataDir = writablePath();
        host::registerJavaHalfStandIns(options);
        // Needs the writable path, so it comes after the base SetUp.
        external = host::externalStorageFolder(writablePath());
    }
    void TearDown() override {
        BackupManager::purgeSharedManager();
        TaskManager::purgeTaskManager();
        std::error_code error;
        // The folder lies beside the data folder, not in it, so it is removed separately. The
        // error_code overload keeps a failed removal from throwing, and a test that never made the
        // folder is no error.
        fs::remove_all(external, error);
        GameTest::TearDown();
    }

    // Has no trailing slash, while writablePath() ends in one: file names are added as external +
    // "/name" but writablePath() + "name".
    std::string external;
};

TEST_F(JavaHalfStorageTest, EveryJavaMethodTheGameCallsHasAStandIn) {
    const std::string tools = "com/kestrova/quorvex/utils/Tools";
    const std::string ids = "com/kestrova/quorvex/utils/UUIDManager";
    const std::string amazon = "com/kestrova/quorvex/QuorvexAmazonActivity";
    const std::string social = "com/kestrova/quorvex/utils/FacebookManager";
    const std::string push = "com/kestrova/quorvex/utils/OneSignalManager";
    // Written with dots where the other class names here use slashes; the lookup gets it in just
    // this form.
    const std::string statistics = "com.util.StatisticsManager";
    const std::string backup = BackupManager::kJavaClass;
    // JNI descriptors shared by many rows: no arguments and a String result here, then one, two
    // and three String arguments with no result.
    const char* text = "()Ljava/lang/String;";
    const char* one = "(Ljava/lang/String;)V";
    const char* two = "(Ljava/lang/String;Ljava/lang/String;)V";
    const char* three = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    struct Method {
        std::string cls;
        const char* name;
        const char* signature;
    };
    // The table is kept by hand and the loop checks nothing beyond it, so a new Java call needs a
    // new row. Names and signatures that the game's classes publish as constants are taken from
    // there, so those rows follow a change by themselves.
    const Method methods[] = {
        {tools, "isConnectedToInternet", "()Z"},
        {tools, "getVersionName", text},
        {tools, "getVersionCode", "()I"},
        {tools, "getPlatform", text},
        {tools, "getOsVersion", text},
        {tools, "getDeviceModel", text},
        {tools, "getFreeSpace", "()J"},
        {tools, "isLowMemory", "()Z"},
        {tools, "showAvailableMemory", "()V"},
        {tools, "deleteRecursive", one},
        {tools, "displayMessage", two},
        {tools, "showToast", one},
        {tools, "showBackDialog", "()V"},
        {tools, "showExitTournamentDialog", "()V"},
        {tools, "dismissExitTournamentDialog", "()V"},
        {tools, "showPrivacyPolicyScreen", "()V"},
        {tools, "showUpdateAvailableDialog", two},
        {tools, "showEmailDialog", "(I)V"},
        {tools, "showUserDataRestoreDialog", "()V"},
        {tools, "showEditTextServerIPDialog", two},
        {tools, "showEditTextSearchStageDialog", two},
        {tools, "showEditTextDebugSetPlayerDataDialog", two},
        {tools, "restartApplication", "()V"},
        {tools, "endApplication", "()V"},
        {tools, "showFeedbackScreen", three},
        {tools, "showVipFeedbackScreen", three},
        {tools, "programNotification", "(I)V"},
        {tools, "setBadgeNumber", "(I)V"},
        {tools, "incrementBadgeNumber", "()V"},
        {tools, "decrementBadgeNumber", "()V"},
        {tools, "getBadgeCount", "()I"},
        {tools, StoreLayer::kPurchaseMethod, StoreLayer::kPurchaseSignature},
        {tools, "unzip",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
         "Ljava/lang/String;Ljava/lang/String;)V"},
        {tools, "getSharedPreferencesFilePath", text},
        {tools, "getExtStorageDefaultsBackupFilePath", text},
        {tools, "getExtStorageDefaultsBackupFolderPath", text},
        {tools, "copyFile", "(Ljava/lang/String;Ljava/lang/String;)Z"},
        {tools, "printFile", one},
        {tools, "createFullDirectory", one},
        {tools, "restoreUserPrefs", "()Z"},
        {tools, "openPlayStore", "()V"},
        {tools, "openURLDefaultBrowser", one},
        {tools, "sendAppsFlyerPurchaseEvent", one},
        {ids, "getDeviceIdentifier", text},
        {ids, "getInstallIdentifier", text},
        {amazon, "purchaseFulfilled", one},
        {amazon, "onPurchaseUpdatesResponseAfterFinishLaunching", "()V"},
        {backup, "isExternalStorageAccessible", "()Z"},
        {backup, "getLevelFromBackup", "()I"},
        {backup, "saveLevelToBackup", "(I)Z"},
        {backup, "backupCollectionsAndChallenges", "()V"},
        {backup, "restoreCollectionsAndChallenges", "()V"},
        {social, "isUserConnected", "()Z"},
        {social, "isUserPublishConnected", "()Z"},
        {social, "getAccessToken", text},
        {social, "loginFB", "()V"},
        {social, "logoutFB", "()V"},
        {social, "postImage", one},
        {social, "reportEventFB", one},
        {social, "reportEventFB", two},
        {social, "reportPurchaseFB", two},
        {push, "sendTag", two},
        {push, "setSubscription", "(Z)V"},
        {ImageCapturer::kImageSaverClass, ImageCapturer::kImageSaverMethod, ImageCapturer::kImageSaverSignature},
        {Appirater::kJavaClass, Appirater::kJavaMethod, Appirater::kJavaSignature},
        {statistics, "nativeApplicationDidFinishLaunching", "()V"},
        {statistics, "nativeOnUserAuthorized", one},
        {statistics, "nativeLogTutorialStepEvent", "(I)V"},
        {ChartboostManager::kClassName, "cacheInterstitial", one},
        {ChartboostManager::kClassName, "hasInterstitial", "(Ljava/lang/String;)Z"},
        {FacebookAudienceManager::kClassName, "showRewardedVideo", one},
        {FacebookAudienceManager::kClassName, "hasRewardedVideo", "(Ljava/lang/String;)Z"},
    };
    for (const Method& m : methods) {
        EXPECT_TRUE(JniHelper::hasStandIn(m.cls, m.name, m.signature)) << m.cls << "." << m.name << " " << m.signature;
    }
}

TEST_F(JavaHalfStorageTest, TheBackupIsMadeBesideTheDataFolderAndRestored) {
    // The first parent_path only strips the trailing slash: for a data folder "/tmp/t/data/" it
    // gives "/tmp/t/data", the second gives "/tmp/t", which must also be the external folder's
    // parent.
    EXPECT_EQ(fs::path(external).parent_path(), fs::path(writablePath()).parent_path().parent_path());
    BackupManager* manager = BackupManager::sharedManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getBackupFilePath(), external + "/UserDefault.backup");
    EXPECT_EQ(manager->getPreferencesFilePath(), qx::KeyValueStore::getInstance()->getFilePath());
    // A device without a backup records no level.
    EXPECT_EQ(manager->getLevelFromBackup(), 0);

    // The level is set both in the running game and in the settings; the backup, which recorded 0
    // until now, must then report 12.
    g_nLevel = 12;
    AppSettings::setLevel(12);
    // A marker value: it is flushed before the backup so that the copied store holds it, and its
    // return later proves the restore.
    qx::KeyValueStore::getInstance()->setStringForKey("kept", "as backed up");
    qx::KeyValueStore::getInstance()->flush();
    // Collections files go into a subfolder of the backup, apart from the store, so this one
    // follows the second path through both backup and restore.
    writeFile("adventureModeProgressData.plist", "<plist/>");
    manager->backupUserData("test", true);
    // On the game thread the copy is the store writer's, and the level record comes back at a later frame.
    qx::KeyValueStore::getInstance()->waitUntilWritten();
    runFrames(2);
    EXPECT_TRUE(logged("BackupManager::backupUserData - data backed up without errors"));
    EXPECT_TRUE(fs::is_regular_file(external + "/UserDefault.backup"));
    EXPECT_TRUE(fs::is_regular_file(external + "/collections-and-challenges/adventureModeProgressData.plist"));
    EXPECT_EQ(manager->getLevelFromBackup(), 12);

    // The player's data is lost; the restore brings the backed-up store back.
    qx::KeyValueStore::getInstance()->setStringForKey("kept", "changed since");
    // Without this change, and the removal of the plist after it, the checks below would pass even
    // if the restore did nothing.
    qx::KeyValueStore::getInstance()->flush();
    fs::remove(writablePath() + "adventureModeProgressData.plist");
    // No frame is run after this call: the restore must be complete when it returns.
    manager->restoreUserData();
    EXPECT_TRUE(logged("[java half] restoreUserPrefs: restored"));
    // Read through the live store, not from the file, so the restore must also replace the values
    // held in memory. A lost key would give "" and fail.
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getStringForKey("kept", ""), "as backed up");
    EXPECT_TRUE(fs::is_regular_file(writablePath() + "adventureModeProgressData.plist"));
}

TEST_F(JavaHalfStorageTest, PathsOutsideTheGamesFoldersAreRefused) {
    // With the data folder at "/tmp/t/data/" this is "/tmp/t/elsewhere.txt", beside both allowed
    // folders but in neither.
    const std::string outside = fs::path(writablePath()).parent_path().parent_path().string() + "/elsewhere.txt";
    writeFile("inside.txt", "inside");
    const char* copy = "(Ljava/lang/String;Ljava/lang/String;)Z";
    const std::string tools = "com/kestrova/quorvex/utils/Tools";
    struct Case {
        std::string from, to;
        bool copied;
    };
    // Both ends of a copy count: the first two rows stay within the two folders, the next two have
    // a bad target and the last a bad source. The "../escaped.txt" target begins with the data
    // folder's path yet resolves outside it, so comparing the start of the text would not be
    // enough.
    const Case cases[] = {
        {writablePath() + "inside.txt", writablePath() + "copy.txt", true},
        {writablePath() + "inside.txt", external + "/copy.txt", true},
        {writablePath() + "inside.txt", outside, false},
        {writablePath() + "inside.txt", writablePath() + "../escaped.txt", false},
        {"/etc/hostname", writablePath() + "stolen.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        EXPECT_EQ(JniHelper::callStaticBooleanMethod(tools, "copyFile", copy, c.from, c.to), c.copied);
    }
    // A false result alone does not show that nothing was written, so the three refused targets
    // must also be absent.
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(writablePath() + "../escaped.txt"));
    EXPECT_FALSE(fs::exists(writablePath() + "stolen.txt"));
}

}  // namespace
