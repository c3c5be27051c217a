// A won bonus played by touch from the spin to the next spin: the chooser's chests, icon cycle and stop
// button, the game's end (the shared form's tap or its collect by itself, or the close of a game with its
// own play), the bonus win popup's OK, the payment by the bonus symbols and the line bet, paid once, and the
// machine idle and spinnable again; with auto spin on, the automatic spins go on after the bonus.

#include <cmath>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "bonus/common/Bonus.h"
#include "bonus/common/BonusSelectLayer.h"
#include "bonus/common/BonusWinLayer.h"
#include "bonus/common/MatchBonus.h"
#include "menus/MenuItem.h"
#include "stage/HandOffStage.h"
#include "stage/SpinOptionsLayer.h"
#include "tools/RandomSource.h"

namespace {

using stagetest::HandOffTest;

// Plays a won bonus the way a player would, on the stage the fixture provides, with forced grids,
// simulated touches and stepped time in place of chance and waiting. The helpers run in order:
// spinToChooser brings up the chooser, pickClassicChest turns it into an open game, and finishGame
// ends that game and returns its score. The tests then check the win popup against that score,
// along with the balance, the posted events and whether the next spin can start. Two tests skip
// the spin and set the stage's fields directly, and the last suites check the chooser without a
// machine.
class BonusPlayTest : public HandOffTest {
protected:
    // The node's anchor point on the window (its position in its parent's space), not its content centre.
    static qx::Vec2 anchorOf(qx::Node* node) {
        // A missing or detached node gives the window's corner, so a tap meant for it lands there
        // and the checks after the tap report the failure instead of a crash.
        if (!node || !node->getParent()) return qx::Vec2::ZERO;
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    qx::Vec2 windowCentre() const {
        const qx::Size window = qx::Director::getInstance()->getWinSize();
        return qx::Vec2(window.width * 0.5f, window.height * 0.5f);
    }

    // The game's end: one still on the shared form collects on a tap, one with its own play closes through
    // the bonus base with a fixed score, as its own end would. The score handed back.
    double finishGame(Bonus* game) {
        // The score is read before the tap, because the tap ends the game and the pointer must not
        // be relied on afterwards.
        if (game->isSharedPlayRunning()) {
            const double score = game->getSharedPlayScore();
            advanceSeconds(0.2);
            tap(windowCentre());
            return score;
        }
        // Must stay at or above kSharedPlayMinScore and below that plus kSharedPlayScoreRange: the
        // first test holds whichever score comes back to these bounds.
        constexpr double kOwnPlayScore = 25.0;
        // Keeps the game alive until onClose has returned, even if closing takes it off the stage
        // and drops the stage's reference.
        qx::RefPtr<Bonus> keep(game);
        game->onClose(kOwnPlayScore);
        return kOwnPlayScore;
    }

    // A spin on the grid up to the open chooser; with autoSpin the spin goes on automatically.
    BonusSelectLayer* spinToChooser(const std::string& grid, bool autoSpin = false) {
        stage->forceGrid(grid);
        stage->onSpin();
        // Auto spin is switched on after onSpin, so the spin that wins the bonus is started by
        // hand and only the following ones are automatic.
        if (autoSpin) stage->getSpinOptionsLayer()->setAutoSpin(true);
        // Gives up after 60 seconds and returns null, which the callers catch with ASSERT_NE.
        if (!advanceUntil([&] { return stage->getBonusChooser() != nullptr; }, 60.0)) return nullptr;
        advanceSeconds(0.2);  // the chooser has grown to its size
        return dynamic_cast<BonusSelectLayer*>(stage->getBonusChooser());
    }

    // The classic chest by touch, stop after a few icons; the game the chooser hands on is then open.
    Bonus* pickClassicChest(BonusSelectLayer* chooser) {
        tap(anchorOf(chooser->getClassicChestItem()));
        // The checks here are EXPECT, not ASSERT: a googletest ASSERT returns without a value and
        // does not compile in a function that returns a pointer.
        EXPECT_TRUE(chooser->isSelected());
        std::vector<int> shown;
        for (int step = 0; step < 5; ++step) {
            advanceSeconds(BonusSelectLayer::kCycleStep);
            shown.push_back(chooser->getBonusNumber());
        }
        // Only neighbours are compared. A run such as 1, 0, 1, 0, 1 passes, while 1, 1 fails.
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]) << "a fresh icon each step";
        // The icon showing at the moment of the stop, kept to prove that the final kind is drawn
        // after it and is not simply this one.
        const int onShow = chooser->getBonusNumber();
        EXPECT_NE(chooser->getStopButton(), nullptr);
        tap(anchorOf(chooser->getStopButton()));
        EXPECT_TRUE(chooser->isStopped());
        // Long enough for the last draw but shorter than the hand-off pause, so the final kind can
        // be read while the chooser is still on the stage.
        advanceSeconds(0.15);
        const int kind = chooser->getBonusNumber();
        EXPECT_NE(kind, onShow) << "one more draw after stop";
        EXPECT_EQ(stage->getBonusChooser(), chooser) << "handed on only after the pause";
        advanceSeconds(BonusSelectLayer::kHandOffDelay);
        // From here on the chooser has left the stage, so its pointer is not used again; the kind
        // was copied out before the wait.
        EXPECT_EQ(stage->getBonusChooser(), nullptr);
        // Looked up by the kind the chooser settled on. Null if no such game is open or it is not
        // a Bonus, and the callers assert on that.
        auto* game = dynamic_cast<Bonus*>(stage->getBonusGame(kind));
        if (game) {
            EXPECT_EQ(game->getParent(), stage);
        }
        return game;
    }
};

TEST_F(BonusPlayTest, WonBonusIsPlayedPaidOnceAndTheMachineSpinsAgain) {
    stage->m_dBet = 100;
    // Three rows of five symbols, where B is the bonus symbol: two in the first row and one in
    // each of the others make the count of 4 checked below.
    BonusSelectLayer* chooser = spinToChooser("B0B23|45B67|8901B");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(stage->getBonusCount(), 4);
    EXPECT_EQ(chooser->getThemedBonus(), -1) << "casino has no bonus of its own";
    Bonus* game = pickClassicChest(chooser);
    ASSERT_NE(game, nullptr);
    const double score = finishGame(game);
    EXPECT_GE(score, Bonus::kSharedPlayMinScore);
    EXPECT_LT(score, Bonus::kSharedPlayMinScore + Bonus::kSharedPlayScoreRange);
    auto* popup = dynamic_cast<BonusWinLayer*>(stage->getBonusWinLayer());
    ASSERT_NE(popup, nullptr);
    // Three bonus symbols pay the score times the line bet, as the auto spin test expects, and
    // four pay double. A score of 25 at a line bet of 2 would give 100 here.
    const double win = score * stage->getLineBetInCurrentCurrency() * 2;  // four bonus symbols
    EXPECT_DOUBLE_EQ(popup->getShownWin(), win);
    // The closing comma is part of the match, so a logged 500 cannot pass for an expected 50.
    EXPECT_TRUE(logged("\"bonusWin\":" + std::to_string(std::llround(win)) + ","));
    EXPECT_TRUE(logged("\"bonusScore\":" + std::to_string(std::llround(score)) + ","));
    // Read while the popup is still open, so the difference after the tap is what OK itself pays.
    const double coins = g_rMyBalance;
    advanceSeconds(0.2);
    // The popup leaves the stage on OK, but it is closed a second time below and must still exist
    // then.
    qx::RefPtr<BonusWinLayer> keep(popup);
    tap(anchorOf(popup->getOkItem()));
    EXPECT_EQ(stage->getBonusWinLayer(), nullptr);
    EXPECT_DOUBLE_EQ(g_rMyBalance, coins + win);
    // A second close of the same popup must neither pay again nor post another bonus end; the
    // balance and the count of 1 below check both.
    popup->onClose();
    ASSERT_TRUE(advanceUntil([&] { return stage->isSpinEndNotified() && stage->isContinueProcess(); }, 30.0));
    EXPECT_DOUBLE_EQ(g_rMyBalance, coins + win) << "paid once";
    EXPECT_EQ(postCount("BASESTAGE_BONUS_END"), 1u);

    // No B in this grid, so the spin cannot win another bonus and the wait at the end sees a plain
    // spin through.
    stage->forceGrid("01234|56789|01234");
    const size_t started = postCount("BASESTAGE_PROCESS_SPIN_START_EVENT");
    stage->onSpin();
    EXPECT_EQ(postCount("BASESTAGE_PROCESS_SPIN_START_EVENT"), started + 1);
    ASSERT_TRUE(advanceUntil([&] { return stage->isSpinEndNotified() && stage->isContinueProcess(); }, 30.0));
}

TEST_F(BonusPlayTest, WithAutoSpinTheGameCollectsByItselfAndTheSpinsGoOn) {
    SpinOptionsLayer* options = stage->getSpinOptionsLayer();
    ASSERT_NE(options, nullptr);
    BonusSelectLayer* chooser = spinToChooser("B0123|45B67|8901B", true);
    ASSERT_NE(chooser, nullptr);
    Bonus* game = pickClassicChest(chooser);
    ASSERT_NE(game, nullptr);
    double score = 0.0;
    if (game->isSharedPlayRunning()) {
        score = game->getSharedPlayScore();
        // The game opened during the last wait in pickClassicChest, so part of its time may
        // already have run. The half second of slack keeps this check before the collect, and the
        // next 0.6 seconds carry it past.
        advanceSeconds(Bonus::kSharedPlayAutoCollectTime - 0.5);
        EXPECT_EQ(stage->getBonusWinLayer(), nullptr) << "still playing";
        advanceSeconds(0.6);
    } else {
        score = finishGame(game);
    }
    auto* popup = dynamic_cast<BonusWinLayer*>(stage->getBonusWinLayer());
    ASSERT_NE(popup, nullptr);
    EXPECT_DOUBLE_EQ(popup->getShownWin(), score * stage->getLineBetInCurrentCurrency());

    // Set before OK is tapped: the next spin starts by itself once the bonus is over, and with a B
    // grid still in force it could win a further bonus.
    stage->forceGrid("01234|56789|01234");
    const size_t started = postCount("BASESTAGE_PROCESS_SPIN_START_EVENT");
    advanceSeconds(0.2);
    tap(anchorOf(popup->getOkItem()));
    ASSERT_TRUE(advanceUntil([&] { return postCount("BASESTAGE_PROCESS_SPIN_START_EVENT") > started; }, 30.0))
        << "the next automatic spin starts";
    // Ends the automatic spins, so the one already running is the last and the machine comes to
    // rest.
    options->setAutoSpin(false);
    ASSERT_TRUE(advanceUntil([&] { return stage->isSpinEndNotified() && stage->isContinueProcess(); }, 30.0));
}

TEST_F(BonusPlayTest, ASecondBonusIsPlayedByTouchAfterTheFirstWinPopupClosed) {
    qx::TouchDispatcher* touches = qx::Director::getInstance()->getTouchDispatcher();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("bonus " + std::to_string(round + 1));
        BonusSelectLayer* chooser = spinToChooser("B0123|45B67|8901B");
        ASSERT_NE(chooser, nullptr);
        Bonus* game = pickClassicChest(chooser);
        ASSERT_NE(game, nullptr);
        finishGame(game);
        // Held past its closing so that the parent and touch checks below ask about a live object,
        // not an address that something else might have taken over.
        qx::RefPtr<BonusWinLayer> popup(dynamic_cast<BonusWinLayer*>(stage->getBonusWinLayer()));
        ASSERT_NE(popup.get(), nullptr);
        advanceSeconds(0.2);
        tap(anchorOf(popup->getOkItem()));
        EXPECT_EQ(stage->getBonusWinLayer(), nullptr);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_FALSE(touches->isDelegateRegistered(popup.get())) << "a closed win popup takes no touch";
        ASSERT_TRUE(advanceUntil([&] { return stage->isSpinEndNotified() && stage->isContinueProcess(); }, 30.0));
        // The bonus has to be fully over here, since the next round starts a new spin on the same
        // stage.
        EXPECT_FALSE(stage->isBonusDisplayed());
    }
    // One end per round, counted over the whole test.
    EXPECT_EQ(postCount("BASESTAGE_BONUS_END"), 2u);
}

TEST_F(BonusPlayTest, ThemedChestHandsOnTheMachinesKindAtOnce) {
    stage->m_sThemeTag = "flowers";
    // The state a winning spin would leave behind is set by hand, so the chooser opens without a
    // spin.
    stage->m_bBonusPending = true;
    stage->m_nBonusCount = 3;
    stage->dispBonusBoxedLayer();
    advanceSeconds(0.2);
    auto* chooser = dynamic_cast<BonusSelectLayer*>(stage->getBonusChooser());
    ASSERT_NE(chooser, nullptr);
    ASSERT_NE(chooser->getThemedChestItem(), nullptr);
    tap(anchorOf(chooser->getThemedChestItem()));
    EXPECT_TRUE(chooser->isStopped());
    EXPECT_EQ(chooser->getStopButton(), nullptr) << "no stop button for the themed chest";
    // A tap on another chest after the choice is made must change nothing: the kind stays 15, the
    // one that belongs to flowers.
    tap(anchorOf(chooser->getQuickChestItem()));
    EXPECT_EQ(chooser->getBonusNumber(), 15);
    advanceSeconds(BonusSelectLayer::kHandOffDelay + 0.1);
    auto* game = dynamic_cast<MatchBonus*>(stage->getBonusGame(15));
    ASSERT_NE(game, nullptr);
    // Its own end (the game plays its board first).
    game->removeBonusLayer();
    auto* popup = dynamic_cast<BonusWinLayer*>(stage->getBonusWinLayer());
    ASSERT_NE(popup, nullptr);
    // Closed by a direct call instead of a tap on OK; the bonus must leave the display this way
    // too.
    popup->onClose();
    advanceSeconds(0.1);
    EXPECT_FALSE(stage->isBonusDisplayed());
}

TEST_F(BonusPlayTest, MachineSpecificKindsOpenedDirectlyLeaveTheScreenWhenTheyEnd) {
    struct Case {
        const char* theme;
        int kind;
    };
    for (const Case& c : {Case{"ladybug", 16}, Case{"haunted", 17}, Case{"dragon", 20}, Case{"flowers", 22}}) {
        SCOPED_TRACE(c.theme);
        stage->m_sThemeTag = c.theme;
        stage->m_nBonusCount = 3;
        // Opens the game with no chooser in between. The kind is free of the theme's chest, so
        // flowers opens 22 here although its chest leads to 15.
        stage->startBonus(c.kind);
        // Held as a plain node because not every kind need be a Bonus, and kept alive so its
        // parent can still be read after it ends.
        qx::RefPtr<qx::Node> game(stage->getBonusGame(c.kind));
        ASSERT_NE(game.get(), nullptr);
        ASSERT_EQ(game->getParent(), stage);
        advanceSeconds(0.1);
        // The match bonus plays its own board: it ends by its own close; the others as finishGame ends them.
        if (auto* match = dynamic_cast<MatchBonus*>(game.get())) {
            match->removeBonusLayer();
        } else if (auto* bonus = dynamic_cast<Bonus*>(game.get())) {
            finishGame(bonus);
        } else {
            // A game that is neither a MatchBonus nor a Bonus is ended by a tap in the middle of
            // the window.
            tap(windowCentre());
        }
        EXPECT_EQ(game->getParent(), nullptr) << "the game is gone once it has ended";
        auto* popup = dynamic_cast<BonusWinLayer*>(stage->getBonusWinLayer());
        ASSERT_NE(popup, nullptr);
        advanceSeconds(0.2);
        tap(anchorOf(popup->getOkItem()));
        EXPECT_EQ(stage->getBonusWinLayer(), nullptr);
        advanceSeconds(0.1);
        EXPECT_FALSE(stage->isBonusDisplayed());
    }
}

// Both lookups are static, so a plain TEST without stage or scene is enough.
TEST(BonusChooserKinds, ThemedKindsAndLists) {
    struct Case {
        const char* tag;
        const char* chest;
    };
    const Case cases[] = {{"christmas", "ChristmasBonusBox"},
                          {"kronos_mystery", ""},
                          {"candy", "CandyBonusBox"},
                          {"bluestreef", "MatchBluestReefBonusBox"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(BonusSelectLayer::getThemedBonusChestName(c.tag), c.chest);
    }
    EXPECT_EQ(BonusSelectLayer::getBonusIconNameByBonus(7), "");
    EXPECT_EQ(BonusSelectLayer::getBonusIconNameByBonus(28), "home_world_portal_bonus_icon");
}

// Uses the bare game fixture instead of HandOffTest: there is no machine, so a pick has nobody to
// go to.
class BonusChooserTest : public qxtest::GameTest {};

TEST_F(BonusChooserTest, ListsKindsAndDrawsWithoutPackages) {
    qx::Scene* scene = runScene();
    struct Case {
        const char* tag;
        int kind;
    };
    for (const Case& c : {Case{"christmas", 29}, Case{"kronos_mystery", 23}, Case{"flowers", 15}}) {
        SCOPED_TRACE(c.tag);
        BonusSelectLayer* chooser = BonusSelectLayer::create();
        ASSERT_NE(chooser, nullptr);
        // The chooser is never added to the scene here; the kind is known as soon as it is
        // initialised.
        chooser->initWithThemedBonus(c.tag);
        EXPECT_EQ(chooser->getThemedBonus(), c.kind);
    }
    // A source that keeps answering 0: the classic chest still never shows bubbles (0) first, and every
    // step shows a fresh kind.
    RandomSource::setScriptedSequence({0});
    BonusSelectLayer* chooser = BonusSelectLayer::create();
    ASSERT_NE(chooser, nullptr);
    chooser->initWithoutThemedBonus();
    EXPECT_EQ(chooser->getQuickList(), (std::vector<int>{6, 9}));
    EXPECT_EQ(chooser->getClassicList(), (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_EQ(chooser->getThemedChestItem(), nullptr);
    scene->addChild(chooser);
    chooser->onClassicBonusSelected();
    // The quick chest comes too late after the classic one. The kinds seen next, 1 and 0, are from
    // the classic list and not from the quick list of 6 and 9.
    chooser->onQuickBonusSelected();
    advanceSeconds(BonusSelectLayer::kCycleStep);
    // With 0 barred from the first step, the constant answer gives 1; with 1 then barred as the
    // icon just shown, the next step gives 0.
    EXPECT_EQ(chooser->getBonusNumber(), 1);
    advanceSeconds(BonusSelectLayer::kCycleStep);
    EXPECT_EQ(chooser->getBonusNumber(), 0);
    // The script is shared by everything that draws from RandomSource, so it is cleared before it
    // can steer the last draw or later tests.
    RandomSource::clearScriptedSequence();
    chooser->stopSelection();
    // A repeated stop must be harmless, as when the button is pressed twice.
    chooser->stopSelection();
    // Covers one more cycle step for the last draw, then the hand-off pause, with a little to
    // spare.
    advanceSeconds(BonusSelectLayer::kCycleStep + BonusSelectLayer::kHandOffDelay + 0.1);
    EXPECT_TRUE(chooser->hasPicked());
    EXPECT_TRUE(logged("not on a machine")) << "no responder and no machine: the pick is dropped, logged";
    // With no stage to take the chooser down, the test removes it itself.
    chooser->removeFromParentAndCleanup(true);
}

}  // namespace
