// The sprite effects that install a fragment shader of the package on a sprite (fill, moving mask, tint
// highlight, burn): what each installs, which textures sit on which units, how the per-frame values move on
// the deterministic clock and when an effect stops for good. Frames of 1/8 s add up exactly in floats. Also
// the package's own shader files, and the SHA-1 digest against the standard's test vectors.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "renderer/GLProgram.h"
#include "renderer/Image.h"
#include "renderer/ShaderCache.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/Sha1.h"
#include "tools/ShaderHighlight.h"
#include "tools/Tools.h"
#include "tools/VelloraShaderFillSprite.h"
#include "tools/VelloraShaderMaskedSprite.h"
#include "tools/VelloraShaderShine.h"
#include "tools/VelloraShaderSpriteBurn.h"

namespace {

using qx::GLProgram;
using qx::Vec2;

// Eight steps make one second, so the counts below read as time: steps(4) is 0.5 s and steps(16)
// is 2 s.
constexpr float kStep = 0.125f;

class ShaderSpriteTest : public qxtest::GameTest {
protected:
    // The pictures differ in width (40, 8 and 64 pixels) so a test can tell from getPixelsWide()
    // which file ended up in a sampler.
    void SetUp() override {
        GameTest::SetUp();
        qx::FileUtils::getInstance()->addSearchPath(writablePath() + "pkg/", true);
        writePicture("pkg/Buttons/tile-hd.png", 40, 20);
        writePicture("pkg/Promo/fill-hd.png", 8, 8);
        writePicture("pkg/Shaders/shine_linaer_64-hd.png", 64, 64);
        // Each stub shader carries its own name in its first line. expectBuiltFrom looks for that
        // name in the fragment source to prove which file a program was built from.
        for (const char* name :
             {"FillSpriteShader", "MaskedSpriteShader", "SpriteHighlightShader", "SpriteBurnShader"}) {
            writeFile(std::string("pkg/Shaders/") + name + ".fsh", std::string("// ") + name + "\nvoid main() {}\n");
        }
    }

    void writePicture(const std::string& relativePath, int width, int height) {
        const std::filesystem::path path = std::filesystem::path(writablePath()) / relativePath;
        std::filesystem::create_directories(path.parent_path());
        qx::RefPtr<qx::Image> image = qx::Image::create();
        ASSERT_TRUE(image->initWithSize(width, height));
        ASSERT_TRUE(image->saveToFile(path.string()));
    }

    void steps(int count) {
        for (int i = 0; i < count; ++i) advance(kStep);
    }

    // Common checks for a program an effect installed: the built-in vertex shader, the fragment
    // file, and position and texture coordinates bound to attributes 0 and 2. The last line
    // demands a program other than the cached one, because uniforms set on a shared program would
    // reach the other sprites drawn with it.
    static void expectBuiltFrom(GLProgram* program, const char* vertex, const std::string& fragmentName) {
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program->getVertexShaderSource(), vertex);
        EXPECT_NE(program->getFragmentShaderSource().find(fragmentName), std::string::npos);
        EXPECT_EQ(program->getAttribLocation("a_position"), 0);
        EXPECT_EQ(program->getAttribLocation("a_texCoord"), 2);
        EXPECT_TRUE(program->isLinked());
        EXPECT_NE(program, qx::ShaderCache::getInstance()->programForKey(GLProgram::SHADER_POSITION_TEXTURE_COLOR));
    }
};

TEST_F(ShaderSpriteTest, FillPutsTheSecondPictureOnTheChosenUnit) {
    EXPECT_EQ(VelloraShaderFillSprite::createWithSprite(nullptr, "Promo/fill-hd.png", 3), nullptr);

    qx::Sprite* sprite = qx::Sprite::create("Buttons/tile-hd.png");
    ASSERT_NE(sprite, nullptr);
    VelloraShaderFillSprite* fill = VelloraShaderFillSprite::createWithSprite(sprite, "Promo/fill-hd.png", 3);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->getParent(), sprite);
    GLProgram* program = sprite->getShaderProgram();
    EXPECT_EQ(fill->getFillProgram(), program);
    expectBuiltFrom(program, GLProgram::VERTEX_SHADER_POSITION_TEXTURE_A8_COLOR, "FillSpriteShader");
    // The third argument of createWithSprite is the texture unit, and the sampler uniform has to
    // carry that same number. The width of 8 tells the fill picture from the 40 pixel sprite.
    EXPECT_EQ(program->getUniformInt("u_texture2"), 3);
    qx::Texture2D* texture = program->getUniformTexture("u_texture2");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 8);
    EXPECT_FALSE(texture->isRepeat());
    EXPECT_EQ(sprite->getBlendFunc(), qx::kBlendFuncAlphaPremultiplied) << "the fill keeps the sprite's blending";
}

TEST_F(ShaderSpriteTest, WithoutItsShaderFileASpriteStaysPlain) {
    // A package without the files: the repository's own package brings them.
    qx::FileUtils::getInstance()->setPackageRoot(writablePath() + "pkg/");
    std::filesystem::remove(writablePath() + "pkg/Shaders/FillSpriteShader.fsh");
    std::filesystem::remove(writablePath() + "pkg/Shaders/SpriteHighlightShader.fsh");
    qx::Sprite* sprite = qx::Sprite::create("Buttons/tile-hd.png");
    ASSERT_NE(sprite, nullptr);
    // Kept from before any effect is made, so the later comparison can show that a failed effect
    // leaves the sprite's program in place.
    GLProgram* builtIn = sprite->getShaderProgram();
    VelloraShaderFillSprite* fill = VelloraShaderFillSprite::createWithSprite(sprite, "Promo/fill-hd.png", 1);
    // A missing shader file still yields a fill object, with a null program inside; a null object
    // comes back for a null sprite. The returned pointer alone does not tell whether the effect
    // took hold.
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->getFillProgram(), nullptr);
    EXPECT_NE(ShaderHighlight::createWithSprite(sprite, 1.f, 0.f, 0.f, 1.f), nullptr);
    EXPECT_EQ(sprite->getShaderProgram(), builtIn);
    ASSERT_NE(builtIn, nullptr);
    EXPECT_FALSE(builtIn->hasUniform("u_texture2"));
    EXPECT_FALSE(builtIn->hasUniform("u_tint_color"));
    EXPECT_TRUE(logged("cannot build the shader from Shaders/FillSpriteShader.fsh"));

    // The lobby tints every machine button it shows: the missing file is named once, and found once it comes.
    const std::string missing = "ShaderHighlight::createWithSprite - cannot build the shader from " +
                                std::string(ShaderHighlight::kFragmentShaderFile);
    qx::Sprite* other = qx::Sprite::create("Buttons/tile-hd.png");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(ShaderHighlight::createWithSprite(other, 1.f, 0.f, 0.f, 1.f), nullptr);
    // The first sprite already failed with this file, so this is the second failure, yet the log
    // count stays at 1.
    EXPECT_EQ(logCount(missing), 1u);
    writeFile("pkg/Shaders/SpriteHighlightShader.fsh", "// SpriteHighlightShader\nvoid main() {}\n");
    EXPECT_NE(ShaderHighlight::createWithSprite(other, 1.f, 0.f, 0.f, 1.f), nullptr);
    EXPECT_NE(other->getShaderProgram(), builtIn);
}

TEST_F(ShaderSpriteTest, HighlightTintsOnceWithoutJoiningTheSprite) {
    EXPECT_EQ(ShaderHighlight::createWithSprite(nullptr, 1.f, 1.f, 1.f, 1.f), nullptr);
    qx::Sprite* sprite = qx::Sprite::create("Buttons/tile-hd.png");
    ASSERT_NE(sprite, nullptr);
    // Four different components, so a swapped pair would show in the uniform check below.
    ShaderHighlight* highlight = ShaderHighlight::createWithSprite(sprite, 0.2f, 0.4f, 0.6f, 0.8f);
    ASSERT_NE(highlight, nullptr);
    // The tint sits in the sprite's program and is set once, so no child node is needed to update
    // it.
    EXPECT_EQ(highlight->getParent(), nullptr);
    EXPECT_EQ(sprite->getChildrenCount(), 0u);
    GLProgram* program = sprite->getShaderProgram();
    expectBuiltFrom(program, GLProgram::VERTEX_SHADER_POSITION_TEXTURE_A8_COLOR, "SpriteHighlightShader");
    const std::array<float, 4> tint = {0.2f, 0.4f, 0.6f, 0.8f};
    EXPECT_EQ(program->getUniformVec4("u_tint_color"), tint);
}

TEST_F(ShaderSpriteTest, MaskSweepsAdditivelyAndStopsForGoodOffItsSprite) {
    qx::Scene* scene = runScene();
    qx::Sprite* sprite = qx::Sprite::create("Buttons/tile-hd.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(VelloraShaderMaskedSprite::createWithSprite(nullptr), nullptr);
    // Held by a RefPtr because the test takes the mask off its parent twice and goes on using it;
    // the parent's reference alone would not last.
    qx::RefPtr<VelloraShaderMaskedSprite> mask = VelloraShaderMaskedSprite::createWithSprite(sprite);
    ASSERT_NE(mask.get(), nullptr);
    EXPECT_EQ(mask->getParent(), sprite);
    EXPECT_EQ(sprite->getBlendFunc(), qx::kBlendFuncAdditive);
    GLProgram* program = sprite->getShaderProgram();
    expectBuiltFrom(program, GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR, "MaskedSpriteShader");
    EXPECT_EQ(program->getUniformInt("u_texture2"), 1);
    ASSERT_NE(program->getUniformTexture("u_texture2"), nullptr);
    EXPECT_EQ(program->getUniformTexture("u_texture2")->getPixelsWide(), 64);
    scene->addChild(sprite);

    // The phase starts at -1 and gains 1 a second at scale 1, so 4 steps of 0.125 s bring it to
    // -0.5. Another 12 steps add 1.5 and reach 1, the end of the sweep, where it goes back to -1.
    steps(4);
    EXPECT_EQ(mask->getPhase(), -0.5f);
    EXPECT_EQ(program->getUniformVec2("u_texture2_offset"), Vec2(0.5f, 0.25f));
    EXPECT_EQ(program->getUniformVec2("u_texture2_scale"), Vec2(0.5f, 0.5f));
    steps(12);
    EXPECT_EQ(mask->getPhase(), -1.f) << "two seconds a sweep at scale 1, then over again";
    mask->setTimeScaleFactor(2.f);
    steps(2);
    EXPECT_EQ(mask->getPhase(), -0.5f);

    // Moved onto a node that is not a sprite: it stops at its next frame and never comes back.
    mask->removeFromParentAndCleanup(false);
    qx::Node* holder = qx::Node::create();
    scene->addChild(holder);
    holder->addChild(mask.get());
    // The mask was taken off its sprite without cleanup, so the standstill that follows has to
    // come from the effect itself.
    steps(2);
    EXPECT_EQ(mask->getPhase(), -0.5f);
    mask->removeFromParentAndCleanup(false);
    sprite->addChild(mask.get());
    // Four frames at factor 2 would add 1 and give 0.5 if the mask had started again. The
    // unchanged -0.5 shows that returning to its old sprite does not revive it.
    steps(4);
    EXPECT_EQ(mask->getPhase(), -0.5f);
}

TEST_F(ShaderSpriteTest, BurnUsesTheMachinePicturesAndClimbsOutOfNegativeOnce) {
    // The theme is set before create because the burn takes its three pictures from the current
    // machine's folder. Their widths of 4, 5 and 6 pixels identify them in the sampler table
    // below.
    g_sCurrentTheme = "retro";
    writePicture("pkg/Stage/Retro/flow_mirrored_retro-hd.png", 4, 4);
    writePicture("pkg/Stage/Retro/phoenix_red_bird_BIG_mask1_retro-hd.png", 5, 5);
    writePicture("pkg/Stage/Retro/phoenix_bonus_grey_cutout2_retro-hd.png", 6, 6);
    EXPECT_EQ(VelloraShaderSpriteBurn::create("Buttons/none-hd.png"), nullptr);

    qx::Scene* scene = runScene();
    qx::RefPtr<VelloraShaderSpriteBurn> burn = VelloraShaderSpriteBurn::create("Buttons/tile-hd.png");
    ASSERT_NE(burn.get(), nullptr);
    // At factor 0.2 a frame of 0.125 s adds 0.025, so the climb from -1 to 0 takes 40 frames.
    EXPECT_EQ(burn->getTimeScaleFactor(), 0.2f);
    EXPECT_EQ(burn->getBlendFunc(), qx::kBlendFuncAlphaNonPremultiplied);
    GLProgram* program = burn->getShaderProgram();
    EXPECT_EQ(burn->getBurnProgram(), program);
    expectBuiltFrom(program, GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR, "SpriteBurnShader");
    struct Unit {
        const char* sampler;
        int unit;
        int width;
        bool repeat;
    };
    // CC_Texture2 is the one sampler here that repeats, and also the one whose companion uniform
    // CC_Texture2_ST follows the phase in the checks below.
    for (const Unit u :
         {Unit{"CC_Texture1", 1, 5, false}, Unit{"CC_Texture2", 2, 6, true}, Unit{"CC_Texture3", 3, 4, false}}) {
        qx::Texture2D* texture = program->getUniformTexture(u.sampler);
        ASSERT_NE(texture, nullptr) << u.sampler;
        EXPECT_EQ(program->getUniformInt(u.sampler), u.unit);
        EXPECT_EQ(texture->getPixelsWide(), u.width);
        EXPECT_EQ(texture->isRepeat(), u.repeat);
    }

    steps(4);
    EXPECT_EQ(burn->getPhase(), -1.f) << "off the scene it waits";
    scene->addChild(burn.get());
    // 39 frames give -1 + 0.975 = -0.025, still negative. 0.025 has no exact float form, so the
    // 40th frame may land on either side of 0; the test steps over it with two more and checks
    // from there.
    steps(39);
    EXPECT_LT(burn->getPhase(), 0.f);
    const std::array<float, 4> cutOff = {1.0f, 0.3529f, 0.0f, 1.0f};
    EXPECT_EQ(program->getUniformVec4("_CutOffColor"), cutOff);
    EXPECT_FLOAT_EQ(program->getUniformVec4("CC_Texture2_ST")[0], burn->getPhase());
    EXPECT_EQ(program->getUniformVec4("CC_Texture2_ST")[2], 2.f);
    steps(2);
    // 200 frames add 5, so the phase passes its upper end several times. It comes back into the
    // range from 0 to 1 each time, not to the starting -1.
    for (int i = 0; i < 200; ++i) {
        steps(1);
        ASSERT_GE(burn->getPhase(), 0.f) << "frame " << i;
        ASSERT_LT(burn->getPhase(), 1.f);
    }
}

// The package's own shader files: the software renderer never reads them, so nothing else notices a uniform
// spelt differently from the name the game sets (on a device that uniform would silently stay zero).
TEST(ShaderPackageTest, EachShaderFileDeclaresTheUniformsTheGameSetsOnIt) {
    const struct {
        const char* file;
        std::vector<const char*> uniforms;
    } shaders[] = {
        {ShaderHighlight::kFragmentShaderFile, {"CC_Texture0", "u_tint_color"}},
        {VelloraShaderShine::kFragmentShaderFile,
         {"CC_Texture0", "u_texture2", "u_texture2_offset", "u_texture2_scale", "u_tint_color"}},
        {VelloraShaderMaskedSprite::kFragmentShaderFile,
         {"CC_Texture0", "u_texture2", "u_texture2_offset", "u_texture2_scale"}},
        {VelloraShaderFillSprite::kFragmentShaderFile, {"CC_Texture0", "u_texture2"}},
        {VelloraShaderSpriteBurn::kFragmentShaderFile,
         {"CC_Texture0", "CC_Texture1", "CC_Texture2", "CC_Texture3", "CC_Texture2_ST", "_CutOffColor"}},
    };
    const std::string package = qxtest::packageDir();
    for (const auto& shader : shaders) {
        SCOPED_TRACE(shader.file);
        std::ifstream in(package + "/" + shader.file);
        ASSERT_TRUE(in.good());
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration.
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(source.find("void main()"), std::string::npos);
        for (const char* uniform : shader.uniforms) {
            // Matches the keyword, one type word, the exact name and a semicolon. "uniform vec4
            // u_tint_color;" passes, and the closing semicolon keeps u_texture2_offset from
            // standing in for u_texture2. A precision word before the type, or several names in
            // one declaration, would not match.
            const std::regex declared(std::string("uniform\\s+\\w+\\s+") + uniform + "\\s*;");
            EXPECT_TRUE(std::regex_search(source, declared)) << uniform;
        }
    }
}

TEST_F(ShaderSpriteTest, Sha1MatchesTheStandardVectors) {
    struct Case {
        std::string input;
        const char* digest;
    };
    // The million bytes are exactly 15,625 blocks of 64, so the end marker and the length need a
    // block of their own.
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        // 56 bytes: the end marker and the length spill into one more block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Case& c : cases) {
        unsigned char hash[20];
        // 20 bytes make 40 hex digits, plus the closing zero. The buffer is filled with x so that
        // the zero has to come from toHexString.
        char text[41];
        std::memset(text, 'x', sizeof text);
        sha1::calc(c.input.data(), static_cast<int>(c.input.size()), hash);
        sha1::toHexString(hash, text);
        EXPECT_STREQ(text, c.digest) << c.input.size();
    }
    unsigned char hash[20];
    char text[41];
    // A negative length is treated as no data: it is logged, and the digest equals that of the
    // empty string in the first row. The hash is still written in full.
    sha1::calc("abc", -1, hash);
    sha1::toHexString(hash, text);
    EXPECT_STREQ(text, "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_TRUE(logged("sha1::calc - no data for -1 bytes"));
}

}  // namespace
