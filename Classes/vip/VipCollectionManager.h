#pragma once
// The VIP collection on the reels of the VIP lounge machines. Now and then the next item the player lacks (in
// catalogue order, VipCollectionTools) lands on one symbol of the coming result; when the reels stop the spin
// is held, the item flies to the middle of the screen and on to the side button at the left edge, it joins
// the collection, and a popup shows it with the count held. From that popup, or at any time from the side
// button, the player opens the VIP collection hall. The thirtieth item opens a celebration popup whose button
// opens the hall with its completion celebration.
//
// How the player (and the host's scripted player) uses it, on the machine screen:
//  - kSideButtonTag, the side button at the left edge: opens the hall while the machine is idle;
//  - kFirstExperiencePlayButtonTag, the first machine visit's play button: closes the introduction;
//  - kViewCollectionButtonTag on the item-collected popup (kItemCollectedPopupTag): closes it and opens the
//    hall; the spin goes on when the hall is left. kCloseButtonTag (from the second item on) closes it and the
//    spin goes on at once;
//  - kCelebrateButtonTag on the last-item popup (kLastItemPopupTag): opens the hall for its celebration.
//
// A stage manager: one shared instance for the life of the process, attached by the stage factory to every
// VIP lounge machine but "tiger_blizzard_2" and "romance_of_three_kingdoms" while the collection is not
// complete, detached when the machine is left. Draws go through RandomSource. The spin hold it takes at a
// stop (delayStopSpin and startWaiting) is given back exactly once, by the popup's close button or when the
// hall it opened is left; a hall opened from the side button took no hold and gives none back.

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Selectors.h"
#include "renderer/PicturesAhead.h"
#include "stage/StageManager.h"

namespace qx {
class Dictionary;
class LabelBMFont;
class Menu;
class MenuItem;
class Node;
class Sprite;
}  // namespace qx

class BaseStage;
class VipCollectionRatesService;

class VipCollectionManager : public StageManager {
public:
    static constexpr const char* kStageTag = "vip_lounge";
    static constexpr int kFirstExperiencePopupTag = 81386566;
    static constexpr int kItemCollectedPopupTag = 81386567;
    static constexpr int kLastItemPopupTag = 81386568;
    static constexpr int kFlyingItemTag = 3123497;
    static constexpr int kSideButtonTag = 81386570;
    static constexpr int kFirstExperiencePlayButtonTag = 81386571;
    static constexpr int kViewCollectionButtonTag = 81386572;
    static constexpr int kCloseButtonTag = 81386573;
    static constexpr int kCelebrateButtonTag = 81386574;
    static constexpr int kPopupZOrder = 31;
    static constexpr int kSideMenuZOrder = 9;
    static constexpr const char* kEnteredHallEvent = "BASESTAGE_ENTERED_VIP_COLLECTION_HALL";
    static constexpr const char* kHallExitedEvent = "VIP_COLLECTION_HALL_EXITED";
    static constexpr const char* kRefreshCountEvent = "VIP_COLLECTION_REFRESH_ITEMS_COUNT";
    static constexpr const char* kWonItemEvent = "VIP_COLLECTION_USER_WON_NEW_VIP_COLLECTION_ITEM";

    static VipCollectionManager* sharedManager();
    // A VIP lounge machine other than "tiger_blizzard_2" and "romance_of_three_kingdoms", while the collection
    // is not complete.
    static bool doesStageManagerHandleTheme(std::string tag);
    // The VIP suits, attached to this machine, completed all four suits on this spin.
    static bool isVipSuitsWin();
    const char* getManagerName() const override { return "VipCollectionManager"; }
    ~VipCollectionManager() override;

    bool init() override;
    void registerStageManager() override;
    void unregisterStageManager(qx::Ref* object = nullptr) override;

    // An item was placed on this spin's result (true from its result evaluation to the next one).
    bool didWinCollectionItem() const { return m_bWonThisSpin; }
    void openVipCollectionHall(bool celebrate);
    // "held/total".
    static std::string getVipCollectionItemsTotals();
    void pollOddsFromServer();
    void onVipCollectionRegistered();
    void removeVipCollectionItemCollectedPopup(bool continueSpin);
    void removeVipCollectionLastItemCollectedPopup();
    // The pictures of the popup that announces the item as things stand (the last item's when the collection is
    // complete), which the item's landing has decoded before the popup opens.
    static std::vector<std::string> itemPopupPictures(const std::string& tag);

    // Menu and notification handlers.
    void onVipCollectionSideSliderClick(qx::Ref* sender = nullptr);
    void removeFirstExperienceVipCollectionInMachinePopup(qx::Ref* sender = nullptr);
    void removeVipCollectionItemCollectedPopupAndOpenVipCollectionHall(qx::Ref* sender = nullptr);
    void removeVipCollectionItemCollectedPopupAndContinueSpinning(qx::Ref* sender = nullptr);
    void removeVipCollectionLastItemCollectedPopupAndOpenVipCollectionHallForCelebration(qx::Ref* sender = nullptr);
    void onResultSymbolProcessed(qx::Ref* sender = nullptr);
    void onProcessStopSpin(qx::Ref* sender = nullptr);
    void refreshVipCollectionSideSliderItemsNumberLabel(qx::Ref* sender = nullptr);
    void onBtnStateChanged(qx::Ref* dictionary);
    void onEnteredVipCollectionHall(qx::Ref* sender = nullptr);
    void onExitedVipCollectionHallBackToMachine(qx::Ref* sender = nullptr);

    // State a test or the host reads.
    bool isActive() const { return m_bActive; }
    bool isItemPending() const { return m_bItemPending; }
    const std::string& getPendingTag() const { return m_sPendingTag; }
    VipCollectionRatesService* getRatesService() const { return m_pRatesService; }
    qx::MenuItem* getSideButton() const { return m_pSideButton; }
    qx::LabelBMFont* getCountLabel() const { return m_pCountLabel; }
    qx::Sprite* getItemSprite() const { return m_pItemSprite.get(); }

private:
    VipCollectionManager() = default;

    void resetManager();
    void registerOnBaseStage();
    // The stage of the attachment while it is still the open one.
    BaseStage* usedStage() const;
    void observe(bool on);
    void addSideButton();
    void showFirstExperiencePopup();
    bool shouldAddVipCollectionOnReels(const std::string& tag);
    void addNextVipCollectionItemOnReels(const std::string& tag);
    void flyToSideButton(const std::string& tag);
    // The popup that announces the item, the frame after its pictures are decoded.
    void openItemPopup(const std::string& tag);
    void onVipCollectionItemCollectedPopup(const std::string& tag);
    void onVipCollectionLastItemCollectedPopup(const std::string& tag);
    // The hall popup; nullptr while it cannot be made.
    qx::Node* makeCollectionHall();
    // A popup of the collection: the art centred in the window on a modal layer of that tag; nullptr when the
    // layer cannot be made.
    qx::Sprite* addPopup(int tag, const std::string& art, int touchPriority);
    qx::MenuItem* addButton(qx::Node* parent, qx::Menu*& menu, int tag, const std::string& art, float x, float y,
                            qx::SEL_MenuHandler handler, int touchPriority);
    void removePopup(int tag);

    qx::MenuItem* m_pSideButton = nullptr;
    qx::LabelBMFont* m_pCountLabel = nullptr;
    qx::Menu* m_pSideMenu = nullptr;
    bool m_bActive = false;
    bool m_bItemPending = false;
    // Kept (one reference) from its placement until its flight ends, whatever happens to the symbol under it.
    qx::RefPtr<qx::Sprite> m_pItemSprite;
    qx::RefPtr<qx::Sprite> m_pReelBackdrop;
    // The next item's picture and the reels' backdrop under it, held decoded while a machine is attached: a
    // spin's result places them in its frame.
    qx::PicturesAhead m_nextItemPictures;
    void holdNextItemPictures();
    std::string m_sPendingTag;
    bool m_bSavedButtonState = true;
    bool m_bWonThisSpin = false;
    VipCollectionRatesService* m_pRatesService = nullptr;
    bool m_bObserving = false;
    std::string m_sSpinEndEvent;
    std::string m_sStopSpinStartEvent;
    // The stage of the attachment; not retained (it detaches the manager when it exits).
    BaseStage* m_pStage = nullptr;
};
