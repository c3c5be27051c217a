// The exploding-reels machine on scripted windows and scripted joker draws: the one-in-two roll, lost draws,
// the cells a joker bursts by theme (special symbols stay), one burst wave per spin except on "reel_sweet",
// whose waves chain while new jokers come; a burst without a line plays no small win sound; the column drop,
// the theme table, the odds, the paytable and the factory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "machines/ScriptedCascadeProbe.h"
#include "machines/hosts/CascadingSymbolSprite.h"
#include "machines/hosts/WeldingSymbolStage.h"
#include "machines/hosts/WeldingThemeSettings.h"
#include "platform/AudioEngine.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "tools/RandomSource.h"

namespace {

using cascadetest::typeOfCode;

class ProbeWeldingStage : public cascadetest::ScriptedCascade<WeldingSymbolStage> {
public:
    static ProbeWeldingStage* create() { return qx::createWith(new (std::nothrow) ProbeWeldingStage()); }

    using WeldingSymbolStage::onPaytableClosed;

    // A roll decided by the test where the spin's own reel fill draws from the live source.
    bool isShowJokers() override { return forcedShow < 0 ? WeldingSymbolStage::isShowJokers() : forcedShow == 1; }
    int forcedShow = -1;

    void onAllCascadeEnd() override {
        ++allCascadeEnds;
        WeldingSymbolStage::onAllCascadeEnd();
    }
    void afterAnimation() override {
        ++waves;
        burstCells.push_back(getCascadePositions());
        WeldingSymbolStage::afterAnimation();
    }

    int allCascadeEnds = 0;
    int waves = 0;
    // The cells of each wave, in the order they were gathered.
    std::vector<std::vector<int>> burstCells;
};

// Nothing lines up from the left on any line.
constexpr const char* kNoLine =
    "12345"
    "67890"
    "34567";
// A middle row of 0 on every line through it.
constexpr const char* kMiddleRowWin =
    "12345"
    "00000"
    "67892";
const std::vector<int> kQuietRefill = {9, 8, 7, 6, 9, 1, 3, 5, 7, 2, 4, 6, 8, 1, 3};

std::vector<int> sorted(std::vector<int> cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

class WeldingSymbolStageTest : public stagetest::StageFixture {
protected:
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        stagetest::StageFixture::TearDown();
    }

    ProbeWeldingStage* openMachine(const char* tag, int speed = 0) {
        ProbeWeldingStage* stage = openAs<ProbeWeldingStage>(tag);
        if (!stage) return nullptr;
        // "reel_sweet" bets gems; its first spin would ask the player first.
        qxtest::putWallet(1e9, 1000000, 0);
        AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
        stage->callLineSystem(stage->getMaxLines());
        // No celebration holds the machine after a paying spin.
        stage->m_fBigWinFactor = 1e6f;
        stage->m_nSpinSpeed = speed;
        stage->setSpinSpeedState(speed);
        return stage;
    }

    // A spin whose result is replaced by the window, its jokers rolled again from the scripted draws (the
    // one-in-two, the count, the cells; later waves read on), then stopped at once (the evaluation runs).
    void spinWith(ProbeWeldingStage* stage, const std::string& window, const std::vector<uint32_t>& jokerDraws,
                  const std::vector<int>& refill = kQuietRefill) {
        stage->drawn.clear();
        RandomSource::clearScriptedSequence();
        stage->processSpin();
        ASSERT_TRUE(stage->getSpinFlag());
        stage->setWindow(window);
        RandomSource::setScriptedSequence(jokerDraws);
        stage->processJokerInsertion();
        stage->drawn = refill;
        stage->drawIndex = 0;
        stage->immediateStopReels();
    }

    bool runToSpinEnd(ProbeWeldingStage* stage) {
        return runUntil([stage] { return stage->allCascadeEnds >= 1; });
    }

    // The win jingles asked for (the machine's, then the shared one when that cannot play).
    size_t winSoundsPlayed() const {
        size_t played = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.kind != qx::AudioEventKind::PLAY_EFFECT) continue;
            for (const char* name : {"/win1.mp3", "/win2.mp3", "/win3.mp3"}) {
                if (event.path.find(name) != std::string::npos) ++played;
            }
        }
        return played;
    }
};

TEST_F(WeldingSymbolStageTest, TheThemeTableAndTheFlashShapes) {
    ASSERT_EQ(WeldingThemeSettings::rowCount(), 5);
    const WeldingThemeSettings& sweet = WeldingThemeSettings::forTheme("reel_sweet");
    EXPECT_EQ(sweet.rowReach, 5);
    EXPECT_EQ(sweet.columnReach, 3);
    EXPECT_FLOAT_EQ(sweet.columnDropDelay[2], 0.09f);
    EXPECT_FLOAT_EQ(sweet.vortexPhase, 1.9f);
    EXPECT_EQ(sweet.oddsType, 13);
    EXPECT_EQ(WeldingThemeSettings::forTheme("Africa").burstFrames, 11);
    EXPECT_EQ(WeldingThemeSettings::forTheme("medieval").burstFrames, 8);
    EXPECT_FLOAT_EQ(WeldingThemeSettings::forTheme("American").jokerSoundDelay, 0.3f);
    EXPECT_EQ(WeldingThemeSettings::forTheme("American").animation, WeldingThemeSettings::FlashByShape);
    EXPECT_FLOAT_EQ(WeldingThemeSettings::forTheme("treasure").burstPhase, 0.6f);
    EXPECT_FLOAT_EQ(WeldingThemeSettings::forTheme("atlantis").burstPhase, 0.f) << "no row, no phases";

    struct Case {
        int cell;
        const char* flash;
        float rotation;
    };
    const Case cases[] = {{0, "flash_corner", 180.f}, {4, "flash_corner", 270.f}, {10, "flash_corner", 90.f},
                          {14, "flash_corner", 0.f},  {2, "flash_wall", 270.f},   {12, "flash_wall", 90.f},
                          {5, "flash_wall", 180.f},   {9, "flash_wall", 0.f},     {7, "flash", 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const int shape = WeldingThemeSettings::shapeForCell(c.cell);
        EXPECT_STREQ(WeldingSymbolStage::decideAnimationShapeAndReturnProperName(shape), c.flash);
        EXPECT_FLOAT_EQ(WeldingThemeSettings::rotationForShape(shape), c.rotation);
    }
    EXPECT_STREQ(WeldingSymbolStage::decideAnimationShapeAndReturnProperName(9), "flash");
    EXPECT_EQ(WeldingSymbolStage::getColumnIndexFromSymbolIndex(13), 3);
    EXPECT_EQ(WeldingSymbolStage::getRowIndexFromSymbolIndex(13), 2);
    EXPECT_EQ(WeldingSymbolStage::getRowIndexFromSymbolIndex(15), -1);
    EXPECT_EQ(WeldingSymbolStage::getColumnIndexFromSymbolIndex(-1), -1);
}

TEST_F(WeldingSymbolStageTest, TheOddsTypeByTheme) {
    for (const auto& c :
         {std::make_pair("reel_sweet", 13), std::make_pair("Africa", 3), std::make_pair("American", 3)}) {
        SCOPED_TRACE(c.first);
        ProbeWeldingStage* stage = openMachine(c.first);
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(stage->getSymbolRatesService(), nullptr);
        EXPECT_EQ(static_cast<int>(stage->getSymbolRatesService()->getOddsType()), c.second);
        EXPECT_FALSE(stage->getSymbolRatesService()->getShouldOverrideServerOdds());
        close();
    }
}

// The draws: an odd first value brings no joker; an even one 1 + (next mod 3) jokers, each on candidate
// (draw mod candidates); a draw on a joker already placed is lost.
TEST_F(WeldingSymbolStageTest, JokersLandOnOrdinaryCellsAndCollidingDrawsAreLost) {
    struct Case {
        const char* name;
        const char* window;
        std::vector<uint32_t> draws;
        std::vector<int> jokers;
    };
    const Case cases[] = {
        {"an odd draw: none", kNoLine, {1, 2, 3, 4, 5}, {}},
        {"three jokers", kNoLine, {0, 2, 7, 3, 14}, {7, 3, 14}},
        {"two draws on one cell: one joker", kNoLine, {0, 1, 7, 7}, {7}},
        {"three draws, two collide", kNoLine, {0, 2, 7, 22, 3}, {7, 3}},
        // Candidates skip scatter, bonus, jackpot, mystery box and wild: 0 1 2 3 4 9 ... are cells 5.. on.
        {"specials never get one",
         "SBJMW"
         "67890"
         "34567",
         {0, 1, 0, 9},
         {5, 14}},
        {"no ordinary cell: no joker",
         "SBJMW"
         "SBJMW"
         "WWWWW",
         {0, 2, 0, 1, 2},
         {}},
    };
    ProbeWeldingStage* stage = openMachine("Africa");
    ASSERT_NE(stage, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->setWindow(c.window);
        RandomSource::setScriptedSequence(c.draws);
        stage->processJokerInsertion();
        EXPECT_EQ(stage->getJokerCells(), c.jokers);
        EXPECT_EQ(stage->getJokerCount() == 0, c.draws[0] % 2 == 1);
    }
}

TEST_F(WeldingSymbolStageTest, AJokerBurstsItsNeighboursByThemeAndSpecialsStay) {
    struct Case {
        const char* name;
        const char* tag;
        const char* window;
        uint32_t jokerCell;
        std::vector<int> burst;
    };
    const Case cases[] = {
        {"Africa, top-left corner", "Africa", kNoLine, 0, {0, 1, 5}},
        {"Africa, bottom-right corner", "Africa", kNoLine, 14, {9, 13, 14}},
        {"Africa, centre", "Africa", kNoLine, 7, {2, 6, 7, 8, 12}},
        {"Africa, centre beside a scatter and a wild",
         "Africa",
         "12W45"
         "673S0"
         "34567",
         7,
         {6, 7, 12}},
        {"reel_sweet, centre: its row and its column", "reel_sweet", kNoLine, 7, {2, 5, 6, 7, 8, 9, 12}},
        {"reel_sweet, centre beside a bonus and a mystery box",
         "reel_sweet",
         "12M45"
         "6B890"
         "34567",
         7,
         {7, 8, 9, 5, 12}},
        {"reel_sweet, a corner", "reel_sweet", kNoLine, 10, {0, 5, 10, 11, 12, 13, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeWeldingStage* stage = openMachine(c.tag);
        ASSERT_NE(stage, nullptr);
        // One joker on the cell; the index is among the candidates, which are every cell on kNoLine.
        uint32_t candidate = c.jokerCell;
        if (std::strcmp(c.window, kNoLine) != 0) {
            candidate = 0;
            for (int cell = 0; cell < static_cast<int>(c.jokerCell); ++cell) {
                const int type = typeOfCode(c.window[cell]);
                if (type < 11 || type > 15) ++candidate;
            }
        }
        // Later waves of "reel_sweet" draw odd: no more jokers.
        spinWith(stage, c.window, {0, 0, candidate, 1});
        ASSERT_EQ(stage->getJokerCells(), std::vector<int>{static_cast<int>(c.jokerCell)});
        EXPECT_TRUE(stage->isBursting());
        EXPECT_TRUE(stage->getShouldCascade());
        EXPECT_EQ(sorted(stage->getCascadePositions()), sorted(c.burst));
        ASSERT_TRUE(runToSpinEnd(stage));
        EXPECT_EQ(stage->waves, 1);
        close();
    }
}

TEST_F(WeldingSymbolStageTest, AnOddDrawMeansNoJokerNoBurstAndNoCascadeWhateverTheLines) {
    ProbeWeldingStage* stage = openMachine("Africa");
    ASSERT_NE(stage, nullptr);
    spinWith(stage, kMiddleRowWin, {1});
    EXPECT_GT(stage->getLastWin(), 0.0) << "the line pays as on any machine";
    EXPECT_FALSE(stage->isBursting());
    EXPECT_FALSE(stage->getShouldCascade());
    EXPECT_EQ(stage->allCascadeEnds, 1);
    advanceSeconds(3.0);
    EXPECT_EQ(stage->waves, 0);
}

// Elsewhere than on "reel_sweet" the evaluation after the burst wave gathers nothing, although the jokers'
// cells hold symbols again: one wave a spin. Line symbols are never gathered.
TEST_F(WeldingSymbolStageTest, OneBurstWaveASpinExceptOnReelSweet) {
    struct Case {
        const char* tag;
        std::vector<uint32_t> draws;
        int waves;
        std::vector<int> firstWave;
    };
    const std::vector<int> corner = {0, 1, 5};
    const std::vector<int> sweetCorner = {0, 1, 2, 3, 4, 5, 10};
    const Case cases[] = {
        {"Africa", {0, 0, 0}, 1, corner},
        {"treasure", {0, 0, 0}, 1, corner},
        {"medieval", {0, 0, 0}, 1, corner},
        {"American", {0, 0, 0}, 1, corner},
        // A joker on cell 0, then one on cell 14, then an odd draw ends the chain.
        {"reel_sweet", {0, 0, 0, 0, 0, 14, 1}, 2, sweetCorner},
        {"reel_sweet", {0, 0, 0, 1}, 1, sweetCorner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ProbeWeldingStage* stage = openMachine(c.tag);
        ASSERT_NE(stage, nullptr);
        spinWith(stage, kMiddleRowWin, c.draws);
        // A joker in the top-left corner; the paying middle row is not gathered for its line.
        ASSERT_EQ(sorted(stage->getCascadePositions()), c.firstWave);
        ASSERT_TRUE(runToSpinEnd(stage));
        EXPECT_EQ(stage->waves, c.waves);
        EXPECT_FALSE(stage->isBursting());
        EXPECT_FALSE(stage->getShouldCascade());
        if (c.waves == 2) {
            EXPECT_EQ(sorted(stage->burstCells[1]), (std::vector<int>{4, 9, 10, 11, 12, 13, 14}));
        }
        EXPECT_TRUE(runUntil([stage] { return stage->isContinueProcess(); }));
        close();
    }
}

// A burst alone makes the spin run as a winning one (its display collapses at once) but is no win to cheer
// or to show.
TEST_F(WeldingSymbolStageTest, ABurstWithoutALinePlaysNoSmallWinSound) {
    ProbeWeldingStage* stage = openMachine("Africa");
    ASSERT_NE(stage, nullptr);
    const size_t before = winSoundsPlayed();
    spinWith(stage, kNoLine, {0, 0, 7});
    EXPECT_TRUE(stage->isWinningSpin());
    EXPECT_EQ(stage->getLastWin(), 0.0);
    EXPECT_EQ(winSoundsPlayed(), before);
    ASSERT_TRUE(runToSpinEnd(stage));
    EXPECT_EQ(stage->waves, 1);
    EXPECT_EQ(winSoundsPlayed(), before);

    // A line with the burst is cheered.
    stage->allCascadeEnds = 0;
    spinWith(stage, kMiddleRowWin, {0, 0, 0});
    EXPECT_GT(winSoundsPlayed(), before);
    ASSERT_TRUE(runToSpinEnd(stage));
}

// A winning line's symbols stay through a burst: the evaluation after the wave finds it again, and it pays
// again only where the wave changed a cell of its win. The balance and the spin's win (what the display
// and the big win read) hold each payment once.
TEST_F(WeldingSymbolStageTest, ALinePaysAgainInASpinOnlyWhenAWaveChangedItsCells) {
    struct Case {
        const char* name;
        const char* tag;
        const char* window;
        std::vector<uint32_t> draws;
        std::vector<int> refill;
        int waves;
        int payments;
    };
    // The refill's first draw falls into cell 5 when cells 0 and 5 burst (reel 0 loses two, reel 1 one).
    std::vector<int> zeroIntoCell5 = kQuietRefill;
    zeroIntoCell5[0] = 0;
    const Case cases[] = {
        {"a bottom row the corner joker does not touch",
         "Africa",
         "12345"
         "67891"
         "00000",
         {0, 0, 0},
         kQuietRefill,
         1,
         1},
        // Row 0 and column 4 burst twice; the bottom row's first three stay.
        {"reel_sweet, three on the bottom row through a chain of two waves",
         "reel_sweet",
         "12345"
         "67891"
         "00067",
         {0, 0, 4, 0, 0, 4, 1},
         kQuietRefill,
         2,
         1},
        {"the middle row re-formed by the fall into its first cell",
         "Africa",
         kMiddleRowWin,
         {0, 0, 0},
         zeroIntoCell5,
         1,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeWeldingStage* stage = openMachine(c.tag);
        ASSERT_NE(stage, nullptr);
        spinWith(stage, c.window, c.draws, c.refill);
        const double firstWin = stage->getLastWin();
        const double balanceAfterFirst = g_rMyBalance;
        ASSERT_GT(firstWin, 0.0);
        ASSERT_TRUE(runToSpinEnd(stage));
        EXPECT_EQ(stage->waves, c.waves);
        EXPECT_DOUBLE_EQ(stage->getLastWin(), c.payments * firstWin);
        EXPECT_DOUBLE_EQ(g_rMyBalance - balanceAfterFirst, (c.payments - 1) * firstWin);
        EXPECT_TRUE(runUntil([stage] { return stage->isContinueProcess(); }));
        close();
    }
}

// The jokers come on every spin that started, the one paid with the last affordable bet too.
TEST_F(WeldingSymbolStageTest, TheLastAffordableSpinGetsItsJokers) {
    ProbeWeldingStage* stage = openMachine("Africa");
    ASSERT_NE(stage, nullptr);
    qxtest::putWallet(stage->getTotalBet(), 0, 0);
    stage->forcedShow = 1;
    stage->processSpin();
    ASSERT_TRUE(stage->getSpinFlag());
    EXPECT_GE(stage->getJokerCount(), 1);
    EXPECT_FALSE(stage->getJokerCells().empty());
}

TEST_F(WeldingSymbolStageTest, TheColumnsDropOneAfterAnother) {
    ProbeWeldingStage* stage = openMachine("reel_sweet");
    ASSERT_NE(stage, nullptr);
    stage->forcedShow = 0;
    stage->processSpin();
    ASSERT_TRUE(stage->getSpinFlag());
    CascadingSymbolSprite* first = stage->windowSymbol(10);
    CascadingSymbolSprite* last = stage->windowSymbol(14);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    const float start = stage->cellCentre(0, 3).y;
    // Column 4 waits 4 x 0.25 s.
    advanceSeconds(0.5);
    EXPECT_LT(first->getM_sprite()->getPositionY(), start);
    EXPECT_FLOAT_EQ(last->getM_sprite()->getPositionY(), start);
    ASSERT_TRUE(runUntil([this] { return postCount("BASESTAGE_SYMBOL_ANIMATION_ENDED") == 1; }));
    EXPECT_EQ(last->getM_sprite()->getPosition(), stage->cellCentre(4, 0));
}

TEST_F(WeldingSymbolStageTest, TheReelSweetPaytableOpensOnceAndCloses) {
    ProbeWeldingStage* stage = openMachine("reel_sweet");
    ASSERT_NE(stage, nullptr);
    stage->dispSymbolLayer();
    qx::Node* layer = stage->getPaytableLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), stage);
    EXPECT_EQ(layer->getZOrder(), WeldingSymbolStage::kPaytableZOrder);
    stage->dispSymbolLayer();
    EXPECT_EQ(stage->getPaytableLayer(), layer);
    EXPECT_EQ(postCount("BASESTAGE_ON_INFO_PRESSED"), 2u);
    size_t layers = 0;
    for (qx::Node* child : stage->getChildren()) layers += child == layer ? 1 : 0;
    EXPECT_EQ(layers, 1u);
    layer->retain();
    stage->onPaytableClosed();
    EXPECT_EQ(stage->getPaytableLayer(), nullptr);
    EXPECT_EQ(layer->getParent(), nullptr);
    layer->release();
    stage->onPaytableClosed();
    stage->dispSymbolLayer();
    EXPECT_NE(stage->getPaytableLayer(), nullptr) << "it opens again";
}

TEST_F(WeldingSymbolStageTest, TheReelSweetPaytableClosesWithoutTheMachinesPictures) {
    ProbeWeldingStage* stage = openMachine("reel_sweet");
    ASSERT_NE(stage, nullptr);
    stage->dispSymbolLayer();
    ASSERT_NE(stage->getPaytableLayer(), nullptr);
    EXPECT_TRUE(closesByItsOnlyButton(stage->getPaytableLayer()));
    EXPECT_EQ(stage->getPaytableLayer(), nullptr);
}

// The wave's animations and its delayed arrows are actions of the stage and its pictures: leaving the machine
// mid-burst cancels them, nothing fires into the machine that is gone.
TEST_F(WeldingSymbolStageTest, LeavingMidBurstCancelsTheWave) {
    for (const char* tag : {"reel_sweet", "American"}) {
        SCOPED_TRACE(tag);
        ProbeWeldingStage* stage = openMachine(tag);
        ASSERT_NE(stage, nullptr);
        spinWith(stage, kNoLine, {0, 2, 0, 4, 14, 1});
        ASSERT_EQ(stage->getJokerCells().size(), 3u);
        ASSERT_TRUE(
            runUntil([stage] { return !stage->getJokerShapes().empty() && stage->getNumberOfRunningActions() > 0; }));
        advanceSeconds(0.3);
        EXPECT_EQ(stage->waves, 0);
        close();
        advanceSeconds(5.0);
    }
}

}  // namespace
