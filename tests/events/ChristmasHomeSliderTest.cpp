// The Christmas home's ornament bar: what it lists and where, its pages and its raising and lowering, and the
// drags that hang an ornament on the tree, move it and take it off again, in the normal and the first-time
// mode. The bar stands on a small stand-in of the home: the two ornament nodes and a menu with one button.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/Collection.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "events/christmas/ChristmasHomeGiftSliderLayer.h"
#include "events/christmas/ChristmasTools.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

std::string ornament(int n) {
    char name[32];
    std::snprintf(name, sizeof(name), "ChristmasHomeOrnament%02d", n);
    return name;
}

// Receives the bar's drop call-back as the tour does.
class DropListener : public qx::Node {
public:
    static DropListener* create() {
        auto* listener = new DropListener();
        listener->init();
        listener->autorelease();
        return listener;
    }
    void onDrop(qx::Node* sender, void* data) {
        ++calls;
        lastSender = sender;
        lastOrnament = static_cast<qx::Sprite*>(data);
    }
    int calls = 0;
    qx::Node* lastSender = nullptr;
    qx::Sprite* lastOrnament = nullptr;
};

class ChristmasHomeSliderTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        _savedTheme = g_sCurrentTheme;
        g_sCurrentTheme = "christmas_2014";
        qxtest::installThemePackage("christmas_2014");
        AppSettings::resetCollection(ChristmasTools::kOrnamentCollectionTag);
        home = qx::Node::create();
        runScene()->addChild(home);
        ornaments = qx::Node::create();
        raisedOrnaments = qx::Node::create();
        home->addChild(ornaments, 15);
        home->addChild(raisedOrnaments, 18);
        homeButton = qx::MenuItem::create();
        homeButton->setContentSize(qx::Size(100.f, 100.f));
        homeButton->setPosition(qx::Vec2(1000.f, 550.f));
        homeMenu = qx::Menu::create(homeButton, nullptr);
        homeMenu->setPosition(qx::Vec2::ZERO);
        home->addChild(homeMenu, 20);
        win = qx::Director::getInstance()->getWinSize();
    }
    void TearDown() override {
        g_sCurrentTheme = _savedTheme;
        qxtest::GameTest::TearDown();
    }

    ChristmasHomeGiftSliderLayer* build() {
        ChristmasHomeGiftSliderLayer* slider = createWithOrnamentNode(ornaments, raisedOrnaments, homeMenu);
        if (!slider) return nullptr;
        home->addChild(slider, 17);
        slider->registerTouchDispatcher();
        return slider;
    }
    static qx::Sprite* at(qx::Array* list, size_t i) { return static_cast<qx::Sprite*>(list->objectAtIndex(i)); }
    // An icon's place on the screen, wherever the bar and its strip are now.
    static qx::Vec2 onScreen(qx::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    // A drag from a point to another in steps, then the touch ends there.
    void drag(const qx::Vec2& from, const qx::Vec2& to, bool end = true) {
        touchBegan(from);
        advance();
        for (int step = 1; step <= 4; ++step) {
            touchMoved(from + (to - from) * (static_cast<float>(step) / 4.f));
            advance();
        }
        if (end) touchEnded(to);
        advance();
    }
    float spacing(int perPage) const { return std::trunc(win.width / static_cast<float>(perPage + 1)); }

    qx::Node* home = nullptr;
    qx::Node* ornaments = nullptr;
    qx::Node* raisedOrnaments = nullptr;
    qx::MenuItem* homeButton = nullptr;
    qx::Menu* homeMenu = nullptr;
    qx::Size win;

private:
    std::string _savedTheme;
};

TEST_F(ChristmasHomeSliderTest, TheBarListsOwnedOrnamentsFirstAndHangsTheSavedOnes) {
    ChristmasTools::addChristmasItem(ornament(7));
    ChristmasTools::addChristmasItem(ornament(40));
    ChristmasTools::saveOrnament(ornament(7), qx::Vec2(321.f, 456.f));
    ChristmasTools::saveOrnament(ornament(12), qx::Vec2(10.f, 20.f));  // not owned: never hangs
    ChristmasHomeGiftSliderLayer* slider = build();
    ASSERT_NE(slider, nullptr);
    EXPECT_FALSE(logged("ChristmasHomeGiftSliderLayer - no picture"));

    EXPECT_EQ(slider->getOwnedNames(), (std::vector<std::string>{ornament(1), ornament(7), ornament(40)}));
    ASSERT_EQ(slider->getNotOwnedNames().size(), 37u);
    EXPECT_EQ(slider->getNotOwnedNames().front(), ornament(2));
    ASSERT_EQ(slider->getOrnamentNamesByTag().size(), 40u);
    EXPECT_EQ(slider->getOrnamentNamesByTag()[2], ornament(40));
    EXPECT_EQ(slider->getOrnamentNamesByTag()[3], ornament(2));
    EXPECT_EQ(slider->getNumberOfPages(), 8);
    EXPECT_EQ(slider->getCurrentPage(), 1);
    // Ornament 01 and 40 can be picked; 07 hangs, so its icon is faded and cannot be picked again.
    ASSERT_EQ(slider->getAvailableOrnaments()->count(), 2u);
    EXPECT_EQ(slider->getAvailableOrnaments()->objectAtIndex(0), slider->getStaticOrnament(0));
    EXPECT_EQ(slider->getAvailableOrnaments()->objectAtIndex(1), slider->getStaticOrnament(2));

    struct Case {
        int tag;
        bool visible;
        qx::Vec2 position;  // of the hung picture, in the ornament node
        uint8_t iconOpacity;
        bool black;
    };
    const float d = spacing(5);
    const float hidden = 0.7f * slider->getRaisedPosition().y;
    const Case cases[] = {
        {0, false, {d, hidden}, 255, false},     {1, true, {321.f, 456.f}, 70, false},
        {2, false, {3 * d, hidden}, 255, false}, {4, false, {5 * d, hidden}, 255, true},
        {5, false, {d, hidden}, 255, true},  // the first of page 2
        {39, false, {5 * d, hidden}, 255, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        qx::Sprite* icon = slider->getStaticOrnament(c.tag);
        qx::Sprite* picture = slider->getMoveableOrnament(c.tag);
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(icon->getTag(), c.tag);
        EXPECT_EQ(picture->getTag(), c.tag);
        EXPECT_EQ(icon->getParent(), slider->getScrollStrip());
        EXPECT_EQ(picture->getParent(), ornaments);
        EXPECT_EQ(picture->isVisible(), c.visible);
        EXPECT_EQ(picture->getPosition(), c.position);
        EXPECT_EQ(icon->getOpacity(), c.iconOpacity);
        EXPECT_EQ(icon->getColor() == qx::Color3B(0, 0, 0), c.black);
        // Icons stand page after page: (index + page) spacings across, below the bar's top edge.
        const int page = c.tag / 5 + 1;
        EXPECT_FLOAT_EQ(icon->getPositionX(), static_cast<float>(c.tag + page) * d);
        EXPECT_FLOAT_EQ(icon->getPositionY(), 1.4f * slider->getBackground()->getPositionY());
    }
    EXPECT_EQ(slider->getMoveableOrnament(1)->getZOrder(), 13);
    EXPECT_EQ(slider->getStaticOrnament(1)->getZOrder(), 11);
    EXPECT_EQ(slider->getMatchingMoveableOrnamentForStaticOrnament(slider->getStaticOrnament(9)),
              slider->getMoveableOrnament(9));
    EXPECT_EQ(slider->getMatchingStaticOrnamentForMoveableOrnament(nullptr), nullptr);

    // Building it twice would lay a second bar over the first: refused.
    EXPECT_FALSE(slider->initWithOrnamentNode(ornaments, raisedOrnaments, homeMenu));
    EXPECT_EQ(ornaments->getChildrenCount(), 40u);

    // Refilling keeps nothing twice and the first ornament is owned whatever happened to it.
    AppSettings::resetCollection(ChristmasTools::kOrnamentCollectionTag);
    slider->refreshOrnaments();
    EXPECT_EQ(slider->getStaticOrnaments()->count(), 40u);
    EXPECT_EQ(ornaments->getChildrenCount(), 40u);
    EXPECT_EQ(slider->getOwnedNames(), std::vector<std::string>{ornament(1)});
    EXPECT_TRUE(ChristmasTools::getChristmasItems()->wasItemCollected(ornament(1)));
}

TEST_F(ChristmasHomeSliderTest, PagesAndTheBarsRiseAndFallKeepThePageItWasClosedOn) {
    ChristmasHomeGiftSliderLayer* slider = build();
    ASSERT_NE(slider, nullptr);
    const float raisedY = slider->getRaisedPosition().y;
    EXPECT_FLOAT_EQ(raisedY, 0.75f * slider->getBackground()->getContentSize().height);
    EXPECT_EQ(slider->getRestPosition(), qx::Vec2::ZERO);
    EXPECT_FALSE(slider->getLeftArrow()->isVisible());
    EXPECT_TRUE(slider->getRightArrow()->isVisible());

    // Raising takes whole points of the rise over the window height, in seconds.
    const double rise = std::floor(raisedY) / win.height;
    slider->onToggleActive();
    EXPECT_TRUE(slider->isRaised());
    advanceSeconds(rise * 0.5);
    EXPECT_LT(slider->getPositionY(), raisedY);
    advanceSeconds(rise * 0.5 + 0.05);
    EXPECT_FLOAT_EQ(slider->getPositionY(), raisedY);

    // A page step takes half a second.
    slider->onRight(nullptr);
    EXPECT_EQ(slider->getCurrentPage(), 2);
    EXPECT_FLOAT_EQ(slider->getScrollTarget().x, -win.width);
    advanceSeconds(0.4);
    EXPECT_GT(slider->getScrollStrip()->getPositionX(), -win.width);
    advanceSeconds(0.15);
    EXPECT_FLOAT_EQ(slider->getScrollStrip()->getPositionX(), -win.width);
    EXPECT_TRUE(slider->getLeftArrow()->isVisible());
    EXPECT_TRUE(logged("currentPage = 2, totalPageNumber = 8"));

    struct Case {
        int page;
        bool left;
        bool right;
    };
    const Case cases[] = {{8, true, false}, {1, false, true}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        slider->onGoToPage(c.page);
        advanceSeconds(0.1);  // fast steps
        EXPECT_EQ(slider->getCurrentPage(), c.page);
        EXPECT_FLOAT_EQ(slider->getScrollStrip()->getPositionX(), -(c.page - 1) * win.width);
        EXPECT_EQ(slider->getLeftArrow()->isVisible(), c.left);
        EXPECT_EQ(slider->getLeftArrow()->isEnabled(), c.left);
        EXPECT_EQ(slider->getRightArrow()->isVisible(), c.right);
        EXPECT_EQ(slider->getRightArrow()->isEnabled(), c.right);
    }
    slider->onGoToPage(9);  // beyond the last page: nothing
    EXPECT_EQ(slider->getCurrentPage(), 3);

    // Lowered on page 3: the strip goes to page 1 once the bar is down, and rising steps back to page 3.
    slider->closeSlider();
    EXPECT_FALSE(slider->isRaised());
    EXPECT_EQ(slider->getSavedPage(), 3);
    EXPECT_EQ(slider->getCurrentPage(), 3);
    advanceSeconds(rise + 0.1);
    EXPECT_FLOAT_EQ(slider->getPositionY(), 0.f);
    EXPECT_EQ(slider->getCurrentPage(), 1);
    EXPECT_FLOAT_EQ(slider->getScrollStrip()->getPositionX(), 0.f);
    slider->openSlider();
    EXPECT_EQ(slider->getCurrentPage(), 3);
    advanceSeconds(rise + 0.1);
    EXPECT_FLOAT_EQ(slider->getScrollStrip()->getPositionX(), -2 * win.width);

    // openSlider and raiseSlider do nothing on a raised bar; the toggle button shows which way it goes.
    slider->openSlider();
    slider->raiseSlider();
    EXPECT_TRUE(slider->isRaised());
    auto* shown = dynamic_cast<qx::Sprite*>(slider->getToggleButton()->getNormalImage());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->getTexture(), nullptr);
    EXPECT_NE(shown->getTexture()->getName().find("cm_inventory_arrows_down"), std::string::npos);

    // Disabling the buttons lowers a raised bar first; the toggle alone follows setLayerState.
    slider->setBtnEnabled(false);
    EXPECT_FALSE(slider->isRaised());
    EXPECT_FALSE(slider->getToggleButton()->isEnabled());
    slider->setBtnEnabled(true);
    slider->setLayerState(false);
    EXPECT_FALSE(slider->getToggleButton()->isEnabled());
    EXPECT_TRUE(slider->getLeftArrow()->isEnabled());
}

TEST_F(ChristmasHomeSliderTest, DraggingHangsMovesAndTakesOffOrnaments) {
    ChristmasTools::addChristmasItem(ornament(3));
    ChristmasHomeGiftSliderLayer* slider = build();
    ASSERT_NE(slider, nullptr);
    slider->raiseSlider();
    advanceSeconds(1.0);
    qx::Sprite* icon = slider->getStaticOrnament(1);
    qx::Sprite* picture = slider->getMoveableOrnament(1);
    ASSERT_EQ(slider->getOrnamentNamesByTag()[1], ornament(3));

    // Picked from the bar: the icon fades, the picture shows above the bar and follows the finger; leaving
    // the bar lowers it by itself.
    const qx::Vec2 start = onScreen(icon);
    const qx::Vec2 startPicture = picture->getPosition();
    drag(start, start + qx::Vec2(100.f, 300.f), false);
    EXPECT_EQ(slider->getSelectedSprite(), picture);
    EXPECT_EQ(picture->getParent(), raisedOrnaments);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(icon->getOpacity(), 70);
    EXPECT_FALSE(slider->getAvailableOrnaments()->containsObject(icon));
    EXPECT_FALSE(slider->isRaised());
    EXPECT_EQ(picture->getColor(), qx::Color3B(255, 255, 255));
    touchEnded(start + qx::Vec2(100.f, 300.f));
    advance();
    EXPECT_EQ(picture->getParent(), ornaments);
    EXPECT_EQ(picture->getRotation(), 0.f);
    const qx::Vec2 hung = startPicture + qx::Vec2(100.f, 300.f);
    EXPECT_EQ(picture->getPosition(), hung);
    EXPECT_TRUE(ChristmasTools::getOrnamentSavedState(ornament(3)));
    EXPECT_EQ(ChristmasTools::getPositionOfOrnament(ornament(3)), hung);
    EXPECT_FALSE(slider->isTouchInProgress());

    // Over a home button it turns red, and white again off it.
    const qx::Vec2 button = homeButton->getPosition();
    touchBegan(hung);
    advance();
    touchMoved(hung + (button - hung));
    advance();
    EXPECT_EQ(picture->getColor(), qx::Color3B(255, 0, 0));
    touchMoved(hung);
    advance();
    EXPECT_EQ(picture->getColor(), qx::Color3B(255, 255, 255));
    // Dropped on the button, it goes back to the bar: a quarter second to the bottom centre, then hidden
    // at its waiting place; its icon can be picked again and its place is forgotten.
    touchMoved(button);
    touchEnded(button);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_FALSE(ChristmasTools::getOrnamentSavedState(ornament(3)));
    EXPECT_EQ(icon->getOpacity(), 255);
    EXPECT_TRUE(slider->getAvailableOrnaments()->containsObject(icon));
    EXPECT_EQ(picture->getColor(), qx::Color3B(255, 255, 255));
    advanceSeconds(0.2);
    EXPECT_TRUE(picture->isVisible());
    advanceSeconds(0.1);
    EXPECT_FALSE(picture->isVisible());
    EXPECT_EQ(picture->getPosition(),
              qx::Vec2(slider->getStaticOrnament(1)->getPositionX(), 0.7f * slider->getRaisedPosition().y));

    // A silhouette cannot be picked; a touch on nothing selects nothing and changes nothing.
    slider->raiseSlider();
    advanceSeconds(1.0);
    const qx::Vec2 silhouette = onScreen(slider->getStaticOrnament(2));
    drag(silhouette, silhouette + qx::Vec2(0.f, 300.f));
    EXPECT_EQ(slider->getSelectedSprite(), nullptr);
    EXPECT_FALSE(slider->getMoveableOrnament(2)->isVisible());
    EXPECT_FALSE(ChristmasTools::getOrnamentSavedState(ornament(2)));
}

TEST_F(ChristmasHomeSliderTest, DroppingOnTheBarsBandTakesTheOrnamentOff) {
    ChristmasTools::saveOrnament(ornament(1), qx::Vec2(400.f, 400.f));
    ChristmasHomeGiftSliderLayer* slider = build();
    ASSERT_NE(slider, nullptr);
    qx::Sprite* picture = slider->getMoveableOrnament(0);
    ASSERT_TRUE(picture->isVisible());
    EXPECT_EQ(picture->getPosition(), qx::Vec2(400.f, 400.f));
    EXPECT_EQ(slider->getAvailableOrnaments()->count(), 0u);
    // Brought down to the lowered bar's band: the bar rises as it meets it, and the drop sends it back.
    drag(qx::Vec2(400.f, 400.f), qx::Vec2(400.f, 20.f));
    EXPECT_FALSE(ChristmasTools::getOrnamentSavedState(ornament(1)));
    EXPECT_FALSE(slider->isRaised()) << "the drop lowers the bar again";
    EXPECT_EQ(slider->getAvailableOrnaments()->count(), 1u);
    advanceSeconds(0.3);
    EXPECT_FALSE(picture->isVisible());
}

TEST_F(ChristmasHomeSliderTest, AHungOrnamentIsPickedWhereItIsWhateverPageTheRaisedBarShows) {
    ChristmasTools::saveOrnament(ornament(1), qx::Vec2(600.f, 450.f));
    ChristmasHomeGiftSliderLayer* slider = build();
    ASSERT_NE(slider, nullptr);
    slider->raiseSlider();
    slider->onRight(false, true);
    advanceSeconds(1.0);
    ASSERT_EQ(slider->getCurrentPage(), 2);
    touchBegan(qx::Vec2(600.f, 450.f));
    advance();
    EXPECT_EQ(slider->getSelectedSprite(), slider->getMoveableOrnament(0));
    EXPECT_FALSE(slider->isRaised()) << "a touch off the bar lowers it";
    touchMoved(qx::Vec2(650.f, 470.f));
    touchEnded(qx::Vec2(650.f, 470.f));
    advance();
    EXPECT_EQ(ChristmasTools::getPositionOfOrnament(ornament(1)), qx::Vec2(650.f, 470.f));
}

TEST_F(ChristmasHomeSliderTest, TheFirstTimeModeHandsTheFirstDropToTheCallBackOnce) {
    ChristmasTools::saveOrnament(ornament(1), qx::Vec2(50.f, 60.f));
    ChristmasHomeGiftSliderLayer* slider = build();
    ASSERT_NE(slider, nullptr);
    DropListener* listener = DropListener::create();
    home->addChild(listener);
    slider->resetToFirstTime();
    EXPECT_FALSE(slider->isAutoToggle());
    EXPECT_FALSE(ChristmasTools::getOrnamentSavedState(ornament(1)));
    ASSERT_EQ(slider->getStaticOrnaments()->count(), 1u);
    EXPECT_EQ(slider->getNumberOfPages(), 1);
    EXPECT_EQ(slider->getOrnamentsPerPage(), 1);
    EXPECT_FLOAT_EQ(slider->getStaticOrnament(0)->getPositionX(), std::trunc(win.width / 2.f));
    EXPECT_EQ(ornaments->getChildrenCount(), 1u);
    slider->registerDropCallback(listener, callfuncND_selector(DropListener::onDrop));

    // The bar is opened for the player; leaving it does not lower it.
    slider->openSlider();
    advanceSeconds(1.0);
    qx::Sprite* picture = slider->getMoveableOrnament(0);
    const qx::Vec2 start = onScreen(slider->getStaticOrnament(0));
    drag(start, start + qx::Vec2(-200.f, 300.f));
    EXPECT_TRUE(slider->isRaised());
    // The call-back runs as the listener's next action, with the ornament; the place is not saved.
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(listener->lastSender, listener);
    EXPECT_EQ(listener->lastOrnament, picture);
    EXPECT_FALSE(ChristmasTools::getOrnamentSavedState(ornament(1)));

    // The next drop is saved and the call-back stays quiet.
    const qx::Vec2 hung = picture->getPosition();
    drag(hung, hung + qx::Vec2(10.f, 10.f));
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(ChristmasTools::getPositionOfOrnament(ornament(1)), hung + qx::Vec2(10.f, 10.f));
}

TEST_F(ChristmasHomeSliderTest, ADragCutShortEndsAsADropAndASecondFingerIsIgnored) {
    ChristmasTools::saveOrnament(ornament(1), qx::Vec2(500.f, 400.f));
    ChristmasHomeGiftSliderLayer* slider = build();
    ASSERT_NE(slider, nullptr);
    qx::Sprite* picture = slider->getMoveableOrnament(0);

    drag(qx::Vec2(500.f, 400.f), qx::Vec2(560.f, 420.f), false);
    EXPECT_TRUE(slider->isTouchInProgress());
    // A second finger is not claimed and moves nothing.
    touchBegan(qx::Vec2(200.f, 300.f), 2);
    touchMoved(qx::Vec2(250.f, 350.f), 2);
    touchEnded(qx::Vec2(250.f, 350.f), 2);
    advance();
    EXPECT_TRUE(slider->isTouchInProgress());
    EXPECT_EQ(picture->getPosition(), qx::Vec2(560.f, 420.f));

    // The app went to the background and came back: the drag ends as a drop where the ornament is.
    qx::NotificationCenter::getInstance()->postNotification("APP_BECOME_ACTIVE_EVENT");
    EXPECT_FALSE(slider->isTouchInProgress());
    EXPECT_EQ(picture->getParent(), ornaments);
    EXPECT_EQ(ChristmasTools::getPositionOfOrnament(ornament(1)), qx::Vec2(560.f, 420.f));
    // The touch's own end, when it comes, drops nothing a second time.
    ChristmasTools::removeOrnament(ornament(1));
    touchEnded(qx::Vec2(560.f, 420.f));
    advance();
    EXPECT_FALSE(ChristmasTools::getOrnamentSavedState(ornament(1)));
    ChristmasTools::saveOrnament(ornament(1), picture->getPosition());
    qx::NotificationCenter::getInstance()->postNotification("APP_BECOME_ACTIVE_EVENT");  // nothing under way
    // A press held still through the background ends as well, so the next touch is taken.
    touchBegan(qx::Vec2(560.f, 420.f));
    advance();
    qx::NotificationCenter::getInstance()->postNotification("APP_BECOME_ACTIVE_EVENT");
    EXPECT_FALSE(slider->isTouchInProgress());
    EXPECT_EQ(picture->getParent(), ornaments);
    EXPECT_EQ(picture->getRotation(), 0.f);
    touchEnded(qx::Vec2(560.f, 420.f));
    advance();

    // A touch the engine cancels ends the same way and lets the next touch in.
    drag(qx::Vec2(560.f, 420.f), qx::Vec2(600.f, 300.f), false);
    qx::Director::getInstance()->getTouchDispatcher()->touchCancelledGL(1, qx::Vec2(600.f, 300.f));
    EXPECT_FALSE(slider->isTouchInProgress());
    EXPECT_EQ(ChristmasTools::getPositionOfOrnament(ornament(1)), qx::Vec2(600.f, 300.f));
    drag(qx::Vec2(600.f, 300.f), qx::Vec2(620.f, 320.f));
    EXPECT_EQ(ChristmasTools::getPositionOfOrnament(ornament(1)), qx::Vec2(620.f, 320.f));
}

}  // namespace
