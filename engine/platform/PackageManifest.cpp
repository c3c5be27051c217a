/*
 * Keeps the list of pictures with their sizes, joined from the package's manifest and from entries
 * added at run time. Queries fetch the package root, take the mutex and let ensureLoaded read the
 * manifest if that root is not loaded yet, either through the index or by parsing the JSON. Added
 * entries are looked at first, then the index if there is one, else the parsed table. Changes to
 * the list raise a generation counter, so that remembered lookups can be dropped. Names of missing
 * pictures are collected separately under the same mutex.
 */
#include "platform/PackageManifest.h"

#include <cjson/cJSON.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/ManifestIndex.h"
#include "platform/PackageArchive.h"

namespace qx {
namespace {

// Pictures beyond this are certainly a typo in the manifest, and would make placeholders of absurd size.
constexpr int kMaxSide = 16384;

bool readSide(const cJSON* item, int* out) {
    if (!cJSON_IsNumber(item)) return false;
    double v = item->valuedouble;
    // Written as a negated range so that NaN fails too; the floor test refuses a fraction such as
    // 640.5. The cast to int below is exact after that.
    if (!(v >= 1.0 && v <= kMaxSide) || std::floor(v) != v) return false;
    *out = static_cast<int>(v);
    return true;
}

}  // namespace

PackageManifest::PackageManifest() = default;

PackageManifest::~PackageManifest() = default;

PackageManifest* PackageManifest::getInstance() {
    // The object is never deleted, so it stays usable while other static objects are destroyed at
    // exit.
    static PackageManifest* instance = new PackageManifest();
    return instance;
}

// Fills a local table and swaps it in at the end, so on failure out keeps its old content. A bad
// entry costs only itself, and when a name occurs twice the later entry wins.
bool PackageManifest::parse(const std::string& json, Table* out, const std::string& source) {
    cJSON* root = cJSON_ParseWithLength(json.data(), json.size());
    if (!root) {
        log("PackageManifest: %s is not JSON", source.c_str());
        return false;
    }
    const cJSON* images = cJSON_IsObject(root) ? cJSON_GetObjectItemCaseSensitive(root, "images") : nullptr;
    if (!cJSON_IsObject(images)) {
        log("PackageManifest: %s has no \"images\" object", source.c_str());
        cJSON_Delete(root);
        return false;
    }
    Table table;
    for (const cJSON* item = images->child; item; item = item->next) {
        Entry entry;
        // The order matters: the name is tested for null before its first character is read, and
        // the array's length before its items are.
        bool ok = item->string && *item->string && cJSON_IsArray(item) && cJSON_GetArraySize(item) == 2 &&
                  readSide(cJSON_GetArrayItem(item, 0), &entry.width) &&
                  readSide(cJSON_GetArrayItem(item, 1), &entry.height);
        if (!ok) {
            log("PackageManifest: %s - entry \"%s\" is not [width, height] in pixels, skipped", source.c_str(),
                item->string ? item->string : "");
            continue;
        }
        table[item->string] = entry;
    }
    // The table holds copies of the names, so the JSON tree can go.
    cJSON_Delete(root);
    out->swap(table);
    return true;
}

// The caller must hold _mutex, since this const method rewrites the mutable members. The root is
// joined to file names without a separator, so it has to end in a slash.
void PackageManifest::ensureLoaded(const std::string& root) const {
    if (_loaded && _loadedRoot == root) return;
    // Marked as loaded before anything is read, so a missing or broken manifest is not tried again
    // on each lookup, only after a reload or a change of root.
    _loaded = true;
    _loadedRoot = root;
    _fileEntries.clear();
    _index.reset();
    // Raised even when nothing gets loaded below, because the entries of the former root are gone
    // either way.
    _generation.fetch_add(1, std::memory_order_acq_rel);
    if (root.empty()) return;
    // Read without resolving names (FileUtils asks us while it resolves them): from the disk, or from the
    // package archive when the package is one.
    const std::string path = root + "manifest.json";
    auto index = std::make_unique<ManifestIndex>();
    FileUtils* files = FileUtils::getInstance();
    if (files->isInPackageArchive(path)) {
        std::shared_ptr<const PackageArchive> archive = files->getPackageArchive();
        PackageArchive::Entry manifest;
        // The entry also gives the manifest's size, which the index has to name in its header; the
        // manifest itself need not be unpacked for that.
        if (!archive || !archive->find("manifest.json", &manifest)) return;  // a package without placeholders
        std::vector<uint8_t> bytes;
        if (archive->find("manifest.index", nullptr) && archive->read("manifest.index", &bytes) &&
            index->openText(std::string(bytes.begin(), bytes.end()), root + "manifest.index", manifest.size)) {
            _index = std::move(index);
            return;
        }
        // Reached when the index is absent, unreadable or refused; read resizes the same buffer
        // for the manifest.
        if (!archive->read("manifest.json", &bytes)) return;
        parse(std::string(bytes.begin(), bytes.end()), &_fileEntries, path);
        return;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return;  // a package without placeholders
    // The size from stat is compared with the one in the index's header. A refused index falls
    // through to the full parse below.
    if (index->open(root + "manifest.index", static_cast<long long>(st.st_size))) {
        _index = std::move(index);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    parse(text.str(), &_fileEntries, path);
}

bool PackageManifest::findListed(const std::string& packageName, Entry* entry) const {
    // Added entries come first, so they override a size given by the package.
    auto it = _added.find(packageName);
    if (it != _added.end()) {
        *entry = it->second;
        return true;
    }
    // With an index its answer is final, as _fileEntries is empty then.
    if (_index) return _index->find(packageName, &entry->width, &entry->height);
    it = _fileEntries.find(packageName);
    if (it == _fileEntries.end()) return false;
    *entry = it->second;
    return true;
}

bool PackageManifest::findImage(const std::string& packageName, int* width, int* height) const {
    const std::string root = FileUtils::getInstance()->getPackageRoot();
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded(root);
    Entry entry;
    if (!findListed(packageName, &entry)) return false;
    if (width) *width = entry.width;
    if (height) *height = entry.height;
    return true;
}

bool PackageManifest::findImageForPath(const std::string& fullPath, int* width, int* height) const {
    const std::string root = FileUtils::getInstance()->getPackageRoot();
    // The path must be longer than the root, or no name would be left. With the root "/app/",
    // "/app/Images/a.png" is looked up as "Images/a.png".
    if (root.empty() || fullPath.size() <= root.size() || fullPath.compare(0, root.size(), root) != 0) return false;
    return findImage(fullPath.substr(root.size()), width, height);
}

bool PackageManifest::isPlaceholder(const std::string& fullPath, int* width, int* height) const {
    if (!FileUtils::getInstance()->isPlaceholderMode()) return false;
    // A real file wins over the list, so a picture stops being a placeholder once its file is
    // there.
    if (FileUtils::getInstance()->fileInfo(fullPath).exists) return false;
    return findImageForPath(fullPath, width, height);
}

void PackageManifest::addImage(const std::string& packageName, int width, int height) {
    // The same bounds as for the manifest's entries, so a placeholder's size is limited whichever
    // way it was listed.
    if (packageName.empty() || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        log("PackageManifest::addImage - refused \"%s\" %dx%d", packageName.c_str(), width, height);
        return;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    // Adding a name again replaces its size.
    _added[packageName] = Entry{width, height};
    _generation.fetch_add(1, std::memory_order_acq_rel);
}

void PackageManifest::removeAddedImages() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Names that the package lists as well go back to the package's size.
    _added.clear();
    _generation.fetch_add(1, std::memory_order_acq_rel);
}

bool PackageManifest::loadFromString(const std::string& json) {
    Table table;
    // Parsed before the lock is taken; text that fails leaves the present entries in place.
    if (!parse(json, &table, "manifest text")) return false;
    const std::string root = FileUtils::getInstance()->getPackageRoot();
    std::lock_guard<std::mutex> lock(_mutex);
    _fileEntries.swap(table);
    // The index has to go, because findListed would ask it instead of the new table.
    _index.reset();
    _loaded = true;
    // Recording the current root makes ensureLoaded keep this text instead of reading the
    // package's manifest, until the root changes or reload is called.
    _loadedRoot = root;
    _generation.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

void PackageManifest::reload() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Only the mark is cleared and the reading is left to the next lookup. Added entries and
    // recorded missing names stay.
    _loaded = false;
    _fileEntries.clear();
    _index.reset();
    _generation.fetch_add(1, std::memory_order_acq_rel);
}

std::vector<std::string> PackageManifest::imageNames() const {
    const std::string root = FileUtils::getInstance()->getPackageRoot();
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded(root);
    std::vector<std::string> names = _index ? _index->names() : std::vector<std::string>();
    names.reserve(names.size() + _fileEntries.size() + _added.size());
    for (const auto& e : _fileEntries) names.push_back(e.first);
    for (const auto& e : _added) names.push_back(e.first);
    // The hash tables have no order, and unique drops only neighbours that are equal, so sorting
    // has to come first. A name both in the package and added is then listed once.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void PackageManifest::recordMissingImage(const std::string& name, const std::string& resolvedPath) {
    if (name.empty()) return;
    const std::string root = FileUtils::getInstance()->getPackageRoot();
    // A name found nowhere comes back unresolved (relative); an absolute one is the package's only below
    // its root.
    const bool packages =
        !FileUtils::isAbsolutePath(resolvedPath) || (!root.empty() && resolvedPath.compare(0, root.size(), root) == 0);
    if (!packages) return;
    std::lock_guard<std::mutex> lock(_mutex);
    // A set, so a picture asked for many times is kept once and missingImages comes out sorted.
    _missing.insert(name);
}

std::vector<std::string> PackageManifest::missingImages() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::vector<std::string>(_missing.begin(), _missing.end());
}

void PackageManifest::clearMissingImages() {
    std::lock_guard<std::mutex> lock(_mutex);
    _missing.clear();
}

}  // namespace qx
