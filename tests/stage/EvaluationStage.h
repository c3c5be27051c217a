#pragma once
// A stage on a real machine definition whose result grid, symbol table and forced rows a test sets by hand,
// so the evaluation, the payment and the end of the spin run on fixed grids.
//
// Grids are 15 characters in cell order (top row first): '0'..'9' the normal symbols, 'S' scatter, 'B'
// bonus, 'J' jackpot, 'M' mystery box, 'W' wild, '-' no symbol; spaces and '|' are ignored.

#include <new>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/SymbolType.h"
#include "data/Wallet.h"
#include "net/NetFixture.h"
#include "net/TaskExecutor.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "stage/BaseStage.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace stagetest {

inline int symbolCode(char c) {
    switch (c) {
        case 'S':
            return SCATTER_SYMBOL;
        case 'B':
            return BONUS_SYMBOL;
        case 'J':
            return JACKPOT_SYMBOL;
        case 'M':
            return MYSTERYBOX_SYMBOL;
        case 'W':
            return WILD_SYMBOL;
        case '-':
            return RANDOM_SYMBOL;
        default:
            return c >= '0' && c <= '9' ? c - '0' : -1;
    }
}

// The 15 types of a grid text; -1 entries for characters that are not symbols are skipped.
inline std::vector<int> gridTypes(const std::string& text) {
    std::vector<int> types;
    for (char c : text) {
        const int type = symbolCode(c);
        if (type >= 0) types.push_back(type);
    }
    return types;
}

// Pays of the test table: 5 of a kind 100 x (t + 1), 4 of a kind 10 x (t + 1), 3 of a kind t + 1, 2 of a kind
// (t + 1) / 2, in line bets.
inline float testScore(int type, int scoreIndex) {
    static const float kFactor[4] = {100.f, 10.f, 1.f, 0.5f};
    return kFactor[scoreIndex] * static_cast<float>(type + 1);
}

// The machine definition's default run lengths (nMatch) by type.
inline int defaultMatch(int type) {
    static const int kMatch[16] = {4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 0, 3, 3, 2, 3, 4};
    return type >= 0 && type < 16 ? kMatch[type] : 0;
}

class EvaluationStage : public BaseStage {
public:
    static EvaluationStage* create() { return createWith(new (std::nothrow) EvaluationStage()); }

    using BaseStage::m_bBigWinBalanceHold;
    using BaseStage::m_bBigWinPending;
    using BaseStage::m_bBonusPending;
    using BaseStage::m_bFreeSpinMode;
    using BaseStage::m_bJackpotCounting;
    using BaseStage::m_bJackpotWinPending;
    using BaseStage::m_bLevelUpShownMinimized;
    using BaseStage::m_bMysteryWinPending;
    using BaseStage::m_bReelHasBonus;
    using BaseStage::m_bReelHasJackpot;
    using BaseStage::m_bReelHasMysteryBox;
    using BaseStage::m_bReelHasScatter;
    using BaseStage::m_bScatterIsDisplayed;
    using BaseStage::m_bShouldCalcFreeSpinsWinSum;
    using BaseStage::m_bSpinEndNotified;
    using BaseStage::m_bSpinFlag;
    using BaseStage::m_bWillDispFreeSpinsWon;
    using BaseStage::m_bWinningSpin;
    using BaseStage::m_dBet;
    using BaseStage::m_dLastWin;
    using BaseStage::m_dSpinWin;
    using BaseStage::m_dTotalBet;
    using BaseStage::m_eBetCurrencyType;
    using BaseStage::m_fBigWinFactor;
    using BaseStage::m_nBetIndex;
    using BaseStage::m_nNumberOfBetLines;
    using BaseStage::m_nReelLength;
    using BaseStage::m_pReelSymbols;
    using BaseStage::m_sThemeTag;

    // Calls of the free and automatic spins' continuation.
    int continuations = 0;
    void continueFreeSpinIfNeeded(float dt = 0.f) override {
        ++continuations;
        BaseStage::continueFreeSpinIfNeeded(dt);
    }
    // Free-spin runs started through the hand-back (processFreeWonSpin); with playFreeWonSpins the run
    // really starts.
    int freeWonSpinsStarted = 0;
    bool playFreeWonSpins = false;
    void processFreeWonSpin() override {
        ++freeWonSpinsStarted;
        if (playFreeWonSpins) BaseStage::processFreeWonSpin();
    }
    // With recordHandOffs, the win display's hand-offs to the free-spins popup, the bonus chooser and the
    // mystery box are only counted (their screens are other tests' business).
    bool recordHandOffs = false;
    std::vector<int> freeSpinsPopups;  // the scatter counts handed over
    int bonusHandOffs = 0;
    int mysteryHandOffs = 0;
    void dispFreeSpinWonLayer(int scatterCount) override {
        if (!recordHandOffs) return BaseStage::dispFreeSpinWonLayer(scatterCount);
        freeSpinsPopups.push_back(scatterCount);
    }
    void dispBonusBoxedLayer() override {
        if (!recordHandOffs) return BaseStage::dispBonusBoxedLayer();
        ++bonusHandOffs;
    }
    void dispMysteryLayer() override {
        if (!recordHandOffs) return BaseStage::dispMysteryLayer();
        ++mysteryHandOffs;
    }
    // Auto spins left, as the spin-options panel would say.
    bool autoSpinsLeft = false;
    bool isDuringAutoSpin() override { return autoSpinsLeft || BaseStage::isDuringAutoSpin(); }
    // Closes whichever win layer is up the way the layer itself does.
    void closeWinLayers() {
        if (m_pBigWinLayer) {
            removeWinLayer();
            setM_fBigWin(false);
        }
        if (m_pMegaWinLayer) {
            removeMegaWinLayer();
            setM_fBigWin(false);
        }
        if (m_pVelloraWinLayer) {
            removeVelloraWinLayer();
            setM_fBigWin(false);
        }
    }
    // Forces every cell of the next spins' results (cell order, top row first).
    void forceGrid(const std::string& text) {
        const std::vector<int> types = gridTypes(text);
        for (int cell = 0; cell < 15 && cell < static_cast<int>(types.size()); ++cell) {
            forced[cell / 5][cell % 5] = types[cell];
        }
    }

    using BaseStage::m_bDrawLineWithBoxes;
    using BaseStage::m_bFlyingSackDisplayed;
    using BaseStage::m_bFreeSpinWonDisplayed;
    using BaseStage::m_bJackpotIsDisplayed;
    using BaseStage::m_bLevelCompleteDisplayed;
    using BaseStage::m_bLevelUpPending;
    using BaseStage::m_fBigWin;
    using BaseStage::m_fMatchDispTimer;
    using BaseStage::m_nFreeSpinsLeft;
    using BaseStage::m_nJackpotSymbolCount;
    using BaseStage::m_nWaitCount;
    using BaseStage::m_pBigWinLayer;
    using BaseStage::m_pJackpotWinLayer;
    using BaseStage::m_pLeftLineIdxs;
    using BaseStage::m_pLeftLineMarkers;
    using BaseStage::m_pLeftLineMarkersOff;
    using BaseStage::m_pMegaWinLayer;
    using BaseStage::m_pVelloraWinLayer;

    // Row 0 top to 2 bottom; 17 leaves the row to the draw.
    int forced[3][5] = {{17, 17, 17, 17, 17}, {17, 17, 17, 17, 17}, {17, 17, 17, 17, 17}};
    int getForcedResultSymbol(int row, int reel) override { return forced[row][reel]; }

    // Every symbol of the table gets the test pays and its default run length (the wild's may differ).
    void useTestTable(int wildMatch = 4) {
        qx::Array* table = getSymbolInfoArray();
        for (size_t i = 0; table && i < table->count(); ++i) {
            SymbolInfo* symbol = static_cast<SymbolInfo*>(table->objectAtIndex(i));
            const int type = symbol->getNType();
            symbol->setNMatch(type == WILD_SYMBOL ? wildMatch : defaultMatch(type));
            for (int k = 0; k < 4; ++k) symbol->setScoreInfoAtIndex(k, testScore(type, k));
        }
    }
    void setMatch(int type, int match) { getSymbolInfoAt(type)->setNMatch(match); }

    // Puts the grid on positions 0 to 2 of the reels, as a stopped spin leaves them.
    void setGrid(const std::string& text) {
        const std::vector<int> types = gridTypes(text);
        for (int cell = 0; cell < 15 && cell < static_cast<int>(types.size()); ++cell) {
            SymbolSprite* symbol = placeReelSymbol(cell % 5, 2 - cell / 5, types[cell]);
            if (symbol) symbol->setM_fVisible(true);
        }
    }

    // The win list as (type, count, line, wild run) text, e.g. "11x3@1 4x4@1 15x3@1w".
    std::string wins() {
        std::string text;
        qx::Array* list = getWinInfoArray();
        for (size_t i = 0; list && i < list->count(); ++i) {
            auto* win = static_cast<WinInfo*>(list->objectAtIndex(i));
            if (!text.empty()) text += ' ';
            text += std::to_string(win->getSymInfo()->getNType()) + "x" + std::to_string(win->getNMatchNum()) + "@" +
                    std::to_string(win->getNLineIdx()) + (win->getIsWildRun() ? "w" : "");
        }
        return text;
    }

protected:
    EvaluationStage() = default;
};

// An open machine (its server requests going to the local game server) with a stage a test can set by
// hand. The requests the machine sends while it opens are answered and delivered before the test ends, so
// that nothing waits in a queue when the hub shuts down.
// A machine of class T (made by T::create()) on "casino" against the local server, on the game fixture's
// launch state for a rich player; beforeOpening() sets what a fixture needs before the machine is made.
template <typename T>
class MachineTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        ASSERT_TRUE(startServer());
        g_sCurrentTheme = "casino";
        Wallet::putBalance(1000000.0, "test");
        beforeOpening();
        scene = runScene();
        stage = T::create();
        ASSERT_NE(stage, nullptr);
        scene->addChild(stage);
    }
    void TearDown() override {
        drainRequests();
        NetTest::TearDown();
    }
    virtual void beforeOpening() {}
    // Every request of the machine answered (the spin-speed poll of its opening among them), then three
    // frames more.
    bool drainRequests() {
        TaskManager* hub = TaskManager::getTaskManager();
        const bool drained = advanceUntil(
            [&] {
                return server.replyCount("getspinspeedsettings.php") >= 1 && hub->getExecutor()->getTaskCount() == 0;
            },
            10.0);
        runFrames(3);
        return drained;
    }

    qx::Scene* scene = nullptr;
    T* stage = nullptr;
};

class StageTest : public MachineTest<EvaluationStage> {};

}  // namespace stagetest
