// The crane blocks: the play button tapped ahead of the game; the score of 300 and each landing's
// trunc((300 - width) x 0.5), the bonus block's 50, the tenth block ending the game without its width score
// and the 300 floor; the crane's stops and speed; drops refused past 0.75 W; a landing counted whichever
// fixture Box2D reports as A (and Box2D's own order pinned); a block that misses the tower ending the game on
// the ground; ten blocks stacked by taps; the clock; and the view that the node camera scrolls while the
// head-up display stays.

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "FeaturePackage.h"
#include "base/Director.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/action/BlocksBonusWorldListener.h"
#include "bonus/action/VelloraBlocksBonus.h"
#include "bonus/action/VelloraBlocksCrane.h"
#include "bonus/common/BonusFactory.h"
#include "data/Array.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "renderer/Renderer.h"
#include "renderer/ScreenCapture.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"

namespace {

// The widths of the six block pictures of the package (data/manifest.json).
constexpr float kWidths[] = {200.f, 160.f, 120.f, 240.f, 100.f, 180.f};

class VelloraBlocksBonusTest : public bonustest::BonusGameTest<VelloraBlocksBonus> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        ASSERT_TRUE(package.install(VelloraBlocksBonus::kFeature, "Bonus_vellora_blocks"));
        W = qx::Director::getInstance()->getWinSize().width;
        RandomSource::setScriptedSequence({0u});
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        BonusGameTest::TearDown();
    }
    VelloraBlocksBonus* open() {
        auto* game = dynamic_cast<VelloraBlocksBonus*>(BonusFactory::GenerateBonus(13, scene));
        if (!game) return nullptr;
        adopt(game, 21);
        return game;
    }
    VelloraBlocksBonus* openAndStart() {
        VelloraBlocksBonus* game = open();
        if (!game) return nullptr;
        auto* menu = dynamic_cast<qx::Menu*>(game->getInfoScreen()->getChildByTag(VelloraBlocksBonus::kInfoMenuTag));
        auto* play =
            menu ? dynamic_cast<qx::MenuItem*>(menu->getChildByTag(VelloraBlocksBonus::kPlayButtonTag)) : nullptr;
        if (!play) return nullptr;
        play->activate();
        return game;
    }
    static b2Body* bodyOf(VelloraBlocksBonus* game, int id) {
        for (b2Body* body = game->getPhysics()->getWorld()->GetBodyList(); body; body = body->GetNext()) {
            const auto* block = BonusPhysics::userDataOf<TowerBlock>(body);
            if (block && block->id == id) return body;
        }
        return nullptr;
    }
    // Without a frame: the next block hung and dropped where the crane stands now (the middle), then its
    // landing on the first block reported.
    void dropAndLand(VelloraBlocksBonus* game) {
        game->spawnNewBlock();
        ASSERT_NE(game->getHangingBlock(), nullptr);
        game->getCrane()->setPositionX(W / 2);
        ASSERT_TRUE(game->ccTouchBegan(nullptr, nullptr));
        const int top = game->getTopBlock()->id;
        game->onBlockHitTower(bodyOf(game, 0), bodyOf(game, top));
    }
    // Frames until the crane is over the tower's top block with a block on it (false if that never comes).
    bool waitForCraneOverTower(VelloraBlocksBonus* game, double seconds = 10.0) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            advance();
            if (!game->getHangingBlock()) continue;
            const float x = game->getCrane()->getPositionX();
            if (x <= 0.75f * W && std::fabs(x - game->getTopBlock()->sprite->getPositionX()) < 16.f) return true;
        }
        return false;
    }

    bonustest::FeaturePackage package;
    float W = 0.f;
};

// A tap on the instructions' play button reaches it ahead of the game's own handler (the same priority,
// registered later), and starts the game once.
TEST_F(VelloraBlocksBonusTest, TappingPlayStartsTheGameOnce) {
    VelloraBlocksBonus* game = open();
    ASSERT_NE(game, nullptr);
    auto* menu = dynamic_cast<qx::Menu*>(game->getInfoScreen()->getChildByTag(VelloraBlocksBonus::kInfoMenuTag));
    ASSERT_NE(menu, nullptr);
    qx::Node* play = menu->getChildByTag(VelloraBlocksBonus::kPlayButtonTag);
    ASSERT_NE(play, nullptr);
    const qx::Vec2 at = play->getParent()->convertToWorldSpace(play->getPosition());
    EXPECT_EQ(game->getTopBlock(), nullptr);
    tap(at);
    ASSERT_NE(game->getTopBlock(), nullptr) << "the first block is placed";
    EXPECT_EQ(game->getScore(), 300);
    tap(at);
    EXPECT_EQ(game->getTowerCount(), 2) << "started once";
    advanceSeconds(1.0);
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:44");
}

TEST_F(VelloraBlocksBonusTest, FirstBlockScores300AndEachLandingItsWidthScore) {
    // Draw n hangs "Block_0(n+1)"; the sixth is the bonus block.
    const struct {
        std::vector<uint32_t> draws;
        std::vector<int> scores;  // after each landing
    } cases[] = {
        {{0}, {350, 400}},
        {{1, 2, 3}, {370, 460, 490}},
        {{4}, {400, 500}},
        // The bonus block: 60 for its width and 50 more.
        {{5}, {410, 520}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scores.front());
        RandomSource::setScriptedSequence(c.draws);
        VelloraBlocksBonus* game = openAndStart();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getScore(), 300);
        EXPECT_EQ(game->getScoreLabel()->getString(), "300");
        EXPECT_EQ(game->getTowerLabel()->getString(), "1");
        for (size_t i = 0; i < c.scores.size(); ++i) {
            dropAndLand(game);
            EXPECT_EQ(game->getScore(), c.scores[i]) << "landing " << i + 1;
            EXPECT_EQ(game->getScoreLabel()->getString(), std::to_string(c.scores[i]));
            EXPECT_EQ(game->getTowerLabel()->getString(), std::to_string(i + 2));
        }
        EXPECT_FLOAT_EQ(game->getCameraTargetY(), game->getStepHeight() * static_cast<float>(c.scores.size()));
        game->removeFromParentAndCleanup(true);
        opener.game = nullptr;
    }
}

TEST_F(VelloraBlocksBonusTest, TenthBlockEndsTheGameWithoutItsWidthScoreKeepingTheBonus50) {
    const struct {
        uint32_t lastDraw;
        int lastScoreAdded;  // by the tenth block
    } cases[] = {{0, 0}, {5, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastDraw);
        // Eight blocks of 100 (each +100), then the tenth.
        std::vector<uint32_t> draws(8, 4);
        draws.push_back(c.lastDraw);
        RandomSource::setScriptedSequence(draws);
        VelloraBlocksBonus* game = openAndStart();
        ASSERT_NE(game, nullptr);
        for (int i = 0; i < 8; ++i) dropAndLand(game);
        ASSERT_EQ(game->getScore(), 1100);
        ASSERT_FALSE(game->isGameOver());
        dropAndLand(game);
        EXPECT_TRUE(game->isGameOver());
        EXPECT_EQ(game->getTowerLabel()->getString(), "10");
        EXPECT_EQ(game->getScore(), 1100 + c.lastScoreAdded);
        advanceSeconds(VelloraBlocksBonus::kEndToClose - 0.1);
        EXPECT_TRUE(opener.scores.empty()) << "not before 4.5 s";
        advanceSeconds(0.2);
        ASSERT_EQ(opener.scores.size(), 1u);
        EXPECT_EQ(opener.scores.back(), 1100 + c.lastScoreAdded);
        opener.scores.clear();
    }
}

TEST_F(VelloraBlocksBonusTest, TenthBlockRaisesALowScoreTo300) {
    // Blocks wider than 300 lower the score (none of the package is): 100 less for each 500 wide one.
    VelloraBlocksBonus* game = openAndStart();
    ASSERT_NE(game, nullptr);
    for (int landing = 1; landing <= 9; ++landing) {
        game->spawnNewBlock();
        ASSERT_NE(game->getHangingBlock(), nullptr);
        game->getHangingBlock()->sprite->setContentSize(qx::Size(500.f, 60.f));
        game->getCrane()->setPositionX(W / 2);
        ASSERT_TRUE(game->ccTouchBegan(nullptr, nullptr));
        game->onBlockHitTower(bodyOf(game, game->getTopBlock()->id), bodyOf(game, 0));
        if (landing < 9) {
            EXPECT_EQ(game->getScore(), 300 - 100 * landing);
        }
    }
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(game->getScore(), 300);
    EXPECT_EQ(game->getScoreLabel()->getString(), "300");
    advanceSeconds(VelloraBlocksBonus::kEndToClose + 0.1);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_EQ(opener.scores.back(), 300);
}

TEST_F(VelloraBlocksBonusTest, CraneStopsWidenAndItSpeedsUpWithEveryBlock) {
    const struct {
        int k;
        int left;
        int right;
    } cases[] = {{0, 14, 16}, {1, 13, 17}, {5, 9, 21}, {10, 4, 26}, {11, 4, 26}, {14, 4, 26}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        VelloraBlocksCrane* crane = VelloraBlocksCrane::create();
        ASSERT_NE(crane, nullptr);
        for (int i = 0; i < c.k; ++i) crane->increaseCraneSpeed();
        EXPECT_EQ(crane->getLeftStop(), c.left);
        EXPECT_EQ(crane->getRightStop(), c.right);
        EXPECT_NEAR(crane->getTravelFactor(), std::pow(0.87, c.k), 1e-5);
    }
    // From the middle it heads for the right stop, then swings between the stops, its x only.
    VelloraBlocksCrane* crane = VelloraBlocksCrane::create();
    crane->setPosition(W / 2, 400.f);
    scene->addChild(crane);
    crane->startCraneMovement(false);
    float lowest = W;
    float highest = 0.f;
    for (int frame = 0; frame < 600; ++frame) {
        advance();
        lowest = std::min(lowest, crane->getPositionX());
        highest = std::max(highest, crane->getPositionX());
        ASSERT_EQ(crane->getPositionY(), 400.f);
    }
    EXPECT_NEAR(lowest, static_cast<int>(W * 14 / 30), 0.5f);
    EXPECT_NEAR(highest, static_cast<int>(W * 16 / 30), 0.5f);
}

TEST_F(VelloraBlocksBonusTest, DropRefusedPastThreeQuartersOfTheWidthWithoutABlockOrAfterTheEnd) {
    VelloraBlocksBonus* game = openAndStart();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->ccTouchBegan(nullptr, nullptr)) << "no block hangs";
    game->spawnNewBlock();
    ASSERT_NE(game->getHangingBlock(), nullptr);
    const TowerBlock* hanging = game->getHangingBlock();
    game->spawnNewBlock();
    EXPECT_EQ(game->getHangingBlock(), hanging) << "one block hangs at a time";
    const struct {
        float x;
        bool drops;
    } cases[] = {{0.75f * W + 1.f, false}, {W, false}, {0.75f * W, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        game->getCrane()->setPositionX(c.x);
        EXPECT_EQ(game->ccTouchBegan(nullptr, nullptr), c.drops);
    }
    EXPECT_EQ(game->getDroppedBlocks()->count(), 1u);
    EXPECT_EQ(game->getHangingBlock(), nullptr);
    game->spawnNewBlock();
    EXPECT_EQ(game->getHangingBlock(), nullptr) << "not before the dropped block has landed";
}

// Box2D names the fixture with the lower broad-phase proxy as A, and proxies are reused as bodies come and go:
// a newer body can be A.
TEST_F(VelloraBlocksBonusTest, Box2DDoesNotFixWhichFixtureOfAContactIsA) {
    struct Recorder : b2ContactListener {
        std::vector<std::pair<b2Body*, b2Body*>> begun;
        void BeginContact(b2Contact* contact) override {
            begun.emplace_back(contact->GetFixtureA()->GetBody(), contact->GetFixtureB()->GetBody());
        }
    } recorder;
    b2World world(b2Vec2(0.f, -9.89f));
    world.SetContactListener(&recorder);
    auto box = [&](float y) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(0.f, y);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(1.f, 0.5f);
        body->CreateFixture(&shape, 1.f);
        return body;
    };
    b2Body* gone = box(20.f);
    b2Body* older = box(0.f);
    world.DestroyBody(gone);
    b2Body* newer = box(0.9f);
    world.Step(1.f / 60.f, 8, 3);
    ASSERT_EQ(recorder.begun.size(), 1u);
    EXPECT_EQ(recorder.begun[0].first, newer);
    EXPECT_EQ(recorder.begun[0].second, older);
}

TEST_F(VelloraBlocksBonusTest, LandingCountsOnceWhicheverFixtureIsA) {
    for (bool topIsA : {false, true}) {
        SCOPED_TRACE(topIsA);
        VelloraBlocksBonus* game = openAndStart();
        ASSERT_NE(game, nullptr);
        game->spawnNewBlock();
        game->getCrane()->setPositionX(W / 2);
        ASSERT_TRUE(game->ccTouchBegan(nullptr, nullptr));
        b2Body* top = bodyOf(game, game->getTopBlock()->id);
        b2Body* first = bodyOf(game, 0);
        for (int again = 0; again < 2; ++again) {
            if (topIsA) {
                game->onBlockHitTower(top, first);
            } else {
                game->onBlockHitTower(first, top);
            }
        }
        EXPECT_EQ(game->getLandedBlockId(), game->getTopBlock()->id);
        EXPECT_EQ(game->getScore(), 350) << "counted once";
        EXPECT_EQ(game->getTowerCount(), 3);
        EXPECT_FALSE(game->getCrane()->isMoving()) << "sent off the screen for the next block";
        game->removeFromParentAndCleanup(true);
        opener.game = nullptr;
    }
}

TEST_F(VelloraBlocksBonusTest, BlocksStackUnderPhysicsAndTheCameraScrollsTheGameNotTheDisplay) {
    VelloraBlocksBonus* game = openAndStart();
    ASSERT_NE(game, nullptr);
    for (int landing = 1; landing <= 2; ++landing) {
        SCOPED_TRACE(landing);
        ASSERT_TRUE(waitForCraneOverTower(game));
        tap(qx::Vec2(W / 2, 300.f));
        ASSERT_EQ(game->getHangingBlock(), nullptr);
        const int dropped = game->getTopBlock()->id;
        for (int frame = 0; frame < 180 && game->getLandedBlockId() != dropped; ++frame) advance();
        EXPECT_EQ(game->getLandedBlockId(), dropped);
        EXPECT_EQ(game->getScore(), 300 + 50 * landing);
        EXPECT_FALSE(game->isGameOver());
    }
    const float climb = 2.f * game->getStepHeight();
    advanceSeconds(2.0);
    ASSERT_FLOAT_EQ(game->getCameraEye().y, climb);
    ASSERT_EQ(game->getHud()->getParent(), scene);

    qx::Renderer* renderer = qx::Renderer::getInstance();
    renderer->setRecording(true);
    ASSERT_NE(qx::ScreenCapture::captureRunningScene(), nullptr);
    bool sawBlock = false;
    bool sawScoreBar = false;
    for (const auto& call : renderer->getDrawCalls()) {
        if (call.name.find("/scorebar-hd.png") != std::string::npos) {
            sawScoreBar = true;
            EXPECT_NEAR(call.corners[0].y, 0.85f * 640.f, 0.01f) << "the display stays";
        }
        if (call.name.find("/Block_01-hd.png") != std::string::npos && !sawBlock) {
            sawBlock = true;
            // The first block rests on the ground (top at 0.11 H): drawn lower by the climb.
            EXPECT_NEAR(call.corners[0].y, 0.11f * 640.f - climb, 1.f);
        }
    }
    renderer->setRecording(false);
    EXPECT_TRUE(sawBlock);
    EXPECT_TRUE(sawScoreBar);
}

// As a player plays it: the play button, then a tap whenever the crane carries a block over the tower.
TEST_F(VelloraBlocksBonusTest, TenBlocksStackedByTapsEndTheGameBeforeTheClock) {
    // On the narrower window the crane's trips are short enough for ten blocks in 45 s.
    setFrame(960.f, 640.f);
    scene = runScene();
    W = qx::Director::getInstance()->getWinSize().width;
    VelloraBlocksBonus* game = openAndStart();
    ASSERT_NE(game, nullptr);
    int landings = 0;
    while (!game->isGameOver() && landings < 9) {
        ASSERT_TRUE(waitForCraneOverTower(game)) << "after " << landings << " landings";
        tap(qx::Vec2(W / 2, 300.f));
        const int dropped = game->getTopBlock()->id;
        for (int frame = 0; frame < 240 && game->getLandedBlockId() != dropped && !game->isGameOver(); ++frame)
            advance();
        ASSERT_EQ(game->getLandedBlockId(), dropped)
            << "landing " << landings + 1 << ", " << game->getTimeLeft() << " s left";
        ++landings;
    }
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(landings, 9);
    EXPECT_EQ(game->getTowerLabel()->getString(), "10");
    EXPECT_GT(game->getTimeLeft(), 0);
    // Block_01 each time: 300 and eight times 50; the tenth adds nothing.
    EXPECT_EQ(game->getScore(), 700);
    advanceSeconds(VelloraBlocksBonus::kEndToClose + 0.1);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_EQ(opener.scores.back(), 700);
}

TEST_F(VelloraBlocksBonusTest, BlockMissingTheTowerEndsTheGameOnTheGround) {
    VelloraBlocksBonus* game = openAndStart();
    ASSERT_NE(game, nullptr);
    // The first chance, as the crane comes back from the right: far to the right of the tower.
    bool dropped = false;
    for (int frame = 0; frame < 600 && !dropped; ++frame) {
        advance();
        if (game->getHangingBlock() && game->getCrane()->getPositionX() <= 0.75f * W) {
            tap(qx::Vec2(W / 2, 300.f));
            dropped = true;
        }
    }
    ASSERT_TRUE(dropped);
    ASSERT_EQ(game->getHangingBlock(), nullptr);
    const int missed = game->getTopBlock()->id;
    advanceSeconds(3.0);
    EXPECT_NE(game->getLandedBlockId(), missed) << "it touched no block";
    EXPECT_TRUE(game->isGameOver()) << "over once it lies on the ground, not at the clock";
    EXPECT_GT(game->getTimeLeft(), 30);
    advanceSeconds(VelloraBlocksBonus::kEndToClose);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_EQ(opener.scores.back(), 300);
}

TEST_F(VelloraBlocksBonusTest, ClockCountsDownFlashesAtFiveAndEndsAtZero) {
    VelloraBlocksBonus* game = openAndStart();
    ASSERT_NE(game, nullptr);
    // Nothing falls: the clock decides.
    game->getPhysics()->getWorld()->SetGravity(b2Vec2(0.f, 0.f));
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:45");
    const struct {
        double at;
        const char* shown;
    } cases[] = {{1.0, "00:44"}, {35.0, "00:10"}, {36.0, "00:09"}, {40.0, "00:05"}, {45.0, "00:00"}};
    double now = 0.0;
    for (const auto& c : cases) {
        advanceSeconds(c.at - now + 0.01);
        now = c.at + 0.01;
        EXPECT_EQ(game->getTimeLabel()->getString(), c.shown) << c.at;
        if (c.at == 40.0) {
            advanceSeconds(0.1);
            now += 0.1;
            EXPECT_EQ(game->getTimeLabel()->getColor(), qx::Color3B(255, 0, 0));
        }
    }
    EXPECT_TRUE(game->isGameOver());
    EXPECT_TRUE(opener.scores.empty());
    advanceSeconds(VelloraBlocksBonus::kEndToClose);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_EQ(opener.scores.back(), 300);
}

TEST_F(VelloraBlocksBonusTest, DisplayLeavesWithTheGameAndNothingCallsItLater) {
    VelloraBlocksBonus* game = openAndStart();
    ASSERT_NE(game, nullptr);
    qx::RefPtr<qx::Node> hud(game->getHud());
    ASSERT_EQ(hud->getParent(), scene);
    game->removeFromParentAndCleanup(true);
    opener.game = nullptr;
    EXPECT_EQ(hud->getParent(), nullptr);
    advanceSeconds(50.0);
    EXPECT_TRUE(opener.scores.empty());
}

}  // namespace
