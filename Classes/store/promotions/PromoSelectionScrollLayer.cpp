/*
 * Draws a node's children through a scissor rectangle that is worked out anew at each visit, so
 * the clipping follows the node when it moves.
 */
#include "store/promotions/PromoSelectionScrollLayer.h"

#include <new>

#include "renderer/Renderer.h"

PromoSelectionScrollLayer* PromoSelectionScrollLayer::create() {
    auto* layer = new (std::nothrow) PromoSelectionScrollLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

qx::Rect PromoSelectionScrollLayer::getClipRect() const {
    const qx::Vec2 world = convertToWorldSpace(_viewPosition);
    return qx::Rect(world.x, world.y, _viewSize.width, _viewSize.height);
}

void PromoSelectionScrollLayer::visit() {
    if (!isVisible()) return;
    qx::Renderer* renderer = qx::Renderer::getInstance();
    // Remembered for the whole visit, so that the pop below runs exactly when the push did and the
    // scissor stack stays balanced.
    const bool clip = renderer->isActive();
    // The renderer's scissor is in points; the target maps them to pixels at any content scale.
    if (clip) renderer->pushScissor(getClipRect());
    Node::visit();
    if (clip) renderer->popScissor();
}
