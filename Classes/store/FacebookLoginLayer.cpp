/*
 * Builds a two-button offer and turns a tap into a notification, leaving what happens next to the
 * observers. The factory methods wrap the init step, which lays out the menu and a caption chosen
 * by the past-connection flag. Either handler switches the shared menu off before it posts, so one
 * layer reports one choice.
 */
#include "store/FacebookLoginLayer.h"

#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/AccountSyncGlobals.h"
#include "nodes/Scene.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kConnectImage = "Others/FacebookLogin/facebook_login_connect";
constexpr const char* kConnectPressedImage = "Others/FacebookLogin/facebook_login_connect_pressed";
constexpr const char* kGuestImage = "Others/FacebookLogin/facebook_login_guest";
constexpr const char* kCaptionFont = "LobsterWhite";

}  // namespace

// The layer tag is set here and not in the init step, so a layer built another way cannot be found
// by kLayerTag.
FacebookLoginLayer* FacebookLoginLayer::createWithPastConnection(bool connectedInThePast) {
    auto* layer = new (std::nothrow) FacebookLoginLayer();
    if (layer && layer->initWithPastConnection(connectedInThePast)) {
        layer->setTag(kLayerTag);
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

Scene* FacebookLoginLayer::sceneWithPastConnection(bool connectedInThePast) {
    Scene* scene = Scene::create();
    FacebookLoginLayer* layer = createWithPastConnection(connectedInThePast);
    // Whichever of the two was created is autoreleased, so returning null leaves nothing to free.
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

// Has to name the same pictures and font that initWithPastConnection loads, or the opener decodes
// too little ahead. The guest picture serves both button states and is listed once.
std::vector<std::string> FacebookLoginLayer::pictures() {
    std::vector<std::string> names;
    for (const char* name : {kConnectImage, kConnectPressedImage, kGuestImage})
        names.push_back(Tools::imageNameForName(name));
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName(kCaptionFont));
    return names;
}

bool FacebookLoginLayer::initWithPastConnection(bool connectedInThePast) {
    if (!Layer::init()) return false;
    SmartLogger::log("FacebookLoginLayer::init - address: %p", static_cast<void*>(this));
    const Size win = Director::getInstance()->getWinSize();

    connectButton =
        MenuItemImage::create(Tools::imageNameForName(kConnectImage), Tools::imageNameForName(kConnectPressedImage),
                              this, menu_selector(FacebookLoginLayer::onConnectClicked));
    guestButton = MenuItemImage::create(Tools::imageNameForName(kGuestImage), Tools::imageNameForName(kGuestImage),
                                        this, menu_selector(FacebookLoginLayer::onGuestClicked));
    // The guest button is the one required control, as it leads on without an account. A missing
    // connect button or caption is tolerated.
    if (!guestButton) {
        SmartLogger::log("FacebookLoginLayer::init - no guest button");
        return false;
    }
    guestButton->setTag(kGuestButtonTag);
    guestButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Offsets are from the menu's position, in units of each button's own height. With both 100
    // high, the guest button's centre is 35 below and the connect button's 85 above, which leaves
    // a gap of 20 between them.
    guestButton->setPosition(Vec2(0.f, -0.35f * guestButton->getContentSize().height));
    menu = Menu::create(guestButton, nullptr);
    if (!menu) return false;
    if (connectButton) {
        connectButton->setTag(kConnectButtonTag);
        connectButton->setAnchorPoint(Vec2(0.5f, 0.5f));
        connectButton->setPosition(Vec2(0.f, 0.85f * connectButton->getContentSize().height));
        menu->addChild(connectButton);
    } else {
        SmartLogger::log("FacebookLoginLayer::init - no connect button");
    }
    menu->setPosition(Vec2(0.5f * win.width, 0.12f * win.height));
    addChild(menu, 2);

    caption = LabelBMFont::create(connectedInThePast ? kPastConnectionCaption : kFirstConnectionCaption,
                                  Tools::fontNameForName(kCaptionFont));
    if (caption) {
        caption->setPosition(Vec2(0.5f * win.width, 0.33f * win.height));
        // The caption may take this share of the window's width; the longer past-connection text
        // gets more. In a window 1000 wide that is 600 against 450.
        const float factor = connectedInThePast ? 0.6f : 0.45f;
        caption->setScale(Tools::getLabelScaleByContainerMaxWidth(factor * win.width, caption, true));
        addChild(caption, 1);
    }
    return true;
}

void FacebookLoginLayer::onConnectClicked(Ref* sender) {
    (void)sender;
    if (menu) menu->setEnabled(false);
    // Set before the post, because observers run inside postNotification and may already read it.
    g_fHasUserClickedFacebookConnect = true;
    NotificationCenter::getInstance()->postNotification(kConnectClicked);
}

void FacebookLoginLayer::onGuestClicked(Ref* sender) {
    (void)sender;
    getSharedSoundHelper()->playButtonClickSound();
    // Disabled before the post, so that a tap on either button during the change of scene cannot
    // post a second choice.
    if (menu) menu->setEnabled(false);
    NotificationCenter::getInstance()->postNotification(kGuestClicked);
}
