/*
 * A SQLite VFS that hands its work to the platform's default one and counts the sync requests on
 * the way. name() registers it once, vfsOpen sets up a wrapper around each platform file, and the
 * file functions reach that file through realOf. Only fileSync and a vfsDelete that syncs the
 * folder add to the counters; results and error codes pass through as they come.
 */
#include "platform/CountingSqliteVfs.h"

#include <sqlite3.h>

#include <mutex>

#include "platform/SyncCounters.h"

namespace qx {
namespace {

constexpr const char* kName = "qx-counting";

// Set before the registration and not changed afterwards, so the functions SQLite calls use it
// without a null check.
sqlite3_vfs* s_real = nullptr;
sqlite3_vfs s_vfs;

// The wrapper's file: the platform's file lies right after it in the same allocation.
struct CountingFile {
    // Must stay the first member: SQLite holds a pointer to this base, and realOf casts it back to
    // the whole wrapper.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<CountingFile*>(file)->real;
}

int fileClose(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    const int rc = real->pMethods->xClose(real);
    // Cleared whatever the close returned, which marks the wrapper as no longer open.
    file->pMethods = nullptr;
    return rc;
}

int fileRead(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xRead(real, out, amount, offset);
}

int fileWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xWrite(real, data, amount, offset);
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xTruncate(real, size);
}

int fileSync(sqlite3_file* file, int flags) {
    // Counted before the call, so a sync that fails counts as well.
    SyncCounters::countFileSync();
    sqlite3_file* real = realOf(file);
    return real->pMethods->xSync(real, flags);
}

int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFileSize(real, size);
}

int fileLock(sqlite3_file* file, int level) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xLock(real, level);
}

int fileUnlock(sqlite3_file* file, int level) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xUnlock(real, level);
}

int fileCheckReservedLock(sqlite3_file* file, int* out) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xCheckReservedLock(real, out);
}

int fileControl(sqlite3_file* file, int op, void* arg) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xFileControl(real, op, arg);
}

int fileSectorSize(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xSectorSize(real);
}

int fileDeviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    return real->pMethods->xDeviceCharacteristics(real);
}

// The shared-memory and mapping calls of version 2 and 3 (the WAL index) exist only when the platform's do.
int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    sqlite3_file* real = realOf(file);
    // The table below declares version 3 for every file, so SQLite may call this on a file whose
    // own table is older and ends before this entry; reading the entry would go past that table.
    if (real->pMethods->iVersion < 2) return SQLITE_IOERR;
    return real->pMethods->xShmMap(real, region, size, extend, out);
}

int fileShmLock(sqlite3_file* file, int offset, int count, int flags) {
    sqlite3_file* real = realOf(file);
    if (real->pMethods->iVersion < 2) return SQLITE_IOERR;
    return real->pMethods->xShmLock(real, offset, count, flags);
}

void fileShmBarrier(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    // There is no result to report a lack of support with, so an older file simply gets no
    // barrier.
    if (real->pMethods->iVersion >= 2) real->pMethods->xShmBarrier(real);
}

int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
    sqlite3_file* real = realOf(file);
    if (real->pMethods->iVersion < 2) return SQLITE_IOERR;
    return real->pMethods->xShmUnmap(real, deleteFlag);
}

int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    sqlite3_file* real = realOf(file);
    // A null page with SQLITE_OK tells SQLite that no mapping is available, and it reads the page
    // through xRead instead.
    if (real->pMethods->iVersion < 3) {
        *out = nullptr;
        return SQLITE_OK;
    }
    return real->pMethods->xFetch(real, offset, amount, out);
}

int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    sqlite3_file* real = realOf(file);
    if (real->pMethods->iVersion < 3) return SQLITE_OK;
    return real->pMethods->xUnfetch(real, offset, page);
}

// The entries are positional and must keep the order of sqlite3_io_methods; the first is the
// version, which makes SQLite look at the shared-memory and mapping entries.
const sqlite3_io_methods kMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int vfsOpen(sqlite3_vfs*, sqlite3_filename path, sqlite3_file* file, int flags, int* outFlags) {
    auto* counting = reinterpret_cast<CountingFile*>(file);
    // Points just past the wrapper, into the room that szOsFile asked SQLite to allocate.
    counting->real = reinterpret_cast<sqlite3_file*>(counting + 1);
    file->pMethods = nullptr;
    const int rc = s_real->xOpen(s_real, path, counting->real, flags, outFlags);
    // SQLite calls xClose only on a file whose methods are set: none when the platform's open failed.
    if (counting->real->pMethods) file->pMethods = &kMethods;
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* path, int syncFolder) {
    // A delete with this flag also asks for a sync of the folder, so that the removal lasts;
    // without it nothing is counted.
    if (syncFolder) SyncCounters::countFileSync();
    return s_real->xDelete(s_real, path, syncFolder);
}

}  // namespace

const char* CountingSqliteVfs::name() {
    static std::once_flag once;
    static bool registered = false;
    // Threads that come here together wait until the first has finished, so none reads the result
    // early.
    std::call_once(once, [] {
        s_real = sqlite3_vfs_find(nullptr);
        if (!s_real) return;
        // The platform's own entries serve the rest; they read only the fields copied with them.
        s_vfs = *s_real;
        s_vfs.zName = kName;
        // The copied link belongs to the platform entry's place in SQLite's list; registration
        // sets this entry's own.
        s_vfs.pNext = nullptr;
        // Room for both files in one block: with a 16-byte wrapper and a platform file of 100
        // bytes, SQLite allocates 116.
        s_vfs.szOsFile = static_cast<int>(sizeof(CountingFile)) + s_real->szOsFile;
        s_vfs.xOpen = vfsOpen;
        s_vfs.xDelete = vfsDelete;
        // The 0 keeps the platform's VFS as the default, so only connections opened with this name
        // are counted.
        registered = sqlite3_vfs_register(&s_vfs, 0) == SQLITE_OK;
    });
    // Null when there is no default VFS or the registration failed; sqlite3_open_v2 takes a null
    // name as the default VFS, so a database can still be opened, uncounted.
    return registered ? kName : nullptr;
}

}  // namespace qx
