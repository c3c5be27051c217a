// The three-ball bar of "dxball" on a line host and its rates: which spins add a ball (one a winning spin,
// though the host asks at two points), the stored bar shown at entry (2 and 3), the game at the third ball
// with the host waiting, the prize (600 for score 40 over 30 spins of 3,000 at 0.15; the current bet with no
// spin counted), paid once however often Collect is pressed, a firing with no ball in view ending at once,
// and the rates' replies taken all or nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "bonus/FeaturePackage.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/Number.h"
#include "machines/SideExperienceProbe.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "side_experiences/DxballGameLayer.h"
#include "side_experiences/DxballSideExperience.h"
#include "side_experiences/DxballSideExperienceRatesService.h"
#include "side_experiences/PackageHostFixture.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolSprite.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"

namespace {

using Rates = DxballSideExperienceRatesService;

// A line host whose window can be made to show no symbol at all, as a result whose ball line is made of
// stand-ins for the ball would; its board is low enough to leave the five rows of the wall room above it,
// and it notes every black-diamond payment with its source.
class BallProbeHost : public sidetest::ProbeLineHost {
public:
    static BallProbeHost* create() { return qx::createWith(new (std::nothrow) BallProbeHost()); }
    std::vector<SymbolSprite*> getResultSymbolSprites() override {
        if (hideWindow) return {};
        return ProbeLineHost::getResultSymbolSprites();
    }
    qx::Vec2 getBgBoardPosition() override { return qx::Vec2(832.f, 250.f); }
    qx::Size getBgBoardSize() override { return qx::Size(700.f, 300.f); }
    void addToBlackDiamondsAndSave(int64_t amount, const char* source) override {
        if (std::string(source) == "DxballSideExperience::gameEndedNotification") prizes.push_back(amount);
        ProbeLineHost::addToBlackDiamondsAndSave(amount, source);
    }
    bool hideWindow = false;
    std::vector<int64_t> prizes;
};

// Three balls across the middle row, the only win; four more balls off the line in the first grid.
const std::vector<int> kBallWinFourMore = {0, 1, 2, 0, 6, 0, 0, 0, 7, 8, 4, 0, 6, 9, 0};
const std::vector<int> kBallsNoWin = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};
const std::vector<int> kWinOnThree = {0, 1, 2, 5, 6, 3, 3, 3, 7, 8, 4, 5, 6, 9, 0};

class DxballSideExperienceTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        // The black-diamond machine's first-visit prompts would hold the first spin.
        AppSettings::setDidSeeBetWithBlackDiamondsWinCoinsPopupForStage("dxball", true);
        AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage("dxball", true);
        store(0, 0, 0.0);
    }

    static void store(int balls, int spins, double bets) {
        AppSettings::setNumberOfCollectedBallInDxballSideExperienceForTheme("dxball", balls);
        AppSettings::setSpinsSinceLastGameInDxballSideExperienceForTheme("dxball", spins);
        AppSettings::setTotalBetsSinceLastGameInDxballSideExperienceForTheme("dxball", bets);
    }

    DxballSideExperience* openBar() {
        host = openAs<BallProbeHost>("dxball");
        if (!host) return nullptr;
        qxtest::putWallet(1e6, 100, 1000000);
        drainRequests();
        advance();
        bar = DxballSideExperience::create();
        if (!bar) return nullptr;
        host->adopt(bar);
        return bar;
    }

    void spin(const std::vector<int>& grid) {
        // The last spin's win display ends first; a big win's celebration is closed as a player closes it,
        // with a touch once its count is over and another.
        ASSERT_TRUE(runUntil([this] { return host->isContinueProcess() || host->getM_fBigWin(); }));
        for (int touch = 0; touch < 4 && host->getM_fBigWin(); ++touch) {
            advanceSeconds(3.0);
            tap(qx::Vec2(100.f, 100.f));
        }
        ASSERT_TRUE(runUntil([this] { return host->isContinueProcess(); }));
        ASSERT_TRUE(placeNextGrid(host, grid));
        host->onSpinPressed();
        ASSERT_TRUE(host->getSpinFlag());
        ASSERT_TRUE(runUntil([this] { return !host->isReelScheduled(4); }));
    }

    bool settle() {
        return runUntil([this] { return !host->isHoldingWait() && !bar->isFiring(); });
    }

    // Every brick of the row shows without its mask.
    bool rowUnmasked(int row) const {
        const auto& grid = bar->getGameLayer()->getBlockGrid();
        for (qx::Sprite* cell : grid.at(static_cast<size_t>(row))) {
            if (DxballGameLayer::cellValue(cell, "type") != 0 && cell->getOpacity() != 255) return false;
        }
        return true;
    }
    std::vector<bool> unmaskedRows() const {
        std::vector<bool> rows;
        for (int row = 0; row < DxballGameLayer::kPatternRows; ++row) rows.push_back(rowUnmasked(row));
        return rows;
    }

    qx::MenuItem* button(qx::Node* root, int tag) {
        if (!root) return nullptr;
        if (root->getTag() == tag) return dynamic_cast<qx::MenuItem*>(root);
        for (qx::Node* child : root->getChildren()) {
            if (qx::MenuItem* found = button(child, tag)) return found;
        }
        return nullptr;
    }

    BallProbeHost* host = nullptr;
    DxballSideExperience* bar = nullptr;
};

TEST_F(DxballSideExperienceTest, AWinningBallSpinAddsOneBallAndUnmasksItsRows) {
    struct Case {
        const char* name;
        int stored;
        std::vector<int> grid;
        int balls;
        std::vector<bool> rows;
    };
    const Case cases[] = {
        {"first ball, seven balls in view", 0, kBallWinFourMore, 1, {true, true, false, false, false}},
        {"second ball", 1, kBallWinFourMore, 2, {true, true, true, true, false}},
        {"balls without a ball line", 1, kBallsNoWin, 1, {true, true, false, false, false}},
        {"a line of another symbol", 0, kWinOnThree, 0, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.stored, 0, 0.0);
        ASSERT_NE(openBar(), nullptr);
        spin(c.grid);
        ASSERT_TRUE(settle());
        advanceSeconds(0.7);
        EXPECT_EQ(bar->getCollectedBalls(), c.balls) << "one ball a spin, though the host asks at 6 and at 7";
        EXPECT_EQ(bar->countBallSprites(), c.balls);
        EXPECT_EQ(AppSettings::getNumberOfCollectedBallInDxballSideExperienceForTheme("dxball"), c.balls);
        EXPECT_EQ(host->ends, c.balls > c.stored ? 1 : 0) << "one call back a firing, none without one";
        EXPECT_EQ(unmaskedRows(), c.rows);
        EXPECT_EQ(bar->getSpinsSinceLastGame(), 1);
        EXPECT_DOUBLE_EQ(bar->getTotalBetsSinceLastGame(), host->getBet() * host->getNumberOfBetLines());
        EXPECT_EQ(AppSettings::getSpinsSinceLastGameInDxballSideExperienceForTheme("dxball"), 1);
    }
}

TEST_F(DxballSideExperienceTest, TheStoredBarShowsAtEntryAndThreeReadsAsEmpty) {
    struct Case {
        int stored;
        int balls;
        std::vector<bool> rows;
    };
    const Case cases[] = {
        {0, 0, {false, false, false, false, false}},
        {1, 1, {true, true, false, false, false}},
        {2, 2, {true, true, true, true, false}},
        {3, 0, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store(c.stored, 0, 0.0);
        ASSERT_NE(openBar(), nullptr);
        EXPECT_EQ(bar->getCollectedBalls(), c.balls);
        EXPECT_EQ(bar->countBallSprites(), c.balls);
        EXPECT_EQ(unmaskedRows(), c.rows) << "revealed at once";
        EXPECT_EQ(AppSettings::getNumberOfCollectedBallInDxballSideExperienceForTheme("dxball"), c.stored);
        // The introduction popup opens at every entry and its OK closes it, once.
        qx::Node* popup = host->getChildByTag(DxballSideExperience::kInfoPopupTag);
        ASSERT_NE(dynamic_cast<ModalLayer*>(popup), nullptr);
        bar->removeInfoPopup(nullptr);
        bar->removeInfoPopup(nullptr);
        EXPECT_EQ(host->getChildByTag(DxballSideExperience::kInfoPopupTag), nullptr);
    }
}

TEST_F(DxballSideExperienceTest, ThePrizeIsTheScoreTimesTheAverageBetTimesTheFactor) {
    struct Case {
        double score;
        int spins;
        double bets;
        bool currentBet;  // the expected average is the bet in force
        int64_t prize;
    };
    const Case cases[] = {
        {40.0, 30, 3000.0, false, 600},
        {0.0, 30, 3000.0, false, 0},
        {3.0, 7, 100.0, false, 6},  // 3 x 14.29 x 0.15 = 6.43, truncated
        {40.0, 0, 0.0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        store(0, c.spins, c.bets);
        ASSERT_NE(openBar(), nullptr);
        if (c.currentBet) {
            const double bet = host->getBet() * host->getNumberOfBetLines();
            ASSERT_GT(bet, 0.0);
            EXPECT_EQ(bar->prizeForScore(c.score),
                      static_cast<int64_t>(c.score * bet * static_cast<double>(Rates::kDefaultGamePrizeFactor)))
                << "no spin counted: the current total bet is the average";
        } else {
            EXPECT_EQ(bar->prizeForScore(c.score), c.prize);
        }
    }
}

TEST_F(DxballSideExperienceTest, TheThirdBallPlaysTheGameAndItsPrizeIsPaidOnce) {
    store(2, 29, 3000.0 - 100.0);
    ASSERT_NE(openBar(), nullptr);
    bar->removeInfoPopup(nullptr);
    spin(kBallWinFourMore);
    ASSERT_TRUE(runUntil([this] { return bar->isInGame(); }));
    ASSERT_NE(bar->getGameBackdrop(), nullptr);
    advanceSeconds(2.0);
    EXPECT_TRUE(host->isHoldingWait()) << "the host waits through the game";
    EXPECT_EQ(host->ends, 0);
    EXPECT_EQ(AppSettings::getNumberOfCollectedBallInDxballSideExperienceForTheme("dxball"), 3);

    // Each ball lost in the game leaves the bar.
    qx::NotificationCenter::getInstance()->postNotification(DxballGameLayer::kRemoveBallFromStackEvent);
    EXPECT_EQ(bar->countBallSprites(), 2);

    const int spins = bar->getSpinsSinceLastGame();
    const double bets = bar->getTotalBetsSinceLastGame();
    ASSERT_EQ(spins, 30);
    const int64_t expected =
        static_cast<int64_t>(40.0 * (bets / spins) * static_cast<double>(Rates::kDefaultGamePrizeFactor));
    qx::Dictionary* result = qx::Dictionary::create();
    result->setObject(qx::Number::create(40.0), DxballGameLayer::kWinAmountKey);
    qx::NotificationCenter::getInstance()->postNotification(DxballGameLayer::kGameCompletedEvent, result);
    qx::NotificationCenter::getInstance()->postNotification(DxballGameLayer::kGameCompletedEvent, result);
    EXPECT_EQ(host->prizes, std::vector<int64_t>{expected}) << "one game, one prize";
    EXPECT_EQ(AppSettings::getSpinsSinceLastGameInDxballSideExperienceForTheme("dxball"), 0);
    EXPECT_EQ(AppSettings::getTotalBetsSinceLastGameInDxballSideExperienceForTheme("dxball"), 0.0);
    qx::Node* popup = bar->getChildByTag(DxballSideExperience::kPrizePopupTag);
    ASSERT_NE(popup, nullptr);
    qx::MenuItem* collect = button(popup, DxballSideExperience::kPrizeCollectButtonTag);
    ASSERT_NE(collect, nullptr);

    advanceSeconds(1.0);
    bar->removeWinningPopupAndFinishGame(collect);
    bar->removeWinningPopupAndFinishGame(collect);
    ASSERT_TRUE(settle());
    EXPECT_EQ(host->ends, 1) << "the host is called back once however often Collect is pressed";
    EXPECT_FALSE(bar->isInGame());
    EXPECT_EQ(bar->getGameBackdrop(), nullptr);
    EXPECT_EQ(bar->getCollectedBalls(), 0);
    EXPECT_EQ(bar->countBallSprites(), 0);
    EXPECT_EQ(host->prizes.size(), 1u);
}

// The last ball asks for the game's pictures as it grows, and the game starts in the frame after they are in:
// the frames of its start decode none of them on the game thread.
TEST_F(DxballSideExperienceTest, TheGameStartsAfterItsPicturesAreIn) {
    bonustest::installMachinePackage("dxball");
    store(2, 29, 3000.0 - 100.0);
    ASSERT_NE(openBar(), nullptr);
    bar->removeInfoPopup(nullptr);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    spin(kBallWinFourMore);
    ASSERT_TRUE(runUntil([this] { return bar->getCollectedBalls() == 3; }));
    cache->waitForAsyncLoads();
    runFrames(1);
    const uint64_t decoded = cache->decodesInPlace();
    ASSERT_TRUE(runUntil([this] { return bar->isInGame(); }));
    runFrames(1);
    EXPECT_EQ(cache->decodesInPlace(), decoded) << "the last: " << cache->lastDecodedInPlace();
}

TEST_F(DxballSideExperienceTest, APlayedGameAdvancesThePatternOnceAndEmptiesTheBar) {
    store(2, 0, 0.0);
    ASSERT_NE(openBar(), nullptr);
    bar->removeInfoPopup(nullptr);
    spin(kBallWinFourMore);
    ASSERT_TRUE(runUntil([this] { return bar->isInGame(); }));
    DxballGameLayer* game = bar->getGameLayer();
    const int pattern = game->getCurrentPattern();
    advanceSeconds(0.7);
    game->removeInfoPopupAndStartGame(nullptr);
    // The game ends by its clock or its third lost ball, whichever comes first.
    ASSERT_TRUE(
        runUntil([this] { return bar->getChildByTag(DxballSideExperience::kPrizePopupTag) != nullptr; }, 60 * 120));
    EXPECT_EQ(bar->getSpinsSinceLastGame(), 0);
    bar->removeWinningPopupAndFinishGame(nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(host->ends, 1);
    EXPECT_EQ(game->getCurrentPattern(), (pattern + 1) % DxballGameLayer::kPatternCount);
    EXPECT_EQ(AppSettings::getPatternIdInDxballSideExperienceForTheme("dxball"), game->getCurrentPattern());

    // The next winning spin starts the next bar.
    spin(kBallWinFourMore);
    ASSERT_TRUE(settle());
    advanceSeconds(0.7);
    EXPECT_EQ(bar->getCollectedBalls(), 1);
    EXPECT_EQ(AppSettings::getNumberOfCollectedBallInDxballSideExperienceForTheme("dxball"), 1);
}

TEST_F(DxballSideExperienceTest, AFiringWithNoBallInViewEndsAtOnce) {
    ASSERT_NE(openBar(), nullptr);
    host->hideWindow = true;
    spin(kBallWinFourMore);
    ASSERT_TRUE(settle()) << "the host is not left waiting for a mark that never flies";
    EXPECT_EQ(host->ends, 1);
    EXPECT_EQ(bar->getCollectedBalls(), 0);
    EXPECT_TRUE(logged("DxballSideExperience::fireExperience - a ball line won with no ball symbol in view"));
}

// The machine's reel board reaches up under the top bar, leaving the wall no row above it; the machine's own
// layout gives the game a board of its own, so the wall has all its rows on the machine's own screen, and the
// bar stays beside the reels.
TEST_F(DxballSideExperienceTest, OnTheMachinesOwnLayoutTheWallHasItsRows) {
    auto* machine = openAs<sidetest::ProbeLineHost>("dxball");
    ASSERT_NE(machine, nullptr);
    const qx::Size reels = machine->getBgBoardSize();
    const float window = qx::Director::getInstance()->getWinSize().height;
    ASSERT_LT(window - (machine->getBgBoardPosition().y + reels.height / 2.f), 22.f + 27.f + 0.08f * window)
        << "the reel board itself leaves room: the layout's game board is not needed";
    DxballSideExperience* experience = DxballSideExperience::create();
    ASSERT_NE(experience, nullptr);
    machine->adopt(experience);
    ASSERT_NE(experience->getGameLayer(), nullptr);
    const auto& grid = experience->getGameLayer()->getBlockGrid();
    ASSERT_EQ(grid.size(), static_cast<size_t>(DxballGameLayer::kPatternRows));
    for (const auto& row : grid) {
        EXPECT_EQ(row.size(), static_cast<size_t>(DxballGameLayer::kPatternColumns));
        for (qx::Sprite* brick : row) EXPECT_LT(brick->getPositionY(), window);
    }
}

TEST_F(DxballSideExperienceTest, OnAnotherHostItNeitherCountsNorFires) {
    g_sCurrentTheme = "dxball";
    store(1, 5, 50.0);
    qx::Layer* other = qx::Layer::create();
    scene()->addChild(other);
    DxballSideExperience* experience = DxballSideExperience::create();
    ASSERT_NE(experience, nullptr);
    experience->registerSideExperience(other, nullptr);
    EXPECT_EQ(experience->getParent(), other);
    EXPECT_FALSE(experience->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED));
    experience->onProcessSpin(nullptr);
    EXPECT_EQ(AppSettings::getSpinsSinceLastGameInDxballSideExperienceForTheme("dxball"), 5);
    EXPECT_EQ(other->getChildByTag(DxballSideExperience::kInfoPopupTag), nullptr);
    experience->unregisterSideExperience();
    other->removeFromParent();
}

TEST_F(DxballSideExperienceTest, TheRatesReplyIsTakenAllOrNothing) {
    const std::string kTaken =
        R"({"dxball_side_experience_block_hit_points": 2, "dxball_side_experience_finish_all_blocks_points": 50,)"
        R"( "dxball_side_experience_game_limit_seconds": 60, "dxball_side_experience_game_prize_factor": 0.2})";
    auto with = [&kTaken](const std::string& key, const std::string& value) {
        const std::string quoted = "\"" + key + "\": ";
        std::string body = kTaken;
        const size_t at = body.find(quoted) + quoted.size();
        const size_t end = body.find_first_of(",}", at);
        return body.replace(at, end - at, value);
    };
    auto without = [&kTaken](const std::string& key) {
        std::string body = kTaken;
        const size_t at = body.find("\"" + key + "\"");
        const size_t end = body.find_first_of(",}", at);
        body.erase(at, end - at + (body[end] == ',' ? 1 : 0));
        return body;
    };
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool taken;
    };
    const Case cases[] = {
        {"the example", 200, kTaken, true},
        {"a factor of 1.0", 200, with(Rates::kGamePrizeFactorKey, "1.0"), true},
        {"a factor with an exponent", 200, with(Rates::kGamePrizeFactorKey, "2e-1"), true},
        {"no block points", 200, with(Rates::kBlockHitPointsKey, "0"), false},
        {"a factor written as an integer", 200, with(Rates::kGamePrizeFactorKey, "1"), false},
        {"a negative clock", 200, with(Rates::kGameLimitSecondsKey, "-60"), false},
        {"a bonus past 32 bits", 200, with(Rates::kFinishAllBlocksPointsKey, "4294967296"), false},
        {"points as a text", 200, with(Rates::kBlockHitPointsKey, "\"2\""), false},
        {"a fractional clock", 200, with(Rates::kGameLimitSecondsKey, "60.0"), false},
        {"a null factor", 200, with(Rates::kGamePrizeFactorKey, "null"), false},
        {"a factor below the float range", 200, with(Rates::kGamePrizeFactorKey, "1e-50"), false},
        {"a factor past the float range", 200, with(Rates::kGamePrizeFactorKey, "1e300"), false},
        {"no clock", 200, without(Rates::kGameLimitSecondsKey), false},
        {"no factor", 200, without(Rates::kGamePrizeFactorKey), false},
        {"another status", 500, kTaken, false},
        {"an array", 200, "[" + kTaken + "]", false},
        {"cut short", 200, kTaken.substr(0, 40), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rates* rates = Rates::create();
        ASSERT_NE(rates, nullptr);
        rates->responsePollServer(HttpResponse::create(c.status, c.body, "dxball"));
        if (c.taken) {
            EXPECT_EQ(rates->blockHitPoints, 2);
            EXPECT_EQ(rates->finishAllBlocksPoints, 50);
            EXPECT_EQ(rates->gameLimitSeconds, 60);
            EXPECT_GT(rates->gamePrizeFactor, 0.15f);
        } else {
            EXPECT_EQ(rates->blockHitPoints, 1);
            EXPECT_EQ(rates->finishAllBlocksPoints, 20);
            EXPECT_EQ(rates->gameLimitSeconds, 45);
            EXPECT_EQ(rates->gamePrizeFactor, 0.15f);
        }
    }
}

TEST_F(DxballSideExperienceTest, ThePollAsksTheServerWithTheCommonParametersOnly) {
    qxtest::LocalGameServer server;
    ASSERT_TRUE(server.start());
    server.on(
        Rates::kEndpoint,
        qxtest::LocalGameServer::Reply::json(
            R"({"dxball_side_experience_block_hit_points": 3, "dxball_side_experience_finish_all_blocks_points": 9,)"
            R"( "dxball_side_experience_game_limit_seconds": 30, "dxball_side_experience_game_prize_factor": 0.5})"));
    g_baseApiUrl = server.baseUrl();
    g_sCurrentTheme = "dxball";
    Rates* rates = Rates::create();
    rates->retain();
    EXPECT_TRUE(
        qxtest::advanceUntilHandedOver([rates] { return rates->gameLimitSeconds == 30; }, [this] { advance(); }));
    EXPECT_EQ(rates->blockHitPoints, 3);
    EXPECT_EQ(rates->gamePrizeFactor, 0.5f);
    ASSERT_EQ(server.requestCount(Rates::kEndpoint), 1u);
    const auto request = server.requestsTo(Rates::kEndpoint).at(0);
    for (const auto& field : AppSettings::getDefaultServerParams()) {
        EXPECT_EQ(request.fieldCount(field.first), 1u) << field.first;
    }
    drainRequests();
    rates->release();
}

}  // namespace

namespace {

// The ball made anew for every ball of a game, the blocks each game shows and the prize's popup are decoded on
// the workers as the bar joins the machine and kept while it is there, through the cache's bound.
TEST_F(DxballSideExperienceTest, ThePicturesShownAgainAndAgainAreKeptWhileOnTheMachine) {
    bonustest::installMachinePackage("dxball");
    ASSERT_NE(openBar(), nullptr);
    EXPECT_EQ(sidetest::picturesLetGo(DxballSideExperience::keptPictures(), [this] { advance(); }),
              std::vector<std::string>());
}

}  // namespace
