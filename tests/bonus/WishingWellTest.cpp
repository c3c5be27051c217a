// The wishing well: holes of 5 to 9 prizes worth 250..600 with the chest in one, the fill's bounded redraw,
// every prize of the widest spread reaching the bucket in each hole (with its package's pictures), the chest's
// 200 only in its own hole, the bucket's pictures at 0.3 and 0.8 of the catches, and the ignored presses.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "SceneQuery.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/FeaturePackage.h"
#include "bonus/common/BonusFactory.h"
#include "bonus/common/WishingWell.h"
#include "data/Array.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"

namespace {

// The bucket's counts in reach.
class CountedWell : public WishingWell {
public:
    static CountedWell* create() { return qx::createWith(new (std::nothrow) CountedWell()); }
    using WishingWell::m_nCaughtCount;
    using WishingWell::m_nChosenItemCount;
    using WishingWell::updateBucketAppearance;

protected:
    CountedWell() = default;
};

// The draws of one hole: its win draw, n - 5 for the count, a gem each (60), then for each prize the widest
// jitter downwards (19, 19, a positive x, a downward y) and the widest spacing of its count.
std::vector<uint32_t> widestHole(int count) {
    const uint32_t spread[] = {80, 70, 120, 60, 50};
    std::vector<uint32_t> draws = {0, static_cast<uint32_t>(count - 5)};
    draws.insert(draws.end(), count, 60);
    for (int i = 0; i < count; ++i) draws.insert(draws.end(), {19, 19, 1, 1, spread[count - 5] - 1});
    return draws;
}

class WishingWellTest : public bonustest::BonusGameTest<WishingWell> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        // The feature's package, as the test server serves it.
        ASSERT_TRUE(package.install(WishingWell::kFeature, "Wishing_well"));
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        BonusGameTest::TearDown();
    }

    bonustest::FeaturePackage package;
};

TEST_F(WishingWellTest, EveryHoleHoldsFiveToNinePrizesWorth250To600AndOneHoleTheChest) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        RandomSource::seed(seed);
        WishingWell* game = open();
        ASSERT_NE(game, nullptr);
        game->startGame();
        ASSERT_GE(game->getChestHole(), 0);
        ASSERT_LT(game->getChestHole(), WishingWell::kHoles);
        for (int hole = 0; hole < WishingWell::kHoles; ++hole) {
            const qx::Array* items = game->getItemsOfHole(hole);
            EXPECT_GE(items->count(), 5u) << seed;
            EXPECT_LE(items->count(), 9u) << seed;
            const int sum = WishingWell::sumItemsOnWell(items);
            EXPECT_GE(sum, 250) << seed;
            EXPECT_LE(sum, 600) << seed;
        }
        ASSERT_NE(game->getChest(), nullptr);
        ASSERT_NE(game->getChest()->getParent(), nullptr);
        EXPECT_EQ(game->getChest()->getParent()->getParent(), game->getHole(game->getChestHole())) << seed;
        game->removeFromParent();
    }
}

TEST_F(WishingWellTest, AFillThatNeverLandsInRangeStopsAndGivesFiveGems) {
    // Every draw 0: five coins (150) at each attempt.
    RandomSource::setScriptedSequence({0u});
    WishingWell* game = open();
    ASSERT_NE(game, nullptr);
    game->startGame();
    EXPECT_EQ(logCount("WishingWell::fillItemsArray - no fill"), 3u);
    for (int hole = 0; hole < WishingWell::kHoles; ++hole) {
        const qx::Array* items = game->getItemsOfHole(hole);
        ASSERT_EQ(items->count(), 5u);
        EXPECT_EQ(WishingWell::sumItemsOnWell(items), 300);
    }
}

// With the package's pictures, the lowest place a prize can be drawn to still passes the bucket before the
// scroll ends, in every hole; the chest's 200 comes only from its own hole, after the scroll.
TEST_F(WishingWellTest, EveryPrizeOfTheWidestSpreadReachesTheBucketAndTheChestPaysInItsHole) {
    for (int count = 5; count <= 9; ++count) {
        for (int chosen = 0; chosen < WishingWell::kHoles; ++chosen) {
            std::vector<uint32_t> draws = {0};  // the chest in the left hole
            for (int hole = 0; hole < WishingWell::kHoles; ++hole) {
                const std::vector<uint32_t> one = widestHole(count);
                draws.insert(draws.end(), one.begin(), one.end());
            }
            RandomSource::setScriptedSequence(draws);
            opener.scores.clear();
            WishingWell* game = open();
            ASSERT_NE(game, nullptr);
            game->startGame();
            ASSERT_EQ(game->getChestHole(), 0);
            ASSERT_EQ(game->getItemsOfHole(chosen)->count(), static_cast<size_t>(count));
            const int prizes = WishingWell::sumItemsOnWell(game->getItemsOfHole(chosen));
            ASSERT_EQ(prizes, 60 * count);
            game->retain();
            game->getWell(chosen)->activate();
            advanceSeconds(WishingWell::kDescendTime + WishingWell::kScrollTime + 0.05);
            EXPECT_EQ(game->getCaughtCount(), count) << count << " prizes, well " << chosen;
            advanceSeconds(0.5);
            EXPECT_EQ(game->getWin(), prizes) << "nothing from the chest before the scroll ends";
            advanceSeconds(6.0);
            ASSERT_EQ(opener.scores.size(), 1u) << count << " prizes, well " << chosen;
            const int expected = prizes + (chosen == 0 ? WishingWell::kChestPayout : 0);
            EXPECT_DOUBLE_EQ(opener.scores[0], expected) << count << " prizes, well " << chosen;
            EXPECT_EQ(game->getWinLabel()->getString(), std::to_string(expected));
            game->release();
        }
    }
}

TEST_F(WishingWellTest, TheBucketTurnsHalfFullAtThreeTenthsAndFullAtEightTenths) {
    struct Case {
        int count, halfAt, fullAt;
    };
    for (const Case& c : {Case{5, 2, 4}, Case{6, 2, 5}, Case{7, 3, 6}, Case{8, 3, 7}, Case{9, 3, 8}}) {
        CountedWell* game = open<CountedWell>();
        ASSERT_NE(game, nullptr);
        game->m_nChosenItemCount = c.count;
        std::vector<int> tags;
        for (int caught = 1; caught <= c.count; ++caught) {
            game->m_nCaughtCount = caught;
            game->updateBucketAppearance();
            tags.push_back(game->getBucket()->getTag());
        }
        for (int caught = 1; caught <= c.count; ++caught) {
            const int expected = caught >= c.fullAt   ? WishingWell::kBucketFull
                                 : caught >= c.halfAt ? WishingWell::kBucketHalfFull
                                                      : WishingWell::kBucketEmpty;
            EXPECT_EQ(tags[caught - 1], expected) << c.count << " prizes, catch " << caught;
        }
        EXPECT_EQ(game->getBucket()->getParent(), game) << "the new bucket takes the old one's place";
        game->removeFromParent();
    }
}

TEST_F(WishingWellTest, TheFactoryMakesItWithItsOwnPlayAndPressesOutOfTurnAreIgnored) {
    Bonus* made = BonusFactory::GenerateBonus(14, nullptr);
    ASSERT_NE(dynamic_cast<WishingWell*>(made), nullptr);
    scene->addChild(made);
    EXPECT_FALSE(made->isSharedPlayRunning());
    made->removeFromParent();

    RandomSource::seed(7);
    WishingWell* game = open();
    ASSERT_NE(game, nullptr);
    game->leftWellPressed();
    EXPECT_FALSE(game->isWellChosen()) << "no well before GO";
    game->startGame();
    const qx::Array* firstDraw = game->getItemsOfHole(1);
    const int chestHole = game->getChestHole();
    game->startGame();
    EXPECT_EQ(game->getItemsOfHole(1), firstDraw) << "a second GO draws nothing";
    EXPECT_EQ(game->getChestHole(), chestHole);
    game->centerWellPressed();
    game->rightWellPressed();
    EXPECT_EQ(game->getChosenHoleIndex(), 1) << "the first choice stands";
    advanceSeconds(14.0);
    ASSERT_EQ(opener.scores.size(), 1u);
}

// The opener may take the game away mid-scroll: nothing that was to fire later reaches it (the sanitizer
// build sees any such call).
TEST_F(WishingWellTest, AGameTakenAwayMidScrollReportsNothing) {
    RandomSource::seed(11);
    WishingWell* game = open();
    ASSERT_NE(game, nullptr);
    game->startGame();
    game->getWell(0)->activate();
    advanceSeconds(3.0);
    opener.game = nullptr;
    game->removeFromParent();
    advanceSeconds(12.0);
    EXPECT_TRUE(opener.scores.empty());
}

// The host's scripted player ("dismiss WishingWell") taps the first button it finds: GO, then the left well;
// the game then plays to its end by itself.
TEST_F(WishingWellTest, TappingTheFirstButtonShownPlaysTheGameToItsEnd) {
    RandomSource::seed(5);
    WishingWell* game = open();
    ASSERT_NE(game, nullptr);
    advance();
    EXPECT_EQ(host::SceneQuery::findButton(game), game->getGoButton());
    for (int taps = 0; taps < 40 && opener.scores.empty(); ++taps) {
        if (qx::MenuItem* button = host::SceneQuery::findButton(game)) tap(host::SceneQuery::worldCentre(button));
        advanceSeconds(0.5);
    }
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_GE(opener.scores[0], WishingWell::kMinHoleWin);
}

}  // namespace
