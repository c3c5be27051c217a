// The tall-wild machines: every wild laid on a strip becomes one picture three cells high with the two cells
// above it wild, recorded by where it starts; the ones covering the window exactly are animated only when a
// line win reaches their column, and the stop waits for their frames; the next spin hides the kept cells
// under last spin's pictures, and a recycled cell loses the picture it carried.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Ref.h"
#include "data/AppSettings.h"
#include "data/SymbolAnimationTable.h"
#include "machines/WildMachineProbe.h"
#include "machines/reels/TallWildsStage.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using Probe = wildtest::Probe<TallWildsStage>;

class TallWildsStageTest : public wildtest::WildStageFixture<Probe> {
protected:
    // Spins with the strips' top cells given and waits for the reels to stop.
    void spinWithTops(Probe* machine, const std::vector<std::string>& tops) {
        ASSERT_TRUE(startSpin(machine, tops));
        ASSERT_TRUE(runUntilReelsStop(machine));
    }

    static std::vector<std::pair<int, int>> starts(TallWildsStage* machine) {
        std::vector<std::pair<int, int>> out;
        for (const qx::Vec2& p : machine->getTallStartPositions()) {
            out.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
        }
        return out;
    }

    static int opacityAt(Probe* machine, int reel, int position) {
        SymbolSprite* cell = machine->m_pReelSymbols[reel][position];
        return cell && cell->getM_sprite() ? cell->getM_sprite()->getOpacity() : -1;
    }
};

TEST_F(TallWildsStageTest, FrameCountsAndStepByMachine) {
    EXPECT_EQ(SymbolAnimationTable::tallWildFrames().size(), 10u) << "every tall-wild machine but new_orleans";
    struct Case {
        const char* tag;
        int kind1, kind2, kind7;
        float step;
    };
    const Case cases[] = {{"dragon", 31, 35, 35, 0.05f},       {"mermaid", 10, 10, 10, 0.1f},
                          {"divinebattle", 50, 35, 35, 0.05f}, {"gladiator", 28, 27, 27, 0.05f},
                          {"glamorous_70", 30, 31, 31, 0.05f}, {"new_orleans", 0, 0, 0, 0.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Probe* machine = openMachine(c.tag);
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(machine->getNumberOfAnimationFrames(1), c.kind1);
        EXPECT_EQ(machine->getNumberOfAnimationFrames(2), c.kind2);
        EXPECT_EQ(machine->getNumberOfAnimationFrames(7), c.kind7) << "any other kind counts as kind 2";
        EXPECT_FLOAT_EQ(machine->getAnimationStep(), c.step);
        EXPECT_EQ(machine->getSymbolInfoAt(2)->getNMatch(), 3) << "pays from three";
    }
}

TEST_F(TallWildsStageTest, WildsOfAStripBecomeTallWildsRecordedByWhereTheyStart) {
    // Strips of 12 cells, bottom first: 0-3 kept, 8-10 the result rows (n-4 to n-2), 11 above the window.
    struct Case {
        const char* what;
        const char* strip;
        const char* laid;
        std::vector<std::pair<int, int>> starts;
        int animatable;
    };
    const Case cases[] = {
        {"covering the window", "77777777W777", "77777777WWW7", {{2, 0}}, 1},
        {"at the top cell: one cell", "77777777777W", "77777777777W", {{2, 3}}, 0},
        {"at the top row: two cells", "7777777777W7", "7777777777WW", {{2, 2}}, 0},
        {"one below the window", "7777777W7777", "7777777WWW77", {{2, 0}}, 0},
        {"two below the window", "777777W77777", "777777WWW777", {{2, 0}}, 0},
        {"deep in the run-up: nothing recorded", "77777W777777", "77777WWW7777", {}, 0},
        {"two wilds in a row are one tall wild", "77777777WW77", "77777777WWW7", {{2, 0}}, 1},
        {"a wild three above starts a second", "77777W77W777", "77777WWWWWW7", {{2, 0}}, 1},
        {"the walk starts above cell 4", "7777W7777777", "7777W7777777", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe* machine = openMachine("dragon");
        ASSERT_NE(machine, nullptr);
        machine->buildStrip(1, c.strip);
        RandomSource::setScriptedSequence({1});  // every picture of kind 2
        machine->addTallSymbols(machine->getSymbolsForReel(1), 12, 2);
        EXPECT_EQ(machine->stripText(1), c.laid);
        EXPECT_EQ(starts(machine), c.starts);
        ASSERT_EQ(machine->getTallSprites().size(), static_cast<size_t>(c.animatable));
        for (int position = 0; position < 12; ++position) {
            const bool covered = position >= 5 && std::string(c.laid)[position] == 'W';
            EXPECT_EQ(opacityAt(machine, 1, position), covered ? 0 : 255) << "cell " << position;
        }
        if (c.animatable == 1) {
            EXPECT_EQ(machine->getTallKinds(), std::vector<int>{2});
            EXPECT_EQ(machine->getTallColumns(), std::vector<int>{2});
            // Hung on the bottom row; it stays visible under the transparent cell picture.
            qx::Sprite* picture = machine->getTallSprites()[0].get();
            EXPECT_EQ(picture->getParent(), machine->m_pReelSymbols[1][8]->getM_sprite());
            EXPECT_EQ(picture->getAnchorPoint(), qx::Vec2(0.5f, 0.f));
            EXPECT_EQ(picture->getOpacity(), 255);
        }
    }

    // Below the window the picture hangs from the bottom row: centred on it, or from its top.
    Probe* machine = openMachine("dragon");
    ASSERT_NE(machine, nullptr);
    machine->buildStrip(0, "7777777W7777");
    machine->buildStrip(2, "777777W77777");
    machine->addTallSymbols(machine->getSymbolsForReel(0), 12, 1);
    machine->addTallSymbols(machine->getSymbolsForReel(2), 12, 3);
    qx::Sprite* bottomOfReel1 = machine->m_pReelSymbols[0][8]->getM_sprite();
    qx::Sprite* bottomOfReel3 = machine->m_pReelSymbols[2][8]->getM_sprite();
    ASSERT_EQ(bottomOfReel1->getChildrenCount(), 1u);
    ASSERT_EQ(bottomOfReel3->getChildrenCount(), 1u);
    EXPECT_EQ(bottomOfReel1->getChildren()[0]->getAnchorPoint(), qx::Vec2(0.5f, 0.5f));
    EXPECT_EQ(bottomOfReel3->getChildren()[0]->getAnchorPoint(), qx::Vec2(0.5f, 0.99f));

    // A strip too short for a tall wild is left alone.
    machine->buildStrip(3, "77W77");
    machine->addTallSymbols(machine->getSymbolsForReel(3), 5, 4);
    EXPECT_EQ(machine->stripText(3), "77W77");
}

TEST_F(TallWildsStageTest, ATallWildIsAnimatedOnlyWhenAWinReachesItsColumn) {
    // Columns 1 and 5 carry a tall wild over the window; 2 and 3 three rows of the symbol that pays from
    // three, 4 another symbol: every line pays three in a row, which passes column 1, not column 5.
    const std::vector<std::string> tops = {"W777", "2227", "2227", "5557", "W777"};
    struct Case {
        const char* tag;
        // Seconds from the stop to the shown result: the stop waits for a machine with frames.
        bool waits;
    };
    for (const Case& c : {Case{"dragon", true}, Case{"new_orleans", false}}) {
        SCOPED_TRACE(c.tag);
        Probe* machine = openMachine(c.tag);
        ASSERT_NE(machine, nullptr);
        spinWithTops(machine, tops);
        const auto& pictures = machine->getTallSprites();
        ASSERT_EQ(pictures.size(), 2u);
        EXPECT_EQ(machine->getTallColumns(), (std::vector<int>{1, 5}));
        ASSERT_TRUE(runUntil([machine] { return !machine->isReelScheduled(4); }));
        EXPECT_GT(pictures[0]->getNumberOfRunningActions(), 0u) << "column 1 is passed by the wins";
        EXPECT_EQ(pictures[1]->getNumberOfRunningActions(), 0u) << "no win of five";
        if (c.waits) {
            EXPECT_TRUE(machine->getSpinFlag()) << "the result waits for the animation";
            advanceSeconds(1.4);
            EXPECT_TRUE(machine->getSpinFlag());
            advanceSeconds(0.2);
        }
        EXPECT_FALSE(machine->getSpinFlag()) << "the result is shown";
        EXPECT_GT(machine->getLastWin(), 0.0);
        // The endless sequence of a machine without frames only waits: the frames keep coming.
        advanceSeconds(5.0);
        EXPECT_GT(pictures[0]->getNumberOfRunningActions(), 0u);
    }
}

// The tall wilds are laid after the reels' start has read the result for the screens it may open: a result
// they make a big win has its win screen decoded while the reels run all the same, not in the frame it opens.
TEST_F(TallWildsStageTest, AWinTheTallWildsMakeHasItsWinScreenDecodedWhileTheReelsRun) {
    Probe* machine = openMachine("dragon");
    ASSERT_NE(machine, nullptr);
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    const std::string bigWin = Tools::imageNameForName("Others/BigWinAnimation/BigWin11");
    textures->setByteLimit(1);
    textures->removeUnusedTextures();
    // Bottom first from two cells below the window: column 3's wild, one cell below it, covers the bottom and
    // middle rows, where symbol 5 stops every row of symbol 2 at two; once laid, the lines over them pay five.
    ASSERT_TRUE(startSpin(machine, {"772227", "772227", "7W5557", "772227", "772227"}));
    runFrames(2);
    textures->waitForAsyncLoads();
    runFrames(1);
    EXPECT_NE(textures->textureForKey(bigWin), nullptr);
    ASSERT_TRUE(runUntilReelsStop(machine));
    const uint64_t decodes = textures->decodesInPlace();
    ASSERT_TRUE(runUntil([machine] { return machine->getM_fBigWin(); }));
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
    textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
}

TEST_F(TallWildsStageTest, AHeldStopAnimatesAndShowsTheResultOnlyWhenReleased) {
    Probe* machine = openMachine("dragon");
    ASSERT_NE(machine, nullptr);
    machine->nextTops = {"W777", "2227", "2227", "5557", "W777"};
    machine->processSpin();
    ASSERT_TRUE(machine->getSpinFlag());
    machine->delayStopSpin();
    ASSERT_TRUE(runUntil([machine] { return !machine->isReelScheduled(4); }));
    ASSERT_EQ(machine->getTallSprites().size(), 2u);
    qx::Sprite* covering = machine->getTallSprites()[0].get();
    EXPECT_EQ(covering->getNumberOfRunningActions(), 0u) << "nothing evaluated while held";
    advanceSeconds(3.0);
    EXPECT_TRUE(machine->getSpinFlag());
    machine->continueStopSpin();
    EXPECT_GT(covering->getNumberOfRunningActions(), 0u);
    advanceSeconds(1.6);
    EXPECT_FALSE(machine->getSpinFlag());
}

TEST_F(TallWildsStageTest, TheNextSpinHidesOnlyTheKeptCellsUnderLastSpinsPictures) {
    Probe* machine = openMachine("dragon");
    ASSERT_NE(machine, nullptr);
    // Column 2: a one-cell tall wild above the window (row 3); column 3: one starting on the top row.
    spinWithTops(machine, {"7777", "777W", "77W7", "7777", "7777"});
    ASSERT_TRUE(runUntil([machine] { return !machine->getSpinFlag(); }));
    EXPECT_EQ(starts(machine), (std::vector<std::pair<int, int>>{{2, 3}, {3, 2}}));
    // The stop left the cells at positions 0 to 3; the win display may have touched their pictures.
    for (int reel : {1, 2}) {
        for (int position = 0; position < 4; ++position) machine->m_pReelSymbols[reel][position]->setOpacity(255);
    }
    // The next spin (strips of the filler only), as it starts.
    machine->nextTops = {"7", "7", "7", "7", "7"};
    machine->processSpin();
    ASSERT_TRUE(machine->getSpinFlag());
    EXPECT_EQ(opacityAt(machine, 1, 3), 0);
    EXPECT_EQ(opacityAt(machine, 1, 2), 255);
    EXPECT_EQ(opacityAt(machine, 2, 2), 0);
    EXPECT_EQ(opacityAt(machine, 2, 3), 0);
    EXPECT_EQ(opacityAt(machine, 2, 1), 255);
    // The new cells above the kept ones are this spin's symbols and stay visible.
    for (int reel : {1, 2}) {
        for (int position = 4; position < 7; ++position) EXPECT_EQ(opacityAt(machine, reel, position), 255);
    }
    EXPECT_TRUE(machine->getTallStartPositions().empty());
}

TEST_F(TallWildsStageTest, ARecycledCellLosesThePictureItCarried) {
    Probe* machine = openMachine("dragon");
    ASSERT_NE(machine, nullptr);
    // A tall wild deep in the run-up: its cell is recycled when the reel stops.
    spinWithTops(machine, {"7777", "W7777777", "7777", "7777", "7777"});
    ASSERT_TRUE(runUntil([machine] { return !machine->getSpinFlag(); }));
    for (int spin = 0; spin < 3; ++spin) {
        spinWithTops(machine, {"7777", "7777", "7777", "7777", "7777"});
        ASSERT_TRUE(runUntil([machine] { return !machine->getSpinFlag(); }));
    }
    for (int reel = 0; reel < 5; ++reel) {
        for (int position = 0; position < machine->m_nReelLength[reel]; ++position) {
            SymbolSprite* cell = machine->m_pReelSymbols[reel][position];
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->getM_sprite()->getChildrenCount(), 0u) << "reel " << reel << " cell " << position;
        }
    }
}

TEST_F(TallWildsStageTest, ARefusedSpinLaysNothingAndKeepsTheLists) {
    Probe* machine = openMachine("dragon");
    ASSERT_NE(machine, nullptr);
    spinWithTops(machine, {"W777", "7777", "7777", "7777", "7777"});
    ASSERT_TRUE(runUntil([machine] { return !machine->getSpinFlag(); }));
    ASSERT_EQ(starts(machine), (std::vector<std::pair<int, int>>{{1, 0}}));
    qxtest::putWallet(0.0, kGems, kBlackDiamonds);
    machine->nextTops = {"W777", "W777", "W777", "W777", "W777"};
    machine->processSpin();
    EXPECT_FALSE(machine->getSpinFlag());
    EXPECT_EQ(starts(machine), (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_EQ(machine->getTallSprites().size(), 1u);
}

}  // namespace
