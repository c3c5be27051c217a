// Catch the dwarf on scripted draws and the fixed clock: the picks (10..25) and tap values (30..110) by
// their weights, the dwarves' walks by their draws, taps through the dwarf's picture, the second after a
// tap and the last leg that take none, the last pick that freezes every dwarf and ends the game in the same
// call, the 300 floor, six dwarves at most, the clock's label and its red blink, the depth of a dwarf on the
// field, and the machine letting go of the game it holds an extra reference on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "FeaturePackage.h"
#include "RoyalStage.h"
#include "base/Director.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/InPlaceDecodes.h"
#include "bonus/arcade/BonusOddsManager.h"
#include "bonus/arcade/CatchTheDwarfBonus.h"
#include "bonus/arcade/Dwarf.h"
#include "bonus/common/BonusFactory.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "platform/AudioEngine.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/BaseStage.h"
#include "tools/RandomSource.h"

namespace {

// The game with its picks in reach, for cases that end on a given pick.
class ShortGame : public CatchTheDwarfBonus {
public:
    static ShortGame* create() { return qx::createWith(new (std::nothrow) ShortGame()); }
    void setPicksLeft(int picks) { picksLeft = picks; }
    void haltSpawns() {
        if (spawnLoopAction) stopAction(spawnLoopAction);
    }

protected:
    ShortGame() = default;
};

// A draw of 0 everywhere: 10 picks and taps of 30; every dwarf of type 1 enters on the left at
// (-width, 0.35 H), walks to one spot at the corner of the field (0.2 W, 0.15 H), pauses and leaves on the
// left at (0, 0.3 H); the spawn pauses are the shortest (0.3, 0.2, 0.5 and 1.0 s).
constexpr uint32_t kLowDraw = 0;
// The highest fraction a draw gives Tools::randomFloatBetween: the top of each range.
constexpr uint32_t kTopFraction = 2147483646u;

class CatchTheDwarfBonusTest : public bonustest::BonusGameTest<CatchTheDwarfBonus> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        ASSERT_TRUE(package.install(CatchTheDwarfBonus::kFeature, "Bonus_catch_the_dwarf"));
        RandomSource::setScriptedSequence({kLowDraw});
        win = qx::Director::getInstance()->getWinSize();
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        BonusGameTest::TearDown();
    }
    // The play button pressed as a player does.
    template <typename T>
    void play(T* game) {
        ASSERT_NE(game->getPlayButton(), nullptr);
        tap(worldPoint(game->getPlayButton()));
        ASSERT_TRUE(game->isInfoScreenRemoved());
    }
    // The first dwarf of a low-draw game, run up to where it stands at its spot.
    Dwarf* standingDwarf(CatchTheDwarfBonus* game) {
        if (!advanceUntil([&] { return !game->getDwarves().empty(); })) return nullptr;
        Dwarf* dwarf = game->getDwarves().front();
        const qx::Vec2 spot = dwarf->getWaypoints().front();
        if (!advanceUntil([&] { return dwarf->getPosition().distance(spot) < 0.5f; })) return nullptr;
        advance();
        return dwarf;
    }
    // A tap on the dwarf's picture, the tap value drawn from `draw`.
    void tapDwarf(Dwarf* dwarf, uint32_t draw) {
        RandomSource::setScriptedSequence({draw});
        tap(worldPoint(dwarf));
        RandomSource::setScriptedSequence({kLowDraw});
    }
    bool advanceUntil(const std::function<bool()>& done, double limit = 40.0) {
        for (double t = 0.0; t < limit; t += kFrame) {
            if (done()) return true;
            advance();
        }
        return done();
    }

    bonustest::FeaturePackage package;
    qx::Size win;
};

// A fixture of its own for the pool it empties after the case: the managers it makes are autoreleased.
class BonusOddsManagerTest : public qxtest::GameTest {};

TEST_F(BonusOddsManagerTest, PicksAndTapValuesFollowTheirWeights) {
    const BonusOddsManager::Table& picks = BonusOddsManager::picksTable();
    const BonusOddsManager::Table& taps = BonusOddsManager::tapValueTable();
    ASSERT_EQ(picks.size(), 5u);
    ASSERT_EQ(taps.size(), 5u);
    const struct {
        uint32_t draw;
        int picks;
        int tap;
    } cases[] = {
        // Picks 10, 13, 18, 20, 25 by 5, 8, 3, 2, 1 in 19; taps 30, 40, 50, 70, 110 by 4, 8, 3, 2, 1 in 18.
        {0, 10, 30},  {3, 10, 30},  {4, 10, 40},  {5, 13, 40},   {11, 13, 40}, {12, 13, 50},      {13, 18, 50},
        {14, 18, 50}, {15, 18, 70}, {16, 20, 70}, {17, 20, 110}, {18, 25, 30}, {19 + 18, 25, 30},  // 37: 37 % 19 = 18,
                                                                                                   // 37 % 18 = 1
    };
    for (const auto& c : cases) {
        RandomSource::setScriptedSequence({c.draw});
        qx::RefPtr<BonusOddsManager> odds(BonusOddsManager::create());
        ASSERT_NE(odds.get(), nullptr);
        EXPECT_EQ(odds->getPicks(), c.picks) << "draw " << c.draw;
        EXPECT_EQ(odds->getWeightedTapValue(), c.tap) << "draw " << c.draw;
        EXPECT_EQ(odds->getPicks(), c.picks) << "a tap draw leaves the picks alone";
    }
    RandomSource::clearScriptedSequence();
}

TEST_F(CatchTheDwarfBonusTest, TheFactoryMakesItForBonusTwelveWithItsOwnPlayAndThePackagesArt) {
    Bonus* game = BonusFactory::GenerateBonus(12, nullptr);
    ASSERT_NE(dynamic_cast<CatchTheDwarfBonus*>(game), nullptr);
    scene->addChild(game);
    EXPECT_FALSE(game->isSharedPlayRunning());
    advanceSeconds(0.5);
    EXPECT_FALSE(logged("missing picture")) << "every picture is in the package";
    game->removeFromParent();
}

TEST_F(CatchTheDwarfBonusTest, TheClockRunsOutWithoutATapAndTheGameClosesWith300SixSecondsLater) {
    CatchTheDwarfBonus* game = open();
    ASSERT_NE(game, nullptr);
    qx::RefPtr<CatchTheDwarfBonus> keep(game);
    EXPECT_EQ(game->getPicksLeft(), 10);
    EXPECT_EQ(game->getPicksLabel()->getString(), "10");
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:30");
    advanceSeconds(3.0);
    EXPECT_EQ(game->getTimeLeft(), CatchTheDwarfBonus::kGameTime) << "the clock waits for the play button";
    EXPECT_TRUE(game->getDwarves().empty());
    play(game);

    std::vector<std::string> labels;
    bool redAtFive = false;
    bool whiteAfterHalf = false;
    int last = game->getTimeLeft();
    while (game->getTimeLeft() > 0) {
        advance();
        if (game->getTimeLeft() == last) continue;
        last = game->getTimeLeft();
        labels.push_back(game->getTimeLabel()->getString());
        if (last == CatchTheDwarfBonus::kBlinkTimeLeft) {
            advance();
            redAtFive = game->getTimeLabel()->getColor() == qx::Color3B(255, 0, 0);
            advanceSeconds(0.5);
            whiteAfterHalf = game->getTimeLabel()->getColor() == qx::Color3B(255, 255, 255);
        }
    }
    std::vector<std::string> expected;
    for (int s = 29; s >= 0; --s) expected.push_back(s >= 10 ? "00:" + std::to_string(s) : "00:0" + std::to_string(s));
    EXPECT_EQ(labels, expected);
    EXPECT_TRUE(redAtFive);
    EXPECT_TRUE(whiteAfterHalf);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(game->getScoreLabel()->getString(), "300") << "the floor shows at once";
    for (Dwarf* dwarf : game->getDwarves()) EXPECT_TRUE(dwarf->isFrozen());
    EXPECT_EQ(effectsPlayed("win.mp3"), 1u);

    advanceSeconds(5.9);
    EXPECT_TRUE(opener.scores.empty()) << "the score bar still celebrates";
    advanceSeconds(0.2);
    EXPECT_EQ(opener.scores, (std::vector<double>{300.0}));
    advanceSeconds(2.0);
    EXPECT_EQ(opener.scores.size(), 1u) << "the game ends once";
}

TEST_F(CatchTheDwarfBonusTest, ADwarfWalksByItsDraws) {
    // Draw order: type, one or two spots, the side it enters, each spot's x and y, the side it leaves.
    const struct {
        std::vector<uint32_t> draws;
        int type;
        bool entersRight;
        std::vector<qx::Vec2> spots;  // in window sizes
        bool leavesRight;
    } cases[] = {
        {{kLowDraw}, 1, false, {{0.2f, 0.15f}}, false},
        {{1, 1, 1, 0, 0, 0, 0, 1}, 2, true, {{0.2f, 0.15f}, {0.2f, 0.15f}}, true},
        {{5, 2, 1, kTopFraction, kTopFraction, 0}, 6, true, {{0.9f, 0.35f}}, false},
    };
    for (const auto& c : cases) {
        RandomSource::setScriptedSequence(c.draws);
        qx::RefPtr<Dwarf> dwarf(Dwarf::create());
        ASSERT_NE(dwarf.get(), nullptr);
        const float width = dwarf->getSprite()->getContentSize().width;
        EXPECT_EQ(dwarf->getType(), c.type);
        // Its look's frames are in the frame cache under their own names.
        for (const char* frame : {"idle_2", "run_4", "tap_3"}) {
            const std::string name = "dwarf_" + std::to_string(c.type) + "_" + frame;
            EXPECT_NE(qx::SpriteFrameCache::getInstance()->findSpriteFrame(name), nullptr) << name;
        }
        EXPECT_EQ(dwarf->getStartPosition(), qx::Vec2(c.entersRight ? win.width + width : -width, 0.35f * win.height));
        const auto& points = dwarf->getWaypoints();
        ASSERT_EQ(points.size(), c.spots.size() + 1) << "the spots and the exit";
        qx::Vec2 from = dwarf->getStartPosition();
        for (size_t i = 0; i < points.size(); ++i) {
            const qx::Vec2 expected = i < c.spots.size()
                                          ? qx::Vec2(c.spots[i].x * win.width, c.spots[i].y * win.height)
                                          : qx::Vec2(c.leavesRight ? win.width + width : 0.f, 0.3f * win.height);
            EXPECT_NEAR(points[i].x, expected.x, 0.01f) << "point " << i;
            EXPECT_NEAR(points[i].y, expected.y, 0.01f) << "point " << i;
            EXPECT_LE(points[i].y, 0.35f * win.height);
            EXPECT_NEAR(dwarf->getLegDurations()[i], from.distance(points[i]) / 300.f, 1e-4f);
            from = points[i];
        }
    }
    RandomSource::clearScriptedSequence();
}

TEST_F(CatchTheDwarfBonusTest, ADwarfWalksToItsSpotAndOffTheFieldAndTheGameForgetsIt) {
    CatchTheDwarfBonus* game = open();
    ASSERT_NE(game, nullptr);
    play(game);
    Dwarf* dwarf = standingDwarf(game);
    ASSERT_NE(dwarf, nullptr);
    EXPECT_TRUE(dwarf->isTappable());
    const float exitTime = dwarf->getLegDurations().front() * 0.5f;
    // The pause at the spot, then the last leg at double speed.
    advanceSeconds(Dwarf::kLegPause);
    EXPECT_FALSE(dwarf->isTappable()) << "on its way out";
    EXPECT_FALSE(dwarf->getTapItem()->isEnabled());
    qx::RefPtr<Dwarf> keep(dwarf);
    advanceSeconds(exitTime + 0.05);
    EXPECT_EQ(dwarf->getPosition(), qx::Vec2(0.f, 0.3f * win.height));
    EXPECT_EQ(dwarf->getParent(), nullptr);
    EXPECT_EQ(std::count(game->getDwarves().begin(), game->getDwarves().end(), dwarf), 0);
}

TEST_F(CatchTheDwarfBonusTest, ATapCountsOnceASecondThenTheDwarfWalksOnAndTakesNoneOnItsWayOut) {
    ShortGame* game = open<ShortGame>();
    ASSERT_NE(game, nullptr);
    // The four spawn pauses, then the first dwarf: type 1, two spots, in from the left, the first spot at
    // (0.2 W, 0.15 H), the second at (0.9 W, 0.15 H), out on the left.
    RandomSource::setScriptedSequence({0, 0, 0, 0, 0, 1, 0, 0, 0, kTopFraction, 0, 0});
    play(game);
    ASSERT_TRUE(advanceUntil([&] { return !game->getDwarves().empty(); }));
    // One dwarf on the field: a tap finds no other under the finger.
    game->haltSpawns();
    RandomSource::setScriptedSequence({kLowDraw});
    Dwarf* dwarf = game->getDwarves().front();
    ASSERT_EQ(dwarf->getWaypoints().size(), 3u);
    const qx::Vec2 first = dwarf->getWaypoints()[0];
    ASSERT_TRUE(advanceUntil([&] { return dwarf->getPosition().distance(first) < 0.5f; }));
    advance();

    tapDwarf(dwarf, 17);
    EXPECT_EQ(game->getScore(), 110);
    EXPECT_EQ(game->getPicksLeft(), 9);
    EXPECT_EQ(game->getScoreLabel()->getString(), "110");
    EXPECT_EQ(game->getPicksLabel()->getString(), "9");
    EXPECT_EQ(effectsPlayed("ouch1.mp3"), 1u);
    EXPECT_FALSE(dwarf->isTappable());
    advanceSeconds(0.3);
    // It came walking to the right (-1): it recoils by a quarter of its width to the left.
    EXPECT_EQ(dwarf->getDirection(), -1);
    EXPECT_NEAR(dwarf->getPositionX() - first.x, -0.25f * dwarf->getSprite()->getContentSize().width, 0.5f);
    tapDwarf(dwarf, 17);
    EXPECT_EQ(game->getScore(), 110) << "a second tap within its reaction";
    advanceSeconds(0.8);
    EXPECT_TRUE(dwarf->isTappable()) << "after a second it walks on to its second spot";
    EXPECT_EQ(dwarf->getWaypoints().size(), 1u);
    advanceSeconds(0.5);
    tapDwarf(dwarf, 15);
    EXPECT_EQ(game->getScore(), 180) << "a walking dwarf";
    // The interrupted leg is not walked again: after its second it heads for the exit.
    advanceSeconds(1.1);
    EXPECT_FALSE(dwarf->isTappable()) << "on its way out";
    EXPECT_TRUE(dwarf->getWaypoints().empty());
    dwarf->tapMe();
    EXPECT_EQ(game->getScore(), 180);
    EXPECT_EQ(game->getPicksLeft(), 8);
}

TEST_F(CatchTheDwarfBonusTest, TheScoreIsRaisedTo300OrHandedBackAsItIs) {
    const struct {
        int picks;
        std::vector<uint32_t> taps;
        double closes;
    } cases[] = {
        {10, {}, 300.0},
        {10, {0}, 300.0},                             // 30
        {10, {17, 17, 15}, 300.0},                    // 110 + 110 + 70 = 290
        {10, {17, 17, 15, 0}, 320.0},                 // 320 stays
        {3, {17, 17, 17}, 330.0},                     // the third is the last pick and ends the game
        {25, std::vector<uint32_t>(25, 17), 2750.0},  // the most a game gives
    };
    for (const auto& c : cases) {
        opener.scores.clear();
        ShortGame* game = open<ShortGame>();
        ASSERT_NE(game, nullptr);
        play(game);
        game->setPicksLeft(c.picks);
        Dwarf* dwarf = standingDwarf(game);
        ASSERT_NE(dwarf, nullptr);
        for (uint32_t draw : c.taps) {
            RandomSource::setScriptedSequence({draw});
            game->onDwarfTapEvent(dwarf);
        }
        RandomSource::setScriptedSequence({kLowDraw});
        EXPECT_EQ(game->isGameOver(), static_cast<int>(c.taps.size()) == c.picks) << "picks " << c.picks;
        if (!game->isGameOver()) game->endGame();
        advanceSeconds(6.1);
        EXPECT_EQ(opener.scores, (std::vector<double>{c.closes})) << "picks " << c.picks;
        opener.removeGame();
    }
}

TEST_F(CatchTheDwarfBonusTest, TheLastPickFreezesEveryDwarfAndEndsTheGameAtOnce) {
    ShortGame* game = open<ShortGame>();
    ASSERT_NE(game, nullptr);
    qx::RefPtr<ShortGame> keep(game);
    play(game);
    Dwarf* dwarf = standingDwarf(game);
    ASSERT_NE(dwarf, nullptr);
    ASSERT_GE(game->getDwarves().size(), 2u);
    game->setPicksLeft(1);
    tapDwarf(dwarf, 15);
    EXPECT_EQ(game->getPicksLeft(), 0);
    EXPECT_TRUE(game->isGameOver()) << "in the same call";
    EXPECT_EQ(game->getScoreLabel()->getString(), "300");
    for (Dwarf* each : game->getDwarves()) EXPECT_TRUE(each->isFrozen());
    EXPECT_FALSE(dwarf->isTappable()) << "the tapped dwarf still reacts";
    const int timeLeft = game->getTimeLeft();
    advanceSeconds(2.0);
    EXPECT_EQ(game->getTimeLeft(), timeLeft) << "the clock stopped";
    for (Dwarf* each : game->getDwarves()) {
        EXPECT_TRUE(each->isFrozen()) << "dwarves that came after the end too";
        each->tapMe();
    }
    EXPECT_EQ(game->getScore(), 300);
    advanceSeconds(4.1);
    EXPECT_EQ(opener.scores, (std::vector<double>{300.0}));
}

TEST_F(CatchTheDwarfBonusTest, SixDwarvesAtMostWalkTheField) {
    // Every dwarf enters on the right and walks a long way: none leaves in the first seconds.
    RandomSource::setScriptedSequence({1});
    CatchTheDwarfBonus* game = open();
    ASSERT_NE(game, nullptr);
    play(game);
    size_t most = 0;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        advance();
        most = std::max(most, game->getDwarves().size());
    }
    EXPECT_EQ(most, static_cast<size_t>(CatchTheDwarfBonus::kMaxDwarves));
    game->spawnDwarf();
    EXPECT_EQ(game->getDwarves().size(), static_cast<size_t>(CatchTheDwarfBonus::kMaxDwarves));
}

// Every look's frames are decoded on the workers as the game opens: the dwarves that come decode none in their
// frame, whatever look each draws.
TEST_F(CatchTheDwarfBonusTest, TheDwarvesOfEveryLookDecodeNoPictureAsTheyCome) {
    CatchTheDwarfBonus* game = open();
    ASSERT_NE(game, nullptr);
    const bonustest::InPlaceDecodes decodes([this] { advance(); });
    game->startGame();
    for (uint32_t look = 0; look < Dwarf::kTypes; ++look) {
        RandomSource::setScriptedSequence({look});
        game->spawnDwarf();
    }
    ASSERT_EQ(game->getDwarves().size(), static_cast<size_t>(Dwarf::kTypes));
    EXPECT_EQ(game->getDwarves().back()->getType(), Dwarf::kTypes);
    RandomSource::setScriptedSequence({kLowDraw});
    advanceSeconds(2.0);
    EXPECT_EQ(decodes.count(), 0u) << "the last: " << decodes.last();
}

TEST_F(CatchTheDwarfBonusTest, ADwarfGrowsAsItComesDownTheFieldAndIsMirroredWalkingRight) {
    CatchTheDwarfBonus* game = open();
    ASSERT_NE(game, nullptr);
    play(game);
    ASSERT_TRUE(advanceUntil([&] { return !game->getDwarves().empty(); }));
    Dwarf* dwarf = game->getDwarves().front();
    const struct {
        float y;
        int z;
        float scale;
    } cases[] = {
        {0.f, 100, 1.f},   {96.f, 90, std::sqrt(0.52f)},
        {150.f, 85, 0.5f}, {199.f, 80, std::sqrt(0.005f)},
        {200.f, 80, 0.f},  {224.f, 77, 0.f},
    };
    for (bool right : {false, true}) {
        dwarf->stopAllActions();
        // A leg towards the right turns it round.
        dwarf->setPosition(qx::Vec2(500.f, 100.f));
        dwarf->moveToPosition(qx::Vec2(right ? 900.f : 100.f, 100.f), 1.f, false);
        dwarf->stopAllActions();
        for (const auto& c : cases) {
            dwarf->setPosition(qx::Vec2(500.f, c.y));
            advance();
            EXPECT_EQ(dwarf->getZOrder(), c.z) << "y " << c.y;
            EXPECT_NEAR(dwarf->getScaleY(), c.scale, 1e-4f) << "y " << c.y;
            EXPECT_NEAR(dwarf->getScaleX(), right ? -c.scale : c.scale, 1e-4f) << "y " << c.y;
        }
    }
}

// ---- the machine ---------------------------------------------------------------------------------------------

class DwarfStage : public BaseStage {
public:
    static DwarfStage* create() { return qx::createWith(new (std::nothrow) DwarfStage()); }
    using BaseStage::m_nBonusKind;

protected:
    DwarfStage() = default;
};

class CatchTheDwarfMachineTest : public stagetest::StageFixture {};

TEST_F(CatchTheDwarfMachineTest, TheMachineLetsGoOfTheGameOnceItIsRemoved) {
    DwarfStage* stage = openAs<DwarfStage>("electric");
    ASSERT_NE(stage, nullptr);
    stage->m_nBonusKind = 12;
    stage->dispBonusLayer();
    auto* game = dynamic_cast<CatchTheDwarfBonus*>(stage->getBonusGame(12));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getParent(), stage);
    qx::RefPtr<CatchTheDwarfBonus> watch(game);
    advance();
    game->endGame();
    advanceSeconds(6.1);
    EXPECT_EQ(game->getParent(), nullptr);
    EXPECT_TRUE(logged("user won on bonus: 300.0 coins"));
    EXPECT_EQ(stage->getBonusGame(12), nullptr);
    EXPECT_EQ(watch->getReferenceCount(), 1u) << "only this case holds it: freed once the case lets go";
}

}  // namespace
