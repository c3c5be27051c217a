// The info button's paytable: the paged info screen or a machine's single picture, and the carousel of
// extra info pages.

#include <gtest/gtest.h>

#include "stage/EditableInfoScreen.h"
#include "stage/InfoScreenLayer.h"
#include "stage/PopupStage.h"

namespace {

using stagetest::PopupStageTest;

class InfoScreensTest : public PopupStageTest {};

TEST_F(InfoScreensTest, ThePagedScreenHoldsTheControlsUntilItCloses) {
    g_sCurrentTheme = "casino";
    stage->dispSymbolLayer();
    auto* screen = dynamic_cast<InfoScreenLayer*>(stage->returnSymbolLayer());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getParent(), stage);
    EXPECT_TRUE(stage->getIsInfoScreenDisp());
    EXPECT_FALSE(stage->isTouchEnabled());
    EXPECT_EQ(postCount("BASESTAGE_ON_INFO_PRESSED"), 1u);
    stage->dispSymbolLayer();
    EXPECT_EQ(stage->returnSymbolLayer(), screen) << "one screen at a time";

    screen->onClose();
    EXPECT_EQ(stage->returnSymbolLayer(), nullptr);
    EXPECT_FALSE(stage->getIsInfoScreenDisp());
    EXPECT_TRUE(stage->isTouchEnabled());
    EXPECT_TRUE(logged("user closed info page in machine"));
}

TEST_F(InfoScreensTest, SinglePictureMachinesShowTheirOwnPaytable) {
    EXPECT_TRUE(BaseStage::hasSinglePicturePaytable("mad_scatter"));
    EXPECT_TRUE(BaseStage::hasSinglePicturePaytable("underwater_mystery"));
    EXPECT_FALSE(BaseStage::hasSinglePicturePaytable("casino"));

    g_sCurrentTheme = "mad_scatter";
    stage->dispSymbolLayer();
    EXPECT_EQ(stage->returnSymbolLayer(), nullptr) << "no paged screen";
    ASSERT_NE(stage->m_pSpecialPaytableLayer, nullptr);
    EXPECT_EQ(stage->m_pSpecialPaytableLayer->getParent(), stage);
    EXPECT_EQ(postCount("BASESTAGE_ON_INFO_PRESSED"), 1u) << "posted all the same";
    stage->onSpecialPaytableClosed();
    EXPECT_EQ(stage->m_pSpecialPaytableLayer, nullptr);
    g_sCurrentTheme = "casino";
}

TEST_F(InfoScreensTest, PagesGoToTheCarouselWhileItExists) {
    auto* carousel = dynamic_cast<EditableInfoScreen*>(stage->m_pEditableInfoScreen);
    ASSERT_NE(carousel, nullptr) << "made when the machine opened";
    stage->addInfoScreenPage(qx::Node::create());
    EXPECT_EQ(carousel->getPageCount(), 1);
    stage->removeEditableInfoScreen();
    EXPECT_EQ(stage->m_pEditableInfoScreen, nullptr);
    stage->addInfoScreenPage(qx::Node::create());  // no carousel: nothing happens
    stage->removeEditableInfoScreen();
}

}  // namespace
