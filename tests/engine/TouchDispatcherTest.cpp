// Touch and back-key dispatch: the priority ladder, equal priorities, swallowing, claims, changes made
// while a touch is being dispatched, and layers' registration.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/KeypadDispatcher.h"
#include "base/Touch.h"
#include "base/TouchDispatcher.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"

namespace qx {
namespace {

using CallLog = std::vector<std::string>;

// A handler that claims when told to and writes "<name>:<phase>" for each call it receives.
class Handler : public Ref, public TouchDelegate {
public:
    Handler(std::string name, CallLog* log, bool claims) : name(std::move(name)), log(log), claims(claims) {}
    ~Handler() override {
        if (destroyed) *destroyed = true;
    }

    bool ccTouchBegan(Touch* touch, Event*) override {
        log->push_back(name + ":began");
        if (onBegan) onBegan(touch);
        return claims;
    }
    void ccTouchMoved(Touch* touch, Event*) override {
        log->push_back(name + ":moved");
        if (onMoved) onMoved(touch);
    }
    void ccTouchEnded(Touch* touch, Event*) override {
        log->push_back(name + ":ended");
        if (onEnded) onEnded(touch);
    }
    void ccTouchCancelled(Touch*, Event*) override { log->push_back(name + ":cancelled"); }

    std::string name;
    CallLog* log;
    bool claims;
    bool* destroyed = nullptr;
    std::function<void(Touch*)> onBegan, onMoved, onEnded;
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        Director::getInstance()->setFrameSize(1136, 640);
        Director::getInstance()->setDesignResolutionSize(1136, 640, ResolutionPolicy::SHOW_ALL);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        for (Handler* h : owned) h->release();
    }

    Handler* add(const std::string& name, int priority, bool swallows, bool claims) {
        Handler* h = make(name, claims);
        dispatcher->addTargetedDelegate(h, priority, swallows);
        return h;
    }
    Handler* make(const std::string& name, bool claims) {
        auto* h = new Handler(name, &log, claims);
        owned.push_back(h);
        return h;
    }
    // One full touch at a design point: began, one move, ended.
    void stroke(int id = 0) {
        dispatcher->touchBeganGL(id, Vec2(100.f, 100.f));
        dispatcher->touchMovedGL(id, Vec2(110.f, 100.f));
        dispatcher->touchEndedGL(id, Vec2(110.f, 100.f));
    }

    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    CallLog log;
    std::vector<Handler*> owned;
};

TEST_F(TouchDispatcherTest, LowerPriorityNumbersAreAskedFirst) {
    add("stage", 0, true, false);
    add("popup", -259, true, false);
    add("menu", -128, true, false);
    add("bonus", -260, true, false);
    dispatcher->touchBeganGL(0, Vec2(1.f, 1.f));
    EXPECT_EQ(log, (CallLog{"bonus:began", "popup:began", "menu:began", "stage:began"}));
}

TEST_F(TouchDispatcherTest, AtEqualPriorityTheNewestRegistrationIsAskedFirst) {
    Handler* blocker = add("blocker", -259, true, true);
    Handler* menu = add("menu", -259, true, true);
    dispatcher->tapGL(Vec2(10.f, 10.f));
    EXPECT_EQ(log, (CallLog{"menu:began", "menu:ended"}));

    // A menu that declines lets the popup's catch-all take the touch.
    log.clear();
    menu->claims = false;
    dispatcher->tapGL(Vec2(10.f, 10.f));
    EXPECT_EQ(log, (CallLog{"menu:began", "blocker:began", "blocker:ended"}));

    // Re-registering (setPriority) makes the blocker the newest of its priority.
    log.clear();
    menu->claims = true;
    dispatcher->setPriority(-259, blocker);
    dispatcher->tapGL(Vec2(10.f, 10.f));
    EXPECT_EQ(log, (CallLog{"blocker:began", "blocker:ended"}));
    int priority = 0;
    EXPECT_TRUE(dispatcher->getPriority(blocker, priority));
    EXPECT_EQ(priority, -259);
}

// A game layer that follows swipes over a popup's blocker: registered later at the same -259, it is asked
// first and claims without swallowing, so the blocker (which swallows) still takes the touch and nothing
// below the popup gets it.
TEST_F(TouchDispatcherTest, ANonSwallowingHandlerAtMinus259FollowsTheTouchAndTheBlockerStillTakesIt) {
    add("stage", -128, true, true);
    add("blocker", -259, true, true);
    add("swipe", -259, false, true);
    stroke();
    EXPECT_EQ(
        log, (CallLog{"swipe:began", "blocker:began", "swipe:moved", "blocker:moved", "swipe:ended", "blocker:ended"}));
    int priority = 0;
    EXPECT_TRUE(dispatcher->getPriority(owned.back(), priority));
    EXPECT_EQ(priority, -259);
}

// A scratch square: a non-swallowing handler one above the lowest int, asked before everything, while the
// popup's menu at -259 still takes the touch. One registered while a finger is down (between its events, as
// a card enabled by an action step) gets nothing of that touch, only the next one.
TEST_F(TouchDispatcherTest, AHandlerAtTheLowestPriorityFollowsTheTouchAheadOfTheMinus259Menus) {
    constexpr int kScratch = -2147483647;
    add("stage", 0, true, true);
    add("blocker", -259, true, true);
    add("menu", -259, true, true);
    add("square", kScratch, false, true);
    stroke();
    EXPECT_EQ(log, (CallLog{"square:began", "menu:began", "square:moved", "menu:moved", "square:ended", "menu:ended"}));

    log.clear();
    dispatcher->touchBeganGL(0, Vec2(100.f, 100.f));
    Handler* late = add("late", kScratch, false, true);
    dispatcher->touchMovedGL(0, Vec2(110.f, 100.f));
    dispatcher->touchEndedGL(0, Vec2(110.f, 100.f));
    EXPECT_EQ(log, (CallLog{"square:began", "menu:began", "square:moved", "menu:moved", "square:ended", "menu:ended"}));
    int priority = 0;
    ASSERT_TRUE(dispatcher->getPriority(late, priority));
    EXPECT_EQ(priority, kScratch);

    log.clear();
    stroke();
    EXPECT_EQ(log, (CallLog{"late:began", "square:began", "menu:began", "late:moved", "square:moved", "menu:moved",
                            "late:ended", "square:ended", "menu:ended"}));
}

struct ClaimCase {
    const char* name;
    bool firstSwallows, firstClaims, secondSwallows, secondClaims;
    CallLog expected;  // of a stroke: began, moved, ended
};

class TouchClaimTest : public TouchDispatcherTest, public ::testing::WithParamInterface<ClaimCase> {};

const ClaimCase kClaimCases[] = {
    {"swallowingClaimHidesTheTouch", true, true, true, true, {"a:began", "a:moved", "a:ended"}},
    {"nonSwallowingClaimPassesItOn",
     false,
     true,
     true,
     true,
     {"a:began", "b:began", "a:moved", "b:moved", "a:ended", "b:ended"}},
    {"declinedTouchGoesOnAndOnlyClaimersFollow", true, false, true, true, {"a:began", "b:began", "b:moved", "b:ended"}},
    {"nobodyClaims", true, false, false, false, {"a:began", "b:began"}},
    {"onlyTheLaterClaims", false, false, false, true, {"a:began", "b:began", "b:moved", "b:ended"}},
};

TEST_P(TouchClaimTest, BeganAsksInOrderAndTheRestGoesOnlyToClaimers) {
    const ClaimCase& c = GetParam();
    add("a", -10, c.firstSwallows, c.firstClaims);
    add("b", 0, c.secondSwallows, c.secondClaims);
    stroke();
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Claims, TouchClaimTest, ::testing::ValuesIn(kClaimCases),
                         [](const ::testing::TestParamInfo<ClaimCase>& info) { return info.param.name; });

TEST_F(TouchDispatcherTest, HandlerAddedDuringATouchNeverReceivesThatTouch) {
    Handler* late = make("late", true);
    Handler* first = add("first", 0, false, true);
    first->onBegan = [&](Touch*) { dispatcher->addTargetedDelegate(late, -100, true); };
    stroke();
    EXPECT_EQ(log, (CallLog{"first:began", "first:moved", "first:ended"}));

    // From the next touch on it is first in line (and swallows).
    log.clear();
    first->onBegan = nullptr;
    stroke();
    EXPECT_EQ(log, (CallLog{"late:began", "late:moved", "late:ended"}));
}

TEST_F(TouchDispatcherTest, HandlerRemovedDuringATouchIsNeverCalledAgain) {
    Handler* a = add("a", -10, false, true);
    Handler* b = add("b", 0, false, true);
    Handler* c = add("c", 10, false, true);
    // Removed during began, before its turn: not asked.
    a->onBegan = [&](Touch*) { dispatcher->removeDelegate(c); };
    // Removed during moved, before its turn in the same event: no move, no end.
    a->onMoved = [&](Touch*) { dispatcher->removeDelegate(b); };
    stroke();
    EXPECT_EQ(log, (CallLog{"a:began", "b:began", "a:moved", "a:ended"}));
    EXPECT_FALSE(dispatcher->isDelegateRegistered(b));
    EXPECT_FALSE(dispatcher->isDelegateRegistered(c));
}

// A handler whose began cancels every touch (it opens a popup): that touch ends there, nobody after it is asked
// and nobody keeps it, so the next touch with the same pointer id reaches only those that claim it.
TEST_F(TouchDispatcherTest, ATouchCancelledInsideABeganEndsThereAndLeavesNoClaim) {
    Handler* below = add("below", 0, true, true);
    Handler* opener = add("opener", -259, false, true);
    opener->onBegan = [this](Touch*) { dispatcher->cancelAllTouches(); };
    dispatcher->touchBeganGL(0, Vec2(10.f, 10.f));
    dispatcher->touchEndedGL(0, Vec2(10.f, 10.f));
    EXPECT_EQ(log, (CallLog{"opener:began"}));
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 0u);

    log.clear();
    opener->onBegan = nullptr;
    opener->claims = false;
    dispatcher->tapGL(Vec2(10.f, 10.f), 0);
    EXPECT_EQ(log, (CallLog{"opener:began", "below:began", "below:ended"}));
    (void)below;
}

TEST_F(TouchDispatcherTest, DelegateMayRemoveAndFreeItselfInsideItsOwnCallback) {
    bool destroyed = false;
    auto* h = new Handler("self", &log, true);
    h->destroyed = &destroyed;
    Handler* after = add("after", 10, false, true);
    dispatcher->addTargetedDelegate(h, 0, false);
    h->onEnded = [this, h](Touch*) {
        dispatcher->removeDelegate(h);
        h->release();  // the last reference of its owner
        // Still safe to use here: the dispatcher holds it for the duration of the call.
        log.push_back(h->name + ":still-alive");
    };
    stroke();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log, (CallLog{"self:began", "after:began", "self:moved", "after:moved", "self:ended", "self:still-alive",
                            "after:ended"}));
    (void)after;
}

TEST_F(TouchDispatcherTest, EachPointerIsDispatchedOnItsOwnWithItsOwnTouch) {
    // Takes one finger at a time, like a drag that refuses a second finger.
    Handler* drag = add("drag", 0, true, true);
    Touch* dragTouch = nullptr;
    drag->onBegan = [&](Touch* touch) {
        if (dragTouch) {
            drag->claims = false;
            return;
        }
        dragTouch = touch;
    };
    add("below", 10, true, true);

    const int ids[] = {1, 2};
    const float xs[] = {100.f, 300.f};
    const float ys[] = {600.f, 500.f};  // view coordinates: origin top-left
    dispatcher->touchesBegan(2, ids, xs, ys);
    EXPECT_EQ(log, (CallLog{"drag:began", "drag:began", "below:began"}));
    ASSERT_NE(dragTouch, nullptr);
    EXPECT_EQ(dragTouch->getID(), 1);
    EXPECT_EQ(dragTouch->getLocation(), Vec2(100.f, 40.f));
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 2u);

    log.clear();
    Vec2 delta;
    drag->onMoved = [&](Touch* touch) {
        EXPECT_EQ(touch, dragTouch);
        delta = touch->getDelta();
    };
    const float movedXs[] = {130.f, 300.f};
    const float movedYs[] = {580.f, 520.f};
    dispatcher->touchesMoved(2, ids, movedXs, movedYs);
    EXPECT_EQ(log, (CallLog{"drag:moved", "below:moved"}));
    EXPECT_EQ(delta, Vec2(30.f, 20.f));  // up the screen is +y in design coordinates
    EXPECT_EQ(dragTouch->getStartLocation(), Vec2(100.f, 40.f));
    EXPECT_EQ(dragTouch->getPreviousLocationInView(), Vec2(100.f, 600.f));
    EXPECT_EQ(dragTouch->getLocationInView(), Vec2(130.f, 580.f));

    log.clear();
    dispatcher->touchesCancelled(2, ids, movedXs, movedYs);
    EXPECT_EQ(log, (CallLog{"drag:cancelled", "below:cancelled"}));
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 0u);
}

TEST_F(TouchDispatcherTest, NothingIsDispatchedWhileDispatchIsOff) {
    add("a", 0, true, true);
    dispatcher->setDispatchEvents(false);
    stroke();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 0u);
    dispatcher->setDispatchEvents(true);
    stroke();
    EXPECT_EQ(log, (CallLog{"a:began", "a:moved", "a:ended"}));
}

TEST_F(TouchDispatcherTest, HeldTouchesComeInTheirOrderOnceTheLastHoldGoesAndCancelsAreNotHeld) {
    Handler* a = add("a", 0, true, true);
    dispatcher->touchBeganGL(0, Vec2(100.f, 100.f));
    const uint64_t first = dispatcher->holdTouches();
    const uint64_t second = dispatcher->holdTouches();
    dispatcher->touchEndedGL(0, Vec2(100.f, 100.f));
    stroke(1);
    EXPECT_EQ(log, (CallLog{"a:began"}));
    dispatcher->releaseTouches(first);
    dispatcher->releaseTouches(first);
    EXPECT_EQ(log, (CallLog{"a:began"}));
    // A touch delivered from the queue that holds again keeps the rest for after that hold.
    uint64_t third = 0;
    a->onEnded = [&](Touch*) {
        if (third == 0) third = dispatcher->holdTouches();
    };
    dispatcher->releaseTouches(second);
    EXPECT_EQ(log, (CallLog{"a:began", "a:ended"}));
    dispatcher->touchBeganGL(2, Vec2(100.f, 100.f));
    dispatcher->releaseTouches(third);
    EXPECT_EQ(log, (CallLog{"a:began", "a:ended", "a:began", "a:moved", "a:ended", "a:began"}));
    // The pointers already down end at once.
    dispatcher->holdTouches();
    dispatcher->cancelAllTouches();
    EXPECT_EQ(log.back(), "a:cancelled");
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 0u);
    // The reset forgets holds and what they kept.
    dispatcher->touchBeganGL(3, Vec2(100.f, 100.f));
    Director::getInstance()->reset();
    EXPECT_FALSE(dispatcher->isHoldingTouches());
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 0u);
}

// A layer that claims every touch and logs it.
class TouchLayer : public Layer {
public:
    static TouchLayer* create(const std::string& name, CallLog* log) {
        auto* layer = new (std::nothrow) TouchLayer();
        layer->_name = name;
        layer->_log = log;
        return createWith(layer);
    }
    bool ccTouchBegan(Touch*, Event*) override {
        _log->push_back(_name + ":began");
        return true;
    }
    void keyBackClicked() override { _log->push_back(_name + ":back"); }

private:
    TouchLayer() = default;
    std::string _name;
    CallLog* _log = nullptr;
};

TEST_F(TouchDispatcherTest, LayerRegistersBeforeItsChildrenSoChildrenWinTies) {
    Scene* scene = Scene::create();
    TouchLayer* screen = TouchLayer::create("screen", &log);
    screen->setTouchEnabled(true);
    TouchLayer* popup = TouchLayer::create("popup", &log);
    popup->setTouchEnabled(true);
    popup->setSwallowsTouches(false);
    screen->addChild(popup);
    scene->addChild(screen);
    EXPECT_FALSE(dispatcher->isDelegateRegistered(screen));  // not running yet

    Director::getInstance()->runWithScene(scene);
    dispatcher->tapGL(Vec2(5.f, 5.f));
    EXPECT_EQ(log, (CallLog{"popup:began", "screen:began"}));

    // Turning touch off and on while running re-registers at once, now as the newest.
    log.clear();
    screen->setTouchEnabled(false);
    EXPECT_FALSE(dispatcher->isDelegateRegistered(screen));
    screen->setTouchEnabled(true);
    dispatcher->tapGL(Vec2(5.f, 5.f));
    EXPECT_EQ(log, (CallLog{"screen:began"}));

    // Leaving the scene unregisters the whole subtree.
    screen->removeFromParentAndCleanup(true);
    EXPECT_EQ(dispatcher->getDelegateCount(), 0u);
}

TEST_F(TouchDispatcherTest, LayerDefaultsAndPriorityChangesReregister) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    TouchLayer* layer = TouchLayer::create("layer", &log);
    EXPECT_EQ(layer->getTouchPriority(), 0);
    EXPECT_TRUE(layer->isSwallowsTouches());
    EXPECT_EQ(layer->getTouchMode(), TouchMode::ONE_BY_ONE);
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    Handler* stage = add("stage", 0, true, true);  // newer at the same priority
    dispatcher->tapGL(Vec2(5.f, 5.f));
    EXPECT_EQ(log, (CallLog{"stage:began", "stage:ended"}));

    log.clear();
    layer->setTouchPriority(-1);
    int priority = 0;
    ASSERT_TRUE(dispatcher->getPriority(layer, priority));
    EXPECT_EQ(priority, -1);
    dispatcher->tapGL(Vec2(5.f, 5.f));
    EXPECT_EQ(log, (CallLog{"layer:began"}));
    (void)stage;
}

// ---- back key -------------------------------------------------------------------------------------

class KeyHandler : public Ref, public KeypadDelegate {
public:
    KeyHandler(std::string name, CallLog* log) : name(std::move(name)), log(log) {}
    void keyBackClicked() override {
        log->push_back(name + ":back");
        if (onBack) onBack();
    }
    std::string name;
    CallLog* log;
    std::function<void()> onBack;
};

TEST_F(TouchDispatcherTest, BackKeyReachesEveryDelegateInRegistrationOrderSafelyUnderChanges) {
    KeypadDispatcher* keypad = Director::getInstance()->getKeypadDispatcher();
    RefPtr<KeyHandler> a(new KeyHandler("a", &log));
    RefPtr<KeyHandler> b(new KeyHandler("b", &log));
    RefPtr<KeyHandler> c(new KeyHandler("c", &log));
    RefPtr<KeyHandler> d(new KeyHandler("d", &log));
    a->release();  // RefPtr holds the only references
    b->release();
    c->release();
    d->release();
    keypad->addDelegate(a.get());
    keypad->addDelegate(b.get());
    keypad->addDelegate(c.get());
    a->onBack = [&] {
        keypad->removeDelegate(b.get());  // not called any more, this key included
        keypad->addDelegate(d.get());     // waits for the next key
    };
    EXPECT_TRUE(keypad->dispatchBackClicked());
    EXPECT_EQ(log, (CallLog{"a:back", "c:back"}));

    log.clear();
    a->onBack = nullptr;
    keypad->dispatchBackClicked();
    EXPECT_EQ(log, (CallLog{"a:back", "c:back", "d:back"}));

    // A keypad-enabled layer receives the key while running only.
    keypad->removeAllDelegates();
    log.clear();
    Scene* scene = Scene::create();
    TouchLayer* layer = TouchLayer::create("layer", &log);
    layer->setKeypadEnabled(true);
    scene->addChild(layer);
    EXPECT_FALSE(keypad->dispatchBackClicked());
    Director::getInstance()->runWithScene(scene);
    keypad->dispatchBackClicked();
    layer->setKeypadEnabled(false);
    keypad->dispatchBackClicked();
    EXPECT_EQ(log, (CallLog{"layer:back"}));
}

}  // namespace
}  // namespace qx
