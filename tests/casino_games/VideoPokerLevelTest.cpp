// Video poker's level-up: the level rises, the bet maximum follows, and the level is announced by the full
// popup (its bonus paid when it closes, once) or by the minimised tooltip (its bonus paid at once), as the
// player's choice and the level say.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "base/WallClock.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/AppSettings.h"
#include "data/ShellGlobals.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scene.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/LevelComplete.h"
#include "support/GameTest.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/Tools.h"
#include "vip/ComponentPlayer.h"

namespace {

class VideoPokerLevelTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = runScene();
        g_sCurrentTheme = "video_poker";
        AppSettings::setLineBetIndexForVideoPoker(0);
    }
    // The table at the level before `level`, the level-up due.
    VideoPokerLayer* levelUpTo(int level, bool minimized) {
        g_nLevel = level - 1;
        AppSettings::setLineBetIndexForVideoPoker(0);
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(minimized);
        VideoPokerLayer* poker = VideoPokerLayer::create();
        EXPECT_NE(poker, nullptr);
        if (!poker) return nullptr;
        scene->addChild(poker);
        balanceBefore = g_rMyBalance;
        poker->setLevelCompletePending(true);
        poker->processlevelComplete();
        return poker;
    }
    static LevelComplete* popupOf(VideoPokerLayer* poker) {
        return dynamic_cast<LevelComplete*>(poker->getChildByTag(VideoPokerLayer::kLevelCompletePopupTag));
    }
    static std::vector<std::string> tooltipTexts(VideoPokerLayer* poker) {
        std::vector<std::string> texts;
        if (qx::Sprite* tooltip = poker->getLevelUpTooltip()) {
            for (qx::Node* child : tooltip->getChildren()) {
                if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) texts.push_back(label->getString());
            }
        }
        return texts;
    }
    static bool has(const std::vector<std::string>& texts, const std::string& text) {
        for (const std::string& t : texts) {
            if (t == text) return true;
        }
        return false;
    }
    qx::Scene* scene = nullptr;
    double balanceBefore = 0.0;
};

// Which announcement each level gets: below 50 the full popup, from 50 (which turns the choice on) the tooltip,
// big with the bet the level unlocks (70: 500,000) or small (71); 250 always the full popup.
TEST_F(VideoPokerLevelTest, EachLevelGetsThePopupOrTheTooltip) {
    const struct {
        int level;
        bool minimizedBefore;
        bool popup;
        const char* unlockedBet;  // on the big tooltip; nullptr: the small one
    } cases[] = {
        {30, false, true, nullptr}, {50, false, false, "100,000"}, {70, true, false, "500,000"},
        {71, true, false, nullptr}, {250, true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        VideoPokerLayer* poker = levelUpTo(c.level, c.minimizedBefore);
        ASSERT_NE(poker, nullptr);
        EXPECT_EQ(g_nLevel, c.level);
        EXPECT_EQ(poker->getMaxBetIndex(), VideoPokerLayer::maxBetIndexForLevel(c.level));
        EXPECT_EQ(popupOf(poker) != nullptr, c.popup);
        EXPECT_EQ(poker->getLevelUpTooltip() != nullptr, !c.popup);
        if (!c.popup) {
            const std::vector<std::string> texts = tooltipTexts(poker);
            EXPECT_TRUE(has(texts, std::to_string(c.level)));
            EXPECT_EQ(texts.size(), c.unlockedBet ? 3u : 2u) << "big tooltip: level, bonus and bet";
            if (c.unlockedBet) {
                EXPECT_TRUE(has(texts, c.unlockedBet));
            }
            EXPECT_EQ(poker->getBetIndex(), 0) << "the tooltip leaves the bet";
        }
        if (c.level >= 50) {
            EXPECT_TRUE(AppSettings::getIsLevelupPopupAlwaysShownMinimized());
        }
        poker->removeFromParentAndCleanup(true);
    }
}

// The deal whose bet fills the level bar has the level-up popup's pictures decoded on the workers: the hand's end
// that opens it, after the cache's bound has let go of what no node holds, decodes none of them.
TEST_F(VideoPokerLevelTest, TheLevelUpPopupDecodesNothingInItsFrame) {
    g_nLevel = 29;
    AppSettings::setIsLevelupPopupAlwaysShownMinimized(false);
    VideoPokerLayer* poker = VideoPokerLayer::create();
    ASSERT_NE(poker, nullptr);
    scene->addChild(poker);
    g_rSumTotalBet = 2.0 * app()->getNeededScoreForNextLevel();
    poker->updateLevelProgress();
    poker->setLevelCompletePending(true);
    EXPECT_EQ(decodesInPlaceThroughTheNextFrame([poker] { poker->processlevelComplete(); }), 0u)
        << "the last: " << qx::TextureCache::getInstance()->lastDecodedInPlace();
    EXPECT_NE(popupOf(poker), nullptr);
}

// The full popup at 30 raises the bet to the new top bet (20,000) and blocks the table; its close pays the
// bonus, and a second call of its responder pays nothing more.
TEST_F(VideoPokerLevelTest, TheFullPopupRaisesTheBetAndPaysItsBonusOnce) {
    VideoPokerLayer* poker = levelUpTo(30, false);
    ASSERT_NE(poker, nullptr);
    ASSERT_NE(popupOf(poker), nullptr);
    EXPECT_EQ(poker->getBetIndex(), 2);
    EXPECT_EQ(poker->getCurrentBet(), 20000);
    EXPECT_EQ(poker->getBetLabel()->getString(), "20,000");
    EXPECT_EQ(poker->getPreviousMaxBetIndex(), 2);
    EXPECT_EQ(AppSettings::getLineBetIndexForVideoPoker(), 2);
    ASSERT_NE(poker->getTouchBlockerMenu(), nullptr);
    EXPECT_TRUE(poker->getTouchBlockerMenu()->isVisible());
    EXPECT_DOUBLE_EQ(g_rMyBalance, balanceBefore) << "the bonus waits for the close";
    EXPECT_FLOAT_EQ(g_rSumTotalBet, 5000.f) << "the new level starts with the experience of the bet played";

    const double bonus = Tools::getLevelUpBonusAmount();
    ASSERT_GT(bonus, 0.0);
    poker->removeLevelComplete();
    EXPECT_EQ(popupOf(poker), nullptr);
    EXPECT_FALSE(poker->getTouchBlockerMenu()->isVisible());
    EXPECT_DOUBLE_EQ(g_rMyBalance, balanceBefore + bonus);
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), balanceBefore + bonus) << "stored";
    EXPECT_EQ(poker->getCurrentWin(), static_cast<int64_t>(bonus));

    poker->removeLevelComplete();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balanceBefore + bonus) << "one bonus per level-up";
    EXPECT_EQ(poker->getCurrentWin(), static_cast<int64_t>(bonus));
}

// A deal counts its bet towards the level times the running double-experience event's multiplier, one of 1 to
// 10: the largest double would make the experience infinite and every hand level up.
TEST_F(VideoPokerLevelTest, ADealCountsItsBetTimesTheExperienceEvent) {
    const struct {
        const char* name;
        int type;
        long endsIn;
        double multiplier;
        float expected;
    } cases[] = {
        {"no event", -1, 0, 0.0, 5000.f},
        {"double experience", EVENT_TYPE_DOUBLE_XP, 3600, 2.0, 10000.f},
        {"over", EVENT_TYPE_DOUBLE_XP, -1, 2.0, 5000.f},
        {"another kind", EVENT_TYPE_TURBO_COLLECT, 3600, 3.0, 5000.f},
        {"the largest double", EVENT_TYPE_DOUBLE_XP, 3600, 1e308, 5000.f},
        {"negative", EVENT_TYPE_DOUBLE_XP, 3600, -1.0, 5000.f},
        {"zero", EVENT_TYPE_DOUBLE_XP, 3600, 0.0, 5000.f},
        {"not a number", EVENT_TYPE_DOUBLE_XP, 3600, std::nan(""), 5000.f},
    };
    SpecialTimedEventManager* events = SpecialTimedEventManager::sharedManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_nLevel = 10;
        VideoPokerLayer* poker = VideoPokerLayer::create();
        ASSERT_NE(poker, nullptr);
        scene->addChild(poker);
        events->removeAllEvents();
        if (c.type >= 0) {
            events->addEvent(
                SpecialTimedEvent::create(c.name, "", qx::WallClock::now() + c.endsIn, {}, c.type, c.multiplier));
        }
        g_rSumTotalBet = 0.f;
        poker->onDeal();
        events->removeAllEvents();
        EXPECT_EQ(poker->getCurrentBet(), 5000);
        EXPECT_FLOAT_EQ(g_rSumTotalBet, c.expected);
        advanceSeconds(2.0);
        poker->removeFromParent();
    }
}

// A level that unlocks no bet: empty unlock text, the bet unchanged.
TEST_F(VideoPokerLevelTest, AFullPopupWithoutANewBetLeavesTheBet) {
    VideoPokerLayer* poker = levelUpTo(31, false);
    ASSERT_NE(poker, nullptr);
    ASSERT_NE(popupOf(poker), nullptr);
    EXPECT_EQ(poker->getBetIndex(), 0);
    EXPECT_EQ(poker->getPreviousMaxBetIndex(), 2) << "the maximum known at entry";
}

// The tooltip pays at once; it goes after 0.6 s in and 4 s shown, and a second announcement replaces it.
TEST_F(VideoPokerLevelTest, TheTooltipPaysAtOnceAndGoesAfterItsTime) {
    VideoPokerLayer* poker = levelUpTo(71, true);
    ASSERT_NE(poker, nullptr);
    const double bonus = Tools::getLevelUpBonusAmount();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balanceBefore + bonus);
    qx::Sprite* first = poker->getLevelUpTooltip();
    ASSERT_NE(first, nullptr);
    poker->handleMinimizedLevelupPopup();
    EXPECT_NE(poker->getLevelUpTooltip(), first);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balanceBefore + bonus) << "showing again pays nothing";
    advanceSeconds(5.0);
    EXPECT_EQ(poker->getLevelUpTooltip(), nullptr);
}

TEST_F(VideoPokerLevelTest, TheExpandButtonSwitchesTheChoice) {
    VideoPokerLayer* poker = levelUpTo(71, true);
    ASSERT_NE(poker, nullptr);
    EXPECT_EQ(poker->getLevelUpTooltipMaximizedMark(), nullptr);
    poker->toggleIsLevelupShownMinimized();
    EXPECT_FALSE(AppSettings::getIsLevelupPopupAlwaysShownMinimized());
    EXPECT_NE(poker->getLevelUpTooltipMaximizedMark(), nullptr);
    poker->toggleIsLevelupShownMinimized();
    EXPECT_TRUE(AppSettings::getIsLevelupPopupAlwaysShownMinimized());
    EXPECT_EQ(poker->getLevelUpTooltipMaximizedMark(), nullptr);
}

TEST_F(VideoPokerLevelTest, NoLevelUpWithoutAPendingLevel) {
    g_nLevel = 20;
    VideoPokerLayer* poker = VideoPokerLayer::create();
    ASSERT_NE(poker, nullptr);
    scene->addChild(poker);
    poker->processlevelComplete();
    EXPECT_EQ(g_nLevel, 20);
    EXPECT_EQ(popupOf(poker), nullptr);
    EXPECT_EQ(poker->getLevelUpTooltip(), nullptr);
}

}  // namespace
