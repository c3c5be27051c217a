/*
 * Builds and runs the VIP lounge screen: a paged grid of machine tiles between a top and a bottom
 * bar, with the player's counts, the stores, the hourly collect and the login button. init() makes
 * the tile manager first, then the bars, then the components that are handed nodes of those bars,
 * and at last starts observing notifications. From then on taps, notifications and component
 * callbacks drive it. One flag, m_isBusy, is shared by the buttons and the components so that two
 * screens do not open over each other. Opening a machine hides the lounge and keeps it, while
 * going home replaces the scene; both first stop the swipes, the registration observers, the music
 * and the promotions.
 */
#include "vip/VipLounge.h"

#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AdminFreeSpins.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/LobbyScreen.h"
#include "data/ParseUtils.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/TZBlock.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "net/CoinStoreService.h"
#include "net/ContentManager.h"
#include "net/ThemeDownloadManager.h"
#include "net/VipStatusService.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/ScreenOpening.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "social/FacebookManager.h"
#include "sprites/Animate.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/RotatingEventsService.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"
#include "tools/VelloraShaderShine.h"
#include "vip/ComponentFBLogin.h"
#include "vip/ComponentHourlyCollect.h"
#include "vip/ComponentPlayer.h"
#include "vip/ComponentRotatingJackpot.h"
#include "vip/ComponentSettings.h"
#include "vip/ComponentUIStagesManager.h"
#include "vip/VipHooks.h"
#include "vip/VipLoungeHints.h"
#include "vip/VipLoungeStores.h"
#include "vip/VipRegistrationBonus.h"
#include "vip/VipWelcomePages.h"

using namespace qx;

namespace {

// Notifications are matched by these strings, so each must equal the name the posting side uses,
// and observe() and the removal in removeComponents() must use the same constant.
constexpr const char* kProgressEvent = "THEME_DOWNLOAD_PROGRESS_CHANGED";
constexpr const char* kFinishedEvent = "THEME_DOWNLOAD_FINISHED_EVENT";
constexpr const char* kFailedEvent = "THEME_DOWNLOAD_PROGRESS_FAILED";
constexpr const char* kPurchaseEvent = "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT";
constexpr const char* kMusicEvent = "SETTINGS_MUSIC_VOLUME_CHANGED";
constexpr const char* kPromoReadyEvent = "SINGLEPACK_PROMO_READY";
constexpr const char* kStoreSource = "vip_lounge";
const Color3B kLabelColour(255, 255, 0);
// Where the top bar's art has the plates of the counts and the level star (shares of its width and height).
// The balance sits in the middle of its plate's room between the coin icon and the coins buy button, beside
// the icon: the widest balance the panel fits (0.125 of the bar) fills that room without covering either.
constexpr float kBalancePlateX = 0.319f;
// The shares are multiplied by the size of the top bar in initLabels(). With a bar 1000 wide the
// gems count is centred at 477, the black diamonds at 597 and the level at 190.
constexpr float kGemsPlateX = 0.477f;
constexpr float kBlackDiamondsPlateX = 0.597f;
constexpr float kLevelStarX = 0.19f;
constexpr float kPlateY = 0.55f;

// The notifications observed for the lounge's whole life (the registration pair is kept apart: a trip into
// a machine stops it early).
const char* const kLifeObservations[] = {VipLounge::kHallExitedEvent,
                                         kPurchaseEvent,
                                         kProgressEvent,
                                         kFinishedEvent,
                                         kFailedEvent,
                                         kMusicEvent,
                                         kPromoReadyEvent,
                                         VipLounge::kRotatingEventsEvent};

// Swings for ever between from and to degrees.
void swingBeam(Sprite* beam, float from, float to) {
    // One swing takes 2 + 0.25 + 2 + 3 = 7.25 seconds and ends at the angle it began with, so the
    // repeat starts without a jump. That is why the beam is set to the starting angle before the
    // action runs.
    beam->setRotation(from);
    beam->runAction(RepeatForever::create(
        Sequence::create(EaseInOut::create(RotateTo::create(2.f, to), 2.f), DelayTime::create(0.25f),
                         EaseInOut::create(RotateTo::create(2.f, from), 2.f), DelayTime::create(3.f), nullptr)));
}

// Notification objects arrive as plain Ref pointers. A null object or one that is not a String
// gives an empty tag, which setProgressBarPercentage() ignores.
std::string textOf(Ref* object) {
    auto* text = dynamic_cast<String*>(object);
    return text ? text->getString() : std::string();
}

}  // namespace

// The lounge now alive, or null. It is a plain pointer that holds no reference: init() sets it and
// the destructor clears it.
VipLounge* VipLounge::m_instance = nullptr;

// Returns nullptr when either the scene or the lounge cannot be made, so the caller must check
// before it switches scenes. After addChild() the scene keeps the lounge alive.
Scene* VipLounge::scene() {
    Scene* scene = Scene::create();
    VipLounge* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

VipLounge* VipLounge::create() {
    auto* layer = new (std::nothrow) VipLounge();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    // A failed init() may already have set m_instance and made components. Deleting the half-built
    // lounge runs the destructor, which clears the pointer and takes the components down again.
    delete layer;
    return nullptr;
}

std::string VipLounge::imageName(const std::string& baseName) {
    return Tools::imageNameByStageWithStage(baseName, kStage);
}

// The order matters. The stage manager comes before the UI because the registration bonus, the
// download bars and the free spins marks all use its tiles, and the rotating jackpot needs a tile
// as well. Observers are added only after initUI() has succeeded, when the nodes their handlers
// touch have been made.
bool VipLounge::init() {
    if (!Layer::init()) return false;
    m_instance = this;
    initStages();
    // A lounge the player could not leave is not shown.
    if (!initUI()) {
        SmartLogger::log("VipLounge::init - no home button: the lounge is not opened");
        return false;
    }
    initRotatingJackpot();
    CoinStoreService::sharedCoinStoreService()->fetchVipCoinStore();
    VipStatusService::sharedVipStatusService()->fetchVipStatus();
    observe();
    startBgMusic();
    setKeypadEnabled(true);
    return true;
}

// Each name added here needs its removal: the first two in stopObservingRegistration(), the other
// eight through kLifeObservations. An observer left behind would be called on a freed lounge, so a
// new one must be entered in one of those two places.
void VipLounge::observe() {
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, callfuncO_selector(VipLounge::onVipStatusObtained), kVipStatusEvent);
    center->addObserver(this, callfuncO_selector(VipLounge::presentBonusOnRegistryScreenTrue), kEmailRegisteredEvent);
    m_isObservingRegistration = true;
    center->addObserver(this, callfuncO_selector(VipLounge::onExitedVipCollectionHall), kHallExitedEvent);
    center->addObserver(this, callfuncO_selector(VipLounge::onPurchaseCompletedSuccessfullyEvent), kPurchaseEvent);
    center->addObserver(this, callfuncO_selector(VipLounge::downloadProgressChanged), kProgressEvent);
    center->addObserver(this, callfuncO_selector(VipLounge::themeDownloadFinished), kFinishedEvent);
    center->addObserver(this, callfuncO_selector(VipLounge::themeDownloadFailed), kFailedEvent);
    center->addObserver(this, callfuncO_selector(VipLounge::startBgMusic), kMusicEvent);
    center->addObserver(this, callfuncO_selector(VipLounge::onPromoReady), kPromoReadyEvent);
    center->addObserver(this, callfuncO_selector(VipLounge::initRotatingJackpot), kRotatingEventsEvent);
}

void VipLounge::stopObservingRegistration() {
    // Called when a machine opens, when the player leaves and again from the destructor. The flag
    // makes the later calls do nothing.
    if (!m_isObservingRegistration) return;
    NotificationCenter* center = NotificationCenter::getInstance();
    center->removeObserver(this, kVipStatusEvent);
    center->removeObserver(this, kEmailRegisteredEvent);
    m_isObservingRegistration = false;
}

// The manager calls back onThemeOpens() with the tag of the machine to open. Its tile count comes
// from getStageTagsVipCount(), the same count preloadProgressBars() walks, so the bars and the
// tiles cover the same list. Without a manager the lounge still opens, and for that reason the
// other methods check m_stagesManager before use.
void VipLounge::initStages() {
    m_stagesManager = ComponentUIStagesManager::initWithLobby(
        UI_STAGE_MANAGER_VIP_LOBBY, this, callfuncO_selector(VipLounge::onThemeOpens),
        callfuncO_selector(VipLounge::onThemeDownloadBegan), kStage, kPageCount, kTilesPerPage,
        AppSettings::getStageTagsVipCount());
    if (!m_stagesManager) return;
    m_stagesManager->setPosition(Vec2::ZERO);
    addChild(m_stagesManager, 1);
}

// Builds both picture names from one base: "btn_home" loads "btn_home_static" and
// "btn_home_pressed" in the lounge's stage variant. It returns nullptr when the item cannot be
// made, so each caller checks the result before placing it or adding it to a menu.
MenuItem* VipLounge::button(const std::string& baseName, SEL_MenuHandler selector, int tag) {
    MenuItem* item =
        MenuItemImage::create(imageName(baseName + "_static"), imageName(baseName + "_pressed"), this, selector);
    if (!item) {
        SmartLogger::log("VipLounge - no picture for the button %s", baseName.c_str());
        return nullptr;
    }
    // Zero means that no tag was asked for, so zero cannot be used as a button's own tag.
    if (tag) item->setTag(tag);
    return item;
}

// An empty text is allowed: the balance, level, percent and collect labels are made empty here and
// handed to components. The caller has to check for nullptr, which comes back when the font cannot
// be loaded.
LabelBMFont* VipLounge::label(const std::string& font, const std::string& text) {
    LabelBMFont* made = LabelBMFont::create(text, Tools::fontNameByStageWithStageWithNoCache(font, kStage));
    if (!made) return nullptr;
    made->setColor(kLabelColour);
    if (Texture2D* texture = made->getTexture()) texture->setAntiAliasTexParameters();
    return made;
}

// Returns false only when initTopBar() does, for want of the bar or its home button; other missing
// pictures cost just their own part of the screen. The window size and label scale are set first
// because the steps below lay out with them.
bool VipLounge::initUI() {
    g_nPageState = kPageState;
    m_isBusy = false;
    m_labelScale = Tools::isHighRes() ? 1.f : 0.5f;
    m_winSize = Director::getInstance()->getWinSize();

    initBackground();
    if (!initTopBar()) return false;
    initBottomBar();
    initVipServiceButton();
    initLabels();
    // This has to come before updateFBLogin(). A player who is connected but not registered gets
    // the registration bonus straight from showFBLogin(), and m_registrationBonus is made in this
    // step. It also has to follow both bars, since it copies their button pointers into the node
    // structs.
    initHourlyCollect();
    if ((m_fbLogin = ComponentFBLogin::initWithLobby(COMPONENT_FB_VIP_LOBBY))) {
        m_fbLogin->setOnFacebookLogin(this, callfunc_selector(VipLounge::onFBLogin));
        m_fbLogin->setOnFacebookLogOut(this, callfunc_selector(VipLounge::onFBLogout));
        addChild(m_fbLogin);
    }
    updateFBLogin();
    m_hints = VipLoungeHints::createWithLounge(this);
    m_welcomePages = VipWelcomePages::createWithLounge(this);

    // The start-up checks.
    if (m_hints) m_hints->manageFirstExperience();
    if (m_welcomePages) m_welcomePages->manageLoginPrompt();
    showRateUsIfRequired();
    // The bars must be in the map before a progress notification arrives, as
    // setProgressBarPercentage() looks them up there and does nothing for a tag without one.
    preloadProgressBars();
    if (m_hints) m_hints->manageBackToLobbyToolTip();
    showAdminFreeSpinsIndicators(AppSettings::getAdminFreeSpins());
    // A page or the bonus screen up first: the introduction waits (the welcome page's close leads to it).
    if (!m_isBusy) presentVipCollectionFirstTimeUserExperiencePopup(nullptr);
    SmartLogger::log("user entered VIP Lounge");
    return true;
}

void VipLounge::initBackground() {
    const Vec2 centre(m_winSize.width * 0.5f, m_winSize.height * 0.5f);
    // The picture fills the screen and is loaded as RGB565, 16 bits a pixel with no alpha. The
    // format is a global default, so it is set back right after the load; otherwise the bars and
    // buttons loaded next would lose their transparency.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB565);
    m_background = Sprite::create(imageName("bg"));
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    if (!m_background) {
        SmartLogger::log("VipLounge::initUI - no background picture");
        return;
    }
    m_background->setPosition(centre);
    addChild(m_background, 0);
    const Size size = m_background->getContentSize();
    if (ParticleSystemQuad* snow = Tools::emitterByStageWithStage("particle_gentle_snow", kStage)) {
        // Grouped particles move with their emitter, so the snow stays in place relative to the
        // background it is a child of. It falls from the middle of the picture's top edge.
        snow->setPositionType(ParticleSystem::PositionType::GROUPED);
        snow->setPosition(Vec2(size.width * 0.5f, size.height));
        m_background->addChild(snow);
    }
    // The two beams mirror each other. With a background 1000 wide and a beam 200 wide they hang
    // at x = 40 and x = 960, and the left one swings from 40 to -60 degrees while the right one
    // goes from -40 to 60.
    for (bool left : {true, false}) {
        Sprite* beam = Sprite::create(imageName("light_beam"));
        if (!beam) break;
        const float beamWidth = beam->getContentSize().width;
        // Rotation turns about the anchor, so an anchor near the top of the beam makes it swing
        // like a lamp. Its pivot lies a tenth of the height above the picture.
        beam->setAnchorPoint(Vec2(0.5f, 0.95f));
        beam->setPosition(Vec2(left ? 0.2f * beamWidth : size.width - 0.2f * beamWidth, 1.1f * size.height));
        m_background->addChild(beam);
        swingBeam(beam, left ? 40.f : -40.f, left ? -60.f : 60.f);
    }
}

// The false result means the lounge must not open: either the bar itself or the home button is
// missing. All the other pictures are optional and checked one by one, so their members may stay
// null and later code has to allow for that.
bool VipLounge::initTopBar() {
    m_topBar = Sprite::create(imageName("top_bar"));
    if (!m_topBar) {
        SmartLogger::log("VipLounge::initUI - no top bar picture");
        return false;
    }
    if (Texture2D* texture = m_topBar->getTexture()) texture->setAntiAliasTexParameters();
    const Size bar = m_topBar->getContentSize();
    m_topBar->setPosition(Vec2(m_winSize.width * 0.5f, m_winSize.height - bar.height * 0.5f));
    addChild(m_topBar, 2, kTopBarTag);

    // The score plate is made hidden, and hiding a node hides its children, so the level bar and
    // the percent label on it do not show either. They still exist because initLabels() hands them
    // to the player panel.
    m_scoreBackground = Sprite::create(imageName("score_bg"));
    if (m_scoreBackground) {
        m_scoreBackground->setPosition(
            Vec2(bar.width * 0.5f + 0.9f * m_scoreBackground->getContentSize().width, bar.height * 0.585f));
        m_scoreBackground->setVisible(false);
        m_topBar->addChild(m_scoreBackground);
        m_levelProgressBar = Sprite::create(imageName("level_up_progress_bar"));
        if (m_levelProgressBar) {
            // The anchor on the left edge keeps the start of the bar at the plate's left side
            // whatever its width or horizontal scale.
            m_levelProgressBar->setAnchorPoint(Vec2(0.f, 0.5f));
            m_levelProgressBar->setPosition(Vec2(0.f, m_scoreBackground->getContentSize().height * 0.5f));
            m_levelProgressBar->setVisible(false);
            m_scoreBackground->addChild(m_levelProgressBar);
        }
    }
    // Hidden as well, but its size and position are used: the invisible coins area below copies
    // them, and the stores and the registration bonus receive it as a node. With a bar 1000 wide
    // and a plate 100 wide its centre is at 525 - 110 = 415.
    m_balanceBackground = Sprite::create(imageName("balance_bg"));
    if (m_balanceBackground) {
        m_balanceBackground->setPosition(
            Vec2(bar.width * 0.525f - 1.1f * m_balanceBackground->getContentSize().width, bar.height * 0.59f));
        m_balanceBackground->setVisible(false);
        m_topBar->addChild(m_balanceBackground);
    }

    m_buyCoinsButton = button("btn_buy", menu_selector(VipLounge::onBuyMoreCoinsPressed), kBuyCoinsTag);
    m_buyGemsButton = button("btn_buy_gems", menu_selector(VipLounge::onBuyGemsPressed), kBuyGemsTag);
    m_buyBlackDiamondsButton =
        button("btn_buy_black_diamond", menu_selector(VipLounge::onBuyBlackDiamonds), kBuyBlackDiamondsTag);
    m_settingsButton = button("btn_settings", menu_selector(VipLounge::onSettings), kSettingsTag);
    m_homeButton = button("btn_home", menu_selector(VipLounge::onHome), kHomeTag);
    if (!m_homeButton) return false;

    const struct {
        MenuItem* item;
        float x;
    } placed[] = {{m_buyCoinsButton, 0.404f},
                  {m_buyGemsButton, 0.515f},
                  {m_buyBlackDiamondsButton, 0.63f},
                  {m_settingsButton, 0.753f}};
    for (const auto& entry : placed) {
        if (entry.item) entry.item->setPosition(Vec2(bar.width * entry.x, bar.height * 0.553f));
    }
    // The home button is set edge to edge with the settings button. With a bar 1000 wide and both
    // buttons 60 wide, settings is centred at 753, its right edge is 783 and home is centred at
    // 813. Without a settings button its planned centre stands in for the edge.
    const float settingsRight = m_settingsButton
                                    ? m_settingsButton->getPositionX() + 0.5f * m_settingsButton->getContentSize().width
                                    : bar.width * 0.753f;
    m_homeButton->setPosition(Vec2(settingsRight + 0.5f * m_homeButton->getContentSize().width, bar.height * 0.56f));
    if (m_buyBlackDiamondsButton) {
        Sprite* icon = Sprite::create(Tools::imageNameForUniAssetSizeName(
            "Others/buyBtnAnimation/blackDiamond/generic_ui_lobby_btn_more_black_diamond_0"));
        if (icon) {
            const Size size = m_buyBlackDiamondsButton->getContentSize();
            // The icon is a child of the buy button but sits to the left of it, over the bar's
            // art: for a button 50 wide, x is -82.6 from the button's left edge. It thus moves and
            // hides together with the button.
            icon->setPosition(Vec2(-1.652f * size.width, 0.53f * size.height));
            m_buyBlackDiamondsButton->addChild(icon);
            if (Animate* animation = Tools::getBlackDiamondAnimation()) {
                icon->runAction(RepeatForever::create(Sequence::create(animation, DelayTime::create(2.f), nullptr)));
            }
        }
    }

    // The menu sits at the bar's origin, so the positions given to the items are in the bar's own
    // coordinates. initVipServiceButton() depends on this when it converts the settings button's
    // position through the bar.
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    for (MenuItem* item :
         {m_buyCoinsButton, m_buyGemsButton, m_buyBlackDiamondsButton, m_settingsButton, m_homeButton}) {
        if (item) menu->addChild(item);
    }
    // Invisible areas over the counts buy the same currencies.
    if (m_balanceBackground) {
        MenuItem* coins = MenuItem::create(this, menu_selector(VipLounge::onBuyMoreCoinsPressed));
        coins->setContentSize(m_balanceBackground->getContentSize());
        coins->setPosition(m_balanceBackground->getPosition());
        menu->addChild(coins);
    }
    const struct {
        MenuItem* owner;
        float plateX;
        SEL_MenuHandler selector;
    } areas[] = {{m_buyGemsButton, kGemsPlateX, menu_selector(VipLounge::onBuyGemsPressed)},
                 {m_buyBlackDiamondsButton, kBlackDiamondsPlateX, menu_selector(VipLounge::onBuyBlackDiamonds)}};
    for (const auto& entry : areas) {
        // A currency whose buy button could not be made gets no area either. For a button 50 wide
        // the area is 75 wide, centred on the count's plate and level with the button.
        if (!entry.owner) continue;
        MenuItem* area = MenuItem::create(this, entry.selector);
        const Size size = entry.owner->getContentSize();
        area->setContentSize(Size(1.5f * size.width, size.height));
        area->setPosition(Vec2(bar.width * entry.plateX, entry.owner->getPositionY()));
        menu->addChild(area);
    }
    m_topBar->addChild(menu);
    return true;
}

// Optional, unlike the top bar: without its picture the store, collection, login and collect
// members stay null and the lounge opens without them.
void VipLounge::initBottomBar() {
    m_bottomBar = Sprite::create(imageName("bottom_bar"));
    if (!m_bottomBar) {
        SmartLogger::log("VipLounge::initUI - no bottom bar picture");
        return;
    }
    const Size bar = m_bottomBar->getContentSize();
    m_bottomBar->setPosition(Vec2(m_winSize.width * 0.5f, bar.height * 0.5f));
    addChild(m_bottomBar, 3, kBottomBarTag);
    const float y = bar.height * 0.33f;

    m_storeButton = button("btn_store", menu_selector(VipLounge::onBuyFromBtnStore), kStoreTag);
    m_collectionButton = button("btn_collection", menu_selector(VipLounge::onCollection), kCollectionTag);
    m_connectButton = button("btn_fb_connect", menu_selector(VipLounge::onFB), kConnectTag);
    // Made without a target or selector, so it only shows the connected state and a tap on it does
    // nothing.
    m_connectedButton = MenuItemImage::create(imageName("btn_fb_connected"), imageName("btn_fb_connected"));
    if (m_storeButton) {
        m_storeButton->setPosition(Vec2(bar.width * 0.5f - 0.875f * m_storeButton->getContentSize().width, y));
        if (m_collectionButton) {
            // The collection button touches the left side of the store button. With a bar 1000
            // wide and both buttons 100 wide, the store is centred at 412.5, its left edge is
            // 362.5 and the collection is centred at 312.5.
            const float storeLeft = m_storeButton->getPositionX() - 0.5f * m_storeButton->getContentSize().width;
            m_collectionButton->setPosition(Vec2(storeLeft - 0.5f * m_collectionButton->getContentSize().width, y));
        }
    }
    // Both login buttons get the same formula and so share one place; showFBLogin() shows one of
    // them at a time.
    for (MenuItem* item : {m_connectButton, m_connectedButton}) {
        if (item) item->setPosition(Vec2(bar.width * 0.535f + 0.67f * item->getContentSize().width, y));
    }

    if (VelloraShaderShine* emblem = VelloraShaderShine::create(imageName("vip_lounge_symbol"))) {
        emblem->setPosition(Vec2(bar.width * 0.691f, y));
        emblem->setScale(0.9f);
        emblem->setTimeScaleFactor(0.8f);
        emblem->setRepeatDelay(1.5f);
        m_bottomBar->addChild(emblem);
    }
    m_collectBackground = Sprite::create(imageName("btn_collect_bg"));
    if (m_collectBackground) {
        m_collectBackground->setPosition(Vec2(bar.width * 0.5f, bar.height * 0.42f));
        m_bottomBar->addChild(m_collectBackground);
        m_collectText = Sprite::create(imageName("btn_collect_text"));
        if (m_collectText) {
            const Size size = m_collectBackground->getContentSize();
            m_collectText->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
            m_collectBackground->addChild(m_collectText);
        }
    }

    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    for (MenuItem* item : {m_storeButton, m_collectionButton, m_connectButton, m_connectedButton}) {
        if (item) menu->addChild(item);
    }
    m_bottomBar->addChild(menu);
}

// Placed against the right edge of the screen, below the settings button. If that button is at
// world y 700 and 60 high, the top is 640, and a service button 80 high is centred at 600. When
// there is no settings button the top is three quarters of the screen height.
void VipLounge::initVipServiceButton() {
    m_vipServiceButton = button("btn_vip_service", menu_selector(VipLounge::onVipServicePressed), kVipServiceTag);
    if (!m_vipServiceButton) return;
    const Size size = m_vipServiceButton->getContentSize();
    float top = m_winSize.height * 0.75f;
    if (m_settingsButton && m_topBar) {
        const Vec2 settings = m_topBar->convertToWorldSpace(m_settingsButton->getPosition());
        top = settings.y - m_settingsButton->getContentSize().height;
    }
    m_vipServiceButton->setPosition(Vec2(m_winSize.width - 0.5f * size.width, top - 0.5f * size.height));
    // The status known now may be out of date, because init() asks for a fresh one later.
    // onVipStatusObtained() sets the visibility again when the answer is announced.
    m_vipServiceButton->setVisible(VipStatusService::sharedVipStatusService()->isVip());
    Menu* menu = Menu::create(m_vipServiceButton, nullptr);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 4);
}

void VipLounge::initLabels() {
    LabelBMFont* balance = label("LobbyFontBig", "");
    LabelBMFont* gems = label("LobbyFont", std::to_string(g_rMyGems));
    LabelBMFont* blackDiamonds = label("LobbyFont", std::to_string(g_rMyBlackDiamonds));
    LabelBMFont* level = label("LobbyFont", "");
    LabelBMFont* percent = label("LobbyFontBig", "");
    // Each count sits on its plate of the top bar's art (shares of the bar's width), a child of the node the
    // panel expects: the balance and gems of their buy buttons, the black diamonds of the bar, the level of
    // the gems button (on the bar's star), the percent of the hidden score plate.
    auto putOnBar = [this](LabelBMFont* text, Node* parent, float xShare, float yShare) {
        if (!text || !parent || !m_topBar) return;
        const Size bar = m_topBar->getContentSize();
        // The position is found on the bar, taken to world space and then into the parent's space,
        // so a label can show far from its parent. With a bar 1000 wide and a gems button 50 wide
        // centred at 515, the level label shows at 190 and its x inside the button is 190 - 490 =
        // -300.
        const Vec2 world = m_topBar->convertToWorldSpace(Vec2(bar.width * xShare, bar.height * yShare));
        text->setPosition(parent->convertToNodeSpace(world));
        parent->addChild(text, 2);
    };
    putOnBar(balance, m_buyCoinsButton, kBalancePlateX, kPlateY);
    putOnBar(gems, m_buyGemsButton, kGemsPlateX, kPlateY);
    putOnBar(blackDiamonds, m_topBar, kBlackDiamondsPlateX, kPlateY);
    putOnBar(level, m_buyGemsButton, kLevelStarX, kPlateY);
    if (percent && m_scoreBackground) {
        percent->setScale(0.7f);
        const Size size = m_scoreBackground->getContentSize();
        percent->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        m_scoreBackground->addChild(percent, 2);
    }
    // The player panel cannot do without the balance and the level, so both must exist and have
    // found a parent. Gems, black diamonds and percent are optional and are passed as nullptr when
    // they were not placed, since a label without a parent has nothing in the scene to keep it
    // alive.
    if (!balance || !level || !balance->getParent() || !level->getParent()) {
        SmartLogger::log("VipLounge::initUI - the balance or level label is missing: no player panel");
        return;
    }
    m_player = ComponentPlayer::createWithLabelForBalance(
        balance, gems && gems->getParent() ? gems : nullptr,
        blackDiamonds && blackDiamonds->getParent() ? blackDiamonds : nullptr, level,
        percent && percent->getParent() ? percent : nullptr, m_levelProgressBar);
    if (!m_player) return;
    // Gives the creation reference to the autorelease pool, so that after addChild() the lounge's
    // child list is what keeps the panel alive.
    m_player->autorelease();
    m_player->registerCaller(this);
    m_player->setPosition(Vec2::ZERO);
    addChild(m_player);
}

// Makes the stores and the registration bonus before the checks on the collect button, so a
// missing collect picture costs only the hourly collect. The nodes passed may be null where a
// picture failed to load.
void VipLounge::initHourlyCollect() {
    // The money buttons, the stores they open and the collect's payout.
    VipLoungeStores::Nodes nodes;
    nodes.coinsButton = m_buyCoinsButton;
    nodes.gemsButton = m_buyGemsButton;
    nodes.blackDiamondButton = m_buyBlackDiamondsButton;
    nodes.storeButton = m_storeButton;
    nodes.balanceBackground = m_balanceBackground;
    nodes.collectButton = m_collectBackground;
    // The stores get the lounge's own isBusy, disableTouches and enableTouches, so a store being
    // open and a lounge button being pressed are judged by the same m_isBusy.
    m_stores = VipLoungeStores::createWithLounge(
        this, nodes, static_cast<VipLoungeStores::SEL_Query>(&VipLounge::isBusy),
        callfunc_selector(VipLounge::disableTouches), callfunc_selector(VipLounge::enableTouches));
    VipRegistrationBonus::Nodes bonusNodes;
    bonusNodes.balanceBackground = m_balanceBackground;
    bonusNodes.collectButton = m_collectBackground;
    bonusNodes.grid = m_stagesManager;
    m_registrationBonus = VipRegistrationBonus::createWithLounge(
        this, bonusNodes, callfunc_selector(VipLounge::disableTouches), callfunc_selector(VipLounge::enableTouches));
    if (!m_collectBackground || !m_collectText) return;
    m_collectLabel = label("LobbyFont", "");
    if (!m_collectLabel) return;
    m_collectLabel->setScale(m_labelScale);
    m_collectLabel->setPosition(Vec2(m_collectText->getPositionX(), 0.8f * m_collectText->getPositionY()));
    m_collectBackground->addChild(m_collectLabel, 1);
    if (!m_stores) return;
    // The target is m_stores and not the lounge: the collect's callback is a method of
    // VipLoungeStores. That is why this component is not made without the stores.
    m_hourlyCollect =
        ComponentHourlyCollect::initWithVIPLobby(m_stores, kStage, m_collectText, m_collectBackground, m_collectLabel,
                                                 callfunc_selector(VipLoungeStores::onCollect));
    if (!m_hourlyCollect) return;
    m_hourlyCollect->setPosition(m_collectBackground->getPosition());
    addChild(m_hourlyCollect);
}

VipLounge::~VipLounge() {
    SmartLogger::log("VipLounge::~VipLounge");
    // Cleared only when it still points here, so a lounge that dies after a newer one was made
    // does not wipe the newer one's pointer.
    if (m_instance == this) m_instance = nullptr;
    removeComponents();
}

// Cuts the ties to everything that could call back into a dying lounge: first the pages and hints,
// then the components, then the notifications. The pointers to the destroyed components are set to
// null, so a second run would skip them.
void VipLounge::removeComponents() {
    // A registration reply may still be on its way to the pages' block: it must not reach this lounge.
    if (m_welcomePages) m_welcomePages->detachFromLounge();
    if (m_hints) m_hints->detachFromLounge();
    // Matches the retain() in showAdminFreeSpinsIndicators(). The marks are not taken off their
    // tiles here, as the tiles go with the manager.
    for (Sprite* mark : m_adminFreeSpinsIndicators) mark->release();
    m_adminFreeSpinsIndicators.clear();
    if (m_fbLogin) {
        m_fbLogin->destroy();
        m_fbLogin = nullptr;
    }
    if (m_hourlyCollect) {
        m_hourlyCollect->destroy();
        m_hourlyCollect = nullptr;
    }
    if (m_stagesManager) {
        m_stagesManager->destroy();
        m_stagesManager->release();
        m_stagesManager = nullptr;
    }
    NotificationCenter* center = NotificationCenter::getInstance();
    for (const char* name : kLifeObservations) center->removeObserver(this, name);
    stopObservingRegistration();
}

VipLounge* VipLounge::Instance() {
    return m_instance;
}

// Promotions wait for this moment so that none is shown during the scene's transition. One that
// becomes ready later comes through onPromoReady().
void VipLounge::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    promotions->setDisplayEnabled(true);
    promotions->dequeuePromotionsUnderAfterTransition(this, kPopupZOrder);
}

void VipLounge::onPromoReady(Ref*) {
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    promotions->setDisplayEnabled(true);
    promotions->dequeuePromotionsUnder(this, kPopupZOrder);
}

// Replaces the whole set on each call. A null grant or one that is not for the VIP lounge
// therefore just removes the old marks and empties both lists.
void VipLounge::showAdminFreeSpinsIndicators(AdminFreeSpins* grant) {
    for (Sprite* mark : m_adminFreeSpinsIndicators) {
        // Each mark is held by its own reference, so the pointer is still good here even if its
        // tile has already dropped it.
        mark->removeFromParentAndCleanup(true);
        mark->release();
    }
    m_adminFreeSpinsIndicators.clear();
    m_adminFreeSpinsMachines.clear();
    if (!grant || !grant->isVip()) return;
    m_adminFreeSpinsMachines = grant->getThemeTags();
    for (const std::string& tag : m_adminFreeSpinsMachines) {
        MenuItem* tile = m_stagesManager ? m_stagesManager->getMenuItemByThemeTag(tag) : nullptr;
        Sprite* mark = tile ? Tools::addAdminFreeSpinsIndicatorToThemeButton(tile, tag, true, true) : nullptr;
        // A granted machine without a tile gets no mark but stays in the machine list. With three
        // tags of which one has no tile, two marks are kept and the log reports three machines.
        if (!mark) continue;
        mark->retain();
        m_adminFreeSpinsIndicators.push_back(mark);
    }
    SmartLogger::log("VipLounge::showAdminFreeSpinsIndicators - %d machines granted",
                     static_cast<int>(m_adminFreeSpinsMachines.size()));
}

// ---- music and touches ------------------------------------------------------------------------------

void VipLounge::startBgMusic(Ref*) {
    // Runs as a plain call from init() and the hall's exit, and also as the handler of the music
    // volume notification, so a change of the setting starts the tune again.
    getSharedSoundHelper()->playStageBackgroundMusic("background_tune_vip_lounge.mp3", kStage, true);
}

void VipLounge::stopBgMusic() {
    getSharedSoundHelper()->stopBackgroundMusic();
}

// The busy state is a flag and not a counter: one enableTouches() ends it however many times this
// was called. Code that opens something on top of another screen must keep that in mind.
void VipLounge::disableTouches() {
    if (m_stagesManager) m_stagesManager->disableTouches();
    m_isBusy = true;
}

void VipLounge::enableTouches() {
    if (m_stagesManager) m_stagesManager->enableTouches();
    m_isBusy = false;
}

// ---- download bars ----------------------------------------------------------------------------------

void VipLounge::preloadProgressBars() {
    for (int index = 0; index < AppSettings::getStageTagsVipCount(); ++index) {
        loadDownloadProgressBar(AppSettings::getStageTag(index, 0));
    }
}

// Puts a hidden bar on the machine's tile. An empty tag or a tag without a tile is skipped, and
// both pictures are loaded before anything is added, so a missing one leaves no half-made bar on
// the tile.
void VipLounge::loadDownloadProgressBar(const std::string& tag) {
    if (tag.empty() || !m_stagesManager) return;
    MenuItem* tile = m_stagesManager->getMenuItemByThemeTag(tag);
    if (!tile) return;
    Sprite* background = Sprite::create(imageName("downloading_bg"));
    Sprite* fill = Sprite::create(imageName("downloading_bar"));
    ProgressTimer* bar = fill ? ProgressTimer::create(fill) : nullptr;
    if (!background || !bar) {
        SmartLogger::log("VipLounge::loadDownloadProgressBar - no bar pictures");
        return;
    }
    const Size tileSize = tile->getContentSize();
    background->setPosition(Vec2(tileSize.width * 0.5f, tileSize.height));
    background->setVisible(false);
    tile->addChild(background, kDownloadBarZOrder);
    const Size size = background->getContentSize();
    bar->setType(ProgressTimer::Type::BAR);
    bar->setPosition(Vec2(size.width * 0.5f, size.height * 0.65f));
    // The midpoint on the left and a change rate of one in x only make the bar grow from left to
    // right at full height. At 40 percent a bar 200 wide shows its left 80.
    bar->setMidpoint(Vec2(0.f, 0.f));
    bar->setBarChangeRate(Vec2(1.f, 0.f));
    background->addChild(bar);
    SmartLogger::log("VipLounge::loadDownloadProgressBar - %s", tag.c_str());
    // Stored before the call below, which finds the bar through this map. The map holds plain
    // pointers; the bar itself is kept by its background and that by the tile.
    m_downloadProgressBars[tag] = bar;
    setProgressBarPercentage(0, tag);
}

ProgressTimer* VipLounge::getDownloadProgressBar(const std::string& tag) const {
    auto found = m_downloadProgressBars.find(tag);
    return found == m_downloadProgressBars.end() ? nullptr : found->second;
}

// Zero stands for both the start and the end of a download. A percent of 40 just shows the bar at
// 40; a zero shows it empty while the package is still downloading and hides it otherwise. This is
// how preloading, a finished download and a failed one all end with a hidden bar through the same
// call.
void VipLounge::setProgressBarPercentage(int percent, const std::string& tag) {
    ProgressTimer* bar = getDownloadProgressBar(tag);
    if (tag.empty() || !bar) return;
    Node* background = bar->getParent();
    // A bar without its background can no longer be shown, so its entry is emptied and later calls
    // for the tag return early.
    if (!background) {
        removeDownloadOnFail(tag);
        return;
    }
    background->setVisible(true);
    bar->setPercentage(static_cast<float>(percent));
    if (percent != 0) return;
    ThemeDownloadManager* downloads = ContentManager::sharedContentManager()->getThemeDownloadManager();
    if (!downloads || !downloads->isCurrentlyDownloadingPackage(tag)) background->setVisible(false);
}

void VipLounge::removeDownloadOnFail(const std::string& tag) {
    SmartLogger::log("VipLounge::removeDownloadOnFail");
    auto found = m_downloadProgressBars.find(tag);
    if (found == m_downloadProgressBars.end()) return;
    if (found->second && found->second->getParent()) found->second->getParent()->setVisible(false);
    // The entry stays in the map with a null pointer. getDownloadProgressBar() then returns null
    // for this tag just as for an unknown one.
    found->second = nullptr;
}

void VipLounge::downloadProgressChanged(Ref* progress) {
    auto* dictionary = dynamic_cast<Dictionary*>(progress);
    if (!dictionary) return;
    const std::string tag = ParseUtils::parseString(dictionary, "themeTag");
    const int percent = ParseUtils::parseInt(dictionary, "percent");
    // The notification is not limited to this lounge's machines, so other themes are dropped.
    // Percent is taken from 0 to 99: a 57 moves the bar, while a 100 is ignored and the end is
    // left to themeDownloadFinished().
    if (tag.empty() || !AppSettings::isVipLoungeTheme(tag) || percent < 0 || percent > 99) return;
    setProgressBarPercentage(percent, tag);
    // The marker the download's end puts on its tile, decoded while it runs.
    TextureCache::getInstance()->preloadImages(Tools::readyToPlayMarkerPictures());
}

void VipLounge::themeDownloadFinished(Ref* object) {
    const std::string tag = textOf(object);
    SmartLogger::log("---------------------------------------------------");
    SmartLogger::log("VipLounge::themeDownloadFinished: %s", tag.c_str());
    SmartLogger::log("---------------------------------------------------");
    MenuItem* tile = m_stagesManager ? m_stagesManager->getMenuItemByThemeTag(tag) : nullptr;
    if (!tile) return;
    // Hides the bar before the marker is put on the same tile, provided the download manager no
    // longer lists the package as downloading.
    setProgressBarPercentage(0, tag);
    // The tile's tag is its index in the lounge's list, not in the lobby's.
    Tools::addReadyToPlayMarkerOnNode(tile, tag);
}

void VipLounge::themeDownloadFailed(Ref* object) {
    // A failed download is no longer under way: its bar goes (a retry shows it again from its progress).
    setProgressBarPercentage(0, textOf(object));
}

void VipLounge::removeStageLockedMaskForTheme(const std::string& tag) {
    if (m_stagesManager) m_stagesManager->removeStageLockedMaskForTheme(tag);
}

void VipLounge::onPurchaseCompletedSuccessfullyEvent(Ref*) {
    SmartLogger::log("VipLounge::onPurchaseCompletedSuccessfullyEvent");
    // The notification only says that some purchase went through, so the setting is read again: a
    // purchase that did not unlock this machine leaves its mask in place.
    if (AppSettings::getIsStageUnlocked("kitties")) removeStageLockedMaskForTheme("kitties");
}

void VipLounge::onVipStatusObtained(Ref*) {
    refreshVipServiceButtonVisibility();
}

void VipLounge::refreshVipServiceButtonVisibility() {
    if (m_vipServiceButton) m_vipServiceButton->setVisible(VipStatusService::sharedVipStatusService()->isVip());
}

void VipLounge::showRateUsIfRequired() {
    if (AppSettings::getDidEnterVIPLounge() && AppSettings::getIsVIPRegistered() && Tools::isRateUsPromptRequested()) {
        Tools::promptRateUs(this);
    }
}

// ---- opening a machine ------------------------------------------------------------------------------

void VipLounge::onThemeOpens(Ref* tag) {
    // Both settings are written only on the first machine the player ever opens here. The first
    // then stays true, so the request for the back-to-lobby popup is not raised again by later
    // machines.
    if (!AppSettings::getHasEnteredAVIPLoungeMachine()) {
        AppSettings::setHasEnteredAVIPLoungeMachine(true);
        AppSettings::setShouldDisplayBackToLobbyPopupVIPLounge(true);
    }
    // The machine does not open here: the transition layer calls onThemeOpensCallBack() and passes
    // the tag on as its data.
    Tools::addTransitionLayer(this, kMachineTransitionZOrder, this,
                              callfuncND_selector(VipLounge::onThemeOpensCallBack), tag);
}

// The lounge is hidden and not removed, so whatever would go on working behind the machine has to
// be stopped by hand: swipes, registration notices, music and promotions. The download and
// purchase observers stay on, which keeps the tiles up to date meanwhile.
void VipLounge::onThemeOpensCallBack(Node*, void* data) {
    auto* object = static_cast<Ref*>(data);
    const std::string tag = textOf(object);
    Tools::openStage(tag, this);
    setVisible(false);
    // Read after openStage(), since the stage that has to return to the lounge is the one just
    // opened. The null check covers an open that left no stage behind.
    if (BaseStage* stage = BaseStage::Instance()) stage->setExitToOption(kStage);
    if (m_stagesManager) m_stagesManager->unregisterSwipeGestures();
    stopObservingRegistration();
    stopBgMusic();
    PromotionsManager::getPromotionsManager()->disableDisplay();
    // The tag's text was copied at the top, so nothing here reads the object after this.
    if (object) object->release();
}

void VipLounge::onThemeDownloadBegan(Ref*) {}

// ---- leaving and the bars' buttons ------------------------------------------------------------------

void VipLounge::onHome(Ref*) {
    if (m_isBusy) return;
    // Set before the exit starts and kept, so a second tap during the transition cannot start
    // another one. Only the failure branch in exitTo() clears it.
    m_isBusy = true;
    exitTo(VIP_LOUNGE_EXIT_TO_LOBBY);
    Tools::logEvent("VIP Home button pressed");
    getSharedSoundHelper()->playButtonClickSound();
}

// Stops the lounge's activity for whatever option it gets, but changes the scene only for
// VIP_LOUNGE_EXIT_TO_LOBBY. With another option the caller has to do the rest.
void VipLounge::exitTo(int option) {
    if (m_stagesManager) m_stagesManager->unregisterSwipeGestures();
    stopObservingRegistration();
    stopBgMusic();
    PromotionsManager::getPromotionsManager()->disableDisplay();
    if (option != VIP_LOUNGE_EXIT_TO_LOBBY) return;
    SmartLogger::log("VipLounge::exitTo - the lobby");
    // The block is kept by the transition's action on this lounge until its step runs, so the lounge is
    // there when it runs; a lounge freed before frees it unrun.
    TZBlock<void()>* block = TZBlock<void()>::create([this] {
        // The lobby is built and checked before the running scene is replaced, so a failure leaves
        // the player in a lounge that takes taps and swipes again.
        Scene* lobby = LobbyScreen::scene();
        if (!lobby) {
            SmartLogger::log("VipLounge::exitTo - the lobby cannot be built: the lounge stays");
            m_isBusy = false;
            if (m_stagesManager) m_stagesManager->registerSwipeGestures();
            return;
        }
        Director::getInstance()->replaceScene(TransitionFade::create(kLobbyFadeDuration, lobby));
        unscheduleUpdate();
    });
    Tools::addTransitionLayer(this, kExitTransitionZOrder, block, callfunc_selector(TZBlock<void()>::execute));
}

// The back key arrives here because init() turns the keypad on. It asks through a dialog and does
// not leave the lounge by itself.
void VipLounge::keyBackClicked() {
    Tools::showBackDialog();
}

void VipLounge::onSettings(Ref*) {
    if (m_isBusy) return;
    // The panel opens the frame after its pictures are decoded; what the tap does comes with it.
    openScreenWhenDecoded(this, ComponentSettings::pictures(kStage), [this] {
        // Checked a second time because decoding takes time: another button may have opened its
        // screen between the tap and this call.
        if (m_isBusy) return;
        ComponentSettings* panel =
            ComponentSettings::createWithLobby(this, callfunc_selector(VipLounge::onSettingsClosed), kStage);
        if (panel) {
            disableTouches();
            m_isBusy = true;
            if (m_stagesManager) m_stagesManager->unregisterSwipeGestures();
            m_settingsPanel = panel;
            // The panel pops in from nothing: it grows to 1.15 in 0.2 seconds and settles at 1 in
            // another 0.05. It must start at scale zero, or it would flash at full size first.
            panel->setPosition(Vec2::ZERO);
            panel->setScale(0.f);
            addChild(panel, kDownloadBarZOrder);
            panel->runAction(Sequence::create(ScaleTo::create(0.2f, 1.15f), ScaleTo::create(0.05f, 1.f), nullptr));
        }
        Tools::logEvent("VIP Settings button pressed");
        getSharedSoundHelper()->playButtonClickSound();
    });
}

// Undoes what opening the panel did: touches, busy flag and swipes. The pointer is set to null
// after the removal because the lounge holds no reference of its own, so a second call skips the
// removal.
void VipLounge::onSettingsClosed() {
    if (m_settingsPanel) m_settingsPanel->removeFromParentAndCleanup(true);
    m_settingsPanel = nullptr;
    m_isBusy = false;
    enableTouches();
    if (m_stagesManager) m_stagesManager->registerSwipeGestures();
}

void VipLounge::onCollection(Ref*) {
    if (m_isBusy) return;
    // The hall opens the frame after its pictures are decoded; what the tap does comes with it, in its order.
    const std::vector<std::string> pictures = VipHooks::get().collectionHallPictures();
    openScreenWhenDecoded(this, pictures, [this] {
        if (m_isBusy) return;
        // Held only while the hall is being made and dropped at the end of this block, so it does
        // not stay set while the hall is open.
        m_isBusy = true;
        if (!AppSettings::getDidEnterVIPCollectionHall() && m_collectionButton) {
            if (Node* mark = m_collectionButton->getChildByTag(kNewMarkTag)) {
                // The new mark fades for half a second and then removes itself, so the button no
                // longer has a child with that tag. It is touched only while the settings say the
                // hall has not been entered.
                mark->runAction(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create(true), nullptr));
            }
        }
        // With NullVipHooks this gives nullptr: nothing is added and the lounge's music plays on.
        // When there is a hall, the tune stops here and onExitedVipCollectionHall() starts it
        // again, reached through this selector or through the kHallExitedEvent notification.
        if (Node* hall =
                VipHooks::get().makeCollectionHall(this, callfuncO_selector(VipLounge::onExitedVipCollectionHall))) {
            addChild(hall, kPopupZOrder);
            stopBgMusic();
        }
        Tools::logEvent("VIP Collection pressed");
        SmartLogger::log("user entered to his Collection in VIP Lounge");
        m_isBusy = false;
        getSharedSoundHelper()->playButtonClickSound();
    });
}

void VipLounge::onExitedVipCollectionHall(Ref*) {
    startBgMusic();
}

// Starts the login only; the result comes later through onFBLogin(), set as a callback in
// initUI(). The busy flag covers just this call and not the time the login takes.
void VipLounge::onFB(Ref*) {
    if (m_isBusy) return;
    m_isBusy = true;
    if (Tools::isConnectedToInternet()) {
        if (m_fbLogin) m_fbLogin->connectToFacebook();
    } else {
        Tools::displayMessage("Please connect and try again", "No Internet Connection");
    }
    Tools::logEvent("VIP Facebook connect pressed");
    SmartLogger::log("user clicked on FB login in VIP Lounge");
    m_isBusy = false;
    getSharedSoundHelper()->playButtonClickSound();
}

// Sets the buttons from the present connection as the lounge opens. Later changes come through
// onFBLogin() and onFBLogout().
void VipLounge::updateFBLogin() {
    showFBLogin(FacebookManager::getInstance()->isConnectedToFacebook());
}

void VipLounge::onFBLogin() {
    showFBLogin(true);
}

void VipLounge::onFBLogout() {
    showFBLogin(false);
}

// Keeps the two login buttons opposite to each other, and the hidden one is disabled too. It does
// more than its look: a connected player who is not registered yet is also shown the registration
// bonus, both after a login and when the lounge opens already connected.
void VipLounge::showFBLogin(bool connected) {
    if (m_connectButton) {
        m_connectButton->setVisible(!connected);
        m_connectButton->setEnabled(!connected);
    }
    if (m_connectedButton) m_connectedButton->setVisible(connected);
    if (connected && !AppSettings::getIsVIPRegistered()) presentBonusOnRegistryScreen(true);
}

void VipLounge::presentBonusOnRegistryScreen(bool firstVariant) {
    if (m_registrationBonus) m_registrationBonus->presentBonusOnRegistryScreen(firstVariant);
}

void VipLounge::presentBonusOnRegistryScreenTrue(Ref*) {
    // Decoding pictures is only worth the wait when the screen is about to open. With no bonus
    // object, with the screen already up or with a registered player the call goes straight
    // through.
    if (!m_registrationBonus || m_registrationBonus->isShown() || AppSettings::getIsVIPRegistered()) {
        presentBonusOnRegistryScreen(true);
        return;
    }
    openScreenWhenDecoded(this, VipRegistrationBonus::pictures(true), [this] { presentBonusOnRegistryScreen(true); });
}

// ---- the rotating mini jackpot ----------------------------------------------------------------------

void VipLounge::initRotatingJackpot(Ref*) {
    // Tried from init() and again at each rotating events notification. If the service has no
    // machine tag yet, the method returns with the flag still false and the next notification
    // tries again; once the ornament is placed, later calls do nothing.
    if (m_isRotatingJackpotPlaced || !m_stagesManager) return;
    const std::string tag = RotatingEventsService::sharedRotatingEventsService()->getMiniJackpotThemeTag();
    if (tag.empty() || AppSettings::isRotatingJackpotDisable(tag)) return;
    MenuItem* tile = m_stagesManager->getMenuItemByThemeTag(tag);
    if (!tile) return;
    const Size size = tile->getContentSize();
    // Centred on the middle of the tile's top edge, so for a tile 200 wide and 240 high it sits at
    // (100, 240).
    m_rotatingJackpot = ComponentRotatingJackpot::createWithCenterPosition(Vec2(size.width * 0.5f, size.height));
    if (!m_rotatingJackpot) return;
    tile->addChild(m_rotatingJackpot, 1);
    // The tile keeps the ornament; the reference it was made with is not the lounge's.
    m_rotatingJackpot->release();
    m_isRotatingJackpotPlaced = true;
    SmartLogger::log("VipLounge::initRotatingJackpot - on %s", tag.c_str());
}

void VipLounge::onVipServicePressed(Ref*) {
    AppServices::get().showVipFeedbackScreen(this);
    Tools::logEvent("VIP Service button pressed");
    getSharedSoundHelper()->playButtonClickSound();
}

// ---- stores -----------------------------------------------------------------------------------------

void VipLounge::onBuyMoreCoinsPressed(Ref* sender) {
    // The store handlers do not look at m_isBusy themselves; the stores object was given the
    // lounge's isBusy query for that. It is null when it could not be made, and then the taps do
    // nothing.
    if (m_stores) m_stores->onBuyMoreCoinsPressed(sender);
}

void VipLounge::onBuyGemsPressed(Ref* sender) {
    if (m_stores) m_stores->onBuyGemsPressed(sender);
}

void VipLounge::onBuyFromBtnStore(Ref* sender) {
    if (m_stores) m_stores->onBuyFromBtnStore(sender);
}

void VipLounge::openGemStore() {
    if (m_stores) m_stores->openGemStore();
}

void VipLounge::onBuyBlackDiamonds(Ref* sender) {
    if (m_stores) m_stores->onBuyBlackDiamonds(sender);
}

void VipLounge::emailEditBoxCallbackFunc(const std::string& text) {
    if (m_welcomePages) m_welcomePages->emailEditBoxCallbackFunc(text);
}

const std::string& VipLounge::getEnteredEmail() const {
    // The method returns a reference, so the empty answer has to outlive the call; a local string
    // would be gone by the time the caller reads it.
    static const std::string none;
    return m_welcomePages ? m_welcomePages->getEmail() : none;
}

// Reached from initUI() with a null sender when nothing else has made the lounge busy, so whatever
// handles it in the hints must not count on a sender.
void VipLounge::presentVipCollectionFirstTimeUserExperiencePopup(Ref* sender) {
    if (m_hints) m_hints->presentVipCollectionFirstTimeUserExperiencePopup(sender);
}
