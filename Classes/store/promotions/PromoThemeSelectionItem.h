#pragma once
// A carousel of promos for a screen's menu: machine banners (with their badges and lock marks) as pages that
// slide sideways one at a time inside a clipping strip, under a frame, with a row of page dots and a white
// dot over the current page. It moves to the next page by itself every 4 s; a swipe moves at once and pauses
// the automatic movement for 4 s; while locked neither moves it.
//
// How a player uses it: the screen that embeds it forwards its swipes to swipeItemsLeft / swipeItemsRight;
// a tap on the item (an ordinary menu item of tag kItemTag, 8651, whose target and selector the screen
// gives) calls the screen, which asks getCurrentThemeDisplayed() for the machine shown. Without pages the
// item shows only its frame: there is no current page and moves do nothing.

#include <string>

#include "base/Selectors.h"
#include "menus/MenuItemImage.h"
#include "store/promotions/PromoItem.h"

namespace qx {
class Array;
class Sprite;
}  // namespace qx

class PromoSelectionScrollLayer;

class PromoThemeSelectionItem : public qx::MenuItemImage {
public:
    static constexpr int kItemTag = 8651;
    static constexpr float kMoveInterval = 4.f;
    static constexpr float kMoveDuration = 0.5f;
    static constexpr float kEaseRate = 2.f;

    static PromoThemeSelectionItem* create(const std::string& normalImage, const std::string& selectedImage,
                                           const std::string& disabledImage, qx::Ref* target,
                                           qx::SEL_MenuHandler selector);
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, qx::Ref* target, qx::SEL_MenuHandler selector);
    ~PromoThemeSelectionItem() override;

    // A page of the machine's lobby banner, with its badges and lock mark (the VIP mark for a VIP machine).
    void addThemePromo(const std::string& themeTag);
    // A page of that picture; nothing when the picture does not load.
    void addPromoItem(const std::string& image, PromoAction action, const std::string& text);

    void swipeItemsLeft();
    void swipeItemsRight();
    void moveItemsLeft(float dt = 0.f);
    void moveItemsRight(float dt = 0.f);
    void scheduleAutomaticMovement(float dt = 0.f);
    void lockMovement();
    void unlockMovement();

    void setLockState(const std::string& themeTag, bool visible);
    void setScrollIndicatorsVisible(bool visible);

    bool isCurrentThemeDisplayed(const std::string& themeTag) const;
    // "" without pages.
    std::string getCurrentThemeDisplayed() const;
    // Nothing without pages.
    PromoItem* getCurrentPromoItem() const;

    // ---- state, for the screen and tests --------------------------------------------------------
    int getCurrentIndex() const { return _currentIndex; }
    bool isMovementLocked() const { return _movementLocked; }
    qx::Array* getPages() const { return _pages; }
    qx::Array* getDots() const { return _dots; }
    qx::Sprite* getCurrentIndicator() const { return _currentIndicator; }
    PromoSelectionScrollLayer* getStrip() const { return _strip; }

protected:
    PromoThemeSelectionItem() = default;

private:
    int pageCount() const;
    PromoItem* pageAt(int index) const;
    float pageWidth() const;
    void slidePages(float dx);
    void updateAfterMove(qx::Node* page);
    void layOutIndicators();
    void placeCurrentIndicator();

    int _currentIndex = 0;
    bool _movementLocked = false;
    PromoSelectionScrollLayer* _strip = nullptr;
    qx::Sprite* _currentIndicator = nullptr;
    qx::Array* _pages = nullptr;
    qx::Array* _dots = nullptr;
};
