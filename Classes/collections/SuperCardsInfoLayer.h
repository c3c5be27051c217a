#pragma once
// The super cards' help: two pages of pictures of the "super_cards" package over a darkened screen. The
// player turns the page with the left and right arrows (kLeftTag, kRightTag; the pages wrap round) and
// closes it with the close button (kCloseTag): "SUPER_CARDS_INFO_LAYER_CLOSE_EVENT" is posted with the popup
// as object and the popup goes. Rendering thread only.

#include <vector>

#include "app/ModalLayer.h"

namespace qx {
class Sprite;
}  // namespace qx

class SuperCardsInfoLayer : public ModalLayer {
public:
    static constexpr int kLeftTag = 231343;
    static constexpr int kRightTag = 231344;
    static constexpr int kCloseTag = 231345;
    static constexpr int kPageCount = 2;
    static constexpr const char* kFeature = "super_cards";
    static constexpr const char* kCloseEvent = "SUPER_CARDS_INFO_LAYER_CLOSE_EVENT";

    // Autoreleased; nullptr when the popup cannot be built (no page picture or close button).
    static SuperCardsInfoLayer* create();
    bool init() override;

    void onLeft(qx::Ref* sender);
    void onRight(qx::Ref* sender);
    void onClose(qx::Ref* sender);
    // 1 or 2.
    int getPage() const { return m_page; }

protected:
    SuperCardsInfoLayer() = default;

private:
    void showPage(int page);

    int m_page = 1;
    std::vector<qx::Sprite*> m_pages;
    std::vector<qx::Sprite*> m_indicators;
};
