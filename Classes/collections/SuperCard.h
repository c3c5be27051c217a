#pragma once
// One super card on screen: its front as a tappable image item (in a menu of its own at priority -259), its
// back as a sprite, the badges an album page puts on the front (copies held, new mark), the new-card sparkle
// and the state the pack opening keeps on it. Id, rarity and album come from the catalogue when the card is
// made (0, 0 and "" for a name the catalogue does not know).
//
// A card made without its pictures loads them the first time it is turned (setCardWithFaceUp); a picture
// that cannot be loaded is not asked for again. A tap on the front is for an album page (setAlbumLayer), which
// shows the card enlarged; a card of a pack being opened ignores taps. Pictures are the feature images of
// "super_cards": <card>_front, <card>_back, "QX_Cards_amount-notification", "QX_Cards_New-Indication" and
// "supercards_new_card_anim_0" to _18. Game thread only.

#include <string>
#include <vector>

#include "collections/SuperCardsTools.h"
#include "nodes/Node.h"

namespace qx {
class Animate;
class MenuItem;
class Menu;
class Sprite;
}  // namespace qx

class SuperCard : public qx::Node {
public:
    static constexpr const char* kFeature = "super_cards";
    static constexpr int kNewCardFrames = 19;
    static constexpr float kNewCardFramesSeconds = 0.8f;

    // The pictures of a card as an album page shows it: its front and back, and face up its badges (and the
    // sparkle's frames while it is not seen yet).
    static std::vector<std::string> pictures(const std::string& cardName, bool faceUp);
    static SuperCard* createWithCardName(const std::string& cardName);
    static SuperCard* createWithCardName(const std::string& cardName, bool loadSprites);
    bool initWithCardName(const std::string& cardName, bool loadSprites);

    virtual int getCardId() const { return _cardId; }
    virtual void setCardId(int id) { _cardId = id; }
    virtual SUPER_CARDS_CARD_TYPE getRarity() const { return _rarity; }
    virtual void setRarity(SUPER_CARDS_CARD_TYPE rarity) { _rarity = rarity; }
    virtual std::string getCardName() const { return _cardName; }
    virtual void setCardName(const std::string& name) { _cardName = name; }
    virtual std::string getAlbumName() const { return _albumName; }
    virtual void setAlbumName(const std::string& name) { _albumName = name; }
    virtual qx::MenuItem* getCardFace() const { return _cardFace; }
    // The card keeps a reference to its face and back.
    virtual void setCardFace(qx::MenuItem* face);
    virtual qx::Node* getCardBack() const { return _cardBack; }
    virtual void setCardBack(qx::Node* back);

    // Face (z 1, in its menu) and back (z 2) at the centre of the card, shown face down.
    void loadCardSprites();
    void setCardWithFaceUp(bool faceUp);
    bool isFaceUp() const;

    void onClick(qx::Ref* sender = nullptr);
    void onCloseDisplayLayer();

    bool getIsCardKickedFromScreen() const { return _kickedFromScreen; }
    void setIsCardKickedFromScreen(bool kicked) { _kickedFromScreen = kicked; }
    void setAlbumLayer(qx::Node* layer) { _albumLayer = layer; }
    qx::Node* getAlbumLayer() const { return _albumLayer; }

    int getNumberOfCopiesCollected() const;
    // Both add nothing to a card shown face down. The new mark marks the card seen at once.
    void showNumberOfCopiesIndication();
    bool wasCardSeen() const;
    void showNewIndication();
    // The sparkle of a new card; the index-th card of a page starts index / 10 s after the first.
    void showNewAnimation(int index);
    // The 19 sparkle frames over 0.8 s, not restoring the first; nothing when no frame could be loaded.
    qx::Animate* getNewCardFrameAnimation();
    // The card's place in world space; (0, 0) without a parent.
    qx::Vec2 getGlobalPosition() const;

    ~SuperCard() override;

protected:
    SuperCard() = default;

private:
    int _cardId = 0;
    SUPER_CARDS_CARD_TYPE _rarity = SUPER_CARDS_CARD_TYPE_COMMON;
    std::string _cardName;
    std::string _albumName;
    qx::MenuItem* _cardFace = nullptr;
    qx::Menu* _faceMenu = nullptr;
    qx::Node* _cardBack = nullptr;
    qx::Node* _albumLayer = nullptr;
    bool _kickedFromScreen = false;
    bool _spritesTried = false;
    qx::Sprite* _newCardSparkle = nullptr;
};
