#pragma once
// Video poker's card source: the 52 cards as two colour halves of 26, the cards drawn since the last reset
// (none is drawn twice in between), and the server's odds of a losing hand and a lost double, with the two
// questions the table asks once a hand and once a double. The deck draws nothing on screen: the table turns
// its values into VideoPokerCard.
//
// Odds: "getvideopokerodds.php" is asked when the deck is made and then at every eighth reset of the drawn
// list after the first eight (the ninth, the seventeenth...). A reply of another status than 200 puts both odds
// back to 8 and 4; a body that is not a JSON object removes the loading overlay and keeps them; each key
// ("loseHandProbability", "loseDoubleProbability") that is an integer (or a text of one) replaces its value,
// anything else under it is logged and changes nothing. Odds outside 0 to 98 are used as they are: 99 or more,
// or a negative value (compared unsigned), means never a win.
//
// Every draw goes through RandomSource. Game thread only; a request holds a reference to the deck until its
// reply is delivered.

#include <cstdint>

#include "base/Ref.h"

namespace qx {
class String;
}

// A card value, copied by value; two values are the same card when all three fields are equal.
enum VP_CARD_SHAPE {
    VP_CARD_SHAPE_HEARTS = 0,
    VP_CARD_SHAPE_DIAMONDS = 1,
    VP_CARD_SHAPE_CLUBS = 2,
    VP_CARD_SHAPE_SPADES = 3
};
enum VP_CARD_COLOR { VP_CARD_COLOR_RED = 0, VP_CARD_COLOR_BLACK = 1 };
struct VP_CARD {
    int shape = VP_CARD_SHAPE_HEARTS;
    // Always agrees with the shape.
    int color = VP_CARD_COLOR_RED;
    // 1 ace, 2 to 10, 11 jack, 12 queen, 13 king.
    int value = 1;

    bool operator==(const VP_CARD& other) const {
        return shape == other.shape && color == other.color && value == other.value;
    }
    bool operator!=(const VP_CARD& other) const { return !(*this == other); }
};

class VideoPokerDeck : public qx::Ref {
public:
    static constexpr int kHalfSize = 26;
    static constexpr int kSlotCount = 52;
    // The drawn list is reset by itself once this many cards are recorded.
    static constexpr int kAutoResetCount = 51;
    // Resets between two odds requests.
    static constexpr int kResetsPerPoll = 8;
    static constexpr int kDefaultLoseHandProbability = 8;
    static constexpr int kDefaultLoseDoubleProbability = 4;
    static constexpr const char* kOddsEndpoint = "getvideopokerodds.php";
    static constexpr const char* kReplyTag = "VIDEO_POKER_DATA";

    // The set-up of init(), then the odds request.
    static VideoPokerDeck* create();
    // Both halves filled, the drawn list empty, the reset counter 0, the default odds.
    virtual bool init();
    void initCardArrays();
    void loadDefaults();

    virtual void pollServer();
    void pollServerResponse(qx::Ref* reply);

    // "1_hearts" ... "13_spades": the base name of the card's picture (a stage picture of "video_poker");
    // nullptr for a shape outside 0 to 3. Autoreleased.
    static qx::String* GetCardName(const VP_CARD& card);
    // Entry 0 to 25 of the red half (diamonds then hearts, ace to king) or the black half (clubs then
    // spades); an index outside the half is logged and answers its nearest entry.
    VP_CARD GetCardAtIndex(int index, bool red) const;
    // A card not recorded since the last reset, now recorded; the 51st recorded card resets the list.
    VP_CARD GenerateRandomCard();
    // The drawn list emptied; drives the odds requests.
    void resetDrawnCards();
    bool getCanUserWinHand();
    bool getCanUserWinDouble();
    // Frees the slot of this very card (the list's length stays): a held card of the same value stays
    // recorded, so the draw cannot deal it a second time.
    void removeDrawnCard(const VP_CARD& card);
    // The forced-loss test of the card just drawn (the last recorded slot): an earlier slot of its value,
    // or four earlier slots of its shape. When true the card is taken back (the list is one shorter).
    bool isSimilarCardExistsInDeck(const VP_CARD& card);
    // Whether a slot before the last recorded one holds this very card.
    bool cardExistsInDeck(const VP_CARD& card) const;

    int getLoseHandProbability() const { return loseHandProbability; }
    int getLoseDoubleProbability() const { return loseDoubleProbability; }
    int getDrawnCount() const { return drawnCount; }
    int getResetsSincePoll() const { return resetsSincePoll; }
    const VP_CARD& getDrawnCardAt(int slot) const;

protected:
    VideoPokerDeck() = default;

    int loseHandProbability = kDefaultLoseHandProbability;
    int loseDoubleProbability = kDefaultLoseDoubleProbability;
    VP_CARD redCards[kHalfSize];
    VP_CARD blackCards[kHalfSize];
    VP_CARD drawnCards[kSlotCount];
    int drawnCount = 0;
    int resetsSincePoll = 0;

private:
    void freeAllSlots();
};
