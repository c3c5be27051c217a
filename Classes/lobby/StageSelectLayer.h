#pragma once
// The lobby: the screen the loading scene hands the player to, from which machines are opened, and to
// which every machine returns by building a new lobby scene.
//
// At most one lobby lives at a time; Instance() answers it while it exists. init builds the screen and
// starts the lobby's services in a fixed order; under the application's kill switch it shows only the
// forced-update popup and does nothing else. The lobby's operations are grouped below by area, each area
// headed by the .cpp file that holds it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/LobbyScreen.h"
#include "nodes/Layer.h"
#include "renderer/PicturesAhead.h"
#include "store/promotions/LobbyFeaturedPromoData.h"

namespace qx {
class Animation;
class Dictionary;
class LabelBMFont;
class Menu;
class MenuItem;
class MenuItemSprite;
class ParticleSystem;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace qx

class AdminFreeSpins;
class SpecialTimedEvent;
class BlackDiamondStoreLayer;
class CoinStoreLayer;
class CollectWinLayer;
class HourlyCollectLayer;
class SuperSpinLayer;
class FavoritesLayer;
class MainLobbyPromoSelectionItem;
class MenuItemImageWithHold;
class PanZoomScrollLayer;

class StageSelectLayer : public qx::Layer, public LobbyScreen {
public:
    static constexpr const char* kFirstExperienceKey = "is_with_first_experience";
    static constexpr const char* kFacebookGiftKey = "should_grant_facebook_gift";
    static constexpr const char* kPrizeKey = "prize";

    // ---- operations of the lobby that other screens call (each moves into its area below) ----------

    // ==== lifecycle (StageSelectLayer.cpp) ====
    // The opened, finished-loading and closed notifications are LobbyScreen's.
    static constexpr int kDesignWidth = 960;
    static constexpr int kPromotionZOrder = 17;

    // The lobby scene with no start values (all false / 0).
    static qx::Scene* scene();
    // The lobby scene from the loading scene's start values. A missing entry, a wrongly typed one or no
    // dictionary at all reads as false / 0. The scene is returned even when the lobby cannot be built.
    static qx::Scene* sceneWithDictionary(qx::Dictionary* parameters);
    // The layer alone, autoreleased; Instance() is left as it was. nullptr when it cannot be initialised.
    static StageSelectLayer* createWithParameters(qx::Dictionary* parameters);
    // The lobby's fixed pictures (header, bottom bar, buttons and their animations, the scroller's frames and
    // banner overlays), which the loading scene has the texture worker decode while it shows, so the
    // lobby's first build finds them decoded. The background is left out: it is made in a pixel format of
    // its own when the lobby creates it.
    static std::vector<std::string> picturesToDecodeAhead();
    // Among them, those of the screens that come from any screen again and again (the screen change's cover, the
    // balance popup, the currencies that fly into a balance, the loading overlay), which keep their pictures decoded
    // from one showing to the next: the lobby's purge of the pictures nothing holds leaves them.
    static std::vector<std::string> picturesKeptDecoded();
    virtual bool initWithParameters(qx::Dictionary* parameters);
    bool init() override;
    ~StageSelectLayer() override;

    // The lobby while it exists, else nullptr.
    static StageSelectLayer* Instance();
    qx::Node* asNode() override { return this; }

    void update(float dt) override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // A popup added under one drawn above it (the event prompt at z-order 19 over the offers at 17 that come
    // after it) registered its touches last: the popups above register theirs again, so taps go to the one on
    // top, as drawn.
    using qx::Layer::addChild;
    void addChild(qx::Node* child, int zOrder, int tag) override;
    // Asks whether to leave the game, except while a social-network login is under way (the key cancels it).
    void keyBackClicked() override;
    // A new lobby scene through a 0.4 s fade.
    void restart();
    void onAppDidBecomeActive(qx::Ref* object);
    void notifyStageSelectLayerOpened(float dt = 0.f);
    void notifyStageSelectLayerFinishedLoading();
    void stopLobbyTransitionSound();
    virtual void onInternetOff(qx::Ref* object = nullptr);
    virtual void onInternetOn(qx::Ref* object = nullptr);
    // The inbox popup opened (true) or closed: the scroller and the lobby's buttons follow.
    void onInboxVisibleStateChange(bool visible) override;
    virtual void handleBackHomeVisibility();

    // Tester tools; a release build refuses them with a log line.
    void onDebugSetLevelPressed(qx::Ref* sender);
    void onDebugLobbySearchStagePressed(qx::Ref* sender);
    // The search dialog's answer: 0.1 s later the all-machines tab lists the machines whose tags contain it.
    void onDebugLobbySearchStage(const std::string& text);
    // The tags, in order, that contain the text (case-sensitive); an empty text keeps them all.
    static std::vector<std::string> stageTagsMatching(const std::vector<std::string>& tags, const std::string& text);

    // The start values as handed over (the first-experience flag is cleared once the check has run).
    bool isWithFirstExperience() const { return _withFirstExperience; }
    bool shouldGrantFacebookGift() const { return _grantFacebookGift; }
    int64_t getFacebookLoginPrize() const { return _facebookLoginPrize; }
    // What the header shows while the counters roll towards the wallet (a step a frame, CounterRoll).
    double getShownBalance() const { return _shownBalance; }
    int64_t getShownGems() const { return _shownGems; }
    int64_t getShownBlackDiamonds() const { return _shownBlackDiamonds; }
    int getShownLevel() const { return _shownLevel; }
    // init found the kill switch set: the lobby holds only the forced-update popup.
    bool isInKillSwitchState() const { return _killSwitchState; }
    // ==== end of lifecycle ====

    // ==== header and bottom bar (StageSelectLayerHeader.cpp) ====
    static constexpr int kHeaderZOrder = 9;
    static constexpr int kHeaderMenuPriority = -258;
    static constexpr int kBottomBlockerPriority = -257;
    static constexpr int kSettingsZOrder = 17;

    // The layout step of init: background, header, remembered tab, bottom bar, the per-frame update.
    void initLoad();
    void loadBottomLayer();
    // Write the shown value into its header label and fit it to its box.
    void dispBalanceLabel();
    void dispGemsLabel();
    void dispBlackDiamondLabel();
    void dispLevelLabel();
    // "GIFT_ADDED_EVENT": the level label shows g_nLevel.
    void updateLevelLabel(qx::Ref* object = nullptr);
    // The header and bottom-bar buttons as a group.
    void setBtnEnable(bool enabled) override;
    // The social-network connect button only.
    void setBtnState(bool enabled);
    void enableTouch();
    void setInboxButtonState(bool enabled) override;
    qx::MenuItem* getInboxBtn() const override { return _inboxButton; }
    void onInboxPress(qx::Ref* sender);
    void onSetting(qx::Ref* sender);
    void dispSettingLayer();
    void removeSettingLayer() override;
    void removeSceneCache();
    // The level-progress picture cut to the share of the level done; not added to the screen.
    qx::Sprite* dispLevelSprite();
    // An outlined text drawn into a texture; nullptr when the font is missing.
    static qx::Sprite* labelWithString(const std::string& text, const std::string& font, float size,
                                       const qx::Color3B& color, float outline, const qx::Color3B& outlineColor);
    void onBottomLeft(qx::Ref* sender);
    void onBottomRight(qx::Ref* sender);
    void onBottomDelayTimer(float dt);
    void setVisibleFBUserGroup();

    qx::Sprite* getHeaderSprite() const { return _headerSprite; }
    qx::Sprite* getBottomBarSprite() const { return _bottomBarSprite; }
    qx::LabelBMFont* getBalanceLabel() const { return coinBalanceLabel; }
    qx::LabelBMFont* getGemsLabel() const { return gemBalanceLabel; }
    qx::LabelBMFont* getBlackDiamondLabel() const { return blackDiamondBalanceLabel; }
    qx::LabelBMFont* getLevelLabel() const { return _levelLabel; }
    qx::MenuItem* getCoinBuyButton() const { return coinPlusButton; }
    qx::MenuItem* getGemBuyButton() const { return gemPlusButton; }
    qx::MenuItem* getBlackDiamondBuyButton() const { return blackDiamondPlusButton; }
    qx::MenuItem* getSettingsButton() const { return _settingsButton; }
    qx::MenuItem* getStoreButton() const { return _storeButton; }
    qx::MenuItem* getFacebookConnectButton() const { return _facebookConnectButton; }
    qx::MenuItem* getWatchVideoArea() const { return _watchVideoArea; }
    qx::Node* getSettingLayer() const { return _settingLayer; }
    bool isSettingsOpen() const override { return settingsOpen; }
    // ==== end of header and bottom bar ====

    // ==== special timed events (StageSelectLayerEvents.cpp) ====
    static constexpr int kSpecialEventPromptTag = 4435433;
    static constexpr int kSpecialEventPromptZOrder = 19;
    static constexpr int kSpecialEventLabelTag = 0;
    static constexpr int kSpecialEventIconTag = 1;

    // The strip under the level counter for the lobby's events (a new one replaces the one up), then the
    // on-enter step; at creation and on "SPECIAL_TIMED_EVENTS_DISPLAY_EVENT_TIMER_IN_STAGE_SELECT_NOTIFICATION".
    // Without an event to show yet, the strip's pictures are held decoded for the events the poll may bring.
    void manageSpecialEvents(qx::Ref* object = nullptr);
    static std::vector<std::string> specialEventStripPictures();
    // The strip's one-second tick: remaining time, name, time again over a cycle of about 16 s, then the
    // next lobby event of the queue.
    void onSpecialEventLabelUpdate(float dt);
    // Arms the ten-second check and shows the first unseen prompt when none is up.
    virtual void manageSpecialTimedEventsOnEnter();
    // The turbo-collect icon goes once its event is over; the check stops with the last event.
    virtual void onSpecialEventIndicationUpdate(float dt = 0.f);
    virtual void promptNextSpecialEventInfo();
    virtual void onNextSpecialEventPromptClosed();
    qx::Node* getSpecialEventStrip() const { return _specialEventStrip; }
    SpecialTimedEvent* getCurrentSpecialEvent() const;
    double getSpecialEventElapsed() const { return _specialEventElapsed; }
    // ==== end of special timed events ====

    // ==== rewarded video and the social network (StageSelectLayerSocial.cpp) ====
    static constexpr int kWatchMorePopupTag = 15654658;
    static constexpr int kWatchMorePopupZOrder = 18;
    static constexpr int kVideoAnimationZOrder = 12;
    static constexpr const char* kLobbyVideoPlacement = "WatchVideoForFreeCoinsFromLobby";

    virtual void onWatchVideoForFreeCoins(qx::Ref* sender = nullptr);
    // The toggle notification: the watch-video button shows exactly for the text "true".
    virtual void onToggleFreeCoinsButtonWithFacebookButton(qx::Ref* object = nullptr);
    // One of the watch-video button, the connect button and the connected mark is visible.
    virtual void toggleFreeCoinsButtonWithFacebookButton(bool showVideo);
    virtual void toggleWatchVideoForFreeCoinsAnimation(bool on);
    virtual void onWatchVideoForFreeCoinsSummaryPopup(qx::Ref* object = nullptr);
    // The paid amount as text (not a number still flies the coins).
    virtual void onShootCoinsFromWatchVideoForFreeCoinsButton(qx::Ref* object = nullptr);
    virtual void shootCoinsFromWatchVideoForFreeCoinsButton(int amount);
    virtual void removeWatchVideoForFreeCoinsPopup();
    virtual void removeWatchVideoForFreeCoinsPopupAndStartVideo();
    void onFaceBook(qx::Ref* sender);
    void onFBConnected(qx::Ref* sender);
    // The reachability answer: status 200 starts the login, anything else tells the player.
    void facebookConnect(qx::Ref* response);
    void setChangeAvatar(bool change) override;
    bool getChangeAvatar() const { return _changeAvatar; }
    void didLoginToFacebook(qx::Ref* object = nullptr);
    void didLogoutFromFacebook(qx::Ref* object = nullptr);
    void checkFacebookSession();
    void getFacebookGifts();
    // Restored player data: the banners' states are recomputed.
    void syncInformationChanged(qx::Ref* object = nullptr);
    // The server's progress is taken only when its level is higher; a higher balance alone is not.
    void receiveSyncInformation();
    bool isConnectedToFacebookInLobby() const { return _connectedToFacebook; }
    qx::Node* getWatchVideoAnimation() const { return _watchVideoAnimation; }
    qx::MenuItem* getFacebookConnectedButton() const { return _facebookConnectedButton; }
    // ==== end of rewarded video and the social network ====

    // ==== collections and super cards (StageSelectLayerCollections.cpp) ====
    static constexpr int kUnseenCardsBadgeTag = 1611032053;
    static constexpr int kCollectionLobbyZOrder = 17;

    // The server's grant {collection tag: [{"collection_item", "item_quantity"}]}; other shapes are skipped.
    void onCollectionUpdateEvent(qx::Ref* object = nullptr);
    // The badge on the collection-zone button: the unseen super cards, once their package is on the device.
    void updateUnseenSuperCardsCount(qx::Ref* object = nullptr);
    // "FEATURE_DOWNLOAD_FINISHED_EVENT" with the package tag as text.
    void onFeatureDownloadFinished(qx::Ref* object = nullptr);
    void onCollectionZonePressed(qx::Ref* sender);
    void onSuperCardsPressed();
    bool isSuperCardsFirstTimeExperienceSeen();
    qx::MenuItem* getCollectionZoneButton() const { return _collectionZoneButton; }
    // ==== end of collections and super cards ====

    // ==== kill switch, forced update and game lock (StageSelectLayerKillSwitch.cpp) ====
    static constexpr const char* kKillSwitchKey = "app_kill_switch";
    static constexpr const char* kGameLockedKey = "is_game_locked";
    static constexpr const char* kGameLockMessageKey = "game_locked_message_to_display";
    static constexpr int kForceClosePopupZOrder = 100;
    static constexpr int kGameLockZOrder = 19;

    // The forced-update popup over everything; from then on the lobby observes nothing.
    void displayAppForceClosePopup(qx::Ref* object = nullptr);
    // The popup button: the store page or the feedback screen, as the stored record says.
    void handleKillSwitchAction(qx::Ref* sender = nullptr);
    // Shows or removes the game-lock popup by the stored lock.
    void handleVelloraGameLock(qx::Ref* object = nullptr);
    qx::Node* getForceClosePopup() const { return _forceClosePopup; }
    qx::Node* getGameLockLayer() const { return gameLockLayer; }
    // ==== end of kill switch, forced update and game lock ====

    // ==== scroll layer and machine scroller (StageSelectLayerScroller.cpp) ====
    // The lobby's tab kind (also the value GameApplication remembers).
    enum scrollerMainType : int32_t {
        SCROLLER_POPULAR = 0,
        SCROLLER_FAVORITES = 1,
        SCROLLER_RECENT = 2,
        SCROLLER_ALL = 3,
        SCROLLER_NONE = 4,
    };
    // Slot tables hold 400 entries; the per-slot passes cover slots 0 to 398.
    static constexpr int kBannerSlotCount = 400;
    static constexpr int kBannerPassSlots = 399;
    static constexpr float kTileWidth = 242.f;
    static constexpr float kTileHeight = 480.f;
    static constexpr int kBannerZOrder = 5;
    static constexpr int kStageTouchEnableActionTag = 155643;
    static constexpr int kBackButtonPictureTag = 123783;
    static constexpr int kBackButtonMenuTag = 123784;
    static constexpr int kTabMenuTag = 123785;
    static constexpr int kTabBlockerMenuTag = 123787;
    static constexpr int kBackButtonItemTag = 153780;
    static constexpr int kTabMenuPriority = -258;
    static constexpr int kTabBlockerPriority = -257;
    static constexpr const char* kComingSoonTag = "coming_soon";
    static constexpr const char* kAdventureWorldTag = "adventure_world";
    static constexpr const char* kVipLoungeTag = "vip_lounge";

    // Builds the band of scrollerType from the tags (the tab builders and the debug search call it).
    virtual void initScrollerMain(const std::vector<std::string>& tags);
    // Pre-count: itemCount, winSize and columnCount from the list; returns the number of fillers.
    virtual int returnNumberOfComingSoonAndUpdateColumnNumber(const std::vector<std::string>& tags);
    // Removes the band, its frame, tab strip and back button.
    virtual void cleanCurrentScroller();
    // A banner whose pictures did not load becomes a download placeholder and its package is asked again.
    void verifyThatBannerIsLoadedCorrectly(int slot, int index, bool forceTall);
    virtual float calcScrollerSpeedWithItems(int count);
    virtual void enableStageTouch();
    virtual void disableStageTouch();
    virtual void enableTabTouch();
    virtual void disableTabTouch();
    virtual std::string getVIPLoungeButtonImageName();
    // Rebuilds the VIP lounge entry's banner in the slot with the current picture, keeping its marks.
    virtual void updateVIPLoungeThemeState(int slot);
    bool isPageHasAPromoOnIt(int page);

    PanZoomScrollLayer* getScroller() const { return scroller; }
    // How many bands this lobby has built (a new band, not a new address, tells a rebuild).
    int getScrollerBuilds() const { return scrollerBuilds; }
    // nullptr for an empty slot or one outside the table.
    qx::MenuItemSprite* getStageBanner(int slot) const;
    qx::Node* getBannerPlaceholder(int slot) const;
    qx::Node* getScrollerContent() const { return scrollerContent; }
    MenuItemImageWithHold* getBannerMenu() const { return bannerMenu; }
    scrollerMainType getScrollerType() const { return scrollerType; }
    const std::vector<std::string>& getCurrentStageTags() const { return currentStageTags; }
    const std::vector<int>& getVipBannerSlots() const { return vipBannerSlots; }
    int getVipLoungeSlot() const { return vipLoungeSlot; }
    int getItemCount() const { return itemCount; }
    int getColumnCount() const { return columnCount; }
    bool isStageTouchEnabled() const { return stageTouchEnabled; }
    bool isTabTouchEnabled() const { return tabTouchEnabled; }
    const qx::Vec2& getHomeOffset() const { return homeOffset; }
    qx::Sprite* getFrameSprite() const { return frameSprite; }
    qx::Node* getScrollerOverlay() const { return scrollerOverlay; }
    qx::MenuItem* getTabItem(scrollerMainType tab) const;
    // The pictures a band of the tab built now from these tags shows (frame, tab strip, back button, banners
    // and their marks, fillers, the rotating events' and the server's free spins' marks), as the build makes
    // them: what a tab's opening has decoded on the workers before it builds. The rotating events' marks
    // count when the build clears their flags or they are not shown yet.
    std::vector<std::string> bandPictures(int tab, const std::vector<std::string>& tags, bool clearIndicators);
    // ==== end of scroll layer and machine scroller ====

    // ==== tabs (StageSelectLayerTabs.cpp) ====
    // The remembered offset of a tab no band has set yet (the smallest positive normal float).
    static constexpr float kUnsetScrollOffset = 1.17549435e-38f;

    // Tab presses (menu selectors); a press on the tab shown or coming does nothing. The tab is built the
    // frame after its band's pictures are decoded on the workers (the band shown stays meanwhile).
    virtual void onPopularPressed(qx::Ref* sender = nullptr);
    virtual void onFavoritesPressed(qx::Ref* sender = nullptr);
    virtual void onRecentPressed(qx::Ref* sender = nullptr);
    virtual void onAllPressed(qx::Ref* sender = nullptr);
    virtual void loadPopularTab();
    // Builds the all-machines tab at once.
    virtual void showAllThemeButtons(float dt = 0.f);
    // The layout step's first build: the tab GameApplication remembers (popular when none is valid).
    void buildRememberedTab();
    // The list without tags that are neither in the catalogue nor VIP-lounge machines; order and repeats kept.
    virtual std::vector<std::string> cleanStagesFromUndefinedStages(const std::vector<std::string>& tags);
    // Rebuilds the shown tab from a fresh list, keeping the tab and its indicators' flags.
    void refreshScroller();
    // "POPULAR_STAGES_FROM_SERVER_CHANGED" and "SCROLLER_FINISHED_MOVING".
    virtual void onPopularStagesChangedFromServer(qx::Ref* object = nullptr);
    virtual void onScrollerFinishedMoving(qx::Ref* object = nullptr);
    // Stores the band's content offset x as the tab's remembered offset (nothing for SCROLLER_NONE or
    // without a band).
    virtual void saveScrollPositionWithType(int type);
    virtual void onBackHomeClicked(qx::Ref* sender = nullptr);
    virtual void onBackToAllClicked(qx::Ref* sender = nullptr);
    virtual void onBlocker(qx::Ref* sender = nullptr);
    // The featured-promotion hook of a tab build: nothing to do.
    virtual void loadFeaturedPromos();
    // The tab's list as a build reads it: fetched and cleaned (not saved).
    std::vector<std::string> stageTagsForTab(int tab);
    bool isBackHomePending() const { return backHomePending; }
    // The tab a press has asked for and whose band is not built yet; SCROLLER_NONE for none.
    scrollerMainType getTabOpening() const { return tabOpening; }
    // ==== end of tabs ====

    // ==== banner states and opening a machine (StageSelectLayerBanners.cpp) ====
    // Child tags and banner tags of the band (a banner tag is a machine index; -1 and kNoMachineBannerTag
    // carry no machine).
    static constexpr int kTimerBadgeTag = 15972;
    static constexpr int kNoMachineBannerTag = 153780;
    static constexpr int kMarkSlotCount = 400;
    static constexpr int kMarkPassSlots = 399;

    // The four marks of a slot (kind 1 small tile, 2 tall), hidden, on the slot's banner.
    virtual void addLockOnItemCell(int slot, const std::string& tag, int kind);
    // Those marks' pictures: lock, gem lock, download spinner, no connection; none for the VIP lounge's and
    // the adventure's entries.
    static std::vector<std::string> lockMarkPictures(const std::string& tag, int kind);
    // The pictures loadStageStateForStageIndex (loadStageStatesVip for a VIP-lounge machine) adds to the
    // machine's banner: the purchase-bar mark and the timer badge (the ready-to-download marker is among the
    // banner's details).
    static std::vector<std::string> stageStatePictures(const std::string& tag, bool vip);
    void loadStageStateForStageIndex(int slot);
    void loadStageStates() override;
    // "GOT_SERVER_MACHINES_EVENT".
    void searchThemeUnlock(qx::Ref* sender);
    virtual void loadStageStatesVip(const std::vector<int>& slots);
    void addUnlockedIndicationOnStageBanner(int slot, const std::string& tag);
    void addUnlockedIndicationOnUnlockedStageBanners();
    void resetUnlockedIndicationOnStageBanners() override;
    void removeUnlockedIndicationFromStageBanners();
    void removeUnlockedIndicationFromStageBanner(int slot);
    // "THEME_DOWNLOAD_FINISHED_EVENT" / "BANNER_DOWNLOAD_FINISHED_EVENT", with the tag as a string object.
    void themeDownloadFinished(qx::Ref* tag);
    // The banner's picture is decoded on the workers and shown in its slots the frame after.
    void bannerDownloadFinished(qx::Ref* tag);
    void showDownloadedBanner(const std::string& tag);
    void addSpecialDetailsToThemeOnLoad();
    void loadLeprechaunIndicator();
    void loadHotMachineIndicator();
    void loadLeprechaunIndicatorForThemeIndex(int slot);
    void loadHotMachineIndicatorForThemeIndex(int slot);
    void pauseBackgroundEmitter(qx::Node* node, qx::ParticleSystem* emitter);
    void resumeBackgroundEmitter(qx::Node* node, qx::ParticleSystem* emitter);
    // Presses on a banner of the band (menu selectors).
    virtual void onStageWithStageTag(qx::Ref* sender);
    virtual void onStageWithStageTagFromVip(qx::Ref* sender);
    void openStage(const std::string& tag) override;
    void openStage(const std::string& tag, qx::Ref* banner);
    // The transition's callback: data is the qx::String with the tag, kept alive by the lobby until then.
    void openStageWithTransitionLayer(qx::Node* node, void* data);
    virtual std::string getLobbyTagByType();
    virtual int32_t getStageLocationInScrollerByTag(const std::string& tag);
    virtual void cleanUnusedMemory();
    // "MENUITEM_HOLD_ACTIVATED" with the held item.
    virtual void onHold(qx::Ref* heldItem);
    qx::MenuItemSprite* getButtonByTag(int tag);
    void reportLobbyRefreshedEvent();
    // Empties the four mark tables (the marks go with their banners).
    void clearStageMarkTables();
    // A slot's marks; nullptr for none or a slot outside the tables.
    qx::Sprite* getLockMark(int slot) const;
    qx::Sprite* getGemLockMark(int slot) const;
    qx::Sprite* getDownloadSpinner(int slot) const;
    qx::Sprite* getNoConnectionMark(int slot) const;
    bool isHoldOpen() const { return holdOpen; }
    bool isOpeningStage() const { return openingStage; }
    // ==== end of banner states and opening a machine ====

    // ==== download progress on banners (StageSelectLayerDownloads.cpp) ====
    // A progress notification {"themeTag", "percent"} applied to every banner of the machine.
    void downloadProgressChanged(qx::Dictionary* dictionary) override;
    virtual void registerToDownloadEvent();
    virtual void unregisterToDownloadEvent();
    virtual void loadDownloadProgressBars();
    virtual void clearProgressBars();
    virtual void initProgressBars();
    void loadDownloadProgressBarForStageIndex(int slot);
    // The pictures of a machine's progress elements: box, bar's back, bar, text.
    static std::vector<std::string> progressBarPictures(const std::string& tag);
    void setProgressBarPercentage(int percent, int slot);
    void setProgressBarPercentageForVipStage(int percent, int slot);
    // Hides the slot's four elements (a finished download).
    void hideProgressElements(int slot);
    // A slot's progress elements; nullptr for none or a slot outside the arrays.
    qx::Sprite* getProgressBox(int slot) const;
    qx::Sprite* getProgressBarBack(int slot) const;
    qx::ProgressTimer* getProgressTimer(int slot) const;
    qx::Sprite* getProgressText(int slot) const;
    // ==== end of download progress on banners ====

    // ==== favourites and timed machines (StageSelectLayerBanners.cpp) ====
    virtual void displayFavoritesScreen(const std::string& tag);
    virtual void onFavoritesClosed();
    FavoritesLayer* getFavoritesLayer() const { return favoritesLayer; }
    // ==== end of favourites and timed machines ====

    // ==== collect bonus and hourly wheel (StageSelectLayerCollect.cpp) ====
    static constexpr int kHourlyCollectZOrder = 10;
    static constexpr int kCoinShowerZOrder = 11;
    static constexpr int kCollectArrowZOrder = 12;
    static constexpr int kSuperSpinZOrder = 17;
    static constexpr int kTurboCollectIconTag = 4435434;
    static constexpr int kMaxBonusTimeSec = 10800;

    // The collect button's first look and the half-second display tick. The countdown itself is
    // GameConstants::onBonusTimer, which the lobby schedules; the display only reads g_nBonusTimeSec.
    void startBonusTimer();
    void onBonusTimer(float dt);
    void dispCollectLabel();
    void startCollectLabel();
    void switchArrowSprite();
    void shutDownCollectLabel();
    void loadCollectButton(const qx::Vec2& position);
    void refreshCollectButton();
    // "HOURLY_COLLECT_BTN_COLLECT_PRESSED": pays one collect; ignored while a collect runs or the countdown
    // has not reached zero.
    void onCollection(qx::Ref* sender = nullptr);
    void animateCollectSprites(float dt);
    void dispSuperSpin();
    void removeSuperSpinLayer(SuperSpinLayer* layer, int amount, int multiplier) override;
    void removeCollectWinLayer(CollectWinLayer* layer) override;
    void shootCoinsAtBalanceWithAnimation(int count);
    void shootCoinsAtBalance(int count);
    qx::Animation* getCoinFrameAnimation();
    // A coin of the shower has landed (CallFuncND: the coin is the node).
    void removeSprite(qx::Node* node, void* sprite);
    void refreshTurboCollectButton();
    void stopTurboCollectEffect();
    void burnDownCollectTime(float dt);
    void playTurboCollectSound();
    void onTurboCollectEnd();
    void removeTurboCollectEmitters();
    void startSystem(qx::Node* node, void* emitter);
    void stopSystem(qx::Node* node, void* emitter);
    // The wheel: built with the bottom bar, rebuilt on "REFRESH_HOURLY_COLLECT_LAYER" (object: the boost
    // or nothing), and its idle loop while the bonus is ready.
    void loadHourlyCollectLayer();
    // What the collect shows later than its build (the coins a collect shoots, the arrows of the boosted wheel's
    // idle cycle), decoded ahead as the lobby opens and as the wheel is built again while it is up.
    std::vector<std::string> hourlyCollectPicturesAhead() const;
    void updateHourlyCollectBoostedStatus(qx::Ref* boost = nullptr);
    void rotateHourlyCollectWheel();
    void stopHourlyCollectWheel();
    // The destructor's share: the collect button's actions stop and it turns transparent.
    void collectBonusTeardown();

    HourlyCollectLayer* getHourlyCollectLayer() const { return hourlyCollectLayer; }
    // How many wheels this lobby has built.
    int getHourlyCollectLayerBuilds() const { return hourlyCollectLayerBuilds; }
    qx::MenuItem* getCollectButton() const { return collectButton; }
    qx::LabelBMFont* getCollectTimeLabel() const { return collectTimeLabel; }
    qx::Sprite* getCollectArrow(int index) const { return index == 0 ? collectArrow0 : collectArrow1; }
    qx::Sprite* getCurrentCollectArrow() const { return currentCollectArrow; }
    bool isCollecting() const { return collecting; }
    bool isHourlyCollectWheelRunning() const;
    double getSuperSpinTotal() const { return superSpinTotal; }
    const qx::Vec2& getCollectPosition() const { return collectPosition; }
    // ==== end of collect bonus and hourly wheel ====

    // ==== stores and balance bar (StageSelectLayerStores.cpp) ====
    static constexpr int kStoreShadeZOrder = 16;
    static constexpr int kStoreZOrder = 17;
    static constexpr int kBuyButtonHighlightTag = 15654657;
    static constexpr int kVIPLockedMessageTag = 25025025;
    static constexpr int kDailySaleTag = 2000;

    // The "+" buttons, the balances and the bottom-bar store button.
    void onCoinsBalanceButtonClicked(qx::Ref* sender = nullptr);
    void onGemsBalanceButtonClicked(qx::Ref* sender = nullptr);
    void onBuyBlackDiamonds(qx::Ref* sender = nullptr);
    void onBottomStoreButtonClicked(qx::Ref* sender = nullptr);
    // A store's request to switch to the coin (onBuy) or gem store (onBuyGems).
    void onBuy(qx::Ref* sender = nullptr);
    void onBuyGems(qx::Ref* sender = nullptr);
    // Other screens: the gem store, or the store chosen last (coins unless gems were chosen).
    void openGemStore() override;
    void dispCoinStoreLayer();
    // A store's close request; closes the coin or gem store still up (the flag is not used).
    void removeStore(bool keepOverlay = false);
    // The store's closed callback (a Bool object: whether it closes to switch stores).
    void onStoreClosed(qx::Ref* switching);
    void onFailedToOpenStore(qx::Ref* = nullptr);
    void dispBlackDiamondStore();
    void removeBlackDiamondStore();
    void onFailedToOpenBlackDiamondStore();
    void onDailyBuy(qx::Ref* sender = nullptr);
    void onDailyClose(qx::Ref* sender = nullptr);
    // The shine that runs over the "+" buttons while they are enabled, gone while a popup is up.
    virtual void highlightBuyButtons();
    virtual void stopHighlightingBuyButtons();
    void toggleBuyBtnAnimation(bool on);
    // The shine's frames: the lobby holds them decoded from its build to its end, as the shine comes back after
    // every popup.
    static std::vector<std::string> buyButtonShinePictures();
    // 1 gems, 2 black diamonds, else coins: the "+" button's position in its parent's space.
    qx::Vec2 getBuyBtnPositionForCurrency(int currency) override;
    // World positions of the balance labels; (0, 0) while a label or its parent is missing.
    qx::Vec2 getGlobalBalancePosition() override;
    qx::Vec2 getGlobalGemBalancePosition() override;
    qx::Vec2 getGlobalBlackDiamondBalancePosition() override;
    // 20 icons of each chosen currency fly from the point to its balance; the selector is called on the
    // lobby as each lands.
    void shootCurrencyToBalanceFromPosition(const qx::Vec2& point, qx::SEL_CallFunc selector, bool coins, bool gems,
                                            bool blackDiamonds) override;
    void removeVIPLockedLayer() override;
    // "VIP_UNLOCKED_BY_SERVER".
    void openVIPLounge(qx::Ref* object = nullptr);

    CoinStoreLayer* getStoreOpener() const { return storeOpener; }
    bool isStoreOpen() const { return storeOpen; }
    bool isGemStoreChosen() const { return gemStoreChosen; }
    const std::string& getOpenedFromText() const { return openedFromText; }
    BlackDiamondStoreLayer* getBlackDiamondStore() const { return blackDiamondStore; }
    bool isBlackDiamondStoreOpen() const { return blackDiamondStoreOpen; }
    qx::Node* getStoreShade() const { return storeShade; }
    // ==== end of stores and balance bar ====

    // ==== offers and popups (StageSelectLayerOffers.cpp) ====
    static constexpr int kSalePromoZOrder = 17;
    static constexpr int kSpecialGiftZOrder = 19;
    static constexpr int kChristmasMorningZOrder = 10;
    static constexpr int kFacebookLoginGiftZOrder = 14;

    // Every frame while no store is open: the sale of the player's kind (VIP or not) when it is due.
    void checkDisplaySalePromo();
    // The picture of the sale of the player's kind when it is due (saved and not shown yet), else empty.
    static std::string dueSalePicture();
    // The sale, with the currency as a text ("gems" opens the gem store); not over a store, the settings,
    // the super spin or the special gift.
    void onSalePromo(qx::Ref* object = nullptr);
    // At most once per run of the program.
    void dispSalePromoLayer(const std::string& imagePath, bool opensGemStore);
    // The sale popup went (closed, no picture, or opening the store).
    void removeSalePromoLayer() override;
    // The layout step: the entry promotion request, or the rating prompt when one is requested; neither
    // before the first-run guidance was seen.
    void displayPromoOrRateUs();
    void checkPromos();
    // "GIFT_AVAILABLE_EVENT"; 0.5 s after init; and callers outside the lobby (unconditional).
    void onSpecialGift(qx::Ref* object = nullptr);
    void checkSpecialGift();
    void dispSpecialGiftLayer();
    // The gift popup's collect animation ended: the popup goes whatever page is up. On the lobby's own page
    // its controls come back and it follows what the gift credited; a lobby being left keeps them off.
    void removeSpecialGiftLayer();
    void displayChristmasMorningLayer();
    void manageFacebookLoginGift(float dt = 0.f);
    // A featured purchase's result ({"success", "shootGems"} booleans): coins or gems fly from the
    // carousel to their balance, unlocking the carousel as each lands; without success it is unlocked.
    virtual void shootCoinsFromLobbyFeaturePromo(qx::Ref* result = nullptr);
    virtual void unlockFeaturedLobbyMovement();
    // A record for the carousel: added as a page, kept in the featured list and reported as displayed.
    // Nothing without a carousel. Indicators and the automatic movement only once it has two pages.
    virtual void loadFeaturedPromo(LobbyFeaturedPromoData* record);
    // A press on the carousel acts on its current record by the record's kind; nothing for a placeholder,
    // a pack already granted, a machine while one is opening, or a store while one is open.
    virtual void onPromoItemPress(qx::Ref* item = nullptr);
    const std::vector<qx::RefPtr<LobbyFeaturedPromoData>>& getFeaturedPromos() const { return featuredPromos; }
    // The carousel the lobby holds (the lobby does not create one itself); nullptr for none.
    void setPromoCarousel(MainLobbyPromoSelectionItem* carousel);
    MainLobbyPromoSelectionItem* getPromoCarousel() const { return promoCarousel; }
    bool isSaleDisplayed() const { return saleDisplayed; }
    qx::Node* getSalePromoLayer() const { return salePromoLayer; }
    qx::Node* getSpecialGiftLayer() const { return specialGiftLayer; }
    // ==== end of offers and popups ====

    // ==== first-run guidance (StageSelectLayerFirstExperience.cpp) ====
    static constexpr int kFirstExperienceZOrder = 13;
    static constexpr const char* kFirstExperienceTheme = "retro";

    // Which guidance runs on the lobby's first entry: none once the player has seen it, the new-player
    // walk on the first run ever, the two lobby screens after an update from an old version.
    virtual void manageFirstExperience();
    virtual void runFirstExperienceOnfirstRunEver();
    virtual void runFirstExperienceOnLobbyUpdate();
    // The new player tapped the guided banner: the guidance is seen, the machine opens.
    virtual void onFirstExperienceStagePressed();
    // ==== end of first-run guidance ====

    // ==== banner marks and server-granted free spins (StageSelectLayerMarks.cpp) ====
    // The ribbon kinds of addStripToStage; any other value draws the new-bonus ribbon.
    enum StripType : int32_t {
        STRIP_NEW_BONUS = 0,
        STRIP_GUARANTEED_WILDS = 1,
        STRIP_CASCADING = 2,
    };
    static constexpr int kAdminFreeSpinsZOrder = 17;

    // A ribbon on the first banner of a known machine: the cascading ribbon at its top-right corner, the
    // others at its centre. Nothing for a machine without a banner in the band.
    void addStripToStage(StripType kind, const std::string& tag);
    // The new-bonus ribbon on the machine's banner, only when the machine's index lies on that page.
    void addNewBonusStrip(const std::string& tag, int page);
    // The free-spin marks of the last grant, and the gift-count badges, as the lobby keeps them.
    const std::vector<qx::Sprite*>& getAdminFreeSpinsMarks() const { return adminFreeSpinsMarks; }
    const std::vector<qx::Node*>& getChristmasGiftBadges() const { return christmasGiftBadges; }
    // A grant opens the pick-a-machine popup and marks the granted machines' banners; every call of
    // showAdminFreeSpinsIndicators replaces the marks of the call before (a VIP grant marks only the VIP
    // lounge's banner). One rotating-event indicator is shown per "GOT_ROTATING_EVENTS_DATA_EVENT", the
    // leprechaun's first.
    void updateFacebookGiftsAvailable(qx::Ref* object = nullptr);
    void adminFreeSpinsAvailable(qx::Ref* object = nullptr);
    void loadRotatingEventIndicator(qx::Ref* object = nullptr);
    void showAdminFreeSpinsIndicators(AdminFreeSpins* freeSpins);
    // The pictures of the marks the stored grant puts on a band of these machines (the lobby's entries).
    static std::vector<std::string> adminFreeSpinsMarkPictures(const std::vector<std::string>& tags);
    // The pictures of the rotating events' indicators on a band of these machines, those asked for.
    static std::vector<std::string> rotatingEventIndicatorPictures(const std::vector<std::string>& tags,
                                                                   bool leprechaun, bool hotMachine);
    // ==== end of banner marks and server-granted free spins ====

protected:
    StageSelectLayer() = default;

private:
    static qx::Scene* sceneWithLayer(const std::function<bool(StageSelectLayer*)>& initialise);

    // ==== lifecycle (state) ====
    void registerObservers();
    void removeObservers();
    void runDebugLobbySearchStage(const std::string& text);
    void unloadLobbyEffects();

    bool _withFirstExperience = false;
    bool _grantFacebookGift = false;
    int64_t _facebookLoginPrize = 0;
    double _shownBalance = 0.0;
    int64_t _shownGems = 0;
    int64_t _shownBlackDiamonds = 0;
    int _shownLevel = 0;
    float _assetScale = 1.f;
    qx::Size _winSize;
    qx::Vec2 _centerPoint;
    bool _vipUnlockedAtEntry = false;
    bool _killSwitchState = false;
    bool _bonusTimerAttached = false;
    std::string _pendingSearchText;
    // ==== end of lifecycle (state) ====

    // ==== header and bottom bar (state) ====
    void addHeaderItems(qx::Menu* menu);
    void fitHeaderLabel(qx::LabelBMFont* label, const std::string& text, float width, float height, bool enlarge);

    qx::Sprite* _background = nullptr;
    qx::Sprite* _headerSprite = nullptr;
    qx::Sprite* _bottomBarSprite = nullptr;
    qx::Sprite* balanceBackground = nullptr;
    qx::Sprite* _levelSprite = nullptr;
    qx::Sprite* _blackDiamondAnimationSprite = nullptr;
    qx::MenuItem* coinPlusButton = nullptr;
    qx::MenuItem* gemPlusButton = nullptr;
    qx::MenuItem* blackDiamondPlusButton = nullptr;
    qx::MenuItem* _coinTapArea = nullptr;
    qx::MenuItem* _gemTapArea = nullptr;
    qx::MenuItem* _blackDiamondTapArea = nullptr;
    qx::MenuItem* _settingsButton = nullptr;
    qx::MenuItem* _inboxButton = nullptr;
    qx::MenuItem* _facebookConnectButton = nullptr;
    qx::MenuItem* _facebookConnectedButton = nullptr;
    qx::MenuItem* _watchVideoArea = nullptr;
    qx::MenuItem* _storeButton = nullptr;
    qx::MenuItem* _collectionZoneButton = nullptr;
    qx::LabelBMFont* coinBalanceLabel = nullptr;
    qx::LabelBMFont* gemBalanceLabel = nullptr;
    qx::LabelBMFont* blackDiamondBalanceLabel = nullptr;
    qx::LabelBMFont* _levelLabel = nullptr;
    qx::Node* _settingLayer = nullptr;
    bool _connectedToFacebook = false;
    std::vector<qx::Node*> _bottomPanels;
    int _bottomPanelIndex = 0;
    bool settingsOpen = false;
    // ==== end of header and bottom bar (state) ====

    // ==== special timed events (state) ====
    void endSpecialEventStrip();
    // Where the strip shows next: icon swap, label fade and the transition frames.
    void moveSpecialEventStripTo(SpecialTimedEvent* next);

    qx::Node* _specialEventStrip = nullptr;
    // Kept (retained) while the strip shows it: the manager may drop its events meanwhile.
    qx::RefPtr<qx::Ref> _currentSpecialEvent;
    double _specialEventElapsed = 0.0;
    qx::PicturesAhead _specialEventStripAhead;
    // ==== end of special timed events (state) ====

    // ==== rewarded video and the social network (state) ====
    qx::Node* _watchVideoAnimation = nullptr;
    // The figure's page, read as it first draws (a frame or more after the lobby builds it): decoded ahead.
    qx::PicturesAhead _watchVideoFigurePage;
    bool _changeAvatar = false;
    // ==== end of rewarded video and the social network (state) ====

    // ==== kill switch, forced update and game lock (state) ====
    qx::Node* _forceClosePopup = nullptr;
    qx::Node* gameLockLayer = nullptr;
    // ==== end of kill switch, forced update and game lock (state) ====

    // ==== scroll layer and machine scroller (state) ====
    // Frame, tab strip and back button around the band, and the pieces of one build.
    void addScrollerFrame();
    void addBackHomeButton();
    void placeScrollerInOverlay();
    float rememberedOffsetForTab(int tab) const;
    // The tile of a list entry as the pre-count and the walk read it (1 small, 2 tall).
    int tileOfEntry(const std::string& tag);
    // Creates the banner of an entry in the slot, by kind, and gives the kind's y as a bottom entry (a
    // fraction of the band's height); false when the entry is left out.
    bool createBannerForEntry(const std::string& tag, int slot, float& bottomY);
    // The picture of that banner; empty for an entry left out. `downloadPlaceholder`, when given, tells a
    // banner still to download (its placeholder takes no details).
    std::string bannerPictureOfEntry(const std::string& tag, bool* downloadPlaceholder);
    // The tag the banner's details are drawn for.
    static std::string detailsTagOfEntry(const std::string& tag);
    // The entries of a band of the tab from its list: the all-machines tab after its first build ends with
    // coming-soon places, and a list longer than the band's slots is cut; `listed` gets the count before the
    // cut.
    std::vector<std::string> bandEntries(int tab, const std::vector<std::string>& tags, size_t* listed);
    qx::MenuItemSprite* makeBannerItem(const std::string& picture, qx::SEL_MenuHandler selector, bool highlight);
    // Places a created banner: opacity, details, placeholder, menu child.
    void placeBanner(int slot, const std::string& detailsTag, bool details, const qx::Vec2& position);
    bool setStageBanner(int slot, qx::MenuItemSprite* banner);
    void setBannerPlaceholder(int slot, qx::Node* placeholder);

    scrollerMainType scrollerType = SCROLLER_NONE;
    std::vector<std::string> currentStageTags;
    int itemCount = 1;
    int columnCount = 0;
    int currentColumn = 0;
    float tileWidth = kTileWidth;
    float tileHeight = kTileHeight;
    qx::Size winSize;
    PanZoomScrollLayer* scroller = nullptr;
    qx::Node* scrollerContent = nullptr;
    MenuItemImageWithHold* bannerMenu = nullptr;
    qx::MenuItemSprite* stageBanners[kBannerSlotCount] = {};
    qx::Node* bannerPlaceholders[kBannerSlotCount] = {};
    bool bannerIsDownloadPlaceholder[kBannerSlotCount] = {};
    std::vector<int> vipBannerSlots;
    int vipLoungeSlot = -1;
    bool stageTouchEnabled = true;
    bool tabTouchEnabled = true;
    qx::Vec2 homeOffset;
    bool comingSoonArmed = false;
    bool firstScrollerBuild = true;
    bool scrollerBuiltOnce = false;
    qx::Sprite* frameSprite = nullptr;
    qx::Node* scrollerOverlay = nullptr;
    qx::MenuItem* popularTabItem = nullptr;
    qx::MenuItem* favoritesTabItem = nullptr;
    qx::MenuItem* recentTabItem = nullptr;
    qx::MenuItem* allTabItem = nullptr;
    qx::MenuItem* tabBlockerItem = nullptr;
    qx::Menu* tabMenu = nullptr;
    qx::Size tabSize;
    float rememberedOffset = kUnsetScrollOffset;
    int scrollerBuilds = 0;
    // ==== end of scroll layer and machine scroller (state) ====

    // ==== tabs (state) ====
    // Fetches, cleans and (popular, favourites, recent) saves the tab's list, then builds it.
    void buildTab(scrollerMainType tab, bool clearIndicators);
    // buildTab the frame after the band's pictures are decoded on the workers, the touches held meanwhile; a
    // later opening replaces one not built yet. `silent` builds without the tab sound.
    void openTab(scrollerMainType tab, bool silent);
    // The tab coming when one is opening, else the tab shown.
    scrollerMainType tabShownOrComing() const { return tabOpening != SCROLLER_NONE ? tabOpening : scrollerType; }
    bool backHomePending = false;
    scrollerMainType tabOpening = SCROLLER_NONE;
    // Tells the latest opening from those it replaced.
    int tabOpenings = 0;
    // ==== end of tabs (state) ====

    // ==== banner states and opening a machine (state) ====
    // Marks per banner slot (nullptr = none); LA's internet handlers read the spinners and no-connection marks.
    qx::Sprite* stageLockMarks[kMarkSlotCount] = {};
    qx::Sprite* stageGemLockMarks[kMarkSlotCount] = {};
    qx::Sprite* bannerDownloadSpinners[kMarkSlotCount] = {};
    qx::Sprite* bannerNoConnectionMarks[kMarkSlotCount] = {};
    bool holdOpen = false;
    bool openingStage = false;
    bool leprechaunIndicatorLoaded = false;
    bool hotMachineIndicatorLoaded = false;
    qx::Sprite* leprechaunSprite = nullptr;
    // ==== end of banner states and opening a machine (state) ====

    // ==== download progress on banners (state) ====
    std::vector<qx::Sprite*> progressBoxes;
    std::vector<qx::Sprite*> progressBarBacks;
    std::vector<qx::ProgressTimer*> progressTimers;
    std::vector<qx::Sprite*> progressTexts;
    // ==== end of download progress on banners (state) ====

    // ==== favourites and timed machines (state) ====
    FavoritesLayer* favoritesLayer = nullptr;
    // ==== end of favourites and timed machines (state) ====

    // ==== collect bonus and hourly wheel (state) ====
    // One coin of a shower on its seven-move flight to the balance.
    void shootCoinAtBalance(qx::Sprite* coin);

    // The wheel and its parts are children of the lobby (the button and label of the wheel).
    HourlyCollectLayer* hourlyCollectLayer = nullptr;
    int hourlyCollectLayerBuilds = 0;
    qx::MenuItem* collectButton = nullptr;
    qx::LabelBMFont* collectTimeLabel = nullptr;
    qx::Sprite* collectArrow0 = nullptr;
    qx::Sprite* collectArrow1 = nullptr;
    qx::Sprite* currentCollectArrow = nullptr;
    qx::Vec2 collectPosition;
    bool collecting = false;
    bool turboBurnDown = false;
    int superSpinTicks = 5;
    double superSpinTotal = 0.0;
    bool hourlyCollectWheelLoop = false;
    // The boost last applied to the wheel; only compared, never called (the boosts service keeps it).
    const qx::Ref* activeHourlyCollectBoost = nullptr;
    qx::Node* turboCollectEmitter = nullptr;
    int turboDisplayedSeconds = 0;
    // ==== end of collect bonus and hourly wheel (state) ====

    // ==== stores and balance bar (state) ====
    // The coin or gem store's opener while such a store is up (no offer is dequeued meanwhile).
    CoinStoreLayer* storeOpener = nullptr;
    qx::Node* storeShade = nullptr;
    bool storeOpen = false;
    bool gemStoreChosen = false;
    std::string openedFromText;
    BlackDiamondStoreLayer* blackDiamondStore = nullptr;
    qx::Node* blackDiamondShade = nullptr;
    bool blackDiamondStoreOpen = false;
    qx::PicturesAhead buyButtonShine;
    // ==== end of stores and balance bar (state) ====

    // ==== offers and popups (state) ====
    bool saleDisplayed = false;
    qx::Node* salePromoLayer = nullptr;
    // The pictures of the sale due as the lobby opens, until its popup goes.
    qx::PicturesAhead salePicturesAhead;
    qx::Node* specialGiftLayer = nullptr;
    MainLobbyPromoSelectionItem* promoCarousel = nullptr;
    std::vector<qx::RefPtr<LobbyFeaturedPromoData>> featuredPromos;
    // ==== end of offers and popups (state) ====

    // ==== first-run guidance (state) ====
    // ==== end of first-run guidance (state) ====

    // ==== banner marks and server-granted free spins (state) ====
    // Both lists hold a reference to each entry: a band rebuilt in between frees the banners, not the marks.
    void removeAdminFreeSpinsMarks();
    void removeChristmasGiftBadges();
    // The first slot (VIP-lounge machines' slots left out) whose banner is the machine's; -1 when none.
    int firstSlotOfMachine(const std::string& tag) const;

    std::vector<qx::Sprite*> adminFreeSpinsMarks;
    std::vector<qx::Node*> christmasGiftBadges;
    // ==== end of banner marks and server-granted free spins (state) ====
};
