#pragma once
// Colour layers: a layer filled with one colour (LayerColor) or a linear gradient (LayerGradient).
//
// Window-sized unless a size is given; the colour and opacity follow the colour protocol (not cascaded
// to children unless switched on). The fill is drawn with the layer's blend function, so a dimming
// overlay blends and an erasing brush ({ZERO, ONE_MINUS_SRC_ALPHA}) cuts into a render texture.
// Geometry as every layer: anchor (0.5, 0.5), position = lower-left corner.

#include "nodes/Layer.h"
#include "nodes/RGBANode.h"

namespace qx {

class GLProgram;

class LayerColor : public RGBANode<Layer> {
public:
    // Transparent black, window-sized.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    ~LayerColor() override;

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    // ---- colour protocol --------------------------------------------------------------------------

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    // Kept for callers that set one; drawing falls back to the plain fill.
    void setShaderProgram(GLProgram* program);
    GLProgram* getShaderProgram() const { return _program; }

    void draw() override;

protected:
    LayerColor() = default;

    BlendFunc _blend = kBlendFuncAlphaNonPremultiplied;
    GLProgram* _program = nullptr;
};

// A colour layer whose fill runs from the start colour to the end colour along a vector (default
// (0, -1): start at the top, end at the bottom). The layer's opacity scales both end opacities.
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector);
    bool init() override;
    using LayerColor::initWithColor;
    virtual bool initWithColor(const Color4B& start, const Color4B& end);
    virtual bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector);

    void setStartColor(const Color3B& color) { setColor(color); }
    const Color3B& getStartColor() const { return getColor(); }
    void setEndColor(const Color3B& color) { _endColor = color; }
    const Color3B& getEndColor() const { return _endColor; }
    void setStartOpacity(GLubyte opacity) { _startOpacity = opacity; }
    GLubyte getStartOpacity() const { return _startOpacity; }
    void setEndOpacity(GLubyte opacity) { _endOpacity = opacity; }
    GLubyte getEndOpacity() const { return _endOpacity; }
    void setVector(const Vec2& vector) { _vector = vector; }
    const Vec2& getVector() const { return _vector; }
    // Accepted for callers that switch it; the gradient always spans the whole layer.
    void setCompressedInterpolation(bool compressed) { _compressedInterpolation = compressed; }
    bool isCompressedInterpolation() const { return _compressedInterpolation; }

    void draw() override;

protected:
    LayerGradient() = default;

private:
    Color3B _endColor = Color3B::BLACK;
    GLubyte _startOpacity = 255;
    GLubyte _endOpacity = 255;
    Vec2 _vector{0.f, -1.f};
    bool _compressedInterpolation = true;
};

}  // namespace qx
