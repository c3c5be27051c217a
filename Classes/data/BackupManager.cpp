#include "data/BackupManager.h"

#include "net/SmartLogger.h"

BackupManager* BackupManager::sharedManager() {
    static BackupManager* instance = [] {
        SmartLogger::log("BackupManager::sharedManager - created");
        return new BackupManager();
    }();
    return instance;
}

void BackupManager::checkIfDataReset() {
    SmartLogger::log("BackupManager::checkIfDataReset - no backup kept yet");
}

void BackupManager::backupUserData(const std::string& reason, bool report) {
    (void)report;
    SmartLogger::log("BackupManager::backupUserData - %s (no backup kept yet)", reason.c_str());
}
