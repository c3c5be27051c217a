// The stage's wallet helpers are thin calls of the wallet's put steps: the global and the store agree
// afterwards and the log names the source, the bet of a paid spin included.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "stage/StageFixture.h"

namespace {

class StageWalletTest : public stagetest::StageFixture {
protected:
    // The fixture's wallet again, in the store too.
    void resetWallet() {
        Wallet::putBalance(kBalance, "test");
        Wallet::putGems(50, "test");
        Wallet::putBlackDiamonds(100, "test");
    }
};

TEST_F(StageWalletTest, HelpersReachTheStepWithTheirSource) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    struct Case {
        const char* name;
        std::function<void()> change;
        double balance;
        int64_t gems;
        int64_t blackDiamonds;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"coin win", [stage] { stage->addToBalanceAndSave(500.0, "Test win"); }, 100500.0, 50, 100,
         "Wallet::putBalance - +500.00 coins from Test win, balance 100500.00"},
        {"coin charge, default source", [stage] { stage->addToBalanceAndSave(-200000.0); }, 0.0, 50, 100,
         "Wallet::putBalance - -100000.00 coins from BaseStage::addToBalanceAndSave, balance 0.00"},
        {"a NaN win is refused", [stage] { stage->addToBalanceAndSave(std::nan(""), "Test nan"); }, 100000.0, 50, 100,
         "Wallet::putBalance - refused a non-finite balance from Test nan"},
        {"gem charge below zero", [stage] { stage->addToGemsAndSave(-60, "Test gems"); }, 100000.0, 0, 100,
         "Wallet::putGems - -50 gems from Test gems, gems 0"},
        {"black diamond win", [stage] { stage->addToBlackDiamondsAndSave(7); }, 100000.0, 50, 107,
         "+7 black diamonds from BaseStage::addToBlackDiamondsAndSave, black diamonds 107"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetWallet();
        c.change();
        EXPECT_DOUBLE_EQ(g_rMyBalance, c.balance);
        EXPECT_EQ(g_rMyGems, c.gems);
        EXPECT_EQ(g_rMyBlackDiamonds, c.blackDiamonds);
        EXPECT_DOUBLE_EQ(AppSettings::getBalance(), g_rMyBalance);
        EXPECT_EQ(AppSettings::getGems(), g_rMyGems);
        EXPECT_EQ(AppSettings::getBlackDiamonds(), g_rMyBlackDiamonds);
        EXPECT_TRUE(logged(c.line));
    }
}

TEST_F(StageWalletTest, PaidSpinChargesOnceWithTheBetAsSource) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    const double total = stage->getTotalBet();
    stage->onSpinPressed();
    stage->onSpinPressed();  // a second press while the reels run charges nothing
    EXPECT_DOUBLE_EQ(g_rMyBalance, 100000.0 - total);
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), g_rMyBalance);
    EXPECT_EQ(logCount("coins from BaseStage::processSpin bet"), 1u);
}

// A bonus win is paid by the first removal of its popup only, however often the removal comes.
TEST_F(StageWalletTest, BonusWinIsPaidOnceWhenItsPopupIsRemovedTwice) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    const double win = stage->getBonusWinForScore(40.0);
    ASSERT_GT(win, 0.0);
    stage->dispBonusWinLayer(40.0);
    stage->removeBonusWinLayer();
    stage->removeBonusWinLayer();
    EXPECT_DOUBLE_EQ(g_rMyBalance, 100000.0 + win);
    EXPECT_EQ(logCount("black diamonds from BaseStage::removeBonusWinLayer bonus win"), 1u);
    EXPECT_EQ(postCount("BASESTAGE_BONUS_END"), 1u) << "the bonus ends once for its observers too";
    // The next bonus is paid again, once.
    stage->dispBonusWinLayer(40.0);
    stage->removeBonusWinLayer();
    stage->removeBonusWinLayer();
    EXPECT_DOUBLE_EQ(g_rMyBalance, 100000.0 + 2 * win);
    EXPECT_EQ(postCount("BASESTAGE_BONUS_END"), 2u);
}

}  // namespace
