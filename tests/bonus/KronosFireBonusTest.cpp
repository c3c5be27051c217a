// Kronos fire: the rings and their markers, the intro and its OK, taps only on a formed fireball, the three
// targets (bronze 10, silver 25, coin 70) each speeding the rings by 10, every shot scoring, the 35-second
// clock ending a flight unscored, the top-up to 300 and the bonus base's cap.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bonus/BonusGameFixture.h"
#include "bonus/InPlaceDecodes.h"
#include "bonus/arcade/KronosFireBonus.h"
#include "bonus/common/BonusFactory.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "side_experiences/PackageHostFixture.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "tools/Tools.h"

extern std::string g_sCurrentTheme;

namespace {

// The game with its rings, score and clock in reach.
class KronosProbe : public KronosFireBonus {
public:
    static KronosProbe* create() { return qx::createWith(new (std::nothrow) KronosProbe()); }
    using KronosFireBonus::bronzeTargets;
    using KronosFireBonus::ringSpeed;
    using KronosFireBonus::score;
    using KronosFireBonus::silverTargets;
    using KronosFireBonus::timeLeft;

protected:
    KronosProbe() = default;
};

qx::Vec2 worldOf(qx::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// The smallest angle between two turns, in degrees.
float angleApart(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.f);
    return d > 180.f ? 360.f - d : d;
}

class KronosFireBonusTest : public bonustest::BonusGameTest<KronosProbe> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        sidetest::installPackage(KronosFireBonus::kStageTag);
        g_sCurrentTheme = KronosFireBonus::kStageTag;
    }
    KronosProbe* started() {
        KronosProbe* game = open();
        if (!game || !game->getOkButton()) return nullptr;
        game->getOkButton()->activate();
        return game;
    }
    // Frames until the fireball waits for a tap (at most a second).
    void untilReady(KronosFireBonus* game) {
        for (int frame = 0; frame < 60 && !game->canShootNow(); ++frame) advance();
        ASSERT_TRUE(game->canShootNow());
    }
    // A tap anywhere, through the touch dispatcher.
    void tapScreen() { tap(qx::Vec2(300.f, 500.f)); }
    // Shoots the formed fireball and flies it to its hit; the points it made.
    int shot(KronosProbe* game) {
        untilReady(game);
        const int before = game->score;
        tapScreen();
        EXPECT_TRUE(game->isInFlight());
        for (int frame = 0; frame < 60 && game->isInFlight(); ++frame) advance();
        EXPECT_FALSE(game->isInFlight());
        return game->score - before;
    }
    size_t played(const std::string& name, qx::AudioEventKind kind = qx::AudioEventKind::PLAY_EFFECT) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord())
            if (event.kind == kind && event.path.find(name) != std::string::npos) ++count;
        return count;
    }
    unsigned int lastFlameId() const {
        unsigned int id = 0;
        for (const qx::AudioEvent& event : audioRecord())
            if (event.kind == qx::AudioEventKind::PLAY_EFFECT &&
                event.path.find("kronos_burning_flame.mp3") != std::string::npos)
                id = event.id;
        return id;
    }
    // How often the effect of that id was stopped.
    size_t stopped(unsigned int id) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord())
            if (event.kind == qx::AudioEventKind::STOP_EFFECT && event.id == id) ++count;
        return count;
    }
    // The sprite the game shows a broken plate with, or nothing.
    static qx::Sprite* brokenPlate(KronosFireBonus* game) {
        for (qx::Node* child : game->getChildren())
            if (child->getZOrder() == 1)
                if (auto* sprite = dynamic_cast<qx::Sprite*>(child)) return sprite;
        return nullptr;
    }
};

TEST_F(KronosFireBonusTest, BothOpenersMakeItAndItLaysOutTwoRingsOfTwelvePlatesWithOrWithoutItsPackage) {
    Bonus* made = BonusFactory::GenerateBonus(23, nullptr);
    ASSERT_NE(dynamic_cast<KronosFireBonus*>(made), nullptr);
    scene->addChild(made);
    EXPECT_FALSE(made->isSharedPlayRunning());
    made->removeFromParent();

    for (bool package : {true, false}) {
        SCOPED_TRACE(package ? "with the package" : "without it");
        if (!package) std::filesystem::remove_all(Tools::getAssetsPathByStage(KronosFireBonus::kStageTag));
        KronosProbe* game = open();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(logged("KronosFireBonus - missing picture"), !package);
        EXPECT_EQ(game->getBackground()->getContentSize(), qx::Size(1664.f, 640.f));
        ASSERT_EQ(game->getBronzeTargets().size(), 12u);
        ASSERT_EQ(game->getSilverTargets().size(), 12u);
        // Plates 56 high: a marker stands half a plate beyond the plate's inner edge, 2.5 (bronze) or 1.29
        // (silver) plate heights from the coin's centre, plate i turned 30 i degrees.
        const qx::Vec2 centre = worldOf(game->getCoin());
        const struct {
            const std::vector<qx::Node*>& markers;
            float radius;
        } rings[] = {{game->bronzeTargets, 3.0f * 56.f}, {game->silverTargets, 1.79f * 56.f}};
        for (const auto& ring : rings) {
            for (size_t i = 0; i < ring.markers.size(); ++i) {
                const qx::Vec2 at = worldOf(ring.markers[i]) - centre;
                EXPECT_NEAR(at.length(), ring.radius, 0.01f) << i;
                const float clockwise = std::atan2(at.x, at.y) * 57.29578f;
                EXPECT_NEAR(angleApart(clockwise, 30.f * static_cast<float>(i)), 0.f, 0.01f) << i;
            }
        }
        EXPECT_EQ(game->getFireBallStart(), qx::Vec2(0.285f * 1664.f, game->getCoin()->getPositionY()));
        EXPECT_EQ(game->getOkButton()->getTag(), KronosFireBonus::kOkButtonTag);
        EXPECT_EQ(game->getTapTarget()->getTag(), KronosFireBonus::kTapTargetTag);
        opener.removeGame();
    }
}

TEST_F(KronosFireBonusTest, TheClockWaitsForOkAndTapsReachOnlyAFormedFireball) {
    KronosProbe* game = open();
    ASSERT_NE(game, nullptr);
    advanceSeconds(2.0);
    tapScreen();
    EXPECT_FLOAT_EQ(game->getTimeLeft(), KronosFireBonus::kGameTime);
    EXPECT_EQ(game->getFireBall(), nullptr);
    EXPECT_EQ(game->getClockLabel(), nullptr);

    game->getOkButton()->activate();
    game->startGame();
    EXPECT_EQ(played("kronos_bonus_bgmusic.mp3", qx::AudioEventKind::PLAY_MUSIC), 1u) << "one start";
    EXPECT_EQ(played("kronos_ignite_fireball.mp3"), 1u);
    EXPECT_EQ(game->getSplash(), nullptr);
    ASSERT_NE(game->getClockLabel(), nullptr);
    EXPECT_EQ(game->getClockLabel()->getString(), "35");

    // The forming animation's 15 frames of 0.035 s: taps meanwhile do nothing.
    advanceSeconds(0.4);
    tapScreen();
    EXPECT_FALSE(game->isInFlight());
    EXPECT_FALSE(game->canShootNow());
    untilReady(game);
    EXPECT_EQ(played("kronos_burning_flame.mp3"), 1u);

    tapScreen();
    ASSERT_TRUE(game->isInFlight());
    // Kept, so that the next fireball cannot take its address.
    const qx::RefPtr<qx::Sprite> ball(game->getFireBall());
    EXPECT_FLOAT_EQ(ball->getRotation(), 270.f);
    tapScreen();
    EXPECT_EQ(game->getFireBall(), ball.get()) << "one flight at a time";
    for (int frame = 0; frame < 60 && game->isInFlight(); ++frame) advance();
    EXPECT_NE(game->getFireBall(), ball.get()) << "a new fireball after the hit";
    EXPECT_GT(game->getScore(), 0);

    // The one kept flicker runs on each new fireball in turn.
    untilReady(game);
    const qx::RefPtr<qx::SpriteFrame> frame(game->getFireBall()->displayFrame());
    advanceSeconds(0.1);
    EXPECT_NE(game->getFireBall()->displayFrame(), frame.get()) << "the next fireball flickers";

    // Taken off by the machine (its skip) while the fireball burns: the flame stops with it.
    const unsigned int flame = lastFlameId();
    const size_t stops = stopped(flame);
    opener.removeGame();
    EXPECT_EQ(stopped(flame), stops + 1);
}

TEST_F(KronosFireBonusTest, EachTargetScoresItsPointsBreaksThePlateItReachesAndSpeedsTheRings) {
    struct Case {
        const char* name;
        float bronzeTurn, silverTurn;  // rings held still at these turns
        bool bronzeGone, silverGone;
        int points;
        const char* sound;
        size_t bronzeLeft, silverLeft;
    };
    // The fireball comes from the left (270 degrees): bronze plate 8 at 240 + 30 and silver plate 11 at
    // 330 - 60 stand in its way; a turn of 15 holds a gap there.
    const Case cases[] = {
        {"bronze", 30.f, -60.f, false, false, 10, "kronos_hit_bronze.mp3", 11, 12},
        {"silver through a bronze gap", 15.f, -60.f, false, false, 25, "kronos_hit_silver.mp3", 12, 11},
        {"coin through both gaps", 15.f, 15.f, false, false, 70, "kronos_hit_coin.mp3", 12, 12},
        {"silver, bronze all gone", 30.f, -60.f, true, false, 25, "kronos_hit_silver.mp3", 0, 11},
        {"coin, all plates gone", 30.f, -60.f, true, true, 70, "kronos_hit_coin.mp3", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KronosProbe* game = started();
        ASSERT_NE(game, nullptr);
        game->ringSpeed = 0.f;
        game->getBronzeRing()->setRotation(c.bronzeTurn);
        game->getSilverRing()->setRotation(c.silverTurn);
        if (c.bronzeGone) game->bronzeTargets.clear();
        if (c.silverGone) game->silverTargets.clear();
        untilReady(game);
        const unsigned int flame = lastFlameId();
        const size_t stops = stopped(flame);
        const size_t sounds = played(c.sound);

        EXPECT_EQ(shot(game), c.points);
        EXPECT_EQ(game->getScoreLabel()->getString(), std::to_string(c.points));
        EXPECT_FLOAT_EQ(game->getRingSpeed(), KronosFireBonus::kRingSpeedStep);
        EXPECT_EQ(game->getBronzeTargets().size(), c.bronzeLeft);
        EXPECT_EQ(game->getSilverTargets().size(), c.silverLeft);
        EXPECT_EQ(played(c.sound), sounds + 1);
        EXPECT_EQ(stopped(flame), stops + 1) << "the flame stops at the hit";
        ASSERT_NE(game->getFireBall(), nullptr);
        EXPECT_EQ(game->getFireBall()->getPosition(), game->getFireBallStart());
        qx::Sprite* broken = brokenPlate(game);
        if (c.points == KronosFireBonus::kCoinPoints) {
            EXPECT_EQ(broken, nullptr);
        } else {
            // The broken plate shows as the plate stood on screen, pointing at the fireball's path.
            ASSERT_NE(broken, nullptr);
            EXPECT_NEAR(angleApart(broken->getRotation(), 270.f), 0.f, 0.01f) << broken->getRotation();
            advanceSeconds(KronosFireBonus::kBreakFrames * KronosFireBonus::kFrameTime + 0.05);
            EXPECT_EQ(brokenPlate(game), nullptr) << "gone after its 16 frames";
        }
        opener.removeGame();
    }
}

// The fireball's forming and the plates' breaking are decoded on the workers as the game opens: the play decodes
// no picture of its own in the frames that show them.
TEST_F(KronosFireBonusTest, TheFireballAndTheBreakingPlatesDecodeNoPictureInPlay) {
    KronosProbe* game = open();
    ASSERT_NE(game, nullptr);
    const bonustest::InPlaceDecodes decodes([this] { advance(); });
    game->getOkButton()->activate();
    game->ringSpeed = 0.f;
    game->getBronzeRing()->setRotation(30.f);
    game->getSilverRing()->setRotation(-60.f);
    EXPECT_EQ(shot(game), 10);
    game->getBronzeRing()->setRotation(15.f);
    EXPECT_EQ(shot(game), 25);
    advanceSeconds(KronosFireBonus::kBreakFrames * KronosFireBonus::kFrameTime);
    EXPECT_EQ(decodes.count(), 0u) << "the last: " << decodes.last();
}

TEST_F(KronosFireBonusTest, EveryShotScoresAndEveryHitTurnsTheRingsTenDegreesASecondFaster) {
    KronosProbe* game = started();
    ASSERT_NE(game, nullptr);
    int total = 0;
    for (int hit = 1; hit <= 12; ++hit) {
        const int points = shot(game);
        EXPECT_TRUE(points == 10 || points == 25 || points == 70) << hit << ": " << points;
        total += points;
        EXPECT_FLOAT_EQ(game->getRingSpeed(), 35.f + 10.f * static_cast<float>(hit));
    }
    EXPECT_EQ(game->getScore(), total);
    // The bronze ring turns at the ring speed, the silver ring the other way at half of it.
    const float bronze = game->getBronzeRing()->getRotation();
    const float silver = game->getSilverRing()->getRotation();
    advance(0.05f);
    EXPECT_NEAR(game->getBronzeRing()->getRotation() - bronze, 155.f * 0.05f, 1e-3f);
    EXPECT_NEAR(game->getSilverRing()->getRotation() - silver, -0.5f * 155.f * 0.05f, 1e-3f);
}

TEST_F(KronosFireBonusTest, TheClockEndsAFlightUnscoredAndTheScoreGoesBackToppedUpTo300) {
    KronosProbe* game = started();
    ASSERT_NE(game, nullptr);
    // The fireball is shot with 0.3 s left: its 0.72 s flight never ends.
    while (game->getTimeLeft() > 0.3f) advance();
    untilReady(game);
    tapScreen();
    ASSERT_TRUE(game->isInFlight());
    const size_t stops = stopped(lastFlameId());
    std::vector<std::string> shown;
    while (!game->isGameOver()) {
        advance();
        shown.push_back(game->getClockLabel()->getString());
    }
    EXPECT_EQ(shown.back(), "0");
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_FALSE(game->isInFlight());
    EXPECT_EQ(game->getFireBall(), nullptr);
    EXPECT_EQ(stopped(lastFlameId()), stops + 1);
    tapScreen();
    EXPECT_FALSE(game->isInFlight());
    advanceSeconds(1.0);
    EXPECT_EQ(game->getScore(), KronosFireBonus::kMinWin) << "topped up at the win step";
    EXPECT_EQ(played("kronos_bonus_win.mp3"), 1u);
    EXPECT_TRUE(opener.scores.empty());
    advanceSeconds(2.0);
    ASSERT_EQ(opener.scores, std::vector<double>({300.0}));
    EXPECT_EQ(played("", qx::AudioEventKind::PAUSE_MUSIC), 1u);
}

TEST_F(KronosFireBonusTest, TheCloseComes2Point95SecondsAfterTimeUpWithTheScoreRaisedTo300AndCapped) {
    struct Case {
        int score;
        const char* extra;  // the "EXTRA" label, or nothing
        double handed;
    };
    const Case cases[] = {
        {0, "EXTRA, +300", 300.0}, {120, "EXTRA, +180", 300.0}, {299, "EXTRA, +1", 300.0},
        {300, nullptr, 300.0},     {455, nullptr, 455.0},       {9000, nullptr, 8000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        opener.scores.clear();
        KronosProbe* game = started();
        ASSERT_NE(game, nullptr);
        game->score = c.score;
        game->timeLeft = 0.5f;
        while (!game->isGameOver()) advance();
        advanceSeconds(KronosFireBonus::kWinStepDelay + 0.05);
        const qx::LabelBMFont* extra = nullptr;
        for (qx::Node* child : game->getBackground()->getChildren())
            if (auto* label = dynamic_cast<qx::LabelBMFont*>(child))
                if (label->getString().rfind("EXTRA", 0) == 0) extra = label;
        EXPECT_EQ(extra ? extra->getString() : std::string(), c.extra ? c.extra : "");
        advanceSeconds(KronosFireBonus::kCloseDelay - 0.15);
        EXPECT_TRUE(opener.scores.empty());
        advanceSeconds(0.15);
        EXPECT_EQ(opener.scores, std::vector<double>({c.handed}));
    }
}

TEST_F(KronosFireBonusTest, TheClockShowsWholeSecondsAndMinutesFromAMinuteUp) {
    const struct {
        float left;
        const char* shown;
    } cases[] = {{35.f, "35"}, {34.99f, "34"}, {9.5f, "9"}, {0.4f, "0"}, {-0.02f, "0"}, {60.f, "1:0"}, {125.7f, "2:5"}};
    for (const auto& c : cases) EXPECT_EQ(KronosFireBonus::clockText(c.left), c.shown) << c.left;
}

TEST_F(KronosFireBonusTest, TheClockRuns35SecondsFromOk) {
    KronosProbe* game = started();
    ASSERT_NE(game, nullptr);
    advanceSeconds(34.9);
    EXPECT_FALSE(game->isGameOver());
    advanceSeconds(0.15);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(game->getClockLabel()->getString(), "0");
}

}  // namespace
