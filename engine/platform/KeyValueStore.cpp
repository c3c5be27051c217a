#include "platform/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <utility>

#include "base/Log.h"
#include "platform/CountingSqliteVfs.h"
#include "platform/SyncCounters.h"

namespace qx {
namespace {

// One row per key. The type column keeps bool/int/long and float/double apart, which SQLite's own
// storage classes do not. The checksum column came later: files without it get it by migration, and
// earlier versions, which name their columns, read and write the file as before (their rows have none).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, sum INTEGER) "
    "WITHOUT ROWID";
constexpr const char* kAddChecksum = "ALTER TABLE kv ADD COLUMN sum INTEGER";
// The WAL file is reused after each full checkpoint; this caps what it keeps on disk after a burst.
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit=8388608";
// In WAL mode the commits are not synced, the checkpoints are (the writer's).
constexpr const char* kSynchronous = "PRAGMA synchronous=NORMAL";
constexpr int kBusyTimeoutMs = 1000;
constexpr const char* kUpsert = "INSERT OR REPLACE INTO kv (key, type, value, sum) VALUES (?1, ?2, ?3, ?4)";
// A map of changes with more buckets than this is given back when emptied instead of cleared (see emptyChanges).
constexpr size_t kClearedBuckets = 1024;

KeyValueType typeOfIndex(size_t index) {
    return static_cast<KeyValueType>(index + 1);
}

void finalize(sqlite3_stmt*& stmt) {
    sqlite3_finalize(stmt);
    stmt = nullptr;
}

}  // namespace

KeyValueStore* KeyValueStore::getInstance() {
    // Never destroyed: static destructors of other objects may still write settings at exit. The host
    // closes the store explicitly.
    static KeyValueStore* instance = new KeyValueStore();
    return instance;
}

KeyValueStore::KeyValueStore() = default;

KeyValueStore::~KeyValueStore() {
    close();
}

bool KeyValueStore::open(const std::string& filePath) {
    std::lock_guard<std::mutex> lock(_mutex);
    _changeCount.fetch_add(1, std::memory_order_acq_rel);
    if (_db) {
        flushLocked();
        closeLocked(false);
    }
    closeRedoLogsLocked();
    _values.clear();
    _pending.clear();
    _flushFailing = false;
    _filePath = filePath;
    if (filePath.empty()) {
        log("KeyValueStore: no file given, running from memory");
        return false;
    }
    return openLocked(false);
}

void KeyValueStore::close() {
    std::lock_guard<std::mutex> lock(_mutex);
    _changeCount.fetch_add(1, std::memory_order_acq_rel);
    if (_db) {
        if (!flushLocked()) log("KeyValueStore: %zu unflushed changes lost at close", _pending.size());
        closeLocked(false);
    }
    closeRedoLogsLocked();
    _values.clear();
    _pending.clear();
}

bool KeyValueStore::isPersistent() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _db != nullptr;
}

std::string KeyValueStore::getFilePath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _filePath;
}

bool KeyValueStore::openLocked(bool discardStaleWal) {
    if (discardStaleWal) {
        // The WAL and the redo logs left next to a replaced file hold the old content; replaying them
        // would mix the two files.
        ::unlink((_filePath + "-wal").c_str());
        ::unlink((_filePath + "-shm").c_str());
        for (int which = 0; which < 2; ++which) ::unlink(redoLogPath(_filePath, which).c_str());
        ::unlink(snapshotPath(_filePath).c_str());
    }
    _noSnapshot = false;
    _openedFromSnapshot = false;
    _copyMayFill = false;
    _newerThanCopies.clear();
    // The close's snapshot, or a byte copy taken while the file was closed, came before this open's commits.
    _bumpGeneration = true;
    _generation = 0;
    // Read before SQLite opens the file: the first connection resets the index.
    const bool walLost = !discardStaleWal && walWasLost(_filePath);
    struct stat before {};
    const bool emptyFile = ::stat(_filePath.c_str(), &before) != 0 || before.st_size == 0;
    // Before this open makes the logs: one left over is an open of a store that did not close cleanly.
    _snapshotIsNewest = ::access(redoLogPath(_filePath, 0).c_str(), F_OK) != 0 &&
                        ::access(redoLogPath(_filePath, 1).c_str(), F_OK) != 0;
    const bool logsWereThere = !_snapshotIsNewest;
    openRedoLogsLocked();
    int rc = SQLITE_OK;
    const char* step = "open";
    std::string damage;
    std::vector<std::string> badKeys;
    bool ok = connectLocked(rc, step);
    const bool generationRead = ok && readGeneration(_db, _generation);
    const auto empty = [](int fd) {
        struct stat info {};
        return fd >= 0 && ::fstat(fd, &info) == 0 && info.st_size == 0;
    };
    if (ok && !walLost && _ownsLogs && empty(_logs[0].fd) && empty(_logs[1].fd) && loadSnapshotLocked()) {
        _openedFromSnapshot = true;
    } else if (ok) {
        step = "load";
        // Read before the rows: a commit of another connection after it keeps the close from writing a snapshot.
        if (!dataVersionLocked(_dataVersion)) _noSnapshot = true;
        ok = loadLocked(damage, badKeys, rc);
    } else if (isDamage(rc)) {
        damage = std::string(step) + ": " + (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
        salvageLocked(badKeys);
    }
    // A file that could not be read for another reason (no access, locked) is not known to be damaged.
    if (ok && damage.empty() && walLost) damage = "the WAL is missing while its index counts commits in it";
    const size_t rowsRead = _values.size();
    size_t fromSnapshot = 0;
    if (ok && damage.empty() && emptyFile && _values.empty() && _snapshotIsNewest) {
        fromSnapshot = takeFromSnapshotLocked();
        if (fromSnapshot > 0)
            damage = "the file is empty while its snapshot holds " + std::to_string(fromSnapshot) + " keys";
    } else if (!damage.empty()) {
        // A copy may give what neither the rows nor a snapshot gives: when it is of the damaged file's generation.
        uint32_t header = 0;
        const bool headerRead = headerGeneration(_filePath, header);
        _damagedGeneration = std::max(generationRead ? _generation : 0u, headerRead ? header : 0u);
        _copyMayFill = generationRead || headerRead;
        fromSnapshot = takeFromSnapshotLocked();
    }
    // The flushes the writer had not committed yet are newer than anything in the file or the snapshot.
    if (ok || !damage.empty()) replayRedoLogsLocked();
    if (!damage.empty()) {
        const bool recovered = recoverLocked(damage, std::move(badKeys), rowsRead, fromSnapshot);
        if (!recovered) {
            closeRedoLogsLocked();
            // This open commits nothing: logs it made would keep the next one from trusting the snapshot.
            if (!logsWereThere) {
                for (int which = 0; which < 2; ++which) ::unlink(redoLogPath(_filePath, which).c_str());
            }
        }
        return recovered;
    }
    if (ok) {
        step = "schema";
        ok = prepareLocked(rc);
    }
    if (!ok) {
        log("KeyValueStore: cannot use %s (%s: %s); running from memory, the file is left as it is", _filePath.c_str(),
            step, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
        closeLocked(true);
        closeRedoLogsLocked();
        _values.clear();
        _pending.clear();
        return false;
    }
    _newerThanCopies.clear();
    // Rows that had no checksum get one now, and what the logs held goes into the file.
    if (!_pending.empty()) commitPendingLocked();
    startWriterLocked();
    return true;
}

bool KeyValueStore::connectLocked(int& rc, const char*& step) {
    step = "open";
    struct stat info {};
    const bool fresh = ::stat(_filePath.c_str(), &info) != 0 || info.st_size == 0;
    // Through the counting file system, so that SQLite's own syncs on the game thread are counted too.
    rc = sqlite3_open_v2(_filePath.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                         CountingSqliteVfs::name());
    if (rc != SQLITE_OK) return false;
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    // A new file holds nothing to lose yet: its change to WAL and its schema go in without the four syncs
    // they would cost the opening thread, and the writer's first checkpoint syncs them. prepareLocked puts
    // the syncs back before anything is written to the file.
    step = "settings";
    if (!execLocked(fresh ? "PRAGMA synchronous=OFF" : kSynchronous)) {
        rc = sqlite3_errcode(_db);
        return false;
    }
    step = "journal mode";
    sqlite3_stmt* mode = nullptr;
    rc = sqlite3_prepare_v2(_db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(mode);
        const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(mode, 0) : nullptr;
        const bool wal = text && std::strcmp(reinterpret_cast<const char*>(text), "wal") == 0;
        rc = wal ? SQLITE_OK : (rc == SQLITE_ROW ? SQLITE_ERROR : rc);
    }
    sqlite3_finalize(mode);
    if (rc != SQLITE_OK) return false;
    step = "settings";
    if (!execLocked(kJournalSizeLimit)) {
        rc = sqlite3_errcode(_db);
        return false;
    }
    // Checkpoints are the writer's; the hook only measures the WAL.
    sqlite3_wal_autocheckpoint(_db, 0);
    sqlite3_wal_hook(_db, &KeyValueStore::walHook, this);
    return true;
}

bool KeyValueStore::prepareLocked(int& rc) {
    bool ok = execLocked(kSchema);
    if (ok) {
        sqlite3_stmt* probe = nullptr;
        const bool hasChecksum =
            sqlite3_prepare_v2(_db, "SELECT sum FROM kv LIMIT 0", -1, &probe, nullptr) == SQLITE_OK;
        sqlite3_finalize(probe);
        if (!hasChecksum) ok = execLocked(kAddChecksum);
    }
    ok = ok && sqlite3_prepare_v2(_db, "BEGIN IMMEDIATE", -1, &_begin, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(_db, "COMMIT", -1, &_commit, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(_db, "ROLLBACK", -1, &_rollback, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(_db, kUpsert, -1, &_upsert, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(_db, "DELETE FROM kv WHERE key = ?1", -1, &_delete, nullptr) == SQLITE_OK;
    ok = ok && execLocked(kSynchronous);
    rc = ok ? SQLITE_OK : sqlite3_errcode(_db);
    return ok;
}

void KeyValueStore::closeLocked(bool keepWal) {
    const bool hadWriter = _writer.joinable();
    stopWriterLocked(!keepWal);
    finalize(_begin);
    finalize(_commit);
    finalize(_rollback);
    finalize(_upsert);
    finalize(_delete);
    if (_db) {
        if (keepWal) {
            sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        } else if (hadWriter) {
            // The logs may go only once the main file holds what they hold: the writer's last checkpoint
            // (made on its thread, which syncs the file) tells.
            bool drained = false;
            {
                std::lock_guard<std::mutex> writer(_writerMutex);
                drained = _drainCheckpointed && _queued.empty();
                if (drained) trimRedoLogs(_committedSeq, true);
            }
            // The snapshot must hold what the main file holds: every change committed, none left in memory only.
            if (drained && _pending.empty() && !_noSnapshot) {
                writeSnapshotLocked();
            } else {
                ::unlink(snapshotPath(_filePath).c_str());
            }
        }
        sqlite3_close(_db);
        _db = nullptr;
    }
}

bool KeyValueStore::execLocked(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    sqlite3_free(error);
    return false;
}

template <typename T>
T KeyValueStore::getValue(const std::string& key, const T& defaultValue) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

void KeyValueStore::setValue(const std::string& key, Value value) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    if (it != _values.end() && it->second == value) return;
    _changeCount.fetch_add(1, std::memory_order_acq_rel);
    if (_db) _pending[key] = Pending{false, value};
    if (_copyMayFill) _newerThanCopies.insert(key);
    if (it != _values.end()) {
        it->second = std::move(value);
    } else {
        _values.emplace(key, std::move(value));
    }
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    return getValue<bool>(key, defaultValue);
}
int32_t KeyValueStore::getIntegerForKey(const std::string& key, int32_t defaultValue) const {
    return getValue<int32_t>(key, defaultValue);
}
int64_t KeyValueStore::getLongForKey(const std::string& key, int64_t defaultValue) const {
    return getValue<int64_t>(key, defaultValue);
}
float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) const {
    return getValue<float>(key, defaultValue);
}
double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) const {
    return getValue<double>(key, defaultValue);
}
std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    return getValue<std::string>(key, defaultValue);
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    setValue(key, value);
}
void KeyValueStore::setIntegerForKey(const std::string& key, int32_t value) {
    setValue(key, value);
}
void KeyValueStore::setLongForKey(const std::string& key, int64_t value) {
    setValue(key, value);
}
void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    setValue(key, value);
}
void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    setValue(key, value);
}
void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    setValue(key, value);
}

bool KeyValueStore::setValuesAtomically(const std::vector<std::pair<std::string, Value>>& values) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_db) return false;
    // What each key held, in memory and in the queue, so that a failed flush puts it back.
    struct Before {
        std::optional<Value> value;
        std::optional<Pending> pending;
    };
    std::unordered_map<std::string, Before> before;
    for (const auto& [key, value] : values) {
        if (before.count(key)) continue;
        Before& kept = before[key];
        if (auto it = _values.find(key); it != _values.end()) kept.value = it->second;
        if (auto it = _pending.find(key); it != _pending.end()) kept.pending = it->second;
    }
    _changeCount.fetch_add(1, std::memory_order_acq_rel);
    for (const auto& [key, value] : values) {
        _values[key] = value;
        _pending[key] = Pending{false, value};
        if (_copyMayFill) _newerThanCopies.insert(key);
    }
    if (flushLocked()) return true;
    for (auto& [key, kept] : before) {
        if (kept.value) {
            _values[key] = std::move(*kept.value);
        } else {
            _values.erase(key);
        }
        if (kept.pending) {
            _pending[key] = std::move(*kept.pending);
        } else {
            _pending.erase(key);
        }
    }
    return false;
}

bool KeyValueStore::keyExists(const std::string& key) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _values.count(key) != 0;
}

KeyValueType KeyValueStore::getTypeForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    return it == _values.end() ? KeyValueType::NONE : typeOfIndex(it->second.index());
}

size_t KeyValueStore::getKeyCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _values.size();
}

void KeyValueStore::removeKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _changeCount.fetch_add(1, std::memory_order_acq_rel);
    _values.erase(it);
    if (_db) _pending[key] = Pending{true, false};
    if (_copyMayFill) _newerThanCopies.insert(key);
}

bool KeyValueStore::flush() {
    std::lock_guard<std::mutex> lock(_mutex);
    return flushLocked();
}

size_t KeyValueStore::getPendingCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _pending.size();
}

bool KeyValueStore::flushLocked() {
    if (!_db) return false;
    if (_pending.empty()) return true;
    if (!_writerRunning) return commitPendingLocked();
    if (!appendRedoLocked(_seq + 1)) {
        // Every setter flushes: a disk that stays full would otherwise log at every frame.
        if (!_flushFailing) {
            log("KeyValueStore::flush - %zu changes to %s not written: %s (kept for the next flush; logged once)",
                _pending.size(), _filePath.c_str(), std::strerror(errno));
        }
        _flushFailing = true;
        return false;
    }
    ++_seq;
    if (_flushFailing) {
        log("KeyValueStore::flush - %s written again, %zu changes that had waited are saved", _filePath.c_str(),
            _pending.size());
        _flushFailing = false;
    }
    mergeChanges(_handoff, _pending);
    _handoffSeq = _seq;
    handOverLocked(false);
    return true;
}

void KeyValueStore::mergeChanges(Changes& into, Changes& from) {
    // from ends empty either way, with no clear(): the maps trade bucket arrays at each swap, and a clear() of the
    // one holding a first load's array would zero all of it at every flush.
    if (into.empty()) {
        into.swap(from);
    } else {
        // Node by node: a later change of a key replaces the earlier one.
        while (!from.empty()) {
            auto node = from.extract(from.begin());
            auto placed = into.insert(std::move(node));
            if (!placed.inserted) placed.position->second = std::move(placed.node.mapped());
        }
    }
}

void KeyValueStore::emptyChanges(Changes& changes) {
    // clear() zeroes every bucket, and a map keeps the buckets of the most it ever held (a first load of every
    // row): such a map is given back, so that emptying costs what a flush wrote, not the store's size.
    if (changes.bucket_count() > kClearedBuckets) {
        Changes().swap(changes);
    } else {
        changes.clear();
    }
}

void KeyValueStore::handOverLocked(bool wait) {
    if (_handoff.empty()) return;
    std::unique_lock<std::mutex> writer(_writerMutex, std::defer_lock);
    if (wait) {
        writer.lock();
    } else if (!writer.try_lock()) {
        // The writer holds its lock, and may have been preempted holding it on a busy device: a flush does not
        // wait for it. The changes are already in the redo log; the next flush (or a wait) hands them over.
        return;
    }
    mergeChanges(_queued, _handoff);
    _queuedSeq = _handoffSeq;
    _writerFailing = false;
    ++_gatheredFlushes;
    // A waiting caller always wakes it; a flush only a sleeping writer, or one whose gathering is full.
    bool wake = wait;
    if (!_writerWakePending && (_writerAsleep || (_writerGathering && _gatheredFlushes >= FLUSH_GATHER_COUNT))) {
        _writerWakePending = true;
        ++_writerWakes;
        wake = true;
    }
    writer.unlock();
    if (wake) _writerCond.notify_all();
}

bool KeyValueStore::commitChanges(const Changes& changes) {
    bool ok = sqlite3_step(_begin) == SQLITE_DONE;
    sqlite3_reset(_begin);
    // In the same transaction as the changes: a copy taken before them is of an older generation.
    const bool bump = _bumpGeneration && !changes.empty();
    if (ok && bump) {
        const std::string pragma = "PRAGMA user_version=" + std::to_string(_generation + 1);
        ok = execLocked(pragma.c_str());
    }
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
        const std::string& key = it->first;
        sqlite3_stmt* stmt = it->second.remove ? _delete : _upsert;
        if (it->second.remove) {
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        } else {
            bindRow(stmt, key, it->second.value);
        }
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    if (ok) {
        ok = sqlite3_step(_commit) == SQLITE_DONE;
        sqlite3_reset(_commit);
    }
    if (ok && bump) {
        ++_generation;
        _bumpGeneration = false;
    }
    if (!ok) {
        _commitError = sqlite3_errmsg(_db);
        if (!sqlite3_get_autocommit(_db)) {
            sqlite3_step(_rollback);
            sqlite3_reset(_rollback);
        }
    }
    return ok;
}

bool KeyValueStore::commitPendingLocked() {
    if (!commitChanges(_pending)) {
        if (!_flushFailing) {
            log("KeyValueStore::flush - %zu changes to %s not written: %s (kept for the next flush; logged once)",
                _pending.size(), _filePath.c_str(), _commitError.c_str());
        }
        _flushFailing = true;
        return false;
    }
    if (_flushFailing) {
        log("KeyValueStore::flush - %s written again, %zu changes that had waited are saved", _filePath.c_str(),
            _pending.size());
        _flushFailing = false;
    }
    emptyChanges(_pending);
    return true;
}

bool KeyValueStore::checkpointNow() {
    bool complete = false;
    bool done = false;
    std::mutex doneMutex;
    std::condition_variable doneCond;
    runWithCompleteFile([&](bool ok) {
        std::lock_guard<std::mutex> lock(doneMutex);
        complete = ok;
        done = true;
        doneCond.notify_all();
    });
    SyncCounters::countCheckpoint();
    std::unique_lock<std::mutex> lock(doneMutex);
    doneCond.wait(lock, [&] { return done; });
    return complete;
}

void KeyValueStore::runWithCompleteFile(std::function<void(bool complete)> job) {
    std::unique_lock<std::mutex> lock(_mutex);
    const bool flushed = flushLocked();
    if (flushed && _writerRunning) {
        handOverLocked(true);
        {
            std::lock_guard<std::mutex> writer(_writerMutex);
            _jobs.push_back(std::move(job));
            ++_jobsOpen;
        }
        _writerCond.notify_all();
        return;
    }
    bool complete = false;
    if (flushed) {
        int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        SyncCounters::countCheckpoint();
        if (rc != SQLITE_OK) log("KeyValueStore: checkpoint of %s failed: %s", _filePath.c_str(), sqlite3_errmsg(_db));
        complete = rc == SQLITE_OK;
    }
    // The job may copy the file: what is committed after it is of a later generation.
    _bumpGeneration = true;
    lock.unlock();
    job(complete);
}

void KeyValueStore::waitUntilWritten() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        handOverLocked(true);
    }
    std::unique_lock<std::mutex> writer(_writerMutex);
    ++_writerHurry;
    _writerCond.notify_all();
    _writerCond.wait(writer, [this] {
        return !_writerRunning || (_queued.empty() && _jobs.empty() && _writerIdle) || _writerFailing;
    });
    --_writerHurry;
}

void KeyValueStore::waitForJobs() {
    std::unique_lock<std::mutex> writer(_writerMutex);
    // The writer signals _writerCond at the top of each pass, after the jobs of the last one.
    _writerCond.wait(writer, [this] { return !_writerRunning || _jobsOpen == 0; });
}

void KeyValueStore::waitForBackgroundCheckpoints() {
    // The writer signals _writerCond each time it goes idle, which is after the checkpoint of its pass.
    {
        std::lock_guard<std::mutex> lock(_mutex);
        handOverLocked(true);
    }
    std::unique_lock<std::mutex> writer(_writerMutex);
    ++_writerHurry;
    _writerCond.notify_all();
    _writerCond.wait(writer, [this] {
        return !_writerRunning || _writerFailing ||
               (_queued.empty() && _jobs.empty() && _writerIdle && !checkpointDue());
    });
    --_writerHurry;
}

void KeyValueStore::pauseBackgroundCheckpoints() {
    std::unique_lock<std::mutex> writer(_writerMutex);
    ++_ckptHold;
}

void KeyValueStore::resumeBackgroundCheckpoints() {
    {
        std::lock_guard<std::mutex> writer(_writerMutex);
        if (_ckptHold > 0) --_ckptHold;
    }
    _writerCond.notify_all();
}

bool KeyValueStore::reload() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_filePath.empty()) return false;
    _changeCount.fetch_add(1, std::memory_order_acq_rel);
    const size_t dropped = _pending.size();
    _pending.clear();
    _flushFailing = false;
    const bool hadFile = _db != nullptr;
    // Whether the bytes on disk changed cannot be told from the file (a backup taken right after a
    // checkpoint is byte for byte the main file), so the caller's word is taken: the WAL is stale.
    if (hadFile) closeLocked(true);
    closeRedoLogsLocked();
    _values.clear();
    bool ok = openLocked(hadFile);
    log("KeyValueStore: reloaded %s, %zu unflushed changes dropped", _filePath.c_str(), dropped);
    return ok;
}

void KeyValueStore::setCheckpointThreshold(int pages) {
    {
        std::lock_guard<std::mutex> writer(_writerMutex);
        _ckptThreshold = pages > 0 ? pages : 1;
    }
    _writerCond.notify_all();
}

uint64_t KeyValueStore::getBackgroundCheckpointCount() const {
    std::lock_guard<std::mutex> writer(_writerMutex);
    return _ckptCount;
}

void KeyValueStore::setFlushGatherTime(int ms) {
    {
        std::lock_guard<std::mutex> writer(_writerMutex);
        _gatherMs = ms > 0 ? ms : 0;
    }
    _writerCond.notify_all();
}

uint64_t KeyValueStore::getWriterWakeCount() const {
    std::lock_guard<std::mutex> writer(_writerMutex);
    return _writerWakes;
}

bool KeyValueStore::openedFromSnapshot() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _openedFromSnapshot;
}

int KeyValueStore::walHook(void* self, sqlite3*, const char*, int pages) {
    // Runs inside a commit, on the thread that commits (the writer, or an open).
    static_cast<KeyValueStore*>(self)->_walPages = pages;
    return SQLITE_OK;
}

void KeyValueStore::startWriterLocked() {
    if (!_ownsLogs) {
        // A second store on the file: SQLite checkpoints in its commits, as it does alone.
        sqlite3_wal_autocheckpoint(_db, DEFAULT_CHECKPOINT_PAGES);
        return;
    }
    {
        std::lock_guard<std::mutex> writer(_writerMutex);
        _queued.clear();
        _jobs.clear();
        _jobsOpen = 0;
        _queuedSeq = _committedSeq = _checkpointedSeq = _seq;
        _writerStop = _writerDrain = _writerFailing = _drainCheckpointed = false;
        _writerIdle = true;
        _writerAsleep = _writerGathering = _writerWakePending = false;
        _gatheredFlushes = 0;
        _writerWakes = 0;
        _ckptWaitsForCommit = false;
        _ckptCount = 0;
        _writerRunning = true;
    }
    _writer = std::thread(&KeyValueStore::writerLoop, this);
}

void KeyValueStore::stopWriterLocked(bool drain) {
    if (drain) handOverLocked(true);
    _handoff.clear();
    if (!_writer.joinable()) return;
    {
        std::lock_guard<std::mutex> writer(_writerMutex);
        _writerStop = true;
        _writerDrain = drain;
    }
    _writerCond.notify_all();
    _writer.join();
    std::lock_guard<std::mutex> writer(_writerMutex);
    _writerRunning = false;
    if (!drain) _queued.clear();
    for (auto& job : _jobs) job(false);
    _jobs.clear();
    _jobsOpen = 0;
    _writerCond.notify_all();
}

bool KeyValueStore::checkpointOnWriter(int mode, bool background) {
    int walFrames = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, mode, &walFrames, &copied);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        log("KeyValueStore: checkpoint of %s failed: %s", _filePath.c_str(), sqlite3_errmsg(_db));
    }
    const bool complete = rc == SQLITE_OK && walFrames == copied;
    std::lock_guard<std::mutex> writer(_writerMutex);
    if (background && complete) ++_ckptCount;
    // A checkpoint that another connection kept from completing is tried again after the next commit,
    // not at once and again.
    if (background && !complete) _ckptWaitsForCommit = true;
    if (complete) {
        _checkpointedSeq = _committedSeq;
        _walPages = 0;
    }
    return complete;
}

bool KeyValueStore::checkpointDue() const {
    return _ckptHold == 0 && !_ckptWaitsForCommit && _walPages >= _ckptThreshold;
}

void KeyValueStore::writerLoop() {
    Changes batch;
    bool reportedFailure = false;
    std::unique_lock<std::mutex> writer(_writerMutex);
    const auto stopsNow = [this] { return _writerStop && (!_writerDrain || _queued.empty() || _writerFailing); };
    for (;;) {
        _writerIdle = true;
        _writerCond.notify_all();
        _writerAsleep = true;
        _writerCond.wait(writer, [this] {
            return _writerStop || !_jobs.empty() || (!_queued.empty() && !_writerFailing) || checkpointDue();
        });
        _writerAsleep = false;
        _writerWakePending = false;
        if (stopsNow()) break;
        _writerIdle = false;
        if (!_queued.empty() && _jobs.empty() && !_writerStop && _writerHurry == 0 && _gatherMs > 0) {
            // The flushes of the next moments go into this commit: the ones of a frame come close together.
            _writerGathering = true;
            _writerCond.wait_for(writer, std::chrono::milliseconds(_gatherMs), [this] {
                return _writerStop || !_jobs.empty() || _writerHurry > 0 || _gatheredFlushes >= FLUSH_GATHER_COUNT;
            });
            _writerGathering = false;
            _writerWakePending = false;
            if (stopsNow()) break;
        }
        _gatheredFlushes = 0;
        const uint64_t seq = _queuedSeq;
        batch.swap(_queued);
        std::vector<std::function<void(bool)>> jobs;
        jobs.swap(_jobs);
        writer.unlock();

        bool committed = true;
        if (!batch.empty()) {
            committed = commitChanges(batch);
            writer.lock();
            if (committed) {
                _committedSeq = seq;
                _ckptWaitsForCommit = false;
                if (reportedFailure) log("KeyValueStore: the writer writes %s again", _filePath.c_str());
                reportedFailure = false;
            } else {
                // The flushes stay in the logs; they go in with the next ones (or at the next open).
                if (!reportedFailure) {
                    reportedFailure = true;
                    log("KeyValueStore: the writer cannot write %s: %s (kept in the redo log, tried again with the "
                        "next flush)",
                        _filePath.c_str(), _commitError.c_str());
                }
                while (!batch.empty()) _queued.insert(batch.extract(batch.begin()));  // newer ones stay
                _writerFailing = true;
            }
            writer.unlock();
            // Off the lock, which a flush only tries: the batch of a first load may be large.
            emptyChanges(batch);
        }
        bool complete = false;
        if (!jobs.empty()) {
            complete = committed && checkpointOnWriter(SQLITE_CHECKPOINT_TRUNCATE, false);
        } else {
            writer.lock();
            const bool due = checkpointDue();
            writer.unlock();
            // Between two of its own commits the writer checkpoints with no write under way, so the
            // checkpoint completes and the next commit starts the WAL from the beginning again.
            if (due) complete = checkpointOnWriter(SQLITE_CHECKPOINT_PASSIVE, true);
        }
        if (complete) {
            writer.lock();
            const uint64_t checkpointed = _checkpointedSeq;
            writer.unlock();
            trimRedoLogs(checkpointed, false);
        }
        // After the trim: whoever waits for a job (checkpointNow()) finds the logs as the checkpoint left them.
        for (auto& job : jobs) job(complete);
        // A job may have copied the file: the next commit starts a later generation.
        if (!jobs.empty()) _bumpGeneration = true;
        writer.lock();
        _jobsOpen -= jobs.size();
    }
    // Draining at the stop: a commit that failed is tried once more (the logs keep it otherwise).
    if (_writerStop && _writerDrain && !_queued.empty()) {
        const uint64_t seq = _queuedSeq;
        batch.swap(_queued);
        writer.unlock();
        const bool committed = commitChanges(batch);
        writer.lock();
        if (committed) {
            _committedSeq = seq;
        } else {
            while (!batch.empty()) _queued.insert(batch.extract(batch.begin()));
        }
    }
    if (_writerStop && _writerDrain && _queued.empty()) {
        // A close: the WAL goes into the main file here, so that its syncs stay off the closing thread.
        writer.unlock();
        const bool complete =
            sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
        writer.lock();
        _drainCheckpointed = complete;
    }
    _writerIdle = true;
    _writerCond.notify_all();
}

}  // namespace qx
