// Screen geometry on both window widths the game runs at (1136 and 1664 design units around the 960-wide
// artwork) and the four dimming overlays behind popups: tag, depth, size, placement and the fade they run.

#include <memory>
#include <string>
#include <vector>

#include "actions/ActionsInterval.h"
#include "app/GameApplication.h"
#include "base/Director.h"
#include "nodes/Layer.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "support/GameTest.h"
#include "tools/CShadowLayer.h"
#include "tools/Tools.h"

namespace {

using qx::Size;
using qx::Vec2;

// Sets the window directly on the director, so a test can pick design width, frame pixels and
// policy independently of each other.
class ScreenGeometryTest : public qxtest::GameTest {
protected:
    // A window of that design width on a frame of the same pixels.
    static void useWindow(float width, float frameWidth, float frameHeight, qx::ResolutionPolicy policy) {
        qx::Director* director = qx::Director::getInstance();
        director->setFrameSize(frameWidth, frameHeight);
        director->setDesignResolutionSize(width, 640.f, policy);
    }
    // One pixel for each design unit: the view isn't scaled and expected positions can be written
    // in design units.
    static void useWindow(float width) { useWindow(width, width, 640.f, qx::ResolutionPolicy::SHOW_ALL); }
};

// What the geometry helpers should answer for one window. The frame width doubles as the design
// width, since the cases use the one-to-one window.
struct WindowCase {
    float frameWidth;
    // Half of what the window has beyond the 960-wide artwork: (1136 - 960) / 2 = 88 and (1664 -
    // 960) / 2 = 352.
    float margin;
    Vec2 closeButton;
    Vec2 centre;
    float backscaleX;
};

TEST_F(ScreenGeometryTest, MarginsAndAnchorsFollowTheWindowWidth) {
    const WindowCase cases[] = {
        {1136.f, 88.f, Vec2(1008.f, 600.f), Vec2(568.f, 320.f), 1136.f / 480.f},
        {1664.f, 352.f, Vec2(1272.f, 600.f), Vec2(832.f, 320.f), 1664.f / 480.f},
    };
    for (const WindowCase& c : cases) {
        useWindow(c.frameWidth);
        SCOPED_TRACE(c.frameWidth);
        EXPECT_EQ(Tools::getLeftMargin(), c.margin);
        EXPECT_EQ(Tools::getWidthMargin(), c.margin);
        // Two centres are in use. This one is the middle of the 960-wide artwork and stays at 480
        // on both windows; getCenterOfScreen counts from the window's edge, so it adds the margin:
        // 88 + 480 = 568.
        EXPECT_EQ(Tools::getCenterScreenX(), 480.f);
        EXPECT_EQ(Tools::getCenterScreenY(), 320.f);
        EXPECT_EQ(Tools::getPositionForBackgrounds(), Vec2(480.f, 320.f));
        EXPECT_EQ(Tools::getCenterOfScreen(), c.centre);
        // The expected point lies 60 / 1.5 = 40 in from the artwork's right edge and from the top:
        // 1136 - 88 - 40 = 1008 and 640 - 40 = 600.
        EXPECT_EQ(Tools::getCloseButtonPositionInScreen(Size(60.f, 60.f), 1.5f, 1.5f), c.closeButton);
        EXPECT_FLOAT_EQ(Tools::backscaleFactorX(), c.backscaleX);
        EXPECT_FLOAT_EQ(Tools::backscaleFactorY(), 2.f);
    }
    // The line logged for the last window of the loop, with the margin in six decimals.
    EXPECT_TRUE(logged("Tools::getWidthMargin - 352.000000"));
    EXPECT_EQ(Tools::scaleFactorX(), 2.f);
    EXPECT_EQ(Tools::scaleFactorY(), 2.f);
}

TEST_F(ScreenGeometryTest, CornersOfABackgroundCentredInItsContainer) {
    // The results are centres for an object of this size, so half of it, 20 and 10, is taken off
    // at the corner. On the left that is 88 + 20 = 108, on the right 1136 - 88 - 20 = 1028. The
    // height goes by the container, not the 600-high background: 640 - 10 = 630.
    const Size object(40.f, 20.f);
    // Wider container: the background's corners sit inside it by half the difference.
    EXPECT_EQ(Tools::getTopLeftCornerForObject(Size(1136.f, 640.f), Size(960.f, 600.f), object), Vec2(108.f, 630.f));
    EXPECT_EQ(Tools::getTopRightCornerForObject(Size(1136.f, 640.f), Size(960.f, 600.f), object), Vec2(1028.f, 630.f));
    // A container as wide as the background or narrower: the container's own corners.
    for (float width : {960.f, 800.f}) {
        // For the 800-wide container half the difference would be negative and push the object
        // outside; the margin stops at zero instead, giving 20 and 800 - 20 = 780.
        EXPECT_EQ(Tools::getTopLeftCornerForObject(Size(width, 640.f), Size(960.f, 600.f), object), Vec2(20.f, 630.f));
        EXPECT_EQ(Tools::getTopRightCornerForObject(Size(width, 640.f), Size(960.f, 600.f), object),
                  Vec2(width - 20.f, 630.f));
    }
}

TEST_F(ScreenGeometryTest, ResolutionDoublingAndBezier) {
    // The flag is read at each call, so switching it takes effect at once: positions and text
    // heights are doubled with it on and passed through with it off.
    app()->launch().highResolutionAssets = true;
    EXPECT_EQ(Tools::nodePositionForPosition(Vec2(3.f, -4.f)), Vec2(6.f, -8.f));
    EXPECT_EQ(Tools::heightOfTextForHeight(12.f), 24.f);
    app()->launch().highResolutionAssets = false;
    EXPECT_EQ(Tools::nodePositionForPosition(Vec2(3.f, -4.f)), Vec2(3.f, -4.f));
    EXPECT_EQ(Tools::heightOfTextForHeight(12.f), 12.f);

    // The end point comes first, then the two control points. Six different numbers make any swap
    // show.
    const qx::BezierConfig config = Tools::buildBezierWithEndPoint(Vec2(1.f, 2.f), Vec2(3.f, 4.f), Vec2(5.f, 6.f));
    EXPECT_EQ(config.endPosition, Vec2(1.f, 2.f));
    EXPECT_EQ(config.controlPoint_1, Vec2(3.f, 4.f));
    EXPECT_EQ(config.controlPoint_2, Vec2(5.f, 6.f));
}

TEST_F(ScreenGeometryTest, ScreenSpaceIsWindowPixelsFromTheBottomLeft) {
    // A quarter of the way from 10 to 20 is 12.5, and a factor of 1 gives the end value exactly.
    EXPECT_EQ(lerp(10.f, 20.f, 0.25f), 12.5f);
    EXPECT_EQ(lerp(10.f, 20.f, 1.f), 20.f);

    useWindow(1136.f);
    EXPECT_EQ(convertToScreenSpace(Vec2(100.f, 200.f)), Vec2(100.f, 200.f));
    // Twice the pixels: the point scales with the view.
    useWindow(1136.f, 2272.f, 1280.f, qx::ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(convertToScreenSpace(Vec2(100.f, 200.f)), Vec2(200.f, 400.f));
    // Letterboxed: the bars below the design move the point up.
    useWindow(1136.f, 1136.f, 700.f, qx::ResolutionPolicy::SHOW_ALL);
    // The width fits one to one, which leaves 60 of the 700 pixels in height to the bars. The
    // offset is taken from the director's viewport rather than written out.
    const qx::Rect viewport = qx::Director::getInstance()->getViewPortRect();
    EXPECT_EQ(convertToScreenSpace(Vec2(100.f, 200.f)), Vec2(100.f + viewport.origin.x, 200.f + viewport.origin.y));
}

TEST_F(ScreenGeometryTest, SpotlightOverlayDimsTheWholeWindowWithoutAHole) {
    useWindow(1136.f);
    qx::Scene* scene = runScene();
    qx::Layer* popup = qx::Layer::create();
    // Placed like a popup in the design area, with its own x = 0 at the artwork's left edge, 88 in
    // from the window's.
    popup->setPosition(Vec2(Tools::getLeftMargin(), 0.f));
    scene->addChild(popup);

    CShadowLayer* shadow = Tools::initOpaqueBGEffect(popup, 0.5f, 150.7f, true);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getParent(), popup);
    EXPECT_EQ(shadow->getTag(), Tools::kOverlayTag);
    EXPECT_EQ(shadow->getZOrder(), -10);
    // Looked up by the plain number as well, so a changed constant fails here even though the
    // check against kOverlayTag would still pass.
    EXPECT_EQ(popup->getChildByTag(231144), shadow);
    EXPECT_TRUE(shadow->isShown());
    EXPECT_EQ(shadow->getContentSize(), Size(1136.f + 2.f * 88.f, 640.f))
        << "fitted to the window and the side margin past each side when shown";
    EXPECT_EQ(shadow->getAnchorPoint(), Vec2(0.f, 0.f));
    // In window coordinates the overlay runs from 88 - 88 = 0 to 1312, past the right edge at
    // 1136. The surplus is there for layers that sit at x 0, where the same overlay runs from -88
    // to 1224.
    EXPECT_EQ(shadow->getPosition(), Vec2(-88.f, 0.f));
    // Both radii are zero: there is no lit circle, neither now nor as a goal to move to.
    EXPECT_EQ(shadow->getTargetFocusRadius(), 0.f);
    EXPECT_EQ(shadow->getCurrentFocusRadius(), 0.f);
    // The fraction of 150.7 is cut off, not rounded up to 151.
    EXPECT_EQ(shadow->getMaxShadowOpacity(), 150);

    // Just past the 0.5 s fade, so the full opacity is reached and its action has finished.
    advanceSeconds(0.6);
    EXPECT_EQ(shadow->getOpacity(), 150);
    EXPECT_EQ(shadow->getNumberOfRunningActions(), 0u) << "the fade runs once";
}

struct CoverCase {
    float windowWidth;
    // Only names the case in a failure's trace; the placement is decided by atMargin.
    const char* caller;
    bool atMargin;  // the layer sits at the side margin (a popup in the design area), else at x 0
};

// The spotlight overlay darkens the whole window under a screen laid over the whole window (layer at x 0) as
// under a popup in the design area (layer at the margin), on every window width, and still does once hidden
// and shown again (showing fits it anew).
TEST_F(ScreenGeometryTest, SpotlightOverlayCoversTheWindowWhereverItsLayerSits) {
    const CoverCase cases[] = {
        {960.f, "screen", false}, {960.f, "popup", true},    {1136.f, "screen", false},
        {1136.f, "popup", true},  {1664.f, "screen", false}, {1664.f, "popup", true},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.windowWidth)) + " " + c.caller);
        useWindow(c.windowWidth);
        qx::Scene* scene = runScene();
        qx::Layer* layer = qx::Layer::create();
        // With a 960-wide window the margin is 0, so both placements come to the same and the
        // overlay has no surplus to lean on.
        layer->setPosition(Vec2(c.atMargin ? Tools::getLeftMargin() : 0.f, 0.f));
        scene->addChild(layer);
        CShadowLayer* shadow = Tools::initOpaqueBGEffect(layer, 0.2f, 180.f, true);
        ASSERT_NE(shadow, nullptr);
        for (const char* pass : {"first shown", "shown again"}) {
            SCOPED_TRACE(pass);
            const Size size = shadow->getContentSize();
            // Opposite corners are compared in world coordinates, since the layer's own position
            // is what differs between cases. The overlay may reach past the window but must not
            // stop short of it.
            const Vec2 low = shadow->convertToWorldSpace(Vec2::ZERO);
            const Vec2 high = shadow->convertToWorldSpace(Vec2(size.width, size.height));
            EXPECT_LE(low.x, 0.f);
            EXPECT_LE(low.y, 0.f);
            EXPECT_GE(high.x, c.windowWidth);
            EXPECT_GE(high.y, 640.f);
            // The second pass measures the overlay as this hide and show leave it; the wait in
            // between is longer than the 0.2 s fade.
            shadow->hide();
            advanceSeconds(0.6);
            shadow->show(false);
        }
    }
}

TEST_F(ScreenGeometryTest, ColourOverlaysFadeFromTransparentBlack) {
    useWindow(1136.f);
    qx::Scene* scene = runScene();
    qx::Layer* popup = qx::Layer::create();
    // A size unlike the window's shows which of the two an overlay takes.
    popup->setContentSize(Size(500.f, 300.f));
    scene->addChild(popup);

    // The opacities differ on purpose: one in range, one with a fraction and one beyond 255, the
    // most a colour channel can hold.
    qx::LayerColor* centred = Tools::initCenteredOpaqueBGEffect(popup, 0.2f, 180.f);
    qx::LayerColor* instant = Tools::initInstantOpaqueBGEffect(popup, 99.9f);
    qx::LayerColor* own = Tools::initOpaqueBGEffectModalLayer(popup, 0.2f, 300.f);
    ASSERT_NE(centred, nullptr);
    ASSERT_NE(instant, nullptr);
    ASSERT_NE(own, nullptr);

    EXPECT_EQ(centred->getContentSize(), Size(1136.f, 640.f));
    // Moved back by half the window, which would cover it from a layer whose origin is at the
    // window's centre. The popup here is at x 0, so only the offset is checked.
    EXPECT_EQ(centred->getPosition(), Vec2(-568.f, -320.f));
    EXPECT_EQ(centred->getZOrder(), -10);
    EXPECT_EQ(centred->getOpacity(), 0);

    EXPECT_EQ(instant->getContentSize(), Size(1136.f, 640.f));
    EXPECT_EQ(instant->getPosition(), Vec2(0.f, 0.f));
    EXPECT_EQ(instant->getAnchorPoint(), Vec2(0.f, 0.f));
    EXPECT_EQ(instant->getZOrder(), -10);
    EXPECT_EQ(instant->getOpacity(), 99) << "shown at once, cut to a whole number";
    EXPECT_EQ(instant->getNumberOfRunningActions(), 0u);

    // The modal variant covers just its layer's 500 x 300 and stays at z-order 0, where the other
    // two go behind the popup's content at -10.
    EXPECT_EQ(own->getContentSize(), Size(500.f, 300.f));
    EXPECT_EQ(own->getAnchorPoint(), Vec2(0.f, 0.f));
    EXPECT_EQ(own->getZOrder(), 0);

    // The three overlays share one tag under one popup, so a lookup by tag couldn't tell them
    // apart; the test keeps the returned pointers instead.
    for (qx::LayerColor* overlay : {centred, instant, own}) {
        EXPECT_EQ(overlay->getTag(), Tools::kOverlayTag);
        EXPECT_EQ(overlay->getColor(), qx::Color3B(0, 0, 0));
        EXPECT_EQ(overlay->getParent(), popup);
    }
    // Longer than the 0.2 s given to both fading overlays, so the final opacities can be read.
    advanceSeconds(0.3);
    EXPECT_EQ(centred->getOpacity(), 180);
    EXPECT_EQ(own->getOpacity(), 255) << "an opacity above 255 is clamped";
}

TEST_F(ScreenGeometryTest, NoLayerNoOverlay) {
    // Each of the four makers takes a null layer and answers with null, so a caller has to check
    // the result before using the overlay.
    EXPECT_EQ(Tools::initOpaqueBGEffect(nullptr, 0.2f, 100.f, false), nullptr);
    EXPECT_EQ(Tools::initCenteredOpaqueBGEffect(nullptr, 0.2f, 100.f), nullptr);
    EXPECT_EQ(Tools::initInstantOpaqueBGEffect(nullptr, 100.f), nullptr);
    EXPECT_EQ(Tools::initOpaqueBGEffectModalLayer(nullptr, 0.2f, 100.f), nullptr);
}

}  // namespace
