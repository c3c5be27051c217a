#include "lobby/MainLobbyPromoSelectionScrollLayer.h"

#include <new>

#include "renderer/Renderer.h"

MainLobbyPromoSelectionScrollLayer* MainLobbyPromoSelectionScrollLayer::create() {
    auto* layer = new (std::nothrow) MainLobbyPromoSelectionScrollLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool MainLobbyPromoSelectionScrollLayer::init() {
    return Node::init();
}

qx::Rect MainLobbyPromoSelectionScrollLayer::getClipRect() const {
    const qx::Vec2 world = convertToWorldSpace(_viewPosition);
    return qx::Rect(world.x, world.y, _viewSize.width * kClipWidthFactor, _viewSize.height);
}

void MainLobbyPromoSelectionScrollLayer::visit() {
    if (!isVisible()) return;
    qx::Renderer* renderer = qx::Renderer::getInstance();
    const bool clip = renderer->isActive();
    // The renderer's scissor is in points and the target maps points to pixels: at content scale 2 the
    // clip covers twice the pixels, the doubling a pixel scissor would need, so the rectangle stays in points.
    if (clip) renderer->pushScissor(getClipRect());
    Node::visit();
    if (clip) renderer->popScissor();
}
