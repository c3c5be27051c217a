// The win celebrations: the tier at its boundaries and the layer each tier shows, one layer at a time, the
// big-win layer's count and its two touches, what a removal does (end notification, rating count, offers,
// the end of the spin, the hand-back to won free spins), and the jackpot and mini-jackpot layers.

#include <string>

#include "bonus/common/VelloraWinLayer.h"
#include "features/JackpotWinLayer.h"
#include "features/MiniJackpotWinLayer.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "social/Appirater.h"
#include "stage/BigWinLayer.h"
#include "stage/EvaluationStage.h"
#include "stage/MegaWinLayer.h"
#include "stage/RotatingEventsService.h"

namespace {

using stagetest::EvaluationStage;

// Every test here starts from a line bet of 250 and a big-win factor of 1, so a win is written as
// 250 times a ratio: a ratio of 300 is a win of 75,000. Tests either set the win and the spin
// flags and let the stage choose the layer, or call its display methods directly. They then close
// the layer and look at the events, logs and flags it left behind.
class WinCelebrationsTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        ASSERT_NE(stage, nullptr);
        stage->m_eBetCurrencyType = 0;
        stage->m_dBet = 250.0;
        // With a factor of 1 the tiers begin at 200, 400 and 800 times the bet, which the ratios
        // used in the other tests rely on.
        stage->m_fBigWinFactor = 1.f;
    }
    void TearDown() override {
        // The layers are closed while the stage still exists, before the base class takes its own
        // set-up down.
        stage->closeWinLayers();
        StageTest::TearDown();
    }
    // The state the spin cycle leaves for the end of the spin.
    void startSpin() {
        // Tests that run several spins on one stage call this before each of them. With the
        // notified mark left set from the spin before, the one further end event they expect could
        // not be told from a missing one.
        stage->m_bSpinEndNotified = false;
        stage->m_bSpinFlag = false;
    }
    // The count keeps growing through a test, so callers read it before the action and compare
    // with that value plus one.
    size_t ends() const { return postCount("BASESTAGE_END_OF_SPIN_EVENT"); }
};

TEST_F(WinCelebrationsTest, TierLayersAtTheirBoundaries) {
    enum Tier { NONE, BIG, MEGA, VELLORA };
    struct Case {
        double factor;
        double ratio;
        Tier tier;
    };
    // The limits scale with the factor: at 5 the mega tier begins at 5 * 400 = 2000, so 1999 is
    // still big. 0.3 has no exact binary form, so its rows at 60, 120 and 240 also check that
    // rounding does not drop a win into the tier below.
    const Case cases[] = {
        {1.0, 199.99, NONE},
        {1.0, 200.0, BIG},
        {1.0, 399.99, BIG},
        {1.0, 400.0, MEGA},
        {1.0, 799.99, MEGA},
        {1.0, 800.0, VELLORA},
        {5.0, 1999.0, BIG},
        {5.0, 2000.0, MEGA},
        {5.0, 3999.0, MEGA},
        {5.0, 4000.0, VELLORA},
        // The retro machine's factor: each tier from its exact multiple of the line bet.
        {0.3, 59.99, NONE},
        {0.3, 60.0, BIG},
        {0.3, 120.0, MEGA},
        {0.3, 240.0, VELLORA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor << " ratio " << c.ratio);
        stage->m_fBigWinFactor = c.factor;
        // The ratio becomes an amount at the bet of 250: 199.99 gives 49,997.5, just under the
        // 50,000 where the big win begins.
        stage->m_dSpinWin = c.ratio * 250.0;
        stage->m_bScatterIsDisplayed = false;
        stage->processBigWin();
        EXPECT_EQ(stage->getM_fBigWin(), c.tier != NONE);
        // A dynamic_cast of a null pointer gives null, so these three checks cover an absent layer
        // as well as one of another class. Together they require the layer of the expected tier
        // and the absence of the other two.
        EXPECT_EQ(dynamic_cast<BigWinLayer*>(stage->returnWinLayer()) != nullptr, c.tier == BIG);
        EXPECT_EQ(dynamic_cast<MegaWinLayer*>(stage->returnMegaWinLayer()) != nullptr, c.tier == MEGA);
        EXPECT_EQ(dynamic_cast<VelloraWinLayer*>(stage->returnVelloraWinLayer()) != nullptr, c.tier == VELLORA);
        if (c.tier != NONE) {
            // The mark stays until the next spin, so that won free spins wait for the layer to close.
            EXPECT_TRUE(stage->m_bBigWinPending);
            qx::Node* shown = c.tier == BIG
                                  ? stage->returnWinLayer()
                                  : (c.tier == MEGA ? stage->returnMegaWinLayer() : stage->returnVelloraWinLayer());
            EXPECT_EQ(shown->getParent(), stage);
            EXPECT_EQ(shown->getZOrder(), 21);
        }
        // An open layer would block the one of the next case, so each case closes its own.
        stage->closeWinLayers();
        EXPECT_FALSE(stage->getM_fBigWin());
        // No spin runs between the cases, so the mark is cleared by hand. Otherwise the check
        // above could pass on the mark of the previous case.
        stage->m_bBigWinPending = false;
    }
}

TEST_F(WinCelebrationsTest, OneLayerAtATime) {
    stage->dispBigWinLayer(250.0 * 300);
    BigWinLayer* first = dynamic_cast<BigWinLayer*>(stage->returnWinLayer());
    ASSERT_NE(first, nullptr);
    // On their own these amounts would open the Vellora and the mega layer, so the refusal holds
    // across tiers and not just for a second layer of the same kind.
    stage->dispBigWinLayer(250.0 * 900);
    stage->dispMegaWinLayer(250.0 * 500);
    EXPECT_EQ(stage->returnWinLayer(), first);
    EXPECT_EQ(stage->returnMegaWinLayer(), nullptr);
    EXPECT_EQ(stage->returnVelloraWinLayer(), nullptr);
}

// A win layer due in the frame of a level-up (a tumbling-reels machine's spin end) is built in the next frame:
// in the level-up's frame only its hold on the controls and on a second layer; a frame later it comes at once.
TEST_F(WinCelebrationsTest, AWinLayerInTheFrameOfALevelUpComesInTheNextFrame) {
    struct Case {
        const char* name;
        double ratio;
    };
    const Case cases[] = {{"big", 300.0}, {"mega", 500.0}, {"Vellora", 900.0}};
    // Adding up all three slots lets a result of 1 show that exactly one layer is up, whichever
    // tier it belongs to.
    auto shown = [this] {
        return (stage->returnWinLayer() ? 1 : 0) + (stage->returnMegaWinLayer() ? 1 : 0) +
               (stage->returnVelloraWinLayer() ? 1 : 0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No frame is advanced between the level-up and the request for the layer, which puts both
        // in the same frame.
        stage->m_bLevelUpPending = true;
        stage->processlevelComplete();
        stage->dispBigWinLayer(250.0 * c.ratio);
        EXPECT_TRUE(stage->getM_fBigWin());
        EXPECT_EQ(shown(), 0) << "not in the level-up's frame";
        // A second request while the first one waits must not queue another layer; the count of 1
        // in the next frame and of 0 after closing show that it did not.
        stage->dispBigWinLayer(250.0 * c.ratio);
        advance();
        EXPECT_EQ(shown(), 1);
        EXPECT_TRUE(stage->getM_fBigWin());
        stage->closeWinLayers();
        if (stage->m_bLevelCompleteDisplayed) stage->removeLevelComplete();
        advance();
        stage->dispBigWinLayer(250.0 * c.ratio);
        EXPECT_EQ(shown(), 1) << "a frame later, at once";
        stage->closeWinLayers();
        // Two more frames give a build still waiting from the earlier requests the chance to
        // appear.
        runFrames(2);
        EXPECT_EQ(shown(), 0) << "built once";
    }
}

TEST(BigWinLayerCount, TicksByTarget) {
    struct Case {
        double target;
        int ticks;
    };
    // Each limit belongs to the higher band: 999 is counted in 50 ticks and 1000 already in 100.
    for (const Case& c : {Case{999.0, 50}, Case{1000.0, 100}, Case{99999.0, 100}, Case{100000.0, 150},
                          Case{99999999.0, 150}, Case{100000000.0, 250}}) {
        EXPECT_EQ(BigWinLayer::countTicksForTarget(c.target), c.ticks) << c.target;
    }
}

TEST_F(WinCelebrationsTest, BigWinTakesTwoTouchesAndEndsTheSpin) {
    // The rating count is static and outlives a test, so it is reset for the later check of
    // exactly 1.
    Appirater::resetSignificantEventCount();
    startSpin();
    stage->m_dSpinWin = 250.0 * 300;
    const size_t before = ends();
    stage->processBigWin();
    auto* layer = dynamic_cast<BigWinLayer*>(stage->returnWinLayer());
    ASSERT_NE(layer, nullptr);
    // The test holds its own reference because the layer is still queried after the stage has
    // removed it; the release at the end balances it.
    layer->retain();
    EXPECT_EQ(postCount("BASESTAGE_BIG_WIN_EVENT"), 1u);
    stage->notifyIfSpinEnd();
    EXPECT_EQ(ends(), before) << "the layer holds the end of the spin";

    advanceSeconds(1.5);
    tap({300.f, 300.f});
    EXPECT_FALSE(layer->isPulsing());
    EXPECT_FALSE(layer->isCountDone());
    EXPECT_EQ(layer->getParent(), stage) << "a touch in the first 2 s does nothing";
    // An amount strictly between 0 and the win shows that the count is running and that the early
    // touch did not jump it to the end.
    EXPECT_GT(layer->getCountedAmount(), 0.0);
    EXPECT_LT(layer->getCountedAmount(), 250.0 * 300);

    // Together with the 1.5 s before, this passes the 2 s after which the pulse runs and touches
    // count.
    advanceSeconds(0.6);
    EXPECT_TRUE(layer->isPulsing());
    tap({300.f, 300.f});
    EXPECT_TRUE(layer->isCountDone()) << "the first touch after the pulse starts jumps to the end";
    EXPECT_DOUBLE_EQ(layer->getCountedAmount(), 250.0 * 300);
    EXPECT_EQ(layer->getParent(), stage);
    EXPECT_EQ(ends(), before);

    // The touch is split into its two halves to look at the frame between them: the layer has
    // already left the stage, but the offer has not been asked for yet.
    touchBegan({300.f, 300.f});
    advance();
    EXPECT_EQ(layer->getParent(), nullptr) << "the second touch closes";
    EXPECT_FALSE(logged("PromotionsManager::getPromoByPlacement - big_win")) << "asked in the frame after";
    touchEnded({300.f, 300.f});
    advance();
    EXPECT_EQ(stage->returnWinLayer(), nullptr);
    EXPECT_FALSE(stage->getM_fBigWin());
    EXPECT_EQ(postCount("BASESTAGE_BIG_WIN_EVENT_END"), 1u);
    EXPECT_EQ(Appirater::getSignificantEventCount(), 1);
    EXPECT_TRUE(logged("PromotionsManager::getPromoByPlacement - big_win"));
    EXPECT_EQ(ends(), before + 1) << "the spin ends when the layer closes";
    layer->release();
}

TEST_F(WinCelebrationsTest, VelloraWinSkipsThenClosesThreeSecondsLaterBackToTheMachine) {
    startSpin();
    stage->m_dSpinWin = 250.0 * 900;
    const size_t before = ends();
    stage->processBigWin();
    auto* layer = dynamic_cast<VelloraWinLayer*>(stage->returnVelloraWinLayer());
    ASSERT_NE(layer, nullptr);
    layer->retain();
    EXPECT_EQ(postCount("BASESTAGE_VELLORA_WIN_EVENT"), 1u);
    advanceSeconds(2.2);
    tap({300.f, 300.f});
    EXPECT_TRUE(layer->isCountFinished()) << "a touch while counting shows the win";
    EXPECT_DOUBLE_EQ(layer->getShownAmount(), 250.0 * 900);
    tap({300.f, 300.f});
    EXPECT_TRUE(layer->isClosing());
    EXPECT_EQ(layer->getParent(), stage) << "the way out takes 3 s";
    EXPECT_TRUE(stage->getM_fBigWin());
    advanceSeconds(VelloraWinLayer::kCloseDelay + 0.1);
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(stage->returnVelloraWinLayer(), nullptr);
    EXPECT_FALSE(stage->getM_fBigWin());
    EXPECT_EQ(postCount("BASESTAGE_VELLORA_WIN_EVENT_END"), 1u);
    EXPECT_EQ(ends(), before + 1) << "the spin ends when the celebration closes";
    // The retained layer is told of its removal a second time, and the end event must not be
    // posted again.
    layer->onRemoveLayer();
    EXPECT_EQ(postCount("BASESTAGE_VELLORA_WIN_EVENT_END"), 1u) << "handed back once";
    layer->release();
}

TEST_F(WinCelebrationsTest, BigWinCountFinishesBeforeThePulseEnds) {
    stage->dispBigWinLayer(250.0 * 200);
    auto* layer = dynamic_cast<BigWinLayer*>(stage->returnWinLayer());
    ASSERT_NE(layer, nullptr);
    // The win of 50,000 takes 100 ticks, which are over by now while the pulse still runs, so the
    // two states can be told apart.
    advanceSeconds(6.0);
    EXPECT_TRUE(layer->isCountDone());
    EXPECT_TRUE(layer->isPulsing());
    tap({300.f, 300.f});
    EXPECT_EQ(stage->returnWinLayer(), layer) << "even after the count, the first touch only stops the pulse";
    tap({300.f, 300.f});
    EXPECT_EQ(stage->returnWinLayer(), nullptr);
}

TEST_F(WinCelebrationsTest, ClosingTheLastLayerStartsWonFreeSpins) {
    struct Case {
        const char* name;
        int tier;  // 0 big, 1 mega, 2 Vellora
        bool popupShown;
        bool scatterShown;
        int started;
    };
    const Case cases[] = {
        {"big win after the free-spins popup", 0, false, false, 1},
        {"mega win after the free-spins popup", 1, false, false, 1},
        {"Vellora win after the free-spins popup", 2, false, false, 1},
        {"the popup is still up", 0, true, false, 0},
        {"the Vellora win while the scatter win waits", 2, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = stage->freeWonSpinsStarted;
        const double ratios[] = {300.0, 500.0, 900.0};
        stage->dispBigWinLayer(250.0 * ratios[c.tier]);
        // The flags are set once the layer is open, since it is the closing that reads them. Won
        // free spins start when neither their popup nor the scatter win is still showing.
        stage->m_bWillDispFreeSpinsWon = true;
        stage->m_bFreeSpinWonDisplayed = c.popupShown;
        stage->m_bScatterIsDisplayed = c.scatterShown;
        stage->closeWinLayers();
        EXPECT_EQ(stage->freeWonSpinsStarted - before, c.started);
        // The flags are cleared by hand so that neither the next case nor the closing in TearDown
        // sees them.
        stage->m_bWillDispFreeSpinsWon = false;
        stage->m_bFreeSpinWonDisplayed = false;
        stage->m_bScatterIsDisplayed = false;
    }
}

TEST_F(WinCelebrationsTest, JackpotLayersCloseOnceEachItsOwnWay) {
    // The service is shared beyond this test, so its theme tag is saved here and put back at the
    // end. Meanwhile the current theme is made the mini-jackpot machine, and only the symbol count
    // decides which screen opens.
    RotatingEventsService* rotating = RotatingEventsService::sharedRotatingEventsService();
    const std::string savedTag = rotating->getMiniJackpotThemeTag();
    rotating->setMiniJackpot(g_sCurrentTheme, 1.0);
    struct Case {
        int symbols;
        bool mini;  // on the mini-jackpot machine, three symbols open the mini screen
    };
    for (const Case& c : {Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE(c.symbols);
        startSpin();
        stage->m_nJackpotSymbolCount = c.symbols;
        stage->m_bJackpotWinPending = true;
        stage->m_dSpinWin = 123456.0;
        const size_t before = ends();
        const size_t reports = logCount("JACKPOT_WIN");
        const size_t offers = logCount("PromotionsManager::getPromoByPlacement - jackpot_win");
        stage->dispJackLayer();
        auto* layer = dynamic_cast<JackpotWinLayer*>(stage->returnJackLayer());
        ASSERT_NE(layer, nullptr);
        // The mini layer derives from the jackpot layer, so the cast above accepts both kinds and
        // this one tells them apart.
        EXPECT_EQ(dynamic_cast<MiniJackpotWinLayer*>(layer) != nullptr, c.mini);
        EXPECT_EQ(layer->hasDefaultLayout(), !c.mini);
        EXPECT_DOUBLE_EQ(layer->getWinningSum(), 123456.0) << "the opener's setLabel stores the amount";
        ASSERT_NE(layer->getWinLabel(), nullptr);
        EXPECT_EQ(layer->getWinLabel()->getString(), c.mini ? "" : "123,456")
            << "the mini screen's number rises from 0 on its own";
        EXPECT_FALSE(stage->m_bJackpotWinPending);
        EXPECT_TRUE(stage->m_bJackpotIsDisplayed);
        EXPECT_GE(logCount("JACKPOT_WIN"), reports);
        stage->dispJackLayer();
        EXPECT_EQ(stage->returnJackLayer(), layer) << "one jackpot layer at a time";
        EXPECT_EQ(ends(), before);
        tap({300.f, 300.f});
        EXPECT_EQ(stage->returnJackLayer(), layer) << "only a button closes";
        if (!c.mini) {
            qx::MenuItem* close = layer->getCloseItem();
            ASSERT_NE(close, nullptr);
            // The tap needs a world position, so the middle of the button is converted from the
            // button's own coordinates.
            tap(close->convertToWorldSpace(
                qx::Vec2(0.5f * close->getContentSize().width, 0.5f * close->getContentSize().height)));
        } else {
            // Only the collect button closes the mini screen, once it has come in.
            EXPECT_EQ(stage->returnJackLayer(), layer);
            advanceSeconds(MiniJackpotWinLayer::kCollectTime + 0.6);
            EXPECT_EQ(stage->returnJackLayer(), layer);
            // The cast relies on the mini case having opened the mini layer, as checked above.
            qx::MenuItem* collect = static_cast<MiniJackpotWinLayer*>(layer)->getCollectButton();
            ASSERT_NE(collect, nullptr);
            tap(collect->convertToWorldSpace(
                qx::Vec2(0.5f * collect->getContentSize().width, 0.5f * collect->getContentSize().height)));
        }
        EXPECT_EQ(stage->returnJackLayer(), nullptr);
        EXPECT_FALSE(stage->m_bJackpotIsDisplayed);
        EXPECT_EQ(ends(), before + 1);
        EXPECT_EQ(logCount("PromotionsManager::getPromoByPlacement - jackpot_win"), offers + 1);
        // A late second close hands over nothing more.
        stage->removeJackWinLayer();
        EXPECT_EQ(ends(), before + 1);
        EXPECT_EQ(logCount("PromotionsManager::getPromoByPlacement - jackpot_win"), offers + 1);
    }
    rotating->setMiniJackpot(savedTag, 1.0);
}

}  // namespace
