#pragma once
// The list of pictures the app package is meant to hold, with their pixel sizes: <package>/manifest.json,
//   {"images": {"Images/Big/lobby_bg-hd.png": [1664, 640], ...}}
// Names are relative to the package root. While the file utilities are in placeholder mode, a listed
// picture without a file counts as existing and decodes as a placeholder of the listed size, so screens
// can be built and laid out before their art is in the package.
//
// The file is read on the first lookup for a package root (and again when the root changes): through its
// index (<package>/manifest.index, see ManifestIndex) when the package has one of the present manifest, so
// the launch parses nothing; else the whole file is parsed. Entries added at run time (tests, downloaded
// content registered by the game) sit beside the file's and win over them. Thread-safe: workers resolve and
// decode pictures too.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace qx {

class ManifestIndex;

class PackageManifest {
public:
    static PackageManifest* getInstance();

    PackageManifest();
    ~PackageManifest();
    PackageManifest(const PackageManifest&) = delete;
    PackageManifest& operator=(const PackageManifest&) = delete;

    // The listed size of a package-relative name ("Images/Big/x-hd.png").
    bool findImage(const std::string& packageName, int* width, int* height) const;
    // The same for a full path below the current package root.
    bool findImageForPath(const std::string& fullPath, int* width, int* height) const;
    // A listed picture that has no file, while placeholder mode is on: what the file utilities and the
    // image decoder ask. Fills the size when given.
    bool isPlaceholder(const std::string& fullPath, int* width = nullptr, int* height = nullptr) const;

    void addImage(const std::string& packageName, int width, int height);
    void removeAddedImages();

    // Replaces the entries read from the package with those of the text; false (logged) when it is
    // not a manifest. Entries of a bad shape are logged and skipped.
    bool loadFromString(const std::string& json);
    // Forgets the file's entries; the next lookup reads the package's manifest again.
    void reload();

    // Changes whenever the listed names may have: what remembers a lookup compares it.
    uint64_t generation() const { return _generation.load(std::memory_order_acquire); }

    // Every listed name (file and added), sorted.
    std::vector<std::string> imageNames() const;

    // Pictures asked for (to be decoded) that are neither in the package nor listed, by the name they were
    // asked by; the image decoder records them, so a run can fail on art the manifest forgot. A path
    // outside the package (a download below the writable folder) is not the package's and is not recorded.
    void recordMissingImage(const std::string& name, const std::string& resolvedPath);
    // Sorted, each once.
    std::vector<std::string> missingImages() const;
    void clearMissingImages();

private:
    struct Entry {
        int width = 0;
        int height = 0;
    };
    using Table = std::unordered_map<std::string, Entry>;

    static bool parse(const std::string& json, Table* out, const std::string& source);
    void ensureLoaded(const std::string& root) const;
    // The file's entry of the name (index or parsed table), under the mutex.
    bool findListed(const std::string& packageName, Entry* entry) const;

    mutable std::mutex _mutex;
    mutable Table _fileEntries;
    // The package's index when it is of the present manifest; then _fileEntries stays empty.
    mutable std::unique_ptr<ManifestIndex> _index;
    mutable std::string _loadedRoot;
    mutable bool _loaded = false;
    Table _added;
    std::set<std::string> _missing;
    mutable std::atomic<uint64_t> _generation{0};
};

}  // namespace qx
