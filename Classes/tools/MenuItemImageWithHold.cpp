/*
 * Adds a one-shot hold timer to the ordinary menu: a claimed touch starts it, and the end of the
 * touch or stopWaitingForHold cancels it. If it fires first, the item still selected is posted as
 * the event's object.
 */
#include "tools/MenuItemImageWithHold.h"

#include "base/NotificationCenter.h"

using namespace qx;

MenuItemImageWithHold::~MenuItemImageWithHold() = default;

bool MenuItemImageWithHold::init() {
    return Menu::init();
}

bool MenuItemImageWithHold::ccTouchBegan(Touch* touch, Event* event) {
    if (!Menu::ccTouchBegan(touch, event)) return false;
    unschedule(schedule_selector(MenuItemImageWithHold::timeElapsed));
    scheduleOnce(schedule_selector(MenuItemImageWithHold::timeElapsed), kHoldDuration);
    return true;
}

void MenuItemImageWithHold::ccTouchEnded(Touch* touch, Event* event) {
    // The item's callback may release this menu during the base call, and the unschedule after it
    // still needs the menu.
    RefPtr<MenuItemImageWithHold> keep(this);
    Menu::ccTouchEnded(touch, event);
    unschedule(schedule_selector(MenuItemImageWithHold::timeElapsed));
}

void MenuItemImageWithHold::timeElapsed(float dt) {
    (void)dt;
    unschedule(schedule_selector(MenuItemImageWithHold::timeElapsed));
    MenuItem* item = getSelectedItem();
    if (item && item->isSelected()) {
        NotificationCenter::getInstance()->postNotification(kHoldActivatedEvent, item);
    }
}

void MenuItemImageWithHold::stopWaitingForHold() {
    unschedule(schedule_selector(MenuItemImageWithHold::timeElapsed));
    if (_state == State::TRACKING_TOUCH) {
        // Holds the item across setSelectedItem(nullptr), since it is still needed for
        // unselected().
        RefPtr<MenuItem> item(_selectedItem);
        setSelectedItem(nullptr);
        if (item) item->unselected();
    }
    _state = State::WAITING;
    _trackedTouch = nullptr;
}
