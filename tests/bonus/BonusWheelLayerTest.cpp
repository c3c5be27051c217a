// The bonus wheel: the values printed on each wheel and where a wheel at rest reads them; the snap onto a
// segment boundary; the 9.9 s a wheel takes to stop from full speed; and whole games at a fixed frame time,
// whose score is the sum of the values the three wheels show, handed back once, 3 s after the last rests.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bonus/BonusGameFixture.h"
#include "bonus/common/BonusFactory.h"
#include "bonus/common/BonusWheel.h"
#include "bonus/common/BonusWheelLayer.h"
#include "data/Values.h"
#include "labels/LabelTTF.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"

namespace {

class BonusWheelTest : public bonustest::BonusGameTest<BonusWheelLayer> {
protected:
    BonusWheelLayer* open(bool removedByOpener = true) {
        BonusWheelLayer* game = adopt(dynamic_cast<BonusWheelLayer*>(BonusFactory::GenerateBonus(1, nullptr)));
        if (!removedByOpener) opener.game = nullptr;
        return game;
    }
    static BonusWheel* wheel(int roundNum) {
        BonusWheel* w = BonusWheel::create();
        w->initWithRoundNum(roundNum);
        return w;
    }
};

TEST_F(BonusWheelTest, EachWheelCarriesItsValues) {
    struct Case {
        int roundNum;
        size_t segments;  // around the whole rim
        std::vector<std::pair<int, int>> counts;
    };
    const Case cases[] = {
        {1, 20, {{5, 8}, {10, 4}, {15, 4}, {20, 4}}},
        {2, 18, {{30, 6}, {50, 4}, {70, 4}, {10, 4}}},
        {3, 12, {{250, 3}, {300, 3}, {200, 3}, {400, 2}, {600, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roundNum);
        const BonusWheel::Layout* layout = BonusWheel::layoutFor(c.roundNum);
        ASSERT_NE(layout, nullptr);
        const size_t segments = static_cast<size_t>(360.f / layout->segment);
        EXPECT_EQ(segments, c.segments);
        EXPECT_EQ(layout->offset * 2, layout->segment) << "the pointer in the middle of a segment";
        EXPECT_EQ(layout->values.size() * layout->segment, layout->period);
        // Around the rim, as the wheel reads them at each of its rest positions.
        BonusWheel* w = wheel(c.roundNum);
        std::map<int, int> seen;
        for (size_t k = 0; k < segments; ++k) {
            w->setRotationAngle(layout->segment * static_cast<float>(k));
            ++seen[w->getValue()];
        }
        EXPECT_EQ(seen, (std::map<int, int>(c.counts.begin(), c.counts.end())));
    }
    EXPECT_EQ(BonusWheel::layoutFor(0), nullptr);
    EXPECT_EQ(BonusWheel::layoutFor(4), nullptr);
}

// A wheel out of speed snaps to the nearer boundary, both ways, and reads the value there.
TEST_F(BonusWheelTest, AWheelAtRestSitsExactlyOnTheNearerBoundary) {
    struct Case {
        int roundNum;
        float angle, restAngle;
        int value;
    };
    const Case cases[] = {
        {1, 7.f, 0.f, 5},     {1, 10.f, 18.f, 10},  {1, 9.f, 18.f, 10},    {1, 727.f, 0.f, 5},
        {2, 375.f, 20.f, 30}, {2, 95.f, 100.f, 10}, {3, 100.f, 90.f, 600}, {3, 3599.f, 0.f, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wheel " << c.roundNum << " at " << c.angle);
        BonusWheel* w = wheel(c.roundNum);
        scene->addChild(w);
        w->setRotationAngle(c.angle);
        // One long frame takes all its speed: it rests where it is, then snaps.
        EXPECT_EQ(w->rotateWithDeceleration(true, 10.f), c.value);
        EXPECT_EQ(w->getResult(), c.value);
        EXPECT_EQ(w->getRotationAngle(), c.restAngle);
        EXPECT_EQ(w->getSpeed(), BonusWheel::kStartSpeed);
        advanceSeconds(0.2);
        ASSERT_NE(w->getWheelSprite(), nullptr);
        EXPECT_NEAR(std::fmod(w->getWheelSprite()->getRotation() + 360.f, 360.f), c.restAngle, 1e-3f)
            << "the picture turns onto it too";
        w->removeFromParent();
    }
}

TEST_F(BonusWheelTest, FromFullSpeedAWheelStopsAfterAbout9point9Seconds) {
    for (float dt : {1.f / 60.f, 1.f / 30.f}) {
        SCOPED_TRACE(dt);
        BonusWheel* w = wheel(3);
        int frames = 0;
        while (w->rotateWithDeceleration(true, dt) == 0 && frames < 100000) ++frames;
        // 4.5 s down to 100, 4.5 s to 10, 0.36 s to 5, 0.5 s to rest, less what a frame's step past 100 skips.
        EXPECT_NEAR((frames + 1) * dt, 9.8, 0.2);
    }
}

// Whole games at 1/60 s a frame: start angles drawn, STOP pressed after given numbers of frames.
TEST_F(BonusWheelTest, TheScoreIsTheSumOfTheValuesShownAndComesBackOnce) {
    struct Case {
        std::vector<uint32_t> starts;
        int beforeFirstStop, betweenStops;
    };
    const Case cases[] = {{{0, 0, 0}, 30, 40}, {{3, 11, 19}, 1, 1}, {{7, 2, 5}, 200, 90}, {{19, 19, 19}, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.starts[0] << "," << c.starts[1] << "," << c.starts[2] << " after "
                                        << c.beforeFirstStop << " then " << c.betweenStops);
        RandomSource::setScriptedSequence(c.starts);
        BonusWheelLayer* game = open();
        ASSERT_NE(game, nullptr);
        EXPECT_FALSE(game->isSharedPlayRunning());
        for (int i = 1; i <= 3; ++i) {
            const BonusWheel::Layout* layout = BonusWheel::layoutFor(i);
            EXPECT_EQ(game->getWheel(i)->getRotationAngle(), layout->segment * (c.starts[i - 1] % 20));
        }
        EXPECT_EQ(game->getScoreLabel()->getString(), "0");
        EXPECT_TRUE(game->getSpinItem()->isVisible());
        EXPECT_FALSE(game->getStopItem()->isVisible());
        game->getSpinItem()->activate();
        EXPECT_EQ(game->getStopCount(), 1);
        EXPECT_FALSE(game->getSpinItem()->isVisible());
        EXPECT_TRUE(game->getStopItem()->isEnabled());

        runFrames(c.beforeFirstStop);
        for (int press = 0; press < 3; ++press) {
            if (press) runFrames(c.betweenStops);
            game->getStopItem()->activate();
        }
        EXPECT_EQ(game->getStopCount(), 4);
        EXPECT_FALSE(game->getStopItem()->isVisible()) << "no fourth STOP";
        EXPECT_FALSE(game->getStopItem()->isEnabled());
        game->getStopItem()->activate();
        game->stop(nullptr);
        EXPECT_EQ(game->getStopCount(), 4);

        // The label as the wheels come to rest: wheel 1's value, then two, then three.
        std::vector<std::string> labels = {"0"};
        std::vector<float> restAngles(4, -1.f);
        for (int frame = 0; frame < 20 * 60 && opener.scores.empty(); ++frame) {
            advance();
            if (!opener.scores.empty()) break;
            if (labels.back() != game->getScoreLabel()->getString())
                labels.push_back(game->getScoreLabel()->getString());
            for (int i = 1; i <= 3; ++i) {
                BonusWheel* w = game->getWheel(i);
                if (!w->isAtRest()) continue;
                if (restAngles[i] < 0.f) restAngles[i] = w->getRotationAngle();
                EXPECT_EQ(w->getRotationAngle(), restAngles[i]) << "wheel " << i << " moved after its rest";
            }
        }
        ASSERT_EQ(opener.scores.size(), 1u);
        ASSERT_EQ(labels.size(), 4u);
        std::vector<int> values;
        for (int i = 1; i <= 3; ++i) {
            const BonusWheel::Layout* layout = BonusWheel::layoutFor(i);
            const float boundaries = restAngles[i] / layout->segment;
            EXPECT_EQ(boundaries, std::floor(boundaries)) << "wheel " << i << " rests on a boundary";
            BonusWheel* probe = wheel(i);
            probe->setRotationAngle(restAngles[i]);
            values.push_back(probe->getValue());
        }
        EXPECT_EQ(labels[1], std::to_string(values[0]));
        EXPECT_EQ(labels[2], std::to_string(values[0] + values[1]));
        EXPECT_EQ(labels[3], std::to_string(values[0] + values[1] + values[2]));
        EXPECT_DOUBLE_EQ(opener.scores[0], values[0] + values[1] + values[2]);
        EXPECT_GE(opener.scores[0], 215);
        EXPECT_LE(opener.scores[0], 690);
        opener.scores.clear();
    }
}

TEST_F(BonusWheelTest, TheScoreGoesBack3SecondsAfterTheLastRestAndOnlyOnce) {
    RandomSource::setScriptedSequence({0u});
    // An opener that leaves the game on screen: nothing more may come.
    BonusWheelLayer* game = open(false);
    ASSERT_NE(game, nullptr);
    game->spin(nullptr);
    for (int press = 0; press < 3; ++press) game->stop(nullptr);
    int frames = 0;
    while (!game->getWheel(3)->isAtRest() && frames < 20 * 60) {
        advance();
        ++frames;
    }
    ASSERT_TRUE(game->getWheel(3)->isAtRest());
    EXPECT_FALSE(game->getSpinItem()->isVisible());
    advanceSeconds(BonusWheelLayer::kEndDelay - 0.05);
    EXPECT_TRUE(opener.scores.empty());
    advanceSeconds(0.1);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_DOUBLE_EQ(opener.scores[0], game->getScore());
    advanceSeconds(10.0);
    game->onDelayTimer(0.f);
    EXPECT_EQ(opener.scores.size(), 1u);
    game->removeFromParentAndCleanup(true);
}

// A player's taps reach the buttons, over the popup's own blocker: SPIN, then STOP three times.
TEST_F(BonusWheelTest, TapsOnTheButtonsPlayTheGame) {
    BonusWheelLayer* game = open();
    ASSERT_NE(game, nullptr);
    tap(centreOf(game->getSpinItem()));
    EXPECT_EQ(game->getStopCount(), 1);
    for (int press = 2; press <= 4; ++press) {
        tap(centreOf(game->getStopItem()));
        EXPECT_EQ(game->getStopCount(), press);
    }
    advanceSeconds(14.0);
    ASSERT_EQ(opener.scores.size(), 1u);
}

}  // namespace
