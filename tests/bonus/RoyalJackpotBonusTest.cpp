// The royal jackpot game on an open "electric" machine with its package: the board (four of each tier),
// the footer's amounts and min-bet texts by the opening bet, picks by touch through the reveal and the
// flight, the first tier to four boxes winning its jackpot uncapped (with its analytics event), touches
// during a pick or after the win doing nothing, a bet no tier qualifies for closing with 0 once every
// crown is open, and a game removed before its close calling nobody later.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bonus/BonusGameFixture.h"
#include "bonus/FeaturePackage.h"
#include "bonus/RoyalStage.h"
#include "bonus/common/BonusFactory.h"
#include "bonus/common/RoyalJackpotBonus.h"
#include "bonus/common/RoyalJackpotBonusTools.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"

namespace {

// Long enough for one whole pick, reveal and then flight, with 0.1 s to spare so that the pick is
// no longer in progress when the next crown is tapped.
constexpr double kPick = RoyalJackpotBonus::kRevealTime + RoyalJackpotBonus::kFlightTime + 0.1;
constexpr double kToClose = RoyalJackpotBonus::kCelebrationDelay + RoyalJackpotBonus::kCloseDelay + 0.1;

// Each case opens a game through the opener, plays it with real taps on a stepped clock, then
// reads the result from the game or from the opener's scores. The scripted draws fix which tier
// lies under which crown, so a case can choose its outcome by the tags it picks.
class RoyalJackpotBonusTest : public bonustest::RoyalStageTest {
protected:
    // The order matters: the base opens the machine the bets are set on, and both the package and
    // the script must be in place before a case creates its game, since pictures and tiers are
    // settled at creation.
    void SetUp() override {
        RoyalStageTest::SetUp();
        ASSERT_TRUE(package.install(RoyalJackpotBonus::kFeatureTag, "Royal_jackpot_bonus"));
        // Every draw 0: crown k (made in tag order) takes the first tier left, so it hides tier k mod 4.
        RandomSource::setScriptedSequence({0u});
    }
    // The game goes first, while its package and machine still exist. The script is shared by the
    // whole program, so leaving it set would fix the draws of later tests too.
    void TearDown() override {
        opener.removeGame();
        RandomSource::clearScriptedSequence();
        package.remove();
        RoyalStageTest::TearDown();
    }
    // The bet is set before the game is created because amounts and qualifications follow the bet
    // at opening. The result may be null, so callers check it before use.
    RoyalJackpotBonus* openAt(double lineBet, int lines) {
        bet(lineBet, lines);
        return opener.adopt(RoyalJackpotBonus::create(), scene(), 21);
    }
    // A crown's position is in its parent's coordinates, so the parent converts it to the world
    // point to touch. The tag doubles as the index into the crown list, and at() throws on one
    // outside it.
    void tapCrown(RoyalJackpotBonus* game, int tag) {
        qx::MenuItem* crown = game->getCrownItems().at(tag);
        tap(crown->getParent()->convertToWorldSpace(crown->getPosition()));
    }
    // Opens the crowns one after another, each pick finished before the next begins. Tags must
    // name unopened crowns of a game not yet over, or the second check fails. A failed ASSERT
    // leaves only this helper, not the case that called it.
    void pick(RoyalJackpotBonus* game, const std::vector<int>& tags) {
        for (int tag : tags) {
            ASSERT_FALSE(game->isPickInProgress()) << tag;
            tapCrown(game, tag);
            ASSERT_TRUE(game->isPickInProgress()) << "crown " << tag << " took the touch";
            advanceSeconds(kPick);
        }
    }

    bonustest::FeaturePackage package;
    bonustest::Opener opener;
};

TEST_F(RoyalJackpotBonusTest, EachTierLiesUnderExactlyFourCrowns) {
    // Scripted (crown k hides k mod 4) and live seeded draws alike.
    for (bool scripted : {true, false}) {
        // Without the script the layout is not known in advance, so the second round checks only
        // the range and the count of four.
        if (!scripted) RandomSource::clearScriptedSequence();
        RoyalJackpotBonus* game = openAt(20000.0, 25);
        ASSERT_NE(game, nullptr);
        const std::vector<int>& tiers = game->getSymbolTiers();
        ASSERT_EQ(tiers.size(), 16u);
        int count[4] = {};
        for (size_t tag = 0; tag < tiers.size(); ++tag) {
            // The range is asserted, not merely expected, because the tier indexes count on the
            // lines below.
            ASSERT_GE(tiers[tag], 0);
            ASSERT_LT(tiers[tag], 4);
            ++count[tiers[tag]];
            if (scripted) {
                EXPECT_EQ(tiers[tag], static_cast<int>(tag % 4));
            }
            EXPECT_EQ(game->getCrownItems()[tag]->getTag(), static_cast<int>(tag));
        }
        for (int tier = 0; tier < 4; ++tier) EXPECT_EQ(count[tier], 4) << tier;
        // The node is taken away directly, not through the game's own close, so the opener's
        // pointer is cleared by hand before the next round.
        opener.game->removeFromParentAndCleanup(true);
        opener.game = nullptr;
    }
}

TEST_F(RoyalJackpotBonusTest, TheFooterShowsEachTiersAmountAndWhatItNeedsToQualify) {
    RoyalJackpotBonus* game = openAt(20000.0, 25);
    ASSERT_NE(game, nullptr);
    // Each amount is the larger of the line bet and the tier's minimum, times lines, times the
    // tier's multiplier. Mini: 20,000 x 25 x 10 = 5,000,000. Mega is raised to its minimum:
    // 1,000,000 x 25 x 20 = 500,000,000.
    const char* amounts[4] = {"5,000,000", "7,500,000", "500,000,000", "3,750,000,000"};
    // Null marks a tier this bet qualifies for. The texts give total bets, not line bets:
    // 1,000,000 x 25 = 25M and 5,000,000 x 25 = 125M.
    const char* minBets[4] = {nullptr, nullptr, "MIN BET TO QUALIFY: 25M", "MIN BET TO QUALIFY: 125M"};
    for (int tier = 0; tier < 4; ++tier) {
        SCOPED_TRACE(tier);
        const bool qualified = minBets[tier] == nullptr;
        EXPECT_EQ(game->isJackpotSymbolTypeEnable(tier), qualified);
        ASSERT_NE(game->getTierAmountLabel(tier), nullptr);
        EXPECT_EQ(game->getTierAmountLabel(tier)->getString(), amounts[tier]);
        EXPECT_EQ(game->getTierAmountLabel(tier)->getColor().r, qualified ? 255 : 166);
        // One scale for all four, the mini amount's.
        EXPECT_FLOAT_EQ(game->getTierAmountLabel(tier)->getScale(), game->getTierAmountLabel(0)->getScale());
        // A tier has either its box strip or its min-bet label, never both, so the getter of the
        // other one returns null.
        EXPECT_EQ(game->getTierBoxStrip(tier) != nullptr, qualified);
        if (qualified) {
            EXPECT_EQ(game->getTierMinBetLabel(tier), nullptr);
        } else {
            ASSERT_NE(game->getTierMinBetLabel(tier), nullptr);
            EXPECT_EQ(game->getTierMinBetLabel(tier)->getString(), minBets[tier]);
        }
    }
    // Tiers run from 0 to 3; a number on either side counts as not qualified.
    EXPECT_FALSE(game->isJackpotSymbolTypeEnable(4));
    EXPECT_FALSE(game->isJackpotSymbolTypeEnable(-1));
    EXPECT_EQ(RoyalJackpotBonus::symbolIdToString(3), "GRAND JACKPOT");
    EXPECT_EQ(RoyalJackpotBonus::symbolIdToString(4), "");
    EXPECT_FALSE(logged("RoyalJackpotBonus::initScene - missing picture")) << "the package holds every picture";
    EXPECT_FALSE(logged("RoyalJackpotBonus::initScene - no font"));
}

TEST_F(RoyalJackpotBonusTest, AMegaLineBetOfExactlyItsMinimumQualifies) {
    // The limit itself is included. Both bets lie well above the minor's 10,000 and below the
    // grand's 5,000,000, so only the mega's answer changes between them.
    const std::pair<double, bool> cases[] = {{1000000.0, true}, {999999.9, false}};
    for (const auto& c : cases) {
        RoyalJackpotBonus* game = openAt(c.first, 25);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->isJackpotSymbolTypeEnable(RoyalJackpotBonusTools::kMega), c.second) << c.first;
        EXPECT_TRUE(game->isJackpotSymbolTypeEnable(RoyalJackpotBonusTools::kMinor));
        EXPECT_FALSE(game->isJackpotSymbolTypeEnable(RoyalJackpotBonusTools::kGrand));
        opener.game->removeFromParentAndCleanup(true);
        opener.game = nullptr;
    }
}

TEST_F(RoyalJackpotBonusTest, TheFirstTierToFourBoxesWinsItsJackpotUncapped) {
    struct Case {
        const char* name;
        double lineBet;
        std::vector<int> picks;  // crown k hides tier k mod 4: 0 mini, 1 minor, 2 mega, 3 grand
        int winner;
        double win;
    };
    // The wins follow the footer's rule. At a line bet of 5,000,000 the mini pays 5,000,000 x 25 x
    // 10 = 1,250,000,000 and the grand 5,000,000 x 25 x 30 = 3,750,000,000.
    const Case cases[] = {
        {"mini", 20000.0, {0, 4, 8, 12}, 0, 5000000.0},
        // Three grands in their boxes do not stop the fourth mini from winning.
        {"mini over grands", 5000000.0, {3, 7, 11, 1, 5, 9, 0, 4, 8, 12}, 0, 1250000000.0},
        // Greyed megas and grands fill nothing; the minor still ends the game.
        {"minor after greyed", 20000.0, {2, 6, 10, 14, 3, 7, 11, 15, 1, 5, 9, 13}, 1, 7500000.0},
        {"grand", 5000000.0, {3, 7, 11, 15}, 3, 3750000000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opener.scores.clear();
        RoyalJackpotBonus* game = openAt(c.lineBet, 25);
        ASSERT_NE(game, nullptr);
        std::vector<int> found(4, 0);
        // Stops one short of the end, so that every pick but the last is shown to leave the game
        // running.
        for (size_t i = 0; i + 1 < c.picks.size(); ++i) {
            pick(game, {c.picks[i]});
            const int tier = c.picks[i] % 4;
            // Only qualified tiers collect. At 20,000 a line, crown 2 hides a mega, and its count
            // stays 0.
            if (game->isJackpotSymbolTypeEnable(tier)) ++found[tier];
            for (int t = 0; t < 4; ++t) EXPECT_EQ(game->getTierFound(t), found[t]) << "after crown " << c.picks[i];
            EXPECT_FALSE(game->isGameOver());
        }
        pick(game, {c.picks.back()});
        ASSERT_TRUE(game->isGameOver());
        EXPECT_EQ(game->didUserWon(), c.winner);
        EXPECT_DOUBLE_EQ(game->getWin(), c.win);
        advanceSeconds(RoyalJackpotBonus::kCelebrationDelay + 0.1);
        EXPECT_TRUE(opener.scores.empty()) << "the win waits for the celebration";
        advanceSeconds(RoyalJackpotBonus::kCloseDelay);
        ASSERT_EQ(opener.scores.size(), 1u);
        EXPECT_DOUBLE_EQ(opener.scores[0], c.win) << "past the 8000 cap, unchanged";
        // The opener has let go of the game by now, so the expected event is built from the case's
        // own values and not from the game.
        EXPECT_EQ(opener.game, nullptr);
        char event[256];
        std::snprintf(event, sizeof event,
                      "[eventTag: ROYAL_JACKPOT_BONUS_WINNING_SYMBOL]  [parameters: parameters={\"winningSymbolName\":"
                      "\"%s\",\"bet\":\"%.1f\",\"betLines\":25,\"totalBet\":\"%.1f\",\"winningAmount\":\"%.1f\"}]",
                      RoyalJackpotBonus::symbolIdToString(c.winner).c_str(), c.lineBet, c.lineBet * 25, c.win);
        EXPECT_TRUE(logged(event)) << event;
    }
    EXPECT_FALSE(logged("RoyalJackpotBonus::onCrownClicked - no star particles"));
}

TEST_F(RoyalJackpotBonusTest, TouchesDuringAPickOrAfterTheWinDoNothing) {
    RoyalJackpotBonus* game = openAt(20000.0, 25);
    ASSERT_NE(game, nullptr);
    // An extra reference, so that the pointer stays valid when the close takes the game off the
    // scene.
    qx::RefPtr<RoyalJackpotBonus> keep(game);
    tapCrown(game, 0);
    ASSERT_TRUE(game->isPickInProgress());
    // During the reveal, then during the flight.
    for (double wait : {0.3, 0.5}) {
        // The waits add up from the first tap: the second crown is tried at 0.3 s and again at 0.8
        // s.
        advanceSeconds(wait);
        tapCrown(game, 4);
        // A crown that took the touch would be disabled and its symbol shown; both unchanged means
        // the tap was ignored.
        EXPECT_TRUE(game->getCrownItems()[4]->isEnabled());
        EXPECT_FALSE(game->getSymbolSprites()[4]->isVisible());
    }
    advanceSeconds(kPick);
    EXPECT_EQ(game->getTierFound(0), 1);
    // A spent crown stays spent.
    tapCrown(game, 0);
    EXPECT_FALSE(game->isPickInProgress());
    EXPECT_EQ(game->getTierFound(0), 1);

    // Crown 0 already filled one mini box, so these three make the fourth and end the game.
    pick(game, {4, 8, 12});
    ASSERT_TRUE(game->isGameOver());
    tapCrown(game, 1);
    EXPECT_TRUE(game->getCrownItems()[1]->isEnabled());
    EXPECT_FALSE(game->getSymbolSprites()[1]->isVisible());
    advanceSeconds(kToClose);
    EXPECT_EQ(opener.scores.size(), 1u);
}

TEST_F(RoyalJackpotBonusTest, AGreyedSymbolPulsesItsTiersMinBetOnce) {
    RoyalJackpotBonus* game = openAt(20000.0, 25);
    ASSERT_NE(game, nullptr);
    pick(game, {3});
    EXPECT_TRUE(game->isTierPulsing(3));
    EXPECT_EQ(game->getTierFound(3), 0);
    // A second grand during the pulse does not start another.
    pick(game, {7});
    EXPECT_TRUE(game->isTierPulsing(3));
    advanceSeconds(3.1);
    EXPECT_FALSE(game->isTierPulsing(3));
    // The pulse must leave the label at its resting scale.
    EXPECT_FLOAT_EQ(game->getTierMinBetLabel(3)->getScale(), 0.4f);
}

TEST_F(RoyalJackpotBonusTest, WithNoTierQualifiedItClosesWithNothingOnceEveryCrownIsOpen) {
    // Another opener than the chest screen, below the mini minimum.
    RoyalJackpotBonus* game = openAt(5000.0, 25);
    ASSERT_NE(game, nullptr);
    for (int tier = 0; tier < 4; ++tier) EXPECT_FALSE(game->isJackpotSymbolTypeEnable(tier));
    std::vector<int> all;
    // Crown 15 is held back to show that fifteen open crowns do not end the game.
    for (int tag = 0; tag < 15; ++tag) all.push_back(tag);
    pick(game, all);
    EXPECT_FALSE(game->isGameOver());
    pick(game, {15});
    EXPECT_TRUE(game->isGameOver());
    advanceSeconds(kToClose);
    ASSERT_EQ(opener.scores.size(), 1u);
    // The opener is still called, with 0, so it learns that the game is over; no winning symbol is
    // reported.
    EXPECT_EQ(opener.scores[0], 0.0);
    EXPECT_FALSE(logged("[eventTag: ROYAL_JACKPOT_BONUS_WINNING_SYMBOL]"));
}

TEST_F(RoyalJackpotBonusTest, TheFactoryMakesItForTwentyFour) {
    bet(20000.0, 25);
    qx::RefPtr<Bonus> bonus(BonusFactory::GenerateBonus(24, nullptr));
    // The cast gives null both for no bonus and for one of another class, so one check covers the
    // two.
    auto* game = dynamic_cast<RoyalJackpotBonus*>(bonus.get());
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->hasResponder());
    EXPECT_DOUBLE_EQ(game->getOpeningLineBet(), 20000.0);
    EXPECT_FALSE(game->isSharedPlayRunning());
}

TEST_F(RoyalJackpotBonusTest, RemovedMidPickOrBeforeItsCloseNothingFiresLater) {
    // 0.8 s: the stars in flight; 2.0 s after the fourth mini: waiting for the close.
    for (bool won : {false, true}) {
        SCOPED_TRACE(won);
        opener.scores.clear();
        RoyalJackpotBonus* game = openAt(20000.0, 25);
        ASSERT_NE(game, nullptr);
        if (won) {
            pick(game, {0, 4, 8, 12});
            ASSERT_TRUE(game->isGameOver());
            advanceSeconds(2.0);
        } else {
            tapCrown(game, 0);
            advanceSeconds(0.8);
        }
        opener.game->removeFromParentAndCleanup(true);
        opener.game = nullptr;
        // Outlasts whatever was left of the pick and the whole way to the close, so a callback
        // that survived the removal would have added a score.
        advanceSeconds(kToClose + kPick);
        EXPECT_TRUE(opener.scores.empty());
    }
}

}  // namespace
