/*
 * Assembles a zip archive in memory and returns its bytes, without touching a file. One pass adds
 * the entries, and closing the archive writes them into the buffer. The buffer is then read back
 * in chunks.
 */
#include "support/ZipBuilder.h"

#include <sys/stat.h>
#include <zip.h>

namespace qxtest {

std::string buildZip(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) return {};
    // The archive takes over one reference and drops it on close or discard; this second one keeps
    // the buffer readable afterwards.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer);
        return {};
    }
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        zip_int64_t index = -1;
        if (entry.kind == ZipEntry::Kind::Folder) {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The contents are not copied: libzip reads them at zip_close, so the entries must
            // live until then.
            zip_source_t* data = zip_source_buffer(archive, entry.contents.data(), entry.contents.size(), 0);
            index = data ? zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
            // A successful add hands the source to the archive; after a failed one it is still
            // ours to free.
            if (index < 0 && data) zip_source_free(data);
        }
        if (index < 0) {
            ok = false;
            break;
        }
        if (entry.kind == ZipEntry::Kind::SymbolicLink) {
            // The Unix mode sits in the upper 16 bits: octal 0120777, 0xA1FF, becomes 0xA1FF0000.
            const zip_uint32_t mode = (S_IFLNK | 0777u) << 16;
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, mode);
        }
    }
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);  // still open: never closed, or the close failed
        zip_source_free(buffer);
        return {};
    }
    std::string bytes;
    if (zip_source_open(buffer) == 0) {
        char chunk[4096];
        zip_int64_t read = 0;
        while ((read = zip_source_read(buffer, chunk, sizeof chunk)) > 0)
            bytes.append(chunk, static_cast<size_t>(read));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

}  // namespace qxtest
