/*
 * Resolves file names against the search paths and the package root, and reads, writes, renames
 * and removes files. A read turns its name into a full path with locate(), then archiveFor()
 * decides whether that path lies in the open package archive or on disk. For absolute paths,
 * content still queued in BackgroundFileWriter counts as the file's own when existence, size or
 * data is asked. One mutex guards the paths and the resolution cache, another the archive. A
 * change of the writable folder, package root or search paths empties the cache through
 * forgetResolutions().
 */
#include "platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/Log.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/PackageArchive.h"
#include "platform/PackageManifest.h"
#include "platform/SyncCounters.h"

namespace qx {
namespace {

// An empty path stays empty, so a folder that is not set never turns into "/".
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool statPath(const std::string& path, struct stat& st) {
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool existsOnDisk(const std::string& path) {
    struct stat st;
    return statPath(path, st);
}

// Writes everything or fails; EINTR and short writes are retried.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x"; writeDataToFile() opens the
// result to sync the folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    // The object is never deleted, so code that runs while static objects are destroyed can still
    // use it.
    static FileUtils* instance = new FileUtils();
    return instance;
}

FileUtils::FileUtils() {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    _writablePath = withSlash(ec ? std::string("./") : cwd.string());
}

void FileUtils::setWritablePath(const std::string& path) {
    std::error_code ec;
    // A relative folder is fixed against the current directory now, so a later change of directory
    // does not move it: with /app current, "x/../data" becomes "/app/data/".
    std::filesystem::path absolute = std::filesystem::absolute(path.empty() ? std::string(".") : path, ec);
    std::string folder = withSlash(ec ? path : absolute.lexically_normal().string());
    struct stat st;
    // An existing folder is taken as it is; only a missing one goes through createDirectory(),
    // open to its owner alone. A failure is logged, and the folder still becomes the writable one.
    if (!(statPath(folder, st) && S_ISDIR(st.st_mode)) && !createDirectory(folder, 0700)) {
        log("FileUtils: cannot make the writable folder %s", folder.c_str());
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = folder;
    forgetResolutions();
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _writablePath;
}

void FileUtils::setCachePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _cachePath = withSlash(path);
}

std::string FileUtils::getCachePath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _cachePath;
}

// A plain folder takes the place of an open archive. A reader that already holds the archive's
// shared pointer can finish with it.
void FileUtils::setPackageRoot(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(_archiveMutex);
        _archive.reset();
        _archiveRoot.clear();
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _packageRoot = withSlash(path);
    forgetResolutions();
}

bool FileUtils::setPackageArchive(const std::string& archivePath, const std::string& folder) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(archivePath, ec);
    const std::string path = ec ? archivePath : absolute.lexically_normal().string();
    std::string plainFolder;
    if (archivePath.empty() || !PackageArchive::plainName(folder, &plainFolder)) {
        log("FileUtils: \"%s\" in \"%s\" is not a package archive", folder.c_str(), archivePath.c_str());
        return false;
    }
    // The archive is opened before any member changes, so a failure leaves the previous package in
    // use.
    std::shared_ptr<const PackageArchive> archive = PackageArchive::open(path, plainFolder);
    if (!archive) return false;
    // The root is a made-up path through the archive file: "/d/app.zip" with the folder "assets"
    // gives "/d/app.zip/assets/". Search paths and full paths then work as they do for a package
    // folder, and archiveFor() recognises them by this prefix.
    const std::string root = withSlash(withSlash(path) + plainFolder);
    {
        std::lock_guard<std::mutex> lock(_archiveMutex);
        _archive = std::move(archive);
        _archiveRoot = root;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _packageRoot = root;
    forgetResolutions();
    return true;
}

std::shared_ptr<const PackageArchive> FileUtils::getPackageArchive() const {
    std::lock_guard<std::mutex> lock(_archiveMutex);
    return _archive;
}

// Returns the archive when fullPath lies under its root and sets *name to the rest: with the root
// "/d/app.zip/assets/", "/d/app.zip/assets/img/a.png" gives "img/a.png", and the root without its
// last slash gives an empty name. Otherwise it returns null and leaves *name alone. The shared
// pointer keeps the archive alive for the caller even if another package is set meanwhile.
std::shared_ptr<const PackageArchive> FileUtils::archiveFor(const std::string& fullPath, std::string* name) const {
    std::lock_guard<std::mutex> lock(_archiveMutex);
    if (!_archive) return nullptr;
    if (fullPath.compare(0, _archiveRoot.size(), _archiveRoot) == 0) {
        *name = fullPath.substr(_archiveRoot.size());
    } else if (fullPath + "/" == _archiveRoot) {
        name->clear();
    } else {
        return nullptr;
    }
    return _archive;
}

bool FileUtils::isInPackageArchive(const std::string& fullPath) const {
    std::string name;
    return archiveFor(fullPath, &name) != nullptr;
}

bool FileUtils::existsAt(const std::string& fullPath) const {
    std::string name;
    if (std::shared_ptr<const PackageArchive> archive = archiveFor(fullPath, &name))
        return archive->find(name, nullptr);
    return existsOnDisk(fullPath);
}

FileUtils::FileInfo FileUtils::fileInfo(const std::string& fullPath) const {
    FileInfo info;
    std::string name;
    if (std::shared_ptr<const PackageArchive> archive = archiveFor(fullPath, &name)) {
        PackageArchive::Entry entry;
        if (!archive->find(name, &entry)) return info;
        info.exists = true;
        info.folder = entry.folder;
        info.size = entry.size;
        info.mtimeNs = entry.mtimeNs;
        // Distinct for every file of the archive, which is never rewritten while open.
        info.inode = entry.index + 1;
        return info;
    }
    struct stat st;
    if (!statPath(fullPath, st)) return info;
    info.exists = true;
    info.folder = S_ISDIR(st.st_mode);
    // Only a regular file reports its size; a folder or a device counts as 0.
    info.size = S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    info.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    info.inode = static_cast<uint64_t>(st.st_ino);
    return info;
}

std::string FileUtils::getPackageRoot() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _packageRoot;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths = paths;
    forgetResolutions();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(_mutex);
    // locate() tries the paths in order, so a path put in front wins over files of the same name
    // in the others.
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), path);
    } else {
        _searchPaths.push_back(path);
    }
    forgetResolutions();
}

// The cache holds hits only, and a hit is checked for existence, not for precedence. A new file in
// an earlier search path is therefore not picked over a cached one until the cache is emptied.
void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(_mutex);
    forgetResolutions();
}

// The caller must hold _mutex. Raising the count tells those who compare
// getResolutionGeneration(), such as FilePresence, that their remembered answers are out of date.
void FileUtils::forgetResolutions() const {
    _fullPathCache.clear();
    _cacheClears.fetch_add(1, std::memory_order_acq_rel);
}

void FileUtils::setPlaceholderMode(bool on) {
    std::lock_guard<std::mutex> lock(_mutex);
    // exchange() returns the old mode, so setting the same mode again keeps the cache.
    if (_placeholderMode.exchange(on) != on) forgetResolutions();
}

uint64_t FileUtils::getResolutionGeneration() const {
    // Both only grow, so the sum changes whenever either does.
    return _cacheClears.load(std::memory_order_acquire) + PackageManifest::getInstance()->generation();
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

// A name that is not found comes back unchanged, so the result alone does not show that the file
// exists.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string found = locate(filename);
    return found.empty() ? filename : found;
}

// Takes a cached hit without asking the disk again, so the path may be that of a file deleted
// since.
std::string FileUtils::cachedFullPathForFilename(const std::string& filename) const {
    std::string found = locate(filename, false);
    return found.empty() ? filename : found;
}

// Returns the full path, or an empty string when nothing matches. The settings are copied under
// the lock and the candidates are searched without it, so slow disk access does not hold up other
// threads.
std::string FileUtils::locate(const std::string& filename, bool checkCached) const {
    if (filename.empty()) return std::string();
    const bool placeholders = isPlaceholderMode();
    // In placeholder mode a picture named in the package manifest counts as found even when its
    // file is not there.
    auto listed = [placeholders](const std::string& path) {
        return placeholders && PackageManifest::getInstance()->findImageForPath(path, nullptr, nullptr);
    };
    // An absolute path is checked on each call and never enters the cache.
    if (isAbsolutePath(filename)) return existsAt(filename) || listed(filename) ? filename : std::string();

    std::string root;
    std::vector<std::string> searchPaths;
    const uint64_t manifestGeneration = PackageManifest::getInstance()->generation();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_cacheManifestGeneration != manifestGeneration) {
            // The manifest's count is part of the resolution generation already: emptying the cache counts no
            // clear of its own, or a caller that read the generation just before this lookup (a remembered
            // miss) would hold one that is stale at once.
            _fullPathCache.clear();
            _cacheManifestGeneration = manifestGeneration;
        }
        auto it = _fullPathCache.find(filename);
        if (it != _fullPathCache.end()) {
            // Files below the writable folder come and go with plain stdio, so a hit is checked again; a
            // listed picture stays valid as long as the manifest and the mode, which empty the cache.
            if (!checkCached || it->second.listed || existsAt(it->second.path)) return it->second.path;
            _fullPathCache.erase(it);
        }
        root = _packageRoot;
        searchPaths = _searchPaths;
    }

    // With the root "/pkg/" and the search path "hd", "a.png" is tried as "/pkg/hd/a.png" and then
    // as "/pkg/a.png". Without a root, relative search paths are skipped.
    std::vector<std::string> candidates;
    candidates.reserve(searchPaths.size() + 1);
    for (const std::string& searchPath : searchPaths) {
        if (isAbsolutePath(searchPath)) {
            candidates.push_back(withSlash(searchPath) + filename);
        } else if (!root.empty()) {
            candidates.push_back(withSlash(root + searchPath) + filename);
        }
    }
    if (!root.empty()) candidates.push_back(root + filename);

    for (const std::string& candidate : candidates) {
        // Disk and manifest are both asked before the next candidate, so a picture merely listed
        // under an earlier search path wins over a real file under a later one.
        const bool onDisk = existsAt(candidate);
        if (!onDisk && !listed(candidate)) continue;
        std::lock_guard<std::mutex> lock(_mutex);
        // The settings may have changed while we looked; only cache what still belongs to the current ones.
        if (_packageRoot == root && _searchPaths == searchPaths && _cacheManifestGeneration == manifestGeneration &&
            isPlaceholderMode() == placeholders) {
            // The second value marks a hit known from the manifest alone; later look-ups return it
            // without a disk check.
            _fullPathCache[filename] = Resolution{candidate, !onDisk};
        }
        return candidate;
    }
    // A miss is not cached, so a file that appears later is found by the next call.
    return std::string();
}

bool FileUtils::isPackageFile(const std::string& fullPath) const {
    // The archive is never written, wherever it lies.
    if (isInPackageArchive(fullPath)) return fullPath.find("/../") == std::string::npos;
    std::lock_guard<std::mutex> lock(_mutex);
    // A prefix comparison is enough because the folders end in a slash: "/pkg/" does not match
    // "/pkgs/a". A path such as "/pkg/../save/x" has the prefix but leads out of the folder, hence
    // the test for "/../" below.
    auto under = [&fullPath](const std::string& folder) {
        return !folder.empty() && fullPath.compare(0, folder.size(), folder) == 0;
    };
    // A root of "/" would take in every file.
    return _packageRoot.size() > 1 && under(_packageRoot) && !under(_writablePath) &&
           fullPath.find("/../") == std::string::npos;
}

bool FileUtils::isFileExist(const std::string& path) const {
    // A queued write already counts as a file. Only full paths are asked for, as
    // writeStringToFileInBackground() accepts no others.
    if (isAbsolutePath(path) && BackgroundFileWriter::getInstance()->pendingContent(path, nullptr)) return true;
    return !locate(path).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    return fileInfo(locate(path)).folder;
}

// Every failure is logged and gives an empty vector, which looks the same as an empty file;
// getFileSize() tells the two apart.
std::vector<uint8_t> FileUtils::getFileData(const std::string& path) const {
    std::vector<uint8_t> data;
    std::string pending;
    if (isAbsolutePath(path) && BackgroundFileWriter::getInstance()->pendingContent(path, &pending)) {
        return std::vector<uint8_t>(pending.begin(), pending.end());
    }
    const std::string full = locate(path);
    std::string name;
    if (std::shared_ptr<const PackageArchive> archive = archiveFor(full, &name)) {
        if (!archive->read(name, &data)) log("FileUtils: cannot read \"%s\" from the package archive", path.c_str());
        return data;
    }
    int fd = full.empty() ? -1 : ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log("FileUtils: cannot open \"%s\": %s", path.c_str(), full.empty() ? "not found" : std::strerror(errno));
        return data;
    }
    struct stat st;
    // A folder can be opened for reading too, so the type is checked, on the open descriptor
    // rather than the path: what is checked is what gets read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        log("FileUtils: %s is not a file", full.c_str());
        ::close(fd);
        return data;
    }
    data.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < data.size()) {
        ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        // 0 is the end of the file and a negative count an error; both end the loop with the bytes
        // read so far.
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // A file that shrank while being read keeps what was there; one that grew is cut at the size seen.
    data.resize(got);
    ::close(fd);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    std::vector<uint8_t> data = getFileData(path);
    return std::string(data.begin(), data.end());
}

// -1 stands for a missing path or a folder, which sets them apart from an empty file's 0.
int64_t FileUtils::getFileSize(const std::string& path) const {
    std::string pending;
    if (isAbsolutePath(path) && BackgroundFileWriter::getInstance()->pendingContent(path, &pending)) {
        return static_cast<int64_t>(pending.size());
    }
    const FileInfo info = fileInfo(locate(path));
    if (!info.exists || info.folder) return -1;
    return info.size;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) {
    return writeDataToFile(data.data(), data.size(), fullPath);
}

// True means that the write is queued, not that it is on disk: a later failure is only logged.
// Until it is written, reads by the same full path get the queued content.
bool FileUtils::writeStringToFileInBackground(const std::string& data, const std::string& fullPath) {
    if (fullPath.empty() || fullPath.back() == '/' || !isAbsolutePath(fullPath)) {
        log("FileUtils: cannot write to \"%s\" in the background: not a full file name", fullPath.c_str());
        return false;
    }
    BackgroundFileWriter::getInstance()->writeContent(fullPath, data, [fullPath](const std::string& content) {
        FileUtils::getInstance()->writeStringToFile(content, fullPath);
    });
    return true;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) {
    return writeDataToFile(data.data(), data.size(), fullPath);
}

// The data goes to a temporary file that is synced and then renamed over the target, so a reader
// finds either the whole old content or the whole new one, and a failed write leaves the old file
// in place.
bool FileUtils::writeDataToFile(const void* data, size_t size, const std::string& fullPath) {
    if (fullPath.empty() || fullPath.back() == '/') {
        log("FileUtils: cannot write to \"%s\": not a file name", fullPath.c_str());
        return false;
    }
    static std::atomic<unsigned int> counter{0};
    char suffix[64];
    // The process id and a running number keep simultaneous writes apart: the first write of
    // process 123 to "/s/a.txt" uses "/s/a.txt.tmp123.0". The temporary file sits beside its
    // target because rename() does not work across file systems.
    std::snprintf(suffix, sizeof suffix, ".tmp%d.%u", static_cast<int>(::getpid()), counter.fetch_add(1));
    const std::string temp = fullPath + suffix;

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    // The sync has to come before the rename; otherwise a power loss could leave the new name on
    // content that never reached the disk.
    bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size) && SyncCounters::syncFile(fd) == 0;
    // Saved here because close() may change errno before the message is logged.
    int error = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), fullPath.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        log("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(error));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is durable only once the folder is synced.
    int dir = ::open(folderOf(fullPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened does not make the write fail: the new content already has its
    // final name.
    if (dir >= 0) {
        SyncCounters::syncFile(dir);
        ::close(dir);
    }
    return true;
}

// Makes each missing folder on the way down: "/a/b" calls mkdir for "/a" and then for "/a/b". The
// last round is the one where find() meets no further slash and the prefix is the whole path.
bool FileUtils::createDirectory(const std::string& path, unsigned int mode) {
    if (path.empty()) return false;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        std::string prefix = path.substr(0, pos);
        if (prefix.empty() || prefix == "/") continue;
        if (::mkdir(prefix.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
            log("FileUtils: cannot make the folder %s: %s", prefix.c_str(), std::strerror(errno));
            return false;
        }
    }
    // mkdir also reports EEXIST when a plain file has the name, so only this check shows that the
    // path really is a folder.
    struct stat st;
    if (!statPath(path, st) || !S_ISDIR(st.st_mode)) {
        log("FileUtils: %s exists and is not a folder", path.c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) {
    BackgroundFileWriter* writer = BackgroundFileWriter::getInstance();
    // Asked before discard() drops the queued write. A file that was only queued and never reached
    // the disk then counts as removed, while one that never existed gives false without a message.
    const bool wasPending = writer->pendingContent(path, nullptr);
    writer->discard(path);
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT && wasPending) return true;
        if (errno != ENOENT) log("FileUtils: cannot remove %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::removeDirectory(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p(path);
    // The path is normalised for this test, so "/a/.." is refused just like "/".
    if (path.empty() || p.lexically_normal() == "/" || !std::filesystem::is_directory(p, ec)) return false;
    // A queued write into the folder would make it again.
    BackgroundFileWriter::getInstance()->waitUntilIdle();
    std::filesystem::remove_all(p, ec);
    if (ec) {
        log("FileUtils: cannot remove the folder %s: %s", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) {
    BackgroundFileWriter* writer = BackgroundFileWriter::getInstance();
    // A queued write to the old name must land first, or there might be no file to rename, or one
    // with older content. One queued for the new name is dropped, since it would later overwrite
    // the renamed file.
    if (writer->pendingContent(oldPath, nullptr)) writer->waitUntilIdle();
    writer->discard(newPath);
    if (::rename(oldPath.c_str(), newPath.c_str()) != 0) {
        log("FileUtils: cannot rename %s to %s: %s", oldPath.c_str(), newPath.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::renameFile(const std::string& folder, const std::string& oldName, const std::string& newName) {
    const std::string base = withSlash(folder);
    return renameFile(base + oldName, base + newName);
}

}  // namespace qx
