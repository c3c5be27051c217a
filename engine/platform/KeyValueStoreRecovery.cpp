// The store's defence against a damaged file: the row checksum, the checks and the salvaging read of the
// open, and the rebuild into a fresh file (see "Damage" in KeyValueStore.h).

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unordered_set>

#include "base/Log.h"
#include "base/WallClock.h"
#include "platform/CountingSqliteVfs.h"
#include "platform/KeyValueStore.h"
#include "platform/SyncCounters.h"

namespace qx {
namespace {

// At most this many keys with a bad checksum are named in the log.
constexpr size_t kLoggedBadKeys = 10;

// Both read in key order (the order of the table's b-tree), forwards or backwards.
constexpr const char* kSelectWithChecksum = "SELECT key, type, value, sum FROM kv ORDER BY key";
constexpr const char* kSelectWithout = "SELECT key, type, value FROM kv ORDER BY key";

// The bytes a row's checksum covers, gathered so that a row of the usual size takes one crc32 call: the load
// checks every row, and the calls of a few bytes each cost more than the bytes. The CRC is the same as over
// the pieces one by one.
class ChecksumBuilder {
public:
    void addBytes(const void* bytes, size_t size) {
        if (_used + size > sizeof _buffer) {
            flush();
            if (size > sizeof _buffer) {
                _crc = crc32(_crc, static_cast<const Bytef*>(bytes), static_cast<uInt>(size));
                return;
            }
        }
        std::memcpy(_buffer + _used, bytes, size);
        _used += size;
    }
    // Numbers go in little-endian order whatever the device, so a file checks the same everywhere.
    void addNumber(uint64_t value, int bytes) {
        unsigned char buffer[8];
        for (int i = 0; i < bytes; ++i) buffer[i] = static_cast<unsigned char>(value >> (8 * i));
        addBytes(buffer, static_cast<size_t>(bytes));
    }
    uint32_t finish() {
        flush();
        return static_cast<uint32_t>(_crc);
    }

private:
    void flush() {
        _crc = crc32(_crc, _buffer, static_cast<uInt>(_used));
        _used = 0;
    }
    unsigned char _buffer[256];
    size_t _used = 0;
    uLong _crc = crc32(0L, Z_NULL, 0);
};

// A row's value in columns 1 (type) and 2 (value) as the file gives it back; false for a type this version does
// not know.
bool columnValue(sqlite3_stmt* stmt, KeyValueStore::Value& value) {
    switch (static_cast<KeyValueType>(sqlite3_column_int(stmt, 1))) {
        case KeyValueType::BOOL:
            value = sqlite3_column_int64(stmt, 2) != 0;
            return true;
        case KeyValueType::INTEGER:
            value = static_cast<int32_t>(sqlite3_column_int64(stmt, 2));
            return true;
        case KeyValueType::LONG:
            value = static_cast<int64_t>(sqlite3_column_int64(stmt, 2));
            return true;
        case KeyValueType::FLOAT:
            value = static_cast<float>(sqlite3_column_double(stmt, 2));
            return true;
        case KeyValueType::DOUBLE:
            value = sqlite3_column_double(stmt, 2);
            return true;
        case KeyValueType::STRING: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            value = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
            return true;
        }
        default:
            return false;
    }
}

std::string columnKey(sqlite3_stmt* stmt) {
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    return std::string(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// "<file>.damaged-YYYYMMDD-HHMMSS", with "-2", "-3" ... when a file of that second is already there.
std::string asidePath(const std::string& path) {
    const std::time_t now = WallClock::now();
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + ".damaged-" + stamp;
    std::string aside = base;
    for (int n = 2; fileExists(aside) || fileExists(aside + "-wal") || fileExists(aside + "-shm"); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    return aside;
}

// Moves a file with its WAL and index. The WAL and index go first: a main file moved without them would
// leave them to be replayed into the fresh file.
bool moveAside(const std::string& path, const std::string& aside) {
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = path + suffix;
        if (fileExists(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0) return false;
    }
    return std::rename(path.c_str(), aside.c_str()) == 0;
}

void removeDatabase(const std::string& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) ::unlink((path + suffix).c_str());
}

}  // namespace

int KeyValueStore::storedBits(const Value& value, uint64_t& bits) {
    if (const bool* b = std::get_if<bool>(&value)) {
        bits = *b ? 1 : 0;
        return 1;
    }
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        bits = static_cast<uint32_t>(*i);
        return 4;
    }
    if (const int64_t* l = std::get_if<int64_t>(&value)) {
        bits = static_cast<uint64_t>(*l);
        return 8;
    }
    if (const float* f = std::get_if<float>(&value)) {
        const float stored = std::isnan(*f) ? 0.f : *f;
        uint32_t word;
        std::memcpy(&word, &stored, sizeof word);
        bits = word;
        return 4;
    }
    if (const double* d = std::get_if<double>(&value)) {
        const double stored = std::isnan(*d) ? 0.0 : *d;
        std::memcpy(&bits, &stored, sizeof bits);
        return 8;
    }
    return 0;
}

uint32_t KeyValueStore::checksumOf(const std::string& key, const Value& value) {
    ChecksumBuilder crc;
    crc.addNumber(key.size(), 4);
    crc.addBytes(key.data(), key.size());
    crc.addNumber(value.index() + 1, 1);
    uint64_t bits = 0;
    if (const int bytes = storedBits(value, bits)) {
        crc.addNumber(bits, bytes);
    } else {
        const std::string& s = std::get<std::string>(value);
        crc.addBytes(s.data(), s.size());
    }
    return crc.finish();
}

void KeyValueStore::bindRow(sqlite3_stmt* stmt, const std::string& key, const Value& value) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, static_cast<int>(value.index() + 1));
    if (const bool* b = std::get_if<bool>(&value)) {
        sqlite3_bind_int64(stmt, 3, *b ? 1 : 0);
    } else if (const int32_t* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int64(stmt, 3, *i);
    } else if (const int64_t* l = std::get_if<int64_t>(&value)) {
        sqlite3_bind_int64(stmt, 3, *l);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(stmt, 3, *f);
    } else if (const double* d = std::get_if<double>(&value)) {
        sqlite3_bind_double(stmt, 3, *d);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    sqlite3_bind_int64(stmt, 4, checksumOf(key, value));
}

bool KeyValueStore::isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool KeyValueStore::walWasLost(const std::string& path) {
    // The index file (SQLite's WAL format, native byte order): two equal copies of a 48-byte header, whose
    // mxFrame at 16 counts the committed frames of the WAL, then the checkpoint record, whose nBackfill at
    // 96 counts the frames already copied into the main file.
    unsigned char index[136];
    std::FILE* file = std::fopen((path + "-shm").c_str(), "rb");
    if (!file) return false;
    const size_t read = std::fread(index, 1, sizeof index, file);
    std::fclose(file);
    uint32_t version = 0, mxFrame = 0, nBackfill = 0;
    uint16_t pageSize = 0;
    std::memcpy(&version, index, 4);
    std::memcpy(&pageSize, index + 14, 2);
    std::memcpy(&mxFrame, index + 16, 4);
    std::memcpy(&nBackfill, index + 96, 4);
    const bool settled =
        read == sizeof index && version == 3007000 && index[12] == 1 && std::memcmp(index, index + 48, 48) == 0;
    if (!settled || mxFrame <= nBackfill) return false;
    // A WAL header of 32 bytes, then frames of a 24-byte header and a page (65536 is written as 1).
    const uint64_t page = pageSize == 1 ? 65536u : pageSize;
    const uint64_t needed = 32 + static_cast<uint64_t>(mxFrame) * (24 + page);
    struct stat st;
    return ::stat((path + "-wal").c_str(), &st) != 0 || static_cast<uint64_t>(st.st_size) < needed;
}

bool KeyValueStore::headerGeneration(const std::string& path, uint32_t& generation) {
    // SQLite's header: the magic text, and at 60 the user version, most significant byte first.
    unsigned char header[64];
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const size_t read = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    if (read != sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) return false;
    generation = static_cast<uint32_t>(header[60]) << 24 | static_cast<uint32_t>(header[61]) << 16 |
                 static_cast<uint32_t>(header[62]) << 8 | header[63];
    return true;
}

bool KeyValueStore::readGeneration(sqlite3* db, uint32_t& generation) {
    sqlite3_stmt* stmt = nullptr;
    const bool ok = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
                    sqlite3_step(stmt) == SQLITE_ROW;
    if (ok) generation = static_cast<uint32_t>(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    return ok;
}

bool KeyValueStore::loadLocked(std::string& damage, std::vector<std::string>& badKeys, int& rc) {
    // quick_check walks every page (b-tree structure, free list, page use), which the reads below would
    // not notice for pages that hold no row.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
        if (text && std::strcmp(reinterpret_cast<const char*>(text), "ok") != 0) {
            damage = std::string("quick_check: ") + reinterpret_cast<const char*>(text);
        }
        if (rc == SQLITE_ROW) rc = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) {
        if (!isDamage(rc)) return false;
        damage = std::string("quick_check: ") + sqlite3_errmsg(_db);
    }

    bool hasChecksum = true;
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(_db, kSelectWithChecksum, -1, &select, nullptr);
    if (rc != SQLITE_OK && !isDamage(rc)) {
        hasChecksum = false;
        rc = sqlite3_prepare_v2(_db, kSelectWithout, -1, &select, nullptr);
    }
    if (rc != SQLITE_OK) {
        if (isDamage(rc)) {
            if (damage.empty()) damage = std::string("schema: ") + sqlite3_errmsg(_db);
        } else if ((rc & 0xff) != SQLITE_ERROR) {
            return false;
        }
        // Else no table yet: a new file.
        rc = SQLITE_OK;
        return true;
    }

    // The rows read so far are the keys of _values (empty before the load), and the few rows that were not
    // kept (a failed checksum, an unknown type): a second set of every key would double the load's work.
    std::unordered_set<std::string> skipped;
    size_t unknownTypes = 0;
    // One row of either read; false when the backward read has reached the rows of the forward one.
    auto take = [&](sqlite3_stmt* stmt) {
        std::string key = columnKey(stmt);
        if (!skipped.empty() && skipped.count(key)) return false;
        // The row goes in place at once (one look-up of the key) and comes out again when it is not kept.
        const auto [row, fresh] = _values.try_emplace(std::move(key));
        if (!fresh) return false;
        const std::string& name = row->first;
        Value& value = row->second;
        if (!columnValue(stmt, value)) {
            ++unknownTypes;
            skipped.insert(name);
            _values.erase(row);
            return true;
        }
        if (!hasChecksum || sqlite3_column_type(stmt, 3) == SQLITE_NULL) {
            _pending[name] = Pending{false, value};
        } else if (static_cast<uint32_t>(sqlite3_column_int64(stmt, 3)) != checksumOf(name, value)) {
            badKeys.push_back(name);
            skipped.insert(name);
            _values.erase(row);
        }
        return true;
    };

    // Rows come in key order. A read stops at the first page it cannot read; the read from the other end
    // then takes the rows behind that page, up to the first page it cannot read either.
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) take(select);
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        if (!isDamage(rc) && damage.empty()) return false;
        if (damage.empty()) damage = std::string("rows: ") + sqlite3_errmsg(_db);
        const std::string backwards = std::string(hasChecksum ? kSelectWithChecksum : kSelectWithout) + " DESC";
        if (sqlite3_prepare_v2(_db, backwards.c_str(), -1, &select, nullptr) == SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW && take(select)) {
            }
        }
        sqlite3_finalize(select);
    }
    rc = SQLITE_OK;
    if (unknownTypes) {
        log("KeyValueStore: %zu rows of unknown type skipped in %s", unknownTypes, _filePath.c_str());
        _noSnapshot = true;
    }
    if (!badKeys.empty() && damage.empty()) damage = "checksum of \"" + badKeys.front() + "\"";
    return true;
}

void KeyValueStore::salvageLocked(std::vector<std::string>& badKeys) {
    closeLocked(true);
    // writable_schema makes SQLite take a file shorter than its header says as it is, instead of refusing
    // it whole; nothing is written through this connection.
    std::string damage;
    int rc = sqlite3_open_v2(_filePath.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             CountingSqliteVfs::name());
    if (rc == SQLITE_OK && execLocked("PRAGMA writable_schema=ON")) loadLocked(damage, badKeys, rc);
}

bool KeyValueStore::writeFreshFile(const std::string& path) {
    removeDatabase(path);
    // Built through the store's own open and flush, then checkpointed whole: closed, the file stands alone.
    const std::string target = _filePath;
    _filePath = path;
    int rc = SQLITE_OK;
    const char* step = "open";
    bool ok = connectLocked(rc, step) && prepareLocked(rc);
    if (ok) {
        for (const auto& entry : _values) _pending[entry.first] = Pending{false, entry.second};
        // Synced before it takes the damaged file's place, on the opening thread: the store has no file to run
        // on before. At the launch that is before the first frame, and counted as the launch's.
        ok = commitPendingLocked() &&
             sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
        SyncCounters::countCheckpoint();
    }
    if (!ok) {
        log("KeyValueStore::open - cannot write the fresh file %s: %s", path.c_str(),
            _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
    }
    _pending.clear();
    _flushFailing = false;
    closeLocked(false);
    _filePath = target;
    if (!ok) removeDatabase(path);
    return ok;
}

size_t KeyValueStore::takeFromSnapshotLocked() {
    // Only a snapshot that no open came after holds what the last commit left. One that an open came after
    // may hold keys a later commit removed (a prize paid) or values it changed (a balance spent), and the
    // rows that would tell are the ones lost: it gives nothing, so nothing spent comes back.
    if (!_snapshotIsNewest) return 0;
    SnapshotFile snapshot;
    std::unordered_map<std::string, Value> values;
    if (!readSnapshotFile(snapshotPath(_filePath), snapshot) || !decodeSnapshotEntries(snapshot, values)) return 0;
    // It holds every key the last commit left: a key it lacks was removed, and no copy gives it back.
    _copyMayFill = false;
    size_t taken = 0;
    // A row that checks keeps its value: it is as new as the snapshot, or newer (an earlier version's commit).
    for (auto& [key, value] : values) taken += _values.try_emplace(key, std::move(value)).second ? 1 : 0;
    return taken;
}

bool KeyValueStore::recoverLocked(const std::string& reason, std::vector<std::string> badKeys, size_t rowsRead,
                                  size_t fromSnapshot) {
    closeLocked(true);
    // Every row read goes into the fresh file, with its checksum.
    _pending.clear();
    std::string names;
    for (size_t i = 0; i < badKeys.size() && i < kLoggedBadKeys; ++i) names += (i ? ", " : "") + badKeys[i];
    log("KeyValueStore::open - %s is damaged (%s); %zu rows read, %zu failed their checksum%s%s; %zu keys from the "
        "snapshot",
        _filePath.c_str(), reason.c_str(), rowsRead, badKeys.size(), names.empty() ? "" : ": ", names.c_str(),
        fromSnapshot);

    _recovered = true;
    _recovery = KeyValueStoreRecovery();
    _recovery.reason = reason;
    _recovery.badKeys = std::move(badKeys);
    _recovery.fromSnapshot = fromSnapshot;

    // The fresh file is of a generation after the damaged one's: a copy of that is older than what it holds.
    _generation = std::max(_generation, _damagedGeneration);
    _bumpGeneration = true;
    const std::string fresh = _filePath + ".rebuilding";
    const std::string aside = asidePath(_filePath);
    if (!writeFreshFile(fresh)) {
        log("KeyValueStore::open - running from memory with the %zu rows read; %s is left as it is", _values.size(),
            _filePath.c_str());
        return false;
    }
    bool moved = moveAside(_filePath, aside);
    if (moved && std::rename(fresh.c_str(), _filePath.c_str()) != 0) {
        // Without a file in its place the next launch would start empty: the damaged one goes back.
        moveAside(aside, _filePath);
        moved = false;
    }
    if (!moved) {
        log("KeyValueStore::open - cannot put the fresh file in place of %s (%s); running from memory with the %zu "
            "rows read",
            _filePath.c_str(), std::strerror(errno), _values.size());
        removeDatabase(fresh);
        return false;
    }
    // The fresh file's emptied WAL and index, if its close left them.
    removeDatabase(fresh);
    // The snapshot is of the damaged file; kept until now, while it was the one copy of what the rows lost.
    ::unlink(snapshotPath(_filePath).c_str());
    _recovery.movedTo = aside;
    _recovery.keptRows = _values.size();
    int rc = SQLITE_OK;
    const char* step = "open";
    if (!connectLocked(rc, step) || !prepareLocked(rc)) {
        log("KeyValueStore::open - cannot use the fresh file %s (%s: %s); running from memory", _filePath.c_str(), step,
            _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
        closeLocked(true);
        return false;
    }
    log("KeyValueStore::open - the damaged file is kept as %s; %s holds the %zu rows read", aside.c_str(),
        _filePath.c_str(), _values.size());
    if (!dataVersionLocked(_dataVersion)) _noSnapshot = true;
    startWriterLocked();
    return true;
}

size_t KeyValueStore::takeFromCopy(const std::string& copyPath) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_copyMayFill) {
        log("KeyValueStore::takeFromCopy - %s: nothing to take (no rebuild, a snapshot was used, or the damaged "
            "file's generation is unknown)",
            copyPath.c_str());
        return 0;
    }
    sqlite3* copy = nullptr;
    // Read-only and immutable: nothing of the copy is written, not even a WAL or an index beside it.
    const std::string uri = "file:" + copyPath + "?immutable=1";
    int rc = sqlite3_open_v2(uri.c_str(), &copy, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                             CountingSqliteVfs::name());
    uint32_t generation = 0;
    if (rc == SQLITE_OK && !readGeneration(copy, generation)) rc = SQLITE_CORRUPT;
    sqlite3_stmt* stmt = nullptr;
    if (rc != SQLITE_OK || generation < _damagedGeneration) {
        if (rc != SQLITE_OK) {
            log("KeyValueStore::takeFromCopy - %s cannot be read: %s", copyPath.c_str(),
                copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc));
        } else {
            log("KeyValueStore::takeFromCopy - %s is of generation %u, older than the damaged file's %u: commits "
                "after it may have removed or spent what it holds, nothing taken",
                copyPath.c_str(), generation, _damagedGeneration);
        }
        sqlite3_close(copy);
        return 0;
    }
    size_t taken = 0, bad = 0;
    if (sqlite3_prepare_v2(copy, "SELECT key, type, value, sum FROM kv", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string key = columnKey(stmt);
            Value value;
            if (_values.count(key) || _newerThanCopies.count(key) || !columnValue(stmt, value)) continue;
            // A row of an earlier version has no checksum; one that fails its checksum is left out.
            if (sqlite3_column_type(stmt, 3) != SQLITE_NULL &&
                static_cast<uint32_t>(sqlite3_column_int64(stmt, 3)) != checksumOf(key, value)) {
                ++bad;
                continue;
            }
            if (_db) _pending[key] = Pending{false, value};
            _values.emplace(std::move(key), std::move(value));
            ++taken;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(copy);
    if (taken > 0) {
        _changeCount.fetch_add(1, std::memory_order_acq_rel);
        flushLocked();
    }
    log("KeyValueStore::takeFromCopy - %zu keys the rebuilt store lacked taken from %s (generation %u)%s", taken,
        copyPath.c_str(), generation, bad ? ", rows failing their checksum left out" : "");
    return taken;
}

bool KeyValueStore::takeRecovery(KeyValueStoreRecovery& recovery) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_recovered) return false;
    recovery = std::move(_recovery);
    _recovery = KeyValueStoreRecovery();
    _recovered = false;
    return true;
}

}  // namespace qx
