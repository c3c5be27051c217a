/*
 * Shows one found egg on a panel and closes on the continue button, or on any tap when that button
 * cannot be made. Both ways of closing meet in onContinue, which tells the parent machine and then
 * removes the popup. Missing pictures do not stop the popup from opening.
 */
#include "events/EasterEggCollectedScreen.h"

#include <new>

#include "data/AppSettings.h"
#include "events/EasterEggScreens.h"
#include "machines/GameBoardStage.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

EasterEggCollectedScreen* EasterEggCollectedScreen::create(const std::string& tag) {
    auto* screen = new (std::nothrow) EasterEggCollectedScreen();
    if (screen && screen->initWithTag(tag)) {
        screen->autorelease();
        return screen;
    }
    // Also reached when the allocation gave null, where delete does nothing.
    delete screen;
    return nullptr;
}

bool EasterEggCollectedScreen::initWithTag(const std::string& tag) {
    if (!ModalLayer::init()) return false;
    _tag = tag;
    Tools::initOpaqueBGEffectModalLayer(this, 0.3f, 180.f);
    const Size size = getContentSize();
    const Vec2 centre(size.width / 2.f, size.height / 2.f);

    _panel = Sprite::create(EasterEggScreens::image("egg_collected_bg"));
    if (_panel) {
        _panel->setPosition(centre);
        addChild(_panel);
    }
    // The tag is turned into the egg's place in the hunt, and true asks for the found look.
    _egg = EasterEggScreens::createEgg(AppSettings::getEasterStageIndex(tag), true);
    if (_egg) {
        _egg->setPosition(Vec2(centre.x, centre.y + 30.f));
        _egg->setScale(1.5f);
        addChild(_egg, 1);
    }
    _continueButton = MenuItemImage::create(EasterEggScreens::image("egg_collected_continue"),
                                            EasterEggScreens::image("egg_collected_continue_pressed"), this,
                                            menu_selector(EasterEggCollectedScreen::onContinue));
    if (!_continueButton) {
        // Without its button the popup still closes on a tap, never holding the machine's spin for good.
        SmartLogger::log("EasterEggCollectedScreen::initWithTag - no continue button");
        closeOnAnyTap();
        return true;
    }
    // Three tenths of the height below the centre: on a layer 640 high, 320 - 192 = 128.
    _continueButton->setPosition(Vec2(centre.x, centre.y - size.height * 0.3f));
    Menu* menu = Menu::createWithItem(_continueButton);
    menu->setTouchPriority(kMenuPriority);
    menu->setAnchorPoint(Vec2(0.f, 0.f));
    menu->setPosition(Vec2(0.f, 0.f));
    addChild(menu, 2);
    return true;
}

// The fallback tap takes the button's path, so it too closes once and tells the machine.
void EasterEggCollectedScreen::onTapToClose(Ref* sender) {
    onContinue(sender);
}

void EasterEggCollectedScreen::onContinue(Ref*) {
    if (_closed) return;
    _closed = true;
    SmartLogger::log("EasterEggCollectedScreen::onContinue - %s", _tag.c_str());
    // The parent may add the next screen or remove this one while it is told; keep this one alive meanwhile.
    retain();
    // The machine is looked up from this popup, so this must come before the removal below, which
    // cuts the link to the parent.
    if (GameBoardStage* stage = EasterEggScreens::machineToTell(this)) stage->eggCollectedRemoved();
    removeFromParentAndCleanup(true);
    release();
}
