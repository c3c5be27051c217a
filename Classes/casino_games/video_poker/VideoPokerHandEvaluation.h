#pragma once
// The ranking of a video-poker hand, jacks or better: a pure function of five card values, and the places of
// the cards that make the hand (those the table marks: held right after the deal, glowing at the result).
// Standard jacks-or-better ranks: a pair pays only from jacks up, the ace plays high (ten to ace) and low
// (ace to five), a run never wraps past the king, a flush needs all five of one suit.
//
// A hand holding a card outside the 52 (value not 1 to 13, shape not 0 to 3) ranks as no win.

#include "casino_games/video_poker/VideoPokerDeck.h"

// The ranked hand; its value is its pay multiplier (the win is the value times the bet in coins).
enum POKER_WIN_RESULT {
    POKER_RESULT_NONE = 0,
    POKER_RESULT_JACKORHIGHER = 1,
    POKER_RESULT_TWOPAIR = 2,
    POKER_RESULT_THREEOFAKIND = 3,
    POKER_RESULT_STRAIGHT = 4,
    POKER_RESULT_FLUSH = 6,
    POKER_RESULT_FULLHOUSE = 9,
    POKER_RESULT_FOUROFAKIND = 25,
    POKER_RESULT_STRAIGHTFLUSH = 50,
    POKER_RESULT_ROYALFLUSH = 250
};

class VideoPokerHandEvaluation {
public:
    static constexpr int kHandSize = 5;

    VideoPokerHandEvaluation() = delete;

    static POKER_WIN_RESULT rankHand(const VP_CARD (&hand)[kHandSize]);
    // Bit i set: the card of place i makes the result. Two pair, three and four of a kind: every card whose
    // value comes twice or more; jacks or better: the paired ace, jack, queen or king; straight, flush, full
    // house and the straight flushes: all five; no win: none.
    static unsigned markedPlaces(const VP_CARD (&hand)[kHandSize], POKER_WIN_RESULT result);
};
