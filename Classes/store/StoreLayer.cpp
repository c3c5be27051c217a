#include "store/StoreLayer.h"

bool StoreLayer::init() {
    if (!ModalLayer::init()) return false;
    balanceToolPending = false;
    return true;
}
