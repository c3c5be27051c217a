#pragma once
// A picture on screen: a texture (or a sprite frame of one) with colour, opacity, flips and a blend
// function. Content size = the frame's original size (the texture rectangle's size for a plain rect).
// Anchor (0.5, 0.5). create(file) answers nothing when the file is missing or undecodable; callers
// check. An empty sprite (create()) has no texture and draws nothing unless given a rectangle.

#include <string>

#include "actions/ActionsInstant.h"
#include "base/Types.h"
#include "nodes/NodeRGBA.h"

namespace qx {

class GLProgram;
class SpriteFrame;
class Texture2D;

class Sprite : public NodeRGBA, public Flippable {
public:
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // From the sprite-frame cache; nullptr when the name is unknown.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    ~Sprite() override;

    // ---- picture ----------------------------------------------------------------------------------
    Texture2D* getTexture() const { return _texture; }
    virtual void setTexture(Texture2D* texture);
    // The region of the texture shown; the content size follows it.
    virtual void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    // Shows another frame in place (its texture, rectangle and offset; the content size follows).
    virtual void setDisplayFrame(SpriteFrame* frame);
    // The frame shown now (a new autoreleased frame describing texture + rect).
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // The frame object last given to setDisplayFrame / initWithSpriteFrame, if any.
    SpriteFrame* getSpriteFrame() const { return _frame; }

    void setFlipX(bool flipX) override { _flipX = flipX; }
    void setFlipY(bool flipY) override { _flipY = flipY; }
    bool isFlippedX() const override { return _flipX; }
    bool isFlippedY() const override { return _flipY; }

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    void setShaderProgram(GLProgram* program);
    GLProgram* getShaderProgram() const { return _program; }

    void draw() override;

protected:
    Sprite();

    Texture2D* _texture = nullptr;
    SpriteFrame* _frame = nullptr;
    GLProgram* _program = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offset;
    bool _flipX = false;
    bool _flipY = false;
    BlendFunc _blend = kBlendFuncAlphaPremultiplied;
};

}  // namespace qx
