// Analytics events as the local game server receives them: the fields of each form, the theme and
// challenge context, escaping of outside text, order, a report raised off the game thread, a failed
// reply, and the social network's analytics in the Java half.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/NetFixture.h"
#include "net/TaskExecutor.h"
#include "stage/BaseStage.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

using qxtest::LocalGameServer;

namespace {

// Replies, counts and request lookups in this fixture all go by this path.
const char* const kEndpoint = "reportquorvexevent.php";
const char* const kFacebookManager = "com/kestrova/quorvex/utils/FacebookManager";

// Runs a test against the local server with a known reporting context. That context lives in
// globals and in the challenge manager, so SetUp saves the page state and the theme before
// resetting, and TearDown puts them back. A test raises reports, lets frames run until they arrive
// and reads their fields.
class AnalyticsTest : public nettest::NetTest {
protected:
    void SetUp() override {
        nettest::NetTest::SetUp();
        _pageState = g_nPageState;
        _theme = g_sCurrentTheme;
        resetContext();
        AnalyticX::bindToGameThread();
        ASSERT_TRUE(startServer());
        server.on(kEndpoint, LocalGameServer::Reply::json(R"({"status":"ok"})"));
    }

    void TearDown() override {
        // Reset first, restore second: the other way round, the saved page state would be
        // overwritten with 1.
        resetContext();
        g_nPageState = _pageState;
        g_sCurrentTheme = _theme;
        nettest::NetTest::TearDown();
    }

    // Page state 1 reports NO-THEME, so a test that sets nothing gets a plain context. The theme
    // name is left alone here and has to be set by a test that expects one.
    static void resetContext() {
        g_nPageState = 1;
        g_isInTournament = false;
        g_isInChallenge = false;
        AdventureModeChallengeManager::sharedManager()->clearActiveChallenge();
    }

    // Every event request the server got, once count of them arrived and the hub swept their tasks.
    std::vector<LocalGameServer::Request> waitForEvents(size_t count) {
        TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
        // The task count must fall to 0 too: a request counts as soon as the server has it, while
        // its reply still has to be handled on this side. The wait accepts more than count
        // requests, so that the exact check after it can report a surplus.
        EXPECT_TRUE(
            advanceUntil([&] { return server.requestCount(kEndpoint) >= count && executor->getTaskCount() == 0; }));
        std::vector<LocalGameServer::Request> requests = server.requestsTo(kEndpoint);
        EXPECT_EQ(requests.size(), count);
        return requests;
    }

    // Clears the server's record, so the next call counts from zero and a loop can use it once per
    // case. With nothing received it returns a blank request, so that front() is not called on an
    // empty vector and the test's own field checks fail instead.
    LocalGameServer::Request waitForEvent() {
        std::vector<LocalGameServer::Request> requests = waitForEvents(1);
        server.clearRequests();
        return requests.empty() ? LocalGameServer::Request() : requests.front();
    }

private:
    int _pageState = 0;
    std::string _theme;
};

TEST_F(AnalyticsTest, EachFormSendsItsTagOddsAndParameters) {
    struct Case {
        const char* name;
        std::function<void()> report;
        const char* tag;
        const char* odds;
        const char* field;  // the parameters field's name
        const char* value;  // and its value, as the server decodes it
    };
    // Builds a new dictionary per call. Its text holds &, = and a space, which have a meaning in
    // form data, so it arrives intact only if it was encoded.
    auto dictionary = [] {
        qx::Dictionary* d = qx::Dictionary::create();
        d->setObject(qx::String::create("a&b=c d"), "name");
        d->setObject(qx::Integer::create(3), "count");
        return d;
    };
    // In the ready texts the first = ends the field name and the rest is the value:
    // counts={"a":1,"b":"x=y"} arrives as the field counts, with the second = still inside its
    // value. The bare event, the empty dictionary and the null one arrive alike, as parameters
    // with {}.
    const std::vector<Case> cases = {
        {"bare", [] { AnalyticX::reportQXEvent("BARE_EVENT"); }, "BARE_EVENT", "NO_ODDS", "parameters", "{}"},
        {"ready text", [] { AnalyticX::reportQXEvent("READY", R"(counts={"a":1,"b":"x=y"})"); }, "READY", "NO_ODDS",
         "counts", R"({"a":1,"b":"x=y"})"},
        {"ready text with odds", [] { AnalyticX::reportQXEvent("ODDS", "odds-7", R"(parameters={"x":true})"); }, "ODDS",
         "odds-7", "parameters", R"({"x":true})"},
        {"empty dictionary", [] { AnalyticX::reportQXEvent("EMPTY", qx::Dictionary::create()); }, "EMPTY", "NO_ODDS",
         "parameters", "{}"},
        {"no dictionary", [] { AnalyticX::reportQXEvent("NONE", static_cast<qx::Dictionary*>(nullptr)); }, "NONE",
         "NO_ODDS", "parameters", "{}"},
        {"dictionary", [&] { AnalyticX::reportQXEvent("DICT", dictionary()); }, "DICT", "NO_ODDS", "parameters",
         R"({"name":"a&b=c d","count":3})"},
        {"named dictionary", [&] { AnalyticX::reportQXEvent("NAMED", "details", dictionary()); }, "NAMED", "NO_ODDS",
         "details", R"({"name":"a&b=c d","count":3})"},
        {"named dictionary with odds", [&] { AnalyticX::reportQXEvent("BOTH", "odds-1", "extra", dictionary()); },
         "BOTH", "odds-1", "extra", R"({"name":"a&b=c d","count":3})"},
    };
    const std::map<std::string, std::string> common = AppSettings::getDefaultServerParams();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.report();
        LocalGameServer::Request request = waitForEvent();
        EXPECT_EQ(request.field("eventTag"), c.tag);
        EXPECT_EQ(request.field("odds_id"), c.odds);
        EXPECT_EQ(request.fieldCount(c.field), 1u);
        EXPECT_EQ(request.field(c.field), c.value);
        EXPECT_EQ(request.field("theme"), "NO-THEME");
        EXPECT_EQ(request.field("challenge_id"), "NO-CHALLENGE");
        for (const auto& entry : common) {
            EXPECT_EQ(request.fieldCount(entry.first), 1u) << entry.first;
        }
        EXPECT_EQ(request.field("device_id"), common.at("device_id"));
        // The common fields, the four event keys and the parameters field: nothing else.
        EXPECT_EQ(request.fields.size(), common.size() + 5);
    }
}

TEST_F(AnalyticsTest, ThemeAndChallengeComeFromThePageAndThePlayMode) {
    struct Case {
        const char* name;
        int pageState;
        bool tournament;
        bool challengeFlag;
        bool activeChallenge;
        const char* theme;
        const char* challengeId;
    };
    // Pages 3, 5 and 6 send the theme, and the tournament suffix wins over the challenge one;
    // pages 1, 2, 4 and 7 send NO-THEME, on 4 and 7 even with a flag set. The suffix follows the
    // flags while the id follows the active challenge: page 6 has the suffix without an id, page 4
    // the id without a theme.
    const std::vector<Case> cases = {
        {"lobby keeps the last machine out", 1, false, false, false, "NO-THEME", "NO-CHALLENGE"},
        {"reel machine", 3, false, false, false, "casino", "NO-CHALLENGE"},
        {"tournament", 3, true, false, false, "casino-tournament", "NO-CHALLENGE"},
        {"tournament wins over challenge", 3, true, true, true, "casino-tournament", "uuid-77"},
        {"grid machine in a challenge", 5, false, true, true, "casino-challenge", "uuid-77"},
        {"video poker, challenge flag without a challenge", 6, false, true, false, "casino-challenge", "NO-CHALLENGE"},
        {"adventure map", 4, false, true, true, "NO-THEME", "uuid-77"},
        {"active challenge without the flag", 3, false, false, true, "casino", "NO-CHALLENGE"},
        {"screen transition", 7, true, false, false, "NO-THEME", "NO-CHALLENGE"},
        {"VIP lounge", 2, false, false, false, "NO-THEME", "NO-CHALLENGE"},
    };
    runScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A challenge opened for an earlier row would otherwise still be active in this one.
        AdventureModeChallengeManager::sharedManager()->clearActiveChallenge();
        if (c.activeChallenge) {
            ASSERT_TRUE(Tools::openChallenge(AdventureModeChallenge::create("uuid-77", "casino")));
        }
        // Set after the challenge is opened, so that the row's values are in force when the report
        // reads them, whatever the opening changed.
        g_sCurrentTheme = "casino";
        g_nPageState = c.pageState;
        g_isInTournament = c.tournament;
        g_isInChallenge = c.challengeFlag;
        AnalyticX::reportQXEvent("CONTEXT");
        LocalGameServer::Request request = waitForEvent();
        EXPECT_EQ(request.field("theme"), c.theme);
        EXPECT_EQ(request.fieldCount("theme"), 1u);
        EXPECT_EQ(request.field("challenge_id"), c.challengeId);
    }
}

TEST_F(AnalyticsTest, ErrorMessagesAreEscapedAsJson) {
    // The fourth text would close the JSON string and add a second member if it went in raw; the
    // member count of 1 below catches that. The last one mixes UTF-8 bytes with &, % and =, which
    // the form encoding must carry through.
    const std::vector<std::string> messages = {
        "plain",
        R"(a "quoted" word and a \ backslash)",
        "line one\nline two\ttab",
        R"(x"},"injected":"yes)",
        "",
        "caf\xc3\xa9 & 100% = done",
    };
    for (const std::string& message : messages) {
        SCOPED_TRACE(message);
        AnalyticX::reportError(message);
        LocalGameServer::Request request = waitForEvent();
        EXPECT_EQ(request.field("eventTag"), "ERROR");
        EXPECT_EQ(request.field("odds_id"), "NO_ODDS");
        // Parsed rather than compared as text, so that the decoded message counts and not the
        // choice of escapes.
        rapidjson::Document parameters;
        parameters.Parse(request.field("parameters").c_str());
        ASSERT_FALSE(parameters.HasParseError()) << request.field("parameters");
        ASSERT_TRUE(parameters.IsObject());
        EXPECT_EQ(parameters.MemberCount(), 1u);
        ASSERT_TRUE(parameters.HasMember("message") && parameters["message"].IsString());
        EXPECT_EQ(std::string(parameters["message"].GetString(), parameters["message"].GetStringLength()), message);
    }
}

TEST_F(AnalyticsTest, DictionaryTextsAreEscapedAsJson) {
    qx::Dictionary* parameters = qx::Dictionary::create();
    // In the raw literal \n is a backslash and an n, and both must come back as such, not as a
    // line break. The key holds a quote because keys need escaping as well.
    parameters->setObject(qx::String::create(R"(say "hi"\n})"), "text\"key");
    AnalyticX::reportQXEvent("ESCAPED", parameters);
    rapidjson::Document sent;
    sent.Parse(waitForEvent().field("parameters").c_str());
    ASSERT_TRUE(sent.IsObject());
    ASSERT_TRUE(sent.HasMember("text\"key"));
    EXPECT_STREQ(sent["text\"key"].GetString(), R"(say "hi"\n})");
}

TEST_F(AnalyticsTest, EventsReachTheServerInTheOrderRaised) {
    std::vector<std::string> tags;
    for (int i = 0; i < 12; ++i) tags.push_back("EVENT_" + std::to_string(i));
    // Raised without a frame in between, so nothing but the sending itself keeps them in order.
    for (const std::string& tag : tags) AnalyticX::reportQXEvent(tag);
    std::vector<LocalGameServer::Request> requests = waitForEvents(tags.size());
    ASSERT_EQ(requests.size(), tags.size());
    for (size_t i = 0; i < tags.size(); ++i) EXPECT_EQ(requests[i].field("eventTag"), tags[i]);
}

TEST_F(AnalyticsTest, AReportFromAnotherThreadReadsItsContextOnTheGameThread) {
    g_sCurrentTheme = "casino";
    g_nPageState = 1;
    // Joined before the page changes, so the report is surely raised while the page is 1; had the
    // context been read then, the theme would be NO-THEME.
    std::thread javaThread([] { AnalyticX::reportError("scramble failed"); });
    javaThread.join();
    // Nothing is read on the raising thread: the machine opened afterwards is the context.
    g_nPageState = 3;
    g_isInTournament = true;
    LocalGameServer::Request request = waitForEvent();
    EXPECT_EQ(request.field("eventTag"), "ERROR");
    EXPECT_EQ(request.field("theme"), "casino-tournament");
    EXPECT_EQ(request.field("parameters"), R"({"message":"scramble failed"})");
    // The game thread's own reports still go at once, reading the context of the moment they are raised.
    AnalyticX::reportQXEvent("AFTER");
    // Changed after the report is raised but before its request is awaited: the theme already read
    // must not follow.
    g_nPageState = 1;
    EXPECT_EQ(waitForEvent().field("theme"), "casino-tournament");
}

TEST_F(AnalyticsTest, AFailedReplyIsLoggedAndNothingIsRetried) {
    server.on(kEndpoint, LocalGameServer::Reply::json("oops", 500));
    AnalyticX::reportQXEvent("FAILS");
    // Unlike waitForEvent, this keeps the server's record, so the count after the extra frames
    // still includes the first request and a retry would make it 2.
    waitForEvents(1);
    EXPECT_TRUE(logged("TaskManager::responseSendAnalytic - Analytic event error"));
    runFrames(30);
    EXPECT_EQ(server.requestCount(kEndpoint), 1u);
}

TEST_F(AnalyticsTest, SocialNetworkAnalyticsReachTheJavaHalf) {
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* method;
        const char* signature;
        std::vector<qx::JniValue> args;
        const char* missingLog;
    };
    // The JNI signature tells the two reportEventFB forms apart: two strings with parameters, one
    // without.
    const char* const two = "(Ljava/lang/String;Ljava/lang/String;)V";
    const char* const one = "(Ljava/lang/String;)V";
    const std::vector<Case> cases = {
        {"event with parameters",
         [] { AnalyticX::reportEventFB("SESSION_START", R"({"level":4})"); },
         "reportEventFB",
         two,
         {qx::JniValue("SESSION_START"), qx::JniValue(R"({"level":4})")},
         "AnalyticX - reportEventFB method not found !"},
        {"bare event",
         [] { AnalyticX::reportEventFB("OUT_OF_COINS"); },
         "reportEventFB",
         one,
         {qx::JniValue("OUT_OF_COINS")},
         "AnalyticX - reportEventFB method not found !"},
        {"purchase",
         [] { AnalyticX::reportPurchaseFB("4.99", "USD"); },
         "reportPurchaseFB",
         two,
         {qx::JniValue("4.99"), qx::JniValue("USD")},
         "AnalyticX - reportPurchaseFB method not found !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Missing: logged, nothing else happens.
        const size_t before = logCount(c.missingLog);
        c.call();
        // Checked as an increase, because two of the cases expect the same log text.
        EXPECT_EQ(logCount(c.missingLog), before + 1);

        std::vector<qx::JniValue> received;
        qx::JniHelper::registerStandIn(kFacebookManager, c.method, c.signature,
                                       [&received](const std::vector<qx::JniValue>& args) {
                                           received = args;
                                           return qx::JniValue();
                                       });
        c.call();
        EXPECT_EQ(received, c.args);
        EXPECT_EQ(logCount(c.missingLog), before + 1);
        qx::JniHelper::unregisterStandIn(kFacebookManager, c.method, c.signature);
    }
    // None of these goes to the game server.
    runFrames(5);
    EXPECT_EQ(server.requestCount(kEndpoint), 0u);
}

}  // namespace
