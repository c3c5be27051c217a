/*
 * Builds a menu from items given in several forms and adds a hold timer to the ordinary touch
 * handling. All the create variants end in createWithItems. A claimed touch starts the timer, the
 * end of the touch stops it, and if it fires first the event is posted, provided an item is still
 * selected. A release after 0.6 s therefore posts nothing, while one after 1.2 s has already
 * posted.
 */
#include "tools/MenuItemImageDurationBased.h"

#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/TouchDispatcher.h"
#include "data/Array.h"
#include "data/SmartLogger.h"

using namespace qx;

MenuItemImageDurationBased* MenuItemImageDurationBased::create() {
    return createWithItems({});
}

MenuItemImageDurationBased* MenuItemImageDurationBased::createWithList(std::initializer_list<MenuItem*> items) {
    std::vector<MenuItem*> list;
    for (MenuItem* item : items) {
        // Items after a null are dropped: (a, nullptr, b) gives a menu with a alone.
        if (!item) break;
        list.push_back(item);
    }
    return createWithItems(list);
}

MenuItemImageDurationBased* MenuItemImageDurationBased::createWithItem(MenuItem* item) {
    // A null item gives an empty menu, not a null result; a null array below does the same.
    return item ? createWithItems({item}) : createWithItems({});
}

MenuItemImageDurationBased* MenuItemImageDurationBased::createWithArray(const Array* items) {
    std::vector<MenuItem*> list;
    if (items) {
        for (Ref* object : *items) {
            if (auto* item = dynamic_cast<MenuItem*>(object)) {
                list.push_back(item);
            } else {
                SmartLogger::log(
                    "MenuItemImageDurationBased::createWithArray - skipping an object that is not a menu item");
            }
        }
    }
    return createWithItems(list);
}

MenuItemImageDurationBased* MenuItemImageDurationBased::createWithItems(const std::vector<MenuItem*>& items) {
    auto* menu = new (std::nothrow) MenuItemImageDurationBased();
    if (menu && menu->initWithItems(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

MenuItemImageDurationBased::~MenuItemImageDurationBased() = default;

void MenuItemImageDurationBased::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

bool MenuItemImageDurationBased::ccTouchBegan(Touch* touch, Event* event) {
    const bool claimed = Menu::ccTouchBegan(touch, event);
    if (claimed) {
        // Clears any timer left from an earlier touch, so the full hold is measured from this one.
        unschedule(schedule_selector(MenuItemImageDurationBased::timeElapsed));
        schedule(schedule_selector(MenuItemImageDurationBased::timeElapsed), kHoldDuration);
    }
    return claimed;
}

void MenuItemImageDurationBased::ccTouchEnded(Touch* touch, Event* event) {
    // The base call can activate the item, and its callback may remove this menu. The local
    // reference keeps the menu alive for the unschedule that follows.
    RefPtr<MenuItemImageDurationBased> keep(this);
    Menu::ccTouchEnded(touch, event);
    unschedule(schedule_selector(MenuItemImageDurationBased::timeElapsed));
}

void MenuItemImageDurationBased::timeElapsed(float time) {
    (void)time;
    // Once per touch.
    unschedule(schedule_selector(MenuItemImageDurationBased::timeElapsed));
    MenuItem* item = getSelectedItem();
    if (item && item->isSelected()) NotificationCenter::getInstance()->postNotification(kAutoSpinPressedEvent);
}
