#include "features/MiniJackpotInstructionsPopup.h"

#include <new>

MiniJackpotInstructionsPopup* MiniJackpotInstructionsPopup::createWithPaytable(bool withPaytable) {
    auto* popup = new (std::nothrow) MiniJackpotInstructionsPopup();
    if (popup && popup->initWithPaytable(withPaytable)) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

bool MiniJackpotInstructionsPopup::initWithPaytable(bool withPaytable) {
    if (!Layer::init()) return false;
    m_bWithPaytable = withPaytable;
    return true;
}
