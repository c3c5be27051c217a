// The player's standing: the paying-player flag follows the server and the session's purchases; the push
// service gets its tags only from good replies, and the subscription switch reaches the Java half.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "net/NetFixture.h"
#include "net/OneSignalManager.h"
#include "net/TaskExecutor.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "support/LocalGameServer.h"
#include "tools/PayingUserStatusService.h"

namespace {

using qxtest::LocalGameServer;

const char* const kOneSignal = "com/kestrova/quorvex/utils/OneSignalManager";

// Stands in for the Java half of the push service: what the C++ side would send over JNI lands in
// the two vectors below, so a test can check both the values and that nothing was sent.
class PushTagsTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // The JNI signature is part of the registration: two strings in and no result for a tag,
        // one boolean in and no result for the switch. The lambdas write into this fixture's
        // members.
        qx::JniHelper::registerStandIn(kOneSignal, "sendTag", "(Ljava/lang/String;Ljava/lang/String;)V",
                                       [this](const std::vector<qx::JniValue>& args) {
                                           tags.emplace_back(args.at(0).asString(), args.at(1).asString());
                                           return qx::JniValue();
                                       });
        qx::JniHelper::registerStandIn(kOneSignal, "setSubscription", "(Z)V",
                                       [this](const std::vector<qx::JniValue>& args) {
                                           subscriptions.push_back(args.at(0).asBool());
                                           return qx::JniValue();
                                       });
    }

    std::vector<std::pair<std::string, std::string>> tags;
    std::vector<bool> subscriptions;
};

TEST_F(PushTagsTest, AReleasedServiceNoLongerHearsPurchases) {
    PayingUserStatusService::sharedPayingUserStatusService();
    PayingUserStatusService::releasePayingUserStatusService();
    // Cleared after the release, so an observer still registered would show itself by turning the
    // flag back to true.
    AppSettings::setIsPayingUser(false);
    qx::NotificationCenter::getInstance()->postNotification("PURCHASE_COMPLETED_SUCCESSFULLY_EVENT");
    EXPECT_FALSE(AppSettings::getIsPayingUser());

    // A new one is made and observes again; the flag outlives the session in the store.
    ASSERT_NE(PayingUserStatusService::sharedPayingUserStatusService(), nullptr);
    // The same post that was ignored a moment ago must now set the flag, both in the settings and
    // in the key-value store.
    qx::NotificationCenter::getInstance()->postNotification("PURCHASE_COMPLETED_SUCCESSFULLY_EVENT");
    EXPECT_TRUE(AppSettings::getIsPayingUser());
    EXPECT_TRUE(qx::KeyValueStore::getInstance()->getBoolForKey("isPayingUser", false));
}

TEST_F(PushTagsTest, BadServerAnswersChangeNothing) {
    ASSERT_TRUE(startServer());
    struct Answer {
        LocalGameServer::Reply payingUser;
        LocalGameServer::Reply segment;
    };
    // The first pair has well-formed bodies, so only the 500 and 503 statuses can reject it. The
    // second has the right keys with a null and a number as values. The third has an unknown key
    // and a body that isn't JSON.
    const std::vector<Answer> answers = {
        {LocalGameServer::Reply::json(R"({"ispayinguser":false})", 500),
         LocalGameServer::Reply::json(R"({"segment":"whale","ltv":9})", 503)},
        {LocalGameServer::Reply::json(R"({"ispayinguser":null})"), LocalGameServer::Reply::json(R"({"segment":7})")},
        {LocalGameServer::Reply::json(R"({"is_paying":false})"), LocalGameServer::Reply::json("<html>busy</html>")},
    };
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(i);
        server.on("getispayinguser.php", answers[i].payingUser);
        server.on("getonesignalusersegment.php", answers[i].segment);
        // Starts at true because a refused answer taken at its word, such as the false sent with
        // status 500, would turn it off; starting at false would hide that.
        AppSettings::setIsPayingUser(true);
        tags.clear();
        // The server's request lists grow from round to round, so arrivals are judged against the
        // counts taken before this round's calls.
        const size_t before = server.requestsTo("getispayinguser.php").size();
        const size_t segmentsBefore = server.requestsTo("getonesignalusersegment.php").size();
        PayingUserStatusService::sharedPayingUserStatusService()->fetchIsPayingUser();
        OneSignalManager::getDeviceSegmentFromServerAndSendOneSignalTag();
        // Arrival of both requests isn't enough, since the replies may still be on their way; an
        // empty executor means the network tasks are done as well.
        ASSERT_TRUE(advanceUntil([&] {
            return server.requestsTo("getispayinguser.php").size() > before &&
                   server.requestsTo("getonesignalusersegment.php").size() > segmentsBefore &&
                   TaskManager::getTaskManager()->getExecutor()->getTaskCount() == 0;
        }));
        // A few more frames give a reply that was wrongly accepted the time to change the flag or
        // send a tag before the checks.
        runFrames(3);
        EXPECT_TRUE(AppSettings::getIsPayingUser());
        EXPECT_TRUE(tags.empty());
    }
}

TEST_F(PushTagsTest, TheSubscriptionSwitchReachesThePushService) {
    OneSignalManager::setSubscription(true);
    OneSignalManager::setSubscription(false);
    // Comparing the whole vector checks the order and also that each call went through exactly
    // once.
    EXPECT_EQ(subscriptions, (std::vector<bool>{true, false}));
}

}  // namespace
