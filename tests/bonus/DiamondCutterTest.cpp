// The diamond cutter: its clock of 61 ticks with the sack on the 35th, the time-up sound on the 57th and
// the end on the 61st; the time label; no throws in the last 2 s; the points of a whole blue diamond (38)
// and of the sack with its 25 pieces; one cut per move; the slice sound's cool-down; the 8000 cap; and its
// swipes through a targeted handler at -259 that lets the touch on.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/FeaturePackage.h"
#include "bonus/common/BonusFactory.h"
#include "bonus/common/DiamondCutter.h"
#include "data/Values.h"
#include "labels/LabelTTF.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "tools/RandomSource.h"

namespace {

// The game with its score in reach, for the cap.
class ScoredCutter : public DiamondCutter {
public:
    static ScoredCutter* create() { return qx::createWith(new (std::nothrow) ScoredCutter()); }
    using DiamondCutter::m_nScore;

protected:
    ScoredCutter() = default;
};

class DiamondCutterTest : public bonustest::BonusGameTest<DiamondCutter> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        // The VIP lounge's package, as the test server serves it.
        bonustest::installMachinePackage(DiamondCutter::kStageTag);
        // No throws of their own unless a case wants them: every draw 0 (0 mod 3 throws nothing).
        RandomSource::setScriptedSequence({0u});
    }
    void go(DiamondCutter* game) {
        ASSERT_NE(game->getGoButton(), nullptr);
        game->getGoButton()->activate();
        ASSERT_TRUE(game->isPlaying());
    }
    static qx::Vec2 worldPoint(qx::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }
    // Cuts each diamond now live, one move each, in launch order; returns how many there were.
    size_t cutAllLive(DiamondCutter* game) {
        const std::vector<Diamond*> live = game->getLiveDiamonds();
        for (Diamond* diamond : live) game->checkForCollision(worldPoint(diamond));
        return live.size();
    }
};

TEST_F(DiamondCutterTest, TheFactoryMakesItForBonusEightWithItsOwnPlay) {
    Bonus* game = BonusFactory::GenerateBonus(8, nullptr);
    ASSERT_NE(dynamic_cast<DiamondCutter*>(game), nullptr);
    scene->addChild(game);
    EXPECT_FALSE(game->isSharedPlayRunning());
    EXPECT_TRUE(logged("Screen width "));
    game->removeFromParent();
}

TEST_F(DiamondCutterTest, TheClockTicks61TimesWithTheSackOnThe35thAndTheEndOnThe61st) {
    DiamondCutter* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:30");
    advanceSeconds(5.0);
    EXPECT_EQ(game->getTimeLeft(), DiamondCutter::kStartTimeLeft) << "the clock waits for Go";
    go(game);

    std::vector<std::string> labels;
    int ticks = 0;
    int sackTick = 0;
    int timeUpTick = 0;
    int endTick = 0;
    int lastTimeLeft = game->getTimeLeft();
    // Tick by tick: the clock and the spawner run every 0.5 s.
    for (int frame = 0; frame < 40 * 60 && game->isRunning(); ++frame) {
        advance(1.f / 60.f);
        if (game->getTimeLeft() == lastTimeLeft) continue;
        ASSERT_EQ(game->getTimeLeft(), lastTimeLeft - 1);
        lastTimeLeft = game->getTimeLeft();
        ++ticks;
        if (!sackTick && effectsPlayed("diamonds_cutter_diamond_pop.mp3") > 0) sackTick = ticks;
        if (!timeUpTick && effectsPlayed("diamonds_cutter_time_up.mp3") > 0) timeUpTick = ticks;
        if (!endTick && !game->isPlaying()) endTick = ticks;
        if (labels.empty() || labels.back() != game->getTimeLabel()->getString())
            labels.push_back(game->getTimeLabel()->getString());
        if (endTick) break;
    }
    EXPECT_EQ(ticks, 61);
    EXPECT_EQ(sackTick, 35);
    EXPECT_EQ(timeUpTick, 57);
    EXPECT_EQ(endTick, 61);
    EXPECT_EQ(effectsPlayed("diamonds_cutter_diamond_pop.mp3"), 1u) << "nothing thrown but the sack";
    advanceSeconds(1.0);
    EXPECT_EQ(game->getTimeLeft(), -1) << "no tick after the end";

    // 00:29 down to 00:00 by whole seconds, a leading zero from 00:09.
    std::vector<std::string> expected;
    for (int s = 29; s >= 0; --s) expected.push_back(s >= 10 ? "00:" + std::to_string(s) : "00:0" + std::to_string(s));
    EXPECT_EQ(labels, expected);

    // 1.5 s later the time runs out on screen, 1.5 s after that the score is handed back.
    advanceSeconds(1.9);
    EXPECT_TRUE(opener.scores.empty());
    advanceSeconds(0.2);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_DOUBLE_EQ(opener.scores[0], 0.0);
}

TEST_F(DiamondCutterTest, TwoThrowsInThreeAndNoneInTheLastTwoSeconds) {
    DiamondCutter* game = open();
    ASSERT_NE(game, nullptr);
    // A draw of 1 (not divisible by 3) throws on every tick; the throws' own draws take 1 too.
    RandomSource::setScriptedSequence({1u});
    go(game);
    advanceSeconds(0.55);
    EXPECT_EQ(game->getLiveDiamonds().size(), 1u) << "one throw on the first tick";
    RandomSource::setScriptedSequence({3u});
    advanceSeconds(0.5);
    EXPECT_EQ(game->getLiveDiamonds().size(), 1u) << "a draw divisible by 3 throws nothing";

    RandomSource::setScriptedSequence({1u});
    while (game->getTimeLeft() >= DiamondCutter::kLowestThrowTimeLeft) advance(1.f / 60.f);
    std::set<Diamond*> before(game->getLiveDiamonds().begin(), game->getLiveDiamonds().end());
    while (game->isPlaying()) {
        advance(1.f / 60.f);
        for (Diamond* diamond : game->getLiveDiamonds()) EXPECT_EQ(before.count(diamond), 1u) << "a late throw";
    }
}

TEST_F(DiamondCutterTest, AWholeBlueDiamondScores38) {
    DiamondCutter* game = open();
    ASSERT_NE(game, nullptr);
    go(game);
    Diamond* blue = game->createDiamondSprite(DIAMOND_BLUE, 3);
    ASSERT_NE(blue, nullptr);
    game->popNewDiamond(blue);
    runFrames(2);
    ASSERT_EQ(game->getLiveDiamonds().size(), 1u);

    EXPECT_EQ(cutAllLive(game), 1u);
    EXPECT_EQ(game->getScore(), 4);
    EXPECT_EQ(blue->getOpacity(), 0) << "the cut diamond flies on unseen";
    runFrames(3);
    ASSERT_EQ(game->getLiveDiamonds().size(), 2u) << "its halves, 0.03 s later";
    for (Diamond* half : game->getLiveDiamonds()) EXPECT_EQ(half->getSizeLevel(), 2);
    EXPECT_EQ(cutAllLive(game), 2u);
    EXPECT_EQ(effectsPlayed("diamonds_cutter_diamond_slice.mp3"), 1u) << "within 0.1 s of the first cut";
    advanceSeconds(0.15);
    ASSERT_EQ(game->getLiveDiamonds().size(), 4u) << "the quarters";
    EXPECT_EQ(cutAllLive(game), 4u);
    runFrames(3);
    EXPECT_TRUE(game->getLiveDiamonds().empty()) << "quarters do not split";
    EXPECT_EQ(game->getScore(), 4 + 2 * 5 + 4 * 6);
    EXPECT_EQ(game->getScoreLabel()->getString(), "38");
    EXPECT_EQ(effectsPlayed("diamonds_cutter_diamond_slice.mp3"), 2u) << "at most one slice sound per 0.1 s";
}

TEST_F(DiamondCutterTest, PointsByKindAndSizeAndTheSackReleases25AlternatingPieces) {
    DiamondCutter* game = open();
    ASSERT_NE(game, nullptr);
    go(game);
    struct Case {
        int kind, level, points;
    };
    for (const Case& c : {Case{DIAMOND_BLUE, 3, 4}, Case{DIAMOND_GREEN, 3, 3}, Case{DIAMOND_PINK, 3, 2},
                          Case{DIAMOND_GREEN, 1, 5}, Case{DIAMOND_PINK, 2, 3}}) {
        Diamond* diamond = game->createDiamondSprite(c.kind, c.level);
        ASSERT_NE(diamond, nullptr);
        EXPECT_EQ(game->calcScore(diamond), c.points) << c.kind << "/" << c.level;
    }

    game->throwSack();
    runFrames(2);
    ASSERT_EQ(game->getLiveDiamonds().size(), 1u);
    Diamond* sack = game->getLiveDiamonds().front();
    ASSERT_EQ(sack->getKind(), DIAMOND_SACK);
    const float sackX = sack->getPositionX();
    cutAllLive(game);
    EXPECT_EQ(game->getScore(), 4);
    runFrames(1);
    const auto& pieces = game->getLiveDiamonds();
    ASSERT_EQ(pieces.size(), 25u);
    int left = 0;
    for (Diamond* piece : pieces) {
        EXPECT_EQ(piece->getSizeLevel(), 3);
        if (piece->getPositionX() < sackX) ++left;
    }
    EXPECT_EQ(left, 13) << "the 1st, 3rd ... 25th go left";
}

TEST_F(DiamondCutterTest, OnlyTheFirstInLaunchOrderIsCutPerMove) {
    DiamondCutter* game = open();
    ASSERT_NE(game, nullptr);
    go(game);
    // The same draws: both fly the same path, one over the other.
    Diamond* first = game->createDiamondSprite(DIAMOND_PINK, 3);
    Diamond* second = game->createDiamondSprite(DIAMOND_BLUE, 3);
    game->popNewDiamond(first);
    game->popNewDiamond(second);
    runFrames(2);
    ASSERT_EQ(game->getLiveDiamonds().size(), 2u);
    ASSERT_EQ(game->getLiveDiamonds().front(), first);
    game->checkForCollision(worldPoint(first));
    EXPECT_EQ(game->getScore(), 2) << "the pink one, thrown first";
    ASSERT_EQ(game->getLiveDiamonds().size(), 1u);
    EXPECT_EQ(game->getLiveDiamonds().front(), second);
}

TEST_F(DiamondCutterTest, AScoreAbove8000IsHandedBackAs8000) {
    ScoredCutter* game = open<ScoredCutter>();
    ASSERT_NE(game, nullptr);
    go(game);
    game->m_nScore = 9000;
    game->endGame();
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_DOUBLE_EQ(opener.scores[0], 8000.0);
}

// The swipe goes through the engine's dispatch: from Go the game is a handler at -259 that claims the touch
// without swallowing it, so the popup's own blocker (registered before it at -259) still gets it; before Go
// and after the end it takes none.
TEST_F(DiamondCutterTest, SwipesReachTheGameWithoutSwallowingTheTouch) {
    qx::TouchDispatcher* dispatcher = qx::Director::getInstance()->getTouchDispatcher();
    DiamondCutter* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(dispatcher->isDelegateRegistered(game)) << "no touches of its own before Go";
    // The Go button's menu is asked before the popup's blocker.
    ASSERT_NE(game->getGoButton(), nullptr);
    tapCentreOf(game->getGoButton());
    ASSERT_TRUE(game->isPlaying());
    int priority = 0;
    ASSERT_TRUE(dispatcher->getPriority(game, priority));
    EXPECT_EQ(priority, -259);

    Diamond* blue = game->createDiamondSprite(DIAMOND_BLUE, 3);
    game->popNewDiamond(blue);
    // Up into the window, where touches are.
    advanceSeconds(0.4);
    const qx::Vec2 at = worldPoint(blue);
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    ASSERT_TRUE(qx::Rect(0.f, 0.f, window.width, window.height).containsPoint(at));
    const size_t blocked = logCount("ModalLayer::doNothing");
    touchBegan(qx::Vec2(0.5f * window.width, 0.5f * window.height));
    touchMoved(at);
    touchEnded(at);
    EXPECT_EQ(game->getScore(), 4) << "the swipe cut the diamond";
    EXPECT_EQ(logCount("ModalLayer::doNothing"), blocked + 1) << "the blocker below took the touch too";

    advanceSeconds(34.0);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_DOUBLE_EQ(opener.scores[0], 4.0);
    EXPECT_FALSE(dispatcher->isDelegateRegistered(game));
}

}  // namespace
