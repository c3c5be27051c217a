// The gem miner: the item odds and pictures, pull speeds by weight and strength, taps beyond 65 degrees, the
// two beam slots, the earliest item under the tip caught and only on the way out, the clock's 61 ticks and
// its freezes, stacked potions, one saucer a game, the end's freeze, the 200 floor and the base's 8000 cap;
// and the beam drawn through the renderer's scissor stack.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/action/BeamSprite.h"
#include "bonus/action/Gem.h"
#include "bonus/action/GemMinerIntroLayer.h"
#include "bonus/action/GemMinerLayer.h"
#include "bonus/common/BonusFactory.h"
#include "data/Values.h"
#include "labels/LabelTTF.h"
#include "menus/MenuItem.h"
#include "nodes/ClippingNode.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "renderer/RenderTexture.h"
#include "renderer/Renderer.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

// Draws that make small asteroids (r 60), picture 4, and no saucer (60 % 25 = 10).
constexpr uint32_t kPlainDraw = 60;

// The cases share one pattern: open the game, press Go, place items by hand and step frames until
// something happens. Scripted draws fix what is created, so scores and counts can be stated
// exactly.
class GemMinerLayerTest : public bonustest::BonusGameTest<GemMinerLayer> {
protected:
    void SetUp() override {
        // The base set-up runs first, then the script is set. With a single value in it, all draws
        // give 60 until a case sets its own.
        BonusGameTest::SetUp();
        RandomSource::setScriptedSequence({kPlainDraw});
    }
    // The renderer is shared by the whole program, so recording is switched off here rather than
    // at the end of the case that needs it: a failed ASSERT leaves that case early, and later
    // cases would go on recording.
    void TearDown() override {
        qx::Renderer::getInstance()->setRecording(false);
        qx::Renderer::getInstance()->clearDrawCalls();
        BonusGameTest::TearDown();
    }
    GemMinerLayer* open() {
        GemMinerLayer* game = GemMinerLayer::create();
        // A null game is handed back without being adopted, so the case's own ASSERT_NE reports
        // it.
        if (!game) return nullptr;
        adopt(game);
        return game;
    }
    // Go, and (unless asked) no items from the belts, so a case places its own.
    void go(GemMinerLayer* game, bool spawns = false) {
        // These ASSERTs leave this helper and not the case that called it. The generator is
        // unscheduled after the button is pressed and before any frame runs, so no belt item gets
        // in.
        ASSERT_NE(game->getIntro(), nullptr);
        game->getIntro()->getGoButton()->activate();
        ASSERT_TRUE(game->isPlaying());
        if (!spawns) game->unschedule(schedule_selector(GemMinerLayer::gemGenerator));
    }
    // An item of the drawn kind, held still at a point.
    Gem* placeItem(GemMinerLayer* game, uint32_t kindDraw, const qx::Vec2& at) {
        // The draw decides the kind through gemTypeForDraw: 30 gives kind 1, 60 gives kind 3. The
        // plain draw is put back straight after, so later creations do not inherit it.
        RandomSource::setScriptedSequence({kindDraw});
        game->createRandomGemWithDir(true);
        RandomSource::setScriptedSequence({kPlainDraw});
        // The new item is read from the back of the list, so this relies on items being appended
        // in the order they are made.
        Gem* gem = game->getItems().back();
        // Stopping its actions ends the belt ride; otherwise the next frame would carry the item
        // away from the point set here.
        gem->getSprite()->stopAllActions();
        gem->getSprite()->setPosition(at);
        return gem;
    }
    // A point straight below the cannon, where a beam fired at angle 0 passes.
    qx::Vec2 below(GemMinerLayer* game, float y) const { return qx::Vec2(game->getCannon()->getPositionX(), y); }
    // The condition is tested before each frame, so nothing advances when it already holds.
    // Running out of time (600 frames for the default 10 s) is not a failure in itself: the caller
    // has to assert the result afterwards.
    void runUntil(const std::function<bool()>& done, double seconds = 10.0) {
        for (int frame = 0; frame < seconds * 60 && !done(); ++frame) advance(kFrame);
    }
    // The name may be any part of the path, and an empty name counts all events of that kind.
    // Counts run over the whole record, so a case interested in a change takes a count before and
    // after.
    size_t audioCount(qx::AudioEventKind kind, const std::string& name) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord())
            if (event.kind == kind && event.path.find(name) != std::string::npos) ++count;
        return count;
    }
};

TEST_F(GemMinerLayerTest, TheFactoryOpensItForBonusFourWaitingForGo) {
    qx::TouchDispatcher* dispatcher = qx::Director::getInstance()->getTouchDispatcher();
    Bonus* made = BonusFactory::GenerateBonus(4, nullptr);
    auto* game = dynamic_cast<GemMinerLayer*>(made);
    ASSERT_NE(game, nullptr);
    adopt(game);
    EXPECT_FALSE(game->isSharedPlayRunning());
    // Time left is kept in half-second ticks while the label shows whole seconds, so the two are
    // checked separately.
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:30");
    advanceSeconds(5.0);
    EXPECT_EQ(game->getTimeLeft(), GemMinerLayer::kStartTimeLeft) << "the clock waits for Go";
    EXPECT_TRUE(game->getItems().empty());
    // The layer takes no touches before Go; its registration with the dispatcher is checked again
    // once play has begun.
    EXPECT_FALSE(dispatcher->isDelegateRegistered(game));

    // Go through the engine's dispatch: the popup's button is asked before its blocker.
    qx::MenuItem* goButton = game->getIntro()->getGoButton();
    ASSERT_EQ(goButton->getTag(), GemMinerIntroLayer::kGoButtonTag);
    tapCentreOf(goButton);
    ASSERT_TRUE(game->isPlaying());
    EXPECT_EQ(game->getIntro(), nullptr);
    EXPECT_EQ(audioCount(qx::AudioEventKind::PLAY_EFFECT, "space-gems-startup.mp3"), 1u);
    int priority = 0;
    ASSERT_TRUE(dispatcher->getPriority(game, priority));
    EXPECT_EQ(priority, -260);

    // Just past one 0.8 s period and well short of the second at 1.6 s, so exactly one pair is
    // out.
    advanceSeconds(0.85);
    EXPECT_EQ(game->getItems().size(), 2u) << "one item from each side per 0.8 s";
    // A tap straight down through the dispatch fires the normal beam.
    tap(below(game, 100.f));
    EXPECT_TRUE(game->isNormalBeamOut());
}

TEST_F(GemMinerLayerTest, ItemKindsComeByTheirOddsWithTheirPictures) {
    // Both ends of each range are listed: 0-1, 2-3, 4-8, 9-13, 14-24, 25-54 and 55-99. Moving a
    // border by one changes at least one of these answers.
    const std::map<int, int> kindAt = {{0, 6},  {1, 6},  {2, 5},  {3, 5},  {4, 0},  {8, 0},  {9, 2},
                                       {13, 2}, {14, 4}, {24, 4}, {25, 1}, {54, 1}, {55, 3}, {99, 3}};
    for (const auto& [r, kind] : kindAt) EXPECT_EQ(GemMinerLayer::gemTypeForDraw(r), kind) << r;
    // Counting all 100 draws also covers the inside of the ranges, which the borders alone do not.
    // The shares add up to 100: 2 + 2 + 5 + 5 + 11 + 30 + 45.
    std::map<int, int> counts;
    for (int r = 0; r < 100; ++r) ++counts[GemMinerLayer::gemTypeForDraw(r)];
    EXPECT_EQ(counts, (std::map<int, int>{{6, 2}, {5, 2}, {0, 5}, {2, 5}, {4, 11}, {1, 30}, {3, 45}}));

    // The loop stops before the saucer, which no draw in 0..99 yields either: it is launched by a
    // call of its own.
    for (int kind = 0; kind < Gem::kFlyingSaucer; ++kind)
        EXPECT_EQ(GemMinerLayer::returnGemType(Gem::kindTable()[kind].name), kind);
    // A name without a mapping gives 0, which is also a real kind, so a result of 0 does not prove
    // that the name was known.
    EXPECT_EQ(GemMinerLayer::returnGemType("SAUCER"), 0);

    struct Case {
        int kind;
        uint32_t draw;
        const char* picture;
        int value;
        float weight;
    };
    // The draw chooses the picture within the kind. For the first three rows the picture numbers
    // count from 1, so draw 1 gives diamonds2 and draw 3 gives gem4. Potion, clock and saucer have
    // a single unnumbered picture here.
    for (const Case& c :
         {Case{0, 1, "Others/SpaceGems/diamonds2", 35, 5.f}, Case{1, 0, "Others/SpaceGems/gem1", 10, 15.f},
          Case{2, 3, "Others/SpaceGems/gem4", 25, 40.f}, Case{3, 11, "Others/SpaceGems/asteroids9", 1, 15.f},
          Case{4, 5, "Others/SpaceGems/asteroids3", 5, 40.f}, Case{5, 0, "Others/SpaceGems/potion", 0, 10.f},
          Case{6, 0, "Others/SpaceGems/clock", 0, 10.f}, Case{7, 0, "Others/SpaceGems/flying-spaceship", 40, 30.f}}) {
        SCOPED_TRACE(c.kind);
        RandomSource::setScriptedSequence({c.draw});
        Gem* gem = Gem::create(c.kind);
        ASSERT_NE(gem, nullptr);
        EXPECT_EQ(gem->getPictureName(), c.picture);
        EXPECT_EQ(gem->getValue(), c.value);
        EXPECT_FLOAT_EQ(gem->getWeight(), c.weight);
        EXPECT_FALSE(gem->isCaught());
        EXPECT_TRUE(logged("missing picture") == false) << "every picture is in the package";
    }
    // Kinds run from 0 to 7, so 8 is the first one out of range and gives null rather than a
    // default item.
    EXPECT_EQ(Gem::create(8), nullptr);
}

TEST_F(GemMinerLayerTest, PullSpeedsFollowWeightAndStrengthWithinOneTo150) {
    GemMinerLayer* game = open();
    ASSERT_NE(game, nullptr);
    // The speed is the pull strength less the weight, and the strength starts at 50: weight 5
    // gives 45, weight 40 gives 10, the saucer's 30 gives 20.
    const float expected[] = {45.f, 35.f, 10.f, 35.f, 10.f, 40.f, 40.f, 20.f};
    for (int kind = 0; kind < Gem::kKindCount; ++kind)
        EXPECT_FLOAT_EQ(game->pullSpeedForWeight(Gem::kindTable()[kind].weight), expected[kind]) << kind;
    // 50 - 60 would be -10, which would push the item away; the lower limit keeps it coming in
    // slowly.
    EXPECT_FLOAT_EQ(game->pullSpeedForWeight(60.f), 1.f) << "never below 1";
    go(game);
    // Four potions: strength 250, the light gem capped at 150.
    RandomSource::setScriptedSequence({0u});
    // Each potion adds 50 to the starting 50. No frame runs between them, so none has expired when
    // the strength is read. For weight 5 the plain result would be 245, hence the cap.
    for (int i = 0; i < 4; ++i) game->performSpecialAbility(Gem::create(Gem::kStrengthPotion));
    EXPECT_FLOAT_EQ(game->getPullStrength(), 250.f);
    EXPECT_FLOAT_EQ(game->pullSpeedForWeight(5.f), 150.f);
}

TEST_F(GemMinerLayerTest, TapsBeyond65DegreesFireNothing) {
    GemMinerLayer* game = open();
    ASSERT_NE(game, nullptr);
    go(game);
    const qx::Vec2 pivot = game->getCannon()->getPosition();
    struct Case {
        float degrees;  // from straight down, positive to the left
        bool fires;
    };
    // One degree either side of the limit on both sides, plus 120 degrees, which puts the tap
    // above the cannon.
    for (const Case& c : {Case{0.f, true}, Case{64.f, true}, Case{-64.f, true}, Case{66.f, false}, Case{-66.f, false},
                          Case{120.f, false}}) {
        SCOPED_TRACE(c.degrees);
        // Degrees to radians, 57.2957... being 180 / pi.
        const double a = c.degrees / 57.29577951308232;
        // The offset is subtracted from the pivot, so 0 degrees lies 100 points straight below it
        // and a positive angle lies to its left.
        game->shootAt(pivot - qx::Vec2(100.f * std::sin(a), 100.f * std::cos(a)));
        EXPECT_EQ(game->isNormalBeamOut(), c.fires);
        EXPECT_EQ(game->getNormalBeam() != nullptr, c.fires);
        // Both slots are empty at this point, so a refused tap has to leave both empty; checking
        // the normal one alone would miss a beam sent to the other.
        if (!c.fires) {
            EXPECT_FALSE(game->isExtraBeamOut());
            continue;
        }
        EXPECT_NEAR(game->getCannon()->getRotation(), c.degrees, 0.01);
        EXPECT_NEAR(game->getNormalBeam()->getRotation(), c.degrees, 0.01);
        // The beam has to be back before the next row, or that row's tap would go to the extra
        // slot.
        runUntil([&] { return !game->isNormalBeamOut(); });
        EXPECT_FALSE(game->isNormalBeamOut()) << "back and removed";
    }
    // Three of the six rows fire, and the refused taps make no sound.
    EXPECT_EQ(audioCount(qx::AudioEventKind::PLAY_EFFECT, "beam-shoot.mp3"), 3u);
}

TEST_F(GemMinerLayerTest, TwoBeamsAtMostTheExtraOnlyWhileTheNormalIsOut) {
    GemMinerLayer* game = open();
    ASSERT_NE(game, nullptr);
    go(game);
    const qx::Vec2 down = below(game, 0.f);
    game->shootAt(down);
    ASSERT_TRUE(game->isNormalBeamOut());
    EXPECT_EQ(game->getNormalBeam()->getBeamTag(), "normal");
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    // The mask spans the full width from the bottom of the window up to the cannon's height, so
    // the part of a beam above that is not drawn.
    EXPECT_EQ(game->getNormalBeam()->getMaskRect(),
              qx::Rect(0.f, 0.f, window.width, game->getCannon()->getPositionY()));
    EXPECT_FALSE(game->isExtraBeamOut());
    // Kept to show later that a third tap does not replace the beam already out.
    BeamSprite* first = game->getNormalBeam();
    // The gap sets the two returns 0.1 s apart, which the timing below depends on.
    advanceSeconds(0.1);
    game->shootAt(down);
    ASSERT_TRUE(game->isExtraBeamOut());
    EXPECT_EQ(game->getExtraBeam()->getBeamTag(), "extra");
    game->shootAt(down);
    EXPECT_EQ(game->getNormalBeam(), first) << "with both out a tap does nothing";
    EXPECT_EQ(audioCount(qx::AudioEventKind::PLAY_EFFECT, "beam-shoot.mp3"), 2u);

    // Out and back at 1500 x heightScale points a second.
    const qx::Vec2 origin = first->getOrigin();
    // The beam's reach: from the top centre to a bottom corner of the window, plus half the
    // cannon's height.
    const float far = std::hypot(window.height, window.width / 2) + game->getCannon()->getContentSize().height / 2;
    const double flight = far / (150.0 * game->getHeightScale() * 10.0);
    EXPECT_FLOAT_EQ(origin.y, game->getCannon()->getPositionY() + game->getCannon()->getContentSize().height / 2);
    // 0.1 s of the first flight has already gone, so this stops 0.05 s after the first beam is
    // back and 0.05 s before the second, launched 0.1 s later, is due.
    advanceSeconds(2 * flight - 0.1 + 0.05);
    EXPECT_FALSE(game->isNormalBeamOut());
    EXPECT_TRUE(game->isExtraBeamOut());
    game->shootAt(down);
    EXPECT_TRUE(game->isNormalBeamOut()) << "the freed slot fires first";
}

TEST_F(GemMinerLayerTest, TheEarliestItemUnderTheTipIsCaughtOnTheWayOutOnly) {
    GemMinerLayer* game = open();
    ASSERT_NE(game, nullptr);
    go(game);
    // Two medium gems one over the other, and a small asteroid further down the same line.
    Gem* first = placeItem(game, 30, below(game, 300.f));
    // Placed at the same point as the first, so only the order in the item list can decide which
    // one is caught.
    Gem* second = placeItem(game, 30, below(game, 300.f));
    Gem* lower = placeItem(game, 60, below(game, 150.f));
    game->shootAt(below(game, 0.f));
    // Being caught and being scored are separate moments: the gem is marked when the tip reaches
    // it, and its 10 points are added once the beam has brought it home.
    runUntil([&] { return first->isCaught(); }, 1.0);
    ASSERT_TRUE(first->isCaught());
    EXPECT_FALSE(second->isCaught());
    EXPECT_TRUE(game->getNormalBeam()->isHit());
    runUntil([&] { return !game->isNormalBeamOut(); });
    EXPECT_EQ(game->getScore(), 10) << "the medium gem, once it is pulled in";
    EXPECT_EQ(game->getScoreLabel()->getString(), "10");
    EXPECT_FALSE(lower->isCaught()) << "the caught gem stopped the beam";
    // Three were placed and one collected; the second gem and the asteroid remain.
    EXPECT_EQ(game->getItems().size(), 2u);
    EXPECT_EQ(audioCount(qx::AudioEventKind::PLAY_EFFECT, "gem-medium-collect.mp3"), 1u);

    // A beam passing below the items, then an item put on its line while it comes back.
    game->removeGem(nullptr, second);
    // With the second gem removed, the asteroid is the front item. It is moved aside before any
    // frame runs, so the shot meets nothing on its way out.
    game->shootAt(below(game, 0.f));
    game->getItems().front()->getSprite()->setPosition(qx::Vec2(-500.f, -500.f));
    runUntil([&] { return game->getNormalBeam()->getPositionY() < -200.f; }, 2.0);
    advanceSeconds(0.3);
    ASSERT_TRUE(game->isNormalBeamOut());
    // The tip must still be below 150, so that the gem placed at 300 lies ahead of it on the way
    // back.
    ASSERT_LT(game->getNormalBeam()->getPositionY(), 150.f);
    Gem* late = placeItem(game, 30, below(game, 300.f));
    runUntil([&] { return !game->isNormalBeamOut(); });
    EXPECT_FALSE(late->isCaught()) << "nothing is caught on the way back";
    EXPECT_EQ(game->getScore(), 10);
}

TEST_F(GemMinerLayerTest, ItemsRideTheBeltsAndLeaveUncaughtForNothing) {
    GemMinerLayer* game = open();
    ASSERT_NE(game, nullptr);
    go(game, true);
    runUntil([&] { return !game->getItems().empty(); }, 1.0);
    // Stopped after the first pair, so the empty list at the end can be put down to these two
    // items leaving.
    game->unschedule(schedule_selector(GemMinerLayer::gemGenerator));
    ASSERT_EQ(game->getItems().size(), 2u);
    // The item from the right is created first, so it comes first in the list.
    Gem* fromRight = game->getItems()[0];
    Gem* fromLeft = game->getItems()[1];
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    const float centre = window.width / 2;
    const float half = game->getBelt()->getContentSize().width / 2;
    // Items start at the ends of the belt. The tolerance of one point allows for a small movement
    // within the frame that created them.
    EXPECT_NEAR(fromRight->getSprite()->getPositionX(), centre + half, 1.f);
    EXPECT_NEAR(fromLeft->getSprite()->getPositionX(), centre - half, 1.f);
    EXPECT_FLOAT_EQ(fromRight->getSprite()->getPositionY(), fromLeft->getSprite()->getPositionY());
    const float upper = fromRight->getSprite()->getPositionY();
    advanceSeconds(2.8);
    // After 2.8 s the item has covered 0.59 of the belt's width towards the far side.
    EXPECT_NEAR(fromRight->getSprite()->getPositionX(), centre + half - 0.59f * 2 * half, 1.f);
    EXPECT_NEAR(fromRight->getSprite()->getPositionY(), upper - window.height / 3.4f, 1.f) << "down to the lower run";
    // 4.9 s after they appeared both have left the list without touching the score.
    advanceSeconds(2.1);
    EXPECT_TRUE(game->getItems().empty());
    EXPECT_EQ(game->getScore(), 0);
}

TEST_F(GemMinerLayerTest, TheClockTicks61TimesAndFreezesForTenTicksPerClock) {
    GemMinerLayer* game = open();
    ASSERT_NE(game, nullptr);
    go(game);
    // The label shown before the first tick is entry 0, so entry n is the label after n ticks.
    std::vector<std::string> labels{game->getTimeLabel()->getString()};
    int ticks = 0;
    int last = game->getTimeLeft();
    while (game->isPlaying() && ticks < 100) {
        advance(kFrame);
        // A tick is recognised by a change of time left; frames between ticks are skipped.
        if (game->getTimeLeft() == last) continue;
        last = game->getTimeLeft();
        ++ticks;
        // The tick that ends the game adds no label, so 61 ticks leave 61 entries: the first label
        // and 60 more.
        if (game->isPlaying()) labels.push_back(game->getTimeLabel()->getString());
    }
    EXPECT_EQ(ticks, 61);
    EXPECT_EQ(labels.front(), "00:30");
    EXPECT_EQ(labels[1], "00:29");
    // After 40 ticks 60 - 40 = 20 half-seconds remain, which is 10 s. One more leaves 19, and the
    // half is dropped: 00:09.
    EXPECT_EQ(labels[40], "00:10");
    EXPECT_EQ(labels[41], "00:09");
    EXPECT_EQ(labels.back(), "00:00");
    EXPECT_EQ(labels.size(), 61u);

    // A fresh game: a clock stops the clock for 10 ticks; a second one restarts the 10 and stops the first
    // tick-tock.
    opener.game->removeFromParentAndCleanup(true);
    game = open();
    go(game);
    advanceSeconds(0.55);
    ASSERT_EQ(game->getTimeLeft(), 59);
    // Opening a game may stop music as well, so only the increase from here on is compared.
    const size_t musicStops = audioCount(qx::AudioEventKind::STOP_MUSIC, "");
    game->performSpecialAbility(Gem::create(Gem::kTimeFreeze));
    EXPECT_EQ(game->getFreezeTicks(), 10);
    EXPECT_EQ(audioCount(qx::AudioEventKind::STOP_MUSIC, ""), musicStops + 1) << "the music goes off";
    // Five half-second ticks: they come off the freeze, 10 to 5, and leave the time at 59.
    advanceSeconds(2.5);
    EXPECT_EQ(game->getTimeLeft(), 59);
    EXPECT_EQ(game->getFreezeTicks(), 5);
    const size_t effectStops = audioCount(qx::AudioEventKind::STOP_EFFECT, "");
    game->performSpecialAbility(Gem::create(Gem::kTimeFreeze));
    EXPECT_EQ(game->getFreezeTicks(), 10);
    EXPECT_EQ(audioCount(qx::AudioEventKind::PLAY_EFFECT, "tick_tock.mp3"), 2u);
    EXPECT_EQ(audioCount(qx::AudioEventKind::STOP_EFFECT, ""), effectStops + 1) << "the first tick-tock is stopped";
    // These ten ticks use up the renewed freeze. The time is still 59, and the tick after them is
    // the first to lower it again.
    advanceSeconds(5.0);
    EXPECT_EQ(game->getTimeLeft(), 59);
    advanceSeconds(0.5);
    EXPECT_EQ(game->getTimeLeft(), 58);
}

TEST_F(GemMinerLayerTest, StackedPotionsRaiseThePullUntilTheLastExpires) {
    GemMinerLayer* game = open();
    ASSERT_NE(game, nullptr);
    go(game);
    RandomSource::setScriptedSequence({0u});
    game->performSpecialAbility(Gem::create(Gem::kStrengthPotion));
    EXPECT_EQ(game->getNormalBeamImage(), "Others/SpaceGems/strengthLaser");
    EXPECT_EQ(game->getExtraBeamImage(), "Others/SpaceGems/strengthLaser");
    // Each potion runs on its own timer of about 6 s. With the second taken at 3 s, the strength
    // falls from 150 to 100 at about 6 s and to 50 at about 9 s.
    advanceSeconds(3.0);
    game->performSpecialAbility(Gem::create(Gem::kStrengthPotion));
    EXPECT_FLOAT_EQ(game->getPullStrength(), 150.f);
    EXPECT_EQ(game->getPotionsActive(), 2);
    advanceSeconds(3.05);
    EXPECT_FLOAT_EQ(game->getPullStrength(), 100.f);
    EXPECT_EQ(game->getNormalBeamImage(), "Others/SpaceGems/strengthLaser") << "until the second expires";
    advanceSeconds(3.0);
    EXPECT_FLOAT_EQ(game->getPullStrength(), 50.f);
    EXPECT_EQ(game->getPotionsActive(), 0);
    EXPECT_EQ(game->getNormalBeamImage(), "Others/SpaceGems/normalLaser");
    EXPECT_EQ(game->getExtraBeamImage(), "Others/SpaceGems/extraLaser");
    // A shot after the pictures have changed back must still produce a beam.
    game->shootAt(below(game, 0.f));
    ASSERT_NE(game->getNormalBeam(), nullptr);
}

TEST_F(GemMinerLayerTest, OneSaucerAGameAndNoneInTheLast10Seconds) {
    GemMinerLayer* game = open();
    ASSERT_NE(game, nullptr);
    go(game);
    auto saucers = [&] {
        int count = 0;
        for (Gem* gem : game->getItems()) count += gem->getType() == Gem::kFlyingSaucer;
        return count;
    };
    // A draw of 0 is the one in 25 every time it is asked.
    RandomSource::setScriptedSequence({0u});
    while (game->getTimeLeft() >= GemMinerLayer::kSaucerLowestTimeLeft) advance(kFrame);
    // The draw would allow a saucer, so the time left is what stops it. A refused try does not use
    // up the game's single launch either.
    game->tryCreateFlyingSaucer();
    EXPECT_EQ(saucers(), 0) << "fewer than 20 half-seconds left";
    EXPECT_FALSE(game->isSaucerLaunched());

    // The saucer needs time on the clock, so the second half plays a new game.
    game->removeFromParentAndCleanup(true);
    game = open();
    go(game);
    RandomSource::setScriptedSequence({0u});
    game->tryCreateFlyingSaucer();
    // The same lucky draw again; the launch already made is what holds this one back.
    game->tryCreateFlyingSaucer();
    EXPECT_EQ(saucers(), 1);
    EXPECT_TRUE(game->isSaucerLaunched());
    EXPECT_FALSE(logged("missing jetTrailEffect"));

    // Caught by a beam straight down, it pulls at 20 and scores 40.
    Gem* saucer = game->getItems().back();
    saucer->getSprite()->stopAllActions();
    saucer->getSprite()->setPosition(below(game, 250.f));
    game->shootAt(below(game, 0.f));
    // The belts are off and the saucer is the sole item, so an empty list means it has been pulled
    // in.
    runUntil([&] { return game->getItems().empty(); });
    EXPECT_EQ(game->getScore(), 40);
}

TEST_F(GemMinerLayerTest, TheEndFreezesTheScreenAndHandsBackAtLeast200) {
    struct Case {
        int points;
        double handed;
    };
    // Below the floor, between the two limits and above the cap: 150 is raised to 200, 201 passes
    // unchanged, 9000 is cut to 8000.
    for (const Case& c : {Case{0, 200.0}, Case{150, 200.0}, Case{201, 201.0}, Case{9000, 8000.0}}) {
        SCOPED_TRACE(c.points);
        // All rows share one opener, so the score handed back by the row before has to be cleared.
        opener.scores.clear();
        GemMinerLayer* game = open();
        ASSERT_NE(game, nullptr);
        go(game);
        game->addScore(c.points);
        // A catch under way when the clock runs out is never collected.
        Gem* gem = placeItem(game, 30, below(game, 300.f));
        while (game->getTimeLeft() > 0) advance(kFrame);
        // At time left 0 the game still plays for one more tick, about half a second. The shot and
        // the catch have to fit in there, with the gem still on its way when the game stops.
        game->shootAt(below(game, 0.f));
        runUntil([&] { return gem->isCaught(); }, 1.0);
        ASSERT_TRUE(gem->isCaught());
        ASSERT_TRUE(game->isPlaying());
        runUntil([&] { return !game->isPlaying(); }, 1.0);
        EXPECT_FALSE(game->isPlaying());
        EXPECT_EQ(game->getScore(), c.points) << "the gem under way is not counted";
        const qx::Vec2 frozen = gem->getSprite()->getPosition();
        // The hand-over comes about 2 s after the end: nothing yet at 1.9 s, exactly one score at
        // 2.1 s.
        advanceSeconds(1.9);
        EXPECT_TRUE(opener.scores.empty());
        EXPECT_EQ(gem->getSprite()->getPosition(), frozen);
        game->shootAt(below(game, 0.f));
        // The first beam is frozen in the normal slot, so a shot that was let through would show
        // up in the extra one.
        EXPECT_FALSE(game->isExtraBeamOut()) << "no shots after the end";
        advanceSeconds(0.2);
        ASSERT_EQ(opener.scores.size(), 1u);
        EXPECT_DOUBLE_EQ(opener.scores[0], c.handed);
    }
}

// The beam's mask goes through the scissor stack: alone it clips at the mask, inside another clip at the
// overlap of both, and the clip ends with its visit.
TEST_F(GemMinerLayerTest, TheBeamIsDrawnOnlyInsideItsMaskAndAnyOuterClip) {
    qx::Renderer* renderer = qx::Renderer::getInstance();
    renderer->setRecording(true);
    BeamSprite* beam = BeamSprite::create(Tools::imageNameForName("Others/SpaceGems/normalLaser"));
    ASSERT_NE(beam, nullptr);
    beam->setAnchorPoint(qx::Vec2(0.5f, 0.f));
    beam->setPosition(qx::Vec2(50.f, 0.f));
    beam->setMaskRect(qx::Rect(0.f, 0.f, 100.f, 60.f));
    qx::ClippingNode* outer = qx::ClippingNode::create();
    // This covers x 40 to 140 and y 20 to 120, the mask x 0 to 100 and y 0 to 60. They share x 40
    // to 100 and y 20 to 60, the rectangle 40, 20, 60, 40 expected below.
    outer->setClippingRect(qx::Rect(40.f, 20.f, 100.f, 100.f));
    outer->addChild(beam);

    struct Case {
        qx::Node* visited;
        qx::Rect scissor;
    };
    // The beam is a child of the outer node in both rows, but visiting it directly bypasses the
    // parent's clip, so the first row sees the mask alone.
    for (const Case& c : {Case{beam, qx::Rect(0.f, 0.f, 100.f, 60.f)}, Case{outer, qx::Rect(40.f, 20.f, 60.f, 40.f)}}) {
        // Cleared for each row, so the last recorded call belongs to this visit.
        renderer->clearDrawCalls();
        // At 200 by 200 the target contains both expected rectangles whole, so its edges do not
        // cut them.
        qx::RenderTexture* target = qx::RenderTexture::create(200, 200);
        ASSERT_NE(target, nullptr);
        target->begin();
        c.visited->visit();
        EXPECT_FALSE(renderer->hasScissor()) << "popped with the visit";
        target->end();
        ASSERT_FALSE(renderer->getDrawCalls().empty());
        EXPECT_TRUE(renderer->getDrawCalls().back().scissored);
        EXPECT_EQ(renderer->getDrawCalls().back().scissor, c.scissor);
    }
}

}  // namespace
