/*
 * Builds the VIP collection hall and runs its buttons, info screen, top bar, buy-with-gems offer
 * and stores. init() lays out the picture, the back, snapshot and info buttons, the drawer of
 * items and the top bar, then hands over to startCelebration(). Anything that opens above the hall
 * first turns its input off through disableTouches(), and the matching close method turns it on
 * again, unless a celebration is running. A purchase goes from onGemsLockedPopup() to
 * buyItemWithGems(), which either adds the item and takes the gems or opens the gem store with the
 * offer left standing. The flags m_gemLockPopupOpen, m_storeOpen, m_topBarMoving and m_isClosing
 * keep repeated taps from starting the same step twice.
 */
#include "collections/VipLoungeCollectionZoneLayer.h"

#include <initializer_list>
#include <new>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/VipCollectionItemSliderLayer.h"
#include "collections/VipCollectionTools.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/LayerColor.h"
#include "renderer/RenderTexture.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "store/CoinStoreLayer.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"
#include "vip/ComponentPlayer.h"

using namespace qx;

// Set by init() and cleared by the destructor or by an init() that fails for want of a back
// button, so Instance() can return null and its callers have to test for that.
VipLoungeCollectionZoneLayer* VipLoungeCollectionZoneLayer::s_instance = nullptr;

namespace {

const Color3B kLabelColour(255, 255, 0);

// Stems, not file names: hallImage() resolves them for the hall's stage, and for buttons
// buttonPictures() first appends the state, so "vip_collection_ok_button" is looked up as
// "vip_collection_ok_button_static" and "vip_collection_ok_button_pressed".
constexpr const char* kBackgroundPicture = "vip_collection_bg";
constexpr const char* kBackButton = "vip_collection_back_button";
constexpr const char* kSnapshotButton = "vip_collection_snapshot_button";
constexpr const char* kInfoButton = "vip_collection_info_button";
constexpr const char* kInfoScreenPicture = "vip_collection_info_screen_bg";
constexpr const char* kOkButton = "vip_collection_ok_button";
constexpr const char* kGemLockPicture = "vip_collection_gem_lock_bg_screen";
constexpr const char* kGemUnlockButton = "vip_collection_gem_unlock_button";
// The close button of the buy-with-gems offer and of the snapshot's popup.
constexpr const char* kPopupCloseButton = "vip_collection_snapshot_x_button";

// This picture and the black diamond are shared interface art, so they are resolved by the general
// image lookups and not by hallImage(), which searches under the hall's stage.
std::string topBarPicture() {
    return Tools::imageNameForName("Others/GenericUI/generic_ui_vip_header_collection");
}

std::string blackDiamondPicture() {
    return Tools::imageNameForUniAssetSizeName(
        "Others/buyBtnAnimation/blackDiamond/generic_ui_lobby_btn_more_black_diamond_0");
}

// The hall's menus: at the origin, answering ahead of the hall's blocker.
Menu* hallMenu(std::initializer_list<MenuItem*> items) {
    Menu* menu = Menu::createWithItems(std::vector<MenuItem*>(items));
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(VipLoungeCollectionZoneLayer::kHallTouchPriority);
    return menu;
}

// x and y are fractions of the bar's size, which keeps the labels on their fields whatever size
// the picture has: x = 0.325 on a bar 1000 points wide gives 325. Returns null when the font does
// not load, so the label members filled from here may be null.
LabelBMFont* topBarLabel(Sprite* bar, const char* font, const std::string& text, float x, float y) {
    LabelBMFont* label = LabelBMFont::create(
        text, Tools::fontNameByStageWithStageWithNoCache(font, VipLoungeCollectionZoneLayer::kStage));
    if (!label) return nullptr;
    const Size size = bar->getContentSize();
    label->setColor(kLabelColour);
    label->setPosition(Vec2(x * size.width, y * size.height));
    if (label->getTexture()) label->getTexture()->setAntiAliasTexParameters();
    bar->addChild(label);
    return label;
}

void playEffect(const std::string& name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(name);
}

void playClick() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
}

// The dark overlay of the hall's popups and stores, over the whole window.
CShadowLayer* overlay(Node* parent, float duration, float opacity, int z) {
    // The layer is moved to z just when it really is a child of parent, because reorderChild() may
    // be given nothing but the node's own children.
    CShadowLayer* layer = Tools::initOpaqueBGEffect(parent, duration, opacity, true);
    if (!layer) return nullptr;
    if (layer->getParent() == parent) parent->reorderChild(layer, z);
    return layer;
}

}  // namespace

std::string VipLoungeCollectionZoneLayer::hallImage(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, kStage);
}

std::vector<std::string> VipLoungeCollectionZoneLayer::buttonPictures(const std::string& stem) {
    return {hallImage(stem + "_static"), hallImage(stem + "_pressed")};
}

MenuItemImage* VipLoungeCollectionZoneLayer::hallButton(const std::string& stem, Ref* target, SEL_MenuHandler selector,
                                                        int tag) {
    // The order of the two names is fixed by buttonPictures(): index 0 is the resting picture,
    // index 1 the pressed one. Callers must allow for a null button, and several drop the whole
    // screen when they get one.
    const std::vector<std::string> pictures = buttonPictures(stem);
    MenuItemImage* button = MenuItemImage::create(pictures[0], pictures[1], target, selector);
    if (button) button->setTag(tag);
    return button;
}

VipLoungeCollectionZoneLayer* VipLoungeCollectionZoneLayer::create() {
    auto* layer = new (std::nothrow) VipLoungeCollectionZoneLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    // A hall whose init() failed has not been handed to the autorelease pool yet, so it is deleted
    // directly; the destructor then copes with a half-built hall. Deleting null after a failed
    // allocation does nothing.
    delete layer;
    return nullptr;
}

// The pictures of the hall's opening. The list depends on state: the info screen's pictures are in
// it until the first visit is recorded, which init() does, so it has to be asked for before the
// hall is created. The celebration's pictures are added while one is due.
std::vector<std::string> VipLoungeCollectionZoneLayer::pictures() {
    std::vector<std::string> names = {hallImage(kBackgroundPicture), topBarPicture(), blackDiamondPicture()};
    auto add = [&names](const std::vector<std::string>& more) { names.insert(names.end(), more.begin(), more.end()); };
    for (const char* button : {kBackButton, kSnapshotButton, kInfoButton}) add(buttonPictures(button));
    if (!AppSettings::getDidEnterVIPCollectionHall()) {
        names.push_back(hallImage(kInfoScreenPicture));
        add(buttonPictures(kOkButton));
    }
    if (celebrationDue()) add(celebrationPictures());
    add(VipCollectionItemSliderLayer::pictures());
    return names;
}

// Pictures that a later tap may need, decoded ahead from init(). The info screen is listed here
// without a condition, so on a first visit its names are in both lists.
std::vector<std::string> VipLoungeCollectionZoneLayer::laterPictures() {
    std::vector<std::string> names = {hallImage(kInfoScreenPicture), hallImage(kGemLockPicture)};
    auto add = [&names](const std::vector<std::string>& more) { names.insert(names.end(), more.begin(), more.end()); };
    for (const char* button : {kOkButton, kGemUnlockButton}) add(buttonPictures(button));
    add(snapshotPictures());  // its close button is the offer's too
    add(VipCollectionItemSliderLayer::markPictures());
    return names;
}

VipLoungeCollectionZoneLayer* VipLoungeCollectionZoneLayer::Instance() {
    return s_instance;
}

VipLoungeCollectionZoneLayer::~VipLoungeCollectionZoneLayer() {
    // A caller asking for the hall after it has gone gets nothing rather than the freed hall.
    if (s_instance == this) s_instance = nullptr;
    // Actions and timers can hold a pointer to this hall. The top bar's sequence ends in a
    // function that captures it, so the bar is stopped as well, in case another reference keeps
    // the bar alive longer than the hall.
    stopAllActions();
    unscheduleAllSelectors();
    if (m_topBar) m_topBar->stopAllActions();
    QX_SAFE_RELEASE(m_capturedTexture);
    QX_SAFE_RELEASE(m_ratesService);
}

// ---- building ---------------------------------------------------------------------------------------------

bool VipLoungeCollectionZoneLayer::init() {
    if (!ModalLayer::init()) return false;
    s_instance = this;
    // The flags must be down before enableTouches() runs further below: with m_celebrating set it
    // would return at once and leave the hall without input.
    m_gemStoreKind = m_storeOpen = m_gemLockPopupOpen = m_topBarMoving = false;
    m_waitBeforeHidingTopBar = m_infoClosing = m_isClosing = false;
    m_prize = 0;
    m_celebrating = m_celebrationPaid = false;
    m_snapshotBusy = m_snapshotPosting = m_snapshotSaved = m_snapshotClosing = false;
    // Remembered before startCelebration() can change the music; onBack() uses it to tell whether
    // any music was playing when the hall opened.
    if (SoundHelper* sound = getSharedSoundHelper()) m_previousMusic = sound->getCurrentBackgroundMusic();
    m_win = Director::getInstance()->getWinSize();
    m_laterPictures.decode(laterPictures());

    // The background is optional: without it the hall still opens, and
    // showVipCollectionInfoLayer() falls back to the window's centre for its position.
    m_background = Sprite::create(hallImage(kBackgroundPicture));
    if (m_background) {
        m_background->setPosition(Vec2(m_win.width * 0.5f, m_win.height * 0.5f));
        addChild(m_background, kBackgroundZOrder);
    } else {
        SmartLogger::log("VipLoungeCollectionZoneLayer::init - no hall picture");
    }
    if (!buildButtons()) {
        // A hall the player could not leave is not shown.
        SmartLogger::log("VipLoungeCollectionZoneLayer::init - no back button picture");
        if (s_instance == this) s_instance = nullptr;
        return false;
    }

    // A half-transparent white sheet that fades out at once, leaving a brief flash on entry. The
    // layer stays in m_flashLayer afterwards.
    m_flashLayer = LayerColor::create(Color4B(255, 255, 255, 128));
    if (m_flashLayer) {
        addChild(m_flashLayer, kFlashZOrder);
        m_flashLayer->runAction(FadeOut::create(0.1f));
    }
    // The dark layer is faded to nothing but kept as a child, since the info screen darkens the
    // hall by fading this same layer up to 100 and closeInfoScreen() fades it back to 0.
    m_dimLayer = overlay(this, 0.1f, 150.f, kFlashZOrder);
    if (m_dimLayer) m_dimLayer->runAction(FadeTo::create(0.2f, 0));

    // Both nodes and m_menu must exist before the drawer, which is given all three. Input is
    // switched on after that, because setHallInput() also sets the drawer's state.
    m_itemNode = Node::create();
    addChild(m_itemNode, kItemNodeZOrder);
    m_raisedNode = Node::create();
    addChild(m_raisedNode, kRaisedNodeZOrder);
    m_drawer = VipCollectionItemSliderLayer::createWithItemNode(m_itemNode, m_raisedNode, m_menu);
    if (m_drawer) addChild(m_drawer, kDrawerZOrder);
    enableTouches();

    buildTopBar();

    // A first visit opens the info screen by itself, with the same steps as a tap on the info
    // button. The visit is recorded even when the screen's pictures are missing, so it is not
    // tried again on the next entry.
    if (!AppSettings::getDidEnterVIPCollectionHall()) {
        if (m_infoButton) m_infoButton->setEnabled(false);
        playClick();
        showVipCollectionInfoLayer();
        AppSettings::setDidEnterVIPCollectionHall(true);
    }
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->stopAllActions();
        sound->preloadStageEffect(kFlashSound, kStage);
    }
    // The hall's music, or the celebration when it is due.
    startCelebration();
    return true;
}

bool VipLoungeCollectionZoneLayer::buildButtons() {
    m_backButton = hallButton(kBackButton, this, menu_selector(VipLoungeCollectionZoneLayer::onBack), kBackTag);
    // The one button the hall cannot do without: false here makes init() fail. Code that runs
    // later, such as onVipCollectionSliderToggle(), relies on this and uses m_backButton without a
    // null test.
    if (!m_backButton) return false;
    const Size back = m_backButton->getContentSize();
    // Buttons are placed by their centres, with a margin of 4% of the window. On a window 1000
    // points wide a button of width 100 gets x = 1000 - 50 - 40 = 910.
    m_backButton->setPosition(Vec2(m_win.width - back.width * 0.5f - 0.04f * m_win.width,
                                   m_win.height - back.height * 0.5f - 0.04f * m_win.height));
    m_menu = hallMenu({m_backButton});
    addChild(m_menu, kMenuZOrder);

    m_snapshotButton =
        hallButton(kSnapshotButton, this, menu_selector(VipLoungeCollectionZoneLayer::onScreenShot), kSnapshotTag);
    if (m_snapshotButton) {
        const float height = m_snapshotButton->getContentSize().height;
        // The horizontal place uses the back button's width, not this button's own, so the two
        // centres mirror each other: with the numbers above, 40 + 50 = 90 on the left against 910
        // on the right.
        m_snapshotButton->setPosition(
            Vec2(0.04f * m_win.width + back.width * 0.5f, m_win.height - height * 0.5f - 0.04f * m_win.height));
        m_menu->addChild(m_snapshotButton);
    }
    m_infoButton = hallButton(kInfoButton, this, menu_selector(VipLoungeCollectionZoneLayer::onInfoClicked), kInfoTag);
    if (m_infoButton) {
        const Size size = m_infoButton->getContentSize();
        m_infoButton->setPosition(
            Vec2(0.04f * m_win.width + size.width * 0.5f, 0.04f * m_win.height + size.height * 0.5f));
        m_menu->addChild(m_infoButton);
    }
    return true;
}

void VipLoungeCollectionZoneLayer::buildTopBar() {
    // A missing bar does not stop the hall: m_topBar stays null and toggleTopBarBalanceTotals()
    // then does nothing.
    m_topBar = Sprite::create(topBarPicture());
    if (!m_topBar) {
        SmartLogger::log("VipLoungeCollectionZoneLayer::buildTopBar - no top bar picture");
        return;
    }
    // Anchored at its bottom edge, so a y equal to the window's height puts the bar just out of
    // sight above the window. toggleTopBarBalanceTotals() counts on this anchor for both of its
    // targets.
    m_topBar->setAnchorPoint(Vec2(0.5f, 0.f));
    m_topBar->setPosition(Vec2(m_win.width * 0.5f, m_win.height));
    addChild(m_topBar, kTopBarZOrder);
    m_balanceLabel = topBarLabel(m_topBar, "LobbyFontBig", "", 0.325f, 0.55f);
    m_gemsLabel = topBarLabel(m_topBar, "LobbyFont", std::to_string(static_cast<long>(g_rMyGems)), 0.482f, 0.54f);
    if (Sprite* diamond = Sprite::create(blackDiamondPicture())) {
        const Size size = m_topBar->getContentSize();
        diamond->setPosition(Vec2(0.556f * size.width, 0.56f * size.height));
        m_topBar->addChild(diamond);
    }
    m_blackDiamondsLabel =
        topBarLabel(m_topBar, "LobbyFont", std::to_string(static_cast<long long>(g_rMyBlackDiamonds)), 0.603f, 0.57f);
    m_levelLabel = topBarLabel(m_topBar, "LobbyFont", "", 0.71f, 0.54f);
    // The balance and level labels were created empty and are handed over here together with the
    // gem and black diamond labels, which start from the current globals.
    m_player = ComponentPlayer::createWithLabelForBalance(m_balanceLabel, m_gemsLabel, m_blackDiamondsLabel,
                                                          m_levelLabel, nullptr, nullptr);
    if (!m_player) return;
    m_player->autorelease();
    m_player->registerCaller(this);
    m_player->setPosition(Vec2::ZERO);
    addChild(m_player);
}

// ---- hall input -------------------------------------------------------------------------------------------

void VipLoungeCollectionZoneLayer::setHallInput(bool on) {
    if (m_drawer) {
        if (on) {
            m_drawer->registerTouchDispatcher();
        } else {
            m_drawer->unregisterTouchDispatcher();
        }
    }
    for (MenuItem* button : {m_backButton, m_infoButton, m_snapshotButton}) {
        if (button) button->setEnabled(on);
    }
    if (m_drawer) {
        m_drawer->setLayerState(on);
        m_drawer->setBtnEnabled(on, false);
    }
    // Comes last to correct the loop above, which enabled the info button with the others: while
    // the drawer is open the info button has to stay off even though the hall accepts input.
    if (m_infoButton) m_infoButton->setEnabled(on && !(m_drawer && m_drawer->isSliderOpen()));
}

void VipLoungeCollectionZoneLayer::disableTouches() {
    setHallInput(false);
}

void VipLoungeCollectionZoneLayer::enableTouches() {
    // The celebration keeps the hall still until its prize is paid.
    if (m_celebrating) return;
    setHallInput(true);
}

void VipLoungeCollectionZoneLayer::onVipCollectionSliderToggle() {
    // The back button's state stands for "the hall accepts input", since setHallInput() sets it
    // with no further condition. Moving the drawer under a popup therefore does not bring the info
    // button back to life.
    if (m_infoButton) m_infoButton->setEnabled(m_drawer && !m_drawer->isSliderOpen() && m_backButton->isEnabled());
}

// ---- the buttons ------------------------------------------------------------------------------------------

void VipLoungeCollectionZoneLayer::registerListenerOnLobby(Ref* listener, SEL_CallFuncO selector) {
    m_listener = listener;
    m_listenerSelector = selector;
}

void VipLoungeCollectionZoneLayer::onBack(Ref*) {
    if (m_isClosing) return;
    // Raised before anything else so that a second tap, or an offer requested while the hall is
    // leaving, is turned away.
    m_isClosing = true;
    retain();  // the listener or the removal may drop the last other reference
    disableTouches();
    playClick();
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->stopBackgroundMusic();
        sound->stopAllEffects();
        if (!m_previousMusic.empty()) sound->preloadStageBackgroundMusic();
    }
    // The listener is told while the hall is still in the scene and receives the hall itself;
    // kExitedEvent goes out after the removal, so its observers find the hall already detached.
    // The release() that follows may free the hall, so no member may be touched after it.
    if (m_listener && m_listenerSelector) (m_listener->*m_listenerSelector)(this);
    removeFromParentAndCleanup(true);
    NotificationCenter::getInstance()->postNotification(kExitedEvent);
    release();
}

void VipLoungeCollectionZoneLayer::onInfoClicked(Ref*) {
    if (m_infoScreen) return;
    if (m_infoButton) m_infoButton->setEnabled(false);
    playClick();
    showVipCollectionInfoLayer();
}

void VipLoungeCollectionZoneLayer::startBgMusic() {
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->stopBackgroundMusic();
        sound->playStageBackgroundMusic(kMusic, kStage, true);
    }
}

// ---- the info screen --------------------------------------------------------------------------------------

void VipLoungeCollectionZoneLayer::showVipCollectionInfoLayer() {
    if (m_infoScreen) return;
    // Input goes off and the dimming starts before the pictures are tried. Both failure paths
    // below therefore leave through closeInfoScreen(), which undoes the two; a plain return would
    // leave the hall dark and without input.
    disableTouches();
    if (m_dimLayer) {
        m_dimLayer->stopAllActions();
        m_dimLayer->runAction(FadeTo::create(0.2f, 100));
    }
    m_infoClosing = false;
    m_infoScreen = Sprite::create(hallImage(kInfoScreenPicture));
    if (!m_infoScreen) {
        SmartLogger::log("VipLoungeCollectionZoneLayer::showVipCollectionInfoLayer - no info picture");
        closeInfoScreen();
        return;
    }
    m_infoScreen->setPosition(m_background ? m_background->getPosition()
                                           : Vec2(m_win.width * 0.5f, m_win.height * 0.5f));
    addChild(m_infoScreen, kPopupZOrder);
    MenuItemImage* ok =
        hallButton(kOkButton, this, menu_selector(VipLoungeCollectionZoneLayer::onPressedOkInfo), kInfoOkTag);
    if (!ok) {
        // Without its button the screen could not be closed: it is not shown.
        SmartLogger::log("VipLoungeCollectionZoneLayer::showVipCollectionInfoLayer - no OK button picture");
        closeInfoScreen();
        return;
    }
    const Size size = m_infoScreen->getContentSize();
    ok->setPosition(Vec2(0.5f * size.width, 0.275f * size.height));
    m_infoScreen->addChild(hallMenu({ok}));
}

void VipLoungeCollectionZoneLayer::onPressedOkInfo(Ref*) {
    // The fade takes a tenth of a second, during which the button can still be tapped;
    // m_infoClosing keeps a second tap from starting another closing sequence.
    if (m_infoClosing || !m_infoScreen) return;
    m_infoClosing = true;
    m_infoScreen->runAction(
        Sequence::create(FadeOut::create(0.1f), TZFuncHelper::create([this] { closeInfoScreen(); }), nullptr));
}

// Also serves a screen that was not created or only half built. Clearing m_infoScreen is what
// allows the next showVipCollectionInfoLayer() to open a new one.
void VipLoungeCollectionZoneLayer::closeInfoScreen() {
    if (m_infoScreen) m_infoScreen->removeFromParentAndCleanup(true);
    m_infoScreen = nullptr;
    m_infoClosing = false;
    if (m_dimLayer) {
        m_dimLayer->stopAllActions();
        m_dimLayer->runAction(FadeTo::create(0.2f, 0));
    }
    enableTouches();
}

// ---- the top bar ------------------------------------------------------------------------------------------

void VipLoungeCollectionZoneLayer::toggleTopBarBalanceTotals() {
    if (!m_topBar || m_topBarMoving) return;
    m_topBarMoving = true;
    // The pause applies to hiding after a purchase, giving the player time to see the new gem
    // total. The flag is used up here, but not by a call that returned above because the bar was
    // moving; the follow-up slide still finds it set.
    const float delay = m_waitBeforeHidingTopBar && !m_gemLockPopupOpen ? kTopBarStay : 0.f;
    m_waitBeforeHidingTopBar = false;
    const bool shown = m_gemLockPopupOpen;
    const float height = m_topBar->getContentSize().height;
    // With a window 640 high and a bar 100 high, the shown bar's bottom edge is at 640 - 100 = 540
    // and the hidden one's at 640 + 10 = 650, a little beyond the window's edge.
    const Vec2 target(m_topBar->getPositionX(), shown ? m_win.height - height : m_win.height + 0.1f * height);
    m_topBar->stopAllActions();
    m_topBar->runAction(Sequence::create(DelayTime::create(delay),
                                         EaseInOut::create(MoveTo::create(kTopBarSlide, target), 2.f),
                                         DelayTime::create(kTopBarSettle), TZFuncHelper::create([this, shown] {
                                             m_topBarMoving = false;
                                             // The popup may have opened or closed during the
                                             // slide. If its state differs from the one this slide
                                             // was made for, another slide follows; if it changed
                                             // twice and is back where it was, the bar is already
                                             // right.
                                             if (shown != m_gemLockPopupOpen) toggleTopBarBalanceTotals();
                                         }),
                                         nullptr));
}

// ---- the buy-with-gems popup ------------------------------------------------------------------------------

ModalLayer* VipLoungeCollectionZoneLayer::getGemLockPopup() const {
    // The popup is found by its tag and not kept in a member, so after its removal this gives null
    // and no stale pointer. Casting a null child also yields null.
    return dynamic_cast<ModalLayer*>(getChildByTag(kGemLockPopupTag));
}

void VipLoungeCollectionZoneLayer::onGemsLockedPopup(const std::string& itemTag) {
    if (m_gemLockPopupOpen || m_isClosing) return;
    // Each piece is created only if the one before it exists, so a non-null close proves that
    // popup, board and unlock are there too. Nothing in the hall has been changed up to that test,
    // which lets the failure path simply return.
    ModalLayer* popup = ModalLayer::create();
    Sprite* board = popup ? Sprite::create(hallImage(kGemLockPicture)) : nullptr;
    MenuItemImage* unlock =
        board ? hallButton(kGemUnlockButton, this,
                           menu_selector(VipLoungeCollectionZoneLayer::removeItemLockedPopupAndBuyItemWithGems),
                           kGemUnlockTag)
              : nullptr;
    MenuItemImage* close =
        unlock ? hallButton(kPopupCloseButton, this, menu_selector(VipLoungeCollectionZoneLayer::removeItemLockedPopup),
                            kGemLockCloseTag)
               : nullptr;
    if (!close) {
        // An offer the player could not close nor take is not shown; the hall stays as it was.
        SmartLogger::log("VipLoungeCollectionZoneLayer::onGemsLockedPopup - the popup's pictures are missing");
        return;
    }
    // Must precede the toggle, which reads this flag to decide between showing and hiding the bar.
    m_gemLockPopupOpen = true;
    disableTouches();
    toggleTopBarBalanceTotals();

    overlay(popup, 0.2f, 100.f, -1);
    popup->setTag(kGemLockPopupTag);
    addChild(popup, kPopupZOrder);
    board->setPosition(Vec2(m_win.width * 0.5f, m_win.height * 0.5f));
    popup->addChild(board);
    m_lockedItemTag = itemTag;
    // The unlock button's tap shows the item as held, and the celebration when it is the last one missing.
    m_laterPictures.decode({VipCollectionItemSliderLayer::heldItemPicture(itemTag)});
    // The item on offer is counted as if already bought: with 29 of 30 held, 29 + 1 >= 30 and the
    // celebration's pictures are decoded now; with 28 held they are not.
    if (VipCollectionTools::getNumberOfCollectedVipCollectionItems() + 1 >=
        VipCollectionTools::getTotalNumOfVipCollectionItems()) {
        m_laterPictures.decode(celebrationPictures());
    }

    const Size size = board->getContentSize();
    unlock->setPosition(Vec2(0.5f * size.width, 0.001f * size.height));
    const std::string price = std::to_string(VipCollectionTools::getGemsPriceForItem(itemTag));
    if (LabelBMFont* label =
            LabelBMFont::create(price, Tools::fontNameByStageWithStageWithNoCache("LobbyFontBig", kStage))) {
        const Size button = unlock->getContentSize();
        // Anchored at its right edge, so a longer price grows to the left and its last digit stays
        // at 81.5% of the button's width.
        label->setAnchorPoint(Vec2(1.f, 0.5f));
        label->setScale(0.74f);
        if (label->getTexture()) label->getTexture()->setAntiAliasTexParameters();
        label->setPosition(Vec2(0.815f * button.width, 0.52f * button.height));
        unlock->addChild(label);
    }
    close->setPosition(Vec2(0.85f * size.width, 0.8f * size.height));
    board->addChild(hallMenu({unlock, close}));
}

void VipLoungeCollectionZoneLayer::removeItemLockedPopupAndBuyItemWithGems(Ref*) {
    if (!m_gemLockPopupOpen || m_storeOpen) return;
    // A copy, because buyItemWithGems() takes its tag by reference and ends in
    // removeItemLockedPopup(), which clears m_lockedItemTag. Passing the member itself would empty
    // the argument in the middle of the purchase.
    const std::string tag = m_lockedItemTag;
    buyItemWithGems(tag);
}

// Closes the offer both on the player's wish and after a purchase. The flag drops first so that
// the toggle sends the bar away; during a celebration enableTouches() has no effect and the hall
// stays still.
void VipLoungeCollectionZoneLayer::removeItemLockedPopup(Ref*) {
    m_gemLockPopupOpen = false;
    enableTouches();
    toggleTopBarBalanceTotals();
    if (getChildByTag(kGemLockPopupTag)) removeChildByTag(kGemLockPopupTag, true);
    m_lockedItemTag.clear();
}

void VipLoungeCollectionZoneLayer::buyItemWithGems(const std::string& itemTag) {
    // Tags outside the catalogue stop here. Their price would come back as 0, which the checks
    // below would let through.
    if (!VipCollectionTools::isVipItemTagExist(itemTag)) return;
    playEffect(kBuySound);
    const int price = VipCollectionTools::getGemsPriceForItem(itemTag);
    if (price < 0) {
        SmartLogger::log("VipLoungeCollectionZoneLayer::buyItemWithGems - %s has no usable price (%d)", itemTag.c_str(),
                         price);
        return;
    }
    // With 10 gems and a price of 25 the gem store opens and nothing is bought. The offer stays up
    // under the store with m_lockedItemTag intact, so the player can tap unlock again once the
    // store has closed.
    if (g_rMyGems < price) {
        disableTouchesOnItemLockedPopup();
        m_gemStoreKind = true;
        dispCoinStoreLayer();
        return;
    }
    // The item is added before the gems are taken. When the add is refused, for instance because
    // the item is already held, the offer closes and the balance is untouched.
    if (!VipCollectionTools::addVipCollectionItem(itemTag)) {
        SmartLogger::log("VipLoungeCollectionZoneLayer::buyItemWithGems - %s was not added: no gems taken",
                         itemTag.c_str());
        removeItemLockedPopup();
        return;
    }
    // The price is widened before the sign is turned; a price of 25 is booked as -25.
    Wallet::addToGems(-static_cast<int64_t>(price), "VipLoungeCollectionZoneLayer::buyItemWithGems");
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(itemTag), "itemTag");
    parameters->setObject(Integer::create(price), "gemPrice");
    AnalyticX::reportQXEvent(kUnlockedEvent, "parameters", parameters);

    // Counted after the add, so the new item is included. The celebration starts before
    // removeItemLockedPopup() so that a raised m_celebrating already holds when that method calls
    // enableTouches().
    if (VipCollectionTools::getNumberOfCollectedVipCollectionItems() >=
        VipCollectionTools::getTotalNumOfVipCollectionItems()) {
        AppSettings::setDoesNeedToShowVipCollectionCompletionCelebration(true);
        startCelebration();
    }
    // Has to be set before removeItemLockedPopup(), whose toggle reads it for the pause before the
    // bar slides away.
    m_waitBeforeHidingTopBar = true;
    if (m_drawer) {
        m_drawer->refreshItems();
        m_drawer->gotoLastVisitedPageBeforeRefresh();
    }
    removeItemLockedPopup();
}

// Used when a store is about to cover the offer: popup and hall both stop answering. Without an
// open offer neither this method nor its counterpart changes anything.
void VipLoungeCollectionZoneLayer::disableTouchesOnItemLockedPopup() {
    ModalLayer* popup = getGemLockPopup();
    if (!popup) return;
    popup->disableTouchesThrough();
    disableTouches();
}

void VipLoungeCollectionZoneLayer::enableTouchesOnItemLockedPopup() {
    ModalLayer* popup = getGemLockPopup();
    if (!popup) return;
    popup->enableTouchesThrough();
    // The hall stays off although the offer is live again: as long as the popup is up, the hall
    // beneath it must not take taps.
    disableTouches();
}

// ---- the stores -------------------------------------------------------------------------------------------

void VipLoungeCollectionZoneLayer::dispCoinStoreLayer() {
    if (m_storeOpen) return;
    disableTouches();
    m_storeLayer = nullptr;
    // A dim layer left behind by closeStore(true) is used again, so the darkness does not flicker
    // when one store replaces the other.
    if (!m_storeDim || !m_storeDim->getParent()) m_storeDim = overlay(this, 0.6f, 180.f, kStoreDimZOrder);
    AnalyticX::reportQXEvent(m_gemStoreKind ? "GEM_STORE_OPEN" : "COIN_STORE_OPEN", "parameters",
                             AnalyticX::locationParameters(VipLoungeCollectionZoneLayer::kStoreSource));
    CoinStoreLayer* store = CoinStoreLayer::create();
    if (!store) {
        SmartLogger::log("VipLoungeCollectionZoneLayer::dispCoinStoreLayer - no store opener");
        onFailedToOpenStore();
        return;
    }
    store->setOpenedFromSource(kStoreSource);
    addChild(store, kStoreZOrder);
    // Both are set before the store is told to open. Should it report back during that very call,
    // closeStore() finds the layer to remove, and its reset is not overwritten afterwards.
    m_storeLayer = store;
    m_storeOpen = true;
    // The middle callback leads to the other store: the gem store gets onBuy(), which opens coins,
    // and the coin store gets onBuyGems(), which opens gems.
    if (m_gemStoreKind) {
        store->openGemsStore(this, callfuncO_selector(VipLoungeCollectionZoneLayer::removeStore),
                             callfuncO_selector(VipLoungeCollectionZoneLayer::onBuy),
                             callfuncO_selector(VipLoungeCollectionZoneLayer::onFailedToOpenStore));
    } else {
        store->openCoinsStore(this, callfuncO_selector(VipLoungeCollectionZoneLayer::removeStore),
                              callfuncO_selector(VipLoungeCollectionZoneLayer::onBuyGems),
                              callfuncO_selector(VipLoungeCollectionZoneLayer::onFailedToOpenStore));
    }
}

void VipLoungeCollectionZoneLayer::onBuyGems(Ref*) {
    m_gemStoreKind = true;
    dispCoinStoreLayer();
}

void VipLoungeCollectionZoneLayer::onBuy(Ref*) {
    m_gemStoreKind = false;
    dispCoinStoreLayer();
}

void VipLoungeCollectionZoneLayer::closeStore(bool keepDim) {
    if (!keepDim && m_storeDim) {
        m_storeDim->removeFromParentAndCleanup(true);
        m_storeDim = nullptr;
    }
    if (m_storeLayer) m_storeLayer->removeFromParentAndCleanup(true);
    m_storeLayer = nullptr;
    SmartLogger::log("VIP Collection hall removed coin store");
    // Back to coins, the default kind. Code that wants the gem store must therefore set the flag
    // after the close, as onBuyGems() does just before opening.
    m_gemStoreKind = false;
    m_storeOpen = false;
    // The order matters: the hall is enabled first, and then, if an offer is still up, the second
    // call enables the popup and switches the hall off again. Reversed, the hall would answer
    // beneath the offer.
    enableTouches();
    enableTouchesOnItemLockedPopup();
}

void VipLoungeCollectionZoneLayer::removeStore(Ref* keepDim) {
    // The argument is not a sender to act on; it tells whether the store closes to make way for
    // the other one, in which case the dim layer stays.
    closeStore(CoinStoreLayer::isSwitching(keepDim));
}

void VipLoungeCollectionZoneLayer::onFailedToOpenStore(Ref*) {
    Dictionary* parameters = Dictionary::create();
    // The report is put together before closeStore(), which clears both m_storeLayer and
    // m_gemStoreKind. When the store layer could not even be created there is none to ask, and
    // kStoreSource is reported as the location.
    parameters->setObject(String::create(m_storeLayer ? m_storeLayer->getOpenedFromSource() : kStoreSource),
                          "location");
    parameters->setObject(String::create(m_gemStoreKind ? "gems" : "coins"), "currency");
    AnalyticX::reportQXEvent("COIN_STORE_FAILED_TO_OPEN", "parameters", parameters);
    closeStore(false);
}
