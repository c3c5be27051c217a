/*
 * Rings a banner with the found eggs and waits for one press of collect, or for any tap when that
 * button cannot be made. Both lead to onCollect, which takes the popup off the screen first and
 * tells the machine afterwards. A missing banner or egg picture leaves a gap but does not stop the
 * popup.
 */
#include "events/EasterEggCollectionCompleted.h"

#include <cmath>
#include <new>

#include "events/EasterEggScreens.h"
#include "machines/GameBoardStage.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

EasterEggCollectionCompleted* EasterEggCollectionCompleted::create() {
    auto* screen = new (std::nothrow) EasterEggCollectionCompleted();
    if (screen && screen->init()) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

bool EasterEggCollectionCompleted::init() {
    if (!ModalLayer::init()) return false;
    Tools::initOpaqueBGEffectModalLayer(this, 0.3f, 180.f);
    const Size size = getContentSize();
    const Vec2 centre(size.width / 2.f, size.height / 2.f);
    if (Sprite* banner = Sprite::create(EasterEggScreens::image("egg_hunt_completed_bg"))) {
        banner->setPosition(centre);
        addChild(banner);
    }
    // The eggs on an ellipse around the banner, the first at the top.
    const float pi = std::acos(-1.f);
    for (int index = 1; index <= EasterEggScreens::kEggCount; ++index) {
        Sprite* egg = EasterEggScreens::createEgg(index, true);
        // The angle comes from the index, so a skipped egg leaves its place empty and the others
        // stay put.
        if (!egg) continue;
        // Starts at 90 degrees and goes clockwise in equal steps. With ten eggs, index 2 is at 54
        // degrees and index 6 at -90, the bottom.
        const float angle = pi / 2.f - 2.f * pi * static_cast<float>(index - 1) / EasterEggScreens::kEggCount;
        // The radii are 36% of the width and of the height, so a layer of 960 by 640 gives 345.6
        // across and 230.4 up.
        egg->setPosition(
            Vec2(centre.x + size.width * 0.36f * std::cos(angle), centre.y + size.height * 0.36f * std::sin(angle)));
        egg->setScale(0.8f);
        addChild(egg, 1);
    }
    _collectButton = MenuItemImage::create(EasterEggScreens::image("egg_hunt_completed_collect"),
                                           EasterEggScreens::image("egg_hunt_completed_collect_pressed"), this,
                                           menu_selector(EasterEggCollectionCompleted::onCollect));
    if (!_collectButton) {
        // Without its button the popup still closes on a tap, never holding the machine's spin for good.
        SmartLogger::log("EasterEggCollectionCompleted::init - no collect button");
        closeOnAnyTap();
        return true;
    }
    _collectButton->setPosition(Vec2(centre.x, centre.y - size.height * 0.18f));
    Menu* menu = Menu::createWithItem(_collectButton);
    menu->setTouchPriority(kMenuPriority);
    menu->setAnchorPoint(Vec2(0.f, 0.f));
    menu->setPosition(Vec2(0.f, 0.f));
    addChild(menu, 2);
    return true;
}

// The fallback tap shares the button's path, including the one-time guard.
void EasterEggCollectionCompleted::onTapToClose(Ref* sender) {
    onCollect(sender);
}

void EasterEggCollectionCompleted::onCollect(Ref*) {
    if (_closed) return;
    _closed = true;
    SmartLogger::log("EasterEggCollectionCompleted::onCollect");
    // Removal may drop the last outside reference while this method is still running.
    retain();
    // The parent is read before the popup leaves it.
    GameBoardStage* stage = EasterEggScreens::machineToTell(this);
    // Held across the removal and the call that follows, so the pointer stays valid until the
    // release.
    if (stage) stage->retain();
    removeFromParentAndCleanup(true);
    if (stage) {
        // Told only once the popup is gone, so the machine no longer has it as a child when it
        // carries on.
        stage->eggGalleryRemoved();
        stage->release();
    }
    release();
}
