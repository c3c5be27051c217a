/*
 * Builds a picture with a close button over a dimmed background and removes itself when closed.
 * init() succeeds even when art is missing, falling back to closing on any tap, so either pointer
 * may stay null. The destructor gives back through removeSceneCache() whichever of the two was
 * made.
 */
#include "features/DailyLeprechaunPopup.h"

#include <new>
#include <string>

#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/LayerColor.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string image(const char* name) {
    return Tools::imageNameForName(std::string(DailyLeprechaunPopup::kFolder) + name);
}

}  // namespace

DailyLeprechaunPopup* DailyLeprechaunPopup::create() {
    auto* popup = new (std::nothrow) DailyLeprechaunPopup();
    if (popup && popup->init()) {
        popup->autorelease();
        return popup;
    }
    // A popup whose init() failed was not autoreleased, so it is freed here; deleting null does
    // nothing.
    delete popup;
    return nullptr;
}

bool DailyLeprechaunPopup::init() {
    if (!ModalLayer::init()) return false;
    Tools::initOpaqueBGEffectModalLayer(this, 0.3f, 180.f);

    const Size size = getContentSize();
    _background = Sprite::create(image("daily_leprechaun_popup_bg"));
    if (!_background) {
        // Without its art the popup still closes on a tap, never trapping the player.
        SmartLogger::log("DailyLeprechaunPopup::init - no picture");
        closeOnAnyTap();
        return true;
    }
    _background->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    addChild(_background);

    _closeButton = MenuItemImage::create(image("daily_leprechaun_x_1"), image("daily_leprechaun_x"), this,
                                         menu_selector(DailyLeprechaunPopup::onClose));
    if (!_closeButton) {
        closeOnAnyTap();
        return true;
    }
    const Vec2 at = _background->getPosition();
    const Size box = _background->getContentSize();
    // Measured from the picture's centre: a 490 by 350 picture puts the button 200 to the right
    // and 100 up.
    _closeButton->setPosition(Vec2(at.x + box.width / 2.45f, at.y + box.height / 3.5f));
    Menu* menu = Menu::createWithItem(_closeButton);
    menu->setTouchPriority(kMenuPriority);
    menu->setAnchorPoint(Vec2(0.f, 0.f));
    menu->setPosition(Vec2(0.f, 0.f));
    addChild(menu, 1);
    return true;
}

// Runs before the base class is destroyed, while this object's own pointers can still be read.
DailyLeprechaunPopup::~DailyLeprechaunPopup() {
    removeSceneCache();
}

void DailyLeprechaunPopup::onClose(Ref*) {
    removeFromParentAndCleanup(true);
}

void DailyLeprechaunPopup::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    if (_background) resources->removeSprite(_background);
    if (_closeButton) resources->removeMenuItem(_closeButton);
    // Cleared so that a second call, such as the destructor's after an explicit one, hands nothing
    // back twice.
    _background = nullptr;
    _closeButton = nullptr;
}
