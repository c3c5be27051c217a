// The hold menus on injected touches and the deterministic clock: the lobby's machine-button menu announces
// a hold of 0.75 s with the held item, the spin button's menu a hold of 1.0 s; a release before, a slide off
// the item or a cancelled touch announces nothing, and the hold never swallows the tap that follows.

#include <string>
#include <vector>

#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "data/Array.h"
#include "data/String.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"
#include "support/EngineTest.h"
#include "tools/MenuItemImageDurationBased.h"
#include "tools/MenuItemImageWithHold.h"
#include "tools/OnDownMenuItem.h"

namespace {

using qx::MenuItem;
using qx::Vec2;

const Vec2 kOnItem(200.f, 200.f);
const Vec2 kOffItem(600.f, 500.f);
constexpr const char* kHold = "MENUITEM_HOLD_ACTIVATED";
constexpr const char* kAutoSpin = "MENUITEM_AUTO_SPIN_PRESSED";

class HoldMenuTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _scene = runScene();
    }

    // A 100 by 100 item centred on kOnItem that counts its taps.
    MenuItem* makeItem() {
        MenuItem* item = MenuItem::create([this](qx::Ref*) { ++_taps; });
        item->setContentSize(qx::Size(100.f, 100.f));
        item->setPosition(kOnItem);
        return item;
    }

    MenuItemImageWithHold* addHoldMenu() {
        auto* menu = new MenuItemImageWithHold();
        if (!menu->init()) {
            delete menu;
            return nullptr;
        }
        menu->autorelease();
        menu->setPosition(Vec2(0.f, 0.f));
        _item = makeItem();
        menu->addChild(_item);
        _scene->addChild(menu);
        return menu;
    }

    MenuItemImageDurationBased* addSpinMenu() {
        _item = makeItem();
        MenuItemImageDurationBased* menu = MenuItemImageDurationBased::createWithItem(_item);
        if (!menu) return nullptr;
        menu->setPosition(Vec2(0.f, 0.f));
        _scene->addChild(menu);
        return menu;
    }

    void cancelTouch(const Vec2& point) {
        qx::Director::getInstance()->getTouchDispatcher()->touchCancelledGL(1, point);
    }

    qx::Scene* _scene = nullptr;
    MenuItem* _item = nullptr;
    int _taps = 0;
};

TEST_F(HoldMenuTest, HoldingAnItemAnnouncesItOnceAndTheReleaseStillTaps) {
    MenuItemImageWithHold* menu = addHoldMenu();
    ASSERT_NE(menu, nullptr);
    touchBegan(kOnItem);
    EXPECT_EQ(menu->getSelectedItem(), _item);
    advanceSeconds(0.7);
    EXPECT_EQ(postCount(kHold), 0u);
    advanceSeconds(0.1);
    ASSERT_EQ(postCount(kHold), 1u);
    EXPECT_EQ(posted().back().object, _item);
    advanceSeconds(2.0);
    EXPECT_EQ(postCount(kHold), 1u) << "holding longer posts only once";
    touchEnded(kOnItem);
    EXPECT_EQ(_taps, 1);
}

TEST_F(HoldMenuTest, ShortTouchesMissesSlidesAndCancelsPostNothing) {
    ASSERT_NE(addHoldMenu(), nullptr);
    // Released after half a second: an ordinary tap.
    touchBegan(kOnItem);
    advanceSeconds(0.5);
    touchEnded(kOnItem);
    EXPECT_EQ(_taps, 1);
    // A touch beside every item is not claimed.
    touchBegan(kOffItem);
    advanceSeconds(1.0);
    touchEnded(kOffItem);
    // Slid off the item before the timer.
    touchBegan(kOnItem);
    advanceSeconds(0.3);
    touchMoved(kOffItem);
    advanceSeconds(1.0);
    touchEnded(kOffItem);
    // Cancelled: the timer still fires, but the item is no longer selected.
    touchBegan(kOnItem);
    advanceSeconds(0.3);
    cancelTouch(kOnItem);
    advanceSeconds(1.0);
    EXPECT_EQ(postCount(kHold), 0u);
    EXPECT_EQ(_taps, 1);
}

TEST_F(HoldMenuTest, EveryClaimedTouchStartsItsTimerFromZero) {
    ASSERT_NE(addHoldMenu(), nullptr);
    // A cancelled touch leaves its timer pending; the next touch starts a fresh one.
    touchBegan(kOnItem);
    advanceSeconds(0.5);
    cancelTouch(kOnItem);
    touchBegan(kOnItem);
    advanceSeconds(0.5);
    EXPECT_EQ(postCount(kHold), 0u) << "0.75 s after the first touch, 0.5 s into the second";
    advanceSeconds(0.3);
    EXPECT_EQ(postCount(kHold), 1u);
    touchEnded(kOnItem);
}

TEST_F(HoldMenuTest, StopWaitingForHoldDropsThePendingHold) {
    MenuItemImageWithHold* menu = addHoldMenu();
    ASSERT_NE(menu, nullptr);
    menu->stopWaitingForHold();  // no touch in progress: nothing to cancel
    touchBegan(kOnItem);
    advanceSeconds(0.5);
    menu->stopWaitingForHold();
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    EXPECT_FALSE(_item->isSelected());
    advanceSeconds(1.0);
    touchEnded(kOnItem);
    EXPECT_EQ(postCount(kHold), 0u);
    EXPECT_EQ(_taps, 0) << "the touch in progress was let go";

    // The menu waits for the next touch as usual.
    touchBegan(kOnItem);
    advanceSeconds(0.8);
    EXPECT_EQ(postCount(kHold), 1u);
    touchEnded(kOnItem);
    EXPECT_EQ(_taps, 1);
}

TEST_F(HoldMenuTest, SpinButtonHoldRequestsAutoSpinAfterOneSecond) {
    MenuItemImageDurationBased* menu = addSpinMenu();
    ASSERT_NE(menu, nullptr);
    touchBegan(kOnItem);
    advanceSeconds(0.95);
    EXPECT_EQ(postCount(kAutoSpin), 0u);
    advanceSeconds(0.1);
    ASSERT_EQ(postCount(kAutoSpin), 1u);
    EXPECT_EQ(posted().back().object, nullptr);
    advanceSeconds(3.0);
    EXPECT_EQ(postCount(kAutoSpin), 1u) << "once per touch";
    touchEnded(kOnItem);
    EXPECT_EQ(_taps, 1);

    touchBegan(kOnItem);
    advanceSeconds(0.9);
    touchEnded(kOnItem);
    advanceSeconds(1.0);
    touchBegan(kOnItem);
    advanceSeconds(0.5);
    touchMoved(kOffItem);
    advanceSeconds(1.0);
    touchEnded(kOffItem);
    EXPECT_EQ(postCount(kAutoSpin), 1u);
    EXPECT_EQ(_taps, 2);
}

TEST_F(HoldMenuTest, SpinMenuSwallowsWhatItClaimsAtItsPriority) {
    MenuItemImageDurationBased* menu = addSpinMenu();
    ASSERT_NE(menu, nullptr);
    int priority = 0;
    ASSERT_TRUE(qx::Director::getInstance()->getTouchDispatcher()->getPriority(menu, priority));
    EXPECT_EQ(priority, menu->getTouchPriority());

    // A handler below the menu hears only the touches the menu does not claim.
    class Below : public qx::Layer {
    public:
        bool ccTouchBegan(qx::Touch*, qx::Event*) override {
            ++began;
            return true;
        }
        int began = 0;
    };
    auto* below = new Below();
    ASSERT_TRUE(below->init());
    below->autorelease();
    below->setTouchPriority(0);
    below->setTouchEnabled(true);
    _scene->addChild(below, -1);
    tap(kOnItem);
    EXPECT_EQ(below->began, 0);
    tap(kOffItem);
    EXPECT_EQ(below->began, 1);
}

TEST_F(HoldMenuTest, SpinMenusAreMadeFromListsItemsAndArrays) {
    MenuItemImageDurationBased* empty = MenuItemImageDurationBased::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    MenuItemImageDurationBased* two = MenuItemImageDurationBased::create(makeItem(), makeItem(), nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->getChildrenCount(), 2u);
    qx::Array* items = qx::Array::create();
    items->addObject(makeItem());
    items->addObject(qx::String::create(std::string("not an item")));
    items->addObject(makeItem());
    MenuItemImageDurationBased* fromArray = MenuItemImageDurationBased::createWithArray(items);
    ASSERT_NE(fromArray, nullptr);
    EXPECT_EQ(fromArray->getChildrenCount(), 2u);
    EXPECT_EQ(MenuItemImageDurationBased::createWithItem(nullptr)->getChildrenCount(), 0u);
}

TEST_F(HoldMenuTest, AnOnDownItemIsSelectedButNeverFires) {
    OnDownMenuItem* item = OnDownMenuItem::create();
    ASSERT_NE(item, nullptr);
    int fired = 0;
    item->setCallback([&fired](qx::Ref*) { ++fired; });
    item->setContentSize(qx::Size(100.f, 100.f));
    item->setPosition(kOnItem);
    qx::Menu* menu = qx::Menu::createWithItem(item);
    menu->setPosition(Vec2(0.f, 0.f));
    _scene->addChild(menu);
    touchBegan(kOnItem);
    EXPECT_TRUE(item->isSelected());
    touchEnded(kOnItem);
    EXPECT_FALSE(item->isSelected());
    item->activate();
    EXPECT_EQ(fired, 0);
}

}  // namespace
