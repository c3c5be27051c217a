#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "base/WallClock.h"
#include "platform/EngineEntries.h"
#include "platform/KeyValueStore.h"
#include "platform/SyncCounters.h"
#include "support/FileSizeLimit.h"

namespace fs = std::filesystem;
using qx::KeyValueStore;
using qx::KeyValueType;

namespace {

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Several cases fork a child that plays a killed process. A fork copies the calling thread alone: a
        // worker an earlier test left running could hold a lock the child then never gets back.
        qx::engine::stopWorkers();
        std::string pattern = (fs::temp_directory_path() / "qx-kv-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        _path = _dir + "/UserDefault.sqlite";
    }
    void TearDown() override {
        qx::setLogSink(nullptr);
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    // Log lines from now on. The store's writer logs too, from its own thread, while a test reads the lines.
    void captureLog() {
        qx::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(_logMutex);
            _log.push_back(line);
        });
    }
    size_t logCount(const std::string& text) const {
        std::lock_guard<std::mutex> lock(_logMutex);
        size_t n = 0;
        for (const std::string& line : _log) n += line.find(text) != std::string::npos;
        return n;
    }
    bool logged(const std::string& text) const { return logCount(text) > 0; }

    std::string _dir;
    std::string _path;
    mutable std::mutex _logMutex;
    std::vector<std::string> _log;
};

// One write of each type, how it reads back, and how it reads through the other getters.
struct TypedCase {
    const char* name;
    KeyValueType type;
    std::function<void(KeyValueStore&, const std::string&)> write;
    std::function<void(const KeyValueStore&, const std::string&)> expectValue;
};

const std::string kLongText = [] {
    std::string s;
    for (int i = 0; i < 20000; ++i) s += "{\"slot\":" + std::to_string(i) + "},";
    return s;
}();
const std::string kOddText = std::string("caf\xC3\xA9 \xF0\x9F\x8E\xB0 a\0b 'x'; DROP TABLE kv; --", 35);

std::vector<TypedCase> typedCases() {
    return {
        {"bool", KeyValueType::BOOL, [](KeyValueStore& s, const std::string& k) { s.setBoolForKey(k, true); },
         [](const KeyValueStore& s, const std::string& k) { EXPECT_TRUE(s.getBoolForKey(k, false)); }},
        {"int", KeyValueType::INTEGER,
         [](KeyValueStore& s, const std::string& k) { s.setIntegerForKey(k, -2147483647 - 1); },
         [](const KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getIntegerForKey(k, 7), -2147483647 - 1); }},
        {"long", KeyValueType::LONG,
         [](KeyValueStore& s, const std::string& k) { s.setLongForKey(k, 9007199254740993LL); },
         [](const KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getLongForKey(k, 7), 9007199254740993LL); }},
        {"float", KeyValueType::FLOAT, [](KeyValueStore& s, const std::string& k) { s.setFloatForKey(k, 0.1f); },
         [](const KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getFloatForKey(k, 7.f), 0.1f); }},
        {"double", KeyValueType::DOUBLE,
         [](KeyValueStore& s, const std::string& k) { s.setDoubleForKey(k, 123456789.123456789); },
         [](const KeyValueStore& s, const std::string& k) {
             EXPECT_EQ(s.getDoubleForKey(k, 7.0), 123456789.123456789);
         }},
        {"string", KeyValueType::STRING, [](KeyValueStore& s, const std::string& k) { s.setStringForKey(k, kOddText); },
         [](const KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getStringForKey(k, "d"), kOddText); }},
        {"long string", KeyValueType::STRING,
         [](KeyValueStore& s, const std::string& k) { s.setStringForKey(k, kLongText); },
         [](const KeyValueStore& s, const std::string& k) { EXPECT_EQ(s.getStringForKey(k, "d"), kLongText); }},
    };
}

// Every getter except the one of `type` must give its default.
void expectOtherGettersGiveDefaults(const KeyValueStore& s, const std::string& k, KeyValueType type) {
    if (type != KeyValueType::BOOL) {
        EXPECT_TRUE(s.getBoolForKey(k, true));
        EXPECT_FALSE(s.getBoolForKey(k, false));
    }
    if (type != KeyValueType::INTEGER) {
        EXPECT_EQ(s.getIntegerForKey(k, -5), -5);
    }
    if (type != KeyValueType::LONG) {
        EXPECT_EQ(s.getLongForKey(k, -5), -5);
    }
    if (type != KeyValueType::FLOAT) {
        EXPECT_EQ(s.getFloatForKey(k, -5.f), -5.f);
    }
    if (type != KeyValueType::DOUBLE) {
        EXPECT_EQ(s.getDoubleForKey(k, -5.0), -5.0);
    }
    if (type != KeyValueType::STRING) {
        EXPECT_EQ(s.getStringForKey(k, "dflt"), "dflt");
    }
}

TEST_F(KeyValueStoreTest, EachTypeReadsBackFromMemoryAndAfterReopen) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(_path));
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(store.getFilePath(), _path);
        for (const TypedCase& c : typedCases()) {
            SCOPED_TRACE(c.name);
            c.write(store, c.name);
            c.expectValue(store, c.name);
            EXPECT_EQ(store.getTypeForKey(c.name), c.type);
            expectOtherGettersGiveDefaults(store, c.name, c.type);
        }
        ASSERT_TRUE(store.flush());
    }
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(_path));
    EXPECT_EQ(reopened.getKeyCount(), typedCases().size());
    for (const TypedCase& c : typedCases()) {
        SCOPED_TRACE(c.name);
        c.expectValue(reopened, c.name);
        EXPECT_EQ(reopened.getTypeForKey(c.name), c.type);
        expectOtherGettersGiveDefaults(reopened, c.name, c.type);
    }
}

TEST_F(KeyValueStoreTest, MissingKeyGivesTheDefaultAndCreatesNothing) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(_path));
        EXPECT_TRUE(store.getBoolForKey("nope", true));
        EXPECT_EQ(store.getIntegerForKey("nope", 11), 11);
        EXPECT_EQ(store.getLongForKey("nope", 12), 12);
        EXPECT_EQ(store.getFloatForKey("nope", 1.5f), 1.5f);
        EXPECT_EQ(store.getDoubleForKey("nope", 2.5), 2.5);
        EXPECT_EQ(store.getStringForKey("nope", "x"), "x");
        // Without a default the neutral values.
        EXPECT_FALSE(store.getBoolForKey("nope"));
        EXPECT_EQ(store.getIntegerForKey("nope"), 0);
        EXPECT_EQ(store.getStringForKey("nope"), "");
        EXPECT_FALSE(store.keyExists("nope"));
        EXPECT_EQ(store.getTypeForKey("nope"), KeyValueType::NONE);
        EXPECT_EQ(store.getKeyCount(), 0u);
        EXPECT_EQ(store.getPendingCount(), 0u);
        store.removeKey("nope");
        EXPECT_EQ(store.getPendingCount(), 0u);
    }
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(_path));
    EXPECT_EQ(reopened.getKeyCount(), 0u);
}

TEST_F(KeyValueStoreTest, AWriteOfAnotherTypeReplacesTheType) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(_path));
        store.setIntegerForKey("k", 5);
        store.setStringForKey("k", "five");
        EXPECT_EQ(store.getTypeForKey("k"), KeyValueType::STRING);
        EXPECT_EQ(store.getIntegerForKey("k", -1), -1);
        EXPECT_EQ(store.getStringForKey("k"), "five");
        // The float written, then read as 64-bit, gives the default (the game reads it as float).
        store.setFloatForKey("ChristmasWorkshopTotalBetCurrentGiftRound", 250.f);
        EXPECT_EQ(store.getLongForKey("ChristmasWorkshopTotalBetCurrentGiftRound", -1), -1);
        EXPECT_TRUE(store.keyExists("ChristmasWorkshopTotalBetCurrentGiftRound"));
        ASSERT_TRUE(store.flush());
    }
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(_path));
    EXPECT_EQ(reopened.getTypeForKey("k"), KeyValueType::STRING);
    EXPECT_EQ(reopened.getStringForKey("k"), "five");
    EXPECT_EQ(reopened.getFloatForKey("ChristmasWorkshopTotalBetCurrentGiftRound"), 250.f);
}

TEST_F(KeyValueStoreTest, RemovedKeysStayRemovedAfterReopen) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(_path));
        store.setIntegerForKey("a", 1);
        store.setIntegerForKey("b", 2);
        ASSERT_TRUE(store.flush());
        store.removeKey("a");
        EXPECT_FALSE(store.keyExists("a"));
        ASSERT_TRUE(store.flush());
    }
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(_path));
    EXPECT_FALSE(reopened.keyExists("a"));
    EXPECT_EQ(reopened.getIntegerForKey("b"), 2);
}

// Readers that keep values derived from keys read them again when the change count has moved: it moves with
// every change of a value in memory, and only then.
TEST_F(KeyValueStoreTest, TheChangeCountMovesWithEveryChangeOfAValueAndOnlyThen) {
    KeyValueStore store;
    ASSERT_TRUE(store.open(_path));
    store.setFloatForKey("x", 1.f);
    struct Step {
        const char* what;
        std::function<void()> run;
        bool moves;
    };
    const std::vector<Step> steps = {
        {"the same value again", [&] { store.setFloatForKey("x", 1.f); }, false},
        {"a read", [&] { (void)store.getFloatForKey("x"); }, false},
        {"a flush", [&] { ASSERT_TRUE(store.flush()); }, false},
        {"a new value", [&] { store.setFloatForKey("x", 2.f); }, true},
        {"another type", [&] { store.setIntegerForKey("x", 2); }, true},
        {"a removal", [&] { store.removeKey("x"); }, true},
        {"a removal of nothing", [&] { store.removeKey("x"); }, false},
        {"an atomic write",
         [&] {
             ASSERT_TRUE(store.setValuesAtomically({{"y", KeyValueStore::Value(3.f)}}));
         },
         true},
        {"a reload", [&] { ASSERT_TRUE(store.reload()); }, true},
        {"a close", [&] { store.close(); }, true},
        {"an open", [&] { ASSERT_TRUE(store.open(_path)); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const uint64_t before = store.getChangeCount();
        step.run();
        EXPECT_EQ(store.getChangeCount() != before, step.moves);
    }
}

// Unflushed writes are visible to reads at once but are not on disk: another connection (what a restart
// would see) does not have them until flush or close.
TEST_F(KeyValueStoreTest, WritesReachTheFileOnlyAtFlushOrClose) {
    KeyValueStore writer;
    ASSERT_TRUE(writer.open(_path));
    writer.setLongForKey("coins", 100);
    EXPECT_EQ(writer.getLongForKey("coins"), 100);
    EXPECT_EQ(writer.getPendingCount(), 1u);
    {
        KeyValueStore other;
        ASSERT_TRUE(other.open(_path));
        EXPECT_FALSE(other.keyExists("coins"));
    }
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(writer.getPendingCount(), 0u);
    // Writing the value it already holds queues nothing.
    writer.setLongForKey("coins", 100);
    EXPECT_EQ(writer.getPendingCount(), 0u);
    {
        KeyValueStore other;
        ASSERT_TRUE(other.open(_path));
        EXPECT_EQ(other.getLongForKey("coins"), 100);
    }
    writer.setLongForKey("coins", 250);
    writer.close();
    KeyValueStore other;
    ASSERT_TRUE(other.open(_path));
    EXPECT_EQ(other.getLongForKey("coins"), 250);
}

TEST_F(KeyValueStoreTest, TwoThreadsWriteFlushAndReadTogether) {
    constexpr int kWrites = 1500;
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(_path));
        store.setCheckpointThreshold(16);  // background checkpoints run during the writes too
        auto worker = [&store](const std::string& prefix, const std::string& other) {
            for (int i = 0; i < kWrites; ++i) {
                store.setIntegerForKey(prefix + std::to_string(i), i);
                store.setStringForKey(prefix + "last", std::to_string(i));
                if (i % 7 == 0) store.flush();
                (void)store.getStringForKey(other + "last");
                (void)store.keyExists(other + std::to_string(i));
            }
            store.flush();
        };
        std::thread a(worker, "a", "b");
        std::thread b(worker, "b", "a");
        a.join();
        b.join();
    }
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(_path));
    EXPECT_EQ(reopened.getKeyCount(), 2u * kWrites + 2u);
    for (int i = 0; i < kWrites; ++i) {
        ASSERT_EQ(reopened.getIntegerForKey("a" + std::to_string(i), -1), i);
        ASSERT_EQ(reopened.getIntegerForKey("b" + std::to_string(i), -1), i);
    }
    EXPECT_EQ(reopened.getStringForKey("alast"), std::to_string(kWrites - 1));
}

// A child writes and flushes in a loop and reports each flushed counter through a pipe; it is killed
// with SIGKILL at some point. Every value it reported must be in the file. Several rounds on the same
// file, with a small checkpoint threshold, so kills also land during background checkpoints.
TEST_F(KeyValueStoreTest, FlushedWritesSurviveKillNine) {
    const int kills[] = {50, 700, 2500};
    int next = 0;
    std::vector<int> reported;
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int first = next;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            KeyValueStore store;
            if (!store.open(_path)) _exit(3);
            store.setCheckpointThreshold(8);
            for (int i = first;; ++i) {
                store.setIntegerForKey("c" + std::to_string(i), i);
                store.setLongForKey("last", i);
                store.setStringForKey("blob", std::string(static_cast<size_t>(i % 3000), 'x'));
                if (!store.flush()) _exit(4);
                if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(5);
            }
        }
        ::close(fds[1]);
        int value = 0;
        int got = 0;
        while (got < kills[round] && read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
            reported.push_back(value);
            ++got;
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        ASSERT_EQ(got, kills[round]);
        next = reported.back() + 1000;  // the next child's keys never collide with an unreported tail

        KeyValueStore reopened;
        ASSERT_TRUE(reopened.open(_path)) << "round " << round;
        for (int v : reported) {
            ASSERT_EQ(reopened.getIntegerForKey("c" + std::to_string(v), -1), v) << "round " << round;
        }
        EXPECT_GE(reopened.getLongForKey("last", -1), reported.back());
        const std::string blob = reopened.getStringForKey("blob", "missing");
        EXPECT_EQ(blob, std::string(blob.size(), 'x'));
    }
}

// ---- damage --------------------------------------------------------------------------------------

constexpr int kFilledRows = 400;
constexpr size_t kPageSize = 4096;
constexpr double kDamageTime = 1767323045.0;  // 2026-01-02 03:04:05 UTC

std::string filledKey(int i) {
    char key[8];
    std::snprintf(key, sizeof key, "k%03d", i);
    return key;
}

std::string filledValue(int i) {
    return "value of " + filledKey(i) + " " + std::string(80, static_cast<char>('a' + i % 26));
}

// Rows enough for a dozen leaf pages, written, checkpointed and left in the main file alone.
void fillStore(KeyValueStore& store) {
    for (int i = 0; i < kFilledRows; ++i) store.setStringForKey(filledKey(i), filledValue(i));
    ASSERT_TRUE(store.checkpointNow());
}

// Byte 0 of a b-tree page (4096-byte pages; the file header takes the first 100 bytes of page 1). A table
// WITHOUT ROWID is an index b-tree: 0x0A marks its leaves.
std::vector<size_t> leafPages(const std::string& bytes) {
    std::vector<size_t> pages;
    for (size_t page = 2; page * kPageSize <= bytes.size(); ++page) {
        if (static_cast<unsigned char>(bytes[(page - 1) * kPageSize]) == 0x0A) pages.push_back(page);
    }
    return pages;
}

std::string randomBytes(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// One leaf page in the middle of the file overwritten with noise: the rows it held are lost, the rest read.
void damageOneLeafPage(const std::string& path) {
    std::string bytes = readBytes(path);
    const std::vector<size_t> leaves = leafPages(bytes);
    ASSERT_GE(leaves.size(), 5u);
    const size_t page = leaves[leaves.size() / 2];
    bytes.replace((page - 1) * kPageSize, kPageSize, randomBytes(kPageSize, 11));
    writeBytes(path, bytes);
}

// The 123rd filled value's bytes changed where they lie: the page still reads, the row's checksum does not.
void damageOneValueInPlace(const std::string& path) {
    std::string bytes = readBytes(path);
    const std::string value = filledValue(123);
    size_t at = bytes.find(value);
    ASSERT_NE(at, std::string::npos);
    for (; at != std::string::npos; at = bytes.find(value, at + 1)) bytes[at + 4] = 'E';
    writeBytes(path, bytes);
}

class KeyValueStoreDamageTest : public KeyValueStoreTest {
protected:
    void SetUp() override {
        KeyValueStoreTest::SetUp();
        qx::WallClock::pin(kDamageTime);
    }
    void TearDown() override {
        qx::WallClock::unpin();
        KeyValueStoreTest::TearDown();
    }
};

// Each kind of damage ends with a store that works, holds every row that still read (and no row with a
// wrong value), and has the damaged file kept aside, byte for byte, under a name with the time.
TEST_F(KeyValueStoreDamageTest, DamagedFileIsMovedAsideAndAFreshOneHoldsWhatStillReads) {
    struct Case {
        const char* name;
        // Makes the damaged file at the path.
        std::function<void(const std::string& path)> damage;
        size_t minKept, maxKept;
        std::vector<std::string> badKeys;
    };
    auto filled = [](const std::string& path) {
        {
            KeyValueStore store;
            ASSERT_TRUE(store.open(path));
            fillStore(store);
        }
        // What the damaged file alone still gives: its close's snapshot would give back the rest.
        fs::remove(path + "-snapshot");
    };
    const Case cases[] = {
        {"truncated to half",
         [&](const std::string& path) {
             filled(path);
             const std::string bytes = readBytes(path);
             writeBytes(path, bytes.substr(0, bytes.size() / 2 / kPageSize * kPageSize));
         },
         1,
         kFilledRows - 1,
         {}},
        {"random bytes",
         [&](const std::string& path) {
             filled(path);
             writeBytes(path, randomBytes(fs::file_size(path), 7));
         },
         0,
         0,
         {}},
        {"one bad page",
         [&](const std::string& path) {
             filled(path);
             damageOneLeafPage(path);
         },
         // A 4 KB leaf holds about 40 of these rows.
         kFilledRows - 60,
         kFilledRows - 1,
         {}},
        {"value damaged in place",
         [&](const std::string& path) {
             filled(path);
             damageOneValueInPlace(path);
         },
         kFilledRows - 1,
         kFilledRows - 1,
         {"k123"}},
        {"missing WAL",
         [&](const std::string& path) {
             // A process killed with commits that only its WAL holds; then the WAL goes.
             pid_t pid = fork();
             ASSERT_GE(pid, 0);
             if (pid == 0) {
                 KeyValueStore store;
                 if (!store.open(path)) _exit(3);
                 for (int i = 0; i < kFilledRows; ++i) store.setStringForKey(filledKey(i), filledValue(i));
                 if (!store.checkpointNow()) _exit(4);
                 store.setStringForKey("only in the WAL", "x");
                 store.setStringForKey(filledKey(0), "changed in the WAL");
                 const bool flushed = store.flush();
                 store.waitUntilWritten();
                 _exit(flushed ? 0 : 5);
             }
             int status = 0;
             waitpid(pid, &status, 0);
             ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
             ASSERT_TRUE(fs::exists(path + "-shm"));
             // The redo logs held the same commits; they go with the WAL.
             for (const char* suffix : {"-wal", "-redo0", "-redo1"}) fs::remove(path + suffix);
         },
         kFilledRows,
         kFilledRows,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(_dir)) fs::remove(entry.path());
        c.damage(_path);
        if (HasFatalFailure()) return;
        const std::string damaged = readBytes(_path);

        KeyValueStore store;
        ASSERT_TRUE(store.open(_path));
        EXPECT_TRUE(store.isPersistent());
        qx::KeyValueStoreRecovery recovery;
        ASSERT_TRUE(store.takeRecovery(recovery));
        EXPECT_FALSE(store.takeRecovery(recovery)) << "told once";
        EXPECT_FALSE(recovery.reason.empty());
        EXPECT_EQ(recovery.movedTo, _path + ".damaged-20260102-030405");
        EXPECT_EQ(readBytes(recovery.movedTo), damaged);
        EXPECT_EQ(recovery.badKeys, c.badKeys);
        EXPECT_EQ(recovery.keptRows, store.getKeyCount());
        EXPECT_GE(store.getKeyCount(), c.minKept);
        EXPECT_LE(store.getKeyCount(), c.maxKept);
        for (int i = 0; i < kFilledRows; ++i) {
            const std::string key = filledKey(i);
            if (store.keyExists(key)) {
                EXPECT_EQ(store.getStringForKey(key), filledValue(i)) << key;
            }
        }

        // The fresh file is the store now: it takes writes, and opens again without damage.
        const size_t kept = store.getKeyCount();
        store.setIntegerForKey("after", 1);
        ASSERT_TRUE(store.flush());
        store.close();
        KeyValueStore reopened;
        ASSERT_TRUE(reopened.open(_path));
        EXPECT_FALSE(reopened.takeRecovery(recovery));
        EXPECT_EQ(reopened.getKeyCount(), kept + 1);
        EXPECT_EQ(reopened.getIntegerForKey("after"), 1);
    }
}

// Opens a store on path in a child process, runs body on it and kills the child with the store still open, as
// the system ends a process mid-run. The body ends the child with _exit(n) for a step that failed.
void inKilledChild(const std::string& path, const std::function<void(KeyValueStore&)>& body) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        KeyValueStore store;
        if (!store.open(path)) _exit(3);
        body(store);
        kill(getpid(), SIGKILL);
        _exit(4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
}

// A player's store as a clean close leaves it: the filled rows and the values of a wallet, one of them owed.
void fillPlayer(KeyValueStore& store) {
    for (int i = 0; i < kFilledRows; ++i) store.setStringForKey(filledKey(i), filledValue(i));
    store.setLongForKey("black_diamonds", 1000);
    store.setDoubleForKey("balance", 5000.5);
    store.setBoolForKey("gaveBD", true);
    store.setStringForKey("owedPrize", "chapter 3");
}
constexpr size_t kPlayerKeys = kFilledRows + 4;

// The kinds of damage the main file alone takes, from a cut to a file SQLite reads no row of, and its loss.
struct FileDamage {
    const char* name;
    std::function<void(const std::string& path)> damage;
};
std::vector<FileDamage> fileDamages() {
    return {
        {"truncated to its first page",
         [](const std::string& path) { writeBytes(path, readBytes(path).substr(0, kPageSize)); }},
        {"truncated to half",
         [](const std::string& path) {
             const std::string bytes = readBytes(path);
             writeBytes(path, bytes.substr(0, bytes.size() / 2 / kPageSize * kPageSize));
         }},
        {"random bytes", [](const std::string& path) { writeBytes(path, randomBytes(fs::file_size(path), 7)); }},
        {"one bad page", damageOneLeafPage},
        {"a value damaged in place", damageOneValueInPlace},
        {"emptied", [](const std::string& path) { writeBytes(path, ""); }},
        {"deleted", [](const std::string& path) { fs::remove(path); }},
    };
}

void expectWholePlayer(const KeyValueStore& store) {
    EXPECT_EQ(store.getKeyCount(), kPlayerKeys);
    for (int i = 0; i < kFilledRows; ++i) EXPECT_EQ(store.getStringForKey(filledKey(i)), filledValue(i)) << i;
    EXPECT_EQ(store.getLongForKey("black_diamonds"), 1000);
    EXPECT_EQ(store.getDoubleForKey("balance"), 5000.5);
    EXPECT_TRUE(store.getBoolForKey("gaveBD"));
    EXPECT_EQ(store.getStringForKey("owedPrize"), "chapter 3");
}

// Whatever the main file lost, the snapshot its last clean close wrote beside it (no open came since) holds
// it: the rebuilt store has every key with its value, and opens again as a sound file.
TEST_F(KeyValueStoreDamageTest, WhatTheRowsLostTheSnapshotOfTheLastCloseGivesBack) {
    for (const FileDamage& c : fileDamages()) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(_dir)) fs::remove(entry.path());
        {
            KeyValueStore store;
            ASSERT_TRUE(store.open(_path));
            fillPlayer(store);
        }
        ASSERT_TRUE(fs::exists(_path + "-snapshot"));
        c.damage(_path);
        if (HasFatalFailure()) return;

        KeyValueStore store;
        ASSERT_TRUE(store.open(_path));
        EXPECT_TRUE(store.isPersistent());
        qx::KeyValueStoreRecovery recovery;
        ASSERT_TRUE(store.takeRecovery(recovery));
        EXPECT_GT(recovery.fromSnapshot, 0u);
        EXPECT_EQ(recovery.keptRows, kPlayerKeys);
        expectWholePlayer(store);
        store.close();

        ASSERT_TRUE(store.open(_path));
        EXPECT_FALSE(store.takeRecovery(recovery)) << recovery.reason;
        expectWholePlayer(store);
    }
}

// A snapshot that an open came after may be older than what the lost rows held: a prize paid since (its key
// removed), a balance spent. It gives nothing back, whatever the damage; what the redo logs still hold (newer
// than any copy) is replayed, removals included.
TEST_F(KeyValueStoreDamageTest, NothingALaterCommitTookAwayComesBackFromTheSnapshot) {
    // A child pays the owed prize and spends, and is killed after the given step.
    auto paidAndKilled = [&](bool checkpointed) {
        inKilledChild(_path, [&](KeyValueStore& store) {
            store.removeKey("owedPrize");
            store.setDoubleForKey("balance", 1000.5);
            store.setLongForKey("black_diamonds", 400);
            if (checkpointed) {
                if (!store.checkpointNow()) _exit(5);
            } else {
                store.pauseBackgroundCheckpoints();
                if (!store.flush()) _exit(5);
            }
        });
    };
    const FileDamage noRowReads = fileDamages()[2];
    ASSERT_STREQ(noRowReads.name, "random bytes");
    for (const bool checkpointed : {true, false}) {
        for (const FileDamage& c : checkpointed ? fileDamages() : std::vector<FileDamage>{noRowReads}) {
            SCOPED_TRACE(std::string(checkpointed ? "in the file, the logs emptied: " : "in the redo log only: ") +
                         c.name);
            for (const auto& entry : fs::directory_iterator(_dir)) fs::remove(entry.path());
            {
                KeyValueStore store;
                ASSERT_TRUE(store.open(_path));
                fillPlayer(store);
            }
            paidAndKilled(checkpointed);
            if (HasFatalFailure()) return;
            ASSERT_TRUE(fs::exists(_path + "-snapshot"));
            c.damage(_path);
            if (HasFatalFailure()) return;

            KeyValueStore store;
            ASSERT_TRUE(store.open(_path));
            qx::KeyValueStoreRecovery recovery;
            if (store.takeRecovery(recovery)) {
                EXPECT_EQ(recovery.fromSnapshot, 0u);
            }
            EXPECT_FALSE(store.keyExists("owedPrize")) << "a paid prize is owed again";
            if (store.keyExists("balance") || !checkpointed) {
                EXPECT_EQ(store.getDoubleForKey("balance"), 1000.5);
            }
            if (store.keyExists("black_diamonds") || !checkpointed) {
                EXPECT_EQ(store.getLongForKey("black_diamonds"), 400);
            }
        }
    }
}

// The owner's backup is a byte copy of the complete file. After a rebuild it fills what the rows lost only
// when no commit came after it (its generation is the damaged file's): a copy older than a paid prize would
// owe the prize again. Where the damaged file's generation cannot be read, no copy is trusted either.
TEST_F(KeyValueStoreDamageTest, ACopyFillsWhatTheRowsLostOnlyWhenNoCommitCameAfterIt) {
    const std::string copy = _dir + "/backup.sqlite";
    // A child fills the player, copies the complete file, pays the prize or not, and is killed.
    auto copiedAndKilled = [&](bool paidAfter) {
        inKilledChild(_path, [&](KeyValueStore& store) {
            fillPlayer(store);
            store.pauseBackgroundCheckpoints();
            if (!store.checkpointNow()) _exit(5);
            std::error_code ec;
            if (!fs::copy_file(_path, copy, ec)) _exit(6);
            store.resumeBackgroundCheckpoints();
            if (paidAfter) {
                store.removeKey("owedPrize");
                store.setDoubleForKey("balance", 1000.5);
                if (!store.checkpointNow()) _exit(7);
            }
        });
    };
    const std::vector<FileDamage> damages = fileDamages();
    for (const bool paidAfter : {false, true}) {
        for (const FileDamage& c : damages) {
            SCOPED_TRACE(std::string(paidAfter ? "paid after the copy: " : "nothing after the copy: ") + c.name);
            for (const auto& entry : fs::directory_iterator(_dir)) fs::remove(entry.path());
            copiedAndKilled(paidAfter);
            if (HasFatalFailure()) return;
            c.damage(_path);
            if (HasFatalFailure()) return;
            const std::string copyBytes = readBytes(copy);

            KeyValueStore store;
            ASSERT_TRUE(store.open(_path));
            qx::KeyValueStoreRecovery recovery;
            const bool rebuilt = store.takeRecovery(recovery);
            const size_t kept = store.getKeyCount();
            const size_t taken = store.takeFromCopy(copy);
            EXPECT_EQ(store.getKeyCount(), kept + taken);
            EXPECT_EQ(readBytes(copy), copyBytes) << "the copy is only read";
            const bool headerReads = c.name != std::string("random bytes") && c.name != std::string("emptied") &&
                                     c.name != std::string("deleted");
            if (!paidAfter && rebuilt && headerReads) {
                expectWholePlayer(store);
            } else if (paidAfter) {
                EXPECT_EQ(taken, 0u);
                EXPECT_FALSE(store.keyExists("owedPrize")) << "a paid prize is owed again";
                EXPECT_NE(store.getDoubleForKey("balance"), 5000.5) << "a spent balance is back";
            } else {
                EXPECT_EQ(taken, 0u) << "the damaged file's generation is unknown";
            }
            // What was taken is the store's now: it is in the file at the next open.
            store.close();
            ASSERT_TRUE(store.open(_path));
            EXPECT_EQ(store.getKeyCount(), kept + taken);
        }
    }
}

// A file of an earlier version has no checksum column: every value stays, each row gets its checksum,
// and a row an earlier version writes later (without one) is trusted once too.
TEST_F(KeyValueStoreTest, StoreWithoutChecksumsKeepsEveryValueAndGetsThem) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(_path.c_str(), &db), SQLITE_OK);
    const char* earlier =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO kv VALUES ('b', 1, 1), ('i', 2, -7), ('l', 3, 9007199254740993), ('f', 4, 0.5),"
        "('d', 5, 734.56), ('s', 6, 'text');";
    ASSERT_EQ(sqlite3_exec(db, earlier, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    auto rowsWithoutChecksum = [&] {
        sqlite3* check = nullptr;
        EXPECT_EQ(sqlite3_open(_path.c_str(), &check), SQLITE_OK);
        sqlite3_stmt* count = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(check, "SELECT count(*) FROM kv WHERE sum IS NULL", -1, &count, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_step(count), SQLITE_ROW);
        const int rows = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
        sqlite3_close(check);
        return rows;
    };

    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(_path));
        qx::KeyValueStoreRecovery recovery;
        EXPECT_FALSE(store.takeRecovery(recovery));
        EXPECT_TRUE(store.getBoolForKey("b"));
        EXPECT_EQ(store.getIntegerForKey("i"), -7);
        EXPECT_EQ(store.getLongForKey("l"), 9007199254740993LL);
        EXPECT_EQ(store.getFloatForKey("f"), 0.5f);
        EXPECT_EQ(store.getDoubleForKey("d"), 734.56);
        EXPECT_EQ(store.getStringForKey("s"), "text");
        EXPECT_EQ(store.getPendingCount(), 0u);
    }
    EXPECT_EQ(rowsWithoutChecksum(), 0);

    // An earlier version names its three columns.
    ASSERT_EQ(sqlite3_open(_path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES ('s', 6, 'later')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(rowsWithoutChecksum(), 1);
    KeyValueStore store;
    ASSERT_TRUE(store.open(_path));
    EXPECT_EQ(store.getStringForKey("s"), "later");
    EXPECT_EQ(store.getKeyCount(), 6u);
    store.close();
    EXPECT_EQ(rowsWithoutChecksum(), 0);
}

// The row checksum is a format: rows written by an earlier version, with the CRC-32 (zlib's) of the key's size
// (4 bytes, little-endian), the key, the type (1 byte) and the value's bytes, still check; a wrong one is caught.
TEST_F(KeyValueStoreTest, RowChecksumsOfAnEarlierVersionStillCheck) {
    auto sumOf = [](const std::string& key, int type, const std::string& valueBytes) {
        std::string bytes;
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(key.size() >> (8 * i)));
        bytes += key;
        bytes.push_back(static_cast<char>(type));
        bytes += valueBytes;
        return static_cast<int64_t>(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    };
    const std::string longText(1000, 'j');  // past any buffer the checksum gathers its bytes in
    const std::string longBytes = std::string("\x40\x1f\0\0\0\0\0\0", 8);  // 8000 as 8 bytes
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(_path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL;"
                           "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, sum INTEGER) "
                           "WITHOUT ROWID;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO kv VALUES (?1, ?2, ?3, ?4)", -1, &insert, nullptr), SQLITE_OK);
    auto row = [&](const std::string& key, int type, int64_t sum, auto bindValue) {
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, type);
        bindValue();
        sqlite3_bind_int64(insert, 4, sum);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    };
    row("coins", 3, sumOf("coins", 3, longBytes), [&] { sqlite3_bind_int64(insert, 3, 8000); });
    row("name", 6, sumOf("name", 6, "player"), [&] { sqlite3_bind_text(insert, 3, "player", -1, SQLITE_STATIC); });
    row("journal", 6, sumOf("journal", 6, longText),
        [&] { sqlite3_bind_text(insert, 3, longText.c_str(), -1, SQLITE_STATIC); });
    row("forged", 6, sumOf("forged", 6, "value"), [&] { sqlite3_bind_text(insert, 3, "other", -1, SQLITE_STATIC); });
    sqlite3_finalize(insert);
    sqlite3_close(db);

    KeyValueStore store;
    ASSERT_TRUE(store.open(_path));
    qx::KeyValueStoreRecovery recovery;
    ASSERT_TRUE(store.takeRecovery(recovery));
    EXPECT_EQ(recovery.badKeys, std::vector<std::string>{"forged"});
    EXPECT_EQ(store.getLongForKey("coins"), 8000);
    EXPECT_EQ(store.getStringForKey("name"), "player");
    EXPECT_EQ(store.getStringForKey("journal"), longText);
}

// Numbers SQLite keeps in its own way are no damage: a NaN is stored as NULL and reads back as 0, as it
// always has; infinities and -0 stay as they are.
TEST_F(KeyValueStoreTest, OddNumbersReopenWithoutDamage) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(_path));
        store.setFloatForKey("float nan", std::nanf(""));
        store.setDoubleForKey("double nan", std::nan(""));
        store.setDoubleForKey("infinity", -HUGE_VAL);
        store.setDoubleForKey("minus zero", -0.0);
        store.setFloatForKey("tiny", 1e-45f);
    }
    KeyValueStore store;
    ASSERT_TRUE(store.open(_path));
    qx::KeyValueStoreRecovery recovery;
    EXPECT_FALSE(store.takeRecovery(recovery)) << recovery.reason;
    EXPECT_EQ(store.getFloatForKey("float nan", 7.f), 0.f);
    EXPECT_EQ(store.getDoubleForKey("double nan", 7.0), 0.0);
    EXPECT_EQ(store.getDoubleForKey("infinity"), -HUGE_VAL);
    EXPECT_TRUE(std::signbit(store.getDoubleForKey("minus zero", 1.0)));
    EXPECT_EQ(store.getFloatForKey("tiny"), 1e-45f);
}

TEST_F(KeyValueStoreTest, FileThatCannotBeOpenedRunsFromMemory) {
    captureLog();
    KeyValueStore nowhere;
    const std::string path = _dir + "/missing-folder/x.sqlite";
    EXPECT_FALSE(nowhere.open(path));
    EXPECT_TRUE(logged("cannot use " + path));
    EXPECT_FALSE(nowhere.isPersistent());
    qx::KeyValueStoreRecovery recovery;
    EXPECT_FALSE(nowhere.takeRecovery(recovery)) << "nothing damaged, nothing moved";
    nowhere.setBoolForKey("b", true);
    EXPECT_TRUE(nowhere.getBoolForKey("b"));
    EXPECT_FALSE(nowhere.flush());
    EXPECT_FALSE(nowhere.checkpointNow());
}

TEST_F(KeyValueStoreTest, FailedFlushKeepsItsChangesLogsOnceAndWritesThemAtTheNextFlush) {
    KeyValueStore store;
    ASSERT_TRUE(store.open(_path));
    store.setIntegerForKey("level", 1);
    ASSERT_TRUE(store.flush());
    captureLog();
    {
        qxtest::FileSizeLimit full(fs::file_size(_path + "-wal"));
        store.setStringForKey("big", std::string(64 * 1024, 'x'));
        EXPECT_FALSE(store.flush());
        for (int frame = 0; frame < 5; ++frame) {
            store.setIntegerForKey("level", 2 + frame);
            EXPECT_FALSE(store.flush());
        }
        EXPECT_EQ(store.getPendingCount(), 2u);
    }
    EXPECT_EQ(logCount("not written"), 1u);
    EXPECT_FALSE(logged("saved"));

    store.setIntegerForKey("after", 1);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.getPendingCount(), 0u);
    EXPECT_TRUE(logged("3 changes that had waited are saved"));
    store.close();
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(_path));
    EXPECT_EQ(reopened.getIntegerForKey("level"), 6);
    EXPECT_EQ(reopened.getStringForKey("big").size(), 64u * 1024u);
    EXPECT_EQ(reopened.getIntegerForKey("after"), 1);
}

// The backup copies the main file byte for byte: pause the background checkpoint, checkpointNow(), copy,
// resume. Flushes during the copy only reach the WAL.
TEST_F(KeyValueStoreTest, CheckpointNowLeavesAMainFileThatCopiesAlone) {
    KeyValueStore store;
    ASSERT_TRUE(store.open(_path));
    for (int i = 0; i < 300; ++i) {
        store.setStringForKey("k" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
        store.flush();
    }
    store.setIntegerForKey("unflushed", 1);  // checkpointNow flushes first
    store.pauseBackgroundCheckpoints();
    ASSERT_TRUE(store.checkpointNow());
    EXPECT_EQ(fs::file_size(_path + "-wal"), 0u);

    store.setCheckpointThreshold(1);
    for (int i = 0; i < 20; ++i) {
        store.setIntegerForKey("during copy " + std::to_string(i), i);
        ASSERT_TRUE(store.flush());
    }
    // The writer has taken every flush and would have checkpointed in the same pass if the pause did not hold.
    store.waitForBackgroundCheckpoints();
    const std::string copy = _dir + "/backup.sqlite";
    writeBytes(copy, readBytes(_path));
    EXPECT_EQ(store.getBackgroundCheckpointCount(), 0u);
    store.resumeBackgroundCheckpoints();

    KeyValueStore fromCopy;
    ASSERT_TRUE(fromCopy.open(copy));
    EXPECT_EQ(fromCopy.getKeyCount(), 301u);
    EXPECT_EQ(fromCopy.getStringForKey("k299"), std::string(100, static_cast<char>('a' + 299 % 26)));
    EXPECT_EQ(fromCopy.getIntegerForKey("unflushed"), 1);
    EXPECT_FALSE(fromCopy.keyExists("during copy 0"));

    // The request made during the pause runs once it is lifted.
    store.setIntegerForKey("after copy", 1);
    ASSERT_TRUE(store.flush());
    store.waitForBackgroundCheckpoints();
    EXPECT_GT(store.getBackgroundCheckpointCount(), 0u);
}

// With a checkpoint after every commit (threshold 1) the WAL is reused from its start at each flush
// instead of growing. The checkpoint runs on the writer's thread, so the test waits for it. (Counting
// checkpoints is no such wait: the schema's own commit at the open makes one more, so the count ran a flush
// ahead and the copy was once taken while the last checkpoint still wrote the main file.)
TEST_F(KeyValueStoreTest, BackgroundCheckpointLetsTheWalBeReused) {
    constexpr int kFlushes = 60;
    KeyValueStore store;
    ASSERT_TRUE(store.open(_path));
    store.setCheckpointThreshold(1);
    store.waitForBackgroundCheckpoints();
    const uint64_t atOpen = store.getBackgroundCheckpointCount();
    const std::string text(2000, 'q');
    for (int i = 0; i < kFlushes; ++i) {
        store.setStringForKey("k" + std::to_string(i), text);
        ASSERT_TRUE(store.flush());
        store.waitForBackgroundCheckpoints();
        ASSERT_EQ(store.getBackgroundCheckpointCount(), atOpen + i + 1) << "flush " << i;
    }
    // Every commit adds at least one 4 KB page; without checkpoints the WAL would hold all of them.
    EXPECT_LT(fs::file_size(_path + "-wal"), kFlushes * 4096u / 4u);
    // The main file alone already holds what the checkpoints copied.
    const std::string copy = _dir + "/copy.sqlite";
    writeBytes(copy, readBytes(_path));
    KeyValueStore fromCopy;
    ASSERT_TRUE(fromCopy.open(copy));
    EXPECT_EQ(fromCopy.getKeyCount(), static_cast<size_t>(kFlushes));
}

// The backup restore puts an older copy of the file in place while the store is open. reload() must read
// that copy and must not apply the WAL of the old file to it.
class KeyValueStoreReplaceTest : public KeyValueStoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KeyValueStoreReplaceTest, ReloadReadsTheReplacedFileOnly) {
    const bool inPlace = GetParam();
    KeyValueStore store;
    ASSERT_TRUE(store.open(_path));
    store.setLongForKey("coins", 1000);
    store.setIntegerForKey("level", 30);
    ASSERT_TRUE(store.checkpointNow());
    const std::string backup = readBytes(_path);

    store.setLongForKey("coins", 5);  // flushed, still in the WAL
    store.setIntegerForKey("after", 1);
    ASSERT_TRUE(store.flush());
    store.setIntegerForKey("unflushed", 1);

    if (inPlace) {
        writeBytes(_path, backup);
    } else {
        writeBytes(_path + ".new", backup);
        fs::rename(_path + ".new", _path);
    }
    ASSERT_TRUE(store.reload());
    EXPECT_EQ(store.getLongForKey("coins"), 1000);
    EXPECT_EQ(store.getIntegerForKey("level"), 30);
    EXPECT_FALSE(store.keyExists("after"));
    EXPECT_FALSE(store.keyExists("unflushed"));
    EXPECT_EQ(store.getPendingCount(), 0u);

    store.setIntegerForKey("restored", 1);
    ASSERT_TRUE(store.flush());
    store.close();
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(_path));
    EXPECT_EQ(reopened.getLongForKey("coins"), 1000);
    EXPECT_FALSE(reopened.keyExists("after"));
    EXPECT_EQ(reopened.getIntegerForKey("restored"), 1);
}

INSTANTIATE_TEST_SUITE_P(InPlaceOrRenamed, KeyValueStoreReplaceTest, ::testing::Bool());

TEST_F(KeyValueStoreTest, CloseReplaceOpenReadsTheNewFile) {
    KeyValueStore store;
    ASSERT_TRUE(store.open(_path));
    store.setIntegerForKey("level", 30);
    ASSERT_TRUE(store.checkpointNow());
    const std::string backup = readBytes(_path);
    store.setIntegerForKey("level", 2);
    store.close();
    writeBytes(_path, backup);
    ASSERT_TRUE(store.open(_path));
    EXPECT_EQ(store.getIntegerForKey("level"), 30);
}

TEST_F(KeyValueStoreTest, SharedInstanceOpensTheGivenFile) {
    KeyValueStore* shared = KeyValueStore::getInstance();
    ASSERT_EQ(shared, KeyValueStore::getInstance());
    const std::string previous = shared->getFilePath();
    ASSERT_TRUE(shared->open(_path));
    shared->setStringForKey("DEEP_LINK_URL", "quorvex://x");
    shared->close();
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(_path));
    EXPECT_EQ(reopened.getStringForKey("DEEP_LINK_URL"), "quorvex://x");
    if (!previous.empty()) shared->open(previous);
}

}  // namespace

// ---- the redo logs and the writer -------------------------------------------------------------------

// A process killed in the middle of an append leaves part of a record: the open keeps every whole record
// before it, drops the part, and the store writes on from there.
TEST_F(KeyValueStoreTest, ATornRecordAtTheEndOfARedoLogIsDroppedAndTheOnesBeforeItKept) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        KeyValueStore store;
        if (!store.open(_path)) _exit(3);
        store.pauseBackgroundCheckpoints();  // the records stay in the log
        for (int i = 0; i < 20; ++i) {
            store.setIntegerForKey("k" + std::to_string(i), i);
            if (!store.flush()) _exit(4);
        }
        _exit(0);  // no close: the logs stay as a kill leaves them
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = _path + "-redo0";
    ASSERT_GT(fs::file_size(log), 0u);
    // The WAL may hold some of them already; without it only the log tells.
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(_path + suffix);
    const std::string bytes = readBytes(log);
    const std::string last = "k19";
    const size_t at = bytes.rfind(last);
    ASSERT_NE(at, std::string::npos);
    writeBytes(log, bytes.substr(0, at + 1));  // the last record cut inside its key

    captureLog();
    KeyValueStore store;
    ASSERT_TRUE(store.open(_path));
    EXPECT_TRUE(logged("no whole record"));
    for (int i = 0; i < 19; ++i) EXPECT_EQ(store.getIntegerForKey("k" + std::to_string(i), -1), i) << i;
    EXPECT_FALSE(store.keyExists(last));
    store.setIntegerForKey(last, 19);
    ASSERT_TRUE(store.flush());
    store.close();
    EXPECT_FALSE(fs::exists(log)) << "a clean close leaves no log";
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(_path));
    EXPECT_EQ(reopened.getIntegerForKey(last, -1), 19);
}

// Writes back to back, with no pause for the checkpoint: the writer checkpoints between its own commits,
// so the WAL and the logs stay bounded whatever the burst.
TEST_F(KeyValueStoreTest, BackToBackWritesKeepTheWalAndTheLogsBounded) {
    constexpr int kThresholdPages = 64;
    KeyValueStore store;
    ASSERT_TRUE(store.open(_path));
    store.setCheckpointThreshold(kThresholdPages);
    std::string text(1024, 'w');
    uintmax_t largestWal = 0;
    for (int i = 0; i < 6000; ++i) {
        text[0] = static_cast<char>('a' + i % 26);
        store.setStringForKey("k" + std::to_string(i % 40), text);
        ASSERT_TRUE(store.flush());
        if (i % 500 == 499) {
            std::error_code ec;
            largestWal = std::max<uintmax_t>(largestWal, fs::file_size(_path + "-wal", ec));
        }
    }
    store.waitUntilWritten();
    EXPECT_GT(store.getBackgroundCheckpointCount(), 0u);
    // 6,000 commits of at least a page each would make a WAL of 24 MB without complete checkpoints; the
    // bound is the threshold plus one commit of the writer (at most the 40 keys).
    EXPECT_LT(largestWal, 4u * kThresholdPages * (4096u + 24u));
    // How far the logs grow during the burst depends on how far the writer lags (a log passes the switch
    // size while the other waits for its checkpoint); what matters is that a checkpoint with every flush in
    // it empties both, the one flushes go to included, whichever way the writer's passes fell.
    std::error_code ec;
    auto logBytes = [&] { return fs::file_size(_path + "-redo0", ec) + fs::file_size(_path + "-redo1", ec); };
    ASSERT_TRUE(store.checkpointNow());
    EXPECT_EQ(logBytes(), 0u);
    store.setIntegerForKey("next", 1);
    ASSERT_TRUE(store.checkpointNow());
    EXPECT_EQ(logBytes(), 0u);
}

// Waking the writer is a system call on the flushing thread: a burst of flushes wakes it when it sleeps and when
// a gathering is full, not at every flush. The gathering is made longer than the case, so only the count ends
// it and the wakes do not hang on the machine's speed; the wait at the end cuts the last one short.
TEST_F(KeyValueStoreTest, ABurstOfFlushesWakesTheWriterOncePerGathering) {
    constexpr int kFlushes = 640;
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(_path));
        store.setFlushGatherTime(600000);
        for (int i = 0; i < kFlushes; ++i) {
            store.setIntegerForKey("k" + std::to_string(i), i);
            ASSERT_TRUE(store.flush());
        }
        // At most one wake of a sleeping writer and one of a full gathering per FLUSH_GATHER_COUNT flushes.
        EXPECT_LE(store.getWriterWakeCount(), 2u * (1u + kFlushes / KeyValueStore::FLUSH_GATHER_COUNT));
        store.waitUntilWritten();
        {
            KeyValueStore other;
            ASSERT_TRUE(other.open(_path));
            EXPECT_EQ(other.getIntegerForKey("k" + std::to_string(kFlushes - 1), -1), kFlushes - 1);
        }
    }
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(_path));
    for (int i = 0; i < kFlushes; ++i) ASSERT_EQ(reopened.getIntegerForKey("k" + std::to_string(i), -1), i);
}

// A checkpoint that empties the log flushes went to moves them to the other log: a flush after it is in
// that log and survives a kill, with the WAL gone too.
TEST_F(KeyValueStoreTest, AFlushAfterACheckpointThatEmptiedTheCurrentLogSurvivesAKill) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        KeyValueStore store;
        if (!store.open(_path)) _exit(3);
        for (int i = 0; i < 5; ++i) store.setIntegerForKey("k" + std::to_string(i), i);
        if (!store.checkpointNow()) _exit(4);
        store.pauseBackgroundCheckpoints();  // what follows stays in the log
        store.setIntegerForKey("after", 7);
        store.setIntegerForKey("k0", 10);
        if (!store.flush()) _exit(5);
        store.waitUntilWritten();
        _exit(0);  // no close: the logs stay as a kill leaves them
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(_path + suffix);
    KeyValueStore store;
    ASSERT_TRUE(store.open(_path));
    EXPECT_EQ(store.getIntegerForKey("after", -1), 7);
    EXPECT_EQ(store.getIntegerForKey("k0", -1), 10);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(store.getIntegerForKey("k" + std::to_string(i), -1), i) << i;
}

// A second store on the same file reads what the first flushed (from its logs too) and writes the file
// directly; the first keeps its logs.
TEST_F(KeyValueStoreTest, ASecondStoreOnTheFileReadsTheLogsAndWritesDirectly) {
    KeyValueStore first;
    ASSERT_TRUE(first.open(_path));
    first.pauseBackgroundCheckpoints();
    first.setLongForKey("coins", 40);
    ASSERT_TRUE(first.flush());
    {
        KeyValueStore second;
        ASSERT_TRUE(second.open(_path));
        EXPECT_EQ(second.getLongForKey("coins"), 40);
        second.setIntegerForKey("from second", 2);
        ASSERT_TRUE(second.flush());
    }
    first.setLongForKey("coins", 41);
    ASSERT_TRUE(first.flush());
    first.resumeBackgroundCheckpoints();
    first.close();
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(_path));
    EXPECT_EQ(reopened.getLongForKey("coins"), 41);
    EXPECT_EQ(reopened.getIntegerForKey("from second"), 2);
}

// Several keys written as one: after a kill all of them read back, and a write that cannot be flushed leaves
// every key (and what was queued for it) as it was.
TEST_F(KeyValueStoreTest, AnAtomicWriteLandsWholeOrLeavesTheOldValues) {
    using Values = std::vector<std::pair<std::string, KeyValueStore::Value>>;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        KeyValueStore store;
        if (!store.open(_path)) _exit(3);
        const bool written =
            store.setValuesAtomically({{"balance", 120000.0}, {"gems", std::string("7")}, {"entry", int64_t{42}}});
        kill(getpid(), SIGKILL);
        _exit(written ? 0 : 4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;

    KeyValueStore store;
    ASSERT_TRUE(store.open(_path));
    EXPECT_EQ(store.getDoubleForKey("balance"), 120000.0);
    EXPECT_EQ(store.getStringForKey("gems"), "7");
    EXPECT_EQ(store.getLongForKey("entry"), 42);

    store.setIntegerForKey("queued", 5);  // a change waiting for a flush that keeps failing
    {
        qxtest::FileSizeLimit full(0);
        EXPECT_FALSE(store.setValuesAtomically(
            {{"balance", 1.0}, {"entry", std::string("other type")}, {"fresh", true}, {"queued", int32_t{6}}}));
    }
    EXPECT_EQ(store.getDoubleForKey("balance"), 120000.0);
    EXPECT_EQ(store.getTypeForKey("entry"), KeyValueType::LONG);
    EXPECT_FALSE(store.keyExists("fresh"));
    EXPECT_EQ(store.getIntegerForKey("queued"), 5);
    EXPECT_EQ(store.getPendingCount(), 1u) << "only the change queued before";
    ASSERT_TRUE(store.flush());
    store.close();
    ASSERT_TRUE(store.open(_path));
    EXPECT_EQ(store.getDoubleForKey("balance"), 120000.0);
    EXPECT_EQ(store.getLongForKey("entry"), 42);
    EXPECT_FALSE(store.keyExists("fresh"));
    EXPECT_EQ(store.getIntegerForKey("queued"), 5);

    KeyValueStore nowhere;
    EXPECT_FALSE(nowhere.open(_dir + "/missing-folder/x.sqlite"));
    EXPECT_FALSE(nowhere.setValuesAtomically(Values{{"balance", 1.0}}));
    EXPECT_FALSE(nowhere.keyExists("balance")) << "a store in memory keeps nothing it could not write";
}

// The store is created, written and closed on the game thread as the app does at its launch and close: SQLite's
// own syncs (counted through the store's file system) happen on the writer, none on the game thread, and the
// close still leaves the main file holding every value on its own.
TEST_F(KeyValueStoreTest, CreatingAndClosingTheStoreMakesNoSyncOnTheGameThread) {
    qx::SyncCounters::setGameThread();
    const uint64_t syncsBefore = qx::SyncCounters::gameThreadFileSyncs();
    const uint64_t checkpointsBefore = qx::SyncCounters::gameThreadCheckpoints();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit == 0 ? "a new file" : "the file again");
        KeyValueStore store;
        ASSERT_TRUE(store.open(_path));
        store.setIntegerForKey("visit", visit);
        store.setStringForKey("name", "player");
        ASSERT_TRUE(store.flush());
        store.close();
        EXPECT_EQ(qx::SyncCounters::gameThreadFileSyncs() - syncsBefore, 0u);
        EXPECT_EQ(qx::SyncCounters::gameThreadCheckpoints() - checkpointsBefore, 0u);
    }
    qx::SyncCounters::clearGameThread();
    EXPECT_FALSE(fs::exists(_path + "-wal")) << "the close's checkpoint emptied the WAL";
    const std::string copy = _dir + "/copy.sqlite";
    fs::copy_file(_path, copy);
    KeyValueStore alone;
    ASSERT_TRUE(alone.open(copy));
    EXPECT_EQ(alone.getIntegerForKey("visit", -1), 1);
    EXPECT_EQ(alone.getStringForKey("name"), "player");
}

// ---- snapshot --------------------------------------------------------------------------------------

// A key's type and its value's bits, as text: -0 and 0, or two NaNs, compare as they are stored.
std::string storedForm(const KeyValueStore& store, const std::string& key) {
    char bits[32];
    switch (store.getTypeForKey(key)) {
        case KeyValueType::NONE:
            return "none";
        case KeyValueType::BOOL:
            return store.getBoolForKey(key) ? "bool 1" : "bool 0";
        case KeyValueType::INTEGER:
            return "int " + std::to_string(store.getIntegerForKey(key));
        case KeyValueType::LONG:
            return "long " + std::to_string(store.getLongForKey(key));
        case KeyValueType::FLOAT: {
            const float f = store.getFloatForKey(key);
            uint32_t raw;
            std::memcpy(&raw, &f, sizeof raw);
            std::snprintf(bits, sizeof bits, "float %08x", raw);
            return bits;
        }
        case KeyValueType::DOUBLE: {
            const double d = store.getDoubleForKey(key);
            uint64_t raw;
            std::memcpy(&raw, &d, sizeof raw);
            std::snprintf(bits, sizeof bits, "double %016llx", static_cast<unsigned long long>(raw));
            return bits;
        }
        case KeyValueType::STRING:
            return "string " + store.getStringForKey(key);
    }
    return "?";
}

// An open after a clean close takes its values from the snapshot, and they are what reading the file whole gives:
// every type, numbers SQLite keeps in its own way, texts with any bytes, a removed key.
TEST_F(KeyValueStoreTest, TheSnapshotGivesWhatTheWholeFileGives) {
    std::vector<std::string> keys;
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(_path));
        for (const TypedCase& c : typedCases()) {
            c.write(store, c.name);
            keys.push_back(c.name);
        }
        store.setFloatForKey("float nan", std::nanf(""));
        store.setDoubleForKey("double nan", -std::nan(""));
        store.setDoubleForKey("minus zero", -0.0);
        store.setFloatForKey("float minus zero", -0.f);
        store.setDoubleForKey("infinity", HUGE_VAL);
        store.setStringForKey("empty", "");
        store.setStringForKey(std::string("key\0with a zero", 15), "v");
        store.setBoolForKey("false", false);
        store.setIntegerForKey("removed", 1);
        ASSERT_TRUE(store.flush());
        store.removeKey("removed");
        for (const char* key :
             {"float nan", "double nan", "minus zero", "float minus zero", "infinity", "empty", "false", "removed"}) {
            keys.push_back(key);
        }
        keys.push_back(std::string("key\0with a zero", 15));
    }
    ASSERT_TRUE(fs::exists(_path + "-snapshot"));
    std::vector<std::string> fromSnapshot;
    size_t count = 0;
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(_path));
        EXPECT_TRUE(store.openedFromSnapshot());
        for (const std::string& key : keys) fromSnapshot.push_back(storedForm(store, key));
        count = store.getKeyCount();
    }
    fs::remove(_path + "-snapshot");
    KeyValueStore whole;
    ASSERT_TRUE(whole.open(_path));
    EXPECT_FALSE(whole.openedFromSnapshot());
    EXPECT_EQ(whole.getKeyCount(), count);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(fromSnapshot[i], storedForm(whole, keys[i])) << keys[i];
    EXPECT_EQ(storedForm(whole, "float nan"), "float 00000000");
    EXPECT_EQ(storedForm(whole, "removed"), "none");
}

// Whatever came after the snapshot was written, or whatever happened to it, the newest values win: the
// snapshot is used only for the very main file its close left, with nothing in the WAL or the logs.
TEST_F(KeyValueStoreTest, AStaleOrDamagedSnapshotNeverGivesOldValues) {
    // A child writes coins 200 over the snapshot's 100 and is killed, at the given step.
    auto killedAfter = [&](std::function<void(KeyValueStore&)> step) {
        inKilledChild(_path, [&](KeyValueStore& store) {
            store.setLongForKey("coins", 200);
            step(store);
        });
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        int64_t coins;
    };
    const std::string snapshot = _path + "-snapshot";
    const Case cases[] = {
        {"flushed, in the redo log only",
         [&] {
             killedAfter([](KeyValueStore& store) {
                 store.pauseBackgroundCheckpoints();
                 if (!store.flush()) _exit(5);
             });
         },
         200},
        {"checkpointed into the main file, WAL and logs empty",
         [&] {
             killedAfter([](KeyValueStore& store) {
                 if (!store.checkpointNow()) _exit(5);
             });
         },
         200},
        {"committed into the WAL, the logs gone",
         [&] {
             killedAfter([](KeyValueStore& store) {
                 store.pauseBackgroundCheckpoints();
                 if (!store.flush()) _exit(5);
                 store.waitUntilWritten();
             });
             for (const char* suffix : {"-redo0", "-redo1"}) fs::remove(_path + suffix);
         },
         200},
        {"written by an earlier version",
         [&] {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(_path.c_str(), &db), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES ('coins', 3, 200)",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         },
         200},
        {"an older snapshot put back",
         [&] {
             const std::string older = readBytes(snapshot);
             {
                 KeyValueStore store;
                 ASSERT_TRUE(store.open(_path));
                 store.setLongForKey("coins", 200);
             }
             writeBytes(snapshot, older);
         },
         200},
        {"a value of the snapshot damaged",
         [&] {
             std::string bytes = readBytes(snapshot);
             const size_t at = bytes.find("coins");
             ASSERT_NE(at, std::string::npos);
             bytes[at + 5] ^= 1;  // the low byte of the value after the key
             writeBytes(snapshot, bytes);
         },
         100},
        {"the snapshot cut short",
         [&] { writeBytes(snapshot, readBytes(snapshot).substr(0, fs::file_size(snapshot) - 3)); }, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(_dir)) fs::remove(entry.path());
        {
            KeyValueStore store;
            ASSERT_TRUE(store.open(_path));
            store.setLongForKey("coins", 100);
            store.setStringForKey("name", "player");
        }
        ASSERT_TRUE(fs::exists(snapshot));
        c.change();
        if (HasFatalFailure()) return;
        KeyValueStore store;
        ASSERT_TRUE(store.open(_path));
        EXPECT_FALSE(store.openedFromSnapshot());
        EXPECT_EQ(store.getLongForKey("coins"), c.coins);
        EXPECT_EQ(store.getStringForKey("name"), "player");
        qx::KeyValueStoreRecovery recovery;
        EXPECT_FALSE(store.takeRecovery(recovery)) << recovery.reason;
        // Closed cleanly again, the store writes a snapshot of what it holds now, and the next open uses it.
        store.close();
        ASSERT_TRUE(store.open(_path));
        EXPECT_TRUE(store.openedFromSnapshot());
        EXPECT_EQ(store.getLongForKey("coins"), c.coins);
    }
}
