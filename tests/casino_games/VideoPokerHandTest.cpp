// Video poker's ranking: the example hands of the pay table's rules with the cards each marks, every one of
// the 2,598,960 hands counted by result, the pay table's data (names, payouts, row order, example hands that
// rank as their row), and the table cards' marks of a judged hand (held after the deal, glowing or dimmed at
// the result, a losing hand greyed out).

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "casino_games/video_poker/VideoPokerCard.h"
#include "casino_games/video_poker/VideoPokerHandEvaluation.h"
#include "casino_games/video_poker/VideoPokerPayTable.h"
#include "menus/MenuItemSprite.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

using Hand = VP_CARD[VideoPokerHandEvaluation::kHandSize];

// "10C", "AH", "QD"...: value (A, 2 to 10, J, Q, K) then suit (H, D, C, S).
VP_CARD parse(const std::string& text) {
    // The suit is the last character and the value is all before it, so "10C" splits into "10" and
    // 'C' although its value has two digits.
    const std::string value = text.substr(0, text.size() - 1);
    const char suit = text.back();
    // Any letter other than H, D or C reads as spades.
    const int shape = suit == 'H' ? 0 : suit == 'D' ? 1 : suit == 'C' ? 2 : 3;
    int number = 0;
    if (value == "A")
        number = 1;
    else if (value == "J")
        number = 11;
    else if (value == "Q")
        number = 12;
    else if (value == "K")
        number = 13;
    else
        number = std::stoi(value);
    // The fields are shape, colour and value; the colour follows from the shape, 0 for hearts and
    // diamonds, 1 for clubs and spades. "QD" becomes {1, 0, 12}, and an ace is 1, never 14.
    return {shape, shape <= 1 ? 0 : 1, number};
}

// Keeps the order of the texts, since the marks checked against a hand are given by place.
void parseHand(const std::array<const char*, 5>& texts, Hand& hand) {
    for (size_t i = 0; i < texts.size(); ++i) hand[i] = parse(texts[i]);
}

TEST(VideoPokerHandTest, ExampleHandsAndTheirMarks) {
    struct Case {
        std::array<const char*, 5> cards;
        POKER_WIN_RESULT result;
        // Bit i stands for place i, the lowest bit for the first card. In 2D AS 9S AH 7C the aces
        // lie at places 1 and 3, which gives 0b01010.
        unsigned marked;
    };
    // The near misses matter as much as the wins: a pair of tens pays nothing while a pair of aces
    // does, and an ace ends a run at either side (10 to A, A to 5) but never sits inside one (Q K
    // A 2 3). The king-high run in diamonds is a straight flush, not a royal one.
    const std::vector<Case> cases = {
        {{"6S", "9D", "8C", "10H", "10C"}, POKER_RESULT_NONE, 0},
        {{"JC", "2D", "4S", "QS", "7C"}, POKER_RESULT_NONE, 0},
        {{"JD", "JS", "2S", "QH", "7C"}, POKER_RESULT_JACKORHIGHER, 0b00011},
        {{"2D", "AS", "9S", "AH", "7C"}, POKER_RESULT_JACKORHIGHER, 0b01010},
        {{"JC", "JH", "QC", "QH", "7C"}, POKER_RESULT_TWOPAIR, 0b01111},
        {{"3C", "9H", "3D", "9S", "KC"}, POKER_RESULT_TWOPAIR, 0b01111},
        {{"AC", "AH", "AS", "10H", "7S"}, POKER_RESULT_THREEOFAKIND, 0b00111},
        {{"4C", "9H", "4S", "4D", "7S"}, POKER_RESULT_THREEOFAKIND, 0b01101},
        {{"KC", "KD", "KS", "KH", "7S"}, POKER_RESULT_FOUROFAKIND, 0b01111},
        {{"3C", "3D", "5C", "5D", "5S"}, POKER_RESULT_FULLHOUSE, 0b11111},
        {{"3C", "4D", "5S", "6D", "7C"}, POKER_RESULT_STRAIGHT, 0b11111},
        {{"3C", "4D", "9C", "6D", "7C"}, POKER_RESULT_NONE, 0},
        {{"KH", "10H", "QH", "JD", "AD"}, POKER_RESULT_STRAIGHT, 0b11111},
        {{"AD", "2H", "3H", "4H", "5D"}, POKER_RESULT_STRAIGHT, 0b11111},
        {{"QH", "KC", "AD", "2S", "3H"}, POKER_RESULT_NONE, 0},
        {{"JH", "QC", "KD", "AS", "2H"}, POKER_RESULT_NONE, 0},
        {{"AC", "3C", "5C", "7C", "9C"}, POKER_RESULT_FLUSH, 0b11111},
        {{"6C", "7C", "8C", "9C", "10C"}, POKER_RESULT_STRAIGHTFLUSH, 0b11111},
        {{"AC", "10C", "JC", "QC", "KC"}, POKER_RESULT_ROYALFLUSH, 0b11111},
        {{"AS", "2S", "3S", "4S", "5S"}, POKER_RESULT_STRAIGHTFLUSH, 0b11111},
        {{"9D", "KD", "QD", "JD", "10D"}, POKER_RESULT_STRAIGHTFLUSH, 0b11111},
    };
    for (const Case& c : cases) {
        Hand hand;
        parseHand(c.cards, hand);
        const std::string name =
            std::string(c.cards[0]) + " " + c.cards[1] + " " + c.cards[2] + " " + c.cards[3] + " " + c.cards[4];
        EXPECT_EQ(VideoPokerHandEvaluation::rankHand(hand), c.result) << name;
        // The marks are asked for the expected result, not the one just ranked, so a wrong rank
        // does not also fail this check.
        EXPECT_EQ(VideoPokerHandEvaluation::markedPlaces(hand, c.result), c.marked) << name;
    }
    // A card outside the 52 makes no hand.
    Hand broken;
    parseHand({"AC", "10C", "JC", "QC", "KC"}, broken);
    // This replaces the jack of a royal flush. Since an ace is 1, 14 is no card at all.
    broken[2].value = 14;
    EXPECT_EQ(VideoPokerHandEvaluation::rankHand(broken), POKER_RESULT_NONE);
    // The jack's value is back, so now only the shape is out of range.
    broken[2] = {5, 1, 11};
    EXPECT_EQ(VideoPokerHandEvaluation::rankHand(broken), POKER_RESULT_NONE);
    // Even when told of a winning result, a hand with such a card gets no marks.
    EXPECT_EQ(VideoPokerHandEvaluation::markedPlaces(broken, POKER_RESULT_TWOPAIR), 0u);
}

TEST(VideoPokerHandTest, EveryHandOfTheDeckCountedByResult) {
    VP_CARD deck[52];
    // Thirteen cards for each shape, 26 for each colour: i = 38 gives shape 2, colour 1 and value
    // 13, the king of clubs.
    for (int i = 0; i < 52; ++i) deck[i] = {i / 13, i / 26, i % 13 + 1};
    std::map<int, int> counts;
    Hand hand;
    // Each index starts one past the index before it, so every set of five cards comes up once and
    // in one order only: 52 over 5 is 2,598,960 hands. That the order of the cards does not matter
    // is left to the shuffled example hands above.
    for (int a = 0; a < 52; ++a) {
        hand[0] = deck[a];
        for (int b = a + 1; b < 52; ++b) {
            hand[1] = deck[b];
            for (int c = b + 1; c < 52; ++c) {
                hand[2] = deck[c];
                for (int d = c + 1; d < 52; ++d) {
                    hand[3] = deck[d];
                    for (int e = d + 1; e < 52; ++e) {
                        hand[4] = deck[e];
                        // A result not seen before starts at zero, so the map holds just the
                        // results that came up.
                        ++counts[VideoPokerHandEvaluation::rankHand(hand)];
                    }
                }
            }
        }
    }
    // The counts follow from combinatorics. One pair value gives 84,480 hands, and four of them
    // (J, Q, K, A) pay: 337,920. Ten runs with 4^5 - 4 suit choices each give 10,200 straights. No
    // win takes what is left, 2,062,860, low pairs included.
    const std::map<int, int> expected = {
        {POKER_RESULT_NONE, 2598960 - 337920 - 123552 - 54912 - 10200 - 5108 - 3744 - 624 - 36 - 4},
        {POKER_RESULT_JACKORHIGHER, 337920},
        {POKER_RESULT_TWOPAIR, 123552},
        {POKER_RESULT_THREEOFAKIND, 54912},
        {POKER_RESULT_STRAIGHT, 10200},
        {POKER_RESULT_FLUSH, 5108},
        {POKER_RESULT_FULLHOUSE, 3744},
        {POKER_RESULT_FOUROFAKIND, 624},
        {POKER_RESULT_STRAIGHTFLUSH, 36},
        {POKER_RESULT_ROYALFLUSH, 4},
    };
    // Comparing whole maps also catches a result value that is not listed, as it would be an extra
    // key.
    EXPECT_EQ(counts, expected);
}

TEST(VideoPokerHandTest, PayTableData) {
    // A result's number is also its payout, so gaps such as 5 are no result and get an empty name,
    // while 0 has a text of its own.
    const std::vector<std::pair<int, const char*>> names = {
        {0, "TAP DEAL TO PLAY AGAIN"},
        {1, "JACKS OR BETTER"},
        {2, "TWO PAIR"},
        {3, "THREE OF A KIND"},
        {4, "STRAIGHT"},
        {6, "FLUSH"},
        {9, "FULL HOUSE"},
        {25, "FOUR OF A KIND"},
        {50, "STRAIGHT FLUSH"},
        {250, "ROYAL FLUSH"},
        {5, ""},
        {-1, ""},
    };
    for (const auto& [result, name] : names) EXPECT_EQ(VideoPokerPayTable::GetWinResultName(result), name) << result;
    EXPECT_EQ(VideoPokerPayTable::getPayoutText(250), "250X");
    EXPECT_EQ(VideoPokerPayTable::getPayoutText(1), "1X");
    EXPECT_EQ(VideoPokerPayTable::getPayoutText(0), "");
    EXPECT_EQ(VideoPokerPayTable::getPayoutText(5), "");

    // The order is not by payout from row to row. Taking every third entry gives the falling
    // sequence: 250, 50, 25, then 9, 6, 4, then 3, 2, 1.
    const std::vector<int> rows = {250, 9, 3, 50, 6, 2, 25, 4, 1};
    // Three for three of a kind (row 2), four for two pair and four of a kind (rows 5 and 6), five
    // for the others, the single pair of row 8 included.
    const std::vector<int> shown = {5, 5, 3, 5, 5, 4, 4, 5, 5};
    // An assertion that stops the test, because the loop indexes both nine-entry lists by row and
    // would read past their ends with a larger count.
    ASSERT_EQ(VideoPokerPayTable::kRowCount, 9);
    for (int row = 0; row < VideoPokerPayTable::kRowCount; ++row) {
        const POKER_WIN_RESULT result = VideoPokerPayTable::resultAtRow(row);
        EXPECT_EQ(result, rows[row]) << row;
        // The two lookups must be inverses of each other.
        EXPECT_EQ(VideoPokerPayTable::rowOfResult(result), row);
        // Each row's example hand is a hand of that result, its first cards the ones that make it.
        const VideoPokerPayTable::ExampleHand& example = VideoPokerPayTable::exampleHand(result);
        EXPECT_EQ(VideoPokerHandEvaluation::rankHand(example.cards), result) << row;
        EXPECT_EQ(example.shown, shown[row]) << row;
    }
    // Row 9 is one past the last.
    EXPECT_EQ(VideoPokerPayTable::resultAtRow(9), POKER_RESULT_NONE);
    EXPECT_EQ(VideoPokerPayTable::rowOfResult(0), -1);
    // Any other value shows the royal flush.
    EXPECT_EQ(&VideoPokerPayTable::exampleHand(0), &VideoPokerPayTable::exampleHand(250));
    // Addresses are compared, so the same stored hand must come back, not just an equal one.
    EXPECT_EQ(&VideoPokerPayTable::exampleHand(7), &VideoPokerPayTable::exampleHand(250));
    // The fifth card of the two pair lies outside the four counted as shown.
    EXPECT_EQ(VideoPokerPayTable::exampleHand(2).cards[4], parse("AH"));

    EXPECT_EQ(VideoPokerCard::getCardValString(1), "A");
    EXPECT_EQ(VideoPokerCard::getCardValString(10), "10");
    EXPECT_EQ(VideoPokerCard::getCardValString(13), "K");
    EXPECT_EQ(VideoPokerCard::getCardShapeString(0), "\u2665");
    EXPECT_EQ(VideoPokerCard::getCardShapeString(3), "\u2660");
    // Shape 4 is the first one past spades.
    EXPECT_EQ(VideoPokerCard::getCardShapeString(4), "NO SHAPE");
}

// The table's side of the marks: which items were marked, and whether the losing hand was greyed out.
class MarkTarget : public qx::Ref {
public:
    // Items are kept in the order of the calls, which the tests rely on when they compare by
    // index.
    void mark(qx::Ref* item) { marked.push_back(item); }
    // A count rather than a flag, so that greying out twice would show.
    void grayOut() { ++grayOuts; }
    std::vector<qx::Ref*> marked;
    int grayOuts = 0;
};

// tableHand builds the cards, judge runs them through findPokerMatches into a MarkTarget, and
// givePictures is for tests that look at what is drawn on a card.
class VideoPokerTableCardTest : public qxtest::GameTest {
protected:
    // The machine's pictures a card asks for, as its downloaded package holds them.
    void givePictures(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            // The path comes from the game's own lookup for the card's stage, so the file lies
            // where that lookup points.
            const std::filesystem::path path = Tools::imageNameByStageWithStage(name, VideoPokerCard::kStage);
            // Opening a file for writing does not create its folders; without them the write would
            // fail without a word.
            std::filesystem::create_directories(path.parent_path());
            // The temporary stream closes at the end of the statement, so the picture is complete
            // on disk before the next one.
            std::ofstream(path, std::ios::binary) << pngBytes(120, 160);
        }
    }
    std::array<VideoPokerCard*, 5> tableHand(const std::array<const char*, 5>& texts) {
        std::array<VideoPokerCard*, 5> hand{};
        for (size_t i = 0; i < texts.size(); ++i) {
            hand[i] = VideoPokerCard::createWithCard(parse(texts[i]), nullptr, nullptr);
            // The tag is the card's place in the hand, 0 to 4.
            hand[i]->getMenuItem()->setTag(static_cast<int>(i));
        }
        return hand;
    }
    // The tests read the target as soon as this returns, so both callbacks have to run within the
    // call.
    POKER_WIN_RESULT judge(const std::array<VideoPokerCard*, 5>& hand, bool final, MarkTarget& target) {
        return VideoPokerCard::findPokerMatches(hand, final, &target, menu_selector(MarkTarget::mark),
                                                callfunc_selector(MarkTarget::grayOut));
    }
};

TEST_F(VideoPokerTableCardTest, MarksOfAJudgedHand) {
    // Right after the deal: only the two jacks go to the mark; nothing is dimmed.
    auto jacks = tableHand({"JD", "JS", "2S", "QH", "7C"});
    MarkTarget dealt;
    EXPECT_EQ(judge(jacks, false, dealt), POKER_RESULT_JACKORHIGHER);
    // Stops here on another count, since the next lines index both entries.
    ASSERT_EQ(dealt.marked.size(), 2u);
    EXPECT_EQ(dealt.marked[0], jacks[0]->getMenuItem());
    EXPECT_EQ(dealt.marked[1], jacks[1]->getMenuItem());
    for (VideoPokerCard* c : jacks) EXPECT_EQ(c->getMenuItem()->getOpacity(), 255);

    // At the result: the same two marked, the other three dimmed.
    MarkTarget result;
    // The same cards are judged again, but into a fresh target, so its count covers this call
    // alone.
    EXPECT_EQ(judge(jacks, true, result), POKER_RESULT_JACKORHIGHER);
    EXPECT_EQ(result.marked.size(), 2u);
    // Places 2, 3 and 4 are outside the pair; the first and the last of them are checked.
    EXPECT_EQ(jacks[2]->getMenuItem()->getOpacity(), VideoPokerCard::kDimmedOpacity);
    EXPECT_EQ(jacks[4]->getMenuItem()->getOpacity(), VideoPokerCard::kDimmedOpacity);

    // A full house marks all five.
    MarkTarget house;
    EXPECT_EQ(judge(tableHand({"3C", "3D", "5C", "5D", "5S"}), true, house), POKER_RESULT_FULLHOUSE);
    EXPECT_EQ(house.marked.size(), 5u);

    // No win: greyed out at the result, untouched after the deal.
    auto nothing = tableHand({"6S", "9D", "8C", "10H", "10C"});
    MarkTarget lostDealt;
    EXPECT_EQ(judge(nothing, false, lostDealt), POKER_RESULT_NONE);
    EXPECT_EQ(lostDealt.grayOuts, 0);
    EXPECT_TRUE(lostDealt.marked.empty());
    MarkTarget lost;
    EXPECT_EQ(judge(nothing, true, lost), POKER_RESULT_NONE);
    EXPECT_EQ(lost.grayOuts, 1);
    EXPECT_TRUE(lost.marked.empty());

    // A hand with a place missing pays nothing and marks nothing.
    auto missing = jacks;
    // The array was copied, so jacks keeps its card. The two jacks are still at places 0 and 1,
    // yet the pair must not pay.
    missing[3] = nullptr;
    MarkTarget gap;
    EXPECT_EQ(judge(missing, true, gap), POKER_RESULT_NONE);
    EXPECT_TRUE(gap.marked.empty());
    // Unlike a losing hand at the result, an incomplete one is not greyed out.
    EXPECT_EQ(gap.grayOuts, 0);
    EXPECT_TRUE(logged("VideoPokerCard::findPokerMatches - no card at place 3, no win"));
}

TEST_F(VideoPokerTableCardTest, HoldMarkAndGlow) {
    // Written before the card is created, so that the face of the queen (value 12) and the
    // pictures for the mark and the glow can be found.
    givePictures({"12_hearts", "card_held", "card_select"});
    VideoPokerCard* card = VideoPokerCard::createWithCard(parse("QH"), nullptr, nullptr);
    qx::MenuItemSprite* item = card->getMenuItem();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(card->getIsHeld());
    card->toggleHeld();
    EXPECT_TRUE(card->getIsHeld());
    // Stops on null because the mark's position is read next.
    ASSERT_NE(item->getChildByTag(VideoPokerCard::kHeldMarkTag), nullptr);
    const qx::Node* mark = item->getChildByTag(VideoPokerCard::kHeldMarkTag);
    EXPECT_FLOAT_EQ(mark->getPosition().x, item->getContentSize().width * 0.5f);
    card->toggleHeld();
    EXPECT_FALSE(card->getIsHeld());
    // Letting go removes the mark from the item instead of hiding it.
    EXPECT_EQ(item->getChildByTag(VideoPokerCard::kHeldMarkTag), nullptr);

    // Starts from a partly transparent card, so the check for 255 proves that the glow restores
    // full opacity.
    item->setOpacity(150);
    // Counted just before the glow, so only the one child it adds makes the difference.
    const size_t before = item->getChildrenCount();
    card->glow();
    EXPECT_EQ(item->getOpacity(), 255);
    EXPECT_EQ(item->getChildrenCount(), before + 1);

    // A card of no shape has no picture: an item without images, logged.
    VideoPokerCard* odd = VideoPokerCard::createWithCard(VP_CARD{7, 1, 3}, nullptr, nullptr);
    ASSERT_NE(odd, nullptr);
    // The item exists even without a picture, so code that reaches through getMenuItem still has
    // something to work on.
    EXPECT_NE(odd->getMenuItem(), nullptr);
    EXPECT_TRUE(logged("VideoPokerCard::createWithCard - no picture for the card 3 of shape 7"));
}

}  // namespace
