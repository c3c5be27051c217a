/*
 * Answers whether an absolute path is missing, a file or a folder from a map that stays valid as
 * long as two counts stand still: the packages' own and FileUtils' resolution generation. A
 * look-up reads both counts, empties the map if either has moved, and asks FileUtils only about a
 * path the map lacks. Relative names go to FileUtils every time.
 */
#include "platform/FilePresence.h"

#include "platform/FileUtils.h"

namespace qx {

FilePresence* FilePresence::getInstance() {
    static FilePresence* instance = new FilePresence();
    return instance;
}

bool FilePresence::exists(const std::string& path) {
    if (!FileUtils::isAbsolutePath(path)) return FileUtils::getInstance()->isFileExist(path);
    return kindOf(path) != Kind::Missing;
}

bool FilePresence::isFile(const std::string& path) {
    if (!FileUtils::isAbsolutePath(path)) {
        const FileUtils* files = FileUtils::getInstance();
        return files->isFileExist(path) && !files->isDirectoryExist(path);
    }
    return kindOf(path) == Kind::File;
}

void FilePresence::packagesChanged() {
    _packagesGeneration.fetch_add(1, std::memory_order_acq_rel);
}

FilePresence::Kind FilePresence::kindOf(const std::string& path) {
    const FileUtils* files = FileUtils::getInstance();
    // Both counts are read before FileUtils is asked, and the mutex is released meanwhile. Two
    // threads may thus look up the same path at once, and emplace keeps the answer stored first.
    const uint64_t packages = packagesGeneration();
    const uint64_t resolutions = files->getResolutionGeneration();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (packages != _knownPackages || resolutions != _knownResolutions) {
            _known.clear();
            _knownPackages = packages;
            _knownResolutions = resolutions;
        }
        auto known = _known.find(path);
        if (known != _known.end()) return known->second;
    }
    Kind kind = Kind::Missing;
    if (files->isFileExist(path)) kind = files->isDirectoryExist(path) ? Kind::Folder : Kind::File;
    std::lock_guard<std::mutex> lock(_mutex);
    // A change while the disk was asked leaves the answer to the next look-up.
    if (_knownPackages == packages && _knownResolutions == resolutions && packagesGeneration() == packages &&
        files->getResolutionGeneration() == resolutions) {
        _known.emplace(path, kind);
    }
    return kind;
}

}  // namespace qx
