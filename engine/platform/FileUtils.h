#pragma once
// Paths and files: the writable folder, the read-only app package (the repository's data/ folder on the
// desktop) with its search paths, and whole-file reads and atomic writes.
//
// Name resolution (fullPathForFilename): an absolute path is returned as it is. A relative name is looked
// for under each search path in order (a relative search path is taken under the package root), then
// under the package root itself; the first candidate that exists wins. A name found nowhere comes back
// unchanged. Readers (getFileData, getFileSize, isFileExist) resolve relative names the same way; writers
// take the path they are given.
//
// Thread-safe: workers resolve and test paths while the game thread reads files. Resolutions that found
// a file are cached (misses never are, so a file created later is found) and a cached hit is re-checked
// before use.
//
// Placeholder mode (off by default; the host turns it on): a picture the package manifest lists
// (PackageManifest) counts as existing even without its file, at its place in the search order, so
// isFileExist answers true and fullPathForFilename gives the path the file would have. Only pictures are
// concerned; reads of such a path still fail, and the image decoder makes a placeholder of it.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace qx {

class FileUtils {
public:
    static FileUtils* getInstance();

    FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // The folder everything the game writes lives under; always ends with '/'. Created when missing.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

    // The app package folder; "" when there is none. Ends with '/'.
    void setPackageRoot(const std::string& path);
    std::string getPackageRoot() const;

    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;
    void addSearchPath(const std::string& path, bool front = false);

    std::string fullPathForFilename(const std::string& filename) const;
    // True for files and for folders.
    bool isFileExist(const std::string& path) const;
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

    // Makes every missing folder of the path, each with the given mode. True when the folder exists after.
    bool createDirectory(const std::string& path, unsigned int mode = 0755);
    bool removeFile(const std::string& path);
    // Removes the folder and everything in it.
    bool removeDirectory(const std::string& path);
    bool renameFile(const std::string& oldPath, const std::string& newPath);
    bool renameFile(const std::string& folder, const std::string& oldName, const std::string& newName);

    // Forgets every cached resolution.
    void purgeCachedEntries();

    void setPlaceholderMode(bool on) { _placeholderMode.store(on); }
    bool isPlaceholderMode() const { return _placeholderMode.load(); }

private:
    // The full path of an existing file or folder for the name, "" when there is none.
    std::string locate(const std::string& filename) const;

    mutable std::mutex _mutex;
    std::string _writablePath;
    std::string _packageRoot;
    std::vector<std::string> _searchPaths;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
    std::atomic<bool> _placeholderMode{false};
};

}  // namespace qx
