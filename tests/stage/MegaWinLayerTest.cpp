// The mega-win celebration's timeline: the count's ticks by the size of the win, touches ignored until
// 2.4 s, a skip that shows the full amount and waits for a second touch, the close on a machine screen and
// on a grid machine's callback, the final label size, and the black-diamond picture.

#include <fstream>
#include <sstream>
#include <string>

#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
#include "sprites/Sprite.h"
#include "stage/EvaluationStage.h"
#include "stage/MegaWinLayer.h"
#include "support/PackageWithoutPictures.h"
#include "tools/Tools.h"

namespace {

using stagetest::EvaluationStage;

// Opens the mega-win layer over a real evaluation stage with a fixed bet of 250. Each test moves
// the clock itself, so the times in the checks add up from the moment the layer was opened.
class MegaWinLayerTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        ASSERT_NE(stage, nullptr);
        stage->m_eBetCurrencyType = 0;
        // The skip test takes 500 times this bet as its win: 250 * 500 = 125,000.
        stage->m_dBet = 250.0;
        stage->m_fBigWinFactor = 1.f;
        // The win font is not in the package: the lobby font under its name, so the label exists.
        std::ifstream fnt(qxtest::packageDir() + "/Fonts/Big/LobbyFont.fnt", std::ios::binary);
        std::ifstream png(qxtest::packageDir() + "/Fonts/Big/LobbyFont_0.png", std::ios::binary);
        std::ostringstream fntText, pngBytes;
        fntText << fnt.rdbuf();
        pngBytes << png.rdbuf();
        // Just the .fnt changes its name. A .fnt names its page picture inside, and the text is
        // copied unchanged, so the picture written next keeps its own file name.
        writeFile("fonts/win label win digits only.fnt", fntText.str());
        writeFile("fonts/LobbyFont_0.png", pngBytes.str());
        qx::FileUtils::getInstance()->addSearchPath(writablePath() + "fonts", true);
    }
    // The win layers are closed before the base teardown, while the stage is still there to close
    // them.
    void TearDown() override {
        stage->closeWinLayers();
        StageTest::TearDown();
    }
    // Goes through the stage, so the layer becomes the stage's child and closes along the stage's
    // path. The result is null if the stage holds no mega-win layer, so callers assert before they
    // use it.
    MegaWinLayer* openOnStage(double win) {
        stage->dispMegaWinLayer(win);
        return dynamic_cast<MegaWinLayer*>(stage->returnMegaWinLayer());
    }
};

// Stands in for a grid machine: not a machine screen, it closes the layer through the callback.
class GridParent : public qx::Node {
public:
    // The node comes back autoreleased: the caller owns no reference, and the parent it is added
    // to keeps it alive.
    static GridParent* create() {
        auto* node = new GridParent();
        node->init();
        node->autorelease();
        return node;
    }
    // Counts the calls instead of removing the layer, so a second touch would show as a second
    // call.
    void onMegaWinClosed() { ++closes; }
    int closes = 0;
};

TEST(MegaWinLayerCount, StepsByTarget) {
    struct Case {
        double target;
        int steps;
    };
    // The amounts sit on both sides of each limit: 999 and 1,000, 99,999 and 100,000, 99,999,999
    // and 100,000,000. The limit itself belongs to the longer count, except that nothing here
    // checks the value just above each limit.
    for (const Case& c : {Case{999.0, 50}, Case{1000.0, 100}, Case{99999.0, 100}, Case{100000.0, 150},
                          Case{99999999.0, 150}, Case{100000000.0, 250}}) {
        EXPECT_EQ(MegaWinLayer::stepCountForTarget(c.target), c.steps) << c.target;
    }
}

TEST_F(MegaWinLayerTest, CountRunsOutAndOneTouchCloses) {
    MegaWinLayer* layer = openOnStage(999.0);
    ASSERT_NE(layer, nullptr);
    // Closing takes the layer off the stage, which may drop the last reference. The test still
    // reads its parent afterwards, so it holds one of its own until the release at the end.
    layer->retain();
    advanceSeconds(2.15);
    EXPECT_EQ(layer->getStepCount(), 50);
    // 999 over 50 ticks is 19.98 a tick.
    EXPECT_NEAR(layer->getStep(), 19.98, 1e-9);
    EXPECT_NE(layer->getPicture(), nullptr) << "the picture step ran at 0.4 s";

    // Count from 2.1 s for 50 ticks of 0.05 s: done by about 4.6 s.
    advanceSeconds(2.6);
    // 2.15 + 2.6 = 4.75 s, just past the end of the count. Once it has run out there is nothing
    // left to skip, so the first touch closes.
    EXPECT_TRUE(layer->isReadyToClose());
    EXPECT_FALSE(layer->canSkip());
    EXPECT_DOUBLE_EQ(layer->getShownAmount(), 999.0);
    // Ran to its end: 0.9 x the scale factor for a short amount (the label needs its font).
    if (qx::LabelBMFont* label = layer->getAmountLabel()) {
        EXPECT_EQ(label->getString(), "999");
        EXPECT_FLOAT_EQ(label->getScale(), 0.9f * layer->getScaleFactor());
    }

    tap({300.f, 300.f});
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(stage->returnMegaWinLayer(), nullptr);
    EXPECT_FALSE(stage->getM_fBigWin());
    // The end event must be posted exactly once for one close.
    EXPECT_EQ(postCount("BASESTAGE_MEGA_WIN_EVENT_END"), 1u);
    layer->release();
}

TEST_F(MegaWinLayerTest, TouchesBeforeSkipIgnoredThenSkipThenClose) {
    // 125,000 takes 150 ticks of 0.05 s, 7.5 s in all, so the count is still running at both of
    // the touches that follow.
    MegaWinLayer* layer = openOnStage(250.0 * 500);
    ASSERT_NE(layer, nullptr);
    layer->retain();
    // At 2.3 s the count has begun but skipping is not open yet, so the shown amount must still be
    // below the target.
    advanceSeconds(2.3);
    tap({300.f, 300.f});
    EXPECT_FALSE(layer->isReadyToClose());
    EXPECT_FALSE(layer->canSkip());
    EXPECT_EQ(layer->getParent(), stage) << "a touch before 2.4 s does nothing";
    EXPECT_LT(layer->getShownAmount(), layer->getTargetAmount());

    // Brings the clock to 2.5 s, past the 2.4 s at which skipping opens.
    advanceSeconds(0.2);
    EXPECT_TRUE(layer->canSkip());
    tap({300.f, 300.f});
    EXPECT_TRUE(layer->isReadyToClose());
    // The skip uses itself up: with canSkip off and isReadyToClose on, the next touch closes the
    // layer.
    EXPECT_FALSE(layer->canSkip());
    if (qx::LabelBMFont* label = layer->getAmountLabel()) {
        EXPECT_EQ(label->getString(), "125,000") << "the skip shows the full amount";
        EXPECT_EQ(label->getOpacity(), 255);
    }
    EXPECT_EQ(layer->getPicture()->getOpacity(), 255);
    EXPECT_EQ(layer->getParent(), stage) << "the skipping touch does not close";
    // Leaves time for the label to reach its final size after the skip.
    advanceSeconds(0.5);
    if (qx::LabelBMFont* label = layer->getAmountLabel()) {
        EXPECT_FLOAT_EQ(label->getScale(), 0.9f) << "after a skip the size ignores the scale factor";
    }

    tap({300.f, 300.f});
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_FALSE(stage->getM_fBigWin());
    layer->release();
}

// The size depends on the length of the formatted text, commas included: 1,234 has 5 characters,
// 123,456,789 has 11 and 1,234,567,890 has 13. After a skip the first two end at 0.9 and the last
// at 0.6.
TEST_F(MegaWinLayerTest, FinalSizeByCharacterCount) {
    struct Case {
        double amount;
        bool skip;
        float size;
        bool scaled;
    };
    // 11 characters (100,000,000): 0.6 x factor at the end of the count, 0.9 after a skip.
    const Case cases[] = {{123456789.0, false, 0.6f, true},
                          {123456789.0, true, 0.9f, false},
                          {1234567890.0, true, 0.6f, false},
                          {1234.0, true, 0.9f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << (c.skip ? " skipped" : " run out"));
        MegaWinLayer* layer = MegaWinLayer::create();
        ASSERT_NE(layer, nullptr);
        layer->setTargetAmount(c.amount);
        layer->startAction();
        GridParent* parent = GridParent::create();
        scene->addChild(parent);
        parent->addChild(layer);
        // The skip is called directly at 2.5 s, with no touch involved.
        if (c.skip) {
            advanceSeconds(2.5);
            layer->stopAnimation();
            advanceSeconds(0.5);
        } else {
            // The longest count, 250 ticks of 0.05 s from 2.1 s, ends at about 14.6 s, so 16 s
            // covers it.
            advanceSeconds(16.0);
        }
        EXPECT_TRUE(layer->isReadyToClose());
        const float expected = c.scaled ? c.size * layer->getScaleFactor() : c.size;
        if (qx::LabelBMFont* label = layer->getAmountLabel()) {
            EXPECT_FLOAT_EQ(label->getScale(), expected);
        }
        // Takes the layer away with its parent, so the next case starts without it.
        parent->removeFromParentAndCleanup(true);
    }
}

TEST_F(MegaWinLayerTest, GridParentGetsTheCallbackOnce) {
    GridParent* parent = GridParent::create();
    scene->addChild(parent);
    MegaWinLayer* layer = MegaWinLayer::create();
    ASSERT_NE(layer, nullptr);
    layer->setTargetAmount(500.0);
    layer->setOnCloseCallback(callfunc_selector(GridParent::onMegaWinClosed));
    layer->startAction();
    parent->addChild(layer);
    // 500 counts in 50 ticks and is done by about 4.6 s, so the first tap already closes.
    advanceSeconds(5.0);
    ASSERT_TRUE(layer->isReadyToClose());
    tap({300.f, 300.f});
    // The layer is still in the tree here, so this tap tests that closing happens once.
    tap({300.f, 300.f});
    EXPECT_EQ(parent->closes, 1);
    EXPECT_EQ(layer->getParent(), parent) << "the callback's owner removes the layer";

    // Without a callback the layer takes itself away.
    MegaWinLayer* lone = MegaWinLayer::create();
    lone->setTargetAmount(500.0);
    lone->startAction();
    parent->addChild(lone);
    advanceSeconds(5.0);
    // Without this reference the removal could free the layer before its parent is read.
    lone->retain();
    lone->onRemoveLayer();
    EXPECT_EQ(lone->getParent(), nullptr);
    lone->release();
}

TEST_F(MegaWinLayerTest, BlackDiamondMachineShowsItsPicture) {
    // The two pictures are told apart by the sizes registered here, so the package's own do not count.
    qxtest::usePackageWithoutPictures(writablePath());
    qx::PackageManifest* manifest = qx::PackageManifest::getInstance();
    manifest->addImage("Images/Big/" + Tools::imageNameForName("Others/MegaWin/mega-win-bd"), 300, 200);
    manifest->addImage("Images/Big/" + Tools::imageNameForName("Others/MegaWin/mega-win"), 100, 50);
    struct Case {
        const char* theme;
        bool blackDiamonds;
        bool weakFire;
    };
    for (const Case& c :
         {Case{"underwater_mystery", true, true}, Case{"wolfpack", true, false}, Case{"casino", false, false}}) {
        SCOPED_TRACE(c.theme);
        // The theme is set before the layer is created, so creation and the picture step both see
        // it.
        g_sCurrentTheme = c.theme;
        MegaWinLayer* layer = MegaWinLayer::create();
        ASSERT_NE(layer, nullptr);
        // Read before the win action, which cuts the rate to a quarter on the weak-fire machine.
        // Read later, it would be compared with a quarter of itself.
        const float rate = layer->getFireEffect() ? layer->getFireEffect()->getEmissionRate() : 0.f;
        // Runs the picture step directly, without waiting for its 0.4 s on the timeline.
        layer->startWinAction(0.f);
        ASSERT_NE(layer->getPicture(), nullptr);
        EXPECT_FLOAT_EQ(layer->getPicture()->getContentSize().width, c.blackDiamonds ? 300.f : 100.f);
        if (layer->getFireEffect()) {
            EXPECT_FLOAT_EQ(layer->getFireEffect()->getEmissionRate(), c.weakFire ? rate / 4.f : rate);
        }
    }
}

}  // namespace
