/*
 * Carries the login invitation from the press of its button to its own removal. The press only
 * starts the login; the answer comes back through two notifications, observed from init to
 * destruction, while a scheduled time-out covers a login that stays silent. A successful login and
 * the close button meet in startClosing, whose flag lets a single closing sequence through. That
 * sequence fades the window, waits, then calls close, which fires the opener's call-back before
 * the layer leaves its parent.
 */
#include "events/christmas/ChristmasConnectToFBLayer.h"

#include <new>
#include <string>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/SmartLogger.h"
#include "events/christmas/ChristmasHomeArt.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "nodes/LayerColor.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

Sprite* picture(const char* name) {
    return ChristmasHomeArt::picture(name, "ChristmasConnectToFBLayer");
}

MenuItem* button(const char* normal, const char* pressed, Ref* target, SEL_MenuHandler selector) {
    return ChristmasHomeArt::button(normal, pressed, target, selector, "ChristmasConnectToFBLayer");
}

}  // namespace

// The layer joins the autorelease pool only after init succeeds; a failed init deletes it here and
// the caller gets null.
ChristmasConnectToFBLayer* ChristmasConnectToFBLayer::create() {
    auto* layer = new (std::nothrow) ChristmasConnectToFBLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Removes the same two names that init adds, so that a later login notification can't reach a
// destroyed popup.
ChristmasConnectToFBLayer::~ChristmasConnectToFBLayer() {
    NotificationCenter::getInstance()->removeObserver(this, kLoginEvent);
    NotificationCenter::getInstance()->removeObserver(this, kNotLoggedInEvent);
}

bool ChristmasConnectToFBLayer::init() {
    if (!ModalLayer::init()) return false;
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(ChristmasConnectToFBLayer::fbDidLogin), kLoginEvent);
    centre->addObserver(this, notification_selector(ChristmasConnectToFBLayer::fbDidNotLogin), kNotLoggedInEvent);
    winSize = Director::getInstance()->getWinSize();

    dimmer = Tools::initOpaqueBGEffectModalLayer(this, 0.1f, 100.f);
    // 150 of 255 leaves the scene behind partly visible.
    if (dimmer) dimmer->runAction(FadeTo::create(0.2f, 150));

    // Its buttons are laid out on the window: without its art the window keeps its size, so they stay apart.
    window = StandInPicture::create(Tools::imageNameByStage("cm_connect_fb_window_bg"), Size(700.f, 460.f),
                                    "ChristmasConnectToFBLayer");
    if (!window) window = picture("cm_connect_fb_window_bg");
    window->setPosition(Vec2(winSize.width / 2.f, winSize.height / 2.f));
    addChild(window, 0);
    const Size box = window->getContentSize();
    connectButton = button("cm_connect_fb_button_static", "cm_connect_fb_button_pressed", this,
                           menu_selector(ChristmasConnectToFBLayer::onConnect));
    // Buttons are placed by fractions of the window's own size: in a 700 by 460 window this one
    // stands at (350, 101.2) and the close button at (630, 414).
    connectButton->setPosition(Vec2(0.5f * box.width, 0.22f * box.height));
    closeButton = button("cm_connect_fb_x_static", "cm_connect_fb_x_pressed", this,
                         menu_selector(ChristmasConnectToFBLayer::onClose));
    closeButton->setPosition(Vec2(0.9f * box.width, 0.9f * box.height));
    Menu* menu = Menu::create(connectButton, closeButton, nullptr);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    window->addChild(menu, 1);

    animateScreenOppening();
    return true;
}

void ChristmasConnectToFBLayer::registerRemoveCallback(Ref* target, SEL_CallFunc selector) {
    removeCallback.registerRemoveCallback(target, selector);
}

// Every node needs its own action instance, hence the sequence created inside the loop. The
// opening lasts 0.6 s in all.
void ChristmasConnectToFBLayer::animateScreenOppening() {
    for (Node* node :
         {static_cast<Node*>(window), static_cast<Node*>(connectButton), static_cast<Node*>(closeButton)}) {
        node->runAction(Sequence::create(FadeOut::create(0.1f), FadeIn::create(0.5f), nullptr));
    }
}

void ChristmasConnectToFBLayer::animateScreenClose() {
    for (Node* node :
         {static_cast<Node*>(window), static_cast<Node*>(connectButton), static_cast<Node*>(closeButton)}) {
        // A press during the opening would otherwise leave its fade-in running against this
        // fade-out. The dimmer is not in the list and keeps its opacity until the layer goes.
        node->stopAllActions();
        node->runAction(FadeOut::create(kCloseFadeSeconds));
    }
}

void ChristmasConnectToFBLayer::onConnect(Ref*) {
    if (FacebookManager::getInstance()->isConnectedToFacebook()) return;
    // Set before the connection check, so an offline press counts as a click too.
    g_fHasUserClickedFacebookConnect = true;
    if (!AppServices::get().isConnectedToInternet()) {
        Tools::displayMessage("Please Check your internet connection and try again later", "Connection Failed");
        return;
    }
    LoadingManager::sharedLoadingManager()->displayLoadingWithText("Connecting...", kTimeoutSeconds);
    // A second press restarts the wait rather than adding a second time-out.
    unschedule(schedule_selector(ChristmasConnectToFBLayer::timeout));
    scheduleOnce(schedule_selector(ChristmasConnectToFBLayer::timeout), kTimeoutSeconds);
    // Started last, so that an immediate answer already finds the overlay and the time-out to
    // cancel.
    FacebookManager::getInstance()->loginFB(kLoginSource);
}

// Ends the waiting only: the login is not cancelled and the observers stay, so a late success
// still closes the popup.
void ChristmasConnectToFBLayer::timeout(float) {
    LoadingManager::sharedLoadingManager()->stopLoading();
    Tools::displayMessage("Connection to Facebook timed out. Please check your internet connection. ",
                          "Facebook Connect");
}

void ChristmasConnectToFBLayer::fbDidLogin(Ref*) {
    // Stops the pending time-out, whose message could otherwise appear while the popup is fading.
    unscheduleAllSelectors();
    LoadingManager::sharedLoadingManager()->stopLoading();
    startClosing();
}

void ChristmasConnectToFBLayer::fbDidNotLogin(Ref*) {
    unscheduleAllSelectors();
    LoadingManager::sharedLoadingManager()->stopLoading();
}

void ChristmasConnectToFBLayer::onClose(Ref*) {
    startClosing();
}

// The fade takes 0.5 s and the wait 0.6 s, so close comes 0.1 s after the window has vanished. The
// flag is not reset: once closing starts, further presses and logins change nothing.
void ChristmasConnectToFBLayer::startClosing() {
    if (closing) return;
    closing = true;
    runAction(Sequence::create(TZFuncHelper::create([this] { animateScreenClose(); }),
                               DelayTime::create(kCloseWaitSeconds), TZFuncHelper::create([this] { close(); }),
                               nullptr));
}

void ChristmasConnectToFBLayer::close() {
    // The opener is told while the popup is still in the scene tree.
    removeCallback.fire();
    if (getParent()) removeFromParentAndCleanup(true);
}
