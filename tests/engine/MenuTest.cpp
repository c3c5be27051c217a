// Menus under popups: priorities and swallowing, which items take a touch, the press cycle, toggles,
// image items, and menus or items that go away inside their own callback.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/Touch.h"
#include "base/TouchDispatcher.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemLabel.h"
#include "menus/MenuItemSprite.h"
#include "menus/MenuItemToggle.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"
#include "renderer/Image.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "support/EngineTest.h"

namespace qx {
namespace {

using CallLog = std::vector<std::string>;

// A handler that claims every touch it sees and counts what it receives.
class Catcher : public Layer {
public:
    // The priority and the swallow flag are set before touch is enabled, so the layer has both by
    // the time it takes part in dispatch. It comes back autoreleased: add it to a parent before
    // the pool is drained, or it goes away.
    static Catcher* make(int priority, bool swallows = true) {
        auto* layer = new Catcher();
        layer->init();
        layer->setTouchPriority(priority);
        layer->setSwallowsTouches(swallows);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    // Returning true claims the touch, and with swallowing on the handlers after this one do not
    // see it. A count of 0 therefore means that a handler ahead took the touch, which is how the
    // tests tell who won.
    bool ccTouchBegan(Touch*, Event*) override {
        ++began;
        return true;
    }
    // An end arrives here for a touch that was claimed in ccTouchBegan, so ended trails began
    // while a finger is still down.
    void ccTouchEnded(Touch*, Event*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

// An item that writes "<name>:<call>" for the press feedback and activation.
class ProbeItem : public MenuItem {
public:
    // With the anchor at zero, box is the item's hit area in its menu's coordinates: origin is the
    // lower left corner, not the centre. The log is borrowed and has to outlive the item.
    static ProbeItem* make(const std::string& name, CallLog* log, const Rect& box) {
        auto* item = new ProbeItem();
        item->init();
        item->name = name;
        item->log = log;
        item->setContentSize(box.size);
        item->setAnchorPoint(Vec2::ZERO);
        item->setPosition(box.origin);
        item->autorelease();
        return item;
    }
    // The three overrides log first and call the base class second, so the log keeps the order of
    // the calls even when the base call runs a callback that removes the item.
    void selected() override {
        log->push_back(name + ":selected");
        MenuItem::selected();
    }
    void unselected() override {
        log->push_back(name + ":unselected");
        MenuItem::unselected();
    }
    void activate() override {
        log->push_back(name + ":activate");
        MenuItem::activate();
    }
    std::string name;
    // Written through without a null check, so an item has to come from make(), which sets it
    // before any call can arrive.
    CallLog* log = nullptr;
};

// A menu that reports its own destruction through a flag of the test, which can thus see the
// moment of freeing without touching the freed object.
class TrackedMenu : public Menu {
public:
    // The flag is handed over after initWithItems and is not owned. It has to live longer than the
    // menu, because the destructor writes to it.
    static TrackedMenu* make(const std::vector<MenuItem*>& items, bool* destroyed) {
        auto* menu = new TrackedMenu();
        menu->initWithItems(items);
        menu->destroyed = destroyed;
        menu->autorelease();
        return menu;
    }
    ~TrackedMenu() override {
        if (destroyed) *destroyed = true;
    }
    bool* destroyed = nullptr;
};

// Builds a sprite of a given size in memory, so the menu tests need no picture file. The image is
// released as soon as the texture is made from it; callers do not release the sprite they get.
Sprite* solidSprite(int w, int h) {
    auto* image = new Image();
    image->initWithSize(w, h);
    Texture2D* texture = Texture2D::createWithImage(image);
    image->release();
    return Sprite::createWithTexture(texture);
}

// A menu's default place is the window centre. Moved to zero under a parent that is itself at the
// origin, its items' positions are window coordinates, so a test can tap the very numbers it gave
// the item. The nullptr ends the argument list of create.
Menu* menuAtOrigin(MenuItem* item, int priority = Menu::DEFAULT_PRIORITY) {
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(priority);
    return menu;
}

// Each test gets its own fixture object and so starts with an empty call log and a newly run
// scene. The scene has to be running for menus added to it to receive touches, which is why SetUp
// starts it after the base class is ready.
class MenuTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
    }
    Scene* scene = nullptr;
    CallLog calls;
};

TEST_F(MenuTest, DefaultsAreWindowCentreAndMenuPriority) {
    // The box is centred on the item's position, reaching 10 to each side, so the tap 5 right and
    // 5 below the window centre falls inside it.
    MenuItem* item = ProbeItem::make("a", &calls, Rect(-10, -10, 20, 20));
    Menu* menu = Menu::create(item, nullptr);
    Size win = Director::getInstance()->getWinSize();
    EXPECT_EQ(menu->getPosition(), Vec2(win.width / 2, win.height / 2));
    EXPECT_EQ(menu->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(menu->getContentSize(), win);
    scene->addChild(menu);

    int priority = 0;
    // The lookup fails for a node that is not registered, so it comes after the menu has joined
    // the running scene, and it is asserted because the priority means nothing without it.
    ASSERT_TRUE(Director::getInstance()->getTouchDispatcher()->getPriority(menu, priority));
    EXPECT_EQ(priority, -128);
    // An item at (0, 0) of a menu in its default place sits at the window centre.
    tap(Vec2(win.width / 2 + 5, win.height / 2 - 5));
    // The press feedback is taken back before the activation, so a callback finds its item already
    // unselected.
    EXPECT_EQ(calls, (CallLog{"a:selected", "a:unselected", "a:activate"}));
}

// Lower numbers are served first, so both handlers of the popup at -259 come before the screen's
// menu at -128. Between the two at -259 the later registration goes first, which puts the popup's
// menu ahead of the Catcher that holds it.
TEST_F(MenuTest, PopupMenuRegisteredAfterItsBlockerGetsTheTapAndTheScreenMenuDoesNot) {
    int screenTaps = 0, popupTaps = 0;
    Rect box(100, 100, 200, 80);
    MenuItem* screenItem = MenuItem::create([&](Ref*) { ++screenTaps; });
    screenItem->setContentSize(box.size);
    screenItem->setAnchorPoint(Vec2::ZERO);
    screenItem->setPosition(box.origin);
    scene->addChild(menuAtOrigin(screenItem));  // -128, under the popup

    Layer* popup = Catcher::make(-259);
    MenuItem* popupItem = MenuItem::create([&](Ref*) { ++popupTaps; });
    popupItem->setContentSize(box.size);
    popupItem->setAnchorPoint(Vec2::ZERO);
    popupItem->setPosition(box.origin);
    popup->addChild(menuAtOrigin(popupItem, -259));
    scene->addChild(popup);

    // Inside both buttons, which share the box x 100..300, y 100..180. Priority alone decides
    // between them.
    tap(Vec2(150, 120));
    EXPECT_EQ(popupTaps, 1);
    EXPECT_EQ(screenTaps, 0);
    EXPECT_EQ(static_cast<Catcher*>(popup)->began, 0) << "the popup's menu swallows the tap";

    // Beside the button the blocker takes the touch and the screen below gets nothing either.
    tap(Vec2(600, 500));
    // The popup's menu has no item at (600, 500) and declines, so the touch reaches the Catcher,
    // which claims and swallows it.
    EXPECT_EQ(static_cast<Catcher*>(popup)->began, 1);
    EXPECT_EQ(screenTaps, 0);
}

TEST_F(MenuTest, SetTouchPriorityRegistersARunningMenuAgain) {
    int taps = 0;
    MenuItem* item = MenuItem::create([&](Ref*) { ++taps; });
    item->setContentSize(Size(100, 100));
    item->setAnchorPoint(Vec2::ZERO);
    Menu* menu = menuAtOrigin(item);
    scene->addChild(menu);
    Catcher* blocker = Catcher::make(-259);
    scene->addChild(blocker);

    // The blocker at -259 comes before the menu at -128 and swallows the tap, although the tap is
    // on the item.
    tap(Vec2(50, 50));
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(blocker->began, 1);

    // Registered again it is the newest handler at -259, ahead of the blocker.
    menu->setTouchPriority(-259);
    tap(Vec2(50, 50));
    EXPECT_EQ(taps, 1);
    // Still 1 from the first tap: the menu now swallows the touch before the blocker sees it.
    EXPECT_EQ(blocker->began, 1);
}

// One row of the table below: setup changes a single thing on a working button, and activates says
// whether the button should still fire.
struct NoTouchCase {
    const char* name;
    std::function<void(Node* holder, Menu* menu, MenuItem* item)> setup;
    bool activates;
};

// Visibility, enabling and size decide whether a touch is taken; opacity does not, so a fully
// transparent item or menu still works as a button. Hiding an ancestor counts as much as hiding
// the item itself.
TEST_F(MenuTest, WhichItemsAndMenusTakeATouch) {
    const std::vector<NoTouchCase> cases = {
        {"plain", [](Node*, Menu*, MenuItem*) {}, true},
        {"item disabled", [](Node*, Menu*, MenuItem* i) { i->setEnabled(false); }, false},
        {"item hidden", [](Node*, Menu*, MenuItem* i) { i->setVisible(false); }, false},
        {"item transparent", [](Node*, Menu*, MenuItem* i) { i->setOpacity(0); }, true},
        {"menu transparent", [](Node*, Menu* m, MenuItem*) { m->setOpacity(0); }, true},
        {"item scaled to 0", [](Node*, Menu*, MenuItem* i) { i->setScale(0.f); }, false},
        {"item of no size", [](Node*, Menu*, MenuItem* i) { i->setContentSize(Size::ZERO); }, false},
        {"menu disabled", [](Node*, Menu* m, MenuItem*) { m->setEnabled(false); }, false},
        {"menu hidden", [](Node*, Menu* m, MenuItem*) { m->setVisible(false); }, false},
        {"ancestor hidden", [](Node* h, Menu*, MenuItem*) { h->setVisible(false); }, false},
    };
    // The nodes are built anew in each turn and removed at its end. A handler left over from one
    // case would take or count the touches of the next.
    for (const NoTouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        int taps = 0;
        // At priority 0 it comes after the menu at -128, so it counts exactly the touches the menu
        // declines.
        Catcher* below = Catcher::make(0);
        scene->addChild(below);
        Node* holder = Node::create();
        scene->addChild(holder);
        MenuItem* item = MenuItem::create([&](Ref*) { ++taps; });
        item->setContentSize(Size(100, 100));
        item->setAnchorPoint(Vec2::ZERO);
        item->setPosition(Vec2(0, 0));
        Menu* menu = menuAtOrigin(item);
        holder->addChild(menu);
        // Runs once the menu is in the running scene, so the change has to take effect on a menu
        // that is already registered.
        c.setup(holder, menu, item);

        // The item's own origin, a corner of its box, which counts as inside. An item scaled to 0
        // or of no size shrinks onto this very point and still must not take the touch; the second
        // tap checks the middle of the normal box.
        tap(Vec2(0, 0));
        tap(Vec2(50, 50));
        // Two taps are made, so either the item fires twice and nothing passes, or it stays silent
        // and both touches pass.
        EXPECT_EQ(taps, c.activates ? 2 : 0);
        // A touch the menu does not take goes on to the handlers below it.
        EXPECT_EQ(below->began, c.activates ? 0 : 2);
        holder->removeFromParent();
        below->removeFromParent();
    }
}

// A full-screen show over a screen: a layer at the window's centre holding a menu at (0, 0) with one bare
// item (no picture, no handler) of the window's size. It is the newest handler at the screen's priority, so
// every touch, anywhere in the window and on the screen's own buttons, ends on it.
TEST_F(MenuTest, AWindowSizedItemWithoutHandlerOverAScreenSwallowsEveryTouch) {
    const Size win = Director::getInstance()->getWinSize();
    Catcher* below = Catcher::make(0);
    scene->addChild(below);
    int screenTaps = 0;
    MenuItem* screenItem = MenuItem::create([&](Ref*) { ++screenTaps; });
    // With the anchor at zero and the default position, this button fills the window, so any touch
    // the show lets through would be counted in screenTaps.
    screenItem->setContentSize(Size(win.width, win.height));
    screenItem->setAnchorPoint(Vec2::ZERO);
    scene->addChild(menuAtOrigin(screenItem));

    Layer* show = Layer::create();
    show->setPosition(Vec2(win.width / 2, win.height / 2));
    scene->addChild(show);
    MenuItem* blocker = MenuItem::create();
    // The anchor is left at its default, the middle. The item therefore reaches half the window's
    // size to each side of the show's centre, which covers the window exactly.
    blocker->setContentSize(win);
    Menu* menu = Menu::createWithItem(blocker);
    menu->setPosition(Vec2::ZERO);
    show->addChild(menu);

    // Half a unit inside each corner, plus the centre: an item slightly off its place or too small
    // would miss at least one of the corners.
    const Vec2 points[] = {{0.5f, 0.5f},
                           {win.width - 0.5f, 0.5f},
                           {0.5f, win.height - 0.5f},
                           {win.width - 0.5f, win.height - 0.5f},
                           {win.width / 2, win.height / 2}};
    for (const Vec2& point : points) {
        SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.y));
        tap(point);
        EXPECT_EQ(screenTaps, 0);
        EXPECT_EQ(below->began, 0);
    }
    // The show gone, the screen takes its touches again.
    show->removeFromParent();
    tap(Vec2(win.width / 2, win.height / 2));
    EXPECT_EQ(screenTaps, 1);
}

// The hit test has to go through the whole chain of parent transforms, and to read it at touch
// time rather than keep a box worked out earlier.
TEST_F(MenuTest, HitBoxFollowsMovedScaledAndRotatedParents) {
    int taps = 0;
    MenuItem* item = MenuItem::create([&](Ref*) { ++taps; });
    item->setContentSize(Size(100, 20));
    item->setAnchorPoint(Vec2::ZERO);
    item->setPosition(Vec2::ZERO);
    Menu* menu = menuAtOrigin(item);
    Node* holder = Node::create();
    holder->setPosition(Vec2(500, 300));
    // The item of 100 by 20 becomes 200 by 40. After the quarter turn below, the 200 run up from
    // the holder's y and the 40 run left from its x.
    holder->setScale(2.f);
    holder->setRotation(-90.f);  // counter-clockwise: the item's length now points up
    holder->addChild(menu);
    scene->addChild(holder);

    // In world space the item covers x 460..500, y 300..500.
    tap(Vec2(490, 450));
    EXPECT_EQ(taps, 1);
    // Where it would be without the rotation: nothing.
    tap(Vec2(650, 310));
    EXPECT_EQ(taps, 1);

    // The parent moves on: the box moves with it.
    holder->setPosition(Vec2(100, 100));
    tap(Vec2(490, 450));
    EXPECT_EQ(taps, 1);
    // With the holder at (100, 100) the item covers x 60..100, y 100..300. This point is inside,
    // while the earlier hit at (490, 450) is now far outside.
    tap(Vec2(90, 250));
    EXPECT_EQ(taps, 2);
}

// The point (75, 50) lies in all three boxes: a spans x 0..100, b spans 50..150 and front spans
// 0..200. The order -1 puts front ahead of the others in the child order although it is added
// last.
TEST_F(MenuTest, FirstItemInChildOrderWinsWhereItemsOverlap) {
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    menu->addChild(ProbeItem::make("a", &calls, Rect(0, 0, 100, 100)));
    menu->addChild(ProbeItem::make("b", &calls, Rect(50, 0, 100, 100)));
    menu->addChild(ProbeItem::make("front", &calls, Rect(0, 0, 200, 100)), -1);
    scene->addChild(menu);

    tap(Vec2(75, 50));
    EXPECT_EQ(calls, (CallLog{"front:selected", "front:unselected", "front:activate"}));
    calls.clear();
    // Index 0 is the item called front, since the children are in order by now. Hidden, it is
    // passed over and the next in order, a, wins over b.
    menu->getChildren()[0]->setVisible(false);
    tap(Vec2(75, 50));
    EXPECT_EQ(calls, (CallLog{"a:selected", "a:unselected", "a:activate"}));
}

TEST_F(MenuTest, PressCycleFollowsTheFinger) {
    Menu* menu = Menu::create(ProbeItem::make("a", &calls, Rect(0, 0, 100, 100)),
                              ProbeItem::make("b", &calls, Rect(200, 0, 100, 100)), nullptr);
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu);

    // The steps are sent one at a time instead of through tap(), so the log can be checked between
    // them.
    touchBegan(Vec2(50, 50));
    advance();
    EXPECT_EQ(calls, (CallLog{"a:selected"}));
    touchMoved(Vec2(60, 50));  // still on a: nothing new
    // The move leaves a and lands on b, which spans x 200..300. The old item is unselected before
    // the new one is selected, so two items are not shown pressed together.
    touchMoved(Vec2(250, 50));
    EXPECT_EQ(calls, (CallLog{"a:selected", "a:unselected", "b:selected"}));
    // The item under the finger at the release fires, not the one where the press began.
    touchEnded(Vec2(250, 50));
    advance();
    EXPECT_EQ(calls, (CallLog{"a:selected", "a:unselected", "b:selected", "b:unselected", "b:activate"}));
}

TEST_F(MenuTest, ReleasedOutsideOrCancelledActivatesNothing) {
    Menu* menu = menuAtOrigin(ProbeItem::make("a", &calls, Rect(0, 0, 100, 100)));
    scene->addChild(menu);

    touchBegan(Vec2(50, 50));
    touchMoved(Vec2(400, 400));
    touchEnded(Vec2(400, 400));
    // The unselect belongs to the move off the item. The release finds no item pressed and adds
    // nothing.
    EXPECT_EQ(calls, (CallLog{"a:selected", "a:unselected"}));

    calls.clear();
    // Off and back on again before the release: it fires.
    touchBegan(Vec2(50, 50));
    touchMoved(Vec2(400, 400));
    touchMoved(Vec2(40, 40));
    touchEnded(Vec2(40, 40));
    EXPECT_EQ(calls, (CallLog{"a:selected", "a:unselected", "a:selected", "a:unselected", "a:activate"}));

    calls.clear();
    touchBegan(Vec2(50, 50));
    // Cancels finger 1, the one the line above put down. A cancelled touch takes back the press
    // feedback as a release does, but does not activate, even with the finger still on the item.
    Director::getInstance()->getTouchDispatcher()->touchCancelledGL(1, Vec2(50, 50));
    EXPECT_EQ(calls, (CallLog{"a:selected", "a:unselected"}));
}

// A menu decides at the start of a touch. If no item is hit then, it declines the touch and hears
// nothing more of it, so the later move and end go to the handler that claimed it.
TEST_F(MenuTest, BeganOnNoItemIsLeftToTheHandlersBelow) {
    Catcher* below = Catcher::make(0);
    scene->addChild(below);
    scene->addChild(menuAtOrigin(ProbeItem::make("a", &calls, Rect(0, 0, 100, 100))));

    touchBegan(Vec2(300, 300));
    touchMoved(Vec2(50, 50));  // sliding onto the item later does not press it
    touchEnded(Vec2(50, 50));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(below->began, 1);
    EXPECT_EQ(below->ended, 1);
}

// The second finger also lands on the item, inside 0..100, but the menu is busy with the first and
// declines, so the touch falls through to the Catcher at 0.
TEST_F(MenuTest, SecondFingerIsNotClaimedWhileOneIsTracked) {
    Catcher* below = Catcher::make(0);
    scene->addChild(below);
    scene->addChild(menuAtOrigin(ProbeItem::make("a", &calls, Rect(0, 0, 100, 100))));
    touchBegan(Vec2(50, 50), 1);
    touchBegan(Vec2(60, 60), 2);
    EXPECT_EQ(below->began, 1);
    // The second finger is lifted first: its end must neither release nor activate the item that
    // the first finger still holds.
    touchEnded(Vec2(60, 60), 2);
    touchEnded(Vec2(50, 50), 1);
    EXPECT_EQ(calls, (CallLog{"a:selected", "a:unselected", "a:activate"}));
}

// A menu taken out of the scene during a press must not leave its item looking pressed, and the
// release that comes afterwards must not activate it.
TEST_F(MenuTest, MenuLeavingTheSceneMidTouchUnselects) {
    Menu* menu = menuAtOrigin(ProbeItem::make("a", &calls, Rect(0, 0, 100, 100)));
    scene->addChild(menu);
    touchBegan(Vec2(50, 50));
    menu->removeFromParent();
    touchEnded(Vec2(50, 50));
    EXPECT_EQ(calls, (CallLog{"a:selected", "a:unselected"}));
}

// Derives from Ref so that it can be the target of a menu_selector. It keeps the senders
// themselves, so a test can check both the number of presses and which item they came from.
class Listener : public Ref {
public:
    void onPress(Ref* sender) { senders.push_back(sender); }
    std::vector<Ref*> senders;
};

TEST_F(MenuTest, TargetsCanBeSetLaterOrClearedAndReceiveTheItem) {
    Listener listener;
    MenuItem* item = MenuItem::create();
    item->setContentSize(Size(100, 100));
    item->setAnchorPoint(Vec2::ZERO);
    scene->addChild(menuAtOrigin(item));

    tap(Vec2(50, 50));
    EXPECT_TRUE(listener.senders.empty());
    item->setTarget(&listener, menu_selector(Listener::onPress));
    tap(Vec2(50, 50));
    ASSERT_EQ(listener.senders.size(), 1u);
    EXPECT_EQ(listener.senders[0], item);
    // A null target clears the callback even though a selector is passed with it; the tap and the
    // direct activate() that follow leave the count at 1.
    item->setTarget(nullptr, menu_selector(Listener::onPress));
    tap(Vec2(50, 50));
    item->activate();  // by code as well
    EXPECT_EQ(listener.senders.size(), 1u);

    // The hit area can be resized at run time (a folding strip).
    item->setTarget(&listener, menu_selector(Listener::onPress));
    item->setContentSize(Size::ZERO);
    tap(Vec2(50, 50));
    item->setContentSize(Size(1136, 640));
    tap(Vec2(900, 600));
    // One press from before the target was cleared and one on the enlarged item. The tap at size
    // zero added nothing.
    EXPECT_EQ(listener.senders.size(), 2u);
}

TEST_F(MenuTest, ToggleSwitchesBeforeItsCallbackAndSetSelectedIndexIsSilent) {
    std::vector<size_t> seen;
    // Declared ahead of its creation because the callback captures it by reference and reads it
    // only when called, by which time it is assigned.
    MenuItemToggle* toggle = nullptr;
    MenuItem* on = ProbeItem::make("on", &calls, Rect(0, 0, 80, 40));
    MenuItem* off = ProbeItem::make("off", &calls, Rect(0, 0, 60, 30));
    // The sub-items differ in size, so the checks on the content size show that the toggle takes
    // over the size of the item it shows.
    toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) {
            EXPECT_EQ(sender, toggle);
            seen.push_back(toggle->getSelectedIndex());
        },
        on, off, nullptr);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->selectedItem(), on);
    EXPECT_EQ(toggle->getContentSize(), Size(80, 40));

    toggle->setSelectedIndex(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(toggle->selectedItem(), off);
    EXPECT_EQ(off->getParent(), toggle);
    // Only the shown sub-item is a child of the toggle. The other has no parent meanwhile but
    // stays one of the choices, as the next tap switches back to it.
    EXPECT_EQ(on->getParent(), nullptr);
    EXPECT_EQ(toggle->getContentSize(), Size(60, 30));

    toggle->setAnchorPoint(Vec2::ZERO);
    scene->addChild(menuAtOrigin(toggle));
    tap(Vec2(20, 20));
    // The toggle stood at 1 and had two items, so the tap moves it on to 0. The callback already
    // reads 0: the index changes before the call, and activate() below then steps it to 1 in the
    // same way.
    EXPECT_EQ(seen, (std::vector<size_t>{0}));
    toggle->activate();
    EXPECT_EQ(seen, (std::vector<size_t>{0, 1}));
    // The shown sub-item gets the press feedback; the sub-items' own callbacks are not the toggle's.
    EXPECT_EQ(calls, (CallLog{"off:selected", "off:unselected"}));

    // A toggle of one item only calls back.
    MenuItemToggle* single = MenuItemToggle::create(MenuItem::create());
    ASSERT_NE(single, nullptr);
    int singleCalls = 0;
    single->setCallback([&](Ref*) { ++singleCalls; });
    single->activate();
    single->activate();
    EXPECT_EQ(singleCalls, 2);
    EXPECT_EQ(single->getSelectedIndex(), 0u);
}

TEST_F(MenuTest, SpriteItemShowsTheImageOfItsState) {
    Sprite* normal = solidSprite(100, 50);
    Sprite* selected = solidSprite(100, 50);
    Sprite* disabled = solidSprite(100, 50);
    int taps = 0;
    // The item shows one of its three pictures at a time and hides the others, so the state can be
    // read from their visibility.
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled, [&](Ref*) { ++taps; });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(100, 50));
    Sprite* badge = solidSprite(10, 10);
    normal->addChild(badge);
    item->setAnchorPoint(Vec2::ZERO);
    scene->addChild(menuAtOrigin(item));

    // Gives the visible pictures as three letters in fixed places, such as "N--" at rest or "-S-"
    // while pressed, so that one comparison also catches two pictures shown together or none.
    auto shown = [&]() {
        std::string s;
        s += normal->isVisible() ? "N" : "-";
        s += selected->isVisible() ? "S" : "-";
        s += disabled->isVisible() ? "D" : "-";
        return s;
    };
    EXPECT_EQ(shown(), "N--");
    EXPECT_TRUE(badge->isVisibleInTree());
    touchBegan(Vec2(50, 25));
    EXPECT_EQ(shown(), "-S-");
    EXPECT_FALSE(badge->isVisibleInTree()) << "nodes added to the normal image hide with it";
    touchEnded(Vec2(50, 25));
    EXPECT_EQ(shown(), "N--");
    EXPECT_EQ(taps, 1);
    item->setEnabled(false);
    EXPECT_EQ(shown(), "--D");

    // Colour and opacity reach the images.
    item->setEnabled(true);
    item->setOpacity(100);
    item->setColor(Color3B(10, 20, 30));
    // Only the normal picture is visible here, so the checks on the disabled and the selected one
    // prove that hidden pictures receive the values too and are ready for the next change of
    // state.
    EXPECT_EQ(normal->getOpacity(), 100);
    EXPECT_EQ(disabled->getDisplayedOpacity(), 100);
    EXPECT_EQ(selected->getColor(), Color3B(10, 20, 30));

    // Images swapped later take over.
    Sprite* pressed2 = solidSprite(100, 50);
    item->setSelectedImage(pressed2);
    // The replaced picture is detached from the item, so this read leans on its creation reference
    // in the pool. Do not put an advance() before it: that drains the pool.
    EXPECT_EQ(selected->getParent(), nullptr);
    item->selected();
    EXPECT_TRUE(pressed2->isVisible());
    EXPECT_FALSE(normal->isVisible());
    item->unselected();
    Sprite* normal2 = solidSprite(120, 60);
    item->setNormalImage(normal2);
    // The item's size, and with it the hit area, follows the normal picture when that is replaced.
    EXPECT_EQ(item->getContentSize(), Size(120, 60));
    EXPECT_TRUE(normal2->isVisible());
}

// A missing normal picture gives no item at all, with a log line, rather than an item that cannot
// be seen. Callers have to check the result for null.
TEST_F(MenuTest, ImageItemNeedsItsNormalPicture) {
    EXPECT_EQ(MenuItemImage::create("no/such/picture.png", "no/such/picture.png"), nullptr);
    EXPECT_TRUE(logged("MenuItemImage"));
}

TEST_F(MenuTest, LabelItemUsesTheDisabledColour) {
    Sprite* label = solidSprite(40, 20);
    // Set before the item is made, and unlike both white and the disabled grey, so the last colour
    // check can only pass if the label's own colour is put back on enabling.
    label->setColor(Color3B(200, 100, 0));
    MenuItemLabel* item = MenuItemLabel::create(label);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    item->setEnabled(false);
    EXPECT_EQ(label->getColor(), Color3B(126, 126, 126));
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), Color3B(200, 100, 0));
    EXPECT_EQ(MenuItemLabel::create(Node::create()), nullptr) << "a node without colour is no label";
}

TEST_F(MenuTest, AlignItemsCentresTheColumnAndTheRow) {
    MenuItem* a = MenuItem::create();
    a->setContentSize(Size(40, 20));
    MenuItem* b = MenuItem::create();
    b->setContentSize(Size(60, 40));
    // Alignment goes by the scaled size: 60 by 40 at half scale counts as 30 by 20.
    b->setScale(0.5f);
    Menu* menu = Menu::create(a, b, nullptr);
    menu->alignItemsVerticallyWithPadding(10);
    // Total height 20 + 10 + 20 = 50: a's centre 15 above the origin, b's 15 below.
    EXPECT_EQ(a->getPosition(), Vec2(0, 15));
    EXPECT_EQ(b->getPosition(), Vec2(0, -15));
    menu->alignItemsHorizontally();  // padding 5: 40 + 5 + 30 = 75
    EXPECT_EQ(a->getPosition(), Vec2(-17.5f, 0));
    // The row runs from -37.5 to 37.5. The first item takes 40, giving the centre -17.5; after the
    // gap of 5 the second starts at 7.5 and is 30 wide, giving 22.5. Both return to y 0 from the
    // column.
    EXPECT_EQ(b->getPosition(), Vec2(22.5f, 0));
}

// The two ways a menu can go away during its item's callback: removed by itself, or along with the
// popup that holds it.
struct FreeCase {
    const char* name;
    bool removeWholePopup;
};

TEST_F(MenuTest, MenuFreedInsideItsOwnItemCallback) {
    for (FreeCase c : {FreeCase{"menu removes itself", false}, FreeCase{"popup closes", true}}) {
        SCOPED_TRACE(c.name);
        bool destroyed = false;
        Layer* popup = Layer::create();
        scene->addChild(popup);
        MenuItem* item = ProbeItem::make("close", &calls, Rect(0, 0, 100, 100));
        TrackedMenu* menu = TrackedMenu::make({item}, &destroyed);
        menu->setPosition(Vec2::ZERO);
        popup->addChild(menu);
        // The callback takes c by reference, which holds because it runs within the same turn of
        // the loop. Removing the menu here drops the scene's reference while the menu is still
        // handling the touch.
        item->setCallback([&, popup, menu](Ref*) {
            if (c.removeWholePopup) {
                popup->removeFromParent();
            } else {
                menu->removeFromParent();
            }
        });
        advance();  // the creation pool is drained: the scene holds the only references

        touchBegan(Vec2(50, 50));
        touchEnded(Vec2(50, 50));
        // Checked before the next advance(), so the menu must be freed by the time touchEnded
        // returns: neither leaked nor kept until a later drain of the pool.
        EXPECT_TRUE(destroyed);
        advance();
        // When the popup closed itself it is already freed and its pointer must not be used. In
        // the other case it is still in the scene and is removed here.
        if (!c.removeWholePopup) popup->removeFromParent();
        calls.clear();
    }
}

TEST_F(MenuTest, ItemRemovedInsideItsCallbackStaysAliveUntilTheHandlerReturns) {
    MenuItem* item = ProbeItem::make("a", &calls, Rect(0, 0, 100, 100));
    Menu* menu = menuAtOrigin(item);
    scene->addChild(menu);
    item->setCallback([](Ref* sender) { static_cast<Node*>(sender)->removeFromParent(); });
    // Drains the creation pool, so the menu's child list holds the item. Without this the pool
    // would keep the item alive and the test would prove nothing about the handler.
    advance();
    touchBegan(Vec2(50, 50));
    touchEnded(Vec2(50, 50));
    EXPECT_EQ(menu->getChildrenCount(), 0u);
    // The log is complete and the removal is the last thing to happen to the item: its unselect
    // came before the activation.
    EXPECT_EQ(calls, (CallLog{"a:selected", "a:unselected", "a:activate"}));
}

}  // namespace
}  // namespace qx
