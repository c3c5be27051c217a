// The VIP status service: the status and unlock replies (true, false, 1 and the replies that do not read),
// what each posts and keeps, the flag of a fresh service, both questions through a local game server and
// the lobby's questions as it is built.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "lobby/LobbyFixture.h"
#include "net/NetFixture.h"
#include "net/TaskManager.h"
#include "net/VipStatusService.h"
#include "support/GameTest.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"

namespace {

using Service = VipStatusService;

struct ReplyCase {
    const char* name;
    std::string body;
    int status;
    bool posted;
    // The line logged, "" for none of the two below.
    const char* log;
};

constexpr const char* kValueError = "JSON Value Exception in: ";

class VipStatusServiceTest : public qxtest::GameTest {
protected:
    void TearDown() override {
        Service::releaseVipStatusService();
        GameTest::TearDown();
    }
    static Service* service() { return Service::sharedVipStatusService(); }
    static void status(const std::string& body, int code = 200) {
        service()->responseFetchVipStatus(HttpResponse::create(code, body, Service::kReplyTag));
    }
    static void unlock(const std::string& body, int code = 200) {
        service()->responseFetchIsVipUnlockedByServer(HttpResponse::create(code, body, Service::kReplyTag));
    }

    // Runs one reply and checks the posts and the two kinds of error lines it added.
    void expectReply(const ReplyCase& c, const char* event, const std::string& parseError,
                     const std::function<void()>& send) {
        const size_t posts = postCount(event);
        const size_t valueErrors = logCount(kValueError);
        const size_t parseErrors = logCount(parseError);
        send();
        EXPECT_EQ(postCount(event) - posts, c.posted ? 1u : 0u);
        EXPECT_EQ(logCount(kValueError) - valueErrors, c.log == std::string(kValueError) ? 1u : 0u);
        EXPECT_EQ(logCount(parseError) - parseErrors, c.log == parseError ? 1u : 0u);
    }
};

}  // namespace

// Each reply meets a flag that is on, then one that is off: only a boolean changes it, and only a boolean posts.
TEST_F(VipStatusServiceTest, OnlyABooleanIsVipSetsTheFlagAndPosts) {
    const std::string parseError = "VipStatusService::responseFetchVipStatus - Parse Error";
    const ReplyCase cases[] = {
        {"true", R"({"isvip":true})", 200, true, ""},
        {"false", R"({"isvip":false})", 200, true, ""},
        {"a number", R"({"isvip":1})", 200, false, kValueError},
        {"a string", R"({"isvip":"true"})", 200, false, kValueError},
        {"null", R"({"isvip":null})", 200, false, kValueError},
        {"missing", R"({"vip":true})", 200, false, ""},
        {"not JSON", "isvip=true", 200, false, parseError.c_str()},
        {"an array", R"([{"isvip":true}])", 200, false, parseError.c_str()},
        {"cut short", R"({"isvip":tr)", 200, false, parseError.c_str()},
        {"not answered", R"({"isvip":false})", 500, false, ""},
    };
    for (bool before : {true, false}) {
        for (const ReplyCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (before ? ", flag on" : ", flag off"));
            service()->reset();
            if (before) status(R"({"isvip":true})");
            ASSERT_EQ(service()->isVip(), before);
            expectReply(c, Service::kReceivedStatusEvent, parseError, [&] { status(c.body, c.status); });
            // Only a boolean is taken (the two that post): true where the body says so.
            EXPECT_EQ(service()->isVip(), c.posted ? c.body.find("true") != std::string::npos : before);
        }
    }
}

TEST_F(VipStatusServiceTest, OnlyATrueUnlockPostsAndNothingLocksTheLoungeAgain) {
    const std::string parseError = "VipStatusService::responseFetchIsVipUnlockedByServer - Parse Error";
    const ReplyCase cases[] = {
        {"true", R"({"isvipunlocked":true})", 200, true, ""},
        {"false", R"({"isvipunlocked":false})", 200, false, ""},
        {"a number", R"({"isvipunlocked":1})", 200, false, kValueError},
        {"an object", R"({"isvipunlocked":{"value":true}})", 200, false, kValueError},
        {"missing", R"({})", 200, false, ""},
        {"empty", "", 200, false, parseError.c_str()},
        {"nested deep", std::string(100000, '['), 200, false, parseError.c_str()},
        {"not answered", R"({"isvipunlocked":true})", 404, false, ""},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectReply(c, Service::kUnlockedByServerEvent, parseError, [&] { unlock(c.body, c.status); });
        if (c.log == parseError) {
            EXPECT_EQ(logCount("VipStatusService::responseFetchIsVipUnlockedByServer - "), logCount(parseError) * 2)
                << "each parse error is followed by what the parser found";
        }
        EXPECT_FALSE(service()->isVip()) << "the unlock answer is not the status";
    }
}

TEST_F(VipStatusServiceTest, AFreshServiceStartsOffAndAReleasedOneIsMadeAnew) {
    EXPECT_FALSE(service()->isVip());
    status(R"({"isvip":true})");
    ASSERT_TRUE(service()->isVip());
    Service::releaseVipStatusService();
    EXPECT_FALSE(service()->isVip()) << "the flag lives in memory only";
}

namespace {

class VipStatusServiceServerTest : public nettest::NetTest {
protected:
    void TearDown() override {
        Service::releaseVipStatusService();
        NetTest::TearDown();
    }
};

}  // namespace

// Both questions carry the common fields and the device's id; the status question the whole experience.
TEST_F(VipStatusServiceServerTest, BothQuestionsReachTheServerAndTheirAnswersArrive) {
    ASSERT_TRUE(startServer());
    server.on("getvipstatus.php", qxtest::LocalGameServer::Reply::json(R"({"isvip":true})"));
    server.on("getisvipunlocked.php", qxtest::LocalGameServer::Reply::json(R"({"isvipunlocked":true})"));
    g_rSumTotalBet = 12345.75f;
    Service* vip = Service::sharedVipStatusService();
    vip->fetchVipStatus();
    EXPECT_TRUE(advanceUntil([vip] { return vip->isVip(); }));
    vip->fetchIsVipUnlockedByServer();
    EXPECT_TRUE(advanceUntil([this] { return postCount(Service::kUnlockedByServerEvent) == 1; }));

    const auto asked = server.requestsTo("getvipstatus.php");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].field("score"), "12345");
    EXPECT_EQ(asked[0].fieldCount("deviceid"), 1u);
    EXPECT_EQ(asked[0].field("level"), "10") << "the common fields";
    const auto unlocked = server.requestsTo("getisvipunlocked.php");
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(unlocked[0].field("deviceid"), asked[0].field("deviceid"));
    EXPECT_EQ(unlocked[0].fieldCount("score"), 0u);
}

namespace {

class VipStatusServiceLobbyTest : public lobbytest::LobbyFixture {
protected:
    void TearDown() override {
        Service::releaseVipStatusService();
        LobbyFixture::TearDown();
    }
};

}  // namespace

// The lobby asks for the status each time it is built, and whether the server unlocks the lounge only while
// the lounge is locked.
TEST_F(VipStatusServiceLobbyTest, TheLobbyAsksTheUnlockOnlyWhileTheLoungeIsLocked) {
    qxtest::LocalGameServer server;
    ASSERT_TRUE(server.start());
    g_baseApiUrl = server.baseUrl();
    server.on("getvipstatus.php", qxtest::LocalGameServer::Reply::json(R"({"isvip":false})"));
    server.on("getisvipunlocked.php", qxtest::LocalGameServer::Reply::json(R"({"isvipunlocked":false})"));
    const struct {
        bool unlocked;
        size_t unlockQuestions;
    } cases[] = {{false, 1}, {true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unlocked);
        AppSettings::setIsVIPUnlocked(c.unlocked);
        const size_t statusBefore = server.requestCount("getvipstatus.php");
        const size_t unlockBefore = server.requestCount("getisvipunlocked.php");
        ASSERT_NE(openLobby(), nullptr);
        // The two questions go one after the other: wait for both that are due.
        EXPECT_TRUE(qxtest::advanceUntilHandedOver(
            [&] {
                return server.requestCount("getvipstatus.php") == statusBefore + 1 &&
                       server.requestCount("getisvipunlocked.php") >= unlockBefore + c.unlockQuestions;
            },
            [this] { advance(); }));
        EXPECT_EQ(server.requestCount("getisvipunlocked.php") - unlockBefore, c.unlockQuestions);
    }
    TaskManager::purgeTaskManager();
}
