/*
 * Builds a modal screen with a box, an egg shadow and two buttons, all laid out in one pass inside
 * init. The box is required and makes creation fail when absent, while the egg and the buttons are
 * optional. Both buttons, and a tap when neither button loaded, end in onClose, which takes the
 * screen off its parent once.
 */
#include "events/EasterEggHuntingIntro.h"

#include <new>
#include <string>

#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "machines/hosts/EasterEggScreens.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

EasterEggHuntingIntro* EasterEggHuntingIntro::create() {
    auto* screen = new (std::nothrow) EasterEggHuntingIntro();
    if (screen && screen->init()) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

// The box and button pointers are handed back to the resource manager here, and the whole step is
// skipped when there is no manager.
EasterEggHuntingIntro::~EasterEggHuntingIntro() {
    if (ResourceManager* resources = ResourceManager::sharedResourceManager()) {
        resources->removeSprite(_box);
        resources->removeMenuItem(_playButton);
        resources->removeMenuItem(_closeButton);
    }
}

bool EasterEggHuntingIntro::init() {
    if (!ModalLayer::init()) return false;
    Tools::initOpaqueBGEffectModalLayer(this, 0.3f, 180.f);
    const Size size = getContentSize();
    _box = Sprite::create(Tools::imageNameForName(std::string(kFolder) + "egg_hunting_intro_box"));
    if (!_box) {
        SmartLogger::log("EasterEggHuntingIntro::init - no box");
        return false;
    }
    // The box's position is taken as its centre from here on; the button offsets below rely on
    // that.
    _box->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    addChild(_box);
    const Size box = _box->getContentSize();
    const Vec2 at = _box->getPosition();

    _egg = Sprite::create(EasterEggScreens::shadowEggImageName(AppSettings::getEasterStageIndex(g_sCurrentTheme)));
    if (_egg) {
        _egg->setPosition(Vec2(box.width / 2.f, box.height / 2.25f));
        _box->addChild(_egg);
    }

    const std::string play = std::string(kFolder) + "egg_hunting_intro_PLAY";
    const std::string close = std::string(kFolder) + "egg_hunting_intro_close-button";
    _playButton = MenuItemImage::create(Tools::imageNameForName(play), Tools::imageNameForName(play + "-1"), this,
                                        menu_selector(EasterEggHuntingIntro::onClose));
    _closeButton = MenuItemImage::create(Tools::imageNameForName(close), Tools::imageNameForName(close + "-1"), this,
                                         menu_selector(EasterEggHuntingIntro::onClose));
    Menu* menu = Menu::create();
    menu->setTouchPriority(kTouchPriority);
    menu->setAnchorPoint(Vec2(0.f, 0.f));
    menu->setPosition(Vec2(0.f, 0.f));
    // The menu belongs to the layer, not to the box, so button positions are worked out from the
    // box's centre in layer coordinates. With a box 400 high centred at y 384 and a button 100
    // high, y is 384 - 200 + 100 = 284.
    if (_playButton) {
        _playButton->setTag(kPlayTag);
        _playButton->setPosition(Vec2(at.x, at.y - box.height / 2.f + _playButton->getContentSize().height));
        menu->addChild(_playButton);
    }
    if (_closeButton) {
        _closeButton->setTag(kCloseTag);
        const Size c = _closeButton->getContentSize();
        _closeButton->setPosition(Vec2(at.x + box.width / 2.f - c.width, at.y + box.height / 2.f - c.height / 1.05f));
        menu->addChild(_closeButton);
    }
    addChild(menu, 2);
    // One loaded button is enough to leave the screen; with neither, this modal layer would have
    // no way out, so taps are routed to onClose through onTapToClose.
    if (!_playButton && !_closeButton) {
        SmartLogger::log("EasterEggHuntingIntro::init - no buttons: a tap closes the screen");
        closeOnAnyTap();
    }
    return true;
}

void EasterEggHuntingIntro::onClose(Ref*) {
    if (_closed) return;
    // The flag is set before the removal so that a second call during it returns early. Removal
    // can drop the last reference to this object, so it stays the final statement.
    _closed = true;
    removeFromParentAndCleanup(true);
}
