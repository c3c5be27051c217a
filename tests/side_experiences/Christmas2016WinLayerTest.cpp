// The Christmas 2016 prize popup: when the win screen comes on each theme, the title's entrance, the
// count-up from "0.0" ending exactly on the formatted prize, and a collect that calls back once and stops
// the count.

#include <gtest/gtest.h>

#include <string>

#include "data/ResourceManager.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "side_experiences/Christmas2016WinLayer.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// Receiver of the popup's collect callback. It counts the calls instead of setting a flag, so that
// a second callback shows up as 2.
class CollectProbe : public qx::Ref {
public:
    void onClosed() { ++calls; }
    int calls = 0;
};

class Christmas2016WinLayerTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        scene = runScene();
        probe = new CollectProbe();
    }
    // The popup was built with the probe as its callback target, so the popup goes first, a frame
    // runs, and only then is the probe released.
    void TearDown() override {
        if (popup) popup->release();
        popup = nullptr;
        advance();
        probe->release();
        qxtest::GameTest::TearDown();
    }
    // The theme is set before the popup is created, so its first layout already belongs to that
    // theme. The fixture's own reference lets tests read the popup after it has left the scene; a
    // repeated call gives up the previous one first, and a failed creation leaves popup null for
    // TearDown.
    Christmas2016WinLayer* open(const char* theme, double prize) {
        g_sCurrentTheme = theme;
        if (popup) popup->release();
        popup = Christmas2016WinLayer::createWithPrize(prize, probe, callfunc_selector(CollectProbe::onClosed));
        if (!popup) return nullptr;
        popup->retain();
        scene->addChild(popup);
        return popup;
    }
    static std::string formatted(double value) {
        return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(value);
    }

    qx::Scene* scene = nullptr;
    CollectProbe* probe = nullptr;
    Christmas2016WinLayer* popup = nullptr;
};

TEST_F(Christmas2016WinLayerTest, TheWinScreenComesByTheme) {
    struct Case {
        const char* theme;
        bool sledge;
        float titleScale;
    };
    for (const Case& c : {Case{"christmas2016", true, 1.f}, Case{"latino", false, 0.9f}, Case{"casino", false, 0.f}}) {
        SCOPED_TRACE(c.theme);
        Christmas2016WinLayer* layer = open(c.theme, 5000.0);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getSledge() != nullptr, c.sledge);
        advanceSeconds(0.1);
        EXPECT_EQ(layer->isWinScreenShown(), !c.sledge) << "the sledge's 4 s flight comes first";
        ASSERT_NE(layer->getPrizeBox(), nullptr);
        EXPECT_EQ(layer->getPrizeBox()->isVisible(), !c.sledge);
        // With the 0.1 s above, the sledge case stands at 4.1 s, just past the flight. The other
        // themes add nothing, since their win screen was already up.
        advanceSeconds(c.sledge ? 4.0 : 0.0);
        EXPECT_TRUE(layer->isWinScreenShown());
        advanceSeconds(0.7);
        ASSERT_NE(layer->getTitle(), nullptr);
        EXPECT_FLOAT_EQ(layer->getTitle()->getScale(), c.titleScale);
        EXPECT_TRUE(layer->getCollectButton()->isVisible());
        layer->removeFromParentAndCleanup(true);
        advance();
    }
}

TEST_F(Christmas2016WinLayerTest, TheCountEndsExactlyOnThePrize) {
    // 123456789 has no exact float, the nearest being 123456792, while the running count is read
    // as a float. The last text therefore matches only if it is made from the prize itself.
    // 987654.321 adds a fraction, and 0.0 a count with no distance to run.
    for (double prize : {0.0, 42250.0, 123456789.0, 987654.321}) {
        SCOPED_TRACE(prize);
        Christmas2016WinLayer* layer = open("latino", prize);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getPrizeLabel(), nullptr);
        // The box grows in 0.67 s, then the count runs 2 s; started again by hand it shows "0.0" at once.
        advanceSeconds(0.7);
        EXPECT_NE(layer->getPrizeLabel()->getString(), "") << "the count has begun";
        // The count begun by the popup is stopped first, so that only the new one writes to the
        // label and the times below are measured from its start.
        layer->getPrizeLabel()->stopAllActions();
        layer->startWinCoinCountToValue(prize, layer->getPrizeLabel(), Christmas2016WinLayer::kCountUpSeconds);
        EXPECT_EQ(layer->getPrizeLabel()->getString(), "0.0");
        EXPECT_EQ(layer->getCountedValue(), 0.f);
        advanceSeconds(1.0);
        // A count to 0 has no value strictly between its ends, so the halfway check is left out
        // for it.
        if (prize > 0.0) {
            EXPECT_GT(layer->getCountedValue(), 0.f);
            EXPECT_LT(layer->getCountedValue(), static_cast<float>(prize));
        }
        advanceSeconds(0.9);
        // This is 1.9 s into the count, and the next step crosses 2 s. For a prize of 0 the text
        // is compared with that of 1, which such a count never reaches.
        EXPECT_NE(layer->getPrizeLabel()->getString(), formatted(prize == 0.0 ? 1.0 : prize)) << "not before 2 s";
        advanceSeconds(0.2);
        EXPECT_EQ(layer->getPrizeLabel()->getString(), formatted(prize));
        EXPECT_EQ(probe->calls, 0) << "nothing is collected by itself";
        layer->removeFromParentAndCleanup(true);
        advance();
    }
}

TEST_F(Christmas2016WinLayerTest, CollectingMidCountCallsBackOnceAndStopsTheCount) {
    Christmas2016WinLayer* layer = open("christmas2016", 100000.0);
    ASSERT_NE(layer, nullptr);
    // Of the 1.5 s after the flight the box takes 0.67 s, which leaves the count about 0.83 s into
    // its 2 s.
    advanceSeconds(4.0 + 1.5);
    const std::string shown = layer->getPrizeLabel()->getString();
    ASSERT_NE(shown, formatted(100000.0)) << "still counting";
    layer->onCollect();
    layer->onCollect();
    EXPECT_EQ(probe->calls, 1);
    EXPECT_TRUE(layer->isCollected());
    EXPECT_EQ(layer->getParent(), nullptr);
    // About 1.17 s of the count remained, so a count that had survived the removal would have
    // reached the prize by now and changed the text.
    advanceSeconds(2.0);
    EXPECT_EQ(layer->getPrizeLabel()->getString(), shown) << "the count stopped with the removal";

    // Without a target the popup still goes.
    g_sCurrentTheme = "latino";
    Christmas2016WinLayer* bare = Christmas2016WinLayer::createWithPrize(10.0, nullptr, nullptr);
    ASSERT_NE(bare, nullptr);
    scene->addChild(bare);
    bare->onCollect();
    EXPECT_EQ(bare->getParent(), nullptr);
    EXPECT_EQ(probe->calls, 1);
}

}  // namespace
