// The top-tier win celebration: its count of 50, 100 or 150 ticks by the amount, touches that do nothing in
// the first 2 s, skip the count, then close; the hand-back 3 s later to a parent that is no machine screen,
// once; an amount too wide for the frame shown small for the whole count; the pile by the machine's currency.

#include <gtest/gtest.h>

#include <new>

#include "base/Director.h"
#include "bonus/common/VelloraWinLayer.h"
#include "labels/LabelBMFont.h"
#include "nodes/Scene.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// A grid machine's way: its own close handler, which removes the layer.
class GridOpener : public qx::Node {
public:
    static GridOpener* create() { return qx::createWith(new (std::nothrow) GridOpener()); }
    int closes = 0;
    // Closing takes every child off the opener, the celebration included, so a test that reads the
    // layer afterwards must hold its own reference.
    void onCelebrationClosed() {
        ++closes;
        removeAllChildrenWithCleanup(true);
    }
};

class VelloraWinLayerTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = runScene();
        opener = GridOpener::create();
        scene->addChild(opener);
    }
    // The callback and the amount are set before startAction(), and the tests read the label and
    // the pile straight after this returns, with no frame in between.
    VelloraWinLayer* open(double amount) {
        VelloraWinLayer* layer = VelloraWinLayer::create();
        if (!layer) return nullptr;
        // The selector names a GridOpener method and no target goes with it, so the layer has to
        // be a child of a GridOpener.
        layer->setOnCloseCallback(callfunc_selector(GridOpener::onCelebrationClosed));
        layer->setM_rNumber(amount);
        layer->startAction();
        opener->addChild(layer);
        return layer;
    }
    void touch() {
        const qx::Size win = qx::Director::getInstance()->getWinSize();
        tap({win.width / 2.f, win.height / 2.f});
    }

    qx::Scene* scene = nullptr;
    GridOpener* opener = nullptr;
};

// The amounts sit on both sides of each limit: 999 and 1000 part 50 ticks from 100, 99999 and
// 100000 part 100 from 150.
TEST_F(VelloraWinLayerTest, CountTicksByTheAmount) {
    struct Case {
        double amount;
        int steps;
        const char* shown;
    };
    for (const Case& c : {Case{999.0, 50, "999"}, Case{1000.0, 100, "1,000"}, Case{99999.0, 100, "99,999"},
                          Case{100000.0, 150, "100,000"}}) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(VelloraWinLayer::countStepsForAmount(c.amount), c.steps);
        VelloraWinLayer* layer = open(c.amount);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getAmountLabel(), nullptr);
        EXPECT_EQ(layer->getAmountLabel()->getString(), "") << "nothing shown before the count";
        // The count starts at 2 s and takes steps x 0.05 s.
        const double end = VelloraWinLayer::kStartDelay + c.steps * VelloraWinLayer::kTick;
        // Sampled two ticks before the end and two after it, so that frame rounding cannot decide
        // the result: 999 ends at 2 + 50 x 0.05 = 4.5 s and is read at 4.4 and 4.6 s.
        advanceSeconds(end - 0.1);
        EXPECT_EQ(layer->getCountSteps(), c.steps);
        EXPECT_FALSE(layer->isCountFinished());
        EXPECT_LT(layer->getShownAmount(), c.amount);
        advanceSeconds(0.2);
        EXPECT_TRUE(layer->isCountFinished());
        EXPECT_DOUBLE_EQ(layer->getShownAmount(), c.amount);
        EXPECT_EQ(layer->getAmountLabel()->getString(), c.shown);
        layer->removeFromParentAndCleanup(true);
    }
}

TEST_F(VelloraWinLayerTest, TouchesWaitThenSkipThenCloseAndHandBackOnce) {
    VelloraWinLayer* layer = open(50000.0);
    ASSERT_NE(layer, nullptr);
    // The opener's close handler removes the layer, yet the checks after it still use the pointer;
    // this reference keeps it alive until the release() at the end.
    layer->retain();
    advanceSeconds(1.5);
    touch();
    EXPECT_FALSE(layer->isCountFinished()) << "the first 2 s take no touch";
    EXPECT_FALSE(layer->isClosing());
    // Now 2.5 s in: 50,000 takes 100 ticks, from 2 s to 7 s, so the next touch falls inside the
    // count.
    advanceSeconds(1.0);
    ASSERT_TRUE(layer->isAnimationStarted());
    touch();
    EXPECT_TRUE(layer->isCountFinished()) << "a touch while counting shows the amount";
    EXPECT_DOUBLE_EQ(layer->getShownAmount(), 50000.0);
    EXPECT_EQ(layer->getAmountLabel()->getString(), "50,000");
    EXPECT_FALSE(layer->isClosing());
    // At about 3.1 s an unskipped count would still be running, so the pile's place here follows
    // from the skip.
    advanceSeconds(0.6);
    EXPECT_NEAR(layer->getPile()->getPositionY(), 0.3f * layer->getContentSize().height, 0.5f);
    touch();
    EXPECT_TRUE(layer->isClosing());
    // A touch while closing must not bring a second hand-back: the opener has counted none just
    // before the delay is over and exactly one just after.
    touch();
    advanceSeconds(VelloraWinLayer::kCloseDelay - 0.1);
    EXPECT_EQ(opener->closes, 0);
    advanceSeconds(0.2);
    EXPECT_EQ(opener->closes, 1);
    EXPECT_EQ(layer->getParent(), nullptr);
    // Called by hand once the layer has already left its parent: the opener's count must stay at
    // one.
    layer->onRemoveLayer();
    EXPECT_EQ(opener->closes, 1) << "handed back once";
    layer->release();
}

TEST_F(VelloraWinLayerTest, AnAmountWiderThanTheFrameIsShownSmallForTheWholeCount) {
    struct Case {
        double amount;
        float scale;
    };
    // The fifteen-digit amount is below 2^53, so a double holds it exactly.
    for (const Case& c : {Case{12345.0, 1.f}, Case{123456789012345.0, 0.6f}}) {
        SCOPED_TRACE(c.amount);
        VelloraWinLayer* layer = open(c.amount);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getAmountLabel(), nullptr);
        EXPECT_FLOAT_EQ(layer->getAmountLabel()->getScale(), c.scale * layer->getLabelScale());
        // About 0.2 s into the count, some four ticks out of 150 for the wide amount. A scale
        // worked out from the number on show would differ from the one set for the final amount.
        advanceSeconds(2.2);
        EXPECT_FLOAT_EQ(layer->getAmountLabel()->getScale(), c.scale * layer->getLabelScale())
            << "a small number early in the count keeps the scale";
        layer->removeFromParentAndCleanup(true);
    }
}

TEST_F(VelloraWinLayerTest, ThePileIsOfTheMachinesCurrency) {
    struct Case {
        const char* theme;
        const char* pile;
    };
    // Coins and gems show coins; black diamonds their own pile.
    for (const Case& c : {Case{"retro", "vellorawin-pile-of-coins"}, Case{"aztec", "vellorawin-pile-of-coins"},
                          Case{"scrabble", "vellorawin-pile-of-black_diamonds"}}) {
        SCOPED_TRACE(c.theme);
        // The theme is a global, set before open() because the pile is already there when open()
        // returns.
        g_sCurrentTheme = c.theme;
        VelloraWinLayer* layer = open(1000.0);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getPile(), nullptr);
        ASSERT_NE(layer->getPile()->getTexture(), nullptr);
        const std::string& file = layer->getPile()->getTexture()->getName();
        // Only the end of the path is compared, so the folder the resources are found in does not
        // matter.
        EXPECT_NE(file.find(std::string("Others/VelloraWin/") + c.pile + "-hd.png"), std::string::npos) << file;
        layer->removeFromParentAndCleanup(true);
    }
}

}  // namespace
