// Beside the spin: bets fill the level bar (scaled by the server's experience factor and the running experience
// event), a full bar makes the level-up wait for the end of the spin, the wallet counters roll a thirtieth of the
// gap each frame, the bet labels turn red when the wallet cannot pay, and setBtnEnabled switches every control.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/NotificationCenter.h"
#include "base/WallClock.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "nodes/ProgressTimer.h"
#include "stage/ControlsFixture.h"
#include "stage/ExperienceFactorService.h"
#include "stage/SpinOptionsLayer.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"

namespace {

using stagetest::ControlsStage;

class LevelStage : public ControlsStage {
public:
    static LevelStage* create() { return qx::createWith(new (std::nothrow) LevelStage()); }
    using BaseStage::m_dTotalBet;
    using BaseStage::m_pBetLabel;
    using BaseStage::m_pTotalBetLabel;

    void saveHistoryVariables() override {
        ++historySaves;
        BaseStage::saveHistoryVariables();
    }
    int historySaves = 0;
};

class LevelProgressTest : public stagetest::ControlsFixture {
protected:
    LevelStage* openLevelStage(const std::string& tag = "casino") { return openAs<LevelStage>(tag); }

    // The server's experience factor, as its reply brings it.
    void setExperienceFactor(int factor) {
        const std::string body = "{\"isenabled\":true,\"experiencefactor\":" + std::to_string(factor) + "}";
        HttpResponse* reply = HttpResponse::create(200, body, ExperienceFactorService::kReplyNotification);
        qx::NotificationCenter::getInstance()->postNotification(ExperienceFactorService::kReplyNotification, reply);
    }
};

// Past 2^24 coins of bets every coin of a bet still counts, in the running sum and in the store.
TEST_F(LevelProgressTest, ABetPastTheFloatsWholeNumbersCountsWhole) {
    LevelStage* stage = openLevelStage();
    ASSERT_NE(stage, nullptr);
    g_rSumTotalBet = 16777216.0;
    stage->addToSumTotalBetForLevelProgress(25.0);
    EXPECT_DOUBLE_EQ(g_rSumTotalBet, 16777241.0);
    EXPECT_DOUBLE_EQ(AppSettings::getSumTotalBets(), 16777241.0);
}

TEST_F(LevelProgressTest, BetsFillTheBarAndAFullBarWaitsForTheEndOfTheSpin) {
    LevelStage* stage = openLevelStage();
    ASSERT_NE(stage, nullptr);
    g_rSumTotalBet = 450.f;
    setExperienceFactor(2);
    ASSERT_EQ(stage->getExperienceFactorService()->getExperienceFactor(), 2);
    stage->m_fLevelPointTh = 1000.f;
    stage->dispScoreLabel();
    EXPECT_FLOAT_EQ(stage->getLevelProgress(), 0.9f);
    EXPECT_EQ(stage->getScoreLabel()->getString(), "90%");
    stage->updateLevelProgress();
    qx::ProgressTimer* bar = stage->getLevelProgressBar();
    ASSERT_NE(bar, nullptr);
    advanceSeconds(4.5);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 90.f) << "rising at 20 percent a second";

    // 50 more: the bar fills at 20 percent a second, 10 percent in 0.5 s.
    stage->addToSumTotalBetForLevelProgress(50.0);
    stage->updateLevelProgress();
    EXPECT_TRUE(stage->isLevelUpPending());
    EXPECT_FLOAT_EQ(stage->getLevelProgress(), 1.f);
    advanceSeconds(0.25);
    EXPECT_NEAR(bar->getPercentage(), 95.f, 1.f);
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f);
    EXPECT_EQ(g_nLevel, 10) << "the level-up waits for the end of the spin";

    const size_t levelUps = postCount("BASESTAGE_LEVEL_UP_EVENT");
    stage->processlevelComplete();
    EXPECT_EQ(g_nLevel, 11);
    EXPECT_FLOAT_EQ(g_rSumTotalBet, 0.f);
    EXPECT_FALSE(stage->isLevelUpPending());
    EXPECT_EQ(postCount("BASESTAGE_LEVEL_UP_EVENT"), levelUps + 1);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.f) << "the new level's bar is set at once";
    EXPECT_EQ(stage->getLevelLabel()->getString(), "11");
    // Stored in the level-up's own frame, which handles it as a tap's end of the spin: the offers and the
    // report follow in the frame after, the backups after those.
    EXPECT_EQ(AppSettings::getLevel(), 11);
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), g_rMyBalance);
    advance();
    EXPECT_FALSE(logged("AnalyticX::sendToAnalytic - [eventTag: LEVEL_UP]"));
    EXPECT_FALSE(logged("PromotionsManager::getPromoByPlacement - level_up"));
    advance();
    EXPECT_TRUE(logged("AnalyticX::sendToAnalytic - [eventTag: LEVEL_UP]"));
    EXPECT_TRUE(logged(R"("level":11)"));
    EXPECT_TRUE(logged("PromotionsManager::getPromoByPlacement - level_up"));
    EXPECT_FALSE(logged("backing up data after level up"));
    advance();
    EXPECT_TRUE(logged("backing up data after level up"));
    advance();
    EXPECT_EQ(logCount("backing up data after level up"), 1u);

    // Without a pending level-up nothing happens.
    stage->processlevelComplete();
    EXPECT_EQ(g_nLevel, 11);
    EXPECT_EQ(postCount("BASESTAGE_LEVEL_UP_EVENT"), levelUps + 1);
}

// A spin's bet goes into the bar when the spin starts, times the running double-experience event's multiplier
// (other events, an event that is over or a multiplier outside 1 to 10 count once), and the level is saved.
TEST_F(LevelProgressTest, EverySpinAddsItsBetTimesTheExperienceEvent) {
    const double nan = std::nan("");
    const struct {
        const char* name;
        int type;
        long endsIn;
        double multiplier;
        double expected;
    } cases[] = {
        {"no event", -1, 0, 0.0, 1.0},
        {"double experience", EVENT_TYPE_DOUBLE_XP, 3600, 2.0, 2.0},
        {"one and a half", EVENT_TYPE_DOUBLE_XP, 3600, 1.5, 1.5},
        {"over", EVENT_TYPE_DOUBLE_XP, -1, 2.0, 1.0},
        {"another kind", EVENT_TYPE_TURBO_COLLECT, 3600, 3.0, 1.0},
        {"negative", EVENT_TYPE_DOUBLE_XP, 3600, -1.0, 1.0},
        {"zero", EVENT_TYPE_DOUBLE_XP, 3600, 0.0, 1.0},
        {"not a number", EVENT_TYPE_DOUBLE_XP, 3600, nan, 1.0},
        {"ten", EVENT_TYPE_DOUBLE_XP, 3600, 10.0, 10.0},
        {"past ten", EVENT_TYPE_DOUBLE_XP, 3600, 10.5, 1.0},
        {"the largest double", EVENT_TYPE_DOUBLE_XP, 3600, 1e308, 1.0},
    };
    SpecialTimedEventManager* events = SpecialTimedEventManager::sharedManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelStage* stage = openLevelStage();
        ASSERT_NE(stage, nullptr);
        events->removeAllEvents();
        if (c.type >= 0) {
            events->addEvent(
                SpecialTimedEvent::create(c.name, "", qx::WallClock::now() + c.endsIn, {}, c.type, c.multiplier));
        }
        g_rSumTotalBet = 0.f;
        stage->m_fLevelPointTh = 1000000.f;
        const double bet = stage->getTotalBet();
        const int saves = stage->historySaves;
        stage->onSpinPressed();
        events->removeAllEvents();
        EXPECT_TRUE(std::isfinite(g_rSumTotalBet));
        EXPECT_FLOAT_EQ(g_rSumTotalBet, static_cast<float>(bet * c.expected));
        EXPECT_FLOAT_EQ(AppSettings::getSumTotalBets(), g_rSumTotalBet);
        EXPECT_FLOAT_EQ(stage->getLevelProgress(), static_cast<float>(bet * c.expected / 1000000.0));
        EXPECT_EQ(stage->historySaves, saves + 1);
        ASSERT_TRUE(runUntilIdle(stage));
    }
}

// Past 2^24 a float holds only even whole numbers: the sum is kept in double, so bets of 1 still count.
TEST_F(LevelProgressTest, BetsStillCountOnceTheSumOutgrowsTheFloat) {
    LevelStage* stage = openLevelStage();
    ASSERT_NE(stage, nullptr);
    g_rSumTotalBet = 16777216.f;
    stage->addToSumTotalBetForLevelProgress(1.0);
    stage->addToSumTotalBetForLevelProgress(1.0);
    EXPECT_FLOAT_EQ(g_rSumTotalBet, 16777218.f);
    EXPECT_FLOAT_EQ(AppSettings::getSumTotalBets(), 16777218.f);
    // A change made elsewhere (a level-up) is taken up.
    g_rSumTotalBet = 0.f;
    stage->addToSumTotalBetForLevelProgress(2.5);
    EXPECT_FLOAT_EQ(g_rSumTotalBet, 2.5f);
}

TEST_F(LevelProgressTest, CountersRollAThirtiethOfTheGapEachFrame) {
    LevelStage* stage = openLevelStage();
    ASSERT_NE(stage, nullptr);
    Wallet::putBalance(1000.0, "test");
    stage->m_dDisplayedBalance = 700.0;
    advance();
    EXPECT_DOUBLE_EQ(stage->getDisplayedBalance(), 710.0);
    EXPECT_EQ(stage->getBalanceLabel()->getString(), "710");
    double last = stage->getDisplayedBalance();
    int frames = 1;
    while (stage->getDisplayedBalance() != 1000.0 && frames < 400) {
        advance();
        ++frames;
        const double step = stage->getDisplayedBalance() - last;
        if (stage->getDisplayedBalance() != 1000.0) {
            EXPECT_GE(step, 0.1) << "a smaller step lands at once";
        }
        last = stage->getDisplayedBalance();
    }
    EXPECT_EQ(stage->getDisplayedBalance(), 1000.0) << "lands exactly";
    EXPECT_EQ(stage->getBalanceLabel()->getString(), "1,000");

    // 64-bit counters: at least one a frame, up or down.
    struct Case {
        int64_t wallet;
        int64_t shown;
        int64_t afterOneFrame;
    };
    const Case cases[] = {{105, 100, 101}, {100, 160, 158}, {100, 101, 100}, {4000, 1000, 1100}};
    for (const Case& c : cases) {
        Wallet::putGems(c.wallet, "test");
        stage->m_nDisplayedGems = c.shown;
        Wallet::putBlackDiamonds(c.wallet, "test");
        stage->m_nDisplayedBlackDiamonds = c.shown;
        advance();
        EXPECT_EQ(stage->getDisplayedGems(), c.afterOneFrame) << c.shown << " -> " << c.wallet;
        EXPECT_EQ(stage->getDisplayedBlackDiamonds(), c.afterOneFrame);
    }
    Wallet::putGems(105, "test");
    stage->m_nDisplayedGems = 100;
    runFrames(5);
    EXPECT_EQ(stage->getDisplayedGems(), 105);
    EXPECT_EQ(stage->getGemsLabel()->getString(), "105");
}

// After a big win the counters hold still until the next spin, unless a feature overrides the hold.
TEST_F(LevelProgressTest, ABigWinHoldsTheCountersUnlessOverridden) {
    LevelStage* stage = openLevelStage();
    ASSERT_NE(stage, nullptr);
    stage->m_bBigWinBalanceHold = true;
    Wallet::putBalance(5000.0, "test");
    stage->m_dDisplayedBalance = 2000.0;
    Wallet::putGems(80, "test");
    stage->m_nDisplayedGems = 50;
    runFrames(10);
    EXPECT_DOUBLE_EQ(stage->getDisplayedBalance(), 2000.0);
    EXPECT_EQ(stage->getDisplayedGems(), 50);
    stage->setShouldOverrideBalanceDisplay(true);
    advance();
    EXPECT_DOUBLE_EQ(stage->getDisplayedBalance(), 2100.0);
    EXPECT_EQ(stage->getDisplayedGems(), 51);
}

TEST_F(LevelProgressTest, BetLabelsTurnRedWhenTheWalletCannotPay) {
    const qx::Color3B red(255, 0, 0);
    const qx::Color3B white(255, 255, 255);
    LevelStage* stage = openLevelStage();
    ASSERT_NE(stage, nullptr);
    // A coin bet of 100 on 40 lines.
    stage->m_dTotalBet = 4000.0;
    Wallet::putBalance(3999.0, "test");
    advance();
    EXPECT_EQ(stage->m_pBetLabel->getColor(), red);
    EXPECT_EQ(stage->m_pTotalBetLabel->getColor(), red);
    Wallet::putBalance(4000.0, "test");
    advance();
    EXPECT_EQ(stage->m_pBetLabel->getColor(), white);
    EXPECT_EQ(stage->m_pTotalBetLabel->getColor(), white);
    close();

    // A gem machine colours the bet label by the gem bet against the gems.
    LevelStage* gems = openLevelStage("aztec");
    ASSERT_NE(gems, nullptr);
    Wallet::putGems(static_cast<int64_t>(gems->getBet()) - 1, "test");
    advance();
    EXPECT_EQ(gems->m_pBetLabel->getColor(), red);
    Wallet::putGems(static_cast<int64_t>(gems->getBet()), "test");
    advance();
    EXPECT_EQ(gems->m_pBetLabel->getColor(), white);
}

TEST_F(LevelProgressTest, SetBtnEnabledSwitchesEveryControl) {
    LevelStage* stage = openLevelStage();
    ASSERT_NE(stage, nullptr);
    stage->setBtnEnabled(false);
    for (qx::MenuItem* item :
         {stage->m_pBuyCoinsButton, stage->m_pBuyGemsButton, stage->m_pBuyBlackDiamondsButton, stage->m_pInfoButton,
          stage->m_pSpinButton, stage->m_pMenuButton, stage->m_pMaxBetButton}) {
        EXPECT_FALSE(item->isEnabled());
    }
    ASSERT_NE(stage->getSpinOptionsLayer(), nullptr);
    for (qx::Node* child : stage->getSpinOptionsLayer()->getMenu()->getChildren()) {
        EXPECT_FALSE(static_cast<qx::MenuItem*>(child)->isEnabled());
    }
    ASSERT_FALSE(posted().empty());
    const qxtest::PostedNotification& last = posted().back();
    ASSERT_EQ(last.name, "BASESTAGE_SETBTNENABLED");
    auto* info = dynamic_cast<qx::Dictionary*>(last.object);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(static_cast<qx::Bool*>(info->objectForKey("state"))->getValue());
    EXPECT_TRUE(static_cast<qx::Bool*>(info->objectForKey("canContinueToEndOfSpin"))->getValue());
    stage->setBtnEnabled(true);
    EXPECT_TRUE(stage->m_pSpinButton->isEnabled());
    EXPECT_TRUE(stage->isBtnEnabled());

    stage->setSpeedButtonState(false);
    EXPECT_FALSE(stage->m_pQuickSpinButton->isEnabled());
    EXPECT_FALSE(stage->m_pTurboSpinButton->isEnabled());
}

}  // namespace
