// The hourly collect wheel on its own: the boost's countdown ("h:mm:ss", ended once at 0 with one refresh
// notice), the multiplier of the boosted look, the steps lit and darkened, the button fading with the
// remaining panel sliding out once, and the button's press.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "labels/LabelBMFont.h"
#include "menus/MenuItemImage.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "store/HourlyCollectBundleBoost.h"
#include "store/HourlyCollectLayer.h"
#include "support/GameTest.h"
#include "tools/ModalLayer.h"

namespace {

// Each test builds a wheel on a fresh scene, drives it through its setters and through simulated
// time, and reads back labels, opacities, positions and the notices posted. The boost flag is a
// global that picks the wheel's look when it is created and that the end of a countdown leaves
// false, so it is cleared before and after each test. Tests that loop over cases remove a wheel
// before building the next, so that its running countdown cannot tick into the following case.
class HourlyCollectWheelTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        g_fIsHourlyCollectBoosted = false;
        scene = runScene();
    }
    void TearDown() override {
        g_fIsHourlyCollectBoosted = false;
        GameTest::TearDown();
    }
    // A wheel on the running scene, in the look the flag gives.
    HourlyCollectLayer* addWheel(bool boosted) {
        // The flag has to be set before the wheel is created: a wheel built first would take its
        // look from whatever value the previous case left.
        g_fIsHourlyCollectBoosted = boosted;
        HourlyCollectLayer* wheel = HourlyCollectLayer::create();
        // A failed creation is returned as null without touching the scene, so the caller's
        // ASSERT_NE reports it.
        if (wheel) scene->addChild(wheel);
        return wheel;
    }
    size_t refreshes() const { return postCount(HourlyCollectLayer::kRefreshEvent); }

    qx::Scene* scene = nullptr;
};

TEST_F(HourlyCollectWheelTest, BoostCountdownReadsHoursMinutesSeconds) {
    struct Case {
        long long seconds;
        long long kept;
        const char* shown;
        const char* afterOneSecond;
    };
    // 3661 s is 1 x 3600 + 1 x 60 + 1, hence "1:01:01". The hours are not padded, so 36000 s loses
    // a digit on its first tick, and the largest time shown, "999:59:59", is 999 x 3600 + 3599 =
    // 3599999 s.
    const Case cases[] = {
        {3661, 3661, "1:01:01", "1:01:00"},
        {59, 59, "0:00:59", "0:00:58"},
        {36000, 36000, "10:00:00", "9:59:59"},
        // A server's absurd remaining time is cut, not wrapped into a negative hour count.
        {9223372036854775807LL, HourlyCollectLayer::kMaxRemainingSeconds, "999:59:59", "999:59:58"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        HourlyCollectLayer* wheel = addWheel(true);
        ASSERT_NE(wheel, nullptr);
        ASSERT_NE(wheel->getRemainingLabel(), nullptr);
        // Before a time is set the label holds a placeholder with two hour digits, a form the
        // countdown itself gives only from ten hours up.
        EXPECT_EQ(wheel->getRemainingLabel()->getString(), "00:00:00");
        wheel->setRemaining(c.seconds);
        EXPECT_EQ(wheel->getRemaining(), c.kept);
        EXPECT_EQ(wheel->getRemainingLabel()->getString(), c.shown);
        advanceSeconds(1.0);
        EXPECT_EQ(wheel->getRemainingLabel()->getString(), c.afterOneSecond);
        wheel->removeFromParentAndCleanup(true);
    }
    // Each wheel lived for a single second and the shortest time was 59 s, so no countdown can
    // have reached its end.
    EXPECT_EQ(refreshes(), 0u);
}

TEST_F(HourlyCollectWheelTest, CountdownEndsOnceWithOneRefreshOnTheTickAtZero) {
    struct Case {
        const char* name;
        bool boosted;
        long long seconds;
        // Simulated seconds until the tick that ends the countdown; for a time already over that
        // is the first tick, one second after the start.
        double secondsToZero;
        size_t refreshes;
    };
    const Case cases[] = {
        {"boosted, 2 s left", true, 2, 2.0, 1},
        // Already over when it arrives: shown as 0 and ended on the first tick, not while being set.
        {"boosted, 0 s left", true, 0, 1.0, 1},
        {"boosted, negative remaining", true, -30, 1.0, 1},
        {"normal look, flag clear", false, 2, 2.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count runs on through the cases, so each one is measured against its own starting
        // value.
        const size_t before = refreshes();
        HourlyCollectLayer* wheel = addWheel(c.boosted);
        ASSERT_NE(wheel, nullptr);
        wheel->setRemaining(c.seconds);
        EXPECT_EQ(refreshes(), before) << "nothing ends while the remaining time is set";
        EXPECT_GE(wheel->getRemaining(), 0);

        // Time stops half a second short of the ending tick and then passes it by 0.1 s: with 2 s
        // left the checks fall at 1.5 s and 2.1 s.
        advanceSeconds(c.secondsToZero - 0.5);
        EXPECT_EQ(refreshes(), before);
        EXPECT_EQ(g_fIsHourlyCollectBoosted, c.boosted);
        advanceSeconds(0.6);
        EXPECT_EQ(wheel->getRemaining(), 0);
        // The normal look counts down to 0 as well, but with the flag clear there is no boost to
        // end and so no notice.
        EXPECT_EQ(refreshes(), before + c.refreshes);
        EXPECT_FALSE(g_fIsHourlyCollectBoosted);
        advanceSeconds(5.0);
        EXPECT_EQ(refreshes(), before + c.refreshes) << "later ticks post nothing";
        wheel->removeFromParentAndCleanup(true);
    }
}

TEST_F(HourlyCollectWheelTest, LastSecondFadesTheRemainingLabel) {
    HourlyCollectLayer* wheel = addWheel(true);
    ASSERT_NE(wheel, nullptr);
    wheel->setRemaining(3);
    qx::LabelBMFont* label = wheel->getRemainingLabel();
    ASSERT_NE(label, nullptr);
    // The checks fall at 1.05, 2.05, 2.55 and 3.1 s, each clear of a tick, so a small rounding of
    // the frame time cannot change which second is shown.
    advanceSeconds(1.05);
    EXPECT_EQ(label->getString(), "0:00:02");
    EXPECT_EQ(label->getOpacity(), 255);
    advanceSeconds(1.0);
    EXPECT_EQ(label->getString(), "0:00:01");
    advanceSeconds(0.5);
    EXPECT_GT(label->getOpacity(), 0);
    EXPECT_LT(label->getOpacity(), 255) << "fading over the last second";
    EXPECT_EQ(refreshes(), 0u);
    advanceSeconds(0.55);
    EXPECT_EQ(label->getOpacity(), 0);
    EXPECT_EQ(refreshes(), 1u);
    // A boost extended on the wheel shows its label again.
    wheel->setRemaining(600);
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_EQ(label->getString(), "0:10:00");
}

TEST_F(HourlyCollectWheelTest, MultiplierIsShownOnlyInTheBoostedLook) {
    for (const bool boosted : {true, false}) {
        SCOPED_TRACE(boosted ? "boosted" : "normal");
        HourlyCollectLayer* wheel = addWheel(boosted);
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(wheel->getIsBoosted(), boosted);
        EXPECT_EQ(wheel->getMultiplier(), 1);
        wheel->setMultiplier(3);
        // Zero and negative multipliers leave the last good value in place; the log line checked
        // below is the one for -2.
        for (const int refused : {0, -2}) wheel->setMultiplier(refused);
        EXPECT_EQ(wheel->getMultiplier(), 3);
        EXPECT_TRUE(logged("HourlyCollectLayer::setMultiplier - multiplier -2 refused, 3 kept"));

        qx::LabelBMFont* label = wheel->getMultiplierLabel();
        // Counted before the arrows are added, so that their arrival and their own removal both
        // show as a difference of one child.
        const size_t children = wheel->getChildrenCount();
        // Both calls are made on the normal look too, where there is no multiplier label: they
        // must do nothing there.
        wheel->hideMultiplier();
        wheel->addArrowOnce();
        if (!boosted) {
            EXPECT_EQ(label, nullptr);
            EXPECT_EQ(wheel->getRemainingPanel(), nullptr);
            EXPECT_EQ(wheel->getChildrenCount(), children) << "no arrows on the normal look";
            wheel->removeFromParentAndCleanup(true);
            continue;
        }
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "X3");
        EXPECT_EQ(wheel->getChildrenCount(), children + 1) << "the rising arrows";
        advanceSeconds(0.75);
        EXPECT_FLOAT_EQ(label->getScale(), 0.f) << "shrunk away";
        wheel->rotateWheelOnce();
        advanceSeconds(1.0);
        // Whole turns are taken off first, since a wheel turned by 720 degrees looks the same as
        // one at rest.
        EXPECT_GT(std::fabs(std::fmod(wheel->getWheel()->getRotation(), 360.f)), 1.f) << "spinning";
        advanceSeconds(1.8);
        EXPECT_FLOAT_EQ(label->getScale(), 1.f) << "popped back after the spin";
        EXPECT_EQ(wheel->getChildrenCount(), children) << "the arrows removed themselves";
        EXPECT_NEAR(std::fmod(wheel->getWheel()->getRotation(), 360.f), 0.f, 0.01f) << "at rest upright";
        wheel->removeFromParentAndCleanup(true);
    }
}

TEST_F(HourlyCollectWheelTest, StepsLightOneByOneAndAllDarkenAgain) {
    HourlyCollectLayer* wheel = addWheel(false);
    ASSERT_NE(wheel, nullptr);
    auto opacities = [&] {
        std::vector<int> values;
        for (int i = 0; i < HourlyCollectLayer::kDarkSegmentCount; ++i) {
            qx::Sprite* step = wheel->getDarkLayerAt(i);
            // A missing step reads as -1, which fails the comparison instead of dereferencing
            // null.
            values.push_back(step ? step->getOpacity() : -1);
        }
        return values;
    };
    EXPECT_EQ(opacities(), std::vector<int>({255, 255, 255, 255, 255}));
    // A stored count out of range (a damaged save) lights nothing and breaks nothing; a lit step stays lit.
    for (const int index : {0, 2, -1, 5, 2}) wheel->removeDarkLayerAt(index);
    // Of the indices tried only 0 and 2 lie within the five steps; -1 and 5 are the nearest ones
    // outside, and the second 2 meets a step already lit.
    advanceSeconds(0.6);
    EXPECT_EQ(opacities(), std::vector<int>({0, 255, 0, 255, 255}));
    wheel->resetDarkLayers();
    advanceSeconds(0.6);
    EXPECT_EQ(opacities(), std::vector<int>({255, 255, 255, 255, 255}));
}

TEST_F(HourlyCollectWheelTest, WaitingButtonGivesWayToTheRemainingPanelOnce) {
    HourlyCollectLayer* wheel = addWheel(true);
    ASSERT_NE(wheel, nullptr);
    qx::MenuItemImage* button = wheel->getBtnCollection();
    qx::Sprite* panel = wheel->getRemainingPanel();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(panel, nullptr);
    const float home = panel->getPositionX();
    // The panel travels 0.7 of its own width, so one 200 points wide would end 140 to the right of
    // home.
    const float slide = 0.7f * panel->getContentSize().width;
    EXPECT_EQ(panel->getOpacity(), 0);

    wheel->btnCollectFadeOut();
    // The repeated call comes while the first fade is still running; if it started a slide of its
    // own, the panel would end beyond home + slide.
    wheel->btnCollectFadeOut();
    advanceSeconds(2.1);
    EXPECT_NEAR(panel->getPositionX(), home + slide, 0.01f) << "slid out once";
    EXPECT_EQ(panel->getOpacity(), 255);
    EXPECT_TRUE(wheel->isRemainingShown());
    EXPECT_EQ(button->getOpacity(), 0);
    // Opacity alone would leave an invisible button that still takes taps, so it has to be
    // disabled as well.
    EXPECT_FALSE(button->isEnabled());

    wheel->btnCollectFadeIn();
    advanceSeconds(2.1);
    EXPECT_NEAR(panel->getPositionX(), home, 0.01f);
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_FALSE(wheel->isRemainingShown());
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_TRUE(button->isEnabled());
    // With the panel already home, another slide back would carry it to the left of where it
    // started.
    wheel->btnCollectFadeIn();
    advanceSeconds(2.1);
    EXPECT_NEAR(panel->getPositionX(), home, 0.01f) << "only slides back when out";
}

TEST_F(HourlyCollectWheelTest, ButtonPostsThePressButNotThroughAnOpenPopup) {
    struct Case {
        const char* name;
        bool popupFirst;
        size_t presses;
    };
    const Case cases[] = {
        {"wheel alone", false, 1},
        // The lobby rebuilds the wheel while an offer popup is open (a boost was just bought).
        {"wheel built under an open popup", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = postCount(HourlyCollectLayer::kCollectPressedEvent);
        ModalLayer* popup = nullptr;
        if (c.popupFirst) {
            popup = ModalLayer::create();
            ASSERT_NE(popup, nullptr);
            // The popup joins the scene before the wheel does, so the later-built button must not
            // win the touch merely by being newer.
            scene->addChild(popup, 100);
        }
        HourlyCollectLayer* wheel = addWheel(false);
        ASSERT_NE(wheel, nullptr);
        qx::MenuItemImage* button = wheel->getBtnCollection();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTag(), HourlyCollectLayer::kCollectButtonTag);
        advance();
        // The button's position is in its parent's space, while a tap is given in world
        // coordinates.
        tap(button->getParent()->convertToWorldSpace(button->getPosition()));
        EXPECT_EQ(postCount(HourlyCollectLayer::kCollectPressedEvent), before + c.presses);
        for (const qxtest::PostedNotification& post : posted()) {
            if (post.name == HourlyCollectLayer::kCollectPressedEvent) {
                // The press notice carries no object, so a listener cannot learn from it which
                // wheel was pressed.
                EXPECT_EQ(post.object, nullptr);
            }
        }
        wheel->removeFromParentAndCleanup(true);
        if (popup) popup->removeFromParentAndCleanup(true);
    }
}

}  // namespace
