// The popups' entrance: 0.7 of the size at once, full size after 0.15 s, also when it was run before the
// popup entered the scene.

#include <gtest/gtest.h>

#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "support/EngineTest.h"
#include "tools/PopupEntrance.h"

namespace {

class PopupEntranceTest : public qxtest::EngineTest {};

TEST_F(PopupEntranceTest, GrowsFromSevenTenthsToFullSizeInFifteenHundredths) {
    qx::Scene* scene = runScene();
    qx::Node* early = qx::Node::create();
    early->retain();            // kept by the test until it is added
    PopupEntrance::run(early);  // before it is on screen: the growth waits for it to enter
    qx::Node* late = qx::Node::create();
    scene->addChild(late);
    advanceSeconds(0.5);
    scene->addChild(early);
    early->release();
    PopupEntrance::run(late);
    for (qx::Node* popup : {early, late}) EXPECT_FLOAT_EQ(popup->getScale(), 0.7f);
    advanceSeconds(0.1);
    for (qx::Node* popup : {early, late}) {
        EXPECT_GT(popup->getScale(), 0.7f);
        EXPECT_LT(popup->getScale(), 1.f);
    }
    advanceSeconds(0.1);
    for (qx::Node* popup : {early, late}) EXPECT_FLOAT_EQ(popup->getScale(), 1.f);
}

}  // namespace
