// The adventure map's top bar, bottom menu, stores and sounds (a part of AdventureMapLayer; its header lists the other
// files): the bar's counters and its "+" buttons, the menu's unfolding buttons, the way home to the lobby, the coin,
// gem and black-diamond stores opened over the map, and the map's sound effects and tunes.

#include <algorithm>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeMapInfoScreen.h"
#include "adventure/DragonEggsGallery.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/LobbyScreen.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "renderer/ScreenOpening.h"
#include "social/FacebookManager.h"
#include "sprites/Animate.h"
#include "sprites/Sprite.h"
#include "store/BlackDiamondStoreLayer.h"
#include "store/CoinStoreLayer.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

// ---- the top bar, the bottom menu, the stores and the sounds -----------------------------------------

namespace {
constexpr const char* kBarFont = "adventure_map_stage_font_big";
constexpr const char* kMoreButton = "adeventure_map_more_button_static";
constexpr const char* kUITouchSound = "adventure_map_sound_touch_UI.mp3";
// The arrow and the caption can share tag 0 because they hang from different parents: the arrow is
// a child of p_MenuButton, the caption a child of the layer itself.
constexpr int kArrowTag = 0;
constexpr int kCaptionTag = 0;
constexpr int kBlackDiamondAnimationTag = 233111;
constexpr int kMenuButtons = 4;
constexpr float kClosedButtonScale = 0.6f;
constexpr float kStoreShadowFade = 0.6f;
constexpr float kStoreShadowOpacity = 180.f;
constexpr float kBlackDiamondStoreScale = 0.95f;
constexpr float kLobbyFadeSeconds = 0.5f;
constexpr int kTransitionZOrder = 5;
constexpr int kCurrencyFlightCount = 20;
// Counters move a thirtieth of the way each frame.
constexpr int kCountingSteps = 30;
const qx::Color3B kConnectEnabledColour(255, 255, 255);
const qx::Color3B kConnectDisabledColour(128, 128, 128);

// The menu's buttons (lobby, buy, connect, info): closed, at fractions of the menu button's size; open, at
// fractions of the opened background's size (the connect button sits further right once connected).
struct MenuButtonPlace {
    float homeX, homeY, openX, openY;
};
// The rows are matched by index with the buttons in getMenuButton and initBottomMenu, so all three
// lists must keep the same order. A fraction above 1 lies past the menu button's edge: 1.1 on a
// 200-wide button is x = 220.
constexpr MenuButtonPlace kMenuButtonPlaces[kMenuButtons] = {
    {0.2f, 1.13f, 0.12f, 0.785f},
    {0.64f, 0.91f, 0.445f, 0.655f},
    {0.95f, 0.62f, 0.65f, 0.435f},
    {1.1f, 0.23f, 0.77f, 0.135f},
};
// Replaces openX for index 2 alone, so a connected account moves that button from 0.65 to 0.67 of
// the background's width.
constexpr float kConnectedOpenX = 0.67f;

// A whole-number counter a thirtieth of the way (at least one) towards the value.
double countTowards(double shown, int64_t value) {
    // From 100 to 400 the step is 300 / 30 = 10, giving 110; from 100 to 120 the division yields
    // 0, so the minimum of one applies and gives 101. The value must differ from the shown one:
    // with equal numbers the second branch would step down by one, which is why
    // frameUpdateCounters compares before it calls.
    const auto current = static_cast<int64_t>(shown);
    const int64_t step = (value - current) / kCountingSteps;
    return static_cast<double>(current + (value > current ? std::max<int64_t>(step, 1) : std::min<int64_t>(step, -1)));
}
}  // namespace

// The shown amounts are copied from the globals before the bar is built, because initTopBar prints
// them at once. The counters therefore start at the player's present amounts and do not run up
// from zero.
void AdventureMapLayer::initMenus() {
    d_ShownBalance = g_rMyBalance;
    d_ShownGems = static_cast<double>(g_rMyGems);
    d_ShownBlackDiamonds = static_cast<double>(g_rMyBlackDiamonds);
    n_ShownLevel = g_nLevel;
    initBottomMenu();
    initTopBar();
}

// Returns null when the picture cannot be made, and callers must allow for that. Placing the
// sprite and listing it in p_UIElements are left to the caller.
qx::Sprite* AdventureMapLayer::addUIElement(qx::Node* parent, const char* picture, int tag, int zOrder) {
    qx::Sprite* sprite = createMapSpriteWithName(picture);
    if (!sprite) return nullptr;
    sprite->setTag(tag);
    parent->addChild(sprite, zOrder);
    return sprite;
}

// The index must be 0 to 3, as it is not checked here. The menu button and the background both
// have their lower left corner at the layer's origin, so a fraction of their size is already a
// position in the layer. On a 500 by 400 background, button 0 opens at (60, 314). The content size
// ignores scale, so the result holds even while the background is shrunk to nothing.
qx::Vec2 AdventureMapLayer::menuButtonPosition(int index, bool open) const {
    const MenuButtonPlace& place = kMenuButtonPlaces[index];
    if (!open) {
        const qx::Size size = p_MenuButton->getContentSize();
        return qx::Vec2(size.width * place.homeX, size.height * place.homeY);
    }
    const qx::Size size = p_MenuBackground->getContentSize();
    const bool connected = index == 2 && FacebookManager::getInstance()->isConnectedToFacebook();
    return qx::Vec2(size.width * (connected ? kConnectedOpenX : place.openX), size.height * place.openY);
}

// The array is built anew at each call, so it reflects the members as they are now. The result is
// null for an index out of range and also for a button whose picture was missing.
qx::Sprite* AdventureMapLayer::getMenuButton(int index) const {
    qx::Sprite* const buttons[kMenuButtons] = {p_LobbyButton, p_BuyButton, p_ConnectButton, p_InfoButton};
    return index >= 0 && index < kMenuButtons ? buttons[index] : nullptr;
}

void AdventureMapLayer::initBottomMenu() {
    b_IsMenuOpen = false;
    b_IsMenuIdle = true;
    b_IsConnectEnabled = true;
    p_MenuButton = createMapSpriteWithName("adventure_map_lower_menu_btn");
    p_MenuBackground = createMapSpriteWithName("adventure_map_lower_menu_bg_opened");
    // Both pictures are needed, since button positions are measured from both. If either is
    // missing, both pointers are cleared, and the menu methods that test them then do nothing.
    if (!p_MenuButton || !p_MenuBackground) {
        SmartLogger::log("AdventureMapLayer::initMenus - no bottom menu without its pictures");
        p_MenuButton = p_MenuBackground = nullptr;
        return;
    }
    p_MenuBackground->setAnchorPoint(qx::Vec2::ZERO);
    p_MenuBackground->setPosition(qx::Vec2::ZERO);
    // The closed background stays in the scene at scale 0, and openMenuAddon grows it from there.
    // It is added before the menu button at the same z-order, so the button is drawn over it.
    p_MenuBackground->setScale(0.f);
    addChild(p_MenuBackground, kBarsZOrder);
    p_MenuButton->setAnchorPoint(qx::Vec2::ZERO);
    p_MenuButton->setPosition(qx::Vec2::ZERO);
    p_MenuButton->setTag(kMenuButtonTag);
    addChild(p_MenuButton, kBarsZOrder);
    p_UIElements->addObject(p_MenuButton);
    const qx::Size button = p_MenuButton->getContentSize();
    if ((p_MenuCaption = createMapSpriteWithName("adventure_map_lower_menu_menu_string"))) {
        p_MenuCaption->setAnchorPoint(qx::Vec2::ZERO);
        p_MenuCaption->setPosition(qx::Vec2(button.width * 0.35f, button.height * 0.35f));
        addChild(p_MenuCaption, kBarsZOrder, kCaptionTag);
    }
    const struct {
        qx::Sprite** button;
        const char* picture;
        int tag;
    } buttons[kMenuButtons] = {
        {&p_LobbyButton, "adventure_map_lower_menu_btn_lobby", kLobbyButtonTag},
        {&p_BuyButton, "adventure_map_lower_menu_btn_buy", kBuyButtonTag},
        {&p_ConnectButton, "adventure_map_lower_menu_btn_connect", kConnectButtonTag},
        {&p_InfoButton, "adventure_map_lower_menu_btn_info", kInfoButtonTag},
    };
    for (int i = 0; i < kMenuButtons; ++i) {
        // The table holds the addresses of the members, so this one assignment fills
        // p_LobbyButton, p_BuyButton, p_ConnectButton and p_InfoButton in turn. A missing picture
        // leaves its member null and the loop goes on with the others.
        qx::Sprite* sprite = *buttons[i].button = addUIElement(this, buttons[i].picture, buttons[i].tag, kBarsZOrder);
        if (!sprite) continue;
        sprite->setOpacity(0);
        sprite->setScale(kClosedButtonScale);
        sprite->setPosition(menuButtonPosition(i, false));
        // The buttons are listed here while the menu is still closed and they are fully
        // transparent. That is why onLobbyPressed and onInfo check b_IsMenuOpen themselves.
        p_UIElements->addObject(sprite);
    }
    // There is no arrow yet at this point, so this call creates the upward one straight away, with
    // no shrinking first.
    changeArrowMotionOnButtomMenu(true);
}

// Without the bar's picture no label or button is made, and the counters' display methods return
// early on their null labels. The positions below are fractions of the bar's size, as the elements
// are its children.
void AdventureMapLayer::initTopBar() {
    p_TopBar = createMapSpriteWithName("top_bar");
    if (!p_TopBar) {
        SmartLogger::log("AdventureMapLayer::initMenus - no top bar without its picture");
        return;
    }
    const qx::Size bar = p_TopBar->getContentSize();
    p_TopBar->setPosition(qx::Vec2(sz_WinSize.width * 0.5f, sz_WinSize.height - bar.height * 0.5f));
    addChild(p_TopBar, kBarsZOrder);
    const auto label = [this, &bar](const std::string& text, float x, float scale) {
        qx::LabelBMFont* made = createMapFontWithName(kBarFont, text);
        // The null pointer is returned through the variable because the lambda's return type is
        // deduced: a plain nullptr here would clash with the LabelBMFont pointer returned at the
        // end.
        if (!made) return made;
        made->setColor(qx::Color3B::WHITE);
        made->setScale(scale);
        made->setPosition(qx::Vec2(bar.width * x, bar.height * 0.53f));
        p_TopBar->addChild(made, 1);
        return made;
    };
    const auto plus = [this, &bar](int tag, float x) {
        qx::Sprite* made = addUIElement(p_TopBar, kMoreButton, tag, 1);
        if (made) made->setPosition(qx::Vec2(bar.width * x, bar.height * 0.57f));
        return made;
    };
    // This text and the scales given to the labels are only starting values. The display calls at
    // the end of the method write the real amounts and set the scales again.
    p_BalanceLabel = label("11", 0.32f, f_ResolutionScale);
    p_MoreCoinsButton = plus(kMoreCoinsButtonTag, 0.384f);
    p_GemsLabel = label("", 0.47f, f_ResolutionScale * 0.93f);
    p_MoreGemsButton = plus(kMoreGemsButtonTag, 0.508f);
    p_BlackDiamondsLabel =
        label(std::to_string(static_cast<long long>(d_ShownBlackDiamonds)), 0.607f, f_ResolutionScale * 0.93f);
    p_MoreBlackDiamondsButton = plus(kMoreBlackDiamondsButtonTag, 0.645f);
    p_BlackDiamondGlow = qx::Sprite::create(Tools::imageNameForUniAssetSizeName(
        "Others/buyBtnAnimation/blackDiamond/generic_ui_lobby_btn_more_black_diamond_0"));
    if (p_BlackDiamondGlow) {
        const float plusWidth = p_MoreBlackDiamondsButton ? p_MoreBlackDiamondsButton->getContentSize().width : 0.f;
        // Placed from the bar's middle by the width of the plus button: with a bar 1000 wide and a
        // button 60 wide, x is 500 + 111 = 611. If that button is missing, the width counts as 0
        // and the glow sits at the middle.
        p_BlackDiamondGlow->setPosition(qx::Vec2(bar.width * 0.5f + plusWidth * 1.85f, bar.height * 0.58f));
        p_TopBar->addChild(p_BlackDiamondGlow, 1);
        if (qx::Animate* animation = Tools::getBlackDiamondAnimation()) {
            qx::Action* forever =
                qx::RepeatForever::create(qx::Sequence::create(animation, qx::DelayTime::create(2.f), nullptr));
            forever->setTag(kBlackDiamondAnimationTag);
            p_BlackDiamondGlow->runAction(forever);
        }
    }
    p_LevelLabel = label(std::to_string(n_ShownLevel), 0.732f, f_ResolutionScale);
    if ((p_HomeButton = addUIElement(p_TopBar, "adeventure_map_home_button_static", kHomeButtonTag, 4)))
        p_HomeButton->setPosition(qx::Vec2(bar.width * 0.775f, bar.height * 0.57f));
    // Only the buttons that were really created are listed, so p_UIElements receives no null
    // entries from here.
    for (qx::Sprite* element : {p_MoreCoinsButton, p_MoreGemsButton, p_HomeButton, p_MoreBlackDiamondsButton}) {
        if (element) p_UIElements->addObject(element);
    }
    // Runs after the plus buttons exist, since it reads their members and skips null ones.
    animateBuyBtns();
    dispBalanceLabel();
    dispGemsLabel();
    dispBlackDiamondLabel();
    dispLevelLabel();
}

void AdventureMapLayer::animateBuyBtns() {
    for (qx::Sprite* button : {p_MoreCoinsButton, p_MoreGemsButton, p_MoreBlackDiamondsButton}) {
        if (!button) continue;
        // The animation is created inside the loop because an action belongs to the one node it
        // runs on, so each button needs its own. The sequence plays it, waits five seconds and
        // repeats.
        qx::Animate* animation =
            Tools::getAnimationForImage("Others/buyBtnAnimation/generic_ui_btn_more_01", "", 34, 1.f, true);
        if (!animation) continue;
        button->runAction(
            qx::RepeatForever::create(qx::Sequence::create(animation, qx::DelayTime::create(5.f), nullptr)));
    }
}

// ---- the bottom menu ----

void AdventureMapLayer::changeArrowMotionOnButtomMenu(bool up) {
    if (!p_MenuButton) return;
    // The callback action can carry just one untyped pointer, so the direction travels inside the
    // pointer's value. It is never dereferenced; scaleMenuArrowIndicatorUpAndStartMotion turns it
    // back into a bool.
    void* data = reinterpret_cast<void*>(static_cast<intptr_t>(up));
    qx::Node* arrow = p_MenuButton->getChildByTag(kArrowTag);
    if (!arrow) {
        scaleMenuArrowIndicatorUpAndStartMotion(nullptr, data);
        return;
    }
    // Stops the endless pulse, which would otherwise fight the shrinking over the same scale. It
    // also drops a swap still pending from an earlier call, so the latest direction wins.
    arrow->stopAllActions();
    arrow->runAction(qx::Sequence::create(
        qx::EaseOut::create(qx::ScaleTo::create(0.2f, 0.f), 3.f),
        qx::CallFuncND::create(this, callfuncND_selector(AdventureMapLayer::scaleMenuArrowIndicatorUpAndStartMotion),
                               data),
        nullptr));
}

// Serves both as the end of the old arrow's shrinking and as a direct call when there is no arrow.
// The node argument is not used, so the direct call can pass null.
void AdventureMapLayer::scaleMenuArrowIndicatorUpAndStartMotion(qx::Node*, void* data) {
    if (!p_MenuButton) return;
    const bool up = reinterpret_cast<intptr_t>(data) != 0;
    // The old arrow goes before the new one takes the same tag, so a lookup by kArrowTag finds a
    // single arrow.
    if (qx::Node* old = p_MenuButton->getChildByTag(kArrowTag)) old->removeFromParentAndCleanup(true);
    qx::Sprite* arrow = createMapSpriteWithName(up ? kMenuArrowUp : kMenuArrowDown);
    if (!arrow) return;
    const qx::Size button = p_MenuButton->getContentSize();
    // One fraction serves both axes: on a 200 by 160 button the upward arrow sits at (50, 40) and
    // the downward one at (70, 56).
    const float at = up ? 0.25f : 0.35f;
    arrow->setPosition(qx::Vec2(button.width * at, button.height * at));
    arrow->setScale(0.f);
    p_MenuButton->addChild(arrow, 1, kArrowTag);
    arrow->runAction(qx::Sequence::create(
        qx::EaseIn::create(qx::ScaleTo::create(0.2f, 1.f), 3.f),
        qx::CallFunc::create(this, callfunc_selector(AdventureMapLayer::startMenuArrowIndicatorConstantMovement)),
        nullptr));
}

void AdventureMapLayer::startMenuArrowIndicatorConstantMovement() {
    // The arrow is looked up again by tag, since this callback receives no argument. It has just
    // grown to scale 1, and each four-second round ends at 1 again, so the pulse repeats without a
    // jump.
    qx::Node* arrow = p_MenuButton ? p_MenuButton->getChildByTag(kArrowTag) : nullptr;
    if (!arrow) return;
    arrow->runAction(qx::RepeatForever::create(
        qx::Sequence::create(qx::ScaleTo::create(2.f, 0.8f), qx::ScaleTo::create(2.f, 1.f), nullptr)));
}

// Grows the background slightly past full size and lets it settle. The end of the opening is timed
// by a second action, kMenuOpenSeconds long, which runs beside the growth and is not chained to
// it. Until it fires, b_IsMenuIdle stays false and further presses are ignored.
void AdventureMapLayer::openMenuAddon() {
    if (!p_MenuBackground) return;
    playSoundUIMenuLowerOpens();
    p_MenuBackground->runAction(qx::Sequence::create(qx::EaseOut::create(qx::ScaleTo::create(0.2f, 1.1f), 2.f),
                                                     qx::EaseIn::create(qx::ScaleTo::create(0.07f, 1.f), 2.f),
                                                     nullptr));
    p_MenuBackground->runAction(qx::Sequence::create(
        qx::DelayTime::create(kMenuOpenSeconds),
        qx::CallFunc::create(this, callfunc_selector(AdventureMapLayer::onMenuActionOver)), nullptr));
    moveMenuButtons(true);
    // Checked at each opening: the connect button is greyed while the theme download queue still
    // holds something.
    b_IsConnectEnabled = ThemeDownloadManager::sharedDownloadManager()->isQueueEmpty();
    if (p_ConnectButton) p_ConnectButton->setColor(b_IsConnectEnabled ? kConnectEnabledColour : kConnectDisabledColour);
}

// Here onMenuActionOver is chained to the shrinking and fires after 0.1 + 0.2 = 0.3 seconds. The
// buttons need the same time to go back, a 0.1 second wait and a 0.2 second move, so a change to
// either duration should keep the two in step.
void AdventureMapLayer::closeMenuAddon() {
    if (!p_MenuBackground) return;
    playSoundUIMenuLowerCloses();
    p_MenuBackground->runAction(qx::Sequence::create(
        qx::EaseOut::create(qx::ScaleTo::create(0.1f, 1.1f), 2.f),
        qx::EaseIn::create(qx::ScaleTo::create(0.2f, 0.f), 2.f),
        qx::CallFunc::create(this, callfunc_selector(AdventureMapLayer::onMenuActionOver)), nullptr));
    moveMenuButtons(false);
}

void AdventureMapLayer::moveMenuButtons(bool open) {
    for (int i = 0; i < kMenuButtons; ++i) {
        qx::Sprite* button = getMenuButton(i);
        if (!button) continue;
        qx::FiniteTimeAction* scale = qx::ScaleTo::create(0.2f, kClosedButtonScale);
        qx::FiniteTimeAction* fade = qx::FadeOut::create(0.2f);
        if (open) {
            scale = qx::Sequence::create(qx::ScaleTo::create(0.2f, 1.1f), qx::ScaleTo::create(0.07f, 1.f), nullptr);
            fade = qx::FadeIn::create(0.1f);
        }
        button->runAction(qx::Sequence::create(
            qx::DelayTime::create(0.1f),
            qx::Spawn::create(qx::MoveTo::create(0.2f, menuButtonPosition(i, open)), scale, fade, nullptr), nullptr));
    }
}

// The open flag flips only here, at the end of a motion, so it keeps the old state while the menu
// is moving. Each motion must reach this method exactly once, or the flag would no longer match
// what is shown.
void AdventureMapLayer::onMenuActionOver() {
    b_IsMenuIdle = true;
    b_IsMenuOpen = !b_IsMenuOpen;
}

void AdventureMapLayer::onMenuPressed() {
    // A press during a motion is dropped; a second motion would overlap the first and flip
    // b_IsMenuOpen twice.
    if (!b_IsMenuIdle || !p_MenuBackground) return;
    b_IsMenuIdle = false;
    // The flag still holds the state before this press. Opening passes false and brings the
    // downward arrow; closing passes true and brings the upward one.
    changeArrowMotionOnButtomMenu(b_IsMenuOpen);
    if (b_IsMenuOpen) {
        closeMenuAddon();
    } else {
        openMenuAddon();
    }
}

// ---- the buttons ----

void AdventureMapLayer::onHomePressed() {
    // Touches are held from here while the transition layer runs, and exitToLobby is handed over
    // as its callback. If the lobby cannot be built, that method gives the touches back.
    if (b_IsBusy || _leaving) return;
    disableTouch();
    playSoundUIMenuItemTouched();
    Tools::addTransitionLayer(this, kTransitionZOrder, this, callfuncND_selector(AdventureMapLayer::exitToLobby),
                              nullptr);
}

void AdventureMapLayer::onLobbyPressed() {
    if (!b_IsMenuOpen) return;
    onHomePressed();
}

void AdventureMapLayer::exitToLobby(qx::Node*, void*) {
    if (_leaving) return;
    // The lobby is built before anything of the map is given up, so a failure leaves the map
    // usable, with the touches taken by onHomePressed restored.
    qx::Scene* lobby = LobbyScreen::scene();
    if (!lobby) {
        SmartLogger::log("AdventureMapLayer::exitToLobby - the lobby cannot be built: the map stays");
        enableTouch();
        return;
    }
    // Set once the lobby exists and before the map is shut down, so a repeated callback or a home
    // press returns at its first check.
    _leaving = true;
    AdventureModeChallengeManager::sharedManager()->onUserExitedCurrentMapToMenu();
    exit();
    qx::Director::getInstance()->replaceScene(qx::TransitionFade::create(kLobbyFadeSeconds, lobby, qx::Color3B::BLACK));
}

// Reacts only when the menu has finished opening, since the flag is set at the end of that motion.
void AdventureMapLayer::onInfo() {
    if (!b_IsMenuOpen) return;
    playSoundUIMenuItemTouched();
    AnalyticX::reportQXEvent("MAP_INFO_PRESS");
    // Built the frame after its first page, buttons and dots are decoded, the touches held meanwhile.
    openScreenWhenDecoded(this, AdventureModeMapInfoScreen::pictures(), [this] {
        // Nothing is added when the screen cannot be created.
        if (AdventureModeMapInfoScreen* info = AdventureModeMapInfoScreen::create()) addChild(info, kInfoScreenZOrder);
    });
}

// ---- the counters ----

void AdventureMapLayer::fitTopBarLabel(qx::LabelBMFont* label, float width, float height) {
    // Needs the bar, which holds because the labels passed here are made only by initTopBar, after
    // the bar. The limits are fractions of the bar: on a 1000 by 100 bar the balance must fit 84.2
    // by 46. Call it after setString, as the scale depends on the text's size.
    const qx::Size bar = p_TopBar->getContentSize();
    label->setScale(Tools::getLabelScaleByContainerMaxWidth(bar.width * width, bar.height * height, label, false));
}

void AdventureMapLayer::dispBalanceLabel() {
    if (!p_BalanceLabel) return;
    p_BalanceLabel->setString(
        ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(d_ShownBalance));
    fitTopBarLabel(p_BalanceLabel, 0.0842f, 0.46f);
}

void AdventureMapLayer::dispGemsLabel() {
    if (!p_GemsLabel) return;
    p_GemsLabel->setString(ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(
        static_cast<int64_t>(d_ShownGems)));
    fitTopBarLabel(p_GemsLabel, 0.037f, 0.45f);
}

void AdventureMapLayer::dispBlackDiamondLabel() {
    if (!p_BlackDiamondsLabel) return;
    p_BlackDiamondsLabel->setString(ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(
        static_cast<int64_t>(d_ShownBlackDiamonds)));
    fitTopBarLabel(p_BlackDiamondsLabel, 0.0378f, 0.47f);
}

void AdventureMapLayer::dispLevelLabel() {
    if (!p_LevelLabel) return;
    p_LevelLabel->setString(std::to_string(n_ShownLevel));
    // The level is scaled by its number of digits and is not fitted to a box: 50 gives 0.8, 150
    // gives 0.75, 1500 gives 0.55 and 15000 gives 0.35, each times f_ResolutionScale.
    const float factor = n_ShownLevel > 9999 ? 0.35f : n_ShownLevel > 999 ? 0.55f : n_ShownLevel > 99 ? 0.75f : 0.8f;
    p_LevelLabel->setScale(f_ResolutionScale * factor);
}

void AdventureMapLayer::frameUpdateCounters(float) {
    if (g_rMyBalance != d_ShownBalance) {
        // The balance is fractional, so it takes a thirtieth of the remaining gap each frame and
        // slows as it nears: a gap of 300 moves by 10, then the remaining 290 by about 9.67.
        const double step = (g_rMyBalance - d_ShownBalance) / kCountingSteps;
        d_ShownBalance += step;
        // Such steps shrink without quite closing the gap, so once a step is below 0.01, a gap
        // under about 0.3, the exact value is taken over. This also makes the inequality test
        // above turn false, and the label stops being rewritten.
        if ((step > 0.0 && step < 0.01) || (step < 0.0 && step > -0.01)) d_ShownBalance = g_rMyBalance;
        dispBalanceLabel();
    }
    // Compared as whole numbers, and this test keeps countTowards from being called with nothing
    // left to count.
    if (static_cast<int64_t>(d_ShownGems) != g_rMyGems) {
        d_ShownGems = countTowards(d_ShownGems, g_rMyGems);
        dispGemsLabel();
    }
    if (static_cast<int64_t>(d_ShownBlackDiamonds) != g_rMyBlackDiamonds) {
        d_ShownBlackDiamonds = countTowards(d_ShownBlackDiamonds, g_rMyBlackDiamonds);
        dispBlackDiamondLabel();
    }
    // One level a frame, either way: a level that went down (a restored profile) is reached too.
    if (g_nLevel != n_ShownLevel) {
        n_ShownLevel += g_nLevel > n_ShownLevel ? 1 : -1;
        dispLevelLabel();
    }
}

// Sends one flight of images for each currency asked for, to that currency's label. The selector
// is passed along with every flight, so asking for two currencies hands it over twice. A currency
// whose label is missing or detached is skipped, and its selector is then not passed on.
void AdventureMapLayer::shootCurrencyToBalanceFromPosition(const qx::Vec2& from, qx::SEL_CallFunc selector, bool coins,
                                                           bool gems, bool blackDiamonds) {
    const struct {
        bool wanted;
        qx::LabelBMFont* label;
        std::string image;
    } flights[] = {
        {coins, p_BalanceLabel, Tools::imageNameForUniAssetSizeName("Coin")},
        {gems, p_GemsLabel, Tools::imageNameForName("Others/CurrencySymbols/gem")},
        {blackDiamonds, p_BlackDiamondsLabel, Tools::imageNameForName("Others/CurrencySymbols/black_diamonds")},
    };
    for (const auto& flight : flights) {
        if (!flight.wanted || !flight.label || !flight.label->getParent()) continue;
        // The label's position is relative to the bar, so its parent converts it to world space.
        // The starting point is passed on unchanged beside it.
        const qx::Vec2 target = flight.label->getParent()->convertToWorldSpace(flight.label->getPosition());
        Tools::shootCoins(from, target, kCurrencyFlightCount, this, kCurrencyFlightZOrder, flight.image, selector);
    }
}

// ---- the stores ----

void AdventureMapLayer::onBuy(qx::Ref*) {
    // Besides opening the coin tab from the map, this is the callback the gems tab gets for
    // switching to coins. The switch works only after removeStore has run, because
    // dispCoinStoreLayer returns while b_IsCoinStoreOpen is set.
    b_OpenGemsTab = false;
    dispCoinStoreLayer();
}

void AdventureMapLayer::onBuyGems(qx::Ref*) {
    // The flag is set just before opening because takeDownCoinStore clears it; set any earlier, it
    // would be lost when the coin tab is removed.
    b_OpenGemsTab = true;
    dispCoinStoreLayer();
}

void AdventureMapLayer::onBuyBlackDiamonds() {
    playSoundUIMenuItemTouched();
    dispBlackDiamondStore();
}

// The coin store's shadow comes first when both exist; the result is null when no store has dimmed
// the map.
qx::Node* AdventureMapLayer::getStoreShadow() const {
    return p_CoinStoreShadow ? p_CoinStoreShadow : p_BlackDiamondStoreShadow;
}

qx::Node* AdventureMapLayer::addStoreShadow(qx::Node* shadow) {
    // A shadow still attached to a parent is reused, as when the coin store changes tabs and kept
    // it. The caller must store the result in its member, which may be null, and the store then
    // opens without dimming.
    if (shadow && shadow->getParent()) return shadow;
    qx::Node* made = Tools::initOpaqueBGEffect(this, kStoreShadowFade, kStoreShadowOpacity, true);
    if (!made) return nullptr;
    if (made->getParent() == this) reorderChild(made, kStoreShadowZOrder);
    made->setPositionX(0.f);
    return made;
}

// Touches are disabled and the open flag is set before the store is created. Every way out after
// that must pass through takeDownCoinStore, which undoes both.
void AdventureMapLayer::dispCoinStoreLayer() {
    if (b_IsCoinStoreOpen) return;
    disableTouch();
    b_IsCoinStoreOpen = true;
    g_nPageState = 4;
    p_CoinStoreShadow = addStoreShadow(p_CoinStoreShadow);
    // The VIP state changes only the names reported here; the store itself is given kStoreSource
    // either way.
    const bool vip = AppSettings::getIsVIPUnlocked();
    Tools::logEvent(vip ? "opened vip coin store from adventure map" : "opened coin store from adventure map");
    AnalyticX::reportQXEvent("COIN_STORE_OPEN", "parameters",
                             AnalyticX::locationParameters(vip ? "vip_adventure_map" : kStoreSource));
    p_CoinStore = CoinStoreLayer::create();
    if (!p_CoinStore) {
        SmartLogger::log("AdventureMapLayer::dispCoinStoreLayer - no store opener");
        // The member is null here, which takeDownCoinStore allows for; it still removes the shadow
        // and gives the touches back.
        onFailedToOpenStore();
        return;
    }
    p_CoinStore->setOpenedFromSource(kStoreSource);
    addChild(p_CoinStore, kStoreZOrder);
    // Each tab gets three callbacks: one to close, one to change to the other tab and one for
    // failure. The second is what makes onBuy and onBuyGems call each other's tab.
    if (b_OpenGemsTab) {
        p_CoinStore->openGemsStore(this, callfuncO_selector(AdventureMapLayer::removeStore),
                                   callfuncO_selector(AdventureMapLayer::onBuy),
                                   callfuncO_selector(AdventureMapLayer::onFailedToOpenStore));
    } else {
        p_CoinStore->openCoinsStore(this, callfuncO_selector(AdventureMapLayer::removeStore),
                                    callfuncO_selector(AdventureMapLayer::onBuyGems),
                                    callfuncO_selector(AdventureMapLayer::onFailedToOpenStore));
    }
}

// With keepShadow the shadow stays attached and its member stays set, so the next
// dispCoinStoreLayer finds and reuses it. Clearing the pointers after removal lets this run again
// without touching a store that is gone.
void AdventureMapLayer::takeDownCoinStore(bool keepShadow) {
    if (!keepShadow && p_CoinStoreShadow) {
        p_CoinStoreShadow->removeFromParentAndCleanup(true);
        p_CoinStoreShadow = nullptr;
    }
    if (p_CoinStore) p_CoinStore->removeFromParentAndCleanup(true);
    p_CoinStore = nullptr;
    enableTouch();
    b_IsCoinStoreOpen = false;
    b_OpenGemsTab = false;
}

void AdventureMapLayer::removeStore(qx::Ref* keepDimmer) {
    // The argument is a marker sent by the store, and CoinStoreLayer decides whether it means a
    // change of tab, in which case the shadow is kept.
    takeDownCoinStore(CoinStoreLayer::isSwitching(keepDimmer));
    SmartLogger::log("Adventure map removed coin store");
}

void AdventureMapLayer::onFailedToOpenStore(qx::Ref*) {
    // The currency is read first because takeDownCoinStore resets b_OpenGemsTab; read later, it
    // would give coins every time.
    const char* currency = b_OpenGemsTab ? "gems" : "coins";
    AnalyticX::reportQXEvent("COIN_STORE_FAILED_TO_OPEN", "parameters",
                             AnalyticX::locationParameters(kStoreSource, currency));
    Tools::logEvent(std::string("Failed to open ") + currency + " store");
    takeDownCoinStore(false);
}

void AdventureMapLayer::dispBlackDiamondStore() {
    if (b_IsBlackDiamondStoreOpen) return;
    disableTouch();
    g_nPageState = 4;
    p_BlackDiamondStoreShadow = addStoreShadow(p_BlackDiamondStoreShadow);
    AnalyticX::reportQXEvent("BLACK_DIAMOND_STORE_OPEN", "parameters", AnalyticX::locationParameters(kStoreSource));
    Tools::logEvent("opened black diamond store from adventure map");
    // Set before the store is created, so a failure callback arriving during creation can clear it
    // through takeDownBlackDiamondStore.
    b_IsBlackDiamondStoreOpen = true;
    p_BlackDiamondStore = BlackDiamondStoreLayer::createWithResponder(
        this, callfunc_selector(AdventureMapLayer::removeBlackDiamondStore),
        callfunc_selector(AdventureMapLayer::onFailedToOpenBlackDiamondStore));
    if (!p_BlackDiamondStore) {
        SmartLogger::log("AdventureMapLayer::dispBlackDiamondStore - no black diamond store");
        takeDownBlackDiamondStore();
        return;
    }
    p_BlackDiamondStore->setOpenedFromSource(kStoreSource);
    p_BlackDiamondStore->setScale(kBlackDiamondStoreScale);
    addChild(p_BlackDiamondStore, kStoreZOrder);
}

// Unlike the coin store there is no tab to change to, so the shadow always goes with the store.
// Null members are skipped, which also covers a store that was never created.
void AdventureMapLayer::takeDownBlackDiamondStore() {
    if (p_BlackDiamondStoreShadow) p_BlackDiamondStoreShadow->removeFromParentAndCleanup(true);
    p_BlackDiamondStoreShadow = nullptr;
    if (p_BlackDiamondStore) p_BlackDiamondStore->removeFromParentAndCleanup(true);
    p_BlackDiamondStore = nullptr;
    enableTouch();
    b_IsBlackDiamondStoreOpen = false;
}

void AdventureMapLayer::removeBlackDiamondStore() {
    takeDownBlackDiamondStore();
    SmartLogger::log("Adventure map removed black diamond store");
}

void AdventureMapLayer::onFailedToOpenBlackDiamondStore() {
    // The event name is shared with the coin store, and the "black_diamond" parameter tells them
    // apart. It must be reported before the takedown, which clears the store whose source is read;
    // kStoreSource stands in when there is no store yet.
    AnalyticX::reportQXEvent(
        "COIN_STORE_FAILED_TO_OPEN", "parameters",
        AnalyticX::locationParameters(p_BlackDiamondStore ? p_BlackDiamondStore->getOpenedFromSource() : kStoreSource,
                                      "black_diamond"));
    takeDownBlackDiamondStore();
}

// ---- the sounds ----

void AdventureMapLayer::playMapEffect(const char* name) {
    // The effect methods below pass just a file name and kStage is added here. The background
    // tunes go with s_MapTag instead.
    getSharedSoundHelper()->playStageEffect(name, kStage);
}

void AdventureMapLayer::playSoundUIStageTouched() {
    playMapEffect("adventure_map_sound_touch_stage.mp3");
}

void AdventureMapLayer::playSoundUIMenuItemTouched() {
    playMapEffect(kUITouchSound);
}

void AdventureMapLayer::playSoundUIMenuLowerOpens() {
    playMapEffect("adventure_map_ui_menu_opens.mp3");
}

void AdventureMapLayer::playSoundUIMenuLowerCloses() {
    playMapEffect("adventure_map_ui_menu_closes.mp3");
}

void AdventureMapLayer::playSoundGateOpeningBackground() {
    playMapEffect("adventure_map_gate_opens_background.mp3");
}

void AdventureMapLayer::playSoundGateOpeningLock() {
    playMapEffect("adventure_map_gate_lock_opens.mp3");
}

void AdventureMapLayer::playSoundGateOpeningDoors() {
    playMapEffect("adventure_map_gate_doors_open.mp3");
}

void AdventureMapLayer::playSoundGateOpeningDoorsSparkles() {
    playMapEffect("adventure_map_gate_doors_sparkles.mp3");
}

void AdventureMapLayer::playSoundChapterCompleteBackground() {
    playMapEffect("adventure_map_chapter_complete_bg.mp3");
}

void AdventureMapLayer::playSoundChapterCompleteFireworks() {
    playMapEffect("adventure_map_chapter_complete_fireworks.mp3");
}

void AdventureMapLayer::playSoundChapterCompleteBalanceAppearance() {
    playMapEffect("adventure_map_chapter_complete_balance_appearance.mp3");
}

void AdventureMapLayer::playSoundChapterCompleteBalanceCollect() {
    playMapEffect("adventure_map_chapter_complete_balance_addition.mp3");
}

void AdventureMapLayer::playSoundChapterCompleteLetterFlash() {
    playMapEffect("adventure_map_chapter_complete_letters_flash.mp3");
}

void AdventureMapLayer::playBackgroundTuneFadeOutMusic() {
    getSharedSoundHelper()->fadeOutMusic(kTuneFadeOutSeconds, this, false);
}

// n_TuneChapter must hold a real chapter before this call, as it goes straight into the file name:
// 3 gives "adventure_map_background_sound_for_chapter_3.mp3". The old tune is stopped first, and
// the fade is started on the new one.
void AdventureMapLayer::playBackgroundTuneFadeInMusic() {
    SoundHelper* sound = getSharedSoundHelper();
    sound->stopBackgroundMusic();
    sound->playStageBackgroundMusic(
        qx::String::createWithFormat("adventure_map_background_sound_for_chapter_%d.mp3", n_TuneChapter)->getString(),
        s_MapTag, true);
    sound->fadeInMusic(kTuneFadeInSeconds, this, true);
}

void AdventureMapLayer::stopSoundBackgroundMusic() {
    // An action under kTuneActionTag is cancelled before the music stops, so it cannot act on the
    // sound afterwards. Setting the chapter to -1 records that no chapter's tune is playing.
    stopActionByTag(kTuneActionTag);
    getSharedSoundHelper()->stopBackgroundMusic();
    n_TuneChapter = -1;
}

// Cancels the tagged tune action too, so it cannot replace this tune later. n_TuneChapter is left
// as it was, since this tune belongs to no chapter number.
void AdventureMapLayer::playUnderConstructionTune() {
    stopActionByTag(kTuneActionTag);
    SoundHelper* sound = getSharedSoundHelper();
    sound->stopBackgroundMusic();
    sound->playStageBackgroundMusic("adventure_map_background_sound_for_chapter_under_construction.mp3", s_MapTag,
                                    true);
}

void AdventureMapLayer::stopUnderConstructionTune() {
    getSharedSoundHelper()->stopBackgroundMusic();
}
