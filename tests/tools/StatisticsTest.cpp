// The statistics bridge: every event reaches its static method of the Java statistics manager with the
// payload the Java side reads (JSON written by JsonCpp), the empty-name and no-helper paths call nothing,
// and the data protocol's fixed answers.

#include <json/json.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/jni/JniHelper.h"
#include "support/EngineTest.h"
#include "tools/CStatisticsManager.h"
#include "tools/CStatisticsNativeHelper_android.h"
#include "tools/PaymentEventData.h"

namespace {

const char* const kStatistics = "com.util.StatisticsManager";

// A parse failure is reported with the text and the parser's errors, but it does not stop the
// test: the value is returned anyway.
Json::Value parse(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << text << errors;
    return value;
}

class StatisticsTest : public qxtest::EngineTest {
protected:
    // The calls that reached the statistics class, in order.
    std::vector<qx::JniCall> statisticsCalls() const {
        // The caller gets a copy, so a list taken earlier does not grow with later calls; ask
        // again after each event.
        std::vector<qx::JniCall> calls;
        for (const qx::JniCall& call : jniCalls()) {
            if (call.className == kStatistics) calls.push_back(call);
        }
        return calls;
    }
};

TEST_F(StatisticsTest, PaymentPayload) {
    PaymentEventData data;
    data.token = "tok-1";
    // The quotes and the backslash must be escaped in the JSON; getting the same name back after
    // parsing shows that they were.
    data.productName = R"(Pile of "gold" \ coins)";
    data.category = "coins";
    // No float is exactly 4.99: this one is about 4.98999977, so the check below widens the same
    // float instead of comparing with the double 4.99.
    data.price = 4.99f;
    data.sandbox = 1;
    const Json::Value payment = parse(CStatisticsNativeHelper_android::paymentJson(data));
    ASSERT_TRUE(payment.isObject());
    // The six keys are the ones checked below, so an extra key fails here even though no other
    // line would notice it.
    EXPECT_EQ(payment.size(), 6u);
    EXPECT_EQ(payment["token"].asString(), "tok-1");
    EXPECT_EQ(payment["productName"].asString(), data.productName);
    EXPECT_EQ(payment["category"].asString(), "coins");
    // The float as it is, widened: the Java side gets exactly what the record held.
    EXPECT_EQ(payment["price"].asDouble(), static_cast<double>(4.99f));
    // The test never sets a currency on the record, yet the payload must carry one.
    EXPECT_EQ(payment["currency"].asString(), "USD");
    // asInt() would also turn a JSON true into 1, so the type is checked first: the flag has to be
    // written as a number.
    ASSERT_TRUE(payment["sandbox"].isInt());
    EXPECT_EQ(payment["sandbox"].asInt(), 1);
}

TEST_F(StatisticsTest, LevelUpPayload) {
    const Json::Value levelUp =
        parse(CStatisticsNativeHelper_android::levelUpJson(12, {{"gems", 5}, {"coins", 2000}, {"black", -1}}));
    EXPECT_EQ(levelUp["level"].asInt(), 12);
    const Json::Value& currencies = levelUp["currencies"];
    ASSERT_TRUE(currencies.isArray());
    ASSERT_EQ(currencies.size(), 3u);
    // The currencies go in as gems, coins, black and are expected sorted by name, so the order of
    // the call does not matter.
    const std::vector<std::pair<std::string, int>> expected = {{"black", -1}, {"coins", 2000}, {"gems", 5}};
    for (Json::ArrayIndex i = 0; i < currencies.size(); ++i) {
        EXPECT_EQ(currencies[i]["name"].asString(), expected[i].first);
        EXPECT_EQ(currencies[i]["amount"].asInt(), expected[i].second);
    }

    // Without currencies the key stays, with null rather than an empty array. The isMember() check
    // is needed because reading a missing key of a const value gives null too.
    const Json::Value none = parse(CStatisticsNativeHelper_android::levelUpJson(3, {}));
    ASSERT_TRUE(none.isMember("currencies"));
    EXPECT_TRUE(none["currencies"].isNull());
}

TEST_F(StatisticsTest, EveryEventReachesItsJavaMethod) {
    auto* helper = new CStatisticsNativeHelper_android();
    CStatisticsManager manager(helper);
    // Constructing the manager with a helper also makes the manager that helper's protocol.
    EXPECT_EQ(helper->getProtocol(), &manager);

    PaymentEventData payment;
    payment.token = "t";
    // One event: the call, which runs twice, and the Java method, JNI signature and arguments it
    // must produce.
    struct Case {
        std::function<void()> call;
        const char* method;
        const char* signature;
        std::vector<qx::JniValue> args;
    };
    // Built by the same function the manager's event is compared with, so this test covers the
    // delivery; the content is covered by the payload tests.
    const std::string levelUp = CStatisticsNativeHelper_android::levelUpJson(8, {{"coins", 10}});
    const std::vector<Case> cases = {
        {[&] { manager.applicationDidFinishLaunching(); }, "nativeApplicationDidFinishLaunching", "()V", {}},
        {[&] { manager.onUserAuthorized("user-9"); },
         "nativeOnUserAuthorized",
         "(Ljava/lang/String;)V",
         {qx::JniValue("user-9")}},
        {[&] { manager.logPaymentEvent(payment); },
         "nativeLogPaymentEvent",
         "(Ljava/lang/String;)V",
         {qx::JniValue(CStatisticsNativeHelper_android::paymentJson(payment))}},
        {[&] {
             manager.logLevelUpEvent(8, {{"coins", 10}});
         },
         "nativeLogLevelUp",
         "(Ljava/lang/String;)V",
         {qx::JniValue(levelUp)}},
        {[&] { manager.logTutorialStartEvent(); }, "nativeLogTutorialStartEvent", "()V", {}},
        {[&] { manager.logTutorialEndedEvent(); }, "nativeLogTutorialEndedEvent", "()V", {}},
        {[&] { manager.logTutorialStepEvent(4); }, "nativeLogTutorialStepEvent", "(I)V", {qx::JniValue(4)}},
        {[&] { manager.logTutorialPassedEvent("spin"); },
         "nativeLogTutorialPassedEvent",
         "(Ljava/lang/String;)V",
         {qx::JniValue("spin")}},
        {[&] { manager.logSignUpInFacebookEvent(); }, "nativeLogSignUpInFacebookEvent", "()V", {}},
        {[&] { manager.logSignUpInNativePlatformEvent(); }, "nativeLogSignUpInNativePlatformEvent", "()V", {}},
        {[&] { manager.logInitialCheckoutEvent(); }, "nativeLogInitialCheckoutEvent", "()V", {}},
        {[&] { manager.logFacebookInviteFriendsEvent(); }, "nativeLogFacebookInviteFriendsEvent", "()V", {}},
        {[&] { manager.logInactiveUserBackEvent(); }, "nativeLogInactiveUserBackEvent", "()V", {}},
        {[&] { manager.logAppOpenEvent(); }, "nativeLogAppOpenEvent", "()V", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Both are fresh for each case. The flag is needed because an event without arguments
        // leaves the list empty, just as an event that never arrived does.
        std::vector<qx::JniValue> received;
        bool called = false;
        qx::JniHelper::registerStandIn(kStatistics, c.method, c.signature, [&](const std::vector<qx::JniValue>& args) {
            called = true;
            received = args;
            return qx::JniValue();
        });
        c.call();
        EXPECT_TRUE(called);
        EXPECT_EQ(received, c.args);
        qx::JniHelper::unregisterStandIn(kStatistics, c.method, c.signature);
        // Without the Java method the same call does nothing, and the game goes on.
        const size_t before = statisticsCalls().size();
        c.call();
        // A call that finds no method is still recorded, with found false. The assert also keeps
        // back() from being used on an empty list.
        ASSERT_EQ(statisticsCalls().size(), before + 1);
        EXPECT_FALSE(statisticsCalls().back().found);
    }
    // The id from the second case is still there after all the later events.
    EXPECT_EQ(manager.getUserId(), "user-9");
}

TEST_F(StatisticsTest, NothingIsCalledForAnEmptyTutorialNameOrWithoutAHelper) {
    CStatisticsManager manager(createStatisticsNativeHelper());
    manager.logTutorialPassedEvent("");
    // Calls to a missing Java method are recorded as well, so an empty list means that no call was
    // even tried.
    EXPECT_TRUE(statisticsCalls().empty());

    CStatisticsManager withoutHelper(nullptr);
    withoutHelper.logAppOpenEvent();
    withoutHelper.logPaymentEvent(PaymentEventData());
    // The id is stored whether or not there is a helper to pass it on to.
    withoutHelper.onUserAuthorized("kept");
    EXPECT_TRUE(statisticsCalls().empty());
    EXPECT_EQ(withoutHelper.getUserId(), "kept");
}

TEST_F(StatisticsTest, SharedManagerAndItsProtocolAnswers) {
    CStatisticsManager* shared = CStatisticsManager::sharedManager();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared, CStatisticsManager::shared());
    // The answers are read through the interface type, as a user of the protocol would get them.
    IStatisticsDataProtocol* protocol = shared;
    EXPECT_EQ(protocol->getSupportId(), "");
    EXPECT_EQ(protocol->getCurrentLevel(), 0);
    EXPECT_EQ(protocol->getCurrentHardValue(), 0);
    EXPECT_EQ(protocol->getCurrentSoftValue(), 0);
}

}  // namespace
