/*
 * Unpacks a zip archive in three passes and tells the game the outcome by notification. Every
 * entry name is resolved and checked before anything on disk changes, then the files are written
 * to a sibling folder, and finally that folder is renamed to the target. A failure in the first
 * two passes leaves an existing package untouched. The registered handler runs this on a thread it
 * waits for, and deletes the archive only after a success.
 */
#include "UnzipStandIn.h"

#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "app/NativeCallbacks.h"
#include "base/Log.h"
#include "platform/jni/JniHelper.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
constexpr const char* kUnzipSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;Ljava/lang/String;)V";

// zip_discard frees the archive without trying to write changes back, which suits one opened only
// for reading.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

// For entries made on Unix the upper 16 bits of the attributes hold the file mode: 0xA1FF0000
// shifted gives 0xA1FF, whose type bits 0xA000 mean a symbolic link.
bool isSymbolicLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// The entry's place under root, or "" when its name would lead elsewhere.
fs::path placeOf(const fs::path& root, const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return {};
    const fs::path relative(name);
    if (relative.has_root_name() || relative.has_root_directory()) return {};
    // A ".." step refuses the name wherever it stands, even in "a/../b", which would still end
    // inside the folder.
    for (const fs::path& step : relative) {
        if (step == "..") return {};
    }
    return (root / relative).lexically_normal();
}

bool writeEntry(zip_t* archive, zip_uint64_t index, const fs::path& place, std::string& reason) {
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry) {
        reason = std::string("cannot read an entry: ") + zip_strerror(archive);
        return false;
    }
    std::error_code error;
    // Parent folders are made here because an archive need not list them as entries. The error is
    // not looked at: without the folder, opening the file below fails and supplies the reason.
    fs::create_directories(place.parent_path(), error);
    std::ofstream out(place, std::ios::binary | std::ios::trunc);
    if (!out) {
        reason = "cannot create " + place.string();
        return false;
    }
    std::vector<char> buffer(1 << 16);
    zip_int64_t read = 0;
    while ((read = zip_fread(entry.get(), buffer.data(), buffer.size())) > 0) {
        out.write(buffer.data(), static_cast<std::streamsize>(read));
        if (!out) {
            reason = "cannot write " + place.string();
            return false;
        }
    }
    if (read < 0) {
        // A damaged entry (its checksum is checked at the end of the read).
        reason = "damaged entry " + place.filename().string();
        return false;
    }
    // Closing writes out the stream's last buffered bytes, so success is only known after the
    // check that follows.
    out.close();
    if (!out) {
        reason = "cannot write " + place.string();
        return false;
    }
    return true;
}

}  // namespace

bool unpackArchive(const std::string& archivePath, const std::string& folder, std::string& reason) {
    int openError = 0;
    // ZIP_CHECKCONS adds libzip's stricter consistency checks, so an inconsistent archive already
    // fails at opening.
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        reason = std::string("not a readable archive: ") + zip_error_strerror(&error);
        zip_error_fini(&error);
        return false;
    }
    fs::path target = fs::path(folder).lexically_normal();
    // A trailing slash leaves an empty last component. Without this step "assets/pack/" would get
    // its staging folder inside itself, as "assets/pack/.unpacking", instead of beside it as
    // "assets/pack.unpacking".
    if (target.filename().empty()) target = target.parent_path();
    const fs::path staging = target.string() + ".unpacking";

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    struct Entry {
        zip_uint64_t index;
        fs::path place;
        bool directory;
    };
    std::vector<Entry> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(archive.get(), index, 0);
        // An entry without a readable name becomes the empty string, which placeOf refuses.
        const std::string name = raw ? raw : "";
        const fs::path place = placeOf(staging, name);
        if (place.empty() || isSymbolicLink(archive.get(), index)) {
            reason = "refused entry \"" + name + "\"";
            return false;
        }
        // Zip marks a folder entry by a slash at the end of its name, so this is read from the raw
        // name and not from the normalized path.
        entries.push_back({index, place, !name.empty() && name.back() == '/'});
    }

    std::error_code error;
    // Clears what an interrupted run may have left, so that stale files do not end up in the new
    // package.
    fs::remove_all(staging, error);
    fs::create_directories(staging, error);
    if (error) {
        reason = "cannot create " + staging.string();
        return false;
    }
    for (const Entry& entry : entries) {
        // create_directories returns false for a folder that already exists, for instance when a
        // file inside it was listed first, so the absence of an error counts as success too.
        const bool written = entry.directory ? fs::create_directories(entry.place, error) || !error
                                             : writeEntry(archive.get(), entry.index, entry.place, reason);
        if (!written) {
            if (reason.empty()) reason = "cannot create " + entry.place.string();
            fs::remove_all(staging, error);
            return false;
        }
    }
    // A rename cannot replace a folder that has files in it, so the old package is removed first,
    // and only once every new file is written.
    fs::remove_all(target, error);
    fs::create_directories(target.parent_path(), error);
    fs::rename(staging, target, error);
    if (error) {
        // The message has to be taken before the cleanup, which reuses the same error variable.
        reason = "cannot put the package in place: " + error.message();
        fs::remove_all(staging, error);
        return false;
    }
    return true;
}

void registerUnzipStandIn() {
    qx::JniHelper::registerStandIn(kTools, "unzip", kUnzipSignature, [](const std::vector<qx::JniValue>& args) {
        // A missing argument reads as an empty string instead of indexing past the end.
        auto text = [&args](size_t i) { return i < args.size() ? args[i].asString() : std::string(); };
        const std::string archive = text(0);
        const std::string folder = text(1);
        const std::string tag = text(2);
        const std::string finished = text(6);
        std::thread java([archive, folder, tag, finished] {
            std::string reason;
            if (unpackArchive(archive, folder, reason)) {
                std::error_code error;
                fs::remove(archive, error);
                qx::log("[java half] unzip: %s unpacked into %s", tag.c_str(), folder.c_str());
                // Sent last, so that a listener finds the package already in place.
                NativeCallbacks::callPostNotification(finished, tag);
            } else {
                qx::log("[java half] unzip: %s failed: %s", tag.c_str(), reason.c_str());
                NativeCallbacks::callPostNotification("ASYNC_UNZIP_FAILED", tag);
            }
        });
        // Waiting here keeps the notification inside the call, and a std::thread destroyed while
        // still joinable would end the process.
        java.join();
        return qx::JniValue();
    });
}

}  // namespace host
