#include "store/AdminFreeSpinsLayer.h"

#include <new>

#include "data/AdminFreeSpins.h"
#include "net/SmartLogger.h"

AdminFreeSpinsLayer* AdminFreeSpinsLayer::createWithThemeTag(const std::string& tag, AdminFreeSpins* record) {
    auto* popup = new (std::nothrow) AdminFreeSpinsLayer();
    if (popup && popup->initWithThemeTag(tag, record)) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

bool AdminFreeSpinsLayer::initWithThemeTag(const std::string& tag, AdminFreeSpins* record) {
    if (!record) {
        SmartLogger::log("AdminFreeSpinsLayer::initWithThemeTag - no free spins to show");
        return false;
    }
    if (!ModalLayer::init()) return false;
    _themeTag = tag;
    _record = record;
    _record->retain();
    closeOnAnyTap();
    return true;
}

AdminFreeSpinsLayer::~AdminFreeSpinsLayer() {
    if (_record) _record->release();
}
