#pragma once
// The desktop's stand-ins for the Java half's file work: the paths of the player-data store and of its backup,
// the backup class (com/kestrova/quorvex/utils/BackupManager) and the file helpers of Tools (copyFile,
// printFile, createFullDirectory, restoreUserPrefs).
//
// The phone's external storage is a folder beside the data folder, "<data folder>-external": the backup of
// the store's file ("UserDefault.backup"), the level recorded with it ("backup-level") and the copy of the
// adventure challenges' files ("collections-and-challenges/") live there, so a new installation (a data
// folder emptied) still finds them, as on a phone. Every path the game hands in must lie inside the data
// folder or the external one; any other is refused (logged, the call answers false), so no text from the
// game can make the host touch another file.

#include <string>

namespace host {

// The external folder of a data folder (absolute, without a trailing '/').
std::string externalStorageFolder(const std::string& dataDir);

void registerDeviceStorageStandIns(const std::string& dataDir);

}  // namespace host
