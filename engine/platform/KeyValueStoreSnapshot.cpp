// The store's snapshot: every value in one file beside the store's file (<file>-snapshot), written at a clean
// close, so that the next open reads one file and checks one hash instead of checking and reading the whole
// database (see "Snapshot" in KeyValueStore.h).
//
// The file:
//   "QXS2", body size (u64), hash of the body (u64), body
//   body: size of the main file (u64), hash of the main file (u64), key count (u64), entries
//   entry: type (u8, KeyValueType), key size (u32), key, value
//   value: bool u8, int 4, long 8, float 4, double 8 bytes, string size (u32) and bytes
// Numbers are little-endian. The hashes are xxHash's XXH3 (64 bits, seed 0) of the bytes: a snapshot that does
// not check is read past, never repaired.

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/Log.h"
#include "platform/KeyValueStore.h"

namespace qx {
namespace {

constexpr char kMagic[4] = {'Q', 'X', 'S', '2'};
constexpr size_t kHeaderSize = 20;
constexpr size_t kBodyHeaderSize = 24;
// The main file is hashed in reads of this size.
constexpr size_t kHashChunk = 1 << 20;

// Little-endian, as the numbers of the file: one load on the devices the game runs on.
template <typename T>
T loadLittle(const char* at) {
    T value;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    value = 0;
    for (size_t i = 0; i < sizeof value; ++i) value |= static_cast<T>(static_cast<unsigned char>(at[i])) << (8 * i);
#else
    std::memcpy(&value, at, sizeof value);
#endif
    return value;
}

// xxHash's XXH3: several GB/s, about a millisecond for the main file of 100,000 keys; a damaged byte anywhere
// changes the result.
uint64_t hashBytes(const char* data, size_t size) {
    return XXH3_64bits(data, size);
}

void putNumber(std::string& out, uint64_t value, int bytes) {
    char buffer[8];
    for (int i = 0; i < bytes; ++i) buffer[i] = static_cast<char>(value >> (8 * i));
    out.append(buffer, static_cast<size_t>(bytes));
}

void putBytes(std::string& out, const std::string& bytes) {
    putNumber(out, bytes.size(), 4);
    out.append(bytes);
}

// Reads the entries of a body; every read checks that the bytes are there.
class Cursor {
public:
    Cursor(const char* at, const char* end) : _at(at), _end(end) {}
    // bytes: 1, 4 or 8.
    bool number(uint64_t& value, int bytes) {
        if (_end - _at < bytes) return false;
        if (bytes == 8) {
            value = loadLittle<uint64_t>(_at);
        } else if (bytes == 4) {
            value = loadLittle<uint32_t>(_at);
        } else {
            value = static_cast<unsigned char>(*_at);
        }
        _at += bytes;
        return true;
    }
    // A view of the next size-prefixed bytes.
    bool view(std::string_view& out) {
        uint64_t size = 0;
        if (!number(size, 4) || static_cast<uint64_t>(_end - _at) < size) return false;
        out = std::string_view(_at, static_cast<size_t>(size));
        _at += size;
        return true;
    }
    bool done() const { return _at == _end; }

private:
    const char* _at;
    const char* _end;
};

// One entry: its key (a view into the snapshot) and its value.
bool decodeEntry(Cursor& cursor, std::string_view& key, KeyValueStore::Value& value) {
    uint64_t type = 0, number = 0;
    if (!cursor.number(type, 1) || !cursor.view(key)) return false;
    switch (static_cast<KeyValueType>(type)) {
        case KeyValueType::BOOL:
            if (!cursor.number(number, 1)) return false;
            value = number != 0;
            return true;
        case KeyValueType::INTEGER:
            if (!cursor.number(number, 4)) return false;
            value = static_cast<int32_t>(static_cast<uint32_t>(number));
            return true;
        case KeyValueType::LONG:
            if (!cursor.number(number, 8)) return false;
            value = static_cast<int64_t>(number);
            return true;
        case KeyValueType::FLOAT: {
            if (!cursor.number(number, 4)) return false;
            const uint32_t bits = static_cast<uint32_t>(number);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            value = f;
            return true;
        }
        case KeyValueType::DOUBLE: {
            if (!cursor.number(number, 8)) return false;
            double d;
            std::memcpy(&d, &number, sizeof d);
            value = d;
            return true;
        }
        case KeyValueType::STRING: {
            std::string_view text;
            if (!cursor.view(text)) return false;
            value = std::string(text);
            return true;
        }
        default:
            return false;
    }
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool readAll(const std::string& path, std::unique_ptr<char[]>& out, size_t& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && info.st_size >= static_cast<off_t>(kHeaderSize);
    if (ok) {
        size = static_cast<size_t>(info.st_size);
        out.reset(new char[size]);
        size_t done = 0;
        while (ok && done < size) {
            const ssize_t n = ::read(fd, out.get() + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

std::string KeyValueStore::snapshotPath(const std::string& path) {
    return path + "-snapshot";
}

bool KeyValueStore::dataVersionLocked(int64_t& version) {
    sqlite3_stmt* stmt = nullptr;
    bool ok = sqlite3_prepare_v2(_db, "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK &&
              sqlite3_step(stmt) == SQLITE_ROW;
    if (ok) version = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return ok;
}

bool KeyValueStore::mainFileStateLocked(uint64_t& size, uint64_t& hash, int64_t& dataVersion) {
    // In one read transaction that started with an empty WAL: a checkpoint of another connection waits for
    // a reader of the main file alone, so the file cannot change while it is hashed.
    if (!execLocked("BEGIN")) return false;
    bool ok = dataVersionLocked(dataVersion);
    struct stat wal {};
    ok = ok && (::stat((_filePath + "-wal").c_str(), &wal) != 0 || wal.st_size == 0);
    // Through SQLite's own handle: a descriptor of ours closed on the file would drop SQLite's locks on it.
    sqlite3_file* file = nullptr;
    ok = ok && sqlite3_file_control(_db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
         file->pMethods;
    sqlite3_int64 fileSize = 0;
    ok = ok && file->pMethods->xFileSize(file, &fileSize) == SQLITE_OK && fileSize >= 0;
    if (ok) {
        size = static_cast<uint64_t>(fileSize);
        const std::unique_ptr<char[]> chunk(new char[kHashChunk]);
        const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(XXH3_createState(), XXH3_freeState);
        ok = state && XXH3_64bits_reset(state.get()) == XXH_OK;
        for (uint64_t at = 0; ok && at < size; at += kHashChunk) {
            const int amount = static_cast<int>(std::min<uint64_t>(kHashChunk, size - at));
            ok = file->pMethods->xRead(file, chunk.get(), amount, static_cast<sqlite3_int64>(at)) == SQLITE_OK &&
                 XXH3_64bits_update(state.get(), chunk.get(), static_cast<size_t>(amount)) == XXH_OK;
        }
        hash = ok ? XXH3_64bits_digest(state.get()) : 0;
    }
    execLocked("COMMIT");
    return ok;
}

bool KeyValueStore::loadSnapshotLocked() {
    SnapshotFile snapshot;
    if (!readSnapshotFile(snapshotPath(_filePath), snapshot)) return false;
    // The snapshot holds the values of one content of the main file: any byte changed since (a commit, an
    // earlier version writing it, damage) and the file is read and checked whole.
    uint64_t size = 0, hash = 0;
    int64_t dataVersion = 0;
    if (!mainFileStateLocked(size, hash, dataVersion) || size != snapshot.fileSize || hash != snapshot.fileHash) {
        return false;
    }
    if (!decodeSnapshotEntries(snapshot, _values)) {
        // A body whose hash checks and that does not parse was written by another version: the file decides.
        _values.clear();
        return false;
    }
    _dataVersion = dataVersion;
    return true;
}

bool KeyValueStore::readSnapshotFile(const std::string& path, SnapshotFile& snapshot) {
    size_t bytesSize = 0;
    if (!readAll(path, snapshot.bytes, bytesSize)) return false;
    const char* bytes = snapshot.bytes.get();
    uint64_t bodySize = 0, bodyHash = 0;
    Cursor header(bytes + 4, bytes + kHeaderSize);
    header.number(bodySize, 8);
    header.number(bodyHash, 8);
    const char* body = bytes + kHeaderSize;
    if (std::memcmp(bytes, kMagic, 4) != 0 || bodySize != bytesSize - kHeaderSize || bodySize < kBodyHeaderSize ||
        hashBytes(body, bodySize) != bodyHash) {
        log("KeyValueStore::open - the snapshot %s does not check; it is not used", path.c_str());
        return false;
    }
    Cursor cursor(body, body + bodySize);
    cursor.number(snapshot.fileSize, 8);
    cursor.number(snapshot.fileHash, 8);
    cursor.number(snapshot.count, 8);
    snapshot.entries = body + kBodyHeaderSize;
    snapshot.end = body + bodySize;
    return true;
}

bool KeyValueStore::decodeSnapshotEntries(const SnapshotFile& snapshot, std::unordered_map<std::string, Value>& into) {
    // At least 6 bytes an entry: a count past that is damage, not a reservation to make.
    if (snapshot.count > static_cast<uint64_t>(snapshot.end - snapshot.entries) / 6) return false;
    into.reserve(into.size() + static_cast<size_t>(snapshot.count));
    Cursor cursor(snapshot.entries, snapshot.end);
    bool ok = true;
    for (uint64_t i = 0; ok && i < snapshot.count; ++i) {
        std::string_view key;
        Value value;
        ok = decodeEntry(cursor, key, value) && into.emplace(std::string(key), std::move(value)).second;
    }
    return ok && cursor.done();
}

void KeyValueStore::writeSnapshotLocked() {
    const std::string path = snapshotPath(_filePath);
    uint64_t size = 0, hash = 0;
    int64_t dataVersion = 0;
    // Another connection that committed since the load (a second store, an earlier version) changed rows
    // that _values does not hold.
    if (!mainFileStateLocked(size, hash, dataVersion) || dataVersion != _dataVersion) {
        ::unlink(path.c_str());
        return;
    }
    std::string out;
    size_t estimate = kHeaderSize + kBodyHeaderSize;
    for (const auto& [key, value] : _values) {
        const std::string* text = std::get_if<std::string>(&value);
        estimate += 13 + key.size() + (text ? text->size() : 0);
    }
    out.reserve(estimate);
    out.append(kMagic, sizeof kMagic);
    out.append(16, '\0');  // body size and hash, set below
    putNumber(out, size, 8);
    putNumber(out, hash, 8);
    putNumber(out, _values.size(), 8);
    for (const auto& [key, value] : _values) {
        out.push_back(static_cast<char>(value.index() + 1));
        putBytes(out, key);
        uint64_t bits = 0;
        if (const int bytes = storedBits(value, bits)) {
            putNumber(out, bits, bytes);
        } else {
            putBytes(out, std::get<std::string>(value));
        }
    }
    const size_t bodySize = out.size() - kHeaderSize;
    std::string sizeAndHash;
    putNumber(sizeAndHash, bodySize, 8);
    putNumber(sizeAndHash, hashBytes(out.data() + kHeaderSize, bodySize), 8);
    out.replace(4, 16, sizeAndHash);

    // Not synced: a snapshot a power cut leaves short or stale fails its hash or the main file's, and the
    // next open reads the file whole. The rename keeps a reader from ever seeing half of one.
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && writeAll(fd, out);
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        log("KeyValueStore: cannot write the snapshot of %s: %s (the next open reads the file whole)",
            _filePath.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        ::unlink(path.c_str());
    }
}

}  // namespace qx
