// The dragon hunt on the "dragon" machine's files: the intro's go button, the weighted reward draw (a gold
// coin 15 times in 28), one arrow at a time (touches during the crossbow's turn and the arrow's flight
// declined), the 55-degree aim, the dragon 1.2 times faster per hit and its 1-in-5 reset and turn, and the
// 30-second clock with the chest sequence that hands the score back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "base/Director.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/arcade/Arrow.h"
#include "bonus/arcade/Crossbow.h"
#include "bonus/arcade/Dragon.h"
#include "bonus/arcade/DragonHunt.h"
#include "bonus/arcade/DragonReward.h"
#include "bonus/arcade/InstructionsLayer.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystem.h"
#include "platform/AudioEngine.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the hunt: each test opens a game over a fresh copy of the machine's pictures, drives
// it with simulated touches and timed frames, and scripts the random draws so that every expected
// number is exact.
class DragonHuntTest : public bonustest::BonusGameTest<DragonHunt> {
protected:
    void SetUp() override {
        // The base is set up first, and the pictures must be in place before a test calls open():
        // the game looks for them while it is being opened, as the last test shows by deleting
        // them beforehand. Without overwrite_existing the copy would throw on a file that is
        // already there.
        BonusGameTest::SetUp();
        g_sCurrentTheme = "dragon";
        const fs::path folder = Tools::getAssetsPathByStage("dragon");
        fs::create_directories(folder);
        fs::copy(qxtest::sourceDir() + "/data/Images/Big/Stage/Dragon", folder,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        window = qx::Director::getInstance()->getWinSize();
    }
    void TearDown() override {
        // The script belongs to RandomSource and not to the game, so it would carry over into the
        // next test if it were left set.
        RandomSource::clearScriptedSequence();
        BonusGameTest::TearDown();
    }

    // A node's position is in its parent's space, so the parent converts it. The node must
    // therefore have a parent.
    static qx::Vec2 worldOf(qx::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    // Goes through the real go button instead of setting the state. Returns null when the game or
    // its intro is absent, or when the tap did not start the hunt, so callers assert on the result
    // before using it.
    DragonHunt* openAndGo() {
        DragonHunt* game = open();
        if (!game || !game->getInstructionsLayer()) return nullptr;
        tap(worldOf(game->getInstructionsLayer()->getGoItem()));
        return game->getState() == DragonHunt::STATE_PLAYING ? game : nullptr;
    }
    // The dragon held still at a point (its flight stopped), or far off the screen where no arrow goes.
    static void holdDragonAt(DragonHunt* game, const qx::Vec2& at) {
        // The flight action has to stop first, or it would move the dragon off the point again on
        // the next frame.
        game->getDragon()->stopActionByTag(Dragon::kFlightActionTag);
        game->getDragon()->setPosition(at);
    }
    // An arrow's target lies max(width, height) from the crossbow, so ten windows to the left and
    // ten up is well out of its reach.
    void holdDragonAway(DragonHunt* game) { holdDragonAt(game, qx::Vec2(-10.f * window.width, 10.f * window.height)); }
    // A touch down (and up a frame later) at a point of the screen.
    void shootAt(const qx::Vec2& point) {
        touchBegan(point);
        advance();
        touchEnded(point);
    }
    // Counts launches by their sound in the audio record. The count adds up over a test, so a
    // declined touch shows as an unchanged total.
    size_t shots() const {
        const auto& audio = audioRecord();
        return static_cast<size_t>(std::count_if(audio.begin(), audio.end(), [](const qx::AudioEvent& e) {
            return e.kind == qx::AudioEventKind::PLAY_EFFECT && e.path.find("arrow-fly.mp3") != std::string::npos;
        }));
    }
    // Rewards are direct children of the game and leave it when they land, so an empty result
    // means that none is still flying.
    static std::vector<DragonReward*> rewardsOf(DragonHunt* game) {
        std::vector<DragonReward*> found;
        for (qx::Node* child : game->getChildren())
            if (auto* reward = dynamic_cast<DragonReward*>(child)) found.push_back(reward);
        return found;
    }

    qx::Size window;
};

TEST_F(DragonHuntTest, TheMachineOpensItAndTheGoButtonStartsTheHunt) {
    // A fatal assertion inside a helper only returns from that helper; the macro makes it end this
    // test too.
    ASSERT_NO_FATAL_FAILURE(expectFactoryMakesItWithItsOwnPlay(20));

    DragonHunt* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(logged("missing picture")) << "the machine's package has every picture";
    EXPECT_FALSE(logged("DragonHunt::label")) << "both fonts are there";
    ASSERT_NE(game->getDragon()->getFireEffect(), nullptr);
    EXPECT_FALSE(game->getDragon()->getFireEffect()->isActive()) << "no fire until a hit";
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:30");
    EXPECT_EQ(game->getScoreLabel()->getString(), "0");
    ASSERT_NE(game->getInstructionsLayer(), nullptr);
    const auto& audio = audioRecord();
    EXPECT_TRUE(std::any_of(audio.begin(), audio.end(), [](const qx::AudioEvent& e) {
        return e.kind == qx::AudioEventKind::PLAY_MUSIC && e.loop &&
               e.path.find("dynamic-action-battle.mp3") != std::string::npos;
    }));
    // The dragon already flies; a touch before go shoots nothing and the clock waits.
    const qx::Vec2 dragonAt = game->getDragon()->getPosition();
    shootAt(qx::Vec2(0.5f * window.width, 0.9f * window.height));
    advanceSeconds(1.0);
    EXPECT_NE(game->getDragon()->getPosition(), dragonAt);
    EXPECT_EQ(shots(), 0u);
    // Exact equality, since not one frame's time may be taken off the clock before the go button.
    EXPECT_EQ(game->getTimeLeft(), DragonHunt::kGameTime);

    // The go item has to be fetched before the tap: the layer is gone once the hunt starts, and
    // its getter then returns null.
    tap(worldOf(game->getInstructionsLayer()->getGoItem()));
    EXPECT_EQ(game->getState(), DragonHunt::STATE_PLAYING);
    EXPECT_EQ(game->getInstructionsLayer(), nullptr);
    ASSERT_NE(game->getArrow(), nullptr);
    EXPECT_EQ(game->getCrossbow()->getCurrentSprite(), game->getCrossbow()->getLoadedSprite());
    EXPECT_EQ(game->getArrow()->getPosition(), game->getCrossbow()->getPosition());
}

TEST_F(DragonHuntTest, ARewardIsDrawnOutOf28AGoldCoin15TimesAndFliesToTheScore) {
    DragonHunt* game = openAndGo();
    ASSERT_NE(game, nullptr);
    holdDragonAway(game);
    struct Case {
        uint32_t draw;
        int type;
        int value;
    };
    // The draw is taken modulo 28 and falls into consecutive bands: 0-2, 3-5, 6-8 and 9-11 give
    // types 0 to 3, 12-26 the gold coin and 27 type 5. The last case wraps: 55 % 28 = 27, again
    // worth 50.
    for (const Case& c : {Case{0, 0, 5}, Case{2, 0, 5}, Case{3, 1, 10}, Case{8, 2, 15}, Case{11, 3, 20}, Case{12, 4, 1},
                          Case{26, 4, 1}, Case{27, 5, 50}, Case{28 + 27, 5, 50}}) {
        SCOPED_TRACE(c.draw);
        RandomSource::setScriptedSequence({c.draw});
        game->dropItem(qx::Vec2(0.5f * window.width, 0.6f * window.height));
        std::vector<DragonReward*> rewards = rewardsOf(game);
        // Exactly one, which also shows that the reward of the case before has left the game.
        ASSERT_EQ(rewards.size(), 1u);
        EXPECT_EQ(rewards.front()->getType(), c.type);
        EXPECT_EQ(rewards.front()->getValue(), c.value);
        const int before = game->getScore();
        // The flight lasts about 1.5 s, so the score is read on both sides of the landing, at 1.4
        // s and at 1.6 s.
        advanceSeconds(1.4);
        EXPECT_EQ(game->getScore(), before) << "it scores when it lands";
        advanceSeconds(0.2);
        EXPECT_EQ(game->getScore(), before + c.value);
        EXPECT_EQ(game->getScoreLabel()->getString(), std::to_string(before + c.value));
        EXPECT_TRUE(rewardsOf(game).empty());
    }
    // Every draw below 28 once: the types come 3, 3, 3, 3, 15 and 1 times.
    std::vector<int> times(DragonHunt::kRewardTypes, 0);
    for (uint32_t r = 0; r < 28; ++r) {
        // No frame runs between these drops, so all 28 rewards are still children of the game when
        // they are counted. The loop above left none behind to spoil the count.
        RandomSource::setScriptedSequence({r});
        game->dropItem(qx::Vec2::ZERO);
    }
    for (DragonReward* reward : rewardsOf(game)) ++times[static_cast<size_t>(reward->getType())];
    EXPECT_EQ(times, (std::vector<int>{3, 3, 3, 3, 15, 1}));
}

TEST_F(DragonHuntTest, OneArrowAtATimeTouchesDuringTheTurnAndTheFlightAreDeclined) {
    DragonHunt* game = openAndGo();
    ASSERT_NE(game, nullptr);
    holdDragonAway(game);
    const qx::Vec2 up(0.5f * window.width, window.height);
    shootAt(up);
    EXPECT_EQ(shots(), 1u);
    EXPECT_FALSE(game->isCrossbowIdle());
    EXPECT_TRUE(game->isArrowInFlight());
    // Kept only to tell one arrow from the next: it is compared with getArrow() and never read
    // through, as the arrow may be gone by then.
    Arrow* shot = game->getArrow();
    shootAt(qx::Vec2(0.f, 0.5f * window.height));
    EXPECT_EQ(shots(), 1u) << "declined during the 0.1 s turn";
    // Past the 0.1 s turn but still within the flight. The crossbow is idle again, so the next
    // touch can only be declined because of the arrow.
    advanceSeconds(0.15);
    EXPECT_TRUE(game->isCrossbowIdle());
    EXPECT_EQ(game->getCrossbow()->getCurrentSprite(), game->getCrossbow()->getUnloadedSprite());
    shootAt(qx::Vec2(0.f, 0.5f * window.height));
    EXPECT_EQ(shots(), 1u) << "declined while the arrow flies";
    EXPECT_EQ(game->getArrow(), shot);
    advanceSeconds(0.5);
    EXPECT_TRUE(game->isArrowReady());
    EXPECT_NE(game->getArrow(), shot) << "the next arrow is on the crossbow";
    EXPECT_EQ(game->getCrossbow()->getCurrentSprite(), game->getCrossbow()->getLoadedSprite());
    shootAt(up);
    EXPECT_EQ(shots(), 2u);
}

TEST_F(DragonHuntTest, TheAimIsTheTouchAtMost55DegreesFromStraightUp) {
    DragonHunt* game = openAndGo();
    ASSERT_NE(game, nullptr);
    holdDragonAway(game);
    const qx::Vec2 bow = game->getCrossbow()->getPosition();
    const float reach = std::max(window.width, window.height);
    struct Case {
        qx::Vec2 offset;
        float angle;
    };
    // Angles are measured from straight up, positive to the right. An offset of (200, 200) gives
    // 45 degrees; (300, 0) would be 90 and is held to 55. Touches below the crossbow keep their
    // side: (-300, -20) ends at -55 and (10, -60) at 55.
    for (const Case& c : {Case{{0.f, 300.f}, 0.f}, Case{{200.f, 200.f}, 45.f}, Case{{-200.f, 200.f}, -45.f},
                          Case{{300.f, 0.f}, 55.f}, Case{{-300.f, -20.f}, -55.f}, Case{{10.f, -60.f}, 55.f}}) {
        SCOPED_TRACE(c.angle);
        shootAt(bow + c.offset);
        // The angle and the target are set by the touch itself, while the rotation only gets there
        // at the end of the turn, so it is checked after 0.12 s.
        EXPECT_NEAR(game->getCrossbow()->getAngle(), c.angle, 0.01f);
        const float radians = c.angle * 3.1415926f / 180.f;
        const qx::Vec2 target = game->getCrossbow()->getTarget();
        // The target is always `reach` away, however near the touch was. At 45 degrees with a
        // reach of 1000 it lies about 707 to the right and 707 up.
        EXPECT_NEAR(target.x, bow.x + std::sin(radians) * reach, 0.1f);
        EXPECT_NEAR(target.y, bow.y + std::cos(radians) * reach, 0.1f);
        advanceSeconds(0.12);
        EXPECT_NEAR(game->getCrossbow()->getRotation(), c.angle, 0.01f);
        EXPECT_NEAR(game->getArrow()->getRotation(), c.angle, 0.01f) << "the arrow turns with it";
        advanceSeconds(0.5);
        // If the next arrow were not ready, the next case's touch would be declined and its checks
        // would read this case's angle.
        ASSERT_TRUE(game->isArrowReady());
    }
}

TEST_F(DragonHuntTest, EachHitSpeedsTheDragonUpByAFifthUntilTheOneInFiveReset) {
    struct Hit {
        float across;   // the dragon's x in window widths
        uint32_t draw;  // every draw of the hit (height, one in five, reward)
        float speed;    // in base speeds, after the hit
        bool turns;
    };
    struct Case {
        const char* name;
        std::vector<Hit> hits;
    };
    // A draw divisible by five resets the speed, so 0 and 5 do and 1 does not; three hits without
    // a reset give 1.2 * 1.2 * 1.2 = 1.728. A reset turns the dragon only strictly between 0.35
    // and 0.65 of the width, which is why hits exactly on those two bounds keep its direction.
    const Case cases[] = {
        {"three hits", {{0.2f, 1, 1.2f, false}, {0.2f, 1, 1.44f, false}, {0.8f, 1, 1.728f, false}}},
        {"a reset at the side", {{0.2f, 1, 1.2f, false}, {0.2f, 5, 1.f, false}, {0.2f, 1, 1.2f, false}}},
        {"a reset in the middle turns", {{0.5f, 1, 1.2f, false}, {0.5f, 0, 1.f, true}}},
        {"the middle is open", {{0.35f, 0, 1.f, false}, {0.65f, 0, 1.f, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragonHunt* game = openAndGo();
        ASSERT_NE(game, nullptr);
        Dragon* dragon = game->getDragon();
        const float base = dragon->getBaseSpeed();
        EXPECT_FLOAT_EQ(base, window.width / 3.f);
        int score = 0;
        for (const Hit& h : c.hits) {
            const qx::Vec2 at(h.across * window.width, 0.7f * window.height);
            holdDragonAt(game, at);
            // Read before the shot, because the hit itself may flip it.
            const int way = dragon->getDirection();
            RandomSource::setScriptedSequence({h.draw});
            const qx::Vec2 bow = game->getCrossbow()->getPosition();
            shootAt(qx::Vec2(at.x, bow.y + (at.y - bow.y)));
            // Stops on the frame the arrow's flight ends, so the checks see the dragon just after
            // the hit. The limit of 60 frames keeps a stuck arrow from hanging the test.
            for (int frame = 0; frame < 60 && game->isArrowInFlight(); ++frame) advance();
            ASSERT_FALSE(game->isArrowInFlight()) << "hit";
            EXPECT_NEAR(dragon->getSpeed(), h.speed * base, 0.01f * base);
            EXPECT_EQ(dragon->getDirection() != way, h.turns);
            // The new height is the draw in points above the middle of the window: a draw of 5
            // puts the goal 5 points over it.
            EXPECT_NEAR(dragon->getGoal().y, 0.5f * window.height + static_cast<float>(h.draw), 0.01f)
                << "a new height";
            EXPECT_TRUE(game->isArrowReady()) << "the next arrow at once";
            EXPECT_TRUE(dragon->getFireEffect()->isActive()) << "it breathes fire";
            // Enough for the draws in the table: 0 and 1 fall in the first band and pay 5, while 5
            // falls in the second and pays 10. The reset at the side thus totals 5 + 10 + 5 = 20.
            score += h.draw % 28 < 3 ? 5 : 10;
        }
        // The hits come before the dragon's next turn at an edge, which would set its speed back.
        advanceSeconds(1.6);
        EXPECT_EQ(game->getScore(), score) << "each hit's reward landed";
        // The picture faces left at scale 1 and is mirrored to -1 for flying right, so a swell
        // that ended on the wrong sign would show the dragon flying backwards.
        EXPECT_FLOAT_EQ(dragon->getScaleX(), dragon->getDirection() == DRAGON_HEADING_LEFT ? 1.f : -1.f)
            << "its swell ends facing the way it flies";
        // The next case opens its own game, so that speed and score start afresh.
        opener.removeGame();
    }
}

TEST_F(DragonHuntTest, TheClockRuns30SecondsThenTheChestOpensAndTheScoreGoesBack) {
    DragonHunt* game = openAndGo();
    ASSERT_NE(game, nullptr);
    holdDragonAway(game);
    advanceSeconds(29.05);
    // Less than a second is left here, and the label still shows one; it reads zero only when the
    // hunt is over.
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:01");
    EXPECT_EQ(game->getState(), DragonHunt::STATE_PLAYING);
    advanceSeconds(1.0);
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:00");
    EXPECT_EQ(game->getState(), DragonHunt::STATE_OVER);
    EXPECT_FALSE(game->getTimeLabel()->isVisible());
    ASSERT_NE(game->getClosedChest(), nullptr);
    shootAt(qx::Vec2(0.5f * window.width, window.height));
    EXPECT_EQ(shots(), 0u) << "declined once the hunt is over";

    advanceSeconds(3.1);
    EXPECT_FALSE(game->getClosedChest()->isVisible());
    EXPECT_TRUE(game->getOpenChest()->isVisible());
    advanceSeconds(3.7);
    // About 6.9 s have passed since the clock ran out; the 0.3 s below takes it past 7.
    EXPECT_TRUE(opener.scores.empty()) << "about 7 s after the clock";
    const qx::Size board = game->getScoreBoard()->getContentSize();
    // The board rests half its width left of the centre and one full height above it. A 400 by 200
    // board in a 1000 by 600 window would sit at (300, 500).
    EXPECT_NEAR(game->getScoreBoard()->getPositionX(), 0.5f * window.width - 0.5f * board.width, 0.01f);
    EXPECT_NEAR(game->getScoreBoard()->getPositionY(), 0.5f * window.height + board.height, 0.01f);
    advanceSeconds(0.3);
    // Comparing the whole vector also proves that the score is handed over exactly once.
    EXPECT_EQ(opener.scores, std::vector<double>({0.0})) << "no hit, no win";
    const auto& audio = audioRecord();
    EXPECT_TRUE(std::any_of(audio.begin(), audio.end(),
                            [](const qx::AudioEvent& e) { return e.kind == qx::AudioEventKind::PAUSE_MUSIC; }));
}

// A machine whose package has not come: the pictures stand in at their art's size, the hunt still starts,
// shoots, hits and hands its score back.
TEST_F(DragonHuntTest, WithoutTheMachinesPicturesTheHuntStillPlaysToItsWin) {
    // Undoes the copy made in SetUp while the theme stays "dragon", so the game looks in a folder
    // that no longer exists.
    fs::remove_all(Tools::getAssetsPathByStage("dragon"));
    DragonHunt* game = openAndGo();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(logged("missing picture"));
    const qx::Vec2 at(0.2f * window.width, 0.7f * window.height);
    holdDragonAt(game, at);
    // 27 is the one draw in 28 that pays 50, and as it is not divisible by five the hit brings no
    // reset.
    RandomSource::setScriptedSequence({27});
    shootAt(at);
    advanceSeconds(0.6);
    holdDragonAway(game);
    // The end sequence takes about 7 s after the clock, so 8 s more than the game time is enough
    // for the score to arrive.
    advanceSeconds(DragonHunt::kGameTime + 8.0);
    EXPECT_EQ(opener.scores, std::vector<double>({50.0})) << "one hit, the ring";
}

}  // namespace
