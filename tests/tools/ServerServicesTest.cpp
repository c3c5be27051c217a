// The small server-backed services of the tools: the paying-player flag and the push tags. Each reply
// handler gets one table of replies (good, wrong types, non-200, malformed, truncated, empty, huge); one
// round trip per service runs against the local game server.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "net/OneSignalManager.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "support/GameTest.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"
#include "tools/PayingUserStatusService.h"

namespace {

using qxtest::LocalGameServer;

const char* const kOneSignal = "com/kestrova/quorvex/utils/OneSignalManager";

class ServerServicesTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Each sendTag call appends its two string arguments to _tags in the order sent, which
        // lets the tests compare whole sequences. The signature takes two strings and returns
        // void, hence the empty JniValue. The callback captures this, so it must not be called
        // once the fixture is gone.
        qx::JniHelper::registerStandIn(kOneSignal, "sendTag", "(Ljava/lang/String;Ljava/lang/String;)V",
                                       [this](const std::vector<qx::JniValue>& args) {
                                           _tags.emplace_back(args.at(0).asString(), args.at(1).asString());
                                           return qx::JniValue();
                                       });
    }

    void TearDown() override {
        TaskManager::purgeTaskManager();
        GameTest::TearDown();
    }

    static HttpResponse* reply(int64_t status, const std::string& body) {
        return HttpResponse::create(status, body, "TAG");
    }

    // Frames until the workers' reply is delivered; the transfer itself runs on real threads.
    bool advanceUntil(const std::function<bool()>& done) {
        return qxtest::advanceUntilHandedOver(done, [this] { advance(); });
    }

    std::vector<std::pair<std::string, std::string>> _tags;
};

TEST_F(ServerServicesTest, PayingUserReplyTable) {
    // before is written to the settings ahead of the reply. Unequal values show that the reply
    // changed the flag. Equal ones show that it did not flip it: true to true means the reply did
    // not take the status away, false to false that it did not grant it.
    struct ReplyCase {
        int64_t status;
        std::string body;
        bool before;
        bool after;
    };
    // 1 << 20 is 1,048,576 characters of padding in front of the flag. The text is well-formed
    // JSON, so its size is what sets it apart from the good reply in the first row.
    const std::string huge = "{\"padding\":\"" + std::string(1 << 20, 'x') + "\",\"ispayinguser\":true}";
    const std::vector<ReplyCase> cases = {
        {200, R"({"ispayinguser":true})", false, true},
        {200, R"({"ispayinguser":false})", true, false},
        {200, R"({"ispayinguser":"true"})", true, false},  // only the JSON value true counts
        {200, R"({"ispayinguser":1})", true, false},
        {200, R"({"ispayinguser":null})", true, true},
        {200, R"({"other":true})", false, false},
        {200, R"({"ispayinguser":tr)", false, false},
        {200, "not json", true, true},
        {200, "", true, true},
        {200, "[true]", false, false},
        {404, R"({"ispayinguser":true})", false, false},
        {28, "An error occurred doing the CURL request", true, true},
        {200, huge, true, true},  // past the reply cap: refused unread
    };
    PayingUserStatusService* service = PayingUserStatusService::sharedPayingUserStatusService();
    for (const ReplyCase& c : cases) {
        AppSettings::setIsPayingUser(c.before);
        service->fetchIsPayingUserResponse(reply(c.status, c.body));
        EXPECT_EQ(AppSettings::getIsPayingUser(), c.after) << c.status << " " << c.body.substr(0, 40);
    }
    EXPECT_TRUE(logged("PayingUserStatusService::fetchIsPayingUserResponse - Parse Error"));
}

TEST_F(ServerServicesTest, ACompletedPurchaseMakesThePlayerPaying) {
    PayingUserStatusService* service = PayingUserStatusService::sharedPayingUserStatusService();
    ASSERT_EQ(service, PayingUserStatusService::sharedPayingUserStatusService());
    AppSettings::setIsPayingUser(false);
    // No frame is advanced between the post and the check, so the flag has to be set before
    // postNotification returns. The zero pending count then says that the key-value store has no
    // write still waiting.
    qx::NotificationCenter::getInstance()->postNotification("PURCHASE_COMPLETED_SUCCESSFULLY_EVENT");
    EXPECT_TRUE(AppSettings::getIsPayingUser());
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getPendingCount(), 0u);
}

TEST_F(ServerServicesTest, SegmentReplyTable) {
    using Tags = std::vector<std::pair<std::string, std::string>>;
    // tags is compared as an ordered list, segment ahead of ltv. The two fields stand alone: a
    // segment of the wrong type is left out while ltv still goes. ltv is sent as text read as a
    // whole number, so "12x" gives 12 and an array gives 0, while null sends nothing.
    struct ReplyCase {
        int64_t status;
        std::string body;
        Tags tags;
    };
    const std::vector<ReplyCase> cases = {
        {200, R"({"segment":"whale","ltv":250})", {{"segment", "whale"}, {"ltv", "250"}}},
        {200, R"({"ltv":3})", {{"ltv", "3"}}},
        {200, R"({"ltv":"12x"})", {{"ltv", "12"}}},
        {200, R"({"segment":5,"ltv":1})", {{"ltv", "1"}}},
        {200, R"({"segment":"minnow","ltv":null})", {{"segment", "minnow"}}},
        {200, R"({"ltv":[1]})", {{"ltv", "0"}}},
        {200, R"({"segment":"x")", {}},
        {200, "<html>", {}},
        {200, "", {}},
        {200, R"(["segment"])", {}},
        {500, R"({"segment":"whale"})", {}},
    };
    for (const ReplyCase& c : cases) {
        _tags.clear();
        OneSignalManager::responseForOneSignalSegment(reply(c.status, c.body));
        EXPECT_EQ(_tags, c.tags) << c.status << " " << c.body;
    }
}

TEST_F(ServerServicesTest, MissingPushServiceIsLoggedAndSkipped) {
    qx::JniHelper::clearStandIns();
    OneSignalManager::sendTag("segment", "whale");
    OneSignalManager::setSubscription(false);
    EXPECT_EQ(logCount("---JNI METHOD NOT FOUND---"), 2u);
}

TEST_F(ServerServicesTest, RoundTripsThroughTheLocalServer) {
    LocalGameServer server;
    ASSERT_TRUE(server.start());
    // Set after the server has started and before either fetch, so both requests go to this
    // server.
    g_baseApiUrl = server.baseUrl();
    server.on("getispayinguser.php", LocalGameServer::Reply::json(R"({"ispayinguser":true})"));
    server.on("getonesignalusersegment.php", LocalGameServer::Reply::json(R"({"segment":"dolphin","ltv":"40"})"));
    AppSettings::setIsPayingUser(false);

    PayingUserStatusService::sharedPayingUserStatusService()->fetchIsPayingUser();
    OneSignalManager::getDeviceSegmentFromServerAndSendOneSignalTag();
    // The two requests may finish in either order, so the wait is for both results: the flag and
    // the two tags. It is an assertion because the checks below need both replies delivered.
    ASSERT_TRUE(advanceUntil([&] { return AppSettings::getIsPayingUser() && _tags.size() == 2; }));

    EXPECT_EQ(_tags, (std::vector<std::pair<std::string, std::string>>{{"segment", "dolphin"}, {"ltv", "40"}}));
    for (const char* endpoint : {"getispayinguser.php", "getonesignalusersegment.php"}) {
        const auto requests = server.requestsTo(endpoint);
        // Asserted before requests[0] is read, since an empty list has no first element. A count
        // of 1 also rules out a repeated request.
        ASSERT_EQ(requests.size(), 1u) << endpoint;
        EXPECT_EQ(requests[0].method, "POST");
        // The common parameters only.
        for (const char* field : {"platform", "app_version", "device_id", "level", "balance", "session_id"}) {
            EXPECT_EQ(requests[0].fieldCount(field), 1u) << endpoint << " " << field;
        }
    }
    server.stop();
}

}  // namespace
