// A stop of the app anywhere in the scratch-off flow: a card is paid in the commit that lets its kept record go
// (a relaunch never reopens a paid card), a fifth card's award stays due until its result (a start shows it
// again), and the result ends it in its own commit (coins or gems paid once, a free card kept to be reopened).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "casino_games/ScratchOffFlowFixture.h"
#include "data/OwedPrizes.h"
#include "data/Wallet.h"

namespace {

class ScratchOffStopTest : public scratchofftest::ScratchOffFlowTest {
protected:
    void TearDown() override {
        Wallet::setChangeListener(nullptr);
        ScratchOffFlowTest::TearDown();
    }
    // The app stops and launches again; the next offer opens the flow on a new manager.
    void stopAndStartAgain() {
        Manager::purgeSharedScratchOffManager();
        scene->removeAllChildren();
        qxtest::relaunchAfterAStop();
        start(offer("sc-9"));
    }
    // A fifth card bought and won, up to its award screen.
    void winTheFifthCard() {
        AppSettings::setNumberOfCardsScratched(4);
        buyAndWin(offer());
        manager()->removeWinScreenAndDisplayScratchAgainScreen();
        advanceSeconds(2.1);
        ASSERT_TRUE(manager()->isShowing5thAward());
    }
};

// The prize, the card's release and its count land in one commit: what the store holds when the wallet
// changes is what a stop right after the payment would leave.
TEST_F(ScratchOffStopTest, ACardIsPaidInTheCommitThatLetsItGoAndIsNeverReopenedAfterIt) {
    struct AtThePayment {
        int credits = 0;
        bool kept = true;
        int scratched = -1;
    } atPayment;
    Wallet::setChangeListener([&atPayment, this](const Wallet::Change& change) {
        if (change.loaded || change.amount <= 0.0) return;
        ++atPayment.credits;
        atPayment.kept = kept();
        atPayment.scratched = AppSettings::getNumberOfCardsScratched();
    });
    AppSettings::setNumberOfCardsScratched(0);
    const double before = g_rMyBalance;
    buyAndWin(offer());
    Wallet::setChangeListener(nullptr);
    const double prize = manager()->getWonPrize();
    ASSERT_GT(prize, 0.0);
    EXPECT_EQ(atPayment.credits, 1);
    EXPECT_FALSE(atPayment.kept) << "a stop after the payment would reopen the card and pay it again";
    EXPECT_EQ(atPayment.scratched, 1);

    stopAndStartAgain();
    EXPECT_TRUE(manager()->isShowingIntroduction()) << "the paid card is not reopened";
    EXPECT_NEAR(g_rMyBalance - before, prize, 1e-6) << "paid once";
    EXPECT_EQ(AppSettings::getNumberOfCardsScratched(), 1);
    EXPECT_TRUE(OwedPrizes::owed().empty());
    qxtest::expectWalletStored();
}

// The award is due from the fifth card's win: a stop on the win screen, on the award screen or with the award
// card shown leaves it to the next start, which shows it on the fifth card's own terms.
TEST_F(ScratchOffStopTest, AFifthCardsAwardStaysDueUntilItsResult) {
    enum class Stop { WinScreen, AwardScreen, AwardCard };
    struct Case {
        const char* name;
        Stop stop;
    };
    for (const Case& c : {Case{"the win screen", Stop::WinScreen}, Case{"the award screen", Stop::AwardScreen},
                          Case{"the award card", Stop::AwardCard}}) {
        SCOPED_TRACE(c.name);
        AppSettings::setNumberOfCardsScratched(4);
        buyAndWin(offer("sc-1"));
        if (c.stop != Stop::WinScreen) {
            manager()->removeWinScreenAndDisplayScratchAgainScreen();
            advanceSeconds(2.1);
            ASSERT_TRUE(manager()->isShowing5thAward());
        }
        if (c.stop == Stop::AwardCard) {
            manager()->remove5thScratchAwardScreenAndDisplayAwardScratchCard();
            ASSERT_NE(manager()->getAwardCard(), nullptr);
        }
        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        stopAndStartAgain();
        EXPECT_TRUE(manager()->isShowing5thAward()) << "the award is shown again";
        EXPECT_EQ(manager()->getPromoId(), "sc-1") << "on the terms of the card that earned it";
        EXPECT_EQ(AppSettings::getNumberOfCardsScratched(), 5);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
        EXPECT_EQ(g_rMyGems, gems);

        manager()->remove5thScratchAwardScreenAndDisplayAwardScratchCard();
        manager()->displayAwardYouWonScreenForSymbol(Manager::kAwardCoins);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 5000.0);
        EXPECT_FALSE(Manager::isAwardDue());
        Manager::purgeSharedScratchOffManager();
        scene->removeAllChildren();
    }
}

// The award's result is its last commit: coins or gems paid with the award's end, or the free card kept with
// it. A stop after it neither pays the award again nor loses the free card, which the next start reopens.
TEST_F(ScratchOffStopTest, TheAwardsResultEndsItOnceAndKeepsAFreeCard) {
    struct Case {
        const char* symbol;
        double coins;
        int64_t gems;
        bool freeCard;
    };
    for (const Case& c : {Case{Manager::kAwardCoins, 5000.0, 0, false}, Case{Manager::kAwardGems, 0.0, 7, false},
                          Case{Manager::kAwardCard, 0.0, 0, true}}) {
        SCOPED_TRACE(c.symbol);
        Manager::clearKeptOffer();
        winTheFifthCard();
        manager()->remove5thScratchAwardScreenAndDisplayAwardScratchCard();
        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        manager()->displayAwardYouWonScreenForSymbol(c.symbol);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + c.coins);
        EXPECT_EQ(g_rMyGems, gems + c.gems);
        EXPECT_EQ(kept(), c.freeCard);

        stopAndStartAgain();
        EXPECT_FALSE(manager()->isShowing5thAward()) << "the award was given";
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + c.coins) << "paid once";
        EXPECT_EQ(g_rMyGems, gems + c.gems);
        if (!c.freeCard) {
            EXPECT_TRUE(manager()->isShowingIntroduction());
        } else {
            EXPECT_TRUE(manager()->isShowingPreScratch()) << "the free card is back";
            EXPECT_EQ(manager()->getPromoId(), "sc-1");
            scratchToWin();
            EXPECT_FALSE(kept());
            EXPECT_EQ(AppSettings::getNumberOfCardsScratched(), 6) << "the free card counts at its win";
        }
        // A result replayed once the award is given gives nothing.
        const double after = g_rMyBalance;
        const int64_t gemsAfter = g_rMyGems;
        manager()->displayAwardYouWonScreenForSymbol(c.symbol);
        EXPECT_DOUBLE_EQ(g_rMyBalance, after);
        EXPECT_EQ(g_rMyGems, gemsAfter);
        EXPECT_TRUE(logged("no award is due"));
        Manager::purgeSharedScratchOffManager();
        scene->removeAllChildren();
    }
}

}  // namespace
