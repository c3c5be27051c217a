// The home world portal with its package: the portal table (one cycle through the sixteen, cut by the
// home-world portal, its zero-step redraws bounded), the scores of every ending (750 home, 600..300 by the
// final row), the jumps-left slots, and touches before play, during a jump and after the end changing
// nothing; the score handed back 3.5 s after the last landing, and nobody called once the game is gone.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bonus/BonusGameFixture.h"
#include "bonus/FeaturePackage.h"
#include "bonus/common/BonusFactory.h"
#include "bonus/common/HomeWorldPortalBonus.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"

namespace {

// The longest flight across the field is well under a second; the teleport adds 2 s.
constexpr double kJump = 3.5;
constexpr double kToClose = 1.5 + 2.0 + 0.1;

class HomeWorldPortalBonusTest : public bonustest::BonusGameTest<HomeWorldPortalBonus> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        ASSERT_TRUE(package.install(HomeWorldPortalBonus::kFeatureTag, "Home_world_portal"));
        // Every draw 0: each zero step runs out its redraws and steps by 1, so grid i leads to i + 1 (15 to
        // 0), and the home-world portal is grid 0.
        RandomSource::setScriptedSequence({0u});
    }
    void TearDown() override {
        opener.removeGame();
        RandomSource::clearScriptedSequence();
        package.remove();
        BonusGameTest::TearDown();
    }
    HomeWorldPortalBonus* open() { return adopt(HomeWorldPortalBonus::create(), 21); }
    // The node's anchor point on the window (its position in its parent's space), not its content centre.
    static qx::Vec2 anchorOf(qx::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    void play(HomeWorldPortalBonus* game) {
        ASSERT_NE(game->getPlayButton(), nullptr);
        tap(anchorOf(game->getPlayButton()));
        ASSERT_TRUE(game->isStarted());
        ASSERT_EQ(game->getInfoLayer(), nullptr);
    }
    void jump(HomeWorldPortalBonus* game, int gridIndex) {
        tap(anchorOf(game->getPortalAt(gridIndex)));
        ASSERT_TRUE(game->isMoving()) << "portal " << gridIndex << " took the touch";
        // Frame by frame up to the landing, so a case can time what follows it.
        for (int frame = 0; frame < kJump * 60 && game->isMoving(); ++frame) advance();
        ASSERT_FALSE(game->isMoving());
    }
    size_t slots(HomeWorldPortalBonus* game) const { return game->getPickIndicator()->getChildrenCount(); }

    bonustest::FeaturePackage package;
};

// From the one grid index no portal leads to, the table walks through all sixteen and ends at 30.
void expectOneCycleCutByHome(const std::vector<int>& table) {
    ASSERT_EQ(table.size(), 16u);
    std::set<int> targets;
    int homes = 0;
    for (int i = 0; i < 16; ++i) {
        EXPECT_NE(table[i], i) << "portal " << i << " leads to itself";
        if (table[i] == HomeWorldPortalBonus::kHomeWorldTag) {
            ++homes;
        } else {
            ASSERT_GE(table[i], 0);
            ASSERT_LT(table[i], 16);
            targets.insert(table[i]);
        }
    }
    ASSERT_EQ(homes, 1);
    ASSERT_EQ(targets.size(), 15u) << "fifteen different grid indices";
    int at = 0;
    while (targets.count(at)) ++at;
    std::set<int> visited;
    for (int step = 0; step < 16 && at != HomeWorldPortalBonus::kHomeWorldTag; ++step) {
        EXPECT_TRUE(visited.insert(at).second) << "the walk came back to " << at;
        at = table[at];
    }
    EXPECT_EQ(at, HomeWorldPortalBonus::kHomeWorldTag);
    EXPECT_EQ(visited.size(), 16u);
}

TEST_F(HomeWorldPortalBonusTest, ThePortalTableIsOneCycleCutByTheHomeWorld) {
    HomeWorldPortalBonus* game = open();
    ASSERT_NE(game, nullptr);
    const std::vector<int> rotated = {30, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};
    EXPECT_EQ(game->getDestinations(), rotated);
    EXPECT_TRUE(logged("HomeWorldPortalBonus::initPortals - 16 zero steps in a row"));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(game->getPortalAt(i)->getTag(), rotated[i]);
    expectOneCycleCutByHome(game->getDestinations());

    // Live draws.
    for (uint32_t seed : {1u, 29u, 4242u}) {
        RandomSource::clearScriptedSequence();
        RandomSource::seed(seed);
        qx::RefPtr<HomeWorldPortalBonus> other(HomeWorldPortalBonus::create());
        ASSERT_NE(other.get(), nullptr);
        SCOPED_TRACE(seed);
        expectOneCycleCutByHome(other->getDestinations());
    }
}

TEST_F(HomeWorldPortalBonusTest, EveryEndingScoresByHowItEnds) {
    struct Case {
        const char* name;
        std::vector<int> picks;  // grid indices: grid i leads to i + 1, 15 to 0, and 0 is the home world
        double score;
    };
    const Case cases[] = {
        {"home on the first jump", {0}, 750.0},
        {"home on the second", {5, 0}, 750.0},
        {"home on the third", {5, 6, 0}, 750.0},
        {"top row", {5, 6, 1}, 600.0},
        {"top row by the last portal", {5, 6, 15}, 600.0},
        {"second row", {1, 2, 4}, 500.0},
        {"third row", {1, 2, 8}, 400.0},
        {"bottom row", {1, 2, 12}, 300.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opener.scores.clear();
        HomeWorldPortalBonus* game = open();
        ASSERT_NE(game, nullptr);
        play(game);
        for (size_t i = 0; i < c.picks.size(); ++i) {
            jump(game, c.picks[i]);
            if (i + 1 < c.picks.size()) {
                EXPECT_DOUBLE_EQ(game->getScore(), 50.0 * (i + 1));
                EXPECT_EQ(game->getScoreLabel()->getString(), std::to_string(50 * (i + 1)));
            }
        }
        EXPECT_FALSE(game->isStarted());
        EXPECT_DOUBLE_EQ(game->getScore(), c.score);
        EXPECT_EQ(game->getScoreLabel()->getString(), std::to_string(static_cast<int>(c.score)));
        advanceSeconds(kToClose - 0.5);
        EXPECT_TRUE(opener.scores.empty()) << "the score box glides to the centre first";
        advanceSeconds(0.5);
        ASSERT_EQ(opener.scores.size(), 1u);
        EXPECT_DOUBLE_EQ(opener.scores[0], c.score);
    }
    EXPECT_FALSE(logged("HomeWorldPortalBonus::initScene - missing picture")) << "the package holds every picture";
    EXPECT_FALSE(logged("HomeWorldPortalBonus - missing particles"));
    EXPECT_FALSE(logged("HomeWorldPortalBonus::initScene - no font"));
}

TEST_F(HomeWorldPortalBonusTest, TouchesBeforePlayDuringAJumpAndAfterTheEndChangeNothing) {
    HomeWorldPortalBonus* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(slots(game), 3u);
    // Before play the play button is the game's one enabled item (a scripted player taps its first button).
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(game->getPortalAt(i)->isEnabled()) << i;
    EXPECT_EQ(game->getPlayButton()->getTag(), HomeWorldPortalBonus::kPlayButtonTag);
    tap(anchorOf(game->getPortalAt(5)));
    EXPECT_FALSE(game->isMoving()) << "before play";
    EXPECT_EQ(game->getPicksLeft(), 3);

    play(game);
    tap(anchorOf(game->getPortalAt(5)));
    ASSERT_TRUE(game->isMoving());
    EXPECT_EQ(game->getPicksLeft(), 2);
    EXPECT_EQ(slots(game), 2u) << "the slot goes as the jump starts";
    // In flight, then while teleporting.
    for (double wait : {0.1, 1.0}) {
        advanceSeconds(wait);
        tap(anchorOf(game->getPortalAt(9)));
        EXPECT_EQ(game->getPicksLeft(), 2);
    }
    advanceSeconds(kJump);
    EXPECT_FALSE(game->isMoving());
    jump(game, 6);
    EXPECT_EQ(slots(game), 1u);
    jump(game, 1);
    EXPECT_EQ(slots(game), 0u);
    EXPECT_EQ(game->getPicksLeft(), 0);
    tap(anchorOf(game->getPortalAt(9)));
    EXPECT_FALSE(game->isMoving()) << "no fourth jump";
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(game->getPortalAt(i)->isEnabled()) << i;
    advanceSeconds(kToClose);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_DOUBLE_EQ(opener.scores[0], 600.0);
}

TEST_F(HomeWorldPortalBonusTest, TheFinalRowBonusByTag) {
    HomeWorldPortalBonus* game = open();
    ASSERT_NE(game, nullptr);
    const std::pair<int, int> cases[] = {{0, 450}, {3, 450}, {4, 350}, {11, 250}, {15, 150}, {16, 0}, {-5, 0}};
    for (const auto& c : cases) EXPECT_EQ(game->calculateBonusOfFinalDestination(c.first), c.second) << c.first;
    // With all three jumps left the home world gives 600 + 150.
    EXPECT_EQ(game->calculateBonusOfFinalDestination(HomeWorldPortalBonus::kHomeWorldTag), 750);
}

TEST_F(HomeWorldPortalBonusTest, TheFactoryMakesItForTwentyEight) {
    qx::RefPtr<Bonus> bonus(BonusFactory::GenerateBonus(28, nullptr));
    auto* game = dynamic_cast<HomeWorldPortalBonus*>(bonus.get());
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->hasResponder());
    EXPECT_FALSE(game->isSharedPlayRunning());
    EXPECT_FALSE(game->isStarted());
}

TEST_F(HomeWorldPortalBonusTest, RemovedMidJumpOrBeforeItsCloseNothingFiresLater) {
    for (bool ended : {false, true}) {
        SCOPED_TRACE(ended);
        opener.scores.clear();
        HomeWorldPortalBonus* game = open();
        ASSERT_NE(game, nullptr);
        play(game);
        if (ended) {
            jump(game, 0);  // home: the end at once
            ASSERT_FALSE(game->isStarted());
            advanceSeconds(1.0);
        } else {
            tap(anchorOf(game->getPortalAt(5)));
            advanceSeconds(1.0);  // teleporting
        }
        opener.game->removeFromParentAndCleanup(true);
        opener.game = nullptr;
        advanceSeconds(kJump + kToClose);
        EXPECT_TRUE(opener.scores.empty());
    }
}

}  // namespace
