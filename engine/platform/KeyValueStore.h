#pragma once
// The persisted key-value store the game keeps its player data in (one SQLite file under the writable
// path, or the file the Java half reports).
//
// Semantics
//  - Each key holds one value of one type. A write of another type replaces value and type; a typed read
//    of a key stored with another type returns the default; a read of a missing key returns the default
//    and creates nothing.
//  - Reads come from memory (the whole file is loaded at open). Writes change memory at once and are
//    queued; flush() writes everything queued since the last flush in one record (and the writer in one
//    transaction). Writes that were never flushed are lost when the process dies; close() flushes.
//  - A flushed write survives a kill -9 of the process at any instant: flush() appends the changes to a
//    redo log beside the file (<file>-redo0 or -redo1) with one write(), which the OS keeps even when the
//    process is killed (only a power cut can take back the last flushes). A background writer thread, with
//    the store's connection, then commits them into the file (WAL mode, synchronous=NORMAL) and checkpoints
//    the WAL into the main file whenever it passes a threshold. Nothing that syncs the disk or checkpoints
//    runs in flush(): every setter of the game flushes, on the rendering thread.
//  - A flush wakes the writer only when it sleeps: once awake it gathers the flushes of the next
//    FLUSH_GATHER_MS (or FLUSH_GATHER_COUNT of them) into one commit, and the flushes meanwhile make no system
//    call to wake it. Whoever waits for the writer (waitUntilWritten(), checkpointNow(), a close) cuts the
//    gathering short. The redo log has every flush already: the gathering delays only the commit into the file.
//  - The writer checkpoints between its own commits, so a checkpoint always completes and the WAL is
//    reused from its start, however fast the writes come. A redo log is emptied once a checkpoint has put
//    all it holds into the main file; flushes go to the other one meanwhile, so neither grows without end.
//    A complete checkpoint that leaves the log flushes go to with nothing newer than the main file moves the
//    flushes to the other (empty) log and empties that one too: after checkpointNow() both logs are
//    empty, unless a flush came meanwhile.
//    An open replays what the logs hold (a process that died before its writer caught up) into the file;
//    a record cut short by the kill is dropped (its flush never returned). close() leaves no log behind,
//    so a file closed cleanly is the whole store for any reader (an earlier version, a copy).
//  - checkpointNow() is the blocking variant: afterwards the main file alone holds every flushed value and
//    can be copied byte for byte. runWithCompleteFile() is the one the game uses: the writer runs the given
//    job once the main file is complete, and the caller does not wait.
//  - One store per file and process uses the logs (the first to open it); a second store opened on the
//    same file reads them but commits its own flushes directly, as SQLite does alone.
//  - A flush that fails (disk full, a folder that turned read-only) keeps its changes queued: the next
//    flush writes them with its own. The failure is logged once, not at every flush, and again when a
//    flush succeeds after it.
//  - A file that cannot be opened for want of access (a missing folder, no permission, locked) is logged and
//    left alone; the store then runs from memory (isPersistent() is false, flush() writes nothing) until
//    the next open() or reload().
//  - Replacing the file from outside (restoring the backup): either close() before and open() after, or
//    reload() after the replace. reload() takes the file on disk as the truth: queued writes, the WAL and
//    the redo logs (which belong to the old file) are dropped, so nothing of the old content is written
//    over the new file. Calling it without a replace drops the writes since the last checkpoint.
//
// Snapshot (KeyValueStoreSnapshot.cpp)
//  - A clean close (every flush committed, the WAL checkpointed into the main file, the logs emptied) also
//    writes every value into <file>-snapshot, with the size and a 64-bit hash of the main file as it is then.
//    An open that finds the main file of that size and hash, an empty WAL and empty logs has byte for byte
//    the file that close left, holding exactly what the snapshot holds: it reads the snapshot (one read, one
//    hash of each file) instead of checking and reading every row. Any byte of the main file changed since (a
//    commit, an earlier version writing it, damage), a WAL or a log with anything in it, or a snapshot that
//    fails its own hash, and the open checks and reads the file whole as below. Earlier versions do not know
//    the snapshot and read and write the file as before.
//  - Another connection that committed into the file while the store had it open (a second store, an
//    earlier version) leaves rows the store does not hold: that close writes no snapshot.
//
// Damage (KeyValueStoreRecovery.cpp)
//  - Each row carries a CRC-32 of its key, type and value, so a value changed in place inside a page that
//    SQLite still reads is caught. Rows written without one (a file of an earlier version, or written by
//    one) are trusted once and get one at the open; the column is optional, so earlier versions still
//    read and write the file.
//  - At open the file is checked (SQLite's quick_check, the checksums, and a WAL that went missing while
//    the shared-memory index still counted commits in it). A damaged file is not used in place: every row
//    that still reads is copied into a fresh file (rows are read forwards and then backwards, so one bad
//    page loses only its own rows), the damaged file and its -wal and -shm are moved aside as
//    <file>.damaged-YYYYMMDD-HHMMSS (UTC, WallClock) and kept, and the fresh file takes the file's
//    place. takeRecovery() tells the owner once, so that it can put back what it keeps elsewhere and tell
//    the player. When no fresh file can be made, the rows that were read are kept in memory and the
//    damaged file is left as it is.
//  - What the rows lost, the snapshot gives back when nothing came after it: a snapshot that checks, where no
//    store opened the file since its close wrote it (no redo log was left beside the file: every open makes
//    both, a clean close removes them), holds exactly what the last commit left. Its keys fill the ones the
//    rows lack, or whose row failed its checksum; a row that checks keeps its own value; then the redo logs,
//    newer than both, are replayed over them, removals included. A snapshot with a redo log beside it may be
//    older than commits that were lost with the rows (a prize paid and its key removed, a balance spent), so
//    it is never used: nothing comes back that a later commit took away. An empty or missing file beside such
//    a snapshot with keys is damage too, and is rebuilt from it. A file that reads as sound is never mended
//    from the snapshot: an earlier version may have changed it since.
//  - Each commit after a copy of the file could have been taken (an open, which may follow a close's snapshot
//    or a byte copy; a job of runWithCompleteFile) moves the file's generation on (SQLite's user_version in
//    its header; earlier versions leave it alone). A copy holds the generation of the file it was taken of,
//    and all the file held then; a commit after it is of a later generation. takeFromCopy() fills what the
//    rebuilt store lacks from such a copy (the owner's backup) only when its generation is not below the
//    damaged file's (read through SQLite, which sees the WAL, or from the header itself): no commit came after
//    it, so it holds every key the file held and none the file had removed. When the damaged file's generation
//    cannot be read, when a snapshot was used (it is as complete), or for a copy of an older generation,
//    nothing is taken; nor for a key the redo logs replayed or the owner changed since the open (newer).
//  - The rebuild syncs the fresh file before it takes the damaged one's place. An open is the launch's work,
//    before the first frame: the engine's start counts those syncs as the launch's (SyncCounters).
//
// Every method is thread-safe (the Java half writes keys from its own threads). Keys and values are plain
// byte strings; long texts (JSON documents) are fine.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qx {

// What an open() or reload() found damaged in the file and did about it.
struct KeyValueStoreRecovery {
    std::string reason;   // the first damage found, for the log
    std::string movedTo;  // where the damaged file lies now ("" when it could not be moved)
    size_t keptRows = 0;  // rows copied into the fresh file
    // Keys whose value failed its checksum. Rows on pages that could not be read are lost without their
    // keys being known: an owner checks the keys it needs.
    std::vector<std::string> badKeys;
    // Keys the rows had lost (or whose row failed its checksum) that the snapshot gave back; in keptRows too.
    size_t fromSnapshot = 0;
};

// The numbers are stored in the file: never renumber.
enum class KeyValueType {
    NONE = 0,  // the key does not exist
    BOOL = 1,
    INTEGER = 2,
    LONG = 3,
    FLOAT = 4,
    DOUBLE = 5,
    STRING = 6,
};

class KeyValueStore {
public:
    // WAL size (in pages of 4 KB) past which the background checkpoint runs.
    static constexpr int DEFAULT_CHECKPOINT_PAGES = 1000;
    // Redo log size past which flushes move to the other log (once the writer has emptied it).
    static constexpr size_t REDO_LOG_SWITCH_BYTES = 1 << 20;
    // How long the woken writer gathers flushes before it commits them, and how many end the gathering sooner.
    static constexpr int FLUSH_GATHER_MS = 16;
    static constexpr int FLUSH_GATHER_COUNT = 64;

    // One stored value: bool, int32_t, int64_t, float, double or text (the KeyValueType of its index + 1).
    using Value = std::variant<bool, int32_t, int64_t, float, double, std::string>;

    static KeyValueStore* getInstance();

    // The game uses the shared instance; tests and benchmarks may make their own.
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Closes any open file first, then opens (or creates) filePath and loads it; a damaged file is replaced
    // by a fresh one holding what still reads (see Damage). False when no file can be used: the store then
    // runs from memory, empty, or with the rows of a damaged file that could not be replaced.
    bool open(const std::string& filePath);
    // Flushes, checkpoints and closes the file; the in-memory values are forgotten.
    void close();
    // True while a file backs the store.
    bool isPersistent() const;
    // The path given to the last open(), even when that file could not be used; "" before any open.
    std::string getFilePath() const;

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int32_t getIntegerForKey(const std::string& key, int32_t defaultValue = 0) const;
    int64_t getLongForKey(const std::string& key, int64_t defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string()) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int32_t value);
    void setLongForKey(const std::string& key, int64_t value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes several keys as one: they go into one flush record (one transaction of the writer), so a
    // reader after a kill finds all of them or none. Changes queued before are flushed with them. True when
    // they survive a kill; false when the store runs from memory or the flush failed, and then none of the
    // keys changed, in memory either: each keeps its previous value (and its previous queued change).
    bool setValuesAtomically(const std::vector<std::pair<std::string, Value>>& values);

    bool keyExists(const std::string& key) const;
    KeyValueType getTypeForKey(const std::string& key) const;
    size_t getKeyCount() const;
    void removeKey(const std::string& key);
    // Moves on with every change of a value in memory (a set that changes it, a removal, an open, a close, a
    // reload): a reader that keeps values derived from keys reads them again only when it has moved.
    uint64_t getChangeCount() const { return _changeCount.load(std::memory_order_acquire); }

    // Appends every change since the last flush to the redo log in one record (the writer commits them).
    // True when they survive a kill of the process; false when the store runs from memory or the write
    // failed (the changes then stay queued for the next flush).
    bool flush();
    // Number of changed keys waiting for the next flush.
    size_t getPendingCount() const;

    // Flushes, then has the whole WAL copied into the main file and the WAL truncated, and waits for it.
    // True when the main file alone is complete.
    bool checkpointNow();
    // Flushes, and has the background writer run job once the main file alone holds every change flushed
    // so far; background checkpoints do not run while the job does (it may copy the file), flushes go on.
    // complete is false when the file could not be completed (the store runs from memory, a failed
    // checkpoint). Without a background writer (a second store on the file) the job runs at once on the
    // calling thread after a checkpoint. The job must not call the store.
    void runWithCompleteFile(std::function<void(bool complete)> job);
    // Waits until the background writer has committed every flushed change into the file and run every
    // job given it (tests, and the restore of a backup).
    void waitUntilWritten();
    // Waits until the background writer has run every job given it so far, without hurrying its commits: the
    // desktop host's frames, so that what a job hands to the game thread reaches it at the same frame on
    // every run.
    void waitForJobs();
    // As waitUntilWritten(), and until no background checkpoint is due or running: a test copying the main
    // file after it knows no checkpoint is writing that file. A pause counts as nothing due.
    void waitForBackgroundCheckpoints();
    // The file was replaced from outside: drops queued writes, the WAL and the redo logs, and reads the file
    // again.
    bool reload();

    // Keeps the background checkpoint from writing the main file (counted; every pause needs a resume).
    // A byte copy of the file is taken as pause, checkpointNow(), copy, resume: flushes may go on during
    // the copy (they only reach the WAL).
    void pauseBackgroundCheckpoints();
    void resumeBackgroundCheckpoints();

    // True once after an open() or reload() that found the file damaged, with what was done.
    bool takeRecovery(KeyValueStoreRecovery& recovery);
    // After an open() or reload() that rebuilt a damaged file: sets every key the store lacks that copyPath (a
    // byte copy of the store's file, such as the owner's backup, read and never written) holds in a row that
    // checks, when the copy is as new as the damaged file (see Damage), and flushes them. How many it set; 0
    // (logged) when the copy is older, cannot be read, or no rebuild asks for it.
    size_t takeFromCopy(const std::string& copyPath);

    // WAL pages that wake the background checkpoint (tests and benchmarks lower or raise it).
    void setCheckpointThreshold(int pages);
    // Background checkpoints completed since open (for tests and benchmarks).
    uint64_t getBackgroundCheckpointCount() const;
    // How long the woken writer gathers flushes (tests and benchmarks lengthen it; 0 commits each at once).
    void setFlushGatherTime(int ms);
    // Flushes that woke the writer since open (a wake is a system call on the flushing thread).
    uint64_t getWriterWakeCount() const;
    // True when the last open() or reload() took its values from the snapshot (tests and benchmarks).
    bool openedFromSnapshot() const;

private:
    struct Pending {
        bool remove = false;
        Value value;
    };
    template <typename T>
    T getValue(const std::string& key, const T& defaultValue) const;
    void setValue(const std::string& key, Value value);

    using Changes = std::unordered_map<std::string, Pending>;

    // ---- KeyValueStore.cpp ----
    bool openLocked(bool discardStaleWal);
    // Opens _filePath in WAL mode. False with the SQLite result code and the failing step.
    bool connectLocked(int& rc, const char*& step);
    // The schema (with its migration) and the statements of a sound file.
    bool prepareLocked(int& rc);
    // keepWal: leave the WAL unapplied (it belongs to a file that was replaced) instead of checkpointing it;
    // the writer then stops without committing what it still holds.
    void closeLocked(bool keepWal);
    bool flushLocked();
    // Moves _handoff to the writer's _queued; without wait, only when the writer's lock is free at once.
    void handOverLocked(bool wait);
    static void mergeChanges(Changes& into, Changes& from);
    // Empties changes at the cost of what they hold, not of the largest batch the map ever held.
    static void emptyChanges(Changes& changes);
    // One transaction of changes on _db. False (rolled back) with the error in _commitError.
    bool commitChanges(const Changes& changes);
    // flush() where no writer runs: commits _pending on the calling thread.
    bool commitPendingLocked();
    bool execLocked(const char* sql);

    // ---- KeyValueStoreRedoLog.cpp ----
    // Opens (creating) both logs; the first store of the process on the file owns them.
    void openRedoLogsLocked();
    void closeRedoLogsLocked();
    // Applies what the logs hold to _values (and to _pending when they are ours).
    void replayRedoLogsLocked();
    // Appends one record of _pending to the current log. False (the log left as it was) when it fails.
    bool appendRedoLocked(uint64_t seq);
    // Empties the logs that hold nothing newer than checkpointedSeq; the one flushes go to only after they
    // have moved to the other, empty one. all (at close, no flush runs) empties and removes both.
    void trimRedoLogs(uint64_t checkpointedSeq, bool all);
    static std::string redoLogPath(const std::string& path, int which);

    // ---- the background writer (KeyValueStore.cpp) ----
    // Empties the logs into the file and starts the writer (the logs' owner), or sets SQLite's own
    // checkpointing (a second store).
    void startWriterLocked();
    // drain: commit what the writer still holds before it stops.
    void stopWriterLocked(bool drain);
    void writerLoop();
    // Under _writerMutex: the WAL passed the threshold and nothing holds the checkpoint off.
    bool checkpointDue() const;
    // On the writer: a checkpoint of the given mode; true when the WAL is all in the main file.
    bool checkpointOnWriter(int mode, bool background);
    // ---- KeyValueStoreRecovery.cpp ----
    // Binds key, type, value and checksum to ?1..?4 of an upsert.
    static void bindRow(sqlite3_stmt* stmt, const std::string& key, const Value& value);
    static uint32_t checksumOf(const std::string& key, const Value& value);
    // A value other than a string as the bits the file gives it back with (SQLite stores a NaN as NULL, which
    // reads back as 0) and their count of bytes (1, 4 or 8); 0 for a string. The checksum and the snapshot
    // write values so.
    static int storedBits(const Value& value, uint64_t& bits);
    // Checks the file and reads every row that still reads into _values (empty when called); rows without a
    // checksum also go to _pending (to get one). damage names the first damage found ("" for a sound file), badKeys the
    // rows whose checksum failed. False with rc for a read that failed for another reason than damage.
    bool loadLocked(std::string& damage, std::vector<std::string>& badKeys, int& rc);
    // For a file that SQLite refuses to open as it is (a truncated one): reads what rows it can with the
    // file-size check relaxed.
    void salvageLocked(std::vector<std::string>& badKeys);
    // Fills the keys _values lacks from a snapshot no commit came after (see Damage); how many it gave.
    size_t takeFromSnapshotLocked();
    // Copies _values into a fresh file, moves the damaged one aside and opens the fresh one. False (the
    // store then runs from memory with _values) when that cannot be done. rowsRead: of _values, the rows the
    // file gave.
    bool recoverLocked(const std::string& reason, std::vector<std::string> badKeys, size_t rowsRead,
                       size_t fromSnapshot);
    bool writeFreshFile(const std::string& path);
    static bool isDamage(int rc);
    // The generation in a file's own header (no SQLite involved: the header of a file it refuses may still read).
    static bool headerGeneration(const std::string& path, uint32_t& generation);
    // SQLite's user_version of a connection (the store's own through the WAL, or a copy's).
    static bool readGeneration(sqlite3* db, uint32_t& generation);
    // The shared-memory index beside the file counts commits that are in no WAL.
    static bool walWasLost(const std::string& path);

    // ---- KeyValueStoreSnapshot.cpp ----
    static std::string snapshotPath(const std::string& path);
    // A snapshot file whose bytes check: the main file it was written with, and its entries still to decode.
    struct SnapshotFile {
        std::unique_ptr<char[]> bytes;
        uint64_t fileSize = 0;
        uint64_t fileHash = 0;
        uint64_t count = 0;
        const char* entries = nullptr;
        const char* end = nullptr;
    };
    // False (logged when it is there and does not check) when there is no such file.
    static bool readSnapshotFile(const std::string& path, SnapshotFile& snapshot);
    // Adds the entries to into; false when they do not parse (another version's), into then partly filled.
    static bool decodeSnapshotEntries(const SnapshotFile& snapshot, std::unordered_map<std::string, Value>& into);
    // SQLite's count of the commits of other connections (moves only when another one commits).
    bool dataVersionLocked(int64_t& version);
    // The main file's size and hash, and the data version, read in one transaction; false when the WAL holds
    // anything (the main file alone is not the content then) or a read fails.
    bool mainFileStateLocked(uint64_t& size, uint64_t& hash, int64_t& dataVersion);
    // Fills _values (empty when called) from a snapshot of the main file as it is; false (and _values empty)
    // when there is none that matches it.
    bool loadSnapshotLocked();
    // At a clean close, with the WAL checkpointed: writes _values as the main file's snapshot, or removes the
    // snapshot when another connection changed the file.
    void writeSnapshotLocked();

    static int walHook(void* self, sqlite3* db, const char* dbName, int pages);

    mutable std::mutex _mutex;
    std::string _filePath;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::unordered_map<std::string, Value> _values;
    std::unordered_map<std::string, Pending> _pending;
    std::atomic<uint64_t> _changeCount{0};
    // The redo logs (guarded by _mutex; the writer takes _logMutex alone to empty one, or to hand the flushes
    // to the other log: appends change _logs and _currentLog under _logMutex too).
    struct RedoLog {
        int fd = -1;
        size_t size = 0;
        uint64_t lastSeq = 0;  // the newest flush it holds
    };
    mutable std::mutex _logMutex;
    RedoLog _logs[2];
    int _currentLog = 0;
    bool _ownsLogs = false;
    uint64_t _seq = 0;  // of the last flush
    // Flushed (in the redo log) but not yet given to the writer, whose lock was taken at that flush.
    Changes _handoff;
    uint64_t _handoffSeq = 0;
    std::string _record;  // reused buffer of the record being appended

    // The writer: flushes hand their changes over in _queued; it owns _db while it runs.
    // _writerMutex is taken after _mutex or alone; the writer never takes _mutex.
    mutable std::mutex _writerMutex;
    std::condition_variable _writerCond;
    std::thread _writer;
    bool _writerRunning = false;
    bool _writerStop = false;
    bool _writerDrain = false;
    // The truncating checkpoint the writer makes last when it drains at a close: true when it completed
    // with nothing left queued, so the redo logs may go.
    bool _drainCheckpointed = false;
    Changes _queued;
    uint64_t _queuedSeq = 0;
    uint64_t _committedSeq = 0;
    uint64_t _checkpointedSeq = 0;
    bool _writerFailing = false;  // a failed commit waits for new work (or the stop) to try again
    bool _writerIdle = true;
    bool _writerAsleep = false;       // in its wait for work: a handover wakes it
    bool _writerGathering = false;    // awake, gathering flushes for its next commit
    bool _writerWakePending = false;  // woken, and not yet running: no second wake
    int _gatheredFlushes = 0;         // handovers since the writer last took the queue
    int _writerHurry = 0;             // callers waiting for the writer: no gathering while > 0
    int _gatherMs = FLUSH_GATHER_MS;
    uint64_t _writerWakes = 0;
    std::vector<std::function<void(bool)>> _jobs;
    size_t _jobsOpen = 0;  // given to the writer and not yet run
    int _walPages = 0;     // after the writer's last commit
    int _ckptHold = 0;     // while > 0 the writer starts no background checkpoint
    bool _ckptWaitsForCommit = false;
    int _ckptThreshold = DEFAULT_CHECKPOINT_PAGES;
    uint64_t _ckptCount = 0;
    std::string _commitError;
    // A failing flush is logged once until a flush succeeds again.
    bool _flushFailing = false;
    bool _recovered = false;
    KeyValueStoreRecovery _recovery;
    // The data version after the load: the close compares it to tell whether another connection committed.
    int64_t _dataVersion = 0;
    // _values may not be the whole file (the load skipped rows of a type this version does not know, or SQLite's
    // data version could not be read): the close writes no snapshot.
    bool _noSnapshot = false;
    bool _openedFromSnapshot = false;
    // No redo log was beside the file when the last open began: no store opened it since the snapshot (if any)
    // was written, so the snapshot holds what the last commit left (see Damage).
    bool _snapshotIsNewest = false;
    // The file's generation (see Damage), and whether the next commit moves it on: the first commit after an
    // open or a job. Owned by whoever commits (the opening thread, then the writer).
    uint32_t _generation = 0;
    bool _bumpGeneration = false;
    // After a rebuild: takeFromCopy may fill keys from a copy of at least _damagedGeneration, except the keys of
    // _newerThanCopies (replayed from the logs, or changed since).
    bool _copyMayFill = false;
    uint32_t _damagedGeneration = 0;
    std::unordered_set<std::string> _newerThanCopies;
};

}  // namespace qx
