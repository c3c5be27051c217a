#include "data/BackupManager.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/AdsAndSyncGlobals.h"
#include "data/AppSettings.h"
#include "data/BackupService.h"
#include "data/DeviceBridge.h"
#include "data/Dictionary.h"
#include "data/EncryptionManager.h"
#include "data/EventReports.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/SyncCounters.h"
#include "platform/jni/JniHelper.h"

using qx::JniHelper;

namespace {

BackupManager* s_shared = nullptr;

constexpr const char* kToolsClass = "com/kestrova/quorvex/utils/Tools";
constexpr const char* kInternetOnEvent = "INTERNET_ON_EVENT";
constexpr const char* kRestoreRecordKey = "restoreFromBackupDic";
// Above this level a player with a lower stored level than the backup's is taken for a real player, not
// a reset one.
constexpr int kMaxLevelForResetCheck = 20;

}  // namespace

BackupManager* BackupManager::sharedManager() {
    if (s_shared) return s_shared;
    auto* manager = new BackupManager();
    if (!manager->init()) {
        SmartLogger::log("BackupManager::sharedManager - cannot initialise (no backup or preferences path)");
        manager->release();
        return nullptr;
    }
    s_shared = manager;
    return s_shared;
}

void BackupManager::purgeSharedManager() {
    if (s_shared) s_shared->release();
}

BackupManager::~BackupManager() {
    qx::NotificationCenter::getInstance()->removeAllObservers(this);
    if (encryption) encryption->release();
    if (service) service->release();
    if (s_shared == this) s_shared = nullptr;
}

bool BackupManager::init() {
    restoreDialogShown = false;
    externalStorageAccessible = false;
    isExternalStorageAccessible();
    // Kept for the manager's life, even when a test drops the shared instances.
    encryption = EncryptionManager::sharedManager();
    encryption->retain();
    service = BackupService::Instance();
    service->retain();
    backupFilePath = DeviceBridge::getExtStorageDefaultsBackupFilePath();
    preferencesFilePath = DeviceBridge::getSharedPreferencesFilePath();
    getLevelFromBackup();
    waitingForInternet = false;
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(BackupManager::onGotServerResponse), BackupService::kGotDataEvent);
    center->addObserver(this, notification_selector(BackupManager::checkIfDataReset),
                        BackupService::kFailedToGetDataEvent);
    return encryption && service && !backupFilePath.empty() && !preferencesFilePath.empty();
}

// ---- Java half --------------------------------------------------------------------------------------

bool BackupManager::isExternalStorageAccessible() {
    externalStorageAccessible = JniHelper::callStaticBooleanMethod(kJavaClass, "isExternalStorageAccessible", "()Z");
    return externalStorageAccessible;
}

int32_t BackupManager::getLevelFromBackup() {
    levelInBackup = -1;
    if (isExternalStorageAccessible()) {
        const int32_t level = JniHelper::callStaticIntMethod(kJavaClass, "getLevelFromBackup", "()I");
        if (!JniHelper::lastCallFailed()) levelInBackup = level;
    }
    return levelInBackup;
}

bool BackupManager::saveLevelToBackup() {
    const bool saved = JniHelper::callStaticBooleanMethod(kJavaClass, "saveLevelToBackup", "(I)Z", g_nLevel);
    if (saved) levelInBackup = g_nLevel;
    return saved;
}

void BackupManager::backupCollectionsAndChallenges() {
    JniHelper::callStaticVoidMethod(kJavaClass, "backupCollectionsAndChallenges", "()V");
}

void BackupManager::restoreCollectionsAndChallenges() {
    JniHelper::callStaticVoidMethod(kJavaClass, "restoreCollectionsAndChallenges", "()V");
}

bool BackupManager::restoreDefaultsJNI() {
    return JniHelper::callStaticBooleanMethod(kToolsClass, "restoreUserPrefs", "()Z");
}

// ---- files ------------------------------------------------------------------------------------------

bool BackupManager::isFileExist(const std::string& path) {
    return !path.empty() && qx::FileUtils::getInstance()->isFileExist(path);
}

bool BackupManager::hasBackup() {
    return isFileExist(backupFilePath);
}

BackupManager::BackupStep BackupManager::makeBackupFile(bool storeComplete, const std::string& preferences,
                                                        const std::string& backup, EncryptionManager* scrambler) {
    // The new backup is made beside the old one and renamed over it only once it is complete and
    // scrambled: a failed copy or scramble leaves the previous backup whole.
    const std::string fresh = backup + ".tmp";
    // A store that cannot write its file (it runs from memory) would back up a stale or broken file over
    // a good backup.
    if (!storeComplete) return BackupStep::STORE_INCOMPLETE;
    if (!DeviceBridge::copyFile(preferences, fresh)) {
        ::unlink(fresh.c_str());
        return BackupStep::COPY_FAILED;
    }
    if (!scrambler->encryptDecryptAndCleanup(fresh)) {
        ::unlink(fresh.c_str());
        return BackupStep::SCRAMBLE_FAILED;
    }
    if (std::rename(fresh.c_str(), backup.c_str()) != 0) {
        ::unlink(fresh.c_str());
        return BackupStep::REPLACE_FAILED;
    }
    return BackupStep::DONE;
}

void BackupManager::finishBackup(const std::string& source, bool report, BackupStep step) {
    switch (step) {
        case BackupStep::STORE_INCOMPLETE:
            SmartLogger::log("BackupManager::backupUserData - the store's file is not complete");
            reportEvent("BACKUP_MANAGER_FAILED_TO_BACKUP_DATA", "message", "Failed to copy backup file");
            return;
        case BackupStep::COPY_FAILED:
            reportEvent("BACKUP_MANAGER_FAILED_TO_BACKUP_DATA", "message", "Failed to copy backup file");
            return;
        default:
            break;
    }
    backupCollectionsAndChallenges();
    if (step == BackupStep::SCRAMBLE_FAILED) {
        reportEvent("BACKUP_MANAGER_FAILED_TO_BACKUP_DATA", "message", "Failed to scramble backup file");
        return;
    }
    if (step == BackupStep::REPLACE_FAILED) {
        reportEvent("BACKUP_MANAGER_FAILED_TO_BACKUP_DATA", "message", "Failed to replace backup file");
        return;
    }
    if (saveLevelToBackup()) {
        if (report) reportEvent("BACKUP_MANAGER_BACKUP_DATA", "source", source);
        SmartLogger::log("BackupManager::backupUserData - data backed up without errors");
        return;
    }
    reportEvent("BACKUP_MANAGER_FAILED_TO_BACKUP_DATA", "message", "Failed to copy level backup file");
}

void BackupManager::printDefaultsBackupFile() {
    // Only a file that was unscrambled is scrambled again: a second pass over a file the first pass left
    // alone would unscramble it.
    if (!encryption->encryptDecryptAndCleanup(backupFilePath)) return;
    DeviceBridge::printFile(backupFilePath);
    encryption->encryptDecryptAndCleanup(backupFilePath);
}

size_t BackupManager::fillDamagedStore() {
    if (!hasBackup()) return 0;
    std::ifstream in(backupFilePath, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return 0;
    // The scramble undoes itself. The plain copy is read once and removed: written without a sync.
    encryption->scramble(bytes);
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    const std::string plain = store->getFilePath() + ".backup-read";
    size_t taken = 0;
    {
        std::ofstream out(plain, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (out) taken = store->takeFromCopy(plain);
    }
    ::unlink(plain.c_str());
    SmartLogger::log("BackupManager::fillDamagedStore - %zu keys the damaged store lost taken from the backup", taken);
    return taken;
}

// ---- backup -----------------------------------------------------------------------------------------

bool BackupManager::isEligibleForBackup() {
    if (!isExternalStorageAccessible() || g_bIsDuringFacebookSync) return false;
    const bool eligible = g_nLevel >= levelInBackup;
    SmartLogger::log(eligible ? "BackupManager::isEligibleForBackup - user is eligible for backup!"
                              : "BackupManager::isEligibleForBackup - user is NOT eligible for backup!");
    return eligible;
}

void BackupManager::backupUserData(const std::string& source, bool report) {
    if (!isEligibleForBackup()) return;
    SmartLogger::log("BackupManager::backupUserData - backing up user data (%s)", source.c_str());
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    const std::string preferences = preferencesFilePath;
    const std::string backup = backupFilePath;
    EncryptionManager* scrambler = encryption;
    if (!qx::SyncCounters::isGameThread()) {
        // The copy is taken from a checkpointed file that no background checkpoint writes meanwhile.
        store->pauseBackgroundCheckpoints();
        const bool complete = store->checkpointNow();
        const BackupStep step = makeBackupFile(complete, preferences, backup, scrambler);
        store->resumeBackgroundCheckpoints();
        finishBackup(source, report, step);
        return;
    }
    // On the game thread the checkpoint, the copy and the scramble (all of which sync the disk) run on
    // the store's writer, which holds its checkpoints off during the job; the Java half's level record and
    // the reports come back to the game thread.
    retain();
    scrambler->retain();
    store->runWithCompleteFile([this, source, report, preferences, backup, scrambler](bool complete) {
        const BackupStep step = makeBackupFile(complete, preferences, backup, scrambler);
        qx::Director::getInstance()->getScheduler()->runOnGameThread([this, source, report, step, scrambler] {
            finishBackup(source, report, step);
            scrambler->release();
            release();
        });
    });
}

// ---- reset check and restore --------------------------------------------------------------------------

void BackupManager::checkIfDataReset(qx::Ref*) {
    const int level = AppSettings::getLevel();
    SmartLogger::log("BackupManager::checkIfDataReset - stored level %d, level in backup %d", level, levelInBackup);
    if (level > kMaxLevelForResetCheck) return;
    if (!hasBackup() || level >= levelInBackup) return;
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    if (DeviceBridge::isConnectedToInternet()) {
        service->pollServerForDataRestore();
        // The mark stays: the subscription is made at most once per process.
        if (waitingForInternet) center->removeObserver(this, kInternetOnEvent);
        return;
    }
    DeviceBridge::displayMessage(
        "We've encountered an issue with your Quorvex data.\nPlease connect to the Internet so we can restore it.",
        "Oops!");
    if (!waitingForInternet) {
        waitingForInternet = true;
        center->addObserver(this, notification_selector(BackupManager::checkIfDataReset), kInternetOnEvent);
    }
}

void BackupManager::onGotServerResponse(qx::Ref*) {
    if (!service->getIsRestoreActive() || restoreDialogShown) return;
    restoreDialogShown = true;
    SmartLogger::log("BackupManager::onGotServerResponse - offering the restore");
    DeviceBridge::showUserDataRestoreDialog();
}

bool BackupManager::shouldRestoreDataFromServer() {
    return service->didGetDataFromServer() && service->shouldRestoreFromServer();
}

void BackupManager::restoreUserData() {
    if (!isExternalStorageAccessible()) return;
    if (!hasBackup()) return;
    SmartLogger::log("BackupManager::restoreUserData - restoring from the backup");
    // A backup still being made on the store's writer would be renamed over the file being restored. The
    // restore is the player's choice and ends in a restart: it may wait for that.
    qx::KeyValueStore::getInstance()->waitUntilWritten();
    // A backup that is still scrambled must never become the store's file.
    if (!encryption->encryptDecryptAndCleanup(backupFilePath)) {
        reportEvent("BACKUP_MANAGER_FAILED_TO_RESTORE_DATA", "message", "Failed to unscramble backup file");
        return;
    }
    if (!restoreDefaultsJNI()) {
        reportEvent("BACKUP_MANAGER_FAILED_TO_RESTORE_DATA", "message", "Failed to restore preferences file");
        encryption->encryptDecryptAndCleanup(backupFilePath);
        return;
    }
    // The file under the store was replaced: read it before anything is written, or the old values
    // (queued writes, the WAL) would be written over it.
    if (!qx::KeyValueStore::getInstance()->reload()) {
        SmartLogger::log("BackupManager::restoreUserData - the restored file cannot be read");
    }
    saveSourceParamForReportRestoreData();
    restoreCollectionsAndChallenges();
    encryption->encryptDecryptAndCleanup(backupFilePath);
    loadUserDataAfterRestore();
    DeviceBridge::restartApplication();
}

void BackupManager::saveSourceParamForReportRestoreData() {
    qx::Dictionary* record = qx::Dictionary::create();
    record->setObject(qx::Bool::create(true), "didLaunchAfterRestore");
    record->setObject(
        qx::String::create(shouldRestoreDataFromServer() ? "Restoring from Server" : "Restoring from Client"),
        "restoreSource");
    AppSettings::setDictionaryForKey(kRestoreRecordKey, record);
}

void BackupManager::loadUserDataAfterRestore() {
    static const char* const kSource = "BackupManager::loadUserDataAfterRestore restore";
    if (shouldRestoreDataFromServer()) {
        Wallet::putBalance(service->getBalanceFromServer(), kSource);
        g_nLevel = service->getLevelFromServer();
        Wallet::putGems(service->getGemsFromServer(), kSource);
        Wallet::putBlackDiamonds(service->getBlackDiamondsFromServer(), kSource);
    } else {
        Wallet::putBalance(AppSettings::getBalance(), kSource);
        g_nLevel = AppSettings::getLevel();
        Wallet::putGems(AppSettings::getGems(), kSource);
        Wallet::putBlackDiamonds(AppSettings::getBlackDiamonds(), kSource);
    }
    AppSettings::setLevel(g_nLevel);
    SmartLogger::log("BackupManager::loadUserDataAfterRestore - level %d restored", g_nLevel);
}

void BackupManager::reportEvent(const char* eventTag, const char* key, const std::string& value) {
    SmartLogger::log("BackupManager - %s (%s: %s)", eventTag, key, value.c_str());
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(value), key);
    EventReports::get().reportQXEvent(eventTag, parameters);
}
