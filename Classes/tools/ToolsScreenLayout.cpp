// Where content goes on a window of 1136 or 1664 design units around the 960-wide artwork, and the dimming
// layers that popups put behind their content.

#include <algorithm>
#include <new>

#include "actions/ActionsColor.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/SmartLogger.h"
#include "nodes/LayerColor.h"
#include "tools/CShadowLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr float kContentWidth = 960.f;

Size windowSize() {
    return Director::getInstance()->getWinSize();
}

// Out-of-range opacities would make the cut to a byte undefined.
GLubyte opacityByte(float opacity) {
    // Written as a negated comparison so that NaN also ends as 0.
    if (!(opacity > 0.f)) return 0;
    // The fraction is cut off, so 127.9 becomes 127.
    return static_cast<GLubyte>(std::min(opacity, 255.f));
}

// A transparent black layer that fades to the opacity once added.
LayerColor* fadingBlackLayer() {
    return LayerColor::create(Color4B(0, 0, 0, 0));
}

}  // namespace

// Half of what the window has beyond 960: 352 for a width of 1664, negative for a window narrower
// than 960.
float Tools::getLeftMargin() {
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    return (win.width - 960.f) * 0.5f;
}

Vec2 Tools::getPositionForBackgrounds() {
    const Size win = Director::getInstance()->getWinSize();
    // The x comes to 480 for every window width, as in 568 - 88 for 1136: it is the middle of the
    // artwork measured from its own left edge, while y is the middle of the window.
    return Vec2(win.width * 0.5f - (win.width - 960.f) * 0.5f, win.height * 0.5f);
}

float Tools::getWidthMargin() {
    const float margin = (windowSize().width - kContentWidth) * 0.5f;
    SmartLogger::log("Tools::getWidthMargin - %f", margin);
    return margin;
}

// Also 480 at any width, for nodes placed inside the 960-wide area; getCenterOfScreen is the one
// measured from the window's edge.
float Tools::getCenterScreenX() {
    const float width = windowSize().width;
    return width * 0.5f - (width - kContentWidth) * 0.5f;
}

float Tools::getCenterScreenY() {
    return windowSize().height * 0.5f;
}

// In window coordinates: x is 568 for a width of 1136, where getCenterScreenX gives 480.
Vec2 Tools::getCenterOfScreen() {
    const Size window = windowSize();
    return Vec2(window.width * 0.5f, window.height * 0.5f);
}

// dx and dy are divisors of the button size, not offsets, and must not be 0. With 2 a
// centre-anchored button touches the right edge of the artwork and the top of the window: 60 wide
// in a 1136 window gives 1136 - 88 - 30 = 1018.
Vec2 Tools::getCloseButtonPositionInScreen(const Size& buttonSize, float dx, float dy) {
    const Size window = windowSize();
    return Vec2(window.width - (window.width - kContentWidth) * 0.5f - buttonSize.width / dx,
                window.height - buttonSize.height / dy);
}

// Gives the centre of an object set into the top left corner of a background centred in the
// container: widths of 1000, 800 and 100 give 100 + 50 = 150. A background as wide as the
// container or wider counts as starting at x 0. The height comes from the container alone.
Vec2 Tools::getTopLeftCornerForObject(const Size& container, const Size& background, const Size& object) {
    const float x = container.width > background.width
                        ? (container.width - background.width) * 0.5f + object.width * 0.5f
                        : object.width * 0.5f;
    return Vec2(x, container.height - object.height * 0.5f);
}

// The mirror image of the left corner: the same widths give 1000 - 50 - 100 = 850.
Vec2 Tools::getTopRightCornerForObject(const Size& container, const Size& background, const Size& object) {
    const float x = container.width > background.width
                        ? container.width - object.width * 0.5f - (container.width - background.width) * 0.5f
                        : container.width - object.width * 0.5f;
    return Vec2(x, container.height - object.height * 0.5f);
}

BezierConfig Tools::buildBezierWithEndPoint(const Vec2& end, const Vec2& control1, const Vec2& control2) {
    BezierConfig config;
    config.endPosition = end;
    config.controlPoint_1 = control1;
    config.controlPoint_2 = control2;
    return config;
}

// Doubles a point on high-resolution devices, so (10, 20) becomes (20, 40); elsewhere it stays as
// it is.
Vec2 Tools::nodePositionForPosition(const Vec2& point) {
    return isHighRes() ? Vec2(point.x * 2.f, point.y * 2.f) : point;
}

float Tools::heightOfTextForHeight(float height) {
    return isHighRes() ? 2.f * height : height;
}

float Tools::scaleFactorX() {
    return 2.f;
}

float Tools::scaleFactorY() {
    return 2.f;
}

// Follows the actual window relative to a base width of 480, about 2.37 for 1136, and so is not
// the inverse of the constant scaleFactorX.
float Tools::backscaleFactorX() {
    return windowSize().width / 480.f;
}

float Tools::backscaleFactorY() {
    return windowSize().height / 320.f;
}

// ---- overlays ---------------------------------------------------------------------------------------

CShadowLayer* Tools::initOpaqueBGEffect(Node* layer, float duration, float opacity, bool flag) {
    (void)flag;
    if (!layer) {
        SmartLogger::log("Tools::initOpaqueBGEffect - no layer");
        return nullptr;
    }
    const Size pixels = Director::getInstance()->getWinSizeInPixels();
    auto* shadow = new (std::nothrow) CShadowLayer();
    if (!shadow || !shadow->init()) {
        // The layer has not been handed to autorelease yet, so it must be deleted here; deleting
        // null, when the allocation failed, does nothing.
        delete shadow;
        SmartLogger::log("Tools::initOpaqueBGEffect - cannot build the shadow layer");
        return nullptr;
    }
    // From here on the parent keeps the layer alive; the caller gets a pointer it does not own.
    shadow->autorelease();
    shadow->setContentSize(Size(pixels.width * 1.5f, pixels.height * 1.5f));
    shadow->setAnchorPoint(Vec2(0.f, 0.f));
    shadow->setFocusRadius(0.f);
    shadow->setPosition(Vec2(0.f, 0.f));
    shadow->setTag(kOverlayTag);
    const GLubyte target = opacityByte(opacity);
    shadow->setMaxShadowOpacity(target);
    // Placed back by the side margin and as much wider on each side, so it covers the window under a layer at
    // x 0 (a screen over the whole window) as under one at the margin (a popup in the design area).
    const float margin = std::max(0.f, (windowSize().width - kContentWidth) * 0.5f);
    shadow->setOverhang(margin);
    layer->addChild(shadow, kOverlayZOrder);
    shadow->show(false);
    // Replaces the x of 0 set above. With a margin of 88, a popup at x 88 has its shadow start at
    // the window's left edge.
    shadow->setPositionX(-margin);
    shadow->runAction(FadeTo::create(duration, target));
    return shadow;
}

// For a layer whose origin is the middle of the screen: the overlay is moved back by half its own
// size, so it reaches equally far to all sides of that origin.
LayerColor* Tools::initCenteredOpaqueBGEffect(Node* layer, float duration, float opacity) {
    if (!layer) {
        SmartLogger::log("Tools::initCenteredOpaqueBGEffect - no layer");
        return nullptr;
    }
    LayerColor* overlay = fadingBlackLayer();
    if (!overlay) return nullptr;
    const Size pixels = Director::getInstance()->getWinSizeInPixels();
    overlay->setContentSize(pixels);
    overlay->setPosition(Vec2(-pixels.width * 0.5f, -pixels.height * 0.5f));
    overlay->setTag(kOverlayTag);
    layer->addChild(overlay, kOverlayZOrder);
    overlay->runAction(FadeTo::create(duration, opacityByte(opacity)));
    return overlay;
}

// Has its full opacity at once, without an action. It starts at the layer's own origin, so it
// covers the window only under a layer placed at the window's corner.
LayerColor* Tools::initInstantOpaqueBGEffect(Node* layer, float opacity) {
    if (!layer) {
        SmartLogger::log("Tools::initInstantOpaqueBGEffect - no layer");
        return nullptr;
    }
    LayerColor* overlay = LayerColor::create(Color4B(0, 0, 0, opacityByte(opacity)));
    if (!overlay) return nullptr;
    overlay->setContentSize(windowSize());
    overlay->setAnchorPoint(Vec2(0.f, 0.f));
    overlay->setPosition(Vec2(0.f, 0.f));
    overlay->setTag(kOverlayTag);
    layer->addChild(overlay, kOverlayZOrder);
    return overlay;
}

LayerColor* Tools::initOpaqueBGEffectModalLayer(Node* layer, float duration, float opacity) {
    if (!layer) {
        SmartLogger::log("Tools::initOpaqueBGEffectModalLayer - no layer");
        return nullptr;
    }
    LayerColor* overlay = fadingBlackLayer();
    if (!overlay) return nullptr;
    // Covers just the layer, so the layer needs its content size before this call.
    overlay->setContentSize(layer->getContentSize());
    overlay->setAnchorPoint(Vec2(0.f, 0.f));
    overlay->setTag(kOverlayTag);
    // Added without kOverlayZOrder, so among children of equal order it is drawn over those added
    // earlier and under those added later. Content meant to stay bright has to be added afterwards
    // or with a higher order.
    layer->addChild(overlay);
    overlay->runAction(FadeTo::create(duration, opacityByte(opacity)));
    return overlay;
}
