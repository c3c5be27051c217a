// The high-low bonus on scripted draws: the deck and its draws (never a card twice), the guesses with equal
// ranks and the ace and king at the ends, the win of 250 a right guess with its minimum of 250, the five
// guess records and their quote-free report, the count-up, and presses that come when they may not.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Director.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/FeaturePackage.h"
#include "bonus/common/BonusFactory.h"
#include "bonus/common/DeckCard.h"
#include "bonus/common/HiLoGame.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

// Suit runs 0 to 3 and rank 1 (ace) to 13 (king), so suit * 13 + rank - 1 gives a card's place in
// the full deck, 0 to 51.
struct Card {
    int suit, rank;
};

// Draws have to be scripted before open(): the game deals its three table cards while it opens, so
// a script set afterwards would miss them.
class HiLoGameTest : public bonustest::BonusGameTest<HiLoGame> {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without the
    // package.
    void SetUp() override {
        BonusGameTest::SetUp();
        // The feature's package, as its download leaves it.
        ASSERT_TRUE(package.install(HiLoGame::kFeature, "Hilogame"));
    }
    // The scripted draws that bring these cards, in this order, out of the deck (hearts ace first, clubs
    // king last; a drawn card leaves the list).
    static std::vector<uint32_t> drawsFor(const std::vector<Card>& cards) {
        std::vector<int> deck;
        for (int i = 0; i < 52; ++i) deck.push_back(i);
        std::vector<uint32_t> draws;
        // A draw is an index into the cards still left, so each card shifts the later ones down.
        // For {2, 12}, {0, 1}, {3, 13}: the queen is at 37, the ace at 0, and the king, once at
        // 51, is at 49 because two cards below it have gone. A card may be listed once and must be
        // a real one; otherwise find returns end(), which erase must not be given.
        for (const Card& c : cards) {
            const auto at = std::find(deck.begin(), deck.end(), c.suit * 13 + c.rank - 1);
            draws.push_back(static_cast<uint32_t>(at - deck.begin()));
            deck.erase(at);
        }
        return draws;
    }
    // The cast turns any other type the factory might return for 26 into null.
    HiLoGame* open() { return adopt(dynamic_cast<HiLoGame*>(BonusFactory::GenerateBonus(26, nullptr))); }
    // The three cards on the table, the picked one first.
    static std::vector<DeckCard*> pickCards(HiLoGame* game) { return game->getDrawnCards(); }
    // Both counts are needed: a card that sits in two lists while another is lost still gives 52
    // entries, but 51 distinct pointers.
    static void expectEveryCardOnce(HiLoGame* game) {
        std::set<DeckCard*> all;
        size_t listed = 0;
        for (const auto* list : {&game->getAvailableDeck(), &game->getDrawnCards(), &game->getDiscardedCards()}) {
            all.insert(list->begin(), list->end());
            listed += list->size();
        }
        EXPECT_EQ(listed, 52u);
        EXPECT_EQ(all.size(), 52u) << "a card in two lists";
    }
    // Returns -1 when the key is missing or holds no Integer, which no expected rank or score can
    // equal; 0 would not do, as it is a valid score.
    static int intOf(qx::Dictionary* record, const char* key) {
        auto* value = dynamic_cast<qx::Integer*>(record->objectForKey(key));
        return value ? value->getValue() : -1;
    }

    bonustest::FeaturePackage package;
};

TEST_F(HiLoGameTest, TheDeckHoldsFiftyTwoCardsAndThePickDrawsThree) {
    EXPECT_EQ(DeckCard::getFaceNameForCardRank(1), "ace");
    EXPECT_EQ(DeckCard::getFaceNameForCardRank(10), "10");
    EXPECT_EQ(DeckCard::getFaceNameForCardRank(12), "queen");
    // 14 is one past the king, and suit 4 below is one past the last suit; both give an empty
    // name.
    EXPECT_EQ(DeckCard::getFaceNameForCardRank(14), "");
    EXPECT_EQ(DeckCard::getFaceNameForCardSuit(2), "spades");
    EXPECT_EQ(DeckCard::getFaceNameForCardSuit(4), "");
    EXPECT_EQ(DeckCard::createCardSpriteWithSuit(DECK_CARD_SUIT_SPADES, static_cast<DECK_CARD_RANK>(0)), nullptr);

    RandomSource::setScriptedSequence(drawsFor({{2, 12}, {0, 1}, {3, 13}}));
    HiLoGame* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->isSharedPlayRunning());
    EXPECT_EQ(game->getAvailableDeck().size(), 49u);
    const std::vector<DeckCard*> table = pickCards(game);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0]->getRank(), DECK_CARD_RANK_QUEEN);
    EXPECT_EQ(table[0]->getSuit(), DECK_CARD_SUIT_SPADES);
    EXPECT_EQ(table[2]->getRank(), DECK_CARD_RANK_KING);
    EXPECT_EQ(table[0]->getPositionX(), 0.5f * qx::Director::getInstance()->getWinSize().width)
        << "the first in the middle";
    // The second card drawn lies to the right of the middle and the third to its left, so the
    // order in the list is not the order on screen.
    EXPECT_GT(table[1]->getPositionX(), table[0]->getPositionX());
    EXPECT_LT(table[2]->getPositionX(), table[0]->getPositionX());
    for (DeckCard* card : table) {
        EXPECT_EQ(card->getSideShown(), DECK_CARD_SIDE_BACK);
        EXPECT_TRUE(card->getPressItem()->isEnabled());
    }
    expectEveryCardOnce(game);
}

// Five guesses on fixed cards. The picked card is the middle one, the first drawn.
TEST_F(HiLoGameTest, FiveGuessesScore250EachWithAMinimumOf250) {
    struct Guess {
        Card drawn;
        bool higher;
    };
    struct Case {
        const char* name;
        Card picked;
        std::vector<Guess> guesses;
        // Running totals, not points per guess: the last case goes 250, 250, 250, 500, 750 because
        // its second and third guesses are wrong. The win is the last total, raised to 250 if it
        // is lower.
        std::vector<int> scores;  // each record's, before the minimum
        int win;
    };
    const Case cases[] = {
        {"five wrong, the king and the ace at the ends",
         {0, 7},
         {{{1, 3}, true}, {{1, 9}, false}, {{1, 13}, false}, {{2, 1}, true}, {{2, 4}, false}},
         {0, 0, 0, 0, 0},
         250},
        {"one right, on equal ranks",
         {0, 7},
         {{{1, 7}, false}, {{1, 3}, true}, {{1, 9}, false}, {{1, 2}, true}, {{1, 13}, false}},
         {250, 250, 250, 250, 250},
         250},
        {"five right: ace on ace lower, king on king higher",
         {0, 1},
         {{{1, 1}, false}, {{1, 13}, true}, {{2, 13}, true}, {{2, 2}, false}, {{3, 2}, true}},
         {250, 500, 750, 1000, 1250},
         1250},
        {"two right",
         {0, 5},
         {{{1, 6}, true}, {{1, 4}, true}, {{1, 8}, false}, {{1, 10}, true}, {{1, 3}, false}},
         {250, 250, 250, 500, 750},
         750},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ten and jack of suit 3 fill the two places not picked. They appear in no case's
        // guesses, so drawsFor never meets a card twice.
        std::vector<Card> order = {c.picked, {3, 10}, {3, 11}};
        for (const Guess& g : c.guesses) order.push_back(g.drawn);
        RandomSource::setScriptedSequence(drawsFor(order));
        HiLoGame* game = open();
        ASSERT_NE(game, nullptr);
        // Read after the opener has removed it.
        qx::RefPtr<HiLoGame> keep(game);
        // A copy of the list, so table[1] can still be looked at after the game has moved it to
        // the discarded cards.
        const std::vector<DeckCard*> table = pickCards(game);
        table[0]->getPressItem()->activate();
        EXPECT_EQ(game->getCurrentCard(), table[0]);
        table[1]->getPressItem()->activate();
        EXPECT_EQ(game->getCurrentCard(), table[0]) << "one pick only";
        // 2.9 s and then 0.2 s more bracket the 3 s wait: no buttons just before it, buttons just
        // after.
        advanceSeconds(2.9);
        EXPECT_EQ(game->getHigherButton(), nullptr) << "the guess screen 3 s after the pick";
        advanceSeconds(0.2);
        ASSERT_NE(game->getHigherButton(), nullptr);
        EXPECT_EQ(game->getDiscardedCards().size(), 2u) << "the other two gone";
        EXPECT_EQ(table[1]->getParent(), nullptr);

        for (size_t turn = 0; turn < c.guesses.size(); ++turn) {
            SCOPED_TRACE(turn + 1);
            EXPECT_EQ(game->getTurn(), static_cast<int>(turn) + 1);
            ASSERT_NE(game->getQuestionedCard(), nullptr);
            // The card to be guessed is already drawn before a button is pressed, so the guess
            // cannot influence it.
            EXPECT_EQ(game->getQuestionedCard()->getRank(), c.guesses[turn].drawn.rank);
            qx::MenuItem* button = c.guesses[turn].higher ? game->getHigherButton() : game->getLowerButton();
            ASSERT_TRUE(button->isEnabled());
            button->activate();
            EXPECT_FALSE(game->getHigherButton()->isEnabled());
            EXPECT_FALSE(game->getLowerButton()->isEnabled());
            // Calls the handler directly, past the disabled buttons, so the handler itself has to
            // refuse a second guess in the same turn. If it did not, there would be more than five
            // records below.
            game->onHiLoButtonsPressed(game->getLowerButton());
            // Just over the 2.5 s that a turn takes, so the next card and the enabled buttons are
            // there when the loop goes round.
            advanceSeconds(2.6);
        }
        // 2.5 s after the last press the win box moves 2 s, waits 0.5 s, raises a win of 0, waits 1 s.
        advanceSeconds(3.3);
        // 2.6 + 3.3 = 5.9 s after the last press, and the steps add up to 2.5 + 2 + 0.5 + 1 = 6 s.
        // Nothing may be reported yet; the next 0.2 s passes that mark.
        EXPECT_TRUE(opener.scores.empty());
        advanceSeconds(0.2);
        ASSERT_EQ(opener.scores.size(), 1u);
        EXPECT_DOUBLE_EQ(opener.scores[0], c.win);
        // Three for the table and five for the guesses: no further card is drawn after the fifth
        // guess.
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 8u) << "eight cards drawn";

        qx::Array* records = game->getGuessResults();
        ASSERT_NE(records, nullptr);
        ASSERT_EQ(records->count(), 5u) << "one record per guess, the second press ignored";
        // Each drawn card becomes the one the next guess is measured against. In the last case the
        // "player" ranks run 5, 6, 4, 8, 10 and the "drawn" ranks 6, 4, 8, 10, 3.
        int current = c.picked.rank;
        for (size_t i = 0; i < 5; ++i) {
            auto* record = dynamic_cast<qx::Dictionary*>(records->objectAtIndex(i));
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(intOf(record, "player"), current);
            EXPECT_EQ(intOf(record, "drawn"), c.guesses[i].drawn.rank);
            EXPECT_EQ(intOf(record, "score"), c.scores[i]);
            EXPECT_EQ(record->valueForKey("guess")->getCString(), std::string(c.guesses[i].higher ? "H" : "L"));
            current = c.guesses[i].drawn.rank;
        }
        expectEveryCardOnce(game);
        EXPECT_EQ(game->getDiscardedCards().size(), 6u) << "the two not picked and four thrown";
        // The opener is shared by the cases, and each expects exactly one score.
        opener.scores.clear();
    }
}

TEST_F(HiLoGameTest, TheReportHasNoQuotesInItsMessage) {
    // With "higher" pressed each time, the picked 7 meets another 7, and equal ranks count as
    // right. The first record therefore holds player 7, guess H and score 250, the three values
    // looked for at the end.
    RandomSource::setScriptedSequence(drawsFor({{0, 7}, {3, 10}, {3, 11}, {1, 7}, {1, 3}, {1, 9}, {1, 2}, {1, 13}}));
    HiLoGame* game = open();
    ASSERT_NE(game, nullptr);
    pickCards(game)[0]->getPressItem()->activate();
    advanceSeconds(3.1);
    for (int turn = 0; turn < 5; ++turn) {
        game->getHigherButton()->activate();
        advanceSeconds(2.6);
    }
    advanceSeconds(3.6);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_TRUE(logged("AnalyticX::sendToAnalytic - [eventTag: HILO_RESULT]"));
    std::string report;
    // There is no break, so the last matching line is kept.
    for (const std::string& line : logLines())
        if (line.find("AnalyticX::reportQXEvent - parameters:") != std::string::npos &&
            line.find("player") != std::string::npos)
            report = line;
    ASSERT_FALSE(report.empty());
    // Cuts from the first opening bracket to the last closing one, so that quotes elsewhere in the
    // log line do not count.
    const size_t start = report.find('[');
    const size_t end = report.rfind(']');
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string message = report.substr(start, end - start + 1);
    EXPECT_EQ(message.find('"'), std::string::npos) << message;
    EXPECT_EQ(message.find('\\'), std::string::npos) << message;
    EXPECT_NE(message.find("guess:H"), std::string::npos) << message;
    EXPECT_NE(message.find("player:7"), std::string::npos) << message;
    EXPECT_NE(message.find("score:250"), std::string::npos) << message;
}

TEST_F(HiLoGameTest, TheCountUpClimbsByTheHundredthAndEndsOnTheTarget) {
    HiLoGame* game = open();
    ASSERT_NE(game, nullptr);
    qx::LabelBMFont* label = qx::LabelBMFont::create("", Tools::fontNameForName("LobbyFont"));
    ASSERT_NE(label, nullptr);
    game->addChild(label);
    // Counted beforehand, as the check at the end is on the difference.
    const size_t coins = effectsPlayed("hilogame_sound_coin_addition.mp3");
    game->startWinCoinCountToValue(250, 0, label, 0.75f);
    EXPECT_EQ(label->getString(), "0");
    std::vector<std::string> shown;
    // 120 frames of one tick each leave twenty spare after the hundred ticks, so the count has
    // surely finished.
    for (int frame = 0; frame < 120; ++frame) {
        advance(0.75f / 100.f);
        // Stores a text only when it changes, so the idle frames at the end do not repeat the
        // target.
        if (shown.empty() || shown.back() != label->getString()) shown.push_back(label->getString());
    }
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), "2");
    EXPECT_EQ(shown.back(), "250");
    // A hundredth of 250 is 2.5, but the label climbs by whole 2s: 99 ticks give 198, and the
    // hundredth would give 200 but already shows 250. The size check above keeps this index in
    // range.
    EXPECT_EQ(shown[shown.size() - 2], "198") << "the last tick's 200 and the target in one frame";
    EXPECT_EQ(effectsPlayed("hilogame_sound_coin_addition.mp3") - coins, 10u);
}

// A player's taps reach the cards and the buttons over the popup's own blocker.
TEST_F(HiLoGameTest, TapsOnACardAndTheButtonsPlayTheGame) {
    HiLoGame* game = open();
    ASSERT_NE(game, nullptr);
    // Picks a card beside the middle one, where the other tests press the first.
    DeckCard* picked = pickCards(game)[1];
    tap(centreOf(picked));
    EXPECT_EQ(game->getCurrentCard(), picked);
    advanceSeconds(3.1);
    ASSERT_NE(game->getLowerButton(), nullptr);
    for (int turn = 1; turn <= 5; ++turn) {
        // Odd turns tap lower and even turns higher. No draws are scripted, so the win is left
        // open and just its arrival is checked.
        tap(centreOf(turn % 2 ? game->getLowerButton() : game->getHigherButton()));
        EXPECT_FALSE(game->getLowerButton()->isEnabled()) << turn;
        advanceSeconds(2.6);
    }
    advanceSeconds(3.6);
    ASSERT_EQ(opener.scores.size(), 1u);
}

}  // namespace
