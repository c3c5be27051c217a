#pragma once
// Paths and files: the writable folder, the read-only app package (the repository's data/ folder on the
// desktop, or a folder inside a zip: the APK's assets on a device) with its search paths, and whole-file reads
// and atomic writes.
//
// Name resolution (fullPathForFilename): an absolute path is returned as it is. A relative name is looked
// for under each search path in order (a relative search path is taken under the package root), then
// under the package root itself; the first candidate that exists wins. A name found nowhere comes back
// unchanged. Readers (getFileData, getFileSize, isFileExist) resolve relative names the same way; writers
// take the path they are given.
//
// Thread-safe: workers resolve and test paths while the game thread reads files. Resolutions that found
// a file or a listed picture are cached (misses never are, so a file created later is found); a cached
// file is re-checked before use. The cache is forgotten whenever the search paths, the package root, the
// writable folder, placeholder mode or the package manifest change.
//
// Placeholder mode (off by default; the host turns it on): a picture the package manifest lists
// (PackageManifest) counts as existing even without its file, at its place in the search order, so
// isFileExist answers true and fullPathForFilename gives the path the file would have. Only pictures are
// concerned; reads of such a path still fail, and the image decoder makes a placeholder of it.
//
// A package inside a zip (setPackageArchive) gets the same lookups: its root is "<archive>/<folder>/", a path
// no file on the disk can be under (the archive is a file, not a folder), and every full path below it is
// looked up and read in the archive (PackageArchive), never on the disk. Nothing is written there: the
// writable folder stays on the disk.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace qx {

class PackageArchive;

class FileUtils {
public:
    static FileUtils* getInstance();

    FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // The folder everything the game writes lives under; always ends with '/'. Created when missing.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;
    // The folder for what may be thrown away (the app's cache folder on a device); "" when none was given,
    // otherwise ends with '/'.
    void setCachePath(const std::string& path);
    std::string getCachePath() const;

    // The app package folder; "" when there is none. Ends with '/'. Closes a package archive.
    void setPackageRoot(const std::string& path);
    std::string getPackageRoot() const;
    // The app package inside the zip at archivePath, in its folder `folder` ("assets/" in an APK): the
    // package root becomes "<archivePath>/<folder>/". False (logged, the package unchanged) when the
    // archive cannot be read.
    bool setPackageArchive(const std::string& archivePath, const std::string& folder);
    // True for a full path that the package archive answers (below its root): such a file is read with
    // getFileData, never opened on the disk.
    bool isInPackageArchive(const std::string& fullPath) const;
    // The archive itself, for a reader that must not resolve names (the package manifest, which name
    // resolution asks); nullptr for a package folder.
    std::shared_ptr<const PackageArchive> getPackageArchive() const;

    // A file's or folder's facts at a full path (no name resolution), from the disk or the package
    // archive; what remembers a file's content compares them to see a change.
    struct FileInfo {
        bool exists = false;
        bool folder = false;
        int64_t size = 0;
        int64_t mtimeNs = 0;
        uint64_t inode = 0;
    };
    FileInfo fileInfo(const std::string& fullPath) const;

    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;
    void addSearchPath(const std::string& path, bool front = false);

    std::string fullPathForFilename(const std::string& filename) const;
    // The same, except that a remembered resolution comes back without a look at the disk: for a caller
    // that checks the file itself anyway (the texture cache stamps what it reads) and asks again with
    // fullPathForFilename when the file has gone.
    std::string cachedFullPathForFilename(const std::string& filename) const;
    // Changes whenever a name may resolve differently without any file having changed (the settings or
    // the manifest above changed, or the cache was purged): what remembers a resolution compares it.
    uint64_t getResolutionGeneration() const;
    // True for files and for folders.
    bool isFileExist(const std::string& path) const;
    // A full path inside the package root and outside the writable folder: a file the game never
    // rewrites (the app's assets on a device are read-only), so what was read of it stays current. No look
    // at the disk.
    bool isPackageFile(const std::string& fullPath) const;
    bool isDirectoryExist(const std::string& path) const;
    static bool isAbsolutePath(const std::string& path);

    // The whole file; empty (and a log line) when it cannot be read.
    std::vector<uint8_t> getFileData(const std::string& path) const;
    std::string getStringFromFile(const std::string& path) const;
    // Size in bytes, -1 when the file does not exist or is a folder.
    int64_t getFileSize(const std::string& path) const;

    // Atomic replace: the bytes go to a temporary file in the same folder, are synced, and the temporary
    // file is renamed over the target, so a reader (or a crash) sees either the old or the new file. The
    // folder must exist.
    bool writeStringToFile(const std::string& data, const std::string& fullPath);
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath);
    bool writeDataToFile(const void* data, size_t size, const std::string& fullPath);
    // The same replace, made by the background file writer (BackgroundFileWriter) so that the caller pays
    // no sync; the reads above (and removals, renames) of the full path see the new content at once. False
    // only for a path that is not a full file name; a failed write is logged by the writer.
    bool writeStringToFileInBackground(const std::string& data, const std::string& fullPath);

    // Makes every missing folder of the path, each with the given mode. True when the folder exists after.
    bool createDirectory(const std::string& path, unsigned int mode = 0755);
    bool removeFile(const std::string& path);
    // Removes the folder and everything in it.
    bool removeDirectory(const std::string& path);
    bool renameFile(const std::string& oldPath, const std::string& newPath);
    bool renameFile(const std::string& folder, const std::string& oldName, const std::string& newName);

    // Forgets every cached resolution.
    void purgeCachedEntries();

    void setPlaceholderMode(bool on);
    bool isPlaceholderMode() const { return _placeholderMode.load(); }

private:
    struct Resolution {
        std::string path;
        // A listed picture without its file (placeholder mode): still valid while the manifest is.
        bool listed = false;
    };
    // The full path of an existing file or folder for the name, "" when there is none. A remembered file
    // is checked on the disk again only when asked to.
    std::string locate(const std::string& filename, bool checkCached = true) const;
    // Under _mutex.
    void forgetResolutions() const;
    // The archive and the package name of a full path below the archive's root; nullptr for another path.
    std::shared_ptr<const PackageArchive> archiveFor(const std::string& fullPath, std::string* name) const;
    // A file or folder at the full path, on the disk or in the archive.
    bool existsAt(const std::string& fullPath) const;

    mutable std::mutex _mutex;
    std::string _writablePath;
    std::string _cachePath;
    std::string _packageRoot;
    std::vector<std::string> _searchPaths;
    mutable std::unordered_map<std::string, Resolution> _fullPathCache;
    // The manifest generation the cache was filled under.
    mutable uint64_t _cacheManifestGeneration = 0;
    mutable std::atomic<uint64_t> _cacheClears{0};
    std::atomic<bool> _placeholderMode{false};
    // Its own lock, taken by itself only: the package manifest asks for the archive while holding its lock.
    mutable std::mutex _archiveMutex;
    std::shared_ptr<const PackageArchive> _archive;
    std::string _archiveRoot;
};

}  // namespace qx
