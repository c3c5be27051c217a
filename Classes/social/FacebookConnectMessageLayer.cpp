#include "social/FacebookConnectMessageLayer.h"

#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "labels/LabelTTF.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kBackground = "Others/FacebookConnect/fb_connect_bg";
constexpr const char* kConnectImage = "Others/FacebookConnect/fb_connect_btn";
constexpr const char* kConnectPressedImage = "Others/FacebookConnect/fb_connect_btn_pressed";
constexpr const char* kCloseImage = "Others/FacebookConnect/fb_connect_close_btn";
constexpr const char* kFont = "Arial Rounded MT Bold.ttf";
constexpr const char* kLoggedIn = "FACEBOOK_DID_LOGIN";
constexpr const char* kNotLoggedIn = "FACEBOOK_DID_NOT_LOGIN_NOTIF";
constexpr const char* kLoginCancelled = "FACEBOOK_DID_LOGIN_CANCELLED_NOTIF";

MenuItem* imageButton(const std::string& normal, const std::string& pressed, Ref* target, SEL_MenuHandler selector) {
    MenuItem* item =
        MenuItemImage::create(Tools::imageNameForName(normal), Tools::imageNameForName(pressed), target, selector);
    return item ? item : MenuItem::create(target, selector);
}

}  // namespace

FacebookConnectMessageLayer* FacebookConnectMessageLayer::create() {
    return createWith(new (std::nothrow) FacebookConnectMessageLayer());
}

FacebookConnectMessageLayer::~FacebookConnectMessageLayer() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

bool FacebookConnectMessageLayer::init() {
    if (!ModalLayer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    Sprite* background = Sprite::create(Tools::imageNameForName(kBackground));
    if (!background) background = Sprite::create();
    background->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    addChild(background, 1);
    const Size box = background->getContentSize();
    m_pMessage = LabelTTF::create("", kFont, 24.f);
    if (m_pMessage) {
        m_pMessage->setPosition(Vec2(box.width * 0.5f, box.height * 0.62f));
        background->addChild(m_pMessage, 1);
    }
    m_pConnectButton =
        imageButton(kConnectImage, kConnectPressedImage, this, menu_selector(FacebookConnectMessageLayer::onConnect));
    m_pConnectButton->setPosition(Vec2(box.width * 0.5f, box.height * 0.22f));
    m_pCloseButton = imageButton(kCloseImage, kCloseImage, this, menu_selector(FacebookConnectMessageLayer::onClose));
    m_pCloseButton->setPosition(Vec2(box.width * 0.93f, box.height * 0.9f));
    Menu* menu = Menu::create(m_pConnectButton, m_pCloseButton, nullptr);
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(kTouchPriority);
    background->addChild(menu, 2);
    return true;
}

std::string FacebookConnectMessageLayer::messageForKey(const std::string& messageKey) {
    if (messageKey == "Lottery_Dude") return "Connect to share your lottery win with your friends!";
    return "Connect to play with your friends!";
}

void FacebookConnectMessageLayer::popFacebookConnectMessage(Node* parent, const std::string& messageKey, Ref* target,
                                                            SEL_CallFunc success, SEL_CallFunc failure) {
    if (!parent) {
        SmartLogger::log("FacebookConnectMessageLayer::popFacebookConnectMessage - no parent");
        return;
    }
    m_sMessageKey = messageKey;
    m_pTarget = target;
    m_pfnSuccess = success;
    m_pfnFailure = failure;
    m_bWaitingForLogin = false;
    if (m_pMessage) m_pMessage->setString(messageForKey(messageKey));
    if (getParent() != parent) {
        retain();
        removeFromParentAndCleanup(false);
        parent->addChild(this, 1);
        release();
    }
}

void FacebookConnectMessageLayer::onConnect(Ref*) {
    if (m_bWaitingForLogin) return;
    m_bWaitingForLogin = true;
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(FacebookConnectMessageLayer::onLoggedIn), kLoggedIn);
    centre->addObserver(this, notification_selector(FacebookConnectMessageLayer::onNotLoggedIn), kNotLoggedIn);
    centre->addObserver(this, notification_selector(FacebookConnectMessageLayer::onNotLoggedIn), kLoginCancelled);
    FacebookManager::getInstance()->loginFB(kLoginSource);
}

void FacebookConnectMessageLayer::onClose(Ref*) {
    finish(false);
}

void FacebookConnectMessageLayer::onLoggedIn(Ref*) {
    finish(true);
}

void FacebookConnectMessageLayer::onNotLoggedIn(Ref*) {
    finish(false);
}

void FacebookConnectMessageLayer::cancel() {
    m_pTarget = nullptr;
    m_pfnSuccess = nullptr;
    m_pfnFailure = nullptr;
}

void FacebookConnectMessageLayer::finish(bool connected) {
    NotificationCenter::getInstance()->removeAllObservers(this);
    m_bWaitingForLogin = false;
    Ref* target = m_pTarget;
    SEL_CallFunc selector = connected ? m_pfnSuccess : m_pfnFailure;
    cancel();
    // Kept through the removal: the opener's callback may drop its own reference.
    retain();
    removeFromParentAndCleanup(true);
    if (target && selector) (target->*selector)();
    release();
}
