// The hot machine's surprise: 15 % of the spin's win paid as the fire crosses the win bar, in the machine's
// currency, with the next spin held until the fire is gone and the big-win check run on the win with the
// bonus; the burning win bar's badge; the rotating Santa's stage side.

#include <gtest/gtest.h>

#include "base/Director.h"
#include "data/AppSettings.h"
#include "features/DailyLeprechaunPopup.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "stage/DailyHotMachinePopup.h"
#include "stage/RotatingEventsService.h"
#include "stage/RotatingSantaLayer.h"
#include "stage/SurpriseShowStage.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"

namespace {

// Plays the surprise shows and daily popups on a stage whose clock moves only when a case advances
// it, then reads the results from the stage's counters, the global balances and the AppSettings
// flags. A case puts the stage into the state of a finished win or calls one of its disp methods
// directly, steps time past the moment of interest and compares with values read beforehand.
// Balances, seen flags and the hot machine tag outlive a stage, so the cases work with
// differences, reset the flags first or put the tag back.
class HotMachineSurpriseTest : public stagetest::SurpriseShowTest {
protected:
    // Calls the show directly, so the state it starts from is set here: the currency, the same
    // amount as last win and spin win, and the displayed flag. No time passes in the call; the
    // caller advances the clock to reach the payment and the end.
    void winAndFire(double win, int currency) {
        stage->m_eBetCurrencyType = currency;
        stage->m_dLastWin = win;
        stage->m_dSpinWin = win;
        stage->m_bHotMachineDisplayed = true;
        stage->dispHotMachineSurprise();
    }
};

TEST_F(HotMachineSurpriseTest, PaysFifteenPercentThenChecksTheBigWinOnTheSum) {
    // Both values are read before the show, so the expectations hold for any starting balance or
    // wait count.
    const double balance = g_rMyBalance;
    const int waits = stage->getWaitCount();
    winAndFire(1000.0, 0);
    EXPECT_FALSE(stage->m_bHotMachineDisplayed) << "cleared once the show is set up";
    EXPECT_TRUE(AppSettings::getSeenHotMachineSurprise());
    EXPECT_EQ(stage->getWaitCount(), waits + 1) << "the next spin waits for the fire";
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);

    // 1.4 s and then 0.2 s more put one look on either side of the payment at 1.5 s.
    advanceSeconds(1.4);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance) << "paid when the fire reaches the top, at 1.5 s";
    advanceSeconds(0.2);
    // 15 % of 1000 is 150; the last win grows by the same amount, to 1150.
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 150.0);
    EXPECT_DOUBLE_EQ(stage->getLastWin(), 1150.0);
    // The payment alone must not start the big-win check; that belongs to the end of the fire.
    EXPECT_TRUE(stage->bigWinChecks.empty());

    // The end comes when the fire's particles have gone (none without its art).
    advanceSeconds(5.0);
    ASSERT_EQ(stage->bigWinChecks.size(), 1u);
    EXPECT_DOUBLE_EQ(stage->bigWinChecks[0], 1150.0);
    // The hold taken at the start is given back; a count left one higher would keep the next spin
    // waiting.
    EXPECT_EQ(stage->getWaitCount(), waits);
}

// Enters by the end of the win's display instead of by the show itself. Both that path and the
// surprise could check the big win, and a check before the bonus would add an entry of 1000.
TEST_F(HotMachineSurpriseTest, SurpriseOnTheHotMachineChecksTheBigWinOnce) {
    // Today's hot machine is the open one, for this case only.
    struct TodaysHotMachine {
        // Declared before savedEventsTag, whose initialiser reads through it. Both old tags are
        // saved by the initialisers, before the constructor's body overwrites them.
        RotatingEventsService* events = RotatingEventsService::sharedRotatingEventsService();
        std::string savedTag = g_nHotMachineThemeTag;
        std::string savedEventsTag = events->getHotMachineThemeTag();
        TodaysHotMachine() {
            g_nHotMachineThemeTag = "casino";
            events->setHotMachineThemeTag("casino");
        }
        // Restoring in the destructor also covers an ASSERT that leaves the case early.
        ~TodaysHotMachine() {
            g_nHotMachineThemeTag = savedTag;
            events->setHotMachineThemeTag(savedEventsTag);
        }
    } today;
    stage->runTriggers = true;
    // At a probability of 1 the surprise is certain, so no draw has to be scripted.
    stage->setParam(FP_HOT_MACHINE_PROBABILITY, 1);
    stage->useTestTable();
    stage->setNumberOfBetLines(1);
    stage->m_dLastWin = 1000.0;
    stage->m_dSpinWin = 1000.0;
    stage->m_bJackpotCounting = true;
    stage->dispMatchingInfoEnd();
    advanceSeconds(5.0);
    // Only the surprise's own check, on the win with its bonus.
    ASSERT_EQ(stage->bigWinChecks.size(), 1u);
    EXPECT_DOUBLE_EQ(stage->bigWinChecks[0], 1150.0);
    EXPECT_FALSE(stage->isHotMachineSurpriseRunning());
}

// Currencies 0 and 1 both pay in coins, and 2 pays in black diamonds. The amount is 150 each time,
// and the two other balances are checked as well, so a payment into the wrong one shows.
TEST_F(HotMachineSurpriseTest, BonusCurrencyFollowsTheMachine) {
    struct Case {
        int currency;
        double coins;
        int64_t gems;
        int64_t blackDiamonds;
    };
    for (const Case& c : {Case{0, 150.0, 0, 0}, Case{1, 150.0, 0, 0}, Case{2, 0.0, 0, 150}}) {
        SCOPED_TRACE(c.currency);
        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        const int64_t blackDiamonds = g_rMyBlackDiamonds;
        winAndFire(1000.0, c.currency);
        // Five seconds let one show pay and end before the next starts on the same stage.
        advanceSeconds(5.0);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + c.coins);
        EXPECT_EQ(g_rMyGems, gems + c.gems);
        EXPECT_EQ(g_rMyBlackDiamonds, blackDiamonds + c.blackDiamonds);
    }
}

TEST_F(HotMachineSurpriseTest, BurningWinBarHangsItsBadgeOnTheBottomBar) {
    // Without a bottom bar on the stage, a plain sprite takes its place, as the badge needs a bar
    // to hang on.
    if (!stage->m_pDownBar) {
        qx::Sprite* bar = qx::Sprite::create();
        bar->setContentSize(qx::Size(800.f, 100.f));
        stage->addChild(bar);
        stage->m_pDownBar = bar;
    }
    stage->dispBurningWinBar();
    qx::Sprite* badge = stage->getHotMachineLobbySprite();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getOpacity(), 0) << "hidden until the surprise";
    // The badge sits two levels below the bar, with one node in between.
    EXPECT_EQ(badge->getParent()->getParent(), stage->m_pDownBar);

    winAndFire(200.0, 0);
    // Full opacity comes with the setup of the show, before any time has passed.
    EXPECT_EQ(badge->getOpacity(), 255);
    advanceSeconds(1.6);
    // Sampled 0.1 s after the payment. Its value is left open; what counts is that it is the same
    // two seconds later, when a running blink would have gone on changing it.
    const auto opacity = badge->getOpacity();
    advanceSeconds(2.0);
    EXPECT_EQ(badge->getOpacity(), opacity) << "the blink stops with the payment";
}

TEST_F(HotMachineSurpriseTest, RotatingSantaGrantsItsFreeSpinsWhenClosed) {
    stage->setParam(FP_ROTATING_SANTA_MIN_FREE_SPINS, 20);
    stage->setParam(FP_ROTATING_SANTA_MAX_FREE_SPINS, 40);
    // A draw of half the range: 20 + 20 x (2^30 / 2^31) = 30.
    RandomSource::setScriptedSequence({(1u << 30) - 1u});
    stage->dispRotatingSantaSurprise();
    // Cleared right after the draw, so that later draws do not take the scripted value.
    RandomSource::clearScriptedSequence();
    EXPECT_EQ(stage->m_nFreeSpinsInWinSum, 30);
    EXPECT_TRUE(stage->m_bRotatingSantaDisplayed);
    RotatingSantaLayer* layer = nullptr;
    // The layer is looked up among the stage's children by its type.
    for (qx::Node* child : stage->getChildren()) {
        if (auto* santa = dynamic_cast<RotatingSantaLayer*>(child)) layer = santa;
    }
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getFreeSpinsWon(), 30);

    const int freeSpins = stage->getFreeSpinsLeft();
    // Read before closing, because closing the layer both grants the spins and hands back to the
    // stop processing, which must run exactly once.
    const int stopRuns = stage->stopSpinRuns;
    layer->endRotatingSantaDisplay();
    // A lower bound: the 30 spins must arrive, while more on top are allowed.
    EXPECT_GE(stage->getFreeSpinsLeft(), freeSpins + 30);
    EXPECT_FALSE(stage->m_bRotatingSantaDisplayed);
    EXPECT_TRUE(stage->shouldCalcFreeSpinsWinSum());
    EXPECT_EQ(stage->stopSpinRuns, stopRuns + 1);
}

TEST_F(HotMachineSurpriseTest, DailyPopupsShowOnceAndSetTheirSeenFlags) {
    AppSettings::setSeenDailyHotMachinePopup(false);
    AppSettings::setSeenDailyLeprechaunPopup(false);
    AppSettings::setSeenRotatingJackpotInstructions(false);
    // The argument is a null pointer that only carries the popup's class: decltype(kind) gives the
    // pointer type for the cast. A popup counts when it is a direct child at z-order 21.
    auto count = [this](auto* kind) {
        int n = 0;
        for (qx::Node* child : stage->getChildren()) {
            n += dynamic_cast<decltype(kind)>(child) != nullptr && child->getZOrder() == 21;
        }
        return n;
    };
    // Counted beforehand, so a popup the stage already has does not upset the expected difference
    // of one.
    const int hotBefore = count(static_cast<DailyHotMachinePopup*>(nullptr));
    const int leprechaunBefore = count(static_cast<DailyLeprechaunPopup*>(nullptr));
    stage->dispDailyHotMachinePopup();
    stage->dispDailyLeprechaunPopup();
    stage->dispRotatingJackpotPopupWithPaytable(false);
    EXPECT_TRUE(AppSettings::getSeenDailyHotMachinePopup());
    EXPECT_TRUE(AppSettings::getSeenDailyLeprechaunPopup());
    EXPECT_TRUE(AppSettings::getSeenRotatingJackpotInstructions());
    EXPECT_EQ(count(static_cast<DailyHotMachinePopup*>(nullptr)), hotBefore + 1);
    EXPECT_EQ(count(static_cast<DailyLeprechaunPopup*>(nullptr)), leprechaunBefore + 1);
}

}  // namespace

namespace {

class DailyHotMachinePopupTest : public stagetest::SurpriseShowTest {
protected:
    // Counts direct children at any z-order and takes any node, since the visits below look at
    // stages other than the fixture's.
    static int popupsOn(qx::Node* node) {
        int n = 0;
        for (qx::Node* child : node->getChildren()) n += dynamic_cast<DailyHotMachinePopup*>(child) != nullptr;
        return n;
    }
};

TEST_F(DailyHotMachinePopupTest, OpensOncePerInstallationOnTheHotMachine) {
    RotatingEventsService* events = RotatingEventsService::sharedRotatingEventsService();
    const std::string savedTag = g_nHotMachineThemeTag;
    AppSettings::setSeenDailyHotMachinePopup(false);
    struct Visit {
        const char* name;
        const char* hotMachine;
        int popups;
    };
    // The visits share one seen flag, so their order matters. The first finds it false, shows the
    // popup and sets it; the fourth shows that a day with another hot machine does not reset it.
    const Visit visits[] = {
        {"the first visit of the hot machine", "casino", 1},
        {"the same machine again", "casino", 0},
        {"another machine is hot today", "egytian", 0},
        {"this one is hot again", "casino", 0},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.name);
        g_nHotMachineThemeTag = v.hotMachine;
        events->setHotMachineThemeTag(v.hotMachine);
        // A fresh stage stands for each visit; the popup has to come from its creation, as nothing
        // else is called on it.
        stagetest::SurpriseShowStage* visit = stagetest::SurpriseShowStage::create();
        ASSERT_NE(visit, nullptr);
        EXPECT_EQ(popupsOn(visit), v.popups);
        EXPECT_TRUE(AppSettings::getSeenDailyHotMachinePopup());
    }
    g_nHotMachineThemeTag = savedTag;
    events->clearEvents();
}

// The play button must do no more than the close button: balance, free spins and running scene
// stay as they were.
TEST_F(DailyHotMachinePopupTest, PlayAndCloseBothOnlyClose) {
    for (bool play : {true, false}) {
        SCOPED_TRACE(play ? "play" : "close");
        stage->dispDailyHotMachinePopup();
        DailyHotMachinePopup* popup = nullptr;
        for (qx::Node* child : stage->getChildren()) {
            if (auto* found = dynamic_cast<DailyHotMachinePopup*>(child)) popup = found;
        }
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getZOrder(), 21);
        ASSERT_TRUE(popup->getPicture() && popup->getPlayButton() && popup->getCloseButton());
        advanceSeconds(0.5);
        // Read while the popup is open, so closing it must bring the count down by exactly one.
        const int opened = g_nNumOfOpenPopups;
        const double balance = g_rMyBalance;
        const int spinsLeft = stage->getFreeSpinsLeft();
        qx::MenuItem* button = play ? popup->getPlayButton() : popup->getCloseButton();
        tapCentreOf(button);
        advance();
        EXPECT_EQ(popupsOn(stage), 0);
        EXPECT_EQ(g_nNumOfOpenPopups, opened - 1);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance) << "no spin";
        EXPECT_EQ(stage->getFreeSpinsLeft(), spinsLeft);
        EXPECT_EQ(qx::Director::getInstance()->getRunningScene(), scene) << "no navigation";
    }
}

}  // namespace
