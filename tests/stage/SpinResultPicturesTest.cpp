// The popups a spin's result opens have their pictures decoded while its reels run, and only then: the win
// screens when the result rows' line wins come near a big win, the free-spins popup when the scatters are
// enough, the bonus chooser when the bonus symbols are, the mystery box and its prize when the boxes are, the jackpot
// screen when the jackpot symbols are; a losing spin
// asks for none, and the next spin lets go of the last one's. They are asked for in the second frame of the spin, not
// in the frame that starts it, or as the reels stop when that comes first.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/SymbolType.h"
#include "renderer/TextureCache.h"
#include "stage/EvaluationStage.h"
#include "stage/MysteryBoxPopup.h"
#include "stage/PaylineEvaluator.h"
#include "stage/ReelSymbolGenerator.h"
#include "stage/RotatingEventsService.h"
#include "stage/StageHooks.h"
#include "support/InstalledHooks.h"
#include "tools/Tools.h"

namespace {

class SpinResultPicturesTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        stage->useTestTable();
        stage->setMatch(SCATTER_SYMBOL, 3);
        stage->setMatch(BONUS_SYMBOL, 3);
        stage->setNumberOfBetLines(25);
        stage->calculateTotalBet();
        _installed = std::make_unique<qxtest::InstalledHooks<StageHooks>>(chooser);
        textures->setByteLimit(1);
    }
    void TearDown() override {
        _installed.reset();
        textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
        StageTest::TearDown();
    }

    // Starts a spin on the grid, as a press before a frame does, and lets the cache's worker file what the
    // frame after the start's asked for; the chooser's preloads made by the end of the start's frame are kept.
    void startSpin(const std::string& grid) {
        stage->forceGrid(grid);
        stage->processSpin();
        runFrames(1);
        chooserPreloadsInTheStartsFrame = chooser.preloads;
        runFrames(1);
        textures->waitForAsyncLoads();
        runFrames(1);
    }
    // Plays the stopped spin to its end, closing the win screens and the level's end on the way.
    bool endSpin() {
        return advanceUntil([&] {
            stage->closeWinLayers();
            if (stage->m_bLevelCompleteDisplayed) stage->removeLevelComplete();
            return !stage->m_bSpinFlag;
        });
    }
    bool filed(const std::string& name) const { return textures->textureForKey(name) != nullptr; }
    std::string winScreen() const { return Tools::imageNameForName("Others/MegaWin/mega-win"); }
    // The machine's ("casino") has no art of its own.
    std::string freeSpinsPopup() const {
        return Tools::imageNameForUniAssetSizeName("Others/FreeSpinScreen/Bg_FreeSpin");
    }

    qx::TextureCache* textures = qx::TextureCache::getInstance();
    // Counts the bonus chooser's preloads; the spins' other asks of the stage's hooks answer "nothing there".
    struct CountedChooser : NullStageHooks {
        void preloadBonusChooserPictures() override { ++preloads; }
        void preloadJackpotWinPictures() override { ++jackpotPreloads; }
        void preloadMiniJackpotWinPictures() override { ++miniJackpotPreloads; }
        int preloads = 0;
        int jackpotPreloads = 0;
        int miniJackpotPreloads = 0;
    };
    CountedChooser chooser;
    int chooserPreloadsInTheStartsFrame = 0;

private:
    std::unique_ptr<qxtest::InstalledHooks<StageHooks>> _installed;
};

TEST_F(SpinResultPicturesTest, DecodesThePopupsTheResultOpensAsTheReelsStart) {
    struct Case {
        const char* name;
        const char* grid;
        bool winScreen;
        bool freeSpins;
        bool chooser;
    };
    // The test table pays 5 of a kind 100 x (t + 1) line bets, a big win from 200: five 9s on a line pay 1000.
    const Case cases[] = {
        {"losing spin", "01234|56789|01234", false, false, false},
        {"five of a kind on the top line", "99999|56781|01234", true, false, false},
        {"five of a kind on the bottom line", "01234|56781|99999", true, false, false},
        {"a small line win", "00012|56781|12345", false, false, false},
        {"three scatters", "S1234|5S781|0123S", false, true, false},
        {"two scatters", "S1234|56781|0123S", false, false, false},
        {"three bonus symbols", "B1234|56B81|0123B", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What an earlier case asked for, no longer wanted, goes at the frame's end.
        textures->removeUnusedTextures();
        chooser.preloads = 0;
        startSpin(c.grid);
        EXPECT_EQ(filed(winScreen()), c.winScreen);
        EXPECT_EQ(filed(freeSpinsPopup()), c.freeSpins);
        EXPECT_EQ(chooser.preloads > 0, c.chooser);
        EXPECT_EQ(chooserPreloadsInTheStartsFrame, 0) << "the start's frame has work enough";
        stage->immediateStopReels();
        ASSERT_TRUE(endSpin());
    }
}

// Three mystery boxes open the box a phase of the win display after the stop, and its prize at the tap on it:
// both popups' pictures are decoded as the reels start; two boxes ask for neither.
TEST_F(SpinResultPicturesTest, AMysteryBoxWinHasBothItsPopupsDecodedAsTheReelsStart) {
    stage->setMatch(MYSTERYBOX_SYMBOL, 3);
    const std::vector<std::string> popups = {MysteryBoxPopup::image(MysteryBoxPopup::kBoxBackground),
                                             MysteryBoxPopup::image(MysteryBoxPopup::kPrizeBackground)};
    struct Case {
        const char* name;
        const char* grid;
        bool decoded;
    };
    // The case that opens the box goes last: its spin is left to the fixture's end.
    for (const Case& c : {Case{"two mystery boxes", "M1234|56781|0123M", false},
                          Case{"three mystery boxes", "M1234|56M81|0123M", true}}) {
        SCOPED_TRACE(c.name);
        textures->removeUnusedTextures();
        startSpin(c.grid);
        for (const std::string& popup : popups) EXPECT_EQ(filed(popup), c.decoded) << popup;
        stage->immediateStopReels();
        if (c.decoded) break;
        ASSERT_TRUE(endSpin());
    }
}

// Enough jackpot symbols at a bet that may win the jackpot open its screen a phase of the win display after
// the stop, and the prize, paid as the spin's win, a win screen: both screens' pictures are asked for as the
// reels start; too few, or a bet that cannot win it, ask for none. On the rotating mini jackpot's machine three
// symbols ask for the mini jackpot's screen instead.
TEST_F(SpinResultPicturesTest, AJackpotWinHasItsScreenDecodedAsTheReelsStart) {
    stage->setMatch(JACKPOT_SYMBOL, 3);
    RotatingEventsService* rotating = RotatingEventsService::sharedRotatingEventsService();
    struct RestoreTag {
        std::string tag;
        ~RestoreTag() { RotatingEventsService::sharedRotatingEventsService()->setMiniJackpot(tag, 1.0); }
    } restore{rotating->getMiniJackpotThemeTag()};
    rotating->setMiniJackpot(g_sCurrentTheme, 1.0);
    struct Case {
        const char* name;
        const char* grid;
        int betIndex;
        bool decoded;
        bool mini;
    };
    // The case that opens the screen goes last: its spin is left to the fixture's end.
    for (const Case& c : {Case{"two jackpot symbols", "J1234|56781|0123J", 7, false, false},
                          Case{"four at a bet that cannot win it", "J1234|56J81|J123J", 6, false, false},
                          Case{"three on the mini jackpot's machine", "J1234|56J81|0123J", 7, false, true},
                          Case{"four jackpot symbols", "J1234|56J81|J123J", 7, true, false}}) {
        SCOPED_TRACE(c.name);
        stage->m_nBetIndex = c.betIndex;
        chooser.jackpotPreloads = 0;
        chooser.miniJackpotPreloads = 0;
        textures->removeUnusedTextures();
        startSpin(c.grid);
        EXPECT_EQ(chooser.jackpotPreloads > 0, c.decoded);
        EXPECT_EQ(chooser.miniJackpotPreloads > 0, c.mini);
        EXPECT_EQ(filed(winScreen()), c.decoded || c.mini);
        stage->immediateStopReels();
        if (c.decoded) break;
        ASSERT_TRUE(endSpin());
    }
}

// A free spin's line wins count as calcWinScore pays them: double, but once on a machine of mega free spins.
TEST_F(SpinResultPicturesTest, AFreeSpinsWinComesNearABigWinByItsMachinesMultiplier) {
    struct Case {
        const char* name;
        const char* theme;  // the machine's free spins multiplier comes from its tag
        bool winScreen;
    };
    const Case cases[] = {
        {"free spins paid double", "casino", true},
        {"a machine of mega free spins pays them once", "frozen_christmas", false},
    };
    const std::string theme = stage->m_sThemeTag;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        textures->removeUnusedTextures();
        stage->m_sThemeTag = c.theme;
        stage->m_bFreeSpinMode = true;
        // Four 5s on the top line pay 60 line bets, a few lines of three 5s a little more: under the 100 from
        // which the win screens come, over it doubled.
        startSpin("55550|12346|78012");
        stage->m_bFreeSpinMode = false;
        stage->m_sThemeTag = theme;
        EXPECT_EQ(filed(winScreen()), c.winScreen);
        stage->immediateStopReels();
        ASSERT_TRUE(advanceUntil([&] {
            stage->closeWinLayers();
            if (stage->m_bLevelCompleteDisplayed) stage->removeLevelComplete();
            return !stage->m_bSpinFlag && stage->isContinueProcess();
        }));
    }
}

// The grid read as the reels start is the one the evaluation reads once they have stopped: drawn rows, forced
// rows, and the longer reels of a scatter's anticipation (which move the result to their new end).
TEST_F(SpinResultPicturesTest, ReadsTheResultWhereTheStoppedReelsShowIt) {
    struct Case {
        const char* name;
        const char* grid;  // forced cells, '.' left to the draw
        bool stopByHand;
    };
    const Case cases[] = {
        {"drawn", "..... ..... .....", false},
        {"drawn, stopped by hand", "..... ..... .....", true},
        {"forced, no two rows alike", "01234 56789 43210", false},
        {"two scatters: the last three reels run longer", "S.... .S... .....", false},
        {"two scatters, stopped by hand", "S.... .S... .....", true},
        {"a row forced among drawn ones", "..... 77777 .....", false},
    };
    // No popup between the spins: five scatters or bonus symbols would be needed.
    stage->setMatch(SCATTER_SYMBOL, 1);
    stage->setMatch(BONUS_SYMBOL, 1);
    for (const Case& c : cases) {
        for (int spin = 0; spin < 3; ++spin) {
            SCOPED_TRACE(std::string(c.name) + ", spin " + std::to_string(spin));
            int cell = 0;
            for (const char* p = c.grid; *p; ++p) {
                if (*p == ' ') continue;
                stage->forced[cell / 5][cell % 5] =
                    *p == '.' ? ReelSymbolGenerator::kNoForcedSymbol : stagetest::symbolCode(*p);
                ++cell;
            }
            stage->processSpin();
            int coming[PaylineEvaluator::kCells];
            stage->getComingResultGrid(coming);
            if (c.stopByHand) {
                runFrames(2);
                stage->manualStopSpin();
            }
            ASSERT_TRUE(advanceUntil([&] {
                stage->closeWinLayers();
                if (stage->m_bLevelCompleteDisplayed) stage->removeLevelComplete();
                return !stage->m_bSpinFlag && stage->isContinueProcess();
            }));
            int stopped[PaylineEvaluator::kCells];
            stage->getResultGrid(stopped);
            EXPECT_EQ(std::vector<int>(coming, coming + PaylineEvaluator::kCells),
                      std::vector<int>(stopped, stopped + PaylineEvaluator::kCells));
        }
    }
}

// A win screen the start did not see coming (its win pushed over the line later: here the big-win line lowered
// while the reels run) opens all the same, its pictures decoded in its frame.
TEST_F(SpinResultPicturesTest, AWinScreenNotAskedForAheadOpensWithItsPictures) {
    const std::string bigWin = Tools::imageNameForName("Others/BigWinAnimation/BigWin11");
    textures->removeUnusedTextures();
    // Three 0s on two of the lines: two line bets, far from a big win at the start.
    startSpin("00012|56781|12345");
    ASSERT_FALSE(filed(bigWin));
    const double factor = stage->m_fBigWinFactor;
    // A big win from 200 x the factor, a mega win from 400 x: two line bets are a big win now.
    stage->m_fBigWinFactor = 1.0 / 150.0;
    stage->immediateStopReels();
    ASSERT_TRUE(advanceUntil([&] { return stage->m_pBigWinLayer != nullptr; }));
    EXPECT_TRUE(filed(bigWin));
    EXPECT_EQ(stage->m_pMegaWinLayer, nullptr);
    ASSERT_TRUE(advanceUntil([&] {
        stage->closeWinLayers();
        if (stage->m_bLevelCompleteDisplayed) stage->removeLevelComplete();
        return !stage->m_bSpinFlag && stage->isContinueProcess();
    }));
    stage->m_fBigWinFactor = factor;
}

// Reels stopped in the frame that starts them (a stop the player taps at once, a headless spin) ask for the
// popups' pictures as they stop, before the frame that would have.
TEST_F(SpinResultPicturesTest, ReelsStoppedAtOnceAskForThePicturesAsTheyStop) {
    textures->removeUnusedTextures();
    stage->forceGrid("99999|56781|01234");
    stage->processSpin();
    stage->immediateStopReels();
    textures->waitForAsyncLoads();
    runFrames(1);
    EXPECT_EQ(stage->m_pBigWinLayer, nullptr) << "the win screen opens later";
    EXPECT_TRUE(filed(winScreen()));
    ASSERT_TRUE(advanceUntil([&] {
        stage->closeWinLayers();
        if (stage->m_bLevelCompleteDisplayed) stage->removeLevelComplete();
        return !stage->m_bSpinFlag && stage->isContinueProcess();
    }));
}

// The spin's preloads are kept through the cache's bound until the next spin starts, then bound like any
// picture no node holds.
TEST_F(SpinResultPicturesTest, TheNextSpinLetsGoOfTheLastOnesPictures) {
    textures->removeUnusedTextures();
    startSpin("99999|56781|01234");
    runFrames(qx::TextureCache::kTrimIntervalFrames);
    EXPECT_TRUE(filed(winScreen()));
    stage->immediateStopReels();
    ASSERT_TRUE(advanceUntil([&] {
        stage->closeWinLayers();
        if (stage->m_bLevelCompleteDisplayed) stage->removeLevelComplete();
        return !stage->m_bSpinFlag && stage->isContinueProcess();
    }));
    startSpin("01234|56789|01234");
    runFrames(qx::TextureCache::kTrimIntervalFrames);
    EXPECT_FALSE(filed(winScreen()));
}

}  // namespace
