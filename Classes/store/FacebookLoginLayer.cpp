#include "store/FacebookLoginLayer.h"

#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemLabel.h"
#include "net/SmartLogger.h"
#include "nodes/LayerColor.h"
#include "tools/Tools.h"

using namespace qx;

FacebookLoginLayer* FacebookLoginLayer::createWithPastConnection(bool pastConnection) {
    auto* layer = new (std::nothrow) FacebookLoginLayer();
    if (layer && layer->initWithPastConnection(pastConnection)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool FacebookLoginLayer::initWithPastConnection(bool pastConnection) {
    if (!ModalLayer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    const std::string font = Tools::fontNameForName("LobbyFont");

    LayerColor* dim = LayerColor::create(Color4B(8, 5, 18, 200));
    if (dim) addChild(dim, 1);

    LabelBMFont* title = LabelBMFont::create(pastConnection ? "Welcome back! Connect again" : "Connect and get a gift",
                                             Tools::fontNameForName("LobbyFontBig"));
    if (title) {
        title->setScale(0.5f);
        title->setPosition(Vec2(win.width * 0.5f, win.height * 0.62f));
        addChild(title, 2);
    }
    LabelBMFont* connectText = LabelBMFont::create("Connect", font);
    LabelBMFont* guestText = LabelBMFont::create("Play as guest", font);
    if (!connectText || !guestText) {
        SmartLogger::log("FacebookLoginLayer::initWithPastConnection - font %s missing", font.c_str());
        return false;
    }
    _connectButton = MenuItemLabel::create(connectText, this, menu_selector(FacebookLoginLayer::onConnect));
    _guestButton = MenuItemLabel::create(guestText, this, menu_selector(FacebookLoginLayer::onContinueAsGuest));
    Menu* menu = Menu::create(_connectButton, _guestButton, nullptr);
    if (!_connectButton || !_guestButton || !menu) return false;
    _connectButton->setPosition(Vec2(win.width * 0.5f, win.height * 0.42f));
    _guestButton->setPosition(Vec2(win.width * 0.5f, win.height * 0.28f));
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(kTouchPriority);
    addChild(menu, 3);
    return true;
}

void FacebookLoginLayer::onConnect(Ref* sender) {
    (void)sender;
    SmartLogger::log("FacebookLoginLayer::onConnect");
    NotificationCenter::getInstance()->postNotification(kConnectClicked);
}

void FacebookLoginLayer::onContinueAsGuest(Ref* sender) {
    (void)sender;
    SmartLogger::log("FacebookLoginLayer::onContinueAsGuest");
    NotificationCenter::getInstance()->postNotification(kGuestClicked);
    // The menu keeps this layer alive until its touch handler returns.
    removeFromParentAndCleanup(true);
}
