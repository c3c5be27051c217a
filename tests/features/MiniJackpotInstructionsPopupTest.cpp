// The mini-jackpot instructions page of the info screen: the pay-table button leaves the info screen open
// (only the page goes), the close and play buttons close the info screen; the page holds neither the popup
// count nor the info screen's touches; the mini jackpot's machine decodes the page ahead with its info screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "data/AppSettings.h"
#include "features/MiniJackpotInstructionsPopup.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/EditableInfoScreen.h"
#include "stage/RotatingEventsService.h"
#include "stage/StageFixture.h"
#include "support/ScreenPictures.h"
#include "tools/ModalLayer.h"

namespace {

class MiniJackpotInstructionsPopupTest : public stagetest::StageFixture {
protected:
};

TEST_F(MiniJackpotInstructionsPopupTest, ThePayTableButtonKeepsTheInfoScreenTheOthersCloseIt) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    auto* carousel = dynamic_cast<EditableInfoScreen*>(stage->getEditableInfoScreen());
    ASSERT_NE(carousel, nullptr);
    struct Case {
        const char* name;
        bool withPaytable;
        bool pressAction;
        size_t closesInfoScreen;
    };
    const Case cases[] = {
        {"pay table", true, true, 0},
        {"close beside the pay table", true, false, 1},
        {"play", false, true, 1},
        {"close beside play", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::setSeenRotatingJackpotInstructions(false);
        const int pages = carousel->getPageCount();
        const int popups = g_nNumOfOpenPopups;
        stage->dispRotatingJackpotPopupWithPaytable(c.withPaytable);
        EXPECT_TRUE(AppSettings::getSeenRotatingJackpotInstructions());
        ASSERT_EQ(carousel->getPageCount(), pages + 1);
        MiniJackpotInstructionsPopup* page = nullptr;
        for (qx::Node* child : carousel->getChildren()) {
            if (auto* found = dynamic_cast<MiniJackpotInstructionsPopup*>(child)) page = found;
        }
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->hasPaytable(), c.withPaytable);
        EXPECT_EQ(g_nNumOfOpenPopups, popups) << "a page is not an open popup";
        ASSERT_NE(page->getInstructionsBackground(), nullptr);
        ASSERT_NE(page->getCloseItem(), nullptr);
        ASSERT_NE(page->getActionItem(), nullptr);
        // The close button sits in the window's top right corner.
        const qx::Size window = qx::Director::getInstance()->getWinSize();
        const qx::Size button = page->getCloseItem()->getContentSize();
        EXPECT_FLOAT_EQ(page->getCloseItem()->getPositionX(), window.width - button.width);
        EXPECT_FLOAT_EQ(page->getCloseItem()->getPositionY(), window.height - button.height);

        const size_t posted = postCount("VIP_CLOSE_INFO_SCREEN");
        qx::RefPtr<MiniJackpotInstructionsPopup> keep(page);
        tapCentreOf(c.pressAction ? page->getActionItem() : page->getCloseItem());
        EXPECT_EQ(page->getParent(), nullptr) << "the page goes";
        EXPECT_EQ(postCount("VIP_CLOSE_INFO_SCREEN"), posted + c.closesInfoScreen);
        page->onClose(nullptr);
        EXPECT_EQ(postCount("VIP_CLOSE_INFO_SCREEN"), posted + c.closesInfoScreen) << "once";
    }
}

// On the mini jackpot's machine the info button's screen comes with the instructions over it: their pictures are
// decoded on the workers with the screen's, none in the frame that shows them.
TEST_F(MiniJackpotInstructionsPopupTest, TheInfoScreenOfTheMiniJackpotsMachineDecodesTheInstructionsAhead) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    RotatingEventsService::sharedRotatingEventsService()->setMiniJackpot("casino", 1.0);
    EXPECT_EQ(decodesInPlaceThroughTheNextFrame([stage] { stage->dispSymbolLayer(); }), 0u)
        << "the last: " << qx::TextureCache::getInstance()->lastDecodedInPlace();
    MiniJackpotInstructionsPopup* page = nullptr;
    for (qx::Node* child : stage->getEditableInfoScreen()->getChildren()) {
        if (auto* found = dynamic_cast<MiniJackpotInstructionsPopup*>(child)) page = found;
    }
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->hasPaytable());
    size_t shown = 0;
    EXPECT_EQ(qxtest::undeclaredPictures(page, stage->infoScreenPictures(), &shown), std::vector<std::string>());
    EXPECT_GE(shown, 2u);
    RotatingEventsService::sharedRotatingEventsService()->setMiniJackpot("", 0.0);
}

TEST_F(MiniJackpotInstructionsPopupTest, ThePageIsAutoreleased) {
    // Built and dropped: the pool frees it (the sanitizer build sees a leak or a second release).
    MiniJackpotInstructionsPopup* page = MiniJackpotInstructionsPopup::createWithPaytable(true);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getReferenceCount(), 1u);
    advance();
}

}  // namespace
