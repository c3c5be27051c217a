/*
 * Builds the popup in two steps: a failed base init deletes the object and yields null, a success
 * autoreleases it.
 */
#include "lobby/DailyHotMachinePopup.h"

#include <new>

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
    closeOnAnyTap();
    return true;
}
