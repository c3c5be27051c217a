/*
 * Builds the lock popup in one pass and wires its two buttons. create() runs init(), which sets up
 * the modal base and then lets initLoad() lay out the stored message, the buttons and the menu
 * that holds them. Taps come back through the menu selectors: onClose() ends the application and
 * onFeedback() hands its sender to the feedback screen.
 */
#include "store/VelloraLockLayer.h"

#include <new>

#include "base/Director.h"
#include "data/AppServices.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "platform/KeyValueStore.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

VelloraLockLayer* VelloraLockLayer::create() {
    auto* layer = new (std::nothrow) VelloraLockLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    // Reached when allocation or init() failed; deleting a null pointer is harmless, so both cases
    // share this path.
    delete layer;
    return nullptr;
}

bool VelloraLockLayer::init() {
    if (!ModalLayer::init()) return false;
    // The base's full-window blocker keeps touches from the lobby; the menu takes the buttons' taps.
    setTouchEnabled(false);
    initLoad();
    return true;
}

void VelloraLockLayer::initLoad() {
    // Over the lobby, whose 960-point design is centred in the window, a popup covers the whole window.
    const Size win = Director::getInstance()->getWinSize();
    // Shifts the layer left by the margin so that its x = 0 falls on the window's left edge. With
    // a margin of 80 the layer sits at -80 in its parent, and the fractions of win.width below
    // then measure the window itself.
    setPosition(Vec2(-Tools::getLeftMargin(), 0.f));
    Tools::initOpaqueBGEffect(this, 0.7f, 230.f, false);

    // A missing key gives an empty text, so the popup still opens with its buttons.
    const std::string text = KeyValueStore::getInstance()->getStringForKey(kMessageKey, "");
    _message = LabelBMFont::create(text, Tools::fontNameForName("LobbyFont"));
    if (_message) {
        _message->setAnchorPoint(Vec2(0.5f, 0.5f));
        _message->setPosition(Vec2(win.width * 0.5f, win.height * 0.6f));
        _message->setScale(Tools::getLabelScaleByContainerMaxWidth(win.width * 0.95f, _message, false));
        addChild(_message, 1);
    }

    const std::string exitImage = Tools::imageNameForName("Others/NoMoneyScreen/bt_exit");
    _close = PictureButton::create(exitImage, exitImage, this, menu_selector(VelloraLockLayer::onClose),
                                   PictureButton::fingerSize(), "VelloraLockLayer");
    if (_close) {
        _close->setTag(kCloseButtonTag);
        _close->setPosition(Vec2(win.width * 0.9f, win.height * 0.9f));
    }
    _contact = MenuItemImage::create(Tools::imageNameForName("Others/SettingScreen/Support-1"),
                                     Tools::imageNameForName("Others/SettingScreen/Support-2"), this,
                                     menu_selector(VelloraLockLayer::onFeedback));
    if (_contact) {
        _contact->setTag(kContactButtonTag);
        _contact->setPosition(Vec2(win.width * 0.5f, win.height * 0.3f));
        if (LabelBMFont* caption = LabelBMFont::create("CONTACT US", Tools::fontNameForName("LobbyFontBig"))) {
            caption->setScale(0.6f);
            caption->setColor(Color3B::WHITE);
            // The caption is a child of the button, so this centre is in the button's own
            // coordinates: a 200 by 60 button puts it at (100, 30).
            caption->setPosition(
                Vec2(_contact->getContentSize().width * 0.5f, _contact->getContentSize().height * 0.5f));
            _contact->addChild(caption);
        }
    }
    std::vector<MenuItem*> items;
    if (_close) items.push_back(_close);
    if (_contact) items.push_back(_contact);
    // One button alone still gets a menu. With neither, the layer stays up without a menu and
    // init() still succeeds.
    if (items.empty()) {
        SmartLogger::log("VelloraLockLayer::initLoad - the buttons cannot be made");
        return;
    }
    Menu* menu = Menu::createWithItems(items);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    addChild(menu, 2);
}

void VelloraLockLayer::onClose(Ref*) {
    SmartLogger::log("VelloraLockLayer::onClose - the locked game ends");
    Tools::endApplication();
}

void VelloraLockLayer::onFeedback(Ref* sender) {
    AppServices::get().showFeedbackScreen(sender);
}
