/*
 * Shows one background with a closing button as a modal screen. The background is required and
 * creation fails without it, while a missing button only switches the screen to closing on any
 * tap. Both ways out end in onClose(), which acts once.
 */
#include "machines/hosts/EasterEggGalleryInfo.h"

#include <new>
#include <string>
#include <vector>

#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

EasterEggGalleryInfo* EasterEggGalleryInfo::create(const std::string& backgroundImageName) {
    auto* screen = new (std::nothrow) EasterEggGalleryInfo();
    if (screen && screen->initWithBackground(backgroundImageName)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

// The two pointers hold no reference of their own. They are still null if initWithBackground()
// failed before setting them, since create() deletes such a screen through here too.
EasterEggGalleryInfo::~EasterEggGalleryInfo() {
    if (ResourceManager* resources = ResourceManager::sharedResourceManager()) {
        resources->removeSprite(_background);
        resources->removeMenuItem(_button);
    }
}

// Has to name the same pictures as initWithBackground(), or the screen opens with one that was not
// decoded ahead.
std::vector<std::string> EasterEggGalleryInfo::pictures(const std::string& backgroundImageName) {
    const std::string button = std::string(kFolder) + kButton;
    return {Tools::imageNameForName(backgroundImageName), Tools::imageNameForName(button),
            Tools::imageNameForName(button + "-1")};
}

bool EasterEggGalleryInfo::initWithBackground(const std::string& backgroundImageName) {
    if (!ModalLayer::init()) return false;
    Tools::initOpaqueBGEffectModalLayer(this, 0.3f, 180.f);
    _background = Sprite::create(Tools::imageNameForName(backgroundImageName));
    if (!_background) {
        SmartLogger::log("EasterEggGalleryInfo::init - no background %s", backgroundImageName.c_str());
        return false;
    }
    const Size size = getContentSize();
    _background->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    addChild(_background);

    const std::string button = std::string(kFolder) + kButton;
    _button = MenuItemImage::create(Tools::imageNameForName(button), Tools::imageNameForName(button + "-1"), this,
                                    menu_selector(EasterEggGalleryInfo::onClose));
    if (_button) {
        _button->setTag(kCloseTag);
        const Vec2 bg = _background->getPosition();
        // With a background 600 high centred at y = 320 and a button 80 high, the button lands at
        // y = 320 - 300 + 80 = 100.
        _button->setPosition(
            Vec2(bg.x, bg.y - _background->getContentSize().height / 2.f + _button->getContentSize().height));
        Menu* menu = Menu::createWithItem(_button);
        menu->setTouchPriority(kTouchPriority);
        menu->setAnchorPoint(Vec2(0.f, 0.f));
        // The button's position was worked out in the screen's coordinates, so its menu has to sit
        // at the screen's origin.
        menu->setPosition(Vec2(0.f, 0.f));
        addChild(menu, 2);
    } else {
        SmartLogger::log("EasterEggGalleryInfo::init - no button: a tap closes the screen");
        closeOnAnyTap();
    }
    Tools::logEvent("easter collection info opened");
    return true;
}

void EasterEggGalleryInfo::onClose(Ref*) {
    if (_closed) return;
    _closed = true;
    // Removal may release the last reference to the screen, so the flag is set before it and no
    // member is touched after it.
    removeFromParentAndCleanup(true);
}
