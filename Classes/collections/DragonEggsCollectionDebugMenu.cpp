#include "collections/DragonEggsCollectionDebugMenu.h"

#include <new>
#include <string>

#include "app/ModalLayer.h"
#include "base/Director.h"
#include "labels/LabelTTF.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "tools/Tools.h"

using namespace qx;

DragonEggsCollectionDebugMenu* DragonEggsCollectionDebugMenu::create() {
    auto* menu = new (std::nothrow) DragonEggsCollectionDebugMenu();
    if (menu && menu->init()) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool DragonEggsCollectionDebugMenu::init() {
    if (!Node::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    _menu = Menu::create();
    _menu->setTouchPriority(ModalLayer::kTouchPriority);
    _menu->setAnchorPoint(Vec2::ZERO);
    _menu->setPosition(Vec2::ZERO);
    addChild(_menu);
    const struct {
        const char* title;
        SEL_MenuHandler handler;
    } buttons[] = {
        {"Add Egg", menu_selector(DragonEggsCollectionDebugMenu::addNextEggToCollection)},
        {"Complete Eggs", menu_selector(DragonEggsCollectionDebugMenu::completeCollection)},
        {"Clear Eggs", menu_selector(DragonEggsCollectionDebugMenu::clearCollection)},
    };
    float y = 0.8f * window.height;
    for (const auto& entry : buttons) {
        MenuItem* item =
            MenuItemImage::create(Tools::imageNameForName("Others/Debug/btn_blank"),
                                  Tools::imageNameForName("Others/Debug/btn_blank_active"), this, entry.handler);
        if (!item) continue;
        const Size size = item->getContentSize();
        item->setAnchorPoint(Vec2(1.f, 0.5f));
        item->setPosition(Vec2(window.width, y));
        if (LabelTTF* label = LabelTTF::create(entry.title, "Arial", 14.f)) {
            label->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
            item->addChild(label);
        }
        _menu->addChild(item);
        y -= size.height;
    }
    return true;
}

void DragonEggsCollectionDebugMenu::addNextEggToCollection(Ref*) {}

void DragonEggsCollectionDebugMenu::completeCollection(Ref*) {}

void DragonEggsCollectionDebugMenu::clearCollection(Ref*) {}
