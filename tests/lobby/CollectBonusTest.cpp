// The lobby's hourly collect: what one collect pays (level x 20 + 480, times a boost) and that it pays once,
// the countdown display falling with the one tick source while the lobby is open, and the super spin of
// every fifth collect, paid through its win popup, and paid once whenever the app stops on the way.

#include "base/NotificationCenter.h"
#include "bonus/common/CollectWinLayer.h"
#include "bonus/common/SuperSpinWheel.h"
#include "data/OwedPrizes.h"
#include "labels/LabelBMFont.h"
#include "lobby/CollectFixture.h"
#include "menus/MenuItem.h"

namespace {

using lobbytest::CollectFixture;

// Presses collect by posting its notification and follows the coins through the balance, the
// countdown and the stored count of collects. A collect pays at once, restarts the countdown and
// raises the count; the one that finds the count at four also opens the SuperSpinLayer about five
// seconds later. When its wheels rest the prize is recorded in OwedPrizes, and either OK on the
// CollectWinLayer or the next launch pays it. These values are globals or live in shared services,
// so each case sets them before openWithCountdown. Time moves only through advanceSeconds and
// runUntil, which makes the delays exact enough to check from both sides.
class CollectBonusTest : public CollectFixture {};

TEST_F(CollectBonusTest, OneCollectPaysTheLevelValueTimesTheBoostOnce) {
    struct Case {
        const char* name;
        int boost;  // 0: no boost bought
        int serverMultiplier;
        // What is really paid, as opposed to what the server sent: values below 1 count as 1.
        int paidMultiplier;
        bool boosted;
    };
    // With 680 coins at stake, x3 pays 2040, while 0 and -2 pay 680. Taken as sent, 0 would pay
    // nothing and -2 would take 1360 off the balance. The boost still counts as boosted in those
    // two rows.
    const Case cases[] = {
        {"no boost", 0, 0, 1, false},
        {"boost x3", 1, 3, 3, true},
        {"boost of 0 from the server", 1, 0, 1, true},
        {"boost of -2 from the server", 1, -2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The service is shared, so a boost bought in the row before would still be there.
        BundleBoostsService::sharedService()->removeAllBoosts();
        // Bought before the lobby opens, so its collect layer has the boost from the first
        // display; 3600 seconds is far more than the row plays through.
        if (c.boost) buyBoost(c.serverMultiplier, 3600);
        StageSelectLayer* lobby = openWithCountdown(0);
        ASSERT_NE(lobby, nullptr);
        ASSERT_NE(lobby->getHourlyCollectLayer(), nullptr);
        EXPECT_EQ(lobby->getHourlyCollectLayer()->getIsBoosted(), c.boosted);
        // The row without a boost also carries multiplier 0 but gives the layer nothing to
        // correct, so it is left out.
        if (c.serverMultiplier < 1 && c.boost) {
            EXPECT_TRUE(logged("HourlyCollectLayer::setMultiplier - multiplier"));
        }
        const double before = g_rMyBalance;
        // 10 x 20 + 480 = 680; the amounts below are written out with this number, so a changed
        // level or formula stops here first.
        ASSERT_EQ(levelValue(), 680) << "level 10";

        press();
        EXPECT_DOUBLE_EQ(g_rMyBalance, before + 680.0 * c.paidMultiplier);
        EXPECT_DOUBLE_EQ(qx::KeyValueStore::getInstance()->getDoubleForKey("balance", 0.0), g_rMyBalance)
            << "saved at once";
        EXPECT_EQ(g_nBonusTimeSec, 7200) << "the countdown starts again";
        // The event reports the plain value and the multiplier apart: a x3 boost pays 2040 but
        // logs 680 and 3.
        EXPECT_TRUE(logged(std::string("collect_amount=680&super_spin=0&is_boosted=") + (c.boosted ? "1" : "0") +
                           "&multiplier=" + std::to_string(c.paidMultiplier)));
        EXPECT_EQ(AppSettings::getSuperSpinCount(), 1);

        // One press at once and one a second later, so the guard has to hold in the same frame and
        // also after the lobby has moved on.
        press();
        advanceSeconds(1.0);
        press();
        EXPECT_DOUBLE_EQ(g_rMyBalance, before + 680.0 * c.paidMultiplier) << "a second press pays nothing";

        // A new lobby while the countdown runs: the button is hidden and a stray press pays nothing.
        closeLobby();
        // openWithCountdown overwrites the countdown, so the running value is passed back in to
        // let it go on.
        lobby = openWithCountdown(g_nBonusTimeSec);
        ASSERT_NE(lobby, nullptr);
        EXPECT_FALSE(lobby->getCollectButton()->isVisible());
        EXPECT_FALSE(lobby->getCollectButton()->isEnabled());
        // press() posts the event without going through the button, so hiding the button is not
        // enough: the handler itself must refuse.
        press();
        EXPECT_DOUBLE_EQ(g_rMyBalance, before + 680.0 * c.paidMultiplier) << "re-entering does not pay again";
        closeLobby();
        // Each row expects a count of 1 after its collect; without this the second row would see
        // 2.
        AppSettings::setSuperSpinCount(0);
    }
}

TEST_F(CollectBonusTest, CountdownFallsOneASecondWhileTheLobbyIsOpen) {
    StageSelectLayer* lobby = openWithCountdown(3700);
    ASSERT_NE(lobby, nullptr);
    qx::LabelBMFont* label = lobby->getCollectTimeLabel();
    ASSERT_NE(label, nullptr);
    // Read after the opening, which already plays half a second. 3700 is 3600 + 60 + 40, hence
    // 1:01:40, and three seconds later 1:01:37.
    const int start = g_nBonusTimeSec;
    EXPECT_EQ(label->getString(), "1:01:40");
    advanceSeconds(3.0);
    // A second tick source would take off two a second and give start - 6.
    EXPECT_EQ(g_nBonusTimeSec, start - 3) << "one decrement a second";
    EXPECT_EQ(label->getString(), "1:01:37");
    advanceSeconds(10.0);
    EXPECT_EQ(g_nBonusTimeSec, start - 13);

    // Reaching zero: the text empties, the button shows and is enabled once the pulse starts.
    g_nBonusTimeSec = 2;
    // The result is not looked at: if the limit runs out first, the expectations below fail and
    // tell which part is missing.
    runUntil([&] { return g_nBonusTimeSec <= 0 && lobby->getCollectButton()->isEnabled(); }, 60 * 6);
    EXPECT_EQ(label->getString(), "");
    EXPECT_TRUE(lobby->getCollectButton()->isVisible());
    EXPECT_TRUE(lobby->getCollectButton()->isEnabled());
    EXPECT_TRUE(lobby->isHourlyCollectWheelRunning());
}

TEST_F(CollectBonusTest, CountdownIsClampedForDisplay) {
    StageSelectLayer* lobby = openWithCountdown(20000);
    ASSERT_NE(lobby, nullptr);
    // 10800 is three hours. The global itself is cut, not only the text, so the label and the
    // countdown agree.
    EXPECT_LE(g_nBonusTimeSec, 10800);
    EXPECT_EQ(lobby->getCollectTimeLabel()->getString(), "3:00:00");
}

TEST_F(CollectBonusTest, FifthCollectOpensTheSuperSpinPaidByItsWinPopup) {
    AppSettings::setSuperSpinCount(4);
    StageSelectLayer* lobby = openWithCountdown(0);
    ASSERT_NE(lobby, nullptr);
    int others = 0;
    // Other children may share the coins' z-order, so they are counted before the press and the
    // coins are measured on top of them.
    for (qx::Node* child : lobby->getChildren()) others += child->getZOrder() == StageSelectLayer::kCoinShowerZOrder;
    const double before = g_rMyBalance;
    press();
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + 680.0) << "the fifth collect pays its own coins";
    EXPECT_EQ(AppSettings::getSuperSpinCount(), 5) << "the spin is spent when its wheels rest";
    EXPECT_EQ(g_nSuperSpinCount, 0);
    EXPECT_TRUE(logged("Got super spin !"));
    EXPECT_TRUE(logged("collect_amount=680&super_spin=1&is_boosted=0&multiplier=1"));
    EXPECT_FALSE(lobby->isTouchEnabled());
    auto coins = [&] {
        int count = 0;
        for (qx::Node* child : lobby->getChildren()) count += child->getZOrder() == StageSelectLayer::kCoinShowerZOrder;
        return count;
    };
    EXPECT_EQ(coins(), others + 9) << "nine coins fly to the balance";

    // 4.9 s and then 5.1 s in all enclose the five second delay, so a wheel that opens too early
    // fails as well as one that opens too late.
    advanceSeconds(4.9);
    EXPECT_EQ(coins(), others) << "each coin is gone once it has landed";
    EXPECT_EQ(firstChildOf<SuperSpinLayer>(lobby), nullptr);
    advanceSeconds(0.2);
    SuperSpinLayer* spin = firstChildOf<SuperSpinLayer>(lobby);
    ASSERT_NE(spin, nullptr) << "about 5 s after the press";
    EXPECT_EQ(spin->getZOrder(), 17);
    EXPECT_TRUE(g_fSuperSpinDisp);

    // Every draw 0: the wheels start slowing 1 s and 2 s after SPIN; where they rest is the prize.
    RandomSource::setScriptedSequence({0});
    // The layer leaves the lobby when it is done, but its wheels are read after that; this
    // reference keeps it alive until the release below.
    spin->retain();
    advanceSeconds(SuperSpinLayer::kStartDelay + 0.1);
    spin->spin();
    // A second press while the wheels turn must be ignored, which the stop count of 1 shows.
    spin->spin();
    EXPECT_EQ(spin->getStopCount(), 1) << "one spin";
    ASSERT_TRUE(runUntil([&] { return firstChildOf<SuperSpinLayer>(lobby) == nullptr; }, 60 * 40));
    const int value = spin->getOuterWheel()->getResult();
    const int multiplier = spin->getInnerWheel()->getResult();
    spin->release();
    EXPECT_EQ(AppSettings::getSuperSpinCount(), 0) << "spent at the rest";
    EXPECT_TRUE(value == 1000 || value == 500 || value == 200 || value == 300) << value;
    EXPECT_TRUE(multiplier == 2 || multiplier == 3 || multiplier == 4) << multiplier;
    // The collect's own 680 goes into the product: 1000 and x2 give 2 x 1680 = 3360, on top of the
    // 680 paid at the press.
    const double total = multiplier * (value + 680.0);
    EXPECT_DOUBLE_EQ(lobby->getSuperSpinTotal(), total);
    EXPECT_TRUE(logged("[eventTag: SUPER_SPIN]"));
    const std::string amount = std::to_string(static_cast<int>(total));
    // The event may be logged as plain JSON or percent-encoded, where %22 is the quote and %3A the
    // colon; either form will do.
    EXPECT_TRUE(logged("collect_amount%22%3A" + amount) || logged("\"collect_amount\":" + amount));
    CollectWinLayer* win = firstChildOf<CollectWinLayer>(lobby);
    ASSERT_NE(win, nullptr);
    EXPECT_DOUBLE_EQ(win->getTotal(), total);
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + 680.0) << "nothing paid before the player confirms";

    win->onOK();
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + 680.0) << "the first OK only ends the count";
    win->onOK();
    win->onOK();
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + 680.0 + total) << "the total is paid once";
    ASSERT_TRUE(runUntil([&] { return firstChildOf<CollectWinLayer>(lobby) == nullptr; }, 60 * 8));
    EXPECT_EQ(firstChildOf<CollectWinLayer>(lobby), nullptr);
    EXPECT_FALSE(g_fSuperSpinDisp);
    EXPECT_DOUBLE_EQ(lobby->getSuperSpinTotal(), 0.0);
    EXPECT_TRUE(lobby->isTouchEnabled());
}

// The cut happens as the lobby opens, before any press: 7 becomes 4, and the next collect is then
// the fifth.
TEST_F(CollectBonusTest, StoredCountAboveFourIsCutSoTheNextCollectSuperSpins) {
    AppSettings::setSuperSpinCount(7);
    StageSelectLayer* lobby = openWithCountdown(0);
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(AppSettings::getSuperSpinCount(), 4);
    press();
    EXPECT_TRUE(logged("Got super spin !"));
}

// The super spin's prize is owed from the frame its wheels rest, in the commit that spends the spin: a stop
// before the rest keeps the spin for the next collect, a stop after it pays the prize once at the relaunch,
// and the popup's OK then pays nothing more.
TEST_F(CollectBonusTest, ASuperSpinStoppedOnTheWayIsPaidOnce) {
    // The points are in the order in which a spin reaches them; the loop body below tests them in
    // the same order.
    enum Stop { kNone, kTurning, kAtRest, kPopupShown };
    struct Case {
        const char* name;
        Stop stop;
        bool paidAtRelaunch;
        int countAfter;
    };
    const Case cases[] = {
        {"collected", kNone, false, 0},
        // The spin comes again at the next collect (a stored count above 4 is cut to 4); here the wheels of
        // the run that stopped go on, as the test's scene outlives the relaunch.
        {"stopped while the wheels turn", kTurning, false, 5},
        {"stopped as the wheels rest", kAtRest, true, 0},
        {"stopped with the collect popup shown", kPopupShown, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::setSuperSpinCount(4);
        StageSelectLayer* lobby = openWithCountdown(0);
        ASSERT_NE(lobby, nullptr);
        press();
        // Read after the press, so the collect's 680 is already in it and every later difference
        // is the prize alone.
        const double before = g_rMyBalance;
        advanceSeconds(5.2);
        SuperSpinLayer* spin = firstChildOf<SuperSpinLayer>(lobby);
        ASSERT_NE(spin, nullptr);
        RandomSource::setScriptedSequence({0});
        advanceSeconds(SuperSpinLayer::kStartDelay + 0.1);
        spin->spin();
        double prize = 0.0;
        const size_t toasts = toastsShown().size();
        // Captures by reference, so it sees the prize as it stands when called: still 0 while the
        // wheels turn, filled in for the later stops. A paid prize also shows exactly one toast,
        // counted from where this row began.
        auto relaunch = [&] {
            qxtest::relaunchAfterAStop();
            EXPECT_DOUBLE_EQ(g_rMyBalance, before + (c.paidAtRelaunch ? prize : 0.0));
            EXPECT_TRUE(OwedPrizes::owed().empty());
            EXPECT_EQ(AppSettings::getSuperSpinCount(), c.countAfter);
            EXPECT_EQ(toastsShown().size(), toasts + (c.paidAtRelaunch ? 1u : 0u));
        };
        if (c.stop == kTurning) {
            advanceSeconds(2.0);
            // No id means that nothing is owed yet, so the relaunch has nothing to pay and the
            // count stays at 5.
            EXPECT_TRUE(spin->getPrizeId().empty());
            relaunch();
        }
        // The id appears when the wheels rest, in the same step that sets the count to 0; this
        // catches that moment, before the popup opens.
        ASSERT_TRUE(runUntil([&] { return !spin->getPrizeId().empty(); }, 60 * 40));
        prize = SuperSpinLayer::prizeFor(spin->getOuterWheel()->getResult(), spin->getInnerWheel()->getResult());
        ASSERT_GT(prize, 0.0);
        EXPECT_DOUBLE_EQ(OwedPrizes::owedCredit(spin->getPrizeId()).coins, prize);
        EXPECT_EQ(AppSettings::getSuperSpinCount(), 0) << "spent with the owed prize";
        EXPECT_DOUBLE_EQ(g_rMyBalance, before) << "shown, not paid";
        if (c.stop == kAtRest) relaunch();
        ASSERT_TRUE(runUntil([&] { return firstChildOf<CollectWinLayer>(lobby) != nullptr; }, 60 * 10));
        CollectWinLayer* win = firstChildOf<CollectWinLayer>(lobby);
        EXPECT_DOUBLE_EQ(win->getTotal(), prize);
        if (c.stop == kPopupShown) relaunch();
        // The first OK ends the counting and the second confirms. After a relaunch that has paid,
        // the second must add nothing, so every row ends at the same balance.
        win->onOK();
        win->onOK();
        win->onOK();
        EXPECT_DOUBLE_EQ(g_rMyBalance, before + prize) << "paid once";
        EXPECT_TRUE(OwedPrizes::owed().empty());
        ASSERT_TRUE(runUntil([&] { return firstChildOf<CollectWinLayer>(lobby) == nullptr; }, 60 * 8));
        // Checked again once the popup is gone, as closing it must not pay either.
        EXPECT_DOUBLE_EQ(g_rMyBalance, before + prize);
        qxtest::expectWalletStored();
    }
}

}  // namespace
