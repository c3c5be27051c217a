// The logger: one sink with the engine's log, nothing kept before the server's switch, the pools and
// the two alternating files, and logging from many threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/HttpFileResponse.h"
#include "net/NetFixture.h"
#include "net/TaskManager.h"

// The logger is one object for the whole process, so its switches, pool size, file index and pools
// are reset before and after each test; otherwise one test's lines would turn up in the next one's
// pools.
class SmartLoggerTest : public nettest::NetTest {
protected:
    void SetUp() override {
        nettest::NetTest::SetUp();
        reset();
    }
    void TearDown() override {
        reset();
        nettest::NetTest::TearDown();
    }
    static void reset() {
        SmartLogger* logger = SmartLogger::sharedLogger();
        logger->disableSmartLogger();
        logger->disableLogTracking();
        // The flush test counts on this size when it expects the latest 50 lines.
        logger->setLogPoolSize(50);
        // An index of -1 means that no log file is chosen.
        logger->setLogFileIndex(-1);
        logger->resetLogPools();
    }
    // As the server's switch answer leaves it: on, with a file.
    static SmartLogger* switchedOn() {
        // Both steps are needed: a file index alone keeps nothing, as the test before the switch
        // shows.
        SmartLogger* logger = SmartLogger::sharedLogger();
        logger->setLogFileIndex(1);
        logger->enableSmartLogger();
        return logger;
    }
    // A missing file reads as an empty string, so comparing with "" means either absent or empty.
    std::string readFile(const std::string& name) const {
        std::ifstream in(writablePath() + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static std::string line(int i) { return "Test::line - " + std::to_string(i); }
};

TEST_F(SmartLoggerTest, EngineAndGameLinesShareOneSinkInOrder) {
    qx::log("Director::mainLoop - engine line");
    SmartLogger::log("GameApplication::launch - %s %d", "game line", 7);
    qx::log("Director::mainLoop - engine again");
    // The checks index back from the end, since the fixture may have logged earlier lines; with
    // fewer than three the unsigned subtraction would wrap.
    ASSERT_GE(logLines().size(), 3u);
    const auto& lines = logLines();
    EXPECT_EQ(lines[lines.size() - 3], "Director::mainLoop - engine line");
    EXPECT_EQ(lines[lines.size() - 2], "GameApplication::launch - game line 7");
    EXPECT_EQ(lines[lines.size() - 1], "Director::mainLoop - engine again");
}

TEST_F(SmartLoggerTest, BeforeTheSwitchNothingIsKept) {
    SmartLogger* logger = SmartLogger::sharedLogger();
    // Thirty lines are well past the eleven that trigger a file flush, so a logger that kept them
    // would have written the file.
    for (int i = 0; i < 30; ++i) SmartLogger::log("%s", line(i).c_str());
    EXPECT_EQ(logger->getLogPoolContent(logger->getTrackingPool()), "");
    EXPECT_FALSE(logger->smartLoggerInitialized());
    EXPECT_EQ(readFile("qxlog_1.txt"), "");

    logger->setLogFileIndex(1);  // a file, but switched off
    for (int i = 0; i < 30; ++i) SmartLogger::log("%s", line(i).c_str());
    EXPECT_EQ(logger->getLogPoolContent(logger->getTrackingPool()), "");
    EXPECT_EQ(readFile("qxlog_1.txt"), "");
    EXPECT_TRUE(logged(line(29))) << "the sink hears every line all the same";
}

TEST_F(SmartLoggerTest, EleventhLineFlushesTheFilePoolAndTheTrackingPoolKeepsTheLatest) {
    SmartLogger* logger = switchedOn();
    // One stamp serves for all lines, so the expected text holds only while the log time stands
    // still during the loops.
    const std::string stamp = logLineTime() + " ";
    for (int i = 1; i <= 10; ++i) SmartLogger::log("%s", line(i).c_str());
    EXPECT_EQ(readFile("qxlog_1.txt"), "");
    // Ten lines wait in the file pool; the eleventh pushes out all eleven, itself included, and
    // leaves the pool empty.
    SmartLogger::log("%s", line(11).c_str());
    std::string expected;
    for (int i = 1; i <= 11; ++i) expected += stamp + line(i) + "\n";
    EXPECT_EQ(readFile("qxlog_1.txt"), expected);
    EXPECT_EQ(logger->getLogPoolContent(logger->getFilePool()), "");

    for (int i = 12; i <= 60; ++i) SmartLogger::log("%s", line(i).c_str());
    std::string latest;
    for (int i = 11; i <= 60; ++i) latest += stamp + line(i) + "\n";
    EXPECT_EQ(logger->getLogPoolContent(logger->getTrackingPool()), latest);
}

TEST_F(SmartLoggerTest, FullFileSwitchesToTheOtherFileAndEmptiesIt) {
    writeFile("qxlog_1.txt", std::string(50001, 'a'));
    writeFile("qxlog_2.txt", "old contents\n");
    SmartLogger* logger = switchedOn();
    // Eleven lines cause one flush. File 1 is already over the limit, so the index moves to 2, the
    // old contents there are dropped and the batch is written to file 2, while file 1 keeps its
    // size.
    for (int i = 1; i <= 11; ++i) SmartLogger::log("%s", line(i).c_str());
    EXPECT_EQ(logger->getLogFileIndex(), 2);
    EXPECT_EQ(readFile("qxlog_1.txt").size(), 50001u);
    std::string second = readFile("qxlog_2.txt");
    EXPECT_EQ(second.find("old contents"), std::string::npos);
    EXPECT_NE(second.find(line(11)), std::string::npos);

    writeFile("qxlog_2.txt", std::string(60000, 'b'));
    for (int i = 12; i <= 22; ++i) SmartLogger::log("%s", line(i).c_str());
    EXPECT_EQ(logger->getLogFileIndex(), 1) << "and back";
}

TEST_F(SmartLoggerTest, LongMessagesAreCutAndIndexesClamped) {
    SmartLogger* logger = switchedOn();
    SmartLogger::log("%s", std::string(20000, 'z').c_str());
    std::string pool = logger->getLogPoolContent(logger->getTrackingPool());
    // The limit of 16384 applies to the message alone; the stamp and the newline come on top.
    EXPECT_EQ(pool, logLineTime() + " " + std::string(16384, 'z') + "\n");
    // An index above the two files goes to 1, not to the nearer 2.
    logger->setLogFileIndex(5);
    EXPECT_EQ(logger->getLogFileIndex(), 1);
    logger->setLogFileIndex(2);
    EXPECT_EQ(logger->getLogFileIndex(), 2);
    EXPECT_EQ(logger->getLogFilePath(2), writablePath() + "qxlog_2.txt");
}

TEST_F(SmartLoggerTest, TrackingOverflowHandsTheBatchToTheGameThread) {
    SmartLogger* logger = switchedOn();
    logger->enableLogTracking();
    logger->setLogPoolSize(3);
    std::vector<std::string> batches;
    auto* observer = new nettest::ReplyRecorder();
    // The callback holds a reference to the local batches, so the observer has to be removed
    // before the test ends.
    qx::NotificationCenter::getInstance()->addObserver(observer, "SEND_LOG", [&](qx::Ref* object) {
        batches.push_back(static_cast<qx::String*>(object)->getString());
    });
    // With a pool size of 3 the fourth line overflows, and the batch carries all four. Nothing is
    // delivered inside the log call; the observer hears of it only once advance runs.
    for (int i = 1; i <= 4; ++i) SmartLogger::log("%s", line(i).c_str());
    EXPECT_TRUE(batches.empty());
    advance();
    ASSERT_EQ(batches.size(), 1u);
    const std::string stamp = logLineTime() + " ";
    EXPECT_EQ(batches[0],
              stamp + line(1) + "\n" + stamp + line(2) + "\n" + stamp + line(3) + "\n" + stamp + line(4) + "\n");
    EXPECT_EQ(logger->getLogPoolContent(logger->getTrackingPool()), "");
    qx::NotificationCenter::getInstance()->removeAllObservers(observer);
    observer->release();
}

TEST_F(SmartLoggerTest, ManyThreadsLogWithoutLosingLines) {
    SmartLogger* logger = switchedOn();
    // Far above the 8 * 200 = 1600 lines written, so a missing line means a lost one and not one
    // trimmed from the pool.
    logger->setLogPoolSize(100000);
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop variable changes while the
        // threads run.
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) SmartLogger::log("Worker::run - %d %d", t, i);
        });
    }
    for (auto& thread : threads) thread.join();
    std::string pool = logger->getLogPoolContent(logger->getTrackingPool());
    // Each message ends in exactly one newline, so newlines count lines. The order between threads
    // is left open.
    EXPECT_EQ(static_cast<int>(std::count(pool.begin(), pool.end(), '\n')), kThreads * kLines);
    EXPECT_EQ(logCount("Worker::run - "), static_cast<size_t>(kThreads * kLines));
}

// Two presses of the contact button upload the same log file twice: the first answer must not take the
// file away from the second upload.
TEST_F(SmartLoggerTest, TheFirstUploadAnswerLeavesTheFileToASecondUpload) {
    SmartLogger* logger = switchedOn();
    const std::string path = logger->getFullLogFilePath();
    // The temporary stream closes at the end of the statement, so the contents are in the file
    // before the first upload starts.
    std::ofstream(path) << line(1) << "\n";
    logger->uploadLogFileToServer();
    logger->uploadLogFileToServer();
    auto* answer = new HttpFileResponse(200, R"({"response":{"url":"https://logs.example/qxlog_1.txt"}})",
                                        "UPLOAD_LOG_FILE_TO_SERVER");
    // The same answer object is delivered twice, once for each upload. After the first delivery
    // one upload is still open and the file must stay; the second closes the last one and removes
    // it.
    logger->uploadLogFileToServerResponse(answer);
    EXPECT_TRUE(std::filesystem::exists(path)) << "the second upload still has to read it";
    logger->uploadLogFileToServerResponse(answer);
    EXPECT_FALSE(std::filesystem::exists(path)) << "once the last upload is answered the copy goes";
    answer->release();
}
