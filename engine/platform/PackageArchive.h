#pragma once
// The app package inside a zip: on a device the APK, whose package is its "assets/" folder. FileUtils reads
// it behind the same lookups as a package folder (FileUtils::setPackageArchive).
//
// The archive's names are indexed once, when it opens: every file under the package's folder with its size
// and time, and every folder they imply. A name is looked up in its plain form: "a/./b" and "a/x/../b" are
// "a/b", and a name that would climb out of the package ("../x", "a/../../x"), an absolute one or one with a
// backslash finds nothing. Entries whose own names are such are left out of the index (and logged), so
// nothing outside the package's folder is ever read.
//
// Thread-safe: the index is read-only once open, and reads of the archive (libzip's handle is not safe
// to share) take turns behind one lock; the decode workers read pictures at once with the game thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct zip;

namespace qx {

class PackageArchive {
public:
    struct Entry {
        bool folder = false;
        int64_t size = 0;
        int64_t mtimeNs = 0;
        // The entry's index in the archive; 0 for a folder the files imply.
        uint64_t index = 0;
    };

    // The package in the folder `folder` of the zip at archivePath ("" for the whole archive); nullptr
    // (logged) when the file is not a readable zip.
    static std::unique_ptr<PackageArchive> open(const std::string& archivePath, const std::string& folder);
    ~PackageArchive();
    PackageArchive(const PackageArchive&) = delete;
    PackageArchive& operator=(const PackageArchive&) = delete;

    // The name in its plain form ("a/x/../b" is "a/b"; "" is the package itself); false when it climbs out
    // of the package or is not a relative name.
    static bool plainName(const std::string& name, std::string* plain);

    // The package-relative name's entry; false when the package has no such file or folder.
    bool find(const std::string& name, Entry* entry) const;
    // The whole file; false (logged) when it is not a file of the package or does not read whole.
    bool read(const std::string& name, std::vector<uint8_t>* data) const;

private:
    PackageArchive(struct zip* archive, std::string path) : _archive(archive), _path(std::move(path)) {}

    struct zip* _archive;
    const std::string _path;
    std::unordered_map<std::string, Entry> _entries;
    mutable std::mutex _readMutex;
};

}  // namespace qx
