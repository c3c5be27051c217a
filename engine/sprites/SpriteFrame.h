#pragma once
// A region of a texture: its rectangle (points), whether the atlas stores it turned 90 degrees, the
// offset of the trimmed region from the centre of the original picture, and the original size.
// The rectangle may reach past the texture (the extra part draws as transparent).

#include <string>

#include "base/Ref.h"
#include "base/Types.h"

namespace qx {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // The whole picture or a rectangle of it; nullptr when the file does not exist.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    // The rectangle in texture pixels (points x content scale factor).
    Rect getRectInPixels() const;
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }

    SpriteFrame* clone() const;
    Ref* copy() const override { return clone(); }

private:
    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace qx
