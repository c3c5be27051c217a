// Diving underwater: the play button tapped ahead of the game, the surface and floor limits of a swim with
// its facing, tilt and time, the camera that follows and holds at the floor, 15 s of air with the red
// flashes, the rise and the nine-tick refill, the clock that runs double while out of air (and can pass 5 by),
// the open collection ranges with their points, all 13 collected ending the game at once, and the top-up to
// 300 handed back through the bonus base.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FeaturePackage.h"
#include "actions/Action.h"
#include "base/Director.h"
#include "base/Touch.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/action/DivingUnderwaterBonus.h"
#include "bonus/common/BonusFactory.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/LayerColor.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"

namespace {

// The game with its state in reach, for the cases that start from a given clock or air.
class DivingProbe : public DivingUnderwaterBonus {
public:
    static DivingProbe* make() {
        auto* game = new DivingProbe();
        if (!game->init()) {
            delete game;
            return nullptr;
        }
        game->autorelease();
        return game;
    }
    void setTimeLeft(int seconds) { m_nTimeLeft = seconds; }
    void setOutOfAir(bool out) { m_bOutOfAir = out; }
    void setAir(double air) { m_dAir = air; }
};

class DivingUnderwaterBonusTest : public bonustest::BonusGameTest<DivingUnderwaterBonus> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        ASSERT_TRUE(package.install(DivingUnderwaterBonus::kFeature, "Diving_underwater"));
        window = qx::Director::getInstance()->getWinSize();
        RandomSource::setScriptedSequence({0u});
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        BonusGameTest::TearDown();
    }
    template <typename Game>
    Game* show(Game* game) {
        return adopt(game, 21);
    }
    DivingUnderwaterBonus* open() {
        return show(dynamic_cast<DivingUnderwaterBonus*>(BonusFactory::GenerateBonus(27, scene)));
    }
    DivingUnderwaterBonus* openAndStart() {
        DivingUnderwaterBonus* game = open();
        if (!game) return nullptr;
        game->startGame();
        return game;
    }
    DivingProbe* openProbe() {
        DivingProbe* game = show(DivingProbe::make());
        if (game) game->startGame();
        return game;
    }
    static qx::MenuItem* playButton(DivingUnderwaterBonus* game) {
        if (!game->getInfoPopup()) return nullptr;
        auto* menu = dynamic_cast<qx::Menu*>(game->getInfoPopup()->getChildByTag(DivingUnderwaterBonus::kInfoMenuTag));
        return menu ? dynamic_cast<qx::MenuItem*>(menu->getChildByTag(DivingUnderwaterBonus::kPlayButtonTag)) : nullptr;
    }
    // The game's touch handler asked directly at a point of the sea container: whether it claims it.
    bool touchAt(DivingUnderwaterBonus* game, const qx::Vec2& containerPoint) {
        const qx::Vec2 point = game->getSeaContainer()->convertToWorldSpace(containerPoint);
        qx::RefPtr<qx::Touch> touch(new qx::Touch());
        touch->release();
        touch->setTouchInfo(1, point.x, window.height - point.y);
        return game->ccTouchBegan(touch.get(), nullptr);
    }
    size_t effectsPlayed(const std::string& ending) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.kind != qx::AudioEventKind::PLAY_EFFECT || event.path.size() < ending.size()) continue;
            if (event.path.compare(event.path.size() - ending.size(), ending.size(), ending) == 0) ++count;
        }
        return count;
    }
    static size_t redFlashes(DivingUnderwaterBonus* game) {
        size_t count = 0;
        for (qx::Node* child : game->getChildren()) {
            auto* layer = dynamic_cast<qx::LayerColor*>(child);
            if (layer && layer->getZOrder() == 15) ++count;
        }
        return count;
    }
    static qx::LabelBMFont* hudLabel(DivingUnderwaterBonus* game, const std::string& text) {
        for (qx::Node* child : game->getHud()->getChildren()) {
            auto* label = dynamic_cast<qx::LabelBMFont*>(child);
            if (label && label->getString() == text) return label;
        }
        return nullptr;
    }
    // Collects the collectible of a layout row by putting the diver on it.
    static void takeRow(DivingUnderwaterBonus* game, int row) {
        qx::Sprite* item = game->getCollectible(row);
        ASSERT_NE(item, nullptr);
        game->getDiver()->setPosition(item->getPosition());
        game->checkForChest();
    }

    bonustest::FeaturePackage package;
    qx::Size window;
};

// The scene as the art-relative layout puts it: the background taller than the window, the lines in it,
// the 13 collectibles in the water and on the floor below the surface, every one reachable by the diver.
TEST_F(DivingUnderwaterBonusTest, SceneIsLaidOutFromTheBackground) {
    DivingUnderwaterBonus* game = open();
    ASSERT_NE(game, nullptr);
    const float BH = game->getBackground()->getContentSize().height;
    ASSERT_GT(BH, window.height);
    EXPECT_FLOAT_EQ(game->getSurfaceLine(), 0.22f * BH);
    EXPECT_FLOAT_EQ(game->getLowestTarget(), -0.39f * BH);
    EXPECT_FLOAT_EQ(game->getHoldLine(), -0.3014f * BH);
    EXPECT_EQ(game->getDiver()->getPosition(), qx::Vec2(0.5f * window.width, 0.5f * window.height));
    ASSERT_EQ(game->getCollectibleList().size(), 13u);
    const qx::Sprite* first = game->getCollectible(1);
    EXPECT_FLOAT_EQ(first->getPositionX(), 0.5f * window.width - 1.8f * first->getContentSize().width);
    EXPECT_FLOAT_EQ(first->getPositionY(), -0.44f * BH);
    EXPECT_FLOAT_EQ(game->getCollectible(13)->getScaleX(), -1.f);
    for (int row = 1; row <= 13; ++row) {
        SCOPED_TRACE(row);
        const qx::Sprite* item = game->getCollectible(row);
        ASSERT_NE(item, nullptr);
        EXPECT_LT(item->getPositionY(), game->getSurfaceLine());
        EXPECT_GT(item->getPositionX(), 0.f);
        EXPECT_LT(item->getPositionX(), window.width);
        // The diver can come within the vertical range: his targets stop at the lowest line.
        EXPECT_LT(game->getLowestTarget() - item->getPositionY(), 0.8f * item->getContentSize().height);
    }
    EXPECT_TRUE(game->getDiverBubbles() != nullptr);
}

// Before the play button the game's handler (ahead of the popup's menu) lets the tap through to the
// button; the tap starts the game once, and the game claims taps from then on.
TEST_F(DivingUnderwaterBonusTest, PlayButtonGetsTheTapAndStartsTheGame) {
    DivingUnderwaterBonus* game = open();
    ASSERT_NE(game, nullptr);
    advance();
    EXPECT_FALSE(touchAt(game, qx::Vec2(300.f, 200.f)));
    qx::MenuItem* play = playButton(game);
    ASSERT_NE(play, nullptr);
    tapCentreOf(play);
    EXPECT_TRUE(game->isRunning());
    EXPECT_EQ(game->getInfoPopup(), nullptr);
    EXPECT_EQ(effectsPlayed(" underwater_diver_bg.mp3"), 1u);
    EXPECT_EQ(effectsPlayed("bubbles.mp3"), 1u);
    game->startGame();
    EXPECT_EQ(effectsPlayed("bubbles.mp3"), 1u);
    EXPECT_TRUE(touchAt(game, qx::Vec2(300.f, 200.f)));
}

// A swim: the vertical limits, the horizontal target as tapped, the facing (x scale 1 only when swimming
// left), the tilt (only an upward part of more than 10 points tilts; it straightens a tilted diver
// otherwise) and the time (150 points a second, twice as fast when the move goes up).
TEST_F(DivingUnderwaterBonusTest, SwimKeepsToTheLimitsAndFacesAndTiltsByTheMove) {
    DivingUnderwaterBonus* game = openAndStart();
    ASSERT_NE(game, nullptr);
    const float S = game->getSurfaceLine();
    const float L = game->getLowestTarget();
    const qx::Vec2 from(0.5f * window.width, 0.5f * window.height);
    const struct {
        const char* name;
        float rotation;
        qx::Vec2 tap;
        qx::Vec2 goal;
        float scaleX;
        float tilt;
    } cases[] = {
        // The long one first: the surface then refills the air for the rest.
        {"below the floor line", 0.f, {from.x + 200.f, L - 300.f}, {from.x + 200.f, L}, -1.f, 0.f},
        {"above the surface", 0.f, {from.x - 250.f, S + 100.f}, {from.x - 250.f, 1.05f * S}, 1.f, 30.f},
        {"straight down", 0.f, {from.x, from.y - 200.f}, {from.x, from.y - 200.f}, -1.f, 0.f},
        {"straight up", 0.f, {from.x, from.y + 20.f}, {from.x, from.y + 20.f}, -1.f, -30.f},
        {"up 10 from level", 0.f, {from.x - 300.f, from.y + 10.f}, {from.x - 300.f, from.y + 10.f}, 1.f, 0.f},
        {"a tilted diver going up 5", 30.f, {from.x - 300.f, from.y + 5.f}, {from.x - 300.f, from.y + 5.f}, 1.f, 0.f},
        {"a tilted diver turning right and up",
         -30.f,
         {from.x + 300.f, from.y + 15.f},
         {from.x + 300.f, from.y + 15.f},
         -1.f,
         -30.f},
        {"a tilted diver going left and up",
         -30.f,
         {from.x - 300.f, from.y + 15.f},
         {from.x - 300.f, from.y + 15.f},
         1.f,
         30.f},
        {"another angle stays", 15.f, {from.x - 300.f, from.y + 25.f}, {from.x - 300.f, from.y + 25.f}, 1.f, 15.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qx::Sprite* diver = game->getDiver();
        diver->stopAllActions();
        game->getSeaContainer()->stopAllActions();
        diver->setPosition(from);
        diver->setRotation(c.rotation);
        ASSERT_TRUE(touchAt(game, c.tap));
        EXPECT_FLOAT_EQ(diver->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(diver->getRotation(), c.tilt);
        const qx::Vec2 move = c.goal - from;
        const float expected = (move.y > 0.f ? 0.5f : 1.f) * move.length() / 150.f;
        auto* swim = dynamic_cast<qx::FiniteTimeAction*>(diver->getActionByTag(DivingUnderwaterBonus::kDiverMoveTag));
        ASSERT_NE(swim, nullptr);
        EXPECT_NEAR(swim->getDuration(), expected, 1e-3);
        advanceSeconds(expected + 0.1);
        EXPECT_NEAR(diver->getPositionX(), c.goal.x, 0.01);
        EXPECT_NEAR(diver->getPositionY(), c.goal.y, 0.01);
        // At the end of the move he straightens and stops swimming.
        EXPECT_FLOAT_EQ(diver->getRotation(), 0.f);
        EXPECT_EQ(diver->getActionByTag(DivingUnderwaterBonus::kDiverAnimationTag), nullptr);
    }
}

// The camera keeps the diver at his height on the screen, holds at the floor once he passes the hold line
// (the background's bottom just under the window's), and follows again once he is back above it.
TEST_F(DivingUnderwaterBonusTest, CameraFollowsAndHoldsAtTheFloor) {
    DivingUnderwaterBonus* game = openAndStart();
    ASSERT_NE(game, nullptr);
    qx::Node* sea = game->getSeaContainer();
    qx::Sprite* diver = game->getDiver();
    const float screenHeight = 0.5f * window.height;
    const float D = game->getHoldLine();

    ASSERT_TRUE(touchAt(game, qx::Vec2(diver->getPositionX(), D + 40.f)));
    advanceSeconds(5.5);
    EXPECT_FALSE(game->isCameraHeld());
    EXPECT_NEAR(sea->getPositionY() + diver->getPositionY(), screenHeight, 0.01);

    ASSERT_TRUE(touchAt(game, qx::Vec2(diver->getPositionX(), game->getLowestTarget())));
    advanceSeconds(2.0);
    EXPECT_TRUE(game->isCameraHeld());
    EXPECT_FLOAT_EQ(sea->getPositionY(), game->getHeldCameraHeight());
    const float bgBottom = sea->getPositionY() - 0.5f * game->getBackground()->getContentSize().height;
    EXPECT_NEAR(bgBottom, -0.01f * game->getBackground()->getContentSize().height, 0.01);

    ASSERT_TRUE(touchAt(game, qx::Vec2(diver->getPositionX(), 0.f)));
    advanceSeconds(3.0);
    EXPECT_FALSE(game->isCameraHeld());
    EXPECT_LT(sea->getPositionY(), game->getHeldCameraHeight());
}

// 15 s of air under water, drawn every 0.3 s; when it is gone: two red flashes, the diver rises by
// himself and taps are refused; at the surface he breathes (the bubbles hidden) and the refill, 2 every
// 0.04 s, clears the lock on its ninth tick from empty; leaving the surface cuts the air back to 15.
TEST_F(DivingUnderwaterBonusTest, AirRunsOutAfterFifteenSecondsAndRefillsAtTheSurface) {
    DivingProbe* game = openProbe();
    ASSERT_NE(game, nullptr);
    advance();
    EXPECT_FALSE(game->isAtSurface());
    advanceSeconds(14.9);
    EXPECT_FALSE(game->isOutOfAir());
    EXPECT_GT(game->getAir(), 0.0);
    EXPECT_NEAR(game->getAirFill()->getPercentage(), game->getAir() * 100.0 / 15.0, 1e-3);
    int frames = 0;
    while (!game->isOutOfAir() && frames < 30) {
        advance();
        ++frames;
    }
    ASSERT_TRUE(game->isOutOfAir());
    EXPECT_NEAR(14.9 + (frames + 1) / 60.0, 15.0, 1.5 / 60.0);
    EXPECT_LE(game->getAir(), 0.0);
    EXPECT_FLOAT_EQ(game->getTarget().y, 1.1f * game->getSurfaceLine());
    EXPECT_FALSE(touchAt(game, qx::Vec2(300.f, 0.f)));
    advance();
    EXPECT_EQ(redFlashes(game), 1u);
    advanceSeconds(0.24);
    EXPECT_EQ(redFlashes(game), 0u);
    advanceSeconds(0.1);
    EXPECT_EQ(redFlashes(game), 1u);

    // He rose from his starting depth in a moment (a sixth of a second) and breathes.
    ASSERT_TRUE(game->isAtSurface());
    EXPECT_GE(game->getDiver()->getPositionY(), game->getSurfaceLine());
    EXPECT_EQ(effectsPlayed("breath.mp3"), 1u);
    EXPECT_FALSE(game->getDiverBubbles()->isVisible());

    // The ninth tick from empty clears the lock (the ticks taken one by one, no frame between).
    game->setAir(0.0);
    game->setOutOfAir(true);
    for (int tick = 1; tick <= 8; ++tick) {
        game->fillAirTimerTick(0.f);
        EXPECT_TRUE(game->isOutOfAir()) << tick;
    }
    game->fillAirTimerTick(0.f);
    EXPECT_FALSE(game->isOutOfAir());
    EXPECT_DOUBLE_EQ(game->getAir(), 18.0);
    EXPECT_FLOAT_EQ(game->getAirFill()->getPercentage(), 100.f);

    ASSERT_TRUE(touchAt(game, qx::Vec2(300.f, 0.f)));
    frames = 0;
    while (game->isAtSurface() && frames < 120) {
        advance();
        ++frames;
    }
    EXPECT_FALSE(game->isAtSurface());
    EXPECT_DOUBLE_EQ(game->getAir(), 15.0);
    EXPECT_TRUE(game->getDiverBubbles()->isVisible());
}

// Out of air from below, the lock lasts through the rise and the refill: 9 ticks of 0.04 s after the breath.
TEST_F(DivingUnderwaterBonusTest, LockEndsNineRefillTicksAfterTheBreath) {
    DivingUnderwaterBonus* game = openAndStart();
    ASSERT_NE(game, nullptr);
    int frames = 0;
    while (!game->isOutOfAir() && frames < 16 * 60) {
        advance();
        ++frames;
    }
    ASSERT_TRUE(game->isOutOfAir());
    frames = 0;
    while (!game->isAtSurface() && frames < 120) {
        advance();
        ++frames;
    }
    ASSERT_TRUE(game->isAtSurface());
    EXPECT_TRUE(game->isOutOfAir());
    frames = 0;
    while (game->isOutOfAir() && frames < 120) {
        advance();
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 9 * 0.04, 1.5 / 60.0);
}

// The clock: a second a tick, two while out of air; it blinks red at exactly 5 (so counting in twos can
// pass it by) and ends the game at 0 or below, showing 0.
TEST_F(DivingUnderwaterBonusTest, ClockCountsDoubleOutOfAirAndBlinksOnlyAtFive) {
    const struct {
        int before;
        bool outOfAir;
        int after;
        bool blinks;
        bool ends;
    } cases[] = {
        {6, false, 5, true, false}, {6, true, 4, false, false}, {7, true, 5, true, false},
        {1, false, 0, false, true}, {1, true, 0, false, true},  {2, true, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before * 10 + c.outOfAir);
        DivingProbe* game = openProbe();
        ASSERT_NE(game, nullptr);
        game->setTimeLeft(c.before);
        game->setOutOfAir(c.outOfAir);
        game->timerTick(1.f);
        EXPECT_EQ(game->getTimeLeft(), c.after);
        EXPECT_EQ(game->getTimerLabel()->getString(), std::to_string(c.after));
        EXPECT_EQ(game->isGameOver(), c.ends);
        advance();
        const qx::Color3B red(255, 0, 0);
        EXPECT_EQ(game->getTimerLabel()->getColor() == red, c.blinks);
        if (c.blinks) {
            advanceSeconds(0.5);
            EXPECT_EQ(game->getTimerLabel()->getColor(), qx::Color3B(255, 255, 255));
        }
        game->removeFromParentAndCleanup(true);
    }
}

// A collectible is taken when the diver is closer than 0.8 of its width and 0.8 of its height (exactly
// 0.8 is not close enough), for 50 + a draw below 27 points, with one of the three collect sounds.
TEST_F(DivingUnderwaterBonusTest, CollectionRangesAreOpenAndPayFiftyToSeventySix) {
    const struct {
        float dx;  // of the width
        float dy;  // of the height
        uint32_t pointsDraw;
        uint32_t soundDraw;
        bool taken;
        int score;
    } cases[] = {
        {0.f, 0.f, 0, 0, true, 50},  {0.79f, 0.79f, 26, 2, true, 76}, {-0.79f, -0.5f, 13, 1, true, 63},
        {0.8f, 0.f, 0, 0, false, 0}, {0.f, -0.8f, 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx * 100 + c.dy);
        DivingUnderwaterBonus* game = openAndStart();
        ASSERT_NE(game, nullptr);
        // The first chest (150 x 130: 0.8 of each is exact in floats) at a round place.
        qx::Sprite* chest = game->getCollectible(1);
        chest->setPosition(qx::Vec2(120.f, -700.f));
        const qx::Size own = chest->getContentSize();
        const qx::Vec2 at = chest->getPosition();
        game->getDiver()->setPosition(at + qx::Vec2(c.dx * own.width, c.dy * own.height));
        const size_t sounds = effectsPlayed("chest_collect_" + std::to_string(c.soundDraw) + ".mp3");
        RandomSource::setScriptedSequence({c.pointsDraw, c.soundDraw});
        game->checkForChest();
        EXPECT_EQ(game->getScore(), c.score);
        EXPECT_EQ(game->getScoreLabel()->getString(), std::to_string(c.score));
        EXPECT_EQ(game->getCollectibleList().size(), c.taken ? 12u : 13u);
        EXPECT_EQ(game->getCollectible(1) == nullptr, c.taken);
        EXPECT_EQ(effectsPlayed("chest_collect_" + std::to_string(c.soundDraw) + ".mp3"), sounds + (c.taken ? 1 : 0));
        game->removeFromParentAndCleanup(true);
    }
}

// The last of the 13 ends the game at once, whatever the clock shows: the taps stop, the clock stops, the
// camera goes back to the start, and 2.5 s later a score of 300 or more goes back unchanged.
TEST_F(DivingUnderwaterBonusTest, AllThirteenCollectedEndTheGameAtOnce) {
    DivingUnderwaterBonus* game = openAndStart();
    ASSERT_NE(game, nullptr);
    advanceSeconds(3.0);
    for (int row = 1; row <= 13; ++row) {
        takeRow(game, row);
        EXPECT_EQ(game->isGameOver(), row == 13) << row;
    }
    EXPECT_EQ(game->getScore(), 13 * 50);
    EXPECT_EQ(game->getTimeLeft(), 27);
    EXPECT_FALSE(touchAt(game, qx::Vec2(300.f, 0.f)));
    EXPECT_EQ(effectsPlayed("finish_bonus.mp3"), 1u);
    advanceSeconds(2.0);
    EXPECT_EQ(game->getTimeLeft(), 27);
    EXPECT_TRUE(opener.scores.empty());
    advanceSeconds(0.6);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_DOUBLE_EQ(opener.scores[0], 650.0);
}

// A score below 300 is topped up to 300 after the extra-score animation (the score label then reads
// "+300"); 300 itself is handed back as it is, without it.
TEST_F(DivingUnderwaterBonusTest, ScoreBelowThreeHundredIsToppedUpWhenTheClockEnds) {
    const struct {
        int taken;
        const char* extra;
        const char* scoreLabel;
    } cases[] = {{0, "+300", "+300"}, {5, "+50", "+300"}, {6, nullptr, "300"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taken);
        opener.scores.clear();
        DivingUnderwaterBonus* game = openAndStart();
        ASSERT_NE(game, nullptr);
        for (int row = 1; row <= c.taken; ++row) takeRow(game, row);
        // Back up where no collectible lies in his way to the surface.
        game->getDiver()->setPosition(qx::Vec2(100.f, 0.5f * window.height));
        qx::RefPtr<DivingUnderwaterBonus> keep(game);
        int frames = 0;
        while (!game->isGameOver() && frames < 31 * 60) {
            advance();
            ++frames;
        }
        ASSERT_TRUE(game->isGameOver());
        EXPECT_EQ(game->getTimeLeft(), 0);
        EXPECT_FALSE(touchAt(game, qx::Vec2(300.f, 0.f)));
        advanceSeconds(2.6);
        if (c.extra) {
            EXPECT_TRUE(opener.scores.empty());
            EXPECT_NE(hudLabel(game, c.extra), nullptr);
            EXPECT_NE(hudLabel(game, "EXTRA SCORE AWARDED"), nullptr);
            advanceSeconds(2.4);
        }
        EXPECT_EQ(game->getScoreLabel()->getString(), c.scoreLabel);
        ASSERT_EQ(opener.scores.size(), 1u);
        EXPECT_DOUBLE_EQ(opener.scores[0], 300.0);
        EXPECT_EQ(game->getParent(), nullptr);
    }
}

}  // namespace

namespace {

// Once the end has begun nothing is taken any more (a bobbing bubble reaching the still diver would change
// the score on show, and the last one would end the game a second time), and a second end does nothing.
TEST_F(DivingUnderwaterBonusTest, NothingIsCollectedOnceTheEndHasBegun) {
    DivingProbe* game = openProbe();
    ASSERT_NE(game, nullptr);
    game->setTimeLeft(1);
    game->timerTick(1.f);
    ASSERT_TRUE(game->isGameOver());
    game->getDiver()->setPosition(game->getCollectible(7)->getPosition());
    advance();
    game->checkForChest();
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_EQ(game->getCollectibleList().size(), 13u);
    game->endGame();
    EXPECT_EQ(effectsPlayed("finish_bonus.mp3"), 1u);
    advanceSeconds(5.0);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_DOUBLE_EQ(opener.scores[0], 300.0);
}

}  // namespace
