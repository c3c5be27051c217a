#pragma once
// The super cards' help: two pages of pictures of the "super_cards" package over a darkened screen. The
// player turns the page with the left and right arrows (kLeftTag, kRightTag; page 1 shows only the right
// arrow, page 2 only the left one) and closes it with the close button (kCloseTag):
// "SUPER_CARDS_INFO_LAYER_CLOSE_EVENT" is posted with the popup as object and the popup goes. Two indicators
// under the page, the current one marked. Rendering thread only.

#include <string>
#include <vector>

#include "renderer/PicturesAhead.h"
#include "tools/ModalLayer.h"

namespace qx {
class Menu;
class MenuItem;
class MenuItemSprite;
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

    // Autoreleased; nullptr when the popup cannot be built (no first page picture).
    static SuperCardsInfoLayer* create();
    // The pictures the help shows (both pages, its buttons and marks), for its opener to have decoded first.
    static std::vector<std::string> pictures();
    bool init() override;

    void onLeft(qx::Ref* sender);
    void onRight(qx::Ref* sender);
    void onClose(qx::Ref* sender);
    // Shows the current page's picture, its arrows and its indicator.
    void changePage();
    void swapArrowVisiblities();
    void highlightCurrentPageIndication();
    void loadIndicationsArray();

    // 1 or 2.
    int getPage() const { return m_page; }
    qx::Sprite* getPagePicture() const { return m_pagePicture; }
    qx::Sprite* getMarker() const { return m_marker; }
    const std::vector<qx::Sprite*>& getIndicators() const { return m_indicators; }

protected:
    SuperCardsInfoLayer() = default;

private:
    static std::vector<std::string> pagePictures();
    bool loadUI();
    // The page picture of the current page at the centre, z -1, in place of the one shown.
    bool showPagePicture();

    qx::Size m_window;
    qx::Vec2 m_centre;
    qx::Size m_pageSize;
    int m_page = 1;
    qx::Sprite* m_pagePicture = nullptr;
    qx::MenuItem* m_close = nullptr;
    qx::MenuItemSprite* m_left = nullptr;
    qx::MenuItemSprite* m_right = nullptr;
    qx::Menu* m_menu = nullptr;
    qx::Sprite* m_marker = nullptr;
    std::vector<qx::Sprite*> m_indicators;
    qx::PicturesAhead m_pagesHeld;
};
