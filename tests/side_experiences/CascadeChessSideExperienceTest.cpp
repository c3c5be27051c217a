// The chess knights on the cascading host, on scripted windows: the eight ways and which a knight may take, the
// cheapest way (blocked cells, earlier knights' paths, the first on a tie), what turns wild (the knight's cell
// and the ordinary cells of its path, each once), the knights' turns and the host's call back by speed, and a
// target that is no host.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "side_experiences/CascadeChessSideExperience.h"
#include "side_experiences/PackageHostFixture.h"
#include "side_experiences/SymbolChangeFixture.h"
#include "stage/SymbolSprite.h"

namespace {

using Chess = CascadeChessSideExperience;
using sidetest::ProbeCascadeHost;
using sidetest::wildCells;

size_t childrenTagged(qx::Node* stage, int tag) {
    size_t count = 0;
    for (qx::Node* child : stage->getChildren()) count += child->getTag() == tag ? 1 : 0;
    return count;
}

class CascadeChessSideExperienceTest : public sidetest::SymbolChangeFixture {};

TEST_F(CascadeChessSideExperienceTest, OnlyChessCarriesItAndItsKnightsAreTypeZero) {
    struct Case {
        const char* tag;
        bool appears;
        std::vector<int> knights;
    };
    for (const Case& c : {Case{"chess", true, {0}}, Case{"Chess", false, {}}, Case{"chess2", false, {}},
                          Case{"elemental", false, {}}}) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(Chess::doesSideExperienceAppearsOnTheme(c.tag), c.appears);
        EXPECT_EQ(Chess::getTriggeringSymbolsTypeForStage(c.tag), c.knights);
    }
    g_sCurrentTheme = "chess";
    for (int type : {11, 12, 13, 14, 15}) EXPECT_TRUE(Chess::isSpecialSymbol(type)) << type;
    for (int type : {0, 5, 10, 16, -1}) EXPECT_FALSE(Chess::isSpecialSymbol(type)) << type;
    EXPECT_EQ(Chess::getRowIndexFromSymbolIndex(14), 2);
    EXPECT_EQ(Chess::getColumnIndexFromSymbolIndex(14), 4);
    EXPECT_EQ(Chess::getRowIndexFromSymbolIndex(15), -1);
    EXPECT_EQ(Chess::getColumnIndexFromSymbolIndex(-1), -1);
    EXPECT_EQ(Chess::getSymbolIndexFromRowAndColumn(1, 3), 8);
}

// The eight ways: their paths from a cell where they are valid, the side they face, and which ways each cell of
// the window may take; every cell has at least two and no valid path leaves the window.
TEST_F(CascadeChessSideExperienceTest, TheEightWaysTheirPathsAndTheCellsThatMayTakeThem) {
    struct PathCase {
        int way;
        int from;
        std::vector<int> path;
        bool facesRight;
    };
    const PathCase paths[] = {
        {0, 10, {5, 0, 1}, true},   {1, 5, {6, 7, 2}, true},  {2, 0, {1, 2, 7}, true},     {3, 0, {5, 10, 11}, true},
        {4, 1, {6, 11, 10}, false}, {5, 4, {3, 2, 7}, false}, {6, 14, {13, 12, 7}, false}, {7, 14, {9, 4, 3}, false},
    };
    for (const PathCase& c : paths) {
        SCOPED_TRACE(c.way);
        EXPECT_EQ(Chess::getPathForWay(c.way, c.from), c.path);
        EXPECT_EQ(Chess::way(c.way).facesRight, c.facesRight);
    }
    const std::map<int, std::vector<int>> valid = {
        {0, {2, 3}}, {5, {1, 2}}, {7, {1, 2, 5, 6}}, {9, {5, 6}}, {14, {6, 7}}, {2, {2, 3, 4, 5}}, {12, {0, 1, 6, 7}},
    };
    for (const auto& entry : valid)
        EXPECT_EQ(Chess::getValidWaysForSymbolIndex(entry.first), entry.second) << entry.first;
    for (int index = 0; index < 15; ++index) {
        const std::vector<int> ways = Chess::getValidWaysForSymbolIndex(index);
        EXPECT_GE(ways.size(), 2u) << index;
        for (int way : ways) {
            int from = index;
            for (int cell : Chess::getPathForWay(way, index)) {
                EXPECT_TRUE(cell >= 0 && cell <= 14) << index << " way " << way;
                // One step at a time: a horizontal step stays in its row.
                EXPECT_TRUE(cell - from == 5 || from - cell == 5 || cell / 5 == from / 5) << index << " way " << way;
                from = cell;
            }
        }
    }
    EXPECT_TRUE(Chess::getValidWaysForSymbolIndex(15).empty());
}

// The way each knight takes, by what stands on the window: the fewest blocked cells, the first way on a tie,
// the first valid way when all are blocked, and a later knight avoiding an earlier one's path.
TEST_F(CascadeChessSideExperienceTest, EachKnightTakesTheCheapestWayTheLowerOnATie) {
    struct Case {
        const char* name;
        const char* window;
        std::map<int, int> ways;
    };
    const Case cases[] = {
        {"a clear corner", "012345678912345", {{0, 2}}},
        {"a scatter on the first way", "0S2345678912345", {{0, 3}}},
        {"a wild and a knight block both ways once: the first", "0W2345678901345", {{0, 2}, {10, 1}}},
        {"everything blocked", "0SB34JMW89SBJ45", {{0, 2}}},
        {"no knight", "123456789512345", {}},
        {"a knight at 11 alone takes way 0", "123451234510345", {{11, 0}}},
        {"after the knight at 0 it avoids 1 and 2", "012341234510345", {{0, 2}, {11, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeCascadeHost* stage = nullptr;
        Chess* chess = openWith<Chess>(stage, "chess");
        ASSERT_NE(chess, nullptr);
        stage->setWindow(c.window);
        EXPECT_EQ(chess->shouldFireNow(ENTRY_POINT_CASCADE_END), !c.ways.empty());
        if (c.ways.empty()) continue;
        chess->fireExperience(ENTRY_POINT_CASCADE_END);
        EXPECT_EQ(chess->getChosenWays(), c.ways);
        ASSERT_TRUE(runUntil([stage] { return stage->callbacks == 1; }, 60 * 20));
        close();
    }
}

// What turns wild: the knight's cell and the ordinary cells of its path; a wild, a special or another knight on
// a path stays; a cell on two paths turns wild once.
TEST_F(CascadeChessSideExperienceTest, TheKnightsCellsAndTheirPathsTurnWildOnce) {
    struct Case {
        const char* name;
        const char* window;
        std::vector<int> wilds;  // after the firing, a wild of the window included
        std::vector<int> replaced;
    };
    const Case cases[] = {
        {"one knight, way 2", "012345678912345", {0, 1, 2, 7}, {0, 1, 2, 7}},
        {"over a scatter", "1234506S9W12345", {2, 5, 6, 9}, {5, 6, 2}},
        {"over specials and a wild", "0SB34JMW89SBJ45", {0, 7}, {0}},
        {"two knights", "012341234510345", {0, 1, 2, 7, 11, 12, 13, 8}, {0, 1, 2, 11, 7, 12, 13, 8}},
        {"two paths share a cell", "012341234012345", {0, 1, 2, 7, 8, 9, 12}, {0, 1, 2, 9, 7, 8, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeCascadeHost* stage = nullptr;
        Chess* chess = openWith<Chess>(stage, "chess", 2);
        ASSERT_NE(chess, nullptr);
        stage->setWindow(c.window);
        chess->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
        ASSERT_TRUE(runUntil([stage] { return stage->callbacks == 1; }, 60 * 20));
        std::vector<int> wilds = c.wilds;
        std::sort(wilds.begin(), wilds.end());
        EXPECT_EQ(wildCells(stage), wilds);
        EXPECT_EQ(chess->getReplacedCells(), c.replaced)
            << "in the order the knights reach them (the second starts 1.15 s in), each once";
        EXPECT_FALSE(chess->shouldFireNow(ENTRY_POINT_ALL_CASCADES_END)) << "every knight is a wild now";
        close();
    }
}

// The host's call back comes 3 x d x (n + e) s after the firing: d 1.3 s, 1.1 s quick, 0.5 s turbo (e = 1 there
// only); the second knight's head rises 2.3 x d after the first.
TEST_F(CascadeChessSideExperienceTest, TheKnightsTakeTurnsAndTheHostIsCalledBackBySpeedAndCount) {
    struct Case {
        int speed;
        const char* window;
        float d;
        double callbackAt;
    };
    const Case cases[] = {
        {0, "012345678912345", 1.3f, 3.9}, {0, "012341234510345", 1.3f, 7.8}, {1, "012345678912345", 1.1f, 3.3},
        {2, "012345678912345", 0.5f, 3.0}, {2, "012341234510345", 0.5f, 4.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " " + c.window);
        ProbeCascadeHost* stage = nullptr;
        Chess* chess = openWith<Chess>(stage, "chess", c.speed);
        ASSERT_NE(chess, nullptr);
        stage->setWindow(c.window);
        chess->fireExperience(ENTRY_POINT_ALL_CASCADES_END);
        EXPECT_FLOAT_EQ(chess->getStepDuration(), c.d);
        advance();
        EXPECT_EQ(childrenTagged(stage, Chess::kHeadTag), 1u);
        EXPECT_EQ(childrenTagged(stage, Chess::kGlowTag), 1u);
        if (chess->getChosenWays().size() == 2) {
            advanceSeconds(2.3 * c.d - 0.1);
            EXPECT_EQ(childrenTagged(stage, Chess::kHeadTag), 0u) << "the first head has gone";
            advanceSeconds(0.15);
            EXPECT_EQ(childrenTagged(stage, Chess::kHeadTag), 1u) << "the second knight's turn";
            advanceSeconds(c.callbackAt - 2.3 * c.d - 0.05 - 1.0 / 60 - 0.05);
        } else {
            advanceSeconds(c.callbackAt - 1.0 / 60 - 0.05);
        }
        EXPECT_EQ(stage->callbacks, 0);
        advanceSeconds(0.1);
        EXPECT_EQ(stage->callbacks, 1);
        EXPECT_EQ(childrenTagged(stage, Chess::kGlowTag), 0u) << "the glows are gone by then";
        advanceSeconds(2.0);
        EXPECT_EQ(stage->callbacks, 1);
        close();
    }
}

TEST_F(CascadeChessSideExperienceTest, ItAsksAtTheHostsThreePointsWithAKnightAndNowhereElse) {
    ProbeCascadeHost* stage = nullptr;
    Chess* chess = openWith<Chess>(stage, "chess");
    ASSERT_NE(chess, nullptr);
    EXPECT_EQ(chess->getParent(), stage);
    stage->setWindow("123456789W12345");
    EXPECT_FALSE(chess->shouldFireNow(ENTRY_POINT_CASCADE_END));
    // Fired without a knight it calls back in the next frame.
    chess->fireExperience(ENTRY_POINT_CASCADE_END);
    EXPECT_EQ(stage->callbacks, 0);
    advance();
    advance();
    EXPECT_EQ(stage->callbacks, 1);
    stage->setWindow("123456789012345");
    for (SIDE_EXPERIENCE_ENTRY_POINTS point :
         {ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED, ENTRY_POINT_CASCADE_END, ENTRY_POINT_ALL_CASCADES_END}) {
        EXPECT_TRUE(chess->shouldFireNow(point)) << point;
    }
    for (SIDE_EXPERIENCE_ENTRY_POINTS point : {ENTRY_POINT_MATCH_POST_EXPLOSIONS, ENTRY_POINT_CASCADING_SPIN_STARTED,
                                               ENTRY_POINT_PRE_SPIN_STOPPED, ENTRY_POINT_PRE_LINE_WIN_CALCULATED}) {
        EXPECT_FALSE(chess->shouldFireNow(point)) << point;
    }

    qx::RefPtr<sidetest::PlainTarget> plain(sidetest::PlainTarget::create());
    qx::RefPtr<Chess> other(Chess::create());
    ASSERT_TRUE(other);
    other->registerSideExperience(plain.get(), callfunc_selector(sidetest::PlainTarget::onDone));
    EXPECT_EQ(other->getParent(), nullptr);
    EXPECT_FALSE(other->shouldFireNow(ENTRY_POINT_CASCADE_END));
    EXPECT_TRUE(other->getTriggerSymbolsAsMap().empty());
    other->changeSymbolToWild(stage->getResultSymbolSprites()[9], false);
    advanceSeconds(1.0);
    EXPECT_TRUE(wildCells(stage).empty());
    other->unregisterSideExperience();
}

// With the machine's package the smoke trails the knight on the machine screen and goes a step after the landing.
TEST_F(CascadeChessSideExperienceTest, WithItsPackageTheSmokeFollowsTheKnightAndGoes) {
    sidetest::installPackage("chess");
    ProbeCascadeHost* stage = nullptr;
    Chess* chess = openWith<Chess>(stage, "chess", 2);
    ASSERT_NE(chess, nullptr);
    stage->setWindow("012345678912345");
    chess->fireExperience(ENTRY_POINT_CASCADE_END);
    advanceSeconds(0.1);
    qx::Node* smoke = stage->getChildByTag(Chess::kSmokeTag);
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->getZOrder(), 99);
    const qx::Vec2 start = smoke->getPosition();
    // Way 2 from cell 0: over cell 7 once the third move (0.3 s + 2 x 0.5 s + 0.25 s) has ended.
    advanceSeconds(1.5);
    const qx::Vec2 landing =
        chess->getPositionOnBaseStageFromSymbolPosition(stage->getResultSymbolSprites()[7]->getSprite());
    EXPECT_NEAR(smoke->getPosition().x, landing.x, 1.f);
    EXPECT_NEAR(smoke->getPosition().y, landing.y, 1.f);
    EXPECT_NE(start, landing);
    ASSERT_TRUE(runUntil([stage] { return stage->callbacks == 1; }, 60 * 10));
    EXPECT_EQ(stage->getChildByTag(Chess::kSmokeTag), nullptr);
}

// A whole spin: the knight of the drop moves at point 2 and the spin runs to its end with the host free.
TEST_F(CascadeChessSideExperienceTest, ASpinMovesTheKnightAndEnds) {
    ProbeCascadeHost* stage = nullptr;
    Chess* chess = openWith<Chess>(stage, "chess", 2);
    ASSERT_NE(chess, nullptr);
    stage->processSpin();
    ASSERT_TRUE(stage->getSpinFlag());
    stage->setWindow("987659876508769");
    stage->drawn = {9, 8, 7, 6};
    stage->immediateStopReels();
    EXPECT_TRUE(chess->isRunning());
    ASSERT_TRUE(runUntil([stage] { return stage->allCascadeEnds >= 1; }, 60 * 120));
    EXPECT_GE(stage->callbacks, 1);
    EXPECT_FALSE(stage->isBusy());
    EXPECT_TRUE(runUntil([stage] { return stage->isContinueProcess(); }));
}

}  // namespace

namespace {

// A knight's head and glow come in the frame of the cascade that brings it: they are decoded on the workers as
// the experience joins the machine and kept while it is there.
TEST_F(CascadeChessSideExperienceTest, TheKnightsPicturesAreKeptWhileOnTheMachine) {
    sidetest::installPackage("chess");
    ProbeCascadeHost* stage = nullptr;
    ASSERT_NE(openWith<Chess>(stage, "chess"), nullptr);
    EXPECT_EQ(sidetest::picturesLetGo(Chess::knightPictures(), [this] { advance(); }), std::vector<std::string>());
}

}  // namespace
