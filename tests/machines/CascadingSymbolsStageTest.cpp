// The tumbling-reels machine on scripted windows: the drop lands and is evaluated once, the cells of the
// winning lines vanish once each, the symbols above and the refill fall into the gaps, the refill never
// holds a special symbol, a scatter waits for the evaluation without a cascade, the big win comes once after
// the last cascade, the two symbol reports, and a spin pressed during a cascade's win display.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "features/MoneyTrain.h"
#include "machines/ScriptedCascadeProbe.h"
#include "machines/hosts/CascadingSymbolSprite.h"
#include "machines/hosts/CascadingSymbolsStage.h"
#include "particles/ParticleBatchNode.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "stage/BehindReels.h"
#include "stage/RotatingEventsService.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/WinInfo.h"
#include "tools/Tools.h"

namespace {

using cascadetest::kCodes;
using cascadetest::typeOfCode;

class ProbeCascadingStage : public cascadetest::ScriptedCascade<CascadingSymbolsStage> {
public:
    static ProbeCascadingStage* create() { return qx::createWith(new (std::nothrow) ProbeCascadingStage()); }

    void onAllCascadeEnd() override {
        ++allCascadeEnds;
        // As when the spin passed a level: its popup is up when the last cascade ends.
        if (levelUpAtCascadeEnd) m_bLevelCompleteDisplayed = true;
        CascadingSymbolsStage::onAllCascadeEnd();
    }
    void dispBigWinLayer(double win) override {
        // What reaches the base's celebration: nothing while a cascade is pending.
        if (!getShouldCascade()) {
            ++celebrations;
            celebratedWin = win;
        }
        CascadingSymbolsStage::dispBigWinLayer(win);
    }
    void collapseSymbols() override {
        ++collapses;
        CascadingSymbolsStage::collapseSymbols();
    }
    void reportInitialSpinSymbolResult(qx::Dictionary* symbols) override {
        keepReport(symbols, initialReports);
        CascadingSymbolsStage::reportInitialSpinSymbolResult(symbols);
    }
    void reportAdditionalSpinSymbolResult(qx::Dictionary* symbols) override {
        keepReport(symbols, additionalReports);
        CascadingSymbolsStage::reportAdditionalSpinSymbolResult(symbols);
    }

    int allCascadeEnds = 0;
    bool levelUpAtCascadeEnd = false;
    int collapses = 0;
    int celebrations = 0;
    double celebratedWin = 0.0;
    // Per report: the number of symbols of each type it lists ("type:count" sorted).
    std::vector<std::string> initialReports;
    std::vector<std::string> additionalReports;

private:
    static void keepReport(qx::Dictionary* symbols, std::vector<std::string>& into) {
        std::vector<std::string> parts;
        qx::Array* keys = symbols->allKeys();
        for (size_t i = 0; keys && i < keys->count(); ++i) {
            const std::string key = static_cast<qx::String*>(keys->objectAtIndex(i))->getCString();
            auto* list = static_cast<qx::Array*>(symbols->objectForKey(key));
            parts.push_back(key + ":" + std::to_string(list ? list->count() : 0));
        }
        std::sort(parts.begin(), parts.end());
        std::string text;
        for (const std::string& part : parts) text += (text.empty() ? "" : " ") + part;
        into.push_back(text);
    }
};

// A middle row of sevens... of type 0, on every played line; nothing else lines up from the left.
constexpr const char* kMiddleRowWin =
    "12345"
    "00000"
    "67892";
// Refill rows that line up with nothing: whatever falls in ends the spin.
const std::vector<int> kQuietRefill = {9, 8, 7, 6, 9};

class CascadingSymbolsStageTest : public stagetest::StageFixture {
protected:
    ProbeCascadingStage* openMachine(int speed = 0) {
        ProbeCascadingStage* stage = openAs<ProbeCascadingStage>("atlantis");
        if (!stage) return nullptr;
        qxtest::putWallet(1e9, 0, 0);
        stage->callLineSystem(stage->getMaxLines());
        stage->m_nSpinSpeed = speed;
        stage->setSpinSpeedState(speed);
        return stage;
    }

    // A spin whose drop is replaced by the window and stopped at once (the evaluation runs); the refill
    // draws come from `refill` from then on.
    void spinWith(ProbeCascadingStage* stage, const std::string& window, const std::vector<int>& refill) {
        stage->drawn.clear();
        stage->processSpin();
        ASSERT_TRUE(stage->getSpinFlag());
        stage->setWindow(window);
        stage->drawn = refill;
        stage->drawIndex = 0;
        stage->immediateStopReels();
    }

    bool runToSpinEnd(ProbeCascadingStage* stage, int ends = 1) {
        return runUntil([stage, ends] { return stage->allCascadeEnds >= ends; });
    }
};

TEST_F(CascadingSymbolsStageTest, TheDropFallsRowByRowAndLandsOnTheCells) {
    ProbeCascadingStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    stage->processSpin();
    ASSERT_TRUE(stage->getSpinFlag());
    EXPECT_EQ(postCount(CascadingSymbolsStage::kProcessSpinEndEvent), 1u);
    CascadingSymbolSprite* bottomLeft = stage->windowSymbol(10);
    CascadingSymbolSprite* topLeft = stage->windowSymbol(0);
    ASSERT_NE(bottomLeft, nullptr);
    ASSERT_NE(topLeft, nullptr);
    // Everything starts above the window; the stored place follows the falling picture frame by frame.
    EXPECT_EQ(bottomLeft->getM_sprite()->getPosition(), stage->cellCentre(0, 3));
    advanceSeconds(0.3);
    EXPECT_EQ(bottomLeft->getM_pt(), bottomLeft->getM_sprite()->getPosition());
    EXPECT_LT(bottomLeft->getM_pt().y, stage->cellCentre(0, 3).y);
    ASSERT_TRUE(runUntil([this] { return postCount("BASESTAGE_SYMBOL_ANIMATION_ENDED") == 1; }));
    for (int g = 0; g < 15; ++g) {
        SCOPED_TRACE(g);
        CascadingSymbolSprite* symbol = stage->windowSymbol(g);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->getM_sprite()->getPosition(), stage->cellCentre(g % 5, 2 - g / 5));
    }
    EXPECT_EQ(stage->initialReports.size(), 1u);
    // A stop pressed after the landing evaluates nothing again.
    const size_t evaluations = postCount("BASESTAGE_DISP_MATCHING_INFO_EVENT");
    stage->immediateStopReels();
    EXPECT_EQ(postCount("BASESTAGE_DISP_MATCHING_INFO_EVENT"), evaluations);
    EXPECT_EQ(stage->initialReports.size(), 1u);
}

// The landing puffs share one batch over the package's picture and go once they have burnt out, so a long
// session does not pile them up.
TEST_F(CascadingSymbolsStageTest, LandingEffectsGoIntoTheirBatchAndBurnOut) {
    qx::FileUtils::getInstance()->setSearchPaths({"Images/Big", "Fonts/Big"});
    ProbeCascadingStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    qx::ParticleBatchNode* batch = stage->getHitEffectBatch();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getParent(), stage);
    EXPECT_EQ(batch->getZOrder(), CascadingSymbolsStage::kHitBatchZOrder);
    stage->processSpin();
    size_t most = 0;
    ASSERT_TRUE(runUntil([&] {
        most = std::max(most, batch->getChildrenCount());
        return postCount("BASESTAGE_SYMBOL_ANIMATION_ENDED") == 1;
    }));
    EXPECT_GT(most, 0u);
    advanceSeconds(3.0);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
}

TEST_F(CascadingSymbolsStageTest, ASpinWithoutALineEndsAfterOneEvaluation) {
    ProbeCascadingStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    spinWith(stage,
             "12345"
             "67890"
             "34567",
             kQuietRefill);
    EXPECT_FALSE(stage->getShouldCascade());
    EXPECT_EQ(stage->allCascadeEnds, 1);
    EXPECT_EQ(stage->collapses, 0);
    EXPECT_EQ(postCount(CascadingSymbolsStage::kEndOfSpinEvent), 1u);
    EXPECT_EQ(postCount("BASESTAGE_DISP_MATCHING_INFO_EVENT"), 1u);
    EXPECT_TRUE(stage->additionalReports.empty());
    EXPECT_TRUE(runUntil([stage] { return stage->isContinueProcess(); }));
}

TEST_F(CascadingSymbolsStageTest, SharedCellsVanishOnceAndTheSymbolsAboveFallIn) {
    struct Case {
        const char* name;
        const char* window;
        std::vector<int> removed;  // per reel
        const char* after;         // the window after the cascade
        const char* fallenReport;  // the additional report: "type:count" of the symbols that fell in
    };
    // Refill draws, by strip position 3, 4, 5 above reels 0 to 4; nothing lines up after the cascade.
    const std::vector<int> refill = {9, 8, 7, 6, 9, 1, 3, 5, 7, 7, 2, 4, 6, 8, 8};
    const Case cases[] = {
        {"the middle row, on every line through it",
         kMiddleRowWin,
         {1, 1, 1, 1, 1},
         "98769"
         "12345"
         "67892",
         "6:1 7:1 8:1 9:2"},
        {"three whole reels",
         "00045"
         "00090"
         "00012",
         {3, 3, 3, 0, 0},
         "24645"
         "13590"
         "98712",
         "1:1 2:1 3:1 4:1 5:1 6:1 7:1 8:1 9:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeCascadingStage* stage = openMachine();
        ASSERT_NE(stage, nullptr);
        spinWith(stage, c.window, refill);
        ASSERT_TRUE(stage->getShouldCascade());
        std::vector<int> positions = stage->getCascadePositions();
        std::vector<int> unique = positions;
        std::sort(unique.begin(), unique.end());
        unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
        EXPECT_EQ(unique.size(), positions.size()) << "a cell listed twice";
        const size_t vanishing = positions.size();
        const size_t poofsBefore = postCount(CascadingSymbolsStage::kSymbolPoofEvent);
        // The spin stays busy while the cascade is pending.
        EXPECT_TRUE(stage->getSpinFlag());
        EXPECT_FALSE(stage->isContinueProcess());
        ASSERT_TRUE(runUntil([stage] { return stage->collapses == 1; }));
        EXPECT_EQ(postCount(CascadingSymbolsStage::kSymbolPoofEvent) - poofsBefore, vanishing);
        for (int reel = 0; reel < kReelCount; ++reel) EXPECT_EQ(stage->getRemovedOnReel(reel), c.removed[reel]);
        ASSERT_TRUE(runToSpinEnd(stage));
        EXPECT_EQ(stage->windowText(), c.after);
        ASSERT_EQ(stage->additionalReports.size(), 1u);
        EXPECT_EQ(stage->additionalReports[0], c.fallenReport);
        EXPECT_EQ(stage->collapses, 1);
        for (int g = 0; g < 15; ++g) {
            CascadingSymbolSprite* symbol = stage->windowSymbol(g);
            ASSERT_NE(symbol, nullptr);
            EXPECT_EQ(symbol->getM_sprite()->getPosition(), stage->cellCentre(g % 5, 2 - g / 5)) << g;
        }
        close();
    }
}

TEST_F(CascadingSymbolsStageTest, TheRefillNeverHoldsASpecialSymbol) {
    ProbeCascadingStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    struct Case {
        int drawn;
        int refill;
    };
    const Case cases[] = {{11, 7}, {12, 6}, {13, 5}, {14, 4}, {15, 15}, {0, 0}, {9, 9}};
    for (const Case& c : cases) {
        stage->drawn = {c.drawn};
        EXPECT_EQ(stage->generateRandomIdxNormalOnly(), c.refill) << c.drawn;
    }
    // A cascade whose refill draws are all specials brings in their normal stand-ins, wilds as they are.
    spinWith(stage, kMiddleRowWin, {11, 12, 13, 14, 15});
    ASSERT_TRUE(runUntil([stage] { return stage->collapses == 1; }));
    stage->drawn = kQuietRefill;
    stage->drawIndex = 0;
    ASSERT_TRUE(runToSpinEnd(stage));
    EXPECT_EQ(stage->windowText().substr(0, 5), "7654W");
}

TEST_F(CascadingSymbolsStageTest, AScatterWaitsForTheEvaluationWithoutACascade) {
    ProbeCascadingStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    spinWith(stage,
             "S2S4S"
             "00000"
             "67892",
             kQuietRefill);
    ASSERT_TRUE(stage->getShouldCascade());
    EXPECT_TRUE(stage->hadSpecialWin());
    EXPECT_FALSE(stage->willDispFreeSpinsWon()) << "the scatter is paid while the cascade is pending";
    for (qx::Ref* object : *stage->getWinInfoArray()) {
        EXPECT_NE(static_cast<WinInfo*>(object)->getSymInfo()->getNType(), 11);
    }
    ASSERT_TRUE(runToSpinEnd(stage));
    // The scatters fell one row and are evaluated in the last evaluation.
    EXPECT_EQ(stage->windowText().substr(5, 5), "S2S4S");
    EXPECT_TRUE(stage->willDispFreeSpinsWon());
    EXPECT_EQ(stage->collapses, 1);
}

TEST_F(CascadingSymbolsStageTest, TheBigWinComesOnceAfterTheLastCascadeForTheWholeSpin) {
    ProbeCascadingStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    // Any paying line is a big win here; two cascades in a row.
    stage->m_fBigWinFactor = 0.0001f;
    // The first refill brings a top row of 0 in (a second cascade), the second one nothing that pays.
    spinWith(stage, kMiddleRowWin,
             {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 9, 8, 7, 6, 9, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5});
    ASSERT_TRUE(stage->getShouldCascade());
    const double firstWin = stage->getLastWin();
    EXPECT_GT(firstWin, 0.0);
    EXPECT_EQ(stage->celebrations, 0);
    ASSERT_TRUE(runToSpinEnd(stage));
    EXPECT_EQ(stage->celebrations, 1);
    EXPECT_EQ(stage->collapses, 2);
    EXPECT_GT(stage->getLastWin(), firstWin);
    EXPECT_DOUBLE_EQ(stage->celebratedWin, stage->getLastWin());
}

// The symbols a collapse brings in may make a big win of a spin whose drop the start did not see near one (here
// the big-win line is lowered once the drop has landed): the win screens' pictures are decoded on the workers
// while they fall, so the big win decodes none as it opens.
TEST_F(CascadingSymbolsStageTest, TheWinScreensPicturesAreDecodedWhileACascadeFalls) {
    ProbeCascadingStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    const std::string bigWin =
        qx::FileUtils::getInstance()->fullPathForFilename(Tools::imageNameForName("Others/BigWinAnimation/BigWin11"));
    textures->setByteLimit(1);
    textures->removeUnusedTextures();
    stage->m_fBigWinFactor = 1e9f;
    spinWith(stage, kMiddleRowWin, kQuietRefill);
    ASSERT_TRUE(stage->getShouldCascade());
    textures->waitForAsyncLoads();
    runFrames(1);
    ASSERT_EQ(textures->textureForKey(bigWin), nullptr) << "the start saw no big win coming";
    stage->m_fBigWinFactor = 0.0001f;
    uint64_t decodedBefore = 0;
    ASSERT_TRUE(runUntil([&] {
        textures->waitForAsyncLoads();
        if (stage->celebrations == 0) decodedBefore = textures->decodesInPlace();
        return stage->celebrations > 0;
    }));
    EXPECT_EQ(stage->collapses, 1);
    EXPECT_EQ(textures->decodesInPlace(), decodedBefore) << textures->lastDecodedInPlace();
    textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
}

// A level-up popup up at the end of the last cascade holds the spin's big win back; the big win shows when
// the popup closes, and once it has closed too the free spins may go on.
TEST_F(CascadingSymbolsStageTest, TheBigWinHeldByTheLevelUpShowsWhenThePopupCloses) {
    ProbeCascadingStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    stage->m_fBigWinFactor = 0.0001f;
    stage->levelUpAtCascadeEnd = true;
    spinWith(stage, kMiddleRowWin, kQuietRefill);
    ASSERT_TRUE(runToSpinEnd(stage));
    EXPECT_EQ(stage->celebrations, 0) << "not over the level-up popup";
    EXPECT_FALSE(stage->isContinueFreeSpin());
    stage->removeLevelComplete();
    EXPECT_EQ(stage->celebrations, 1);
    EXPECT_DOUBLE_EQ(stage->celebratedWin, stage->getLastWin());
    EXPECT_TRUE(stage->getM_fBigWin());
    stage->removeWinLayer();
    EXPECT_FALSE(stage->getM_fBigWin());
    EXPECT_TRUE(stage->isContinueFreeSpin());
    stage->removeLevelComplete();
    EXPECT_EQ(stage->celebrations, 1) << "once";
}

// On the day's hot machine a winning spin ends in the hot-machine surprise, which checks the big win itself:
// the stage shows none of its own then.
TEST_F(CascadingSymbolsStageTest, OnTheHotMachineTheSurpriseTakesTheEndOfTheSpin) {
    struct TodaysHotMachine {
        RotatingEventsService* events = RotatingEventsService::sharedRotatingEventsService();
        std::string savedTag = g_nHotMachineThemeTag;
        std::string savedEventsTag = events->getHotMachineThemeTag();
        TodaysHotMachine() {
            g_nHotMachineThemeTag = "atlantis";
            events->setHotMachineThemeTag("atlantis");
        }
        ~TodaysHotMachine() {
            g_nHotMachineThemeTag = savedTag;
            events->setHotMachineThemeTag(savedEventsTag);
        }
    } today;
    ProbeCascadingStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    stage->m_fBigWinFactor = 0.0001f;
    spinWith(stage, kMiddleRowWin, kQuietRefill);
    ASSERT_TRUE(runToSpinEnd(stage));
    EXPECT_EQ(stage->celebrations, 0);
    EXPECT_EQ(postCount(CascadingSymbolsStage::kEndOfSpinEvent), 1u);
}

// The money train behind the reels takes a losing spin's end: the cascade's end (and the spin's end
// notification) comes once, after the train has gone and the reels are back, not under the train.
TEST_F(CascadingSymbolsStageTest, TheMoneyTrainTakesTheEndOfALosingSpin) {
    qx::FileUtils* files = qx::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + "featureAssets" + Tools::getDeviceSuffix() + "/money_train/" +
                               AppSettings::getRequiredVersionOfFeatureAssets("money_train") + "/";
    ASSERT_TRUE(files->createDirectory(folder));
    ASSERT_TRUE(files->writeStringToFile("png", folder + Tools::imageNameForName("money-train_bg_2")));
    ProbeCascadingStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    drainRequests();
    SymbolRatesService* rates = stage->getSymbolRatesService();
    rates->setFeatureParam(FP_BEHIND_REELS_PROBABILITY, 1);
    rates->setFeatureParam(FP_SPINS_WITHOUT_BEHIND_REELS, 0);
    rates->setFeatureParam(FP_MONEY_TRAIN_APPEARANCE_ODDS, 100);
    g_nSpinsCountOnBehindReels = 0;
    g_nSpinCount = 50;
    spinWith(stage,
             "12345"
             "67890"
             "34567",
             kQuietRefill);
    ASSERT_TRUE(stage->isBehindReelsDisplayed());
    EXPECT_EQ(stage->allCascadeEnds, 0) << "not under the train";
    advanceSeconds(1.05);
    auto* train = dynamic_cast<MoneyTrain*>(stage->getChildByTag(BehindReels::kStageChildTag));
    ASSERT_NE(train, nullptr);
    train->DisplayWinningScreen();
    train->onCollectClick(nullptr);
    advanceSeconds(6.05);
    EXPECT_EQ(stage->allCascadeEnds, 0) << "the reels are on their way back";
    EXPECT_EQ(postCount(CascadingSymbolsStage::kEndOfSpinEvent), 0u);
    ASSERT_TRUE(runUntil([stage] { return !stage->isBehindReelsDisplayed(); }));
    EXPECT_EQ(stage->allCascadeEnds, 1);
    EXPECT_EQ(postCount(CascadingSymbolsStage::kEndOfSpinEvent), 1u);
    EXPECT_FALSE(stage->getSpinFlag());
}

TEST_F(CascadingSymbolsStageTest, ReportsNameTheMachineKindAndTheWindow) {
    ProbeCascadingStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    std::vector<std::string> kinds;
    std::vector<bool> winning;
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    struct Observer : qx::Ref {
        std::vector<std::string>* kinds;
        std::vector<bool>* winning;
        void onReport(qx::Ref* object) {
            auto* report = static_cast<qx::Dictionary*>(object);
            kinds->push_back(static_cast<qx::String*>(report->objectForKey("MACHINE_TYPE"))->getCString());
            winning->push_back(static_cast<qx::Bool*>(report->objectForKey("isWinningSpin"))->getValue());
            EXPECT_NE(report->objectForKey("symbolsCountDictionary"), nullptr);
        }
    } observer;
    observer.kinds = &kinds;
    observer.winning = &winning;
    for (const char* name :
         {CascadingSymbolsStage::kInitialResultEvent, CascadingSymbolsStage::kAdditionalResultEvent}) {
        centre->addObserver(&observer, callfuncO_selector(Observer::onReport), name, nullptr);
    }
    spinWith(stage, kMiddleRowWin, kQuietRefill);
    ASSERT_TRUE(runToSpinEnd(stage));
    centre->removeAllObservers(&observer);
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], "MACHINE_TYPE_CASCADE");
    EXPECT_EQ(kinds[1], "MACHINE_TYPE_CASCADE");
    EXPECT_TRUE(winning[0]);
    // The whole window first, 15 symbols.
    int listed = 0;
    for (const std::string& part : {stage->initialReports[0]}) {
        size_t at = 0;
        while ((at = part.find(':', at)) != std::string::npos) listed += std::atoi(part.c_str() + ++at);
    }
    EXPECT_EQ(listed, 15);
}

TEST_F(CascadingSymbolsStageTest, SpinPressedDuringACascadesDisplayCollapsesAtOnceAndStartsNoSpin) {
    ProbeCascadingStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    spinWith(stage, kMiddleRowWin, kQuietRefill);
    ASSERT_TRUE(stage->getShouldCascade());
    advance();
    advance();
    ASSERT_EQ(stage->collapses, 0);
    const size_t spinsStarted = postCount("BASESTAGE_PROCESS_SPIN_START_EVENT");
    stage->onSpin();
    EXPECT_EQ(stage->collapses, 1);
    EXPECT_EQ(postCount(CascadingSymbolsStage::kCollapseEvent), 1u);
    EXPECT_EQ(postCount("BASESTAGE_PROCESS_SPIN_START_EVENT"), spinsStarted);
    ASSERT_TRUE(runToSpinEnd(stage));
    EXPECT_EQ(stage->collapses, 1);
}

TEST_F(CascadingSymbolsStageTest, AtQuickSpeedOnlyTheAllLinesViewShowsBeforeTheCollapse) {
    struct Case {
        int speed;
        bool eachLineShown;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
        SCOPED_TRACE(c.speed);
        ProbeCascadingStage* stage = openMachine(c.speed);
        ASSERT_NE(stage, nullptr);
        spinWith(stage, kMiddleRowWin, kQuietRefill);
        bool leftAllLines = false;
        ASSERT_TRUE(runUntil([&] {
            if (!stage->isShowingAllLines()) leftAllLines = true;
            return stage->collapses == 1;
        }));
        EXPECT_EQ(leftAllLines, c.eachLineShown);
        close();
    }
}

TEST_F(CascadingSymbolsStageTest, DelaysByRowAndSpeedNeverNegative) {
    ProbeCascadingStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    EXPECT_FLOAT_EQ(stage->getDropDelayForRow(), 0.5f);
    EXPECT_FLOAT_EQ(stage->getDropDelayForRowDuringQuickSpin(), 0.35f);
    EXPECT_FLOAT_EQ(stage->getDropDelayForRowDuringTurboSpin(), 0.25f);
    EXPECT_FLOAT_EQ(stage->getCascadeDelayForRow(), 0.2f);
    EXPECT_FLOAT_EQ(stage->getCascadeDelayForRowDuringQuickSpin(), 0.17f);
    EXPECT_FLOAT_EQ(stage->getCascadeDelayForRowDuringTurboSpin(), 0.14f);
    stage->setDropDelayForRow(-1.f, 7);
    EXPECT_FLOAT_EQ(stage->getDropDelayForRow(), 0.f);
    stage->setCascadeDelayForRow(0.3f, 2);
    EXPECT_FLOAT_EQ(stage->getCascadeDelayForRowDuringTurboSpin(), 0.3f);
}

TEST_F(CascadingSymbolsStageTest, TheOddsTypeAndItsOverrideByTheme) {
    struct Case {
        const char* tag;
        int type;
        bool own;
    };
    const Case cases[] = {{"dogs", 24, true},          {"fishbowl", 24, true}, {"aztec", 25, true},
                          {"hidden_forest", 25, true}, {"atlantis", 2, false}, {"lostinca", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ProbeCascadingStage* stage = openAs<ProbeCascadingStage>(c.tag);
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(stage->getSymbolRatesService(), nullptr);
        EXPECT_EQ(static_cast<int>(stage->getSymbolRatesService()->getOddsType()), c.type);
        EXPECT_EQ(stage->getSymbolRatesService()->getShouldOverrideServerOdds(), c.own);
        close();
    }
}

// The wins of the cascades show in the balance only after the last one: meanwhile the label only goes down,
// to the balance the bet left.
TEST_F(CascadingSymbolsStageTest, TheBalanceLabelWaitsForTheLastCascade) {
    ProbeCascadingStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    // No celebration holds the label after the spin.
    stage->m_fBigWinFactor = 1e6f;
    ASSERT_TRUE(runUntil([stage] { return stage->getDisplayedBalance() == g_rMyBalance; }));
    spinWith(stage, kMiddleRowWin, kQuietRefill);
    ASSERT_TRUE(stage->getShouldCascade());
    const double afterBet = g_rMyBalance - stage->getLastWin();
    EXPECT_GT(g_rMyBalance, afterBet) << "the first evaluation paid at once";
    double previous = stage->getDisplayedBalance();
    bool rose = false;
    ASSERT_TRUE(runUntil([&] {
        if (stage->getShouldCascade()) {
            rose = rose || stage->getDisplayedBalance() > previous;
            previous = stage->getDisplayedBalance();
        }
        return stage->allCascadeEnds == 1;
    }));
    EXPECT_FALSE(rose);
    EXPECT_GE(previous, afterBet - 0.01) << "the label went below the balance the bet left";
    EXPECT_TRUE(runUntil([stage] { return stage->getDisplayedBalance() == g_rMyBalance; }));
}

TEST_F(CascadingSymbolsStageTest, ARefusedSpinLeavesTheWindow) {
    ProbeCascadingStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    qxtest::putWallet(0.0, 0, 0);
    const std::vector<SymbolSprite*> before = stage->getAllNextResultSymbolsArray();
    stage->processSpin();
    EXPECT_FALSE(stage->getSpinFlag());
    EXPECT_EQ(postCount(CascadingSymbolsStage::kProcessSpinEndEvent), 0u);
    EXPECT_EQ(stage->getAllNextResultSymbolsArray(), before);
}

}  // namespace
