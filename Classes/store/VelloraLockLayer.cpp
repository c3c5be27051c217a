#include "store/VelloraLockLayer.h"

#include <new>

#include "base/Director.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "platform/KeyValueStore.h"
#include "tools/Tools.h"

using namespace qx;

VelloraLockLayer* VelloraLockLayer::create() {
    auto* layer = new (std::nothrow) VelloraLockLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool VelloraLockLayer::init() {
    if (!ModalLayer::init()) return false;
    // Over the lobby, whose 960-point design is centred in the window, a popup covers the whole window.
    const Size win = Director::getInstance()->getWinSize();
    setPosition(Vec2(-Tools::getLeftMargin(), 0.f));
    const std::string text = KeyValueStore::getInstance()->getStringForKey(kMessageKey, "");
    _message = LabelBMFont::create(text, Tools::fontNameForName("LobbyFont"), win.width * 0.6f, TextHAlignment::CENTER);
    if (_message) {
        _message->setAnchorPoint(Vec2(0.5f, 0.5f));
        _message->setPosition(Vec2(win.width * 0.5f, win.height * 0.55f));
        addChild(_message);
    }
    _contact = MenuItemImage::create(Tools::imageNameForUniAssetSizeName("Others/GenericUI/generic_ui_btn_contact_us"),
                                     Tools::imageNameForUniAssetSizeName("Others/GenericUI/generic_ui_btn_contact_us"),
                                     this, menu_selector(VelloraLockLayer::onContactPressed));
    if (_contact) {
        _contact->setPosition(Vec2(win.width * 0.5f, win.height * 0.3f));
        Menu* menu = Menu::create(_contact, nullptr);
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(kTouchPriority);
        addChild(menu);
    }
    return true;
}

void VelloraLockLayer::onContactPressed(Ref* sender) {
    (void)sender;
    SmartLogger::log("VelloraLockLayer::onContactPressed");
}
