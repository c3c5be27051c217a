/*
 * Answers the game's calls to the Java half with file work on the desktop. Registration resolves
 * the data folder and its external sibling once, and each handler captures its own copy of the
 * pair, so both stay fixed if the working directory changes later. Handlers that receive a path
 * from the game pass it through one containment check, while the backup handlers take no path at
 * all. Copies and the level file are written beside their target and then renamed into place.
 */
#include "DeviceStorageStandIn.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "base/Log.h"
#include "data/BackupManager.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<qx::JniValue>;
using qx::JniHelper;
using qx::JniValue;

constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
constexpr const char* kBackupFile = "UserDefault.backup";
constexpr const char* kLevelFile = "backup-level";
constexpr const char* kChallengesFolder = "collections-and-challenges";
// The adventure challenges' progress files of the data folder, which the backup class keeps beside the backup.
constexpr const char* kChallengesPrefix = "adventureModeProgressData";

// Drops a trailing separator, because externalStorageFolder builds on the last name of the path.
// "/srv/play/" has an empty file name and becomes "/srv/play"; left as it was, the external folder
// would come out as "/srv/play/-external", inside the data folder. An empty argument means the
// working directory.
fs::path folderPath(const std::string& folder) {
    fs::path path = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder)).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();
    return path;
}

struct Folders {
    fs::path data;
    fs::path external;
};

// A path the game handed in, when it lies inside one of the two folders; else empty (and logged).
fs::path inside(const Folders& folders, const std::string& given, const char* method) {
    // Normalising folds ".." before the comparison, so with the root /srv/play the path
    // /srv/play/../x becomes /srv/x and is refused. The comparison goes by path element, not by
    // string prefix: /srv/play-external/a is "../play-external/a" from the data folder and passes
    // only through the external root. A root itself passes too, as ".".
    const fs::path path = fs::absolute(fs::path(given)).lexically_normal();
    for (const fs::path& root : {folders.data, folders.external}) {
        const fs::path relative = path.lexically_relative(root);
        if (!relative.empty() && *relative.begin() != "..") return path;
    }
    qx::log("[java half] %s: refused, outside the game's folders: %s", method, given.c_str());
    return fs::path();
}

bool copyInto(const fs::path& from, const fs::path& to) {
    std::error_code error;
    if (!fs::is_regular_file(from, error)) return false;
    fs::create_directories(to.parent_path(), error);
    // Whole or not at all: the copy takes the target's place only once it is complete.
    const fs::path staging = to.string() + ".copying";
    // The staging file sits in the target's own folder, so the rename stays within one directory.
    // Overwriting lets a copy go ahead when an interrupted run has left a staging file behind.
    if (!fs::copy_file(from, staging, fs::copy_options::overwrite_existing, error)) return false;
    fs::rename(staging, to, error);
    if (error) fs::remove(staging, error);
    return !error;
}

// The answer comes from is_directory because create_directories returns false for a folder that
// already exists.
bool ensureFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

int32_t readLevel(const fs::path& file) {
    std::ifstream in(file);
    long long level = 0;
    // Reading into a wider type lets a number too large for int32_t be caught before the cast:
    // "3000000000" gives 0, as do a missing file, text that is no number and a negative level.
    if (!(in >> level) || level < 0 || level > INT32_MAX) return 0;
    return static_cast<int32_t>(level);
}

// The challenges' files from one folder to the other (the backup, or back from it).
void copyChallenges(const fs::path& from, const fs::path& to) {
    std::error_code error;
    // A source folder that does not exist sets the error and yields an empty range, so restoring
    // without a backup copies nothing.
    for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, std::char_traits<char>::length(kChallengesPrefix), kChallengesPrefix) != 0) continue;
        if (entry.is_regular_file(error)) copyInto(entry.path(), to / name);
    }
}

std::string preferencesFile(const Folders& folders) {
    // Asked at each call, not at registration, so the answer follows the store that is open then.
    // The default name in the data folder serves only when the store reports no path.
    const std::string open = qx::KeyValueStore::getInstance()->getFilePath();
    return open.empty() ? (folders.data / "UserDefault.sqlite").string() : open;
}

}  // namespace

std::string externalStorageFolder(const std::string& dataDir) {
    const fs::path data = folderPath(dataDir);
    return (data.parent_path() / (data.filename().string() + "-external")).string();
}

void registerDeviceStorageStandIns(const std::string& dataDir) {
    const Folders folders{folderPath(dataDir), fs::path(externalStorageFolder(dataDir))};
    const char* backupClass = BackupManager::kJavaClass;

    // ---- paths ---------------------------------------------------------------------------------------
    JniHelper::registerStandIn(kTools, "getSharedPreferencesFilePath", "()Ljava/lang/String;",
                               [folders](const Args&) { return JniValue(preferencesFile(folders)); });
    JniHelper::registerStandIn(kTools, "getExtStorageDefaultsBackupFilePath", "()Ljava/lang/String;",
                               [folders](const Args&) { return JniValue((folders.external / kBackupFile).string()); });
    JniHelper::registerStandIn(kTools, "getExtStorageDefaultsBackupFolderPath", "()Ljava/lang/String;",
                               [folders](const Args&) { return JniValue(folders.external.string() + "/"); });

    // ---- the backup class ----------------------------------------------------------------------------
    JniHelper::registerStandIn(backupClass, "isExternalStorageAccessible", "()Z",
                               [folders](const Args&) { return JniValue(ensureFolder(folders.external)); });
    // A device without a backup has no level recorded: 0, below every player's.
    JniHelper::registerStandIn(backupClass, "getLevelFromBackup", "()I",
                               [folders](const Args&) { return JniValue(readLevel(folders.external / kLevelFile)); });
    JniHelper::registerStandIn(backupClass, "saveLevelToBackup", "(I)Z", [folders](const Args& args) {
        if (args.empty() || !ensureFolder(folders.external)) return JniValue(false);
        const fs::path file = folders.external / kLevelFile;
        {
            // The inner block closes the stream before the rename below moves the file. The flush
            // is tested because buffered output may fail only when it reaches the disk; the
            // previous level file is then left as it was.
            std::ofstream out(file.string() + ".writing", std::ios::trunc);
            out << args[0].asInt() << "\n";
            if (!out.flush()) return JniValue(false);
        }
        std::error_code error;
        fs::rename(file.string() + ".writing", file, error);
        qx::log("[java half] saveLevelToBackup: level %d", args[0].asInt());
        return JniValue(!error);
    });
    JniHelper::registerStandIn(backupClass, "backupCollectionsAndChallenges", "()V", [folders](const Args&) {
        if (ensureFolder(folders.external / kChallengesFolder)) {
            copyChallenges(folders.data, folders.external / kChallengesFolder);
        }
        return JniValue();
    });
    JniHelper::registerStandIn(backupClass, "restoreCollectionsAndChallenges", "()V", [folders](const Args&) {
        // Files of the same name in the data folder are replaced; challenge files the backup does
        // not hold stay as they are.
        copyChallenges(folders.external / kChallengesFolder, folders.data);
        return JniValue();
    });
    // The backup (unscrambled by the game just before) becomes the store's file; the game reloads the store.
    JniHelper::registerStandIn(kTools, "restoreUserPrefs", "()Z", [folders](const Args&) {
        // Without a backup file copyInto returns before it touches the target, so the present
        // store file survives a failed call.
        const bool restored = copyInto(folders.external / kBackupFile, fs::path(preferencesFile(folders)));
        qx::log("[java half] restoreUserPrefs: %s", restored ? "restored" : "failed");
        return JniValue(restored);
    });

    // ---- file helpers --------------------------------------------------------------------------------
    JniHelper::registerStandIn(kTools, "copyFile", "(Ljava/lang/String;Ljava/lang/String;)Z",
                               [folders](const Args& args) {
                                   if (args.size() < 2) return JniValue(false);
                                   // Both paths are checked before either result is tested, so a
                                   // call with two refused paths logs both.
                                   const fs::path from = inside(folders, args[0].asString(), "copyFile");
                                   const fs::path to = inside(folders, args[1].asString(), "copyFile");
                                   return JniValue(!from.empty() && !to.empty() && copyInto(from, to));
                               });
    // The phone prints the file to its log; the desktop names it and its size.
    JniHelper::registerStandIn(kTools, "printFile", "(Ljava/lang/String;)V", [folders](const Args& args) {
        const fs::path file = inside(folders, args.empty() ? std::string() : args[0].asString(), "printFile");
        std::error_code error;
        // On failure file_size returns the largest uintmax_t, so the log line prints 0 when the
        // error is set.
        const uintmax_t size = file.empty() ? 0 : fs::file_size(file, error);
        if (!file.empty()) qx::log("[java half] printFile: %s, %ju bytes", file.c_str(), error ? 0 : size);
        return JniValue();
    });
    // The folder of the file the path names (a picture about to be downloaded), or the folder a path ending
    // in '/' names.
    JniHelper::registerStandIn(kTools, "createFullDirectory", "(Ljava/lang/String;)V", [folders](const Args& args) {
        const std::string given = args.empty() ? std::string() : args[0].asString();
        const fs::path path = inside(folders, given, "createFullDirectory");
        // The test reads the text as given: "/srv/play/pics/" makes pics itself, and
        // "/srv/play/pics/a.png" makes pics as the parent of the file.
        if (!path.empty()) ensureFolder(!given.empty() && given.back() == '/' ? path : path.parent_path());
        return JniValue();
    });
}

}  // namespace host
