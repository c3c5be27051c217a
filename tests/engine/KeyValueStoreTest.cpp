#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "platform/KeyValueStore.h"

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

    // Log lines from now on.
    void captureLog() {
        qx::setLogSink([this](const std::string& line) { _log.push_back(line); });
    }
    bool logged(const std::string& text) const {
        for (const std::string& line : _log) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::string _dir;
    std::string _path;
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

TEST_F(KeyValueStoreTest, CorruptFileIsLoggedLeftAloneAndTheStoreRunsFromMemory) {
    const std::string garbage(8192, '\x5a');
    writeBytes(_path, garbage);
    captureLog();
    KeyValueStore store;
    EXPECT_FALSE(store.open(_path));
    EXPECT_TRUE(logged("cannot use " + _path));
    EXPECT_FALSE(store.isPersistent());
    store.setIntegerForKey("level", 12);
    store.setStringForKey("name", "x");
    EXPECT_EQ(store.getIntegerForKey("level"), 12);
    EXPECT_TRUE(store.keyExists("name"));
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.checkpointNow());
    store.close();
    EXPECT_EQ(readBytes(_path), garbage);

    // A path that cannot be a file at all.
    KeyValueStore nowhere;
    EXPECT_FALSE(nowhere.open(_dir + "/missing-folder/x.sqlite"));
    nowhere.setBoolForKey("b", true);
    EXPECT_TRUE(nowhere.getBoolForKey("b"));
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
    // Time for a background checkpoint to run if the pause did not hold.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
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
    for (int wait = 0; wait < 1000 && store.getBackgroundCheckpointCount() == 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GT(store.getBackgroundCheckpointCount(), 0u);
}

// With a checkpoint after every commit (threshold 1) the WAL is reused from its start at each flush
// instead of growing. The checkpoint runs on its own thread, so the test waits for it (bounded).
TEST_F(KeyValueStoreTest, BackgroundCheckpointLetsTheWalBeReused) {
    constexpr int kFlushes = 60;
    KeyValueStore store;
    ASSERT_TRUE(store.open(_path));
    store.setCheckpointThreshold(1);
    const std::string text(2000, 'q');
    for (int i = 0; i < kFlushes; ++i) {
        store.setStringForKey("k" + std::to_string(i), text);
        ASSERT_TRUE(store.flush());
        for (int wait = 0; wait < 1000 && store.getBackgroundCheckpointCount() <= static_cast<uint64_t>(i); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_GT(store.getBackgroundCheckpointCount(), static_cast<uint64_t>(i)) << "flush " << i;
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
