// Video poker's bets: the maximum the level allows, the bet buttons within it, the index saved from one
// launch to the next and the bet label's colour against the coin balance.

#include <gtest/gtest.h>

#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/AppSettings.h"
#include "data/ShellGlobals.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

class VideoPokerBetsTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = runScene();
        g_sCurrentTheme = "video_poker";
    }
    VideoPokerLayer* open() {
        VideoPokerLayer* layer = VideoPokerLayer::create();
        EXPECT_NE(layer, nullptr);
        if (layer) scene->addChild(layer);
        return layer;
    }
    qx::Scene* scene = nullptr;
};

TEST_F(VideoPokerBetsTest, TheLevelAllowsItsBets) {
    const struct {
        int level;
        int max;
    } cases[] = {{1, 0},   {15, 0},  {16, 1},  {29, 1},  {30, 2},  {40, 3},  {50, 4},   {70, 5},
                 {100, 6}, {150, 7}, {200, 8}, {249, 8}, {250, 9}, {299, 9}, {300, 10}, {1000, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(VideoPokerLayer::maxBetIndexForLevel(c.level), c.max) << "level " << c.level;
    }
}

// Stepping up stops at the level's maximum, where the plus image shows disabled, with the lock while a higher
// bet exists; at the table's top the lock goes.
TEST_F(VideoPokerBetsTest, TheBetButtonsStayWithinTheLevelsMaximum) {
    const struct {
        int level;
        int top;
        bool lock;
    } cases[] = {{15, 5000, true},      {16, 10000, true},     {30, 20000, true},
                 {250, 50000000, true}, {299, 50000000, true}, {300, 500000000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        g_nLevel = c.level;
        AppSettings::setLineBetIndexForVideoPoker(0);
        VideoPokerLayer* poker = open();
        ASSERT_NE(poker, nullptr);
        EXPECT_EQ(poker->getMaxBetIndex(), VideoPokerLayer::maxBetIndexForLevel(c.level));
        EXPECT_EQ(poker->getBetPlusButton()->isVisible(), poker->getMaxBetIndex() > 0);
        for (int i = 0; i < 12; ++i) poker->onBetPlus();
        EXPECT_EQ(poker->getCurrentBet(), c.top);
        EXPECT_DOUBLE_EQ(poker->getBetSum(), c.top);
        EXPECT_FALSE(poker->getBetPlusButton()->isVisible());
        EXPECT_TRUE(poker->getBetPlusDisabled()->isVisible());
        EXPECT_EQ(poker->getBetPlusLock()->isVisible(), c.lock);
        EXPECT_EQ(AppSettings::getLineBetIndexForVideoPoker(), poker->getMaxBetIndex()) << "saved at each step";
        poker->removeFromParentAndCleanup(true);
    }
}

TEST_F(VideoPokerBetsTest, BetMinusAtTheFirstBetIsSilentButStillSaves) {
    g_nLevel = 100;
    AppSettings::setLineBetIndexForVideoPoker(3);
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    ASSERT_EQ(poker->getBetIndex(), 3);
    EXPECT_EQ(poker->getBetLabel()->getString(), "50,000");
    for (int i = 0; i < 3; ++i) poker->onBetMinus();
    EXPECT_EQ(poker->getBetLabel()->getString(), "5,000");
    EXPECT_FALSE(poker->getBetMinusButton()->isVisible());
    EXPECT_TRUE(poker->getBetMinusDisabled()->isVisible());
    size_t decreases = 0;
    for (const qx::AudioEvent& e : audioRecord()) decreases += e.path.find("button_decrease") != std::string::npos;
    AppSettings::setLineBetIndexForVideoPoker(7);
    poker->onBetMinus();
    size_t after = 0;
    for (const qx::AudioEvent& e : audioRecord()) after += e.path.find("button_decrease") != std::string::npos;
    EXPECT_EQ(after, decreases) << "no step, no sound";
    EXPECT_EQ(AppSettings::getLineBetIndexForVideoPoker(), 0) << "saved again all the same";
}

// The saved index comes back at entry; one outside the table (11 or more, or negative) becomes 0 and is saved
// as 0; one above the level's maximum stays, with both plus images hidden.
TEST_F(VideoPokerBetsTest, TheSavedIndexComesBackOrFallsToTheFirstBet) {
    g_nLevel = 40;
    const struct {
        int saved;
        int index;
    } cases[] = {{2, 2}, {11, 0}, {-1, 0}, {12, 0}, {10, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        AppSettings::setLineBetIndexForVideoPoker(c.saved);
        VideoPokerLayer* poker = open();
        ASSERT_NE(poker, nullptr);
        EXPECT_EQ(poker->getBetIndex(), c.index);
        EXPECT_EQ(poker->getCurrentBet(), pokerBetArray[c.index]);
        EXPECT_EQ(AppSettings::getLineBetIndexForVideoPoker(), c.index);
        if (c.index > poker->getMaxBetIndex()) {
            EXPECT_FALSE(poker->getBetPlusButton()->isVisible());
            EXPECT_FALSE(poker->getBetPlusDisabled()->isVisible());
            poker->onBetPlus();
            EXPECT_EQ(poker->getBetIndex(), c.index) << "plus never goes further";
            poker->onBetMinus();
            EXPECT_EQ(poker->getBetIndex(), c.index - 1);
        }
        poker->removeFromParentAndCleanup(true);
    }
}

// A hand needs the whole bet: at a balance equal to it the label stays white and the deal goes on; one coin
// below, the label turns red in that frame and the deal opens the out-of-coins popup instead.
TEST_F(VideoPokerBetsTest, TheBalanceMustPayTheWholeBet) {
    g_nLevel = 10;
    AppSettings::setLineBetIndexForVideoPoker(0);
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    qxtest::putWallet(5000.0, 50, 100);
    advance();
    EXPECT_EQ(poker->getBetLabel()->getColor(), qx::Color3B(255, 255, 255));
    EXPECT_TRUE(poker->canAffordCurrentBet());
    poker->onDeal();
    EXPECT_EQ(poker->getNoMoneyLayer(), nullptr);
    EXPECT_DOUBLE_EQ(g_rMyBalance, 0.0) << "the deal goes on and takes the whole balance";

    // The dealt table keeps its touches off until the hold phase: a fresh table for the second case.
    poker->removeFromParentAndCleanup(true);
    poker = open();
    ASSERT_NE(poker, nullptr);
    qxtest::putWallet(4999.0, 50, 100);
    advance();
    EXPECT_EQ(poker->getBetLabel()->getColor(), qx::Color3B(255, 0, 0));
    poker->onDeal();
    EXPECT_NE(poker->getNoMoneyLayer(), nullptr);
    EXPECT_DOUBLE_EQ(g_rMyBalance, 4999.0) << "nothing taken";

    qxtest::putWallet(5000.0, 50, 100);
    advance();
    EXPECT_EQ(poker->getBetLabel()->getColor(), qx::Color3B(255, 255, 255));
}

// From the deal to the end of a hand the bet buttons are withdrawn: the bet cannot change.
TEST_F(VideoPokerBetsTest, TheBetIsFixedWhileTheButtonsAreWithdrawn) {
    g_nLevel = 100;
    AppSettings::setLineBetIndexForVideoPoker(2);
    VideoPokerLayer* poker = open();
    ASSERT_NE(poker, nullptr);
    poker->toggleMenuAndBetButtons(false);
    EXPECT_TRUE(poker->getBetPlusDisabled()->isVisible());
    EXPECT_TRUE(poker->getMenuButtonDisabled()->isVisible());
    poker->onBetPlus();
    poker->onBetMinus();
    EXPECT_EQ(poker->getBetIndex(), 2);
    poker->toggleMenuAndBetButtons(true);
    EXPECT_TRUE(poker->getBetPlusButton()->isVisible());
    EXPECT_TRUE(poker->getBetMinusButton()->isVisible());
    EXPECT_FALSE(poker->getMenuButtonDisabled()->isVisible());
}

}  // namespace
