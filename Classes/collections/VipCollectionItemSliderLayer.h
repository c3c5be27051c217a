#pragma once
// The VIP collection hall's item drawer: a panel at the bottom of the hall that slides up to open and down to
// close, with the thirty items of the VIP collection on pages of five, scrolled sideways by two arrows. The
// player taps the drawer's tab (kToggleTag, or its invisible twin over it) to open or close it, the arrows
// (kLeftArrowTag, kRightArrowTag) to page, and drags a held item (a touch on its picture in the open drawer)
// out into the hall, where it stays where it is dropped; an item standing in the hall can be picked up and
// moved again, and one dropped back onto the drawer or onto a hall button returns to the drawer. A locked item
// (kUnlockTagBase + catalogue index is its invisible buy button) opens the hall's buy-with-gems popup.
//
// The drawer is made by the hall with the hall's item node (placed items), its raised node (the item being
// dragged) and its menu (nothing is dropped on its buttons). Items new to the drawer carry a ribbon; the page
// shown is marked seen, and the ribbon goes at the next build. The page shown when the drawer closes is the one
// it opens on; while closed its strip rests on page 1.
//
// Hit tests: items in the drawer are tested in the item strip's own coordinates and items standing in the hall in
// the hall item node's, so a touch finds the item under the finger whichever page the drawer shows and whether it
// is open or not. Rendering thread only.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "nodes/Layer.h"

namespace qx {
class LabelBMFont;
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class VipCollectionItemSliderLayer : public qx::Layer {
public:
    static constexpr int kToggleTag = 231361;
    static constexpr int kLeftArrowTag = 231362;
    static constexpr int kRightArrowTag = 231363;
    static constexpr int kToggleTwinTag = 231364;
    // The buy button of a locked item is tagged with its catalogue index; its menu with this base plus the index.
    static constexpr int kUnlockTagBase = 231400;
    static constexpr int kPlacedLookTag = 2016011316;
    static constexpr int kNewRibbonTag = 2016011310;
    static constexpr int kPlacedBadgeTag = 2016011311;
    static constexpr int kItemsPerPage = 5;
    static constexpr int kTouchPriority = -260;
    static constexpr int kToggleTouchPriority = -259;
    static constexpr const char* kRefreshCountEvent = "VIP_COLLECTION_REFRESH_ITEMS_COUNT";

    // Autoreleased; nullptr when it cannot be built.
    static VipCollectionItemSliderLayer* createWithItemNode(qx::Node* itemNode, qx::Node* raisedNode,
                                                            qx::Menu* hallMenu);
    bool initWithItemNode(qx::Node* itemNode, qx::Node* raisedNode, qx::Menu* hallMenu);
    bool init() override;
    // The pictures the drawer shows as it is built, its items' as they stand now.
    static std::vector<std::string> pictures();
    // The marks an item may come to wear while the drawer is open (new, locked, owned), whichever it wears now.
    static std::vector<std::string> markPictures();
    // The drawer's look of an item the player holds, which a locked item takes once bought.
    static std::string heldItemPicture(const std::string& tag);
    ~VipCollectionItemSliderLayer() override;

    // After a purchase: clear and build the items again, remembering the page shown.
    void refreshItems();
    void gotoLastVisitedPageBeforeRefresh();
    void setLayerState(bool enabled);
    void setBtnEnabled(bool enabled, bool closeWhenDisabling = true);
    bool isSliderOpen() const { return m_open; }
    void registerTouchDispatcher();
    void unregisterTouchDispatcher();

    void openSlider();
    void closeSlider();
    void raiseSlider(qx::Ref* sender = nullptr);
    void lowerSlider(qx::Ref* sender = nullptr);
    void onToggleActive(qx::Ref* sender = nullptr);
    void toggleActive(qx::Ref* sender = nullptr);
    void onGoToPage(int page);
    void onLeft(qx::Ref* sender = nullptr);
    void onRight(qx::Ref* sender = nullptr);
    void onLeft(bool withSound, bool fast);
    void onRight(bool withSound, bool fast);
    void toggleScrollArrowTextures();
    void refreshItemsNumberLabel();
    // The next drop in the hall goes to this callback (with the item) instead of being saved; once.
    void registerDropCallback(qx::Ref* target, qx::SEL_CallFuncO selector);
    void resetToFirstTime();
    void onGemUnlockNowClicked(qx::Ref* button);

    qx::Sprite* getMatchingMoveableItemForStaticItem(qx::Sprite* sprite) const;
    qx::Sprite* getMatchingStaticItemForMoveableItem(qx::Sprite* sprite) const;
    void moveSpriteByTranslation(qx::Sprite* sprite, const qx::Vec2& delta);
    void moveSprite(qx::Sprite* sprite, const qx::Vec2& point);
    void handleMoveSpriteByTranslation(qx::Sprite* sprite, const qx::Vec2& delta);
    void handleMoveSprite(qx::Sprite* sprite, const qx::Vec2& point);
    // A point in the drawer layer's coordinates, a sprite by where it stands on the screen.
    bool isPositionOnSlider(const qx::Vec2& point) const;
    bool isSpriteOnSlider(qx::Sprite* sprite) const;
    void setItemOwnedIndication(qx::Sprite* staticItem, bool placed);

    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchMoved(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;

    int getCurrentPage() const { return m_currentPage; }
    int getPageCount() const { return m_pageCount; }
    bool isAnimating() const { return m_animating; }
    qx::Sprite* getSelectedItem() const { return m_selectedItem; }
    qx::MenuItem* getToggleButton() const { return m_toggleButton; }
    qx::MenuItem* getLeftArrow() const { return m_leftArrow; }
    qx::MenuItem* getRightArrow() const { return m_rightArrow; }
    qx::LabelBMFont* getCountLabel() const { return m_countLabel; }
    qx::Node* getItemStrip() const { return m_itemStrip; }
    const std::vector<qx::Sprite*>& getStaticItems() const { return m_staticItems; }
    const std::vector<qx::Sprite*>& getMoveableItems() const { return m_moveableItems; }
    bool isDraggable(qx::Sprite* staticItem) const;
    // Where a moveable item of a catalogue index waits while it is in the drawer, in the hall item node.
    qx::Vec2 homePosition(int index) const;

protected:
    VipCollectionItemSliderLayer() = default;

private:
    void populateItems();
    void clearItems();
    void gotoFirstPageWithNewRibbon();
    void setUserSawNewRibbonForPage(int page);
    void goToPageFast(int page);
    void scrollStrip(bool withSound, bool fast);
    void moveItemBetween(qx::Sprite* item, qx::Node* from, qx::Node* to);
    void returnItemToDrawer(qx::Sprite* item);
    void toggleByArea(qx::Sprite* item);
    bool touchesHallMenu(qx::Sprite* item) const;
    void playEffect(const char* name) const;
    void postCount();

    qx::Sprite* m_background = nullptr;
    qx::Sprite* m_selectedItem = nullptr;
    qx::MenuItem* m_toggleButton = nullptr;
    qx::MenuItem* m_toggleTwin = nullptr;
    qx::MenuItem* m_leftArrow = nullptr;
    qx::MenuItem* m_rightArrow = nullptr;
    qx::LabelBMFont* m_countLabel = nullptr;
    qx::Sprite* m_triangle = nullptr;
    qx::Node* m_itemStrip = nullptr;
    qx::Node* m_hallItemNode = nullptr;
    qx::Node* m_raisedNode = nullptr;
    bool m_open = false;
    qx::Vec2 m_openPosition;
    qx::Vec2 m_closedPosition;
    qx::Vec2 m_stripTarget;
    bool m_animating = false;
    bool m_dragTogglesDrawer = true;
    qx::Menu* m_arrowsMenu = nullptr;
    qx::Menu* m_hallMenu = nullptr;
    qx::Ref* m_dropTarget = nullptr;
    qx::SEL_CallFuncO m_dropSelector = nullptr;
    int m_currentPage = 1;
    int m_slotCounter = 1;
    int m_pageCount = 1;
    int m_pageToReopen = 1;
    int m_lastVisitedPage = 0;
    int m_firstNewPage = 0;
    std::vector<qx::Sprite*> m_staticItems;
    std::vector<qx::Sprite*> m_moveableItems;
    std::vector<qx::Sprite*> m_draggableItems;
    std::vector<std::string> m_itemTags;
    std::vector<std::vector<std::string>> m_newTagsByPage;
    std::vector<qx::MenuItem*> m_unlockButtons;
};
