// The claw crane: its opening (intro, swinging claw, the one vacuum glass, the pile's draw table), the world's
// fixed 1/30 s steps whatever the frame, the claw's one catch per drop (none on an empty drop, taps while it
// drops ignored), the vacuum's pull, capture and release order, and the clock's labels and close with the score.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "bonus/BonusGameFixture.h"
#include "bonus/arcade/ClawCrane.h"
#include "bonus/arcade/ClawCraneIntroLayer.h"
#include "labels/LabelTTF.h"
#include "menus/MenuItem.h"
#include "side_experiences/PackageHostFixture.h"
#include "sprites/Sprite.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using Data = ClawCraneBodyData;

class TestCrane : public ClawCrane {
public:
    static TestCrane* create() {
        auto* game = new (std::nothrow) TestCrane();
        if (game && game->init()) {
            game->autorelease();
            return game;
        }
        delete game;
        return nullptr;
    }
    // Every cupcake of the pile goes, through the frame's own removal.
    void clearPile() {
        getPhysics()->forEachBody([](b2Body* body) {
            Data* data = dataOf(body);
            if (data && data->category == Data::kCupcake) data->state = Data::kCollected;
        });
        syncBodies();
    }
    int stepWorldFor(float dt) { return stepWorld(dt); }
    std::vector<b2Body*> cupcakes() {
        std::vector<b2Body*> found;
        getPhysics()->forEachBody([&](b2Body* body) {
            Data* data = dataOf(body);
            if (data && data->category == Data::kCupcake) found.push_back(body);
        });
        return found;
    }
};

class ClawCraneTest : public bonustest::BonusGameTest<TestCrane> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        sidetest::installPackage("candy");
        g_sCurrentTheme = "candy";
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        opener.removeGame();
        BonusGameTest::TearDown();
    }
    // A game past its intro with an empty machine.
    TestCrane* openEmpty() {
        TestCrane* game = open();
        if (!game) return nullptr;
        game->clearPile();
        pressGo(game);
        // Cupcakes made from here on lie still: no turn, no spin.
        RandomSource::setScriptedSequence({0});
        return game;
    }
    void pressGo(TestCrane* game) {
        qx::MenuItem* go = game->getIntroLayer()->getStartButton();
        tap(go->getParent()->convertToWorldSpace(go->getPosition()));
        advance();
    }
    static Data* data(b2Body* body) { return ClawCrane::dataOf(body); }
    static int clawState(ClawCrane* game) { return data(game->getCrane())->state; }
    // A cupcake of the type at the point, thrown straight down as the pile's are.
    static b2Body* cake(ClawCrane* game, const qx::Vec2& at, int type) {
        return game->createCupcakeBodyWithPosition(at, qx::Vec2(game->getContentSize().width / 2.f, 0.f), type);
    }
    // Whether the effect played since the record held `from` events.
    bool played(const std::string& name, size_t from = 0) const {
        const std::vector<qx::AudioEvent>& record = audioRecord();
        return std::any_of(record.begin() + static_cast<std::ptrdiff_t>(std::min(from, record.size())), record.end(),
                           [&](const qx::AudioEvent& e) {
                               return e.kind == qx::AudioEventKind::PLAY_EFFECT && e.path.size() >= name.size() &&
                                      e.path.compare(e.path.size() - name.size(), name.size(), name) == 0;
                           });
    }
};

TEST_F(ClawCraneTest, OpensBehindItsIntroWithTheClawSwingingAndOneVacuumGlass) {
    TestCrane* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isRunning());
    EXPECT_FALSE(game->isIntroDismissed());
    EXPECT_EQ(clawState(game), Data::kSwinging);
    EXPECT_EQ(game->getClaw()->getTag(), ClawCrane::kClawTag);
    EXPECT_EQ(game->getScoreLabel()->getString(), "0");
    EXPECT_EQ(game->getTimeLabel()->getString(), "30");
    EXPECT_FLOAT_EQ(game->getSpeedScale(), game->getContentSize().height / 768.f);

    int glasses = 0;
    bool anyOverlap = false;
    std::vector<qx::Rect> boxes;
    for (b2Body* body : game->cupcakes()) {
        if (data(body)->kind == Data::kVacuumGlassKind) ++glasses;
        const qx::Rect box = data(body)->sprite->getBoundingBox();
        for (const qx::Rect& other : boxes) anyOverlap = anyOverlap || other.intersectsRect(box);
        boxes.push_back(box);
    }
    EXPECT_EQ(glasses, 1);
    EXPECT_FALSE(anyOverlap) << "no cupcake is made over another";

    // The claw swings behind the intro, which takes the first tap; the clock waits for the go button.
    const float x = game->getClaw()->getPositionX();
    advanceSeconds(0.5);
    EXPECT_NE(game->getClaw()->getPositionX(), x);
    tap(qx::Vec2(50.f, 50.f));
    EXPECT_EQ(clawState(game), Data::kSwinging);
    EXPECT_EQ(game->getHalfSecondsLeft(), ClawCrane::kStartHalfSeconds);

    pressGo(game);
    EXPECT_TRUE(game->isIntroDismissed());
    EXPECT_EQ(game->getIntroLayer(), nullptr);
    // The intro leaving lets no promotion popup over the game.
    EXPECT_FALSE(PromotionsManager::getPromotionsManager()->isDisplayEnabled());
    EXPECT_FALSE(game->isSharedPlayRunning());
    advanceSeconds(0.5);
    EXPECT_EQ(game->getHalfSecondsLeft(), ClawCrane::kStartHalfSeconds - 1);
    tap(qx::Vec2(50.f, 50.f));
    EXPECT_NE(clawState(game), Data::kSwinging);
}

TEST_F(ClawCraneTest, ThePilesDrawGivesTheCakesTypes) {
    struct Case {
        int draw;
        int type;
    } cases[] = {{99, 0}, {66, 0}, {65, 1}, {36, 1}, {35, 2}, {11, 2}, {10, 3}, {0, 3}};
    for (const Case& c : cases) EXPECT_EQ(ClawCrane::cupcakeTypeForDraw(c.draw), c.type) << c.draw;

    // Type, kind and points of each cupcake made (the plain cakes draw their picture first).
    TestCrane* game = open();
    ASSERT_NE(game, nullptr);
    game->clearPile();
    struct Made {
        int type;
        int kind;
        int points;
    } made[] = {{0, 1, 2}, {1, 2, 5}, {2, 3, 10}, {3, Data::kGoldenCakeKind, 35}, {4, Data::kVacuumGlassKind, 0}};
    float x = 150.f;
    for (const Made& m : made) {
        b2Body* body = game->createCupcakeBodyWithPosition(qx::Vec2(x, 400.f), qx::Vec2(x, 0.f), m.type);
        ASSERT_NE(body, nullptr) << m.type;
        EXPECT_EQ(data(body)->kind, m.kind);
        EXPECT_EQ(data(body)->points, m.points);
        EXPECT_EQ(data(body)->state, Data::kFree);
        x += 150.f;
    }
    // A cupcake over another's picture is not made.
    EXPECT_EQ(game->createCupcakeBodyWithPosition(qx::Vec2(160.f, 410.f), qx::Vec2(), 0), nullptr);
    EXPECT_EQ(game->cupcakes().size(), std::size(made));
}

TEST_F(ClawCraneTest, TheWorldTakesFixedStepsOfAThirtiethWhateverTheFrame) {
    struct Case {
        float frame;
        int frames;
    } cases[] = {{1.f / 30.f, 3}, {1.f / 60.f, 6}, {1.f / 120.f, 12}, {0.1f, 1}};
    for (const Case& c : cases) {
        TestCrane* game = open();
        ASSERT_NE(game, nullptr);
        game->clearPile();
        b2Body* cake = ClawCraneTest::cake(game, qx::Vec2(300.f, 500.f), 0);
        ASSERT_NE(cake, nullptr);
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) steps += game->stepWorldFor(c.frame);
        EXPECT_EQ(steps, 3) << c.frame;
        // Falling from -6 m/s under -15 m/s^2 for three steps.
        EXPECT_NEAR(cake->GetLinearVelocity().y, -7.5f, 1e-3f) << c.frame;
        opener.removeGame();
    }
    // A stall is not caught up on: the frame after it takes its own step only.
    TestCrane* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->stepWorldFor(2.f), ClawCrane::kMaxStepsPerFrame);
    EXPECT_EQ(game->stepWorldFor(1.f / 30.f), 1);
}

TEST_F(ClawCraneTest, ADropCatchesOneCupcakeAtMostAndTheWinIsTheScore) {
    // A contact of any of the claw's four edges that ends is a catch: the fingers reach below a cupcake on the
    // floor, so they leave it on the way down; one that falls into the claw waiting at the bottom is left on
    // the way up.
    struct Case {
        const char* name;
        std::vector<int> types;   // stacked under the claw
        bool intoTheWaitingClaw;  // dropped in once the claw is down, else lying there before
        int stateAtTheBottom;     // the claw's, while it would wait there
        int score;
        const char* sound;
    } cases[] = {
        {"empty drop", {}, false, Data::kDropping, 0, nullptr},
        {"a cake", {1}, false, Data::kLifting, 5, "collect-money-rise-done.mp3"},
        {"a golden cake", {3}, false, Data::kLifting, 35, "gem_bonus.mp3"},
        {"two cakes, one caught", {0, 0}, false, Data::kLifting, 2, "collect-money-rise-done.mp3"},
        {"a cake caught on the way up", {2}, true, Data::kDropping, 10, "collect-money-rise-done.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t sounds = audioRecord().size();
        TestCrane* game = openEmpty();
        ASSERT_NE(game, nullptr);
        auto place = [&](float y) {
            for (int type : c.types) {
                ASSERT_NE(cake(game, qx::Vec2(game->getClaw()->getPositionX(), y), type), nullptr);
                y += 90.f;
            }
        };
        tap(qx::Vec2(400.f, 300.f));
        ASSERT_EQ(clawState(game), Data::kDropping);
        if (!c.intoTheWaitingClaw) place(100.f);
        // A tap while the claw drops, waits or lifts changes nothing.
        advanceSeconds(0.3);
        tap(qx::Vec2(400.f, 300.f));
        advanceSeconds(0.25);
        if (c.intoTheWaitingClaw) place(160.f);
        advanceSeconds(0.35);
        EXPECT_EQ(clawState(game), c.stateAtTheBottom);
        advanceSeconds(2.0);
        EXPECT_EQ(clawState(game), Data::kSwinging);
        EXPECT_EQ(game->getScore(), c.score);
        EXPECT_EQ(game->getScoreLabel()->getString(), std::to_string(c.score));
        EXPECT_EQ(game->cupcakes().size(), c.types.size() - (c.score > 0 ? 1 : 0));
        for (b2Body* left : game->cupcakes()) EXPECT_EQ(data(left)->state, Data::kFree);
        EXPECT_EQ(game->getCaughtCupcake(), nullptr);
        if (c.sound) {
            EXPECT_TRUE(played(c.sound, sounds));
        }
        EXPECT_EQ(played("collect-money-rise-done.mp3", sounds) || played("gem_bonus.mp3", sounds), c.score > 0);
        EXPECT_FALSE(played("vacuum-sound.mp3", sounds));

        advanceSeconds(35.0);
        EXPECT_EQ(opener.scores, std::vector<double>({static_cast<double>(c.score)}));
        opener.scores.clear();
    }
}

TEST_F(ClawCraneTest, TheVacuumSucksInTheCakesNearItsNozzleAndBlowsThemIntoTheScoreInThatOrder) {
    struct Case {
        const char* name;
        uint32_t side;  // even: from the left
        std::vector<int> types;
        std::vector<float> xs;  // from the vacuum's side, at the nozzle's height
    } cases[] = {
        {"none near", 0, {}, {}},
        {"two from the left", 0, {2, 1}, {100.f, 250.f}},
        {"two from the right", 1, {0, 3}, {120.f, 240.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCrane* game = openEmpty();
        ASSERT_NE(game, nullptr);
        const float W = game->getContentSize().width;
        const float H = game->getContentSize().height;
        std::vector<b2Body*> cakes;
        std::vector<int> points;
        for (size_t i = 0; i < c.types.size(); ++i) {
            const float x = c.side % 2 == 0 ? c.xs[i] : W - c.xs[i];
            // At the nozzle's height: a third of the vacuum's height below its middle.
            const qx::Vec2 at(x, H / 2.f - 200.f / 3.f);
            cakes.push_back(cake(game, at, c.types[i]));
            ASSERT_NE(cakes.back(), nullptr);
            points.push_back(data(cakes.back())->points);
        }
        b2Body* glass = cake(game, qx::Vec2(W / 2.f, 600.f), 4);
        ASSERT_NE(glass, nullptr);

        RandomSource::setScriptedSequence({c.side});
        game->pickUpCupcake(glass);
        RandomSource::clearScriptedSequence();
        EXPECT_EQ(game->getScore(), 0) << "the glass scores nothing itself";
        EXPECT_TRUE(game->isVacuumActive());
        EXPECT_EQ(game->isVacuumFromLeft(), c.side % 2 == 0);
        EXPECT_TRUE(played("vacuum-sound.mp3"));
        // A second glass would not call a second vacuum.
        qx::Sprite* vacuum = game->getVacuum();
        game->startVacuumCleaner();
        EXPECT_EQ(game->getVacuum(), vacuum);

        advanceSeconds(1.45);
        EXPECT_EQ(game->getVacuumContents(), cakes);
        for (b2Body* cake : cakes) {
            EXPECT_EQ(data(cake)->state, Data::kInVacuum);
            EXPECT_EQ(cake->GetType(), b2_staticBody);
            EXPECT_FALSE(data(cake)->sprite->isVisible());
        }

        // Released 0.5 s after the turn, 0.1 s apart, each scored when it reaches the score.
        advanceSeconds(0.1);
        const qx::Vec2 nozzle = game->getVacuumNozzle();
        const qx::Vec2 label = game->getScoreLabel()->getPosition();
        const double flight = (nozzle.distance(label) / 10.f) / (game->getSpeedScale() * 100.f);
        advanceSeconds(0.4 + flight);
        EXPECT_EQ(game->getScore(), 0);
        int expected = 0;
        for (size_t i = 0; i < cakes.size(); ++i) {
            advanceSeconds(i == 0 ? 0.13 : 0.1);
            expected += points[i];
            EXPECT_EQ(game->getScore(), expected) << i;
        }
        advanceSeconds(3.0);
        EXPECT_FALSE(game->isVacuumActive());
        EXPECT_EQ(game->getVacuum(), nullptr);
        EXPECT_TRUE(game->getVacuumContents().empty());
        EXPECT_TRUE(game->cupcakes().empty());
        EXPECT_EQ(game->getScore(), expected);
        opener.removeGame();
    }
}

TEST_F(ClawCraneTest, TheVacuumPullsFreeCakesWithinEightMetresAndSucksInThoseWithinFiftyPoints) {
    struct Case {
        float metres;  // to the right of the nozzle
        bool suckedIn;
        bool pulled;
    } cases[] = {
        {0.f, true, false},  // right at the nozzle: no distance to divide by
        {1.f / 64.f, true, false}, {1.5f, true, false}, {5.f, false, true}, {9.f, false, false},
    };
    for (const Case& c : cases) {
        TestCrane* game = openEmpty();
        ASSERT_NE(game, nullptr);
        b2Body* cake = ClawCraneTest::cake(game, qx::Vec2(400.f, 400.f), 0);
        ASSERT_NE(cake, nullptr);
        const b2Vec2 nozzle = cake->GetPosition() - b2Vec2(c.metres, 0.f);
        game->suckNearbyBallons(nozzle);
        EXPECT_EQ(data(cake)->state == Data::kInVacuum, c.suckedIn) << c.metres;
        EXPECT_EQ(game->getVacuumContents().size(), c.suckedIn ? 1u : 0u) << c.metres;
        game->getPhysics()->step(ClawCrane::kStep, 8, 1);
        const b2Vec2 v = cake->GetLinearVelocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << c.metres;
        EXPECT_TRUE(std::isfinite(cake->GetPosition().x)) << c.metres;
        const float pull = c.pulled ? -ClawCrane::kSuckForce / cake->GetMass() * ClawCrane::kStep : 0.f;
        if (!c.suckedIn) {
            EXPECT_NEAR(v.x, pull, 1e-3f) << c.metres;
        }
        opener.removeGame();
    }
}

TEST_F(ClawCraneTest, TheClockShowsWholeSecondsAndClosesTwoSecondsAfterItRunsOut) {
    TestCrane* game = openEmpty();
    ASSERT_NE(game, nullptr);
    struct Case {
        double at;  // seconds after the go button
        const char* shown;
    } cases[] = {{0.25, "30"}, {0.75, "29"}, {10.25, "20"}, {25.25, "5"}, {29.75, "0"}, {30.25, "0"}};
    double now = 0.0;
    for (const Case& c : cases) {
        advanceSeconds(c.at - now);
        now = c.at;
        EXPECT_EQ(game->getTimeLabel()->getString(), c.shown) << c.at;
        EXPECT_TRUE(game->isRunning()) << c.at;
    }
    advanceSeconds(30.75 - now);
    EXPECT_FALSE(game->isRunning());
    const float x = game->getClaw()->getPositionX();
    tap(qx::Vec2(400.f, 300.f));
    advanceSeconds(2.0 - 0.5);
    EXPECT_EQ(clawState(game), Data::kSwinging);
    EXPECT_EQ(game->getClaw()->getPositionX(), x) << "the claw stands still";
    EXPECT_TRUE(opener.scores.empty());
    advanceSeconds(0.5);
    EXPECT_EQ(opener.scores, std::vector<double>({0.0}));
}

}  // namespace
