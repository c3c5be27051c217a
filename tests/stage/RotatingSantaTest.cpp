// The rotating Santa's pick-a-gift show: the gifts come at 13 s, the picked gift shows the free spins passed
// in whatever gift it is, the decoys whole numbers from 20 to 40, a second pick does nothing, and leaving
// the win screen calls the responder once and takes the input blocker away.

#include <gtest/gtest.h>

#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"
#include "stage/RotatingSantaInstructionsPopup.h"
#include "stage/RotatingSantaLayer.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"

namespace {

class Responder : public qx::Ref {
public:
    int closed = 0;
    void onClosed() { ++closed; }
};

class RotatingSantaTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        host = qx::Layer::create();
        runScene()->addChild(host);
        layer = RotatingSantaLayer::create();
        ASSERT_NE(layer, nullptr);
        host->addChild(layer, 19);
    }
    qx::MenuItem* giftButton(int tag) {
        qx::Menu* menu = layer->getGiftMenu();
        return menu ? dynamic_cast<qx::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
    }

    qx::Layer* host = nullptr;
    RotatingSantaLayer* layer = nullptr;
    Responder responder;
};

TEST_F(RotatingSantaTest, PickedGiftShowsTheFreeSpinsWonWhicheverItIs) {
    for (int picked : {RotatingSantaLayer::kBlueButtonTag, RotatingSantaLayer::kOrangeButtonTag,
                       RotatingSantaLayer::kYellowButtonTag}) {
        SCOPED_TRACE(picked);
        if (!layer) {
            layer = RotatingSantaLayer::create();
            host->addChild(layer, 19);
        }
        layer->runSantaEvent(27, &responder, callfunc_selector(Responder::onClosed));
        ASSERT_NE(layer->getInputBlocker(), nullptr);
        EXPECT_EQ(layer->getInputBlocker()->getParent(), host);
        advanceSeconds(12.9);
        EXPECT_EQ(layer->getGiftMenu(), nullptr) << "the gifts open at 13 s";
        advanceSeconds(0.2);
        ASSERT_NE(giftButton(picked), nullptr);

        // Decoys: the whole part of 20 + 20 t; t = 1 only for the largest draw.
        RandomSource::setScriptedSequence({0u, 2147483646u});
        giftButton(picked)->activate();
        RandomSource::clearScriptedSequence();
        EXPECT_EQ(layer->getShownNumber(picked), 27);
        int decoys[2] = {};
        int n = 0;
        for (int tag : {RotatingSantaLayer::kBlueButtonTag, RotatingSantaLayer::kOrangeButtonTag,
                        RotatingSantaLayer::kYellowButtonTag}) {
            if (tag != picked) decoys[n++] = layer->getShownNumber(tag);
        }
        EXPECT_EQ(decoys[0], 20);
        EXPECT_EQ(decoys[1], 40);
        EXPECT_EQ(layer->getGiftMenu(), nullptr) << "no second pick";

        advanceSeconds(4.6);
        EXPECT_EQ(layer->getWinScreen(), nullptr);
        advanceSeconds(0.2);
        ASSERT_NE(layer->getWinScreen(), nullptr);

        const int closed = responder.closed;
        qx::Layer* blocker = layer->getInputBlocker();
        blocker->retain();
        layer->endRotatingSantaDisplay();
        EXPECT_EQ(responder.closed, closed + 1);
        EXPECT_EQ(blocker->getParent(), nullptr);
        blocker->release();
        EXPECT_TRUE(host->getChildren().empty());
        layer = nullptr;
    }
}

TEST_F(RotatingSantaTest, InstructionsCardClosesFromBothButtons) {
    for (bool viaPlay : {true, false}) {
        RotatingSantaInstructionsPopup* card = RotatingSantaInstructionsPopup::createPopup();
        ASSERT_NE(card, nullptr);
        host->addChild(card);
        const size_t before = posted().size();
        (viaPlay ? card->getPlayButton() : card->getCloseButton())->activate();
        EXPECT_EQ(card->getParent(), nullptr);
        card->release();
        int closes = 0;
        for (size_t i = before; i < posted().size(); ++i) closes += posted()[i].name == "VIP_CLOSE_INFO_SCREEN";
        EXPECT_EQ(closes, 1);
    }
}

}  // namespace
