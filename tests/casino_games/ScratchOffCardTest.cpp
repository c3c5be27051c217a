// The nine-square scratch card: three different symbols on three squares each, the jackpot diamond with
// one chance in the rate, the win after three to seven reveals (the lower-indexed set first when two
// complete together), told once with the card as the object, and the automatic scratching that reveals a
// square at once and then every 1.55 s until the win.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/TouchDispatcher.h"
#include "casino_games/ScratchCardFixture.h"
#include "casino_games/scratch_off/ScratchOffCardLayer.h"
#include "casino_games/scratch_off/ScratchSquare.h"
#include "tools/RandomSource.h"

namespace {

using Card = ScratchOffCardLayer;
using scratchtest::kRevealSettled;
using scratchtest::kWindowCentre;

// Paths, asked for inside a test: the package's folder is known only then.
std::string diamond() {
    return Card::imagePath(Card::kJackpotSymbol);
}
std::string seven() {
    return Card::imagePath("scratch_off_card_symbol_7");
}
std::string cards() {
    return Card::imagePath("scratch_off_card_symbol_cards");
}

// Makes cards with a chosen jackpot rate, live or scripted, and reveals their squares without
// touches. Tests that name squares by index use the known card, whose layout is fixed; those that
// hold for any layout use live draws.
class ScratchOffCardTest : public scratchtest::ScratchCardTest {
protected:
    // A card with its board at the window's centre; with draws, those decide every draw of its making.
    Card* makeCard(int rate, const std::vector<uint32_t>& draws = {}) {
        // The script is gone once the card is made, so a test that needs scripted draws
        // afterwards, as automatic scratching does, has to set the script and create the card
        // itself.
        if (!draws.empty()) RandomSource::setScriptedSequence(draws);
        Card* card = Card::createWithJackpotOddsRate(rate);
        RandomSource::clearScriptedSequence();
        EXPECT_NE(card, nullptr);
        if (!card) return nullptr;
        card->setPosition(kWindowCentre);
        scene->addChild(card);
        return card;
    }
    // Every draw 0 at rate 1: diamonds on squares 0-2, sevens on 3-5, cards on 6-8.
    Card* makeKnownCard() { return makeCard(1, {0}); }

    // Keyed by image path, so the size of the map is the number of different symbols on the card;
    // a symbol's count starts from 0 when it is first met.
    static std::map<std::string, int> symbolCounts(const Card* card) {
        std::map<std::string, int> counts;
        for (const ScratchSquare* square : card->getSquares()) ++counts[square->getSymbolPath()];
        return counts;
    }
    // A touched square counts from its touch, but one scratched automatically counts only once its
    // reveal begins, 0.2 s later. Tests that check this number between the two moments depend on
    // that.
    static int scratchedCount(const Card* card) {
        int count = 0;
        for (const ScratchSquare* square : card->getSquares()) count += square->isScratched() ? 1 : 0;
        return count;
    }
    // Starts the square's own animation, so neither the card's position nor its touch handling
    // plays a part. The wait is long enough for the reveal to begin and the card to check for a
    // win, but shorter than the 1.5 s animation, so reveals made one after another overlap.
    void reveal(Card* card, int index) {
        card->getSquares()[index]->startAutoScratchAnimationWithDuration(1.5f);
        advanceSeconds(kRevealSettled);
    }
};

TEST_F(ScratchOffCardTest, ACardHoldsThreeSymbolsThriceAndTheDiamondWithOneChanceInTheRate) {
    struct Case {
        int rate;
        uint32_t draw;
        bool jackpot;
    };
    // The diamond comes when the draw leaves no remainder by the rate: 5 by 1 leaves 0, while 1
    // and 3 by 4 leave themselves. As an unsigned number -1 is 4294967295, so a draw of 1 leaves 1
    // and there is no diamond.
    const std::vector<Case> cases = {
        {1, 5, true},   {4, 0, true}, {4, 1, false},
        {4, 3, false},  {0, 0, true}, {0, 2, false},  // 0: only a draw of 0 itself
        {-1, 1, false},                               // taken as the unsigned number it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + ", draw " + std::to_string(c.draw));
        // The one number answers every draw of the making, the shuffling as well as the odds, so
        // the three-by-three check below also runs over differently drawn layouts.
        Card* card = makeCard(c.rate, {c.draw});
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->getSquares().size(), 9u);
        for (int j = 0; j < 9; ++j) EXPECT_EQ(card->getSquares()[j]->getTag(), j);
        EXPECT_EQ(card->hasJackpotSymbol(), c.jackpot);
        const std::map<std::string, int> counts = symbolCounts(card);
        EXPECT_EQ(counts.size(), 3u);
        for (const auto& [symbol, count] : counts) EXPECT_EQ(count, 3) << symbol;
        EXPECT_EQ(counts.count(diamond()), c.jackpot ? 1u : 0u);
        // Nothing is revealed yet, so even a card that carries the diamond must not report a
        // jackpot win.
        EXPECT_FALSE(card->isWinningSymbolJackpot());
        EXPECT_EQ(card->getWinningSymbol(), "");
        card->removeFromParentAndCleanup(true);
    }
    Card* known = makeKnownCard();
    std::vector<std::string> order;
    for (const ScratchSquare* square : known->getSquares()) order.push_back(square->getSymbolPath());
    EXPECT_EQ(order, (std::vector<std::string>{diamond(), diamond(), diamond(), seven(), seven(), seven(), cards(),
                                               cards(), cards()}));
}

TEST_F(ScratchOffCardTest, EveryCardAtRateOneCarriesTheDiamondAndAnyPoolSymbolCanBeDrawn) {
    std::set<std::string> seen;
    // Live draws, so enough cards are needed to meet every name. If two of the ten are drawn
    // evenly beside the diamond, a given name misses one card with chance 0.8 and all sixty with
    // about 0.0000015.
    for (int i = 0; i < 60; ++i) {
        Card* card = makeCard(1);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->hasJackpotSymbol());
        for (const auto& entry : symbolCounts(card)) seen.insert(entry.first);
        card->removeFromParentAndCleanup(true);
    }
    for (const std::string& name : Card::symbolPool()) EXPECT_TRUE(seen.count(Card::imagePath(name))) << name;
    EXPECT_EQ(Card::symbolPool().size(), 10u);
    // The order of the pool matters to the other tests: a draw of 0 picks from the front, which is
    // why the known card has sevens on squares 3 to 5.
    EXPECT_EQ(Card::symbolPool().front(), "scratch_off_card_symbol_7");
    EXPECT_EQ(Card::symbolPool().back(), "scratch_off_card_symbol_horse_shoe");
}

TEST_F(ScratchOffCardTest, TheSquaresStandInThreeColumnsOfThreeOnABoardCentredOnTheCard) {
    Card* card = makeKnownCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getBoardSprite()->getPosition(), qx::Vec2::ZERO);
    const qx::Size board = card->getBoardSprite()->getContentSize();
    ASSERT_EQ(board, qx::Size(430.f, 440.f));
    // Column j / 3, row j % 3, from the bottom left; cells of the sevens' 100 points and 10 apart.
    const std::vector<std::pair<int, qx::Vec2>> places = {{0, {103.2f, 92.4f}},
                                                          {2, {103.2f, 312.4f}},
                                                          {4, {213.2f, 202.4f}},
                                                          {6, {323.2f, 92.4f}},
                                                          {8, {323.2f, 312.4f}}};
    // Square 4 is in column 4 / 3 = 1 and row 4 % 3 = 1, so it stands one step of 110 from square
    // 0 both ways: 103.2 + 110 = 213.2 and 92.4 + 110 = 202.4. Square 2 stays in column 0 and goes
    // up two steps, to 92.4 + 220 = 312.4.
    for (const auto& [index, at] : places) {
        SCOPED_TRACE(index);
        const qx::Vec2 shown = card->getSquares()[index]->getSymbolSprite()->getPosition();
        EXPECT_NEAR(shown.x, at.x, 0.01f);
        EXPECT_NEAR(shown.y, at.y, 0.01f);
    }
}

TEST_F(ScratchOffCardTest, TheFirstSymbolOnThreeRevealedSquaresWinsOnceWithTheCardAsTheObject) {
    struct Case {
        const char* name;
        std::vector<int> order;
        size_t winningReveal;  // 1-based
        std::string symbol;
        bool jackpot;
    };
    // In the first case six reveals leave two of each symbol, the most that can be open without a
    // win, so the seventh must complete a set, here the cards with square 8. In the third, square
    // 5 completes the sevens on the fifth reveal, and square 2 then completes the diamonds too
    // late to make it a jackpot.
    const std::vector<Case> cases = {
        {"two of each, then the third card", {0, 1, 3, 4, 6, 7, 8, 2, 5}, 7, cards(), false},
        {"the diamonds first", {0, 1, 2, 3, 4, 5}, 3, diamond(), true},
        {"sevens before the last diamond", {0, 3, 1, 4, 5, 2}, 5, seven(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Card* card = makeKnownCard();
        ASSERT_NE(card, nullptr);
        mark();
        std::string atWin;
        for (size_t k = 0; k < c.order.size(); ++k) {
            reveal(card, c.order[k]);
            // Checked after every reveal, so a win that comes early, or one that is lost again
            // later, fails at the reveal where it happens.
            EXPECT_EQ(card->hasWon(), k + 1 >= c.winningReveal) << "reveal " << k + 1;
            if (k + 1 == c.winningReveal) atWin = card->getWinningSymbol();
        }
        EXPECT_EQ(atWin, c.symbol);
        EXPECT_EQ(card->isWinningSymbolJackpot(), c.jackpot) << "the first win, not a later set";
        EXPECT_EQ(posts(Card::kWonEvent), 1u) << "later reveals tell nothing";
        EXPECT_EQ(posts(Card::kWonEvent, card), 1u);
        // The last reveal comes at most three after the win, about 0.9 s, so the winning squares
        // are still pulsing here. Their pulses do end on this card, so a longer wait before this
        // check would break it.
        for (const ScratchSquare* square : card->getSquares()) {
            EXPECT_EQ(square->isPulsing(), square->getSymbolPath() == c.symbol) << square->getTag();
        }
        card->removeFromParentAndCleanup(true);
    }
}

TEST_F(ScratchOffCardTest, AnyOrderOfRevealsWinsAfterThreeToSevenOfThem) {
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        Card* card = makeCard(3);
        ASSERT_NE(card, nullptr);
        std::vector<int> left = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        int revealed = 0;
        while (!card->hasWon() && !left.empty()) {
            // Picks a position in the list of squares still covered and then erases it, so no
            // square is revealed twice and the count of reveals is a count of different squares.
            // The loop's condition keeps the modulus above 0.
            const uint32_t at = RandomSource::nextModulo(static_cast<uint32_t>(left.size()));
            reveal(card, left[at]);
            left.erase(left.begin() + at);
            ++revealed;
        }
        EXPECT_TRUE(card->hasWon());
        EXPECT_GE(revealed, 3);
        EXPECT_LE(revealed, 7);
        // At rate 3 some cards have no diamond, so the flag is compared with the winning symbol
        // and not with a fixed answer.
        EXPECT_EQ(card->isWinningSymbolJackpot(), card->getWinningSymbol() == diamond());
        card->removeFromParentAndCleanup(true);
    }
}

TEST_F(ScratchOffCardTest, TwoSetsCompletingAtOneCheckGoToTheLowerIndexedSquare) {
    Card* card = makeKnownCard();
    ASSERT_NE(card, nullptr);
    mark();
    // Six fingers down in one frame, the sevens first: all six count before the first reveal begins.
    int id = 1;
    // Each finger needs its own id to be down together with the others. Were the squares revealed
    // one by one in this order, the sevens would win with the third; with both sets complete at
    // the first check, square 0 is found first and the diamonds win.
    for (int index : {3, 4, 5, 0, 1, 2}) touchBegan(coverCentre(card->getSquares()[index]), id++);
    // Numbered from 1 again, so that each end carries the id of the touch that began on the same
    // square.
    id = 1;
    for (int index : {3, 4, 5, 0, 1, 2}) touchEnded(coverCentre(card->getSquares()[index]), id++);
    advanceSeconds(kRevealSettled);
    EXPECT_EQ(card->getWinningSymbol(), diamond());
    EXPECT_TRUE(card->isWinningSymbolJackpot());
    EXPECT_EQ(posts(Card::kWonEvent, card), 1u);
    for (int index : {0, 1, 2}) EXPECT_TRUE(card->getSquares()[index]->isPulsing());
    for (int index : {3, 4, 5}) EXPECT_FALSE(card->getSquares()[index]->isPulsing());
}

TEST_F(ScratchOffCardTest, ALateRevealAfterTheWinPostsNothingAndTheWinningSquareKeepsPulsing) {
    Card* card = makeKnownCard();
    Card* other = makeCard(1);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(other, nullptr);
    // makeCard puts both cards at the window's centre; this one is moved away so that the touches
    // meant for the first card cannot reach it.
    other->setPosition(qx::Vec2(-600.f, -600.f));
    mark();
    scratch(card->getSquares()[0]);
    scratch(card->getSquares()[1]);
    // The third diamond, and the first one touched again before the third one's reveal began.
    tapSquare(card->getSquares()[2]);
    tapSquare(card->getSquares()[0]);
    advanceSeconds(kRevealSettled);
    ASSERT_TRUE(card->hasWon());
    // Three first reveals and the second one of square 0. That one begins after square 2 has
    // already completed the set, and must not post a second win.
    EXPECT_EQ(reveals(), 4u);
    EXPECT_EQ(posts(Card::kWonEvent), 1u);
    EXPECT_EQ(posts(Card::kWonEvent, card), 1u);
    for (int index : {0, 1, 2}) EXPECT_TRUE(card->getSquares()[index]->isPulsing()) << index;

    // Another card's square reveals: the square notification names no card, and this card tells nothing.
    other->getSquares()[4]->startAutoScratchAnimationWithDuration(1.5f);
    // The wait lets the other card's reveal be posted; the count below is limited to this card, so
    // only a post of its own would change it.
    advanceSeconds(kRevealSettled);
    EXPECT_EQ(posts(Card::kWonEvent, card), 1u);

    advanceSeconds(5.0);
    EXPECT_GE(posts(ScratchSquare::kFinishedPulsingEvent), 3u) << "each winning square ends its pulses";
    card->setEnable(false);
    // Square 5 has not been touched so far, so its state shows whether this tap was taken, and the
    // new mark leaves the earlier reveals out of the count.
    mark();
    tapSquare(card->getSquares()[5]);
    advanceSeconds(kRevealSettled);
    EXPECT_FALSE(card->getSquares()[5]->isScratched()) << "a disabled card takes no touch";
    EXPECT_EQ(reveals(), 0u);
}

TEST_F(ScratchOffCardTest, AutomaticScratchingBeginsAtOnceGoesOnEvery155SecondsAndStopsAtTheWin) {
    // Every draw 0: the squares in index order, so the diamonds win with the third.
    RandomSource::setScriptedSequence({0});
    // Created here and not by makeCard, because the script has to stay in force while the card
    // picks its squares step by step; it is cleared only after the last step has been waited for.
    Card* card = Card::createWithJackpotOddsRate(1);
    ASSERT_NE(card, nullptr);
    card->setPosition(kWindowCentre);
    scene->addChild(card);
    // Disabling stops touches only; the automatic scratching below runs on a disabled card.
    card->setEnable(false);
    mark();
    card->startAutoScratchAnimation();
    card->startAutoScratchAnimation();
    EXPECT_TRUE(card->isAutoScratching());
    double now = 0.0;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // The reveals are due at 0.2, 1.75 and 3.3 s. Each is looked at 0.05 s before and 0.1 s
        // after, so for the second the clock goes from 0.3 to 1.7, where one square is scratched,
        // and on to 1.85, where two are.
        const double revealAt = k * Card::kAutoScratchInterval + 0.2;
        advanceSeconds(revealAt - 0.05 - now);
        EXPECT_EQ(scratchedCount(card), k);
        advanceSeconds(0.15);
        now = revealAt + 0.1;
        EXPECT_EQ(scratchedCount(card), k + 1) << "one square a step; the second start added none";
        EXPECT_TRUE(card->getSquares()[k]->isScratched());
    }
    EXPECT_TRUE(card->hasWon());
    EXPECT_NE(card->getActionByTag(Card::kAutoScratchActionTag), nullptr);
    // The win came at 3.3 s, but the repeating action ends only at its next step, at 3 x 1.55 =
    // 4.65 s. This moves the clock from 3.4 to 4.75, just past it.
    advanceSeconds(3 * Card::kAutoScratchInterval - now + 0.1);
    EXPECT_EQ(card->getActionByTag(Card::kAutoScratchActionTag), nullptr) << "stopped at its first step after the win";
    advanceSeconds(10.0);
    RandomSource::clearScriptedSequence();
    EXPECT_EQ(scratchedCount(card), 3);
    EXPECT_EQ(reveals(), 3u);
    EXPECT_EQ(posts(Card::kWonEvent, card), 1u);

    // Live draws: whatever the order, no square after the winning one.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Card* live = makeCard(2);
        ASSERT_NE(live, nullptr);
        live->setEnable(false);
        live->startAutoScratchAnimation();
        // Goes frame by frame so that the count below is taken in the very frame of the win. The
        // limit ends the loop for a card that does not win, and the ASSERT after it reports that.
        for (int frame = 0; frame < 9 * 94 && !live->hasWon(); ++frame) advance();
        ASSERT_TRUE(live->hasWon());
        const int atWin = scratchedCount(live);
        EXPECT_GE(atWin, 3);
        EXPECT_LE(atWin, 7);
        // Four more intervals would scratch up to four more squares if the action went on after
        // the win.
        advanceSeconds(4 * Card::kAutoScratchInterval);
        EXPECT_EQ(scratchedCount(live), atWin);
        live->removeFromParentAndCleanup(true);
    }
}

TEST_F(ScratchOffCardTest, ACardGoneLeavesNoTouchHandlerAndNoObserver) {
    qx::TouchDispatcher* dispatcher = qx::Director::getInstance()->getTouchDispatcher();
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    const size_t handlers = dispatcher->getDelegateCount();
    const int observers = centre->getObserverCount(ScratchSquare::kRevealBeganEvent);
    Card* card = makeKnownCard();
    ASSERT_NE(card, nullptr);
    // The card adds one observer for all its squares, whereas each square is a touch handler of
    // its own.
    EXPECT_EQ(centre->getObserverCount(ScratchSquare::kRevealBeganEvent), observers + 1);
    for (ScratchSquare* square : card->getSquares()) EXPECT_TRUE(dispatcher->isDelegateRegistered(square));
    card->setEnable(false);
    for (ScratchSquare* square : card->getSquares()) EXPECT_FALSE(dispatcher->isDelegateRegistered(square));
    card->setEnable(true);
    card->startAutoScratchAnimation();
    // Lets the automatic scratching get under way, so the card is removed in the middle of it. The
    // 2 s that follow are longer than the 1.55 s interval, so a step left running would fall
    // within them.
    advance();
    card->removeFromParentAndCleanup(true);
    advanceSeconds(2.0);
    EXPECT_EQ(dispatcher->getDelegateCount(), handlers);
    EXPECT_EQ(centre->getObserverCount(ScratchSquare::kRevealBeganEvent), observers);
}

}  // namespace
