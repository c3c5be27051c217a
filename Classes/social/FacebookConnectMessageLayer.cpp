/*
 * Shows a modal prompt to connect to Facebook and follows one login attempt from it to its end.
 * popFacebookConnectMessage stores the opener's callbacks and builds the node tree; a press on
 * connect hands over to FacebookManager, and the outcome comes back as notifications rather than
 * as a return value. Closing is split in two: closeVIPFacebookConnectMessage stops listening at
 * once and starts the scale-out, and dropTree gives the nodes up when that ends. The container and
 * popup pointers are owned references, so dropTree has to run before a new tree is built.
 */
#include "social/FacebookConnectMessageLayer.h"

#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "tools/ModalLayer.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// These names must match the strings FacebookManager posts. It posts the second and third one
// after the other for a cancelled login, but only the second when the Java call itself fails.
constexpr const char* kLoggedIn = "FACEBOOK_DID_LOGIN";
constexpr const char* kNotLoggedIn = "FACEBOOK_DID_NOT_LOGIN_NOTIF";
constexpr const char* kLoginCancelled = "FACEBOOK_DID_LOGIN_CANCELLED_NOTIF";
constexpr float kConnectingTimeout = 60.f;
constexpr float kDarkeningOpacity = 200.f;

// Falls back to an item without a picture, because buildTree reads the item's size at once and a
// null in the Menu::create list would end that list early.
MenuItem* imageButton(const char* normal, const char* pressed, Ref* target, SEL_MenuHandler selector) {
    MenuItem* item =
        MenuItemImage::create(Tools::imageNameForName(normal), Tools::imageNameForName(pressed), target, selector);
    if (item) return item;
    SmartLogger::log("FacebookConnectMessageLayer - missing button picture %s", normal);
    return MenuItem::create(target, selector);
}

}  // namespace

// Names go through the same Tools::imageNameForName call as in buildTree, so what is decoded ahead
// is what the popup later loads.
std::vector<std::string> FacebookConnectMessageLayer::pictures() {
    std::vector<std::string> pictures;
    for (const char* name : {kBackgroundImage, kConnectImage, kConnectPressedImage, kNoThanksImage,
                             kNoThanksPressedImage, kCloseImage, kClosePressedImage}) {
        pictures.push_back(Tools::imageNameForName(name));
    }
    return pictures;
}

FacebookConnectMessageLayer* FacebookConnectMessageLayer::create() {
    return createWith(new (std::nothrow) FacebookConnectMessageLayer());
}

bool FacebookConnectMessageLayer::init() {
    return Layer::init();
}

FacebookConnectMessageLayer::~FacebookConnectMessageLayer() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    dropTree();
}

// A null parent returns before anything changes, so a popup already up stays with its callbacks.
void FacebookConnectMessageLayer::popFacebookConnectMessage(Node* parent, const std::string& source, Ref* target,
                                                            SEL_CallFunc onConnected, SEL_CallFunc onCancelled) {
    if (!parent) {
        SmartLogger::log("FacebookConnectMessageLayer::popFacebookConnectMessage - no parent");
        return;
    }
    // buildTree overwrites the node pointers without releasing them, so the old tree has to go
    // first.
    dropTree();
    m_Target = target;
    m_OnConnected = onConnected;
    m_Source = source;
    m_OnCancelled = onCancelled;
    m_WaitingForLogin = false;
    NotificationCenter* centre = NotificationCenter::getInstance();
    // Clearing first leaves one login observer however often the popup is shown, and drops the
    // login-end observers of an earlier showing.
    centre->removeAllObservers(this);
    centre->addObserver(this, notification_selector(FacebookConnectMessageLayer::onFacebookLogin), kLoggedIn);
    buildTree(parent);
}

void FacebookConnectMessageLayer::buildTree(Node* parent) {
    const Size win = Director::getInstance()->getWinSize();
    m_Container = Node::create();
    // This reference and the one on m_Popup are given back in dropTree. They keep both pointers
    // valid even if the parent drops its children first.
    m_Container->retain();
    parent->addChild(m_Container, 1);

    // Below the popup every touch ends on this window-sized item, which does nothing.
    MenuItem* blocker = MenuItem::create();
    blocker->setContentSize(win);
    blocker->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    Menu* blockerMenu = Menu::create(blocker, nullptr);
    blockerMenu->setPosition(Vec2::ZERO);
    m_Container->addChild(blockerMenu);
    Layer* darkening = Layer::create();
    m_Container->addChild(darkening);
    Tools::initOpaqueBGEffect(darkening, kAnimationSeconds, kDarkeningOpacity, false);

    m_Popup = Node::create();
    m_Popup->retain();
    m_Popup->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    m_Container->addChild(m_Popup, 1, kPopupTag);

    Sprite* background = Sprite::create(Tools::imageNameForName(kBackgroundImage));
    if (!background) {
        SmartLogger::log("FacebookConnectMessageLayer - missing picture %s", kBackgroundImage);
        background = Sprite::create();
    }
    m_Popup->addChild(background);
    const Size box = background->getContentSize();

    m_ConnectButton =
        imageButton(kConnectImage, kConnectPressedImage, this, menu_selector(FacebookConnectMessageLayer::onConnect));
    // The connect button sits by its own picture's size, not the background's.
    const Size connect = m_ConnectButton->getContentSize();
    m_ConnectButton->setPosition(Vec2(0.15f * connect.width, -0.4f * connect.height));
    m_NoThanksButton =
        imageButton(kNoThanksImage, kNoThanksPressedImage, this, menu_selector(FacebookConnectMessageLayer::onCancel));
    m_NoThanksButton->setPosition(Vec2(0.375f * box.width, -0.22f * box.height));
    m_CloseButton =
        imageButton(kCloseImage, kClosePressedImage, this, menu_selector(FacebookConnectMessageLayer::onCancel));
    // Offsets count from the popup's origin, the window centre. With a background of 800 by 600,
    // no-thanks lands at (300, -132) and close at (392, 291).
    m_CloseButton->setPosition(Vec2(0.49f * box.width, 0.485f * box.height));
    m_ConnectButton->setTag(kConnectButtonTag);
    m_NoThanksButton->setTag(kNoThanksButtonTag);
    m_CloseButton->setTag(kCloseButtonTag);
    Menu* buttons = Menu::create(m_ConnectButton, m_NoThanksButton, m_CloseButton, nullptr);
    buttons->setPosition(Vec2::ZERO);
    buttons->setTouchPriority(ModalLayer::kTouchPriority);
    m_Popup->addChild(buttons);

    m_Popup->setScale(0.f);
    // Started on the popup node itself, which is what isAnimating looks at, so presses are ignored
    // until the scale reaches 1.
    m_Popup->runAction(EaseBackOut::create(ScaleTo::create(kAnimationSeconds, 1.f)));
}

// Counts the popup node's own actions, so any further action run on that node would also block the
// buttons while it lasts.
bool FacebookConnectMessageLayer::isAnimating() const {
    return m_Popup && m_Popup->getNumberOfRunningActions() > 0;
}

void FacebookConnectMessageLayer::onConnect(Ref*) {
    if (!m_Container || isAnimating()) return;
    if (FacebookManager::getInstance()->isConnectedToFacebook()) return;
    g_fHasUserClickedFacebookConnect = true;
    if (!AppServices::get().isConnectedToInternet()) {
        Tools::displayMessage("Please Check your internet connection and try again later", "Connection Failed");
        return;
    }
    // The overlay, the flag and the observers must all be in place before loginFB. When the Java
    // call fails, loginFB posts the failure before it returns, and onLoginFailed would otherwise
    // miss it and leave the overlay up.
    LoadingManager::sharedLoadingManager()->displayLoadingWithText("Connecting...", kConnectingTimeout);
    m_WaitingForLogin = true;
    observeLoginEnd(true);
    FacebookManager::getInstance()->loginFB(m_Source);
}

// Removes before adding, so a second press on connect after a failed login does not register the
// handlers twice.
void FacebookConnectMessageLayer::observeLoginEnd(bool on) {
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->removeObserver(this, kNotLoggedIn);
    centre->removeObserver(this, kLoginCancelled);
    if (!on) return;
    centre->addObserver(this, notification_selector(FacebookConnectMessageLayer::onLoginFailed), kNotLoggedIn);
    centre->addObserver(this, notification_selector(FacebookConnectMessageLayer::onLoginFailed), kLoginCancelled);
}

// A cancelled login posts two notifications. The first one clears the flag and takes the overlay
// down; the flag check makes a second delivery do nothing.
void FacebookConnectMessageLayer::onLoginFailed(Ref*) {
    if (!m_WaitingForLogin) return;
    m_WaitingForLogin = false;
    observeLoginEnd(false);
    LoadingManager::sharedLoadingManager()->stopLoading();
}

void FacebookConnectMessageLayer::onCancel(Ref*) {
    if (!m_Container || isAnimating()) return;
    // Kept through the callback: the opener may drop its reference to the popup there.
    retain();
    // After cancel() the target is null and the press just closes the popup. The closing animation
    // started next makes isAnimating true, so a double press does not call the callback twice.
    if (m_Target && m_OnCancelled) (m_Target->*m_OnCancelled)();
    closeVIPFacebookConnectMessage();
    release();
}

// Also runs for a login started elsewhere while the popup is up; only a login of its own has an
// overlay to stop. The flag is read before closing because closing resets it.
void FacebookConnectMessageLayer::onFacebookLogin(Ref*) {
    retain();
    if (m_WaitingForLogin) LoadingManager::sharedLoadingManager()->stopLoading();
    closeVIPFacebookConnectMessage();
    Ref* target = m_Target;
    SEL_CallFunc connected = m_OnConnected;
    // Cleared before the call, so a callback that shows this popup again keeps the new callback it
    // sets. The old tree is normally still scaling out at that moment.
    m_OnConnected = nullptr;
    if (target && connected) (target->*connected)();
    release();
}

// Observers go at once, not after the animation, so a login reported during the scale-out no
// longer reaches this popup.
void FacebookConnectMessageLayer::closeVIPFacebookConnectMessage() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    m_WaitingForLogin = false;
    if (!m_Container) return;
    Node* popup = m_Container->getChildByTag(kPopupTag);
    if (!popup) {
        dropTree();
        return;
    }
    // An opening animation still running would otherwise work against the closing one on the same
    // scale.
    popup->stopAllActions();
    // The last step captures a plain this pointer. It relies on dropTree, which the destructor
    // calls, to stop the popup's actions before the object is gone.
    popup->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(kAnimationSeconds, 0.f)),
                                      TZFuncHelper::create([this] { dropTree(); }), nullptr));
}

// Leaves the tree and the observers alone: the popup stays up and still closes on a login, but
// tells nobody.
void FacebookConnectMessageLayer::cancel() {
    m_Target = nullptr;
    m_OnConnected = nullptr;
    m_OnCancelled = nullptr;
}

// Does nothing when no tree is up, so callers need no check. Members are cleared before the nodes
// are released, so isShown() is already false while the tree is being taken apart.
void FacebookConnectMessageLayer::dropTree() {
    Node* container = m_Container;
    Node* popup = m_Popup;
    m_Container = nullptr;
    m_Popup = nullptr;
    m_ConnectButton = m_NoThanksButton = m_CloseButton = nullptr;
    if (popup) {
        // From the destructor the closing step must not run later with this popup gone.
        popup->stopAllActions();
        popup->release();
    }
    if (container) {
        container->removeFromParentAndCleanup(true);
        container->release();
    }
}
