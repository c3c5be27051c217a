#pragma once
// A playing card of the high-low bonus: a node with its face and its back ("card_cover") as two sprites,
// one of them shown, and an invisible press area over the face. The ace (rank 1) is the lowest card, the
// king (13) the highest. A turn-over takes 0.4 s: the side up narrows to nothing in 0.2 s, then the other
// widens from nothing in 0.2 s; a second turn-over while one runs is ignored.
//
// The pictures and the flip sound are the "hilogame" feature's; a face or back missing from the package is
// logged and drawn as an empty card of the usual size, so the game still plays.

#include <string>

#include "base/Selectors.h"
#include "nodes/Node.h"

namespace qx {
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

enum DECK_CARD_SUIT {
    DECK_CARD_SUIT_HEARTS = 0,
    DECK_CARD_SUIT_DIAMONDS = 1,
    DECK_CARD_SUIT_SPADES = 2,
    DECK_CARD_SUIT_CLUBS = 3
};
enum DECK_CARD_RANK {
    DECK_CARD_RANK_ACE = 1,
    DECK_CARD_RANK_JACK = 11,
    DECK_CARD_RANK_QUEEN = 12,
    DECK_CARD_RANK_KING = 13,
};
enum DECK_CARD_SIDE_VISIBLE { DECK_CARD_SIDE_FACE = 0, DECK_CARD_SIDE_BACK = 1 };

class DeckCard : public qx::Node {
public:
    static constexpr const char* kFeature = "hilogame";
    static constexpr int kPressMenuTag = 334234;
    static constexpr float kHalfFlipTime = 0.2f;

    static DeckCard* createWithSuit(DECK_CARD_SUIT suit, DECK_CARD_RANK rank, DECK_CARD_SIDE_VISIBLE side);
    bool initWithSuit(DECK_CARD_SUIT suit, DECK_CARD_RANK rank, DECK_CARD_SIDE_VISIBLE side);
    void initVisualCard();

    // The face picture "card_<rank>_<suit>"; nothing for a rank outside 1..13 or a suit outside 0..3.
    static qx::Sprite* createCardSpriteWithSuit(DECK_CARD_SUIT suit, DECK_CARD_RANK rank);
    static std::string getFaceNameForCardRank(int rank);
    static std::string getFaceNameForCardSuit(int suit);

    // A new press area over the face calling selector(item) on target (the old one goes).
    void setOnPressedTarget(qx::Ref* target, qx::SEL_MenuHandler selector);
    void setPressableState(bool pressable);
    void flipCard();
    // Fades the side shown now to the opacity (0..255) over the time.
    void fadeVisualCard(float duration, float opacity);
    void showVisibleSide();

    DECK_CARD_RANK getRank() const { return m_eRank; }
    DECK_CARD_SUIT getSuit() const { return m_eSuit; }
    DECK_CARD_SIDE_VISIBLE getSideShown() const { return m_eSideShown; }
    bool isFlipping() const { return m_bIsFlipping; }
    qx::Sprite* getFaceSprite() const { return m_pFaceSprite; }
    qx::Sprite* getCoverSprite() const { return m_pCoverSprite; }
    qx::MenuItem* getPressItem() const { return m_pPressItem; }

protected:
    DeckCard() = default;
    void onPressedNothing(qx::Ref*) {}

    DECK_CARD_SUIT m_eSuit = DECK_CARD_SUIT_HEARTS;
    DECK_CARD_RANK m_eRank = DECK_CARD_RANK_ACE;
    DECK_CARD_SIDE_VISIBLE m_eSideShown = DECK_CARD_SIDE_BACK;
    bool m_bIsFlipping = false;
    qx::Sprite* m_pFaceSprite = nullptr;
    qx::Sprite* m_pCoverSprite = nullptr;
    qx::MenuItem* m_pPressItem = nullptr;
};
