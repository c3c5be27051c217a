#pragma once
// The VIP collection hall, a full-screen popup over the VIP lounge (z 17) or a machine (z 31) where the player
// shows the thirty VIP items on the hall's wall.
//
// Playing it (the host's scripted player too): the back button (kBackTag, top right) leaves: the opener's
// listener is called, the hall goes and "VIP_COLLECTION_HALL_EXITED" is posted (no object). The info button
// (kInfoTag, bottom left) opens the info screen, whose OK button (kInfoOkTag) closes it; the first visit opens it
// by itself. The snapshot button (kSnapshotTag, top left) takes the hall's picture. The item drawer
// (VipCollectionItemSliderLayer, z 38) holds the items and their drags; a locked item's buy button there opens
// the buy-with-gems popup (tag kGemLockPopupTag): its unlock button (kGemUnlockTag) buys the item for its gem
// price, or opens the gem store when the gems are short (the popup stays for another try); its close button
// (kGemLockCloseTag) closes it. While the popup is up a bar with the player's coins, gems, black diamonds and
// level slides down from the top; after a purchase it stays 3 s before it slides away.
//
// The completion celebration (startCelebration): when the set is complete and its celebration is due, a win
// screen (ModalLayer, tag kCelebrationPopupTag) shows the prize; its collect button (kCelebrationCollectTag)
// and its close button (kCelebrationCloseTag) both pay the prize, once, and end the celebration for good.
// The snapshot button's popup (a sprite, getScreenShotPopup) shows the hall's picture: its save button
// (kSnapshotSaveTag) saves it to the device once, its share button (kSnapshotShareTag) posts it (with an
// internet and a social-network connection) and closes, its close button (kSnapshotCloseTag) closes.
//
// One thing at a time: the info screen, the popup and a store each turn the hall's buttons and the drawer
// off while they are up; the info button answers only while the drawer is closed. Instance() is the hall on
// show, nothing once it is gone. Rendering thread only.
//
// The class is split over files:
//   VipLoungeCollectionZoneLayer.cpp             the hall, its buttons and top bar, the info screen, the gem-lock
//                                                popup and the stores
//   VipLoungeCollectionZoneLayerCelebration.cpp  the completed collection's celebration, its prize and snapshot

#include <cstdint>
#include <string>
#include <vector>

#include "base/Selectors.h"
#include "renderer/PicturesAhead.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class Menu;
class MenuItem;
class MenuItemImage;
class ParticleSystemQuad;
class RenderTexture;
class Sprite;
}  // namespace qx

class CShadowLayer;
class CoinStoreLayer;
class ComponentPlayer;
class VipCollectionItemSliderLayer;

class VipLoungeCollectionZoneLayer : public ModalLayer {
public:
    static constexpr int kBackTag = 231340;
    static constexpr int kSnapshotTag = 231381;
    static constexpr int kInfoTag = 231382;
    static constexpr int kInfoOkTag = 231383;
    static constexpr int kGemUnlockTag = 231384;
    static constexpr int kGemLockCloseTag = 231385;
    static constexpr int kGemLockPopupTag = 1512201847;
    static constexpr int kCelebrationCollectTag = 5122051;
    static constexpr int kCelebrationCloseTag = 5122052;
    static constexpr int kSnapshotCloseTag = 5122053;
    static constexpr int kSnapshotShareTag = 5122054;
    static constexpr int kSnapshotSaveTag = 5122055;
    static constexpr int kCelebrationPopupTag = 1512201840;
    static constexpr int kCelebrationStarsTag = 1512201841;
    static constexpr int kCelebrationLightsTag = 1512201842;
    static constexpr int kCelebrationParticleTag = 1512201843;
    static constexpr int kFrameStarsTag = 1512201844;
    static constexpr int kFrameStarsTwinTag = 1512201845;

    static constexpr int kBackgroundZOrder = 32;
    static constexpr int kItemNodeZOrder = 36;
    static constexpr int kMenuZOrder = 37;
    static constexpr int kDrawerZOrder = 38;
    static constexpr int kRaisedNodeZOrder = 41;
    static constexpr int kFlashZOrder = 42;
    static constexpr int kPopupZOrder = 43;
    static constexpr int kTopBarZOrder = 44;
    static constexpr int kCelebrationStarsZOrder = 45;
    static constexpr int kCelebrationLightsZOrder = 46;
    static constexpr int kCelebrationParticleZOrder = 47;
    static constexpr int kCelebrationPopupZOrder = 48;
    static constexpr int kFrameStarsZOrder = 49;
    static constexpr int kCelebrationTouchPriority = -259;
    static constexpr int kStoreDimZOrder = 66;
    static constexpr int kStoreZOrder = 67;
    static constexpr int kHallTouchPriority = -260;

    static constexpr float kTopBarSlide = 1.0f;
    static constexpr float kTopBarSettle = 0.3f;
    static constexpr float kTopBarStay = 3.0f;

    static constexpr const char* kStage = "vip_lounge";
    static constexpr const char* kExitedEvent = "VIP_COLLECTION_HALL_EXITED";
    static constexpr const char* kStoreSource = "vip_collection_hall";
    static constexpr const char* kMusic = "vip_collection_bg_music.mp3";
    static constexpr const char* kFlashSound = "vip_collection_camera_flash.mp3";
    static constexpr const char* kBuySound = "Sound/AllSound/balance_tool_coin_sound.mp3";
    static constexpr const char* kUnlockedEvent = "VIP_COLLECTION_UNLOCKED_ITEM_WITH_GEMS";
    static constexpr const char* kCelebrationSound = "vip_collection_celebration_effect.mp3";
    static constexpr const char* kCompletedEvent = "VIP_COLLECTION_USER_COMPLETED_VIP_COLLECTION";
    static constexpr const char* kSharedEvent = "VIP_COLLECTION_SHARED_PHOTO";
    static constexpr const char* kShareTitle = "MY VIP GALLERY";
    static constexpr const char* kShareMessage =
        "I\u2019m curating an exhibit in the VIP Lounge. You\u2019re invited to have a look!";

    // Autoreleased; nullptr when the hall cannot be built.
    static VipLoungeCollectionZoneLayer* create();
    // The pictures the hall shows as it opens, as it stands now (its own, the info screen of the first visit,
    // the celebration when it is due, the drawer's and its items'): what its opener has decoded first.
    static std::vector<std::string> pictures();
    bool init() override;
    ~VipLoungeCollectionZoneLayer() override;

    // The hall built last while it lives, else nullptr.
    static VipLoungeCollectionZoneLayer* Instance();
    VipCollectionItemSliderLayer* getSliderInstance() const { return m_drawer; }

    // Called (with the hall as object) when the hall closes, before it goes.
    void registerListenerOnLobby(qx::Ref* listener, qx::SEL_CallFuncO selector);
    void onBack(qx::Ref* sender);
    void onInfoClicked(qx::Ref* sender = nullptr);
    void onScreenShot(qx::Ref* sender = nullptr);

    // The drawer opened or closed.
    void onVipCollectionSliderToggle();

    // The buy-with-gems popup of an item the player does not hold.
    void onGemsLockedPopup(const std::string& itemTag);
    void removeItemLockedPopupAndBuyItemWithGems(qx::Ref* sender = nullptr);
    void removeItemLockedPopup(qx::Ref* sender = nullptr);
    // Sells a catalogue item for its gem price: the item is added first and the price taken only when it
    // was, so a refused add (held already, an unreadable list) costs nothing. Short of gems: the gem store.
    void buyItemWithGems(const std::string& itemTag);
    void disableTouchesOnItemLockedPopup();
    void enableTouchesOnItemLockedPopup();
    void toggleTopBarBalanceTotals();

    // The stores; the kind (gems or coins) is chosen before dispCoinStoreLayer.
    void dispCoinStoreLayer();
    void onBuyGems(qx::Ref* sender = nullptr);
    void onBuy(qx::Ref* sender = nullptr);
    // The store closed: a Bool object, true when it closes to switch to the other store.
    void removeStore(qx::Ref* keepDim = nullptr);
    void onFailedToOpenStore(qx::Ref* sender = nullptr);

    void showVipCollectionInfoLayer();
    void onPressedOkInfo(qx::Ref* sender = nullptr);
    void closeInfoScreen();

    void startBgMusic();

    // ---- the completion celebration ----
    // The celebration when it is due and was not paid yet, else only the hall's music.
    void startCelebration();
    // The prize in coins: the stored amount when it is above 0, else the VIP collection rates' prize.
    int64_t getVipCollectionCompletedWinningCoins();
    // The collect and close buttons: the prize and the celebration's two flags are stored in one step, so
    // the prize is paid exactly once, whichever button and however often it is pressed, and whenever the
    // app stops. When that step fails nothing is paid and the win screen stays for another press.
    void removeVipCollectionCompletedCelebrationAndAddWonCoins(qx::Ref* sender = nullptr);
    // A particle system of the hall's stage, asked a second time when the first gives nothing.
    qx::ParticleSystemQuad* createMapParticleSystem(const std::string& name);
    // The shine running over the node (the collect button) for ever.
    void runAnimationFlashOnSprite(qx::Node* node);
    bool isCelebrating() const { return m_celebrating; }
    ModalLayer* getCelebrationPopup() const;
    qx::MenuItem* getCelebrationCollectButton() const { return m_celebrationCollect; }
    qx::MenuItem* getCelebrationCloseButton() const { return m_celebrationClose; }
    qx::LabelBMFont* getPrizeLabel() const { return m_prizeLabel; }

    // ---- the snapshot ----
    void takeScreenShotAndPresentIt();
    void showScreenShotPopOut(qx::Sprite* picture);
    void onPressedCancelScreenShot(qx::Ref* sender = nullptr);
    void onPressedUploadScreenShotToFacebook(qx::Ref* sender = nullptr);
    void onPressedSaveImageToDevice(qx::Ref* sender = nullptr);
    void closeScreenShotScreen();
    qx::Sprite* getScreenShotPopup() const { return m_snapshotPopup; }
    qx::Sprite* getCapturedSprite() const { return m_capturedSprite; }
    qx::RenderTexture* getCapturedTexture() const { return m_capturedTexture; }
    qx::MenuItem* getSnapshotSaveButton() const { return m_snapshotSave; }
    qx::MenuItem* getSnapshotShareButton() const { return m_snapshotShare; }
    qx::MenuItem* getSnapshotCloseButton() const { return m_snapshotClose; }
    bool isSnapshotSaved() const { return m_snapshotSaved; }
    bool isSnapshotClosing() const { return m_snapshotClosing; }

    // The hall's buttons and the drawer off or on; both end with the info button on exactly while the drawer
    // is closed.
    void disableTouches();
    void enableTouches();

    const std::string& getOfferedItemTag() const { return m_lockedItemTag; }
    bool isGemLockPopupOpen() const { return m_gemLockPopupOpen; }
    bool isStoreOpen() const { return m_storeOpen; }
    bool isGemStoreKind() const { return m_gemStoreKind; }
    bool isTopBarMoving() const { return m_topBarMoving; }
    qx::Node* getItemNode() const { return m_itemNode; }
    qx::Node* getRaisedNode() const { return m_raisedNode; }
    qx::MenuItem* getBackButton() const { return m_backButton; }
    qx::MenuItem* getSnapshotButton() const { return m_snapshotButton; }
    qx::MenuItem* getInfoButton() const { return m_infoButton; }
    qx::Menu* getMenu() const { return m_menu; }
    VipCollectionItemSliderLayer* getDrawer() const { return m_drawer; }
    qx::Sprite* getTopBar() const { return m_topBar; }
    qx::LabelBMFont* getGemsLabel() const { return m_gemsLabel; }
    qx::Sprite* getInfoScreen() const { return m_infoScreen; }
    CoinStoreLayer* getStoreLayer() const { return m_storeLayer; }
    CShadowLayer* getStoreDim() const { return m_storeDim; }
    ModalLayer* getGemLockPopup() const;

protected:
    VipLoungeCollectionZoneLayer() = default;

private:
    // A picture of the hall's stage; a "_static" button with its "_pressed" twin.
    static std::string hallImage(const std::string& name);
    // The two pictures of hallButton: "_static" and "_pressed".
    static std::vector<std::string> buttonPictures(const std::string& stem);
    // Whether opening the hall now starts the celebration (startCelebration), and its pictures.
    static bool celebrationDue();
    static std::vector<std::string> celebrationPictures();
    // The pictures of what the hall opens over itself later (the info screen, the buy-with-gems offer, the
    // snapshot's popup, the drawer's marks), held decoded while the hall is open.
    static std::vector<std::string> laterPictures();
    static std::vector<std::string> snapshotPictures();
    static qx::MenuItemImage* hallButton(const std::string& stem, qx::Ref* target, qx::SEL_MenuHandler selector,
                                         int tag);
    bool buildButtons();
    void buildTopBar();
    void closeStore(bool keepDim);
    void setHallInput(bool on);
    void showCelebrationPieces();
    void payWithoutScreen();
    void endCelebrationPieces();
    void setSnapshotChromeVisible(bool visible);
    // The captured picture let go (once).
    void releaseCapturedTexture();
    void fadeOutScreenShotPopup();

    static VipLoungeCollectionZoneLayer* s_instance;

    qx::Size m_win;
    qx::Ref* m_listener = nullptr;
    qx::SEL_CallFuncO m_listenerSelector = nullptr;
    qx::Sprite* m_background = nullptr;
    qx::Node* m_itemNode = nullptr;
    qx::Node* m_raisedNode = nullptr;
    qx::MenuItem* m_backButton = nullptr;
    qx::MenuItem* m_snapshotButton = nullptr;
    qx::MenuItem* m_infoButton = nullptr;
    qx::Menu* m_menu = nullptr;
    VipCollectionItemSliderLayer* m_drawer = nullptr;
    qx::LayerColor* m_flashLayer = nullptr;
    CShadowLayer* m_dimLayer = nullptr;
    qx::Sprite* m_topBar = nullptr;
    qx::LabelBMFont* m_balanceLabel = nullptr;
    qx::LabelBMFont* m_gemsLabel = nullptr;
    qx::LabelBMFont* m_blackDiamondsLabel = nullptr;
    qx::LabelBMFont* m_levelLabel = nullptr;
    ComponentPlayer* m_player = nullptr;
    qx::Sprite* m_infoScreen = nullptr;
    CoinStoreLayer* m_storeLayer = nullptr;
    CShadowLayer* m_storeDim = nullptr;
    std::string m_lockedItemTag;
    int64_t m_prize = 0;
    bool m_celebrating = false;
    bool m_celebrationPaid = false;
    qx::MenuItem* m_celebrationCollect = nullptr;
    qx::MenuItem* m_celebrationClose = nullptr;
    qx::LabelBMFont* m_prizeLabel = nullptr;
    qx::Ref* m_ratesService = nullptr;
    // Retained from the capture until the popup starts to close.
    qx::RenderTexture* m_capturedTexture = nullptr;
    qx::PicturesAhead m_laterPictures;
    qx::Sprite* m_capturedSprite = nullptr;
    qx::Sprite* m_snapshotPopup = nullptr;
    qx::MenuItem* m_snapshotSave = nullptr;
    qx::MenuItem* m_snapshotShare = nullptr;
    qx::MenuItem* m_snapshotClose = nullptr;
    bool m_snapshotBusy = false;
    bool m_snapshotPosting = false;
    bool m_snapshotSaved = false;
    bool m_snapshotClosing = false;
    std::string m_previousMusic;
    bool m_gemStoreKind = false;
    bool m_storeOpen = false;
    bool m_gemLockPopupOpen = false;
    bool m_topBarMoving = false;
    bool m_waitBeforeHidingTopBar = false;
    bool m_infoClosing = false;
    bool m_isClosing = false;
};
