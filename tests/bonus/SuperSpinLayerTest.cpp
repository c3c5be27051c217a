// The super spin and its collect popup away from the lobby: the values under the pointer by angle, a wheel's
// rest from full speed (fixed frames), the two automatic stops 1 to 5 s and then 1 or 2 s after SPIN, one
// spin only; with no lobby the super spin pays its prize once and removes itself, and the collect popup
// counts its four numbers, skips on the first OK, pays the total once on the second and removes itself.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "bonus/InPlaceDecodes.h"
#include "bonus/common/CollectWinLayer.h"
#include "bonus/common/SuperSpinLayer.h"
#include "bonus/common/SuperSpinWheel.h"
#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "data/OwedPrizes.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"

namespace {

class SuperSpinTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = runScene();
        g_fSuperSpinDisp = true;
    }
    void TearDown() override {
        g_fSuperSpinDisp = false;
        GameTest::TearDown();
    }
    bool advanceUntil(const std::function<bool()>& done, double seconds) {
        for (int frames = 0; frames < static_cast<int>(seconds * 60.0); ++frames) {
            if (done()) return true;
            advance();
        }
        return done();
    }
    static int bonus() { return GameConstants::sharedGameConstants()->returnBonusCollectionValue(); }

    qx::Scene* scene = nullptr;
};

TEST(SuperSpinWheelValues, ByAngleAndOverAllTwelveSegments) {
    struct Case {
        float angle;
        int outer;
        int inner;
    };
    for (const Case& c : {Case{0.f, 300, 4}, Case{30.f, 1000, 2}, Case{60.f, 500, 3}, Case{90.f, 200, 2},
                          Case{120.f, 300, 4}, Case{150.f, 1000, 2}, Case{330.f, 200, 2}, Case{29.99998f, 1000, 2}}) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(SuperSpinWheel::getValue_1(c.angle), c.outer);
        EXPECT_EQ(SuperSpinWheel::getValue_2(c.angle), c.inner);
    }
    std::map<int, int> outer, inner;
    for (int segment = 0; segment < 12; ++segment) {
        ++outer[SuperSpinWheel::getValue_1(30.f * segment)];
        ++inner[SuperSpinWheel::getValue_2(30.f * segment)];
    }
    EXPECT_EQ(outer, (std::map<int, int>{{200, 3}, {300, 3}, {500, 3}, {1000, 3}}));
    EXPECT_EQ(inner, (std::map<int, int>{{2, 6}, {3, 3}, {4, 3}}));
}

TEST_F(SuperSpinTest, AWheelFromFullSpeedRestsOnASegmentAfterAboutFifteenSeconds) {
    // Start angles 30 x (draw mod 20): 7 gives 210 degrees.
    RandomSource::setScriptedSequence({7});
    SuperSpinWheel* wheel = SuperSpinWheel::create(1);
    ASSERT_NE(wheel, nullptr);
    EXPECT_FLOAT_EQ(wheel->getRotationAngle(), 210.f);
    // Turning freely at 500 degrees a second: 10 degrees a frame of 0.02 s, rounded.
    for (int frame = 0; frame < 9; ++frame) EXPECT_EQ(wheel->rotateWithDeceleration(false, 0.02f), 0);
    EXPECT_FLOAT_EQ(wheel->getRotationAngle(), 300.f);
    const float dt = 1.f / 60.f;
    int frames = 0;
    int result = 0;
    while (result == 0 && frames < 60 * 30) {
        result = wheel->rotateWithDeceleration(true, dt);
        ++frames;
    }
    EXPECT_NEAR(frames * dt, 14.7, 0.2);
    const float angle = wheel->getRotationAngle();
    EXPECT_GE(angle, 0.f);
    EXPECT_LT(angle, 360.f);
    EXPECT_NEAR(std::remainder(angle, 30.f), 0.f, 1e-3f) << "snapped to a segment";
    EXPECT_EQ(result, SuperSpinWheel::getValue_1(angle));
    EXPECT_FLOAT_EQ(wheel->getSpeed(), SuperSpinWheel::kStartSpeed) << "ready for the next spin";
}

// The wheels' pictures are decoded on the workers from the collect that wins the spin, and the collect popup's
// while the wheels turn: neither screen decodes a picture in the frame it opens.
TEST_F(SuperSpinTest, TheWheelsAndTheCollectPopupDecodeNoPictureAsTheyOpen) {
    SuperSpinLayer::preloadPictures();
    const bonustest::InPlaceDecodes wheels([this] { advance(); });
    SuperSpinLayer* layer = SuperSpinLayer::create();
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer);
    EXPECT_EQ(wheels.count(), 0u) << "the last: " << wheels.last();
    advanceSeconds(SuperSpinLayer::kStartDelay + 0.05);
    layer->spin();
    const bonustest::InPlaceDecodes popup([this] { advance(); });
    CollectWinLayer* win = CollectWinLayer::create();
    ASSERT_NE(win, nullptr);
    scene->addChild(win);
    EXPECT_EQ(popup.count(), 0u) << "the last: " << popup.last();
}

TEST_F(SuperSpinTest, TwoStopsAfterOneSpinAndWithoutALobbyThePrizeIsPaidOnce) {
    // Both wheels at 0 degrees; a = 2 + 1 = 3 s, b = 1: the stops at 3 s and 5 s.
    RandomSource::setScriptedSequence({0, 0, 2, 1});
    SuperSpinLayer* layer = SuperSpinLayer::create();
    ASSERT_NE(layer, nullptr);
    layer->retain();
    scene->addChild(layer);
    ASSERT_NE(layer->getSpinButton(), nullptr);
    EXPECT_EQ(layer->getSpinButton()->getTag(), SuperSpinLayer::kSpinButtonTag);
    EXPECT_FALSE(layer->getSpinButton()->isEnabled()) << "not before the game starts";
    layer->spin();
    EXPECT_EQ(layer->getStopCount(), 0);
    advanceSeconds(SuperSpinLayer::kStartDelay + 0.05);
    ASSERT_TRUE(layer->getSpinButton()->isEnabled());
    layer->spin();
    layer->spin();
    EXPECT_EQ(layer->getStopCount(), 1);
    EXPECT_FALSE(layer->getSpinButton()->isEnabled());
    struct Step {
        double at;
        int stopCount;
    };
    double now = 0.0;
    for (const Step& step : {Step{2.9, 1}, Step{3.1, 2}, Step{4.9, 2}, Step{5.1, 3}}) {
        advanceSeconds(step.at - now);
        now = step.at;
        EXPECT_EQ(layer->getStopCount(), step.stopCount) << step.at;
    }
    const double balance = g_rMyBalance;
    ASSERT_TRUE(advanceUntil([&] { return layer->getParent() == nullptr; }, 30.0));
    const int value = layer->getOuterWheel()->getResult();
    const int multiplier = layer->getInnerWheel()->getResult();
    EXPECT_EQ(layer->getPrize(), value * multiplier);
    const double prize = multiplier * static_cast<double>(value + bonus());
    EXPECT_DOUBLE_EQ(layer->getPaidWithoutLobby(), prize);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + prize);
    EXPECT_FALSE(g_fSuperSpinDisp);
    layer->closeLayer();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + prize) << "paid once";
    layer->release();
}

// The screen goes under the super spin before its hand-over (the player left the lobby from a popup that came
// over it): the rest's prize is paid as it goes, not left owed to the next launch, and the lobby's popups may
// come again. Gone before the rest, it pays nothing.
TEST_F(SuperSpinTest, ASuperSpinThatLeavesBeforeItsHandOverPaysTheRestsPrize) {
    for (const bool rested : {true, false}) {
        SCOPED_TRACE(rested ? "after the rest" : "before the rest");
        g_fSuperSpinDisp = true;
        RandomSource::setScriptedSequence({0, 0, 2, 1});
        SuperSpinLayer* layer = SuperSpinLayer::create();
        ASSERT_NE(layer, nullptr);
        layer->retain();
        scene->addChild(layer);
        advanceSeconds(SuperSpinLayer::kStartDelay + 0.05);
        layer->spin();
        const double balance = g_rMyBalance;
        if (rested) {
            ASSERT_TRUE(advanceUntil([&] { return !layer->getPrizeId().empty(); }, 30.0));
        } else {
            advanceSeconds(1.0);
        }
        const double owed = OwedPrizes::owedCredit(layer->getPrizeId()).coins;
        EXPECT_EQ(owed > 0.0, rested);
        layer->removeFromParent();
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + owed);
        EXPECT_TRUE(OwedPrizes::owed().empty()) << "nothing left to the next launch";
        EXPECT_FALSE(g_fSuperSpinDisp);
        layer->release();
    }
}

TEST(CollectWinCount, StepsByTheNumber) {
    struct Case {
        double value;
        int steps;
    };
    for (const Case& c : {Case{3, 1}, Case{9, 1}, Case{10, 15}, Case{499, 15}, Case{500, 25}, Case{999, 25},
                          Case{1000, 50}, Case{2499, 50}, Case{2500, 100}, Case{90000, 100}}) {
        EXPECT_EQ(CollectWinLayer::countStepsForValue(c.value), c.steps) << c.value;
    }
}

TEST_F(SuperSpinTest, CollectPopupCountsSkipsPaysOnceAndWithoutALobbyRemovesItself) {
    struct Case {
        const char* name;
        bool skip;  // OK while counting
    };
    for (const Case& c : {Case{"counted to the end", false}, Case{"skipped", true}}) {
        SCOPED_TRACE(c.name);
        CollectWinLayer* popup = CollectWinLayer::create();
        ASSERT_NE(popup, nullptr);
        popup->retain();
        scene->addChild(popup);
        popup->setBalanceLocation({100.f, 600.f});
        popup->setLabelsBonus(1000, 680, 3, 5040);
        if (c.skip) {
            advanceSeconds(2.5);
            EXPECT_TRUE(popup->isCounting());
            popup->onOK();
        } else {
            ASSERT_TRUE(advanceUntil([&] { return popup->getMultiplierLabel()->getString() == "3"; }, 10.0));
            EXPECT_EQ(popup->getTotalLabel()->getString(), "") << "the total counts last";
            ASSERT_TRUE(advanceUntil([&] { return !popup->isCounting(); }, 10.0));
        }
        EXPECT_FALSE(popup->isCounting());
        EXPECT_EQ(popup->getCollectBonusLabel()->getString(), "680");
        EXPECT_EQ(popup->getWheelValueLabel()->getString(), "1,000");
        EXPECT_EQ(popup->getMultiplierLabel()->getString(), "3");
        EXPECT_EQ(popup->getTotalLabel()->getString(), "5,040");
        const double balance = g_rMyBalance;
        advanceSeconds(1.0);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance) << "nothing paid before OK";
        popup->onOK();
        popup->onOK();
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 5040.0);
        EXPECT_TRUE(popup->isPaid());
        EXPECT_FALSE(popup->getOkButton()->isEnabled());
        ASSERT_TRUE(advanceUntil([&] { return popup->getParent() == nullptr; }, 8.0)) << "removed itself";
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 5040.0);
        popup->release();
    }
}

}  // namespace
