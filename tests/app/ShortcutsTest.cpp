// The feedback screen (standard and VIP, with the log upload before it) and the store shortcuts that only
// work while the lobby is on screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "base/Director.h"
#include "data/SmartLogger.h"
#include "lobby/StageSelectLayer.h"
#include "net/NetFixture.h"
#include "net/TaskExecutor.h"
#include "nodes/Scene.h"
#include "platform/jni/JniHelper.h"

using qxtest::LocalGameServer;

namespace {

// Presses the feedback and store shortcuts of GameApplication and checks which Java methods they
// call, with which arguments, and what the server receives. With a log file, a press uploads a
// copy first and the screen opens when the answer arrives; without one it opens at once. The kind
// pressed is kept in feedbackKind and read when an answer arrives, so a later press also decides
// for an earlier upload. The store shortcuts act only while the lobby is the running scene.
constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
constexpr const char* kUpload = "file_manager/uploadfiletos3.php";
// Compared with the displayed text by ==, so it has to match character for character.
constexpr const char* kNoConnection = "Please Check your internet connection and try again later";

class ShortcutsTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/UUIDManager", "getDeviceIdentifier",
                                       "()Ljava/lang/String;",
                                       [](const std::vector<qx::JniValue>&) { return qx::JniValue("device-1"); });
        qx::JniHelper::registerStandIn(kTools, "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(connected); });
        ASSERT_TRUE(startServer());
        // The logger is shared by the process; -1 leaves it without a log file until a test calls
        // withLogFile.
        SmartLogger::sharedLogger()->setLogFileIndex(-1);
    }

    void TearDown() override {
        SmartLogger* logger = SmartLogger::sharedLogger();
        // Empty unless withLogFile ran, so a test without a log file removes nothing.
        if (!logFile.empty()) std::filesystem::remove(logFile);
        logger->setLogFileIndex(-1);
        NetTest::TearDown();
    }

    // The logger with a log file, as the server's switch leaves it.
    void withLogFile() {
        SmartLogger* logger = SmartLogger::sharedLogger();
        logger->setLogFileIndex(1);
        logFile = logger->getLogFilePath(1);
        // An ofstream creates no directories; without this the write below could fail without a
        // word.
        std::filesystem::create_directories(std::filesystem::path(logFile).parent_path());
        // The temporary stream closes at the end of the statement, so the line is in the file
        // before a press copies it.
        std::ofstream(logFile) << "GameApplication::launch - a line\n";
    }

    std::vector<qx::JniCall> callsTo(const std::string& method) const {
        std::vector<qx::JniCall> found;
        for (const qx::JniCall& call : jniCalls()) {
            if (call.className == kTools && call.methodName == method) found.push_back(call);
        }
        return found;
    }

    // Counts only messages with both the expected title and the expected text, so another message
    // cannot pass for this one.
    size_t connectionMessages() const {
        size_t count = 0;
        for (const qx::JniCall& call : callsTo("displayMessage")) {
            if (call.args.size() == 2 && call.args[1].asString() == kNoConnection &&
                call.args[0].asString() == "Connection Failed") {
                ++count;
            }
        }
        return count;
    }

    // The count covers the whole test, so a second upload is awaited with 2. The server having the
    // request is not enough: the task queue must be empty too, since the tests go on to check what
    // the answer caused.
    void waitForUploads(size_t count) {
        TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
        ASSERT_TRUE(
            advanceUntil([&] { return server.requestCount(kUpload) >= count && executor->getTaskCount() == 0; }));
    }

    bool connected = true;
    std::string logFile;
};

TEST_F(ShortcutsTest, StandardFeedbackOfflineShowsTheMessageOnceAndUploadsNothing) {
    connected = false;
    withLogFile();
    GameApplication app;
    app.showFeedbackScreen(nullptr);
    // A few frames give a wrongly started upload the chance to show before the count is checked
    // for zero.
    runFrames(5);
    EXPECT_EQ(app.feedbackKind, "STANDARD");
    EXPECT_EQ(connectionMessages(), 1u);
    EXPECT_EQ(server.requestCount(kUpload), 0u);
    EXPECT_TRUE(callsTo("showFeedbackScreen").empty());
}

TEST_F(ShortcutsTest, VipFeedbackOfflineUploadsThenShowsTheMessageWhenTheAnswerArrives) {
    connected = false;
    withLogFile();
    server.on(kUpload, LocalGameServer::Reply::json("", 503));
    GameApplication app;
    app.showVipFeedbackScreen(nullptr);
    // Checked before any waiting: the VIP kind looks at the connection only when the upload's
    // answer is handled, while the standard kind looks at it on the press.
    EXPECT_EQ(connectionMessages(), 0u) << "the VIP kind does not check before the upload";
    waitForUploads(1);
    EXPECT_EQ(connectionMessages(), 1u);
    EXPECT_TRUE(callsTo("showVipFeedbackScreen").empty());
}

TEST_F(ShortcutsTest, OnlineFeedbackOpensTheScreenOfItsKindWithTheUploadedLog) {
    withLogFile();
    // The url inside response becomes the third argument of the Java call.
    server.on(kUpload, LocalGameServer::Reply::json(R"({"response":{"url":"https://logs.example/qxlog_1.txt"}})"));
    GameApplication app;
    app.showFeedbackScreen(nullptr);
    waitForUploads(1);
    std::vector<qx::JniCall> opened = callsTo("showFeedbackScreen");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].signature, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    ASSERT_EQ(opened[0].args.size(), 3u);
    EXPECT_EQ(opened[0].args[0].asString(), "device-1");
    EXPECT_EQ(opened[0].args[1].asString(), "0") << "nobody is logged in to the social network";
    EXPECT_EQ(opened[0].args[2].asString(), "https://logs.example/qxlog_1.txt");

    // A failed upload still opens the screen, without an address.
    server.on(kUpload, LocalGameServer::Reply::json("", 500));
    app.showVipFeedbackScreen(nullptr);
    waitForUploads(2);
    std::vector<qx::JniCall> vip = callsTo("showVipFeedbackScreen");
    ASSERT_EQ(vip.size(), 1u);
    ASSERT_EQ(vip[0].args.size(), 3u);
    EXPECT_EQ(vip[0].args[2].asString(), "");
}

// Nothing is awaited between the press and the check, so the Java call has to happen inside
// showFeedbackScreen itself.
TEST_F(ShortcutsTest, WithoutALogFileTheScreenOpensAtOnce) {
    GameApplication app;
    app.showFeedbackScreen(nullptr);
    std::vector<qx::JniCall> opened = callsTo("showFeedbackScreen");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args.at(2).asString(), "");
    EXPECT_EQ(server.requestCount(kUpload), 0u);
}

// Both uploads share one feedbackKind. The second press replaces the standard kind before either
// answer is handled, so two answers open the VIP screen twice and the standard one never.
TEST_F(ShortcutsTest, EachAnswerOpensTheKindPressedLast) {
    withLogFile();
    server.on(kUpload, LocalGameServer::Reply::json(R"({"response":{"url":"u"}})"));
    GameApplication app;
    app.showFeedbackScreen(nullptr);
    app.showVipFeedbackScreen(nullptr);
    waitForUploads(2);
    EXPECT_TRUE(callsTo("showFeedbackScreen").empty());
    EXPECT_EQ(callsTo("showVipFeedbackScreen").size(), 2u);

    app.feedbackKind = "";
    // Called directly, as an answer would call it, with no kind pending.
    app.showFeedbackScreenCallBack("u");
    EXPECT_EQ(callsTo("showVipFeedbackScreen").size(), 2u) << "no pending kind opens nothing";
    EXPECT_TRUE(callsTo("showFeedbackScreen").empty());
}

TEST_F(ShortcutsTest, ASecondPressInTheSameSecondSendsTheFirstCopyUntouched) {
    withLogFile();
    server.on(kUpload, LocalGameServer::Reply::json(R"({"response":{"url":"u"}})"));
    GameApplication app;
    app.showFeedbackScreen(nullptr);
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(writablePath())) {
        // rfind with position 0 matches only at the start of the name, so this keeps the files
        // that begin with "log_".
        if (entry.path().filename().string().rfind("log_", 0) == 0) copies.push_back(entry.path().string());
    }
    ASSERT_EQ(copies.size(), 1u);
    // Reads the file afresh on every call, so that the copy can be compared before and after the
    // second press.
    const auto contents = [&] {
        std::ifstream in(copies[0], std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string first = contents();
    // Makes sure the copy has content; otherwise the comparison below could hold between two empty
    // texts.
    ASSERT_NE(first.find("GameApplication::launch - a line"), std::string::npos);
    // The first upload's worker reads that copy now: the second press of the same second leaves it as it is.
    std::ofstream(logFile, std::ios::app) << "GameApplication::launch - a line after the first press\n";
    app.showVipFeedbackScreen(nullptr);
    EXPECT_EQ(contents(), first);
    waitForUploads(2);
    EXPECT_EQ(callsTo("showVipFeedbackScreen").size(), 2u);
}

TEST_F(ShortcutsTest, StoreShortcutsWorkOnlyInTheLobby) {
    GameApplication app;
    runScene();
    GameApplication::openGemStore();
    GameApplication::openCoinStore();
    EXPECT_FALSE(logged("StageSelectLayer::openGemStore"));
    EXPECT_FALSE(logged("StageSelectLayer::dispCoinStoreLayer"));
    // The gem and the coin shortcut both end in openCoinsStore, so two refused presses log this
    // line twice.
    EXPECT_EQ(logCount("GameApplication::openCoinsStore - the lobby is not on screen"), 2u);

    qx::Scene* lobby = StageSelectLayer::sceneWithDictionary(nullptr);
    ASSERT_NE(lobby, nullptr);
    qx::Director::getInstance()->replaceScene(lobby);
    // The new scene takes over while the game advances, so the running scene is checked only after
    // this.
    advance();
    ASSERT_EQ(qx::Director::getInstance()->getRunningScene(), lobby);
    StageSelectLayer* shown = StageSelectLayer::Instance();
    ASSERT_NE(shown, nullptr);
    GameApplication::openGemStore();
    EXPECT_TRUE(shown->isStoreOpen());
    EXPECT_TRUE(shown->isGemStoreChosen()) << "the gem store";
    // Closed first, so that the store found open below was opened by openCoinsStore.
    shown->removeStore();
    GameApplication::openCoinsStore(true);
    EXPECT_TRUE(shown->isStoreOpen());
}

}  // namespace
