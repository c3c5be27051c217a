// The super-card odds: the defaults of each bet currency, a reply turning packs on only with all four numbers,
// each number's valid and invalid forms (a bad one keeps the value in force), unreadable replies, and the
// album weights' merge, its order and what the next start makes of the stored weights; the poll through a
// local game server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collections/SuperCardsRatesService.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/Values.h"
#include "net/NetFixture.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

using Names = std::vector<std::string>;

// Most tests here hand a reply body straight to the service's response handler, so parsing and its
// effects can be checked without a network. The theme global decides which defaults a new service
// takes, so a test that wants another machine sets it before calling create().
class SuperCardsRatesServiceTest : public qxtest::GameTest {
protected:
    // The base fixture is set up first, then the theme. A test that sets no theme of its own
    // therefore starts from the farm defaults: minimum bet 50000, epic odds 50000, prize 1000000.
    void SetUp() override {
        GameTest::SetUp();
        g_sCurrentTheme = "farm";
    }
    // Takes the same handler and tag a polled reply would use. The status defaults to 200, so a
    // test passes one only to play a failed request.
    static void reply(SuperCardsRatesService* service, const std::string& body, int status = 200) {
        service->responsePollServer(HttpResponse::create(status, body, SuperCardsRatesService::kReplyTag));
    }
    // Gives -1 both for an album that is absent and for a value that is not an Integer. That keeps
    // "not in the map" apart from a real weight of 0, which the merge test relies on.
    static int weight(qx::Dictionary* weights, const std::string& album) {
        auto* value = dynamic_cast<qx::Integer*>(weights->objectForKey(album));
        return value ? value->getValue() : -1;
    }
};

TEST_F(SuperCardsRatesServiceTest, DefaultsFollowTheBetCurrencyOfTheOpenMachine) {
    struct Case {
        const char* theme;
        double minimumBet;
        int epicOdds;
        double prize;
    };
    const Case cases[] = {{"farm", 50000, 50000, 1000000}, {"aztec", 10000, 1, 1000000}, {"winner", 1, 1, 20}};
    for (const Case& c : cases) {
        g_sCurrentTheme = c.theme;
        SuperCardsRatesService* service = SuperCardsRatesService::create();
        // The largest int stands as the pack odds until a reply brings a valid number, whatever
        // the theme.
        EXPECT_EQ(service->superCardsPackAppearanceOdds, 2147483647) << c.theme;
        EXPECT_EQ(service->superCardsMinimumTotalBetForEligibility, c.minimumBet) << c.theme;
        EXPECT_EQ(service->oddsForEpicCard, c.epicOdds) << c.theme;
        EXPECT_EQ(service->superCardsAlbumCompletionPrize, c.prize) << c.theme;
        EXPECT_EQ(SuperCardsRatesService::getDefaultSuperCardsAlbumCompletionPrize(), c.prize) << c.theme;
        EXPECT_FALSE(service->isRatesLoaded);
        EXPECT_EQ(SuperCardsRatesService::Instance(), service) << "the newest service is the current one";
        EXPECT_EQ(weight(service->getCardAlbumAppearanceWeightDict(), "sport"), 10) << "the catalogue's weight";
    }
}

TEST_F(SuperCardsRatesServiceTest, EachNumberIsTakenOnlyInItsValidForm) {
    struct Case {
        std::string body;
        int packOdds;
        double minimumBet;
        double prize;
        int epicOdds;
        bool loaded;
    };
    // Holds three of the four numbers and ends in a comma, so another member must follow it. The
    // second row below adds an unrelated one to keep the JSON valid while leaving out the epic
    // odds: the three numbers are taken, yet packs stay off.
    const std::string full =
        R"("super_cards_pack_appearance_odds":200,"super_cards_minimum_total_bet_for_eligibility":)"
        R"(250000,"super_cards_album_completion_prize":5000000,)";
    const std::string epic = R"("super_cards_odds_for_epic_card":40)";
    // Each row lists the values expected after one reply to a fresh farm service, so a refused
    // number shows up as its default. Pack odds must be a whole JSON number from 1 that fits an
    // int: 3000000000 is above 2147483647 and is refused. The minimum bet may be a fraction, so
    // 0.5 passes while 0 does not. For the prize, 9007199254740992 is 2^53 and passes; one more
    // has no exact double and would round back to 2^53, so the refusal has to happen before that
    // rounding.
    const std::vector<Case> cases = {
        {"{" + full + epic + "}", 200, 250000, 5000000, 40, true},
        {"{" + full + R"("other":1})", 200, 250000, 5000000, 50000, false},
        {R"({"super_cards_pack_appearance_odds":0})", 2147483647, 50000, 1000000, 50000, false},
        {R"({"super_cards_pack_appearance_odds":-5})", 2147483647, 50000, 1000000, 50000, false},
        {R"({"super_cards_pack_appearance_odds":2.5})", 2147483647, 50000, 1000000, 50000, false},
        {R"({"super_cards_pack_appearance_odds":"200"})", 2147483647, 50000, 1000000, 50000, false},
        {R"({"super_cards_pack_appearance_odds":3000000000})", 2147483647, 50000, 1000000, 50000, false},
        {R"({"super_cards_minimum_total_bet_for_eligibility":0.5})", 2147483647, 0.5, 1000000, 50000, false},
        {R"({"super_cards_minimum_total_bet_for_eligibility":2e3})", 2147483647, 2000, 1000000, 50000, false},
        {R"({"super_cards_minimum_total_bet_for_eligibility":0})", 2147483647, 50000, 1000000, 50000, false},
        {R"({"super_cards_minimum_total_bet_for_eligibility":-0.5})", 2147483647, 50000, 1000000, 50000, false},
        {R"({"super_cards_album_completion_prize":null})", 2147483647, 50000, 1000000, 50000, false},
        // The prize reaches the wallet: never more than a wallet holds, written whole or not.
        {R"({"super_cards_album_completion_prize":9007199254740992})", 2147483647, 50000, 9007199254740992.0, 50000,
         false},
        {R"({"super_cards_album_completion_prize":9007199254740993})", 2147483647, 50000, 1000000, 50000, false},
        {R"({"super_cards_album_completion_prize":1e30})", 2147483647, 50000, 1000000, 50000, false},
        {R"({"super_cards_album_completion_prize":[5]})", 2147483647, 50000, 1000000, 50000, false},
        {R"({"super_cards_odds_for_epic_card":1})", 2147483647, 50000, 1000000, 1, false},
        {"{}", 2147483647, 50000, 1000000, 50000, false},
        {"[1,2]", 2147483647, 50000, 1000000, 50000, false},
        {"not json", 2147483647, 50000, 1000000, 50000, false},
        {"", 2147483647, 50000, 1000000, 50000, false},
    };
    for (const Case& c : cases) {
        // A new service for each row, because a refused number keeps the value in force and would
        // otherwise show what an earlier row left behind.
        SuperCardsRatesService* service = SuperCardsRatesService::create();
        reply(service, c.body);
        EXPECT_EQ(service->superCardsPackAppearanceOdds, c.packOdds) << c.body;
        EXPECT_EQ(service->superCardsMinimumTotalBetForEligibility, c.minimumBet) << c.body;
        EXPECT_EQ(service->superCardsAlbumCompletionPrize, c.prize) << c.body;
        EXPECT_EQ(service->oddsForEpicCard, c.epicOdds) << c.body;
        EXPECT_EQ(service->isRatesLoaded, c.loaded) << c.body;
    }
    EXPECT_TRUE(logged("SuperCardsRatesService::responsePollServer - Parse Error"));
    EXPECT_TRUE(logged("super_cards_pack_appearance_odds missing or not a whole number from 1"));
}

TEST_F(SuperCardsRatesServiceTest, ABadReplyKeepsTheValuesOfAnEarlierOneAndAFailureTurnsPacksOff) {
    SuperCardsRatesService* service = SuperCardsRatesService::create();
    // Held by the test: the poll's task is the only other holder, and it lets go once its reply is in.
    service->retain();
    reply(service, R"({"super_cards_pack_appearance_odds":3,"super_cards_minimum_total_bet_for_eligibility":100,)"
                   R"("super_cards_album_completion_prize":7,"super_cards_odds_for_epic_card":2})");
    ASSERT_TRUE(service->isRatesLoaded);
    // Two bad numbers and two good ones in one reply. Each is judged alone: the odds 3 and the bet
    // 100 stay, while the prize goes from 7 to 9 and the epic odds from 2 to 5.
    reply(service, R"({"super_cards_pack_appearance_odds":0,"super_cards_minimum_total_bet_for_eligibility":"x",)"
                   R"("super_cards_album_completion_prize":9,"super_cards_odds_for_epic_card":5})");
    EXPECT_EQ(service->superCardsPackAppearanceOdds, 3);
    EXPECT_EQ(service->superCardsMinimumTotalBetForEligibility, 100);
    EXPECT_EQ(service->superCardsAlbumCompletionPrize, 9);
    EXPECT_EQ(service->oddsForEpicCard, 5);
    EXPECT_TRUE(service->isRatesLoaded) << "a reply without all four leaves packs as they were";

    // A failed status clears the loaded flag but leaves the numbers, so the odds are still 3
    // afterwards.
    reply(service, "{}", 500);
    EXPECT_FALSE(service->isRatesLoaded);
    EXPECT_EQ(service->superCardsPackAppearanceOdds, 3);

    // A poll turns packs off until its reply; with no server, the reply never turns them on.
    reply(service, R"({"super_cards_pack_appearance_odds":3,"super_cards_minimum_total_bet_for_eligibility":100,)"
                   R"("super_cards_album_completion_prize":7,"super_cards_odds_for_epic_card":2})");
    service->pollServer();
    // Checked before any time passes: the flag drops in the call itself, not when the reply
    // arrives.
    EXPECT_FALSE(service->isRatesLoaded);
    advanceSeconds(0.5);
    EXPECT_FALSE(service->isRatesLoaded);
    service->release();
}

TEST_F(SuperCardsRatesServiceTest, WeightsMergeIntoAlbumsWithAWeightAndASetWeightMovesLast) {
    SuperCardsRatesService* service = SuperCardsRatesService::create();
    // Built by hand so that the starting order is known: sport, music, space, vip_luxury.
    qx::Dictionary* start = qx::Dictionary::create();
    for (const char* album : {"sport", "music", "space"}) start->setObject(qx::Integer::create(10), album);
    start->setObject(qx::Integer::create(0), "vip_luxury");
    service->setcardAlbumAppearanceWeightDict(start);

    // One album for each outcome. Only sport has both a weight above 0 and a valid new one, so it
    // alone changes, from 10 to 30.
    reply(service, R"({"super_cards_album_appearance_weight":{"sport":30,"vip_luxury":30,"music":-1,)"
                   R"("space":"40","retro":5}})");
    qx::Dictionary* weights = service->getCardAlbumAppearanceWeightDict();
    EXPECT_EQ(weight(weights, "sport"), 30);
    EXPECT_EQ(weight(weights, "vip_luxury"), 0) << "an album of weight 0 stays at 0";
    EXPECT_EQ(weight(weights, "music"), 10) << "a negative weight is refused";
    EXPECT_EQ(weight(weights, "space"), 10) << "a weight given as text is left out";
    // The 5 sent for retro is not used.
    EXPECT_EQ(weight(weights, "retro"), 0) << "a name that was not in the map joins it with 0";
    // The album draw walks this order: the re-set album moved to the end, the newcomer after it.
    EXPECT_EQ(weights->keys(), (Names{"music", "space", "vip_luxury", "sport", "retro"}));
    EXPECT_FALSE(service->isRatesLoaded) << "weights alone do not turn packs on";

    // Stored: with five names against the catalogue's four, the next start takes the catalogue's weights.
    EXPECT_TRUE(AppSettings::keyExists("superCardsAlbumAppearanceWeight"));
    SuperCardsRatesService* next = SuperCardsRatesService::create();
    EXPECT_EQ(weight(next->getCardAlbumAppearanceWeightDict(), "sport"), 10);
    // Here -1 means retro is gone altogether, not merely present with weight 0.
    EXPECT_EQ(weight(next->getCardAlbumAppearanceWeightDict(), "retro"), -1);
}

TEST_F(SuperCardsRatesServiceTest, StoredWeightsOfTheCatalogueAlbumsOutliveTheService) {
    SuperCardsRatesService* service = SuperCardsRatesService::create();
    // Names a single catalogue album, so the stored map keeps the catalogue's four names and the
    // next service accepts it, unlike the map with the extra name in the test above.
    reply(service, R"({"super_cards_album_appearance_weight":{"space":25}})");
    SuperCardsRatesService* next = SuperCardsRatesService::create();
    qx::Dictionary* weights = next->getCardAlbumAppearanceWeightDict();
    EXPECT_EQ(weight(weights, "space"), 25);
    EXPECT_EQ(weight(weights, "sport"), 10);
    EXPECT_EQ(weights->count(), 4u);
}

}  // namespace

namespace {

// Goes through pollServer() and a real request, where the tests above call the handler directly.
class SuperCardsRatesPollTest : public nettest::NetTest {};

// The poll names the open machine and, answered with all four numbers, turns packs on.
TEST_F(SuperCardsRatesPollTest, ThePollAsksForTheOpenMachineAndItsAnswerTurnsPacksOn) {
    ASSERT_TRUE(startServer());
    // The answer is registered before the poll, so it is ready when the request comes in.
    server.on(SuperCardsRatesService::kEndpoint,
              qxtest::LocalGameServer::Reply::json(
                  R"({"super_cards_pack_appearance_odds":3,"super_cards_minimum_total_bet_for_eligibility":1000,)"
                  R"("super_cards_album_completion_prize":250000,"super_cards_odds_for_epic_card":1})"));
    g_sCurrentTheme = "pirates";
    SuperCardsRatesService* service = SuperCardsRatesService::create();
    // The lambda below holds a bare pointer and reads it while time advances, so the test keeps
    // its own reference until the last check.
    service->retain();
    service->pollServer();
    EXPECT_TRUE(advanceUntil([service] { return service->isRatesLoaded; }));
    EXPECT_EQ(service->superCardsPackAppearanceOdds, 3);
    EXPECT_EQ(service->superCardsAlbumCompletionPrize, 250000);
    const auto requests = server.requestsTo(SuperCardsRatesService::kEndpoint);
    // An ASSERT, since the lines below index the first request and must not run on an empty list.
    // It also shows that one poll sends one request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("theme"), "pirates");
    EXPECT_EQ(requests[0].fieldCount("theme"), 1u);
    EXPECT_EQ(requests[0].field("level"), "10") << "the common fields come first";
    service->release();
}

}  // namespace
