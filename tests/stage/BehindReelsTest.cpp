// The behind-reels experience: its trigger (one chance in P, more than M spins since the last, no draw on
// a winning spin, machines that never show it), the reels sliding away over the money train and back, the
// coin reward on the win meter, the two stop runs of which only the second ends the spin, and the reveal
// abandoned without the money train's art.

#include <gtest/gtest.h>

#include <string>

#include "bonus/FeaturePackage.h"
#include "data/AppSettings.h"
#include "features/MoneyTrain.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BehindReels.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/SurpriseShowStage.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"
#include "vip/VIPSuitsStageManager.h"

namespace {

constexpr float kBoardWidth = 600.f;

class BehindReelsTest : public stagetest::SurpriseShowTest {
protected:
    void SetUp() override {
        SurpriseShowTest::SetUp();
        if (HasFatalFailure()) return;
        stage->useTestTable();
        stage->setNumberOfBetLines(1);
        stage->setGrid("01234|56789|12340");
        stage->m_bWinningSpin = false;
        if (!stage->m_pBoardSprite) {
            qx::Sprite* board = qx::Sprite::create();
            stage->addChild(board, 1);
            stage->m_pBoardSprite = board;
        }
        stage->m_pBoardSprite->setContentSize(qx::Size(kBoardWidth, 400.f));
        stage->m_pBoardSprite->setPosition(qx::Vec2(500.f, 300.f));
        stage->setParam(FP_BEHIND_REELS_PROBABILITY, 1);
        stage->setParam(FP_SPINS_WITHOUT_BEHIND_REELS, 5);
        stage->setParam(FP_MONEY_TRAIN_APPEARANCE_ODDS, 100);
    }

    // The money train's downloaded package, with or without its background art.
    void installMoneyTrain(bool withArt) {
        qx::FileUtils* files = qx::FileUtils::getInstance();
        const std::string folder = files->getWritablePath() + "featureAssets" + Tools::getDeviceSuffix() +
                                   "/money_train/" + AppSettings::getRequiredVersionOfFeatureAssets("money_train") +
                                   "/";
        ASSERT_TRUE(files->createDirectory(folder));
        const std::string art = folder + Tools::imageNameForName("money-train_bg_2");
        if (withArt) {
            ASSERT_TRUE(files->writeStringToFile("png", art));
        }
    }

    MoneyTrain* overlay() { return dynamic_cast<MoneyTrain*>(stage->getChildByTag(BehindReels::kStageChildTag)); }

    qx::Sprite* middlePicture() { return stage->getSymbolAtRow(1, 2)->getM_sprite(); }
};

TEST_F(BehindReelsTest, FiresOnlyAfterMoreThanMSpins) {
    installMoneyTrain(true);
    struct Case {
        int spinsSinceLast;
        bool fires;
    };
    for (const Case& c : {Case{5, false}, Case{6, true}}) {
        SCOPED_TRACE(c.spinsSinceLast);
        stage->m_bBehindReelsDisplayed = false;
        g_nSpinsCountOnBehindReels = 100;
        g_nSpinCount = 100 + c.spinsSinceLast;
        stage->processBehindReels();
        EXPECT_EQ(stage->m_bBehindReelsDue, c.fires);
        EXPECT_EQ(stage->m_bBehindReelsDisplayed, c.fires);
    }
}

TEST_F(BehindReelsTest, WinningSpinDrawsNothingAndKeepsADueExperience) {
    g_nSpinCount = 50;
    stage->m_bWinningSpin = true;
    RandomSource::setScriptedSequence({1u});
    stage->processBehindReels();
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 0u);
    EXPECT_FALSE(stage->m_bBehindReelsDisplayed);

    stage->m_bBehindReelsDue = true;
    stage->processBehindReels();
    EXPECT_TRUE(stage->m_bBehindReelsDisplayed) << "a due experience still comes";
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 0u);
}

TEST_F(BehindReelsTest, MachinesWithoutItNeverShowIt) {
    for (const char* theme : {"goaltime", "valentine"}) {
        stage->m_sThemeTag = theme;
        EXPECT_FALSE(stage->doesSupportBehindReels()) << theme;
        g_nSpinCount = 50;
        stage->processBehindReels();
        EXPECT_FALSE(stage->m_bBehindReelsDisplayed) << theme;
    }
    EXPECT_TRUE(logged("error - Money Train is not supported"));
}

TEST_F(BehindReelsTest, ReelsSlideAwayOverTheMoneyTrainAndBack) {
    installMoneyTrain(true);
    g_nSpinCount = 50;
    const float boardX = stage->m_pBoardSprite->getPositionX();
    // The symbol's own point: the reveal puts its picture there before it moves.
    const float symbolX = stage->getSymbolAtRow(1, 2)->getM_pt().x;
    const double balance = g_rMyBalance;
    const int64_t gems = g_rMyGems;
    stage->processBehindReels();
    ASSERT_TRUE(stage->m_bBehindReelsDisplayed);
    EXPECT_EQ(overlay(), nullptr);
    advanceSeconds(1.05);
    ASSERT_NE(overlay(), nullptr) << "the reveal starts 1.0 s after the trigger";
    EXPECT_FALSE(stage->m_bBehindReelsDue);
    EXPECT_EQ(g_nSpinsCountOnBehindReels, 50);
    EXPECT_GE(stage->buttonsOff, 1);

    advanceSeconds(4.5);
    const float shift = 1.2f * kBoardWidth;
    EXPECT_NEAR(stage->m_pBoardSprite->getPositionX(), boardX - shift, 0.5f);
    EXPECT_NEAR(middlePicture()->getPositionX(), symbolX - shift, 0.5f);

    // The player collects the chest's reward (a coin chest by default): the train credits at once and
    // calls back 6 s later.
    const int stopRuns = stage->stopSpinRuns;
    const double win = stage->getLastWin();
    overlay()->DisplayWinningScreen();
    const double reward = overlay()->getCoinReward();
    ASSERT_GT(reward, 0.0);
    overlay()->onCollectClick(nullptr);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + reward);
    EXPECT_EQ(g_rMyGems, gems);
    advanceSeconds(6.05);
    EXPECT_DOUBLE_EQ(stage->getLastWin(), win + reward) << "the coin reward joins the win meter";
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + reward) << "the stage credits nothing itself";
    EXPECT_EQ(stage->stopSpinRuns, stopRuns + 1);
    EXPECT_TRUE(stage->m_bBehindReelsDisplayed) << "the first stop run does not end the spin";

    advanceSeconds(4.9);
    EXPECT_TRUE(stage->m_bBehindReelsDisplayed);
    advanceSeconds(0.2);
    EXPECT_FALSE(stage->m_bBehindReelsDisplayed);
    EXPECT_EQ(stage->stopSpinRuns, stopRuns + 2);
    EXPECT_NEAR(stage->m_pBoardSprite->getPositionX(), boardX, 0.5f);
    EXPECT_NEAR(middlePicture()->getPositionX(), symbolX, 0.5f);
    EXPECT_FLOAT_EQ(stage->m_pBoardSprite->getScale(), 1.f);
    EXPECT_FALSE(stage->getSymbolAtRow(1, 2)->isSymbolPositionFree());
    EXPECT_NE(overlay(), nullptr);
    advanceSeconds(0.5);
    EXPECT_EQ(overlay(), nullptr) << "the overlay goes 5.5 s after it closed";
}

// A flying diamond that leaves while the money train shows (both came on one losing spin) asks for the next
// automatic spin: none starts under the train, which stops auto spin when it closes.
TEST_F(BehindReelsTest, NoAutomaticSpinStartsUnderTheMoneyTrain) {
    installMoneyTrain(true);
    g_nSpinCount = 50;
    ASSERT_NE(stage->getSpinOptionsLayer(), nullptr);
    stage->getSpinOptionsLayer()->setAutoSpin(true);
    ASSERT_TRUE(stage->isDuringAutoSpin());
    stage->processBehindReels();
    advanceSeconds(1.05);
    ASSERT_NE(overlay(), nullptr);
    stage->removeFlyingDiamondLayer();
    advanceSeconds(1.0);
    EXPECT_EQ(g_nSpinCount, 50) << "no spin under the train";
    EXPECT_FALSE(stage->m_bSpinFlag);
    EXPECT_TRUE(stage->m_bBehindReelsDisplayed);
}

TEST_F(BehindReelsTest, WithoutThePackageNothingIsShown) {
    stage->m_bBehindReelsDue = true;
    g_nSpinCount = 50;
    stage->processBehindReels();
    EXPECT_TRUE(logged("error - the files of Money Train are missing"));
    EXPECT_FALSE(stage->m_bBehindReelsDue);
    EXPECT_FALSE(stage->m_bBehindReelsDisplayed);
}

TEST_F(BehindReelsTest, WithoutTheArtTheSpinEndsAsALosingSpin) {
    installMoneyTrain(false);
    g_nSpinCount = 50;
    const float boardX = stage->m_pBoardSprite->getPositionX();
    const int stopRuns = stage->stopSpinRuns;
    stage->processBehindReels();
    ASSERT_TRUE(stage->m_bBehindReelsDisplayed);
    // The stop runs again on the abandoned reveal: no second roll there.
    stage->setParam(FP_BEHIND_REELS_PROBABILITY, 0);
    advanceSeconds(1.05);
    EXPECT_TRUE(logged("Error parsing behind reels experience"));
    EXPECT_FALSE(stage->m_bBehindReelsDisplayed);
    EXPECT_FALSE(stage->m_bBehindReelsDue);
    EXPECT_EQ(stage->stopSpinRuns, stopRuns + 1);
    advanceSeconds(5.0);
    EXPECT_FLOAT_EQ(stage->m_pBoardSprite->getPositionX(), boardX) << "the reels do not move";
}

TEST_F(BehindReelsTest, OnTheLoungeTheShownSuitMarkersTravelWithTheReels) {
    installMoneyTrain(true);
    stage->m_sThemeTag = "vegas_victory";
    ASSERT_TRUE(AppSettings::isVipLoungeTheme(stage->m_sThemeTag));
    VIPSuitsStageManager* suits = VIPSuitsStageManager::sharedManager();
    qx::Sprite* shown = qx::Sprite::create();
    qx::Sprite* hidden = qx::Sprite::create();
    stage->addChild(shown, 0);
    stage->addChild(hidden, 0);
    shown->setPosition(qx::Vec2(100.f, 50.f));
    hidden->setPosition(qx::Vec2(200.f, 50.f));
    suits->setSuitMarker(0, shown, true);
    suits->setSuitMarker(1, hidden, false);
    suits->setSuitWon(0, true);
    EXPECT_TRUE(suits->didWinAnySuit());
    EXPECT_EQ(suits->getSuitMarker(VIPSuitsStageManager::kSuitCount), nullptr);

    stage->dispBehindReels();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(shown->getZOrder(), stage->m_pBoardSprite->getZOrder() + 1) << "over the board";
    EXPECT_EQ(hidden->getZOrder(), 0);
    advanceSeconds(4.5);
    const float shift = 1.2f * kBoardWidth;
    EXPECT_NEAR(shown->getPositionX(), 100.f - shift, 0.5f);
    EXPECT_FLOAT_EQ(shown->getScale(), 0.983f);
    EXPECT_FLOAT_EQ(hidden->getPositionX(), 200.f) << "a marker not shown stays";

    stage->m_bBehindReelsDisplayed = true;
    stage->onBehindReelsClosed(nullptr);
    advanceSeconds(5.1);
    EXPECT_NEAR(shown->getPositionX(), 100.f, 0.5f);
    EXPECT_FLOAT_EQ(shown->getScale(), 1.f);

    // Without a won suit the markers stay where they are.
    suits->setSuitWon(0, false);
    stage->m_bBehindReelsDisplayed = true;
    stage->onBehindReelsClosed(nullptr);
    advanceSeconds(5.1);
    EXPECT_NEAR(shown->getPositionX(), 100.f, 0.5f);
    suits->reset();
    EXPECT_EQ(suits->getSuitMarker(0), nullptr);
}

}  // namespace

namespace {

// The train opens a second after the spin's end that brings it: its pictures are decoded on the workers
// meanwhile, so the frame it opens in decodes none of them.
TEST_F(BehindReelsTest, TheMoneyTrainsPicturesAreDecodedBeforeItOpens) {
    bonustest::FeaturePackage package;
    ASSERT_TRUE(package.install(MoneyTrain::kFeatureTag, "Money_train"));
    g_nSpinCount = 50;
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    stage->processBehindReels();
    ASSERT_TRUE(stage->m_bBehindReelsDisplayed);
    textures->waitForAsyncLoads();
    advance();
    const uint64_t before = textures->decodesInPlace();
    advanceSeconds(1.05);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(textures->decodesInPlace(), before) << "the last: " << textures->lastDecodedInPlace();
}

}  // namespace
