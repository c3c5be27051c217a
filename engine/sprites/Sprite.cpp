/*
 * Builds sprites from files, textures or sprite frames and draws them through the Renderer. The
 * create functions pair a constructor with an init method, and the successful init paths meet in
 * the initWithTexture that takes a rectangle and a rotation flag, which resets the picture state.
 * Later changes go through setDisplayFrame, setTexture and setTextureRect, which update the
 * texture, region, trim offset and content size that draw() reads. The sprite holds its own
 * references to its texture, frame and shader program.
 */
#include "sprites/Sprite.h"

#include "base/Director.h"
#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/Image.h"
#include "renderer/ProgramEffects.h"
#include "renderer/Renderer.h"
#include "renderer/ShaderCache.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/SpriteBatchNode.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"

namespace qx {
namespace {

// Shared end of the create functions: a sprite that initialised is autoreleased, a failed one is
// deleted at once. A failed allocation arrives here as null, and deleting null does nothing.
Sprite* finish(Sprite* sprite, bool ok) {
    if (sprite && ok) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Rect wholeTexture(const Texture2D* texture) {
    return Rect(Vec2::ZERO, texture->getContentSize());
}

}  // namespace

Sprite::Sprite() = default;

Sprite::~Sprite() {
    QX_SAFE_RELEASE(_texture);
    QX_SAFE_RELEASE(_frame);
    QX_SAFE_RELEASE(_program);
}

Sprite* Sprite::create() {
    Sprite* s = new (std::nothrow) Sprite();
    return finish(s, s && s->init());
}

Sprite* Sprite::create(const std::string& filename) {
    Sprite* s = new (std::nothrow) Sprite();
    return finish(s, s && s->initWithFile(filename));
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Sprite* s = new (std::nothrow) Sprite();
    return finish(s, s && s->initWithFile(filename, rect));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = new (std::nothrow) Sprite();
    return finish(s, s && s->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    // A null texture is stopped here because the init method called below accepts one: init() uses
    // that to make an empty sprite.
    if (!texture) {
        log("Sprite::createWithTexture - no texture");
        return nullptr;
    }
    Sprite* s = new (std::nothrow) Sprite();
    return finish(s, s && s->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = new (std::nothrow) Sprite();
    return finish(s, s && s->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!frame) return nullptr;  // the cache has logged the name
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    // No texture and an empty rectangle: a valid sprite whose draw() returns early until it is
    // given a region.
    return initWithTexture(nullptr, Rect::ZERO, false);
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) {
        log("Sprite::initWithTexture - no texture");
        return false;
    }
    return initWithTexture(texture, wholeTexture(texture), false);
}

// Common base of the other init methods. It puts flips, offset, blend and frame back to their
// defaults, so a sprite initialised a second time keeps none of them. A null texture is allowed
// here, unlike in the overload without a rectangle.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!NodeRGBA::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _flipX = _flipY = false;
    _offset = Vec2::ZERO;
    _blend = kBlendFuncAlphaPremultiplied;
    QX_SAFE_RELEASE_NULL(_frame);
    setShaderProgram(ShaderCache::getInstance()->programForKey(GLProgram::SHADER_POSITION_TEXTURE_COLOR));
    setTexture(texture);
    // A plain region is untrimmed, so its own size serves as the content size.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite::initWithSpriteFrame - no frame");
        return false;
    }
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // The call above sized the sprite by the trimmed rectangle and zeroed the offset. This one
    // stores the frame and replaces both with the frame's original size and offset.
    setDisplayFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    // Most scenes hold no batch node at all: then the parent is none, and is not looked into.
    auto* batch = SpriteBatchNode::liveCount() > 0 ? dynamic_cast<SpriteBatchNode*>(getParent()) : nullptr;
    // A batch's children must share its texture, so a sprite inside one may change region but not
    // texture. With no parent the cast gives null and the change goes ahead.
    if (batch && texture != batch->getTexture()) {
        log("Sprite::setTexture - refused: the sprite is in a batch node of another texture");
        return;
    }
    QX_SAFE_RETAIN(texture);
    QX_SAFE_RELEASE(_texture);
    _texture = texture;
}

void Sprite::setTextureRect(const Rect& rect) {
    // Keeps the current rotation flag and treats the new region as untrimmed: the content size
    // becomes the size of the rectangle.
    setTextureRect(rect, _rectRotated, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rectRotated = rotated;
    _rect = rect;
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite::setDisplayFrame - no frame");
        return;
    }
    // Only the reference is skipped for a frame already held; the values below are copied again,
    // since the frame object may have been changed through its setters in the meantime.
    if (frame != _frame) {
        frame->retain();
        QX_SAFE_RELEASE(_frame);
        _frame = frame;
    }
    _offset = frame->getOffset();
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

SpriteFrame* Sprite::displayFrame() const {
    if (!_texture) return nullptr;
    // Built from the sprite's current values rather than from _frame, so it also reflects a
    // texture or rectangle set directly. The content size stands in for the original size.
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _offset, _contentSize);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares texture, rectangle and offset instead of object identity, so another frame object
    // describing the same region matches too, such as one returned by displayFrame().
    return frame && frame->getTexture() == _texture && frame->getRect() == _rect && frame->getOffset() == _offset;
}

void Sprite::setShaderProgram(GLProgram* program) {
    if (program == _program) return;
    QX_SAFE_RETAIN(program);
    QX_SAFE_RELEASE(_program);
    _program = program;
}

void Sprite::draw() {
    Renderer* renderer = Renderer::getInstance();
    if (!renderer->isActive()) return;
    // This test comes before the texture test, so an untextured sprite without a rectangle draws
    // nothing.
    if (_rect.size.width <= 0.f || _rect.size.height <= 0.f) return;

    // The trimmed region sits at its offset from the centre of the untrimmed picture; a flip mirrors
    // the offset with the picture.
    Vec2 offset(_flipX ? -_offset.x : _offset.x, _flipY ? -_offset.y : _offset.y);
    // Works out the lower corner of the trimmed region. With content 100x80, a region of 60x40 and
    // offset (5, -3), the origin is (5 + 20, -3 + 20) = (25, 17); flipped in x it is (-5 + 20, 17)
    // = (15, 17).
    Vec2 origin(offset.x + (_contentSize.width - _rect.size.width) / 2.f,
                offset.y + (_contentSize.height - _rect.size.height) / 2.f);
    const Rect dest(origin, _rect.size);
    const Color3B& c = getDisplayedColor();
    const Color4B color(c.r, c.g, c.b, getDisplayedOpacity());

    if (!_texture) {
        // An empty sprite given a rectangle shows as a plain block of its colour.
        renderer->fillRect(dest, color, _blend);
        return;
    }
    const Image* image = _texture->getImage();
    if (!image) return;
    if (image->isPlaceholder()) {
        renderer->drawPlaceholder(dest, image->getName(), color, _blend);
        return;
    }
    // A rotated atlas region lies in the picture turned by 90 degrees: its stored width is the shown height.
    const float scale = Director::getInstance()->getContentScaleFactor();
    // _rect holds the shown size in points, while the source is in picture pixels. A rotated 30x50
    // region at scale 2 is therefore read as 100 wide and 60 high; the destination stays 30x50.
    const float w = (_rectRotated ? _rect.size.height : _rect.size.width) * scale;
    const float h = (_rectRotated ? _rect.size.width : _rect.size.height) * scale;
    const Rect source(_rect.origin.x * scale, _rect.origin.y * scale, w, h);
    // A true result ends the draw here; otherwise the plain image call below does the work with
    // the same arguments.
    if (ProgramEffects::drawSprite(_program, image, source, _rectRotated, dest, _flipX, _flipY, color, _blend)) return;
    renderer->drawImage(image, source, _rectRotated, dest, _flipX, _flipY, color, _blend, image->getName());
}

}  // namespace qx
