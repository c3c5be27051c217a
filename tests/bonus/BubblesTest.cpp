// The bubbles game: Go through the engine's touch order (the intro's menu ahead of the game at -260), the
// filling of 10 waves of 15, the clock's 61 ticks and its labels, the 200 floor, the combos at exactly 5
// bombs, 4 sand clocks and 4 gems (one per pop, the counter starting again), bombs that chain 2 s apart and
// cannot be tapped once lit, the sand clock's stop of 5 s from its last pop, and at most one touch a frame
// with every bubble under it tapped.
//
// Bubbles a case places itself stand still (no gravity, no speed) far from the others, so outcomes follow
// the rules' tables; the replacements every pop drops in are scripted big bubbles, which start 300 points
// above the window and stay out of reach of the cases' taps and blasts.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/common/BonusFactory.h"
#include "bonus/common/BubbleIntroLayer.h"
#include "bonus/common/Bubbles.h"
#include "data/Values.h"
#include "labels/LabelTTF.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"

namespace {

// The game with its score and its filling in reach.
class TestBubbles : public Bubbles {
public:
    static TestBubbles* create() { return qx::createWith(new (std::nothrow) TestBubbles()); }
    using Bubbles::m_nFillWaves;
    using Bubbles::m_nScore;

protected:
    TestBubbles() = default;
};

// Draws of a replacement: r = 5 (big), then its spot.
const std::vector<uint32_t> kBigReplacements = {5u};
// Draws of a small bubble's number and special.
uint32_t specialDraw(int special) {
    switch (special) {
        case Bubbles::kGem:
            return 0u;
        case Bubbles::kSandClock:
            return 1u;
        case Bubbles::kBomb:
            return 2u;
        default:
            return 50u;
    }
}

class BubblesTest : public bonustest::BonusGameTest<Bubbles> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        window = qx::Director::getInstance()->getWinSize();
    }
    // Go pressed, the filling skipped, the clock running; gravity off for the bubbles a case places.
    Bubbles* openPlaying() {
        TestBubbles* game = open<TestBubbles>();
        if (!game) return nullptr;
        game->removeIntro();
        game->m_nFillWaves = 0;
        game->preLoadTimeCount(0.f);
        game->getWorld()->SetGravity(b2Vec2(0.f, 0.f));
        RandomSource::setScriptedSequence(kBigReplacements);
        return game;
    }
    // A bubble standing still at a point of the window.
    b2Body* place(Bubbles* game, const qx::Vec2& at, int size, int special = Bubbles::kNone) {
        RandomSource::setScriptedSequence({0u, specialDraw(special)});
        b2Body* body = game->createBubbleBodyWithPosition(at, size);
        RandomSource::setScriptedSequence(kBigReplacements);
        if (body) body->SetLinearVelocity(b2Vec2(0.f, 0.f));
        return body;
    }
    size_t audioCount(qx::AudioEventKind kind) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord())
            if (event.kind == kind) ++count;
        return count;
    }
    // A whole tap (down and up) at a point, the frame's lock cleared first.
    void tapBubble(const qx::Vec2& at) {
        advance();
        tap(at);
    }

    qx::Size window;
};

TEST_F(BubblesTest, TheFactoryMakesItForBonusZeroWithItsOwnPlay) {
    Bonus* game = BonusFactory::GenerateBonus(0, nullptr);
    ASSERT_NE(dynamic_cast<Bubbles*>(game), nullptr);
    scene->addChild(game);
    EXPECT_FALSE(game->isSharedPlayRunning());
    EXPECT_TRUE(logged("Screen width "));
    game->removeFromParent();
}

// Go is tapped through the dispatcher: the intro's menu is asked before the game's own handler. Then 10
// waves of 15 plain bubbles in 5 s, the clock's 61 ticks (00:30 for the first half second, 00:00 for the
// last second), and 2 s later the floor of 200 for a game that scored nothing.
TEST_F(BubblesTest, FillingClockAndFloorFromGoToTheClose) {
    // r = 50 (small), number and special 50 (plain).
    RandomSource::setScriptedSequence({50u});
    Bubbles* game = open();
    ASSERT_NE(game, nullptr);
    advanceSeconds(2.0);
    EXPECT_EQ(game->getBubbleCount(), 0) << "nothing falls before Go";
    ASSERT_NE(game->getIntro(), nullptr);
    qx::MenuItem* go = game->getIntro()->getGoItem();
    ASSERT_NE(go, nullptr);
    tapCentreOf(go);
    ASSERT_EQ(game->getIntro(), nullptr) << "Go reached the intro's menu";
    EXPECT_EQ(audioCount(qx::AudioEventKind::PLAY_MUSIC), 1u);

    advanceSeconds(4.9);
    EXPECT_EQ(game->getBubbleCount(), 9 * Bubbles::kBubblesPerWave);
    EXPECT_FALSE(game->isClockRunning());
    advanceSeconds(0.2);
    EXPECT_EQ(game->getBubbleCount(), Bubbles::kFillWaves * Bubbles::kBubblesPerWave);
    advanceSeconds(0.5);
    ASSERT_TRUE(game->isClockRunning());
    EXPECT_FLOAT_EQ(game->getWorld()->GetGravity().y, -2.f);

    std::vector<std::string> labels = {game->getTimeLabel()->getString()};
    int ticks = 0;
    int last = game->getTimeLeft();
    for (int frame = 0; frame < 40 * 60 && opener.scores.empty(); ++frame) {
        advance();
        if (opener.game && game->getTimeLeft() != last) {
            ASSERT_EQ(game->getTimeLeft(), last - 1);
            last = game->getTimeLeft();
            ++ticks;
            if (labels.back() != game->getTimeLabel()->getString()) labels.push_back(game->getTimeLabel()->getString());
        }
    }
    EXPECT_EQ(ticks, 61);
    std::vector<std::string> expected;
    for (int s = 30; s >= 0; --s) expected.push_back(s >= 10 ? "00:" + std::to_string(s) : "00:0" + std::to_string(s));
    EXPECT_EQ(labels, expected);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_DOUBLE_EQ(opener.scores[0], 200.0);
}

TEST_F(BubblesTest, TheCloseTakesAtLeast200AndTheBaseCapsAt8000) {
    struct Case {
        int score;
        double handed;
    };
    for (const Case& c : {Case{0, 200.0}, Case{200, 200.0}, Case{201, 201.0}, Case{9000, 8000.0}}) {
        SCOPED_TRACE(c.score);
        opener.scores.clear();
        TestBubbles* game = open<TestBubbles>();
        ASSERT_NE(game, nullptr);
        game->m_nScore = c.score;
        game->onTimeEnds(0.f);
        ASSERT_EQ(opener.scores.size(), 1u);
        EXPECT_DOUBLE_EQ(opener.scores[0], c.handed);
    }
}

// Each case pops that many bubbles of one special, far apart; a combo shows (and adds 50) only when its
// counter reaches exactly 5 bombs or 4 clocks or gems, which it then starts again from.
TEST_F(BubblesTest, CombosAtExactlyFiveBombsFourClocksFourGems) {
    struct Case {
        int special;
        int pops;
        int score;
        size_t combos;
        int counterAfter;
    };
    const Case cases[] = {
        {Bubbles::kBomb, 4, 4, 0, 4},           {Bubbles::kBomb, 5, 5 + 50, 1, 0}, {Bubbles::kSandClock, 3, 3, 0, 3},
        {Bubbles::kSandClock, 4, 4 + 50, 1, 0}, {Bubbles::kGem, 3, 150, 0, 3},     {Bubbles::kGem, 4, 200 + 50, 1, 0},
        {Bubbles::kGem, 5, 250 + 50, 1, 1},     {Bubbles::kNone, 6, 6, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "special " << c.special << " x" << c.pops);
        Bubbles* game = openPlaying();
        ASSERT_NE(game, nullptr);
        const size_t combosBefore = effectsPlayed("combo-win.mp3");
        for (int i = 0; i < c.pops; ++i) {
            const qx::Vec2 at(100.f + 200.f * static_cast<float>(i % 5), 100.f + 200.f * static_cast<float>(i / 5));
            ASSERT_NE(place(game, at, Bubbles::kSmall, c.special), nullptr);
            tapBubble(at);
            if (c.special != Bubbles::kNone) tapBubble(at);
        }
        if (c.special == Bubbles::kBomb) advanceSeconds(2.1);
        EXPECT_EQ(game->getScore(), c.score);
        EXPECT_EQ(effectsPlayed("combo-win.mp3") - combosBefore, c.combos);
        const int counter = c.special == Bubbles::kBomb        ? game->getBombsPopped()
                            : c.special == Bubbles::kSandClock ? game->getClocksPopped()
                                                               : game->getGemsPopped();
        EXPECT_EQ(counter, c.counterAfter);
        opener.game = nullptr;
        game->removeFromParentAndCleanup(true);
    }
}

// A bomb's blast reaches 3 m: a bomb in it with one tap left lights its own fuse, so the chain goes off
// 2 s later and pops what the first blast did not reach. A lit bomb takes no more taps.
TEST_F(BubblesTest, BombsChainTwoSecondsApartAndALitBombTakesNoTaps) {
    Bubbles* game = openPlaying();
    ASSERT_NE(game, nullptr);
    const qx::Vec2 first(300.f, 100.f), second(360.f, 100.f), plain(430.f, 100.f);
    b2Body* firstBomb = place(game, first, Bubbles::kSmall, Bubbles::kBomb);
    ASSERT_NE(firstBomb, nullptr);
    ASSERT_NE(place(game, second, Bubbles::kSmall, Bubbles::kBomb), nullptr);
    ASSERT_NE(place(game, plain, Bubbles::kSmall), nullptr);
    tapBubble(second);
    tapBubble(first);
    tapBubble(first);
    EXPECT_EQ(effectsPlayed("fuse_burn.mp3"), 1u);
    EXPECT_EQ(Bubbles::dataOf(firstBomb)->lit, 1);
    EXPECT_EQ(Bubbles::dataOf(firstBomb)->sprite->getChildrenCount(), 1u) << "its burning fuse";
    const size_t pops = effectsPlayed("bubble-pop.mp3");
    tapBubble(first);
    EXPECT_EQ(effectsPlayed("bubble-pop.mp3"), pops) << "a lit bomb takes no tap";

    advanceSeconds(2.0);
    EXPECT_EQ(game->getScore(), 1) << "the first bomb";
    EXPECT_EQ(game->getBombsPopped(), 1);
    EXPECT_EQ(effectsPlayed("fuse_burn.mp3"), 2u) << "its blast lit the second";
    advanceSeconds(1.9);
    EXPECT_EQ(game->getScore(), 1);
    advanceSeconds(0.2);
    EXPECT_EQ(game->getBombsPopped(), 2);
    EXPECT_EQ(game->getScore(), 3) << "the second bomb and the plain bubble its blast reached";
    EXPECT_EQ(effectsPlayed("bomb_explosion.mp3"), 2u);
}

// A sand clock stops the clock and the music for 5 s from its pop; one popped while the clock stands starts
// the 5 s again and silences the first tick-tock.
TEST_F(BubblesTest, ASandClockStopsTheClockForFiveSecondsFromTheLastOne) {
    Bubbles* game = openPlaying();
    ASSERT_NE(game, nullptr);
    const qx::Vec2 first(200.f, 100.f), second(600.f, 100.f);
    ASSERT_NE(place(game, first, Bubbles::kSmall, Bubbles::kSandClock), nullptr);
    ASSERT_NE(place(game, second, Bubbles::kSmall, Bubbles::kSandClock), nullptr);
    tapBubble(first);
    tapBubble(first);
    const int stoppedAt = game->getTimeLeft();
    EXPECT_FALSE(game->isClockRunning());
    const size_t stops = audioCount(qx::AudioEventKind::STOP_EFFECT);
    advanceSeconds(3.0);
    EXPECT_EQ(game->getTimeLeft(), stoppedAt);
    tapBubble(second);
    tapBubble(second);
    EXPECT_EQ(audioCount(qx::AudioEventKind::STOP_EFFECT), stops + 1) << "the first tick-tock stops";
    advanceSeconds(4.9);
    EXPECT_FALSE(game->isClockRunning()) << "5 s from the second clock";
    EXPECT_EQ(game->getTimeLeft(), stoppedAt);
    const size_t music = audioCount(qx::AudioEventKind::PLAY_MUSIC);
    advanceSeconds(0.2);
    EXPECT_TRUE(game->isClockRunning());
    EXPECT_EQ(audioCount(qx::AudioEventKind::PLAY_MUSIC), music + 1);
    advanceSeconds(0.5);
    EXPECT_EQ(game->getTimeLeft(), stoppedAt - 1);
    EXPECT_EQ(game->getScore(), 2);
}

// Overlapping bubbles under one finger are all tapped; a second touch that begins in the same frame is
// refused and pops nothing.
TEST_F(BubblesTest, OneTouchAFrameTapsEveryBubbleUnderIt) {
    Bubbles* game = openPlaying();
    ASSERT_NE(game, nullptr);
    const qx::Vec2 finger(300.f, 100.f), other(700.f, 100.f);
    ASSERT_NE(place(game, finger, Bubbles::kSmall), nullptr);
    ASSERT_NE(place(game, finger + qx::Vec2(10.f, 0.f), Bubbles::kMedium), nullptr);
    ASSERT_NE(place(game, other, Bubbles::kBig), nullptr);
    advance();
    touchBegan(finger, 1);
    touchBegan(other, 2);
    EXPECT_EQ(game->getScore(), 1 + 2) << "the small and the medium bubble; the big one's touch came second";
    touchEnded(finger, 1);
    touchEnded(other, 2);
    tapBubble(other);
    EXPECT_EQ(game->getScore(), 1 + 2 + 3);
    EXPECT_EQ(effectsPlayed("cork-pop.mp3"), 1u);
}

}  // namespace
