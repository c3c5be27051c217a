// The haunted house's odds: the reply's tables and multipliers, what a bad value keeps, the failure's
// defaults, the ghost draw on scripted values, and the request to the local server.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/String.h"
#include "machines/hosts/HauntedHouseOddsService.h"
#include "net/NetFixture.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

// Snapshot of what one service answers through its getters, so a single comparison covers both
// multipliers and all three tables. Brace initialisers rely on the field order: weights, smallest
// odds, largest odds, smallest win, largest win.
struct Odds {
    std::array<int, 5> weights;
    std::array<int, 6> minOdds;
    std::array<int, 6> maxOdds;
    int minWin;
    int maxWin;

    bool operator==(const Odds& other) const {
        return weights == other.weights && minOdds == other.minOdds && maxOdds == other.maxOdds &&
               minWin == other.minWin && maxWin == other.maxWin;
    }
};

// Lets gtest print both sides of a failed comparison as numbers. It has to stand in the same
// namespace as Odds, where argument-dependent lookup finds it; otherwise gtest falls back to a
// dump of the raw bytes.
std::ostream& operator<<(std::ostream& out, const Odds& odds) {
    auto list = [&out](const auto& values) {
        out << "[";
        for (int v : values) out << v << " ";
        out << "]";
    };
    list(odds.weights);
    list(odds.minOdds);
    list(odds.maxOdds);
    return out << " balance " << odds.minWin << ".." << odds.maxWin;
}

// The two index ranges differ: weights are read by ghost type, 0 to 4, and the odds by lantern
// count, 0 to 5. A full lantern of six therefore has no entry of its own.
Odds oddsOf(const HauntedHouseOddsService* service) {
    Odds odds{};
    for (int type = 0; type < 5; ++type) odds.weights[static_cast<size_t>(type)] = service->getGhostWeight(type);
    for (int count = 0; count < 6; ++count) {
        odds.minOdds[static_cast<size_t>(count)] = service->getMinGhostForXSpins(count);
        odds.maxOdds[static_cast<size_t>(count)] = service->getMaxGhostForXSpins(count);
    }
    odds.minWin = service->getMinBalanceGhostWin();
    odds.maxWin = service->getMaxBalanceGhostWin();
    return odds;
}

// Types 0 and 3 weigh nothing, so the sum the draw works with is 20 + 10 + 40 = 70. The last entry
// of each odds table, 50 and 200, belongs to a lantern of five and makes the sixth ghost the
// rarest.
const Odds kDefaults = {{0, 20, 10, 0, 40}, {20, 20, 20, 20, 20, 50}, {70, 70, 70, 70, 70, 200}, 4, 6};
// What the first reply of every case sets, so that "kept" and "the defaults" differ.
const char* const kFirstReply =
    R"({"data":{"odds":[0,7,7,0,7],"minProbabilityForGhost":[3,3,3,3,3,3],)"
    R"("maxProbabilityForGhost":[9,9,9,9,9,9],"maxBalanceGhostWin":9,"minBalanceGhostWin":3}})";
// The first reply as a snapshot. The reply names the largest win before the smallest, while the
// struct holds the smallest first, hence 3 and then 9. No value equals its default except the zero
// weights of types 0 and 3.
const Odds kKept = {{0, 7, 7, 0, 7}, {3, 3, 3, 3, 3, 3}, {9, 9, 9, 9, 9, 9}, 3, 9};

// Takes the snapshot by value, so the constant passed in stays as it is and a case states just the
// table in which it differs.
Odds with(Odds odds, std::array<int, 5> weights) {
    odds.weights = weights;
    return odds;
}

// Sets both ends of the prize range together, because the service accepts or refuses them as a
// pair: 12 alone against a largest win of 9 changes nothing, while 12 with 15 is taken.
Odds withWins(Odds odds, int minWin, int maxWin) {
    odds.minWin = minWin;
    odds.maxWin = maxWin;
    return odds;
}

// Hands the body straight to the success handler, without a request, so the parsing cases need
// neither a server nor waiting.
void deliver(HauntedHouseOddsService* service, const std::string& body) {
    service->pollServerSuccess(qx::String::create(body));
}

class HauntedHouseOddsServiceTest : public qxtest::GameTest {};

// Each table is judged on its own, and the multipliers as a pair. A bad entry costs its whole
// table, not the reply: one weight of -10 keeps all five old weights, while a sound table beside
// it is still taken.
TEST_F(HauntedHouseOddsServiceTest, RepliesTakeWhatIsSoundAndKeepTheValuesInForceOtherwise) {
    const struct {
        const char* name;
        std::string body;
        Odds expected;
    } cases[] = {
        {"the example gives the defaults",
         R"({"data":{"odds":[0,20,10,0,40],"minProbabilityForGhost":[20,20,20,20,20,50],)"
         R"("maxProbabilityForGhost":[70,70,70,70,70,200],"maxBalanceGhostWin":6,"minBalanceGhostWin":4}})",
         kDefaults},
        {"types 0 and 3 are never steered", R"({"data":{"odds":[5,20,10,7,40]}})", with(kKept, {0, 20, 10, 0, 40})},
        {"longer arrays: the first entries",
         R"({"data":{"odds":[1,2,3,4,5,6,7],)"
         R"("minProbabilityForGhost":[1,2,3,4,5,6,7,8]}})",
         [] {
             // Of the weights 1, 2, 3, 4, 5, 6, 7 the first five count, and types 0 and 3 are
             // forced to zero, which leaves 0, 2, 3, 0, 5. The largest odds are absent from this
             // reply and stay at 9.
             Odds odds = with(kKept, {0, 2, 3, 0, 5});
             odds.minOdds = {1, 2, 3, 4, 5, 6};
             return odds;
         }()},
        {"a multiplier as a text", R"({"data":{"maxBalanceGhostWin":"8"}})", withWins(kKept, 3, 8)},
        {"a multiplier below 1 is ignored", R"({"data":{"minBalanceGhostWin":0,"maxBalanceGhostWin":-2}})", kKept},
        {"a fractional multiplier loses its fraction", R"({"data":{"maxBalanceGhostWin":7.9}})", withWins(kKept, 3, 7)},
        {"a multiplier of another kind", R"({"data":{"maxBalanceGhostWin":[8],"minBalanceGhostWin":true}})", kKept},
        // The prize's range would wrap: the previous pair stays.
        {"a minimum above the maximum", R"({"data":{"minBalanceGhostWin":8,"maxBalanceGhostWin":5}})", kKept},
        {"a minimum above the maximum in force", R"({"data":{"minBalanceGhostWin":12}})", kKept},
        {"a maximum below the minimum in force", R"({"data":{"maxBalanceGhostWin":"2"}})", kKept},
        {"a new pair that fits", R"({"data":{"minBalanceGhostWin":12,"maxBalanceGhostWin":"15"}})",
         withWins(kKept, 12, 15)},
        // Odds are a modulus of the spin's draw and arrays are read by count.
        {"ghost odds of 0", R"({"data":{"minProbabilityForGhost":[20,20,0,20,20,50]}})", kKept},
        {"negative ghost odds", R"({"data":{"maxProbabilityForGhost":[70,70,70,70,70,-200]}})", kKept},
        {"five ghost odds", R"({"data":{"maxProbabilityForGhost":[70,70,70,70,70]}})", kKept},
        {"four weights", R"({"data":{"odds":[0,20,10,0]}})", kKept},
        {"a negative weight", R"({"data":{"odds":[0,20,-10,0,40]}})", kKept},
        {"weights beyond one draw", R"({"data":{"odds":[0,2147483647,2147483647,0,1]}})", kKept},
        {"a weight as a text", R"({"data":{"odds":[0,"20",10,0,40]}})", kKept},
        {"a fractional weight", R"({"data":{"odds":[0,20.5,10,0,40]}})", kKept},
        {"an object instead of the odds", R"({"data":{"minProbabilityForGhost":{"0":20}}})", kKept},
        {"a text instead of the weights", R"({"data":{"odds":"0,20,10,0,40"}})", kKept},
        {"one bad table, the others taken", R"({"data":{"odds":[0,1],"maxProbabilityForGhost":[5,5,5,5,5,5]}})",
         [] {
             // The two weights are too few and are dropped, yet the six largest odds from the same
             // reply replace the old ones.
             Odds odds = kKept;
             odds.maxOdds = {5, 5, 5, 5, 5, 5};
             return odds;
         }()},
        {"no data", R"({"odds":[0,1,1,0,1]})", kKept},
        {"data of another kind", R"({"data":[0,1,1,0,1]})", kKept},
        {"an empty data", R"({"data":{}})", kKept},
        {"not JSON", "<html>502</html>", kKept},
        {"an array root", "[1,2]", kKept},
        {"empty", "", kKept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case, so a value taken by one case cannot pass for a kept value
        // in the next.
        HauntedHouseOddsService* service = HauntedHouseOddsService::create();
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(oddsOf(service), kDefaults);
        deliver(service, kFirstReply);
        // An assertion rather than an expectation: if the first reply were not in force, a case
        // expecting "kept" would be compared with the wrong starting point.
        ASSERT_EQ(oddsOf(service), kKept);
        deliver(service, c.body);
        EXPECT_EQ(oddsOf(service), c.expected);
        service->release();
    }
}

TEST_F(HauntedHouseOddsServiceTest, AFailedRequestPutsTheDefaultsBackAndAReplyWithoutBodyChangesNothing) {
    HauntedHouseOddsService* service = HauntedHouseOddsService::create();
    ASSERT_NE(service, nullptr);
    deliver(service, kFirstReply);
    // A null body is no failure: the values of the first reply stay, unlike after the failure
    // notification below, which brings the defaults back.
    service->pollServerSuccess(nullptr);
    EXPECT_EQ(oddsOf(service), kKept);
    // Posted through the notification center instead of calling a handler, so this also proves
    // that the service is registered for its failure notification from creation on.
    qx::NotificationCenter::getInstance()->postNotification(HauntedHouseOddsService::kFailureNotification,
                                                            qx::String::create(""));
    EXPECT_EQ(oddsOf(service), kDefaults);
    service->release();
    // Released with its stage: nothing is left to reach.
    qx::NotificationCenter::getInstance()->postNotification(HauntedHouseOddsService::kSuccessNotification,
                                                            qx::String::create(kFirstReply));
}

// Each entry has its own value, so a wrong index shows at once. Counts below 0 read the first
// entry and counts above 5 the last: -3 gives 10 and 20, while 6 and 7 give 15 and 25.
TEST_F(HauntedHouseOddsServiceTest, LanternCountsOutsideZeroToFiveReadTheEdgeEntries) {
    HauntedHouseOddsService* service = HauntedHouseOddsService::create();
    ASSERT_NE(service, nullptr);
    deliver(service, R"({"data":{"minProbabilityForGhost":[10,11,12,13,14,15],)"
                     R"("maxProbabilityForGhost":[20,21,22,23,24,25]}})");
    const struct {
        int count;
        int minOdds;
        int maxOdds;
    } cases[] = {{-3, 10, 20}, {0, 10, 20}, {2, 12, 22}, {5, 15, 25}, {6, 15, 25}, {7, 15, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(service->getMinGhostForXSpins(c.count), c.minOdds);
        EXPECT_EQ(service->getMaxGhostForXSpins(c.count), c.maxOdds);
    }
    service->release();
}

// The draw is reduced modulo the sum of the weights still allowed, then the types are walked in
// order. With the sack ghost withheld 10 + 40 = 50 remains: 0 to 9 is the bonus ghost, 10 to 49
// the balance ghost. With the bonus ghost withheld the sum is 60, and 20 already falls to the
// balance ghost.
TEST_F(HauntedHouseOddsServiceTest, TheDrawWalksTheWeightsOfTheGhostsAllowed) {
    HauntedHouseOddsService* service = HauntedHouseOddsService::create();
    ASSERT_NE(service, nullptr);
    // The default weights 0, 20, 10, 0, 40: a remainder below 70, or below what the permissions leave.
    const struct {
        bool bonus;
        bool plain;
        bool sack;
        uint32_t draw;
        int type;
    } cases[] = {
        {true, true, true, 0, FLYING_SACK_GHOST},    {true, true, true, 19, FLYING_SACK_GHOST},
        {true, true, true, 20, BONUS_GHOST},         {true, true, true, 29, BONUS_GHOST},
        {true, true, true, 30, BALANCE_GHOST},       {true, true, true, 69, BALANCE_GHOST},
        {true, true, true, 70, FLYING_SACK_GHOST},  // the draw is below 70
        {true, false, false, 0, BONUS_GHOST},        {true, false, false, 9, BONUS_GHOST},
        {true, false, false, 10, BALANCE_GHOST},     {true, false, false, 49, BALANCE_GHOST},
        {false, false, true, 19, FLYING_SACK_GHOST}, {false, false, true, 20, BALANCE_GHOST},
        {false, false, false, 0, BALANCE_GHOST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.draw) + (c.bonus ? " bonus" : "") + (c.sack ? " sack" : ""));
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_EQ(service->getRandomGhost(c.bonus, c.plain, c.sack), c.type);
        // A withheld ghost is out of that draw only.
        EXPECT_EQ(oddsOf(service).weights, kDefaults.weights);
    }
    service->release();
}

// A sum of zero cannot be a modulus, so the answer must come before any draw. The sum is zero when
// all weights are, when just types 0 and 3 were given one, or when the single weighted ghost is
// withheld: weight 5 on the sack ghost with the sack not permitted.
TEST_F(HauntedHouseOddsServiceTest, NothingToDrawFromAnswersNoGhostWithoutADraw) {
    HauntedHouseOddsService* service = HauntedHouseOddsService::create();
    ASSERT_NE(service, nullptr);
    const struct {
        const char* odds;
        bool bonus;
        bool sack;
    } cases[] = {
        {"[0,0,0,0,0]", true, true},
        {"[9,0,0,9,0]", true, true},
        {"[0,5,0,0,0]", true, false},
        {"[0,0,5,0,0]", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.odds);
        deliver(service, std::string(R"({"data":{"odds":)") + c.odds + "}}");
        RandomSource::setScriptedSequence({3});
        // The scripted 3 stands ready so that a draw, if one were made, would show in the count
        // checked next.
        EXPECT_EQ(service->getRandomGhost(c.bonus, true, c.sack), NO_GHOST);
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 0u);
    }
    service->release();
}

class HauntedHouseOddsServerTest : public nettest::NetTest {};

TEST_F(HauntedHouseOddsServerTest, AsksWithTheDeviceAndTakesTheServersOdds) {
    ASSERT_TRUE(startServer());
    server.on(HauntedHouseOddsService::kEndpoint,
              qxtest::LocalGameServer::Reply::json(
                  R"({"data":{"odds":[0,1,2,0,3],"minProbabilityForGhost":[5,5,5,5,5,6],"minBalanceGhostWin":"5"}})"));
    HauntedHouseOddsService* service = HauntedHouseOddsService::create();
    ASSERT_NE(service, nullptr);
    service->pollServer();
    // The reply arrives frames later. The balance weight starts at 40, so reading 3 proves that
    // this reply was taken before the other values are checked.
    ASSERT_TRUE(advanceUntil([&] { return service->getGhostWeight(BALANCE_GHOST) == 3; }));
    EXPECT_EQ(service->getMinGhostForXSpins(5), 6);
    // The reply has no table of largest odds, so the default 200 stays. The smallest win of 5,
    // sent as a text, fits under the default largest win of 6 and is accepted.
    EXPECT_EQ(service->getMaxGhostForXSpins(5), 200);
    EXPECT_EQ(service->getMinBalanceGhostWin(), 5);
    const auto requests = server.requestsTo(HauntedHouseOddsService::kEndpoint);
    // Exactly one request after one poll: creating the service sends none by itself.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("device_id"), AppSettings::getDefaultServerParams()["device_id"]);
    EXPECT_EQ(requests[0].fieldCount("deviceid"), 1u);
    EXPECT_EQ(requests[0].field("deviceid"), Tools::getIMEI());

    // A server error: the defaults.
    server.on(HauntedHouseOddsService::kEndpoint, qxtest::LocalGameServer::Reply::json("", 500));
    service->pollServer();
    // The weight is 3 from the reply before, so waiting for 40 waits for the error to be handled,
    // and the smallest win must go back from 5 to 4 with it.
    ASSERT_TRUE(advanceUntil([&] { return service->getGhostWeight(BALANCE_GHOST) == 40; }));
    EXPECT_EQ(service->getMinBalanceGhostWin(), 4);
    service->release();
}

}  // namespace
