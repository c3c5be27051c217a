// The World Cup machine: kick strengths per level, the opponent's and the shoes' kicks on scripted grids,
// goals with and without a cup, the prize, the cup levels, the stored state, the bet bubble; and its cup
// popup's two looks, its coin count and its one payment.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "bonus/FeaturePackage.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/OwedPrizes.h"
#include "events/WorldCupGallery.h"
#include "events/WorldCupService.h"
#include "events/WorldCupStage.h"
#include "events/WorldCupWinLayer.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "platform/KeyValueStore.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "support/ScreenPictures.h"
#include "tools/FirstExperienceLayer.h"

namespace {

// Doubles as the machine package's name, the current theme and the suffix of the two stored
// totals' keys. The free spin message in the intro test spells the same tag out in its JSON, so a
// change here has to be made there too.
const char* const kTag = "goaltime";

// Counts the calls of the popup's responder.
class Responder : public qx::Ref {
public:
    // The count is what lets a test tell one callback from two. The popup takes this method as a
    // selector, so it has no parameters. Each Responder is made with new and released by the test
    // that made it, after its last read of calls.
    void onGone() { ++calls; }
    int calls = 0;
};

// Gives each test the machine's package and a wallet large enough that bets never run it dry. Cup
// scores, levels and totals are set per test through openWith, because the stage reads them when
// it opens.
class WorldCupTest : public stagetest::StageFixture {
protected:
    // The base fixture goes first, since the theme, the package and the wallet are laid on top of
    // what it prepares. The three wallet amounts are the coin balance, a second currency and the
    // black diamonds, in that order.
    void SetUp() override {
        StageFixture::SetUp();
        g_sCurrentTheme = kTag;
        bonustest::installMachinePackage(kTag);
        qxtest::putWallet(1e9, 0, 0);
    }

    // The totals are kept per theme: the key is a prefix followed by the tag. Both are written
    // together because the stage accepts them only as a valid pair; the average bet behind a prize
    // is the first divided by the second.
    static void storeTotals(double bets, double spins) {
        qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
        store->setDoubleForKey(std::string(WorldCupStage::kTotalBetsKeyPrefix) + kTag, bets);
        store->setDoubleForKey(std::string(WorldCupStage::kSpinsKeyPrefix) + kTag, spins);
    }

    // Everything is stored before the stage opens, as later writes would not reach the score and
    // totals it has already read. The intro, which a score of 50 at level 1 brings up, is taken
    // away so that tests can spin at once. Returns null when the stage did not open, so callers
    // assert on it first.
    WorldCupStage* openWith(float score, int level, double bets = 0.0, double spins = 0.0) {
        AppSettings::setWorldCupScore(score);
        AppSettings::setWorldCupLevel(level);
        storeTotals(bets, spins);
        WorldCupStage* stage = openAs<WorldCupStage>(kTag);
        if (stage) stage->removeWorldCupIntro();
        return stage;
    }

    // A grid that wins nothing (no two neighbouring reels share a symbol) with `shoes` cells of type 5.
    static std::vector<int> gridWithShoes(int shoes) {
        // Rows of five, top to bottom: the reels read 0 1 2, 3 4 6, 7 8 9, 0 1 2 and 3 4 6, so a
        // symbol never continues from one reel to the next.
        std::vector<int> grid = {0, 3, 7, 0, 3, 1, 4, 8, 1, 4, 2, 6, 9, 2, 6};
        // The first three shoes fill the middle reel, the fourth lands on the first reel and the
        // fifth on the last. No two of those reels touch, so the shoes form no win of their own.
        // With three shoes the middle reel is 5 5 5.
        const int places[] = {2, 7, 12, 0, 14};
        for (int i = 0; i < shoes && i < 5; ++i) grid[static_cast<size_t>(places[i])] = 5;
        return grid;
    }

    // Spins onto the grid; true once the kicks of the stop have been fired.
    bool spinOnto(WorldCupStage* stage, const std::vector<int>& grid) {
        // Returns false both when the grid could not be placed and when the kicks never came. On
        // true the spin is still running: the score is final for this spin, but a goal's delay and
        // the result display are yet to come.
        if (!placeNextGrid(stage, grid)) return false;
        stage->onSpinPressed();
        return runUntil([stage] { return stage->getBallsShotThisSpin(); });
    }

    // Both conditions are needed: the spin flag must be down and the stage must be free to
    // continue its process. A popup, tutorial or gallery that is still open holds the spin, so a
    // test has to close it before waiting here.
    bool spinEnds(WorldCupStage* stage) {
        return runUntil([stage] { return !stage->getSpinFlag() && stage->isContinueProcess(); });
    }

    // A collection that cannot be found counts as a cup not held, so a broken setup fails the
    // expectation instead of crashing.
    static bool holds(const std::string& cup) {
        Collection* collection = Collections::getCollectionByTag(WorldCupStage::kCollectionTag);
        return collection && collection->wasItemCollected(cup);
    }
};

// At level 1 the opponent kicks 4.5 back, so two shoes (5.49) are the fewest that move the ball
// forward in a spin.
constexpr float kShoeAtLevel1 = 2.7444445f;

// The opponent's kick fits 5 - 100 / spins, where spins belongs to the level: 200 at level 1 gives
// 4.5, and 1,056 at level 10 gives 4.905303. The shoe's kick grows with that same quotient on top
// of 2.6444445: at level 10, 0.094697 / 1.8907564 * 10 * 0.05 adds 0.025042, which makes 2.669487.
TEST_F(WorldCupTest, KickStrengthsFollowTheLevelsDifficulty) {
    WorldCupStage* stage = openWith(50.f, 1);
    ASSERT_NE(stage, nullptr);
    const struct {
        int level;
        float enemy;
        float shoe;
    } cases[] = {{1, 4.5f, kShoeAtLevel1},
                 {10, 4.905303f, 2.669487f},
                 {11, 5.f - 100.f / 880.f, 2.6444445f + 0.05f * (100.f / 880.f / 1.8907564f * 10.f)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        AppSettings::setWorldCupLevel(c.level);
        WorldCupStage* atLevel = openWith(50.f, c.level);
        ASSERT_NE(atLevel, nullptr);
        EXPECT_NEAR(atLevel->getEnemyKickStrengthForLevel(c.level), c.enemy, 1e-5);
        EXPECT_NEAR(atLevel->getKickStrengthForSymbol(), c.shoe, 1e-5);
    }
    // A difficulty of 0 or less from the server never reaches the division: level 1 keeps its 200 spins.
    WorldCupStage* guarded = openWith(50.f, 1);
    ASSERT_NE(guarded, nullptr);
    // The reply is handed straight to the service, so no request has to travel. Each list has
    // eleven entries, the first for level 1. The 0 and the -4 hit levels 1 and 2, which must stay
    // at 200 and 240 spins; a 0 taken over would turn 100 / spins into infinity.
    guarded->getWorldCupService()->responseServer(
        HttpResponse::create(200, R"({"wins":[1000,1,1,1,1,1,1,1,1,1,1],"difficulty":[0,-4,1,1,1,1,1,1,1,1,1]})",
                             WorldCupService::kRequestTag));
    EXPECT_EQ(guarded->spinsForLevel(1), 200);
    EXPECT_EQ(guarded->spinsForLevel(2), 240);
    EXPECT_NEAR(guarded->getKickStrengthForSymbol(), kShoeAtLevel1, 1e-5);
    EXPECT_TRUE(std::isfinite(guarded->getEnemyKickStrengthForLevel(2)));
}

// The opponent kicks first and the score stops at 0 before the shoes kick. The last case shows the
// order: from 0 with two shoes the result is 5.49, whereas adding up first and limiting afterwards
// would give 0 - 4.5 + 5.49 = 0.99.
TEST_F(WorldCupTest, EverySpinKicksTheBallBackAndEveryShoeKicksItOn) {
    const float shoe10 = 2.669487f;
    const struct {
        float start;
        int level;
        int shoes;
        float score;
    } cases[] = {
        {50.f, 1, 0, 45.5f},
        {3.f, 1, 0, 0.f},
        {50.f, 1, 1, 45.5f + kShoeAtLevel1},
        {50.f, 1, 3, 45.5f + 3 * kShoeAtLevel1},
        {60.f, 10, 2, 60.f - 4.905303f + 2 * shoe10},
        {0.f, 1, 2, 2 * kShoeAtLevel1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " shoes " + std::to_string(c.shoes) + " level " +
                     std::to_string(c.level));
        // With 3 spins and 300 in bets stored beforehand, one spin must show as exactly 4 spins
        // and 300 plus the bet, which also proves the stored totals were carried on and not
        // restarted.
        WorldCupStage* stage = openWith(c.start, c.level, 300.0, 3.0);
        ASSERT_NE(stage, nullptr);
        const double bet = stage->getTotalBet();
        ASSERT_TRUE(spinOnto(stage, gridWithShoes(c.shoes)));
        EXPECT_EQ(stage->getKicksFiredThisSpin(), c.shoes);
        EXPECT_NEAR(stage->getScore(), c.score, 1e-4);
        // The running score keeps its fraction while the setting drops it: 48.24 on the stage is
        // 48 in the settings. Reopening the machine therefore starts from the whole number.
        EXPECT_EQ(AppSettings::getWorldCupScore(), std::trunc(stage->getScore())) << "stored as a whole number";
        EXPECT_DOUBLE_EQ(stage->getTotalBets(), 300.0 + bet);
        EXPECT_DOUBLE_EQ(stage->getNumberOfSpins(), 4.0);
        ASSERT_TRUE(spinEnds(stage));
        EXPECT_EQ(stage->getWinLayer(), nullptr);
        // The ball's roll has ended on the true score.
        advanceSeconds(2.5);
        // The score changes at the kick, but the shown ball rolls after it. Only once the roll is
        // over may the displayed score and the sprite's position be compared with the true score.
        EXPECT_NEAR(stage->getDisplayedScore(), c.score, 1e-4);
        EXPECT_EQ(stage->getBallSprite()->getPosition(), stage->getPositionOfBallAtScore(c.score));
        close();
    }
}

// No grid is scripted here: the reels stop by the machine's own odds, and the kicks are compared
// with the type 5 symbols actually seen on the 3 by 5 window.
TEST_F(WorldCupTest, ShoesLandOnTheReelsOfOrdinarySpinsAndEachVisibleOneKicks) {
    WorldCupStage* stage = openWith(50.f, 1);
    ASSERT_NE(stage, nullptr);
    int kicks = 0;
    for (int spin = 0; spin < 12; ++spin) {
        SCOPED_TRACE(spin);
        stage->onSpinPressed();
        ASSERT_TRUE(runUntil([stage] { return stage->getBallsShotThisSpin(); }));
        int visible = 0;
        for (int cell = 0; cell < 15; ++cell) {
            // Cells count row by row, as in the scripted grids: cell 7 is row 1, reel 2. A missing
            // symbol or symbol info counts as no shoe.
            SymbolSprite* symbol = stage->getSymbolAtRow(cell / 5, cell % 5);
            if (symbol && symbol->getSymbolInfo() && symbol->getSymbolInfo()->getNType() == 5) ++visible;
        }
        EXPECT_EQ(stage->getKicksFiredThisSpin(), visible);
        kicks += visible;
        // A score of 100 is a goal, whose popup waits for a press and keeps the spin running.
        // Waiting for idle would then time out, so the loop stops early.
        if (stage->getScore() >= 100.f) break;
        ASSERT_TRUE(runUntilIdle(stage));
    }
    EXPECT_GT(kicks, 0) << "the machine's odds put shoes on the reels";
}

// A request leaves no other trace here than the logged failure of its reply, so the test counts
// log lines. Level 2 without shoes costs about 4.58 a spin, so four spins take the ball from 50 to
// about 31.7 and no goal gets in the way.
TEST_F(WorldCupTest, TheServerIsAskedOnEntryAndOnEveryTenthSpinOfTheRun) {
    const std::string reply = "WorldCupService::responseServer - event error";
    WorldCupStage* stage = openWith(50.f, 2);
    ASSERT_NE(stage, nullptr);
    // Replies come later than the requests, so the queue is drained before each count; otherwise
    // the entry's reply could be booked to the first spin.
    drainRequests();
    EXPECT_EQ(logCount(reply), 1u) << "asked on entry (nothing listens: the reply is a failure)";
    const struct {
        int spinCountBefore;
        size_t asked;
    } cases[] = {{8, 0}, {9, 1}, {19, 1}, {20, 0}};
    // The count is raised by the spin itself, so the value set here is one less than the one
    // tested: 9 becomes 10 and asks, 8 becomes 9 and 20 becomes 21, and neither asks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spinCountBefore);
        const size_t before = logCount(reply);
        g_nSpinCount = c.spinCountBefore;
        ASSERT_TRUE(spinOnto(stage, gridWithShoes(0)));
        ASSERT_TRUE(spinEnds(stage));
        drainRequests();
        EXPECT_EQ(logCount(reply) - before, c.asked);
    }
}

// The opponent's kick belongs to the spin's start and the shoes' kicks to its stop. That is why
// the score already reads 45.5 while the stop is held, with the two shoes still to come.
TEST_F(WorldCupTest, TheStopWaitsWhileHeldAndARepeatedStopFiresNoKick) {
    WorldCupStage* stage = openWith(50.f, 1);
    ASSERT_NE(stage, nullptr);
    auto* holder = new Responder();
    int announced = 0;
    qx::NotificationCenter::getInstance()->addObserver(holder, "BASESTAGE_PROCESS_STOP_SPIN_START_EVENT",
                                                       [&](qx::Ref*) {
                                                           // Only the first announcement is held. Continuing
                                                           // announces the stop a second time, and holding that
                                                           // one as well would leave the spin stopped for good.
                                                           if (++announced == 1) stage->delayStopSpin();
                                                       });
    ASSERT_TRUE(placeNextGrid(stage, gridWithShoes(2)));
    stage->onSpinPressed();
    ASSERT_TRUE(runUntil([&] { return announced == 1; }));
    advanceSeconds(1.0);
    EXPECT_FALSE(stage->getBallsShotThisSpin()) << "held: no kick";
    EXPECT_NEAR(stage->getScore(), 45.5f, 1e-4);
    stage->continueStopSpin();
    // Continuing works at once: the second announcement and both kicks have happened by the time
    // the call returns, with no frame in between.
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(stage->getKicksFiredThisSpin(), 2);
    const float after = stage->getScore();
    // The stop running again in the same spin fires nothing.
    stage->shootBallsAtCourt();
    // The counter covers the latest call, so a repeat sets it to 0 although two shoes kicked in
    // this spin. The unchanged score is the real proof that nothing was fired again.
    EXPECT_EQ(stage->getKicksFiredThisSpin(), 0);
    EXPECT_FLOAT_EQ(stage->getScore(), after);
    ASSERT_TRUE(spinEnds(stage));
    // The callback refers to local variables of this test, so it has to be unregistered before
    // they go out of scope, and before the holder is released.
    qx::NotificationCenter::getInstance()->removeAllObservers(holder);
    holder->release();
}

// The ball goes from 99 back to 94.5, and three shoes add 8.23, which makes 102.73 and a goal. The
// test then follows the goal through its delay, the popup, the payment, the trophy show, the
// tutorial and the gallery, with the spin held open until the gallery is left.
TEST_F(WorldCupTest, TheFirstGoalPaysTheAverageBetAndAwardsTheBronzeCupOnce) {
    // Nine earlier spins of 1,000 each; the tenth is the machine's own bet.
    WorldCupStage* stage = openWith(99.f, 1, 9000.0, 9.0);
    ASSERT_NE(stage, nullptr);
    const double bet = stage->getTotalBet();
    // Average bet over the ten spins, divided by 200, times this level's 1,000. With a machine bet
    // of 1,000 as well, that is 10,000 / 10 / 200 * 1,000 = 5,000. The 200 is not the level's spin
    // count: the prizes at levels 10 and 11 are divided by it too.
    const double prize = (9000.0 + bet) / 10.0 / 200.0 * 1000.0;
    const double balance = g_rMyBalance;
    ASSERT_TRUE(spinOnto(stage, gridWithShoes(3)));
    EXPECT_EQ(stage->getWinLayer(), nullptr) << "the goal waits 2 s";
    EXPECT_TRUE(stage->getSpinFlag());
    advanceSeconds(2.1);
    WorldCupWinLayer* popup = stage->getWinLayer();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->getIsChampion());
    EXPECT_EQ(popup->getCupName(), "cup_bronze");
    EXPECT_NEAR(popup->getWinAmount(), prize, 1e-6);
    EXPECT_TRUE(holds("cup_bronze"));
    // The ball and the totals are reset when the goal is awarded, not when the popup closes, so
    // the next average starts from nothing. The level alone waits for the close.
    EXPECT_FLOAT_EQ(stage->getScore(), 50.f);
    EXPECT_DOUBLE_EQ(stage->getTotalBets(), 0.0);
    EXPECT_EQ(AppSettings::getWorldCupLevel(), 1) << "the level moves on when the popup closes";
    EXPECT_TRUE(stage->getSpinFlag()) << "the result display waits for the popup";
    EXPECT_NEAR(g_rMyBalance, balance - bet, 1e-6) << "nothing paid before the press";

    // The second press comes while the trophy show is already running and must add nothing to the
    // balance.
    popup->onClose();
    popup->onClose();
    EXPECT_NEAR(g_rMyBalance, balance - bet + prize, 1e-6);
    qxtest::expectWalletStored();
    advanceSeconds(9.5);
    EXPECT_NE(stage->getWinLayer(), nullptr) << "the trophy show lasts 10 s";
    advanceSeconds(0.6);
    EXPECT_EQ(stage->getWinLayer(), nullptr);
    EXPECT_NEAR(g_rMyBalance, balance - bet + prize, 1e-6) << "paid once";
    EXPECT_EQ(stage->getCupLevel(), 2);
    EXPECT_EQ(AppSettings::getWorldCupLevel(), 2);

    // The first cup points at the trophy button; the tap opens the gallery, whose back ends the spin.
    auto* tutorial = dynamic_cast<FirstExperienceLayer*>(stage->getTutorial());
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(stage->getSpinFlag());
    // Proceeding only asks for the gallery; it exists one frame later. The spin is still held at
    // that point, and leaving the gallery is what lets it finish.
    tutorial->onProceed();
    EXPECT_EQ(stage->getGallery(), nullptr) << "built the frame after, its pictures decoded ahead";
    advance();
    auto* gallery = dynamic_cast<WorldCupGallery*>(stage->getGallery());
    ASSERT_NE(gallery, nullptr);
    EXPECT_TRUE(stage->getSpinFlag());
    gallery->onBack();
    ASSERT_TRUE(spinEnds(stage));
}

// The goal owes its prize in the commit of the cup and the ball's reset: paid once, by the popup's collect
// or, when the app stops with the popup up, at the next launch; the collect then pays nothing, and the reset
// ball and the cup held leave no goal to score again.
TEST_F(WorldCupTest, TheGoalsPrizeIsPaidOnceByTheCollectOrTheNextLaunch) {
    // Both passes run the same goal and must end on the same balance, whichever of the two ways
    // pays first.
    for (bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped at the popup" : "collected");
        // Without this the second pass would find the bronze cup already held, and the check that
        // this goal awarded it would prove nothing.
        Collections::getCollectionByTag(WorldCupStage::kCollectionTag)->deleteCollection(WorldCupStage::kCollectionTag);
        WorldCupStage* stage = openWith(99.f, 1, 9000.0, 9.0);
        ASSERT_NE(stage, nullptr);
        const double bet = stage->getTotalBet();
        const double prize = (9000.0 + bet) / 10.0 / 200.0 * 1000.0;
        const double balance = g_rMyBalance;
        ASSERT_TRUE(spinOnto(stage, gridWithShoes(3)));
        advanceSeconds(2.1);
        WorldCupWinLayer* popup = stage->getWinLayer();
        ASSERT_NE(popup, nullptr);
        // The popup carries the id of its debt. The coins are recorded as owed under that id while
        // the balance is still only the bet lower.
        EXPECT_NEAR(OwedPrizes::owedCredit(popup->getOwedPrizeId()).coins, prize, 1e-6);
        EXPECT_NEAR(g_rMyBalance, balance - bet, 1e-6) << "owed, not paid yet";
        if (stopped) {
            // The popup object outlives the simulated relaunch, so the press that follows finds
            // its debt already settled. This is the case where a popup paying from its own amount
            // would pay twice.
            qxtest::relaunchAfterAStop();
            EXPECT_NEAR(g_rMyBalance, balance - bet + prize, 1e-6);
            EXPECT_TRUE(OwedPrizes::owed().empty());
            EXPECT_FLOAT_EQ(AppSettings::getWorldCupScore(), 50.f) << "the ball stored back at the start";
            EXPECT_TRUE(holds("cup_bronze"));
        }
        popup->onClose();
        advanceSeconds(10.1);
        EXPECT_NEAR(g_rMyBalance, balance - bet + prize, 1e-6) << "paid once";
        EXPECT_TRUE(OwedPrizes::owed().empty());
        qxtest::expectWalletStored();
        close();
    }
}

TEST_F(WorldCupTest, LeavingDuringTheGoalsDelayOrItsPopupCallsNothingLater) {
    // One second falls inside the goal's 2 s delay, with no popup yet; four seconds leaves the
    // popup open and not pressed.
    for (double leaveAfter : {1.0, 4.0}) {
        SCOPED_TRACE(leaveAfter);
        Collections::getCollectionByTag(WorldCupStage::kCollectionTag)->deleteCollection(WorldCupStage::kCollectionTag);
        WorldCupStage* stage = openWith(99.f, 2, 100.0, 1.0);
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(spinOnto(stage, gridWithShoes(3)));
        advanceSeconds(leaveAfter);
        EXPECT_EQ(stage->getWinLayer() != nullptr, leaveAfter > 2.0);
        close();
        // Twelve seconds outlast both the 2 s delay and the 10 s trophy show, so a timer still
        // tied to the closed stage would fire within this time and move the level or touch freed
        // objects.
        advanceSeconds(12.0);
        EXPECT_EQ(AppSettings::getWorldCupLevel(), 2) << "the level moves on only when the popup closes";
    }
}

// The search starts at the level's own cup and goes up, skipping cups already held. At level 1
// with the first three held it reaches the fourth, platinum; at level 4 with none held it still
// gives platinum and does not go back to bronze. The new level is the awarded cup's number plus
// one: 4 gives 5, and 10 gives 11.
TEST_F(WorldCupTest, GoalsAwardTheFirstCupNotHeldAndTheLevelMovesPastIt) {
    const struct {
        int level;
        std::vector<std::string> held;
        std::string cup;
        int nextLevel;
    } cases[] = {
        {1, {"cup_bronze", "cup_silver", "cup_gold"}, "cup_platinum", 5},
        {4, {}, "cup_platinum", 5},
        {9, {"cup_global"}, "cup_vellora", 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cup);
        Collection* collection = Collections::getCollectionByTag(WorldCupStage::kCollectionTag);
        ASSERT_NE(collection, nullptr);
        collection->deleteCollection(WorldCupStage::kCollectionTag);
        for (const std::string& cup : c.held) collection->addItemToCollection(cup);
        WorldCupStage* stage = openWith(99.f, c.level, 100.0, 1.0);
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(spinOnto(stage, gridWithShoes(3)));
        advanceSeconds(2.1);
        WorldCupWinLayer* popup = stage->getWinLayer();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getCupName(), c.cup);
        EXPECT_EQ(popup->getIsChampion(), c.cup == "cup_vellora");
        EXPECT_TRUE(holds(c.cup));
        // The tenth cup brings the championship look, which has its own button handler, a wait
        // before the button works and a shorter show of 7 s against 10 s.
        if (popup->getIsChampion()) {
            advanceSeconds(WorldCupWinLayer::kChampionCollectDelay);
            popup->onChampionClose();
            advanceSeconds(7.1);
        } else {
            popup->onClose();
            advanceSeconds(10.1);
        }
        EXPECT_EQ(stage->getWinLayer(), nullptr);
        EXPECT_EQ(AppSettings::getWorldCupLevel(), c.nextLevel);
        if (auto* gallery = dynamic_cast<WorldCupGallery*>(stage->getGallery())) gallery->onBack();
        ASSERT_TRUE(spinEnds(stage));
        close();
    }
}

// The popup is about 0.1 s old at the first check, so 10.5 s more leaves it just under the 11 s
// limit and another 0.6 s takes it just past. The early press must be ignored completely: neither
// collected nor paid.
TEST_F(WorldCupTest, TheChampionshipWaitsElevenSecondsForItsButtonThenOpensTheGallery) {
    WorldCupStage* stage = openWith(99.f, 10, 2000.0, 2.0);
    ASSERT_NE(stage, nullptr);
    const double bet = stage->getTotalBet();
    // The same average as for the first goal, but over three spins and with 10,000 as the factor:
    // 3,000 in bets would give 1,000 / 200 * 10,000 = 50,000.
    const double prize = (2000.0 + bet) / 3.0 / 200.0 * 10000.0;
    const double balance = g_rMyBalance;
    ASSERT_TRUE(spinOnto(stage, gridWithShoes(3)));
    advanceSeconds(2.1);
    WorldCupWinLayer* popup = stage->getWinLayer();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->getIsChampion());
    EXPECT_EQ(popup->getCupName(), "cup_vellora");
    advanceSeconds(10.5);
    popup->onChampionClose();
    EXPECT_FALSE(popup->isCollected()) << "the button is not usable before 11 s";
    EXPECT_NEAR(g_rMyBalance, balance - bet, 1e-6);
    advanceSeconds(0.6);
    ASSERT_TRUE(popup->isCollectEnabled());
    popup->onChampionClose();
    popup->onChampionClose();
    EXPECT_NEAR(g_rMyBalance, balance - bet + prize, 1e-6);
    advanceSeconds(6.9);
    EXPECT_NE(stage->getWinLayer(), nullptr);
    EXPECT_TRUE(popup->isTrophySucked()) << "the cup reaches the trophy 6 s after the press";
    advanceSeconds(0.2);
    EXPECT_EQ(stage->getWinLayer(), nullptr);
    EXPECT_EQ(AppSettings::getWorldCupLevel(), 11);
    auto* gallery = dynamic_cast<WorldCupGallery*>(stage->getGallery());
    ASSERT_NE(gallery, nullptr);
    EXPECT_TRUE(stage->getSpinFlag());
    gallery->onBack();
    ASSERT_TRUE(spinEnds(stage));
    EXPECT_NEAR(g_rMyBalance, balance - bet + prize, 1e-6);
}

// Level 11 is the last one and has no cup, so the goal shows no popup, pays after the 2 s delay
// without a press and leaves the level where it is.
TEST_F(WorldCupTest, AfterTheTenthCupGoalsPayStraightToTheBalance) {
    WorldCupStage* stage = openWith(99.f, 11, 1000.0, 1.0);
    ASSERT_NE(stage, nullptr);
    const double bet = stage->getTotalBet();
    const double prize = 100.0 * ((1000.0 + bet) / 2.0 / 200.0);
    const double balance = g_rMyBalance;
    ASSERT_TRUE(spinOnto(stage, gridWithShoes(3)));
    advanceSeconds(2.1);
    EXPECT_EQ(stage->getWinLayer(), nullptr);
    EXPECT_NEAR(g_rMyBalance, balance - bet + prize, 1e-6);
    // The grid itself wins nothing, so the spin's win has to equal the prize exactly.
    EXPECT_NEAR(stage->getLastWin(), prize, 1e-6) << "the prize is part of the spin's win";
    EXPECT_FLOAT_EQ(stage->getScore(), 50.f);
    EXPECT_EQ(AppSettings::getWorldCupLevel(), 11);
    ASSERT_TRUE(spinEnds(stage));
}

// Scores are cut to a whole number and held between 0 and 100, levels between 1 and 11. The two
// totals stand or fall together: a negative or NaN bet total, or a spin count of 0, clears both,
// since a total without its partner would give a wrong average or a division by zero.
TEST_F(WorldCupTest, TheStoredStateIsReadBackAndRepairedWhenCorrupt) {
    const struct {
        float score;
        int level;
        double bets;
        double spins;
        float expectScore;
        int expectLevel;
        double expectBets;
        double expectSpins;
    } cases[] = {
        {73.9f, 3, 500.0, 5.0, 73.f, 3, 500.0, 5.0},
        {250.f, 0, -4.0, 2.0, 100.f, 1, 0.0, 0.0},
        {-8.f, 99, 600.0, 0.0, 0.f, 11, 0.0, 0.0},
        {40.f, 2, NAN, 3.0, 40.f, 2, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + " level " + std::to_string(c.level));
        WorldCupStage* stage = openWith(c.score, c.level, c.bets, c.spins);
        ASSERT_NE(stage, nullptr);
        EXPECT_FLOAT_EQ(stage->getScore(), c.expectScore);
        EXPECT_EQ(stage->getCupLevel(), c.expectLevel);
        EXPECT_EQ(AppSettings::getWorldCupLevel(), c.expectLevel);
        EXPECT_DOUBLE_EQ(stage->getTotalBets(), c.expectBets);
        EXPECT_DOUBLE_EQ(stage->getNumberOfSpins(), c.expectSpins);
        EXPECT_EQ(stage->getBallSprite()->getPosition(), stage->getPositionOfBallAtScore(c.expectScore));
        close();
    }
    // Only one of the two totals: both written as 0.
    qx::KeyValueStore::getInstance()->removeKey(std::string(WorldCupStage::kSpinsKeyPrefix) + kTag);
    // Opened without the helper, which would write both totals again and hide the missing one.
    qx::KeyValueStore::getInstance()->setDoubleForKey(std::string(WorldCupStage::kTotalBetsKeyPrefix) + kTag, 70.0);
    WorldCupStage* stage = openAs<WorldCupStage>(kTag);
    ASSERT_NE(stage, nullptr);
    EXPECT_DOUBLE_EQ(stage->getTotalBets(), 0.0);
    // The default of -1 tells the two outcomes apart: a 0 can only come from the stage having
    // written the key.
    EXPECT_DOUBLE_EQ(
        qx::KeyValueStore::getInstance()->getDoubleForKey(std::string(WorldCupStage::kSpinsKeyPrefix) + kTag, -1.0),
        0.0);
}

// A score of 50 together with level 1 is what counts as never having played; a single point more
// is enough to suppress the intro. Stages are opened directly here because the helper would remove
// the intro before it could be checked.
TEST_F(WorldCupTest, TheIntroShowsOnAFirstVisitWithoutGrantedFreeSpins) {
    AppSettings::setWorldCupScore(50.f);
    AppSettings::setWorldCupLevel(1);
    WorldCupStage* stage = openAs<WorldCupStage>(kTag);
    ASSERT_NE(stage, nullptr);
    EXPECT_NE(stage->getIntroLayer(), nullptr);
    EXPECT_FALSE(WorldCupStage::didPlayInWorldCup());
    stage->removeWorldCupIntro();
    EXPECT_EQ(stage->getIntroLayer(), nullptr);

    AppSettings::setWorldCupScore(51.f);
    stage = openAs<WorldCupStage>(kTag);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getIntroLayer(), nullptr);
    EXPECT_TRUE(WorldCupStage::didPlayInWorldCup());

    AppSettings::setWorldCupScore(50.f);
    qx::KeyValueStore::getInstance()->setStringForKey(
        "admin_free_spins", R"({"message":"Enjoy","themetags":"goaltime","free_spins":5,"bet":100,"is_vip":false})");
    // Guards the last case: if the stored message did not parse or did not match this theme, the
    // intro's absence would be tested for the wrong reason.
    ASSERT_TRUE(AppSettings::hasFreeSpinsForThemeTag(kTag));
    stage = openAs<WorldCupStage>(kTag);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getIntroLayer(), nullptr);
}

// Each press raises the bet by one step, and the bubble depends on the bet after the press. Hence
// the start at index 0, and later one below the top, so that the press lands on the top bet.
TEST_F(WorldCupTest, TheBetBubbleShowsOnceBelowTheTopBetAndTheInfoWaitsForIdle) {
    WorldCupStage* stage = openWith(60.f, 2);
    ASSERT_NE(stage, nullptr);
    stage->setAllBetsOpenWithMinBetIndex(0);
    stage->setBetIndex(0);
    stage->onBet();
    ASSERT_LT(stage->getBetIndex(), stage->getMaxBetIndex());
    EXPECT_TRUE(stage->isToolTipShown());
    qx::Node* bubble = stage->getToolTipSprite();
    ASSERT_NE(bubble, nullptr);
    stage->onBet();
    // Comparing the pointer shows that the second press kept the bubble already there instead of
    // building another.
    EXPECT_EQ(stage->getToolTipSprite(), bubble) << "never two at a time";
    advanceSeconds(5.0);
    EXPECT_FALSE(stage->isToolTipShown()) << "it leaves by itself";
    stage->setBetIndex(stage->getMaxBetIndex() - 1);
    stage->onBet();
    ASSERT_EQ(stage->getBetIndex(), stage->getMaxBetIndex());
    EXPECT_FALSE(stage->isToolTipShown()) << "not at the top bet";
    stage->setBetIndex(0);

    stage->onInfo();
    EXPECT_NE(stage->getInfoLayer(), nullptr);
    stage->onInfoPlayNow();
    EXPECT_EQ(stage->getInfoLayer(), nullptr);
    stage->onSpinPressed();
    ASSERT_TRUE(stage->getSpinFlag());
    stage->onInfo();
    EXPECT_EQ(stage->getInfoLayer(), nullptr) << "not while a spin runs";
    EXPECT_FALSE(stage->getTrophyButton()->isEnabled());
    ASSERT_TRUE(spinEnds(stage));
    EXPECT_TRUE(stage->getTrophyButton()->isEnabled());
}

// ---- the cup popup ------------------------------------------------------------------------------------

class WorldCupWinLayerTest : public WorldCupTest {
protected:
    // Puts the popup on any stage, without a goal, so its looks and payment can be tested apart
    // from the machine. It is added to the stage before Display, and the two targets, where the
    // cup flies and where the coins go, are set before any press needs them. Returns null if the
    // popup could not be created.
    WorldCupWinLayer* showOn(BaseStage* stage, double prize, bool champion, Responder* responder) {
        WorldCupWinLayer* layer = WorldCupWinLayer::create();
        if (!layer) return nullptr;
        stage->addChild(layer, WorldCupStage::kWinLayerZOrder);
        layer->Display(prize, champion ? "cup_vellora" : "cup_gold", champion, responder,
                       callfunc_selector(Responder::onGone));
        layer->setTrophyMoveToPosition(qx::Vec2(40.f, 500.f));
        layer->setBalancePosition(qx::Vec2(100.f, 600.f));
        return layer;
    }
};

// The values fit prize / level / 100, held between 10 and 20: 150,000 at level 100 is 1,500, hence
// 15 coins, while 5,000 at level 30 is about 167 and is raised to 10. A level of 0 or less counts
// as 1. For 1e300 the limit must apply before any conversion to an integer, which could not hold
// the value.
TEST_F(WorldCupWinLayerTest, TheCoinCountDividesByTheLevelAndStaysBetweenTenAndTwenty) {
    const struct {
        double prize;
        int level;
        int coins;
    } cases[] = {{5000, 30, 10}, {1000000, 10, 20}, {150000, 100, 15}, {5000, 0, 20}, {1500, 0, 15},
                 {1500, -3, 15}, {0, 10, 10},       {-500, 1, 10},     {1e300, 1, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.prize) + " at level " + std::to_string(c.level));
        EXPECT_EQ(WorldCupWinLayer::coinCountFor(c.prize, c.level), c.coins);
    }
    EXPECT_EQ(WorldCupWinLayer::goalText(12500.0), "12,500 COINS AND");
    EXPECT_EQ(WorldCupWinLayer::flyingText(12500.0), "+12,500 COINS");
}

TEST_F(WorldCupWinLayerTest, TheTwoLooksPayOnceAndCallTheMachineBackOnce) {
    // After the press: the cup reaches the trophy (goal 9 s, championship 6 s), then the callback (10 s, 7 s).
    const struct {
        bool champion;
        double enableAfter;
        double suckAfter;
        double callbackAfter;
    } cases[] = {{false, 0.0, 9.0, 10.0}, {true, 11.0, 6.0, 7.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.champion ? "championship" : "goal");
        BaseStage* stage = open("casino");
        ASSERT_NE(stage, nullptr);
        // The popup stands on an ordinary stage, but the theme is set back to the cup machine's
        // tag before the wallet is read and the popup shown.
        g_sCurrentTheme = kTag;
        const double balance = g_rMyBalance;
        auto* responder = new Responder();
        WorldCupWinLayer* layer = showOn(stage, 12500.0, c.champion, responder);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getHeadline(), nullptr);
        if (!c.champion) {
            ASSERT_NE(layer->getWinLabel(), nullptr);
            EXPECT_EQ(layer->getWinLabel()->getString(), "12,500 COINS AND");
            EXPECT_NE(layer->getClippedFrame(), nullptr);
            EXPECT_TRUE(layer->isCollectEnabled()) << "the goal's button works at once";
        } else {
            EXPECT_FALSE(layer->isCollectEnabled());
            EXPECT_FALSE(layer->getCollectMenu()->isEnabled());
        }
        advanceSeconds(c.enableAfter + 0.1);
        if (c.champion) {
            layer->onChampionClose();
            layer->onChampionClose();
            // The other look's handler is tried as well, so one payment has to hold across both
            // handlers and not just within each.
            layer->onClose();
        } else {
            layer->onClose();
            layer->onClose();
            layer->onChampionClose();
        }
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 12500.0);
        qxtest::expectWalletStored();
        ASSERT_NE(layer->getFlyingWinLabel(), nullptr);
        EXPECT_EQ(layer->getFlyingWinLabel()->getString(), "+12,500 COINS");
        EXPECT_FALSE(layer->getCollectMenu()->isVisible());
        // The waits bracket each moment by a fraction of a second. For the goal the checks fall
        // 8.8 s, 9.1 s, 9.8 s and 10.1 s after the press: cup not yet there, cup arrived, no
        // callback yet, callback made.
        advanceSeconds(c.suckAfter - 0.2);
        EXPECT_FALSE(layer->isTrophySucked());
        advanceSeconds(0.3);
        EXPECT_TRUE(layer->isTrophySucked());
        EXPECT_FALSE(layer->getCupSprite()->isVisible());
        advanceSeconds(c.callbackAfter - c.suckAfter - 0.3);
        EXPECT_EQ(responder->calls, 0);
        advanceSeconds(0.3);
        EXPECT_EQ(responder->calls, 1);
        // The popup has left the stage by now. From here on only the responder and the balance are
        // read, as the layer may no longer exist.
        for (qx::Node* child : stage->getChildren()) EXPECT_EQ(dynamic_cast<WorldCupWinLayer*>(child), nullptr);
        advanceSeconds(2.0);
        EXPECT_EQ(responder->calls, 1);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 12500.0) << "paid once";
        responder->release();
        close();
    }
}

// The currency follows the theme's setting, where 2 stands for black diamonds. These are whole
// numbers, so 1,234.9 pays 1,234, and the coin balance must not move.
TEST_F(WorldCupWinLayerTest, ABlackDiamondMachineGetsThePrizeCutTowardZeroAndTheRisingTextStaysInTheWindow) {
    BaseStage* stage = open("wolfpack");
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(AppSettings::getCurrencyBetForTheme("wolfpack"), 2);
    // Set after the stage has opened, so the amounts compared below are exactly these.
    qxtest::putWallet(1000.0, 5, 7);
    auto* responder = new Responder();
    WorldCupWinLayer* layer = showOn(stage, 1234.9, false, responder);
    ASSERT_NE(layer, nullptr);
    layer->onClose();
    EXPECT_EQ(g_rMyBlackDiamonds, 7 + 1234);
    EXPECT_DOUBLE_EQ(g_rMyBalance, 1000.0);

    const float width = layer->getContentSize().width;
    // Both window edges are the worst cases: a text centred there would stick out by half its
    // width. It has to be shifted inward until both of its ends fit, with 0.01 allowed for
    // rounding.
    for (float x : {0.f, width}) {
        SCOPED_TRACE(x);
        // The amount is chosen for its length. A float cannot hold all nine digits exactly, which
        // does not matter, as only the width of the text is checked.
        layer->displayFlyingWinAtPosition(qx::Vec2(x, 100.f), 123456789.f);
        qx::LabelBMFont* text = layer->getFlyingWinLabel();
        ASSERT_NE(text, nullptr);
        const float half = 0.5f * text->getContentSize().width;
        EXPECT_GE(text->getPositionX() - half, -0.01f);
        EXPECT_LE(text->getPositionX() + half, width + 0.01f);
    }
    responder->release();
}

}  // namespace

namespace {

// The goal's popup comes 2 s after the kick that scores it: its pictures are decoded on the workers meanwhile,
// so neither the frame it opens in nor its trophy show decodes one on the game thread, and it shows only the
// pictures it declares.
TEST_F(WorldCupTest, TheGoalsPopupIsDecodedDuringTheGoalsDelay) {
    WorldCupStage* stage = openWith(99.f, 1, 9000.0, 9.0);
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(spinOnto(stage, gridWithShoes(3)));
    ASSERT_EQ(stage->getWinLayer(), nullptr);
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    // The background loads are finished before the counter is read, so whatever raises it
    // afterwards was decoded on the game thread during the delay, the popup's opening or the
    // trophy show.
    textures->waitForAsyncLoads();
    const uint64_t before = textures->decodesInPlace();
    advanceSeconds(2.1);
    WorldCupWinLayer* popup = stage->getWinLayer();
    ASSERT_NE(popup, nullptr);
    const std::vector<std::string> declared = WorldCupWinLayer::pictures(false, "cup_bronze");
    EXPECT_EQ(qxtest::undeclaredPictures(popup, declared), std::vector<std::string>());
    EXPECT_EQ(textures->decodesInPlace(), before) << "the last: " << textures->lastDecodedInPlace();
    // The trophy show is started directly, without a press, to check its pictures against the same
    // declared list and the same counter while nothing has been collected yet.
    popup->DisplayTrophy();
    EXPECT_EQ(qxtest::undeclaredPictures(popup, declared), std::vector<std::string>());
    EXPECT_EQ(textures->decodesInPlace(), before) << "the last: " << textures->lastDecodedInPlace();

    // The first cup's hand comes as the popup closes: decoded with the popup's pictures.
    popup->onClose();
    advanceSeconds(9.5);
    ASSERT_NE(stage->getWinLayer(), nullptr);
    textures->waitForAsyncLoads();
    // A fresh reading just before the popup closes, 9.5 s into the 10 s show, so the last check
    // covers only the close and the tutorial's appearance.
    const uint64_t beforeHand = textures->decodesInPlace();
    advanceSeconds(0.6);
    ASSERT_EQ(stage->getWinLayer(), nullptr);
    ASSERT_NE(dynamic_cast<FirstExperienceLayer*>(stage->getTutorial()), nullptr);
    EXPECT_EQ(textures->decodesInPlace(), beforeHand) << "the last: " << textures->lastDecodedInPlace();
}

}  // namespace
