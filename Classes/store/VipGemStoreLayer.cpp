#include "store/VipGemStoreLayer.h"

#include <new>

VipGemStoreLayer* VipGemStoreLayer::s_open = nullptr;

VipGemStoreLayer* VipGemStoreLayer::create() {
    return qx::createWith(new (std::nothrow) VipGemStoreLayer());
}

bool VipGemStoreLayer::init() {
    if (!ModalLayer::init()) return false;
    s_open = this;
    return true;
}

VipGemStoreLayer::~VipGemStoreLayer() {
    if (s_open == this) s_open = nullptr;
}

VipGemStoreLayer* VipGemStoreLayer::Instance() {
    return s_open;
}

void VipGemStoreLayer::close() {
    if (s_open == this) s_open = nullptr;
    removeFromParentAndCleanup(true);
}
