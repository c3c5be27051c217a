// The bubbles cannon on scripted draws and the fixed clock: the match points of groups of 3 to 6, the colour
// draw that never picks a colour missing from the board, the bomb (a timed bubble in its blast adds 5 s),
// the drop of a cut-off cluster in one frame step with one label, the board cleared when its last bubble
// leaves; the shot (a wall bounce keeps its rise, a ball that meets nothing is lost 0.85 s after the shot or
// 0.65 s after its last bounce, two bubbles met in one step give one landing), the landing cell for every
// approach (an occupied or off-grid cell moves to the free neighbour cell nearest the ball); the ending
// (299 topped up to 300, 450 with 20 s left giving 1050), the aim by tap or drag within 60 degrees, the
// switch refused in flight, and the skip.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FeaturePackage.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/TouchDispatcher.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/arcade/BubblesCannon.h"
#include "bonus/common/BonusFactory.h"
#include "bonus/common/BonusPhysics.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"

namespace {

using qx::Director;
using qx::Vec2;

// The game with its board in reach: a case lays out its own bubbles.
class Cannon : public BubblesCannon {
public:
    static Cannon* create() { return qx::createWith(new (std::nothrow) Cannon()); }

    // Every bubble leaves the board at once (no points, no end).
    void emptyBoard() {
        for (auto& row : m_grid)
            for (auto& cell : row) {
                if (!cell || !cell->isGameBubble()) continue;
                BubblesCannonBubble* bubble = cell.get();
                if (BubbleBodyData* record = recordOf(bubble)) record->sprite->removeFromParentAndCleanup(true);
                b2Body* body = bubble->getBody();
                removeBubbleFromGrid(bubble);
                bubble->setBody(nullptr);
                m_physics->destroyBody(body);
            }
        for (int& count : m_colorCounts) count = 0;
    }
    // A bubble in that cell, linked to the bubbles around it.
    BubblesCannonBubble* place(int row, int column, BUBBLES_MATCH_BONUS_BUBBLES color,
                               BUBBLES_MATCH_BONUS_BUBBLES_SPECIAL_ATTRIBUTE attribute = SPECIAL_ATTRIBUTE_NONE) {
        const Vec2 at = getPositionForbubbleAtRow(row, column);
        BubblesCannonBubble* bubble = createBubble(color, at, BUBBLE_TYPE_GRID, attribute);
        bubble->setPosition(at);
        addChild(recordOf(bubble)->sprite.get(), 4);
        const Vec2 index(static_cast<float>(row), static_cast<float>(column));
        linkWithNeighbours(bubble, index);
        setBubbleAtIndex(index, bubble);
        return bubble;
    }
    // A landing at that cell, as a settled shot runs it.
    void land(BubblesCannonBubble* bubble) { checkIfToExplodeBubblesAroundBubble(bubble); }
    BubblesCannonBubble* at(int row, int column) const {
        return getBubbleAtIndex(Vec2(static_cast<float>(row), static_cast<float>(column)));
    }
    qx::Sprite* loaded() const { return loadedSprite(); }
    b2Vec2 shotVelocity() const { return m_shotVelocity; }
    BubbleBodyData* ballRecord() const { return BonusPhysics::userDataOf<BubbleBodyData>(m_cannonBall); }
};

class BubblesCannonTest : public bonustest::BonusGameTest<Cannon> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        ASSERT_TRUE(package.install(BubblesCannon::kFeature, "Bubbles_cannon_bonus"));
        RandomSource::setScriptedSequence({0u});
    }
    // Opened and past the info screen, with the clock running.
    Cannon* started() {
        Cannon* game = open();
        if (!game) return nullptr;
        game->getGoButton()->activate();
        return game;
    }
    // The labels on the game showing that text.
    static size_t labels(Cannon* game, const std::string& text) {
        size_t count = 0;
        for (qx::Node* child : game->getChildren())
            if (auto* label = dynamic_cast<qx::LabelBMFont*>(child); label && label->getString() == text) ++count;
        return count;
    }
    // Frames until the ball is no longer in flight (or the time runs out); answers the time it took.
    double flyOut(Cannon* game, double limit = 3.0) {
        double t = 0;
        while (game->isBallInFlight() && t < limit) {
            advance();
            t += kFrame;
        }
        return t;
    }

    bonustest::FeaturePackage package;
};

TEST_F(BubblesCannonTest, OpensOnItsInfoScreenWithAFullBoardAndOneWaitingBubble) {
    RandomSource::setScriptedSequence({0u, 1u, 2u, 3u, 4u});
    auto* game = dynamic_cast<BubblesCannon*>(BonusFactory::GenerateBonus(25, nullptr));
    ASSERT_NE(game, nullptr);
    adopt(game);
    EXPECT_FALSE(game->isSharedPlayRunning());
    EXPECT_NE(game->getChildByTag(BubblesCannon::kInfoLayerTag), nullptr);
    EXPECT_FALSE(game->getSwitchButton()->isEnabled());
    // 6 rows of 18, the colours drawn in turn.
    int total = 0;
    for (int color = 0; color < 5; ++color) total += game->getColorCount(color);
    EXPECT_EQ(total, 108);
    EXPECT_EQ(game->getBubbleStack().size(), 1u);

    // A finger on Go, over the popup's blocker.
    qx::MenuItem* go = game->getGoButton();
    ASSERT_EQ(go->getTag(), BubblesCannon::kGoButtonTag);
    tap(go->getParent()->convertToWorldSpace(go->getPosition()));
    EXPECT_EQ(game->getChildByTag(BubblesCannon::kInfoLayerTag), nullptr);
    EXPECT_EQ(game->getTimeLeft(), 61);
    EXPECT_EQ(game->getTimeLabel()->getString(), "0");
    EXPECT_FALSE(game->isBallInFlight()) << "the tap on Go fires nothing";
    EXPECT_TRUE(game->getSwitchButton()->isEnabled());
    EXPECT_NE(game->getCannonBall(), nullptr);
    advanceSeconds(1.0);
    EXPECT_EQ(game->getTimeLabel()->getString(), "60");
}

TEST_F(BubblesCannonTest, AGroupEarnsItsSizeTimesItsValueTimesTheGroupFactor) {
    struct Case {
        BUBBLES_MATCH_BONUS_BUBBLES color;
        int size;
        int points;
    };
    for (const Case& c : {Case{BUBBLE_BLUE, 2, 0}, Case{BUBBLE_BLUE, 3, 6}, Case{BUBBLE_RED, 4, 40},
                          Case{BUBBLE_GREEN, 5, 30}, Case{BUBBLE_YELLOW, 6, 108}}) {
        Cannon* game = started();
        ASSERT_NE(game, nullptr);
        game->emptyBoard();
        game->place(0, 4, BUBBLE_PURPLE);
        BubblesCannonBubble* last = nullptr;
        for (int i = 0; i < c.size; ++i) last = game->place(0, 5 + i, c.color);
        game->land(last);
        EXPECT_EQ(game->getScore(), c.points) << c.size;
        EXPECT_EQ(game->getColorCount(c.color), c.points ? 0 : c.size) << c.size;
        EXPECT_EQ(game->getColorCount(BUBBLE_PURPLE), 1);
        advance();
        EXPECT_EQ(game->at(0, 5) == nullptr, c.points > 0) << c.size;
        EXPECT_FALSE(game->isGameOver());
        opener.removeGame();
    }
}

TEST_F(BubblesCannonTest, ANewBubbleTakesOnlyColoursOnTheBoardAndYellowOnAnEmptyOne) {
    Cannon* game = started();
    ASSERT_NE(game, nullptr);
    game->emptyBoard();
    RandomSource::setScriptedSequence({0u});
    EXPECT_EQ(game->getStackBiasedRandomBubbleType(), BUBBLE_YELLOW);
    // Two red and three green: the draw walks yellow, red, purple, blue, green.
    game->place(0, 5, BUBBLE_RED);
    game->place(0, 6, BUBBLE_RED);
    for (int c = 7; c < 10; ++c) game->place(0, c, BUBBLE_GREEN);
    struct Case {
        uint32_t draw;
        BUBBLES_MATCH_BONUS_BUBBLES color;
    };
    for (const Case& c : {Case{0, BUBBLE_RED}, Case{1, BUBBLE_RED}, Case{2, BUBBLE_GREEN}, Case{4, BUBBLE_GREEN},
                          Case{5, BUBBLE_RED}}) {
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_EQ(game->getStackBiasedRandomBubbleType(), c.color) << c.draw;
    }
    struct Special {
        uint32_t draw;
        BUBBLES_MATCH_BONUS_BUBBLES_SPECIAL_ATTRIBUTE attribute;
    };
    for (const Special& c : {Special{99, SPECIAL_ATTRIBUTE_NONE}, Special{100, SPECIAL_ATTRIBUTE_BOMB},
                             Special{114, SPECIAL_ATTRIBUTE_BOMB}, Special{115, SPECIAL_ATTRIBUTE_TIMED},
                             Special{135, SPECIAL_ATTRIBUTE_REWARD}, Special{144, SPECIAL_ATTRIBUTE_REWARD}}) {
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_EQ(BubblesCannon::decideIfNextBubbleShouldHaveASpecialAttribute(), c.attribute) << c.draw;
    }
}

TEST_F(BubblesCannonTest, ABombBlastsItsNeighboursAndATimedOneAmongThemAddsFiveSeconds) {
    Cannon* game = started();
    ASSERT_NE(game, nullptr);
    game->emptyBoard();
    game->place(0, 5, BUBBLE_RED, SPECIAL_ATTRIBUTE_TIMED);
    game->place(0, 8, BUBBLE_GREEN);
    BubblesCannonBubble* bomb = game->place(0, 6, BUBBLE_BLUE, SPECIAL_ATTRIBUTE_BOMB);
    game->land(bomb);
    // The bomb 50 and the red 5; the green two cells away stays.
    EXPECT_EQ(game->getScore(), 55);
    EXPECT_EQ(game->getColorCount(BUBBLE_RED), 0);
    EXPECT_EQ(game->getColorCount(BUBBLE_BLUE), 0);
    EXPECT_EQ(game->getColorCount(BUBBLE_GREEN), 1);
    EXPECT_EQ(labels(game, "+5s"), 1u);
    EXPECT_EQ(effectsPlayed("bubbles_cannon_music_bomb_explosion.mp3"), 1u);
    const int before = game->getTimeLeft();
    advanceSeconds(1.3);
    EXPECT_EQ(game->getTimeLeft(), before + 5 - 1);
    EXPECT_EQ(effectsPlayed("bubbles_cannon_music_time_power_up.mp3"), 1u);
    EXPECT_EQ(game->getScoreLabel()->getString(), "55");
    EXPECT_NE(game->at(0, 8), nullptr);
}

TEST_F(BubblesCannonTest, ACutOffClusterFallsInOneStepWithOneLabelAndTheLastBubbleClearsTheBoard) {
    Cannon* game = started();
    ASSERT_NE(game, nullptr);
    game->emptyBoard();
    game->place(0, 5, BUBBLE_BLUE);
    game->place(0, 6, BUBBLE_BLUE);
    game->place(1, 5, BUBBLE_GREEN);   // hangs from (0, 5) and (0, 6)
    game->place(2, 5, BUBBLE_GREEN);   // from (1, 5)
    game->place(2, 6, BUBBLE_PURPLE);  // from (1, 5)
    BubblesCannonBubble* last = game->place(0, 7, BUBBLE_BLUE);
    const size_t hits = effectsPlayed("bubbles_cannon_music_bubble_hit_");
    game->land(last);
    EXPECT_EQ(game->getScore(), 6);

    advance();
    // The blues are gone; the three below fall together: 3 + 3 + 4 in one label.
    EXPECT_EQ(game->getScore(), 16);
    EXPECT_EQ(labels(game, "10"), 1u);
    EXPECT_EQ(game->getTotalVisibleBubbleCount(), 0);
    EXPECT_EQ(game->getPendingRemovalCount(), 3u);
    EXPECT_FALSE(game->isGameOver());
    EXPECT_EQ(game->getChildByTag(BubblesCannon::kEndLayerTag), nullptr);

    advance();
    EXPECT_TRUE(game->isGameOver());
    EXPECT_NE(game->getChildByTag(BubblesCannon::kEndLayerTag), nullptr);
    advanceSeconds(0.4);
    EXPECT_EQ(effectsPlayed("bubbles_cannon_music_bubble_hit_") - hits, 3u);
}

TEST_F(BubblesCannonTest, ABallLandsOnTheBoardAndTheNextBubbleIsLoaded) {
    Cannon* game = started();
    ASSERT_NE(game, nullptr);
    game->emptyBoard();
    // A row across the whole top: a ball fired straight up meets it.
    for (int c = 0; c < game->getColumns(); ++c) game->place(0, c, c % 2 ? BUBBLE_GREEN : BUBBLE_PURPLE);
    const b2Body* first = game->getCannonBall();
    tap(Vec2(game->getCannon()->getPositionX(), 560.f));
    EXPECT_FLOAT_EQ(game->getCannon()->getRotation(), 0.f);
    EXPECT_LT(flyOut(game), BubblesCannon::kShotLossTime);
    advance();
    EXPECT_EQ(logCount("adding bubble at grid row: 1"), 1u);
    EXPECT_NE(game->getCannonBall(), first);
    EXPECT_NE(game->getCannonBall(), nullptr);
    int total = 0;
    for (int color = 0; color < 5; ++color) total += game->getColorCount(color);
    EXPECT_EQ(total, game->getColumns() + 1);
}

TEST_F(BubblesCannonTest, TwoBubblesMetInOneStepGiveOneLanding) {
    Cannon* game = started();
    ASSERT_NE(game, nullptr);
    game->emptyBoard();
    game->place(0, 10, BUBBLE_RED);
    game->place(0, 11, BUBBLE_BLUE);
    tap(Vec2(game->getCannon()->getPositionX(), 560.f));
    ASSERT_TRUE(game->isBallInFlight());
    // The ball right under both, overlapping the two sensors at once.
    const Vec2 left = game->getPositionForbubbleAtRow(0, 10);
    const Vec2 between(left.x + 0.5f * game->getBubbleSize().width, left.y - 0.6f * game->getBubbleSize().height);
    b2Body* ball = game->getCannonBall();
    ball->SetTransform(BonusPhysics::toMetres(between), 0.f);
    advance();
    // Box2D reports both sensor overlaps of that step; the game takes the first.
    int touching = 0;
    for (b2ContactEdge* edge = ball->GetContactList(); edge; edge = edge->next)
        touching += edge->contact->IsTouching() && edge->other->GetFixtureList()->IsSensor();
    EXPECT_EQ(touching, 2);
    EXPECT_FALSE(game->isBallInFlight());
    EXPECT_EQ(logCount("adding bubble at grid row"), 1u);
    EXPECT_EQ(game->getTotalVisibleBubbleCount(), 3);
}

TEST_F(BubblesCannonTest, AWallBounceKeepsTheRiseAndABallThatMeetsNothingIsLost) {
    struct Case {
        Vec2 tap;
        bool bounces;
        double lostAfter;  // after the shot, or after the last bounce
    };
    for (const Case& c : {Case{Vec2(832.f, 600.f), false, BubblesCannon::kShotLossTime},
                          Case{Vec2(1660.f, 130.f), true, BubblesCannon::kBounceLossTime},
                          Case{Vec2(4.f, 130.f), true, BubblesCannon::kBounceLossTime}}) {
        Cannon* game = started();
        ASSERT_NE(game, nullptr);
        game->emptyBoard();
        const b2Body* ball = game->getCannonBall();
        tap(c.tap);
        ASSERT_TRUE(game->isBallInFlight());
        const b2Vec2 shot = game->shotVelocity();
        EXPECT_GT(shot.y, 0.f);
        if (c.bounces) {
            // On a phone's narrower window the wall is this close: the ball goes on from 60 points before it.
            b2Body* body = game->getCannonBall();
            const float x = shot.x > 0 ? 1664.f - 60.f : 60.f;
            body->SetTransform(b2Vec2(x / 32.f, body->GetPosition().y), body->GetAngle());
        }
        double t = 0;
        double bounce = -1;
        while (game->isBallInFlight() && t < 3.0) {
            advance();
            t += kFrame;
            if (bounce < 0 && game->isBallInFlight() && (game->shotVelocity().x > 0) != (shot.x > 0)) {
                bounce = t;
                EXPECT_FLOAT_EQ(game->shotVelocity().y, shot.y);
                EXPECT_FLOAT_EQ(game->getCannonBall()->GetLinearVelocity().y, shot.y);
            }
        }
        EXPECT_EQ(bounce >= 0, c.bounces);
        const double from = c.bounces ? bounce : 0.0;
        // The tap's own frame runs before the count starts.
        EXPECT_NEAR(t - from, c.lostAfter, 2.5 * kFrame);
        EXPECT_NE(game->getCannonBall(), ball);
        EXPECT_NE(game->getCannonBall(), nullptr);
        EXPECT_EQ(game->getTotalVisibleBubbleCount(), 0);
        opener.removeGame();
    }
}

TEST_F(BubblesCannonTest, TheLandingCellFollowsTheApproachAndMovesOffAFullOrOffGridCell) {
    const float w = 52.f;
    const float h = 52.f;
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> around;  // bubbles placed besides the hit one at (3, 10)
        Vec2 ball;                                // offset from the hit bubble's centre
        int row, column;                          // the landing cell
        Vec2 point;                               // offset of the landing point
    };
    // (3, 10) is on an odd row: its upper cells are (2, 10) and (2, 11), its lower ones (4, 10) and (4, 11).
    const std::vector<Case> cases = {
        {"below left level, left neighbour", {{3, 9}}, Vec2(-10, -5), 4, 10, Vec2(-w / 2, -0.88f * h)},
        {"below left level, no left", {}, Vec2(-10, -5), 3, 9, Vec2(-w, 0)},
        {"below left low, lower-left filled", {{4, 10}}, Vec2(-10, -30), 4, 11, Vec2()},
        {"below left low, free", {}, Vec2(-10, -30), 4, 10, Vec2(-w / 2, -0.88f * h)},
        {"below right level, right neighbour", {{3, 11}}, Vec2(10, -5), 4, 11, Vec2(w / 2, -0.88f * h)},
        {"below right level, no right", {}, Vec2(10, -5), 3, 11, Vec2(w, 0)},
        {"below right low, lower-right filled", {{4, 11}}, Vec2(10, -30), 4, 10, Vec2()},
        {"below right low, free", {}, Vec2(10, -30), 4, 11, Vec2(w / 2, -0.88f * h)},
        {"above left level, left neighbour", {{3, 9}}, Vec2(-10, 5), 2, 10, Vec2(-w / 2, 0.88f * h)},
        {"above left level, no left", {}, Vec2(-10, 5), 3, 9, Vec2(-w, 0)},
        {"above left high, upper-left filled", {{2, 10}}, Vec2(-10, 30), 2, 11, Vec2()},
        {"above left high, free", {}, Vec2(-10, 30), 2, 10, Vec2(-w / 2, 0.88f * h)},
        {"above right level, right neighbour", {{3, 11}}, Vec2(10, 5), 2, 11, Vec2(w / 2, 0.88f * h)},
        {"above right level, no right", {}, Vec2(10, 5), 3, 11, Vec2(w, 0)},
        {"above right high, free", {}, Vec2(10, 30), 2, 11, Vec2(w / 2, 0.88f * h)},
        // The cell the rules name is taken: the nearest free one around the hit bubble.
        {"below left level, lower-left taken", {{3, 9}, {4, 10}}, Vec2(-10, -5), 2, 10, Vec2()},
        {"above right level, upper-right taken", {{3, 11}, {2, 11}}, Vec2(10, 5), 4, 11, Vec2()},
        {"above right high, upper-right filled", {{2, 11}}, Vec2(10, 30), 2, 10, Vec2()},
    };
    for (const Case& c : cases) {
        Cannon* game = open();
        ASSERT_NE(game, nullptr);
        ASSERT_FLOAT_EQ(game->getBubbleSize().width, w);
        game->emptyBoard();
        for (const auto& [r, col] : c.around) game->place(r, col, BUBBLE_GREEN);
        BubblesCannonBubble* hit = game->place(3, 10, BUBBLE_RED);
        const Vec2 centre = hit->getPosition();
        Vec2 cell;
        Vec2 point;
        ASSERT_TRUE(game->chooseLanding(hit, centre + c.ball, cell, point)) << c.name;
        EXPECT_EQ(cell, Vec2(static_cast<float>(c.row), static_cast<float>(c.column))) << c.name;
        const Vec2 expected = c.point == Vec2() ? game->getPositionForbubbleAtRow(c.row, c.column) : centre + c.point;
        EXPECT_NEAR(point.x, expected.x, 0.01f) << c.name;
        EXPECT_NEAR(point.y, expected.y, 0.01f) << c.name;
        opener.removeGame();
    }

    // Off the grid: above the top row, and past the last column.
    Cannon* game = open();
    ASSERT_NE(game, nullptr);
    game->emptyBoard();
    BubblesCannonBubble* top = game->place(0, 0, BUBBLE_RED);
    Vec2 cell;
    Vec2 point;
    ASSERT_TRUE(game->chooseLanding(top, top->getPosition() + Vec2(-10, 30), cell, point));
    EXPECT_EQ(cell, Vec2(0, 1));
    ASSERT_TRUE(game->chooseLanding(top, top->getPosition() + Vec2(-10, -5), cell, point));
    EXPECT_EQ(cell, Vec2(1, 0));
    // A bubble in the last row: the row below it is the bottom.
    BubblesCannonBubble* bottom = game->place(7, 12, BUBBLE_RED);
    ASSERT_TRUE(game->chooseLanding(bottom, bottom->getPosition() + Vec2(-10, -30), cell, point));
    EXPECT_EQ(cell, Vec2(8, 12));
}

TEST_F(BubblesCannonTest, ALandingInTheBottomRowEndsTheGameAndTheBallStaysAtRest) {
    Cannon* game = started();
    ASSERT_NE(game, nullptr);
    game->emptyBoard();
    // A column of bubbles from the top down to the last row, right above the cannon.
    const int column = 15;
    for (int r = 0; r < game->getRows(); ++r) game->place(r, column, r % 2 ? BUBBLE_GREEN : BUBBLE_PURPLE);
    const Vec2 lowest = game->getPositionForbubbleAtRow(7, column);
    ASSERT_FLOAT_EQ(lowest.x, game->getCannon()->getPositionX());
    tap(Vec2(lowest.x, 600.f));
    ASSERT_TRUE(game->isBallInFlight());
    BubbleBodyData* ball = game->ballRecord();
    flyOut(game);
    advance();
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(ball->kind, BUBBLE_TYPE_GRID);
    EXPECT_EQ(ball->sprite->getPosition(), ball->landingPoint);
    EXPECT_EQ(ball->bubble->getBubbleIndex().x, 8.f);
    EXPECT_NE(game->getCannonBall(), nullptr);
    EXPECT_EQ(game->getTotalVisibleBubbleCount(), game->getRows());
}

TEST_F(BubblesCannonTest, AnEndUnder300IsToppedUpAndFromThereItClosesAsIs) {
    struct Case {
        int score;
        BUBBLES_MATCH_BONUS_END_GAME_STATUS status;
        const char* label;  // the top-up shown on the end layer
        double closesAfter;
    };
    for (const Case& c :
         {Case{299, END_GAME_TIME_OVER, "+1", 5.3}, Case{0, END_GAME_BOTTOM_REACHED, "+300", 5.3},
          Case{300, END_GAME_TIME_OVER, nullptr, 2.5}, Case{9000, END_GAME_BOTTOM_REACHED, nullptr, 2.5}}) {
        opener.scores.clear();
        Cannon* game = started();
        ASSERT_NE(game, nullptr);
        const size_t completes = effectsPlayed("bubbles_cannon_music_game_complete.mp3");
        game->setScore(c.score);
        game->endGame(c.status);
        game->endGame(END_GAME_BOARD_CLEARED);
        EXPECT_EQ(effectsPlayed("bubbles_cannon_music_game_complete.mp3"), completes + 1);
        if (c.label) {
            advanceSeconds(3.5);
            qx::Node* end = game->getChildByTag(BubblesCannon::kEndLayerTag);
            ASSERT_NE(end, nullptr);
            size_t shown = 0;
            for (qx::Node* child : end->getChildren())
                if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) shown += label->getString() == c.label;
            EXPECT_EQ(shown, 1u) << c.label;
            advanceSeconds(c.closesAfter - 3.5 - 0.1);
        } else {
            advanceSeconds(c.closesAfter - 0.1);
        }
        EXPECT_TRUE(opener.scores.empty()) << c.score;
        advanceSeconds(0.2);
        ASSERT_EQ(opener.scores.size(), 1u) << c.score;
        EXPECT_EQ(opener.scores[0], std::min(8000.0, std::max(300.0, static_cast<double>(c.score))));
    }
}

TEST_F(BubblesCannonTest, TheClockEndsTheGameAfterSixtyOneSeconds) {
    Cannon* game = started();
    ASSERT_NE(game, nullptr);
    advanceSeconds(60.9);
    EXPECT_FALSE(game->isGameOver());
    advanceSeconds(0.2);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(game->getTimeLabel()->getString(), "0");
    EXPECT_FALSE(Director::getInstance()->getTouchDispatcher()->isDelegateRegistered(game));
    EXPECT_FALSE(game->getSwitchButton()->isEnabled());
}

TEST_F(BubblesCannonTest, ABoardClearedWithTwentySecondsLeftAndFourHundredFiftyGives1050) {
    Cannon* game = started();
    ASSERT_NE(game, nullptr);
    game->setScore(450);
    game->setTimeLeft(20);
    game->endGame(END_GAME_BOARD_CLEARED);
    // The count-up starts when the time bar has moved: 2.5 s, then 1 s, 1 s and 0.5 s.
    advanceSeconds(5.05);
    EXPECT_EQ(game->getScore(), 1050);
    const float scale = game->getScoreLabel()->getScale();
    EXPECT_GE(scale, 0.8f * 0.7f - 0.01f);
    EXPECT_LE(scale, 0.7f + 0.01f);
    advanceSeconds(2.1);
    EXPECT_EQ(game->getScoreLabel()->getString(), "1050");
    EXPECT_EQ(game->getTimeLabel()->getString(), "0");
    EXPECT_TRUE(opener.scores.empty());
    // Then the seconds counted (2 s) and half a second.
    advanceSeconds(0.4);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_EQ(opener.scores[0], 1050.0);
}

TEST_F(BubblesCannonTest, ATapAimsAtTheTouchAndADragTurnsByTheGearingWithinSixtyDegrees) {
    struct Case {
        std::vector<Vec2> path;  // began, moved..., ended
        float rotation;          // < -900: the drag's gearing of the path's travel
    };
    const float cx = 832.f;
    const float cy = 128.f;
    const std::vector<Case> cases = {
        {{Vec2(cx + 100, cy + 100), Vec2(cx + 105, cy + 100), Vec2(cx + 110, cy + 100)},
         static_cast<float>(std::atan2(110.0, 100.0) * 180.0 / M_PI)},
        {{Vec2(cx - 100, cy + 100), Vec2(cx - 100, cy + 100)}, -45.f},
        {{Vec2(1660, cy)}, 60.f},
        {{Vec2(0, 0)}, -60.f},
        {{Vec2(cx + 10, 0)}, static_cast<float>(std::atan2(10.0, 128.0) * 180.0 / M_PI)},
        {{Vec2(cx, 300), Vec2(cx + 100, 300), Vec2(cx + 100, 300)}, -999.f},
        {{Vec2(cx, 300), Vec2(cx - 60, 300), Vec2(cx - 80, 300)}, -999.f},
        {{Vec2(0, 300), Vec2(1000, 300), Vec2(1100, 300)}, 60.f},
        {{Vec2(1100, 300), Vec2(0, 300)}, -60.f},
    };
    for (const Case& c : cases) {
        Cannon* game = started();
        ASSERT_NE(game, nullptr);
        game->emptyBoard();
        touchBegan(c.path.front());
        for (size_t i = 1; i + 1 < c.path.size(); ++i) touchMoved(c.path[i]);
        if (c.path.size() > 1) touchMoved(c.path.back());
        touchEnded(c.path.back());
        float expected = c.rotation;
        if (expected < -900.f) {
            float travel = c.path.back().x - c.path.front().x;
            expected = std::copysign(std::floor(std::fabs(travel)), travel) / game->getCannonCircumference() * 360.f *
                       BubblesCannon::kGearing;
        }
        EXPECT_NEAR(game->getCannon()->getRotation(), expected, 0.01f) << c.path.back().x;
        EXPECT_TRUE(game->isBallInFlight());
        opener.removeGame();
    }
}

TEST_F(BubblesCannonTest, TheSwitchSwapsTheBubblesAndTurnsButNotDuringAFlight) {
    Cannon* game = started();
    ASSERT_NE(game, nullptr);
    game->emptyBoard();
    for (int press = 1; press <= 2; ++press) {
        const BubbleBodyData* loaded = game->ballRecord();
        const BubbleBodyData* waiting = BubblesCannon::recordOf(game->getBubbleStack().front().get());
        ASSERT_NE(loaded, nullptr);
        ASSERT_NE(waiting, nullptr);
        const BUBBLES_MATCH_BONUS_BUBBLES loadedColor = loaded->color;
        qx::Sprite* waitingSprite = waiting->sprite.get();
        game->getSwitchButton()->activate();
        EXPECT_FLOAT_EQ(game->getSwitchButton()->getRotation(), 90.f * press);
        EXPECT_EQ(game->loaded(), waitingSprite);
        EXPECT_EQ(game->ballRecord()->sprite.get(), waitingSprite);
        EXPECT_EQ(BubblesCannon::recordOf(game->getBubbleStack().front().get())->color, loadedColor);
        EXPECT_EQ(game->getBubbleStack().size(), 1u);
    }
    EXPECT_EQ(effectsPlayed("bubbles_cannon_music_button_switch_bubble_pressed.mp3"), 2u);

    tap(Vec2(game->getCannon()->getPositionX(), 560.f));
    ASSERT_TRUE(game->isBallInFlight());
    const b2Body* ball = game->getCannonBall();
    const BubblesCannonBubble* waiting = game->getBubbleStack().front().get();
    game->getSwitchButton()->activate();
    EXPECT_FLOAT_EQ(game->getSwitchButton()->getRotation(), 180.f);
    EXPECT_EQ(game->getCannonBall(), ball);
    EXPECT_EQ(game->getBubbleStack().front().get(), waiting);
}

TEST_F(BubblesCannonTest, TheSkipStopsTouchesAndTheFrameStepAtOnce) {
    Cannon* game = started();
    ASSERT_NE(game, nullptr);
    game->emptyBoard();
    tap(Vec2(game->getCannon()->getPositionX(), 560.f));
    ASSERT_TRUE(game->isBallInFlight());
    qx::Sprite* ball = game->ballRecord()->sprite.get();
    const Vec2 at = ball->getPosition();
    qx::NotificationCenter::getInstance()->postNotification(BubblesCannon::kSkipEvent, nullptr);
    EXPECT_FALSE(Director::getInstance()->getTouchDispatcher()->isDelegateRegistered(game));
    advanceSeconds(0.2);
    EXPECT_EQ(ball->getPosition(), at);
    EXPECT_TRUE(opener.scores.empty());
}

TEST_F(BubblesCannonTest, WithoutItsPackageTheGameStillPlays) {
    package.remove();
    Cannon* game = started();
    ASSERT_NE(game, nullptr);
    EXPECT_GE(game->getCannonCircumference(), 1);
    touchBegan(Vec2(300, 300));
    touchMoved(Vec2(400, 300));
    touchEnded(Vec2(400, 300));
    EXPECT_GT(game->getCannon()->getRotation(), 0.f);
    EXPECT_TRUE(game->isBallInFlight());
}

}  // namespace
