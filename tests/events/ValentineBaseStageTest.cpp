// The Valentine machine: heart symbols pour hearts into the tank by the bet and the lines, the goal holds the
// spin until its prize is collected once through the wallet (by the machine's currency), drains the goal's
// worth and doubles the goal ("heartsCollected", "heartsGoal" kept), the labels shorten big counts, a spin
// processed again pours its hearts once, and a real spin from the lobby's factory fills the tank.

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/OwedPrizes.h"
#include "events/ValentineBaseStage.h"
#include "events/ValentinePersonalWinLayer.h"
#include "labels/LabelTTF.h"
#include "menus/MenuItem.h"
#include "nodes/ProgressTimer.h"
#include "platform/AudioEngine.h"
#include "platform/KeyValueStore.h"
#include "stage/StageFixture.h"
#include "stage/SymbolSprite.h"

namespace {

class ProbeValentineStage : public ValentineBaseStage {
public:
    static ProbeValentineStage* create() { return qx::createWith(new (std::nothrow) ProbeValentineStage()); }

    using BaseStage::m_bSpinFlag;
    using BaseStage::m_eBetCurrencyType;
    using BaseStage::m_nBetIndex;
    using BaseStage::m_nNumberOfBetLines;

    // A window without a line win (no symbol of the first reel on the second) with that many heart symbols,
    // on the last three reels up to nine, on the first two beyond.
    void setHeartsInWindow(int hearts) {
        const int kColumns[5][3] = {{0, 1, 2}, {3, 4, 5}, {6, 0, 1}, {2, 3, 4}, {5, 6, 0}};
        std::vector<int> cells(15);
        for (int cell = 0; cell < 15; ++cell) cells[cell] = kColumns[cell % 5][cell / 5];
        int placed = 0;
        for (int reel = 2; reel < 5; ++reel) {
            for (int row = 0; row < 3 && placed < hearts; ++row, ++placed) cells[row * 5 + reel] = kHeartSymbolType;
        }
        for (int cell = 0; cell < 15 && placed < hearts; ++cell) {
            if (cell % 5 < 2) {
                cells[cell] = kHeartSymbolType;
                ++placed;
            }
        }
        for (int cell = 0; cell < 15; ++cell) {
            SymbolSprite* symbol = getSymbolAtRow(cell / 5, cell % 5);
            if (symbol) changeSymbol(symbol, returnIdxBySymbolIdx(cells[cell]));
        }
    }
};

class ValentineBaseStageTest : public stagetest::StageFixture {
protected:
    ProbeValentineStage* openValentine(int collected = 0, int goal = 0) {
        AppSettings::setHeartsCollected(collected);
        if (goal > 0) AppSettings::setHeartsGoal(goal);
        ProbeValentineStage* stage = openAs<ProbeValentineStage>("valentine");
        if (stage) stage->m_nNumberOfBetLines = stage->getMaxLines();
        return stage;
    }

    // The reels have stopped on a window with that many heart symbols: the stop is processed.
    static void stopOn(ProbeValentineStage* stage, int hearts) {
        stage->setHeartsInWindow(hearts);
        stage->m_bSpinFlag = true;
        stage->processStopSpin();
    }

    static ValentinePersonalWinLayer* popupOf(ValentineBaseStage* stage) {
        return dynamic_cast<ValentinePersonalWinLayer*>(stage->getPersonalGoalWinLayer());
    }

    size_t tankSounds() const {
        return static_cast<size_t>(std::count_if(audioRecord().begin(), audioRecord().end(), [](const auto& event) {
            return event.path.find("heart_tank_filling.mp3") != std::string::npos;
        }));
    }
};

TEST_F(ValentineBaseStageTest, EachHeartSymbolGivesHeartsByTheBetAndTheLines) {
    ProbeValentineStage* stage = openValentine();
    ASSERT_NE(stage, nullptr);
    const int maxLines = stage->getMaxLines();
    ASSERT_EQ(maxLines, 25);
    struct Case {
        int lines;
        int betIndex;
        int hearts;
        int perHeart;
    };
    const Case cases[] = {
        {25, 0, 2, 2},   {25, 1, 1, 3}, {25, 8, 2, 10}, {25, 17, 1, 19}, {25, 18, 1, 20},
        {25, 19, 3, 20}, {1, 0, 1, 2},  {1, 19, 4, 2},  {0, 5, 15, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lines " + std::to_string(c.lines) + " bet index " + std::to_string(c.betIndex));
        stage->m_nNumberOfBetLines = c.lines;
        stage->m_nBetIndex = c.betIndex;
        stage->setHeartsInWindow(c.hearts);
        EXPECT_EQ(stage->numOfHeartSymbols(), c.hearts);
        EXPECT_EQ(stage->getHeartsWonPerHeartSymbol(), c.perHeart);
    }
}

TEST_F(ValentineBaseStageTest, TheTankStartsFromTheStoredHeartsBelowTheGoal) {
    struct Case {
        int stored;
        int storedGoal;
        int collected;
        int goal;
        const char* collectedText;
    };
    const Case cases[] = {
        {0, 0, 0, 1500, "0"},              // a fresh player
        {1600, 1500, 1499, 1500, "1.4K"},  // left with the prize popup up
        {-20, 3000, 0, 3000, "0"},         // a corrupt count
        {2999, 3000, 2999, 3000, "2.9K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        AppSettings::setHeartsGoal(c.storedGoal);
        ProbeValentineStage* stage = openValentine(c.stored);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->getHeartsCollected(), c.collected);
        EXPECT_EQ(stage->getHeartsGoal(), c.goal);
        ASSERT_NE(stage->getTankBar(), nullptr);
        EXPECT_FLOAT_EQ(stage->getTankBar()->getPercentage(), 100.f * c.collected / c.goal);
        ASSERT_NE(stage->getHeartsCollectedLabel(), nullptr);
        EXPECT_EQ(stage->getHeartsCollectedLabel()->getString(), c.collectedText);
        ASSERT_NE(stage->getHeartsGoalLabel(), nullptr);
        EXPECT_EQ(stage->getHeartsGoalLabel()->getString(), std::to_string(c.goal));
        EXPECT_EQ(qx::KeyValueStore::getInstance()->getIntegerForKey("heartsCollected", -1), c.stored)
            << "the start changes nothing stored";
    }
}

TEST_F(ValentineBaseStageTest, TheLabelsShortenThousandsAndMillions) {
    struct Case {
        int n;
        int plainUpTo;
        const char* text;
    };
    const Case cases[] = {
        {0, 1000, "0"},           {1000, 1000, "1000"},     {1001, 1000, "1K"},    {1250, 1000, "1.2K"},
        {999999, 1000, "999.9K"}, {1000000, 1000, "1000K"}, {1000001, 1000, "1M"}, {1536000, 1000, "1.5M"},
        {6000, 10000, "6000"},    {10000, 10000, "10000"},  {12000, 10000, "12K"}, {1536000, 10000, "1.5M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(ValentineBaseStage::heartsLabelText(c.n, c.plainUpTo), c.text);
    }
    // A longer text makes the label anew, smaller; the same length keeps it.
    ProbeValentineStage* stage = openValentine(5);
    ASSERT_NE(stage, nullptr);
    qx::LabelTTF* label = stage->getHeartsCollectedLabel();
    ASSERT_NE(label, nullptr);
    stage->setHeartsCollectedLabel(7);
    EXPECT_EQ(stage->getHeartsCollectedLabel(), label);
    stage->setHeartsCollectedLabel(700);
    ASSERT_NE(stage->getHeartsCollectedLabel(), nullptr);
    EXPECT_EQ(stage->getHeartsCollectedLabel()->getString(), "700");
    EXPECT_EQ(stage->getHeartsCollectedLabel()->getParent(), stage->getRedHeart());
}

TEST_F(ValentineBaseStageTest, ThePrizeGrowsWithTheLogarithmOfTheGoal) {
    struct Case {
        int goal;
        int level;
        int prize;
    };
    const Case cases[] = {{1500, 10, 1000}, {3000, 10, 1346}, {12000, 10, 2039},
                          {1000, 10, 1000}, {4499, 1, 446},   {1500, 1, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        EXPECT_EQ(ValentineBaseStage::personalGoalPrize(c.goal, c.level), c.prize);
    }
}

TEST_F(ValentineBaseStageTest, ASpinWithoutHeartsLeavesTheTankAndEndsAtOnce) {
    ProbeValentineStage* stage = openValentine(100);
    ASSERT_NE(stage, nullptr);
    const size_t soundsBefore = tankSounds();
    stopOn(stage, 0);
    EXPECT_FALSE(stage->getSpinFlag()) << "the spin ended";
    EXPECT_FALSE(stage->isPersonalGoalReached());
    advanceSeconds(2.0);
    EXPECT_EQ(stage->getHeartsCollected(), 100);
    EXPECT_EQ(AppSettings::getHeartsCollected(), 100);
    EXPECT_EQ(tankSounds(), soundsBefore) << "no tank sound";
}

TEST_F(ValentineBaseStageTest, HeartsFillTheTankOnceASpin) {
    ProbeValentineStage* stage = openValentine(100);
    ASSERT_NE(stage, nullptr);
    stage->m_nBetIndex = 19;
    stopOn(stage, 3);  // 3 x 20 = 60, a fill of 2.4 s
    EXPECT_FALSE(stage->getSpinFlag()) << "below the goal the spin ends at once";
    EXPECT_TRUE(stage->isContinueProcess());
    EXPECT_GT(tankSounds(), 0u);
    advanceSeconds(0.5);
    EXPECT_EQ(AppSettings::getHeartsCollected(), 100) << "the hearts fly first";
    advanceSeconds(0.3);
    EXPECT_EQ(stage->getHeartsCollected(), 160);
    EXPECT_EQ(AppSettings::getHeartsCollected(), 160);
    // The stop processed again after a surprise shows the result but pours nothing more.
    stage->m_bSpinFlag = true;
    stage->processStopSpin();
    advanceSeconds(3.0);
    EXPECT_EQ(AppSettings::getHeartsCollected(), 160);
    ASSERT_NE(stage->getTankBar(), nullptr);
    EXPECT_FLOAT_EQ(stage->getTankBar()->getPercentage(), 160.f / 1500.f * 100.f);
    ASSERT_NE(stage->getHeartsCollectedLabel(), nullptr);
    EXPECT_EQ(stage->getHeartsCollectedLabel()->getString(), "160") << "counted up to the content";
}

// The tank fills 0.7 s after the evaluation; by then the next spin may have begun and the grid moved on. The
// fill pours what the evaluation counted, not what the moving grid shows.
TEST_F(ValentineBaseStageTest, TheFillPoursTheHeartsTheEvaluationCounted) {
    struct Case {
        int counted;
        int shownLater;
    };
    for (const Case& c : {Case{2, 0}, Case{2, 9}, Case{0, 6}}) {
        SCOPED_TRACE(std::to_string(c.counted) + " then " + std::to_string(c.shownLater));
        ProbeValentineStage* stage = openValentine(100);
        ASSERT_NE(stage, nullptr);
        stage->m_nBetIndex = 0;
        stopOn(stage, c.counted);
        advanceSeconds(0.3);
        stage->setHeartsInWindow(c.shownLater);
        advanceSeconds(1.0);
        EXPECT_EQ(AppSettings::getHeartsCollected(), 100 + 2 * c.counted);
        close();
    }
}

TEST_F(ValentineBaseStageTest, AHeldStopEvaluatesOnceWhenTheLastHoldIsReleased) {
    ProbeValentineStage* stage = openValentine(0);
    ASSERT_NE(stage, nullptr);
    stage->setHeartsInWindow(2);
    stage->m_bSpinFlag = true;
    stage->delayStopSpin();
    stage->delayStopSpin();
    stage->processStopSpin();
    EXPECT_FALSE(stage->areHeartsCountedThisSpin());
    stage->continueStopSpin();
    EXPECT_TRUE(stage->getSpinFlag()) << "one hold is still out: the spin goes on";
    EXPECT_FALSE(stage->areHeartsCountedThisSpin());
    stage->continueStopSpin();
    EXPECT_TRUE(stage->areHeartsCountedThisSpin());
    EXPECT_FALSE(stage->getSpinFlag());
    advanceSeconds(1.0);
    EXPECT_EQ(AppSettings::getHeartsCollected(), 4);
}

// Reached at or past the goal: held, paid once from the popup, the goal's worth drained, the goal doubled.
TEST_F(ValentineBaseStageTest, TheGoalHoldsTheSpinUntilItsPrizeIsCollectedOnce) {
    struct Case {
        int collected;
        int goal;
        int betIndex;
        int hearts;
        int currency;
        int left;
    };
    // 1490 + 2 x 10 = 1510: 10 of 3000 left; a goal met exactly; a black-diamond and a gems machine.
    const Case cases[] = {
        {1490, 1500, 8, 2, 0, 10},
        {2998, 3000, 0, 1, 0, 0},
        {1490, 1500, 8, 2, 2, 10},
        {5990, 6000, 8, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("goal " + std::to_string(c.goal) + " currency " + std::to_string(c.currency));
        qxtest::putWallet(5000.0, 7, 9);
        ProbeValentineStage* stage = openValentine(c.collected, c.goal);
        ASSERT_NE(stage, nullptr);
        stage->m_nBetIndex = c.betIndex;
        stage->m_eBetCurrencyType = c.currency;
        stopOn(stage, c.hearts);
        EXPECT_TRUE(stage->isPersonalGoalReached());
        EXPECT_TRUE(stage->getSpinFlag()) << "the spin stays open";
        EXPECT_FALSE(stage->isContinueProcess()) << "auto and free spins wait";
        ASSERT_TRUE(runUntil([&] { return popupOf(stage) != nullptr; }, 60 * 3));
        const int added = c.hearts * stage->getHeartsWonPerHeartSymbol();
        EXPECT_EQ(AppSettings::getHeartsCollected(), c.collected + added);
        ValentinePersonalWinLayer* popup = popupOf(stage);
        const int prize = ValentineBaseStage::personalGoalPrize(c.goal, kLevel);
        EXPECT_DOUBLE_EQ(popup->getWinAmount(), prize);
        ASSERT_NE(stage->getHeartsGoalLabel(), nullptr);
        EXPECT_EQ(stage->getHeartsGoalLabel()->getString(), ValentineBaseStage::heartsLabelText(c.goal, 10000))
            << "the old goal while the popup is up";

        const size_t firstLine = logLines().size();
        popup->retain();
        popup->onCollect(nullptr);
        popup->onCollect(nullptr);
        stage->onPersonalGoalCollect(prize);
        popup->release();
        std::vector<std::string> reports;
        const std::vector<std::string> lines = logLines();
        for (size_t i = firstLine; i < lines.size(); ++i) {
            if (lines[i].find("sendToAnalytic - [eventTag: BAR_COMPLETED]") != std::string::npos)
                reports.push_back(lines[i]);
        }
        ASSERT_EQ(reports.size(), 1u) << "reported once";
        EXPECT_NE(reports[0].find(std::to_string(prize) + ".000000"), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find("\"goal\":" + std::to_string(c.goal)), std::string::npos)
            << "the goal before doubling: " << reports[0];
        if (c.currency == 2) {
            EXPECT_DOUBLE_EQ(g_rMyBalance, 5000.0);
            EXPECT_EQ(g_rMyBlackDiamonds, 9 + prize) << "paid once";
        } else {
            EXPECT_DOUBLE_EQ(g_rMyBalance, 5000.0 + prize) << "paid once";
            EXPECT_EQ(g_rMyBlackDiamonds, 9);
        }
        EXPECT_EQ(g_rMyGems, 7);
        qxtest::expectWalletStored();
        EXPECT_EQ(popupOf(stage), nullptr);
        EXPECT_FALSE(stage->isPersonalGoalReached());
        EXPECT_FALSE(stage->getSpinFlag()) << "the spin ended";
        EXPECT_EQ(AppSettings::getHeartsCollected(), c.left);
        EXPECT_EQ(AppSettings::getHeartsGoal(), 2 * c.goal);
        EXPECT_EQ(stage->getHeartsGoalLabel()->getString(), ValentineBaseStage::heartsLabelText(2 * c.goal, 10000));
        advanceSeconds(4.0);  // the drain of a whole goal: 3.33 s
        EXPECT_FLOAT_EQ(stage->getTankBar()->getPercentage(), 100.f * c.left / (2 * c.goal));
        ASSERT_NE(stage->getHeartsCollectedLabel(), nullptr);
        EXPECT_EQ(stage->getHeartsCollectedLabel()->getString(), std::to_string(c.left)) << "counted down";
        close();
    }
    EXPECT_TRUE(logged("no goal reached"));
}

// The hearts that reach the goal owe its prize in their commit: paid once with the drained tank and the
// doubled goal, by the popup's collect or, when the app stops with the popup up, at the next launch; the
// collect then pays nothing, and the machine opened again finds no goal to reach a second time.
TEST_F(ValentineBaseStageTest, TheGoalsPrizeIsPaidOnceByTheCollectOrTheNextLaunch) {
    for (bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped at the popup" : "collected");
        qxtest::putWallet(5000.0, 0, 0);
        ProbeValentineStage* stage = openValentine(1490, 1500);
        ASSERT_NE(stage, nullptr);
        stage->m_nBetIndex = 8;
        stopOn(stage, 2);
        ASSERT_TRUE(runUntil([&] { return popupOf(stage) != nullptr; }, 60 * 3));
        const int prize = ValentineBaseStage::personalGoalPrize(1500, kLevel);
        EXPECT_DOUBLE_EQ(OwedPrizes::owedCredit(ValentineBaseStage::kGoalPrizeId).coins, prize);
        EXPECT_DOUBLE_EQ(g_rMyBalance, 5000.0) << "owed, not paid yet";
        if (stopped) {
            qxtest::relaunchAfterAStop();
            EXPECT_DOUBLE_EQ(g_rMyBalance, 5000.0 + prize);
            EXPECT_TRUE(OwedPrizes::owed().empty());
            EXPECT_EQ(AppSettings::getHeartsCollected(), 10) << "drained with the payment";
            EXPECT_EQ(AppSettings::getHeartsGoal(), 3000);
        }
        ValentinePersonalWinLayer* popup = popupOf(stage);
        popup->retain();
        popup->onCollect(nullptr);
        popup->release();
        EXPECT_DOUBLE_EQ(g_rMyBalance, 5000.0 + prize) << "paid once";
        EXPECT_TRUE(OwedPrizes::owed().empty());
        qxtest::expectWalletStored();
        EXPECT_EQ(AppSettings::getHeartsCollected(), 10);
        EXPECT_EQ(AppSettings::getHeartsGoal(), 3000);
        ProbeValentineStage* again = openAs<ProbeValentineStage>("valentine");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getHeartsCollected(), 10);
        EXPECT_EQ(again->getHeartsGoal(), 3000);
        close();
    }
}

TEST_F(ValentineBaseStageTest, TheToolTipOpensClosesAndFades) {
    ProbeValentineStage* stage = openValentine();
    ASSERT_NE(stage, nullptr);
    qx::MenuItem* button = stage->getToolTipButton();
    ASSERT_NE(button, nullptr);
    stage->onToolTipPressed(button);
    EXPECT_EQ(button->getChildrenCount(), 1u);
    stage->onToolTipPressed(button);
    EXPECT_EQ(button->getChildrenCount(), 0u) << "a second tap closes it";
    stage->onToolTipPressed(button);
    advanceSeconds(7.7);
    EXPECT_EQ(button->getChildrenCount(), 0u) << "gone after 0.5 + 6 + 1 s";
}

// From the factory's scene, as the lobby opens it: real spins with heart symbols on the grid fill the tank.
TEST_F(ValentineBaseStageTest, SpinsOnTheMachineFillTheTank) {
    AppSettings::setHeartsCollected(0);
    ProbeValentineStage* stage = openValentine();
    ASSERT_NE(stage, nullptr);
    stage->m_nBetIndex = 0;
    // Hearts on the last three reels of the top row, no line win.
    ASSERT_TRUE(placeNextGrid(stage, {0, 3, 7, 7, 7, 1, 4, 0, 2, 5, 2, 5, 1, 3, 6}));
    stage->onSpinPressed();
    ASSERT_TRUE(runUntilIdle(stage));
    advanceSeconds(1.0);
    EXPECT_EQ(AppSettings::getHeartsCollected(), 3 * 2);
    EXPECT_EQ(stage->getHeartsCollected(), 6);
}

}  // namespace
