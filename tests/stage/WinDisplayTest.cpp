// The win display after the evaluation: what a losing and a winning spin do at once, the cycle's phases
// (all lines, each win, all lines again; twice each without auto spin, once with it), the hand-offs it opens
// when their record comes up, the win sounds by ratio, the blinking line, the payline nodes with their
// indicators and the scatter fire.

#include <string>
#include <vector>

#include "data/Array.h"
#include "data/SymbolType.h"
#include "data/Values.h"
#include "menus/MenuItem.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "stage/DrawLine.h"
#include "stage/EvaluationStage.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"

namespace {

using stagetest::EvaluationStage;

class WinDisplayTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        ASSERT_NE(stage, nullptr);
        stage->useTestTable();
        stage->m_nBetIndex = 0;
        stage->m_eBetCurrencyType = 0;
        stage->m_dBet = 100.0;
        stage->m_fBigWinFactor = 1000.f;  // no celebration gets in the way of the cycle
        stage->recordHandOffs = true;
        stage->drawLineMode();
    }

    // The state the spin cycle leaves when it hands the stopped reels over.
    void evaluate(const std::string& grid, int lines) {
        stage->m_nNumberOfBetLines = lines;
        stage->setGrid(grid);
        stage->m_bSpinEndNotified = false;
        stage->m_bSpinFlag = true;
        stage->processMatchingSymbols();
        stage->dispMatchingInfo();
        // The cycle's own schedule is left alone: the test ticks it by hand.
        stage->unschedule(schedule_selector(BaseStage::onMatchDisp));
    }

    // Ticks until the phase ends (the timer goes back to 0); the ticks it took.
    int tickPhase() {
        for (int ticks = 1; ticks <= 40; ++ticks) {
            stage->onMatchDisp(0.f);
            if (stage->getMatchDispTimer() == 0.f) return ticks;
        }
        return -1;
    }

    // Lines drawn now: "<line>" plain, "<line>w<count>" in win mode.
    std::string drawn() {
        std::string text;
        for (int i = 0; i < stage->getMaxLines(); ++i) {
            DrawLine* node = stage->getDrawLine(i);
            if (!node || !node->m_bDrawEnabled) continue;
            if (!text.empty()) text += ' ';
            text += std::to_string(i + 1);
            if (node->m_bWinMode) text += "w" + std::to_string(node->m_nMatchCount);
        }
        return text;
    }

    size_t ends() const { return postCount("BASESTAGE_END_OF_SPIN_EVENT"); }
};

TEST_F(WinDisplayTest, LosingSpinEndsAtOnceAndContinuesAfterAQuarterSecond) {
    const size_t before = ends();
    const int continued = stage->continuations;
    evaluate("01234|56789|01234", 1);
    EXPECT_EQ(postCount("BASESTAGE_DISP_MATCHING_INFO_EVENT"), 1u);
    EXPECT_EQ(ends(), before + 1) << "the spin ends with the evaluation";
    advanceSeconds(0.2);
    EXPECT_EQ(stage->continuations, continued);
    advanceSeconds(0.1);
    EXPECT_EQ(stage->continuations, continued + 1);
    advanceSeconds(1.0);
    EXPECT_EQ(stage->continuations, continued + 1);
    EXPECT_DOUBLE_EQ(stage->getLastWin(), 0.0) << "a losing spin prices nothing";
}

TEST_F(WinDisplayTest, PhasesWithoutAutoSpin) {
    // Lines 1 (middle row) and 2 (top row) win: item_04 x5 and item_01 x3.
    const size_t before = ends();
    evaluate("00012|33333|56789", 2);
    ASSERT_EQ(stage->wins(), "3x5@1 0x3@2");
    EXPECT_EQ(ends(), before + 1) << "the win is paid and the spin ends when the display starts";
    EXPECT_TRUE(stage->isShowingAllLines());
    const int continued = stage->continuations;

    // All lines, shown up to 0.8 of the phase and hidden after; the phase runs twice.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        for (int t = 0; t < 10; ++t) stage->onMatchDisp(0.f);
        EXPECT_EQ(drawn(), "1 2");
        for (int t = 0; t < 8; ++t) stage->onMatchDisp(0.f);
        EXPECT_EQ(drawn(), "") << "hidden at the end of the phase";
        const int rest = tickPhase();
        EXPECT_GE(18 + rest, 22);
        EXPECT_LE(18 + rest, 23);
    }
    EXPECT_EQ(stage->continuations, continued + 1) << "the end of a shown-twice phase continues free and auto spins";
    EXPECT_FALSE(stage->isShowingAllLines());
    EXPECT_EQ(stage->getMatchDispIndex(), 0);

    // Each win in turn, in win mode, with its symbol count; twice each.
    for (int win = 0; win < 2; ++win) {
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(testing::Message() << "win " << win << " pass " << pass);
            stage->onMatchDisp(0.f);
            EXPECT_EQ(drawn(), win == 0 ? "1w5" : "2w3");
            tickPhase();
        }
    }
    EXPECT_TRUE(stage->isShowingAllLines()) << "after the last win, all lines again";
    EXPECT_EQ(stage->continuations, continued + 3);
    stage->onMatchDisp(0.f);
    EXPECT_EQ(drawn(), "1 2");
}

TEST_F(WinDisplayTest, WithAutoSpinEveryPhaseShowsOnce) {
    evaluate("00012|33333|56789", 2);
    stage->autoSpinsLeft = true;
    const int continued = stage->continuations;
    tickPhase();
    EXPECT_FALSE(stage->isShowingAllLines());
    stage->onMatchDisp(0.f);
    EXPECT_EQ(drawn(), "1w5");
    tickPhase();
    stage->onMatchDisp(0.f);
    EXPECT_EQ(drawn(), "2w3");
    EXPECT_EQ(stage->continuations, continued + 2);
    stage->autoSpinsLeft = false;
}

TEST_F(WinDisplayTest, HandOffsOpenWhenTheirRecordComesUp) {
    struct Case {
        const char* name;
        const char* grid;
        int freeSpins;  // scatter count handed over, 0 for none
        int bonus;
        int mystery;
    };
    // Specials are listed before the line wins, so after the all-lines phases the first record is theirs.
    const Case cases[] = {
        {"three scatters", "S0123|45S67|8901S", 3, 0, 0},
        {"three bonus symbols", "B0123|45B67|8901B", 0, 1, 0},
        {"three mystery boxes", "M0123|45M67|8901M", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->freeSpinsPopups.clear();
        stage->bonusHandOffs = stage->mysteryHandOffs = 0;
        stage->m_bWillDispFreeSpinsWon = false;
        stage->m_bScatterIsDisplayed = false;
        evaluate(c.grid, 1);
        tickPhase();
        EXPECT_TRUE(stage->freeSpinsPopups.empty());
        tickPhase();
        EXPECT_EQ(stage->freeSpinsPopups, c.freeSpins ? std::vector<int>{c.freeSpins} : std::vector<int>{});
        EXPECT_EQ(stage->bonusHandOffs, c.bonus);
        EXPECT_EQ(stage->mysteryHandOffs, c.mystery);
        // The pending mark keeps the spin from ending until the hand-off's presentation closes.
        stage->m_bBonusPending = stage->m_bMysteryWinPending = false;
        stage->setScatterIsDisplayed(false);
        stage->m_bWillDispFreeSpinsWon = false;
    }
}

TEST_F(WinDisplayTest, WaitingOrOtherPopupsHoldTheBonusHandOff) {
    evaluate("B0123|45B67|8901B", 1);
    stage->startWaiting();
    tickPhase();
    tickPhase();
    EXPECT_EQ(stage->bonusHandOffs, 0) << "a hold on the spin keeps the bonus waiting";
    stage->m_nWaitCount = 0;
    tickPhase();
    tickPhase();
    EXPECT_EQ(stage->bonusHandOffs, 1);
    stage->m_bBonusPending = false;
}

TEST_F(WinDisplayTest, SpecialWinsShowTheirCellsAsBoxes) {
    evaluate("S0123|45S67|8901S", 1);
    stage->m_bScatterIsDisplayed = false;  // the popup has been shown: the cycle goes on
    // A special record leaves the all-lines mode at once: the next tick shows the record itself.
    stage->onMatchDisp(0.f);
    EXPECT_FALSE(stage->isShowingAllLines());
    stage->onMatchDisp(0.f);
    DrawLine* node = stage->getDrawLine(0);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->m_bDrawEnabled);
    EXPECT_EQ(node->m_nSymbolType, SCATTER_SYMBOL);
    EXPECT_EQ(node->m_nMatchCount, 3);
    EXPECT_EQ(node->getPixInfo(0), 1);
    EXPECT_EQ(node->getPixInfo(1), 8);
    EXPECT_EQ(node->getPixInfo(2), 15);
    stage->setScatterIsDisplayed(false);
}

TEST_F(WinDisplayTest, WinSoundByRatio) {
    struct Case {
        double ratio;
        const char* sound;
    };
    const Case cases[] = {
        {10.0, "win1.mp3"}, {50.0, "win1.mp3"}, {50.01, "win2.mp3"}, {100.0, "win2.mp3"}, {100.5, "win3.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        stage->m_dSpinWin = c.ratio * 100.0;
        const size_t before = audioRecord().size();
        stage->playWinSound();
        ASSERT_GT(audioRecord().size(), before);
        const std::string path = audioRecord().back().path;
        EXPECT_NE(path.find(c.sound), std::string::npos) << path;
    }
}

TEST_F(WinDisplayTest, BlinkingLine) {
    WinInfo* record = WinInfo::create();
    record->setSymInfo(stage->getSymbolInfoAt(3));
    record->setNMatchNum(4);
    record->setNLineIdx(101);
    stage->drawSingleLineFromWinInfoWithBlink(record, 2);
    EXPECT_TRUE(logged("BaseStage::drawSingleLineFromWinInfoWithBlink - Illegal lineIndex!"));
    EXPECT_EQ(drawn(), "");

    record->setNLineIdx(2);
    stage->drawSingleLineFromWinInfoWithBlink(record, 2);
    const double moments[] = {0.25, 0.75, 1.25, 1.75, 2.5};
    const char* const expected[] = {"2w4", "", "2w4", "", ""};
    double now = 0.0;
    for (int i = 0; i < 5; ++i) {
        advanceSeconds(moments[i] - now);
        now = moments[i];
        EXPECT_EQ(drawn(), expected[i]) << "at " << now << " s";
    }
}

TEST_F(WinDisplayTest, SymbolAnimationOfARecord) {
    evaluate("00012|33333|56789", 2);
    size_t animated = postCount("BASESTAGE_ANIMATE_LINE");
    stage->dispSymbolAni(1, 1.f, false);
    EXPECT_EQ(postCount("BASESTAGE_ANIMATE_LINE"), animated + 1);
    // Line 2 runs along the top row: its first three symbols animate, the others do not.
    for (int reel = 0; reel < 5; ++reel) {
        SymbolSprite* symbol = stage->getCurrentResultSymbolAtRow(0, reel);
        ASSERT_NE(symbol, nullptr);
        const bool canAnimate = symbol->getSymbolInfo()->getNAnimationNum() != 0 && symbol->hasAnimation();
        EXPECT_EQ(symbol->getM_fAnimation(), reel < 3 && canAnimate) << "reel " << reel + 1;
    }
    stage->stopSymbolAni(1);
    for (int reel = 0; reel < 3; ++reel) EXPECT_FALSE(stage->getCurrentResultSymbolAtRow(0, reel)->getM_fAnimation());
    EXPECT_EQ(stage->getItemNameForSymbolType(2), "item_03");
    EXPECT_EQ(stage->getItemNameForSymbolType(9), "item_10");
    EXPECT_EQ(stage->getItemNameForSymbolType(11), "scatter");
    EXPECT_EQ(stage->getItemNameForSymbolType(15), "wild");
    EXPECT_EQ(stage->getItemNameForSymbolType(14), "");
    EXPECT_EQ(stage->getItemNameForSymbolType(10), "");
}

TEST_F(WinDisplayTest, PaylineNodesAndIndicators) {
    ASSERT_GT(stage->getMaxLines(), 20);
    EXPECT_EQ(stage->getCurrentMaxLines(), stage->getMaxLines());
    for (int i = 0; i < stage->getMaxLines(); ++i) {
        DrawLine* node = stage->getDrawLine(i);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getParent(), stage);
        EXPECT_EQ(node->getZOrder(), 5);
        EXPECT_FALSE(node->m_bDrawEnabled);
        EXPECT_EQ(node->m_nLineIndex, i);
    }
    EXPECT_EQ(stage->getDrawLine(stage->getMaxLines()), nullptr);
    stage->dispLineSysInfo(3);
    EXPECT_EQ(drawn(), "1 2 3");
    stage->dispLineSysInfo(0);
    EXPECT_EQ(drawn(), "") << "0 lines hides every line";

    stage->m_nNumberOfBetLines = 20;
    stage->dispLineInfos();
    qx::Array* left = stage->m_pLeftLineIdxs;
    ASSERT_NE(left, nullptr);
    for (size_t i = 0; i < left->count(); ++i) {
        const int line = static_cast<qx::Integer*>(left->objectAtIndex(i))->getValue();
        EXPECT_EQ(stage->isLineIndicatorLit(true, static_cast<int>(i)), line <= 20) << "indicator of line " << line;
        // The screen's images of the indicator, when the screen has them: the lit one or the unlit one.
        if (stage->m_pLeftLineMarkers[i] && stage->m_pLeftLineMarkersOff[i]) {
            EXPECT_EQ(stage->m_pLeftLineMarkers[i]->isVisible(), line <= 20);
            EXPECT_EQ(stage->m_pLeftLineMarkersOff[i]->isVisible(), line > 20);
        }
    }
}

// A change of the played lines ends the display of the last spin's wins: the cycle stops where it stood and
// only the played lines are drawn, plainly, from then on.
TEST_F(WinDisplayTest, ALineChangeEndsTheWinDisplay) {
    const struct {
        const char* what;
        void (*press)(BaseStage*);
        const char* drawnAfter;
    } cases[] = {{"line plus", [](BaseStage* s) { s->onLinePlus(); }, "1 2 3"},
                 {"line minus", [](BaseStage* s) { s->onLineMinus(); }, "1"},
                 {"lines button", [](BaseStage* s) { s->onLine(); }, "1 2 3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        evaluate("00012|33333|56789", 2);
        stage->schedule(schedule_selector(BaseStage::onMatchDisp), stage->getTimeInterval());
        for (int t = 0; t < 3; ++t) stage->onMatchDisp(0.f);
        const float timer = stage->getMatchDispTimer();
        ASSERT_GT(timer, 0.f);
        ASSERT_TRUE(stage->isContinueProcess());
        c.press(stage);
        EXPECT_FALSE(stage->isScheduled(schedule_selector(BaseStage::onMatchDisp)));
        EXPECT_FLOAT_EQ(stage->getMatchDispTimer(), timer) << "stopped, not ticked once more";
        EXPECT_EQ(drawn(), c.drawnAfter);
        advanceSeconds(1.0);
        EXPECT_EQ(drawn(), c.drawnAfter);
    }
}

TEST_F(WinDisplayTest, ScatterFireBurnsRoundItsReel) {
    stage->loadAllFireWalls();
    for (int reel = 3; reel <= 5; ++reel) EXPECT_FALSE(stage->isScatterFireBurning(reel));
    stage->processScatterAni(4);
    EXPECT_TRUE(stage->isScatterFireBurning(4));
    stage->processScatterAni(2);
    EXPECT_FALSE(stage->isScatterFireBurning(2)) << "only reels 3 to 5 burn";
    advanceSeconds(1.0);
    stage->removeScatterAni(4);
    EXPECT_FALSE(stage->isScatterFireBurning(4));
}

}  // namespace

namespace {

// A machine whose package lacks its symbols' animation (some have none) runs the animation of a win without a
// load of each missing frame, which would count as pictures decoded in that win's frame.
TEST_F(WinDisplayTest, ASymbolAnimationThePackageLacksDecodesNothingInTheWinsFrame) {
    // A machine whose symbols animate, without its download.
    stage->m_sThemeTag = g_sCurrentTheme = "mushroom_story";
    int type = -1;
    for (int candidate = NORMAL_SYMBOL1; candidate <= NORMAL_SYMBOL10 && type < 0; ++candidate) {
        const std::vector<std::string> frames = stage->symbolAnimationPictures(candidate);
        bool missing = !frames.empty();
        for (const std::string& frame : frames) missing = missing && !qx::FileUtils::getInstance()->isFileExist(frame);
        if (missing) type = candidate;
    }
    ASSERT_GE(type, 0) << "a symbol with an animation whose frames the package lacks";
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    const uint64_t decodes = textures->decodesInPlace();
    qx::Array* frames = stage->getAnimationForSymbol(type);
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->count(), 0u);
    frames->release();
    EXPECT_EQ(textures->decodesInPlace(), decodes);
}

}  // namespace
