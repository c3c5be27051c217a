#pragma once
// Video poker's card source: the 52 cards, the cards drawn since the last reset and the server's odds of a
// losing hand and a lost double. Least form: the odds at their defaults.

#include "base/Ref.h"

// A card value, copied by value.
enum VP_CARD_SHAPE {
    VP_CARD_SHAPE_HEARTS = 0,
    VP_CARD_SHAPE_DIAMONDS = 1,
    VP_CARD_SHAPE_CLUBS = 2,
    VP_CARD_SHAPE_SPADES = 3
};
enum VP_CARD_COLOR { VP_CARD_COLOR_RED = 0, VP_CARD_COLOR_BLACK = 1 };
struct VP_CARD {
    int shape = VP_CARD_SHAPE_HEARTS;
    int color = VP_CARD_COLOR_RED;
    // 1 ace, 2 to 10, 11 jack, 12 queen, 13 king.
    int value = 1;
};

class VideoPokerDeck : public qx::Ref {
public:
    static VideoPokerDeck* create();
    virtual bool init();
    void loadDefaults();
    int getLoseHandProbability() const { return loseHandProbability; }
    int getLoseDoubleProbability() const { return loseDoubleProbability; }

protected:
    VideoPokerDeck() = default;

    int loseHandProbability = 8;
    int loseDoubleProbability = 4;
};
