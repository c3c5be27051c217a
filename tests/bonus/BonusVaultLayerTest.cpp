// The vault: the coin kinds by their draw, a coin caught when it leaves the box (each kind its value and
// sound, the bag 25), one resting on the box caught only once the box slides away, a catch counted once,
// the box that follows the finger only after the start, and the clock of 61 ticks with its coins, its
// labels, its freeze and a total of 0 when nothing is caught.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/common/BonusVaultLayer.h"
#include "bonus/common/VelloraContactListener.h"
#include "data/Values.h"
#include "labels/LabelTTF.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"

namespace {

class BonusVaultLayerTest : public bonustest::BonusGameTest<BonusVaultLayer> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        RandomSource::setScriptedSequence({0u});
    }
    BonusVaultLayer* open() { return adopt(BonusVaultLayer::create(), 21); }
    // A coin of that kind made that high above the middle of the box's top, with its start speed.
    b2Body* dropOnBox(BonusVaultLayer* game, int kind, float height) {
        const qx::Vec2 top = game->getBoxBottom()->getPosition();
        game->createCoinBodyWithPosition(qx::Vec2(top.x, top.y + 38.4f + height), kind);
        // Box2D lists the newest body first.
        return game->getPhysics()->getWorld()->GetBodyList();
    }
};

TEST_F(BonusVaultLayerTest, CoinKindFollowsItsDraw) {
    const struct {
        int draw;
        int kind;
    } cases[] = {{0, 4}, {2, 4}, {3, 3}, {6, 3}, {7, 2}, {13, 2}, {14, 1}, {40, 1}, {41, 0}, {99, 0}};
    for (const auto& c : cases) EXPECT_EQ(BonusVaultLayer::kindForDraw(c.draw), c.kind) << c.draw;
    const int values[] = {1, 2, 5, 10, 25};
    ASSERT_EQ(BonusVaultLayer::coinTable().size(), 5u);
    for (size_t kind = 0; kind < 5; ++kind) EXPECT_EQ(BonusVaultLayer::coinTable()[kind].value, values[kind]);
    EXPECT_EQ(BonusVaultLayer::coinTable()[4].speedFactor, -12.f);
    EXPECT_FALSE(BonusVaultLayer::coinTable()[4].spins);
}

TEST_F(BonusVaultLayerTest, CoinBouncingOffTheBoxIsCaughtForItsValueAndSound) {
    const char* coinSound = "Sound/BonusVault/vault_coin.mp3";
    const char* sackSound = "Sound/BonusVault/vault_coin_sack.mp3";
    const struct {
        int kind;
        int value;
        const char* sound;
    } cases[] = {{0, 1, coinSound}, {1, 2, coinSound}, {2, 5, coinSound}, {3, 10, coinSound}, {4, 25, sackSound}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        BonusVaultLayer* game = open();
        ASSERT_NE(game, nullptr);
        const size_t soundsBefore = effectsPlayedAt(c.sound);
        // Falling from 3 m: it bounces off the top and so leaves the box.
        dropOnBox(game, c.kind, 96.f);
        ASSERT_EQ(game->getCoinCount(), 1);
        advanceSeconds(1.0);
        EXPECT_EQ(game->getBoxValue(), c.value);
        EXPECT_EQ(game->getCoinCount(), 0);
        EXPECT_EQ(effectsPlayedAt(c.sound), soundsBefore + 1);
        EXPECT_EQ(game->getScoreLabel()->getString(), std::to_string(c.value));
        game->removeFromParentAndCleanup(true);
        opener.game = nullptr;
    }
}

TEST_F(BonusVaultLayerTest, CoinRestingOnTheBoxIsCaughtOnlyWhenTheBoxSlidesAway) {
    BonusVaultLayer* game = open();
    ASSERT_NE(game, nullptr);
    // The rain falls at x = 113 + 600, clear of the box wherever it goes here.
    RandomSource::setScriptedSequence({600u});
    game->getStartItem()->activate();
    // Laid on it: without its start speed, so it does not bounce.
    dropOnBox(game, 0, 20.f + 0.5f)->SetLinearVelocity(b2Vec2(0.f, 0.f));
    advanceSeconds(2.0);
    EXPECT_EQ(game->getBoxValue(), 0);
    const qx::Vec2 at = game->getBoxBottom()->getPosition();
    touchBegan(qx::Vec2(at.x, 50.f));
    touchMoved(qx::Vec2(at.x + 300.f, 50.f));
    advance();
    touchEnded(qx::Vec2(at.x + 300.f, 50.f));
    advance();
    EXPECT_EQ(game->getBoxValue(), 1);
}

// Box2D reports the end of a caught coin's contact again when the coin touched the box once more within its
// step and is then destroyed.
TEST_F(BonusVaultLayerTest, CaughtCoinCountsOnce) {
    BonusVaultLayer* game = open();
    ASSERT_NE(game, nullptr);
    dropOnBox(game, 4, 0.f);
    advance();
    b2Contact* contact = game->getPhysics()->getWorld()->GetContactList();
    ASSERT_NE(contact, nullptr);
    ASSERT_TRUE(contact->IsTouching());
    game->getContactListener()->EndContact(contact);
    game->getContactListener()->EndContact(contact);
    EXPECT_EQ(game->getBoxValue(), 25);
}

TEST_F(BonusVaultLayerTest, BoxFollowsTheFingerOnlyOnceStarted) {
    BonusVaultLayer* game = open();
    ASSERT_NE(game, nullptr);
    const float startX = game->getBoxBottom()->getPositionX();
    tap(qx::Vec2(900.f, 60.f));
    EXPECT_EQ(game->getBoxBottom()->getPositionX(), startX);
    game->getStartItem()->activate();
    touchBegan(qx::Vec2(900.f, 60.f));
    touchMoved(qx::Vec2(700.f, 200.f));
    EXPECT_EQ(game->getBoxBottom()->getPositionX(), 700.f);
    EXPECT_EQ(game->getBoxTop()->getPositionX(), 700.f);
    EXPECT_EQ(game->getBoxBottom()->getPositionY(), qx::Director::getInstance()->getWinSize().height / 10);
    EXPECT_FLOAT_EQ(BonusPhysics::toPoints(game->getBox()->GetPosition()).x, 700.f);
    touchEnded(qx::Vec2(700.f, 200.f));
}

TEST_F(BonusVaultLayerTest, ClockRunsSixtyOneTicksThenFreezesAndHandsBackTheTotal) {
    BonusVaultLayer* game = open();
    ASSERT_NE(game, nullptr);
    game->getStartItem()->activate();
    // Every draw 0: one coin bag a tick, all at the left edge; the box waits at the right, so none is caught.
    touchBegan(qx::Vec2(1000.f, 60.f));
    touchEnded(qx::Vec2(1000.f, 60.f));
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:30");
    advanceSeconds(0.45);
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:30");
    advanceSeconds(0.1);
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:29");
    EXPECT_EQ(game->getCoinCount(), 1);
    advanceSeconds(29.5);
    EXPECT_EQ(game->getCoinCount(), 60);
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:00");
    advanceSeconds(0.5);
    EXPECT_EQ(game->getTimeLeft(), -1);
    EXPECT_EQ(game->getCoinCount(), 60);
    // Frozen: the world no longer steps, the box no longer moves.
    b2Body* coin = game->getPhysics()->getWorld()->GetBodyList();
    const b2Vec2 frozen = coin->GetPosition();
    touchBegan(qx::Vec2(300.f, 60.f));
    touchEnded(qx::Vec2(300.f, 60.f));
    advanceSeconds(1.9);
    EXPECT_EQ(coin->GetPosition(), frozen);
    EXPECT_EQ(game->getBoxBottom()->getPositionX(), 1000.f);
    EXPECT_TRUE(opener.scores.empty());
    advanceSeconds(0.2);
    EXPECT_EQ(opener.scores, std::vector<double>{0});
}

}  // namespace
