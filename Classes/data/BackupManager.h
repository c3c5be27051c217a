#pragma once
// The backup of the player data and its restore.
//
// The backup is a byte copy of the key-value store's file on external storage, kept scrambled
// (EncryptionManager), with the player's level recorded beside it; the Java half's backup class keeps
// both. Code that changes the wallet or progress in a way that must survive a reinstall calls
// backupUserData with a short source tag. A backup of a higher level is never overwritten by a lower
// one. The copy is taken from a checkpointed store file with the store's background checkpoints held off,
// so the file alone holds every flushed value and no background checkpoint writes it during the copy.
//
// At launch checkIfDataReset compares the stored level with the backup's: a player at level 20 or below
// whose stored level is below the backup's looks reset, and the game server is asked (BackupService)
// whether to restore. On a positive answer the Java half's restore dialog opens once per process; on
// confirmation restoreUserData puts the unscrambled backup back in place, reloads the store from it,
// reloads the wallet (from the server's values when it says so) and restarts the application.
//
// sharedManager creates and initialises the manager on first use; it gives nullptr (and tries again at
// the next call) when the Java half cannot give both file paths. Every caller checks for nullptr. A
// manager that initialised lives for the rest of the process. Everything runs on the rendering thread, except
// the making of the backup file: called on the game thread, backupUserData hands the store's checkpoint, the
// copy and the scramble to the store's writer (each syncs the disk) and finishes on the game thread at a
// later frame; elsewhere it does everything before it returns.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class BackupService;
class EncryptionManager;

class BackupManager : public qx::Ref {
public:
    static constexpr const char* kJavaClass = "com/kestrova/quorvex/utils/BackupManager";

    static BackupManager* sharedManager();
    // Forgets the manager (tests: every process starts with a fresh one).
    static void purgeSharedManager();

    // Also the handler of "BACKUP_SERVICE_FAILED_TO_GET_DATA" and, while subscribed, "INTERNET_ON_EVENT".
    void checkIfDataReset(qx::Ref* object = nullptr);
    // Handler of "BACKUP_SERVICE_GOT_DATA".
    void onGotServerResponse(qx::Ref* object = nullptr);
    void backupUserData(const std::string& source, bool report);
    bool isEligibleForBackup();
    // Run when the player confirms the restore dialog.
    void restoreUserData();
    void loadUserDataAfterRestore();
    void saveSourceParamForReportRestoreData();
    int32_t getLevelFromBackup();
    bool saveLevelToBackup();
    void backupCollectionsAndChallenges();
    void restoreCollectionsAndChallenges();
    bool isExternalStorageAccessible();
    bool hasBackup();
    bool isFileExist(const std::string& path);
    bool shouldRestoreDataFromServer();
    bool restoreDefaultsJNI();
    void printDefaultsBackupFile();
    // After the store rebuilt a damaged file: the backup, unscrambled into a file beside the store that is
    // removed again, gives the store the keys it lost, when no commit came after the backup (the store tells,
    // KeyValueStore::takeFromCopy). How many keys it gave.
    size_t fillDamagedStore();

    const std::string& getBackupFilePath() const { return backupFilePath; }
    const std::string& getPreferencesFilePath() const { return preferencesFilePath; }
    bool isWaitingForInternet() const { return waitingForInternet; }
    bool wasRestoreDialogShown() const { return restoreDialogShown; }

    // The level recorded beside the backup, -1 when the Java half gave none. Callers back up when it
    // differs from g_nLevel.
    int32_t levelInBackup = -1;

    ~BackupManager() override;

private:
    BackupManager() = default;
    bool init();
    enum class BackupStep { DONE, STORE_INCOMPLETE, COPY_FAILED, SCRAMBLE_FAILED, REPLACE_FAILED };
    // Copies the complete store file to the backup file and scrambles it; any thread (it touches no member).
    static BackupStep makeBackupFile(bool storeComplete, const std::string& preferences, const std::string& backup,
                                     EncryptionManager* scrambler);
    // On the game thread: the Java half's records and the reports of a backup made.
    void finishBackup(const std::string& source, bool report, BackupStep step);
    void reportEvent(const char* eventTag, const char* key, const std::string& value);

    std::string backupFilePath;
    std::string preferencesFilePath;
    EncryptionManager* encryption = nullptr;
    BackupService* service = nullptr;
    bool waitingForInternet = false;
    bool restoreDialogShown = false;
    bool externalStorageAccessible = false;
};
