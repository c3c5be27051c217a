// The tutorial spotlight: the hole's alpha rule, its glides on the deterministic clock, the marks that make
// the next draw refresh the shader's uniforms, showing and hiding, touches passing through, and the hole as
// the software renderer draws it.

#include <string>

#include "base/Director.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "renderer/GLProgram.h"
#include "renderer/Image.h"
#include "renderer/ScreenCapture.h"
#include "support/EngineTest.h"
#include "tools/CShadowLayer.h"

namespace {

using qx::Size;
using qx::Vec2;

// An eighth of a second is exact in binary floating point, so sums of steps carry no rounding
// error. That is why the glide tests can compare positions and radii with EXPECT_EQ.
constexpr float kStep = 0.125f;

class SpotlightTest : public qxtest::EngineTest {
protected:
    // A 1136 by 640 window on as many pixels, so design points and window pixels agree.
    void SetUp() override {
        EngineTest::SetUp();
        qx::Director::getInstance()->setFrameSize(1136.f, 640.f);
        qx::Director::getInstance()->setDesignResolutionSize(1136.f, 640.f, qx::ResolutionPolicy::SHOW_ALL);
    }

    // Constructed, initialised and autoreleased as the tutorials do.
    static CShadowLayer* makeShadow() {
        // Until autorelease() the caller owns the layer, so a failed init must delete it here.
        // After that the pool owns it, and a test that plays frames adds it to a scene to keep it
        // alive.
        auto* shadow = new CShadowLayer();
        if (!shadow->init()) {
            delete shadow;
            return nullptr;
        }
        shadow->autorelease();
        return shadow;
    }

    // Plays separate frames instead of one long one, so a glide is updated at every step: steps(2)
    // covers 0.25 s and steps(10) covers 1.25 s.
    void steps(int count) {
        for (int i = 0; i < count; ++i) advance(kStep);
    }
};

// Checks the rule as a plain function of distance and radius, without drawing. At radius 100 the
// rim runs from 95 to 100, so 97.5 is its middle and gives 0.5. Radius 0 has to give full shadow
// even at distance 0.
TEST_F(SpotlightTest, HoleAlphaIsClearInsideASoftRim) {
    struct Case {
        float distance, radius, factor;
    };
    const Case cases[] = {
        {0.f, 0.f, 1.f},      {10.f, 0.f, 1.f},                         // no hole: full shadow everywhere
        {0.f, 100.f, 0.f},    {94.9f, 100.f, 0.f}, {95.f, 100.f, 0.f},  // the rim starts at 0.95 r
        {97.5f, 100.f, 0.5f}, {100.f, 100.f, 1.f}, {150.f, 100.f, 1.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CShadowLayer::holeAlphaFactor(c.distance, c.radius), c.factor, 1e-5f)
            << c.distance << " of " << c.radius;
    }
}

TEST_F(SpotlightTest, InitInstallsTheHoleShader) {
    CShadowLayer* shadow = makeShadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getColor(), qx::Color3B(0, 0, 0));
    EXPECT_EQ(shadow->getOpacity(), 180);
    EXPECT_FALSE(shadow->isShown());
    qx::GLProgram* program = shadow->getShaderProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getVertexShaderSource(), qx::GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR);
    EXPECT_EQ(program->getFragmentShaderSource(), CShadowLayer::kCircleHole_frag);
    // Position, colour and texture coordinate must keep the slots 0, 1 and 2 in this order.
    EXPECT_EQ(program->getAttribLocation("a_position"), 0);
    EXPECT_EQ(program->getAttribLocation("a_color"), 1);
    EXPECT_EQ(program->getAttribLocation("a_texCoord"), 2);

    // The maximum opacity set before init is the one init starts with.
    auto* dim = new CShadowLayer();
    dim->setMaxShadowOpacity(90);
    ASSERT_TRUE(dim->init());
    dim->autorelease();
    EXPECT_EQ(dim->getOpacity(), 90);
}

TEST_F(SpotlightTest, FocusGlidesAndJumpsOnTheClock) {
    qx::Scene* scene = runScene();
    CShadowLayer* shadow = makeShadow();
    ASSERT_NE(shadow, nullptr);
    scene->addChild(shadow);
    shadow->setFocusPos(Vec2(100.f, 100.f));
    shadow->setFocusRadius(40.f);
    shadow->show(false);

    shadow->moveFocus(Vec2(300.f, 500.f), 1.f);
    shadow->scaleFocus(80.f, 0.5f);
    // A quarter second is a quarter of the move and half of the scaling: x = 100 + 200 * 0.25 =
    // 150, y = 100 + 400 * 0.25 = 200, radius = 40 + 40 * 0.5 = 60.
    steps(2);
    EXPECT_EQ(shadow->getCurrentFocusPos(), Vec2(150.f, 200.f));
    EXPECT_EQ(shadow->getCurrentFocusRadius(), 60.f);
    steps(2);
    EXPECT_EQ(shadow->getCurrentFocusRadius(), 80.f) << "a finished glide lands on the target";
    // This runs to 1.75 s, well past the one-second move, so it also shows that the position stops
    // at its target and does not overshoot.
    steps(10);
    EXPECT_EQ(shadow->getCurrentFocusPos(), Vec2(300.f, 500.f));

    // A duration of 0 jumps at the next frame.
    shadow->moveFocus(Vec2(10.f, 20.f), 0.f);
    shadow->scaleFocus(5.f, 0.f);
    // The call only sets the target; the current position stays put until a frame is played.
    EXPECT_EQ(shadow->getCurrentFocusPos(), Vec2(300.f, 500.f));
    steps(1);
    EXPECT_EQ(shadow->getCurrentFocusPos(), Vec2(10.f, 20.f));
    EXPECT_EQ(shadow->getCurrentFocusRadius(), 5.f);

    // While hidden nothing glides.
    shadow->hide();
    shadow->moveFocus(Vec2(0.f, 0.f), 0.f);
    // The check comes 0.25 s after hide(), and even a move of duration 0 has not been taken up.
    steps(2);
    EXPECT_EQ(shadow->getCurrentFocusPos(), Vec2(10.f, 20.f));
}

TEST_F(SpotlightTest, DrawRefreshesOnlyMarkedUniforms) {
    qx::Scene* scene = runScene();
    CShadowLayer* shadow = makeShadow();
    ASSERT_NE(shadow, nullptr);
    scene->addChild(shadow);
    shadow->show(false);
    shadow->setFocusPos(Vec2(200.f, 100.f));
    shadow->setFocusRadius(50.f);
    // Playing a frame draws the layer, which copies the marked values to the uniforms and clears
    // both marks. The position is converted to screen space on the way, the radius is passed as it
    // is.
    advance(kStep);
    qx::GLProgram* program = shadow->getShaderProgram();
    EXPECT_EQ(program->getUniformVec2("circle_pos"), convertToScreenSpace(Vec2(200.f, 100.f)));
    EXPECT_EQ(program->getUniformFloat("circle_radius"), 50.f);
    EXPECT_FALSE(shadow->isFocusPosChanged());
    EXPECT_FALSE(shadow->isFocusRadiusChanged());

    // Mid-glide, jumping to the point that is already the target marks nothing.
    shadow->moveFocus(Vec2(400.f, 100.f), 1.f);
    // An eighth of the one-second glide: 200 + 200 * 0.125 = 225.
    advance(kStep);
    EXPECT_EQ(program->getUniformVec2("circle_pos"), Vec2(225.f, 100.f));
    shadow->setTargetFocusPos(Vec2(400.f, 100.f));
    program->setUniformVec2("circle_pos", 0.f, 0.f);
    // The current point is still 225, yet nothing is marked: the new point is compared with the
    // target, 400.
    shadow->setFocusPos(Vec2(400.f, 100.f));
    EXPECT_FALSE(shadow->isFocusPosChanged());
    shadow->setFocusRadius(50.f);
    EXPECT_FALSE(shadow->isFocusRadiusChanged());
    shadow->setFocusRadius(70.f);
    EXPECT_TRUE(shadow->isFocusRadiusChanged());
}

TEST_F(SpotlightTest, ShowFitsTheWindowOnceAndHideFadesOut) {
    qx::Scene* scene = runScene();
    CShadowLayer* shadow = makeShadow();
    ASSERT_NE(shadow, nullptr);
    // Half the window in each direction, so the first show() scales by 2: focus (100, 50) becomes
    // (200, 100) and radius 10 becomes 20.
    shadow->setContentSize(Size(568.f, 320.f));
    shadow->setFocusPos(Vec2(100.f, 50.f));
    shadow->setFocusRadius(10.f);
    shadow->setOpacity(30);
    scene->addChild(shadow);

    shadow->show(false);
    EXPECT_EQ(shadow->getContentSize(), Size(1136.f, 640.f));
    EXPECT_EQ(shadow->getCurrentFocusPos(), Vec2(200.f, 100.f)) << "the focus scales with the layer";
    EXPECT_EQ(shadow->getTargetFocusPos(), Vec2(200.f, 100.f));
    EXPECT_EQ(shadow->getCurrentFocusRadius(), 20.f);
    EXPECT_EQ(shadow->getOpacity(), 30) << "no fade without animation";
    EXPECT_TRUE(shadow->isTouchEnabled());

    // A size that would visibly change if show() fitted the layer to the window again.
    shadow->setContentSize(Size(10.f, 10.f));
    shadow->show(true);
    EXPECT_EQ(shadow->getContentSize(), Size(10.f, 10.f)) << "a second show neither resizes";
    EXPECT_EQ(shadow->getNumberOfRunningActions(), 0u) << "nor fades";

    shadow->hide();
    advanceSeconds(0.55);
    EXPECT_EQ(shadow->getOpacity(), 0);
    EXPECT_FALSE(shadow->isVisible());
    EXPECT_FALSE(shadow->isTouchEnabled());
    EXPECT_FALSE(shadow->isShown());

    shadow->show(true);
    EXPECT_TRUE(shadow->isVisible());
    advanceSeconds(0.55);
    // The fade in ends at the maximum shadow opacity of 180, not at the 30 set by hand before the
    // first show.
    EXPECT_EQ(shadow->getOpacity(), 180);
}

TEST_F(SpotlightTest, TouchesReachWhatLiesBelow) {
    qx::Scene* scene = runScene();
    int taps = 0;
    qx::MenuItem* item = qx::MenuItem::create([&taps](qx::Ref*) { ++taps; });
    item->setContentSize(Size(100.f, 100.f));
    item->setPosition(Vec2(100.f, 100.f));
    qx::Menu* menu = qx::Menu::createWithItem(item);
    menu->setPosition(Vec2(0.f, 0.f));
    scene->addChild(menu);

    CShadowLayer* shadow = makeShadow();
    ASSERT_NE(shadow, nullptr);
    // An extreme touch priority and a higher z order than the menu's, so the tap cannot reach the
    // item merely because the layer comes after it.
    shadow->setTouchPriority(-1000);
    scene->addChild(shadow, 10);
    shadow->show(false);
    tap(Vec2(100.f, 100.f));
    EXPECT_EQ(taps, 1);
}

TEST_F(SpotlightTest, CaptureShowsTheHoleUndimmedWithASoftRim) {
    qx::Scene* scene = runScene();
    scene->addChild(qx::LayerColor::create(qx::Color4B(187, 84, 164, 255)));
    CShadowLayer* shadow = makeShadow();
    ASSERT_NE(shadow, nullptr);
    shadow->setFocusPos(Vec2(500.f, 300.f));
    shadow->setFocusRadius(100.f);
    scene->addChild(shadow);
    shadow->show(false);
    advance(kStep);

    qx::Image* image = qx::ScreenCapture::captureRunningScene();
    ASSERT_NE(image, nullptr);
    // Image rows count from the top and points from the bottom, so y 300 of 640 reads row 339. The
    // lambda holds the pointer by reference and therefore reads the second capture too once image
    // is reassigned.
    auto red = [&image](float x, float y) { return int(image->getPixel(int(x), image->getHeight() - 1 - int(y)).r); };
    // 180 of 255 black over 187.
    constexpr int kDimmed = 55;
    // Only red is compared. Full shadow leaves 187 * (255 - 180) / 255 = 55, and half of it,
    // opacity 90, leaves 187 * 165 / 255 = 121.
    EXPECT_NEAR(red(500.f, 300.f), 187, 2);
    EXPECT_NEAR(red(500.f, 390.f), 187, 2) << "inside 95 % of the radius";
    EXPECT_NEAR(red(800.f, 300.f), kDimmed, 2);
    EXPECT_NEAR(red(500.f, 199.f), kDimmed, 2) << "just past the radius";
    // Half way through the rim: half the shadow's opacity.
    EXPECT_NEAR(red(597.5f, 300.f), 121, 6);

    // The same centre point that was undimmed above must now be as dark as the rest.
    shadow->setFocusRadius(0.f);
    advance(kStep);
    image = qx::ScreenCapture::captureRunningScene();
    EXPECT_NEAR(red(500.f, 300.f), kDimmed, 2) << "radius 0 is a plain dimmer";
}

}  // namespace
