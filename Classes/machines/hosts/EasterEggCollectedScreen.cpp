/*
 * Builds the modal screen for one won egg and, on closing, tells the board machine before removing
 * itself. initWithTag stores the tag, darkens the layer, then places the box with the egg inside
 * it and the button in a menu over it. pictures names the same images that initWithTag loads, so
 * the two must change together. The button and the tap fallback both end in onClose, where _closed
 * lets the first call through.
 */
#include "machines/hosts/EasterEggCollectedScreen.h"

#include <new>

#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "machines/hosts/EasterEggGalleryInfo.h"
#include "machines/hosts/EasterEggScreens.h"
#include "machines/hosts/GameBoardStage.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

EasterEggCollectedScreen* EasterEggCollectedScreen::create(const std::string& themeTag) {
    auto* screen = new (std::nothrow) EasterEggCollectedScreen();
    if (screen && screen->initWithTag(themeTag)) {
        screen->autorelease();
        return screen;
    }
    // A screen whose init failed was never autoreleased, so it is deleted here; its destructor can
    // then run with _box still null.
    delete screen;
    return nullptr;
}

std::vector<std::string> EasterEggCollectedScreen::pictures(const std::string& themeTag) {
    const std::string button = std::string(EasterEggGalleryInfo::kFolder) + EasterEggGalleryInfo::kButton;
    return {Tools::imageNameForName(std::string(kFolder) + "egg_collected_box"),
            EasterEggScreens::eggImageName(AppSettings::getEasterStageIndex(themeTag)), Tools::imageNameForName(button),
            Tools::imageNameForName(button + "-1")};
}

EasterEggCollectedScreen::~EasterEggCollectedScreen() {
    if (ResourceManager* resources = ResourceManager::sharedResourceManager()) resources->removeSprite(_box);
}

bool EasterEggCollectedScreen::initWithTag(const std::string& themeTag) {
    if (!ModalLayer::init()) return false;
    _tag = themeTag;
    Tools::initOpaqueBGEffectModalLayer(this, 0.f, 180.f);
    const Size size = getContentSize();
    _box = Sprite::create(Tools::imageNameForName(std::string(kFolder) + "egg_collected_box"));
    if (!_box) {
        SmartLogger::log("EasterEggCollectedScreen::init - no box");
        return false;
    }
    _box->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    addChild(_box);
    const Size box = _box->getContentSize();

    _egg = Sprite::create(EasterEggScreens::eggImageName(AppSettings::getEasterStageIndex(themeTag)));
    // A missing egg picture is not fatal: the box and button still appear, and getEgg returns
    // null.
    if (_egg) {
        // Measured inside the box, the egg's parent: in a box 900 high the egg sits at y 400, 50
        // below the middle.
        _egg->setPosition(Vec2(box.width / 2.f, box.height / 2.25f));
        _box->addChild(_egg);
        Tools::addTwinkle(_egg);
    }

    const std::string button = std::string(EasterEggGalleryInfo::kFolder) + EasterEggGalleryInfo::kButton;
    _button = MenuItemImage::create(Tools::imageNameForName(button), Tools::imageNameForName(button + "-1"), this,
                                    menu_selector(EasterEggCollectedScreen::onClose));
    if (!_button) {
        // Without its button the screen still closes on a tap, never holding the machine's spin for good.
        SmartLogger::log("EasterEggCollectedScreen::init - no button: a tap closes the screen");
        closeOnAnyTap();
        return true;
    }
    _button->setTag(kCloseTag);
    const Vec2 at = _box->getPosition();
    // With the box centred at y 400 and 600 high, a button 120 high lands at 400 - 300 + 100 =
    // 200, so its lower edge is 40 above the box's bottom.
    _button->setPosition(Vec2(at.x, at.y - box.height / 2.f + _button->getContentSize().height / 1.2f));
    Menu* menu = Menu::createWithItem(_button);
    menu->setTouchPriority(kTouchPriority);
    // The menu sits at the layer's origin so that the button's position, worked out from the
    // box's, holds in layer coordinates.
    menu->setAnchorPoint(Vec2(0.f, 0.f));
    menu->setPosition(Vec2(0.f, 0.f));
    addChild(menu, 2);
    return true;
}

void EasterEggCollectedScreen::onClose(Ref*) {
    if (_closed) return;
    // Set before the machine is told, so a press arriving during that call returns at once.
    _closed = true;
    SmartLogger::log("EasterEggCollectedScreen::onClose - %s", _tag.c_str());
    // The machine may add the next screen while it is told; keep this one alive meanwhile.
    retain();
    if (GameBoardStage* stage = EasterEggScreens::machineToTell(this)) stage->eggCollectedRemoved();
    removeFromParentAndCleanup(true);
    // This may destroy the screen, so no member may be touched after it.
    release();
}
