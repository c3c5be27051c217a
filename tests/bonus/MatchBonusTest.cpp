// The match bonus on the "flowers" machine's files: the board ends at the first completed row (a later tap is
// ignored), a wild completing every row wins 1400 at once, the bonus item opens the pick round once, whose 16th
// pick is always bad, the butterflies' multipliers by place, and the whole road from the start button to the
// win handed back once, through real taps.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "bonus/BonusGameFixture.h"
#include "bonus/FeaturePackage.h"
#include "bonus/common/MatchBonus.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"

namespace {

// The multiplier draw within reach.
class ProbeMatchBonus : public MatchBonus {
public:
    static ProbeMatchBonus* create() { return qx::createWith(new (std::nothrow) ProbeMatchBonus()); }
    using MatchBonus::drawMultiplierIndex;
    using MatchBonus::multiplierWeights;

protected:
    ProbeMatchBonus() = default;
};

class MatchBonusTest : public bonustest::BonusGameTest<MatchBonus> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        g_sCurrentTheme = "flowers";
        // The machine's package as the test server serves it, its folders kept.
        bonustest::installMachinePackage("flowers");
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        BonusGameTest::TearDown();
    }

    MatchBonus* openOnBoard() {
        MatchBonus* game = open();
        if (!game || !game->getStartButton()) return nullptr;
        game->getStartButton()->activate();
        return game->getHiddenItemsMenu() ? game : nullptr;
    }
    // The scripted value that makes a weighted draw give this entry: the sum of the weights before it.
    static uint32_t drawOf(const std::vector<int>& weights, int index) {
        return static_cast<uint32_t>(std::accumulate(weights.begin(), weights.begin() + index, 0));
    }
    static qx::MenuItem* firstUntapped(qx::Menu* menu, int tag) {
        if (!menu) return nullptr;
        return dynamic_cast<qx::MenuItem*>(menu->getChildByTag(tag));
    }
    // A tap on the next hidden cell that reveals this item.
    void tapCell(MatchBonus* game, int type) {
        qx::MenuItem* cell = firstUntapped(game->getHiddenItemsMenu(), MatchBonus::kHiddenItemTag);
        ASSERT_NE(cell, nullptr);
        RandomSource::setScriptedSequence({drawOf(game->getItemWeights(), type)});
        cell->activate();
    }
    void tapPick(MatchBonus* game, int type) {
        qx::MenuItem* pick = firstUntapped(game->getHiddenPicksMenu(), MatchBonus::kHiddenPickTag);
        ASSERT_NE(pick, nullptr);
        RandomSource::setScriptedSequence({drawOf(game->getPickWeights(), type)});
        pick->activate();
    }
    static int filledFrames(qx::Sprite* row) {
        int filled = 0;
        for (qx::Node* child : row->getChildren())
            if (dynamic_cast<qx::Sprite*>(child) && !child->getChildren().empty()) ++filled;
        return filled;
    }
};

TEST_F(MatchBonusTest, TheFactoryMakesItWithItsOwnPlayAndTheTablesOfTheGame) {
    ASSERT_NO_FATAL_FAILURE(expectFactoryMakesItWithItsOwnPlay(22));

    MatchBonus* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getItemWeights(), (std::vector<int>{7, 6, 5, 4, 3, 8}));
    EXPECT_EQ(game->getItemsNeeded(), (std::vector<int>{5, 4, 3, 2, 0, 0}));
    EXPECT_EQ(game->getPickWeights(), (std::vector<int>{15, 15, 15, 10}));
    EXPECT_EQ(game->getMultiplierWeights(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(game->getMultipliers(), (std::vector<int>{2, 3, 4}));
    struct Name {
        int type;
        std::string item, pick;
    };
    for (const Name& n :
         {Name{-1, "", ""}, Name{0, "MatchBonus/Match/item_1", "MatchBonus/ExtraBonus/good_item1"},
          Name{3, "MatchBonus/Match/item_4", "MatchBonus/ExtraBonus/bad_item1"},
          Name{4, "MatchBonus/Match/item_bonus", ""}, Name{5, "MatchBonus/Match/item_wild", ""}, Name{6, "", ""}}) {
        EXPECT_EQ(MatchBonus::itemNameForItemType(n.type), n.item) << n.type;
        EXPECT_EQ(MatchBonus::pickNameForPickType(n.type), n.pick) << n.type;
    }
    EXPECT_FALSE(logged("MatchBonus::picture")) << "the machine's package has every picture";
}

TEST_F(MatchBonusTest, TheFirstCompletedRowEndsTheBoardAndALaterTapIsIgnored) {
    MatchBonus* game = openOnBoard();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->getHiddenItemsMenu()->getChildrenCount(), 16u);
    tapCell(game, MatchBonus::ITEM_1);
    tapCell(game, MatchBonus::ITEM_4);
    EXPECT_FALSE(game->areMatchTapsBlocked());
    tapCell(game, MatchBonus::ITEM_4);
    EXPECT_TRUE(game->areMatchTapsBlocked()) << "the deciding tap blocks at once";
    tapCell(game, MatchBonus::ITEM_4);
    EXPECT_EQ(game->getItemsLeftToReveal()[MatchBonus::ITEM_4], 0) << "the tap after it counts nothing";
    advanceSeconds(1.1);
    EXPECT_DOUBLE_EQ(game->getScore(), 200.0);
    EXPECT_EQ(game->getItemWeights()[MatchBonus::ITEM_4], 0);
    EXPECT_EQ(filledFrames(game->getSideBarRow(MatchBonus::ITEM_4)), 2);
    EXPECT_EQ(filledFrames(game->getSideBarRow(MatchBonus::ITEM_1)), 1);
    EXPECT_EQ(game->getHiddenItemsMenu()->getChildrenCount(), 13u) << "the ignored cell is still hidden";
    EXPECT_EQ(game->getScoreLabel()->getString(), "0") << "the label waits for the row's pulses";
    advanceSeconds(3.5);
    EXPECT_EQ(game->getScoreLabel()->getString(), "200");
    EXPECT_NE(game->getMatchNode(), nullptr);
    advanceSeconds(1.5);
    EXPECT_EQ(game->getMatchNode(), nullptr) << "5 s after the row was completed";
    ASSERT_NE(game->getButterflyMenu(), nullptr);
    EXPECT_EQ(game->getButterflyMenu()->getChildrenCount(), 3u);
}

// Every row one short, then a wild: the four prizes at once, the board ended once.
TEST_F(MatchBonusTest, AWildWhenEveryRowLacksOneWins1400AtOnce) {
    MatchBonus* game = openOnBoard();
    ASSERT_NE(game, nullptr);
    for (int type = 0; type < MatchBonus::kRows; ++type)
        for (int n = 1; n < game->getItemsNeeded()[static_cast<size_t>(type)]; ++n) tapCell(game, type);
    advanceSeconds(1.1);
    EXPECT_DOUBLE_EQ(game->getScore(), 0.0);
    EXPECT_EQ(game->getItemsLeftToReveal(), (std::vector<int>{1, 1, 1, 1}));
    tapCell(game, MatchBonus::ITEM_WILD);
    EXPECT_TRUE(game->areMatchTapsBlocked());
    advanceSeconds(1.1);
    EXPECT_DOUBLE_EQ(game->getScore(), 1400.0);
    EXPECT_TRUE(game->isMatchEnding());
    for (int type = 0; type < MatchBonus::kRows; ++type) {
        EXPECT_EQ(game->getItemWeights()[static_cast<size_t>(type)], 0) << type;
        EXPECT_EQ(filledFrames(game->getSideBarRow(type)), 5 - type) << "every frame of row " << type;
    }
    advanceSeconds(3.5);
    EXPECT_EQ(game->getScoreLabel()->getString(), "1,400");
    advanceSeconds(1.5);
    ASSERT_NE(game->getMultiplyNode(), nullptr);
    EXPECT_EQ(logCount("MatchBonus::collectItem - row"), 4u);

    // The score box writes thousands with commas, the win screen the plain number.
    ASSERT_NE(game->getButterflyMenu(), nullptr);
    auto* left = dynamic_cast<qx::MenuItem*>(game->getButterflyMenu()->getChildren().front());
    ASSERT_NE(left, nullptr);
    RandomSource::setScriptedSequence({0});
    left->activate();
    advanceSeconds(4.0);
    EXPECT_DOUBLE_EQ(game->getScore(), 2800.0);
    EXPECT_EQ(game->getScoreLabel()->getString(), "2,800");
    ASSERT_NE(game->getWinLabel(), nullptr);
    EXPECT_EQ(game->getWinLabel()->getString(), "2800");
}

// The pick round: good picks until the bad one, which the 16th pick is whatever its draw.
TEST_F(MatchBonusTest, TheBonusItemOpensThePicksOnceAndTheirRoundEndsAtTheFirstBadPick) {
    struct Case {
        int goodPicks;
        int forcedAt;  // the pick whose draw says good but which turns out bad; 0 for none
        double points;
    };
    for (const Case& c : {Case{0, 0, 0.0}, Case{3, 0, 9.0}, Case{15, 16, 45.0}}) {
        SCOPED_TRACE(c.goodPicks);
        MatchBonus* game = openOnBoard();
        ASSERT_NE(game, nullptr);
        tapCell(game, MatchBonus::ITEM_BONUS);
        EXPECT_TRUE(game->areMatchTapsBlocked());
        tapCell(game, MatchBonus::ITEM_1);
        EXPECT_EQ(game->getItemsLeftToReveal()[MatchBonus::ITEM_1], 5) << "no tap while the bonus item shows";
        advanceSeconds(4.1);
        EXPECT_EQ(game->getItemWeights()[MatchBonus::ITEM_BONUS], 0) << "found once per game";
        EXPECT_EQ(game->getExtraBonusNode(), nullptr);
        advanceSeconds(2.0);
        ASSERT_NE(game->getExtraBonusNode(), nullptr);
        EXPECT_FALSE(game->getMatchNode()->isVisible());
        EXPECT_EQ(game->getHiddenPicksLeft(), 20);

        for (int n = 0; n < c.goodPicks; ++n) tapPick(game, MatchBonus::PICK_GOOD_3);
        tapPick(game, c.forcedAt ? MatchBonus::PICK_GOOD_3 : MatchBonus::PICK_BAD);
        tapPick(game, MatchBonus::PICK_GOOD_3);
        EXPECT_EQ(game->getHiddenPicksLeft(), 20 - c.goodPicks - 1) << "no pick after the bad one";
        advanceSeconds(1.1);
        EXPECT_DOUBLE_EQ(game->getScore(), c.points);
        EXPECT_NE(game->getExtraBonusNode(), nullptr);
        advanceSeconds(3.0);
        EXPECT_EQ(game->getExtraBonusNode(), nullptr) << "3 s after the bad pick";
        EXPECT_TRUE(game->getMatchNode()->isVisible());
        EXPECT_FALSE(game->areMatchTapsBlocked());

        tapCell(game, MatchBonus::ITEM_4);
        tapCell(game, MatchBonus::ITEM_4);
        advanceSeconds(1.1);
        EXPECT_DOUBLE_EQ(game->getScore(), c.points + 200.0) << "the board goes on where it stopped";
        game->removeFromParent();
    }
}

// Drawn left, middle, right from the weights 3, 2, 1 without repetition: over every remainder of the three
// draws (a multiple of each sum the draws meet), the chances at each place.
TEST_F(MatchBonusTest, TheMultiplierOddsDependOnTheButterflysPlace) {
    qx::RefPtr<ProbeMatchBonus> game(ProbeMatchBonus::create());
    ASSERT_TRUE(game);
    int counts[3][3] = {};
    for (uint32_t a = 0; a < 6; ++a)
        for (uint32_t b = 0; b < 60; ++b)
            for (uint32_t c = 0; c < 60; ++c) {
                game->multiplierWeights = {3, 2, 1};
                RandomSource::setScriptedSequence({a, b, c});
                for (int place = 0; place < 3; ++place) {
                    const int index = game->drawMultiplierIndex();
                    ASSERT_GE(index, 0);
                    ++counts[place][index];
                }
            }
    // Out of 21600: left 1/2, 1/3, 1/6; middle 7/20, 2/5, 1/4; right 3/20, 4/15, 7/12.
    const int expected[3][3] = {{10800, 7200, 3600}, {7560, 8640, 5400}, {3240, 5760, 12600}};
    for (int place = 0; place < 3; ++place)
        for (int m = 0; m < 3; ++m) EXPECT_EQ(counts[place][m], expected[place][m]) << place << "/" << m;
}

// Real taps through the touch dispatch (the game swallows every touch at -260; its menus, at the same priority
// and registered after it, are asked first), the middle butterfly, and the win handed back once, 6.2 s after the
// win screen begins.
TEST_F(MatchBonusTest, TheWholeRoadEndsWithTheMultipliedWinHandedBackOnce) {
    MatchBonus* game = open();
    ASSERT_NE(game, nullptr);
    // Held past its removal by the opener.
    qx::RefPtr<MatchBonus> held(game);
    ASSERT_NE(game->getStartButton(), nullptr);
    tap(centreOf(game->getStartButton()));
    ASSERT_EQ(game->getInstructionsNode(), nullptr);
    ASSERT_NE(game->getHiddenItemsMenu(), nullptr);
    for (int n = 0; n < 3; ++n) {
        qx::MenuItem* cell = firstUntapped(game->getHiddenItemsMenu(), MatchBonus::kHiddenItemTag);
        ASSERT_NE(cell, nullptr);
        RandomSource::setScriptedSequence({drawOf(game->getItemWeights(), n < 2 ? MatchBonus::ITEM_4 : 0)});
        tap(centreOf(cell));
        if (n == 1) {
            EXPECT_TRUE(game->areMatchTapsBlocked());
        }
    }
    EXPECT_EQ(game->getItemsLeftToReveal()[0], 5) << "the third tap came after the deciding one";
    advanceSeconds(6.2);
    ASSERT_NE(game->getButterflyMenu(), nullptr);
    std::vector<qx::MenuItem*> butterflies;
    for (qx::Node* child : game->getButterflyMenu()->getChildren())
        butterflies.push_back(dynamic_cast<qx::MenuItem*>(child));
    ASSERT_EQ(butterflies.size(), 3u);
    ASSERT_LT(butterflies[0]->getPositionX(), butterflies[1]->getPositionX());

    // Left 2X (0 of 6), middle 4X (the last of 3, 4 left), right 3X.
    RandomSource::setScriptedSequence({0, 2, 0});
    tap(centreOf(butterflies[1]));
    tap(centreOf(butterflies[0]));
    advanceSeconds(1.6);
    EXPECT_EQ(game->getButterflyMultipliers(), (std::vector<int>{2, 4, 3}));
    EXPECT_EQ(game->getMultiplierLabels().size(), 3u) << "only the first tap counts";
    EXPECT_DOUBLE_EQ(game->getScore(), 200.0);
    advanceSeconds(1.0);
    EXPECT_DOUBLE_EQ(game->getScore(), 800.0);
    advanceSeconds(1.1);
    ASSERT_NE(game->getWinLabel(), nullptr);
    EXPECT_EQ(game->getWinLabel()->getString(), "800");
    EXPECT_EQ(game->getScoreLabel()->getString(), "800");
    advanceSeconds(5.8);
    EXPECT_TRUE(opener.scores.empty()) << "the win screen holds 6.2 s";
    advanceSeconds(0.5);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_DOUBLE_EQ(opener.scores[0], 800.0);
    EXPECT_EQ(game->getParent(), nullptr) << "the opener removed it";
    advanceSeconds(6.0);
    EXPECT_EQ(opener.scores.size(), 1u);
}

// Removed by its opener before its timers ran: nothing fires later.
TEST_F(MatchBonusTest, AGameRemovedMidRoundHandsNothingOnLater) {
    MatchBonus* game = openOnBoard();
    ASSERT_NE(game, nullptr);
    tapCell(game, MatchBonus::ITEM_4);
    tapCell(game, MatchBonus::ITEM_4);
    advanceSeconds(1.1);
    game->removeFromParent();
    opener.game = nullptr;
    advanceSeconds(30.0);
    EXPECT_TRUE(opener.scores.empty());
}

}  // namespace
