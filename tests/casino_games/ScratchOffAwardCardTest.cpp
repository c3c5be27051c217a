// The award card: the three awards shuffled under three squares, one square only scratched, its award the
// win, told once with the card as the object, and the won square pulsing on until the card goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/TouchDispatcher.h"
#include "casino_games/ScratchCardFixture.h"
#include "casino_games/scratch_off/ScratchOffAwardCardLayer.h"
#include "casino_games/scratch_off/ScratchOffCardLayer.h"
#include "casino_games/scratch_off/ScratchSquare.h"
#include "tools/RandomSource.h"

namespace {

using Award = ScratchOffAwardCardLayer;
using scratchtest::kRevealSettled;
using scratchtest::kWindowCentre;

// Makes award cards at the window's centre and reads which award lies under which square. A case
// that loops over cards takes each one out with cleanup before the next is made, as a second card
// in the same place would lie under the same touches.
class ScratchOffAwardCardTest : public scratchtest::ScratchCardTest {
protected:
    // The script covers only the making: it is cleared straight after create, so whatever is drawn
    // later is live, and with no draws given the shuffle is live too. A failed create is reported
    // with EXPECT, since ASSERT cannot be used in a function that returns a value; null then goes
    // back to the caller, which has to stop its own test.
    Award* makeCard(const std::vector<uint32_t>& draws = {}) {
        if (!draws.empty()) RandomSource::setScriptedSequence(draws);
        Award* card = Award::create();
        RandomSource::clearScriptedSequence();
        EXPECT_NE(card, nullptr);
        if (!card) return nullptr;
        card->setPosition(kWindowCentre);
        scene->addChild(card);
        return card;
    }
    // The names come in square order, so element 1 is the award under square 1.
    static std::vector<std::string> awardsOf(const Award* card) {
        std::vector<std::string> names;
        for (const ScratchSquare* square : card->getSquares()) {
            names.push_back(card->getWinningCardType(square->getSymbolPath()));
        }
        return names;
    }
};

// With draws 1 and 1, the first square takes index 1 of card, coins, gems, which is coins; the
// second takes index 1 of the remaining card and gems, which is gems; the card is left for the
// third. Three choices times two give the six cases, which are all the orders there are.
TEST_F(ScratchOffAwardCardTest, EachAwardCanLieUnderEachSquareOneDrawDecidingEachPlace) {
    const std::string card = Award::kFreeCardSymbol, coins = Award::kCoinsSymbol, gems = Award::kGemsSymbol;
    struct Case {
        uint32_t first, second;
        std::vector<std::string> expected;
    };
    // The shuffle's three draws 0 keep the names' order; the squares' two draws then pick among them.
    const std::vector<Case> cases = {
        {0, 0, {card, coins, gems}}, {0, 1, {card, gems, coins}}, {1, 0, {coins, card, gems}},
        {1, 1, {coins, gems, card}}, {2, 0, {gems, card, coins}}, {2, 1, {gems, coins, card}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ", " + std::to_string(c.second));
        // The last 0 is the third square's draw, with one name left to take. The count of 6 below
        // guards the layout of this script: a draw more or fewer in the making would move first
        // and second to other places.
        RandomSource::setScriptedSequence({0, 0, 0, c.first, c.second, 0});
        Award* award = Award::create();
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 6u);
        RandomSource::clearScriptedSequence();
        ASSERT_NE(award, nullptr);
        scene->addChild(award);
        EXPECT_EQ(awardsOf(award), c.expected);
        award->removeFromParentAndCleanup(true);
    }

    // One row on the board: x from 0.26 of its width, a cell and 5 points apart, at 0.325 of its height.
    Award* award = makeCard({0});
    const qx::Size board = award->getBoardSprite()->getContentSize();
    ASSERT_EQ(board, qx::Size(520.f, 300.f));
    // The first is 0.26 x 520 = 135.2, and each step adds 125, a cell of 120 and the gap of 5. The
    // height is 0.325 x 300 = 97.5.
    const std::vector<float> xs = {135.2f, 260.2f, 385.2f};
    for (int j = 0; j < 3; ++j) {
        const qx::Vec2 at = award->getSquares()[j]->getSymbolSprite()->getPosition();
        EXPECT_NEAR(at.x, xs[j], 0.01f) << j;
        EXPECT_NEAR(at.y, 97.5f, 0.01f) << j;
    }
}

TEST_F(ScratchOffAwardCardTest, TheOneSquareScratchedIsTheAwardToldOnceAndItPulsesOn) {
    const std::vector<std::string> order = {Award::kFreeCardSymbol, Award::kCoinsSymbol, Award::kGemsSymbol};
    for (int chosen = 0; chosen < 3; ++chosen) {
        SCOPED_TRACE(chosen);
        Award* award = makeCard({0});
        ASSERT_NE(award, nullptr);
        ASSERT_EQ(awardsOf(award), order);
        EXPECT_EQ(award->getWonSymbolType(), "");
        EXPECT_FALSE(award->isAnySquareScratched());
        // Marked anew in each round, so that the posts of the cards before do not count here.
        mark();
        ScratchSquare* won = award->getSquares()[chosen];
        ScratchSquare* other = award->getSquares()[(chosen + 1) % 3];
        tapSquare(won);
        EXPECT_TRUE(award->isAnySquareScratched());
        tapSquare(other);
        EXPECT_FALSE(other->isScratched()) << "refused before the reveal too";
        EXPECT_EQ(award->getWonSymbolType(), "") << "decided when the reveal begins";
        advanceSeconds(kRevealSettled);
        EXPECT_EQ(award->getWonSymbolType(), order[chosen]);
        // One post under any object and one with this card as its object: together they show that
        // the single post carries the card.
        EXPECT_EQ(posts(Award::kWonEvent), 1u);
        EXPECT_EQ(posts(Award::kWonEvent, award), 1u);
        EXPECT_TRUE(won->isPulsing());

        // The other squares stay covered; the won one may be revealed again, which tells nothing new.
        for (ScratchSquare* square : award->getSquares()) {
            if (square != won) scratch(square);
        }
        scratch(won);
        // Both reveals are the won square's, one from its first touch and one from the touch just
        // made; the touches on the other two began none.
        EXPECT_EQ(reveals(), 2u);
        for (ScratchSquare* square : award->getSquares()) EXPECT_EQ(square->isScratched(), square == won);
        EXPECT_EQ(posts(Award::kWonEvent), 1u);
        EXPECT_EQ(award->getWonSymbolType(), order[chosen]);
        advanceSeconds(30.0);
        EXPECT_TRUE(won->isPulsing()) << "until the card goes";
        EXPECT_EQ(posts(ScratchSquare::kFinishedPulsingEvent), 0u);
        award->removeFromParentAndCleanup(true);
    }
}

TEST_F(ScratchOffAwardCardTest, TheAwardIsTheFirstNameFoundInThePathAndNoneIsNoAward) {
    Award* award = makeCard();
    ASSERT_NE(award, nullptr);
    // In the fourth path the gems' name stands before the card's, yet the free card is the answer:
    // the order in which the names are tried decides, not their place in the path. A symbol of the
    // nine-square card holds none of the three names.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {ScratchOffCardLayer::imagePath(Award::kCoinsSymbol), Award::kCoinsSymbol},
        {ScratchOffCardLayer::imagePath(Award::kGemsSymbol), Award::kGemsSymbol},
        {ScratchOffCardLayer::imagePath(Award::kFreeCardSymbol), Award::kFreeCardSymbol},
        {"x/scratch_off_card_award_symbol_gems_scratch_off_card_award_symbol_card.png", Award::kFreeCardSymbol},
        {ScratchOffCardLayer::imagePath("scratch_off_card_symbol_7"), ""},
        {"", ""},
    };
    for (const auto& [path, type] : cases) EXPECT_EQ(award->getWinningCardType(path), type) << path;
}

TEST_F(ScratchOffAwardCardTest, ADisabledCardTakesNoTouchAndACardGoneLeavesNoHandlerNorObserver) {
    qx::TouchDispatcher* dispatcher = qx::Director::getInstance()->getTouchDispatcher();
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    // Counted before the card is made, so the end of the test compares with what the scene had
    // already and does not rely on zero.
    const size_t handlers = dispatcher->getDelegateCount();
    const int observers = centre->getObserverCount(ScratchSquare::kRevealBeganEvent);
    Award* award = makeCard();
    ASSERT_NE(award, nullptr);
    award->setEnable(false);
    mark();
    // The wait inside scratch matters: a reveal comes 0.2 s after its touch, so a count taken
    // right after the tap would be 0 even for a card that took it.
    scratch(award->getSquares()[0]);
    EXPECT_FALSE(award->isAnySquareScratched());
    EXPECT_EQ(reveals(), 0u);
    award->setEnable(true);
    scratch(award->getSquares()[0]);
    EXPECT_TRUE(award->hasWon());
    award->removeFromParentAndCleanup(true);
    advanceSeconds(1.0);
    EXPECT_EQ(dispatcher->getDelegateCount(), handlers);
    EXPECT_EQ(centre->getObserverCount(ScratchSquare::kRevealBeganEvent), observers);
}

}  // namespace
