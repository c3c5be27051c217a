/*
 * Paints the content rectangle of a layer, in one colour or as a gradient between two. The init
 * overloads hand on to one another until the sized LayerColor one, which sets blend function,
 * colour, opacity and size. The gradient uses the inherited colour as its start colour and adds an
 * end colour, two end opacities and a direction. Both draw functions work from the displayed
 * colour and opacity, and paint nothing while the renderer is inactive.
 */
#include "nodes/LayerColor.h"

#include "base/Director.h"
#include "renderer/GLProgram.h"
#include "renderer/ProgramEffects.h"
#include "renderer/Renderer.h"

namespace qx {

// ---- LayerColor -------------------------------------------------------------------------------------

LayerColor* LayerColor::create() {
    return createWith(new (std::nothrow) LayerColor());
}

LayerColor* LayerColor::create(const Color4B& color) {
    // The nothrow new gives null when memory runs out, and deleting null does nothing, so the exit
    // below serves a failed allocation and a failed init alike.
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor::~LayerColor() {
    QX_SAFE_RELEASE(_program);
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    _blend = kBlendFuncAlphaNonPremultiplied;
    // Colour and opacity are set together with the parent's cascaded values, because draw() reads
    // the displayed pair and not the arguments given here.
    _rgba.setRealColor(Color3B(color.r, color.g, color.b), cascadedParentColor(this));
    _rgba.setRealOpacity(color.a, cascadedParentOpacity(this));
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, getContentSize().height));
}

void LayerColor::changeHeight(float height) {
    setContentSize(Size(getContentSize().width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::setShaderProgram(GLProgram* program) {
    if (program == _program) return;
    // The layer owns one reference to its program, given up in the destructor. Null is accepted
    // and clears it.
    QX_SAFE_RETAIN(program);
    QX_SAFE_RELEASE(_program);
    _program = program;
}

void LayerColor::draw() {
    Renderer* renderer = Renderer::getInstance();
    if (!renderer->isActive()) return;
    const Size& size = getContentSize();
    const Color3B& c = _rgba.displayedColor;
    const Rect rect(0.f, 0.f, size.width, size.height);
    const Color4B color(c.r, c.g, c.b, _rgba.displayedOpacity);
    // True means the program has painted the layer; on false the plain fill takes over, so the
    // layer is painted once either way.
    if (ProgramEffects::drawLayer(_program, rect, color, _blend)) return;
    renderer->fillRect(rect, color, _blend);
}

// ---- LayerGradient ----------------------------------------------------------------------------------

LayerGradient* LayerGradient::create() {
    return createWith(new (std::nothrow) LayerGradient());
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return create(start, end, Vec2(0.f, -1.f));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector) {
    auto* layer = new (std::nothrow) LayerGradient();
    if (layer && layer->initWithColor(start, end, vector)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerGradient::init() {
    return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end) {
    return initWithColor(start, end, Vec2(0.f, -1.f));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector) {
    // The layer's own opacity starts full; the ends carry their own.
    if (!LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255))) return false;
    _endColor = Color3B(end.r, end.g, end.b);
    // The base was given opacity 255, so the start alpha is kept only here and enters draw() once.
    _startOpacity = start.a;
    _endOpacity = end.a;
    _vector = vector;
    return true;
}

void LayerGradient::draw() {
    Renderer* renderer = Renderer::getInstance();
    if (!renderer->isActive()) return;
    const Size& size = getContentSize();
    const GLubyte opacity = _rgba.displayedOpacity;
    const Color3B& s = _rgba.displayedColor;
    // The end colour takes the same cascaded tint as the start colour.
    const Color3B& tint = cascadedParentColor(this);
    // The product is computed as int and is at most 255 * 255, so it fits a byte again after the
    // division. A start opacity of 128 under a layer opacity of 128 gives 16384 / 255 = 64.
    const Color4B start(s.r, s.g, s.b, static_cast<GLubyte>(_startOpacity * opacity / 255));
    const Color4B end(
        static_cast<GLubyte>(_endColor.r * tint.r / 255), static_cast<GLubyte>(_endColor.g * tint.g / 255),
        static_cast<GLubyte>(_endColor.b * tint.b / 255), static_cast<GLubyte>(_endOpacity * opacity / 255));
    renderer->fillGradient(Rect(0.f, 0.f, size.width, size.height), start, end, _vector);
}

}  // namespace qx
