// Bets, lines and bet currencies: the bet tables, the range the level, the machine and a challenge allow
// per currency, the total bet, the bet and line buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Dictionary.h"
#include "data/String.h"
#include "stage/StageFixture.h"

namespace {

class BetsTest : public stagetest::StageFixture {};

TEST_F(BetsTest, BetTablesHoldTheirValues) {
    EXPECT_FLOAT_EQ(nBetArray[0], 1.f);
    EXPECT_FLOAT_EQ(nBetArray[9], 1000.f);
    EXPECT_FLOAT_EQ(nBetArray[11], 10000.f);
    EXPECT_FLOAT_EQ(nBetArray[19], 5000000000.f);
    EXPECT_FLOAT_EQ(nGemBetArray[1], 3.f);
    EXPECT_FLOAT_EQ(nGemBetArray[13], 100000.f);
    EXPECT_FLOAT_EQ(nBlackDiamondBetArray[9], 75.f);
    EXPECT_FLOAT_EQ(nBlackDiamondBetArray[10], 100.f);
    EXPECT_EQ(nLevelRaiseBetArray[1], 2);
    EXPECT_EQ(nLevelRaiseBetArray[2], 2);
    EXPECT_EQ(nLevelRaiseBetArray[19], 400);
    for (int i = 1; i < kCoinBetCount; ++i) {
        EXPECT_GT(nBetArray[i], nBetArray[i - 1]) << i;
        EXPECT_GE(nLevelRaiseBetArray[i], nLevelRaiseBetArray[i - 1]) << i;
    }
}

// The highest bet index the level opens, per currency (gem and black-diamond machines open all).
TEST_F(BetsTest, MaximumBetIndexByLevelAndCurrency) {
    struct Case {
        const char* tag;
        int level;
        int maximum;
    };
    const Case cases[] = {{"casino", 1, 0},  {"casino", 2, 2},    {"casino", 3, 3},    {"casino", 15, 8},
                          {"casino", 16, 9}, {"casino", 399, 18}, {"casino", 400, 19}, {"casino", 5000, 19},
                          {"aztec", 1, 13},  {"wolfpack", 1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " level " + std::to_string(c.level));
        g_nLevel = c.level;
        BaseStage* stage = open(c.tag);
        ASSERT_NE(stage, nullptr);
        stage->calcMaxBetIdx();
        EXPECT_EQ(stage->getMaxBetIndex(), c.maximum);
        EXPECT_GE(stage->getBetIndex(), stage->getMinBetIndex());
        EXPECT_LE(stage->getBetIndex(), stage->getMaxBetIndex());
        close();
    }
    EXPECT_GT(postCount("BASESTAGE_CALCULATED_MAX_BET_INDEX_EVENT"), 0u);
}

TEST_F(BetsTest, MinimumBetIndexFromMachineAndDefinition) {
    g_nLevel = 400;
    BaseStage* stage = open("rich");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getMinBetIndex(), 7) << "the stored minimum of a machine that demands a higher bet";
    EXPECT_GE(stage->getBetIndex(), 7);
    close();

    stage = open("casino");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getMinBetIndex(), 0);
    qx::Dictionary* definition = stage->getMachineInfo();
    ASSERT_NE(definition, nullptr);
    definition->setObject(qx::String::create("4"), "MinBetIndex");
    stage->calcMinBetIdx();
    EXPECT_EQ(stage->getMinBetIndex(), 4);
    // Not below the table's size: rejected, the stored minimum stays.
    definition->setObject(qx::String::create("25"), "MinBetIndex");
    stage->calcMinBetIdx();
    EXPECT_TRUE(logged("minBetStageIndex 25 is invalid!!!"));
    EXPECT_EQ(stage->getMinBetIndex(), 0);
    // A maximum below the minimum is raised to it.
    g_nLevel = 1;
    definition->setObject(qx::String::create("5"), "MinBetIndex");
    stage->calcMinBetIdx();
    stage->calcMaxBetIdx();
    EXPECT_EQ(stage->getMaxBetIndex(), 5);
}

// Coins and black diamonds: line bet x lines; gems: the gem bet, worth 10000 coins each.
TEST_F(BetsTest, TotalBetAndBalancePerCurrency) {
    struct Case {
        const char* tag;
        int currency;
        int index;
        double bet;
    };
    const Case cases[] = {{"casino", 0, 3, 10.0}, {"aztec", 1, 2, 5.0}, {"wolfpack", 2, 4, 15.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        g_nLevel = 400;
        BaseStage* stage = open(c.tag);
        ASSERT_NE(stage, nullptr);
        ASSERT_EQ(stage->getCurrentBetCurrencyType(), c.currency);
        stage->setBetIndex(c.index);
        EXPECT_DOUBLE_EQ(stage->getBet(), c.bet);
        const int lines = stage->getNumberOfBetLines();
        if (c.currency == 1) {
            EXPECT_DOUBLE_EQ(stage->getTotalBet(), c.bet * 10000.0);
            EXPECT_DOUBLE_EQ(stage->getTotalBetByCurrency(), c.bet);
            EXPECT_DOUBLE_EQ(stage->getBalanceByCurrency(), 50.0);
        } else {
            EXPECT_DOUBLE_EQ(stage->getTotalBet(), c.bet * lines);
            EXPECT_DOUBLE_EQ(stage->getTotalBetByCurrency(), c.bet * lines);
            EXPECT_DOUBLE_EQ(stage->getBalanceByCurrency(), c.currency == 0 ? 100000.0 : 100.0);
        }
        const std::vector<float> table = stage->getBetArray();
        EXPECT_EQ(table.size(), c.currency == 0 ? 20u : c.currency == 1 ? 14u : 11u);
        close();
    }
}

TEST_F(BetsTest, SettingTheBetByValueAndIndex) {
    g_nLevel = 400;
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    size_t changes = postCount("BASESTAGE_CHANGED_BET_EVENT");
    stage->setBet(500.f);
    EXPECT_EQ(stage->getBetIndex(), 8);
    EXPECT_EQ(postCount("BASESTAGE_CHANGED_BET_EVENT"), ++changes);
    stage->setBet(7.f);
    EXPECT_EQ(stage->getBetIndex(), 8) << "no table entry";
    EXPECT_EQ(postCount("BASESTAGE_CHANGED_BET_EVENT"), ++changes) << "posted in every case";
    stage->setBetIndex(20);
    EXPECT_EQ(stage->getBetIndex(), 8) << "above the last index";
    EXPECT_EQ(postCount("BASESTAGE_CHANGED_BET_EVENT"), ++changes);
    stage->setBetIndexWithouNotification(2);
    EXPECT_EQ(stage->getBetIndex(), 2);
    EXPECT_DOUBLE_EQ(stage->getBet(), 5.0);
    EXPECT_EQ(postCount("BASESTAGE_CHANGED_BET_EVENT"), changes);

    stage->setAllBetsOpenWithMinBetIndex(6);
    EXPECT_EQ(stage->getMaxBetIndex(), 19);
    EXPECT_EQ(stage->getMinBetIndex(), 6);
    EXPECT_EQ(stage->getBetIndex(), 6);
    stage->setAllBetsOpenWithMinBetIndex(-3);
    EXPECT_EQ(stage->getMinBetIndex(), 6) << "never below the current minimum";
}

TEST_F(BetsTest, BetButtonsStayWithinTheRange) {
    g_nLevel = 2;
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    stage->setBetIndexWithouNotification(0);
    ASSERT_EQ(stage->getMaxBetIndex(), 2);

    size_t changes = postCount("BASESTAGE_CHANGED_BET_EVENT");
    stage->onBetPlus();
    stage->onBetPlus();
    EXPECT_EQ(stage->getBetIndex(), 2);
    EXPECT_EQ(postCount("BASESTAGE_CHANGED_BET_EVENT"), changes + 2);
    EXPECT_FALSE(stage->isBetPlusLockedTwinShown());
    // At the maximum only the button pair changes: the locked twin shows, nothing is posted.
    stage->onBetPlus();
    EXPECT_EQ(stage->getBetIndex(), 2);
    EXPECT_TRUE(stage->isBetPlusLockedTwinShown());
    EXPECT_TRUE(stage->isBetPlusLockShouldAppear()) << "a higher bet opens at a higher level";
    EXPECT_EQ(postCount("BASESTAGE_CHANGED_BET_EVENT"), changes + 2);

    stage->onBetMinus();
    stage->onBetMinus();
    EXPECT_EQ(stage->getBetIndex(), 0);
    stage->onBetMinus();
    EXPECT_EQ(stage->getBetIndex(), 0);
    EXPECT_TRUE(stage->isBetMinusDisabledTwinShown());

    // The cycling button wraps from the maximum to the minimum, without a notification.
    stage->setBetIndexWithouNotification(2);
    changes = postCount("BASESTAGE_CHANGED_BET_EVENT");
    stage->onBet();
    EXPECT_EQ(stage->getBetIndex(), 0);
    EXPECT_EQ(postCount("BASESTAGE_CHANGED_BET_EVENT"), changes);
}

TEST_F(BetsTest, MaxBetTakesTheHighestBetTheBalancePays) {
    g_nLevel = 400;
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    const int lines = stage->getNumberOfBetLines();
    ASSERT_GT(lines, 0);
    // 1000 x lines is affordable, 2000 x lines is not.
    g_rMyBalance = 1500.0 * lines;
    stage->onMaxBet();
    EXPECT_EQ(stage->getBetIndex(), 9);
    EXPECT_EQ(postCount("BASESTAGE_MAX_BET_BUTTON_PRESSED_EVENT"), 1u);
    EXPECT_TRUE(logged("User clicked btnMaxBet, Bet changed to 1000.0"));

    // A balance below the minimum leaves the minimum selected.
    g_rMyBalance = 0.5;
    stage->onMaxBet();
    EXPECT_EQ(stage->getBetIndex(), stage->getMinBetIndex());
}

TEST_F(BetsTest, LinesButtons) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    const int maxLines = stage->getMaxLines();
    ASSERT_GT(maxLines, 1);
    EXPECT_EQ(stage->getNumberOfBetLines(), maxLines);

    stage->onLinePlus();
    EXPECT_EQ(stage->getNumberOfBetLines(), maxLines) << "at most the machine's lines";
    stage->onLine();
    EXPECT_EQ(stage->getNumberOfBetLines(), 1) << "wraps to one line";
    stage->onLineMinus();
    EXPECT_EQ(stage->getNumberOfBetLines(), 1) << "at least one line";
    stage->onLinePlus();
    EXPECT_EQ(stage->getNumberOfBetLines(), 2);
    EXPECT_DOUBLE_EQ(stage->getTotalBet(), stage->getBet() * 2);
}

// "IsLineLocked" of the definition: "true" or "YES" lock the lines button, anything else leaves it free.
TEST_F(BetsTest, LockedLinesIgnoreTheLinesButton) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    qx::Dictionary* definition = stage->getMachineInfo();
    ASSERT_NE(definition, nullptr);
    const struct {
        const char* value;
        bool locked;
    } cases[] = {{"false", false}, {"NO", false}, {"yes", false}, {"YES", true}, {"true", true}};
    for (const auto& c : cases) {
        definition->setObject(qx::String::create(c.value), "IsLineLocked");
        EXPECT_EQ(stage->isLineLockedByDefinition(), c.locked) << c.value;
    }
    definition->removeObjectForKey("IsLineLocked");
    EXPECT_FALSE(stage->isLineLockedByDefinition());
}

TEST_F(BetsTest, ButtonsDoNothingWhileTheMachineIsBusy) {
    g_nLevel = 400;
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    stage->setBetIndexWithouNotification(3);
    stage->simulateFreeSpinsWin(2);
    ASSERT_FALSE(stage->isContinueProcess());
    const int lines = stage->getNumberOfBetLines();
    stage->onBetPlus();
    stage->onBetMinus();
    stage->onMaxBet();
    stage->onLine();
    EXPECT_EQ(stage->getBetIndex(), 3);
    EXPECT_EQ(stage->getNumberOfBetLines(), lines);
}

}  // namespace
