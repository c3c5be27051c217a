/*
 * Shows one centred picture with a menu on top holding whichever of the two buttons could be
 * created. If the picture or both buttons are missing, init() still succeeds and makes the whole
 * popup close on a tap instead. The picture and button pointers stay valid for the getters until
 * removeSceneCache() gives them up, at the latest in the destructor.
 */
#include "stage/DailyHotMachinePopup.h"

#include <new>
#include <vector>

#include "base/Director.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string image(const char* name) {
    return Tools::imageNameForUniAssetSizeName(std::string("Others/") + name);
}

}  // namespace

DailyHotMachinePopup* DailyHotMachinePopup::create() {
    auto* popup = new (std::nothrow) DailyHotMachinePopup();
    if (popup && popup->init()) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

bool DailyHotMachinePopup::init() {
    if (!ModalLayer::init()) return false;
    Tools::initOpaqueBGEffect(this, 0.3f, 180.f, true);

    const Size win = Director::getInstance()->getWinSize();
    _picture = Sprite::create(image("hot_machine_info_popup"));
    if (!_picture) {
        // Without its art the popup still closes on a tap, never trapping the player.
        SmartLogger::log("DailyHotMachinePopup::init - no picture");
        closeOnAnyTap();
        return true;
    }
    const Vec2 p(win.width / 2.f, win.height / 2.f);
    _picture->setPosition(p);
    addChild(_picture);
    const Size size = _picture->getContentSize();

    _playButton = MenuItemImage::create(image("hot_machine_play_static"), image("hot_machine_play_pressed"), this,
                                        menu_selector(DailyHotMachinePopup::onClose));
    _closeButton = MenuItemImage::create(image("hot_machine_x_static"), image("hot_machine_x_pressed"), this,
                                         menu_selector(DailyHotMachinePopup::onClose));
    // Both places are fractions of the picture's size from its centre, so they follow the artwork.
    // In a 480 x 320 window with a 300 x 200 picture, play lands near (240.7, 67.8) and close near
    // (375.1, 241.6).
    if (_playButton) _playButton->setPosition(Vec2(p.x * 1.003f, p.y - size.height * 0.461f));
    if (_closeButton) _closeButton->setPosition(Vec2(p.x + size.width / 2.22f, p.y + size.height / 2.45f));
    // One working button is enough to close the popup, so the tap fallback is needed only when
    // both failed.
    if (!_playButton && !_closeButton) {
        closeOnAnyTap();
        return true;
    }
    std::vector<MenuItem*> items;
    // Leaves out a button that failed to load, so the menu receives no null item.
    for (MenuItem* item : {_playButton, _closeButton}) {
        if (item) items.push_back(item);
    }
    Menu* menu = Menu::createWithItems(items);
    menu->setTouchPriority(kMenuPriority);
    // With anchor and position at the origin, the button positions worked out above in popup
    // coordinates hold unchanged inside the menu.
    menu->setAnchorPoint(Vec2(0.f, 0.f));
    menu->setPosition(Vec2(0.f, 0.f));
    addChild(menu, 1);
    return true;
}

DailyHotMachinePopup::~DailyHotMachinePopup() {
    removeSceneCache();
}

void DailyHotMachinePopup::onClose(Ref* sender) {
    (void)sender;
    // This may destroy the popup, so nothing may touch its members afterwards.
    removeFromParentAndCleanup(true);
}

void DailyHotMachinePopup::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    if (_picture) resources->removeSprite(_picture);
    if (_playButton) resources->removeMenuItem(_playButton);
    if (_closeButton) resources->removeMenuItem(_closeButton);
    // Nulling the pointers makes a second call, such as the destructor's after an explicit one, do
    // nothing.
    _picture = nullptr;
    _playButton = nullptr;
    _closeButton = nullptr;
}
