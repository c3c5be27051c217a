// The money count: a count ends exactly on its draw (250 to 599) in 25 to 27 steps, taking the first count
// hands it back 4 s after the press, four refusals hand back the fifth count whatever came before, refused
// boxes stay struck through and still, and the locked buttons ignore presses (the popup, the counts, after
// the choice), so a double press never ends twice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bonus/BonusGameFixture.h"
#include "bonus/common/BonusFactory.h"
#include "bonus/common/MoneyCount.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"

namespace {

class MoneyCountTest : public bonustest::BonusGameTest<MoneyCount> {
protected:
    // Frames until the count of the running try is done and the player may choose; the frames it took.
    int untilChoice(MoneyCount* game) {
        int frames = 0;
        while (game->isLocked() && opener.scores.empty() && frames < 10 * 60) {
            advance();
            ++frames;
        }
        return frames;
    }
    static qx::Node* countLabel(MoneyCount* game, int tryNumber) {
        qx::Sprite* box = game->getCountBox(tryNumber);
        return box ? box->getChildByTag(MoneyCount::kCountLabelTag) : nullptr;
    }
    static bool struckThrough(MoneyCount* game, int tryNumber) {
        // The box holds its number picture, its count and, once refused, the red line.
        qx::Sprite* box = game->getCountBox(tryNumber);
        return box && box->getChildrenCount() == 3;
    }
};

TEST_F(MoneyCountTest, TheFactoryMakesItForBonusNineWithItsOwnPlay) {
    Bonus* game = BonusFactory::GenerateBonus(9, nullptr);
    ASSERT_NE(dynamic_cast<MoneyCount*>(game), nullptr);
    scene->addChild(game);
    EXPECT_FALSE(game->isSharedPlayRunning());
    game->removeFromParent();
}

// The draw is 250 + a value modulo 350; the steps are a 25th of it, truncated, so the last one overshoots
// and the display is put back on the amount.
TEST_F(MoneyCountTest, TakingTheFirstCountHandsItBackFourSecondsAfterThePress) {
    struct Case {
        uint32_t draw;
        int amount;
        const char* shown;
        int updates;
    };
    for (const Case& c : {Case{0u, 250, "250", 25}, Case{349u, 599, "599", 27}, Case{360u, 260, "260", 26}}) {
        SCOPED_TRACE(c.amount);
        opener.scores.clear();
        RandomSource::setScriptedSequence({c.draw});
        MoneyCount* game = open();
        ASSERT_NE(game, nullptr);
        advanceSeconds(3.0);
        EXPECT_EQ(game->getTries(), 0) << "nothing counts before Go";
        ASSERT_NE(game->getGoItem(), nullptr);
        game->getGoItem()->activate();
        // 0.5 s to the try, 0.5 s to the count, then one step every 0.05 s.
        const int frames = untilChoice(game);
        EXPECT_NEAR(frames, 60 + 3 * c.updates, 2);
        EXPECT_EQ(game->getTries(), 1);
        EXPECT_EQ(game->getTarget(), c.amount);
        EXPECT_EQ(game->getDisplay(), c.shown);
        qx::Node* label = countLabel(game, 1);
        ASSERT_NE(dynamic_cast<qx::LabelBMFont*>(label), nullptr);
        EXPECT_EQ(static_cast<qx::LabelBMFont*>(label)->getString(), c.shown);
        EXPECT_TRUE(game->getTakeWinItem()->isEnabled());
        EXPECT_TRUE(game->getTryAgainItem()->isEnabled());

        game->getTakeWinItem()->activate();
        EXPECT_FALSE(game->getTryAgainItem()->isEnabled());
        game->onBtnTakeWinPressed(nullptr);
        game->onBtnTryAgainPressed(nullptr);
        advanceSeconds(3.9);
        EXPECT_TRUE(opener.scores.empty());
        advanceSeconds(0.2);
        ASSERT_EQ(opener.scores.size(), 1u) << "one end for the presses";
        EXPECT_DOUBLE_EQ(opener.scores[0], c.amount);
    }
}

TEST_F(MoneyCountTest, FourRefusalsHandBackTheFifthCountEvenWhenAnEarlierOneWasHigher) {
    // 599, 400, 300, 550 refused; the fifth count, 250, is final.
    RandomSource::setScriptedSequence({349u, 150u, 50u, 300u, 0u});
    MoneyCount* game = open();
    ASSERT_NE(game, nullptr);
    game->getGoItem()->activate();
    const std::vector<int> counts = {599, 400, 300, 550};
    for (int tryNumber = 1; tryNumber <= 4; ++tryNumber) {
        untilChoice(game);
        ASSERT_EQ(game->getTries(), tryNumber);
        EXPECT_EQ(game->getCounter(), counts[tryNumber - 1]);
        game->getTryAgainItem()->activate();
        EXPECT_TRUE(game->isLocked()) << "locked from the press to the next count's end";
        game->getTryAgainItem()->activate();
        EXPECT_EQ(game->getTries(), tryNumber + 1) << "a second press starts no second try";
        EXPECT_TRUE(struckThrough(game, tryNumber));
    }
    // The fifth count ends the game by itself: the buttons stay locked.
    int frames = 0;
    while (game->getCounter() != 250 && frames++ < 5 * 60) advance();
    advanceSeconds(0.1);
    EXPECT_TRUE(game->isLocked());
    EXPECT_FALSE(game->getTakeWinItem()->isEnabled());
    game->onBtnTakeWinPressed(nullptr);
    for (int tryNumber = 1; tryNumber <= 4; ++tryNumber) {
        qx::Node* label = countLabel(game, tryNumber);
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->getScale(), 1.f) << "a refused count stops pulsing, at full size";
        EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
    }
    ASSERT_NE(countLabel(game, 5), nullptr);
    EXPECT_EQ(countLabel(game, 5)->getNumberOfRunningActions(), 0u) << "the final count does not pulse";
    EXPECT_FALSE(struckThrough(game, 5));

    advanceSeconds(4.1);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_DOUBLE_EQ(opener.scores[0], 250.0);
}

TEST_F(MoneyCountTest, TheButtonsIgnorePressesDuringThePopupAndTheCount) {
    RandomSource::setScriptedSequence({100u});
    MoneyCount* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isLocked());
    EXPECT_FALSE(game->getTakeWinItem()->isEnabled());
    game->onBtnTakeWinPressed(nullptr);
    game->onBtnTryAgainPressed(nullptr);
    advanceSeconds(6.0);
    EXPECT_TRUE(opener.scores.empty());
    EXPECT_EQ(game->getTries(), 0);

    game->getGoItem()->activate();
    game->startGame(nullptr);
    advanceSeconds(1.2);
    EXPECT_EQ(game->getTries(), 1) << "Go starts one try";
    EXPECT_TRUE(game->isLocked());
    game->onBtnTryAgainPressed(nullptr);
    game->onBtnTakeWinPressed(nullptr);
    untilChoice(game);
    EXPECT_EQ(game->getTries(), 1);
    EXPECT_EQ(game->getCounter(), 350);
    advanceSeconds(5.0);
    EXPECT_TRUE(opener.scores.empty()) << "no end without a choice";
}

}  // namespace
