// The odds of "getgameconstants.php": the request an open machine sends, then the reply: override, weights
// and odds id, wild columns, retro stop chances, the surprise objects with their smallest values and ranges,
// the black-diamond rule, the fallback of a failed request, and the refusal of values that would break a
// draw (short arrays, wrong types, negative or zero totals, empty ranges).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/SymbolType.h"
#include "data/Wallet.h"
#include "stage/EvaluationStage.h"
#include "stage/SymbolRatesService.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// Sixteen weights by symbol index: 0 to 9 are the normal symbols, 10 is the buffer symbol, which
// stays 0, and 11 to 15 are the specials, scatter at 11 and wild at 15. This row belongs to 20
// lines, the next one to 9. Both total 454; they differ only in that the values 13 and 8 at
// indices 12 and 15 change places.
const std::vector<int> kBase20 = {25, 25, 30, 53, 60, 60, 65, 90, 0, 0, 0, 15, 13, 5, 5, 8};
const std::vector<int> kBase9 = {25, 25, 30, 53, 60, 60, 65, 90, 0, 0, 0, 15, 8, 5, 5, 13};

// 25 server elements: 1..10 for the normal symbols, 99 in the unread middle, 21..25 for the specials.
const char* kProbabilities = "[1,2,3,4,5,6,7,8,9,10,99,99,99,99,99,99,99,99,99,99,21,22,23,24,25]";
// What the list above becomes once taken. Server elements 0 to 9 keep their index, index 10 is set
// to 0, and index i from 11 to 15 comes from element i + 9, so the 21 in element 20 lands at index
// 11. A 99 in any result would mean that the middle was read.
const std::vector<int> kServerWeights = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 21, 22, 23, 24, 25};

// A machine opened against the local server by a player whose experience is that of one max-bet spin.
class OddsRequestTest : public stagetest::MachineTest<stagetest::EvaluationStage> {
protected:
    // Runs before the machine exists. The old value is saved first, then the new one goes into
    // both the global and the store, because a value set in the global alone would be replaced by
    // the stored one on opening.
    void beforeOpening() override {
        _savedSumTotalBet = g_rSumTotalBet;
        // The machine loads the experience from the store when it opens.
        g_rSumTotalBet = 5.0e11f;
        AppSettings::setSumTotalBets(g_rSumTotalBet);
    }
    // The global outlives the test, so it is put back here, after the base class has finished its
    // own cleanup.
    void TearDown() override {
        MachineTest::TearDown();
        g_rSumTotalBet = _savedSumTotalBet;
    }

private:
    float _savedSumTotalBet = 0.f;
};

// Near 5e11 neighbouring floats lie 32768 apart, so 5.0e11f is really 15258789 * 32768 =
// 499999997952. Those are the digits the request must show; a conversion through a 32-bit int
// could not hold them.
TEST_F(OddsRequestTest, ExperienceBeyondAnIntGoesOutWhole) {
    ASSERT_TRUE(drainRequests());
    ASSERT_TRUE(advanceUntil([this] { return server.requestCount("getgameconstants.php") >= 1; }));
    const qxtest::LocalGameServer::Request request = server.requestsTo("getgameconstants.php").at(0);
    // 5e11 as the float holds it, every digit, not wrapped at 32 bits.
    EXPECT_EQ(request.field("score"), "499999997952");
    EXPECT_EQ(request.field("theme"), "casino");
    EXPECT_EQ(request.field("lines"), std::to_string(stage->getNumberOfBetLines()));

    // 1234.5 is exact in a float, so this is a true tie: truncation or rounding to even would both
    // send 1234.
    g_rSumTotalBet = 1234.5f;
    stage->loadSymbolRatesFromServer();
    // Opening the machine has already sent one request, so the one asked for here is the second,
    // at index 1. The assertion has to hold before at(1) is called on the list.
    ASSERT_TRUE(advanceUntil([this] { return server.requestCount("getgameconstants.php") >= 2; }));
    EXPECT_EQ(server.requestsTo("getgameconstants.php").at(1).field("score"), "1235") << "halves away from zero";
}

// The odds poll sends three requests from one build of the common fields: each carries all of them, with the
// values of that moment, beside its own fields.
TEST_F(OddsRequestTest, TheOddsRequestAndItsTwoPollsCarryTheCommonFieldsAndTheirOwn) {
    ASSERT_TRUE(drainRequests());
    const char* const endpoints[] = {"getgameconstants.php", "getcarddrawodds.php", "getmagicalchestparams.php"};
    size_t before[3];
    // Opening may already have sent some of these requests. The count taken now is also the index
    // of the next request to each endpoint, which is how the checks below find the right one.
    for (int i = 0; i < 3; ++i) before[i] = server.requestCount(endpoints[i]);
    // A quarter is exact in binary and tells the two number formats apart: with one decimal the
    // tie goes to the even digit and gives 7654.2, with six decimals it reads 7654.250000.
    Wallet::putBalance(7654.25, "test");
    stage->loadSymbolRatesFromServer();
    // One call to loadSymbolRatesFromServer() sends all three, and they may arrive in any order,
    // so the wait ends only when every endpoint has a new request.
    ASSERT_TRUE(advanceUntil([&] {
        for (int i = 0; i < 3; ++i) {
            if (server.requestCount(endpoints[i]) <= before[i]) return false;
        }
        return true;
    }));
    // Built again after the requests went out. The values must still match, except device_time,
    // which may have moved on; for that field only its presence is checked.
    const std::map<std::string, std::string> common = AppSettings::getDefaultServerParams();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(endpoints[i]);
        const qxtest::LocalGameServer::Request request = server.requestsTo(endpoints[i]).at(before[i]);
        for (const auto& [key, value] : common) {
            // A count of exactly one also catches a common field that an endpoint adds a second
            // time among its own.
            EXPECT_EQ(request.fieldCount(key), 1u) << key;
            if (key != "device_time") {
                EXPECT_EQ(request.field(key), value) << key;
            }
        }
        EXPECT_EQ(request.field("balance"), "7654.2");
    }
    const auto odds = server.requestsTo(endpoints[0]).at(before[0]);
    EXPECT_EQ(odds.field("coins"), "7654.2");
    EXPECT_EQ(odds.field("lines"), std::to_string(stage->getNumberOfBetLines()));
    EXPECT_EQ(odds.field("currency"), "coins");
    const auto card = server.requestsTo(endpoints[1]).at(before[1]);
    EXPECT_EQ(card.field("coins"), "7654.250000");
    EXPECT_EQ(card.field("version"), Tools::getVersionApp());
    // The card draw request is the one of the three that does not name the machine's theme.
    EXPECT_EQ(card.fieldCount("theme"), 0u);
    const auto chest = server.requestsTo(endpoints[2]).at(before[2]);
    EXPECT_EQ(chest.field("theme"), "casino");
    EXPECT_EQ(chest.field("coins"), "7654.250000");
}

TEST_F(OddsRequestTest, ABlackDiamondMachineAsksForTheCoinOdds) {
    ASSERT_TRUE(drainRequests());
    ASSERT_TRUE(advanceUntil([this] { return server.requestCount("getgameconstants.php") >= 1; }));
    // The machine's currency: 0 coins, 1 gems, 2 black diamonds.
    const struct {
        int currency;
        const char* sent;
    } cases[] = {{0, "coins"}, {1, "gems"}, {2, "coins"}};
    // The same machine is switched from currency to currency, so each round waits for its own new
    // request and reads it at the index that was the count before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency);
        const size_t before = server.requestCount("getgameconstants.php");
        stage->setCurrentBetCurrencyType(c.currency);
        stage->loadSymbolRatesFromServer();
        ASSERT_TRUE(advanceUntil([&] { return server.requestCount("getgameconstants.php") > before; }));
        EXPECT_EQ(server.requestsTo("getgameconstants.php").at(before).field("currency"), c.sent);
    }
    // Back to coins, the first currency of the table, before the machine is closed.
    stage->setCurrentBetCurrencyType(0);
}

// Tests the service without a machine or a server: each test builds one with make(), passes a
// status and a body straight to responseTryLoadingOddsFromServer(), then reads the weights, the
// parameters, the log and the notifications posted. The services belong to the fixture, so a test
// must not release them itself.
class ServerOddsTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        g_sCurrentTheme = "casino";
    }
    void TearDown() override {
        // The services go before the base class takes down the environment they were made in.
        for (SymbolRatesService* service : _made) service->release();
        _made.clear();
        GameTest::TearDown();
    }
    // The theme is a global and has to be set before the service is created. It stays set, so in a
    // test with several services the last make() decides the theme in force. The line count
    // matters for the fallback of a failed request, which has a row of its own for 9 lines.
    SymbolRatesService* make(int type, const std::string& theme = "casino", int lines = 20) {
        g_sCurrentTheme = theme;
        SymbolRatesService* service = SymbolRatesService::createWithOddsType(static_cast<OddsType>(type));
        service->setOddsRequestLines(lines);
        _made.push_back(service);
        return service;
    }
    // Despite its name, returnNormalSymbolRate() is used here for every index, buffer and specials
    // included, so the result can be compared whole with the 16-value rows above.
    static std::vector<int> weights(const SymbolRatesService* service) {
        std::vector<int> all;
        for (int i = 0; i < SYMBOL_RATE_COUNT; ++i) all.push_back(service->returnNormalSymbolRate(i));
        return all;
    }
    // The odds id carried by the latest announcement, looked for among all posts and not only
    // those since the mark. Empty means none was posted; "?" means the last one had no string
    // under "oddsID".
    std::string lastOddsIdPosted() const {
        std::string id;
        for (const auto& p : posted()) {
            if (p.name != SymbolRatesService::kSetSymbolOddsEvent) continue;
            auto* info = dynamic_cast<qx::Dictionary*>(p.object);
            auto* value = info ? dynamic_cast<qx::String*>(info->objectForKey("oddsID")) : nullptr;
            id = value ? value->getString() : "?";
        }
        return id;
    }
    // The notifications posted from now on.
    void markPosted() { _postedBefore = posted().size(); }
    size_t postedSinceMark(const std::string& name) const {
        size_t n = 0;
        for (size_t i = _postedBefore; i < posted().size(); ++i) n += posted()[i].name == name ? 1 : 0;
        return n;
    }

private:
    std::vector<SymbolRatesService*> _made;
    size_t _postedBefore = 0;
};

TEST_F(ServerOddsTest, OverrideKeepsTheCompiledInOddsAndRenamesFromTheTheme) {
    SymbolRatesService* service = make(0);
    // An id that differs from the default, so that DEFAULT-D below can only come from the handling
    // of the reply.
    service->setOddsID("SERVER-X");
    markPosted();
    service->responseTryLoadingOddsFromServer(
        200, std::string(R"({"should_override_server_odds":true,"odds_id":"ABC","probabilities":)") + kProbabilities +
                 R"(,"genie":{"prob":3}})");
    EXPECT_TRUE(service->getShouldOverrideServerOdds());
    EXPECT_EQ(weights(service), kBase20);
    EXPECT_EQ(service->getOddsID(), "DEFAULT-D");
    EXPECT_EQ(lastOddsIdPosted(), "DEFAULT-D");
    // The override ends the reading before the surprise objects too, so the genie of this reply
    // must not get through, and the reply does not count as loaded.
    EXPECT_NE(service->returnGenieProbability(), 3);
    EXPECT_EQ(postedSinceMark(SymbolRatesService::kLoadedFromServerSuccessEvent), 0u);

    // Any other parsed reply clears the flag ("false", absent, null, another type).
    for (const char* body : {R"({"should_override_server_odds":false})", "{}",
                             R"({"should_override_server_odds":null})", R"({"should_override_server_odds":"yes"})"}) {
        SCOPED_TRACE(body);
        // Set again in each round, because the previous body has just cleared it and the check
        // would otherwise pass without any effect of the reply.
        service->setShouldOverrideServerOdds(true);
        service->responseTryLoadingOddsFromServer(200, body);
        EXPECT_FALSE(service->getShouldOverrideServerOdds());
    }
}

TEST_F(ServerOddsTest, ProbabilitiesAndOddsIdReplaceWeightsAndAnnounceIt) {
    SymbolRatesService* service = make(0);
    markPosted();
    service->responseTryLoadingOddsFromServer(
        200, std::string(R"({"odds_id":"ABC","probabilities":)") + kProbabilities + "}");
    EXPECT_EQ(service->getOddsID(), "ABC");
    EXPECT_EQ(lastOddsIdPosted(), "ABC");
    EXPECT_EQ(weights(service), kServerWeights);
    EXPECT_EQ(postedSinceMark(SymbolRatesService::kLoadedFromServerSuccessEvent), 1u);
    // The log lists the weights in force, not those received: the place of the buffer symbol shows
    // 0 and the 99s do not appear.
    EXPECT_TRUE(logged("SC:1 2 3 4 5 6 7 8    9 10 [buffer symbol count]  0 21 22 23 24 25"));

    // An empty, missing or mistyped odds id keeps the one in force but takes the weights.
    for (const char* id : {R"("odds_id":"",)", "", R"("odds_id":12,)"}) {
        SCOPED_TRACE(id);
        service->setOddsID("KEPT");
        // The round before has already left weight 0 at 1. With 77 put in its place, reading 1
        // afterwards proves that this reply's weights were taken.
        service->overrideSpecificOddsWithOddsDictionary({{0, 77}});
        markPosted();
        service->responseTryLoadingOddsFromServer(200,
                                                  std::string("{") + id + R"("probabilities":)" + kProbabilities + "}");
        EXPECT_EQ(service->getOddsID(), "KEPT");
        EXPECT_EQ(service->returnNormalSymbolRate(0), 1);
        EXPECT_EQ(postedSinceMark(SymbolRatesService::kSetSymbolOddsEvent), 0u);
    }
}

TEST_F(ServerOddsTest, WeightsThatWouldBreakTheDrawAreRefused) {
    // Each list breaks one rule. In the sixth the fives sit in the unread elements 10 to 19, so
    // the 15 weights that count total 0. In the seventh each value fits an int, but the two
    // together make 4294967294.
    const std::vector<std::string> bad = {
        "[1,2,3,4,5,6,7,8,9,10,0,0,0,0,0,0,0,0,0,0,21,22,23,24]",                 // 24 elements
        "[1,2,3]",                                                                // short
        "[1,2,3,4,5,6,7,8,9,\"10\",0,0,0,0,0,0,0,0,0,0,21,22,23,24,25]",          // a text
        "[1,2,3,4,5,6,7,8,9,1.5,0,0,0,0,0,0,0,0,0,0,21,22,23,24,25]",             // a fraction
        "[1,2,3,4,5,6,7,8,9,10,0,0,0,0,0,0,0,0,0,0,21,22,23,24,-25]",             // negative
        "[0,0,0,0,0,0,0,0,0,0,5,5,5,5,5,5,5,5,5,5,0,0,0,0,0]",                    // nothing to draw
        "[2147483647,2147483647,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]",  // total beyond an int
        "[1,2,3,4,5,6,7,8,9,10,0,0,0,0,0,0,0,0,0,0,21,22,null,24,25]",
    };
    for (const std::string& list : bad) {
        SCOPED_TRACE(list);
        SymbolRatesService* service = make(0);
        service->setOddsID("KEPT");
        markPosted();
        service->responseTryLoadingOddsFromServer(200, R"({"odds_id":"NEW","probabilities":)" + list + "}");
        EXPECT_EQ(weights(service), kBase20);
        // The id describes the weights, so when the weights are refused the new id is refused with
        // them; otherwise spins would be reported under odds that are not in force.
        EXPECT_EQ(service->getOddsID(), "KEPT");
        EXPECT_TRUE(logged("probabilities refused, weights kept"));
        // The rest of the reply is still read and the reply counts as loaded.
        EXPECT_EQ(postedSinceMark(SymbolRatesService::kLoadedFromServerSuccessEvent), 1u);
    }
    // Empty, null or of another type: nothing to take, nothing refused.
    for (const char* body : {R"({"probabilities":[]})", R"({"probabilities":null})", R"({"probabilities":{"0":1}})"}) {
        SymbolRatesService* service = make(0);
        service->responseTryLoadingOddsFromServer(200, body);
        EXPECT_EQ(weights(service), kBase20);
    }
    // Elements 10 to 19 are never read, whatever they hold.
    SymbolRatesService* service = make(0);
    service->responseTryLoadingOddsFromServer(
        200, R"({"probabilities":[1,1,1,1,1,1,1,1,1,1,"x",null,-5,[],{},1.5,0,0,0,0,2,2,2,2,2]})");
    // The middle holds text, null, a negative and a fraction, each of which would refuse the list
    // at a read position. Here the list is taken, and index 10 is 0 whatever stood there.
    EXPECT_EQ(weights(service), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 2, 2, 2, 2, 2}));
}

TEST_F(ServerOddsTest, FailedRequestFallsBackByLinesAndOddsType) {
    SymbolRatesService* nine = make(0, "casino", 9);
    // Three marks show what the fallback resets: weight 0 and the genie chance must return to
    // compiled-in values, while the card draw chance must survive, as it comes with a different
    // request.
    nine->overrideSpecificOddsWithOddsDictionary({{0, 99}});
    nine->setFeatureParam(FP_GENIE_PROBABILITY, 1);
    nine->setFeatureParam(FP_CARD_DRAW_PROBABILITY, 3);
    markPosted();
    nine->responseTryLoadingOddsFromServer(500, "");
    EXPECT_EQ(nine->getOddsID(), "DEFAULT-E");
    EXPECT_EQ(lastOddsIdPosted(), "DEFAULT-E");
    EXPECT_EQ(weights(nine), kBase9);
    // A failure turns the override flag on, the opposite of a parsed reply without the flag, which
    // turns it off.
    EXPECT_TRUE(nine->getShouldOverrideServerOdds());
    EXPECT_NE(nine->returnGenieProbability(), 1);
    EXPECT_EQ(nine->returnCardDrawProbability(), 3);
    EXPECT_EQ(postedSinceMark(SymbolRatesService::kLoadedFromServerFailureEvent), 1u);
    EXPECT_EQ(postedSinceMark(SymbolRatesService::kLoadedFromServerSuccessEvent), 0u);

    SymbolRatesService* twenty = make(0, "casino", 20);
    twenty->setOddsID("SERVER-X");
    // Status 0 counts as a failure just like 500. With 20 lines the id in force is kept; only the
    // 9-line machine above is renamed, to DEFAULT-E.
    twenty->responseTryLoadingOddsFromServer(0, "");
    EXPECT_EQ(twenty->getOddsID(), "SERVER-X");
    EXPECT_EQ(weights(twenty), kBase20);

    // Odds type 7 has its own row whatever the lines.
    SymbolRatesService* mega9 = make(7, "casino", 9);
    SymbolRatesService* mega20 = make(7, "casino", 20);
    // The row is taken from the new service before any failure, so the test holds without writing
    // the numbers down. Both line counts must end on it, unlike type 0, where 9 and 20 lines
    // differ.
    const std::vector<int> row7 = weights(mega9);
    mega9->responseTryLoadingOddsFromServer(404, "");
    mega20->responseTryLoadingOddsFromServer(404, "");
    EXPECT_EQ(weights(mega9), row7);
    EXPECT_EQ(weights(mega20), row7);
}

TEST_F(ServerOddsTest, UnreadableBodyChangesNothingAndPostsNothing) {
    // The last two bodies are valid JSON but not objects, and they are treated like broken text.
    // An empty object, by contrast, is a readable reply and clears the override flag.
    for (const char* body : {"", "not json", R"({"probabilities":)", "[1,2,3]", "\"text\""}) {
        SCOPED_TRACE(body);
        SymbolRatesService* service = make(0);
        service->setShouldOverrideServerOdds(true);
        markPosted();
        service->responseTryLoadingOddsFromServer(200, body);
        EXPECT_TRUE(service->getShouldOverrideServerOdds());
        EXPECT_EQ(weights(service), kBase20);
        EXPECT_EQ(postedSinceMark(SymbolRatesService::kLoadedFromServerSuccessEvent), 0u);
        // The status was 200, so this is not a failed request either: neither event is posted, and
        // the compiled-in fallback is not applied.
        EXPECT_EQ(postedSinceMark(SymbolRatesService::kLoadedFromServerFailureEvent), 0u);
        EXPECT_TRUE(logged("SymbolRatesService::responseTryLoadingOddsFromServer - Parse Error"));
    }
}

TEST_F(ServerOddsTest, GuaranteedWildColumnsNeedTheirRatios) {
    // Without ratios the reply is not read any further.
    for (const char* wilds : {"", R"("guaranteedWilds":null,)", R"("guaranteedWilds":[],)"}) {
        SCOPED_TRACE(wilds);
        // Odds type 1 is the one that needs the ratios. They are checked before weights and odds
        // id, so a reply without them leaves everything else unread, even a valid list of
        // probabilities.
        SymbolRatesService* service = make(1, "arabian");
        const std::vector<int> before = weights(service);
        markPosted();
        service->responseTryLoadingOddsFromServer(
            200, std::string("{") + wilds + R"("probabilities":)" + kProbabilities + R"(,"odds_id":"W"})");
        EXPECT_EQ(weights(service), before);
        EXPECT_EQ(postedSinceMark(SymbolRatesService::kLoadedFromServerSuccessEvent), 0u);
    }
    SymbolRatesService* service = make(1, "arabian");
    service->responseTryLoadingOddsFromServer(200, R"({"guaranteedWilds":[1,2,3,4,5]})");
    // Ratio 1 belongs to column 0 and ratio 5 to column 4, so a shifted or reversed reading would
    // show.
    for (int column = 0; column < 5; ++column) EXPECT_EQ(service->getWildColumnRatioByIndex(column), column + 1);
    // Short, mistyped or negative ratios keep those in force and stop the reading.
    for (const char* wilds : {"[9,9]", R"([9,9,9,9,"9"])", "[9,9,9,9,-1]", "[0,0,0,0,0]"}) {
        SCOPED_TRACE(wilds);
        markPosted();
        service->responseTryLoadingOddsFromServer(200, std::string(R"({"guaranteedWilds":)") + wilds + "}");
        EXPECT_EQ(service->getWildColumnRatioByIndex(4), 5);
        EXPECT_EQ(postedSinceMark(SymbolRatesService::kLoadedFromServerSuccessEvent), 0u);
    }
    // Other odds types never read them.
    SymbolRatesService* plain = make(0);
    plain->responseTryLoadingOddsFromServer(200, R"({"guaranteedWilds":[1,2,3,4,5]})");
    EXPECT_EQ(plain->getWildColumnRatioByIndex(0), 0);
}

TEST_F(ServerOddsTest, RetroStopChances) {
    SymbolRatesService* retro = make(8, "red_yellow_blue");
    // The keys count reels from 1 and the getter from 0, so reel_1 is read back as reel 0.
    retro->responseTryLoadingOddsFromServer(200, R"({"reelstopnonsymbolrate":{"reel_1":5,"reel_2":6,"reel_3":7}})");
    EXPECT_EQ(retro->getRetroMachineOddsStopOnNoSymbolForReel(0), 5);
    EXPECT_EQ(retro->getRetroMachineOddsStopOnNoSymbolForReel(2), 7);
    // A chance is one in N: N below 1 or of another type keeps that reel's chance.
    retro->responseTryLoadingOddsFromServer(200, R"({"reelstopnonsymbolrate":{"reel_1":0,"reel_2":"9","reel_3":8}})");
    EXPECT_EQ(retro->getRetroMachineOddsStopOnNoSymbolForReel(0), 5);
    EXPECT_EQ(retro->getRetroMachineOddsStopOnNoSymbolForReel(1), 6);
    EXPECT_EQ(retro->getRetroMachineOddsStopOnNoSymbolForReel(2), 8);
    // Absent, null or empty: the compiled-in chances again.
    for (const char* body : {"{}", R"({"reelstopnonsymbolrate":null})", R"({"reelstopnonsymbolrate":{}})"}) {
        // Fives go in first in each round, so the 17, 20 and 25 below must come from the reset and
        // not from the round before.
        retro->responseTryLoadingOddsFromServer(200, R"({"reelstopnonsymbolrate":{"reel_1":5,"reel_2":5,"reel_3":5}})");
        retro->responseTryLoadingOddsFromServer(200, body);
        EXPECT_EQ(retro->getRetroMachineOddsStopOnNoSymbolForReel(0), 17);
        EXPECT_EQ(retro->getRetroMachineOddsStopOnNoSymbolForReel(1), 20);
        EXPECT_EQ(retro->getRetroMachineOddsStopOnNoSymbolForReel(2), 25);
    }
}

TEST_F(ServerOddsTest, SurpriseObjectsBySmallestValueAndLoggedInForce) {
    SymbolRatesService* service = make(0);
    // Remembered because the reply sends 0 for it. A main chance must be at least 1, so this value
    // has to survive.
    const int sackProbability = service->returnFlyingSackProbability();
    // The smallest value allowed depends on the member. Zero is accepted for minbetween, gemprob
    // and minfreespins, but refused for prob and gemmultiplier, and a refused member does not stop
    // the others of its object.
    service->responseTryLoadingOddsFromServer(
        200, R"({"flyingsack":{"prob":0,"minbetween":4,"minwintotalbetdependant":2,"maxwintotalbetdependant":6,)"
             R"("gemprob":0,"gemmultiplier":3},)"
             R"("flyingdiamond":{"prob":900,"minbetween":0,"minwin":3,"maxwin":9,"gemprob":7,"gemmultiplier":0},)"
             R"("genie":{"prob":11,"minbetween":12,"minwilds":2,"maxwilds":4},)"
             R"("leprechaun":{"prob":"13","minbetween":14,"minwilds":1,"maxwilds":3},)"
             R"("hotmachine":{"prob":16},)"
             R"("rotatingsanta":{"prob":0,"minbetween":0,"minfreespins":0,"maxfreespins":12}})");
    EXPECT_EQ(service->returnFlyingSackProbability(), sackProbability);
    EXPECT_EQ(service->returnSpinsWithoutFlyingSack(), 4);
    EXPECT_EQ(service->returnFlyingGemSackProbability(), 0);
    EXPECT_EQ(service->returnFlyingGemSackMultiplier(), 3);
    EXPECT_EQ(service->returnFlyingDiamondProbability(), 900);
    EXPECT_EQ(service->returnFlyingDiamondMinWin(), 3);
    EXPECT_EQ(service->returnFlyingGemProbability(), 7);
    EXPECT_NE(service->returnFlyingGemMultiplier(), 0);
    EXPECT_EQ(service->returnGenieProbability(), 11);
    EXPECT_NE(service->returnLeprechaunProbability(), 13);  // a text is no integer
    EXPECT_EQ(service->returnSpinsWithoutLeprechaun(), 14);
    EXPECT_EQ(service->returnHotMachineProbability(), 16);
    EXPECT_EQ(service->returnSpinsWithoutRotatingSanta(), 0);
    EXPECT_EQ(service->returnRotatingSantaMinFreeSpins(), 0);
    EXPECT_EQ(service->returnRotatingSantaMaxFreeSpins(), 12);
    EXPECT_TRUE(logged("GEN: 11, 12, 2, 4"));
    // The log shows what is in force after the refusals: the kept sack chance first, then the
    // values taken from the reply, with the accepted 0 for gemprob among them.
    EXPECT_TRUE(logged("FS: " + std::to_string(sackProbability) + ", 4, 2, 6, 0, 3"));
    EXPECT_TRUE(logged("RSP: " + std::to_string(service->returnRotatingSantaProbability()) + ", 0, 0, 12"));

    // An object of another type is skipped.
    service->responseTryLoadingOddsFromServer(200, R"({"genie":"often","hotmachine":[1]})");
    EXPECT_EQ(service->returnGenieProbability(), 11);
    EXPECT_EQ(service->returnHotMachineProbability(), 16);
}

TEST_F(ServerOddsTest, EmptySurpriseRangesKeepTheRangeInForce) {
    SymbolRatesService* service = make(0);
    // Gives the genie a known range of 2 to 4, against which the first two cases are judged.
    service->responseTryLoadingOddsFromServer(200, R"({"genie":{"minwilds":2,"maxwilds":4}})");
    struct Case {
        const char* body;
        FeatureParam min;
        FeatureParam max;
    };
    // A range is checked as a pair, whichever member comes first in the object. A single member is
    // checked against the other one in force: minwilds 9 alone meets the maximum of 4 and is
    // refused.
    const std::vector<Case> cases = {
        {R"({"genie":{"prob":5,"minwilds":6,"maxwilds":3}})", FP_GENIE_MIN_WILDS, FP_GENIE_MAX_WILDS},
        {R"({"genie":{"minwilds":9}})", FP_GENIE_MIN_WILDS, FP_GENIE_MAX_WILDS},
        {R"({"leprechaun":{"minwilds":8,"maxwilds":1}})", FP_LEPRECHAUN_MIN_WILDS, FP_LEPRECHAUN_MAX_WILDS},
        {R"({"flyingsack":{"minwintotalbetdependant":50,"maxwintotalbetdependant":5}})", FP_FLYING_SACK_MIN_WIN,
         FP_FLYING_SACK_MAX_WIN},
        {R"({"flyingdiamond":{"maxwin":1,"minwin":2}})", FP_FLYING_DIAMOND_MIN_WIN, FP_FLYING_DIAMOND_MAX_WIN},
        {R"({"rotatingsanta":{"minfreespins":30,"maxfreespins":0}})", FP_ROTATING_SANTA_MIN_FREE_SPINS,
         FP_ROTATING_SANTA_MAX_FREE_SPINS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const int min = service->getFeatureParam(c.min);
        const int max = service->getFeatureParam(c.max);
        // The range must be valid beforehand, otherwise keeping it would prove nothing. Equal ends
        // are allowed.
        ASSERT_LE(min, max);
        service->responseTryLoadingOddsFromServer(200, c.body);
        EXPECT_EQ(service->getFeatureParam(c.min), min);
        EXPECT_EQ(service->getFeatureParam(c.max), max);
        EXPECT_TRUE(logged("refused, kept"));
    }
    // The other members of the object are still taken.
    EXPECT_EQ(service->returnGenieProbability(), 5);
}

// On this theme two of the five specials are forced to 0 although the server sends a positive
// weight for each. Scatter and wild still take the first and the last special, 21 and 25, so the
// other weights are not shifted.
TEST_F(ServerOddsTest, BlackDiamondMachinesNeverTakeJackpotOrMysteryWeights) {
    SymbolRatesService* service = make(0, "dxball");
    service->responseTryLoadingOddsFromServer(200, std::string(R"({"probabilities":)") + kProbabilities + "}");
    EXPECT_EQ(service->returnJackpotSymbolRate(), 0);
    EXPECT_EQ(service->returnMysteryboxSymbolRate(), 0);
    EXPECT_EQ(service->returnScatterSymbolRate(), 21);
    EXPECT_EQ(service->returnWildSymbolRate(), 25);
}

}  // namespace
