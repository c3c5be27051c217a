// The popup base: the two counts and their announcements, and touch blocking through the real touch
// dispatcher (priorities, registration order, two popups over a lobby button).

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Ref.h"
#include "base/TouchDispatcher.h"
#include "data/Dictionary.h"
#include "data/Values.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "support/GameTest.h"
#include "tools/ModalLayer.h"

namespace {

// A popup with one button of its own at priority -259, as every popup builds its menus.
class TestPopup : public ModalLayer {
public:
    // The popup comes back autoreleased, so a caller has to add it to a node or retain it to keep
    // it beyond the pool.
    static TestPopup* create(const qx::Vec2& buttonAt, bool hidden = false) {
        auto* popup = new (std::nothrow) TestPopup();
        if (popup && popup->initWithButton(buttonAt, hidden)) {
            popup->autorelease();
            return popup;
        }
        // Reached with null or with a popup whose init failed. Deleting null does nothing, and a
        // failed popup is not in the autorelease pool yet, so it is freed here and just once.
        delete popup;
        return nullptr;
    }

    bool initWithButton(const qx::Vec2& buttonAt, bool hidden) {
        // A popup built hidden is hidden before the base counts it.
        if (hidden) setVisible(false);
        if (!ModalLayer::init()) return false;
        qx::MenuItem* button = qx::MenuItem::create([this](qx::Ref*) { ++presses; });
        button->setContentSize(qx::Size(80.f, 80.f));
        button->setPosition(buttonAt);
        qx::Menu* menu = qx::Menu::createWithItem(button);
        // With the menu at the origin and the popup not moved, the button's position is also the
        // point a test taps.
        menu->setPosition(qx::Vec2(0.f, 0.f));
        // The same priority the popup itself registers with, so between two open popups the number
        // decides nothing and the order of registration does.
        menu->setTouchPriority(kTouchPriority);
        addChild(menu, 1);
        return true;
    }

    int presses = 0;
};

// The identity the test observes the counts with.
class Observer : public qx::Ref {};

// Records each announcement as a pair (open, visible) beside the real counters, so a test can tell
// a change of the counts from a change that listeners were told about.
class ModalLayerTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Created with one reference that belongs to the fixture; TearDown gives it back.
        observer = new Observer();
        // Registered before the scene runs and before a popup can open, so the record starts with
        // the first announcement.
        qx::NotificationCenter::getInstance()->addObserver(
            observer, ModalLayer::kCountUpdatedEvent, [this](qx::Ref* o) {
                auto* counts = dynamic_cast<qx::Dictionary*>(o);
                // Inside the callback an ASSERT leaves just the callback: the test is marked
                // failed but goes on, and no pair is recorded for this announcement.
                ASSERT_NE(counts, nullptr);
                auto* open = dynamic_cast<qx::Integer*>(counts->objectForKey(ModalLayer::kOpenCountKey));
                auto* visible = dynamic_cast<qx::Integer*>(counts->objectForKey(ModalLayer::kVisibleCountKey));
                ASSERT_NE(open, nullptr);
                ASSERT_NE(visible, nullptr);
                announced.emplace_back(open->getValue(), visible->getValue());
            });
        scene = runScene();
    }

    void TearDown() override {
        // The callback writes into this fixture, so it has to be gone before the observer is
        // released and before the base tears down; a popup closed later announces to nobody here.
        qx::NotificationCenter::getInstance()->removeAllObservers(observer);
        observer->release();
        GameTest::TearDown();
    }

    // The scene owns the popup once it is added. The returned pointer is good until the popup is
    // removed, unless the test retains it first.
    TestPopup* open(const qx::Vec2& buttonAt = {900.f, 500.f}, bool hidden = false) {
        TestPopup* popup = TestPopup::create(buttonAt, hidden);
        EXPECT_NE(popup, nullptr);
        scene->addChild(popup, 10);
        return popup;
    }

    // A lobby button below the popups, at the default menu priority.
    void addLobbyButton(const qx::Vec2& at) {
        qx::MenuItem* button = qx::MenuItem::create([this](qx::Ref*) { ++lobbyPresses; });
        button->setContentSize(qx::Size(80.f, 80.f));
        button->setPosition(at);
        qx::Menu* menu = qx::Menu::createWithItem(button);
        menu->setPosition(qx::Vec2(0.f, 0.f));
        scene->addChild(menu);
    }

    // Reads the global counters themselves, which can be ahead of the last announcement, as they
    // are after enableTouchesThrough.
    std::pair<int, int> counts() const { return {g_nNumOfOpenPopups, g_visibleModalLayers}; }
    // Real counts do not go below zero, so (-1, -1) can only mean that nothing has been announced
    // yet.
    std::pair<int, int> lastAnnounced() const { return announced.empty() ? std::make_pair(-1, -1) : announced.back(); }

    qx::Scene* scene = nullptr;
    qx::Ref* observer = nullptr;
    std::vector<std::pair<int, int>> announced;
    int lobbyPresses = 0;
};

using Counts = std::pair<int, int>;

TEST_F(ModalLayerTest, TwoPopupsAreCountedAndHidingOneLowersOnlyTheVisibleCount) {
    TestPopup* first = open();
    EXPECT_EQ(lastAnnounced(), Counts(1, 1));
    TestPopup* second = open();
    EXPECT_EQ(lastAnnounced(), Counts(2, 2));

    second->setVisible(false);
    EXPECT_EQ(lastAnnounced(), Counts(2, 1));
    // The size is compared and not the last pair, because a repeated announcement of (2, 1) would
    // leave the pair looking the same.
    const size_t before = announced.size();
    second->setVisible(false);  // no change, no announcement
    EXPECT_EQ(announced.size(), before);

    // The first popup is still visible, so its leaving lowers both counts, from (2, 1) to (1, 0).
    // The hidden second one then takes back its open place alone, from (1, 0) to (0, 0).
    first->removeFromParent();
    EXPECT_EQ(lastAnnounced(), Counts(1, 0));
    second->removeFromParent();
    EXPECT_EQ(lastAnnounced(), Counts(0, 0));
    EXPECT_EQ(counts(), Counts(0, 0));
}

TEST_F(ModalLayerTest, APopupBuiltHiddenIsOpenButNotVisibleUntilShown) {
    TestPopup* popup = open({900.f, 500.f}, true);
    EXPECT_EQ(lastAnnounced(), Counts(1, 0));
    popup->setVisible(true);
    EXPECT_EQ(lastAnnounced(), Counts(1, 1));
    // Counted as open when it entered and as visible when it was shown, the popup takes back both,
    // so nothing is left over from the two steps.
    popup->removeFromParent();
    EXPECT_EQ(lastAnnounced(), Counts(0, 0));
}

TEST_F(ModalLayerTest, ClosingAPopupTakesBackOnlyWhatItAdded) {
    // One popup closes while another may stay open; afterwards the counts must be what the other
    // one contributes by itself.
    struct Case {
        const char* what;
        bool otherHidden;     // the popup that stays open
        bool closingCounted;  // the popup that closes was counted
        bool closingHidden;
        // (1, 1) for a visible remaining popup, (1, 0) for a hidden one and (0, 0) when there is
        // none.
        Counts afterClose;
    };
    const Case cases[] = {
        {"never counted, alone", false, false, false, {0, 0}},
        {"never counted, another open", false, false, false, {1, 1}},
        {"never counted and hidden, another hidden", true, false, true, {1, 0}},
        {"counted and hidden, another visible", false, true, true, {1, 1}},
        {"counted and visible, another hidden", true, true, false, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counters are globals, so each case starts from zero and a failed case does not shift
        // the numbers of the next.
        g_nNumOfOpenPopups = 0;
        g_visibleModalLayers = 0;
        // The text of the case decides whether a second popup is opened: a description containing
        // "alone" leaves it out, so rewording a case can change what it tests.
        const bool alone = std::string(c.what).find("alone") != std::string::npos;
        TestPopup* other = alone ? nullptr : open({900.f, 500.f}, c.otherHidden);
        ModalLayer* closing = nullptr;
        if (c.closingCounted) {
            closing = open({200.f, 500.f}, c.closingHidden);
        } else {
            closing = ModalLayer::createWithoutPopupNotify();
            ASSERT_NE(closing, nullptr);
            // Hidden before it enters the scene, so the popup is never on screen visibly.
            if (c.closingHidden) closing->setVisible(false);
            scene->addChild(closing, 10);
        }
        closing->removeFromParent();
        EXPECT_EQ(counts(), c.afterClose);
        // In the first case nothing was announced before, so reading (0, 0) and not the (-1, -1)
        // default shows that a popup outside the count still announces by the time it has left.
        EXPECT_EQ(lastAnnounced(), c.afterClose);
        if (other) other->removeFromParent();
        EXPECT_EQ(counts(), Counts(0, 0));
    }
}

TEST_F(ModalLayerTest, APopupCountedWhenShownIsCountedOnce) {
    ModalLayer* popup = ModalLayer::createWithoutPopupNotify();
    ASSERT_NE(popup, nullptr);
    scene->addChild(popup);
    // On the scene and visible, yet both counts stay at zero: entering does not count a popup that
    // was created without the notification.
    EXPECT_EQ(counts(), Counts(0, 0));
    EXPECT_FALSE(popup->isCounted());

    popup->enableAndNotifyModalLayer();
    EXPECT_EQ(lastAnnounced(), Counts(1, 1));
    // The second call finds the popup counted, logs that and leaves (1, 1) alone; counting it
    // again would leave a place behind when the popup is removed once.
    popup->enableAndNotifyModalLayer();
    EXPECT_EQ(counts(), Counts(1, 1));
    EXPECT_TRUE(logged("ModalLayer::enableAndNotifyModalLayer - already counted"));

    popup->removeFromParent();
    EXPECT_EQ(lastAnnounced(), Counts(0, 0));
}

TEST_F(ModalLayerTest, APopupCountsFromWhenItIsShownUntilItLeavesOnce) {
    // Built and dropped without being shown: it never takes a place in the count.
    {
        // The RefPtr holds the popup through the checks and lets go at the end of the block; the
        // counts are read once more after that.
        qx::RefPtr<TestPopup> dropped(TestPopup::create({900.f, 500.f}));
        ASSERT_NE(dropped.get(), nullptr);
        EXPECT_EQ(counts(), Counts(0, 0));
        EXPECT_FALSE(dropped->isCounted());
    }
    EXPECT_EQ(counts(), Counts(0, 0));

    // Asked to count before it is shown: it counts when it enters, and not twice.
    ModalLayer* later = ModalLayer::createWithoutPopupNotify();
    ASSERT_NE(later, nullptr);
    // Off the scene the request is kept but changes no count. The addChild below turns (0, 0) into
    // (1, 1).
    later->enableAndNotifyModalLayer();
    EXPECT_EQ(counts(), Counts(0, 0));
    scene->addChild(later);
    EXPECT_EQ(lastAnnounced(), Counts(1, 1));

    // Shown, taken off without clean-up and shown again: one place each time it is on screen.
    TestPopup* popup = open();
    EXPECT_EQ(counts(), Counts(2, 2));
    // The scene's reference goes with the removal, so this one keeps the popup alive until it is
    // added again. It is released once the scene holds the popup anew.
    popup->retain();
    popup->removeFromParentAndCleanup(false);
    EXPECT_EQ(lastAnnounced(), Counts(1, 1));
    scene->addChild(popup);
    EXPECT_EQ(lastAnnounced(), Counts(2, 2));
    popup->release();

    popup->removeFromParent();
    later->removeFromParent();
    EXPECT_EQ(counts(), Counts(0, 0));
}

TEST_F(ModalLayerTest, CountsNeverGoNegativeWhenTheLobbyResetsThemUnderAnOpenPopup) {
    TestPopup* popup = open();
    // The lobby starts from no open popups.
    g_nNumOfOpenPopups = 0;
    // Just the open count was reset; the visible one is still 1. Closing takes the visible count
    // from 1 to 0, while the open count, already 0, must stay there and not become -1.
    popup->removeFromParent();
    EXPECT_EQ(counts(), Counts(0, 0));
    EXPECT_EQ(lastAnnounced(), Counts(0, 0));
}

TEST_F(ModalLayerTest, TouchesThroughLowerTheVisibleCountSilentlyAndTheNextAnnouncementCarriesIt) {
    TestPopup* first = open();
    open();
    const size_t before = announced.size();
    first->enableTouchesThrough();
    EXPECT_EQ(counts(), Counts(2, 1));
    EXPECT_EQ(announced.size(), before);
    first->enableTouchesThrough();  // already through: no second decrement
    EXPECT_EQ(counts(), Counts(2, 1));

    // Changes no count itself: it sends out the (2, 1) that enableTouchesThrough had left
    // unannounced.
    first->validateAndNotifyLayerCount();
    EXPECT_EQ(lastAnnounced(), Counts(2, 1));

    // Gives back the one place taken above, from (2, 1) to (2, 2), so the removal can take one
    // from each count and end at (1, 1).
    first->disableTouchesThrough();
    EXPECT_EQ(counts(), Counts(2, 2));
    first->removeFromParent();
    EXPECT_EQ(lastAnnounced(), Counts(1, 1));
}

TEST_F(ModalLayerTest, ThePopupRegistersAtItsPriorityWhileOnScreen) {
    qx::TouchDispatcher* dispatcher = qx::Director::getInstance()->getTouchDispatcher();
    TestPopup* popup = TestPopup::create({900.f, 500.f});
    ASSERT_NE(popup, nullptr);
    // Keeps the popup alive past its removal, because its registration is looked up by pointer
    // afterwards.
    popup->retain();
    EXPECT_FALSE(dispatcher->isDelegateRegistered(popup));  // not before it enters the scene
    scene->addChild(popup);
    int priority = 0;
    // The priority is an output that has a meaning only when the call returns true, hence the
    // ASSERT before it is read.
    ASSERT_TRUE(dispatcher->getPriority(popup, priority));
    EXPECT_EQ(priority, ModalLayer::kTouchPriority);

    // The new priority applies to the registration already in place; the popup is not taken off
    // the scene and added again.
    popup->setPriority(-300);
    ASSERT_TRUE(dispatcher->getPriority(popup, priority));
    EXPECT_EQ(priority, -300);

    popup->removeFromParent();
    EXPECT_FALSE(dispatcher->isDelegateRegistered(popup));
    popup->release();
}

TEST_F(ModalLayerTest, PopupsBlockTheButtonsBelowThemAndServeTheirOwn) {
    addLobbyButton({100.f, 100.f});

    // The buttons are 80 wide and the nearest two are 300 apart, so a tap can hit one of them at
    // most.
    const qx::Vec2 lobby(100.f, 100.f), firstButton(500.f, 300.f), secondButton(800.f, 300.f);
    // Proves that the lobby button works with no popup open; without it the unchanged counts below
    // would prove nothing.
    tap(lobby);
    ASSERT_EQ(lobbyPresses, 1);

    TestPopup* first = open(firstButton);
    tap(lobby);
    EXPECT_EQ(lobbyPresses, 1);
    EXPECT_TRUE(logged("ModalLayer::doNothing"));
    tap(firstButton);
    EXPECT_EQ(first->presses, 1);

    // The popup opened later covers the first one's button too.
    TestPopup* second = open(secondButton);
    // Both popups use the same priority, so it is the later registration of the second that lets
    // it take the touch before the first one's button.
    tap(firstButton);
    tap(lobby);
    EXPECT_EQ(first->presses, 1);
    EXPECT_EQ(lobbyPresses, 1);
    tap(secondButton);
    EXPECT_EQ(second->presses, 1);

    // The first popup gets its own button back at once, while it goes on covering the lobby.
    second->removeFromParent();
    tap(firstButton);
    EXPECT_EQ(first->presses, 2);
    tap(lobby);
    EXPECT_EQ(lobbyPresses, 1);

    first->removeFromParent();
    tap(lobby);
    EXPECT_EQ(lobbyPresses, 2);
}

TEST_F(ModalLayerTest, AnUncountedPopupBlocksWhileOnScreenAndAHiddenOneDoesNot) {
    addLobbyButton({100.f, 100.f});
    ModalLayer* uncounted = ModalLayer::createWithoutPopupNotify();
    ASSERT_NE(uncounted, nullptr);
    scene->addChild(uncounted, 10);
    tap({100.f, 100.f});
    EXPECT_EQ(lobbyPresses, 0) << "counting plays no part in blocking";
    // Taken off before the next part, or it would swallow the tap meant to show that a hidden
    // popup blocks nothing.
    uncounted->removeFromParent();

    TestPopup* hidden = open({900.f, 500.f}, true);
    tap({100.f, 100.f});
    EXPECT_EQ(lobbyPresses, 1) << "a hidden popup is not on screen";
    tap({900.f, 500.f});
    EXPECT_EQ(hidden->presses, 0);

    // Showing it is enough: blocking and its own button start to work without the popup being
    // added again.
    hidden->setVisible(true);
    tap({100.f, 100.f});
    EXPECT_EQ(lobbyPresses, 1);
    tap({900.f, 500.f});
    EXPECT_EQ(hidden->presses, 1);
}

TEST_F(ModalLayerTest, WithTheBlockerOffThePopupStillSwallowsWithItsOwnHandler) {
    addLobbyButton({100.f, 100.f});

    TestPopup* popup = open();
    // Turns off the blocker menu, but the popup is also registered as a touch delegate itself, and
    // that registration still takes the tap. The missing log line shows which of the two it was.
    popup->enableTouchesThrough();
    tap({100.f, 100.f});
    EXPECT_EQ(lobbyPresses, 0);
    EXPECT_FALSE(logged("ModalLayer::doNothing"));  // the blocker menu took no part
}

}  // namespace
