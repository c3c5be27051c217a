#pragma once
// The machine chooser of the VIP lounge: the lounge's machines as tiles, three to a page, one page on screen.
// The player turns pages with the two arrow items (kLeftArrowTag, kRightArrowTag; pages wrap round at both
// ends) or a horizontal swipe of more than 60 points between the lounge's top and bottom bars, taps a tile (a
// menu item whose tag is the machine's index in the lounge's list: getMenuItemByThemeTag finds it) to open
// its machine or start its download, and
// holds an unlocked machine's tile for 0.75 s to open its favourites popup. Locked tiles carry a lock mask
// naming the balance or gem price that opens them; unlocked machines not yet on the device a download icon.
// The tiles of the page on screen flash one after another every 5 s.
//
// The page last shown is saved when the grid is taken down (destroy) and shown again when it is built, so a
// trip into one of the lounge's machines comes back to the same page; a saved page outside the pages shows
// the first page.
//
// Touches: a targeted handler at priority -129 that never swallows, so the tile and arrow menus (-128) get
// every touch as well; it only watches for swipes and arrow taps. Rendering thread only.

#include <map>
#include <string>
#include <vector>

#include "base/Selectors.h"
#include "nodes/Layer.h"
#include "renderer/PicturesAhead.h"
#include "tools/Tools.h"

namespace qx {
class Menu;
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace qx
class FavoritesLayer;

enum UI_STAGE_MANAGER_SUPPORTED_LOBBIES {
    UI_STAGE_MANAGER_VIP_LOBBY = 0,
};

class ComponentUIStagesManager : public qx::Layer {
public:
    static constexpr int kTouchPriority = -129;
    static constexpr float kSwipeDistance = 60.f;
    static constexpr float kSlideDuration = 0.3f;
    static constexpr float kFlashInterval = 5.f;
    static constexpr int kFlashFrames = 12;
    static constexpr int kBackTagBase = 10;
    static constexpr int kLeftArrowTag = 231346;
    static constexpr int kRightArrowTag = 231347;
    static constexpr int kLockMaskTag = 98765;
    static constexpr int kGemLockMaskTag = 98766;
    // The lobby's tag for the icon, which the download's end takes off (Tools::addReadyToPlayMarkerOnNode).
    static constexpr int kDownloadIconTag = Tools::kReadyToDownloadMarkerTag;
    static constexpr int kFavoritesZOrder = 100;
    // The balance that opens "kitties".
    static constexpr double kKittiesUnlockBalance = 1000000000.0;

    // Holds one reference the caller owns. Only the VIP lobby builds pages.
    static ComponentUIStagesManager* initWithLobby(UI_STAGE_MANAGER_SUPPORTED_LOBBIES lobby, qx::Ref* target,
                                                   qx::SEL_CallFuncO onMachineOpens, qx::SEL_CallFuncO onDownloadBegan,
                                                   const std::string& themeFolder, int pageCount, int tilesPerPage,
                                                   int machineCount);
    ~ComponentUIStagesManager() override;

    void moveToPage(int page);
    void onLeft(qx::Ref* sender = nullptr);
    void onRight(qx::Ref* sender = nullptr);
    void flashArrowButtons();
    void flashThemeBacks(float dt = 0.f);
    void playFlashAnimationOnPage(int page);
    void runAnimationFlashOnSprite(qx::Sprite* back);
    void onMenuItemPressed(qx::Ref* item);
    void onComingSoonPressed(qx::Ref* item);
    void onHold(qx::Ref* item);
    void onFavoritesClosed();

    qx::MenuItem* getMenuItemByThemeTag(const std::string& tag) const;
    void removeStageLockedMaskForTheme(const std::string& tag);
    void enableTouches() { m_isBusy = false; }
    void disableTouches() { m_isBusy = true; }
    void registerSwipeGestures();
    void unregisterSwipeGestures();
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchMoved(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;
    // Saves the page shown and takes the grid down (off the touch dispatcher and out of its parent).
    void destroy();

    int getCurrentPage() const { return m_currentPage; }
    bool isBusy() const { return m_isBusy; }
    bool isRegistered() const { return m_isRegistered; }
    qx::Layer* getPage(int page) const;
    qx::MenuItem* getLeftArrow() const { return m_leftArrow; }
    qx::MenuItem* getRightArrow() const { return m_rightArrow; }
    // The tile back of a machine; nullptr without a tile.
    qx::Sprite* getThemeBack(const std::string& tag) const;

protected:
    ComponentUIStagesManager() = default;

private:
    bool initWith(UI_STAGE_MANAGER_SUPPORTED_LOBBIES lobby, qx::Ref* target, qx::SEL_CallFuncO onMachineOpens,
                  qx::SEL_CallFuncO onDownloadBegan, const std::string& themeFolder, int pageCount, int tilesPerPage,
                  int machineCount);
    void loadUIForVIPLobby();
    qx::Layer* createPageNumber(int page);
    void addLockState(qx::Sprite* back, const std::string& tag);
    void addDetailsToThemeButton(qx::MenuItem* item, qx::Sprite* back, const std::string& tag);
    void openStage(qx::MenuItem* item);
    void turnPage(int direction);
    void endSlide(int oldPage, int direction);
    void displayFavoritesScreen(const std::string& tag);
    std::string image(const std::string& name) const;
    // The height of one of the lounge's bars (tag of the target's child), 0 without it.
    float barHeight(int tag) const;

    FavoritesLayer* m_favorites = nullptr;
    qx::Node* m_pagesContainer = nullptr;
    std::vector<qx::Layer*> m_pages;
    qx::PicturesAhead m_flashPictures;
    std::map<std::string, qx::MenuItem*> m_tileItems;
    std::map<std::string, qx::Sprite*> m_lockedTiles;
    std::string m_themeFolder;
    UI_STAGE_MANAGER_SUPPORTED_LOBBIES m_lobby = UI_STAGE_MANAGER_VIP_LOBBY;
    int m_pageCount = 0;
    int m_tilesPerPage = 0;
    int m_machineCount = 0;
    bool m_isBusy = false;
    bool m_isPagingEnabled = true;
    int m_currentPage = -1;
    qx::Size m_winSize;
    qx::Ref* m_target = nullptr;
    qx::SEL_CallFuncO m_onMachineOpens = nullptr;
    qx::SEL_CallFuncO m_onDownloadBegan = nullptr;
    qx::Vec2 m_touchStart;
    qx::Vec2 m_touchCurrent;
    bool m_swiped = false;
    bool m_leftSwipeAllowed = false;
    bool m_rightSwipeAllowed = false;
    qx::MenuItem* m_leftArrow = nullptr;
    qx::MenuItem* m_rightArrow = nullptr;
    bool m_isRegistered = false;
    bool m_isFavoritesOpen = false;
};
