// The feature parameter polls of the odds service (behind reels with the money train, card draw, magical
// chest) and the VIP collection and puzzle rates services: their requests and replies against the local
// game server, and reply tables with missing members, wrong types, short arrays and values that would be
// a zero or negative modulus.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/Wallet.h"
#include "net/NetFixture.h"
#include "net/TaskManager.h"
#include "stage/PuzzleRatesService.h"
#include "stage/SymbolRatesService.h"
#include "stage/VipCollectionRatesService.h"
#include "support/LocalGameServer.h"
#include "tools/Tools.h"

namespace {

using qxtest::LocalGameServer;

// Exercises the odds, VIP collection and puzzle rates services by two routes. Some tests poll the
// local game server and run frames until the reply shows in a getter, then look at the request
// that was recorded. The table tests skip the network and hand a built response straight to the
// reply handler. Values stay in a service from one reply to the next, so these tests first bring
// it to known values and then check what a bad reply leaves behind. The odds service is made anew
// for each test, while the VIP and puzzle services are made by the tests that use them.
class FeaturePollsTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        g_sCurrentTheme = "casino";
        // A failed assertion here leaves SetUp at once, so the service is still null when TearDown
        // runs; the null check there covers that case.
        ASSERT_TRUE(startServer());
        service = SymbolRatesService::createWithOddsType(ODDS_TYPE_DEFAULT);
    }
    void TearDown() override {
        // The purge comes first because a request can still hold the service as its target;
        // releasing the service and closing the fixture follow once the requests have let go.
        TaskManager::purgeTaskManager();
        if (service) service->release();
        NetTest::TearDown();
    }
    // Status defaults to 200, so a caller passes one only when the failure of the request is
    // itself the case.
    static HttpResponse* reply(const std::string& body, int64_t status = 200) {
        return HttpResponse::create(status, body, "casino");
    }

    SymbolRatesService* service = nullptr;
};

TEST_F(FeaturePollsTest, PollsSendTheirFieldsAndTheirRepliesComeBackToTheService) {
    server.on("getbehindreelsparams.php",
              LocalGameServer::Reply::json(R"({"behindreelsappereance":{"prob":77,"minbetween":5}})"));
    // The card draw probability arrives under a key named behindreels. The wait below wants 77 for
    // the reels and 30 for the card draw at the same time, so a reply that landed in the wrong
    // value would never satisfy it.
    server.on("getcarddrawodds.php", LocalGameServer::Reply::json(R"({"carddraw":true,"behindreels":{"prob":30}})"));
    server.on("getmagicalchestparams.php", LocalGameServer::Reply::json(R"({"coin_factor":9,"is_enabled":false})"));
    // Set before the polls because the requests report the balance; 2500.5 is expected on the wire
    // with six decimals, as 2500.500000.
    Wallet::putBalance(2500.5, "test");
    service->pollServerForBehindReelsParams();
    service->pollServerForCardDrawProbability();
    service->pollServerForMagicalChestParams();
    // One condition for each of the three replies, which may arrive in any order. The values
    // checked after the wait travel in the same replies, so they need no wait of their own.
    ASSERT_TRUE(advanceUntil([this] {
        return service->returnBehindReelsProbability() == 77 && service->returnCardDrawProbability() == 30 &&
               !service->returnMagicalChestIsEnabled();
    }));
    EXPECT_EQ(service->returnSpinsWithoutBehindReels(), 5);
    EXPECT_EQ(service->returnMagicalChestCoinFactor(), 9);
    EXPECT_TRUE(logged(R"(SymbolRatesService::reponsePollServerForBehindReelsParams - {"behindreelsappereance")"));

    const auto behind = server.requestsTo("getbehindreelsparams.php");
    const auto card = server.requestsTo("getcarddrawodds.php");
    const auto chest = server.requestsTo("getmagicalchestparams.php");
    // The counts are asserted, not just expected, because the lines below index element 0 and an
    // empty list has none.
    ASSERT_EQ(behind.size(), 1u);
    ASSERT_EQ(card.size(), 1u);
    ASSERT_EQ(chest.size(), 1u);
    EXPECT_EQ(behind[0].field("coins"), "2500.500000");
    EXPECT_EQ(behind[0].field("theme"), "casino");
    EXPECT_EQ(behind[0].field("version"), Tools::getVersionApp());
    EXPECT_EQ(card[0].field("coins"), "2500.500000");
    // The card draw request carries the coins but no theme, unlike the other two.
    EXPECT_EQ(card[0].fieldCount("theme"), 0u);
    EXPECT_EQ(chest[0].field("theme"), "casino");
    EXPECT_EQ(chest[0].fieldCount("coins"), 1u);
}

TEST_F(FeaturePollsTest, BehindReelsReplyTable) {
    service->responsePollServerForBehindReelsParams(
        reply(R"({"behindreelsappereance":{"prob":0,"minbetween":0},)"
              R"("behindreelsexperiencearray":{"moneytrain":{"gem_chest_odds":0,"max_coins_reward":5000,)"
              R"("coin_factor":"7","odds_for_appearance":-1,"both_chest_odds":12}}})"));
    // A prob of 0 is not taken over and the getter gives 25000, while a minbetween of 0 is a valid
    // value and is stored as 0.
    EXPECT_EQ(service->returnBehindReelsProbability(), 25000);
    EXPECT_EQ(service->returnSpinsWithoutBehindReels(), 0);
    EXPECT_EQ(service->returnMoneyTrainGemChestOdds(), 0);
    EXPECT_EQ(service->returnMoneyTrainMaxCoinsReward(), 5000);
    EXPECT_EQ(service->returnMoneyTrainBothChestOdds(), 12);
    // The reply said -1; the odds stay at the 100 a new service starts with, although good members
    // of the same block were stored.
    EXPECT_EQ(service->returnMoneyTrainAppearanceOdds(), 100);
    // The factor came as the text "7", and text is not converted to a number for this member.
    EXPECT_NE(service->returnMoneyTrainCoinFactor(), 7);

    // Nothing read from other statuses, bodies that are no object, or missing pieces.
    for (const auto& bad : std::vector<std::pair<int, std::string>>{
             {500, R"({"behindreelsappereance":{"prob":9}})"},
             {200, R"([{"behindreelsappereance":{"prob":9}}])"},
             {200, "nope"},
             {200, R"({"behindreelsappereance":null,"behindreelsexperiencearray":{"moneytrain":null}})"},
             {200, R"({"behindreelsappereance":[9],"behindreelsexperiencearray":{"train":{"gem_chest_odds":9}}})"}}) {
        SCOPED_TRACE(bad.second);
        service->responsePollServerForBehindReelsParams(reply(bad.second, bad.first));
        // The expected values are those the first reply left. Where a body carries a number it is
        // 9, so a value read by mistake from a failed request, an array or a wrong block would
        // show up here.
        EXPECT_EQ(service->returnBehindReelsProbability(), 25000);
        // In the last body the 9 sits in a block called train, which must not be taken for
        // moneytrain.
        EXPECT_EQ(service->returnMoneyTrainGemChestOdds(), 0);
    }
}

// The money train's block: every member it carries, then replies with members missing, of other types,
// negative or past 32 bits, and blocks of other types or short arrays: each bad value keeps what the
// previous reply set (not the default) and is logged.
TEST_F(FeaturePollsTest, MoneyTrainBlockTable) {
    // Wraps a member list in the two objects the handler looks through, so a case has to spell out
    // only the members it is about.
    const auto train = [](const std::string& members) {
        return R"({"behindreelsexperiencearray":{"moneytrain":{)" + members + "}}}";
    };
    // The values are filled by position, here, in read() and in each initializer. Two int members
    // swapped in one place would still compile, so a change of order has to be made in all of
    // them.
    struct Values {
        int appearance, coin, gem, coinBoth, gemBoth, coinChest, gemChest, bothChest;
        int64_t cap;
    };
    const auto read = [this] {
        return Values{service->returnMoneyTrainAppearanceOdds(), service->returnMoneyTrainCoinFactor(),
                      service->returnMoneyTrainGemFactor(),      service->returnMoneyTrainCoinBothFactor(),
                      service->returnMoneyTrainGemBothFactor(),  service->returnMoneyTrainCoinChestOdds(),
                      service->returnMoneyTrainGemChestOdds(),   service->returnMoneyTrainBothChestOdds(),
                      service->returnMoneyTrainMaxCoinsReward()};
    };
    // Compares member by member with non-fatal checks, so one run names each value that is off and
    // not just the first.
    const auto expectValues = [&read](const Values& want) {
        const Values got = read();
        EXPECT_EQ(got.appearance, want.appearance);
        EXPECT_EQ(got.coin, want.coin);
        EXPECT_EQ(got.gem, want.gem);
        EXPECT_EQ(got.coinBoth, want.coinBoth);
        EXPECT_EQ(got.gemBoth, want.gemBoth);
        EXPECT_EQ(got.coinChest, want.coinChest);
        EXPECT_EQ(got.gemChest, want.gemChest);
        EXPECT_EQ(got.bothChest, want.bothChest);
        EXPECT_EQ(got.cap, want.cap);
    };
    // What a new service holds before any reply. The handler falls back on these only until a
    // reply has set something else.
    expectValues({100, 50, 10, 20, 5, 100, 0, 0, 2000000000});

    service->responsePollServerForBehindReelsParams(
        reply(train(R"("odds_for_appearance":7,"coin_factor":60,"gem_factor":11,"coin_both_factor":21,)"
                    R"("gem_both_factor":6,"coins_chest_odds":40,"gem_chest_odds":30,"both_chest_odds":0,)"
                    R"("max_coins_reward":2147483647)")));
    // Apart from both_chest_odds, which is 0 in both, each number differs from the starting one,
    // so a handler that went back to its defaults on bad input would be caught. The cap is the
    // largest 32-bit integer, the highest value shown to be accepted.
    const Values served{7, 60, 11, 21, 6, 40, 30, 0, 2147483647};
    expectValues(served);

    // Body is a bare pointer. The strings built below are therefore named variables that outlive
    // the table; c_str() of a temporary train(...) would dangle.
    struct Case {
        const char* body;
        const char* log;  // nullptr: nothing logged
    };
    // Text, a fraction, a boolean, an array and an object, each in place of an integer. All five
    // must be refused; the table looks for the log line of two of them.
    const std::string wrongTypes = train(R"("coin_factor":"70","gem_factor":12.5,"coin_both_factor":true,)"
                                         R"("gem_both_factor":[1],"coins_chest_odds":{})");
    // For the chest odds 0 is a valid value, as the served reply shows, but anything below it is
    // refused.
    const std::string negatives = train(R"("gem_chest_odds":-1,"both_chest_odds":-30,"odds_for_appearance":-7)");
    // Cut to 32 bits, 5000000000 would become 705032704, a believable cap, so it has to be refused
    // before any narrowing.
    const std::string tooBig = train(R"("max_coins_reward":5000000000)");
    const std::string negativeCap = train(R"("max_coins_reward":-5)");
    // A null member counts as absent: the old value stays and nothing is logged, unlike a member
    // of the wrong type.
    const std::string nulls = train(R"("coin_factor":null,"max_coins_reward":null)");
    // A body with several bad members appears once for each log line it is checked for. An empty
    // object or a null is silent, whereas an array, even an empty one, is reported as no object.
    const Case cases[] = {
        {R"({"behindreelsexperiencearray":{"moneytrain":{}}})", nullptr},
        {R"({"behindreelsexperiencearray":{}})", nullptr},
        {R"({"behindreelsexperiencearray":null})", nullptr},
        {nulls.c_str(), nullptr},
        {wrongTypes.c_str(), "moneytrain coin_factor refused, kept 60"},
        {wrongTypes.c_str(), "moneytrain coins_chest_odds refused, kept 40"},
        {negatives.c_str(), "moneytrain gem_chest_odds refused, kept 30"},
        {negatives.c_str(), "moneytrain odds_for_appearance refused, kept 7"},
        {tooBig.c_str(), "moneytrain max_coins_reward refused, kept 2147483647"},
        {negativeCap.c_str(), "moneytrain max_coins_reward refused, kept 2147483647"},
        {R"({"behindreelsexperiencearray":{"moneytrain":[]}})", "moneytrain is no object"},
        {R"({"behindreelsexperiencearray":{"moneytrain":[{"coin_factor":1}]}})", "moneytrain is no object"},
        {R"({"behindreelsexperiencearray":{"moneytrain":"coin_factor"}})", "moneytrain is no object"},
        {R"({"behindreelsexperiencearray":[]})", "behindreelsexperiencearray is no object"},
        {R"({"behindreelsexperiencearray":[{"moneytrain":{"coin_factor":1}}]})",
         "behindreelsexperiencearray is no object"},
        {R"({"behindreelsexperiencearray":7})", "behindreelsexperiencearray is no object"},
    };
    // The service is not reset between rows, since each row must leave the served values as they
    // were. A row that breaks this can make the following rows fail too, so the first failure is
    // the one to look at.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Adding a null pointer to a std::string is undefined, hence the empty text for rows that
        // expect no log.
        const std::string line =
            std::string("SymbolRatesService::responsePollServerForBehindReelsParams - ") + (c.log ? c.log : "");
        // The log keeps growing through the test and several rows expect the same line, so only
        // the difference in the count tells whether this reply wrote it.
        const size_t lines = logCount(line);
        const size_t refusals = logCount("refused") + logCount("is no object");
        service->responsePollServerForBehindReelsParams(reply(c.body));
        expectValues(served);
        if (c.log) {
            // Exactly one more: the line must be written, and not twice for one reply.
            EXPECT_EQ(logCount(line), lines + 1);
        } else {
            EXPECT_EQ(logCount("refused") + logCount("is no object"), refusals) << "nothing bad, nothing logged";
        }
    }

    // Members missing beside good ones: only those present change.
    service->responsePollServerForBehindReelsParams(reply(train(R"("gem_factor":0,"both_chest_odds":3)")));
    // Starts from the served values and changes the two members the reply named. A gem_factor of 0
    // is accepted for the money train, while the magical chest refuses it.
    Values partial = served;
    partial.gem = 0;
    partial.bothChest = 3;
    expectValues(partial);
}

TEST_F(FeaturePollsTest, CardDrawNeedsEveryPiece) {
    // Read from the service instead of written as a number, so the test holds whatever probability
    // a new service starts with.
    const int before = service->returnCardDrawProbability();
    // The rows lack carddraw, have it null, lack behindreels, or give a prob that is 0, text or
    // not inside an object. None of them may move the probability.
    for (const char* body :
         {R"({"behindreels":{"prob":30}})", R"({"carddraw":null,"behindreels":{"prob":30}})", R"({"carddraw":true})",
          R"({"carddraw":true,"behindreels":{"prob":0}})", R"({"carddraw":true,"behindreels":{"prob":"30"}})",
          R"({"carddraw":true,"behindreels":30})"}) {
        SCOPED_TRACE(body);
        service->responsePollServerForCardDrawProbability(reply(body));
        EXPECT_EQ(service->returnCardDrawProbability(), before);
    }
    // Here carddraw is false and the 30 is still stored: the member has to be present and not
    // null, but its value does not decide whether the probability is taken.
    service->responsePollServerForCardDrawProbability(reply(R"({"carddraw":false,"behindreels":{"prob":30}})"));
    EXPECT_EQ(service->returnCardDrawProbability(), 30);
}

// Each reply after a reply that set every member to 7 (is_enabled true): what a bad member keeps.
TEST_F(FeaturePollsTest, MagicalChestKeepsWhatABadMemberWouldBreak) {
    // The two both-chest factors have no column, because no row sends them; the loop checks that
    // they stay 7 throughout.
    struct Case {
        const char* body;
        int coinOdds, gemOdds, bothOdds, coinFactor, gemFactor, appearance;
        bool enabled;
    };
    // The chest odds accept 0, the factors and the appearance odds need at least 1. A refused
    // member does not hold back its neighbours: in the row with 4294967296, which would be 0 if
    // cut to 32 bits, coin_factor 3 and is_enabled false are still taken. The last two bodies, an
    // array and an unfinished object, change nothing.
    const Case cases[] = {
        {R"({})", 7, 7, 7, 7, 7, 7, true},
        {R"({"gem_chest_odds":0,"coins_chest_odds":4,"both_chest_odds":0})", 4, 0, 0, 7, 7, 7, true},
        {R"({"coins_chest_odds":-1,"gem_factor":0,"odds_for_appearance":0})", 7, 7, 7, 7, 7, 7, true},
        {R"({"coins_chest_odds":"3","gem_factor":2.5,"coin_factor":null,"is_enabled":"yes"})", 7, 7, 7, 7, 7, 7, true},
        {R"({"coins_chest_odds":[1,2],"gem_chest_odds":{},"is_enabled":[]})", 7, 7, 7, 7, 7, 7, true},
        {R"({"coins_chest_odds":4294967296,"coin_factor":3,"is_enabled":false})", 7, 7, 7, 3, 7, 7, false},
        {R"([{"coins_chest_odds":1}])", 7, 7, 7, 7, 7, 7, true},
        {R"({"coins_chest_odds":1)", 7, 7, 7, 7, 7, 7, true},
    };
    const std::string full = R"({"coins_chest_odds":7,"gem_chest_odds":7,"both_chest_odds":7,"coin_factor":7,)"
                             R"("gem_factor":7,"coin_both_factor":7,"gem_both_factor":7,"odds_for_appearance":7,)"
                             R"("is_enabled":true})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Puts each member back to 7 and is_enabled to true before the row, as earlier rows leave
        // values such as 4, 0 or false behind.
        service->responsePollServerForMagicalChestParams(reply(full));
        service->responsePollServerForMagicalChestParams(reply(c.body));
        EXPECT_EQ(service->returnMagicalChestCoinChestOdds(), c.coinOdds);
        EXPECT_EQ(service->returnMagicalChestGemChestOdds(), c.gemOdds);
        EXPECT_EQ(service->returnMagicalChestBothChestOdds(), c.bothOdds);
        EXPECT_EQ(service->returnMagicalChestCoinFactor(), c.coinFactor);
        EXPECT_EQ(service->returnMagicalChestGemFactor(), c.gemFactor);
        EXPECT_EQ(service->returnMagicalChestCoinBothFactor(), 7);
        EXPECT_EQ(service->returnMagicalChestGemBothFactor(), 7);
        EXPECT_EQ(service->returnMagicalChestAppearanceOdds(), c.appearance);
        EXPECT_EQ(service->returnMagicalChestIsEnabled(), c.enabled);
    }
    EXPECT_TRUE(
        logged("SymbolRatesService::responsePollServerForMagicalChestParams - coins_chest_odds refused, kept 7"));
    EXPECT_TRUE(logged("SymbolRatesService::responsePollServerForMagicalChestParams - Parse Error"));
    // Not 200: nothing changes.
    service->responsePollServerForMagicalChestParams(reply(R"({"is_enabled":false,"coin_factor":2})", 503));
    // True and 7 are what the last table row left, so the failed request is seen to have changed
    // neither.
    EXPECT_TRUE(service->returnMagicalChestIsEnabled());
    EXPECT_EQ(service->returnMagicalChestCoinFactor(), 7);
}

// ---- VIP collection rates --------------------------------------------------------------------------------

TEST_F(FeaturePollsTest, VipServiceStartsFromTheSavedPrize) {
    VipCollectionRatesService* fresh = VipCollectionRatesService::create();
    fresh->init();
    // After init the newly made service is the one instance() returns.
    EXPECT_EQ(VipCollectionRatesService::instance(), fresh);
    EXPECT_DOUBLE_EQ(fresh->getVipCollectionCompletedWinningCoins(), 100000000.0);
    EXPECT_DOUBLE_EQ(AppSettings::getVipCollectionCompletedWinningCoinsAmount(), 100000000.0);
    // The starting rates rise with the item number. An item past the thirtieth gets the largest
    // int, not 0, which would be unusable as a modulus.
    EXPECT_EQ(fresh->getRequiredSpinsForItem("VipItem01"), 100);
    EXPECT_EQ(fresh->getRequiredSpinsForItem("VipItem22"), 500);
    EXPECT_EQ(fresh->getRequiredSpinsForItem("VipItem30"), 2000);
    EXPECT_EQ(fresh->getRequiredSpinsForItem("VipItem31"), 2147483647);

    // Changed between the two services on purpose: the second must take its prize from the setting
    // at the start, with no poll.
    AppSettings::setVipCollectionCompletedWinningCoinsAmount(250000.0);
    // Held by the test until the release at the end, so the first service is still alive while the
    // second takes over as the instance.
    fresh->retain();
    VipCollectionRatesService* saved = VipCollectionRatesService::create();
    saved->init();
    EXPECT_EQ(VipCollectionRatesService::instance(), saved);
    EXPECT_DOUBLE_EQ(saved->getVipCollectionCompletedWinningCoins(), 250000.0);
    fresh->release();
}

TEST_F(FeaturePollsTest, VipReplyAgainstTheServer) {
    // Builds [10,20,...,300], so item n has the rate 10 times n and a rate read from the wrong
    // position is noticed.
    std::string thirty = "[";
    for (int i = 1; i <= 30; ++i) thirty += std::to_string(i * 10) + (i < 30 ? "," : "]");
    server.on("getvipcollectionrates.php",
              LocalGameServer::Reply::json(R"({"prize_for_completing_vip_collection":5000000,)"
                                           R"("vip_collection_required_spins_per_item_array":)" +
                                           thirty + "}"));
    VipCollectionRatesService* vip = VipCollectionRatesService::create();
    // The test goes on using the service over many frames, so it holds its own reference until the
    // release near the end.
    vip->retain();
    vip->init();
    vip->pollServer();
    // Item 22 starts at 500 and is the 22nd entry, 220, in the reply, so the change can only come
    // from the server.
    ASSERT_TRUE(advanceUntil([vip] { return vip->getRequiredSpinsForItem("VipItem22") == 220; }));
    EXPECT_DOUBLE_EQ(vip->getVipCollectionCompletedWinningCoins(), 5000000.0);
    EXPECT_DOUBLE_EQ(AppSettings::getVipCollectionCompletedWinningCoinsAmount(), 5000000.0);
    const auto requests = server.requestsTo("getvipcollectionrates.php");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("deviceid"), Tools::getIMEI());

    // A prize of 0 or less is the default prize, saved; rates only as a whole list of thirty rates of 1 or more.
    vip->pollServerResponse(HttpResponse::create(200, R"({"prize_for_completing_vip_collection":0})", "x"));
    EXPECT_DOUBLE_EQ(vip->getVipCollectionCompletedWinningCoins(), 100000000.0);
    EXPECT_DOUBLE_EQ(AppSettings::getVipCollectionCompletedWinningCoinsAmount(), 100000000.0);
    // Twenty-nine sevens, one short of a full list. Had the list been taken, items 1 and 22 would
    // both read 7.
    std::string twentyNine = "[";
    for (int i = 1; i <= 29; ++i) twentyNine += "7" + std::string(i < 29 ? "," : "]");
    std::string withZero = thirty;
    // Overwrites the two characters of the leading 10, giving [0,20,...,300]. The list still has
    // thirty entries, so the zero is the only reason to refuse it.
    withZero.replace(1, 2, "0");
    for (const std::string& list : {twentyNine, withZero, std::string("[1,2,\"3\"]"), std::string("\"all\"")}) {
        SCOPED_TRACE(list);
        vip->pollServerResponse(
            HttpResponse::create(200, R"({"vip_collection_required_spins_per_item_array":)" + list + "}", "x"));
        EXPECT_EQ(vip->getRequiredSpinsForItem("VipItem22"), 220);
        // Item 1 is checked as well because the list with the zero agrees with the stored one
        // everywhere else; item 22 alone would read 220 even if that list had been stored.
        EXPECT_EQ(vip->getRequiredSpinsForItem("VipItem01"), 10);
    }
    vip->pollServerResponse(HttpResponse::create(200, R"({"prize_for_completing_vip_collection":"lots"})", "x"));
    EXPECT_DOUBLE_EQ(vip->getVipCollectionCompletedWinningCoins(), 100000000.0);
    // A prize beyond what a wallet holds refuses the whole reply, its rates too, naming the key.
    const std::string sevens = twentyNine.substr(0, twentyNine.size() - 1) + ",7]";
    // 1e16 would still fit a 64-bit integer, so the limit has to lie below the range of that type.
    for (const char* prize : {"1e30", "1e16"}) {
        SCOPED_TRACE(prize);
        vip->pollServerResponse(HttpResponse::create(200,
                                                     std::string(R"({"prize_for_completing_vip_collection":)") + prize +
                                                         R"(,"vip_collection_required_spins_per_item_array":)" +
                                                         sevens + "}",
                                                     "x"));
        EXPECT_DOUBLE_EQ(vip->getVipCollectionCompletedWinningCoins(), 100000000.0);
        EXPECT_DOUBLE_EQ(AppSettings::getVipCollectionCompletedWinningCoinsAmount(), 100000000.0);
        EXPECT_EQ(vip->getRequiredSpinsForItem("VipItem22"), 220);
    }
    EXPECT_TRUE(logged("VipCollectionRatesService::pollServerResponse - refused prize_for_completing_vip_collection"));
    vip->pollServerResponse(HttpResponse::create(500, R"({"prize_for_completing_vip_collection":7})", "x"));
    EXPECT_DOUBLE_EQ(vip->getVipCollectionCompletedWinningCoins(), 100000000.0);
    vip->release();
    TaskManager::purgeTaskManager();  // finished requests let go of their target
    // The instance goes away only when nothing holds it: the test's own reference, the finished
    // requests and then a frame for what is still pending.
    advance();
    EXPECT_EQ(VipCollectionRatesService::instance(), nullptr);
}

// ---- puzzle rates ----------------------------------------------------------------------------------------

TEST_F(FeaturePollsTest, PuzzleDefaultsAndBounds) {
    PuzzleRatesService* rates = PuzzleRatesService::create();
    // Ten pieces a puzzle, so index 9 is the last one with a rate and 10 is already outside. Bad
    // indexes and unknown puzzles read as the largest int rather than as an error.
    EXPECT_FLOAT_EQ(rates->getPuzzleItemRateForAppearanceForPuzzle(PUZZLE_LADYBUG, 9), 50.f);
    EXPECT_FLOAT_EQ(rates->getPuzzleItemRateForAppearanceForPuzzle(PUZZLE_LADYBUG, 10), 2147483647.f);
    EXPECT_FLOAT_EQ(rates->getPuzzleItemRateForAppearanceForPuzzle(static_cast<PUZZLE>(3), 0), 2147483647.f);
    EXPECT_FLOAT_EQ(rates->getPuzzleItemRateForAppearanceForPuzzle(PUZZLE_VELLORA, -1), 2147483647.f);
    EXPECT_EQ(PuzzleRatesService::getPuzzleItemsCount(PUZZLE_TEXASDRILL), 10);
    EXPECT_EQ(PuzzleRatesService::getPuzzleItemsCount(static_cast<PUZZLE>(3)), 0);
    // The static getter takes the item first and the puzzle second, the other way round from the
    // rate getter above.
    EXPECT_EQ(PuzzleRatesService::getDefaultRateForItem(0, static_cast<PUZZLE>(-1)), 2147483647);
    EXPECT_FLOAT_EQ(rates->getPuzzleTotalBetFactorForCompletionReward(), 0.1f);
}

TEST_F(FeaturePollsTest, PuzzleReplyAgainstTheServerAndItsTable) {
    server.on("getpuzzlerates.php",
              LocalGameServer::Reply::json(R"({"puzzle_vellora_rate_array":[5,6],"puzzle_lady_bug_rate_array":[7],)"
                                           R"("puzzle_texas_drill_rate_array":[],)"
                                           R"("total_bet_factor_for_completion_prize":0.25})"));
    PuzzleRatesService* rates = PuzzleRatesService::create();
    rates->retain();
    rates->pollServer();
    ASSERT_TRUE(
        advanceUntil([rates] { return rates->getPuzzleItemRateForAppearanceForPuzzle(PUZZLE_VELLORA, 0) == 5.f; }));
    // The served list replaces the starting rates as a whole. With two entries stored, piece 2 is
    // out of range and does not fall back to its starting rate; an empty list puts the whole
    // puzzle out of range.
    EXPECT_FLOAT_EQ(rates->getPuzzleItemRateForAppearanceForPuzzle(PUZZLE_VELLORA, 1), 6.f);
    EXPECT_FLOAT_EQ(rates->getPuzzleItemRateForAppearanceForPuzzle(PUZZLE_VELLORA, 2), 2147483647.f);
    EXPECT_FLOAT_EQ(rates->getPuzzleItemRateForAppearanceForPuzzle(PUZZLE_TEXASDRILL, 0), 2147483647.f);
    EXPECT_FLOAT_EQ(rates->getStoredTotalBetFactor(), 0.25f);
    // The stored factor and the one used for the reward are different things: 0.25 is stored, yet
    // the reward still uses 0.1.
    EXPECT_FLOAT_EQ(rates->getPuzzleTotalBetFactorForCompletionReward(), 0.1f);
    EXPECT_EQ(server.requestsTo("getpuzzlerates.php").at(0).field("deviceid"), Tools::getIMEI());

    // Two good lists with a trailing comma, so that each body built on it must add at least the
    // third list.
    const std::string lists = R"("puzzle_vellora_rate_array":[9],"puzzle_lady_bug_rate_array":[9],)";
    struct Case {
        std::string body;
        // 5 means the lists were refused and the earlier ones kept, 9 that they were taken.
        float rate;    // of vellora piece 0 afterwards
        float factor;  // stored afterwards
    };
    // The three lists stand or fall together, and the factor is looked at only when they are good.
    // It may be a number or text that is a number throughout, so "0.05" counts and "0.05x" does
    // not. Both ends, 0 and 1000, are accepted. A bad factor keeps the stored 0.25 but does not
    // undo the lists.
    const std::vector<Case> cases = {
        // Without the third list nothing changes, the factor included.
        {R"({"puzzle_vellora_rate_array":[9],"puzzle_lady_bug_rate_array":[9],"total_bet_factor_for_completion_prize":0.05})",
         5.f, 0.25f},
        {"{" + lists + R"("puzzle_texas_drill_rate_array":null,"total_bet_factor_for_completion_prize":0.05})", 5.f,
         0.25f},
        {"{" + lists + R"("puzzle_texas_drill_rate_array":[0]})", 5.f, 0.25f},
        {"{" + lists + R"("puzzle_texas_drill_rate_array":["9"]})", 5.f, 0.25f},
        {"{" + lists + R"("puzzle_texas_drill_rate_array":9})", 5.f, 0.25f},
        {"{" + lists + R"("puzzle_texas_drill_rate_array":[9],"total_bet_factor_for_completion_prize":"0.05"})", 9.f,
         0.05f},
        {"{" + lists + R"("puzzle_texas_drill_rate_array":[9],"total_bet_factor_for_completion_prize":-2})", 9.f,
         0.25f},
        {"{" + lists + R"("puzzle_texas_drill_rate_array":[9],"total_bet_factor_for_completion_prize":[1]})", 9.f,
         0.25f},
        {"{" + lists + R"("puzzle_texas_drill_rate_array":[9],"total_bet_factor_for_completion_prize":"x"})", 9.f,
         0.25f},
        {"{" + lists + R"("puzzle_texas_drill_rate_array":[9],"total_bet_factor_for_completion_prize":"0.05x"})", 9.f,
         0.25f},
        {"{" + lists + R"("puzzle_texas_drill_rate_array":[9],"total_bet_factor_for_completion_prize":""})", 9.f,
         0.25f},
        // A factor prices a prize paid into the wallet: one past a thousand-fold bet is no factor, as number
        // or as text.
        {"{" + lists + R"("puzzle_texas_drill_rate_array":[9],"total_bet_factor_for_completion_prize":1e30})", 9.f,
         0.25f},
        {"{" + lists + R"("puzzle_texas_drill_rate_array":[9],"total_bet_factor_for_completion_prize":"3e39"})", 9.f,
         0.25f},
        {"{" + lists + R"("puzzle_texas_drill_rate_array":[9],"total_bet_factor_for_completion_prize":1000})", 9.f,
         1000.f},
        {"{" + lists + R"("puzzle_texas_drill_rate_array":[9],"total_bet_factor_for_completion_prize":0})", 9.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Init and a good reply give each row the same start, lists of 5 and a factor of 0.25,
        // whatever the row before it stored.
        rates->init();
        rates->responseServer(HttpResponse::create(
            200,
            R"({"puzzle_vellora_rate_array":[5],"puzzle_lady_bug_rate_array":[5],"puzzle_texas_drill_rate_array":[5],"total_bet_factor_for_completion_prize":0.25})",
            "x"));
        rates->responseServer(HttpResponse::create(200, c.body, "x"));
        EXPECT_FLOAT_EQ(rates->getPuzzleItemRateForAppearanceForPuzzle(PUZZLE_VELLORA, 0), c.rate);
        EXPECT_FLOAT_EQ(rates->getStoredTotalBetFactor(), c.factor);
    }
    // The last row stored a factor of 0, and the reward follows it down to 0 instead of staying at
    // 0.1.
    EXPECT_FLOAT_EQ(rates->getPuzzleTotalBetFactorForCompletionReward(), 0.f);
    rates->release();
}

}  // namespace
