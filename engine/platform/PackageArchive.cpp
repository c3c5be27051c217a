/*
 * Gives read access to the files of one folder inside a zip. Opening walks the archive's entries
 * once and builds a map from plain relative names to size, time and position, adding the parent
 * folders that the names imply. Lookups bring the asked name to the same plain form and use the
 * map alone. Reading goes from that map to the entry's position in the archive and accepts the
 * data only if it comes out whole, holding a lock because the zip handle is shared.
 */
#include "platform/PackageArchive.h"

#include <zip.h>

#include "base/Log.h"

namespace qx {
namespace {

// Larger than any file of a package: a damaged size field must not make a read allocate gigabytes.
constexpr zip_uint64_t kMaxFileBytes = 512ull * 1024 * 1024;

}  // namespace

// Keeps a stack of the steps between slashes: "a/x/../b" pushes "a" and "x", drops "x" at "..",
// pushes "b" and joins to "a/b". On failure plain is left untouched.
bool PackageArchive::plainName(const std::string& name, std::string* plain) {
    if (!name.empty() && name[0] == '/') return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    std::vector<std::string> steps;
    size_t start = 0;
    // Running up to and including the size handles the empty step after a trailing slash, and lets
    // an empty name pass once and come out as "".
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        const std::string step = name.substr(start, slash - start);
        if (step == "..") {
            // Nothing left to drop means the name would go above its starting folder, even if
            // later steps came back down.
            if (steps.empty()) return false;
            steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        start = slash + 1;
    }
    plain->clear();
    for (const std::string& step : steps) {
        if (!plain->empty()) *plain += '/';
        *plain += step;
    }
    return true;
}

std::unique_ptr<PackageArchive> PackageArchive::open(const std::string& archivePath, const std::string& folder) {
    int error = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &error);
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        log("PackageArchive: cannot open %s: %s", archivePath.c_str(), zip_error_strerror(&reason));
        zip_error_fini(&reason);
        return nullptr;
    }
    std::string prefix;
    if (!plainName(folder, &prefix)) {
        log("PackageArchive: \"%s\" is not a folder inside %s", folder.c_str(), archivePath.c_str());
        // Nothing owns the archive yet on this path, so it is released by hand; discarding closes
        // it without writing.
        zip_discard(archive);
        return nullptr;
    }
    // The slash keeps a sibling folder out: with "assets/" the entry "assets2/a.png" does not
    // match. An empty prefix matches every entry.
    if (!prefix.empty()) prefix += '/';
    // The constructor is private, so make_unique cannot call it. From here on the package owns the
    // archive and its destructor closes it.
    std::unique_ptr<PackageArchive> package(new PackageArchive(archive, archivePath));
    package->_entries[""] = Entry{true, 0, 0, 0};
    size_t refused = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
        const std::string raw = st.name;
        if (raw.compare(0, prefix.size(), prefix) != 0) continue;
        const bool folderEntry = !raw.empty() && raw.back() == '/';
        std::string name;
        // An entry is taken only under its own plain name: one that needs changing to fit is not the
        // package's.
        if (!plainName(raw.substr(prefix.size()), &name) || name.empty() ||
            name + (folderEntry ? "/" : "") != raw.substr(prefix.size())) {
            // For example "a//b" becomes "a/b" in plain form, differs from what the archive says
            // and is refused.
            ++refused;
            continue;
        }
        Entry entry;
        entry.folder = folderEntry;
        entry.size = folderEntry ? 0 : static_cast<int64_t>(st.size);
        // The zip time is in whole seconds and is stored as nanoseconds; 0 stands for an entry
        // without a time.
        entry.mtimeNs = (st.valid & ZIP_STAT_MTIME) ? static_cast<int64_t>(st.mtime) * 1000000000LL : 0;
        entry.index = static_cast<zip_uint64_t>(i);
        if (!folderEntry && st.size > kMaxFileBytes) {
            ++refused;
            continue;
        }
        package->_entries[name] = entry;
        // The folders above it, whether or not the archive lists them.
        for (size_t slash = name.rfind('/'); slash != std::string::npos && slash > 0;
             slash = name.rfind('/', slash - 1)) {
            // "a/b/c.png" adds "a/b" and then "a". emplace keeps an entry already there, and the
            // climb can stop at it because its own parents were added along with it.
            auto made = package->_entries.emplace(name.substr(0, slash), Entry{true, 0, 0, 0});
            if (!made.second) break;
        }
    }
    if (refused > 0) {
        log("PackageArchive: %s - %zu entries left out (a name outside the package or too large)", archivePath.c_str(),
            refused);
    }
    return package;
}

PackageArchive::~PackageArchive() {
    zip_discard(_archive);
}

bool PackageArchive::find(const std::string& name, Entry* entry) const {
    std::string plain;
    if (!plainName(name, &plain)) return false;
    auto it = _entries.find(plain);
    if (it == _entries.end()) return false;
    if (entry) *entry = it->second;
    return true;
}

bool PackageArchive::read(const std::string& name, std::vector<uint8_t>* data) const {
    Entry entry;
    // The lookup needs no lock, as the map does not change after opening.
    if (!find(name, &entry) || entry.folder) {
        log("PackageArchive: no file \"%s\" in %s", name.c_str(), _path.c_str());
        return false;
    }
    // The size was held to kMaxFileBytes when the archive was indexed, which bounds this
    // allocation.
    data->resize(static_cast<size_t>(entry.size));
    std::lock_guard<std::mutex> lock(_readMutex);
    zip_file_t* file = zip_fopen_index(_archive, entry.index, 0);
    if (!file) {
        log("PackageArchive: cannot read \"%s\" in %s: %s", name.c_str(), _path.c_str(), zip_strerror(_archive));
        data->clear();
        return false;
    }
    zip_uint64_t got = 0;
    while (got < data->size()) {
        const zip_int64_t n = zip_fread(file, data->data() + got, data->size() - got);
        // An error or an early end leaves got below the size, which the check after the loop turns
        // into a failure.
        if (n <= 0) break;
        got += static_cast<zip_uint64_t>(n);
    }
    // The checksum is checked when the read reaches the entry's end: one more read, which must find
    // nothing. A damaged entry (its data short of or past its size, or failing its checksum) is not the file.
    char past = 0;
    const bool ended = got == data->size() && zip_fread(file, &past, 1) == 0;
    // A statement of its own, not joined to the test above by &&, so the file is closed even when
    // the read has failed.
    const bool closed = zip_fclose(file) == 0;
    const bool whole = ended && closed;
    if (!whole) {
        log("PackageArchive: \"%s\" in %s does not read whole", name.c_str(), _path.c_str());
        // Emptied so that a caller never gets part of a file.
        data->clear();
        return false;
    }
    return true;
}

}  // namespace qx
