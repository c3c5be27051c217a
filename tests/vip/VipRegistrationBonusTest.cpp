// The VIP registration bonus screen: the coin bonus by level (both buttons pay it), the claim paid in one
// commit with the registered flag and the hour off the collect before the show plays, a claim the store
// cannot commit, one screen at a time, its two variants and the show's clock.

#include <gtest/gtest.h>

#include <string>

#include "data/AppSettings.h"
#include "data/Rewards.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "support/FileSizeLimit.h"
#include "tools/ModalLayer.h"
#include "vip/LoungeBlocksFixture.h"
#include "vip/VipRegistrationBonus.h"

namespace {

class VipRegistrationBonusTest : public viptest::LoungeBlocksFixture {
protected:
    void SetUp() override {
        LoungeBlocksFixture::SetUp();
        ASSERT_TRUE(buildCollectArt());
        balance = qx::Sprite::create(loungeImage("balance_bg"));
        ASSERT_NE(balance, nullptr);
        balance->setPosition(qx::Vec2(400.f, 600.f));
        lounge->addChild(balance, 2);
        VipRegistrationBonus::Nodes nodes;
        nodes.balanceBackground = balance;
        nodes.collectButton = collectButton;
        bonus = VipRegistrationBonus::createWithLounge(lounge, nodes,
                                                       callfunc_selector(viptest::StandInLounge::disableTouches),
                                                       callfunc_selector(viptest::StandInLounge::enableTouches));
        ASSERT_NE(bonus, nullptr);
    }

    // Gives null when no screen is up, the board has no menu, or the tagged child is not a menu
    // item. A button that is only hidden is still found.
    qx::MenuItem* button(int tag) const {
        qx::Node* board = bonus->getBoard();
        qx::Node* menu = board ? board->getChildByTag(VipRegistrationBonus::kMenuTag) : nullptr;
        return menu ? dynamic_cast<qx::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
    }
    void tapButton(int tag) {
        qx::MenuItem* item = button(tag);
        ASSERT_NE(item, nullptr);
        // The item's position is in its menu's space, so the menu converts it to the world point
        // that is tapped. The press then travels the touch path instead of calling claim()
        // directly.
        tap(item->getParent()->convertToWorldSpace(item->getPosition()));
    }
    size_t playedSound(const std::string& name) const {
        size_t count = 0;
        for (const qx::AudioEvent& e : audioRecord()) {
            // Matches the end of the path, whatever folder the sound lies in. The length test must
            // come first: for a 10-character path and a 19-character name the unsigned subtraction
            // would wrap and compare would throw.
            const bool ends =
                e.path.size() >= name.size() && e.path.compare(e.path.size() - name.size(), name.size(), name) == 0;
            if (e.kind == qx::AudioEventKind::PLAY_EFFECT && ends) ++count;
        }
        return count;
    }
    size_t screens() const {
        size_t count = 0;
        // Each match adds 1, so two stacked screens give 2, which isShown() alone could not tell.
        for (qx::Node* child : lounge->getChildren()) count += child->getTag() == VipRegistrationBonus::kScreenTag;
        return count;
    }
    // Seconds from now to the stored next collect date.
    static int64_t storedCollectIn() {
        return Rewards::differenceBetweenDates(Rewards::currentDateStr(), AppSettings::getNextVIPCollectDate());
    }

    VipRegistrationBonus* bonus = nullptr;
};

TEST_F(VipRegistrationBonusTest, BothButtonsPayTheBonusOfThePlayersLevel) {
    // The levels sit on both sides of each step: 99 pays 100,000 and 100 pays 500,000, then the
    // bonus changes again at 250, 700 and 1000.
    const struct {
        int level;
        int button;
        double coins;
    } cases[] = {
        {99, VipRegistrationBonus::kClaimTag, 100000},    {99, VipRegistrationBonus::kCloseTag, 100000},
        {100, VipRegistrationBonus::kCloseTag, 500000},   {249, VipRegistrationBonus::kClaimTag, 500000},
        {250, VipRegistrationBonus::kCloseTag, 1000000},  {699, VipRegistrationBonus::kClaimTag, 1000000},
        {700, VipRegistrationBonus::kClaimTag, 1500000},  {999, VipRegistrationBonus::kClaimTag, 1500000},
        {1000, VipRegistrationBonus::kCloseTag, 2000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " button " + std::to_string(c.button));
        g_nLevel = c.level;
        // The previous case left the player registered, and a registered player is shown no
        // screen.
        AppSettings::setIsVIPRegistered(false);
        // The balance carries over from case to case, so each payout is measured as a difference.
        const double before = g_rMyBalance;
        bonus->presentBonusOnRegistryScreen(true);
        ASSERT_TRUE(bonus->isShown());
        tapButton(c.button);
        EXPECT_DOUBLE_EQ(g_rMyBalance - before, c.coins);
        EXPECT_DOUBLE_EQ(AppSettings::getBalance(), g_rMyBalance);
        EXPECT_TRUE(AppSettings::getIsVIPRegistered());
        advanceSeconds(VipRegistrationBonus::kShowSeconds + 0.1);
        EXPECT_DOUBLE_EQ(g_rMyBalance - before, c.coins) << "the show pays nothing more";
        EXPECT_FALSE(bonus->isShown());
        EXPECT_EQ(screens(), 0u);
    }
}

// The claim's rewards are in the store before the show begins: a game ended in the middle of it has been
// paid once, registered, and given the hour off the collect, across a restart too.
TEST_F(VipRegistrationBonusTest, TheClaimIsPaidAtOnceSoAGameEndedDuringTheShowLosesNothing) {
    g_nLevel = 300;
    // An hour is 3600 seconds, so a claim at 5000 must leave 1400.
    setCollectRemaining(5000);
    const double before = g_rMyBalance;
    bonus->presentBonusOnRegistryScreen(true);
    ASSERT_TRUE(bonus->claim());

    EXPECT_DOUBLE_EQ(g_rMyBalance, before + 1000000);
    qxtest::expectWalletStored();
    EXPECT_TRUE(AppSettings::getIsVIPRegistered());
    EXPECT_EQ(collectRemaining(), 1400);
    EXPECT_NEAR(static_cast<double>(storedCollectIn()), 1400.0, 1.0) << "the saved date keeps the hour off";
    EXPECT_TRUE(logged("QXANALYTIC_VIP_REGISTER_BONUS_CLAIMED"));
    EXPECT_EQ(playedSound("claim_money_bag.mp3"), 0u) << "the show's sounds come later";

    // The game ends a second into the show: the lounge and the screen go with it.
    advanceSeconds(1.0);
    const double paid = g_rMyBalance;
    lounge->removeFromParentAndCleanup(true);
    // The removal may destroy the lounge, so the pointer is cleared; nothing below uses the lounge
    // or the bonus.
    lounge = nullptr;
    advanceSeconds(20.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, paid);
    EXPECT_TRUE(AppSettings::getIsVIPRegistered());
    // After a restart the collect counts from the saved date, an hour nearer.
    timer()->updateRemainingTimeFor(TIMER_MONITORED_VIP_COLLECT);
    // 1 + 20 seconds have passed since the claim, so about 1379 of the 1400 remain.
    EXPECT_NEAR(collectRemaining(), 1400 - 21, 2);
}

TEST_F(VipRegistrationBonusTest, TheShowPlaysItsSoundsOnItsClockAndGivesTheLoungeBack) {
    setCollectRemaining(4000);
    bonus->presentBonusOnRegistryScreen(true);
    EXPECT_TRUE(lounge->busy);
    EXPECT_FALSE(lounge->gridTouches);
    ASSERT_TRUE(bonus->claim());
    const int afterClaim = collectRemaining();
    EXPECT_EQ(afterClaim, 400);
    // Both buttons are hidden, not removed, while the show runs.
    EXPECT_FALSE(button(VipRegistrationBonus::kClaimTag)->isVisible());
    EXPECT_FALSE(button(VipRegistrationBonus::kCloseTag)->isVisible());
    EXPECT_FALSE(bonus->claim()) << "a claimed screen pays once";

    // Times count from the claim, and the rows bracket each cue: the money bag is silent at 3.85
    // and has played once by 3.95. Counts are running totals. The lounge stops being busy between
    // 13.15 and 13.25, while the screen is still up.
    const struct {
        double at;
        const char* sound;
        size_t count;
        bool busy;
    } clock[] = {
        {3.85, "claim_money_bag.mp3", 0, true},        {3.95, "claim_money_bag.mp3", 1, true},
        {11.2, "claim_collect_boost.mp3", 0, true},    {11.3, "claim_collect_boost.mp3", 1, true},
        {13.15, "claim_item_appearance.mp3", 4, true}, {13.25, "claim_text_appearance.mp3", 4, false},
    };
    double now = 0.0;
    for (const auto& step : clock) {
        SCOPED_TRACE(step.at);
        // Advances by the gap to the previous row, for example 0.1 from 3.85 to 3.95.
        advanceSeconds(step.at - now);
        now = step.at;
        EXPECT_EQ(playedSound(step.sound), step.count);
        EXPECT_EQ(lounge->busy, step.busy);
        EXPECT_TRUE(bonus->isShown());
    }
    // 400 less the 13 whole seconds played gives 387; a second hour taken off would show here.
    EXPECT_NEAR(collectRemaining(), afterClaim - 13, 1) << "the show takes nothing more off the collect";
    advanceSeconds(VipRegistrationBonus::kShowSeconds - now + 0.05);
    EXPECT_FALSE(bonus->isShown());
    EXPECT_EQ(screens(), 0u);
    EXPECT_TRUE(lounge->gridTouches);
}

TEST_F(VipRegistrationBonusTest, AClaimTheStoreCannotCommitPaysNothingAndCanBeMadeAgain) {
    g_nLevel = 50;
    setCollectRemaining(3000);
    const double before = g_rMyBalance;
    bonus->presentBonusOnRegistryScreen(true);
    {
        // The limit lasts only for this block, so the second claim below can write again.
        qxtest::FileSizeLimit full(0);
        EXPECT_FALSE(bonus->claim());
    }
    EXPECT_DOUBLE_EQ(g_rMyBalance, before);
    qxtest::expectWalletStored();
    EXPECT_FALSE(AppSettings::getIsVIPRegistered());
    // The hour comes off only with a committed claim, so the full 3000 remain.
    EXPECT_EQ(collectRemaining(), 3000);
    EXPECT_TRUE(bonus->isShown());
    EXPECT_TRUE(button(VipRegistrationBonus::kClaimTag)->isVisible());

    EXPECT_TRUE(bonus->claim());
    // One bonus for level 50, measured from before the failed attempt, so that attempt added
    // nothing.
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + 100000);
    EXPECT_TRUE(AppSettings::getIsVIPRegistered());
}

TEST_F(VipRegistrationBonusTest, OneScreenAtATimeAndNoneForARegisteredPlayer) {
    const struct {
        // The variants differ in the height of their reward icons, as a share of the board: on a
        // board 400 high, 200 or 180.
        bool firstVariant;
        float rewardY;
    } variants[] = {{true, 0.5f}, {false, 0.45f}};
    for (const auto& v : variants) {
        SCOPED_TRACE(v.firstVariant);
        AppSettings::setIsVIPRegistered(false);
        bonus->presentBonusOnRegistryScreen(v.firstVariant);
        // Asks for the other variant on purpose: if it replaced the open screen, the icon heights
        // checked below would be wrong.
        bonus->presentBonusOnRegistryScreen(!v.firstVariant);
        ASSERT_EQ(screens(), 1u);
        EXPECT_EQ(bonus->getScreen()->getZOrder(), VipRegistrationBonus::kScreenZOrder);
        const qx::Size board = bonus->getBoard()->getContentSize();
        // Reward icons are direct children of the board, tagged from 0 up to kRewards - 1.
        for (int tag = 0; tag < VipRegistrationBonus::kRewards; ++tag) {
            qx::Node* icon = bonus->getBoard()->getChildByTag(tag);
            ASSERT_NE(icon, nullptr);
            EXPECT_FLOAT_EQ(icon->getPositionY(), board.height * v.rewardY);
            EXPECT_FLOAT_EQ(icon->getScale(), 0.75f);
        }
        ASSERT_TRUE(bonus->claim());
        bonus->presentBonusOnRegistryScreen(v.firstVariant);
        EXPECT_EQ(screens(), 1u) << "not during the show";
        advanceSeconds(VipRegistrationBonus::kShowSeconds + 0.1);
        // The earlier screen is gone by now, so only the registered flag can hold this one back.
        bonus->presentBonusOnRegistryScreen(v.firstVariant);
        EXPECT_EQ(screens(), 0u) << "a registered player sees none";
    }
}

}  // namespace
