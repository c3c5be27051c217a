// The firefighter machine: the level tables and their reply, the prize popup's payment, and the stage's fire
// score, levels, prize and stop on scripted grids.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/OwedPrizes.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/FirefighterService.h"
#include "machines/reels/FirefighterStage.h"
#include "machines/reels/FirefighterWinLayer.h"
#include "menus/MenuItem.h"
#include "net/NetFixture.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/PositionSetting.h"
#include "stage/StageFixture.h"
#include "support/ScreenPictures.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using Table = std::vector<int>;

// What a service holds before any reply and after a rejected one. Entry 0 belongs to level 1 and
// entry 10 to level 11.
const Table kDefaultWins = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
const Table kDefaultSpins = {200, 240, 288, 348, 420, 450, 450, 450, 450, 450, 450};

// Reads the table through the public getter, level by level, so a whole table can be compared at
// once. The wins are floats; the cast loses nothing because the replies here lead to whole
// numbers.
Table winsOf(const FirefighterService* service) {
    Table table;
    for (int level = 1; level <= 11; ++level) table.push_back(static_cast<int>(service->getWinForFireLevel(level)));
    return table;
}

Table spinsOf(const FirefighterService* service) {
    Table table;
    for (int level = 1; level <= 11; ++level) table.push_back(service->getNumberOfSpinsForLevel(level));
    return table;
}

// Counts the calls of the popup's responder.
class Responder : public qx::Ref {
public:
    // Called through a selector when the popup has gone. The count lets a test tell a missing call
    // from a doubled one. The object is created with new, so the test that makes it also releases
    // it.
    void onGone() { ++calls; }
    int calls = 0;
};

class FirefighterServiceTest : public qxtest::GameTest {};

TEST_F(FirefighterServiceTest, RepliesFillTheTablesOrPutTheDefaultsBack) {
    // Each reply comes after a good one that set every entry to 7, so "kept" and "defaults" differ.
    const std::string seven = R"({"wins":[7,7,7,7,7,7,7,7,7,7,7],"difficulty":[7,7,7,7,7,7,7,7,7,7,7]})";
    const Table sevens(11, 7);
    struct Case {
        const char* name;
        int status;
        const char* body;
        Table wins;
        Table spins;
    };
    // Three outcomes are told apart. Usable values overwrite their own entries and leave the rest
    // at 7. A value of the wrong kind, or a status other than 200, puts both tables back to the
    // defaults, even when earlier values were good. A body that is not a JSON object changes
    // nothing. Texts are read up to the first non-digit, so "120x" gives 120 and "abc" gives 0.
    const Case cases[] = {
        {"the example",
         200,
         R"({"wins":[100,120,150],"difficulty":[200,240]})",
         {100, 120, 150, 7, 7, 7, 7, 7, 7, 7, 7},
         {200, 240, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
        {"texts as numbers",
         200,
         R"({"wins":["100","120x","abc"],"difficulty":["200","240"]})",
         {100, 120, 0, 7, 7, 7, 7, 7, 7, 7, 7},
         {200, 240, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
        {"capped at 100000",
         200,
         R"({"wins":[250000,"999999999999"],"difficulty":[250000,10001]})",
         {100000, 100000, 7, 7, 7, 7, 7, 7, 7, 7, 7},
         {100000, 10001, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
        {"only eleven taken",
         200,
         R"({"wins":[1,2,3,4,5,6,7,8,9,10,11,12,13]})",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         sevens},
        {"empty object", 200, "{}", sevens, sevens},
        {"null members skipped", 200, R"({"wins":null,"difficulty":[1]})", sevens, {1, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
        {"a fraction", 200, R"({"wins":[1,1.5]})", kDefaultWins, kDefaultSpins},
        {"a boolean", 200, R"({"wins":[true]})", kDefaultWins, kDefaultSpins},
        {"beyond 32 bits", 200, R"({"difficulty":[5000000000]})", kDefaultWins, kDefaultSpins},
        {"a text instead of the array", 200, R"({"wins":"100"})", kDefaultWins, kDefaultSpins},
        {"a number instead of the array", 200, R"({"difficulty":5})", kDefaultWins, kDefaultSpins},
        {"wrong kind after good values", 200, R"({"wins":[9,9],"difficulty":[{}]})", kDefaultWins, kDefaultSpins},
        {"not JSON", 200, "<html>oops", sevens, sevens},
        {"an array root", 200, "[1,2,3]", sevens, sevens},
        {"status 404", 404, seven.c_str(), kDefaultWins, kDefaultSpins},
        {"status 500", 500, "", kDefaultWins, kDefaultSpins},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case, so that no table carries over. The caller holds its
        // reference and releases it at the end of the pass.
        FirefighterService* service = FirefighterService::create();
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(winsOf(service), kDefaultWins);
        EXPECT_EQ(spinsOf(service), kDefaultSpins);
        service->responsePollServer(HttpResponse::create(200, seven, FirefighterService::kReplyNotification));
        // Stops the test if the good reply was not taken, since "kept" could not be told from
        // "defaults" after that.
        ASSERT_EQ(winsOf(service), sevens);
        service->responsePollServer(HttpResponse::create(c.status, c.body, FirefighterService::kReplyNotification));
        EXPECT_EQ(winsOf(service), c.wins);
        EXPECT_EQ(spinsOf(service), c.spins);
        service->release();
    }
}

TEST_F(FirefighterServiceTest, LevelsOutsideOneToTenUseTheLastEntry) {
    FirefighterService* service = FirefighterService::create();
    ASSERT_NE(service, nullptr);
    service->responsePollServer(HttpResponse::create(200, R"({"wins":[1,2,3,4,5,6,7,8,9,10,11],
        "difficulty":[21,22,23,24,25,26,27,28,29,30,31]})",
                                                     FirefighterService::kReplyNotification));
    // Levels index the table from 1, so level 10 reads entry 9. Zero, negative levels and 12 all
    // land on entry 10, and no level reads outside the table.
    const struct {
        int level;
        float win;
        int spins;
    } cases[] = {{1, 1.f, 21}, {10, 10.f, 30}, {11, 11.f, 31}, {0, 11.f, 31}, {-3, 11.f, 31}, {12, 11.f, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(service->getWinForFireLevel(c.level), c.win);
        EXPECT_EQ(service->getNumberOfSpinsForLevel(c.level), c.spins);
    }
    service->release();
}

TEST_F(FirefighterServiceTest, TheReplyNotificationReachesEveryLivingServiceOnly) {
    FirefighterService* first = FirefighterService::create();
    FirefighterService* second = FirefighterService::create();
    ASSERT_TRUE(first && second);
    // Released before the post, so a service that stayed registered after its end would be called
    // here through a dead pointer.
    second->release();
    qx::NotificationCenter::getInstance()->postNotification(
        FirefighterService::kReplyNotification,
        HttpResponse::create(200, R"({"wins":[3]})", FirefighterService::kReplyNotification));
    EXPECT_EQ(first->getWinForFireLevel(1), 3.f);
    first->release();
    // Nothing is left to reach.
    qx::NotificationCenter::getInstance()->postNotification(
        FirefighterService::kReplyNotification,
        HttpResponse::create(200, R"({"wins":[4]})", FirefighterService::kReplyNotification));
}

class FirefighterServiceServerTest : public nettest::NetTest {};

TEST_F(FirefighterServiceServerTest, AsksWithTheCommonParametersAndTakesTheServersTables) {
    ASSERT_TRUE(startServer());
    server.on("firefighter/getfirefighterdifficultyandwins.php",
              qxtest::LocalGameServer::Reply::json(R"({"wins":[120,140],"difficulty":["260"]})"));
    FirefighterService* service = FirefighterService::create();
    ASSERT_NE(service, nullptr);
    service->pollServer();
    // The answer arrives over later frames, so the test advances until it shows. Level 2 is
    // watched because its 140 differs from the default of 100.
    ASSERT_TRUE(advanceUntil([&] { return service->getWinForFireLevel(2) == 140.f; }));
    EXPECT_EQ(service->getNumberOfSpinsForLevel(1), 260);
    const auto requests = server.requestsTo("firefighter/getfirefighterdifficultyandwins.php");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("device_id"), AppSettings::getDefaultServerParams()["device_id"]);
    EXPECT_EQ(requests[0].fieldCount("theme"), 0u) << "the common parameters and nothing else";
    service->release();
}

// ---- the prize popup ----------------------------------------------------------------------------------

class FirefighterWinLayerTest : public stagetest::StageFixture {
protected:
    // Puts the popup on the stage in the order the tests rely on: into the tree, then amount and
    // responder, then the place of the balance. The stage owns the layer, so the returned pointer
    // is good only until the popup removes itself.
    FirefighterWinLayer* showOn(BaseStage* stage, int64_t amount, Responder* responder) {
        FirefighterWinLayer* layer = FirefighterWinLayer::create();
        if (!layer) return nullptr;
        stage->addChild(layer, 24);
        layer->Display(amount, responder, callfunc_selector(Responder::onGone));
        layer->setBalancePosition(qx::Vec2(100.f, 600.f));
        return layer;
    }
};

TEST_F(FirefighterWinLayerTest, TheCoinCountNeverDividesByLevelZero) {
    // The numbers fit amount / level / 100, held between 10 and 20. 150000 at level 100 gives 15;
    // 5000 at level 2 would give 25 and is held at 20; 5000 at level 100 falls below the floor and
    // gives 10. Level 0 or less gives 10 without a division.
    const struct {
        int64_t amount;
        int level;
        int coins;
    } cases[] = {{0, 10, 10},    {5000, 2, 20},     {5000, 100, 10},   {5000, 0, 10},
                 {5000, -4, 10}, {150000, 100, 15}, {110000, 100, 11}, {100000, 100, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + " at level " + std::to_string(c.level));
        EXPECT_EQ(FirefighterWinLayer::coinCountFor(c.amount, c.level), c.coins);
    }
}

TEST_F(FirefighterWinLayerTest, CollectPaysTheBetCurrencyOnceAndCallsTheStageBack) {
    const struct {
        const char* tag;
        bool blackDiamonds;
    } cases[] = {{"casino", false}, {"aztec", false}, {"wolfpack", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        BaseStage* stage = open(c.tag);
        ASSERT_NE(stage, nullptr);
        qxtest::putWallet(1000.0, 5, 7);
        // Level 0 takes the collect through the coin count's special case, so the whole payment is
        // run with the value that could not be divided by.
        g_nLevel = 0;
        auto* responder = new Responder();
        FirefighterWinLayer* layer = showOn(stage, 12500, responder);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getWinLabel(), nullptr);
        EXPECT_EQ(layer->getWinLabel()->getString(), "12,500");
        advanceSeconds(1.0);
        // The second press comes before the popup has gone and must add nothing. From 1000 coins
        // the balance ends at 13500, not 26000; on "wolfpack", which bets black diamonds, 7 become
        // 12507 and the coins stay.
        layer->onClose();
        layer->onClose();
        advanceSeconds(1.0);
        EXPECT_DOUBLE_EQ(g_rMyBalance, c.blackDiamonds ? 1000.0 : 13500.0);
        EXPECT_EQ(g_rMyBlackDiamonds, c.blackDiamonds ? 12507 : 7);
        EXPECT_EQ(g_rMyGems, 5);
        qxtest::expectWalletStored();
        EXPECT_DOUBLE_EQ(stage->getLastWin(), 12500.0) << "the prize is part of the spin's win";
        ASSERT_NE(layer->getFlyingWinLabel(), nullptr);
        EXPECT_EQ(layer->getFlyingWinLabel()->getString(), "+12,500 COINS");
        EXPECT_EQ(responder->calls, 0);
        // The press, 0.5 s of shrinking, 4 s of rising text and 0.6 s of fading: about 5.1 s.
        advanceSeconds(4.2);
        EXPECT_EQ(responder->calls, 1);
        // The popup has left the stage by now and the pointer must not be used again. The children
        // are searched by type instead of compared with it.
        layer = nullptr;
        for (qx::Node* child : stage->getChildren()) EXPECT_EQ(dynamic_cast<FirefighterWinLayer*>(child), nullptr);
        advanceSeconds(2.0);
        EXPECT_EQ(responder->calls, 1);
        EXPECT_DOUBLE_EQ(g_rMyBalance, c.blackDiamonds ? 1000.0 : 13500.0) << "paid once";
        responder->release();
        close();
    }
}

TEST_F(FirefighterWinLayerTest, AZeroPrizeShowsAndPaysNothingAndTheRisingTextStaysInTheWindow) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    auto* responder = new Responder();
    FirefighterWinLayer* layer = showOn(stage, 0, responder);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getWinLabel()->getString(), "0");
    const double balance = g_rMyBalance;
    layer->onClose();
    advanceSeconds(1.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);

    const float width = qx::Director::getInstance()->getWinSize().width;
    for (float x : {0.f, width}) {
        SCOPED_TRACE(x);
        // Called directly, without a collect, so only the placing of the text is tested. The long
        // amount makes the text wide, and both window edges are tried because a text centred there
        // would hang half outside.
        layer->displayFlyingWinAtPosition(qx::Vec2(x, 100.f), 123456789012345LL);
        qx::LabelBMFont* text = layer->getFlyingWinLabel();
        ASSERT_NE(text, nullptr);
        const float half = 0.5f * text->getContentSize().width;
        EXPECT_GE(text->getPositionX() - half, -0.01f);
        EXPECT_LE(text->getPositionX() + half, width + 0.01f);
    }
    responder->release();
}

// ---- the stage ----------------------------------------------------------------------------------------

class FirefighterStageTest : public stagetest::StageFixture {
protected:
    // Marks the machine as visited, so its first-visit popup does not open over the other tests.
    // It has to come after the base set-up and before a stage is opened.
    void SetUp() override {
        StageFixture::SetUp();
        AppSettings::setDidEnterFirefighterStage(true);
    }

    // The stage picks up its saved progress while it opens, so the settings are written first. The
    // average is the mean total bet over the spins given, which is why the two belong together.
    FirefighterStage* openWith(float score, int level, int spins = 0, int average = 0) {
        AppSettings::setFirefighterScore(score);
        AppSettings::setFirefighterLevel(level);
        AppSettings::setFirefighterNumOfSpins(spins);
        AppSettings::setFirefighterAverage(average);
        return openAs<FirefighterStage>("firefighter");
    }

    // A grid that wins nothing (no two neighbouring reels share a symbol) with `water` cells of type 5.
    static std::vector<int> gridWithWater(int water) {
        // The cells run row by row, five to a row, so reel 1 holds 0, 1 and 2 and reel 2 holds 3,
        // 4 and 6. Type 5 is left out, which makes the number of water cells exactly the number
        // asked for.
        std::vector<int> grid = {0, 3, 7, 0, 3, 1, 4, 8, 1, 4, 2, 6, 9, 2, 6};
        // The first three places are the middle reel from row to row, the last two lie on reels 1
        // and 5. Water therefore never stands on neighbouring reels and cannot make a win. A
        // request for more than five gives five.
        const int places[] = {2, 7, 12, 0, 14};
        for (int i = 0; i < water && i < 5; ++i) grid[static_cast<size_t>(places[i])] = 5;
        return grid;
    }

    // A machine one water shot from its prize, opened and left until the cache's bound has let go of what no
    // node holds: the shot's popup decodes no picture in the frame it opens in.
    void expectThePrizePopupDecodesNothingInItsFrame() {
        qx::TextureCache* textures = qx::TextureCache::getInstance();
        // A limit of one byte makes the cache drop whatever no node or other owner holds. The
        // popup's pictures survive the trim only if the machine keeps them.
        textures->setByteLimit(1);
        FirefighterStage* stage = openWith(99.6f, 1, 7, 40);
        ASSERT_NE(stage, nullptr);
        textures->waitForAsyncLoads();
        // One frame more than the trim interval, so at least one trim falls between the opening
        // and the spin. The background loads are finished first, or they could still add pictures
        // afterwards.
        runFrames(qx::TextureCache::kTrimIntervalFrames + 1);
        ASSERT_TRUE(placeNextGrid(stage, gridWithWater(2)));
        stage->onSpinPressed();
        uint64_t before = 0;
        // The count is taken again at each check until the popup is there. It then holds the value
        // from just before the opening frame, so decodes made earlier in the spin are not blamed
        // on the popup.
        ASSERT_TRUE(runUntil([&] {
            if (stage->getWinLayer()) return true;
            before = textures->decodesInPlace();
            return false;
        }));
        EXPECT_EQ(textures->decodesInPlace(), before) << "the last: " << textures->lastDecodedInPlace();
        stage->getWinLayer()->onClose();
        ASSERT_TRUE(runUntil([stage] { return !stage->getSpinFlag(); }));
        // The texture cache is shared by all tests, so the usual limit has to be put back.
        textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
    }

    // Spins onto the grid; true once the stop has been handled (the spin over, or the prize popup up).
    bool spinOnto(FirefighterStage* stage, const std::vector<int>& grid) {
        if (!placeNextGrid(stage, grid)) return false;
        stage->onSpinPressed();
        // The spin flag is also down before a spin has begun, so the water must have been shot as
        // well. An open popup keeps the flag up, which is why it counts as an end of its own;
        // without it the wait would not finish on a prize.
        return runUntil([stage] { return (!stage->getSpinFlag() && stage->isWaterShot()) || stage->getWinLayer(); });
    }
};

TEST_F(FirefighterStageTest, TheBurntOverlayLiesOverTheBoardOnNarrowAndWideScreens) {
    for (const qx::Size frame : {qx::Size(1136.f, 640.f), qx::Size(1920.f, 1080.f)}) {
        SCOPED_TRACE(frame.width);
        // The frame size is set before the stage opens, because the stage lays itself out while
        // opening.
        setFrame(frame.width, frame.height);
        FirefighterStage* stage = openWith(50.f, 1);
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(stage->getBurnedReels(), nullptr);
        ASSERT_NE(stage->getBoardSprite(), nullptr);
        // The machine's layout gives the board's centre, in half-size design points of the content area,
        // which the left margin moves right (352 points on the wide screen).
        EXPECT_EQ(PositionSetting::returnPosition("burnedReels"), qx::Vec2(239.5f * g_rX, 165.5f * g_rY));
        EXPECT_EQ(stage->getBurnedReels()->getPosition(),
                  PositionSetting::returnPosition("burnedReels") + qx::Vec2(Tools::getLeftMargin(), 0.f));
        EXPECT_EQ(stage->getBurnedReels()->getPosition(), stage->getBoardSprite()->getPosition());
        // Score 50 gives an intensity of 0.5, and 127.5 is cut to 127, not rounded.
        EXPECT_EQ(stage->getBurnedReels()->getOpacity(), static_cast<int>(255.f * 0.5f));
        close();
    }
}

TEST_F(FirefighterStageTest, EverySpinFeedsTheFireAndEveryWaterSymbolFightsIt) {
    // What one water cell adds to the score at the lowest bet. The small term, 2 to the power of
    // -19, is about 0.000002, far inside the tolerance of 1e-4 used below.
    const float atBet0 = 2.6444445f + std::ldexp(1.f, -19);
    const float atBet19 = 3.6444445f;
    // A spin first takes 4.6 off the score, not below zero, and its water is added afterwards. 50
    // with three water cells gives 45.4 + 7.93 = 53.33. The last row shows the order: from 0 the
    // loss is held at 0, and two cells then give 5.29 instead of 0.69.
    const struct {
        float start;
        int betIndex;
        int water;
        float score;
    } cases[] = {
        {50.f, 0, 0, 45.4f},
        {3.f, 0, 0, 0.f},
        {4.6f, 0, 0, 0.f},
        {50.f, 0, 1, 45.4f + atBet0},
        {50.f, 0, 3, 45.4f + 3 * atBet0},
        {60.f, 19, 2, 55.4f + 2 * atBet19},
        {0.f, 0, 2, 2 * atBet0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " water " + std::to_string(c.water) + " bet " +
                     std::to_string(c.betIndex));
        FirefighterStage* stage = openWith(c.start, 1);
        ASSERT_NE(stage, nullptr);
        // The top bet of all lines is far beyond the fixture's wallet.
        qxtest::putWallet(1e12, 0, 0);
        // All bets are opened before one is chosen, and the assertion after the choice makes sure
        // that the index was accepted, since the gain from water depends on it.
        stage->setAllBetsOpenWithMinBetIndex(0);
        stage->setBetIndex(c.betIndex);
        ASSERT_EQ(stage->getBetIndex(), c.betIndex);
        ASSERT_TRUE(spinOnto(stage, gridWithWater(c.water)));
        EXPECT_NEAR(stage->getScore(), c.score, 1e-4);
        EXPECT_NEAR(AppSettings::getFirefighterScore(), c.score, 1e-4);
        EXPECT_EQ(stage->getLevelSpins(), 1);
        EXPECT_EQ(stage->getWinLayer(), nullptr);
        // The intensity follows the displayed score, which is a value of its own beside the real
        // one, so the two shown values are compared with each other.
        EXPECT_FLOAT_EQ(stage->getFireIntensity(), 1.f - stage->getDisplayedScore() / 100.f);
        close();
    }
}

TEST_F(FirefighterStageTest, TheFireIntensityDrivesTheEffects) {
    FirefighterStage* stage = openWith(25.f, 1);
    ASSERT_NE(stage, nullptr);
    const struct {
        float score;
        float intensity;
    } cases[] = {{0.f, 1.f}, {25.f, 0.75f}, {100.f, 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        // The method takes a change, not a target. From 25 the first case passes -25, the next +25
        // and the last +75.
        stage->changeDisplayedScore(c.score - stage->getDisplayedScore());
        EXPECT_FLOAT_EQ(stage->getFireIntensity(), c.intensity);
        // The overlay and the emitter are checked only where the stage has them; the intensity
        // itself is checked in any case. At score 25 the emitter has speed 300 and life 5.25.
        if (stage->getBurnedReels()) {
            EXPECT_EQ(stage->getBurnedReels()->getOpacity(), static_cast<int>(255.f * c.intensity));
        }
        if (qx::ParticleSystemQuad* fire = stage->getFireEmitter()) {
            EXPECT_FLOAT_EQ(fire->getSpeed(), 400.f * c.intensity);
            EXPECT_FLOAT_EQ(fire->getLife(), 7.f * c.intensity);
        }
    }
}

TEST_F(FirefighterStageTest, TheAverageBetOfTheLevelCountsEveryStartedSpin) {
    // Three spins at an average of 100 stand for 300 already bet. With a bet of 60 the fourth spin
    // would make it 360 / 4 = 90.
    FirefighterStage* stage = openWith(50.f, 1, 3, 100);
    ASSERT_NE(stage, nullptr);
    const double bet = stage->getTotalBet();
    ASSERT_TRUE(spinOnto(stage, gridWithWater(0)));
    EXPECT_DOUBLE_EQ(stage->getAverageTotalBet(), (bet + 300.0) / 4.0);
    EXPECT_EQ(AppSettings::getFirefighterNumOfSpins(), 4);
    // The saved average is a whole number with its fraction cut off, while the running stage keeps
    // the fraction.
    EXPECT_EQ(AppSettings::getFirefighterAverage(), static_cast<int>((bet + 300.0) / 4.0));
}

TEST_F(FirefighterStageTest, ARefusedSpinChangesNeitherTheScoreNorTheLevelsStatistics) {
    FirefighterStage* stage = openWith(50.f, 1);
    ASSERT_NE(stage, nullptr);
    // A completed spin comes first, so there are a score, a count of one and water on the board
    // that the refused spin could disturb.
    ASSERT_TRUE(spinOnto(stage, gridWithWater(2)));
    const float score = stage->getScore();
    const double average = stage->getAverageTotalBet();
    qxtest::putWallet(0.0, 0, 0);
    stage->onSpinPressed();
    EXPECT_FALSE(stage->getSpinFlag());
    EXPECT_FLOAT_EQ(stage->getScore(), score);
    EXPECT_EQ(stage->getLevelSpins(), 1);
    EXPECT_DOUBLE_EQ(stage->getAverageTotalBet(), average);
    // The water goes at the press itself, before the wallet is found empty, so it is the one thing
    // a refused spin does change.
    EXPECT_EQ(stage->getWaterJetCount(), 0u) << "the last stop's water is cleared all the same";
}

TEST_F(FirefighterStageTest, PuttingTheFireOutPaysTheLevelPrizeAndSavesTheNextLevelWhenThePopupCloses) {
    // 99.6 - 4.6 + 2 x 2.64 is about 100.3, enough to put the fire out even at the lowest bet.
    // Level 11 is the last and is followed by itself. The last row starts at the full score of 100
    // and still needs its water, because the spin takes its 4.6 first.
    const struct {
        float start;
        int level;
        int nextLevel;
    } cases[] = {{99.6f, 1, 2}, {99.6f, 10, 11}, {99.6f, 11, 11}, {100.f, 4, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        FirefighterStage* stage = openWith(c.start, c.level, 7, 40);
        ASSERT_NE(stage, nullptr);
        const double bet = stage->getTotalBet();
        // The winning spin's own bet belongs to the average: seven spins at 40 and this one make
        // eight. With a bet of 40 the average is 40 and the prize 40 x 6.25 = 250.
        const double average = (bet + 40.0 * 7) / 8.0;
        const double balance = g_rMyBalance;
        ASSERT_TRUE(spinOnto(stage, gridWithWater(2)));
        FirefighterWinLayer* popup = stage->getWinLayer();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getWinAmount(), static_cast<int64_t>(average * 0.0625 * 100.0));
        // The next level's count has begun; the level reached waits for the popup.
        EXPECT_FLOAT_EQ(stage->getScore(), 50.f);
        EXPECT_FLOAT_EQ(AppSettings::getFirefighterScore(), 50.f);
        EXPECT_EQ(AppSettings::getFirefighterNumOfSpins(), 0);
        EXPECT_EQ(AppSettings::getFirefighterAverage(), 0);
        // The score and the statistics are reset and saved as the popup opens, but the level is
        // not. It moves on only when the popup has closed, which the checks after onClose confirm.
        EXPECT_EQ(AppSettings::getFirefighterLevel(), c.level);
        EXPECT_TRUE(stage->getSpinFlag()) << "the result display waits for the popup";
        popup->onClose();
        ASSERT_TRUE(runUntil([stage] { return stage->getWinLayer() == nullptr; }));
        EXPECT_EQ(stage->getFireLevel(), c.nextLevel);
        EXPECT_EQ(AppSettings::getFirefighterLevel(), c.nextLevel);
        // The balance was read before the press, so the bet has to come off as well. The prize is
        // cut to a whole number before it is added.
        EXPECT_NEAR(g_rMyBalance, balance - bet + static_cast<double>(static_cast<int64_t>(average * 6.25)), 1e-6);
        ASSERT_TRUE(runUntil([stage] { return !stage->getSpinFlag(); }));
        close();
    }
}

// The prize popup's pictures are decoded as the machine shows and kept while it is open: the water shot that puts
// the fire out opens it, after the cache's bound has let go of what no node holds, without a decode in its frame.
TEST_F(FirefighterStageTest, ThePopupOfThePrizeDecodesNothingInTheFrameThatOpensIt) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    // The picture names are resolved by the current theme, so it must be set before the paths are
    // asked for; no stage is open yet that would have set it.
    g_sCurrentTheme = "firefighter";
    for (const char* name : {"popup_bg", "popup_collect_message", "popup_collect_static", "popup_coin"}) {
        // The machine's art as a download leaves it: a picture where the name leads.
        const std::string file = Tools::imageNameByStage(name);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // Any readable picture will do, as the test counts decodes and does not look at the image.
        // Overwriting keeps the copy from failing on a file that is already there.
        std::filesystem::copy_file(qxtest::sourceDir() + "/data/Images/Big/Others/FlyingSack/moneybag-leftwing.png",
                                   file, std::filesystem::copy_options::overwrite_existing);
    }
    expectThePrizePopupDecodesNothingInItsFrame();
}

// Without the machine's download on the device the popup stands in for its pictures without trying to read them.
TEST_F(FirefighterStageTest, WithoutTheMachinesArtThePopupStandsInWithoutReadingIt) {
    // The same check without the files being put in place: a failed attempt to read them in the
    // opening frame would be work in that frame too.
    expectThePrizePopupDecodesNothingInItsFrame();
}

// The prize on the popup is owed from its show: a stop before the collect pays it once at the relaunch, and
// the collect of the popup the stopped app still showed pays nothing more. Without a stop the collect pays it
// once and leaves nothing owed.
TEST_F(FirefighterStageTest, ThePrizeOnThePopupIsPaidOnceWhetherOrNotTheAppStopsBeforeTheCollect) {
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "a stop on the popup" : "no stop");
        FirefighterStage* stage = openWith(99.6f, 2, 7, 40);
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(spinOnto(stage, gridWithWater(2)));
        FirefighterWinLayer* popup = stage->getWinLayer();
        ASSERT_NE(popup, nullptr);
        // Read while the popup is up: the bet has been taken and the prize not yet paid. The later
        // checks all compare with this value plus one prize.
        const double charged = g_rMyBalance;
        const auto prize = static_cast<double>(popup->getWinAmount());
        ASSERT_GT(prize, 0.0);
        // The debt is recorded when the popup shows, not when it is collected; that is what lets a
        // relaunch pay it.
        ASSERT_EQ(OwedPrizes::owed().size(), 1u);
        EXPECT_DOUBLE_EQ(OwedPrizes::owed().front().credit.coins, prize);
        if (stop) {
            qxtest::relaunchAfterAStop();
            EXPECT_DOUBLE_EQ(g_rMyBalance, charged + prize);
            EXPECT_TRUE(OwedPrizes::owed().empty());
        }
        // After a stop the debt is settled already, so this collect must leave the balance alone.
        // Without a stop it is the one that pays and clears the debt.
        popup->onClose();
        ASSERT_TRUE(runUntil([stage] { return stage->getWinLayer() == nullptr; }));
        EXPECT_DOUBLE_EQ(g_rMyBalance, charged + prize) << "paid once";
        EXPECT_TRUE(OwedPrizes::owed().empty());
        // A further relaunch finds nothing owed. It would pay a second time if the collect had
        // left its entry behind.
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, charged + prize);
        ASSERT_TRUE(runUntil([stage] { return !stage->getSpinFlag(); }));
        close();
    }
}

TEST_F(FirefighterStageTest, LeavingBeforeThePopupClosesReplaysTheLevelItWasOn) {
    FirefighterStage* stage = openWith(99.6f, 3, 1, 50);
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(spinOnto(stage, gridWithWater(2)));
    ASSERT_NE(stage->getWinLayer(), nullptr);
    // Closes the stage with the popup still up, so the step that saves the next level does not
    // run. The old stage pointer is not used after this.
    close();
    EXPECT_EQ(AppSettings::getFirefighterLevel(), 3);
    // Opened without openWith, which would overwrite the settings; the stage has to start from
    // what the first one saved, level 3 with the new count at 50.
    FirefighterStage* again = openAs<FirefighterStage>("firefighter");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getFireLevel(), 3);
    EXPECT_FLOAT_EQ(again->getScore(), 50.f);
}

TEST_F(FirefighterStageTest, TheStopIsAnnouncedAndWaitsWhileAFeatureHoldsIt) {
    FirefighterStage* stage = openWith(50.f, 1);
    ASSERT_NE(stage, nullptr);
    auto* holder = new Responder();
    int announced = 0;
    qx::NotificationCenter::getInstance()->addObserver(holder, "BASESTAGE_PROCESS_STOP_SPIN_START_EVENT",
                                                       [&](qx::Ref*) {
                                                           // Only the first announcement is held. The release
                                                           // runs the stop again and announces it again, so
                                                           // holding that one too would keep the spin from
                                                           // ending.
                                                           if (++announced == 1) stage->delayStopSpin();
                                                       });
    ASSERT_TRUE(placeNextGrid(stage, gridWithWater(2)));
    stage->onSpinPressed();
    ASSERT_TRUE(runUntil([&] { return announced == 1; }));
    advanceSeconds(1.0);
    EXPECT_FALSE(stage->isWaterShot()) << "held: no water, no result";
    EXPECT_TRUE(stage->getSpinFlag());
    // The fire was fed when the spin started, 50 - 4.6, but the two water cells on the board have
    // not counted yet.
    EXPECT_NEAR(stage->getScore(), 45.4f, 1e-4);
    stage->continueStopSpin();
    // These checks follow without a frame in between, so the second announcement, the water and
    // the score, now about 50.69, must all come from the call itself.
    EXPECT_EQ(announced, 2) << "the release runs the stop again";
    EXPECT_TRUE(stage->isWaterShot());
    EXPECT_NEAR(stage->getScore(), 45.4f + 2 * (2.6444445f + std::ldexp(1.f, -19)), 1e-4);
    ASSERT_TRUE(runUntil([stage] { return !stage->getSpinFlag(); }));
    // The observer's function refers to local variables of this test, so it has to be removed
    // before they go out of scope, and before its holder is released.
    qx::NotificationCenter::getInstance()->removeAllObservers(holder);
    holder->release();
}

TEST_F(FirefighterStageTest, TheFirstVisitShowsThePlayButtonAndLaterOpeningsThePaytable) {
    // Undoes the mark that SetUp left, so this opening counts as the first visit. The theme
    // package has to be in place before the stage opens as well.
    AppSettings::setDidEnterFirefighterStage(false);
    qxtest::installThemePackage("firefighter");
    FirefighterStage* stage = openWith(50.f, 1);
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->getInfoLayer(), nullptr);
    EXPECT_TRUE(AppSettings::getDidEnterFirefighterStage());
    // Closing the first popup leaves the board free for the info button, whose popup uses the same
    // getter.
    stage->onInfoPlayNow();
    EXPECT_EQ(stage->getInfoLayer(), nullptr);
    // The info button's popup opens the frame after its pictures are decoded on the workers: none in its frame.
    EXPECT_EQ(decodesInPlaceThroughTheNextFrame([stage] { stage->onInfo(); }), 0u)
        << "the last: " << qx::TextureCache::getInstance()->lastDecodedInPlace();
    ASSERT_NE(stage->getInfoLayer(), nullptr);
    // Any picture the popup shows that is missing from infoPictures() would appear in this list. A
    // picture added to the popup therefore has to be added there too.
    EXPECT_EQ(qxtest::undeclaredPictures(stage->getInfoLayer(), FirefighterStage::infoPictures()),
              std::vector<std::string>());
    stage->removeFirefighterInfo();

    // Not while a spin runs.
    stage->onSpinPressed();
    ASSERT_TRUE(stage->getSpinFlag());
    // The press is ignored, not put off: a frame later there is still no popup.
    stage->onInfo();
    advance();
    EXPECT_EQ(stage->getInfoLayer(), nullptr);
    close();

    // Arriving with free spins granted for the machine: no popup, and the flag stays unset for a later visit.
    AppSettings::setDidEnterFirefighterStage(false);
    qx::KeyValueStore::getInstance()->setStringForKey(
        "admin_free_spins", R"({"message":"Enjoy","themetags":"firefighter","free_spins":5,"bet":100,"is_vip":false})");
    // Makes sure that the stored grant was understood; otherwise the missing popup below could
    // have another cause.
    ASSERT_TRUE(AppSettings::hasFreeSpinsForThemeTag("firefighter"));
    FirefighterStage* granted = openWith(50.f, 1);
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(granted->getInfoLayer(), nullptr);
    EXPECT_FALSE(AppSettings::getDidEnterFirefighterStage());
}

}  // namespace
