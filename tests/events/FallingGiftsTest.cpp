// Falling Gifts: the kind of each draw, the clock and its label, what a touch of each kind of gift does
// (values, labels, the parachute's ten, the dynamite's reach and its chain counted once), one touch a frame,
// the plain gifts that fall out at the bottom, and the score handed to the Christmas machine at the end.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bonus/FeaturePackage.h"
#include "bonus/common/BonusWinLayer.h"
#include "events/christmas/ChristmasBaseStage.h"
#include "events/christmas/FallingGifts.h"
#include "events/christmas/FallingGiftsIntroLayer.h"
#include "labels/LabelTTF.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/RandomSource.h"

namespace {

// These tests drive the falling-gifts game in two ways: alone on the scene, where a test drops
// gifts at chosen points and touches them there, or opened inside the Christmas machine, which
// takes the score at the end. Gifts are told apart by a kind number: 0, 1 and 2 are worth 1, 2 and
// 3 points, 3 is the parachute, 4 the dynamite, and 5 is worth 20. The clock, and with it the
// random spawning, waits for the introduction's start button, so a test that never calls start()
// has just the gifts it placed itself. State such as the touch lock and the score label is settled
// by frames, which is why many checks come after an advance.
class FallingGiftsTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        g_sCurrentTheme = "christmas";
        bonustest::installMachinePackage("christmas");
    }
    // A game alone on the scene (no machine).
    FallingGifts* openGame() {
        FallingGifts* game = FallingGifts::create();
        if (game) scene()->addChild(game);
        return game;
    }
    // Presses the introduction's button; the introduction must be gone and the clock running
    // before the call returns. An ASSERT that fails here leaves this helper but not the calling
    // test, which runs on.
    static void start(FallingGifts* game) {
        ASSERT_NE(game->getIntro(), nullptr);
        ASSERT_NE(game->getIntro()->getStartButton(), nullptr);
        game->getIntro()->getStartButton()->activate();
        ASSERT_EQ(game->getIntro(), nullptr);
        ASSERT_TRUE(game->isClockRunning());
    }
    static int countKind(FallingGifts* game, int kind) {
        int n = 0;
        for (const FallingGifts::GiftRecord* gift : game->getGifts()) n += gift->kind == kind ? 1 : 0;
        return n;
    }
    // "+N" labels on the game.
    static std::vector<std::string> pointLabels(FallingGifts* game) {
        // Collects the text of each direct LabelTTF child other than the score and time labels, so
        // any further LabelTTF put straight on the game would be counted as a points label.
        std::vector<std::string> texts;
        for (qx::Node* child : game->getChildren()) {
            auto* label = dynamic_cast<qx::LabelTTF*>(child);
            if (label && label != game->getScoreLabel() && label != game->getTimeLabel())
                texts.push_back(label->getString());
        }
        return texts;
    }
};

TEST_F(FallingGiftsTest, EachDrawFallsInItsKindsBand) {
    struct Case {
        uint32_t draw;
        int kind;
    };
    // The draws sit on both edges of each band: 0-3 gives kind 5, 4-10 kind 4, 11-18 kind 3, 19-30
    // kind 2, 31-50 kind 1 and 51-99 kind 0. The last two show that the draw is taken modulo 100:
    // 103 becomes 3, kind 5, and 160 becomes 60, kind 0.
    const Case cases[] = {{0, 5},  {3, 5},  {4, 4},  {10, 4}, {11, 3}, {18, 3},  {19, 2},
                          {30, 2}, {31, 1}, {50, 1}, {51, 0}, {99, 0}, {103, 5}, {160, 0}};
    FallingGifts* game = openGame();
    ASSERT_NE(game, nullptr);
    for (const Case& c : cases) {
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_EQ(game->generateBiasedChoice(), c.kind) << c.draw;
    }
    // The script is set through a static call, not on the game, so it is cleared here to keep it
    // from feeding later draws.
    RandomSource::clearScriptedSequence();
    // Parachute and dynamite have the value 0 because they act through the gifts they release or
    // touch.
    const int values[FallingGifts::kKindCount] = {1, 2, 3, 0, 0, 20};
    for (int kind = 0; kind < FallingGifts::kKindCount; ++kind)
        EXPECT_EQ(FallingGifts::giftKind(kind).value, values[kind]);
}

TEST_F(FallingGiftsTest, TheClockStartsWithTheButtonAndItsLabelCountsDown) {
    FallingGifts* game = openGame();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->getTimeLabel(), nullptr);
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:30");
    advanceSeconds(3.0);
    EXPECT_EQ(game->getTimeCounter(), FallingGifts::kStartCounter) << "no clock under the introduction";
    EXPECT_TRUE(game->getGifts().empty());
    start(game);

    struct Step {
        double at;
        int counter;
        const char* label;
    };
    // The counter drops by one each half second and the label shows half of it, rounded down: at
    // 19.75 s 39 ticks have passed, 60 - 39 = 21, shown as 00:10. The times lie midway between
    // ticks, so a frame's rounding cannot move a check across one.
    const Step steps[] = {{0.25, 60, "00:30"},  {0.75, 59, "00:29"},  {19.75, 21, "00:10"},
                          {20.25, 20, "00:10"}, {20.75, 19, "00:09"}, {21.25, 18, "00:09"}};
    double now = 0.0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        // The table holds times since the start, so only the difference to the previous step is
        // advanced.
        advanceSeconds(s.at - now);
        now = s.at;
        EXPECT_EQ(game->getTimeCounter(), s.counter);
        EXPECT_EQ(game->getTimeLabel()->getString(), s.label);
    }
    EXPECT_FALSE(game->getGifts().empty()) << "each tick spawns 1 to 3 gifts";
    // At 30.25 s 60 ticks have brought the counter to 0 and the play still goes on; the tick at
    // 30.5 s ends it.
    advanceSeconds(30.25 - now);
    EXPECT_FALSE(game->isEnded());
    advanceSeconds(0.5);
    EXPECT_TRUE(game->isEnded()) << "tick 61 ends the play";
    EXPECT_FALSE(game->isTouchEnabled());
    // The game leaves its parent during the next advance; this reference keeps it alive so that
    // its parent can still be read.
    qx::RefPtr<FallingGifts> keep(game);
    advanceSeconds(2.1);
    EXPECT_EQ(game->getParent(), nullptr) << "with no machine to take it, it takes itself off";
    EXPECT_TRUE(logged("FallingGifts::onTimeEnds - no Christmas machine took the game"));
}

TEST_F(FallingGiftsTest, TouchingEachKindOfGift) {
    struct Case {
        int kind;
        int score;
        const char* label;  // nullptr: none
        int purples;        // purple gifts left afterwards
    };
    // The parachute scores nothing itself but leaves ten gifts of kind 2. A dynamite with nothing
    // in reach neither scores nor leaves a gift.
    const Case cases[] = {{0, 1, "+1", 0},     {1, 2, "+2", 0},    {2, 3, "+3", 0},
                          {3, 0, nullptr, 10}, {4, 0, nullptr, 0}, {5, 20, "+20", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FallingGifts* game = openGame();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->createGiftBodyWithPosition({400.f, 300.f}, c.kind), nullptr);
        EXPECT_TRUE(game->touchAt({400.f, 300.f}));
        EXPECT_EQ(game->getScore(), c.score);
        const std::vector<std::string> labels = pointLabels(game);
        if (c.label) {
            ASSERT_EQ(labels.size(), 1u);
            EXPECT_EQ(labels[0], c.label);
        } else {
            EXPECT_TRUE(labels.empty());
        }
        EXPECT_EQ(countKind(game, 2), c.purples);
        // The total equals the purple count, so the touched gift has already left the list within
        // the same touch.
        EXPECT_EQ(static_cast<int>(game->getGifts().size()), c.purples);
        if (c.purples) {
            // Newest first: the last of the ten flies right at 4 m/s, the first left at -5 m/s.
            const std::vector<FallingGifts::GiftRecord*> gifts = game->getGifts();
            EXPECT_FLOAT_EQ(gifts.front()->body->GetLinearVelocity().x, 4.f);
            EXPECT_FLOAT_EQ(gifts.back()->body->GetLinearVelocity().x, -5.f);
            EXPECT_FLOAT_EQ(gifts.back()->body->GetLinearVelocity().y, -1.f);
            // Box2D gives sensors no collision response, so the released gifts need a solid
            // fixture to be pushed like other plain gifts.
            EXPECT_TRUE(gifts.back()->body->GetFixtureList()->IsSensor() == false);
        }
        advance();
        // The score itself is right at once, while its label is read only after a frame has run.
        EXPECT_EQ(game->getScoreLabel()->getString(), std::to_string(c.score));
        game->removeFromParentAndCleanup(true);
        advance();
    }
}

TEST_F(FallingGiftsTest, ABlastTouchesWhatIsInReachAndAChainCountsEachGiftOnce) {
    FallingGifts* game = openGame();
    ASSERT_NE(game, nullptr);
    // Oldest first: the far gift, the green one both blasts reach, the second dynamite, a parachute in
    // reach of the first dynamite only, and the dynamite that is touched (the newest, so the touch finds it
    // first).
    b2Body* far = game->createGiftBodyWithPosition({800.f, 300.f}, 0);
    game->createGiftBodyWithPosition({300.f, 450.f}, 1);
    game->createGiftBodyWithPosition({450.f, 300.f}, 4);
    game->createGiftBodyWithPosition({100.f, 300.f}, 3);
    game->createGiftBodyWithPosition({300.f, 300.f}, 4);
    ASSERT_EQ(game->getGifts().size(), 5u);
    game->touchAt({300.f, 300.f});
    // Counting the green gift for both blasts would give 4. Any released purple gift caught by a
    // blast would add 3 more.
    EXPECT_EQ(game->getScore(), 2) << "the green gift once, though both blasts reach it";
    const std::vector<FallingGifts::GiftRecord*> gifts = game->getGifts();
    EXPECT_EQ(countKind(game, 2), 10) << "the parachute in reach burst; its gifts escape the blast";
    EXPECT_EQ(countKind(game, 4), 0);
    EXPECT_EQ(countKind(game, 1), 0);
    EXPECT_EQ(countKind(game, 0), 1) << "500 points away, out of reach";
    // The list runs newest first, so the oldest gift stays at the back even after the parachute's
    // ten have been added.
    EXPECT_EQ(gifts.back()->body, far);
}

TEST_F(FallingGiftsTest, OneTouchAFrameAndEmptySpaceIsClaimed) {
    FallingGifts* game = openGame();
    ASSERT_NE(game, nullptr);
    start(game);
    game->createGiftBodyWithPosition({300.f, 300.f}, 5);
    game->createGiftBodyWithPosition({700.f, 300.f}, 5);
    EXPECT_TRUE(game->touchAt({300.f, 300.f}));
    // The refused gift is kept and not used up: the same point scores after the next frame, taking
    // 20 to 40.
    EXPECT_FALSE(game->touchAt({700.f, 300.f})) << "the second touch of the frame is refused";
    EXPECT_EQ(game->getScore(), 20);
    advance();
    EXPECT_FALSE(game->isTouchLocked());
    EXPECT_TRUE(game->touchAt({700.f, 300.f}));
    EXPECT_EQ(game->getScore(), 40);

    // Through the touch dispatcher: a touch on nothing is claimed (locked) and scores nothing.
    advance();
    // Here the lock goes with the end of the touch; the test itself asks for no frame in between.
    touchBegan({1000.f, 100.f});
    EXPECT_TRUE(game->isTouchLocked());
    touchEnded({1000.f, 100.f});
    EXPECT_FALSE(game->isTouchLocked());
    EXPECT_EQ(game->getScore(), 40);
}

TEST_F(FallingGiftsTest, OnlyPlainGiftsFallingOutAtTheBottomAreRemoved) {
    FallingGifts* game = openGame();
    ASSERT_NE(game, nullptr);
    // All four gifts lie at the same height below the bottom, so only kind and sideways position
    // can decide which one goes.
    game->createGiftBodyWithPosition({300.f, -300.f}, 0);
    game->createGiftBodyWithPosition({500.f, -300.f}, 5);
    game->createGiftBodyWithPosition({700.f, -300.f}, 3);
    game->createGiftBodyWithPosition({-400.f, -300.f}, 1);
    advance();
    EXPECT_EQ(countKind(game, 0), 0) << "plain and below the bottom: gone";
    EXPECT_EQ(countKind(game, 5), 1);
    EXPECT_EQ(countKind(game, 3), 1);
    EXPECT_EQ(countKind(game, 1), 1) << "off to the side: left alone";
}

TEST_F(FallingGiftsTest, ParachutesPassThroughWhilePlainGiftsPushEachOther) {
    struct Case {
        int other;
        bool pushed;
    };
    for (const Case& c : {Case{3, false}, Case{1, true}}) {
        SCOPED_TRACE(c.other);
        FallingGifts* game = openGame();
        ASSERT_NE(game, nullptr);
        b2Body* orange = game->createGiftBodyWithPosition({400.f, 300.f}, 0);
        game->createGiftBodyWithPosition({420.f, 300.f}, c.other);
        ASSERT_NE(orange, nullptr);
        runFrames(10);
        // Box2D positions are in metres, hence the factor. Only x is compared because falling
        // changes y in both cases; the two gifts start 20 points apart and overlap, so a solid
        // pair drives the orange one sideways by more than a point.
        EXPECT_EQ(std::fabs(orange->GetPosition().x * FallingGifts::kPointsPerMetre - 400.f) > 1.f, c.pushed);
        game->removeFromParentAndCleanup(true);
        advance();
    }
}

TEST_F(FallingGiftsTest, AGameWithoutTouchesHandsZeroToTheMachine) {
    auto* machine = openAs<ChristmasBaseStage>("christmas");
    ASSERT_NE(machine, nullptr);
    // Removing the boxed layer with this choice is what makes the machine open the game.
    machine->removeBonusBoxedLayer(ChristmasBaseStage::kFallingGiftsChoice);
    FallingGifts* game = machine->getFallingGiftsLayer();
    ASSERT_NE(game, nullptr);
    start(game);
    // The play ends at 30.5 s and the hand-over follows 2 s later, at 32.5 s; the checks at 32.4 s
    // and 32.6 s enclose it.
    advanceSeconds(32.4);
    EXPECT_EQ(machine->getFallingGiftsLayer(), game) << "not before 2 s after the end";
    EXPECT_FALSE(PromotionsManager::getPromotionsManager()->isDisplayEnabled()) << "no offer over the game";
    advanceSeconds(0.2);
    EXPECT_EQ(machine->getFallingGiftsLayer(), nullptr);
    EXPECT_TRUE(PromotionsManager::getPromotionsManager()->isDisplayEnabled());
    auto* popup = dynamic_cast<BonusWinLayer*>(machine->getBonusWinLayer());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getBonusType(), ChristmasBaseStage::kFallingGiftsChoice);
    EXPECT_TRUE(logged("user won on bonus: 0.0 coins"));
    machine->removeBonusWinLayer();

    // Closed mid-game, the offers come back.
    machine->removeBonusBoxedLayer(ChristmasBaseStage::kFallingGiftsChoice);
    ASSERT_NE(machine->getFallingGiftsLayer(), nullptr);
    EXPECT_FALSE(PromotionsManager::getPromotionsManager()->isDisplayEnabled());
    // This game was never started, so the offers must come back through its exit and not through
    // the end of its clock.
    close();
    EXPECT_TRUE(PromotionsManager::getPromotionsManager()->isDisplayEnabled());
    EXPECT_TRUE(logged("FallingGifts::onExit - left before its end"));
}

}  // namespace

namespace {

// A kind of gift falls again after its last gift has gone: the game holds its kinds' pictures while it lasts,
// so the cache's bound does not let one go and a later gift of it decodes nothing in the frame it falls from.
TEST_F(FallingGiftsTest, AKindFallingAgainDecodesNoPicture) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->preloadImages(FallingGifts::pictures());
    textures->waitForAsyncLoads();
    advance();
    FallingGifts* game = openGame();
    ASSERT_NE(game, nullptr);
    const size_t limit = textures->getByteLimit();
    // Read after the preload has finished, so any later rise means a picture was decoded while the
    // game was running.
    const uint64_t before = textures->decodesInPlace();
    // The parachute is left out because its ten released gifts would keep the list from emptying
    // below.
    const int kinds[] = {0, 1, 2, 5};
    for (int kind : kinds) {
        b2Body* gift = game->createGiftBodyWithPosition(qx::Vec2(300.f + 100.f * kind, 300.f), kind);
        ASSERT_NE(gift, nullptr);
        // Called directly because touchAt accepts one touch a frame, and four gifts are touched
        // here without a frame between them.
        game->giftTouched(gift);
    }
    advanceSeconds(0.3);
    ASSERT_TRUE(game->getGifts().empty());
    // Every picture no node holds is let go at the frame's end.
    textures->setByteLimit(1);
    advance();
    for (int kind : kinds)
        ASSERT_NE(game->createGiftBodyWithPosition(qx::Vec2(300.f + 100.f * kind, 300.f), kind), nullptr);
    // The cache is a shared instance, so its former limit is put back for whatever uses it next.
    textures->setByteLimit(limit);
    EXPECT_EQ(textures->decodesInPlace(), before) << "the last: " << textures->lastDecodedInPlace();
}

}  // namespace
