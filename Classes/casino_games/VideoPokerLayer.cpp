/*
 * Tracks the layer created last through a plain pointer and holds one counted reference to its
 * promo tab.
 */
#include "casino_games/VideoPokerLayer.h"

#include <new>

#include "store/promotions/VipSlidingPromoLayer.h"

namespace {
VideoPokerLayer* g_instance = nullptr;
}  // namespace

VideoPokerLayer* VideoPokerLayer::create() {
    auto* layer = new (std::nothrow) VideoPokerLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        g_instance = layer;
        return layer;
    }
    delete layer;
    return nullptr;
}

VideoPokerLayer* VideoPokerLayer::Instance() {
    return g_instance;
}

VideoPokerLayer::~VideoPokerLayer() {
    if (vipSlidingPromoLayer) vipSlidingPromoLayer->release();
    // A newer layer may have taken the pointer over, so only the layer it still names clears it.
    if (g_instance == this) g_instance = nullptr;
}

void VideoPokerLayer::registerVipSlidingPromoLayer(VipSlidingPromoLayer* layer) {
    // Retaining before releasing keeps the tab alive when the same one is registered again.
    if (layer) layer->retain();
    if (vipSlidingPromoLayer) vipSlidingPromoLayer->release();
    vipSlidingPromoLayer = layer;
}
