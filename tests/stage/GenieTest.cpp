// The genie's show on the deterministic clock: which symbols it may change, how many wilds it plants, when
// each cell becomes a wild for the evaluation, the rising pitch of its sound, and the hand-back to the stop
// processing (5 (n + 2) + 7 time units after the show starts).

#include <string>
#include <vector>

#include "data/Array.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "stage/SurpriseStage.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using stagetest::SurpriseTest;

class GenieTest : public SurpriseTest {
protected:
    int wildCells() {
        int wilds = 0;
        for (int type : stage->getResultSymbols()) wilds += type == WILD_SYMBOL ? 1 : 0;
        return wilds;
    }
    std::vector<float> wildSoundPitches() {
        std::vector<float> pitches;
        for (const qx::AudioEvent& event : qx::AudioEngine::getInstance()->getRecord()) {
            if (event.kind == qx::AudioEventKind::PLAY_EFFECT && event.path == "Sound/Genie/genie_turns_wild.mp3")
                pitches.push_back(event.pitch);
        }
        return pitches;
    }
};

TEST_F(GenieTest, WildCountRunsFromMinToBelowMax) {
    struct Case {
        int minWilds, maxWilds;
        uint32_t draw;
        int wilds;
    };
    const Case cases[] = {
        {2, 5, 0, 2}, {2, 5, 1, 3}, {2, 5, 2, 4}, {2, 5, 3, 2},  // never 5
        {3, 3, 9, 3},                                            // no range: the minimum
        {4, 1, 9, 4},                                            // upside down: the minimum
    };
    for (const Case& c : cases) {
        stage->setParam(FP_GENIE_MIN_WILDS, c.minWilds);
        stage->setParam(FP_GENIE_MAX_WILDS, c.maxWilds);
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_EQ(stage->drawGenieWildCount(), c.wilds) << c.minWilds << "-" << c.maxWilds << " draw " << c.draw;
    }
}

TEST_F(GenieTest, SpecialSymbolsAreNeverChanged) {
    stage->useTestTable();
    stage->setGrid("S1234|W6789|B1J3M");
    stage->setParam(FP_GENIE_MIN_WILDS, 0);
    stage->setParam(FP_GENIE_MAX_WILDS, 1);
    stage->m_bGenieDisplayed = true;
    stage->dispGenie();
    ASSERT_NE(stage->m_pSurpriseSymbols, nullptr);
    EXPECT_EQ(stage->m_pSurpriseSymbols->count(), 10u);
    // No wild planned: the show still runs its 10 + 7 units, then the stop processing runs once.
    advanceSeconds(16.9);
    EXPECT_TRUE(stage->m_bGenieDisplayed);
    EXPECT_EQ(stage->stopSpinRuns, 0);
    advanceSeconds(0.2);
    EXPECT_FALSE(stage->m_bGenieDisplayed);
    EXPECT_EQ(stage->stopSpinRuns, 1);
    EXPECT_EQ(stage->m_pSurpriseSymbols->count(), 0u);
}

TEST_F(GenieTest, LosingSpinGetsWildsAndIsEvaluatedAgain) {
    stage->useTestTable();
    stage->setGrid("01234|56789|01234");
    stage->m_bWinningSpin = false;
    stage->setParam(FP_GENIE_PROBABILITY, 1);
    stage->setParam(FP_SPINS_WITHOUT_GENIE, 0);
    stage->setParam(FP_GENIE_MIN_WILDS, 2);
    stage->setParam(FP_GENIE_MAX_WILDS, 5);
    g_nSpinCount = 3;
    // Every draw is 1: the roll (1 mod 1 = 0), three wilds (2 + 1 mod 3), and each flight's cell.
    RandomSource::setScriptedSequence({1});
    qx::AudioEngine::getInstance()->clearRecord();

    stage->processGenie();
    ASSERT_TRUE(stage->m_bGenieDisplayed);
    advanceSeconds(1.05);
    ASSERT_EQ(stage->genieShows, 1);
    EXPECT_EQ(postCount("BASESTAGE_GENIE_EVENT_START"), 1u);
    EXPECT_TRUE(logged("user won genie with 3 wilds"));
    EXPECT_EQ(g_nSpinsCountOnGenie, 3);
    EXPECT_FALSE(stage->m_bGenieDue);
    EXPECT_EQ(stage->m_pSurpriseSymbols->count(), 15u);

    // The first flight at 10 units: the cell is a wild for the evaluation at once.
    advanceSeconds(9.9);
    EXPECT_EQ(wildCells(), 0);
    advanceSeconds(0.2);
    EXPECT_EQ(wildCells(), 1);
    advanceSeconds(5.0);
    EXPECT_EQ(wildCells(), 2);
    advanceSeconds(5.0);
    EXPECT_EQ(wildCells(), 3);

    // Handed back (5 x 5 + 7) = 32 units after the start.
    advanceSeconds(31.9 - 20.1);
    EXPECT_TRUE(stage->m_bGenieDisplayed);
    EXPECT_EQ(stage->stopSpinRuns, 0);
    advanceSeconds(0.2);
    EXPECT_FALSE(stage->m_bGenieDisplayed);
    EXPECT_EQ(stage->stopSpinRuns, 1);
    EXPECT_EQ(postCount("BASESTAGE_GENIE_EVENT_END"), 1u);
    EXPECT_EQ(postCount("BASESTAGE_GENIE_EVENT"), 1u);
    EXPECT_EQ(wildCells(), 3);

    const std::vector<float> pitches = wildSoundPitches();
    ASSERT_EQ(pitches.size(), 3u);
    EXPECT_FLOAT_EQ(pitches[0], 1.0f);
    EXPECT_FLOAT_EQ(pitches[1], 1.2f);
    EXPECT_FLOAT_EQ(pitches[2], 1.4f);

    // The next genie starts its sound again at 1.0.
    stage->setParam(FP_GENIE_MIN_WILDS, 1);
    stage->setParam(FP_GENIE_MAX_WILDS, 2);
    stage->setGrid("01234|56789|01234");
    qx::AudioEngine::getInstance()->clearRecord();
    stage->m_bGenieDisplayed = true;
    stage->dispGenie();
    advanceSeconds(12.0);
    ASSERT_EQ(wildSoundPitches().size(), 1u);
    EXPECT_FLOAT_EQ(wildSoundPitches()[0], 1.0f);
    advanceSeconds(15.0);
    EXPECT_FALSE(stage->m_bGenieDisplayed);
}

}  // namespace

namespace {

// The genie shows a second after the spin that brings it: its pictures are decoded on the workers meanwhile, so
// the frame of the show decodes neither.
TEST_F(GenieTest, TheGenieAndItsLampAreDecodedBeforeTheShow) {
    stage->useTestTable();
    stage->setGrid("01234|56789|01234");
    stage->m_bWinningSpin = false;
    stage->setParam(FP_GENIE_PROBABILITY, 1);
    stage->setParam(FP_SPINS_WITHOUT_GENIE, 0);
    g_nSpinCount = 3;
    RandomSource::setScriptedSequence({1});
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->removeUnusedTextures();
    const std::vector<std::string> pictures = {Tools::imageNameForName("Others/Genie/genie"),
                                               Tools::imageNameForName("Others/Genie/genie-lamp")};
    stage->processGenie();
    ASSERT_TRUE(stage->m_bGenieDisplayed);
    textures->waitForAsyncLoads();
    advance();
    ASSERT_EQ(stage->genieShows, 0);
    for (const std::string& name : pictures) {
        EXPECT_NE(textures->textureForKey(qx::FileUtils::getInstance()->fullPathForFilename(name)), nullptr) << name;
    }
}

TEST_F(GenieTest, LeavingTheMachineMidShowCancelsIt) {
    stage->useTestTable();
    stage->setGrid("01234|56789|01234");
    stage->setParam(FP_GENIE_MIN_WILDS, 3);
    stage->setParam(FP_GENIE_MAX_WILDS, 4);
    stage->m_bGenieDisplayed = true;
    stage->dispGenie();
    // Inside the first flight: a symbol is held by the show's pending steps.
    advanceSeconds(11.0);
    stage->removeFromParentAndCleanup(true);
    stage = nullptr;
    advanceSeconds(30.0);
    EXPECT_EQ(postCount("BASESTAGE_GENIE_EVENT_END"), 0u);
}

}  // namespace
