#include "lobby/DailyHotMachinePopup.h"

#include <new>

#include "base/Director.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"

using namespace qx;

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
    MenuItem* close = MenuItem::create(this, menu_selector(DailyHotMachinePopup::onClose));
    close->setContentSize(Director::getInstance()->getWinSize());
    close->setAnchorPoint(Vec2::ZERO);
    Menu* menu = Menu::create(close, nullptr);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    addChild(menu);
    return true;
}

void DailyHotMachinePopup::onClose(Ref*) {
    removeFromParentAndCleanup(true);
}
