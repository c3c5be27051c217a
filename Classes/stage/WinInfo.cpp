/*
 * Stores one win's data and owns a counted reference to its symbol, swapped by the setter and
 * released by the destructor.
 */
#include "stage/WinInfo.h"

#include "data/SmartLogger.h"
#include "stage/SymbolInfo.h"

WinInfo* WinInfo::create() {
    return qx::createWith(new (std::nothrow) WinInfo());
}

bool WinInfo::init() {
    return Node::init();
}

WinInfo::~WinInfo() {
    SmartLogger::log("WinInfo Destructor");
    if (symInfo) symInfo->release();
}

void WinInfo::setSymInfo(SymbolInfo* symbol) {
    if (symbol == symInfo) return;
    // The new symbol is retained before the old one is released, so it survives even if the old
    // one held its last reference.
    if (symbol) symbol->retain();
    if (symInfo) symInfo->release();
    symInfo = symbol;
}

int WinInfo::getSlotIdx(int i) const {
    if (i < 0 || i >= kSlots) {
        SmartLogger::log("WinInfo::getSlotIdx - no slot %d", i);
        return 0;
    }
    return slotIdx[i];
}

void WinInfo::setSlotIdx(int i, int value) {
    if (i < 0 || i >= kSlots) {
        SmartLogger::log("WinInfo::setSlotIdx - no slot %d", i);
        return;
    }
    slotIdx[i] = value;
}
