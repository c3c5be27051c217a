#pragma once
// Whether a file of a package is there, looked up once per package state. A spin asks for a machine's own
// pictures and sounds in its downloaded package many times over, and those files come and go only with their
// package: a download unpacked, an old version or a damaged package deleted. Each answer (missing, a file or a
// folder) is kept until packagesChanged(), which whatever puts a package in place or takes one away calls, or
// until FileUtils' resolutions change (search paths, package root, writable folder, placeholder mode, the
// package manifest).
//
// Only for the files of the app package and of the downloaded packages, by full path; a file the game writes
// itself is asked of FileUtils each time. A relative name is not remembered (FileUtils resolves it).
//
// Thread-safe.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace qx {

class FilePresence {
public:
    static FilePresence* getInstance();

    // A file or a folder at the path (FileUtils::isFileExist).
    bool exists(const std::string& path);
    // A file, not a folder.
    bool isFile(const std::string& path);

    // A package came or went: every answer is looked up again.
    void packagesChanged();
    // Grows with every packagesChanged(): what remembers whether a package is there compares it.
    uint64_t packagesGeneration() const { return _packagesGeneration.load(std::memory_order_acquire); }

private:
    enum class Kind { Missing, File, Folder };
    Kind kindOf(const std::string& path);

    std::mutex _mutex;
    std::unordered_map<std::string, Kind> _known;
    uint64_t _knownPackages = 0;
    uint64_t _knownResolutions = 0;
    std::atomic<uint64_t> _packagesGeneration{0};
};

}  // namespace qx
