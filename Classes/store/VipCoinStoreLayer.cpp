#include "store/VipCoinStoreLayer.h"

#include <new>

VipCoinStoreLayer* VipCoinStoreLayer::s_open = nullptr;

VipCoinStoreLayer* VipCoinStoreLayer::create() {
    return qx::createWith(new (std::nothrow) VipCoinStoreLayer());
}

bool VipCoinStoreLayer::init() {
    if (!ModalLayer::init()) return false;
    s_open = this;
    return true;
}

VipCoinStoreLayer::~VipCoinStoreLayer() {
    if (s_open == this) s_open = nullptr;
}

VipCoinStoreLayer* VipCoinStoreLayer::Instance() {
    return s_open;
}

void VipCoinStoreLayer::close() {
    if (s_open == this) s_open = nullptr;
    removeFromParentAndCleanup(true);
}
