// The bonus hand-off: the chooser, the game the picked kind opens, the bonus win priced by the bonus symbols
// and the line bet and paid when the popup closes, its "BONUS_RESULT" report, the score cap, the skip, and
// the free spins of the same spin that wait for the bonus.

#include <string>

#include "bonus/common/Bonus.h"
#include "bonus/common/BonusSelectLayer.h"
#include "bonus/common/BonusWinLayer.h"
#include "bonus/common/MatchBonus.h"
#include "data/AppSettings.h"
#include "data/OwedPrizes.h"
#include "stage/FreeSpinWonLayer.h"
#include "stage/HandOffStage.h"

namespace {

using stagetest::HandOffStage;
using stagetest::HandOffTest;

// Plays on the stage that HandOffTest supplies. The tests drive the layers by calling them
// directly, so a bonus can be run from chooser to payout without a real spin.
class BonusHandOffTest : public HandOffTest {
protected:
    // Plays a bonus of `kind` won with `symbols` bonus symbols to its score; the win popup is then up.
    BonusWinLayer* playBonus(int kind, int symbols, double score, bool uncapped = false) {
        // Sets the state a finished spin would leave. dispBonusBoxedLayer() then uses up the
        // pending flag and raises the displayed one, which the two checks below confirm. They are
        // EXPECTs because a gtest ASSERT returns without a value, which a function returning a
        // pointer can't do; the null returns let the caller ASSERT instead.
        stage->m_bBonusPending = true;
        stage->m_nBonusCount = symbols;
        stage->dispBonusBoxedLayer();
        auto* chooser = dynamic_cast<BonusSelectLayer*>(stage->getBonusChooser());
        if (!chooser) return nullptr;
        EXPECT_TRUE(stage->isBonusDisplayed());
        EXPECT_FALSE(stage->isBonusPending());
        chooser->selectBonus(kind);
        auto* game = dynamic_cast<Bonus*>(stage->getBonusGame(kind));
        if (!game) return nullptr;
        EXPECT_EQ(game->getParent(), stage);
        // Closing the game puts up the win popup within this call, so no time has to be advanced
        // before it is fetched. The popup is returned still open, and the caller must close it to
        // have the win paid.
        game->onClose(score, uncapped);
        return dynamic_cast<BonusWinLayer*>(stage->getBonusWinLayer());
    }
};

// One row of the pricing table. `shown` is the amount on the popup and can keep a fraction, while
// the two paid fields are the changes expected in each balance, so a row in one currency also
// proves that the other is untouched.
struct WinCase {
    const char* name;
    int currency;
    int kind;
    int symbols;
    double score;
    double bet;
    float multiplier;
    double shown;
    double paidCoins;
    long long paidBlackDiamonds;
};

TEST_F(BonusHandOffTest, WinIsPricedShownReportedAndPaidOnClose) {
    // The win is score x bet x multiplier x a symbol factor: 1 for three symbols, 2 for four, 3
    // for five or more. Four symbols give 50 x 1000 x 2 = 100000, and the external multiplier row
    // gives 10 x 100 x 2 = 2000. Kind 24 skips the pricing, so its score of 50 is the win despite
    // the bet of 1000.
    const WinCase cases[] = {
        {"three symbols", 0, 0, 3, 50, 1000, 1.f, 50000, 50000, 0},
        {"four symbols", 0, 3, 4, 50, 1000, 1.f, 100000, 100000, 0},
        {"five symbols", 0, 6, 5, 50, 1000, 1.f, 150000, 150000, 0},
        {"six symbols pay as five", 0, 9, 6, 50, 1000, 1.f, 150000, 150000, 0},
        {"royal jackpot bonus: the score is the win", 0, 24, 5, 50, 1000, 1.f, 50, 50, 0},
        {"external multiplier", 0, 14, 3, 10, 100, 2.f, 2000, 2000, 0},
        {"black diamonds pay whole ones", 2, 2, 3, 12.7, 1, 1.f, 12.7, 0, 12},
    };
    // The win is owed from the game's close that shows it: the app stopped with the popup up pays it at the
    // next launch, and the popup's OK afterwards pays nothing a second time.
    for (const WinCase& c : cases) {
        for (bool stopped : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (stopped ? ", the app stopped before the OK" : ""));
            stage->m_eBetCurrencyType = c.currency;
            stage->m_dBet = c.bet;
            stage->setExternalWinMultiplier(c.multiplier);
            // Read again on each pass, because the passes share one stage and wallet and the
            // earlier ones have already paid into it.
            const double coins = g_rMyBalance;
            const long long diamonds = g_rMyBlackDiamonds;
            BonusWinLayer* popup = playBonus(c.kind, c.symbols, c.score);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->getBonusType(), c.kind);
            EXPECT_DOUBLE_EQ(popup->getShownWin(), c.shown);
            EXPECT_DOUBLE_EQ(g_rMyBalance, coins) << "nothing is paid before the popup closes";
            // Passes both when the stage has let go of the game and when it still holds it
            // detached; what matters is that the game is no longer on screen.
            EXPECT_EQ(stage->getBonusGame(c.kind) ? stage->getBonusGame(c.kind)->getParent() : nullptr, nullptr);
            if (stopped) {
                qxtest::relaunchAfterAStop();
                EXPECT_DOUBLE_EQ(g_rMyBalance, coins + c.paidCoins);
                EXPECT_EQ(static_cast<long long>(g_rMyBlackDiamonds), diamonds + c.paidBlackDiamonds);
                EXPECT_TRUE(OwedPrizes::owed().empty());
            }

            // The second call stands for a repeated OK. The totals below must still show a single
            // payment, or none beyond the relaunch's when the app was stopped.
            popup->onClose();
            popup->onClose();
            EXPECT_DOUBLE_EQ(g_rMyBalance, coins + c.paidCoins);
            EXPECT_EQ(static_cast<long long>(g_rMyBlackDiamonds), diamonds + c.paidBlackDiamonds);
            EXPECT_TRUE(stage->isBonusDisplayed()) << "until the short delay ends";
            // Besides proving that the flag clears, this wait lets the next pass open its chooser
            // with no bonus still displayed.
            advanceSeconds(0.1);
            EXPECT_FALSE(stage->isBonusDisplayed());
            qxtest::expectWalletStored();
        }
    }
    stage->setExternalWinMultiplier(1.f);
}

TEST_F(BonusHandOffTest, ASpinWithThreeBonusSymbolsOpensTheChooser) {
    // The three B symbols lie on the first, third and fifth columns, one in each row, which gives
    // the bonus count of 3 checked below.
    stage->forceGrid("B0123|45B67|8901B");
    stage->onSpin();
    ASSERT_TRUE(advanceUntil([&] { return stage->getBonusChooser() != nullptr; }, 60.0));
    EXPECT_EQ(stage->getBonusCount(), 3);
    EXPECT_FALSE(stage->isSpinEndNotified()) << "the spin ends after the bonus";
    auto* chooser = dynamic_cast<BonusSelectLayer*>(stage->getBonusChooser());
    ASSERT_NE(chooser, nullptr);
    chooser->selectBonus(2);
    auto* game = dynamic_cast<Bonus*>(stage->getBonusGame(2));
    ASSERT_NE(game, nullptr);
    game->onClose(7);
    auto* popup = dynamic_cast<BonusWinLayer*>(stage->getBonusWinLayer());
    ASSERT_NE(popup, nullptr);
    // This test sets no bet, so the expected win is taken from the stage's own line bet. Three
    // symbols carry a factor of 1, and a score of 7 is far below the cap.
    const double win = 7 * stage->getLineBetInCurrentCurrency();
    EXPECT_DOUBLE_EQ(popup->getShownWin(), win);
    // Read only now, so that whatever the spin itself took or paid stays out of the difference.
    const double coins = g_rMyBalance;
    popup->onClose();
    EXPECT_DOUBLE_EQ(g_rMyBalance, coins + win);
    ASSERT_TRUE(advanceUntil([&] { return stage->isSpinEndNotified() && stage->isContinueProcess(); }, 30.0));
}

// The win is reported after pricing, 50 x 1000 x 2 = 100000, but the score as the game gave it,
// 50.
TEST_F(BonusHandOffTest, ReportCarriesTheWinAsWholeNumbers) {
    stage->m_dBet = 1000;
    ASSERT_NE(playBonus(3, 4, 50), nullptr);
    EXPECT_TRUE(logged("\"bonusWin\":100000"));
    EXPECT_TRUE(logged("\"bonusSymbols\":4"));
    EXPECT_TRUE(logged("\"bonusScore\":50"));
    EXPECT_TRUE(logged("\"bonusName\":\"BONUS_VAULT\""));
    EXPECT_TRUE(logged("\"winSource\":\"BASESTAGE_WIN_SOURCE\""));
}

TEST_F(BonusHandOffTest, ScoreIsCappedUnlessTheGameClosesUncapped) {
    // With a bet of 1 and three symbols the shown win equals the score that was counted, so the
    // cap of 8000 can be read straight from the popup.
    stage->m_dBet = 1;
    BonusWinLayer* popup = playBonus(0, 3, 9000);
    ASSERT_NE(popup, nullptr);
    EXPECT_DOUBLE_EQ(popup->getShownWin(), 8000);
    popup->onClose();
    // The first bonus has to finish its closing delay before a second one is opened on the same
    // stage.
    advanceSeconds(0.1);
    popup = playBonus(0, 3, 9000, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_DOUBLE_EQ(popup->getShownWin(), 9000);
}

TEST_F(BonusHandOffTest, ZeroScorePaysNothingAndAskForNoOffer) {
    stage->m_dBet = 1000;
    const double coins = g_rMyBalance;
    BonusWinLayer* popup = playBonus(1, 3, 0);
    ASSERT_NE(popup, nullptr);
    popup->onClose();
    EXPECT_DOUBLE_EQ(g_rMyBalance, coins);
    // No time is advanced before this check: unlike a paid win, a zero win doesn't wait for the
    // delay.
    EXPECT_FALSE(stage->isBonusDisplayed()) << "cleared at once";
    EXPECT_EQ(postCount("BASESTAGE_BONUS_END"), 1u);
}

TEST_F(BonusHandOffTest, SecondChooserIsRefused) {
    stage->m_bBonusPending = true;
    stage->dispBonusBoxedLayer();
    qx::Node* first = stage->getBonusChooser();
    ASSERT_NE(first, nullptr);
    // The first call has already used up the pending flag, so this one asks for a chooser while
    // one is open. The same node must remain.
    stage->dispBonusBoxedLayer();
    EXPECT_EQ(stage->getBonusChooser(), first);
    EXPECT_EQ(postCount("BASESTAGE_BONUS_START"), 2u) << "the start is still announced";
}

TEST_F(BonusHandOffTest, MachineSpecificBonusOpensTheMachinesGame) {
    for (const char* theme : {"flowers", "bluestreef"}) {
        SCOPED_TRACE(theme);
        stage->m_sThemeTag = theme;
        // Opens the game directly, without the chooser. Both themes must give a MatchBonus for the
        // same kind.
        stage->startBonus(15);
        EXPECT_NE(dynamic_cast<MatchBonus*>(stage->getBonusGame(15)), nullptr);
        EXPECT_FALSE(stage->getBonusReportName(15).empty());
        auto* game = dynamic_cast<Bonus*>(stage->getBonusGame(15));
        ASSERT_NE(game, nullptr);
        // A zero score ends without the delay, so the next theme can start as soon as the popup is
        // closed.
        game->onClose(0);
        if (auto* popup = dynamic_cast<BonusWinLayer*>(stage->getBonusWinLayer())) popup->onClose();
    }
}

TEST_F(BonusHandOffTest, KindWithoutAGameEndsAsAZeroScore) {
    stage->m_sThemeTag = "casino";
    // No game is closed here: startBonus() itself must lead to the popup, so that a kind with
    // nothing to open can't leave the stage waiting.
    stage->startBonus(17);
    auto* popup = dynamic_cast<BonusWinLayer*>(stage->getBonusWinLayer());
    ASSERT_NE(popup, nullptr);
    EXPECT_DOUBLE_EQ(popup->getShownWin(), 0);
    popup->onClose();
    EXPECT_FALSE(stage->isBonusDisplayed());
}

TEST_F(BonusHandOffTest, AGameTakenAwayIsNoLongerTheOpenGame) {
    struct Case {
        const char* name;
        const char* theme;
        int kind;
    };
    const Case cases[] = {
        {"a shared kind", "casino", 2},
        {"catch the dwarf, held by an extra reference", "casino", 12},
        {"the machine's own game", "ladybug", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->m_sThemeTag = c.theme;
        stage->m_nBonusCount = 3;
        stage->startBonus(c.kind);
        auto* game = dynamic_cast<Bonus*>(stage->getBonusGame(c.kind));
        ASSERT_NE(game, nullptr);
        game->onClose(5);
        // The lookup must give null as soon as the game closes, even where something else still
        // holds a reference to it.
        EXPECT_EQ(stage->getBonusGame(c.kind), nullptr);
        auto* popup = dynamic_cast<BonusWinLayer*>(stage->getBonusWinLayer());
        ASSERT_NE(popup, nullptr);
        popup->onClose();
        // A second take-away (the skip with no game open) finds no game to read.
        stage->removeBonusLayer(0.0);
        EXPECT_EQ(stage->getBonusGame(c.kind), nullptr);
        // The repeated removal may put up another popup. It is closed here, and the delay run out,
        // so that the next case starts with no bonus displayed.
        if (auto* again = dynamic_cast<BonusWinLayer*>(stage->getBonusWinLayer())) again->onClose();
        advanceSeconds(0.1);
    }
}

#ifdef QX_DEBUG_TOOLS
// Built only with the debug tools. The skip is priced like a normal close: 200 x 10 with three
// symbols is 2000, paid when the popup closes.
TEST_F(BonusHandOffTest, DebugSkipPaysAsAScoreOf200) {
    stage->m_dBet = 10;
    stage->m_nBonusCount = 3;
    stage->m_bBonusPending = true;
    stage->dispBonusBoxedLayer();
    auto* chooser = dynamic_cast<BonusSelectLayer*>(stage->getBonusChooser());
    ASSERT_NE(chooser, nullptr);
    chooser->selectBonus(0);
    const double coins = g_rMyBalance;
    stage->debugBlock();
    EXPECT_EQ(postCount("BASESTAGE_SKIP_BONUS_CLICKED"), 1u);
    auto* popup = dynamic_cast<BonusWinLayer*>(stage->getBonusWinLayer());
    ASSERT_NE(popup, nullptr);
    EXPECT_DOUBLE_EQ(popup->getShownWin(), 2000);
    popup->onClose();
    EXPECT_DOUBLE_EQ(g_rMyBalance, coins + 2000);
}
#endif

TEST_F(BonusHandOffTest, FreeSpinsOfTheSameSpinStartAfterTheBonusDelay) {
    evaluate("S0123|45S67|8901S");
    stage->m_bWillDispFreeSpinsWon = true;
    stage->m_bBonusPending = true;
    stage->m_dBet = 100;
    // This grid has neither S nor B, so spins that follow bring no further free spins or bonus to
    // upset the counts below.
    stage->forceGrid("01234|56789|01234");
    stage->dispFreeSpinWonLayer(3);
    auto* freeSpins = dynamic_cast<FreeSpinWonLayer*>(stage->returnFreeSpinWonLayer());
    ASSERT_NE(freeSpins, nullptr);
    // Closing this layer would normally start the free spins; with the bonus pending, the start is
    // held back until the bonus has ended.
    freeSpins->close();
    EXPECT_EQ(stage->freeWonSpinsStarted, 0) << "the bonus is pending";

    BonusWinLayer* popup = playBonus(0, 3, 5);
    ASSERT_NE(popup, nullptr);
    popup->onClose();
    EXPECT_EQ(stage->freeWonSpinsStarted, 0) << "not before the delay";
    // The end of the bonus delay is what releases the held free spins, exactly once.
    advanceSeconds(0.1);
    EXPECT_EQ(stage->freeWonSpinsStarted, 1);
    EXPECT_TRUE(stage->isFreeSpinMode());
    EXPECT_EQ(postCount("BASESTAGE_ON_BONUS_WIN_LAYER_REMOVE"), 1u);
}

}  // namespace
