/*
 * Looks up texts, rows and example hands in three constant tables, all keyed by the result. The
 * value of a result is also its payout multiplier, so getPayoutText prints the number itself once
 * rowOfResult has confirmed that it is a paying row. Lookups take a plain int and answer unknown
 * values with a fallback instead of failing.
 */
#include "casino_games/video_poker/VideoPokerPayTable.h"

namespace {

struct ResultText {
    POKER_WIN_RESULT result;
    const char* name;
};

const ResultText kNames[] = {
    {POKER_RESULT_NONE, "TAP DEAL TO PLAY AGAIN"},
    {POKER_RESULT_JACKORHIGHER, "JACKS OR BETTER"},
    {POKER_RESULT_TWOPAIR, "TWO PAIR"},
    {POKER_RESULT_THREEOFAKIND, "THREE OF A KIND"},
    {POKER_RESULT_STRAIGHT, "STRAIGHT"},
    {POKER_RESULT_FLUSH, "FLUSH"},
    {POKER_RESULT_FULLHOUSE, "FULL HOUSE"},
    {POKER_RESULT_FOUROFAKIND, "FOUR OF A KIND"},
    {POKER_RESULT_STRAIGHTFLUSH, "STRAIGHT FLUSH"},
    {POKER_RESULT_ROYALFLUSH, "ROYAL FLUSH"},
};

// Three to a line, so each column falls in value: 250, 50, 25, then 9, 6, 4, then 3, 2, 1. The
// index is the row number; rowOfResult(6) finds the flush at row 4, the middle of the second line.
const POKER_WIN_RESULT kRows[VideoPokerPayTable::kRowCount] = {
    POKER_RESULT_ROYALFLUSH,    POKER_RESULT_FULLHOUSE, POKER_RESULT_THREEOFAKIND,
    POKER_RESULT_STRAIGHTFLUSH, POKER_RESULT_FLUSH,     POKER_RESULT_TWOPAIR,
    POKER_RESULT_FOUROFAKIND,   POKER_RESULT_STRAIGHT,  POKER_RESULT_JACKORHIGHER,
};

constexpr VP_CARD heart(int value) {
    return {VP_CARD_SHAPE_HEARTS, VP_CARD_COLOR_RED, value};
}
constexpr VP_CARD diamond(int value) {
    return {VP_CARD_SHAPE_DIAMONDS, VP_CARD_COLOR_RED, value};
}
constexpr VP_CARD club(int value) {
    return {VP_CARD_SHAPE_CLUBS, VP_CARD_COLOR_BLACK, value};
}
constexpr VP_CARD spade(int value) {
    return {VP_CARD_SHAPE_SPADES, VP_CARD_COLOR_BLACK, value};
}

// Found by result and not by position, so the order matters only for the first entry, which
// exampleHand falls back to. The ace is 1 and the king 13, and the shown cards must come first:
// two pair lists its tens and twos, then the ace, with 4 shown.
struct ResultExample {
    POKER_WIN_RESULT result;
    VideoPokerPayTable::ExampleHand hand;
};

// Left to right as the panel lays them out.
const ResultExample kExamples[] = {
    {POKER_RESULT_ROYALFLUSH, {{heart(1), heart(13), heart(12), heart(11), heart(10)}, 5}},
    {POKER_RESULT_STRAIGHTFLUSH, {{club(8), club(7), club(6), club(5), club(4)}, 5}},
    {POKER_RESULT_FOUROFAKIND, {{heart(5), club(5), diamond(5), spade(5), club(3)}, 4}},
    {POKER_RESULT_FULLHOUSE, {{diamond(13), heart(13), spade(13), heart(5), club(5)}, 5}},
    {POKER_RESULT_FLUSH, {{club(13), club(11), club(9), club(7), club(3)}, 5}},
    {POKER_RESULT_STRAIGHT, {{club(12), heart(11), club(10), spade(9), diamond(8)}, 5}},
    {POKER_RESULT_THREEOFAKIND, {{club(12), diamond(12), heart(12), diamond(5), club(9)}, 3}},
    {POKER_RESULT_TWOPAIR, {{club(10), diamond(10), club(2), spade(2), heart(1)}, 4}},
    {POKER_RESULT_JACKORHIGHER, {{club(11), diamond(11), club(5), diamond(3), spade(2)}, 5}},
};

}  // namespace

std::string VideoPokerPayTable::GetWinResultName(int result) {
    for (const ResultText& entry : kNames) {
        if (entry.result == result) return entry.name;
    }
    return std::string();
}

// For example 25 is found at row 6 and gives "25X", while 7 is on no row and gives an empty text.
std::string VideoPokerPayTable::getPayoutText(int result) {
    if (rowOfResult(result) < 0) return std::string();
    return std::to_string(result) + "X";
}

POKER_WIN_RESULT VideoPokerPayTable::resultAtRow(int row) {
    if (row < 0 || row >= kRowCount) return POKER_RESULT_NONE;
    return kRows[row];
}

int VideoPokerPayTable::rowOfResult(int result) {
    for (int row = 0; row < kRowCount; ++row) {
        if (kRows[row] == result) return row;
    }
    return -1;
}

// The reference points into the constant table, so it stays valid and the caller must not free it.
const VideoPokerPayTable::ExampleHand& VideoPokerPayTable::exampleHand(int result) {
    for (const ResultExample& entry : kExamples) {
        if (entry.result == result) return entry.hand;
    }
    return kExamples[0].hand;
}
