// The game's shader programs as the software renderer draws them: each named program's effect on a small
// sprite over black, read back by pixel, and a program without an effect drawn plain and named once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "renderer/GLProgram.h"
#include "renderer/Image.h"
#include "renderer/ProgramEffects.h"
#include "renderer/ScreenCapture.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "support/EngineTest.h"

namespace {

using qx::Color4B;
using qx::GLProgram;
using qx::ProgramEffects;

// A texture from straight RGBA pixels, rows top to bottom.
qx::RefPtr<qx::Texture2D> texture(int width, int height, const std::vector<Color4B>& pixels, bool repeat = false) {
    // The colours go in unpremultiplied, four bytes a pixel, so pixels must hold width * height
    // entries in row order.
    std::vector<uint8_t> rgba;
    for (const Color4B& c : pixels) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    qx::RefPtr<qx::Image> image = qx::Image::create();
    EXPECT_TRUE(image->initWithRawData(rgba.data(), width, height));
    qx::RefPtr<qx::Texture2D> result = qx::Texture2D::createWithImage(image.get());
    // Repeat decides what a lookup outside 0..1 finds. Only the burn test's noise asks for it,
    // because it scrolls beyond its edge.
    result->setRepeat(repeat);
    return result;
}

qx::RefPtr<qx::Texture2D> solid(int width, int height, const Color4B& c) {
    return texture(width, height, std::vector<Color4B>(static_cast<size_t>(width) * height, c));
}

// Every program here gets the same vertex shader and the same empty fragment source, so the name
// alone tells one effect from another. Uniforms are set by the tests afterwards, on the linked
// program.
qx::RefPtr<GLProgram> program(const std::string& name) {
    qx::RefPtr<GLProgram> p = GLProgram::create();
    EXPECT_TRUE(p->initWithVertexShaderByteArray(GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR, "void main() {}"));
    p->setName(name);
    p->link();
    p->updateUniforms();
    return p;
}

::testing::AssertionResult near(const Color4B& actual, const Color4B& expected, int tolerance = 2) {
    // The distance is the largest difference in red, green or blue; alpha is not compared. The
    // default tolerance of 2 takes up 8-bit rounding: 198 passes for 200 and 197 does not.
    const int d =
        std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g), std::abs(actual.b - expected.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    // The casts to int make the channels print as numbers rather than as characters.
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
                                         << int(expected.b) << ")";
}

const Color4B kGrey(100, 100, 100, 255);
const Color4B kBlack(0, 0, 0, 255);
const Color4B kWhite(255, 255, 255, 255);
const Color4B kClear(0, 0, 0, 0);

// Each test sets a program's uniforms, calls draw() and then reads pixels with at(). Uniform
// values stay on the program between draws, so a second draw needs only the changed ones.
class ProgramEffectsTest : public qxtest::EngineTest {
protected:
    // The sprite at the window's lower-left corner over black, drawn with the program; the capture is kept.
    void draw(qx::Texture2D* picture, GLProgram* shader) {
        qx::Scene* scene = runScene();
        // A test may draw more than once; without this the new sprite would be blended over the
        // earlier one.
        scene->removeAllChildren();
        // Over opaque black, lost opacity shows up as a darker colour, so checking red, green and
        // blue is enough to see it.
        scene->addChild(qx::LayerColor::create(kBlack));
        qx::Sprite* sprite = qx::Sprite::createWithTexture(picture);
        // With the anchor at the lower left, the sprite's pixel (x, y) lies at the window's point
        // (x, y), and the tests can probe it by its own coordinates.
        sprite->setAnchorPoint(qx::Vec2(0.f, 0.f));
        sprite->setPosition(0.f, 0.f);
        if (shader) sprite->setShaderProgram(shader);
        scene->addChild(sprite);
        advance();
        _capture = qx::ScreenCapture::captureRunningScene();
        // A fatal check ends only this helper, not the test that called it.
        ASSERT_NE(_capture.get(), nullptr);
    }
    // The pixel covering the point (x, y), y up.
    Color4B at(int x, int y) const { return _capture->getPixel(x, _capture->getHeight() - 1 - y); }

    // Replaced by each draw and null before the first, so at() shows the latest draw only and must
    // not be called earlier.
    qx::RefPtr<qx::Image> _capture;
};

TEST_F(ProgramEffectsTest, HighlightMultipliesByTheTint) {
    qx::RefPtr<GLProgram> shader = program(ProgramEffects::kHighlight);
    shader->setUniformVec4("u_tint_color", 1.2f, 1.2f, 0.5f, 1.f);
    // The temporary texture lives until draw() returns, and by then the frame has been captured.
    // The product per channel is 100 * 1.2 = 120 for red and green and 100 * 0.5 = 50 for blue.
    draw(solid(8, 8, kGrey).get(), shader.get());
    EXPECT_TRUE(near(at(4, 4), Color4B(120, 120, 50, 255)));
    // The tint's colour is neutral now, so only its alpha acts: grey 100 at half opacity over
    // black reads 50.
    shader->setUniformVec4("u_tint_color", 1.f, 1.f, 1.f, 0.5f);
    draw(solid(8, 8, kGrey).get(), shader.get());
    EXPECT_TRUE(near(at(4, 4), Color4B(50, 50, 50, 255))) << "alpha halves the opacity";
}

TEST_F(ProgramEffectsTest, ShineAddsTheBandWhereItLiesAndNothingOnceItHasPassed) {
    // Stretched over the 8-pixel sprite, the lit texel covers x 0 to 3 and the clear one x 4 to 7.
    // The probes at 1 and 6 keep away from the seam.
    qx::RefPtr<qx::Texture2D> band = texture(2, 1, {Color4B(100, 100, 100, 255), kClear});
    qx::RefPtr<GLProgram> shader = program(ProgramEffects::kShine);
    shader->setUniformTexture("u_texture2", band.get(), 1);
    shader->setUniformVec2("u_texture2_scale", 1.f, 1.f);
    shader->setUniformVec2("u_texture2_offset", 0.f, 0.f);
    shader->setUniformVec4("u_tint_color", 1.f, 1.f, 1.f, 1.f);
    draw(solid(8, 8, kGrey).get(), shader.get());
    // The band is added to the picture: 100 + 100 = 200. Under the clear texel nothing is added
    // and the grey stays 100.
    EXPECT_TRUE(near(at(1, 4), Color4B(200, 200, 200, 255))) << "band over the left half";
    EXPECT_TRUE(near(at(6, 4), kGrey));

    // A shift of 2 moves every lookup outside 0..1. The band was made without repeat, so it must
    // not come round again.
    shader->setUniformVec2("u_texture2_offset", 2.f, 0.25f);
    draw(solid(8, 8, kGrey).get(), shader.get());
    EXPECT_TRUE(near(at(1, 4), kGrey)) << "a band past the picture shows nothing";
}

TEST_F(ProgramEffectsTest, MaskedSpriteShowsOnlyUnderTheBand) {
    // The same two-texel band as in the shine test, but here it decides what is visible: white
    // keeps the grey and clear hides it, leaving the black layer.
    qx::RefPtr<qx::Texture2D> band = texture(2, 1, {kWhite, kClear});
    qx::RefPtr<GLProgram> shader = program(ProgramEffects::kMaskedSprite);
    shader->setUniformTexture("u_texture2", band.get(), 1);
    shader->setUniformVec2("u_texture2_scale", 1.f, 1.f);
    shader->setUniformVec2("u_texture2_offset", 0.f, 0.f);
    draw(solid(8, 8, kGrey).get(), shader.get());
    EXPECT_TRUE(near(at(1, 4), kGrey));
    EXPECT_TRUE(near(at(6, 4), kBlack));
}

TEST_F(ProgramEffectsTest, FillPaintsTheSecondPictureInsideTheSpritesShape) {
    qx::RefPtr<qx::Texture2D> fill = texture(1, 2, {Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255)});
    // The picture's right half is transparent: the fill keeps to its shape.
    std::vector<Color4B> shape;
    // Listed from the top row down, as texture() expects; columns 0 to 3 are opaque and 4 to 7
    // clear.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) shape.push_back(x < 4 ? kGrey : kClear);
    qx::RefPtr<GLProgram> shader = program(ProgramEffects::kFillSprite);
    shader->setUniformTexture("u_texture2", fill.get(), 3);
    draw(texture(8, 8, shape).get(), shader.get());
    // at() counts y upwards, so y = 6 is near the top and meets the fill's first row. The result
    // is full red, not red dimmed by the sprite's grey of 100.
    EXPECT_TRUE(near(at(1, 6), Color4B(255, 0, 0, 255))) << "top";
    EXPECT_TRUE(near(at(1, 1), Color4B(0, 0, 255, 255))) << "bottom";
    // The fill is red at this height as well, but the sprite is clear here, so the black layer
    // shows.
    EXPECT_TRUE(near(at(6, 6), kBlack));
}

TEST_F(ProgramEffectsTest, BurnEatsBelowTheMaskAndGlowsAlongTheCut) {
    // Noise across the sprite in thirds: 0, just above the mask's 0.4, well above it.
    qx::RefPtr<qx::Texture2D> noise = texture(3, 1, {Color4B(0, 0, 0, 255), Color4B(115, 115, 115, 255), kWhite}, true);
    // 102 / 255 is 0.4, the threshold the noise is held against. The middle noise texel is 115 /
    // 255, about 0.45, which passes it only narrowly.
    qx::RefPtr<qx::Texture2D> mask = solid(1, 1, Color4B(102, 102, 102, 255));
    qx::RefPtr<GLProgram> shader = program(ProgramEffects::kBurn);
    shader->setUniformTexture(GLProgram::UNIFORM_NAME_SAMPLER1, mask.get(), 1);
    shader->setUniformTexture(GLProgram::UNIFORM_NAME_SAMPLER2, noise.get(), 2);
    // In bytes the rim colour is (255, 90, 0); half of it gives the (128, 45, 0) expected at the
    // cut.
    shader->setUniformVec4("_CutOffColor", 1.f, 0.3529f, 0.f, 1.f);
    // The first two components shift the noise and start at none; the last two stay 1 in both
    // draws.
    shader->setUniformVec4("CC_Texture2_ST", 0.f, 0.f, 1.f, 1.f);
    draw(solid(12, 4, kGrey).get(), shader.get());
    // Each noise texel covers 4 of the 12 columns, so x = 1, 6 and 10 probe the dark, the middle
    // and the white third.
    EXPECT_TRUE(near(at(1, 2), kBlack)) << "burnt away";
    EXPECT_TRUE(near(at(6, 2), Color4B(128, 45, 0, 255))) << "the rim, half lit without a flow picture";
    EXPECT_TRUE(near(at(10, 2), kGrey)) << "untouched";

    // The noise scrolls with the first two components: a third over, the burnt part moves left.
    shader->setUniformVec4("CC_Texture2_ST", 1.f / 3.f, 0.f, 1.f, 1.f);
    draw(solid(12, 4, kGrey).get(), shader.get());
    // The centre of column 10 is at 10.5 / 12 = 0.875. Adding a third gives 1.208, which wraps to
    // 0.208 in the dark texel, so this column burns. The wrap works because the noise was made
    // with repeat.
    EXPECT_TRUE(near(at(10, 2), kBlack));
}

TEST_F(ProgramEffectsTest, AProgramWithoutAnEffectDrawsPlainAndIsNamedOnce) {
    qx::RefPtr<GLProgram> shader = program("Shaders/SomethingElse.fsh");
    draw(solid(8, 8, kGrey).get(), shader.get());
    // The second draw with the same program is what gives the log count below its meaning: a
    // message on every draw would make it 2.
    draw(solid(8, 8, kGrey).get(), shader.get());
    EXPECT_TRUE(near(at(4, 4), kGrey));
    EXPECT_EQ(logCount("SomethingElse"), 1u);
}

}  // namespace
