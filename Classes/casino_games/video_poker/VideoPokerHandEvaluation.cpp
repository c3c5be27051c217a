#include "casino_games/video_poker/VideoPokerHandEvaluation.h"

#include <cstdint>

namespace {

// The five values as one word of 4-bit counters, counter v (bits 4v to 4v + 3) the cards of value v; a
// counter never passes 4, so counts of 2, 3 and 4 are read off its bits without a loop.
constexpr uint64_t kLowBits = 0x1111111111111111ull;
constexpr uint64_t kPairBits = kLowBits << 1;
constexpr uint64_t kQuadBits = kLowBits << 2;
// Counters of the ace, jack, queen and king, the values whose pair pays.
constexpr uint64_t kHighValues =
    (uint64_t{0xF} << 4) | (uint64_t{0xF} << 44) | (uint64_t{0xF} << 48) | (uint64_t{0xF} << 52);
// Values ten to king and the ace, as a mask of bits 1 to 13.
constexpr unsigned kRoyalMask = (1u << 1) | (1u << 10) | (1u << 11) | (1u << 12) | (1u << 13);

bool isCard(const VP_CARD& card) {
    return static_cast<unsigned>(card.value - 1) < 13u && static_cast<unsigned>(card.shape) < 4u;
}

uint64_t valueCounters(const VP_CARD (&hand)[VideoPokerHandEvaluation::kHandSize]) {
    uint64_t counters = 0;
    for (const VP_CARD& card : hand) counters += uint64_t{1} << (4 * card.value);
    return counters;
}

// Bits 1 of the counters that hold exactly 2 (bit 1 set, bits 0 and 2 clear).
uint64_t pairedCounters(uint64_t counters) {
    return counters & kPairBits & ~(counters << 1) & ~((counters & kQuadBits) >> 1);
}

}  // namespace

POKER_WIN_RESULT VideoPokerHandEvaluation::rankHand(const VP_CARD (&hand)[kHandSize]) {
    unsigned values = 0;
    bool sameShape = true;
    for (const VP_CARD& card : hand) {
        if (!isCard(card)) return POKER_RESULT_NONE;
        values |= 1u << card.value;
        sameShape &= card.shape == hand[0].shape;
    }
    const int distinct = __builtin_popcount(values);
    if (distinct == 5) {
        // The ace also stands above the king (bit 14); five bits in a row make the straight.
        const unsigned run = values | ((values & 2u) << 13);
        const bool straight = (run & (run >> 1) & (run >> 2) & (run >> 3) & (run >> 4)) != 0;
        if (sameShape) {
            if (values == kRoyalMask) return POKER_RESULT_ROYALFLUSH;
            return straight ? POKER_RESULT_STRAIGHTFLUSH : POKER_RESULT_FLUSH;
        }
        return straight ? POKER_RESULT_STRAIGHT : POKER_RESULT_NONE;
    }
    const uint64_t counters = valueCounters(hand);
    switch (distinct) {
        case 4:
            return (pairedCounters(counters) & kHighValues) ? POKER_RESULT_JACKORHIGHER : POKER_RESULT_NONE;
        case 3:
            // Three of one value and one each of two others, or two pairs and a single card.
            return (counters & (counters >> 1) & kLowBits) ? POKER_RESULT_THREEOFAKIND : POKER_RESULT_TWOPAIR;
        default:
            // Two values: four and one, or three and two.
            return (counters & kQuadBits) ? POKER_RESULT_FOUROFAKIND : POKER_RESULT_FULLHOUSE;
    }
}

unsigned VideoPokerHandEvaluation::markedPlaces(const VP_CARD (&hand)[kHandSize], POKER_WIN_RESULT result) {
    constexpr unsigned kAll = (1u << kHandSize) - 1;
    switch (result) {
        case POKER_RESULT_NONE:
            return 0;
        case POKER_RESULT_JACKORHIGHER:
        case POKER_RESULT_TWOPAIR:
        case POKER_RESULT_THREEOFAKIND:
        case POKER_RESULT_FOUROFAKIND:
            break;
        default:
            return kAll;
    }
    for (const VP_CARD& card : hand) {
        if (!isCard(card)) return 0;
    }
    const uint64_t counters = valueCounters(hand);
    // Counters of 2 or more (bit 1 or bit 2 set), as their bit 0.
    uint64_t marked = ((counters >> 1) | (counters >> 2)) & kLowBits;
    if (result == POKER_RESULT_JACKORHIGHER) marked &= kHighValues;
    unsigned places = 0;
    for (int i = 0; i < kHandSize; ++i) {
        if ((marked >> (4 * hand[i].value)) & 1u) places |= 1u << i;
    }
    return places;
}
