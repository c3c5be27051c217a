// The haunted house: the ghost odds by lantern count and bet, the catch by touch and by the lantern, the
// blow-out of a full lantern and its special ghosts (balance, bonus, flying sack, none), the sack's catch
// game and the lantern's animations, on scripted draws.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/OwedPrizes.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/HauntedGhost.h"
#include "machines/hosts/HauntedHouseOddsService.h"
#include "machines/hosts/HauntedHouseStage.h"
#include "machines/hosts/HauntedLantern.h"
#include "machines/hosts/HauntedSack.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "support/ScreenPictures.h"
#include "tools/RandomSource.h"

namespace {

// The stage without the flying sack and diamond surprises of the base, which the scripted draws would call
// up (a surprise due takes the ghost away).
class QuietHauntedStage : public HauntedHouseStage {
public:
    // Two-step creation: a stage whose init fails is deleted here and null returned, while a good
    // one is autoreleased and belongs to whoever retains it. The class needs its own create, since
    // one inherited from the base would not build this type.
    static QuietHauntedStage* create() {
        auto* stage = new QuietHauntedStage();
        if (stage->init()) {
            stage->autorelease();
            return stage;
        }
        delete stage;
        return nullptr;
    }
    // Replaces the base's decision with the test's flag. The due state is written anew at each
    // call, so a test sets sackDue before it presses spin, not afterwards.
    void processFlyingSack() override { m_bFlyingSackDue = sackDue; }
    void processFlyingDiamond() override { m_bFlyingDiamondDue = diamondDue; }
    // Writes the free spin counter directly, so a test can check what the counter permits without
    // playing a free spin round.
    void setFreeSpinsLeft(int count) { m_nFreeSpinsLeft = count; }

    bool sackDue = false;
    bool diamondDue = false;
};

// Callback target that counts its calls and, when given a lantern, records the lantern's state at
// the moment of the call. That makes the order of count, callback and label testable after the
// fact.
class Responder : public qx::Ref {
public:
    void onCall() {
        ++calls;
        if (lantern) countSeen = lantern->getGhostCount(), labelSeen = lantern->getCountLabel() != nullptr;
    }
    int calls = 0;
    // Not owned, and null where just the number of calls matters. It has to be set before the
    // animation starts and the lantern must outlive the callback.
    HauntedLantern* lantern = nullptr;
    // Starts at -1, a value no lantern count has, so a callback that never came cannot pass for an
    // empty lantern.
    int countSeen = -1;
    bool labelSeen = false;
};

// No two neighbouring reels share a symbol: the spin wins nothing.
const std::vector<int> kNoWin = {0, 3, 7, 0, 3, 1, 4, 8, 1, 4, 2, 6, 9, 2, 6};
// The 50,000-coin line bet.
constexpr int kTopOddsBetIndex = 12;

class HauntedHouseStageTest : public stagetest::StageFixture {
protected:
    // Marks the machine as already visited; otherwise opening it would put up the first-visit info
    // layer. The test of that layer turns the flag back off.
    void SetUp() override {
        StageFixture::SetUp();
        AppSettings::setDidEnterHauntedHouseStage(true);
    }

    // The ghost count is stored before the machine opens, because the lantern takes its count from
    // the settings at the opening. The wallet and the bet are set afterwards, with the bets opened
    // before the index is chosen. Returns null when the machine does not open.
    QuietHauntedStage* openWithGhosts(int ghosts, int betIndex = kTopOddsBetIndex) {
        AppSettings::setHauntedGhostsCount(ghosts);
        QuietHauntedStage* stage = openAs<QuietHauntedStage>("haunted");
        if (!stage) return nullptr;
        qxtest::putWallet(1e12, 0, 0);
        stage->setAllBetsOpenWithMinBetIndex(0);
        stage->setBetIndex(betIndex);
        return stage;
    }

    // Starts a spin on a grid with every draw of the spin the same value.
    bool spin(HauntedHouseStage* stage, uint32_t draw, const std::vector<int>& grid = kNoWin) {
        // The grid is placed first and the draws are scripted just before the press. The script is
        // not cleared here, so later draws of the same spin, such as the blown-out ghost and its
        // prize factor, read the same value. False means that the grid was not placed or the spin
        // was refused.
        if (!placeNextGrid(stage, grid)) return false;
        RandomSource::setScriptedSequence({draw});
        stage->onSpinPressed();
        return stage->getSpinFlag();
    }

    bool untilStop(HauntedHouseStage* stage) {
        return runUntil([stage] { return stage->isStopReached(); });
    }

    // Needs both signs: the haunted part has reported its end and the spin flag is down. The end
    // counter runs from the opening of the stage, so this serves the first spin of a freshly
    // opened machine.
    bool untilSpinEnd(HauntedHouseStage* stage) {
        return runUntil([stage] { return stage->getHauntedExperienceEnds() > 0 && !stage->getSpinFlag(); });
    }
};

TEST_F(HauntedHouseStageTest, TheHauntedHouseLoopsItsSpinMusicAndHoldsItsLantern) {
    HauntedHouseStage* stage = openWithGhosts(0);
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->hasLoopingSpinMusic());
    ASSERT_NE(stage->getLantern(), nullptr);
    EXPECT_EQ(stage->getLantern()->getParent(), stage);
}

// The odds fall in a straight line from the largest at bet index 0 to the smallest at index 12,
// and stay there for higher bets such as 19. Lantern counts above five read the entry of five:
// nine ghosts at index 3 give (1 - 3/12) x (200 - 50) + 50 = 162.5, answered as 162.
TEST_F(HauntedHouseStageTest, GhostOddsFollowTheLanternAndTheBet) {
    const struct {
        int ghosts;
        int betIndex;
        int odds;
    } cases[] = {
        {2, 0, 70},
        {2, kTopOddsBetIndex, 20},
        {2, 19, 20},
        {5, 0, 200},
        {5, kTopOddsBetIndex, 50},
        {0, 6, 45},  // half way to the 50,000-coin bet: (1 - 6/12) x (70 - 20) + 20
        {6, 0, 200},
        {9, 3, 162},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ghosts) + " ghosts at bet " + std::to_string(c.betIndex));
        HauntedHouseStage* stage = openWithGhosts(c.ghosts, c.betIndex);
        ASSERT_NE(stage, nullptr);
        // Checks that the bet was really accepted; with another index in force the expected odds
        // would belong to a different bet.
        ASSERT_EQ(stage->getBetIndex(), c.betIndex);
        EXPECT_EQ(stage->getGhostOddsForCurrentSpin(), c.odds);
    }
}

// At this bet two ghosts mean odds of 20 and five mean 50. So 40 brings a ghost with two in the
// lantern (40 mod 20 = 0) but not with five (40 mod 50 = 40), and 0 is a multiple of any odds.
TEST_F(HauntedHouseStageTest, AGhostComesWhenTheDrawIsAMultipleOfTheOdds) {
    const struct {
        int ghosts;
        uint32_t draw;
        bool comes;
    } cases[] = {{2, 40, true}, {2, 41, false}, {2, 0, true}, {5, 100, true}, {5, 40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ghosts) + " ghosts, draw " + std::to_string(c.draw));
        HauntedHouseStage* stage = openWithGhosts(c.ghosts);
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(spin(stage, c.draw));
        EXPECT_EQ(stage->isGhostPresent(), c.comes);
        EXPECT_EQ(stage->getGhost() != nullptr, c.comes);
        if (c.comes) {
            EXPECT_TRUE(stage->getGhost()->isTouchOn());
        }
    }
}

TEST_F(HauntedHouseStageTest, ATouchedGhostIsSuckedInAtOnceAndAnUntouchedOneAfterTheStop) {
    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touched" : "untouched");
        HauntedHouseStage* stage = openWithGhosts(2);
        ASSERT_NE(stage, nullptr);
        // 40: a ghost (40 mod 20), and the automatic catch 3 - 2 x 0.40 = 2.2 s after the stop.
        ASSERT_TRUE(spin(stage, 40));
        ASSERT_NE(stage->getGhost(), nullptr);
        if (touch) {
            // The touch comes while the reels still run. The ghost counts as taken in the same
            // call and its touch goes off, so it cannot be caught a second time.
            stage->getGhost()->onTouch();
            EXPECT_TRUE(stage->isGhostTaken());
            EXPECT_TRUE(stage->getLantern()->isBusy());
            EXPECT_FALSE(stage->getGhost()->isTouchOn());
        }
        ASSERT_TRUE(untilStop(stage));
        if (!touch) {
            // 2.1 s and then 0.2 s more enclose the automatic catch at 2.2 s: not yet taken before
            // it, taken after it.
            advanceSeconds(2.1);
            EXPECT_FALSE(stage->isGhostTaken());
            advanceSeconds(0.2);
            EXPECT_TRUE(stage->isGhostTaken());
        }
        ASSERT_TRUE(untilSpinEnd(stage));
        EXPECT_EQ(stage->getGhost(), nullptr);
        EXPECT_EQ(stage->getLantern()->getGhostCount(), 3);
        EXPECT_EQ(AppSettings::getHauntedGhostsCount(), 3);
        // Long enough for the automatic catch to have come due after a touch as well. It must not
        // end the spin a second time or add a fourth ghost.
        advanceSeconds(5.0);
        EXPECT_EQ(stage->getHauntedExperienceEnds(), 1) << "once per spin";
    }
}

// 41 mod 20 is 1, so no ghost comes. With nothing to catch and a lantern that is not full, the
// haunted part ends in the same step as the stop, without a wait.
TEST_F(HauntedHouseStageTest, ASpinWithoutAGhostEndsAtItsStop) {
    HauntedHouseStage* stage = openWithGhosts(3);
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(spin(stage, 41));
    ASSERT_TRUE(untilStop(stage));
    EXPECT_EQ(stage->getHauntedExperienceEnds(), 1);
    EXPECT_FALSE(stage->getSpinFlag());
    EXPECT_EQ(AppSettings::getHauntedGhostsCount(), 3);
}

// The prize factor is 4 plus the draw modulo 3: 30 gives 4, 31 gives 5 and 32 gives 6. The same
// three values lie past the 20 + 10 of the sack and bonus ghosts, so each one is a balance ghost.
TEST_F(HauntedHouseStageTest, AFullLanternBlowsOutASpecialGhostAndEmpties) {
    // Six ghosts read the odds of five (1 in 50 at this bet): none of these draws brings a new ghost. The
    // draw decides the special ghost among the weights 20 : 10 : 40 (a remainder below 70) and the prize
    // factor (a remainder below 3).
    const struct {
        uint32_t draw;
        int type;
        double factor;
    } cases[] = {
        {30, BALANCE_GHOST, 4.0},
        {31, BALANCE_GHOST, 5.0},
        {32, BALANCE_GHOST, 6.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        HauntedHouseStage* stage = openWithGhosts(6);
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(spin(stage, c.draw));
        EXPECT_FALSE(stage->isGhostPresent());
        const double bet = stage->getTotalBet();
        // Read after the spin has started, so the bet is already paid and the prize is the whole
        // difference at the end.
        const double balance = g_rMyBalance;
        ASSERT_TRUE(untilStop(stage));
        EXPECT_EQ(stage->getHauntedExperienceEnds(), 0) << "the lantern is full";
        // 1.9 s and then 0.2 s enclose the blow-out at 2.0 s after the stop.
        advanceSeconds(1.9);
        EXPECT_EQ(stage->getGhost(), nullptr);
        advanceSeconds(0.2);
        ASSERT_NE(stage->getGhost(), nullptr) << "blown out 2.0 s after the stop";
        EXPECT_EQ(stage->getGhost()->getGhostType(), c.type);
        ASSERT_TRUE(untilSpinEnd(stage));
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + c.factor * bet);
        EXPECT_DOUBLE_EQ(stage->getLastWin(), c.factor * bet);
        qxtest::expectWalletStored();
        EXPECT_EQ(stage->getLantern()->getGhostCount(), 0);
        EXPECT_EQ(AppSettings::getHauntedGhostsCount(), 0);
        EXPECT_EQ(stage->getGhost(), nullptr);
    }
}

// The balance ghost's prize is owed from the blow-out that empties the lantern and paid once: when the ghost
// reaches the balance, or, when the app stops before, at the next launch; the possession that ends after the
// relaunch pays nothing more, and the emptied lantern blows out no ghost again.
TEST_F(HauntedHouseStageTest, TheBalanceGhostsPrizeIsPaidOnceByThePossessionOrTheNextLaunch) {
    // Both rounds go through the same blow-out and differ in who pays: the ghost reaching the
    // balance, or the relaunch. The end balance must be the same, four bets above the balance read
    // after the start.
    for (bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped while the ghost flies to the balance" : "possessed");
        HauntedHouseStage* stage = openWithGhosts(6);
        ASSERT_NE(stage, nullptr);
        // 30: the balance ghost and the prize factor 4.
        ASSERT_TRUE(spin(stage, 30));
        const double bet = stage->getTotalBet();
        const double balance = g_rMyBalance;
        ASSERT_TRUE(untilStop(stage));
        // Stops at the frame in which the debt is recorded, before the ghost arrives. In this
        // window the prize is owed but not yet in the balance, and the lantern is already stored
        // as empty.
        ASSERT_TRUE(runUntil([] { return !OwedPrizes::owed().empty(); })) << "owed by the blow-out";
        ASSERT_NE(stage->getGhost(), nullptr);
        EXPECT_EQ(stage->getGhost()->getGhostType(), BALANCE_GHOST);
        EXPECT_EQ(stage->getHauntedExperienceEnds(), 0) << "the ghost still flies";
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance) << "shown, not paid yet";
        EXPECT_EQ(AppSettings::getHauntedGhostsCount(), 0) << "emptied in the same commit";
        if (stopped) {
            // The relaunch settles the debt while the stage object lives on. Its ghost therefore
            // still finishes the flight below, which is how the test finds out whether the
            // possession would pay again.
            qxtest::relaunchAfterAStop();
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 4.0 * bet);
            EXPECT_TRUE(OwedPrizes::owed().empty());
        }
        ASSERT_TRUE(untilSpinEnd(stage));
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 4.0 * bet) << "paid once";
        // The payment at launch does not pass through the stage, so its last win stays 0 in the
        // stopped round.
        EXPECT_DOUBLE_EQ(stage->getLastWin(), stopped ? 0.0 : 4.0 * bet);
        EXPECT_TRUE(OwedPrizes::owed().empty());
        qxtest::expectWalletStored();
        // The stopped app opens the machine again on the lantern it stored: empty, no blow-out to replay.
        HauntedHouseStage* again = openAs<QuietHauntedStage>("haunted");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getLantern()->getGhostCount(), 0);
    }
}

// With all weights zero the service answers no ghost, and there is no animation whose end could
// finish the spin. The stage has to end it itself, or the spin flag would stay up and the machine
// could not be played on.
TEST_F(HauntedHouseStageTest, AGhostOfNoTypeStillEndsTheSpin) {
    HauntedHouseStage* stage = openWithGhosts(6);
    ASSERT_NE(stage, nullptr);
    // The opening's poll fails (nothing listens) and puts the defaults back first; the spin polls nothing.
    drainRequests();
    g_nSpinCount = 1;
    stage->getOddsService()->pollServerSuccess(qx::String::create(R"({"data":{"odds":[0,0,0,0,0]}})"));
    ASSERT_EQ(stage->getOddsService()->getGhostWeight(BALANCE_GHOST), 0);
    // Taken before the spin, unlike in the prize tests, so the expected end balance is lower by
    // exactly the bet: the lantern empties without a prize.
    const double balance = g_rMyBalance;
    ASSERT_TRUE(spin(stage, 31));
    const double bet = stage->getTotalBet();
    ASSERT_TRUE(untilStop(stage));
    ASSERT_TRUE(untilSpinEnd(stage));
    EXPECT_EQ(stage->getHauntedExperienceEnds(), 1);
    EXPECT_EQ(AppSettings::getHauntedGhostsCount(), 0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance - bet);
}

// Symbol 12 is the bonus symbol. The ghost fills up to three, here 3 - 2 = 1 symbol, so the end
// falls at 2 + 3 + 5 + 3 = 13 s after the stop. The steps below reach 12.8 s and then 13.2 s.
TEST_F(HauntedHouseStageTest, TheBonusGhostAddsBonusSymbolsUpToThreeAndEndsFiveSecondsAPieceLater) {
    // 21: the bonus ghost (21 among the weights 20 : 10 : 40). Two bonus symbols on the grid: one more.
    std::vector<int> grid = kNoWin;
    grid[0] = 12;
    grid[9] = 12;
    HauntedHouseStage* stage = openWithGhosts(6);
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(spin(stage, 21, grid));
    ASSERT_TRUE(untilStop(stage));
    EXPECT_EQ(stage->countNumberOfBonuses(), 2);
    // 2.0 s to the blow-out, 3.0 s of blowing, then one symbol of 5 s and 3 s of fading.
    advanceSeconds(2.1);
    ASSERT_NE(stage->getGhost(), nullptr);
    EXPECT_EQ(stage->getGhost()->getGhostType(), BONUS_GHOST);
    advanceSeconds(3.0);
    // At 5.1 s the blowing is over and the ghost has begun to place its symbol.
    EXPECT_TRUE(stage->isBonusGhostActive());
    advanceSeconds(7.7);
    EXPECT_EQ(stage->getHauntedExperienceEnds(), 0);
    // The new symbol is on the grid before the experience ends. The evaluation comes with the end,
    // so it can count that symbol.
    EXPECT_EQ(stage->countNumberOfBonuses(), 3);
    advanceSeconds(0.4);
    EXPECT_EQ(stage->getHauntedExperienceEnds(), 1);
    EXPECT_EQ(stage->getBonusCount(), 3) << "the evaluation counts the new bonus symbol";
}

// With three bonus symbols on the grid there is nothing to add, so the ghost is withheld and the
// sum shrinks from 70 to 60. Draw 21, a bonus ghost in the test above, now lies past the sack
// ghost's 20 and falls to the balance ghost.
TEST_F(HauntedHouseStageTest, WithThreeBonusSymbolsTheBlownOutGhostIsNeverABonusGhost) {
    std::vector<int> grid = kNoWin;
    grid[0] = 12;
    grid[9] = 12;
    grid[12] = 12;
    HauntedHouseStage* stage = openWithGhosts(6);
    ASSERT_NE(stage, nullptr);
    // 21 among 20 : 40 (the bonus ghost withheld) is the balance ghost.
    ASSERT_TRUE(spin(stage, 21, grid));
    ASSERT_TRUE(untilStop(stage));
    advanceSeconds(2.1);
    ASSERT_NE(stage->getGhost(), nullptr);
    EXPECT_EQ(stage->getGhost()->getGhostType(), BALANCE_GHOST);
    EXPECT_EQ(stage->getOddsService()->getGhostWeight(BONUS_GHOST), 10) << "withheld for that draw only";
}

// Draw 1 lies in the first 20 weights, the sack ghost's, and brings no new ghost because 1 is no
// multiple of 50.
TEST_F(HauntedHouseStageTest, TheSackGhostPaysOnlyWhenCaughtAndEndsTheSpinOnce) {
    for (bool catchIt : {true, false}) {
        SCOPED_TRACE(catchIt ? "caught" : "missed");
        HauntedHouseStage* stage = openWithGhosts(6);
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(spin(stage, 1));
        const double balance = g_rMyBalance;
        ASSERT_TRUE(untilStop(stage));
        advanceSeconds(2.1);
        ASSERT_NE(stage->getGhost(), nullptr);
        ASSERT_EQ(stage->getGhost()->getGhostType(), FLYING_SACK_GHOST);
        HauntedGhost* ghost = stage->getGhost();
        // The sack appears some time after the blow-out and can be caught once it is active, so
        // the timings below count from that moment and not from the stop.
        ASSERT_TRUE(runUntil([ghost] { return ghost->getFlyingSack() && ghost->getFlyingSack()->isActive(); }));
        HauntedSack* sack = ghost->getFlyingSack();
        const double win = sack->getPotentialWin();
        EXPECT_GT(win, 0.0);
        // A relaunch from here on, after a catch that paid and saved, must not find a full lantern.
        EXPECT_EQ(AppSettings::getHauntedGhostsCount(), 0) << "the empty lantern is stored when it blows out";
        if (catchIt) {
            advanceSeconds(1.0);
            // The ghost keeps moving, so the touch uses its position at this moment. The catch
            // pays at once and the end follows 3 s later, enclosed by 2.9 s and 0.2 s.
            EXPECT_TRUE(sack->catchAt(ghost->getGhostPosition()));
            EXPECT_FALSE(sack->catchAt(ghost->getGhostPosition())) << "a second touch pays nothing";
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance + win);
            advanceSeconds(2.9);
            EXPECT_EQ(stage->getHauntedExperienceEnds(), 0);
            advanceSeconds(0.2);
        } else {
            // A touch that misses neither pays nor ends the game. The sack goes on until its time
            // of 8 s is up, enclosed by 7.9 s and 0.2 s.
            EXPECT_FALSE(sack->catchAt(qx::Vec2(-500.f, -500.f))) << "a touch beside the ghost";
            advanceSeconds(7.9);
            EXPECT_EQ(stage->getHauntedExperienceEnds(), 0);
            advanceSeconds(0.2);
        }
        EXPECT_EQ(stage->getHauntedExperienceEnds(), 1);
        ASSERT_TRUE(untilSpinEnd(stage));
        EXPECT_DOUBLE_EQ(g_rMyBalance, catchIt ? balance + win : balance);
        // Waits past the time-out and the rest of the flight, so a second end from either, after a
        // catch or after a miss, would be counted.
        advanceSeconds(10.0);
        EXPECT_EQ(stage->getHauntedExperienceEnds(), 1);
    }
}

// Draw 40 is a multiple of 20, so a ghost would come in each case; where none comes, the surprise
// due has kept it away. A surprise also bars the sack ghost, and so do two free spins left, while
// one left does not.
TEST_F(HauntedHouseStageTest, ASurpriseDueKeepsTheGhostAndTheSackGhostAwayAndFreeSpinsTheSackGhost) {
    const struct {
        const char* name;
        bool sackDue;
        bool diamondDue;
        int freeSpins;
        bool ghost;
        bool sackGhostAllowed;
    } cases[] = {
        {"nothing due", false, false, 0, true, true},           {"a flying sack due", true, false, 0, false, false},
        {"a flying diamond due", false, true, 0, false, false}, {"one free spin left", false, false, 1, true, true},
        {"two free spins left", false, false, 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuietHauntedStage* stage = openWithGhosts(2);
        ASSERT_NE(stage, nullptr);
        // Set before the spin, since the overridden methods copy these flags into the stage when
        // the stage calls them.
        stage->sackDue = c.sackDue;
        stage->diamondDue = c.diamondDue;
        ASSERT_TRUE(spin(stage, 40));
        EXPECT_EQ(stage->isGhostPresent(), c.ghost);
        // Set after the spin has started, so the counter affects just the choice of the special
        // ghost asked for below and not the start of the spin.
        stage->setFreeSpinsLeft(c.freeSpins);
        // 0 among the weights: the sack ghost when it may come, else the bonus or balance ghost.
        RandomSource::setScriptedSequence({0});
        EXPECT_EQ(stage->decideWhichSpecialGhostToBlow() == FLYING_SACK_GHOST, c.sackGhostAllowed);
        // Back to zero, so that no free spins are pending when the next case opens its machine.
        stage->setFreeSpinsLeft(0);
    }
}

// Draw 0 is a multiple of any odds, so a ghost would appear if a refused spin got as far as the
// ghost's draw.
TEST_F(HauntedHouseStageTest, ARefusedSpinLeavesTheHauntedStateAlone) {
    HauntedHouseStage* stage = openWithGhosts(4);
    ASSERT_NE(stage, nullptr);
    // The wallet is emptied after the opening, because openWithGhosts fills it. The spin is
    // pressed by hand here: the helper's false would not tell a refused spin from a grid that was
    // not placed.
    qxtest::putWallet(0.0, 0, 0);
    ASSERT_TRUE(placeNextGrid(stage, kNoWin));
    RandomSource::setScriptedSequence({0});
    stage->onSpinPressed();
    EXPECT_FALSE(stage->getSpinFlag());
    EXPECT_FALSE(stage->isGhostPresent());
    EXPECT_EQ(stage->getGhost(), nullptr);
    advanceSeconds(5.0);
    EXPECT_EQ(stage->getHauntedExperienceEnds(), 0);
    EXPECT_EQ(stage->getLantern()->getGhostCount(), 4);
    EXPECT_EQ(AppSettings::getHauntedGhostsCount(), 4);
}

TEST_F(HauntedHouseStageTest, TheFirstVisitShowsThePlayButtonOnceAndTheInfoButtonLaterTheClose) {
    // Undoes what SetUp stored, and does so before the opening, when the stage looks at the flag.
    AppSettings::setDidEnterHauntedHouseStage(false);
    qxtest::installThemePackage("haunted");
    HauntedHouseStage* stage = openWithGhosts(0);
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->getInfoLayer(), nullptr);
    // Already stored when the layer opens, not when it is closed, so a player who leaves without
    // pressing play does not see it by itself again.
    EXPECT_TRUE(AppSettings::getDidEnterHauntedHouseStage());
    // The start button carries the tag the host's player taps.
    std::function<bool(qx::Node*)> hasTagged = [&](qx::Node* node) {
        if (node->getTag() == HauntedHouseStage::kInfoCloseButtonTag) return true;
        for (qx::Node* child : node->getChildren()) {
            if (hasTagged(child)) return true;
        }
        return false;
    };
    EXPECT_TRUE(hasTagged(stage->getInfoLayer()));
    stage->onInfoPlayNow();
    EXPECT_EQ(stage->getInfoLayer(), nullptr);
    close();
    HauntedHouseStage* again = openWithGhosts(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getInfoLayer(), nullptr);
    // The info button's popup opens the frame after its pictures are decoded on the workers: none in its frame.
    EXPECT_EQ(decodesInPlaceThroughTheNextFrame([again] { again->onInfo(); }), 0u)
        << "the last: " << qx::TextureCache::getInstance()->lastDecodedInPlace();
    ASSERT_NE(again->getInfoLayer(), nullptr);
    // Compares the pictures the open layer uses with the list the stage declares. A picture added
    // to the layer but not to infoPictures() shows up here by name.
    EXPECT_EQ(qxtest::undeclaredPictures(again->getInfoLayer(), HauntedHouseStage::infoPictures()),
              std::vector<std::string>());
    // Closes the popup first; otherwise the null check after the refused opening would look at the
    // old layer.
    again->onInfoPlayNow();
    ASSERT_TRUE(spin(again, 41));
    again->onInfo();
    advance();
    EXPECT_EQ(again->getInfoLayer(), nullptr) << "not while a spin runs";
}

// A stream writes a float with six significant digits by default, so 5000 stays whole and 1234567
// becomes 1.23457e+06. The text must keep this form, large values included.
TEST_F(HauntedHouseStageTest, TheReportWritesTheValueAsAStreamWritesAFloat) {
    EXPECT_EQ(HauntedHouseStage::eventParameters("Balance_Ghost", 5000.0),
              R"(parameters={"Value":5000,"Ghost_Type":"Balance_Ghost"})");
    EXPECT_EQ(HauntedHouseStage::eventParameters("Flying_Sack_Ghost", 1234567.0),
              R"(parameters={"Value":1.23457e+06,"Ghost_Type":"Flying_Sack_Ghost"})");
}

// ---- the sack alone, on a plain machine of each currency -------------------------------------------------

class HauntedSackTest : public stagetest::StageFixture {};

// The win of 1234.7 goes into coins in full, 1000 + 1234.7 = 2234.7, but black diamonds are whole
// and take 1234, giving 1241. The label rounds instead and shows +1235, and the last win keeps the
// fraction.
TEST_F(HauntedSackTest, ACatchPaysTheMachinesCurrencyOnceAndTheLabelRoundsTheWin) {
    const struct {
        const char* tag;
        bool blackDiamonds;
    } cases[] = {{"casino", false}, {"wolfpack", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        BaseStage* stage = open(c.tag);
        ASSERT_NE(stage, nullptr);
        qxtest::putWallet(1000.0, 5, 7);
        HauntedGhost* ghost = HauntedGhost::create();
        ASSERT_NE(ghost, nullptr);
        // The ghost hangs on the stage, whose currency decides the payment and whose last win is
        // checked below. It is removed at the end of the case, before the machine closes.
        stage->addChild(ghost, 15);
        // Made with new, so the test holds the reference and releases it at the end, after the
        // last moment at which a callback could still come.
        auto* responder = new Responder();
        ghost->StartFlyingSackExperience(responder, callfunc_selector(Responder::onCall), 1234.7);
        ASSERT_TRUE(runUntil([ghost] { return ghost->getFlyingSack() && ghost->getFlyingSack()->isActive(); }));
        HauntedSack* sack = ghost->getFlyingSack();
        EXPECT_TRUE(sack->catchAt(ghost->getGhostPosition()));
        EXPECT_DOUBLE_EQ(g_rMyBalance, c.blackDiamonds ? 1000.0 : 2234.7);
        EXPECT_EQ(g_rMyBlackDiamonds, c.blackDiamonds ? 7 + 1234 : 7);
        EXPECT_DOUBLE_EQ(stage->getLastWin(), 1234.7);
        qxtest::expectWalletStored();
        ASSERT_NE(sack->getWinLabel(), nullptr);
        EXPECT_EQ(sack->getWinLabel()->getString(), "+1235");
        advanceSeconds(3.1);
        EXPECT_EQ(responder->calls, 1);
        EXPECT_EQ(ghost->getFlyingSack(), nullptr) << "the ghost lets the sack go";
        advanceSeconds(10.0);
        EXPECT_EQ(responder->calls, 1);
        EXPECT_DOUBLE_EQ(g_rMyBalance, c.blackDiamonds ? 1000.0 : 2234.7) << "paid once";
        ghost->removeFromParentAndCleanup(true);
        responder->release();
        close();
    }
}

// Counted from the moment the sack is active: no call at 7.95 s, one at 8.05 s. The further 20 s
// let the flight path run out, and its end must not call back a second time.
TEST_F(HauntedSackTest, TheTimeOutComesAfterEightSecondsAndPaysNothing) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    HauntedGhost* ghost = HauntedGhost::create();
    ASSERT_NE(ghost, nullptr);
    stage->addChild(ghost, 15);
    auto* responder = new Responder();
    const double balance = g_rMyBalance;
    ghost->StartFlyingSackExperience(responder, callfunc_selector(Responder::onCall), 500.0);
    ASSERT_TRUE(runUntil([ghost] { return ghost->getFlyingSack() && ghost->getFlyingSack()->isActive(); }));
    advanceSeconds(7.95);
    EXPECT_EQ(responder->calls, 0);
    advanceSeconds(0.1);
    EXPECT_EQ(responder->calls, 1);
    advanceSeconds(20.0);
    EXPECT_EQ(responder->calls, 1) << "once, the end of the path included";
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    ghost->removeFromParentAndCleanup(true);
    responder->release();
}

// ---- the lantern ------------------------------------------------------------------------------------------

class HauntedLanternTest : public stagetest::StageFixture {
protected:
    // The count is set before the lantern joins the scene, so it shows the right state from its
    // first frame. The scene keeps it alive; a test that makes several removes each one itself.
    HauntedLantern* lantern(int ghosts) {
        HauntedLantern* made = HauntedLantern::create();
        if (!made) return nullptr;
        made->setNumberOfGhosts(ghosts);
        scene()->addChild(made);
        return made;
    }
};

// The count stops at six: a suck into a full lantern runs and calls back but leaves 6. The
// background glow is lit by the step from five to six alone, so the case that starts full expects
// none.
TEST_F(HauntedLanternTest, SucksCountUpToSixAndCallBackBeforeTheLabelShows) {
    const struct {
        int ghosts;
        int after;
        bool fullGlow;
    } cases[] = {{0, 1, false}, {4, 5, false}, {5, 6, true}, {6, 6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ghosts);
        HauntedLantern* subject = lantern(c.ghosts);
        ASSERT_NE(subject, nullptr);
        HauntedGhost* ghost = HauntedGhost::create();
        scene()->addChild(ghost);
        auto* responder = new Responder();
        responder->lantern = subject;
        subject->animateSuck(ghost, responder, callfunc_selector(Responder::onCall));
        EXPECT_TRUE(subject->isBusy());
        // A second suck while the first runs is dropped without a callback.
        auto* other = new Responder();
        subject->animateSuck(ghost, other, callfunc_selector(Responder::onCall));
        // By now the suck is over. The responder saw the new count but no label at its call, and
        // the label exists now: count first, then callback, then label.
        advanceSeconds(2.5);
        EXPECT_FALSE(subject->isBusy());
        EXPECT_EQ(responder->calls, 1);
        EXPECT_EQ(other->calls, 0);
        EXPECT_EQ(responder->countSeen, c.after);
        EXPECT_FALSE(responder->labelSeen);
        ASSERT_NE(subject->getCountLabel(), nullptr);
        EXPECT_EQ(subject->getCountLabel()->getString(), std::to_string(c.after) + "/6");
        // The cell blinks three times and stays lit (3.2 s); the label rises and goes in 3 s.
        advanceSeconds(3.5);
        // Cells count from 0, so the third ghost would light cell 2. A suck into a full lantern
        // blinks the sixth cell, number 5, again.
        EXPECT_EQ(subject->getCellGlow(c.after - 1)->getOpacity(), 255);
        EXPECT_EQ(subject->getBackgroundGlow()->getOpacity() == 255, c.fullGlow) << "the sixth suck lights it";
        EXPECT_EQ(subject->getCountLabel(), nullptr);
        responder->release();
        other->release();
        subject->removeFromParentAndCleanup(true);
        ghost->removeFromParentAndCleanup(true);
    }
}

// The lantern holds one callback, and the blow-out, unlike a second suck, does not wait for the
// running animation but replaces it. The suck's target is never called, so a caller must not rely
// on it once a blow-out has begun.
TEST_F(HauntedLanternTest, TheBlowOutRunsEvenWhenBusyAndLeavesTheCountToTheStage) {
    HauntedLantern* subject = lantern(6);
    ASSERT_NE(subject, nullptr);
    HauntedGhost* ghost = HauntedGhost::create();
    scene()->addChild(ghost);
    auto* sucked = new Responder();
    auto* blown = new Responder();
    subject->animateSuck(ghost, sucked, callfunc_selector(Responder::onCall));
    subject->animateBlowOut(ghost, blown, callfunc_selector(Responder::onCall));
    // 2.9 s and then 0.2 s enclose the end of the blowing at 3.0 s. The count is still six
    // afterwards, since emptying the lantern is the stage's part.
    advanceSeconds(2.9);
    EXPECT_EQ(blown->calls, 0);
    advanceSeconds(0.2);
    EXPECT_EQ(blown->calls, 1);
    EXPECT_EQ(sucked->calls, 0) << "the blow-out took the callback";
    EXPECT_EQ(subject->getGhostCount(), 6);
    sucked->release();
    blown->release();
}

TEST_F(HauntedLanternTest, OnlyALanternWithGhostsJumps) {
    for (int ghosts : {0, 6}) {
        SCOPED_TRACE(ghosts);
        // Scripted before the lantern is made, so that a draw made during its creation is covered
        // as well.
        RandomSource::setScriptedSequence({0});
        HauntedLantern* subject = lantern(ghosts);
        ASSERT_NE(subject, nullptr);
        bool jumped = false;
        // Four seconds at 60 frames, looked at frame by frame: the stretch of a jump passes
        // quickly, and a single look at the end could miss it. The limit of 1.01 keeps rounding in
        // the scale from counting as a jump.
        for (int frame = 0; frame < 60 * 4; ++frame) {
            advance();
            jumped = jumped || subject->getBody()->getScaleY() > 1.01f;
        }
        EXPECT_EQ(jumped, ghosts > 0);
        subject->removeFromParentAndCleanup(true);
    }
}

}  // namespace
