#pragma once
// Asks the game server ("restoreuserdata.php") whether the player data may be restored and with which
// wallet. A valid reply is stored (and then kept for the process) and announced with
// "BACKUP_SERVICE_GOT_DATA". A reply that is not 200, does not parse, is not a dictionary, lacks one of
// level, balance, gems and black diamonds or holds one out of range (a level below 1, an amount outside the
// wallet's range; logged with its key) schedules a retry: after 6 s, then twice as long each time, at
// most ten per process; a retry reports the failure and posts "BACKUP_SERVICE_FAILED_TO_GET_DATA", on
// which the backup manager runs its reset check again. An empty JSON array ends the attempt silently.
//
// Created on first use and kept for the life of the process; everything runs on the rendering thread.

#include <cstdint>

#include "base/Ref.h"

class BackupService : public qx::Ref {
public:
    static constexpr const char* kRequestTag = "BACKUP_SERVICE_REQUEST_TAG";
    static constexpr const char* kGotDataEvent = "BACKUP_SERVICE_GOT_DATA";
    static constexpr const char* kFailedToGetDataEvent = "BACKUP_SERVICE_FAILED_TO_GET_DATA";
    static constexpr int kMaxRetries = 10;

    static BackupService* Instance();
    // Forgets the instance and its pending retry (tests: every process starts with a fresh service).
    static void purgeInstance();

    // The common parameters with "level" replaced by the level recorded with the backup.
    void pollServerForDataRestore();
    void responseForDataRestore(qx::Ref* reply);
    void onFailedToGetRespsonseForDataRestore(float dt = 0.f);

    int getLevelFromServer() const { return levelFromServer; }
    double getBalanceFromServer() const { return balanceFromServer; }
    int64_t getGemsFromServer() const { return gemsFromServer; }
    int64_t getBlackDiamondsFromServer() const { return blackDiamondsFromServer; }
    bool shouldRestoreFromServer() const { return shouldRestoreFromServerFlag; }
    bool didGetDataFromServer() const { return gotData; }
    bool getIsRestoreActive() const { return restoreActive; }
    float getRetryDelay() const { return retryDelay; }
    int getRetryCount() const { return retryCount; }

    ~BackupService() override;

private:
    BackupService() = default;
    void scheduleRetry();

    int levelFromServer = 0;
    double balanceFromServer = 0.0;
    int64_t gemsFromServer = 0;
    int64_t blackDiamondsFromServer = 0;
    bool shouldRestoreFromServerFlag = false;
    bool gotData = false;
    bool restoreActive = false;
    float retryDelay = 3.f;
    int retryCount = 0;
};
