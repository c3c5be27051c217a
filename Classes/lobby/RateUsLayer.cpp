#include "lobby/RateUsLayer.h"

#include <new>

RateUsLayer* RateUsLayer::create() {
    auto* layer = new (std::nothrow) RateUsLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool RateUsLayer::init() {
    return ModalLayer::init();
}
