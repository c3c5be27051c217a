/*
 * Describes a region of a retained texture in points. The create functions funnel into
 * initWithTexture, which insists on a texture, and clone() goes the same way, so copies share the
 * texture but have their own rectangle and offset.
 */
#include "sprites/SpriteFrame.h"

#include "base/Director.h"
#include "base/Log.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace qx {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // A plain rectangle counts as unrotated and untrimmed: zero offset, and an original size equal
    // to its own.
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    SpriteFrame* frame = new (std::nothrow) SpriteFrame();
    if (frame && frame->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    if (!texture) {
        log("SpriteFrame::initWithTexture - no texture");
        return false;
    }
    setTexture(texture);
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

SpriteFrame::~SpriteFrame() {
    QX_SAFE_RELEASE(_texture);
}

void SpriteFrame::setTexture(Texture2D* texture) {
    // Leaving early for the same texture keeps the release below from freeing the one about to be
    // stored. Null is accepted here, though not by initWithTexture.
    if (texture == _texture) return;
    QX_SAFE_RETAIN(texture);
    QX_SAFE_RELEASE(_texture);
    _texture = texture;
}

Rect SpriteFrame::getRectInPixels() const {
    float scale = Director::getInstance()->getContentScaleFactor();
    // At a scale factor of 2, a rectangle at (10, 20) of size 30x40 becomes (20, 40) of size
    // 60x80.
    return Rect(_rect.origin.x * scale, _rect.origin.y * scale, _rect.size.width * scale, _rect.size.height * scale);
}

SpriteFrame* SpriteFrame::clone() const {
    // Gives nullptr when the texture has been set to null, since initWithTexture refuses it.
    return createWithTexture(_texture, _rect, _rotated, _offset, _originalSize);
}

}  // namespace qx
