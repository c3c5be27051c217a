// The ball machine's brick game, played on the deterministic clock with scripted draws: the wall (pattern
// table, geometry, masks, the power-up's brick), the collision filters, hits (two bricks in one step, the
// explosion's neighbours, the piercing ball, bullets), the clock's 46 seconds, three lost balls, the clearing
// bonus, the pattern cycle (and a stored id below 0), the score labels beyond the pool, touch steering and the
// guards against a second start or reset.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "nodes/Scene.h"
#include "side_experiences/DxballGameLayer.h"
#include "side_experiences/DxballSideExperienceRatesService.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"

using namespace qx;

namespace {

// Box2D bodies are placed in metres and sprites in window points. Dividing points by this value
// gives a body position, multiplying a body position by it gives points again.
constexpr float kPtm = DxballGameLayer::kPointsPerMetre;
// A reel board that leaves room for all five rows and twelve columns of the 1136 x 640 window.
const Size kBoard(700.f, 300.f);
// With a height of 300 the board's top edge lies at 250 + 150 = 400, and the wall is built in the
// room between that edge and the top of the window.
const Vec2 kBoardCentre(568.f, 250.f);

// Holds one game layer in a running scene and records each completion it posts. The helpers drive
// the layer through touches, frames and its Box2D bodies, so a test sets up an exact collision
// instead of waiting for the ball to find one.
class DxballGameLayerTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m_scene = runScene();
        // Every draw 0: power-up kind 1 (piercing) on the first brick, the smallest paddle push.
        RandomSource::setScriptedSequence({0});
        // The observer is a node of the fixture and not the layer, so completions are still
        // recorded after a test has taken the layer off the scene.
        NotificationCenter::getInstance()->addObserver(
            m_observer.get(), DxballGameLayer::kGameCompletedEvent, [this](Ref* object) {
                auto* result = dynamic_cast<Dictionary*>(object);
                auto* amount =
                    result ? dynamic_cast<Number*>(result->objectForKey(DxballGameLayer::kWinAmountKey)) : nullptr;
                // A post without a usable amount is recorded as -1, which cannot pass for a real
                // score, since 0 is a valid result.
                m_completedScores.push_back(amount ? amount->getDoubleValue() : -1.0);
            });
    }
    void TearDown() override {
        // The callback captures the fixture, so it is unregistered before the rest of the teardown
        // runs.
        NotificationCenter::getInstance()->removeObserver(m_observer.get(), DxballGameLayer::kGameCompletedEvent);
        GameTest::TearDown();
    }

    // The stored id must be written before the layer is created, because the layer chooses its
    // wall from it while it is being built. The scene holds the layer and m_layer is only a plain
    // pointer, so it must not be used once the layer has been removed.
    DxballGameLayer* open(int storedPattern = 0, const Size& board = kBoard, const Vec2& centre = kBoardCentre) {
        AppSettings::setPatternIdInDxballSideExperienceForTheme("dxball", storedPattern);
        m_layer = DxballGameLayer::createWithBgboardSize(board, centre);
        m_scene->addChild(m_layer);
        return m_layer;
    }

    // The start button of the game's info popup, in window points.
    Vec2 startButton() const {
        // The popup is looked up without a null check, so this may be called only while the popup
        // is open, after startGame(). The button's place is a fraction of the popup's own size,
        // converted to window points for tap().
        Node* popup = m_layer->getChildByTag(DxballGameLayer::kInfoPopupTag);
        const Size size = popup->getContentSize();
        return popup->convertToWorldSpace(Vec2(0.505f * size.width, 0.11f * size.height));
    }

    // The game opened, its start button pressed and the countdown over: a ball in play, the clock just set.
    void pressStartAndCountDown() {
        // The 0.7 seconds let the popup come in before its button is tapped, and the 3 seconds
        // cover the countdown. Nothing is asserted here, because a game on an empty wall is
        // already over at this point and has no ball to check.
        m_layer->startGame();
        advanceSeconds(0.7);
        tap(startButton());
        advanceSeconds(3.0);
    }
    // A failed ASSERT leaves only this helper and the calling test goes on, so the first failure
    // reported is the one to read.
    void startPlaying() {
        pressStartAndCountDown();
        ASSERT_NE(m_layer->getBallBody(), nullptr);
        ASSERT_TRUE(m_layer->isRunning());
    }

    // Gives null both for a hole in the pattern and for a brick already taken; the sprite stays in
    // the grid either way. Row 0 is the lowest row and row 4 the highest. The indices are not
    // checked, so the wall must have that row and column.
    b2Body* brick(int row, int col) const {
        return m_layer->getBodyForSprite(m_layer->getBlockGrid()[static_cast<size_t>(row)][static_cast<size_t>(col)]);
    }
    Vec2 cellPosition(int row, int col) const {
        return m_layer->getBlockGrid()[static_cast<size_t>(row)][static_cast<size_t>(col)]->getPosition();
    }
    // Counts cells that still have a body, since the grid keeps the sprites of holes and of taken
    // bricks too.
    int bricksLeft() const {
        int count = 0;
        for (const auto& row : m_layer->getBlockGrid())
            for (Sprite* cell : row) count += m_layer->getBodyForSprite(cell) ? 1 : 0;
        return count;
    }

    // The ball held still where it meets nothing (a static body touches no brick and feels no speed rule).
    void parkBall() {
        b2Body* ball = m_layer->getBallBody();
        ball->SetType(b2_staticBody);
        ball->SetTransform(b2Vec2(30.f / kPtm, 300.f / kPtm), 0.f);
    }
    // The ball at a point of the window, moving with that velocity (metres a second).
    void aimBall(const Vec2& point, const b2Vec2& velocity) {
        b2Body* ball = m_layer->getBallBody();
        // The type is set before the velocity because Box2D ignores a velocity given to a static
        // body, and parkBall() may have left the ball static.
        ball->SetType(b2_dynamicBody);
        ball->SetTransform(b2Vec2(point.x / kPtm, point.y / kPtm), 0.f);
        ball->SetLinearVelocity(velocity);
        ball->SetAwake(true);
    }
    // A power-up of that kind let go just above the paddle, and the frames until the paddle has caught it.
    void catchPowerUp(int kind) {
        const Vec2 paddle = m_layer->getPaddleSprite()->getPosition();
        m_layer->dropSpecialtyTowardsPaddle(kind, Vec2(paddle.x, paddle.y + 60.f));
        ASSERT_NE(m_layer->getSpecialtyBody(), nullptr);
        // The wait is capped at 120 frames, so a power-up that never goes away fails the test
        // instead of hanging it. The loop shows only that the body is gone; the effect is checked
        // by the tests, for example with isExplosionMode().
        for (int i = 0; i < 120 && m_layer->getSpecialtyBody(); ++i) advance();
        ASSERT_EQ(m_layer->getSpecialtyBody(), nullptr);
    }

    Scene* m_scene = nullptr;
    DxballGameLayer* m_layer = nullptr;
    RefPtr<Node> m_observer = Node::create();
    // One entry for each completion post, in order, so the size shows whether a game reported its
    // end more than once.
    std::vector<double> m_completedScores;
};

TEST_F(DxballGameLayerTest, PatternTableHasTenWallsAndItsSpotValues) {
    const auto& patterns = DxballGameLayer::brickPatterns();
    ASSERT_EQ(patterns.size(), 10u);
    struct Spot {
        int pattern, row, col, value;
    };
    // Each of the ten patterns is sampled at least once. The zeros, such as row 0, column 1 of
    // pattern 0, pin down holes as well as bricks.
    const Spot spots[] = {{0, 0, 0, 3}, {0, 0, 1, 0}, {1, 3, 9, 2},  {2, 0, 11, 5}, {3, 4, 11, 2},
                          {4, 4, 0, 3}, {5, 4, 2, 5}, {6, 2, 5, 1},  {7, 4, 4, 2},  {8, 2, 11, 4},
                          {9, 0, 5, 3}, {9, 1, 5, 0}, {9, 4, 11, 4}, {1, 2, 0, 0}};
    for (const Spot& s : spots) {
        EXPECT_EQ(patterns[s.pattern][s.row][s.col], s.value) << s.pattern << " " << s.row << " " << s.col;
    }
    // 0 is a hole and 1 to 5 are brick types, so a value outside that range would be no known
    // cell.
    for (const auto& pattern : patterns)
        for (const auto& row : pattern)
            for (int v : row) EXPECT_TRUE(v >= 0 && v <= 5);
}

TEST_F(DxballGameLayerTest, StoredPatternIdGivesTheWallOfItsIndex) {
    struct Case {
        int stored, pattern;
    };
    // A negative id (an older build's or a damaged store's) gives pattern 0, not a row below the table.
    const Case cases[] = {{0, 0}, {7, 7}, {13, 3}, {-1, 0}, {-12, 0}};
    for (const Case& c : cases) {
        DxballGameLayer* layer = open(c.stored);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getCurrentPattern(), c.pattern) << c.stored;
        const auto& grid = layer->getBlockGrid();
        ASSERT_EQ(grid.size(), 5u);
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 12; ++col)
                EXPECT_EQ(DxballGameLayer::cellValue(grid[r][col], "type"),
                          DxballGameLayer::brickPatterns()[c.pattern][r][col]);
        layer->removeFromParent();
    }
}

TEST_F(DxballGameLayerTest, WallGeometryFollowsTheBoard) {
    struct Case {
        Size board;
        Vec2 centre;
        size_t rows, columns;
    };
    // Columns: board width / (52 + 5), at most 12. Rows: the room above the board top + a brick, less 8 % of the
    // window, over 22 + 5, at most 5; none when not even one fits.
    const Case cases[] = {
        {kBoard, kBoardCentre, 5, 12},
        {Size(300.f, 300.f), kBoardCentre, 5, 5},
        {Size(700.f, 300.f), Vec2(568.f, 320.f), 3, 12},
        {Size(700.f, 500.f), Vec2(568.f, 320.f), 0, 0},
    };
    // In the third case the board top is 320 + 150 = 470, which leaves 640 - 470 - 22 - 51.2 =
    // 96.8 points, and 96.8 / 27 gives 3 rows. In the fourth the top is 570 and the room comes out
    // at -3.2, so there is no row. A width of 300 gives 300 / 57, which is 5 columns.
    for (const Case& c : cases) {
        DxballGameLayer* layer = open(0, c.board, c.centre);
        const auto& grid = layer->getBlockGrid();
        ASSERT_EQ(grid.size(), c.rows) << c.board.width << "x" << c.board.height;
        for (const auto& row : grid) EXPECT_EQ(row.size(), c.columns);
        layer->removeFromParent();
    }
}

TEST_F(DxballGameLayerTest, BricksStartMaskedWithOnePowerUpAndRowsUnmask) {
    // Kind draw 5 -> 5 % 3 + 1 = 3 (explosion); index draw 4 -> the fifth brick counted from row 0, column 0.
    RandomSource::setScriptedSequence({5, 4, 0});
    // The script replaces the zeros of SetUp() and has to be in place before the layer is opened,
    // because the power-up's kind and brick are drawn while the wall is built.
    open(0);
    // Pattern 0, row 0: 3 0 0 0 0 3 0 0 3 0 3 3; row 1: 3 0 0 0 3 0 3 0 3 0 3 3: brick 4 is row 0, column 11.
    int withPowerUp = 0;
    for (const auto& row : m_layer->getBlockGrid())
        for (Sprite* cell : row) {
            const int specialty = DxballGameLayer::cellValue(cell, "specialty");
            if (specialty != 0) {
                ++withPowerUp;
                EXPECT_EQ(specialty, 3);
                EXPECT_EQ(DxballGameLayer::cellValue(cell, "row"), 0);
                EXPECT_EQ(DxballGameLayer::cellValue(cell, "col"), 11);
            }
            if (DxballGameLayer::cellValue(cell, "type") != 0) {
                // A masked brick is half transparent but already has its body, so the mask changes
                // only how it looks. A hole has no body at all.
                EXPECT_EQ(cell->getOpacity(), 128);
                EXPECT_NE(m_layer->getBodyForSprite(cell), nullptr);
            } else {
                EXPECT_EQ(m_layer->getBodyForSprite(cell), nullptr);
            }
        }
    EXPECT_EQ(withPowerUp, 1);

    // With true the row is unmasked at once, with false only when a falling copy has landed. Rows
    // -1 and 5 lie just outside the wall and must be ignored without touching the grid.
    m_layer->removeMaskFromBlocksInRow(1, true);
    m_layer->removeMaskFromBlocksInRow(0, false);
    m_layer->removeMaskFromBlocksInRow(-1, true);
    m_layer->removeMaskFromBlocksInRow(5, true);
    EXPECT_EQ(m_layer->getBlockGrid()[1][0]->getOpacity(), 255);
    EXPECT_EQ(m_layer->getBlockGrid()[0][0]->getOpacity(), 128) << "the falling copy has not landed yet";
    advanceSeconds(0.7);
    EXPECT_EQ(m_layer->getBlockGrid()[0][0]->getOpacity(), 255);
    // Row 2 was never named, so it must still be masked; this catches an unmasking that spills
    // over to other rows.
    EXPECT_EQ(m_layer->getBlockGrid()[2][0]->getOpacity(), 128);
}

TEST_F(DxballGameLayerTest, CollisionFiltersLetOnlyTheirPairsMeet) {
    open(0);
    startPlaying();
    catchPowerUp(DxballGameLayer::SPECIALTY_GUNS);
    advanceSeconds(1.0);  // the first volley
    b2Fixture* bullet = nullptr;
    b2Fixture* block = nullptr;
    b2Fixture* side = nullptr;
    // Fixtures carry their tag as an integer in the user data pointer. The last match of each kind
    // is kept, which is enough because one fixture stands for its kind here. The paddle's fixtures
    // are told apart by their mask bits instead.
    for (b2Body* body = m_layer->getWorld()->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->GetUserData().pointer == static_cast<uintptr_t>(DxballGameLayer::kBulletTag)) bullet = f;
            if (f->GetUserData().pointer == static_cast<uintptr_t>(DxballGameLayer::kBlockTag)) block = f;
            if (body == m_layer->getPaddleBody() && f->GetFilterData().maskBits == DxballGameLayer::kPaddleSideMask)
                side = f;
        }
    ASSERT_TRUE(bullet && block && side);
    b2Fixture* paddle = nullptr;
    for (b2Fixture* f = m_layer->getPaddleBody()->GetFixtureList(); f; f = f->GetNext())
        if (f->GetFilterData().maskBits == DxballGameLayer::kPaddleMask) paddle = f;
    ASSERT_NE(paddle, nullptr);
    b2Fixture* wall = m_layer->getBottomWall();
    b2Fixture* ball = m_layer->getBallFixture();
    // No power-up is falling at this moment, so its filter is put together from the layer's
    // constants instead of being read from a body.
    b2Filter powerUp;
    powerUp.categoryBits = DxballGameLayer::kSpecialtyCategory;
    powerUp.maskBits = DxballGameLayer::kSpecialtyMask;

    // The same rule as Box2D's default filter for fixtures that share no group: each side's mask
    // must contain the other's category. One willing side is not enough.
    auto meet = [](const b2Filter& a, const b2Filter& b) {
        return (a.maskBits & b.categoryBits) != 0 && (b.maskBits & a.categoryBits) != 0;
    };
    struct Case {
        const char* name;
        b2Filter a, b;
        bool meets;
    };
    const Case cases[] = {
        {"ball-wall", ball->GetFilterData(), wall->GetFilterData(), true},
        {"ball-paddle", ball->GetFilterData(), paddle->GetFilterData(), true},
        {"ball-side", ball->GetFilterData(), side->GetFilterData(), true},
        {"ball-brick", ball->GetFilterData(), block->GetFilterData(), true},
        {"ball-bullet", ball->GetFilterData(), bullet->GetFilterData(), false},
        {"ball-powerup", ball->GetFilterData(), powerUp, false},
        {"paddle-wall", paddle->GetFilterData(), wall->GetFilterData(), true},
        {"paddle-powerup", paddle->GetFilterData(), powerUp, true},
        {"side-powerup", side->GetFilterData(), powerUp, false},
        {"side-wall", side->GetFilterData(), wall->GetFilterData(), false},
        {"paddle-brick", paddle->GetFilterData(), block->GetFilterData(), false},
        {"paddle-bullet", paddle->GetFilterData(), bullet->GetFilterData(), false},
        {"brick-bullet", block->GetFilterData(), bullet->GetFilterData(), true},
        {"brick-powerup", block->GetFilterData(), powerUp, false},
        {"wall-bullet", wall->GetFilterData(), bullet->GetFilterData(), true},
        {"wall-powerup", wall->GetFilterData(), powerUp, true},
        {"powerup-bullet", powerUp, bullet->GetFilterData(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(meet(c.a, c.b), c.meets) << c.name;
    // A sensor reports its contacts but pushes nothing, so a bullet can hit a brick without any
    // bounce.
    EXPECT_TRUE(bullet->IsSensor());
}

TEST_F(DxballGameLayerTest, BallBetweenTwoBricksScoresBothInOneStep) {
    open(2);  // a full wall
    startPlaying();
    parkBall();
    // Row 0 is whole: the ball rises into the gap between columns 4 and 5 and touches both at once.
    const Vec2 left = cellPosition(0, 4);
    const Vec2 right = cellPosition(0, 5);
    const float bottom = left.y - 11.f;
    // The ball starts midway between the two bricks and just below their lower edge, 11 points
    // being half a brick's height of 22. Moving straight up from there, it reaches both corners at
    // the same moment.
    aimBall(Vec2((left.x + right.x) / 2.f, bottom - 12.6f - 1.f), b2Vec2(0.f, 12.f));
    const int before = m_layer->getScore();
    // The loop stops as soon as either brick is gone. If the second one fell a frame later, it
    // would still have its body here and the next checks would fail, which is how the test proves
    // that both went together.
    for (int i = 0; i < 30 && brick(0, 4) && brick(0, 5); ++i) advance();
    EXPECT_EQ(brick(0, 4), nullptr);
    EXPECT_EQ(brick(0, 5), nullptr);
    EXPECT_EQ(m_layer->getScore() - before, 2);
    // The full wall has 5 x 12 = 60 bricks, so 58 means that nothing else was touched.
    EXPECT_EQ(bricksLeft(), 58);
}

TEST_F(DxballGameLayerTest, ExplosionTakesNeighboursOfTheHitBricksType) {
    open(1);
    startPlaying();
    parkBall();
    // The power-up is caught while the ball is parked, so no brick can go before the scores and
    // counts below are taken.
    catchPowerUp(DxballGameLayer::SPECIALTY_EXPLOSION);
    ASSERT_TRUE(m_layer->isExplosionMode());
    const int before = m_layer->getScore();
    const int bricksBefore = bricksLeft();
    // Pattern 1: the hole at row 1, column 3 lies under the type-4 brick (2, 3), whose type-4 neighbours are
    // (3, 4), (2, 4) and (1, 4); (2, 2) is of type 3 and stays.
    aimBall(cellPosition(1, 3), b2Vec2(0.f, 12.f));
    for (int i = 0; i < 30 && brick(2, 3); ++i) advance();
    EXPECT_EQ(brick(2, 3), nullptr);
    EXPECT_EQ(brick(3, 4), nullptr);
    EXPECT_EQ(brick(2, 4), nullptr);
    EXPECT_EQ(brick(1, 4), nullptr);
    EXPECT_NE(brick(2, 2), nullptr);
    // The brick at (0, 3) is two rows below the one hit and so not its neighbour. The score and
    // the count of 4 then rule out any further brick having gone.
    EXPECT_NE(brick(0, 3), nullptr);
    EXPECT_EQ(m_layer->getScore() - before, 4);
    EXPECT_EQ(bricksBefore - bricksLeft(), 4);
}

TEST_F(DxballGameLayerTest, PiercingBallGoesThroughAColumnAndBouncesOffTheTop) {
    open(2);
    startPlaying();
    parkBall();
    catchPowerUp(DxballGameLayer::SPECIALTY_PIERCING);
    ASSERT_NE(m_layer->getPiercingSensorFixture(), nullptr);
    const Vec2 lowest = cellPosition(0, 6);
    aimBall(Vec2(lowest.x, lowest.y - 40.f), b2Vec2(0.f, 14.f));
    bool turnedInWall = false;
    // The loop runs until the topmost brick of the column is gone. A vertical speed of zero or
    // less before that means that a brick has turned the ball back.
    for (int i = 0; i < 60 && brick(4, 6); ++i) {
        advance();
        if (m_layer->getBallBody()->GetLinearVelocity().y <= 0.f) turnedInWall = true;
    }
    EXPECT_FALSE(turnedInWall);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(brick(r, 6), nullptr) << r;
    EXPECT_NE(brick(0, 5), nullptr);
    EXPECT_NE(brick(0, 7), nullptr);
    EXPECT_EQ(bricksLeft(), 55);
    // Above the wall the ball flies on until the window's top turns it. Piercing must switch off
    // the bounce for bricks only, or the ball would leave the field.
    for (int i = 0; i < 60 && m_layer->getBallBody()->GetLinearVelocity().y > 0.f; ++i) advance();
    EXPECT_LT(m_layer->getBallBody()->GetLinearVelocity().y, 0.f) << "the top wall still bounces it";
}

TEST_F(DxballGameLayerTest, BulletsTakeOneBrickEachAndStopWithTheBall) {
    open(2);
    startPlaying();
    parkBall();
    catchPowerUp(DxballGameLayer::SPECIALTY_GUNS);
    ASSERT_NE(m_layer->getPaddleSprite()->getChildByTag(DxballGameLayer::kGunsTag), nullptr);
    const int before = m_layer->getScore();
    advanceSeconds(1.0);
    // Stopping at the 58th brick ends the wait before another volley can change the count.
    for (int i = 0; i < 60 && bricksLeft() > 58; ++i) advance();
    EXPECT_EQ(bricksLeft(), 58) << "one volley, two bullets, a brick each";
    EXPECT_EQ(m_layer->getScore() - before, 2);
    auto bullets = [this] {
        int n = 0;
        for (b2Body* body = m_layer->getWorld()->GetBodyList(); body; body = body->GetNext())
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                n += f->GetUserData().pointer == static_cast<uintptr_t>(DxballGameLayer::kBulletTag) ? 1 : 0;
        return n;
    };
    // Both bullets have hit by now, so none may be left in the world; a bullet that outlived its
    // hit could take a second brick.
    EXPECT_EQ(bullets(), 0);

    // The ball lost: the guns go at once, no volley during the countdown.
    aimBall(Vec2(300.f, 20.f), b2Vec2(0.f, -20.f));
    // The ball is placed low and sent straight down, so it is lost within a few frames and the
    // count of balls drops from 3 to 2.
    for (int i = 0; i < 20 && m_layer->getBallsLeft() == 3; ++i) advance();
    ASSERT_EQ(m_layer->getBallsLeft(), 2);
    EXPECT_EQ(m_layer->getPaddleSprite()->getChildByTag(DxballGameLayer::kGunsTag), nullptr);
    const int wall = bricksLeft();
    // The 2.5 seconds end before the 3 second countdown does, so no new ball is in play, and any
    // bullet or missing brick would come from guns that had not stopped.
    advanceSeconds(2.5);
    EXPECT_EQ(bullets(), 0);
    EXPECT_EQ(bricksLeft(), wall);
}

TEST_F(DxballGameLayerTest, ClockShowsTheLimitThenRunsOutFortySixSecondsAfterTheFirstBall) {
    open(0);
    m_layer->startGame();
    advanceSeconds(0.7);
    EXPECT_EQ(m_layer->getTimerLabel()->getString(), "0:45");
    tap(startButton());
    advanceSeconds(3.0);
    ASSERT_NE(m_layer->getBallBody(), nullptr);
    // With the ball parked no brick is hit and no ball is lost, so only the clock can end the
    // game, and the score stays 0.
    parkBall();
    advanceSeconds(1.9);
    EXPECT_EQ(m_layer->getTimerLabel()->getString(), "0:45");
    advanceSeconds(0.2);
    EXPECT_EQ(m_layer->getTimerLabel()->getString(), "0:44");
    // Tick k after the first ball shows 46 - k: tick 1 still shows 0:45, tick 2 shows 0:44, tick
    // 45 shows 0:01 and tick 46 ends the game at 0:00. The 2.1 seconds already spent are taken
    // off, so this stops at 45.9, just before the last tick.
    advanceSeconds(45.9 - 2.1);
    EXPECT_TRUE(m_layer->isRunning());
    EXPECT_EQ(m_layer->getTimerLabel()->getString(), "0:01");
    EXPECT_TRUE(m_completedScores.empty());
    advanceSeconds(0.2);
    EXPECT_FALSE(m_layer->isRunning());
    EXPECT_EQ(m_layer->getTimerLabel()->getString(), "0:00");
    ASSERT_EQ(m_completedScores.size(), 1u);
    EXPECT_EQ(m_completedScores[0], 0.0);
    advanceSeconds(3.0);
    EXPECT_EQ(m_completedScores.size(), 1u) << "the clock stops with the game";
}

TEST_F(DxballGameLayerTest, ThirdLostBallEndsTheGameWithTheScoreSoFar) {
    open(2);
    startPlaying();
    // One brick is taken first, so the final result shows that the score is kept through all three
    // lost balls.
    aimBall(cellPosition(0, 3) - Vec2(0.f, 30.f), b2Vec2(0.f, 12.f));
    for (int i = 0; i < 30 && brick(0, 3); ++i) advance();
    ASSERT_EQ(m_layer->getScore(), 1);
    for (int lost = 1; lost <= 3; ++lost) {
        aimBall(Vec2(300.f, 20.f), b2Vec2(0.f, -20.f));
        for (int i = 0; i < 20 && m_layer->getBallBody(); ++i) advance();
        EXPECT_EQ(m_layer->getBallsLeft(), 3 - lost);
        EXPECT_EQ(postCount(DxballGameLayer::kRemoveBallFromStackEvent), static_cast<size_t>(lost));
        if (lost < 3) {
            EXPECT_TRUE(m_layer->isRunning());
            // The clock stands still between balls, so the countdown costs the player no time.
            EXPECT_TRUE(m_layer->isTimerPaused());
            EXPECT_TRUE(m_completedScores.empty());
            advanceSeconds(3.0);
            ASSERT_NE(m_layer->getBallBody(), nullptr) << "a new ball after the countdown";
        }
    }
    EXPECT_FALSE(m_layer->isRunning());
    ASSERT_EQ(m_completedScores.size(), 1u);
    // The single point for the brick is all that is reported: the clearing bonus is not added to a
    // game that ends through lost balls.
    EXPECT_EQ(m_completedScores[0], 1.0);
}

TEST_F(DxballGameLayerTest, WallWithNoRowEndsAtTheFirstStepWithTheClearingBonus) {
    open(0, Size(700.f, 500.f), Vec2(568.f, 320.f));
    ASSERT_TRUE(m_layer->getBlockGrid().empty());
    pressStartAndCountDown();
    EXPECT_FALSE(m_layer->isRunning());
    ASSERT_EQ(m_completedScores.size(), 1u);
    // The 20 points are the default bonus for clearing all blocks. With no brick to hit, nothing
    // else adds to the score.
    EXPECT_EQ(m_completedScores[0], 20.0);
}

TEST_F(DxballGameLayerTest, PatternAdvancesOncePerFinishedGameAndWrapsAfterNine) {
    struct Case {
        int stored, next;
    };
    // After 9 the cycle returns to 0. A stored -5 is played as pattern 0, so the next one is 1.
    const Case cases[] = {{0, 1}, {8, 9}, {9, 0}, {-5, 1}};
    for (const Case& c : cases) {
        open(c.stored, Size(700.f, 500.f), Vec2(568.f, 320.f));  // no wall: each game ends at its first step
        // Before any game has finished, this call must leave the stored id alone, even a negative
        // one.
        m_layer->finishAndResetGame();
        EXPECT_EQ(AppSettings::getPatternIdInDxballSideExperienceForTheme("dxball"), c.stored) << "no game finished";
        pressStartAndCountDown();
        ASSERT_EQ(m_completedScores.size(), 1u);
        m_layer->finishAndResetGame();
        // The second call must not advance again, or a stored 0 would end at 2 instead of 1.
        m_layer->finishAndResetGame();  // a collect pressed twice
        EXPECT_EQ(m_layer->getCurrentPattern(), c.next) << c.stored;
        EXPECT_EQ(AppSettings::getPatternIdInDxballSideExperienceForTheme("dxball"), c.next) << c.stored;
        m_layer->removeFromParent();
        // The list is emptied for each case, because the check above expects exactly one
        // completion.
        m_completedScores.clear();
    }
    // The reset wall plays again: a new game opens on it.
    open(3);
    startPlaying();
    EXPECT_EQ(m_layer->getCurrentPattern(), 3);
}

TEST_F(DxballGameLayerTest, ScorePopupsBeyondThePoolGetLabelsOfTheirOwn) {
    open(0);
    const size_t pool = m_layer->getScoreLabelPoolSize();
    ASSERT_EQ(pool, 25u);
    // The pool supplies the first 25 labels and the other 15 are made on demand, so that no popup
    // is dropped or taken from one still rising.
    for (int i = 0; i < 40; ++i) m_layer->showBlockHitScoreAnimationWithScore(1, Vec2(500.f, 400.f));
    EXPECT_EQ(m_layer->getScoreLabelPoolSize(), 0u);
    size_t rising = 0;
    for (Node* child : m_layer->getChildren()) {
        auto* label = dynamic_cast<LabelBMFont*>(child);
        rising += label && label->isVisible() && label->getString() == "+1" ? 1 : 0;
    }
    EXPECT_EQ(rising, 40u);
    advanceSeconds(2.6);
    // The extra labels join the pool when they finish, 25 + 15 = 40, and the next popup takes one
    // of them instead of making another.
    EXPECT_EQ(m_layer->getScoreLabelPoolSize(), 40u);
    m_layer->showBlockHitScoreAnimationWithScore(1234, Vec2(500.f, 400.f), 2.f);
    EXPECT_EQ(m_layer->getScoreLabelPoolSize(), 39u);
}

TEST_F(DxballGameLayerTest, TouchSteersThePaddleWithOneFingerOnly) {
    open(0);
    startPlaying();
    parkBall();
    const float y = m_layer->getPaddleBody()->GetPosition().y;
    touchBegan(Vec2(300.f, 200.f), 1);
    // No frame has passed since the touch, so the paddle is moved by the touch itself.
    EXPECT_NEAR(m_layer->getPaddleBody()->GetPosition().x, 300.f / kPtm, 1e-4);
    touchBegan(Vec2(900.f, 200.f), 2);  // a second finger is not taken
    touchMoved(Vec2(800.f, 250.f), 1);
    advanceSeconds(1.0);
    // Had the second finger been taken, the paddle would head for 900. After a move it follows
    // over some frames, which is why a second is allowed and 20 points of tolerance.
    EXPECT_NEAR(m_layer->getPaddleBody()->GetPosition().x * kPtm, 800.f, 20.f);
    EXPECT_NEAR(m_layer->getPaddleBody()->GetPosition().y, y, 1e-3) << "the paddle only slides";
    touchEnded(Vec2(800.f, 250.f), 1);
    touchEnded(Vec2(900.f, 200.f), 2);
    touchBegan(Vec2(400.f, 200.f), 3);
    EXPECT_NEAR(m_layer->getPaddleBody()->GetPosition().x, 400.f / kPtm, 1e-4) << "a new finger takes over";
    touchEnded(Vec2(400.f, 200.f), 3);
}

TEST_F(DxballGameLayerTest, SecondStartOrStartPressIsIgnored) {
    open(0);
    m_layer->startGame();
    m_layer->startGame();
    advanceSeconds(0.7);
    size_t bars = 0;
    for (Node* child : m_layer->getChildren()) bars += child->getZOrder() == 2 ? 1 : 0;
    // A second start that was not ignored would add its own children at z-order 2 and raise this
    // count above two.
    EXPECT_EQ(bars, 2u);
    m_layer->removeInfoPopupAndStartGame(nullptr);
    m_layer->removeInfoPopupAndStartGame(nullptr);
    advanceSeconds(3.0);
    int balls = 0;
    for (Node* child : m_layer->getChildren()) balls += child->getTag() == DxballGameLayer::kBallTag ? 1 : 0;
    // A second press that was let through would run a countdown of its own and bring in a second
    // ball.
    EXPECT_EQ(balls, 1);
}

TEST_F(DxballGameLayerTest, LeavingTheMachineMidGameTakesEverythingDown) {
    open(2);
    startPlaying();
    parkBall();
    catchPowerUp(DxballGameLayer::SPECIALTY_GUNS);
    advanceSeconds(1.05);  // a volley in flight
    m_layer->dropSpecialtyTowardsPaddle(DxballGameLayer::SPECIALTY_PIERCING, Vec2(700.f, 400.f));
    m_layer->showBlockHitScoreAnimationWithScore(3, Vec2(500.f, 400.f));
    touchBegan(Vec2(300.f, 200.f), 1);
    // The layer goes while bullets, a falling power-up, a score label and a held touch are all
    // live, so each of them has to be given up on removal.
    m_layer->removeFromParent();
    m_layer = nullptr;
    // Three more seconds give any timer, action or physics step left behind the chance to run and
    // show itself. The touch is then ended with no layer there to receive it.
    advanceSeconds(3.0);
    touchEnded(Vec2(300.f, 200.f), 1);
    // Leaving is not finishing: no score is reported and no ball is taken from the bar.
    EXPECT_TRUE(m_completedScores.empty());
    EXPECT_EQ(postCount(DxballGameLayer::kRemoveBallFromStackEvent), 0u);
    EXPECT_EQ(Director::getInstance()->getTouchDispatcher()->getDelegateCount(), 0u);
}

}  // namespace
