/*
 * Narrows the inherited clip strip to 0.69 of its width and keeps its origin and height, so a base
 * clip 100 wide becomes 69 wide.
 */
#include "lobby/MainLobbyPromoSelectionScrollLayer.h"

#include <new>

MainLobbyPromoSelectionScrollLayer* MainLobbyPromoSelectionScrollLayer::create() {
    auto* layer = new (std::nothrow) MainLobbyPromoSelectionScrollLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

qx::Rect MainLobbyPromoSelectionScrollLayer::getClipRect() const {
    qx::Rect clip = PromoSelectionScrollLayer::getClipRect();
    clip.size.width *= kClipWidthFactor;
    return clip;
}
