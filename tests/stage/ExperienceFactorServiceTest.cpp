// The experience factor: one table of replies (good values, clamping, strings, missing members, wrong types,
// malformed and non-200 bodies), every live service updated by one reply, and a round trip against the local
// game server, including a reply that arrives after the service is gone.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "net/TaskManager.h"
#include "stage/ExperienceFactorService.h"
#include "support/GameTest.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"

namespace {

using qxtest::LocalGameServer;

class ExperienceFactorServiceTest : public qxtest::GameTest {
protected:
    void TearDown() override {
        TaskManager::purgeTaskManager();
        server.stop();
        GameTest::TearDown();
    }

    static void deliver(int64_t status, const std::string& body) {
        HttpResponse* reply = HttpResponse::create(status, body, ExperienceFactorService::kReplyNotification);
        qx::NotificationCenter::getInstance()->postNotification(ExperienceFactorService::kReplyNotification, reply);
    }

    // Frames until the workers' reply is delivered; the transfer itself runs on real threads.
    bool advanceUntil(const std::function<bool()>& done) {
        return qxtest::advanceUntilHandedOver(done, [this] { advance(); });
    }

    LocalGameServer server;

private:
};

TEST_F(ExperienceFactorServiceTest, NewServiceHasFactorOne) {
    ExperienceFactorService* service = ExperienceFactorService::create();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->getExperienceFactor(), 1);
    // The caller holds the only reference: nothing was put up for deferred release.
    EXPECT_EQ(service->getReferenceCount(), 1u);
    service->release();
}

TEST_F(ExperienceFactorServiceTest, ReplyTable) {
    struct ReplyCase {
        int64_t status;
        std::string body;
        int before;
        int after;
    };
    const std::string huge = "{\"padding\":\"" + std::string(2 << 20, 'x') +
                             "\",\"isenabled\":true,"
                             "\"experiencefactor\":3}";
    const std::vector<ReplyCase> cases = {
        {200, R"({"isenabled":true,"experiencefactor":3})", 1, 3},
        {200, R"({"isenabled":true,"experiencefactor":7})", 1, 5},
        {200, R"({"isenabled":true,"experiencefactor":0.5})", 4, 1},
        {200, R"({"isenabled":true,"experiencefactor":2.9})", 1, 2},
        {200, R"({"isenabled":true,"experiencefactor":-3})", 4, 1},
        {200, R"({"isenabled":true,"experiencefactor":1e300})", 1, 5},
        {200, R"({"isenabled":true,"experiencefactor":4000000000})", 1, 5},
        {200, R"({"isenabled":true,"experiencefactor":"2.5"})", 1, 2},
        {200, R"({"isenabled":true,"experiencefactor":" 4x"})", 1, 4},
        {200, R"({"isenabled":true,"experiencefactor":"abc"})", 4, 1},
        {200, R"({"isenabled":true,"experiencefactor":""})", 4, 1},
        {200, R"({"isenabled":true,"experiencefactor":"nan"})", 4, 1},
        {200, R"({"isenabled":true,"experiencefactor":"inf"})", 1, 5},
        // Absent, null and other types count as 0, then clamped.
        {200, R"({"isenabled":true})", 4, 1},
        {200, R"({"isenabled":true,"experiencefactor":null})", 4, 1},
        {200, R"({"isenabled":true,"experiencefactor":true})", 4, 1},
        {200, R"({"isenabled":true,"experiencefactor":[3]})", 4, 1},
        {200, R"({"isenabled":true,"experiencefactor":{"v":3}})", 4, 1},
        // Not enabled by the boolean true: nothing changes.
        {200, R"({"isenabled":false,"experiencefactor":2})", 4, 4},
        {200, R"({"isenabled":1,"experiencefactor":2})", 4, 4},
        {200, R"({"isenabled":"true","experiencefactor":2})", 4, 4},
        {200, R"({"experiencefactor":2})", 4, 4},
        // Failed transfers, other statuses, bodies that are not one JSON object.
        {500, R"({"isenabled":true,"experiencefactor":2})", 4, 4},
        {28, "An error occurred doing the CURL request", 4, 4},
        {200, "", 4, 4},
        {200, "not json", 4, 4},
        {200, R"({"isenabled":true,"experiencefactor":2)", 4, 4},
        {200, R"([{"isenabled":true,"experiencefactor":2}])", 4, 4},
        {200, huge, 4, 4},
    };
    ExperienceFactorService* service = ExperienceFactorService::create();
    for (const ReplyCase& c : cases) {
        if (service->getExperienceFactor() != c.before) {
            deliver(200, "{\"isenabled\":true,\"experiencefactor\":" + std::to_string(c.before) + "}");
        }
        ASSERT_EQ(service->getExperienceFactor(), c.before);
        deliver(c.status, c.body);
        EXPECT_EQ(service->getExperienceFactor(), c.after) << c.status << " " << c.body.substr(0, 80);
    }
    EXPECT_TRUE(logged("ExperienceFactorService::responseExperienceFactor - Parse Error"));
    // A reply of another kind posted under the name changes nothing.
    qx::NotificationCenter::getInstance()->postNotification(ExperienceFactorService::kReplyNotification, nullptr);
    EXPECT_EQ(service->getExperienceFactor(), 4);
    service->release();
}

TEST_F(ExperienceFactorServiceTest, OneReplyUpdatesEveryLiveService) {
    ExperienceFactorService* first = ExperienceFactorService::create();
    ExperienceFactorService* second = ExperienceFactorService::create();
    deliver(200, R"({"isenabled":true,"experiencefactor":3})");
    EXPECT_EQ(first->getExperienceFactor(), 3);
    EXPECT_EQ(second->getExperienceFactor(), 3);
    first->release();
    deliver(200, R"({"isenabled":true,"experiencefactor":2})");
    EXPECT_EQ(second->getExperienceFactor(), 2);
    second->release();
    // Nobody observes any more: the post reaches no freed service (the sanitizer build would tell).
    deliver(200, R"({"isenabled":true,"experiencefactor":5})");
}

TEST_F(ExperienceFactorServiceTest, RoundTripWithTheLocalServer) {
    ASSERT_TRUE(server.start());
    g_baseApiUrl = server.baseUrl();
    server.on("getexperiencefactor.php", LocalGameServer::Reply::json(R"({"isenabled":true,"experiencefactor":"3"})"));
    ExperienceFactorService* service = ExperienceFactorService::create();
    service->tryLoadingExperienceFactorFromServer();
    ASSERT_TRUE(advanceUntil([&] { return service->getExperienceFactor() == 3; }));
    const auto requests = server.requestsTo("getexperiencefactor.php");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "");

    // A failed transfer keeps the factor.
    server.on("getexperiencefactor.php", LocalGameServer::Reply::dropped());
    service->tryLoadingExperienceFactorFromServer();
    ASSERT_TRUE(advanceUntil([&] { return postCount(ExperienceFactorService::kReplyNotification) == 2u; }));
    EXPECT_EQ(service->getExperienceFactor(), 3);
    service->release();
}

TEST_F(ExperienceFactorServiceTest, ReplyAfterTheServiceIsGoneReachesNothing) {
    ASSERT_TRUE(server.start());
    g_baseApiUrl = server.baseUrl();
    server.on("getexperiencefactor.php", LocalGameServer::Reply::json(R"({"isenabled":true,"experiencefactor":4})"));
    ExperienceFactorService* service = ExperienceFactorService::create();
    service->tryLoadingExperienceFactorFromServer();
    service->release();
    ASSERT_TRUE(advanceUntil([&] { return postCount(ExperienceFactorService::kReplyNotification) == 1u; }));
    ExperienceFactorService* next = ExperienceFactorService::create();
    EXPECT_EQ(next->getExperienceFactor(), 1);
    next->release();
}

}  // namespace
