// The flying Santa on the Christmas machine: its 30 s from the start button, the time label, the spawn draws
// (kinds, lanes, the zigzag of bonus speed, special gifts' lanes, lanes outside 0..6 on lane 6), bonus speed
// (interval, no power-ups, no restart), items lost off the left edge, Santa's chase and its clamp, the score
// handed to the machine 4 s after the end, the promotions held back while it runs; the machine's choices.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/Director.h"
#include "bonus/FeaturePackage.h"
#include "bonus/action/Collectable.h"
#include "bonus/action/FlyingSantaBonusLayer.h"
#include "bonus/action/FlyingSantaIntro.h"
#include "bonus/action/ParallaxBackground.h"
#include "bonus/action/Santa.h"
#include "bonus/action/SpecialGift.h"
#include "bonus/common/BonusWinLayer.h"
#include "data/Array.h"
#include "events/christmas/ChristmasBaseStage.h"
#include "events/christmas/FallingGifts.h"
#include "labels/LabelTTF.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "stage/StageFixture.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/RandomSource.h"

namespace {

class FlyingSantaBonusLayerTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // The machine's package, as the test server serves it.
        g_sCurrentTheme = "christmas";
        bonustest::installMachinePackage("christmas");
        machine = openAs<ChristmasBaseStage>("christmas");
        ASSERT_NE(machine, nullptr);
    }

    // The machine opens the game as its choice screen would.
    FlyingSantaBonusLayer* openGame() {
        machine->removeBonusBoxedLayer(ChristmasBaseStage::kFlyingSantaChoice);
        return machine->getFlyingSantaLayer();
    }
    void start(FlyingSantaBonusLayer* game) {
        ASSERT_NE(game->getIntro(), nullptr);
        ASSERT_NE(game->getIntro()->getStartButton(), nullptr);
        game->getIntro()->getStartButton()->activate();
        ASSERT_TRUE(game->isPlaying());
        ASSERT_EQ(game->getIntro(), nullptr);
    }
    static Collectable* last(FlyingSantaBonusLayer* game) {
        qx::Array* items = game->getCollectables();
        return items->count() ? static_cast<Collectable*>(items->objectAtIndex(items->count() - 1)) : nullptr;
    }
    // The lane an item flies on, from its height.
    static int laneOf(FlyingSantaBonusLayer* game, const Collectable* item) {
        for (int lane = 0; lane < FlyingSantaBonusLayer::kLaneCount; ++lane) {
            if (std::fabs(game->getLane(lane).y - item->getPositionY()) < 0.01f) return lane;
        }
        return -1;
    }

    ChristmasBaseStage* machine = nullptr;
};

TEST_F(FlyingSantaBonusLayerTest, TheClockRuns30SecondsFromTheStartButtonWithItsLabel) {
    FlyingSantaBonusLayer* game = openGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getParent(), machine);
    EXPECT_EQ(game->getZOrder(), 21);
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:30");
    EXPECT_EQ(game->getScoreLabel()->getString(), "0");
    const float santaY = game->getSanta()->getPositionY();
    advanceSeconds(5.0);
    EXPECT_FLOAT_EQ(game->getTimeLeft(), FlyingSantaBonusLayer::kGameTime) << "the clock waits for the button";
    EXPECT_EQ(game->getCollectables()->count(), 0u) << "nothing spawns behind the help screen";
    EXPECT_NE(game->getBackground()->getSky()->count(), 0u);
    // The help screen is a popup over the game: a touch does not move Santa.
    tap({100.f, 100.f});
    EXPECT_FLOAT_EQ(game->getSanta()->getTarget().y, santaY);

    // Santa goes to the top: nothing on the lower lanes is caught meanwhile.
    RandomSource::setScriptedSequence({50u, 0u, 99u});
    start(game);
    game->moveSanta({0.f, 10000.f});
    const struct {
        double after;
        const char* label;
    } ticks[] = {{0.6, "00:29"}, {19.6, "00:10"}, {20.6, "00:09"}, {29.8, "00:00"}};
    double elapsed = 0.0;
    for (const auto& tick : ticks) {
        advanceSeconds(tick.after - elapsed);
        elapsed = tick.after;
        EXPECT_EQ(game->getTimeLabel()->getString(), tick.label) << tick.after;
        EXPECT_FALSE(game->isEnded()) << tick.after;
    }
    advanceSeconds(30.1 - elapsed);
    EXPECT_TRUE(game->isEnded());
    EXPECT_EQ(game->getScore(), 0) << "items that leave by the left edge score nothing";
}

// The pictures of the items that fly in are held while the game lasts: an item spawned after the last one of
// its kind has gone, and the cache has let go of what no node holds, decodes nothing in its frame.
TEST_F(FlyingSantaBonusLayerTest, AnItemSpawnedAfterTheLastOfItsKindHasGoneDecodesNothing) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    FlyingSantaBonusLayer* game = openGame();
    ASSERT_NE(game, nullptr);
    textures->waitForAsyncLoads();
    runFrames(1);
    struct Spawn {
        const char* name;
        std::vector<uint32_t> draws;
        bool special;
    };
    const Spawn spawns[] = {
        {"a gift", {50u, 3u, 99u}, false},
        {"a power-up", {5u, 3u, 99u}, false},
        {"a special gift", {2u, 10u}, true},
    };
    for (const Spawn& spawn : spawns) {
        SCOPED_TRACE(spawn.name);
        for (int round = 0; round < 2; ++round) {
            textures->removeUnusedTextures();
            const uint64_t decoded = textures->decodesInPlace();
            RandomSource::setScriptedSequence(spawn.draws);
            if (spawn.special) {
                game->spawnSpecialGift(3, game->getCurrentSpeed());
            } else {
                game->spawnCollectable();
            }
            EXPECT_EQ(textures->decodesInPlace(), decoded) << textures->lastDecodedInPlace();
            ASSERT_EQ(game->getCollectables()->count(), 1u);
            game->pickupCollectable(last(game));
            if (game->isBonusSpeed()) advanceSeconds(2.5);
        }
    }
}

TEST_F(FlyingSantaBonusLayerTest, TheScoreGoesToTheMachine4SecondsAfterTheEnd) {
    FlyingSantaBonusLayer* game = openGame();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(PromotionsManager::getPromotionsManager()->isDisplayEnabled()) << "held back while it runs";
    // 10 gifts, 1 power-up and 2 special gifts, each drawn with no special beside it.
    std::vector<uint32_t> draws = {5u, 3u, 99u};
    for (int i = 0; i < 10; ++i) draws.insert(draws.end(), {50u, 60u, 99u});
    RandomSource::setScriptedSequence(draws);
    for (int i = 0; i < 11; ++i) {
        game->spawnCollectable();
        if (i == 0) {
            ASSERT_TRUE(last(game)->isPowerUp());
            game->pickupCollectable(last(game));
            EXPECT_TRUE(game->isBonusSpeed());
        }
    }
    RandomSource::setScriptedSequence({2u, 10u});
    game->spawnSpecialGift(3, game->getCurrentSpeed());
    game->spawnSpecialGift(3, game->getCurrentSpeed());
    ASSERT_EQ(game->getCollectables()->count(), 12u);
    while (game->getCollectables()->count()) game->pickupCollectable(last(game));
    EXPECT_EQ(game->getScore(), 31);
    EXPECT_EQ(game->getScoreLabel()->getString(), "31");

    game->endGame();
    EXPECT_TRUE(game->isEnded());
    EXPECT_FALSE(game->isTouchEnabled());
    advanceSeconds(3.9);
    EXPECT_EQ(machine->getFlyingSantaLayer(), game) << "not before 4 s";
    EXPECT_EQ(machine->getBonusWinLayer(), nullptr);
    advanceSeconds(0.2);
    EXPECT_EQ(machine->getFlyingSantaLayer(), nullptr) << "the machine took it off";
    EXPECT_NE(dynamic_cast<BonusWinLayer*>(machine->getBonusWinLayer()), nullptr);
    EXPECT_TRUE(logged("user won on bonus: 31.0 coins"));
    EXPECT_TRUE(PromotionsManager::getPromotionsManager()->isDisplayEnabled());
    EXPECT_EQ(machine->getChristmasBonusChoice(), ChristmasBaseStage::kNoChoice);
}

TEST_F(FlyingSantaBonusLayerTest, SpawnDrawsPickKindLaneAndTheSpecialGift) {
    FlyingSantaBonusLayer* game = openGame();
    ASSERT_NE(game, nullptr);
    const float width = game->getPlayingArea().width;
    const struct {
        std::vector<uint32_t> draws;
        bool powerUp;
        int lane;
        bool special;
        int specialLane;
    } cases[] = {
        {{9u, 3u, 20u}, true, 3, false, 0},            // below 10: the power-up
        {{10u, 13u, 99u}, false, 6, false, 0},         // a gift; 13 % 7
        {{50u, 0u, 19u, 3u}, false, 0, true, 5},       // from lane 0: g + 2
        {{50u, 0u, 19u, 6u}, false, 0, true, 6},       // 8 flies on lane 6
        {{50u, 3u, 19u, 2u, 49u}, false, 3, true, 6},  // a middle lane, up: b + g + 1
        {{50u, 1u, 19u, 3u, 50u}, false, 1, true, 6},  // down: b - g - 1 = -3 flies on lane 6
        {{50u, 4u, 19u, 1u, 50u}, false, 4, true, 2}, {{50u, 6u, 19u, 6u}, false, 6, true, 0},  // from lane 6: 6 - g
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.draws[0] << " " << c.draws[1]);
        game->getCollectables()->removeAllObjects();
        RandomSource::setScriptedSequence(c.draws);
        game->spawnCollectable();
        EXPECT_EQ(RandomSource::scriptedDrawCount(), c.draws.size());
        ASSERT_EQ(game->getCollectables()->count(), c.special ? 2u : 1u);
        auto* item = static_cast<Collectable*>(game->getCollectables()->objectAtIndex(0));
        EXPECT_EQ(item->isPowerUp(), c.powerUp);
        EXPECT_EQ(item->getValue(), c.powerUp ? 1 : 2);
        EXPECT_FALSE(item->isBonusSpawned());
        EXPECT_EQ(laneOf(game, item), c.lane);
        EXPECT_FLOAT_EQ(item->getPositionX(), width + item->getBounds().size.width) << "just past the right edge";
        EXPECT_FLOAT_EQ(item->getSpeed(), FlyingSantaBonusLayer::kStartSpeed);
        if (c.special) {
            auto* gift = dynamic_cast<SpecialGift*>(game->getCollectables()->objectAtIndex(1));
            ASSERT_NE(gift, nullptr);
            EXPECT_EQ(gift->getValue(), 5);
            EXPECT_EQ(laneOf(game, gift), c.specialLane);
        }
    }
}

TEST_F(FlyingSantaBonusLayerTest, BonusSpeedZigzagsWithoutPowerUpsAndIsNotRestarted) {
    FlyingSantaBonusLayer* game = openGame();
    ASSERT_NE(game, nullptr);
    RandomSource::setScriptedSequence({0u, 2u, 99u});
    start(game);
    // Santa waits at the top, clear of the lanes the test spawns on.
    game->moveSanta({0.f, 10000.f});
    advanceSeconds(0.55);
    Collectable* powerUp = last(game);
    ASSERT_NE(powerUp, nullptr);
    ASSERT_TRUE(powerUp->isPowerUp());
    EXPECT_LT(game->getSpawnCountdown(), 0.5f);
    game->pickupCollectable(powerUp);
    EXPECT_EQ(game->getScore(), 1);
    ASSERT_TRUE(game->isBonusSpeed());
    EXPECT_FLOAT_EQ(game->getSpawnInterval(), FlyingSantaBonusLayer::kMinSpawnInterval);
    EXPECT_FLOAT_EQ(game->getTargetSpeed(), 800.f);
    EXPECT_FLOAT_EQ(game->getBackground()->getTargetSpeed(), 290.f);

    // Kind 0 is no power-up now; the zigzag steps by its draw: <= 50 down, else up, bouncing off both ends.
    const struct {
        uint32_t step;
        int lane;
    } zigzag[] = {{50u, 1}, {50u, 0}, {51u, 1}, {99u, 2}, {99u, 3}, {99u, 4},
                  {99u, 5}, {99u, 6}, {99u, 7}, {99u, 6}, {0u, 5}};
    for (const auto& z : zigzag) {
        RandomSource::setScriptedSequence({0u, z.step, 99u});
        game->spawnCollectable();
        Collectable* item = last(game);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isPowerUp());
        EXPECT_TRUE(item->isBonusSpawned());
        EXPECT_EQ(game->getBonusLane(), z.lane);
        EXPECT_EQ(laneOf(game, item), z.lane > 6 ? 6 : z.lane);
    }
    EXPECT_EQ(game->getBonusSpawnsLeft(), 15 - 11);

    RandomSource::setScriptedSequence({0u, 50u, 99u});
    // 0.15 s apart the last four of the stream come within 1.2 s; then the lanes are drawn again.
    advanceSeconds(1.2);
    EXPECT_TRUE(game->isBonusSpeed());
    EXPECT_EQ(game->getBonusSpawnsLeft(), 0) << "a stream of 15";
    ASSERT_NE(last(game), nullptr);
    EXPECT_FALSE(last(game)->isBonusSpawned());
    EXPECT_EQ(laneOf(game, last(game)), 50 % 7);
    advanceSeconds(0.9);
    EXPECT_FALSE(game->isBonusSpeed()) << "2 s after the catch";
    EXPECT_FLOAT_EQ(game->getSpawnInterval(), FlyingSantaBonusLayer::kMaxSpawnInterval);
    EXPECT_FLOAT_EQ(game->getTargetSpeed(), FlyingSantaBonusLayer::kStartSpeed);
    EXPECT_FLOAT_EQ(game->getBackground()->getTargetSpeed(), ParallaxBackground::kStartSpeed);
}

TEST_F(FlyingSantaBonusLayerTest, APowerUpCaughtDuringBonusSpeedScoresOneAndChangesNothing) {
    FlyingSantaBonusLayer* game = openGame();
    ASSERT_NE(game, nullptr);
    RandomSource::setScriptedSequence({5u, 2u, 99u, 5u, 4u, 99u});
    game->spawnCollectable();
    game->spawnCollectable();
    ASSERT_EQ(game->getCollectables()->count(), 2u);
    auto* first = static_cast<Collectable*>(game->getCollectables()->objectAtIndex(0));
    auto* second = static_cast<Collectable*>(game->getCollectables()->objectAtIndex(1));
    ASSERT_TRUE(first->isPowerUp() && second->isPowerUp());
    RandomSource::setScriptedSequence({50u, 99u, 99u});
    start(game);
    game->pickupCollectable(first);
    ASSERT_TRUE(game->isBonusSpeed());
    advanceSeconds(1.0);
    const int spawnsLeft = game->getBonusSpawnsLeft();
    const float interval = game->getSpawnInterval();
    const float target = game->getTargetSpeed();
    game->pickupCollectable(second);
    EXPECT_EQ(game->getScore(), 2);
    EXPECT_EQ(game->getBonusSpawnsLeft(), spawnsLeft);
    EXPECT_FLOAT_EQ(game->getSpawnInterval(), interval);
    EXPECT_FLOAT_EQ(game->getTargetSpeed(), target);
    advanceSeconds(1.05);
    EXPECT_FALSE(game->isBonusSpeed()) << "it ends 2 s after the first catch, not 2 s after the second";
}

TEST_F(FlyingSantaBonusLayerTest, SantaChasesTheTouchClampedToThePlayingArea) {
    FlyingSantaBonusLayer* game = openGame();
    ASSERT_NE(game, nullptr);
    RandomSource::setScriptedSequence({50u, 0u, 99u});
    start(game);
    const qx::Size area = game->getPlayingArea();
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    EXPECT_LT(area.height, window.height) << "the time panel's height is off the playing area";
    const struct {
        qx::Vec2 touch;
        qx::Vec2 target;
    } cases[] = {
        {{300.f, window.height - 2.f}, {300.f, area.height}},  // above the playing area: its top edge
        {{0.f, 0.f}, {0.f, 0.f}},
        {{window.width - 1.f, 200.f}, {window.width - 1.f, 200.f}},
    };
    for (const auto& c : cases) {
        touchBegan(c.touch);
        EXPECT_FLOAT_EQ(game->getSanta()->getTarget().x, c.target.x);
        EXPECT_FLOAT_EQ(game->getSanta()->getTarget().y, c.target.y);
        touchEnded(c.touch);
        advance();
    }
    // A move steers too; the chase settles at about 13.5 points a frame.
    touchBegan({200.f, 100.f});
    advanceSeconds(1.0);
    touchMoved({1000.f, 100.f});
    const float from = game->getSanta()->getPositionX();
    runFrames(30);
    EXPECT_NEAR(game->getSanta()->getPositionX() - from, 30 * 13.5f, 20.f);
    EXPECT_FLOAT_EQ(game->getSanta()->getTarget().x, 1000.f);
    touchEnded({1000.f, 100.f});
}

TEST_F(FlyingSantaBonusLayerTest, AScheduleOnceMadeAfterUnscheduleAllSelectorsStillFires) {
    // The end of the game clears every timer of the layer and then schedules its hand-over.
    int cleared = 0;
    int fired = 0;
    qx::Node* node = qx::Node::create();
    ASSERT_NE(node, nullptr);
    scene()->addChild(node);
    node->schedule([&cleared](float) { ++cleared; }, 0.1f, "cleared");
    node->unscheduleAllSelectors();
    node->scheduleOnce([&fired](float) { ++fired; }, 1.f, "after");
    advanceSeconds(2.0);
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(fired, 1);
    node->removeFromParentAndCleanup(true);
}

TEST_F(FlyingSantaBonusLayerTest, ClosingTheMachineMidGameShowsThePromotionsAgain) {
    FlyingSantaBonusLayer* game = openGame();
    ASSERT_NE(game, nullptr);
    start(game);
    advanceSeconds(2.0);
    EXPECT_FALSE(PromotionsManager::getPromotionsManager()->isDisplayEnabled());
    close();
    EXPECT_TRUE(PromotionsManager::getPromotionsManager()->isDisplayEnabled());
    EXPECT_TRUE(logged("FlyingSantaBonusLayer::onExit - left before its end"));
}

TEST_F(FlyingSantaBonusLayerTest, TheMachineRoutesItsChoicesAndForgetsThemAfterwards) {
    EXPECT_EQ(ChristmasBaseStage::instance(), machine);
    // 100 opens Falling Gifts; its end takes it off through the win popup.
    machine->removeBonusBoxedLayer(ChristmasBaseStage::kFallingGiftsChoice);
    ASSERT_NE(machine->getFallingGiftsLayer(), nullptr);
    EXPECT_EQ(machine->getChristmasBonusChoice(), ChristmasBaseStage::kFallingGiftsChoice);
    machine->removeBonusLayer(0.0);
    EXPECT_EQ(machine->getFallingGiftsLayer(), nullptr);
    ASSERT_NE(machine->getBonusWinLayer(), nullptr);
    machine->removeBonusWinLayer();
    EXPECT_EQ(machine->getChristmasBonusChoice(), ChristmasBaseStage::kNoChoice);

    // After the flying Santa, a bonus of another kind ends the base machine's way: its game comes off.
    FlyingSantaBonusLayer* game = openGame();
    ASSERT_NE(game, nullptr);
    game->endGame();
    advanceSeconds(4.1);
    ASSERT_NE(machine->getBonusWinLayer(), nullptr);
    machine->removeBonusWinLayer();
    advanceSeconds(1.0);
    machine->removeBonusBoxedLayer(6);
    qx::RefPtr<qx::Node> rope(machine->getBonusGame(6));
    ASSERT_NE(rope.get(), nullptr);
    EXPECT_EQ(rope->getParent(), machine);
    machine->removeBonusLayer(12.0);
    EXPECT_EQ(rope->getParent(), nullptr);
    EXPECT_TRUE(logged("user won on bonus: 12.0 coins"));
}

}  // namespace
