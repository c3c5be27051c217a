// When the in-machine surprises fire: the one-in-P roll, the spins that must pass since the last one, the
// guards (wilds on screen, a winning spin, black-diamond machines) and the forced first leprechaun and hot
// machine of a new player, all on scripted draws.

#include <fstream>
#include <string>

#include "data/AppSettings.h"
#include "platform/FileUtils.h"
#include "stage/SurpriseStage.h"
#include "tools/Tools.h"

namespace {

using stagetest::SurpriseTest;

class SurpriseTriggersTest : public SurpriseTest {};

// The draws field tells two kinds of "did not fire" apart: 0 means a guard returned before the
// roll, 1 means the roll was taken and lost, or won while the spacing still held the genie back.
struct GenieCase {
    const char* name;
    const char* grid;
    bool winning;
    bool dueBefore;
    int probability;
    int spinsWithout;
    int spinCount;
    int lastGenie;
    uint32_t draw;
    bool fires;
    size_t draws;
};

// A draw wins when draw % P is 0: with P = 4, 8 % 4 = 0 fires and 9 % 4 = 1 does not. The spacing
// compares strictly: with 5 spins required and the last genie at spin 7, spin 12 gives 12 - 7 = 5,
// which is not enough, and spin 13 gives 6. The row with too few spins still expects one draw, so
// a scripted value is used up even when the spacing blocks the genie.
const GenieCase kGenieCases[] = {
    {"one chance in one on the very first spin", "01234|56789|01234", false, false, 1, 0, 1, 0, 7, true, 1},
    {"a draw that is 0 modulo P", "01234|56789|01234", false, false, 4, 0, 9, 0, 8, true, 1},
    {"a draw that is not", "01234|56789|01234", false, false, 4, 0, 9, 0, 9, false, 1},
    {"too few spins since the last genie", "01234|56789|01234", false, false, 1, 5, 12, 7, 0, false, 1},
    {"just enough spins since the last genie", "01234|56789|01234", false, false, 1, 5, 13, 7, 0, true, 1},
    {"P of 0 never fires and draws nothing", "01234|56789|01234", false, false, 0, 0, 9, 0, 0, false, 0},
    {"a wild on screen: no roll, nothing due", "01234|56W89|01234", false, false, 1, 0, 9, 0, 0, false, 0},
    {"a wild on screen keeps a genie already due", "01234|56W89|01234", false, true, 1, 0, 9, 0, 0, true, 0},
    {"a winning spin: no roll", "01234|56789|01234", true, false, 1, 0, 9, 0, 0, false, 0},
};

TEST_F(SurpriseTriggersTest, GenieRollSpacingAndGuards) {
    stage->useTestTable();
    // With the flag off, dispGenie still counts its calls but does not run the real show, so no
    // genie from one case is left on the stage for the next.
    stage->runGenieShow = false;
    for (const GenieCase& c : kGenieCases) {
        SCOPED_TRACE(c.name);
        stage->setGrid(c.grid);
        stage->m_bWinningSpin = c.winning;
        stage->m_bGenieDue = c.dueBefore;
        // The flag stays true after a case that fires, so without this reset a later case that
        // must not fire would fail on the old value.
        stage->m_bGenieDisplayed = false;
        stage->setParam(FP_GENIE_PROBABILITY, c.probability);
        stage->setParam(FP_SPINS_WITHOUT_GENIE, c.spinsWithout);
        g_nSpinCount = c.spinCount;
        g_nSpinsCountOnGenie = c.lastGenie;
        RandomSource::setScriptedSequence({c.draw});
        // The counter runs on through all the cases, so each one compares with the value it
        // started from.
        const int showsBefore = stage->genieShows;

        stage->processGenie();
        EXPECT_EQ(RandomSource::scriptedDrawCount(), c.draws);
        EXPECT_EQ(stage->m_bGenieDisplayed, c.fires);
        // The show starts 1.0 s later.
        advanceSeconds(0.9);
        EXPECT_EQ(stage->genieShows, showsBefore);
        // Together the two steps make 1.1 s, just past the delay. A show that was scheduled
        // therefore runs inside its own case and cannot be counted in the next.
        advanceSeconds(0.2);
        EXPECT_EQ(stage->genieShows, showsBefore + (c.fires ? 1 : 0));
    }
}

// With P = 1 and a draw of 0 the roll itself would win. The zero draw count at the end shows that
// both methods turn back before they roll, which a false flag alone would not prove.
TEST_F(SurpriseTriggersTest, NoGenieOrLeprechaunOnBlackDiamondMachines) {
    stage->useTestTable();
    stage->runGenieShow = false;
    stage->setGrid("01234|56789|01234");
    stage->m_bWinningSpin = false;
    stage->setParam(FP_GENIE_PROBABILITY, 1);
    stage->setParam(FP_LEPRECHAUN_PROBABILITY, 1);
    g_nSpinCount = 50;
    RandomSource::setScriptedSequence({0});
    // The stage's tag is what the guard reads: a machine that bets black diamonds.
    stage->m_sThemeTag = "winner";
    stage->processGenie();
    stage->processLeprechaunSurprise();
    EXPECT_FALSE(stage->m_bGenieDisplayed);
    EXPECT_FALSE(stage->m_bLeprechaunDisplayed);
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 0u);
    stage->m_sThemeTag = "casino";
}

TEST_F(SurpriseTriggersTest, NewPlayerMeetsTheLeprechaunAfterEightyFiveSpins) {
    struct Case {
        bool seen;
        int sessionSpins;
        bool fires;
    };
    // P is 0 below, so the roll cannot fire and the forced path alone decides. It needs more than
    // 85 session spins: 85 is still too few and 86 fires. A player who has already seen the
    // leprechaun gets nothing, even at 200 spins.
    const Case cases[] = {{false, 85, false}, {false, 86, true}, {true, 200, false}};
    stage->useTestTable();
    stage->setGrid("01234|56789|01234");
    stage->setParam(FP_LEPRECHAUN_PROBABILITY, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sessionSpins);
        AppSettings::setSeenLeprechaunSurprise(c.seen);
        stage->m_bWinningSpin = false;
        stage->m_bLeprechaunDue = false;
        stage->m_bLeprechaunDisplayed = false;
        stage->m_nSessionSpins = c.sessionSpins;
        stage->buttonsOff = 0;
        const int before = stage->leprechaunShows;
        stage->processLeprechaunSurprise();
        EXPECT_EQ(stage->m_bLeprechaunDisplayed, c.fires);
        // The buttons go off in the trigger call itself, while the show follows after a delay, so
        // the player cannot press them in between.
        EXPECT_EQ(stage->buttonsOff, c.fires ? 1 : 0);
        advanceSeconds(1.1);
        EXPECT_EQ(stage->leprechaunShows, before + (c.fires ? 1 : 0));
    }
}

TEST_F(SurpriseTriggersTest, HotMachineIsTestedOncePerVisit) {
    AppSettings::setSeenHotMachineSurprise(false);
    stage->setParam(FP_HOT_MACHINE_PROBABILITY, 0);
    // Six spins are one too few for the forced surprise, and P = 0 rules out the roll. The test is
    // still marked as done, which is why the seventh spin below changes nothing until the flag is
    // cleared.
    stage->m_nSessionSpins = 6;
    stage->processHotMachineSurprise();
    EXPECT_TRUE(stage->m_bHotMachineTested);
    EXPECT_FALSE(stage->m_bHotMachineDue);
    EXPECT_EQ(stage->hotMachineShows, 0);
    // Later winning spins of the visit are not tested again, whatever the count.
    stage->m_nSessionSpins = 7;
    stage->processHotMachineSurprise();
    EXPECT_EQ(stage->hotMachineShows, 0);

    // A new visit: the forced first surprise after six spins, then a player who has seen it needs the roll.
    stage->m_bHotMachineTested = false;
    stage->processHotMachineSurprise();
    EXPECT_TRUE(stage->m_bHotMachineDue);
    EXPECT_TRUE(stage->m_bHotMachineDisplayed);
    // No time is advanced before this check: unlike the genie and the leprechaun, the hot machine
    // calls its show within the trigger.
    EXPECT_EQ(stage->hotMachineShows, 1);

    // The session count is still 7, which would force the surprise again for a new player. Once it
    // is marked as seen, the roll decides: with P = 3, 4 % 3 = 1 loses and 6 % 3 = 0 wins.
    AppSettings::setSeenHotMachineSurprise(true);
    stage->m_bHotMachineTested = false;
    stage->m_bHotMachineDisplayed = false;
    stage->setParam(FP_HOT_MACHINE_PROBABILITY, 3);
    RandomSource::setScriptedSequence({4});
    stage->processHotMachineSurprise();
    // The forced show left this flag true and nothing here cleared it, so a lost roll has to write
    // false itself.
    EXPECT_FALSE(stage->m_bHotMachineDue);
    stage->m_bHotMachineTested = false;
    RandomSource::setScriptedSequence({6});
    stage->processHotMachineSurprise();
    EXPECT_TRUE(stage->m_bHotMachineDue);
    EXPECT_EQ(stage->hotMachineShows, 2);
}

struct FlyingCase {
    const char* name;
    int probability;
    int spinsWithout;
    int spinCount;
    int lastShown;
    uint32_t draw;
    bool due;
};

// The spacing is strict here too: 30 - 20 = 10 does not exceed the 10 spins required. With P = 10,
// a draw of 20 wins and 21 leaves 1. One row drives both the sack and the diamond.
const FlyingCase kFlyingCases[] = {
    {"one chance in one on the very first spin (1 - 0 > 0)", 1, 0, 1, 0, 5, true},
    {"a draw that is 0 modulo P", 10, 0, 30, 0, 20, true},
    {"a draw that is not", 10, 0, 30, 0, 21, false},
    {"too few spins since the last one", 1, 10, 30, 20, 0, false},
    {"P of 0 never", 0, 0, 30, 0, 0, false},
};

TEST_F(SurpriseTriggersTest, FlyingItemsRollAndSpacing) {
    for (const FlyingCase& c : kFlyingCases) {
        SCOPED_TRACE(c.name);
        g_nSpinCount = c.spinCount;
        g_nSpinsCountOnFlyingSack = c.lastShown;
        g_nSpinsCountOnFlyingDiamond = c.lastShown;
        stage->setParam(FP_FLYING_SACK_PROBABILITY, c.probability);
        stage->setParam(FP_SPINS_WITHOUT_FLYING_SACK, c.spinsWithout);
        stage->setParam(FP_FLYING_DIAMOND_PROBABILITY, c.probability);
        stage->setParam(FP_SPINS_WITHOUT_FLYING_DIAMOND, c.spinsWithout);
        RandomSource::setScriptedSequence({c.draw});
        stage->m_bFlyingSackDue = false;
        // A diamond that is already due is put on screen by processFlyingDiamond, so a flag left
        // over from the case before would break the null checks below.
        stage->m_bFlyingDiamondDue = false;
        stage->processFlyingSack();
        stage->processFlyingDiamond();
        EXPECT_EQ(stage->m_bFlyingSackDue, c.due);
        EXPECT_EQ(stage->m_bFlyingDiamondDue, c.due);
        // Drawn only: shown by the spin.
        EXPECT_EQ(stage->m_pFlyingSack, nullptr);
        EXPECT_EQ(stage->m_pFlyingDiamond, nullptr);
    }
}

TEST_F(SurpriseTriggersTest, DueDiamondIsShownAndItsGemChoiceDrawnAgain) {
    // "casino" on the server's gem list: the gem is one chance in 2 on every spin.
    const std::string banner = Tools::getAssetsPathByBanner("casino");
    // The directory has to come first, because std::ofstream does not create missing directories
    // and would fail without an error here. The temporary stream closes at the end of its
    // statement, so the file is complete before the stage can look for it.
    qx::FileUtils::getInstance()->createDirectory(banner.substr(0, banner.rfind('/')));
    std::ofstream(banner) << "png";
    AppSettings::setFlyingGemMachines({"casino"}, "flying_gem_machine_list");
    stage->setParam(FP_FLYING_GEM_PROBABILITY, 2);
    stage->setParam(FP_FLYING_DIAMOND_MIN_WIN, 1);
    stage->setParam(FP_FLYING_DIAMOND_MAX_WIN, 1);
    stage->m_bFlyingDiamondDue = true;
    // The free spins held it back; now it flies at once, and the gem draw (1 mod 2) says diamond.
    RandomSource::setScriptedSequence({1});
    stage->processFlyingDiamond();
    EXPECT_NE(stage->m_pFlyingDiamond, nullptr);
    EXPECT_FALSE(stage->m_bFlyingGem);
    // Both draws are served by a script of a single value, so the gem choice sees 1 as well.
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 2u);  // the prize factor, then the gem choice
    RandomSource::setScriptedSequence({0});
    // The diamond is already flying, so this call changes the gem choice and not whether an item
    // is shown: 0 % 2 = 0 picks the gem.
    stage->processFlyingDiamond();
    EXPECT_TRUE(stage->m_bFlyingGem);
}

TEST_F(SurpriseTriggersTest, SpinShowsTheDiamondAndDrawsNoSack) {
    stage->setParam(FP_FLYING_DIAMOND_PROBABILITY, 1);
    stage->setParam(FP_SPINS_WITHOUT_FLYING_DIAMOND, 0);
    stage->setParam(FP_FLYING_SACK_PROBABILITY, 1);
    stage->setParam(FP_SPINS_WITHOUT_FLYING_SACK, 0);
    // A losing result without wilds; no genie either.
    stage->forceGrid("01234|56789|01234");
    stage->setParam(FP_GENIE_PROBABILITY, 0);
    stage->onSpin();
    EXPECT_TRUE(stage->m_bFlyingDiamondDue);
    EXPECT_NE(stage->m_pFlyingDiamond, nullptr);
    // The sack would win any roll with P = 1 and no spacing, so its false flag shows that the
    // diamond takes precedence within a spin.
    EXPECT_FALSE(stage->m_bFlyingSackDue);
    EXPECT_EQ(stage->m_pFlyingSack, nullptr);
    // The reels have stopped, but the spin is not over while the diamond flies.
    advanceSeconds(4.0);
    EXPECT_TRUE(stage->isDuringSpin());
    EXPECT_EQ(postCount("BASESTAGE_END_OF_SPIN_EVENT"), 0u);
    const double prize = stage->flyingDiamond()->getPotentialWin();
    EXPECT_GT(prize, 0.0);
    // The prize and the last win are both read before the tap, since the tap adds the prize at
    // once, before the coins land.
    const double winBefore = stage->getLastWin();
    tap(stage->flyingDiamond()->getItemWorldPosition());
    EXPECT_DOUBLE_EQ(stage->getLastWin(), winBefore + prize);
    // Its coins land and, a second later, the stage takes it back.
    for (int frame = 0; frame < 60 * 5 && stage->m_pFlyingDiamond; ++frame) advance();
    // The loop above gives up after 300 frames, so a diamond that is never taken back fails here
    // instead of hanging the run.
    ASSERT_EQ(stage->m_pFlyingDiamond, nullptr);
    EXPECT_FALSE(stage->isFlyingDiamondDisplayed());
    advanceSeconds(3.0);
    EXPECT_EQ(postCount("BASESTAGE_END_OF_SPIN_EVENT"), 1u);
}

}  // namespace
