#pragma once
// The VIP lounge screen, a scene of its own beside the lobby, reached through the machine tag "vip_lounge"
// (the stage factory, and machines left with the exit option "vip_lounge").
//
// How the player (and the host's scripted player) uses it: the thirteen machines sit on five pages of three
// tiles (ComponentUIStagesManager: the arrow items or a swipe turn the page, a tile opens its machine or starts
// its download); a machine opened from a tile comes back to the lounge on the same page. The top bar shows
// the balance, gems, black diamonds and level (ComponentPlayer) with the buy buttons (kBuyCoinsTag,
// kBuyGemsTag, kBuyBlackDiamondsTag), the settings button (kSettingsTag) and the home button (kHomeTag,
// back to the lobby); the bottom bar holds the store (kStoreTag), the VIP collection hall (kCollectionTag),
// the social-network connect button (kConnectTag: ComponentFBLogin logs in under the loading overlay) and
// the hourly collect. A connected, unregistered player is offered the registration bonus
// (VipRegistrationBonus: its claim button pays); a visitor is asked to register by the welcome pages
// (VipWelcomePages: their buttons, the e-mail path and the host's answer to the e-mail dialog); the "new"
// marks, the back-to-lobby tooltip and the VIP collection introduction are VipLoungeHints' (the
// introduction's buttons turn its pages). The VIP service button (kVipServiceTag, shown to a player the
// server calls VIP) opens the Java half's VIP feedback screen. The tile of the machine that holds the rotating mini
// jackpot carries its ornament (ComponentRotatingJackpot). The device's back key asks the Java half's back
// dialog, as the lobby does.
//
// Every picture is the lounge package's ("vip_lounge": Tools::imageNameByStageWithStage); a lounge without
// its top bar or home button is not opened, so the player is never shut in. Built, it asks for the VIP
// store catalogue and the player's VIP status. While the lounge is up the page state g_nPageState is 2.
// The shared tools reach it as a LoungeScreen (ToolsHooks::lounge()). Rendering thread only.

#include <map>
#include <string>
#include <vector>

#include "base/Types.h"
#include "nodes/Layer.h"
#include "tools/LoungeScreen.h"

namespace qx {
class Dictionary;
class LabelBMFont;
class Menu;
class MenuItem;
class ProgressTimer;
class Ref;
class Scene;
class Sprite;
}  // namespace qx
class AdminFreeSpins;
class ComponentFBLogin;
class ComponentHourlyCollect;
class ComponentSettings;
class ComponentRotatingJackpot;
class ComponentPlayer;
class ComponentUIStagesManager;
class VipLoungeHints;
class VipLoungeStores;
class VipRegistrationBonus;
class VipWelcomePages;

// Where the lounge is left for.
enum VIP_LOUNGE_EXIT_TO_OPTIONS {
    // Somewhere the caller opens itself (a machine): only the lounge's own leaving steps run.
    VIP_LOUNGE_EXIT_TO_NONE = 0,
    VIP_LOUNGE_EXIT_TO_LOBBY = 1,
};

class VipLounge : public qx::Layer, public LoungeScreen {
public:
    static constexpr const char* kStage = "vip_lounge";
    static constexpr int kTopBarTag = 5555;
    static constexpr int kBottomBarTag = 6666;
    static constexpr int kNewMarkTag = 231316;
    // Buttons the player presses.
    static constexpr int kBuyCoinsTag = 231330;
    static constexpr int kBuyGemsTag = 231331;
    static constexpr int kBuyBlackDiamondsTag = 231332;
    static constexpr int kSettingsTag = 231333;
    static constexpr int kHomeTag = 231334;
    static constexpr int kStoreTag = 231335;
    static constexpr int kCollectionTag = 231336;
    static constexpr int kConnectTag = 231337;
    static constexpr int kVipServiceTag = 231338;
    static constexpr int kPageState = 2;
    static constexpr int kPageCount = 5;
    static constexpr int kTilesPerPage = 3;
    static constexpr int kDownloadBarZOrder = 5;
    static constexpr int kPopupZOrder = 17;
    static constexpr int kMachineTransitionZOrder = 5;
    // The transition layer that covers the lounge while it leaves for the lobby.
    static constexpr int kExitTransitionZOrder = 29;
    static constexpr float kLobbyFadeDuration = 0.4f;
    static constexpr const char* kVipStatusEvent = "RECEIVED_VIP_STATUS_DATA_EVENT";
    static constexpr const char* kEmailRegisteredEvent = "EMAIL_REGISTRATION_FINISHED";
    static constexpr const char* kHallExitedEvent = "VIP_COLLECTION_HALL_EXITED";
    static constexpr const char* kRotatingEventsEvent = "GOT_ROTATING_EVENTS_DATA_EVENT";

    static qx::Scene* scene();
    static VipLounge* create();
    bool init() override;
    ~VipLounge() override;
    // The lounge while it exists, else nullptr.
    static VipLounge* Instance();

    void onEnterTransitionDidFinish() override;
    // The home button: ignored while something the lounge opened is up, or while it is already leaving.
    void onHome(qx::Ref* sender);
    void exitTo(int option);
    void keyBackClicked() override;

    // The download bars on the tiles: {"themeTag": string, "percent": integer} for a lounge machine, 0 to 99.
    void downloadProgressChanged(qx::Ref* progress) override;
    void themeDownloadFinished(qx::Ref* tag);
    void themeDownloadFailed(qx::Ref* tag);
    void removeStageLockedMaskForTheme(const std::string& tag) override;
    void openGemStore() override;
    qx::Node* asNode() override { return this; }

    // The grid's callbacks: a machine the player may enter (the lounge owns one reference of the tag), and
    // a tap that started a download or showed a lock.
    void onThemeOpens(qx::Ref* tag);
    void onThemeDownloadBegan(qx::Ref* tag);

    // The Java half's e-mail dialog's answer (the welcome pages' e-mail registration). Never logged: it is
    // the player's.
    void emailEditBoxCallbackFunc(const std::string& text);
    const std::string& getEnteredEmail() const;
    VipWelcomePages* getWelcomePages() const { return m_welcomePages; }
    VipLoungeHints* getHints() const { return m_hints; }
    // The VIP collection introduction (VipLoungeHints), from its first page without a sender.
    void presentVipCollectionFirstTimeUserExperiencePopup(qx::Ref* sender = nullptr);

    // The machines of a VIP grant of free spins carry the granted mark on their tiles (a grant of the
    // lobby's machines, or none, marks nothing and takes earlier marks off); the lounge is built with the
    // saved grant's marks.
    void showAdminFreeSpinsIndicators(AdminFreeSpins* grant);
    const std::vector<std::string>& getAdminFreeSpinsMachines() const { return m_adminFreeSpinsMachines; }
    const std::vector<qx::Sprite*>& getAdminFreeSpinsIndicators() const { return m_adminFreeSpinsIndicators; }
    // The rate-us prompt for a registered player who has been here before, when the game asks for it.
    void showRateUsIfRequired();
    // The VIP service button shows exactly while the server calls the player VIP.
    void refreshVipServiceButtonVisibility();
    void onVipServicePressed(qx::Ref* sender = nullptr);

    // The rotating mini jackpot's ornament on its machine's tile, once per lounge (again on the rotating
    // events' data until it is placed).
    void initRotatingJackpot(qx::Ref* sender = nullptr);
    ComponentRotatingJackpot* getRotatingJackpot() const { return m_rotatingJackpot; }

    // The social network: the connect button's look follows the login (updateFBLogin asks the social
    // network; the login component's handlers onFBLogin and onFBLogout tell it); a connected, unregistered
    // player is offered the registration bonus (its screen: VipRegistrationBonus).
    void updateFBLogin();
    void onFBLogin();
    void onFBLogout();
    ComponentFBLogin* getFBLogin() const { return m_fbLogin; }
    void presentBonusOnRegistryScreen(bool firstVariant);
    // The e-mail registration's answer, in the middle of play: the screen opens the frame after its pictures are in.
    void presentBonusOnRegistryScreenTrue(qx::Ref* = nullptr);
    VipRegistrationBonus* getRegistrationBonus() const { return m_registrationBonus; }
    qx::MenuItem* getConnectButton() const { return m_connectButton; }
    qx::MenuItem* getConnectedButton() const { return m_connectedButton; }

    void startBgMusic(qx::Ref* sender = nullptr);
    void stopBgMusic();
    // The grid's touches off or on, with the busy flag.
    void disableTouches();
    void enableTouches();

    bool isBusy() const { return m_isBusy; }
    qx::Sprite* getBackground() const { return m_background; }
    qx::Sprite* getTopBar() const { return m_topBar; }
    qx::Sprite* getBottomBar() const { return m_bottomBar; }
    qx::MenuItem* getHomeButton() const { return m_homeButton; }
    qx::MenuItem* getSettingsButton() const { return m_settingsButton; }
    qx::MenuItem* getStoreButton() const { return m_storeButton; }
    qx::MenuItem* getCollectionButton() const { return m_collectionButton; }
    // The settings panel while it is open.
    ComponentSettings* getSettingsPanel() const { return m_settingsPanel; }
    qx::MenuItem* getVipServiceButton() const { return m_vipServiceButton; }
    ComponentUIStagesManager* getStagesManager() const { return m_stagesManager; }
    VipLoungeStores* getStores() const { return m_stores; }
    ComponentHourlyCollect* getHourlyCollect() const { return m_hourlyCollect; }
    ComponentPlayer* getPlayerPanel() const { return m_player; }
    // The download bar of a machine's tile (its background is the bar's parent); nullptr when none.
    qx::ProgressTimer* getDownloadProgressBar(const std::string& tag) const;

    // The picture of one of the lounge's base names ("bg", "top_bar", "btn_home_static"...).
    static std::string imageName(const std::string& baseName);

protected:
    VipLounge() = default;

private:
    void initStages();
    bool initUI();
    void initBackground();
    bool initTopBar();
    void initBottomBar();
    void initVipServiceButton();
    void initLabels();
    // The hourly collect's label on its button; the countdown and payout are attached here.
    void initHourlyCollect();
    void observe();
    void preloadProgressBars();
    void loadDownloadProgressBar(const std::string& tag);
    void setProgressBarPercentage(int percent, const std::string& tag);
    void removeDownloadOnFail(const std::string& tag);
    void onThemeOpensCallBack(qx::Node* node, void* tag);
    void onVipStatusObtained(qx::Ref* sender);
    void onPurchaseCompletedSuccessfullyEvent(qx::Ref* sender);
    void onPromoReady(qx::Ref* sender);
    void onExitedVipCollectionHall(qx::Ref* sender);
    void stopObservingRegistration();
    // The bottom and top bar buttons.
    void onSettings(qx::Ref* sender);
    // The settings panel's close: the panel goes, the grid takes touches and swipes again.
    void onSettingsClosed();
    void onCollection(qx::Ref* sender);
    void onFB(qx::Ref* sender);
    // The connect buttons' look for a connected player or not; a connected, unregistered one is offered the
    // registration bonus.
    void showFBLogin(bool connected);
    void onBuyMoreCoinsPressed(qx::Ref* sender);
    void onBuyGemsPressed(qx::Ref* sender);
    void onBuyBlackDiamonds(qx::Ref* sender);
    void onBuyFromBtnStore(qx::Ref* sender);
    qx::MenuItem* button(const std::string& baseName, qx::SEL_MenuHandler selector, int tag);
    qx::LabelBMFont* label(const std::string& font, const std::string& text);
    void removeComponents();

    static VipLounge* m_instance;

    bool m_isBusy = false;
    bool m_isObservingRegistration = false;
    bool m_isRotatingJackpotPlaced = false;
    ComponentFBLogin* m_fbLogin = nullptr;
    ComponentRotatingJackpot* m_rotatingJackpot = nullptr;
    VipRegistrationBonus* m_registrationBonus = nullptr;
    VipWelcomePages* m_welcomePages = nullptr;
    VipLoungeHints* m_hints = nullptr;
    float m_labelScale = 1.f;
    qx::Size m_winSize;
    std::map<std::string, qx::ProgressTimer*> m_downloadProgressBars;
    std::vector<std::string> m_adminFreeSpinsMachines;
    // The marks on the tiles (one reference each, so a mark whose tile went is still ours to forget).
    std::vector<qx::Sprite*> m_adminFreeSpinsIndicators;
    ComponentUIStagesManager* m_stagesManager = nullptr;
    ComponentPlayer* m_player = nullptr;
    // The money buttons' stores and payout, and the hourly collect (children of the lounge).
    VipLoungeStores* m_stores = nullptr;
    ComponentHourlyCollect* m_hourlyCollect = nullptr;
    qx::Sprite* m_background = nullptr;
    qx::Sprite* m_topBar = nullptr;
    qx::Sprite* m_bottomBar = nullptr;
    qx::Sprite* m_scoreBackground = nullptr;
    qx::Sprite* m_balanceBackground = nullptr;
    qx::Sprite* m_levelProgressBar = nullptr;
    qx::Sprite* m_collectBackground = nullptr;
    qx::Sprite* m_collectText = nullptr;
    qx::LabelBMFont* m_collectLabel = nullptr;
    qx::MenuItem* m_buyCoinsButton = nullptr;
    qx::MenuItem* m_buyGemsButton = nullptr;
    qx::MenuItem* m_buyBlackDiamondsButton = nullptr;
    qx::MenuItem* m_settingsButton = nullptr;
    ComponentSettings* m_settingsPanel = nullptr;
    qx::MenuItem* m_homeButton = nullptr;
    qx::MenuItem* m_storeButton = nullptr;
    qx::MenuItem* m_collectionButton = nullptr;
    qx::MenuItem* m_connectButton = nullptr;
    qx::MenuItem* m_connectedButton = nullptr;
    qx::MenuItem* m_vipServiceButton = nullptr;
};
