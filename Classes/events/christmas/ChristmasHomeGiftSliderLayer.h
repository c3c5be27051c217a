#pragma once
// The bar of tree ornaments along the bottom edge of the Christmas home. Lowered, only its top quarter shows,
// with the toggle button; raised, it shows a page of ornament icons between a left and a right arrow. The
// player drags an owned ornament from the bar onto the tree, moves hung ornaments about, and drags one back
// onto the bar (or onto one of the home's buttons) to take it off. Where each ornament hangs is saved through
// ChristmasTools, so the tree looks the same at the next visit.
//
// The bar lists the forty ornaments of "christmasHomeOrnamentCollection": the owned ones first, in
// collection order, then the others as black silhouettes that cannot be picked. In the first-time mode of the
// home's tour it lists only the first ornament, never rises or lowers by itself, and hands the first drop on
// the tree to the drop call-back instead of saving it.
//
// The home lends it the ornament node (hung ornaments, z 15), the raised ornament node (the ornament being
// dragged, z 18) and its menu (dropping an ornament on one of its buttons takes it off the tree); both nodes
// sit at (0, 0), so positions in them are window coordinates. Each ornament has two sprites with the same
// tag, its index in the bar's order: its icon in the scroll strip, and its moveable picture in the ornament
// node, hidden while the ornament is not on the tree. Rendering thread only.
//
// The class is split over files:
//   ChristmasHomeGiftSliderLayer.cpp      creation, the bar's ornaments and pages, its arrows, rising and lowering
//   ChristmasHomeGiftSliderLayerDrag.cpp  dragging an ornament from the bar or the tree and dropping it

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "base/Types.h"
#include "nodes/Layer.h"
#include "renderer/PicturesAhead.h"

namespace qx {
class Array;
class Menu;
class MenuItem;
class MenuItemImage;
class Sprite;
class Touch;
}  // namespace qx

class ChristmasHomeGiftSliderLayer : public qx::Layer {
public:
    static constexpr int kOrnamentsPerPage = 5;
    static constexpr int kBackgroundZOrder = 1;
    static constexpr int kStripZOrder = 10;
    static constexpr int kIconZOrder = 11;
    static constexpr int kMoveableZOrder = 13;
    static constexpr int kMenuZOrder = 16;
    // The icon of an ornament that hangs on the tree, or that is being dragged from the bar.
    static constexpr int kPickedIconOpacity = 70;
    static constexpr float kReturnSeconds = 0.25f;
    static constexpr const char* kFirstOrnament = "ChristmasHomeOrnament01";
    static constexpr const char* kVisualPrefix = "VisualFor";
    // The pictures of every ornament of the collection, in the drawer and placed: what a refresh shows.
    static std::vector<std::string> ornamentPictures();
    static constexpr const char* kSlideSound = "christmas_home_slider_slide.mp3";
    static constexpr const char* kOpenSound = "christmas_home_slider_open.mp3";
    static constexpr const char* kCloseSound = "christmas_home_slider_close.mp3";
    static constexpr const char* kPickupSound = "christmas_home_item_pickup.mp3";
    static constexpr const char* kDropSound = "christmas_home_item_drop.mp3";
    static constexpr const char* kAppBecameActiveEvent = "APP_BECOME_ACTIVE_EVENT";

    // A plain layer; initWithOrnamentNode must follow.
    static ChristmasHomeGiftSliderLayer* create();
    bool initWithOrnamentNode(qx::Node* ornamentNode, qx::Node* raisedOrnamentNode, qx::Menu* menu);
    ~ChristmasHomeGiftSliderLayer() override;

    void initLoad();
    void initInfo();

    // ---- filling ----------------------------------------------------------------------------------
    // Every ornament of the collection, five a page.
    void populateOrnaments();
    void populateOrnaments(int perPage, const std::vector<std::string>& names);
    void clearOrnaments();
    void refreshOrnaments();
    // Only the first ornament, on one page; its saved place is forgotten and the bar stops rising and
    // lowering by itself.
    void resetToFirstTime();

    // ---- pages ------------------------------------------------------------------------------------
    void onLeft(qx::Ref* sender);
    void onRight(qx::Ref* sender);
    void onLeft(bool sound, bool fast);
    void onRight(bool sound, bool fast);
    void goToFirstPage();
    void onGoToPage(int page);
    void toggleScrollArrowTextures();
    void toggleHideShowArrowTextures();

    // ---- raising and lowering -----------------------------------------------------------------------
    void onToggleActive(qx::Ref* sender = nullptr);
    void toggleActive(qx::Ref* sender = nullptr);
    void openSlider();
    void closeSlider();
    void raiseSlider(qx::Ref* sender = nullptr);
    void lowerSlider(qx::Ref* sender = nullptr);
    // The toggle button only.
    void setLayerState(bool enabled);
    // Every button of the bar; disabling a raised bar lowers it first.
    void setBtnEnabled(bool enabled);

    // The next drop of an ornament on the tree goes to the target's selector (as the target's next action,
    // the target as the node and the ornament as the data) instead of being saved; once.
    void registerDropCallback(qx::Ref* target, qx::SEL_CallFuncND selector);
    void registerTouchDispatcher();
    void unregisterTouchDispatcher();
    void removeSceneCache();
    // A drag cut short by the app going to the background ends as a drop.
    void onAppBecameActive(qx::Ref* sender = nullptr);

    // ---- dragging ---------------------------------------------------------------------------------
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchMoved(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;
    // The engine gave the touch up: the drag ends as a drop, as when the app comes back from the background.
    void ccTouchCancelled(qx::Touch* touch, qx::Event* event) override;

    // p in the layer's space.
    void selectSpriteForTouch(const qx::Vec2& point);
    void moveSprite(qx::Sprite* sprite, const qx::Vec2& delta);
    void handleMoveSprite(qx::Sprite* sprite, const qx::Vec2& delta);
    bool isSpriteOnSlider(qx::Sprite* sprite) const;
    bool isPositionOnSlider(const qx::Vec2& point) const;
    bool isSpriteOnMenuItem(qx::Sprite* sprite) const;
    bool isSpritePosition(qx::Node* a, qx::Node* b) const;
    void raiseSpriteAboveUI(qx::Sprite* sprite);
    void lowerSpriteBelowUI(qx::Sprite* sprite);
    void startWobbleSprite(qx::Sprite* sprite);
    void stopWobbleSprite(qx::Sprite* sprite);
    void setNodeInvisible(qx::Node* node);
    qx::Sprite* getMatchingMoveableOrnamentForStaticOrnament(qx::Sprite* sprite) const;
    qx::Sprite* getMatchingStaticOrnamentForMoveableOrnament(qx::Sprite* sprite) const;

    // ---- what the home, the tour and the tests read ---------------------------------------------------
    bool isRaised() const { return raised; }
    bool isTouchInProgress() const { return touchInProgress; }
    bool isAutoToggle() const { return autoToggle; }
    int getCurrentPage() const { return currentPage; }
    int getNumberOfPages() const { return numberOfPages; }
    int getOrnamentsPerPage() const { return ornamentsPerPage; }
    int getSavedPage() const { return savedPage; }
    const qx::Vec2& getRaisedPosition() const { return raisedPosition; }
    const qx::Vec2& getRestPosition() const { return restPosition; }
    const qx::Vec2& getScrollTarget() const { return scrollTarget; }
    qx::Sprite* getBackground() const { return background; }
    qx::Node* getScrollStrip() const { return scrollStrip; }
    qx::MenuItemImage* getToggleButton() const { return toggleButton; }
    qx::MenuItemImage* getLeftArrow() const { return leftArrow; }
    qx::MenuItemImage* getRightArrow() const { return rightArrow; }
    qx::Menu* getSliderMenu() const { return sliderMenu; }
    qx::Sprite* getSelectedSprite() const { return selectedSprite; }
    qx::Array* getStaticOrnaments() const { return staticOrnaments; }
    qx::Array* getMoveableOrnaments() const { return moveableOrnaments; }
    qx::Array* getAvailableOrnaments() const { return availableOrnaments; }
    const std::vector<std::string>& getOrnamentNamesByTag() const { return ornamentNamesByTag; }
    const std::vector<std::string>& getOwnedNames() const { return ownedNames; }
    const std::vector<std::string>& getNotOwnedNames() const { return notOwnedNames; }
    qx::Sprite* getStaticOrnament(int tag) const;
    qx::Sprite* getMoveableOrnament(int tag) const;

protected:
    ChristmasHomeGiftSliderLayer();

private:
    void addOrnament(const std::string& name, int index, bool owned, float spacing);
    void endDrag(qx::Touch* touch);
    void rememberTouch(qx::Touch* touch);
    void returnOrnamentToBar(qx::Sprite* ornament);
    void dropOrnamentOnTree(qx::Sprite* ornament);
    void toggleWhenCrossingBar(qx::Sprite* sprite);
    void playEffect(const char* name) const;
    void tellHome();
    std::string nameOfOrnament(const qx::Sprite* ornament) const;

    qx::Node* ornamentNode = nullptr;
    qx::Node* raisedOrnamentNode = nullptr;
    qx::Menu* homeMenu = nullptr;

    qx::Sprite* background = nullptr;
    qx::MenuItemImage* toggleButton = nullptr;
    qx::MenuItemImage* leftArrow = nullptr;
    qx::MenuItemImage* rightArrow = nullptr;
    qx::Node* scrollStrip = nullptr;
    qx::Menu* sliderMenu = nullptr;

    qx::Array* staticOrnaments = nullptr;
    qx::Array* moveableOrnaments = nullptr;
    qx::Array* availableOrnaments = nullptr;
    std::vector<std::string> ornamentNamesByTag;
    std::vector<std::string> ownedNames;
    std::vector<std::string> notOwnedNames;

    int currentPage = 1;
    int positionInPage = 1;
    int numberOfPages = 1;
    int ornamentsPerPage = kOrnamentsPerPage;
    int savedPage = 1;

    qx::Vec2 raisedPosition;
    qx::Vec2 restPosition;
    qx::Vec2 scrollTarget;

    bool raised = false;
    bool touchInProgress = false;
    bool autoToggle = false;

    qx::Sprite* selectedSprite = nullptr;
    qx::Touch* lastTouch = nullptr;

    qx::Ref* dropTarget = nullptr;
    qx::SEL_CallFuncND dropSelector = nullptr;
    qx::PicturesAhead togglePictures;
};

// A new bar, built on the home's nodes and menu; nullptr when it cannot be built.
ChristmasHomeGiftSliderLayer* createWithOrnamentNode(qx::Node* ornamentNode, qx::Node* raisedOrnamentNode,
                                                     qx::Menu* menu);
