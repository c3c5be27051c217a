// The lounge's hourly collect: the countdown on its button, the collect look once it has run out, and the
// payout through the lounge's store block: paid once per due collect, the countdown restarted only by a
// payout, a refused collect left due.

#include <gtest/gtest.h>

#include <string>

#include "data/ShellGlobals.h"
#include "menus/MenuItem.h"
#include "renderer/Texture2D.h"
#include "vip/LoungeBlocksFixture.h"

namespace {

using viptest::LoungeBlocksFixture;

// A collect callback that only counts: it pays nothing and restarts nothing.
class CountingTarget : public qx::Ref {
public:
    void onCollect() { ++calls; }
    int calls = 0;
};

// Most tests here name a local collect, which hides the member of the same name, so the member is
// set only through collectWithStores.
class HourlyCollectTest : public LoungeBlocksFixture {
protected:
    // Order matters: createStores copies the collectButton pointer into its nodes and
    // attachCollect reads all three pictures, so the art must exist first. Each call builds a
    // fresh set and overwrites the fixture's pointers. Null means a step failed.
    ComponentHourlyCollect* collectWithStores() {
        if (!buildCollectArt()) return nullptr;
        stores = createStores();
        if (!stores) return nullptr;
        return collect = attachCollect(stores, callfunc_selector(VipLoungeStores::onCollect));
    }
    ComponentHourlyCollect* collect = nullptr;
    VipLoungeStores* stores = nullptr;
};

TEST_F(HourlyCollectTest, TheButtonCountsDownInHoursMinutesAndSeconds) {
    timer()->stopTimer();  // each case reads the time it set
    CountingTarget target;
    const struct {
        int remaining;
        const char* text;
    } cases[] = {
        {3599, "0:59:59"}, {3600, "1:00:00"}, {7200, "2:00:00"}, {61, "0:01:01"}, {1, "0:00:01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The helper adds the difference to the time left, so going from 3599 to 3600 adds 1. It
        // must run before the component is created, or the collect would still be due from SetUp.
        setCollectRemaining(c.remaining);
        ComponentHourlyCollect* collect = createCollect(&target, callfunc_selector(CountingTarget::onCollect));
        ASSERT_NE(collect, nullptr);
        EXPECT_FALSE(collect->getCollectItem()->isEnabled());
        EXPECT_FALSE(collectText->isVisible());
        // The label is created empty, and half a second gives the component's update time to write
        // it. Hours carry no leading zero: 3599 is 59 * 60 + 59, shown as 0:59:59.
        advanceSeconds(0.5);
        EXPECT_EQ(timerLabel->getString(), c.text);
        // A label without a texture passes; one that has a texture must have it smoothed.
        EXPECT_TRUE(timerLabel->getTexture() == nullptr || timerLabel->getTexture()->isAntiAlias());
        EXPECT_FALSE(collect->isDue());
        tapCollect();  // the disabled button
        EXPECT_EQ(target.calls, 0);
        // The next pass puts its button at the same position, so this one has to be gone before
        // that tap.
        collect->destroy();
    }
}

TEST_F(HourlyCollectTest, ARunOutCountdownShowsTheCollectLookAndPlaysItsSoundOnce) {
    CountingTarget target;
    setCollectRemaining(2);
    ComponentHourlyCollect* collect = createCollect(&target, callfunc_selector(CountingTarget::onCollect));
    ASSERT_NE(collect, nullptr);
    // The timer runs in this test. Waiting for the step to 1 puts the next half second inside the
    // last second, before the collect falls due.
    ASSERT_TRUE(runUntil([&] { return collectRemaining() == 1; }, 120));
    advanceSeconds(0.5);
    EXPECT_EQ(timerLabel->getString(), "0:00:01");
    EXPECT_EQ(played(ComponentHourlyCollect::kDueSound), 0u);
    ASSERT_TRUE(runUntil([&] { return collect->isDue(); }, 120));
    EXPECT_TRUE(collect->getCollectItem()->isEnabled());
    EXPECT_TRUE(collectText->isVisible());
    EXPECT_FALSE(timerLabel->isVisible());
    advanceSeconds(3.0);
    EXPECT_EQ(played(ComponentHourlyCollect::kDueSound), 1u) << "the update stops once the collect is due";
    collect->destroy();
}

// At level 10 both players get 1360, so registration changes only the countdown. Level 250 pays
// 9600 more, which is 40 for each of the 240 levels between.
TEST_F(HourlyCollectTest, TwoPressesPayOnceAndRestartTheCountdown) {
    const struct {
        const char* name;
        bool registered;
        int level;
        int countdown;
        double paid;
    } cases[] = {
        {"a registered player at level 10", true, 10, 3600, 1360.0},
        {"a visitor at level 10", false, 10, 7200, 1360.0},
        {"a registered player at level 250", true, 250, 3600, 10960.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::setIsVIPRegistered(c.registered);
        g_nLevel = c.level;
        setCollectRemaining(0);
        ComponentHourlyCollect* collect = collectWithStores();
        ASSERT_NE(collect, nullptr);
        advanceSeconds(0.5);
        ASSERT_TRUE(collect->isDue());
        // Balance and log carry over from case to case, so each pass measures from its own
        // starting values.
        const double before = g_rMyBalance;
        const size_t payouts = logCount("Hourly Bonus collected in VIP Lounge");
        tapCollect();
        tapCollect();
        // This call skips the menu item, so the handler itself must refuse a second payout, not
        // just the disabled button.
        collect->onCollectPressed();
        EXPECT_DOUBLE_EQ(g_rMyBalance, before + c.paid);
        qxtest::expectWalletStored();
        EXPECT_EQ(collectRemaining(), c.countdown);
        EXPECT_EQ(logCount("Hourly Bonus collected in VIP Lounge"), payouts + 1);
        EXPECT_TRUE(timerLabel->isVisible());
        advanceSeconds(0.5);
        EXPECT_FALSE(collect->getCollectItem()->isEnabled());
        EXPECT_FALSE(collect->isDue());
        advanceSeconds(2.5);
        EXPECT_FALSE(collectText->isVisible()) << "the collect text has faded out";
        collect->destroy();
        // The store block is the component's callback target, so it goes after the component. Both
        // leave before the next pass builds new ones on the same lounge.
        stores->removeFromParentAndCleanup(true);
    }
}

// A lounge busy with a store refuses the payout: the collect stays due and is paid once the store closes.
TEST_F(HourlyCollectTest, ACollectRefusedWhileTheLoungeIsBusyStaysDue) {
    ComponentHourlyCollect* collect = collectWithStores();
    ASSERT_NE(collect, nullptr);
    advanceSeconds(0.5);
    ASSERT_TRUE(collect->isDue());
    const double before = g_rMyBalance;
    // This sets the busy flag that the store block reads through the isBusy query given to it in
    // createStores.
    lounge->disableTouches();
    tapCollect();
    EXPECT_DOUBLE_EQ(g_rMyBalance, before);
    EXPECT_EQ(collectRemaining(), 0) << "the countdown is not restarted for a collect that was not paid";
    EXPECT_TRUE(collect->getCollectItem()->isEnabled());
    EXPECT_FALSE(collect->isBusy());
    EXPECT_TRUE(logged("ComponentHourlyCollect::onCollectPressed - the lounge did not pay: the collect stays due"));

    lounge->enableTouches();
    tapCollect();
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + 1360.0);
    // SetUp leaves the player unregistered, hence the visitor's two hours.
    EXPECT_EQ(collectRemaining(), 7200);
    collect->destroy();
}

// The payout pays a due collect only, whoever calls it.
TEST_F(HourlyCollectTest, ThePayoutPaysOnlyADueCollect) {
    // No collect art is built here, so the store block gets a null collect button and the payout
    // must work without one.
    VipLoungeStores* stores = createStores();
    ASSERT_NE(stores, nullptr);
    const double before = g_rMyBalance;
    setCollectRemaining(1);
    EXPECT_FALSE(stores->payHourlyCollect());
    setCollectRemaining(0);
    EXPECT_TRUE(stores->payHourlyCollect());
    // The payout just made restarted the countdown, so this call finds nothing due. Three calls
    // add 1360 once.
    EXPECT_FALSE(stores->payHourlyCollect());
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + 1360.0);
    EXPECT_TRUE(logged(R"(parameters={"collect_amount":1360})"));
}

// A shortened countdown (the registration bonus takes an hour off) shows at the next update.
TEST_F(HourlyCollectTest, AShortenedCountdownShowsAtTheNextUpdate) {
    // With the timer stopped, only the explicit reductions below change the time: 7000 is 1:56:40,
    // and 3600 less is 3400, or 0:56:40.
    timer()->stopTimer();
    CountingTarget target;
    setCollectRemaining(7000);
    ComponentHourlyCollect* collect = createCollect(&target, callfunc_selector(CountingTarget::onCollect));
    ASSERT_NE(collect, nullptr);
    advanceSeconds(0.5);
    EXPECT_EQ(timerLabel->getString(), "1:56:40");
    timer()->addOrReduceTimeOnceForEvent(TIMER_MONITORED_VIP_COLLECT, -3600);
    advanceSeconds(0.5);
    EXPECT_EQ(timerLabel->getString(), "0:56:40");
    // This takes off more than the 3400 seconds left; the collect must still become due.
    timer()->addOrReduceTimeOnceForEvent(TIMER_MONITORED_VIP_COLLECT, -3600);
    advanceSeconds(0.5);
    EXPECT_TRUE(collect->isDue());
    collect->destroy();
}

TEST_F(HourlyCollectTest, DestroyTakesTheButtonDown) {
    CountingTarget target;
    ComponentHourlyCollect* collect = createCollect(&target, callfunc_selector(CountingTarget::onCollect));
    ASSERT_NE(collect, nullptr);
    // The test holds its own references so that the three nodes can still be read after destroy
    // detaches them. The releases at the end balance these.
    collectButton->retain();
    collectText->retain();
    timerLabel->retain();
    EXPECT_NE(collectButton->getChildByTag(ComponentHourlyCollect::kMenuTag), nullptr);
    collect->destroy();
    // The casts give the list a single element type, which the loop needs. The text and label must
    // leave the button too, not just go down with it.
    for (const qx::Node* node : {static_cast<qx::Node*>(collectButton), static_cast<qx::Node*>(collectText),
                                 static_cast<qx::Node*>(timerLabel)}) {
        EXPECT_EQ(node->getParent(), nullptr);
    }
    advanceSeconds(1.0);
    EXPECT_TRUE(logged("ComponentHourlyCollect::~ComponentHourlyCollect"));
    collectButton->release();
    collectText->release();
    timerLabel->release();
}

}  // namespace
