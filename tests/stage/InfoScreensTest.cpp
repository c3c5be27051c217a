// The info button's paytable: the paged info screen or a machine's single picture, and the carousel of
// extra info pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "SceneQuery.h"
#include "base/Director.h"
#include "data/Array.h"
#include "data/ShellGlobals.h"
#include "labels/LabelTTF.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/EditableInfoScreen.h"
#include "stage/InfoScreenLayer.h"
#include "stage/PopupStage.h"
#include "stage/SymbolInfo.h"
#include "stage/TopSymbolLayer.h"
#include "support/ScreenPictures.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

namespace {

using stagetest::PopupStageTest;

// Opens the paytable and the carousel of extra pages on a popup stage and checks what they show,
// how they page and how they give the controls back. The global g_sCurrentTheme decides which
// paytable a press on info brings, so a case sets it before opening. The screen appears one frame
// after the press, which is why openPaytable advances before it reads the layer. Paging then runs
// on the stepped clock, while the carousel's steps are checked without advancing it.
class InfoScreensTest : public PopupStageTest {
protected:
    // The theme is global and would reach the next case; resetting it here also covers a case that
    // an ASSERT ended early.
    void TearDown() override {
        g_sCurrentTheme = "casino";
        PopupStageTest::TearDown();
    }
    // Returns null when no paged screen came up, so callers assert on the result before using it.
    InfoScreenLayer* openPaytable() {
        stage->dispSymbolLayer();
        advance();  // the paged screen opens the frame after its pictures are decoded
        return dynamic_cast<InfoScreenLayer*>(stage->returnSymbolLayer());
    }
    // Page 0's position tells how far the band has moved: 0 on the first page, minus one window
    // width on the second. A missing page also reads as 0.
    static float pageX(InfoScreenLayer* screen) {
        return screen->getPage(0) ? screen->getPage(0)->getPositionX() : 0.f;
    }
    // Collects the texts of the page's direct children in child order; labels nested deeper are
    // not found.
    static std::vector<std::string> labelsOf(qx::Node* page) {
        std::vector<std::string> texts;
        for (qx::Node* child : page->getChildren()) {
            if (auto* label = dynamic_cast<qx::LabelTTF*>(child)) texts.push_back(label->getString());
        }
        return texts;
    }
};

TEST_F(InfoScreensTest, ThePagedScreenHoldsTheControlsUntilItCloses) {
    g_sCurrentTheme = "casino";
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    const std::vector<std::string> declared = InfoScreenLayer::pictures(stage);
    stage->dispSymbolLayer();
    EXPECT_EQ(stage->returnSymbolLayer(), nullptr) << "not in the press's frame";
    EXPECT_EQ(postCount("BASESTAGE_ON_INFO_PRESSED"), 0u) << "the press's effects come with the screen";
    // Read after the press and before the next frame, so the comparison below covers just the
    // frame that builds the screen. An unchanged count means that frame decoded no picture itself.
    const uint64_t decodes = cache->decodesInPlace();
    advance();
    auto* screen = dynamic_cast<InfoScreenLayer*>(stage->returnSymbolLayer());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    // The number of pictures looked at is checked too: on an empty screen the list of undeclared
    // ones would be empty as well, and the case would pass without proving anything.
    size_t shown = 0;
    EXPECT_EQ(qxtest::undeclaredPictures(screen, declared, &shown), std::vector<std::string>());
    EXPECT_GT(shown, 15u);
    EXPECT_EQ(screen->getParent(), stage);
    EXPECT_TRUE(stage->getIsInfoScreenDisp());
    // The stage takes no touches while the screen is up; onClose has to turn them on again, or the
    // machine would stay dead to the player.
    EXPECT_FALSE(stage->isTouchEnabled());
    EXPECT_EQ(postCount("BASESTAGE_ON_INFO_PRESSED"), 1u);
    // A second press while the screen is open must leave the same object in place.
    stage->dispSymbolLayer();
    advance();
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

    // It opens the frame after the press, its picture and close button decoded on the workers by then.
    g_sCurrentTheme = "mad_scatter";
    // The theme is set before the list of pictures is asked for, since the call takes no theme of
    // its own.
    qxtest::layMissingPictures(BaseStage::specialPaytablePictures());
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    const uint64_t decodes = cache->decodesInPlace();
    stage->dispSymbolLayer();
    EXPECT_EQ(stage->m_pSpecialPaytableLayer, nullptr) << "not in the press's frame";
    advance();
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    // The two kinds of paytable exclude each other: here the paged layer stays null and the
    // special layer's pointer is set.
    EXPECT_EQ(stage->returnSymbolLayer(), nullptr) << "no paged screen";
    ASSERT_NE(stage->m_pSpecialPaytableLayer, nullptr);
    EXPECT_EQ(stage->m_pSpecialPaytableLayer->getParent(), stage);
    EXPECT_EQ(qxtest::undeclaredPictures(stage->m_pSpecialPaytableLayer, BaseStage::specialPaytablePictures()),
              std::vector<std::string>());
    EXPECT_EQ(postCount("BASESTAGE_ON_INFO_PRESSED"), 1u) << "posted all the same";
    // Closing must clear the stage's pointer, which is how the stage tells whether the picture is
    // open.
    stage->onSpecialPaytableClosed();
    EXPECT_EQ(stage->m_pSpecialPaytableLayer, nullptr);
    g_sCurrentTheme = "casino";
}

// The single picture of a machine whose package is not on the device yet: the player closes it all the same,
// by the close button's stand-in.
TEST_F(InfoScreensTest, ASinglePicturePaytableClosesWithoutTheMachinesPictures) {
    g_sCurrentTheme = "christmas2016";
    stage->dispSymbolLayer();
    advance();
    ASSERT_NE(stage->m_pSpecialPaytableLayer, nullptr);
    // Closed through its button, not by calling the handler, so a button that is missing or cannot
    // be tapped fails here.
    EXPECT_TRUE(closesByItsOnlyButton(stage->m_pSpecialPaytableLayer));
    EXPECT_EQ(stage->m_pSpecialPaytableLayer, nullptr);
}

TEST_F(InfoScreensTest, PagesGoToTheCarouselWhileItExists) {
    // The carousel comes with the machine; the case does not make one.
    auto* carousel = dynamic_cast<EditableInfoScreen*>(stage->m_pEditableInfoScreen);
    ASSERT_NE(carousel, nullptr) << "made when the machine opened";
    stage->addInfoScreenPage(qx::Node::create());
    EXPECT_EQ(carousel->getPageCount(), 1);
    // Removal nulls the stage's pointer. Adding a page and removing again must both cope with that
    // null, as the two calls at the end show.
    stage->removeEditableInfoScreen();
    EXPECT_EQ(stage->m_pEditableInfoScreen, nullptr);
    stage->addInfoScreenPage(qx::Node::create());  // no carousel: nothing happens
    stage->removeEditableInfoScreen();
}

// The band shows the table's entries but the last five, three to a page: one page less unless the
// machine has more than nine normal symbols.
TEST_F(InfoScreensTest, TheBandPagesTheNormalSymbolsWithTheirPays) {
    const int entries = static_cast<int>(stage->getSymbolInfoArray()->count());
    // The page numbers rest on this size: 16 entries less the last five leave 11, which at three
    // to a page need four pages, the last holding two. "casino" drops one and has 3;
    // "lucky_leprechauns" keeps all 4.
    ASSERT_EQ(entries, 16);
    struct Case {
        const char* theme;
        int pages;
    };
    for (const Case& c : {Case{"casino", 3}, Case{"lucky_leprechauns", 4}}) {
        SCOPED_TRACE(c.theme);
        g_sCurrentTheme = c.theme;
        InfoScreenLayer* screen = openPaytable();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getSymbolsOnPages(), 11);
        EXPECT_EQ(screen->getPageCount(), c.pages);
        for (int p = 0; p < c.pages; ++p) ASSERT_NE(screen->getPage(p), nullptr);
        // An index just past the last page gives null.
        EXPECT_EQ(screen->getPage(c.pages), nullptr);
        // Needed before the next theme: while a screen is open, a new press leaves the old one in
        // place.
        screen->onClose();
    }

    g_sCurrentTheme = "casino";
    InfoScreenLayer* screen = openPaytable();
    ASSERT_NE(screen, nullptr);
    auto* first = dynamic_cast<SymbolInfo*>(stage->getSymbolInfoArray()->objectAtIndex(0));
    ASSERT_NE(first, nullptr);
    const std::vector<std::string> pays = labelsOf(screen->getPage(0));
    ASSERT_FALSE(pays.empty());
    // The first label on the page is the first entry's score at index 0, cut to a whole number.
    EXPECT_EQ(pays[0], std::to_string(static_cast<int>(first->returnScoreInfo(0))));
    // Page 1's entries stand one window width to the right of page 0's.
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    // Starts above any real position, so the first child replaces it. The entries' own positions
    // inside the page are compared, not the page's.
    float leftmost = 1e9f;
    for (qx::Node* child : screen->getPage(1)->getChildren()) leftmost = std::min(leftmost, child->getPositionX());
    EXPECT_GT(leftmost, win.width);
}

// Two states are told apart here. isReady turns true once the band has arrived, but isMoving holds
// until 0.35 s are over, and a press is ignored for as long as isMoving is true.
TEST_F(InfoScreensTest, PagingStopsAtBothEndsAndIgnoresAPressDuringATurn) {
    g_sCurrentTheme = "casino";
    InfoScreenLayer* screen = openPaytable();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getPageCount(), 3);
    const float width = qx::Director::getInstance()->getWinSize().width;

    screen->onLeft();
    EXPECT_EQ(screen->getCurrentPage(), 0) << "no page before the first";
    EXPECT_FALSE(screen->isMoving());

    screen->onRight();
    // The page index changes at the press, ahead of the movement.
    EXPECT_EQ(screen->getCurrentPage(), 1);
    EXPECT_TRUE(screen->isMoving());
    EXPECT_FALSE(screen->isReady());
    advanceSeconds(0.2);
    screen->onRight();
    EXPECT_EQ(screen->getCurrentPage(), 1) << "the turn has not arrived";
    // Now 0.32 s into the turn: the band already stands at its target, yet the next press must
    // still be refused.
    advanceSeconds(0.12);
    EXPECT_TRUE(screen->isReady());
    EXPECT_TRUE(screen->isMoving()) << "0.35 s not yet over";
    EXPECT_FLOAT_EQ(pageX(screen), -width);
    screen->onRight();
    EXPECT_EQ(screen->getCurrentPage(), 1);
    // 0.37 s in all, just past the end of the turn, so the following press counts.
    advanceSeconds(0.05);
    EXPECT_FALSE(screen->isMoving());

    screen->onRight();
    advanceSeconds(0.4);
    EXPECT_EQ(screen->getCurrentPage(), 2);
    // Two pages on, the band stands two window widths to the left.
    EXPECT_FLOAT_EQ(pageX(screen), -2.f * width);
    screen->onRight();
    EXPECT_EQ(screen->getCurrentPage(), 2) << "no page after the last";
    EXPECT_FALSE(screen->isMoving());

    screen->onLeft();
    advanceSeconds(0.4);
    EXPECT_EQ(screen->getCurrentPage(), 1);
    EXPECT_FLOAT_EQ(pageX(screen), -width);

    // A rebuilt band stays on its page.
    screen->replaceSymbolsProcess();
    // The rebuild happens on page 1, so a band that went back to the start would read 0 here.
    EXPECT_EQ(screen->getPageCount(), 3);
    EXPECT_FLOAT_EQ(pageX(screen), -width);
}

TEST_F(InfoScreensTest, TheJackpotPanelFollowsTheMachinesJackpot) {
    struct Case {
        const char* theme;
        const char* panel;
        bool symbol;
    };
    // "casino" has the common panel with a jackpot symbol on it; "birds" has a panel of its own
    // and no separate symbol.
    const Case cases[] = {
        {"casino", "Others/SymbolsStoreScreen/BgJackpot", true},
        {"birds", "progressive_jackpot_symbol_info", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        g_sCurrentTheme = c.theme;
        InfoScreenLayer* screen = openPaytable();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->getJackpotPanel(), nullptr);
        ASSERT_NE(screen->getJackpotPanel()->getTexture(), nullptr);
        // Looks for the picture's name within the texture's name, so a folder or an ending around
        // it does not matter.
        EXPECT_NE(screen->getJackpotPanel()->getTexture()->getName().find(c.panel), std::string::npos)
            << screen->getJackpotPanel()->getTexture()->getName();
        EXPECT_EQ(screen->getJackpotSymbol() != nullptr, c.symbol);
        screen->onClose();
    }
}

TEST_F(InfoScreensTest, AMachinesOwnWildTakesThePlaceOfTheWild) {
    g_sCurrentTheme = "casino";
    InfoScreenLayer* screen = openPaytable();
    ASSERT_NE(screen, nullptr);
    qx::Sprite* oldPanel = screen->getWildPanel();
    ASSERT_NE(oldPanel, nullptr);
    // Copied before the swap, as the old panel may be gone afterwards; the new one must stand in
    // the same spot.
    const qx::Vec2 place = oldPanel->getPosition();
    qx::Sprite* panel = qx::Sprite::create();
    qx::Sprite* symbol = qx::Sprite::create();
    // The symbol comes first and the panel second; both are sprites, so the compiler would not
    // notice them swapped.
    screen->setWildInfo(symbol, panel);
    EXPECT_EQ(screen->getWildPanel(), panel);
    EXPECT_EQ(screen->getWildSymbol(), symbol);
    EXPECT_EQ(panel->getParent(), screen);
    EXPECT_EQ(panel->getPosition(), place);
    // The table has 16 entries, so 15 is the last valid index, while 99 lies outside and gives an
    // empty name.
    EXPECT_EQ(screen->returnSymbolName(99), "");
    EXPECT_FALSE(screen->returnSymbolName(15).empty());
    // One call hides the exit button along with the paging arrows.
    screen->setBtnState(false);
    EXPECT_FALSE(screen->getExitButton()->isVisible());
    EXPECT_FALSE(screen->getLeftButton()->isVisible());
}

TEST_F(InfoScreensTest, TheCarouselShowsItsArrowsByPageAndEmptiesWhenAPageGoes) {
    EditableInfoScreen* carousel = EditableInfoScreen::create();
    ASSERT_NE(carousel, nullptr);
    stage->addChild(carousel);
    // A null page is logged and left out, so the page count stays 0.
    carousel->pushInfoScreen(nullptr);
    EXPECT_TRUE(logged("infoScreen is NULL"));
    EXPECT_EQ(carousel->getPageCount(), 0);

    qx::Node* pages[3] = {qx::Node::create(), qx::Node::create(), qx::Node::create()};
    // A single page is both first and last, so neither arrow shows.
    carousel->pushInfoScreen(pages[0]);
    EXPECT_FALSE(carousel->getLeftArrow()->isVisible());
    EXPECT_FALSE(carousel->getRightArrow()->isVisible());
    carousel->pushInfoScreen(pages[1]);
    carousel->pushInfoScreen(pages[2]);
    const float width = qx::Director::getInstance()->getWinSize().width;
    // Pages are laid out side by side by index: the third starts at 2 x the window width.
    EXPECT_FLOAT_EQ(pages[2]->getPositionX(), 2.f * width);

    struct Expected {
        bool left, right;
    };
    // The left arrow is missing on the first page and the right one on the last.
    const Expected byIndex[] = {{false, true}, {true, true}, {true, false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(carousel->getCurrentIndex(), i);
        EXPECT_EQ(carousel->getLeftArrow()->isVisible(), byIndex[i].left);
        EXPECT_EQ(carousel->getRightArrow()->isVisible(), byIndex[i].right);
        EXPECT_FLOAT_EQ(pages[i]->getPositionX(), 0.f) << "the current page in view";
        // Steps at the end of each pass, so the next pass looks at the next page. The third call
        // comes on the last page and must change nothing.
        carousel->onRight();
    }
    EXPECT_EQ(carousel->getCurrentIndex(), 2) << "no step past the last page";
    carousel->onLeft();
    EXPECT_EQ(carousel->getCurrentIndex(), 1);
    EXPECT_FLOAT_EQ(pages[1]->getPositionX(), 0.f);

    // Taking one page away from outside empties the whole carousel: the other two lose their
    // parent as well, the index returns to 0 and both arrows go.
    pages[1]->removeFromParentAndCleanup(true);
    EXPECT_EQ(carousel->getPageCount(), 0);
    EXPECT_EQ(carousel->getCurrentIndex(), 0);
    EXPECT_EQ(pages[0]->getParent(), nullptr);
    EXPECT_EQ(pages[2]->getParent(), nullptr);
    EXPECT_FALSE(carousel->getLeftArrow()->isVisible());
    EXPECT_FALSE(carousel->getRightArrow()->isVisible());

    // An emptied carousel still accepts a page, and closing it takes it off the stage.
    carousel->pushInfoScreen(qx::Node::create());
    carousel->onClose();
    EXPECT_EQ(carousel->getParent(), nullptr);
}

// A page that takes every touch (the VIP suits' page, a modal layer) pushed after the page in view lay beside
// the window and took the taps of the page the player saw, whose buttons then did nothing: the mini jackpot's
// instructions could not be closed.
TEST_F(InfoScreensTest, OnlyThePageInViewTakesATap) {
    EditableInfoScreen* carousel = EditableInfoScreen::create();
    ASSERT_NE(carousel, nullptr);
    stage->addChild(carousel, 21);
    int presses = 0;
    qx::Layer* shown = qx::Layer::create();
    qx::MenuItem* button = qx::MenuItem::create([&presses](qx::Ref*) { ++presses; });
    button->setContentSize(qx::Size(120.f, 80.f));
    // The menu stands at the origin and the page in view at 0, so the button's position is also
    // the window point to tap.
    button->setPosition(qx::Vec2(400.f, 300.f));
    qx::Menu* menu = qx::Menu::createWithItem(button);
    menu->setPosition(qx::Vec2(0.f, 0.f));
    menu->setTouchPriority(-259);
    shown->addChild(menu);
    carousel->pushInfoScreen(shown);
    ModalLayer* beside = ModalLayer::createWithoutPopupNotify();
    ASSERT_NE(beside, nullptr);
    carousel->pushInfoScreen(beside);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(beside->isVisible()) << "the page beside the window is not shown";
    tap(qx::Vec2(400.f, 300.f));
    EXPECT_EQ(presses, 1) << "the page in view takes the tap";
    carousel->onRight();
    EXPECT_FALSE(shown->isVisible());
    EXPECT_TRUE(beside->isVisible());
    tap(qx::Vec2(400.f, 300.f));
    // The same point is tapped again. The count staying at 1 shows that the hidden first page no
    // longer gets the touch.
    EXPECT_EQ(presses, 1) << "the modal page in view takes every touch";
    // The button's callback holds a reference to the local presses, so the carousel leaves the
    // stage before that variable ends.
    carousel->onClose();
}

// As a player (and the host's scripted player) reaches it: a tap on the machine's info button opens the
// paytable, a tap on its exit button closes it.
TEST_F(InfoScreensTest, TheInfoButtonOpensThePaytableAndItsExitButtonClosesIt) {
    g_sCurrentTheme = "casino";
    ASSERT_NE(stage->getInfoButton(), nullptr);
    // The screen opens a frame after the press, so tap must have run that frame by the time the
    // layer is read below.
    tap(host::SceneQuery::worldCentre(stage->getInfoButton()));
    auto* screen = dynamic_cast<InfoScreenLayer*>(stage->returnSymbolLayer());
    ASSERT_NE(screen, nullptr);
    advanceSeconds(0.5);
    tap(host::SceneQuery::worldCentre(screen->getRightButton()));
    // Longer than the 0.35 s turn, so the band is at rest before the exit button is tapped.
    advanceSeconds(0.5);
    EXPECT_EQ(screen->getCurrentPage(), 1);
    tap(host::SceneQuery::worldCentre(screen->getExitButton()));
    EXPECT_EQ(stage->returnSymbolLayer(), nullptr);
    EXPECT_FALSE(stage->getIsInfoScreenDisp());
}

TEST_F(InfoScreensTest, TheTopBandStandsOnTheGrid) {
    TopSymbolLayer* band = TopSymbolLayer::create();
    ASSERT_NE(band, nullptr);
    ASSERT_NE(band->getBand(), nullptr);
    // The x position scales with g_rX, while y is a fixed 75.
    EXPECT_FLOAT_EQ(band->getBand()->getPositionX(), 240.f * g_rX);
    EXPECT_FLOAT_EQ(band->getBand()->getPositionY(), 75.f);
}

}  // namespace
