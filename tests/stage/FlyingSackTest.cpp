// The flying sack and the flying diamond: the prize each carries, where they pay when tapped (coins or
// gems), and how the stage takes them back (buttons, flags, the no-win continuation).

#include <string>

#include "data/AppSettings.h"
#include "stage/SurpriseStage.h"

namespace {

using stagetest::SurpriseTest;

class FlyingSackTest : public SurpriseTest {
protected:
    void prepareSpin(double bet, double totalBet, bool winning) {
        stage->m_dBet = bet;
        stage->m_dTotalBet = totalBet;
        stage->m_bWinningSpin = winning;
        stage->m_dLastWin = 0.0;
    }
};

TEST_F(FlyingSackTest, MoneySackPaysTotalBetTimesFactorWhenTapped) {
    prepareSpin(10.0, 100.0, false);
    stage->setParam(FP_FLYING_SACK_MIN_WIN, 3);
    stage->setParam(FP_FLYING_SACK_MAX_WIN, 3);
    stage->setExternalWinMultiplier(2.f);
    stage->m_bFlyingSackDue = true;
    g_nSpinCount = 7;
    stage->dispFlyingSackLayer();

    FlyingSack* sack = stage->m_pFlyingSack;
    ASSERT_NE(sack, nullptr);
    EXPECT_DOUBLE_EQ(sack->getPotentialWin(), 600.0);
    EXPECT_FALSE(sack->isGem());
    EXPECT_EQ(g_nSpinsCountOnFlyingSack, 7);
    EXPECT_TRUE(stage->isFlyingSackDisplayed());
    EXPECT_TRUE(stage->isDuringSpin());
    EXPECT_EQ(stage->buttonsOff, 1);

    advanceSeconds(0.5);
    const double balance = g_rMyBalance;
    const int64_t gems = g_rMyGems;
    tap(sack->getItemWorldPosition());
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 600.0);
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), g_rMyBalance);
    EXPECT_EQ(g_rMyGems, gems);
    EXPECT_DOUBLE_EQ(stage->getLastWin(), 600.0);
    EXPECT_EQ(postCount("BASESTAGE_FLYING_SACK_COLLECT_EVENT"), 1u);

    // A second tap on the leaving sack pays nothing more.
    tap(sack->getItemWorldPosition());
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 600.0);

    advanceSeconds(1.0);
    EXPECT_EQ(stage->m_pFlyingSack, nullptr);
    EXPECT_FALSE(stage->m_bFlyingSackDue);
    EXPECT_FALSE(stage->isFlyingSackDisplayed());
    EXPECT_EQ(stage->buttonsOn, 1);
    EXPECT_TRUE(logged("[FlyingSack] flying sack ended"));
    // The losing spin goes on 0.5 s after the sack has gone.
    EXPECT_EQ(stage->noWinContinuations, 0);
    advanceSeconds(0.6);
    EXPECT_EQ(stage->noWinContinuations, 1);
}

TEST_F(FlyingSackTest, GemSackPaysGemsByTheBetNotTheTotalBet) {
    prepareSpin(2.0, 40.0, true);
    stage->setParam(FP_FLYING_GEM_SACK_MULTIPLIER, 5);
    stage->m_bFlyingSackDue = true;
    stage->m_bFlyingGemSack = true;
    stage->dispFlyingSackLayer();
    FlyingSack* sack = stage->m_pFlyingSack;
    ASSERT_NE(sack, nullptr);
    EXPECT_TRUE(sack->isGem());
    EXPECT_DOUBLE_EQ(sack->getPotentialWin(), 10.0);

    const double balance = g_rMyBalance;
    const int64_t gems = g_rMyGems;
    tap(sack->getItemWorldPosition());
    EXPECT_EQ(g_rMyGems, gems + 10);
    EXPECT_EQ(AppSettings::getGems(), g_rMyGems);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    EXPECT_DOUBLE_EQ(stage->getLastWin(), 0.0);

    advanceSeconds(2.0);
    EXPECT_EQ(stage->m_pFlyingSack, nullptr);
    EXPECT_TRUE(logged("[FlyingGemSack] flying gem sack ended"));
    // A winning spin goes on through its win display: no continuation is scheduled.
    EXPECT_EQ(stage->noWinContinuations, 0);
}

TEST_F(FlyingSackTest, UntappedSackFliesOffWithoutPaying) {
    prepareSpin(10.0, 100.0, false);
    stage->m_bFlyingSackDue = true;
    stage->dispFlyingSackLayer();
    ASSERT_NE(stage->m_pFlyingSack, nullptr);
    const double balance = g_rMyBalance;
    advanceSeconds(FlyingPrizeLayer::kFlightDuration + 0.5);
    EXPECT_EQ(stage->m_pFlyingSack, nullptr);
    EXPECT_FALSE(stage->m_bFlyingSackDue);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    EXPECT_EQ(postCount("BASESTAGE_FLYING_SACK_COLLECT_EVENT"), 0u);
    EXPECT_EQ(stage->buttonsOn, 1);
}

TEST_F(FlyingSackTest, SackWaitsWhileFreeSpinsRun) {
    prepareSpin(10.0, 100.0, false);
    stage->m_bFlyingSackDue = true;
    stage->m_bRemainFreeSpinLayerShown = true;
    g_nSpinCount = 4;
    stage->dispFlyingSackLayer();
    EXPECT_EQ(stage->m_pFlyingSack, nullptr);
    EXPECT_TRUE(stage->m_bFlyingSackDue);
    EXPECT_FALSE(stage->isFlyingSackDisplayed());
    EXPECT_EQ(g_nSpinsCountOnFlyingSack, 0);
    EXPECT_EQ(stage->buttonsOff, 0);

    stage->m_bRemainFreeSpinLayerShown = false;
    stage->dispFlyingSackLayer();
    EXPECT_NE(stage->m_pFlyingSack, nullptr);
    EXPECT_EQ(g_nSpinsCountOnFlyingSack, 4);
}

TEST_F(FlyingSackTest, DiamondPaysAndLeavesTheButtonsAlone) {
    struct Case {
        bool gem;
        int minWin, maxWin, multiplier;
        uint32_t draw;
        double prize;
    };
    // Bet 3, total bet 50, external multiplier 1.5: a diamond's factor runs from min to max inclusive.
    const Case cases[] = {
        {false, 2, 4, 0, 0, 150.0},  // 2 x 50 x 1.5
        {false, 2, 4, 0, 2, 300.0},  // 4 x 50 x 1.5
        {false, 2, 4, 0, 3, 150.0},  // 3 mod 3 = 0: back to min
        {false, 5, 1, 0, 7, 375.0},  // a range that is upside down pays its min
        {true, 0, 0, 4, 0, 18.0},    // gem: 4 x bet 3 x 1.5
    };
    stage->setExternalWinMultiplier(1.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        prepareSpin(3.0, 50.0, true);
        stage->setParam(FP_FLYING_DIAMOND_MIN_WIN, c.minWin);
        stage->setParam(FP_FLYING_DIAMOND_MAX_WIN, c.maxWin);
        stage->setParam(FP_FLYING_GEM_MULTIPLIER, c.multiplier);
        RandomSource::setScriptedSequence({c.draw});
        stage->m_bFlyingDiamondDue = true;
        stage->m_bFlyingGem = c.gem;
        stage->dispFlyingDiamondLayer();
        FlyingDiamond* diamond = stage->m_pFlyingDiamond;
        ASSERT_NE(diamond, nullptr);
        EXPECT_DOUBLE_EQ(diamond->getPotentialWin(), c.prize);

        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        tap(diamond->getItemWorldPosition());
        if (c.gem) {
            EXPECT_EQ(g_rMyGems, gems + static_cast<int64_t>(c.prize));
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
        } else {
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance + c.prize);
            EXPECT_EQ(g_rMyGems, gems);
        }
        advanceSeconds(1.0);
        EXPECT_EQ(stage->m_pFlyingDiamond, nullptr);
        EXPECT_FALSE(stage->m_bFlyingDiamondDue);
        EXPECT_FALSE(stage->m_bFlyingGem);
        EXPECT_FALSE(stage->isFlyingDiamondDisplayed());
    }
    EXPECT_EQ(postCount("BASESTAGE_FLYING_DIAMOND_COLLECT_EVENT"), 5u);
    EXPECT_EQ(stage->buttonsOff, 0);
    EXPECT_EQ(stage->buttonsOn, 0);
}

// Above 2^24 a float has no room for every whole coin: 50331651 would have become 50331652, 16777217 gems
// 16777216.
TEST_F(FlyingSackTest, PrizesBeyondAFloatArePaidToTheCoin) {
    struct Case {
        const char* name;
        bool diamond;
        bool gem;
        double bet, totalBet;
        double prize;
    };
    const Case cases[] = {
        {"coin sack", false, false, 1.0, 50331651.0, 50331651.0},
        {"gem sack", false, true, 16777217.0, 1.0, 16777217.0},
        {"coin diamond", true, false, 1.0, 50331651.0, 50331651.0},
        {"gem", true, true, 16777217.0, 1.0, 16777217.0},
    };
    stage->setParam(FP_FLYING_SACK_MIN_WIN, 1);
    stage->setParam(FP_FLYING_SACK_MAX_WIN, 1);
    stage->setParam(FP_FLYING_GEM_SACK_MULTIPLIER, 1);
    stage->setParam(FP_FLYING_DIAMOND_MIN_WIN, 1);
    stage->setParam(FP_FLYING_DIAMOND_MAX_WIN, 1);
    stage->setParam(FP_FLYING_GEM_MULTIPLIER, 1);
    stage->setExternalWinMultiplier(1.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareSpin(c.bet, c.totalBet, true);
        FlyingPrizeLayer* item = nullptr;
        if (c.diamond) {
            stage->m_bFlyingDiamondDue = true;
            stage->m_bFlyingGem = c.gem;
            stage->dispFlyingDiamondLayer();
            item = stage->m_pFlyingDiamond;
        } else {
            stage->m_bFlyingSackDue = true;
            stage->m_bFlyingGemSack = c.gem;
            stage->dispFlyingSackLayer();
            item = stage->m_pFlyingSack;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getPotentialWin(), c.prize);
        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        tap(item->getItemWorldPosition());
        if (c.gem) {
            EXPECT_EQ(g_rMyGems, gems + static_cast<int64_t>(c.prize));
            EXPECT_EQ(AppSettings::getGems(), g_rMyGems);
        } else {
            EXPECT_EQ(g_rMyBalance, balance + c.prize);
            EXPECT_EQ(AppSettings::getBalance(), g_rMyBalance);
            EXPECT_EQ(stage->getLastWin(), c.prize) << "the win meter";
        }
        advanceSeconds(2.0);
        ASSERT_EQ(c.diamond ? static_cast<FlyingPrizeLayer*>(stage->m_pFlyingDiamond)
                            : static_cast<FlyingPrizeLayer*>(stage->m_pFlyingSack),
                  nullptr);
    }
}

}  // namespace
