#include "features/DailyLeprechaunPopup.h"

#include <new>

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
    closeOnAnyTap();
    return true;
}
