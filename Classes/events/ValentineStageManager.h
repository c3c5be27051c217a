#pragma once
// The Valentine collection won on spins of "valentine": ten items, "valentineCollectionItem01" to "...10",
// won one at a time and in order. The current item is the lowest-numbered one not held (10 once all are held,
// which no spin can carry any more). Each spin draws whether it carries the current item, one chance in the
// item's N from ValentineStageManagerService; a carried item rides on one of the 15 visible cells while the
// reels turn, is added to the collection (saved) at the end of the spin, flies to the middle of the screen
// and is announced by a popup, from which the player opens the gallery or goes back to the machine. The
// first time the player meets an item, a popup presents it before any spin.
//
// A stage manager created on first use and kept for the life of the process. registerStageManager(scene)
// attaches it to the machine of the scene (the stage is the scene's first child; the manager becomes its
// child, leaving a previous machine first) and asks the server for fresh odds; the machine's exit
// ("BASESTAGE_EXITED_MACHINE") detaches it. While the item flies or its popup (or the gallery opened from it)
// is up, the stage waits: free and automatic spins go on after the popup closes.
//
// Rendering thread only: notification handlers, the per-frame ride, action steps and buttons.

#include <string>

#include "stage/StageManager.h"

namespace qx {
class LayerColor;
class Menu;
class MenuItem;
class Node;
class Scene;
class Sprite;
}  // namespace qx

class BaseStage;
class Collection;
class ModalLayer;
class ValentineStageManagerService;

class ValentineStageManager : public StageManager {
public:
    static constexpr const char* kCollectionTag = "valentineCollection";
    static constexpr int kItemCount = 10;
    static constexpr int kPopupZOrder = 101;
    static constexpr int kFirstTimePopupZOrder = 26;
    // The popups' buttons, for scripts and tests that tap them.
    static constexpr int kPlayButtonTag = 2140201;
    static constexpr int kFirstTimeCloseTag = 2140202;
    static constexpr int kMyCollectionTag = 2140203;
    static constexpr int kItemCloseTag = 2140204;

    static ValentineStageManager* sharedManager();
    // Lets the one manager go (and its service with it); the next sharedManager() makes a new one.
    static void releaseSharedManager();
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "ValentineStageManager"; }
    bool init() override;
    ~ValentineStageManager() override;

    using StageManager::registerStageManager;
    virtual void registerStageManager(qx::Scene* scene);
    void unregisterStageManager(qx::Ref* object = nullptr) override;

    void onProcessSpinStart(qx::Ref* object = nullptr);
    void onProcessSpinEnd(qx::Ref* object = nullptr);
    void onDispMatchingInfo(qx::Ref* object = nullptr);
    void onEndOfSpin(qx::Ref* object = nullptr);
    void updateItemSprite(float delta = 0.f);

    int getCurrentItemNumber() const;
    void setItem();
    std::string getItemForThemeTag(const std::string& tag) const;
    int getItemNumberForThemeTag(const std::string& tag) const;
    std::string getThemeTagForItem(const std::string& item) const;
    bool shouldGetCollectionItem();
    bool hasFinishedCollection() const;
    // The reward for the complete collection: the win factor times the level.
    int getCollectionCompleteWin() const;

    void showFirstTimeExperience();
    void removeFirstTimeExperience(qx::Ref* sender = nullptr);
    void removeFirstTimeExperienceCallBlock();
    void showGetValentineItem();
    void closeGetPopupAndShowValentineCollection(qx::Ref* sender = nullptr);
    void closeGetPopupAndContinueMachine(qx::Ref* sender = nullptr);
    void closeGetPopupInstantlyAndContinueMachine();

    // "Others/Valentine/valentine_item%02d" of an item number.
    static std::string itemPictureName(int number);
    static std::string itemName(int number);

    const std::string& getCurrentItemName() const { return _currentItemName; }
    int getCurrentItemNumberStored() const { return _currentItemNumber; }
    bool isItemThisSpin() const { return _itemThisSpin; }
    int getItemRow() const { return _itemRow; }
    int getItemReel() const { return _itemReel; }
    BaseStage* getStage() const { return _stage; }
    qx::Sprite* getRidingItemSprite() const { return _itemSprite; }
    ModalLayer* getItemPopup() const { return _itemPopup; }
    ModalLayer* getFirstTimePopup() const { return _firstTimePopup; }
    qx::MenuItem* getMyCollectionButton() const { return _myCollectionButton; }
    qx::MenuItem* getItemPopupCloseButton() const { return _itemCloseButton; }
    qx::MenuItem* getPlayButton() const { return _playButton; }
    qx::MenuItem* getFirstTimeCloseButton() const { return _firstTimeCloseButton; }
    ValentineStageManagerService* getService() const { return _service; }
    // The scene of the machine it is attached to, nullptr once detached; not retained (the scene graph owns it).
    qx::Scene* getRegisteredScene() const { return _scene; }

private:
    ValentineStageManager() = default;

    void stopObserving();
    // The shared part of the popups' two closes that let the machine go on.
    void releaseStage();
    // The item picture's leave: grows, waits, shrinks, and flies to the My Collection button, then `arrived`.
    void flyItemToCollectionButton(void (ValentineStageManager::*arrived)());
    void openGalleryFromItemPopup();
    void shrinkItemPopupAndContinue();
    void removeItemPopup();

    std::string _assetFolder = "Others/Valentine/";
    int _itemRow = 0;
    int _itemReel = 0;
    BaseStage* _stage = nullptr;
    qx::Scene* _scene = nullptr;
    qx::Sprite* _itemSprite = nullptr;
    bool _itemThisSpin = false;
    // The stage waits from the end of a spin that won an item until its popup closes.
    bool _stageWaiting = false;

    ModalLayer* _itemPopup = nullptr;
    qx::Sprite* _itemPopupPicture = nullptr;
    qx::MenuItem* _myCollectionButton = nullptr;
    qx::MenuItem* _itemCloseButton = nullptr;
    qx::LayerColor* _itemPopupDimmer = nullptr;
    qx::Sprite* _itemPopupItem = nullptr;
    qx::Menu* _itemPopupMenu = nullptr;

    ModalLayer* _firstTimePopup = nullptr;
    qx::Sprite* _firstTimePicture = nullptr;
    qx::MenuItem* _playButton = nullptr;
    qx::MenuItem* _firstTimeCloseButton = nullptr;
    qx::LayerColor* _firstTimeDimmer = nullptr;

    Collection* _collection = nullptr;
    ValentineStageManagerService* _service = nullptr;
    std::string _currentItemName;
    int _currentItemNumber = 1;
    bool _observing = false;
};
