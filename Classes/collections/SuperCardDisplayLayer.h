#pragma once
// A super card shown enlarged over the screen. The card's front (kCardTag) grows from the card's place in the
// album to the middle of the window over a darkened screen; then the close button (kCloseTag) shows. A tap on
// the card or on the close button shrinks the card back into its place, calls the close callback and removes
// the popup. Taps before the card has finished growing, or while it shrinks, do nothing. The card's front is
// the feature picture "<card name>_front" of "super_cards". Rendering thread only.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
}  // namespace qx

class SuperCard;

class SuperCardDisplayLayer : public ModalLayer {
public:
    static constexpr int kCardTag = 231820;
    static constexpr int kCloseTag = 231821;
    static constexpr float kCardScale = 0.7f;
    static constexpr float kEnlargedScale = 1.4f;
    static constexpr float kMoveSeconds = 0.4f;

    // Autoreleased; nullptr without a card or when its front picture cannot be loaded.
    static SuperCardDisplayLayer* createWithSuperCard(SuperCard* card);
    static SuperCardDisplayLayer* superCardDisplayLayerWithSuperCard(SuperCard* card);
    // The pictures it shows besides the card's front (which the album page shows already): its close button's.
    static std::vector<std::string> buttonPictures();
    bool initWithSuperCard(SuperCard* card);

    // Called after the card has shrunk back, just before the popup removes itself.
    void setSelectorOnClose(qx::Ref* target, qx::SEL_CallFunc selector);
    // The card's and the close button's press.
    void onClick(qx::Ref* sender = nullptr);
    void playEnlargeAnimation();

    qx::MenuItem* getEnlargedCard() const { return m_card; }
    qx::MenuItem* getCloseButton() const { return m_close; }
    bool isClosable() const { return m_closable; }

protected:
    SuperCardDisplayLayer() = default;

private:
    void onEnlarged();
    void onShrunk();

    qx::Size m_window;
    qx::Vec2 m_cardPlace;
    std::string m_cardPicture;
    qx::Node* m_cover = nullptr;
    qx::MenuItem* m_card = nullptr;
    qx::MenuItem* m_close = nullptr;
    bool m_closable = false;
    qx::Ref* m_target = nullptr;
    qx::SEL_CallFunc m_onClose = nullptr;
};
