// The Valentine collection's odds service: the compiled-in odds and win factor, the one-in-N draw through the
// random source, a table of replies against what they leave (missing and null members, wrong types, texts,
// negative factors, failed transfers keep or restore the values and log), the reward held within the int
// range, and one round trip with the local game server.

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "events/ValentineStageManagerService.h"
#include "net/TaskManager.h"
#include "support/GameTest.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using Odds = std::map<std::string, int>;
using Service = ValentineStageManagerService;

// Asks the service for its own item names and odds, so rows that expect a fall back to defaults
// follow any retuning. The numbers themselves are pinned as literals in
// StartsWithTheCompiledInOddsAndFactor.
Odds defaultOdds() {
    Odds odds;
    for (int n = 1; n <= Service::kItemCount; ++n) odds[Service::itemName(n)] = Service::defaultOddsForItem(n);
    return odds;
}

class ValentineOddsServiceTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        service = Service::create();
        ASSERT_NE(service, nullptr);
        // The test holds its own reference for its whole length, since one test clears the
        // autorelease pool midway. TearDown gives it back.
        service->retain();
    }
    // The scripted draws are static state of RandomSource, so they are cleared here or the next
    // test would inherit them.
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        service->release();
        server.stop();
        TaskManager::purgeTaskManager();
        qxtest::GameTest::TearDown();
    }
    // Hands the reply straight to the handler, without network or notification, so its effect can
    // be checked on the very next line.
    void answer(const std::string& body, int status = 200) {
        service->responsePollServer(HttpResponse::create(status, body, Service::kReplyTag));
    }
    // The size check together with a lookup of each expected item makes this an exact comparison:
    // an entry left over from earlier odds fails the count even when the expected items are all
    // right.
    void expectOdds(const Odds& expected) const {
        ASSERT_NE(service->getOddsDictionary(), nullptr);
        EXPECT_EQ(service->getOddsDictionary()->count(), expected.size());
        for (const auto& [item, n] : expected) {
            // No expected table holds -7, so a lookup that returns true without writing its result
            // still fails the comparison.
            int odds = -7;
            EXPECT_TRUE(service->getOddsForItem(item, odds)) << item;
            EXPECT_EQ(odds, n) << item;
        }
    }

    Service* service = nullptr;
    // Started only by the round trip test; TearDown stops it after every test, started or not.
    qxtest::LocalGameServer server;
};

TEST_F(ValentineOddsServiceTest, StartsWithTheCompiledInOddsAndFactor) {
    // Written out rather than taken from defaultOdds(), which would change along with the service
    // and hide a changed value.
    const Odds expected = {{"valentineCollectionItem01", 40},  {"valentineCollectionItem02", 50},
                           {"valentineCollectionItem03", 100}, {"valentineCollectionItem04", 100},
                           {"valentineCollectionItem05", 150}, {"valentineCollectionItem06", 200},
                           {"valentineCollectionItem07", 200}, {"valentineCollectionItem08", 200},
                           {"valentineCollectionItem09", 200}, {"valentineCollectionItem10", 100}};
    expectOdds(expected);
    EXPECT_EQ(service->getWinFactor(), 10000);
    // loadDefaults gives them back after any change.
    answer(R"({"winFactor":7,"oddsDictionary":{"x":1}})");
    // The reply above left a single entry, "x", and the factor 7. Loading the defaults has to
    // remove "x" as well as bring back the ten items, or the count in expectOdds would be 11.
    service->loadDefaults();
    expectOdds(expected);
    EXPECT_EQ(service->getWinFactor(), 10000);
}

TEST_F(ValentineOddsServiceTest, AnItemIsWonWhenTheDrawIsAMultipleOfItsOdds) {
    // The odds at the edges: with 0 only the draw 0 wins. With -1 the draw 4294967295 wins and 40
    // does not, which is what -1 gives as an unsigned 32-bit divisor: 4294967295 % 4294967295 is
    // 0, while 40 % 4294967295 is 40. The text "7" works as the number, so 14 wins and 15 does
    // not.
    answer(R"({"oddsDictionary":{"valentineCollectionItem01":40,"zero":0,"negative":-1,"text":"7"}})");
    struct DrawCase {
        const char* item;
        uint32_t draw;
        bool won;
    };
    const std::vector<DrawCase> cases = {
        {"valentineCollectionItem01", 0, true},
        {"valentineCollectionItem01", 80, true},
        {"valentineCollectionItem01", 81, false},
        {"valentineCollectionItem01", 39, false},
        {"zero", 0, true},
        {"zero", 1, false},
        {"negative", 4294967295u, true},
        {"negative", 40, false},
        {"text", 14, true},
        {"text", 15, false},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.draw));
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_EQ(service->shouldWinItem(c.item), c.won);
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 1u) << "one draw per spin";
    }
    // An item the odds do not name is never won and draws nothing.
    RandomSource::setScriptedSequence({0});
    // The scripted 0 is a multiple of any odds and would win for a named item, so the loss can
    // only come from the missing name. Item 02 has compiled-in odds, but the reply above replaced
    // the whole table.
    EXPECT_FALSE(service->shouldWinItem("valentineCollectionItem02"));
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 0u);
}

// A row ends in one of three ways. Usable members replace their values; an unreadable body or a
// bad factor keeps the earlier ones (500 and previous); a failed status or malformed odds bring
// back the compiled-in factor and odds together, even when the same reply carries a good factor,
// as with winFactor 3 beside an odds array.
TEST_F(ValentineOddsServiceTest, RepliesReplaceWhatTheyCarryAndKeepOrRestoreTheRest) {
    // Must match the odds in the reply that opens each round of the loop below, where item 02
    // comes as the text "8".
    const Odds previous = {{"valentineCollectionItem01", 7}, {"valentineCollectionItem02", 8}};
    struct ReplyCase {
        const char* name;
        std::string body;
        int status;
        int factor;
        Odds odds;
        const char* logLine;  // "" when nothing particular is logged
    };
    // A null member counts as absent and keeps the old value, while an empty odds object is a real
    // value and empties the table. Texts are read up to the first character that is no digit,
    // after blanks and a sign: "  +12abc" gives 12, " 5x" gives 5 and "abc" gives 0.
    const std::vector<ReplyCase> cases = {
        {"only the factor", R"({"winFactor":2500})", 200, 2500, previous, ""},
        {"the factor as a text", R"({"winFactor":"2500"})", 200, 2500, previous, ""},
        {"a text read for its digits", R"({"winFactor":"  +12abc"})", 200, 12, previous, ""},
        {"a text without digits", R"({"winFactor":"abc"})", 200, 0, previous, ""},
        {"a negative factor", R"({"winFactor":-5})", 200, 500, previous, "winFactor -5 is below 0"},
        {"a negative factor as a text", R"({"winFactor":"-5"})", 200, 500, previous, "winFactor -5 is below 0"},
        {"a fractional factor", R"({"winFactor":2.5})", 200, 500, previous, "winFactor is no whole number"},
        {"a factor past the int range", R"({"winFactor":9999999999})", 200, 500, previous,
         "winFactor is no whole number"},
        {"a flag as the factor", R"({"winFactor":true})", 200, 500, previous, "winFactor is no whole number"},
        {"an object as the factor", R"({"winFactor":{}})", 200, 500, previous, "winFactor is no whole number"},
        {"null members", R"({"winFactor":null,"oddsDictionary":null})", 200, 500, previous, ""},
        {"no members", R"({})", 200, 500, previous, ""},
        {"an empty odds object", R"({"oddsDictionary":{}})", 200, 500, {}, ""},
        {"odds for some items",
         R"({"oddsDictionary":{"valentineCollectionItem03":"60","other":3}})",
         200,
         500,
         {{"valentineCollectionItem03", 60}, {"other", 3}},
         ""},
        {"both members",
         R"({"winFactor":"9","oddsDictionary":{"valentineCollectionItem01":" 5x"}})",
         200,
         9,
         {{"valentineCollectionItem01", 5}},
         ""},
        {"odds that are no object", R"({"winFactor":3,"oddsDictionary":[1,2]})", 200, 10000, defaultOdds(),
         "JSON Value Exception in: "},
        {"a fractional odds value", R"({"oddsDictionary":{"valentineCollectionItem01":1.5}})", 200, 10000,
         defaultOdds(), "JSON Value Exception in: "},
        {"an odds value that is an array", R"({"oddsDictionary":{"valentineCollectionItem01":[40]}})", 200, 10000,
         defaultOdds(), "JSON Value Exception in: "},
        {"a failed request", R"({"winFactor":1})", 500, 10000, defaultOdds(),
         "ValentineStageManagerService::responsePollFriendData - Error"},
        {"a body that is no JSON", R"({"winFactor":)", 200, 500, previous, "responsePollFriendData - Parse Error"},
        {"a top level that is an array", R"([{"winFactor":1}])", 200, 500, previous,
         "responsePollFriendData - Parse Error"},
        {"an empty body", "", 200, 500, previous, "responsePollFriendData - Parse Error"},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from the same known state, because the row before may have left the
        // defaults or an empty table.
        answer(R"({"winFactor":500,"oddsDictionary":{"valentineCollectionItem01":7,"valentineCollectionItem02":"8"}})");
        ASSERT_EQ(service->getWinFactor(), 500);
        // Several rows expect the same log text and the log keeps growing, so only a rise in the
        // count shows that this row wrote it.
        const size_t before = logCount(c.logLine);
        answer(c.body, c.status);
        EXPECT_EQ(service->getWinFactor(), c.factor);
        expectOdds(c.odds);
        if (*c.logLine) {
            EXPECT_GT(logCount(c.logLine), before) << c.logLine;
        }
    }
}

TEST_F(ValentineOddsServiceTest, TheRewardIsTheFactorTimesTheLevelHeldWithinTheIntRange) {
    struct WinCase {
        std::string factor;
        int level;
        int win;
    };
    // 100000 x 30000 is 3,000,000,000 and is held at 2,147,483,647. The last row's product, about
    // 4.6e18, still fits a signed 64-bit integer, so a 64-bit product can be compared with the
    // limit before narrowing.
    const std::vector<WinCase> cases = {
        {"10000", 20, 200000},
        {"0", 50, 0},
        {"2147483647", 1, INT_MAX},
        {"100000", 30000, INT_MAX},  // 3,000,000,000 does not fit an int
        {"2147483647", 2147483647, INT_MAX},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE(c.factor + " x " + std::to_string(c.level));
        answer(R"({"winFactor":)" + c.factor + "}");
        // Set after the reply has been handled, so the reward must use the level at the time of
        // getWin, not the one at the time of the reply.
        g_nLevel = c.level;
        EXPECT_EQ(service->getWin(), c.win);
    }
}

// Each service listens for the reply tag on its own, so one post must change both live ones. A
// destroyed service still registered would be called through a dangling pointer.
TEST_F(ValentineOddsServiceTest, TheReplyNotificationReachesEveryLiveServiceAndNoReleasedOne) {
    Service* other = Service::create();
    ASSERT_NE(other, nullptr);
    other->retain();
    Service* gone = Service::create();
    ASSERT_NE(gone, nullptr);
    gone->retain();
    gone->release();
    qx::AutoreleasePool::getInstance()->clear();  // the last reference of the released one goes
    const std::string body = R"({"winFactor":77})";
    qx::NotificationCenter::getInstance()->postNotification(Service::kReplyTag,
                                                            HttpResponse::create(200, body, Service::kReplyTag));
    EXPECT_EQ(service->getWinFactor(), 77);
    EXPECT_EQ(other->getWinFactor(), 77);
    other->release();
    // With the pool already cleared, the release above drops the last reference to the second
    // service, and its observer goes with it. Only the fixture's own is left.
    EXPECT_EQ(qx::NotificationCenter::getInstance()->getObserverCount(Service::kReplyTag), 1);
}

TEST_F(ValentineOddsServiceTest, APollTravelsToTheServerAndItsReplyComesBackAsTheNotification) {
    ASSERT_TRUE(server.start());
    g_baseApiUrl = server.baseUrl();
    server.on(Service::kEndpoint, qxtest::LocalGameServer::Reply::json(
                                      R"({"winFactor":"300","oddsDictionary":{"valentineCollectionItem01":2}})"));
    service->pollServer();
    // The reply arrives from outside the test's thread of control, so frames are advanced until it
    // is handed over. The factor starts at 10000, so 300 can only come from this reply.
    ASSERT_TRUE(qxtest::advanceUntilHandedOver([&] { return service->getWinFactor() == 300; }, [this] { advance(); }));
    expectOdds({{"valentineCollectionItem01", 2}});
    const auto requests = server.requestsTo(Service::kEndpoint);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("deviceid"), Tools::getIMEI());
    for (const auto& [key, value] : AppSettings::getDefaultServerParams()) {
        if (key != "deviceid") {
            EXPECT_EQ(requests[0].field(key), value) << key;
        }
    }

    // The server failing brings the compiled-in values back.
    server.on(Service::kEndpoint, qxtest::LocalGameServer::Reply::json("down", 500));
    service->pollServer();
    // The first reply left 300, so the wait can end only once the failed request has restored
    // 10000.
    ASSERT_TRUE(
        qxtest::advanceUntilHandedOver([&] { return service->getWinFactor() == 10000; }, [this] { advance(); }));
    expectOdds(defaultOdds());
}

}  // namespace
