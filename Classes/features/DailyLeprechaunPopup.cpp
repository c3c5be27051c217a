#include "features/DailyLeprechaunPopup.h"

#include <new>

#include "base/Director.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"

using namespace qx;

DailyLeprechaunPopup* DailyLeprechaunPopup::create() {
    auto* popup = new (std::nothrow) DailyLeprechaunPopup();
    if (popup && popup->init()) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

bool DailyLeprechaunPopup::init() {
    if (!ModalLayer::init()) return false;
    MenuItem* close = MenuItem::create(this, menu_selector(DailyLeprechaunPopup::onClose));
    close->setContentSize(Director::getInstance()->getWinSize());
    close->setAnchorPoint(Vec2::ZERO);
    Menu* menu = Menu::create(close, nullptr);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    addChild(menu);
    return true;
}

void DailyLeprechaunPopup::onClose(Ref*) {
    removeFromParentAndCleanup(true);
}
