// A stop of the app anywhere in the scratch-off flow: a card asked for is no card until its purchase completes
// (a stop while the store's sheet is up leaves nothing to open; the completion, or the store delivering the
// purchase after the relaunch, makes it playable), a card is paid in the commit that lets its kept record go
// (a relaunch never reopens a paid card), a fifth card's award stays due until its result (a start shows it
// again), and the result ends it in its own commit (coins or gems paid once, a free card kept to be reopened).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "casino_games/ScratchOffFlowFixture.h"
#include "data/OwedPrizes.h"
#include "data/PurchaseLedger.h"
#include "data/Wallet.h"
#include "net/TaskManager.h"
#include "store/PurchaseResult.h"
#include "store/promotions/PromotionsManager.h"
#include "support/WorkerWait.h"

namespace {

class ScratchOffStopTest : public scratchofftest::ScratchOffFlowTest {
protected:
    void TearDown() override {
        Wallet::setChangeListener(nullptr);
        ScratchOffFlowTest::TearDown();
    }
    // The app stops and launches again: its screens and the offer it had handed to the store go.
    void stop() {
        Manager::purgeSharedScratchOffManager();
        scene->removeAllChildren();
        app()->setCurrentScratchOffCardPromo(nullptr, std::string(), std::string());
        qxtest::relaunchAfterAStop();
    }
    // The next offer opens the flow on a new manager.
    void stopAndStartAgain() {
        stop();
        start(offer("sc-9"));
    }
    // The billing delivers a purchase of the card's product, as it does when the purchase completes and again
    // at a launch while it is not settled. It is settled in a later frame and its completion notice shown in one
    // after that, but the replies of the requests the flow and the settlement send (the purchase's report among
    // them) join the same one-task-a-frame queue whenever their workers get to them, ahead of either or not: the
    // frames go on until every task, the settlement and what it handed over included, has run.
    void deliverPurchase(const std::string& receipt) {
        TaskManager::getTaskManager();
        PurchaseResult::Call call;
        call.data = receipt;
        call.signature = "sig-" + receipt;
        call.itemId = scratchofftest::kProduct;
        call.saleType = Manager::kSaleType;
        call.placement = "lobby";
        PurchaseResult::deliver(call);
        ASSERT_TRUE(qxtest::drainTasks([this] { advance(); })) << "the purchase's settlement never ended";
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

// The purchase buys the right to scratch: a card asked for while the game stops with the store's sheet up (no
// completion, no cancel) is no card at the next start, which drops it; a card an older version kept as
// bought from its ask on stays bought.
TEST_F(ScratchOffStopTest, ACardAskedForAndNeverPaidIsDroppedAtTheNextStartAndGivesNothing) {
    AppSettings::setNumberOfCardsScratched(0);
    const double balance = g_rMyBalance;
    const int64_t gems = g_rMyGems;
    start(offer("sc-1"));
    buy();
    ASSERT_TRUE(manager()->isPurchasePending());
    stopAndStartAgain();
    EXPECT_TRUE(manager()->isShowingIntroduction()) << "no card was bought";
    EXPECT_FALSE(manager()->isShowingPreScratch());
    EXPECT_EQ(manager()->getPromoId(), "sc-9");
    EXPECT_FALSE(asked()) << "the stale ask is dropped";
    EXPECT_FALSE(kept());
    EXPECT_TRUE(logged("the card asked for of sc-1 was never bought"));
    // Nothing paid, whatever the player does next on the new offer's screens.
    manager()->removeIntroductionScreenAndExit();
    advanceSeconds(20.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    EXPECT_EQ(g_rMyGems, gems);
    EXPECT_EQ(AppSettings::getNumberOfCardsScratched(), 0);
    qxtest::expectWalletStored();

    // A card an older version stored at its ask is kept as bought: it is reopened and paid once.
    qx::KeyValueStore::getInstance()->setStringForKey(Manager::kKeptOfferKey, offer("sc-old")->toKeptText());
    ASSERT_TRUE(qx::KeyValueStore::getInstance()->flush());
    stopAndStartAgain();
    EXPECT_TRUE(manager()->isShowingPreScratch()) << "a card kept as bought stays bought";
    EXPECT_EQ(manager()->getPromoId(), "sc-old");
    scratchToWin();
    EXPECT_NEAR(g_rMyBalance - balance, manager()->getWonPrize(), 1e-6);
    EXPECT_FALSE(kept());
}

// Only the purchase's completion makes the card asked for playable: the completion the flow receives, the
// store's settlement while the flow waits (the card bought in the purchase's own commit, so a stop before its
// notice reaches the screen loses nothing), or the store delivering the purchase after a stop; each leaves a
// card that a stop does not lose and that pays once.
TEST_F(ScratchOffStopTest, TheCompletionOrARestoreDeliveringThePurchaseMakesTheCardPlayable) {
    enum class Way { Completion, Settlement, SettlementThenAStop, RestoreAfterAStop };
    struct Case {
        const char* name;
        Way way;
        bool shownAtOnce;
    };
    const Case cases[] = {
        {"the completion", Way::Completion, true},
        {"the store's settlement", Way::Settlement, true},
        {"the store's settlement, a stop before its notice", Way::SettlementThenAStop, false},
        {"a restore after a stop", Way::RestoreAfterAStop, false},
    };
    int receipt = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::setNumberOfCardsScratched(0);
        start(offer("sc-1"));
        buy();
        ASSERT_TRUE(asked());
        switch (c.way) {
            case Way::Completion:
                complete("sc-1");
                break;
            case Way::Settlement:
                deliverPurchase("scratch-" + std::to_string(++receipt));
                break;
            case Way::SettlementThenAStop: {
                const std::string identity =
                    PurchaseLedger::identityOf("googleplay", "scratch-" + std::to_string(++receipt));
                ASSERT_TRUE(PromotionsManager::getPromotionsManager()->resultOfPurchaseOperation(
                    scratchofftest::kProduct, "balance=", Manager::kSaleType, 0, 0, 0, identity));
                stop();
                break;
            }
            case Way::RestoreAfterAStop:
                stop();
                ASSERT_TRUE(asked()) << "the stop leaves the card asked for";
                deliverPurchase("scratch-" + std::to_string(++receipt));
                break;
        }
        EXPECT_TRUE(kept()) << "bought";
        EXPECT_FALSE(asked());
        EXPECT_EQ(manager()->isShowingPreScratch(), c.shownAtOnce);

        // A stop now loses nothing: the next start reopens the card, which pays once.
        const double before = g_rMyBalance;
        stopAndStartAgain();
        EXPECT_TRUE(manager()->isShowingPreScratch()) << "the bought card is reopened";
        EXPECT_EQ(manager()->getPromoId(), "sc-1");
        scratchToWin();
        const double prize = manager()->getWonPrize();
        EXPECT_GT(prize, 0.0);
        EXPECT_NEAR(g_rMyBalance - before, prize, 1e-6);
        stopAndStartAgain();
        EXPECT_TRUE(manager()->isShowingIntroduction()) << "paid: not reopened";
        EXPECT_NEAR(g_rMyBalance - before, prize, 1e-6) << "paid once";
        EXPECT_EQ(AppSettings::getNumberOfCardsScratched(), 1);
        qxtest::expectWalletStored();
        if (c.way != Way::Completion) {
            // The billing delivering the same purchase again buys nothing more.
            stop();
            deliverPurchase("scratch-" + std::to_string(receipt));
            EXPECT_FALSE(kept());
        }
        Manager::purgeSharedScratchOffManager();
        scene->removeAllChildren();
    }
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
