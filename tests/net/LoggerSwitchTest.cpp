// The logger's server side: the switch answer, the tracking batches and the feedback upload of the log
// files, against the local game server.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/WallClock.h"
#include "data/HttpResponse.h"
#include "data/SmartLogger.h"
#include "net/HttpFileResponse.h"
#include "net/LoadingManager.h"
#include "net/NetFixture.h"
#include "net/TaskExecutor.h"
#include "platform/jni/JniHelper.h"
#include "tools/Tools.h"

using qxtest::LocalGameServer;

namespace {

// The three server scripts the cases answer for. The same text serves to register a reply and to
// count or fetch the requests that came in, so both sides have to use one constant.
constexpr const char* kSwitch = "getsmartlogginginformation.php";
constexpr const char* kTracking = "storelogtrackinglog.php";
constexpr const char* kUpload = "file_manager/uploadfiletos3.php";

// Drives the one shared logger in two ways. switchWith() goes the whole way through the server, a
// worker and the hand-over to the game thread, so it needs startServer() first. answer() passes a
// made-up reply straight to the logger's handler, so its effect can be checked on the next line
// and no server is needed.
class LoggerSwitchTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/UUIDManager", "getDeviceIdentifier",
                                       "()Ljava/lang/String;",
                                       [](const std::vector<qx::JniValue>&) { return qx::JniValue("device-7"); });
        // The logger outlives each case, so it is reset on both sides: before, against what ran
        // earlier in the process, and after, so that later tests don't inherit an enabled logger.
        reset();
    }
    void TearDown() override {
        reset();
        NetTest::TearDown();
    }
    static void reset() {
        SmartLogger* logger = SmartLogger::sharedLogger();
        logger->disableSmartLogger();
        logger->disableLogTracking();
        logger->setLogPoolSize(50);
        // -1 stands for a logger without a file. A case that expects index 1 or 2 afterwards
        // thereby proves that the answer chose it.
        logger->setLogFileIndex(-1);
        logger->resetLogPools();
    }
    // Sends the switch request with this answer and waits until it has been handled.
    void switchWith(const std::string& body, int status = 200) {
        // The reply has to be registered before the request goes out. The method returns void
        // because ASSERT_TRUE can only be used in such a function.
        server.on(kSwitch, LocalGameServer::Reply::json(body, status));
        // Counted beforehand so that an earlier switch request in the same case cannot end the
        // wait.
        const size_t before = server.requestCount(kSwitch);
        SmartLogger::sharedLogger()->getSmartLoggingInformation();
        ASSERT_TRUE(advanceUntil([&] {
            // The server has seen the request before its reply is back, so the count alone would
            // end the wait too early. The executor must have run out of tasks as well, and the
            // frames after the wait let the game thread take the answer.
            return server.requestCount(kSwitch) > before &&
                   TaskManager::getTaskManager()->getExecutor()->getTaskCount() == 0;
        }));
        runFrames(2);
    }
    static void answer(const std::string& body, int status = 200) {
        auto* reply = HttpResponse::create(status, body, "SEND_LOG_BUFFER_TO_SERVER");
        SmartLogger::sharedLogger()->getSmartLoggingInformationResponse(reply);
    }
    // A missing file reads as an empty string, just like an empty one. Where the difference
    // matters, the cases ask for the file's existence.
    std::string readFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> uploadFiles() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(writablePath())) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 is a prefix test. It takes "log_device_1" but not
            // "qxlog_1.txt", where "log_" begins at index 2, so the logger's own files are not
            // counted as upload copies.
            if (name.rfind("log_", 0) == 0) found.push_back(entry.path().string());
        }
        return found;
    }
    static std::string line(int i) { return "Test::line - " + std::to_string(i); }
};

}  // namespace

TEST_F(LoggerSwitchTest, SwitchRequestAndAnswerTurnTheLoggerOn) {
    ASSERT_TRUE(startServer());
    switchWith(R"({"is_smart_logging_enabled":true,"is_tracking_enabled":true,"log_pool_size":3})");
    const auto request = server.requestsTo(kSwitch).at(0);
    EXPECT_EQ(request.field("deviceid"), Tools::getIMEI());
    EXPECT_FALSE(Tools::getIMEI().empty());
    EXPECT_FALSE(request.field("level").empty()) << "the common parameters come along";

    SmartLogger* logger = SmartLogger::sharedLogger();
    EXPECT_TRUE(logger->isEnabled());
    EXPECT_TRUE(logger->isTracking());
    EXPECT_EQ(logger->getLogPoolSize(), 3);
    // reset() left -1, so 1 shows that an answer with a whole-number pool size also selects the
    // log file.
    EXPECT_EQ(logger->getLogFileIndex(), 1);
}

TEST_F(LoggerSwitchTest, AnswersApplyOnlyWhatTheyHold) {
    struct Case {
        const char* body;
        int status;
        // From here on the fields are the state expected after the answer, not input. A row of
        // true, true, 50, 2 therefore means that the answer changed nothing.
        bool enabled;
        bool tracking;
        int poolSize;
        int index;
        const char* what;
    };
    // Each case starts from a logger that is on, tracking, with pool 50 and file 2.
    const Case cases[] = {
        {R"({"is_smart_logging_enabled":1,"is_tracking_enabled":true,"log_pool_size":7})", 200, false, true, 7, 1,
         "a number is not true"},
        {R"({"is_smart_logging_enabled":true,"is_tracking_enabled":"yes","log_pool_size":7})", 200, true, false, 7, 1,
         "tracking needs true"},
        {R"({"is_smart_logging_enabled":true,"is_tracking_enabled":true})", 200, true, true, 50, 2,
         "no pool size: switches applied, file index kept"},
        {R"({"is_smart_logging_enabled":true,"is_tracking_enabled":true,"log_pool_size":"9"})", 200, true, true, 50, 2,
         "a pool size as text is not an integer"},
        {R"({"is_smart_logging_enabled":false})", 500, true, true, 50, 2, "another status"},
        {"null", 200, true, true, 50, 2, "null is no answer"},
        {"{not json", 200, true, true, 50, 2, "unparsable"},
    };
    SmartLogger* logger = SmartLogger::sharedLogger();
    for (const Case& c : cases) {
        // Set again on each pass, so no row depends on the one before. Starting with both switches
        // on makes a rejected answer (still true) distinguishable from one that switches off
        // (false).
        logger->setLogFileIndex(2);
        logger->enableSmartLogger();
        logger->enableLogTracking();
        logger->setLogPoolSize(50);
        answer(c.body, c.status);
        EXPECT_EQ(logger->isEnabled(), c.enabled) << c.what;
        EXPECT_EQ(logger->isTracking(), c.tracking) << c.what;
        EXPECT_EQ(logger->getLogPoolSize(), c.poolSize) << c.what;
        EXPECT_EQ(logger->getLogFileIndex(), c.index) << c.what;
    }

    // Back to index -1. The answer below has no pool size, so it enables the logger without
    // selecting a file, and the logged line must reach neither a file nor the tracking pool.
    reset();
    answer(R"({"is_smart_logging_enabled":true,"is_tracking_enabled":false})");
    SmartLogger::log("%s", line(1).c_str());
    EXPECT_FALSE(logger->smartLoggerInitialized()) << "a logger that never had a file stays silent";
    EXPECT_EQ(logger->getLogPoolContent(logger->getTrackingPool()), "");

    writeFile("qxlog_1.txt", std::string(50000, 'a'));
    answer(R"({"is_smart_logging_enabled":true,"is_tracking_enabled":false,"log_pool_size":5})");
    EXPECT_EQ(logger->getLogFileIndex(), 2) << "a first file of 50000 bytes starts on the second";
}

TEST_F(LoggerSwitchTest, EachLineCarriesTheTimeOfItsCallOnThe24HourClock) {
    const char* savedZone = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer getenv returned. Later the pointer is only
    // compared with null, which tells an unset zone from an empty one.
    const std::string saved = savedZone ? savedZone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    qx::WallClock::pin(1781537400.0);  // 15-06-2026 15:30:00 UTC
    SmartLogger* logger = SmartLogger::sharedLogger();
    answer(R"({"is_smart_logging_enabled":true,"is_tracking_enabled":false,"log_pool_size":50})");
    SmartLogger::log("%s", line(1).c_str());
    // 3661 s is 1 h 1 min 1 s, so 15:30:00 becomes 16:31:01. An hour of 16 rather than 04 shows
    // the 24-hour clock.
    qx::WallClock::advance(3661.0);
    SmartLogger::log("%s", line(2).c_str());
    // Tracking is off here, yet the lines gather in the tracking pool; two of them stay far below
    // its size of 50. EXPECT rather than ASSERT lets the case go on to restore the process-wide
    // time zone.
    EXPECT_EQ(logger->getLogPoolContent(logger->getTrackingPool()),
              "15-06-2026_15:30:00 " + line(1) + "\n15-06-2026_16:31:01 " + line(2) + "\n");
    if (savedZone) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(LoggerSwitchTest, EachTrackingOverflowSendsItsOwnLinesOnce) {
    ASSERT_TRUE(startServer());
    server.on(kTracking, LocalGameServer::Reply::json("ok"));
    switchWith(R"({"is_smart_logging_enabled":true,"is_tracking_enabled":true,"log_pool_size":3})");
    SmartLogger* logger = SmartLogger::sharedLogger();
    // Counted from the current number, whatever earlier cases sent. If it was 0, the batches are 1
    // and 2 and the number ends at 2, which is first + 1.
    const uint64_t first = logger->getTransmissionNumber() + 1;

    for (int i = 1; i <= 8; ++i) SmartLogger::log("%s", line(i).c_str());
    EXPECT_EQ(logger->getTransmissionNumber(), first + 1);
    ASSERT_TRUE(advanceUntil([&] { return server.requestCount(kTracking) >= 2; }));
    // A few more frames give a surplus batch the chance to show up before the count is checked for
    // exactly two.
    runFrames(3);
    auto requests = server.requestsTo(kTracking);
    ASSERT_EQ(requests.size(), 2u);
    // The two batches travel on separate workers, so they may reach the server in either order.
    std::sort(requests.begin(), requests.end(), [](const auto& a, const auto& b) {
        // Compared as numbers, since as text "10" would sort before "9".
        return std::stoull(a.field("logtransmissionnumber")) < std::stoull(b.field("logtransmissionnumber"));
    });
    // One stamp serves all eight lines, so the clock must give the same text here as when they
    // were logged.
    const std::string stamp = logLineTime() + " ";
    for (size_t r = 0; r < 2; ++r) {
        std::string lines;
        for (int i = 1; i <= 4; ++i) lines += stamp + line(static_cast<int>(r) * 4 + i) + "\n";
        EXPECT_EQ(requests[r].field("logpool"), lines);
        EXPECT_EQ(requests[r].field("logtransmissionnumber"), std::to_string(first + r));
        EXPECT_EQ(requests[r].field("logsessionid"), Tools::getIMEI());
        EXPECT_EQ(requests[r].field("deviceid"), Tools::getIMEI());
    }
    EXPECT_TRUE(advanceUntil([&] { return postCount("SEND_LOG_BUFFER_TO_SERVER") >= 2; }))
        << "the answers travel as notifications";
}

TEST_F(LoggerSwitchTest, UploadJoinsTheFilesOlderFirstAndDeletesTheCopyOnlyAfterSuccess) {
    ASSERT_TRUE(startServer());
    SmartLogger* logger = SmartLogger::sharedLogger();
    answer(R"({"is_smart_logging_enabled":true,"is_tracking_enabled":false,"log_pool_size":50})");
    writeFile("qxlog_1.txt", "older line\n");
    writeFile("qxlog_2.txt", "newer line\n");
    // Makes the second file the current one and the first the older, which sets the order in which
    // they are joined.
    logger->setLogFileIndex(2);

    server.on(kUpload, LocalGameServer::Reply::json("", 500));
    logger->uploadLogFileToServer();
    EXPECT_EQ(LoadingManager::sharedLoadingManager()->getText(), "Loading...");
    EXPECT_FLOAT_EQ(LoadingManager::sharedLoadingManager()->getTimeout(), 60.f);
    ASSERT_EQ(uploadFiles().size(), 1u);
    const std::string failed = uploadFiles()[0];
    // The file pool (the overlay's own line) is flushed into the current file first.
    EXPECT_EQ(readFile(failed).rfind("older line\nnewer line\n", 0), 0u);
    EXPECT_NE(failed.find("log_" + Tools::getIMEI() + "_"), std::string::npos);
    ASSERT_TRUE(advanceUntil([&] { return server.requestCount(kUpload) >= 1; }));
    ASSERT_TRUE(advanceUntil([&] { return TaskManager::getTaskManager()->getExecutor()->getTaskCount() == 0; }));
    runFrames(3);
    EXPECT_FALSE(LoadingManager::sharedLoadingManager()->isLoading()) << "the overlay ends after a failure too";
    EXPECT_TRUE(std::filesystem::exists(failed)) << "a failed upload keeps its file";
    EXPECT_EQ(logger->getLogFileIndex(), 2);
    // The kept copy would otherwise be counted with the next one, and uploadFiles() promises no
    // order to tell them apart.
    std::filesystem::remove(failed);

    server.on(kUpload, LocalGameServer::Reply::json(R"({"response":{"url":"https://logs.example/a.txt","log":""}})"));
    logger->uploadLogFileToServer();
    ASSERT_EQ(uploadFiles().size(), 1u);
    const std::string sent = uploadFiles()[0];
    ASSERT_TRUE(advanceUntil([&] { return server.requestCount(kUpload) >= 2; }));
    // The copy's disappearance is the sign of success. It happens after the server has counted the
    // request, hence a wait of its own.
    ASSERT_TRUE(advanceUntil([&] { return !std::filesystem::exists(sent); }));
    const auto request = server.requestsTo(kUpload).at(1);
    EXPECT_NE(request.contentType.find("multipart/form-data"), std::string::npos);
    EXPECT_EQ(readFile(writablePath() + "qxlog_2.txt").rfind("newer line\n", 0), 0u) << "the log files stay";
}

TEST_F(LoggerSwitchTest, WithoutLogContentNoUploadFileIsMade) {
    SmartLogger* logger = SmartLogger::sharedLogger();
    answer(R"({"is_smart_logging_enabled":true,"is_tracking_enabled":false,"log_pool_size":50})");
    // Asking for the path also builds the joined file when there is content. Here there is none,
    // so a path comes back with no file behind it.
    const std::string path = logger->getFullLogFilePath();
    EXPECT_NE(path.find(writablePath() + "log_" + Tools::getIMEI() + "_"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));

    writeFile("qxlog_1.txt", "only line\n");
    writeFile("qxlog_2.txt", "");
    logger->setLogFileIndex(2);
    EXPECT_FALSE(std::filesystem::exists(logger->getFullLogFilePath()))
        << "the listing stops at the empty current file";
    // With the first file current, the empty second one no longer matters. This step comes last
    // because it does make a file, which the checks for absence above must not meet.
    logger->setLogFileIndex(1);
    EXPECT_EQ(readFile(logger->getFullLogFilePath()), "only line\n");
}
