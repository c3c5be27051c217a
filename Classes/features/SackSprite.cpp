/*
 * Draws a sprite through a horizontal band whose height follows a percentage, by setting a scissor
 * around the normal drawing in visit. The percentage only changes the band; the picture is neither
 * scaled nor moved.
 */
#include "features/SackSprite.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "renderer/Renderer.h"

using namespace qx;

SackSprite* SackSprite::create(const std::string& file) {
    auto* sprite = new (std::nothrow) SackSprite();
    if (sprite && sprite->initWithFile(file)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

bool SackSprite::initWithFile(const std::string& file) {
    if (!Sprite::initWithFile(file)) return false;
    m_fVisiblePercent = 100.f;
    return true;
}

SackSprite::~SackSprite() = default;

void SackSprite::setRectHeightPercent(float percent) {
    m_fVisiblePercent = std::clamp(percent, 0.f, 100.f);
}

Rect SackSprite::clipRectInParent() const {
    const Vec2 at = getPosition();
    const Size size = getContentSize();
    const float hidden = (100.f - m_fVisiblePercent) / 100.f;
    // The band is centred on the position and reaches height x percent / 100 each way: at y 200,
    // height 100 and 25 percent it runs from 175 to 225. At 0 it is empty.
    return Rect(at.x - 2.f * size.width, at.y - size.height + size.height * hidden, 4.f * size.width,
                2.f * size.height - 2.f * size.height * hidden);
}

void SackSprite::visit() {
    if (!isVisible()) return;
    Renderer* renderer = Renderer::getInstance();
    // Nothing is drawn without a target, and then there is nothing to clip.
    if (!renderer->isActive()) {
        Sprite::visit();
        return;
    }
    Rect band = clipRectInParent();
    if (Node* parent = getParent()) {
        const Vec2 low = parent->convertToWorldSpace(band.origin);
        const Vec2 high = parent->convertToWorldSpace(Vec2(band.getMaxX(), band.getMaxY()));
        // A flipped or turned parent can swap the corners, so they are sorted to keep the size
        // positive.
        band =
            Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x), std::abs(high.y - low.y));
    }
    renderer->pushScissor(band);
    Sprite::visit();
    renderer->popScissor();
}
