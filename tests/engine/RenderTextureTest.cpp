// Render textures: drawing into them (and erasing, as the scratch covers do), what their sprite shows,
// nesting inside a capture, and saving them as PNG and JPEG into the writable folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/Director.h"
#include "nodes/DrawNode.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "renderer/Image.h"
#include "renderer/RenderTexture.h"
#include "renderer/Renderer.h"
#include "renderer/ScreenCapture.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "support/EngineTest.h"

namespace {

using qx::Color4B;
using qx::RenderTexture;

// The drawn colour is dropped and what is already there is multiplied by 1 - source alpha. An
// opaque brush leaves alpha 0; one of alpha 128 turns 255 into 127.
constexpr qx::BlendFunc kErase{qx::QX_GL_ZERO, qx::QX_GL_ONE_MINUS_SRC_ALPHA};

// Points count y upwards and image rows count down from the top: in a picture 640 high, y = 200 is
// row 439. Fractions are cut off.
Color4B pixelAt(const qx::Image* image, float x, float y) {
    return image->getPixel(static_cast<int>(x), image->getHeight() - 1 - static_cast<int>(y));
}

// Visits a render texture's content inside its own draw, as a node that builds a picture while the
// screen is being drawn.
class PaintingNode : public qx::Node {
public:
    static PaintingNode* create(RenderTexture* rt, qx::Node* content) {
        auto* node = new (std::nothrow) PaintingNode();
        // Both pointers are borrowed. The content is not a child either, so it appears only where
        // draw() visits it, and the test must keep both alive.
        node->_rt = rt;
        node->_content = content;
        return qx::createWith(node);
    }
    void draw() override {
        qx::Renderer* r = qx::Renderer::getInstance();
        // Without an active target there is no picture to paint into, so ordinary frames outside a
        // capture pass by here.
        if (!r->isActive()) return;
        // The capture is already drawing when the texture takes over. end() must bring back the
        // capture's target and this node's transform, or the fill below would land in the texture
        // or at the wrong place.
        _rt->begin();
        _content->visit();
        _rt->end();
        r->fillRect(qx::Rect(0, 0, 10, 10), Color4B(255, 255, 255, 255), qx::kBlendFuncAlphaNonPremultiplied);
    }

private:
    RenderTexture* _rt = nullptr;
    qx::Node* _content = nullptr;
};

class RenderTextureTest : public qxtest::EngineTest {};

TEST_F(RenderTextureTest, BrushesDrawnWithTheEraseBlendClearAlphaUnderThemOnly) {
    runScene();
    RenderTexture* rt = RenderTexture::create(100, 80);
    ASSERT_NE(rt, nullptr);
    // Starts with opaque red everywhere, so each brush can be seen as a loss of alpha.
    rt->beginWithClear(1, 0, 0, 1);
    rt->end();

    auto* dot = qx::DrawNode::create();
    dot->drawDot({0, 0}, 10, qx::Color4F(1, 1, 1, 1));
    dot->setBlendFunc(kErase);
    dot->setPosition(30, 40);

    auto* half = qx::LayerColor::create(Color4B(255, 255, 255, 128), 10, 10);
    half->setBlendFunc(kErase);
    half->setPosition(60, 60);

    // The scratch covers' brush: a sprite of an opaque picture.
    const uint8_t white[4 * 4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    qx::Image* picture = qx::Image::create();
    // The brush is opaque over its whole 4 x 4 area, so it should erase a full square.
    ASSERT_TRUE(picture->initWithRawData(white, 4, 4));
    qx::Sprite* brush = qx::Sprite::createWithTexture(qx::Texture2D::createWithImage(picture));
    ASSERT_NE(brush, nullptr);
    brush->setBlendFunc(kErase);
    brush->setPosition(80, 20);

    // The brushes have no scene; visiting them between begin() and end() is what draws them into
    // the texture.
    rt->begin();
    dot->visit();
    half->visit();
    brush->visit();
    rt->end();

    struct Probe {
        int x, y;
        int alpha;
        const char* what;
    };
    // The dot has radius 10 around (30, 40): (36, 44) is about 7.2 away and (45, 40) is 15. The
    // half-opaque layer covers 60 to 70 both ways. The sprite is centred on (80, 20) and reaches 2
    // to each side, so 85 is clear of it.
    const Probe probes[] = {
        {30, 40, 0, "under the dot"},
        {36, 44, 0, "inside the dot's radius"},
        {45, 40, 255, "beside the dot"},
        {65, 65, 127, "under the half-opaque brush"},
        {80, 20, 0, "under the sprite brush"},
        {85, 20, 255, "beside the sprite brush"},
        {5, 75, 255, "a corner"},
    };
    for (const Probe& p : probes) {
        EXPECT_NEAR(rt->readPixel(p.x, p.y).a, p.alpha, 2) << p.what;
    }
    // Beside the brushes the colour must be unchanged as well, not only the alpha.
    EXPECT_EQ(rt->readPixel(45, 40), Color4B(255, 0, 0, 255));
}

TEST_F(RenderTextureTest, ContentStaysAndShowsThroughItsSpriteCentredOnItsPosition) {
    qx::Scene* scene = runScene();
    RenderTexture* rt = RenderTexture::create(40, 20);
    ASSERT_NE(rt, nullptr);
    rt->beginWithClear(0, 1, 0, 1);
    rt->end();
    rt->setPosition(300, 200);
    scene->addChild(rt);
    // Nothing is drawn into the texture during these frames, so the green seen afterwards is the
    // content kept from the one clear.
    runFrames(5);

    ASSERT_NE(rt->getSprite(), nullptr);
    EXPECT_EQ(rt->getSprite()->getParent(), rt);
    EXPECT_EQ(rt->getSprite()->getContentSize(), qx::Size(40, 20));
    qx::Image* shot = qx::ScreenCapture::captureRunningScene();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(pixelAt(shot, 300, 200), Color4B(0, 255, 0, 255));
    // Centred on (300, 200), the 40 x 20 sprite covers x 280 to 320 and y 190 to 210. This probe
    // is just inside a corner, and the next two are just outside the left and top edges.
    EXPECT_EQ(pixelAt(shot, 281, 191), Color4B(0, 255, 0, 255));
    EXPECT_EQ(pixelAt(shot, 278, 200), qx::ScreenCapture::kBackground);
    EXPECT_EQ(pixelAt(shot, 300, 211), qx::ScreenCapture::kBackground);

    // Hiding the sprite reveals what lies below; the picture itself is kept.
    rt->getSprite()->setVisible(false);
    shot = qx::ScreenCapture::captureRunningScene();
    EXPECT_EQ(pixelAt(shot, 300, 200), qx::ScreenCapture::kBackground);
    // Reads the texture itself rather than the screen, so hiding the sprite has no bearing on it.
    EXPECT_EQ(rt->readPixel(20, 10), Color4B(0, 255, 0, 255));
}

TEST_F(RenderTextureTest, ItsSpriteCanBeDetachedAndShownAfterTheRenderTextureIsGone) {
    qx::Scene* scene = runScene();
    RenderTexture* rt = RenderTexture::create(40, 40);
    ASSERT_NE(rt, nullptr);
    // The test takes its own reference so that the release below decides when the render texture
    // goes.
    rt->retain();
    rt->beginWithClear(1, 1, 0, 1);
    rt->end();
    qx::Sprite* sprite = rt->getSprite();
    // Taken before the sprite leaves its parent, whose reference might otherwise be the last one.
    sprite->retain();
    sprite->removeFromParent();
    rt->release();  // the last reference: the render texture is destroyed
    sprite->setScale(0.5f);
    sprite->setPosition(500, 300);
    scene->addChild(sprite);
    // The scene holds the sprite by now, so the test's reference can go.
    sprite->release();
    runFrames(2);

    qx::Image* shot = qx::ScreenCapture::captureRunningScene();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(pixelAt(shot, 500, 300), Color4B(255, 255, 0, 255));
    // At half scale the 40 x 40 picture covers 490 to 510 across and 290 to 310 up, so 509 is
    // inside and 511 outside. The sprite must keep the pixels alive without the render texture.
    EXPECT_EQ(pixelAt(shot, 509, 309), Color4B(255, 255, 0, 255));
    EXPECT_EQ(pixelAt(shot, 511, 300), qx::ScreenCapture::kBackground);
}

TEST_F(RenderTextureTest, NodesLandAtTheirPointsAtEveryContentScale) {
    runScene();
    for (float scale : {1.f, 2.f}) {
        qx::Director::getInstance()->setContentScaleFactor(scale);
        RenderTexture* rt = RenderTexture::create(50, 40);
        ASSERT_NE(rt, nullptr);
        // The size is asked for in points and the pixels grow with the scale: 100 x 80 at scale 2,
        // while the sprite still measures 50 x 40 points.
        EXPECT_EQ(rt->getPixelsWide(), static_cast<int>(50 * scale));
        EXPECT_EQ(rt->getPixelsHigh(), static_cast<int>(40 * scale));
        EXPECT_EQ(rt->getSprite()->getContentSize(), qx::Size(50, 40));
        auto* square = qx::LayerColor::create(Color4B(0, 0, 255, 255), 10, 10);
        square->setPosition(20, 10);
        rt->begin();
        square->visit();
        rt->end();
        // Turns a point into a pixel at the scale in force: x = 29.5 is pixel 29 at scale 1 and 59
        // at scale 2, the square's last column both times.
        auto at = [&](float x, float y) {
            return rt->readPixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
        };
        EXPECT_EQ(at(20.f, 10.f).a, 255) << scale;
        EXPECT_EQ(at(29.5f, 19.5f).a, 255) << scale;
        // Just left of the square: pixel 19 or 39, while the square starts at 20 or 40.
        EXPECT_EQ(at(19.5f, 15.f).a, 0) << scale;
        EXPECT_EQ(at(25.f, 20.5f).a, 0) << scale;
    }
    // The director is shared by all tests, so the scale is set back to 1.
    qx::Director::getInstance()->setContentScaleFactor(1.f);
}

// The share of a screen: the running scene visited into a window-sized render texture between frames shows
// what the screen shows, at the same points (nested transforms, hidden nodes left out), and the screen
// itself is left as it was.
TEST_F(RenderTextureTest, TheRunningSceneVisitedIntoAWindowSizedTextureShowsTheScreen) {
    qx::Scene* scene = runScene();
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    auto* red = qx::LayerColor::create(Color4B(255, 0, 0, 255), 40, 30);
    red->setPosition(100, 50);
    scene->addChild(red);
    auto* holder = qx::Node::create();
    holder->setPosition(400, 300);
    // The blue square's corner lands at 400 + 5 * 2 = 410 and 300 + 5 * 2 = 310, and its side
    // doubles to 20, so it covers 410 to 430 by 310 to 330.
    holder->setScale(2.f);
    auto* blue = qx::LayerColor::create(Color4B(0, 0, 255, 255), 10, 10);
    blue->setPosition(5, 5);
    holder->addChild(blue);
    scene->addChild(holder);
    auto* hidden = qx::LayerColor::create(Color4B(0, 255, 0, 255), 50, 50);
    hidden->setPosition(700, 100);
    hidden->setVisible(false);
    scene->addChild(hidden);
    runFrames(2);

    RenderTexture* rt = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    ASSERT_NE(rt, nullptr);
    rt->begin();
    // The scene is visited between begin() and end() while no frame is being drawn, so its nodes
    // land in the texture.
    scene->visit();
    rt->end();
    EXPECT_EQ(rt->readPixel(110, 60), Color4B(255, 0, 0, 255));
    // The red layer covers 100 to 140 by 50 to 80; this is its last pixel, and 141 in the next
    // check is just beyond it.
    EXPECT_EQ(rt->readPixel(139, 79), Color4B(255, 0, 0, 255));
    // begin() without a clear colour leaves untouched places transparent, while a capture shows
    // its background there.
    EXPECT_EQ(rt->readPixel(141, 60).a, 0) << "beside the layer: nothing drawn";
    EXPECT_EQ(rt->readPixel(415, 315), Color4B(0, 0, 255, 255)) << "the holder's scale and place apply";
    EXPECT_EQ(rt->readPixel(429, 329), Color4B(0, 0, 255, 255));
    EXPECT_EQ(rt->readPixel(431, 315).a, 0);
    EXPECT_EQ(rt->readPixel(720, 120).a, 0) << "a hidden node is not drawn";

    qx::Image* shot = qx::ScreenCapture::captureRunningScene();
    ASSERT_NE(shot, nullptr);
    for (const qx::Vec2& point : {qx::Vec2(110, 60), qx::Vec2(415, 315)}) {
        // Captured after the visit, so this also shows that visiting the scene by hand did not
        // move or lose anything on the screen.
        EXPECT_EQ(pixelAt(shot, point.x, point.y), rt->readPixel(static_cast<int>(point.x), static_cast<int>(point.y)));
    }
    EXPECT_EQ(pixelAt(shot, 720, 120), qx::ScreenCapture::kBackground);
}

TEST_F(RenderTextureTest, FilledInsideACaptureWithoutDisturbingIt) {
    qx::Scene* scene = runScene();
    RenderTexture* rt = RenderTexture::create(20, 20);
    ASSERT_NE(rt, nullptr);
    // The render texture is in no scene, so the test holds it itself while the painter uses its
    // bare pointer.
    rt->retain();
    auto* square = qx::LayerColor::create(Color4B(255, 0, 0, 255), 5, 5);
    square->setPosition(2, 2);
    auto* painter = PaintingNode::create(rt, square);
    painter->setPosition(100, 100);
    scene->addChild(painter);

    qx::Renderer* r = qx::Renderer::getInstance();
    r->pushScissor(qx::Rect(0, 0, 1, 1));  // no target: ignored
    EXPECT_FALSE(r->hasScissor());
    qx::Image* shot = qx::ScreenCapture::captureRunningScene();
    ASSERT_NE(shot, nullptr);
    // In the texture the square covers 2 to 7, without the painter's offset of 100: a node drawn
    // there starts from the texture's own corner.
    EXPECT_EQ(rt->readPixel(3, 3), Color4B(255, 0, 0, 255)) << "at the square's points in the texture";
    EXPECT_EQ(rt->readPixel(10, 10).a, 0);
    // The fill comes after end() and covers 100 to 110, so white here shows that the capture's
    // target and the painter's transform were both restored.
    EXPECT_EQ(pixelAt(shot, 105, 105), Color4B(255, 255, 255, 255)) << "the painter's own fill, at its place";
    EXPECT_EQ(pixelAt(shot, 103, 103), Color4B(255, 255, 255, 255));
    EXPECT_EQ(pixelAt(shot, 3, 3), qx::ScreenCapture::kBackground) << "nothing leaked to the screen";
    // Every begin had its end, so no target is left active after the capture.
    EXPECT_FALSE(r->isActive());
    rt->release();
}

TEST_F(RenderTextureTest, SavesPngAndJpegIntoTheWritableFolder) {
    runScene();
    RenderTexture* rt = RenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    // In bytes this is (51, 102, 204), the values looked for after reading the files back.
    rt->beginWithClear(0.2f, 0.4f, 0.8f, 1);
    rt->end();

    struct Case {
        const char* name;
        RenderTexture::ImageFormat format;
        qx::Image::Format decoded;
    };
    const Case cases[] = {
        {"shot.png", RenderTexture::ImageFormat::PNG, qx::Image::Format::PNG},
        {"ChristmasScreenshot.jpg", RenderTexture::ImageFormat::JPEG, qx::Image::Format::JPEG},
        // The format asked for wins over the name.
        {"capture.dat", RenderTexture::ImageFormat::JPEG, qx::Image::Format::JPEG},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(rt->saveToFile(c.name, c.format)) << c.name;
        // The name is joined on directly, so writablePath() has to end with a separator.
        const std::string path = writablePath() + c.name;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        qx::Image* image = qx::Image::create();
        ASSERT_TRUE(image->initWithImageFile(path)) << path;
        EXPECT_EQ(image->getWidth(), 64) << c.name;
        EXPECT_EQ(image->getHeight(), 32) << c.name;
        // The format is taken from what the reader found in the file, which for the .dat case
        // cannot come from the name.
        EXPECT_EQ(image->getSourceFormat(), c.decoded) << c.name;
        const Color4B p = image->getPixel(10, 10);
        // JPEG is lossy, so the channels may be off by up to 4; the same margin serves the PNG.
        EXPECT_NEAR(p.r, 51, 4) << c.name;
        EXPECT_NEAR(p.g, 102, 4) << c.name;
        EXPECT_NEAR(p.b, 204, 4) << c.name;
    }
    // A second save replaces the first.
    rt->clear(1, 1, 1, 1);
    ASSERT_TRUE(rt->saveToFile("shot.png"));
    qx::Image* again = qx::Image::create();
    ASSERT_TRUE(again->initWithImageFile(writablePath() + "shot.png"));
    // White rather than the earlier blue shows that the file was written anew.
    EXPECT_EQ(again->getPixel(1, 1), Color4B(255, 255, 255, 255));

    // Only a bare file name is accepted: a way up, a subfolder, an absolute path and an empty name
    // must each fail.
    for (const char* bad : {"../escape.png", "sub/shot.png", "/tmp/qx-absolute.png", ""}) {
        EXPECT_FALSE(rt->saveToFile(bad)) << bad;
    }
    // The first parent_path() only takes off the closing separator and the second goes up a
    // folder, which is where "../escape.png" would have landed.
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(writablePath()).parent_path().parent_path() / "escape.png"));
    // A refused name must not leave its folder behind either.
    EXPECT_FALSE(std::filesystem::exists(writablePath() + "sub"));
}

TEST_F(RenderTextureTest, CaptureWithoutAScenePaintsTheBackgroundAtTheWindowSize) {
    // No scene is started in this test. The frame's shape differs from the design's, so the sizes
    // below tell which of the two a capture follows: the design, 1136 x 640.
    setFrame(1024, 768);  // letterboxed 1136x640 design
    qx::Image* shot = qx::ScreenCapture::captureRunningScene();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getWidth(), 1136);
    EXPECT_EQ(shot->getHeight(), 640);
    EXPECT_EQ(shot->getPixel(500, 300), qx::ScreenCapture::kBackground);
    EXPECT_TRUE(qx::ScreenCapture::saveRunningScene(writablePath() + "screen.jpg"));
    EXPECT_TRUE(std::filesystem::exists(writablePath() + "screen.jpg"));
}

}  // namespace
