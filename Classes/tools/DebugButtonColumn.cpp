/*
 * Stacks debug buttons in one shared menu, with _nextY holding the height for the next button. A
 * subclass must see initColumn succeed before it calls addButton, which uses the menu and the
 * starting height without checking them.
 */
#include "tools/DebugButtonColumn.h"

#include "base/Director.h"
#include "data/SmartLogger.h"
#include "labels/LabelTTF.h"
#include "menus/MenuItemImage.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

using namespace qx;

bool DebugButtonColumn::initColumn() {
    if (!isAvailable()) {
        SmartLogger::log("DebugButtonColumn: this build has no debug tools, no debug menu is made");
        return false;
    }
    if (!Node::init()) return false;
    _menu = Menu::create();
    _menu->setTouchPriority(ModalLayer::kTouchPriority);
    _menu->setAnchorPoint(Vec2::ZERO);
    _menu->setPosition(Vec2::ZERO);
    addChild(_menu);
    _nextY = 0.8f * Director::getInstance()->getWinSize().height;
    return true;
}

MenuItem* DebugButtonColumn::addButton(const char* title, SEL_MenuHandler handler, int tag) {
    MenuItem* item = MenuItemImage::create(Tools::imageNameForName("Others/Debug/btn_blank"),
                                           Tools::imageNameForName("Others/Debug/btn_blank_active"), this, handler);
    if (!item) return nullptr;
    const Size size = item->getContentSize();
    // Anchored at the middle of its right side, so the button ends exactly at the window's edge
    // whatever its width.
    item->setAnchorPoint(Vec2(1.f, 0.5f));
    item->setPosition(Vec2(Director::getInstance()->getWinSize().width, _nextY));
    item->setTag(tag);
    if (LabelTTF* label = LabelTTF::create(title, "Arial", 14.f)) {
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
        item->addChild(label);
    }
    _menu->addChild(item);
    // Moved only once a button is in place. In a window 640 high with buttons 60 high, the centres
    // are at 512, 452 and 392.
    _nextY -= size.height;
    return item;
}
