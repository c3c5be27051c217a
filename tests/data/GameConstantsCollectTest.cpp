// The store and value tables, the hourly collect (value, interval, server override, countdown and its
// sound), promotion items, and the featured machines with their file and validation. Server replies are
// replayed as canned replies; one round trip of each request runs against the local game server.

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/InstallDataHooks.h"
#include "base/WallClock.h"
#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "data/GameConstantsTable.h"
#include "data/HttpResponse.h"
#include "net/NetFixture.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/Tools.h"

namespace {

// The countdown cases count effects by comparing the recorded path with this text, so it has to
// match the path the game plays letter for letter.
const char* const kCollectSound = "Sound/AllSound/buycoins.mp3";

// Replies can reach GameConstants in two ways here: the reply helpers pass a canned one straight
// to its handler, while a few cases go through the local server. The first keeps the large reply
// tables free of network timing.
class CollectTest : public nettest::NetTestWithoutApp {
protected:
    void SetUp() override {
        NetTestWithoutApp::SetUp();
        // What the application fills when it is made: the collect's requests, sound and turbo event reach
        // the folders above the player data through these.
        installDataHooks();
        // A fresh instance per case: its countdown must run on this case's scheduler.
        GameConstants::releaseGameConstants();
        // Player data and the countdown are global, so both are put back to a known start. The
        // collect cases count on 7200 seconds as the plain interval.
        qxtest::startAsNewPlayer();
        g_nBonusTimeSec = 7200;
    }

    void TearDown() override {
        // Released before the base class tears down, because the instance's countdown is tied to
        // the scheduler of this case.
        GameConstants::releaseGameConstants();
        g_nBonusTimeSec = 7200;
        NetTestWithoutApp::TearDown();
    }

    GameConstants* constants() { return GameConstants::sharedGameConstants(); }

    // Builds the response that the network would deliver and calls the handler directly, so the
    // effect is visible as soon as this returns. The RefPtr holds the response for the length of
    // the call.
    void replyCollect(int status, const std::string& body) {
        qx::RefPtr<HttpResponse> reply(HttpResponse::create(status, body, "POLL_SERVER_FOR_COLLECT_INFO"));
        constants()->responsePollServerForCollectInfo(reply.get());
    }

    void replyFeatured(int status, const std::string& body) {
        qx::RefPtr<HttpResponse> reply(HttpResponse::create(status, body, "POLL_SERVER_FOR_FEATURED_MACHINES"));
        constants()->responsePollServerForFeaturedMachines(reply.get());
    }

    // The count covers the whole case and is never reset, so the cases compare running totals.
    // Other effects and other kinds of audio event are left out.
    size_t collectSoundsPlayed() const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.kind == qx::AudioEventKind::PLAY_EFFECT && event.path == kCollectSound) ++count;
        }
        return count;
    }

    // The lobby banner of a machine, as the banner downloader leaves it on the device.
    void putBanner(const std::string& tag) {
        const std::string path = Tools::getAssetsPathByBanner(tag);
        // Confirms that the path starts with the writable folder before its length is cut off. A
        // failed ASSERT in a helper returns only from the helper, so the case itself would go on
        // without the banner.
        ASSERT_EQ(path.compare(0, writablePath().size(), writablePath()), 0) << path;
        writeFile(path.substr(writablePath().size()), "png");
    }
};

TEST_F(CollectTest, StoreAndValueTablesHoldTheirEntries) {
    GameConstants* c = constants();
    const std::vector<int64_t> storeCoins = {500000, 250000, 100000, 25000, 5000};
    for (size_t i = 0; i < storeCoins.size(); ++i) EXPECT_EQ(c->returnStoreCoins(int(i)), storeCoins[i]) << i;
    const std::vector<int> gemCoins = {10, 40, 200, 500};
    const std::vector<std::string> gemIds = {"gempack15", "gempack14", "gempack10", "gempack6"};
    for (size_t i = 0; i < gemCoins.size(); ++i) {
        EXPECT_EQ(c->returnGemCoins(int(i)), gemCoins[i]) << i;
        EXPECT_EQ(c->returnGemPackIdentifier(int(i)), gemIds[i]) << i;
    }
    const std::vector<int> diamonds = {1200, 300, 40};
    for (size_t i = 0; i < diamonds.size(); ++i) EXPECT_EQ(c->returnBlackDiamondPackAmounts(int(i)), diamonds[i]);
    // The two -1 entries at index 8 and 9 belong to the table. They differ from the 0 that an
    // index past the end gives, so a caller can't treat the two alike.
    const std::vector<int> bonus = {10, 15, 20, 25, 40, 50, 200, 60, -1, -1};
    for (size_t i = 0; i < bonus.size(); ++i) EXPECT_EQ(c->returnBonusValue(int(i)), bonus[i]) << i;
    const std::vector<int> mystery = {50000, 20000, 30000, 100000};
    for (size_t i = 0; i < mystery.size(); ++i) EXPECT_EQ(c->returnMysteryValue(int(i)), mystery[i]) << i;

    EXPECT_EQ(kStoreCoinsCount, storeCoins.size());
    EXPECT_EQ(kBonusValueCount, bonus.size());
}

TEST_F(CollectTest, AnIndexOutsideATableAnswersTheNeutralValueAndLogs) {
    GameConstants* c = constants();
    // Index 5 is the first one past a table of five, so this catches a bound that is off by one;
    // -1 covers the lower end. INT_MAX further down does the same for the largest index a caller
    // can pass.
    EXPECT_EQ(c->returnStoreCoins(5), 0);
    EXPECT_EQ(c->returnStoreCoins(-1), 0);
    EXPECT_EQ(c->returnGemCoins(4), 0);
    EXPECT_EQ(c->returnGemPackIdentifier(4), "");
    EXPECT_EQ(c->returnBlackDiamondPackAmounts(3), 0);
    EXPECT_EQ(c->returnBonusValue(10), 0);
    EXPECT_EQ(c->returnMysteryValue(INT_MAX), 0);
    EXPECT_TRUE(logged("GameConstants::returnStoreCoins - index 5 outside 0..4"));
}

TEST_F(CollectTest, CollectValuesFollowTheLevel) {
    // The value grows by 20 coins a level from 480, and the VIP value is twice that: level 100
    // gives 480 + 100 x 20 = 2480, and 4960 for VIP.
    const struct { int level, coins, vipCoins; } cases[] = {{0, 480, 960}, {1, 500, 1000}, {100, 2480, 4960}};
    for (const auto& row : cases) {
        g_nLevel = row.level;
        EXPECT_EQ(constants()->returnBonusCollectionValue(), row.coins) << row.level;
        EXPECT_EQ(constants()->returnBonusCollectionVIPValue(), row.vipCoins) << row.level;
    }
}

TEST_F(CollectTest, AnEventMultiplierScalesTheIntervalAndAnUnusableOneIsIgnored) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The product is cut and not rounded: 7199 x 1.25 = 8998.75 gives 8998. Zero, negative, NaN
    // and infinite multipliers leave the interval alone. A huge but finite one is still applied
    // and stops at INT_MAX, because converting an out-of-range double to int is undefined.
    const struct {
        int interval;
        double multiplier;
        int expected;
    } cases[] = {{7200, 0.5, 3600},  {7199, 1.25, 8998}, {7200, 1.0, 7200}, {7200, 0.0, 7200},
                 {7200, -2.0, 7200}, {7200, nan, 7200},  {7200, inf, 7200}, {7200, 1e12, INT_MAX}};
    for (const auto& row : cases) {
        EXPECT_EQ(GameConstants::scaleCollectInterval(row.interval, row.multiplier), row.expected)
            << row.interval << " x " << row.multiplier;
    }
}

TEST_F(CollectTest, ARunningTurboCollectEventScalesTheIntervalAfterACollect) {
    SpecialTimedEventManager* events = SpecialTimedEventManager::sharedManager();
    // The event manager is shared by the whole process, so events are cleared here and again at
    // the end. One left behind would scale the interval in other cases.
    events->removeAllEvents();
    GameConstants* c = constants();
    EXPECT_EQ(c->returnBonusInitSec(), 7200) << "no event: the interval as it is";

    // Events of other kinds, and a turbo-collect event that is over, leave it alone.
    const std::time_t now = qx::WallClock::now();
    // Both events carry a multiplier that would show if it were used: 2.0 would give 14400 seconds
    // and the expired 0.25 would give 1800.
    events->addEvent(SpecialTimedEvent::create("Double XP", "", now + 3600, {1}, EVENT_TYPE_DOUBLE_XP, 2.0));
    events->addEvent(SpecialTimedEvent::create("Over", "", now - 1, {1}, EVENT_TYPE_TURBO_COLLECT, 0.25));
    EXPECT_EQ(c->returnBonusInitSec(), 7200);

    events->addEvent(SpecialTimedEvent::create("Turbo collect", "", now + 600, {1}, EVENT_TYPE_TURBO_COLLECT, 0.5));
    EXPECT_EQ(c->returnBonusInitSec(), 3600);
    // Changes the base interval to 7199 so that the next event, with 1.25, has a fraction to cut
    // off.
    replyCollect(200, R"({"isturbo": true, "collecttime": 7199})");
    events->removeAllEvents();
    events->addEvent(SpecialTimedEvent::create("Turbo collect", "", now + 600, {1}, EVENT_TYPE_TURBO_COLLECT, 1.25));
    EXPECT_EQ(c->returnBonusInitSec(), 8998) << "the server's interval, scaled and truncated";
    // Scaling is worked out on each request and never written back. If it were, the multiplier
    // would be applied again at the next collect.
    EXPECT_EQ(c->getCollectInterval(), 7199) << "the interval itself stays";

    // The event ends on the game's calendar: the next collect waits the plain interval again.
    qx::WallClock::advance(601);
    EXPECT_EQ(c->returnBonusInitSec(), 7199);
    events->removeAllEvents();
}

// The flag decides first. Unless isturbo is the JSON boolean true, the time in the reply is
// ignored, even a good one; 1 and "true" don't count.
TEST_F(CollectTest, TheCollectReplySetsIntervalAndTurboByItsTable) {
    // With the flag on, the time may be a whole number or a string that starts with one, so "2400
    // s" gives 2400. The smallest value taken is 1800. A smaller, fractional, missing or too large
    // one falls back to 7200, yet turbo stays on.
    const struct {
        int status;
        const char* body;
        int interval;
        bool turbo;
    } cases[] = {
        {500, R"({"isturbo": true, "collecttime": 3600})", 7200, false},
        {200, "not json", 7200, false},
        {200, "", 7200, false},
        {200, R"([true, 3600])", 7200, false},
        {200, R"({"collecttime": 3600})", 7200, false},
        {200, R"({"isturbo": false, "collecttime": 3600})", 7200, false},
        {200, R"({"isturbo": 1, "collecttime": 3600})", 7200, false},
        {200, R"({"isturbo": "true", "collecttime": 3600})", 7200, false},
        {200, R"({"isturbo": true, "collecttime": 3600})", 3600, true},
        {200, R"({"isturbo": true, "collecttime": 1800})", 1800, true},
        {200, R"({"isturbo": true, "collecttime": "3600"})", 3600, true},
        {200, R"({"isturbo": true, "collecttime": "2400 s"})", 2400, true},
        {200, R"({"isturbo": true, "collecttime": 1799})", 7200, true},
        {200, R"({"isturbo": true, "collecttime": "900"})", 7200, true},
        {200, R"({"isturbo": true, "collecttime": "soon"})", 7200, true},
        {200, R"({"isturbo": true, "collecttime": 0})", 7200, true},
        {200, R"({"isturbo": true, "collecttime": -3600})", 7200, true},
        {200, R"({"isturbo": true, "collecttime": 3600.5})", 7200, true},
        {200, R"({"isturbo": true, "collecttime": null})", 7200, true},
        {200, R"({"isturbo": true})", 7200, true},
        {200, R"({"isturbo": true, "collecttime": 99999999999})", 7200, true},
        {200, R"({"isturbo": true, "collecttime": "99999999999999999999999"})", 7200, true},
    };
    GameConstants* c = constants();
    for (const auto& row : cases) {
        // Each case starts from a turbo state the reply must overwrite.
        replyCollect(200, R"({"isturbo": true, "collecttime": 2000})");
        ASSERT_EQ(c->getCollectInterval(), 2000);
        // The previous reply set 2000 seconds, so an expected 7200 means that the interval was
        // actively reset. That applies to failures too: a status of 500 ends a running turbo
        // state.
        replyCollect(row.status, row.body);
        EXPECT_EQ(c->getCollectInterval(), row.interval) << row.status << " " << row.body;
        EXPECT_EQ(c->isTurboCollectEnabledOnServer(), row.turbo) << row.status << " " << row.body;
        // No event is running in this case, so the wait after a collect has to equal the interval
        // itself.
        EXPECT_EQ(c->returnBonusInitSec(), row.interval) << row.body;
    }
    EXPECT_TRUE(logged("GameConstants::pollServerResponse - Parse Error"));
    // The logged line ends with the body and the status, which makes a refused reply traceable to
    // what the server sent.
    EXPECT_TRUE(
        logged(std::string("GameConstants::pollServerResponse - ") + R"({"isturbo": true, "collecttime": 3600}: 500)"));
}

TEST_F(CollectTest, TheCollectRequestQuotesTheDeviceIdAndItsReplyArrivesLater) {
    // A device id is outside input: quoted by the writer, any text stays one string member.
    for (const std::string& id : {std::string("123"), std::string(R"(12"3},"x":{)"), std::string("")}) {
        const std::string text = GameConstants::collectInfoParameters(id);
        const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(parsed.is_object()) << text;
        // The second id contains a quote and braces. Pasted in without escaping it would end the
        // string and add a member "x", so a size of one shows that it stayed inside the value.
        EXPECT_EQ(parsed.size(), 1u) << text;
        EXPECT_EQ(parsed.value("deviceid", std::string("?")), id) << text;
    }
    EXPECT_EQ(GameConstants::collectInfoParameters("123"), R"({"deviceid":"123"})");

    ASSERT_TRUE(startServer());
    // The reply is registered before the poll is sent. Its time is a string, which takes the same
    // path as the string rows of the reply table.
    server.on("getcollectinfo.php", qxtest::LocalGameServer::Reply::json(R"({"isturbo":true,"collecttime":"3000"})"));
    GameConstants* c = constants();
    c->pollServerForCollectInfo();
    EXPECT_EQ(c->getCollectInterval(), 7200) << "nothing changes before the reply";
    // The reply is handled while the game loop runs, so the case advances it until the new
    // interval appears. The check just above runs before any advance and must still see the
    // default.
    ASSERT_TRUE(advanceUntil([c] { return c->getCollectInterval() == 3000; }));
    EXPECT_TRUE(c->isTurboCollectEnabledOnServer());

    const auto requests = server.requestsTo("getcollectinfo.php");
    ASSERT_EQ(requests.size(), 1u);
    // Counts the fields as well as reading them, since a parameter sent twice would still read
    // correctly. The default server parameters below must come along exactly once too.
    EXPECT_EQ(requests[0].fieldCount("parameters"), 1u);
    EXPECT_EQ(requests[0].field("parameters"), GameConstants::collectInfoParameters(Tools::getIMEI()));
    for (const auto& field : AppSettings::getDefaultServerParams()) {
        EXPECT_EQ(requests[0].fieldCount(field.first), 1u) << field.first;
    }
}

TEST_F(CollectTest, TheCountdownTicksEverySecondAndPlaysTheCollectSoundOncePerZero) {
    GameConstants* c = constants();
    // The countdown must not depend on the node being in a scene, so this first makes sure that it
    // isn't; the ticks below then prove the point.
    ASSERT_FALSE(c->isRunning()) << "the countdown must run outside any scene";
    g_nBonusTimeSec = 3;
    // The half second puts the later checks midway between two ticks, so small timing differences
    // can't change the result. After 2.5 seconds two ticks have passed and 3 has become 1.
    advanceSeconds(0.5);
    EXPECT_EQ(g_nBonusTimeSec, 3) << "first tick one second after start";
    advanceSeconds(2.0);
    EXPECT_EQ(g_nBonusTimeSec, 1);
    EXPECT_EQ(collectSoundsPlayed(), 0u);
    advanceSeconds(1.0);
    EXPECT_EQ(g_nBonusTimeSec, 0);
    EXPECT_EQ(collectSoundsPlayed(), 1u);
    EXPECT_TRUE(c->getIsCollectSoundPlayed());

    advanceSeconds(3.0);
    EXPECT_EQ(g_nBonusTimeSec, -3) << "goes on below zero until someone sets it";
    // One more tick brings the countdown to zero a second time. The played flag is still set from
    // the first, so the number of sounds must stay at one.
    g_nBonusTimeSec = 1;
    advanceSeconds(1.0);
    EXPECT_EQ(collectSoundsPlayed(), 1u) << "not again before the lobby clears the flag";

    // Clearing the flag is what allows the next sound; setting the countdown again isn't enough.
    c->setIsCollectSoundPlayed(false);
    g_nBonusTimeSec = 1;
    advanceSeconds(1.0);
    EXPECT_EQ(collectSoundsPlayed(), 2u);

    c->stopBonusTimer();
    // Two seconds after the stop the value is 8, so the ticks went on. Code that calls
    // stopBonusTimer can't count on the value standing still.
    g_nBonusTimeSec = 10;
    advanceSeconds(2.0);
    EXPECT_EQ(g_nBonusTimeSec, 8) << "stopping only logs: the countdown is shared";
}

TEST_F(CollectTest, TheCurrentTurboFlagStartsFromTheStoreAndPromoItemsKeepTheLastAmount) {
    // The stored flag is read when the instance is made, so it has to be set before the release.
    // The instance from SetUp's case would not pick it up through the next call.
    AppSettings::setIsCollectTurbo(true);
    GameConstants::releaseGameConstants();
    GameConstants* c = constants();
    EXPECT_TRUE(c->isCurrentCollectTurbo());
    // The current flag and the server's flag are separate: the stored value fills the first, and
    // only a collect reply turns on the second.
    EXPECT_FALSE(c->isTurboCollectEnabledOnServer());
    c->setIsCurrentCollectTurbo(false);
    EXPECT_FALSE(c->isCurrentCollectTurbo());
    EXPECT_TRUE(AppSettings::getIsCollectTurbo()) << "in memory only";

    EXPECT_EQ(c->getCoinsFromPromoItem("item_1"), 0);
    // Five billion doesn't fit in 32 bits, so the amount has to stay 64 bits wide all the way
    // through.
    c->addPromoItems("item_1", 5000000000LL);
    EXPECT_EQ(c->getCoinsFromPromoItem("item_1"), 5000000000LL);
    c->addPromoItems("item_1", 250);
    // Adding the same item again replaces its amount. A sum would give 5000000250.
    EXPECT_EQ(c->getCoinsFromPromoItem("item_1"), 250);
    EXPECT_EQ(c->getCoinsFromPromoItem(""), 0);
}

// ---- featured machines -------------------------------------------------------------------------------

class FeaturedTest : public CollectTest {
protected:
    // Reads the file directly instead of through getFeaturedThemes, so the member name and the
    // format on disk are checked as well.
    std::string fileText() const {
        return qx::FileUtils::getInstance()->getStringFromFile(GameConstants::featuredFilePath());
    }
};

TEST_F(FeaturedTest, TheFirstPollSeedsTheDefaultsBeforeAnyReply) {
    EXPECT_TRUE(constants()->getFeaturedThemes().empty()) << "no file yet";
    ASSERT_TRUE(startServer());
    // The server's list is shorter than the default one, so the two stages of this case can't be
    // mistaken for each other.
    server.on("getfeaturedthemes.php", qxtest::LocalGameServer::Reply::json(R"({"featuredThemes":["retro"]})"));
    constants()->pollServerForFeaturedMachines();
    const std::vector<std::string> defaults = {"retro", "mighty_zeus", "australia", "panda"};
    EXPECT_EQ(GameConstants::getDefaultFeaturedThemes(), defaults);
    // The loop hasn't advanced since the poll, so the defaults must have been written during the
    // call itself. The lobby has a list to show even if no reply ever comes.
    EXPECT_EQ(constants()->getFeaturedThemes(), defaults);
    const nlohmann::json file = nlohmann::json::parse(fileText(), nullptr, false);
    ASSERT_TRUE(file.is_object()) << fileText();
    EXPECT_EQ(file["featuredListDictionaryKey"], nlohmann::json(defaults));

    // Waits for the ready flag and then reads the list once. The handler must therefore have
    // stored the new list by the time a reader can see the flag.
    ASSERT_TRUE(advanceUntil([] { return qx::KeyValueStore::getInstance()->getBoolForKey("all_data_ready", false); }));
    EXPECT_EQ(constants()->getFeaturedThemes(), std::vector<std::string>{"retro"});

    const auto requests = server.requestsTo("getfeaturedthemes.php");
    ASSERT_EQ(requests.size(), 1u);
    const nlohmann::json parameters = nlohmann::json::parse(requests[0].field("parameters"), nullptr, false);
    ASSERT_TRUE(parameters.is_object()) << requests[0].field("parameters");
    EXPECT_EQ(parameters["device_id"], Tools::getIMEI());
    EXPECT_EQ(parameters["fbid"], AppSettings::getFBId());
    EXPECT_EQ(parameters["level"], 1);
    EXPECT_EQ(parameters["version"], Tools::getVersionApp());
    EXPECT_EQ(requests[0].fieldCount("parameters"), 1u);
}

TEST_F(FeaturedTest, TheParametersAreCompactInNameOrder) {
    // The exact text is compared, so names must stay sorted and without spaces. The quote in the
    // device id is escaped, a NaN coin value becomes null because JSON has no NaN, and 10000.0
    // keeps its ".0".
    EXPECT_EQ(GameConstants::featuredMachinesParameters(1234.5, "dev\"1", "77", 5, "2.1"),
              R"({"coins":1234.5,"device_id":"dev\"1","fbid":"77","level":5,"version":"2.1"})");
    EXPECT_EQ(GameConstants::featuredMachinesParameters(std::nan(""), "d", "0", 1, "v"),
              R"({"coins":null,"device_id":"d","fbid":"0","level":1,"version":"v"})");
    EXPECT_EQ(GameConstants::featuredMachinesParameters(10000.0, "d", "0", 1, "v"),
              R"({"coins":10000.0,"device_id":"d","fbid":"0","level":1,"version":"v"})");
}

TEST_F(FeaturedTest, RepliesReplaceTheListOnlyWhenEveryTagIsAShownMachine) {
    // A banner is put down for casino but not for medusa, although both are lobby machines. That
    // is the only reason medusa is refused below.
    putBanner("casino");
    constants()->setFeaturedThemes({"retro", "casino"});
    ASSERT_EQ(constants()->getFeaturedThemes(), (std::vector<std::string>{"retro", "casino"}));

    // A reply is taken whole or not at all: one unknown tag, one wrong type or one absent banner
    // keeps the old list. This differs from the flying gem lists, which drop just the bad names.
    // An empty array is valid and does clear the list.
    const struct {
        int status;
        const char* body;
        std::vector<std::string> expected;  // empty with keep = true: unchanged
        bool keep;
    } cases[] = {
        {200, R"({"featuredThemes": ["casino", "retro"]})", {"casino", "retro"}, false},
        {200, R"({"featuredThemes": []})", {}, false},
        {200, R"({"featuredThemes": ["retro", "no_such_machine"]})", {}, true},
        {200, R"({"featuredThemes": ["Retro"]})", {}, true},
        {200, R"({"featuredThemes": [""]})", {}, true},
        {200, R"({"featuredThemes": ["medusa"]})", {}, true},  // lobby machine, banner not on the device
        {200, R"({"featuredThemes": null})", {}, true},
        {200, R"({"featuredThemes": "retro"})", {}, true},
        {200, R"({"featuredThemes": ["retro", 7]})", {}, true},
        {200, R"({"other": 1})", {}, true},
        {200, R"(["retro"])", {}, true},
        {200, "{broken", {}, true},
        {404, R"({"featuredThemes": ["casino"]})", {}, true},
    };
    for (const auto& row : cases) {
        constants()->setFeaturedThemes({"retro", "casino"});
        // List and flag are put back before each row, so a row can't pass on what the one before
        // it left behind.
        qx::KeyValueStore::getInstance()->setBoolForKey("all_data_ready", false);
        replyFeatured(row.status, row.body);
        // An empty expected list can mean "cleared" or "not filled in", so keep decides which of
        // the two applies.
        const std::vector<std::string> expected = row.keep ? std::vector<std::string>{"retro", "casino"} : row.expected;
        EXPECT_EQ(constants()->getFeaturedThemes(), expected) << row.status << " " << row.body;
        // The flag is raised after every reply in the table, including the 404 and the broken
        // text. Whoever waits for it must not be held up by a failed poll.
        EXPECT_TRUE(qx::KeyValueStore::getInstance()->getBoolForKey("all_data_ready", false)) << row.body;
    }
    EXPECT_TRUE(
        logged("Error: Featured Theme 'no_such_machine' doesn't exist. Aborting updating featured themes "
               "from server."));
    EXPECT_TRUE(
        logged("Error: Featured Theme 'medusa' doesn't exist. Aborting updating featured themes from "
               "server."));
    EXPECT_TRUE(
        logged(R"(GameConstants::responsePollServerForFeaturedMachines - {"featuredThemes": ["casino"]}: 404)"));
}

TEST_F(FeaturedTest, ALaterPollKeepsAServerListWhileTheVersionStaysTheSame) {
    putBanner("casino");
    ASSERT_TRUE(startServer());
    // The reply holds no list, so it can't change the result even when it is handled.
    server.on("getfeaturedthemes.php", qxtest::LocalGameServer::Reply::json("{}"));
    constants()->pollServerForFeaturedMachines();
    constants()->setFeaturedThemes({"casino"});
    // The first poll seeded the defaults, and "casino" then took the place of a server's list.
    // Seeding again on this second poll would overwrite it with the four default machines.
    constants()->pollServerForFeaturedMachines();
    EXPECT_EQ(constants()->getFeaturedThemes(), std::vector<std::string>{"casino"});
}

}  // namespace
