/*
 * Checks the shader program cache and the programs themselves: lookup by key, reference counts,
 * rebuilding in place, uniforms written and read back, and refused input. Tests that need a
 * program of their own get it from a helper that keeps to the order init, attributes, link,
 * uniform update. The cache is a singleton that tests add to and reload, so it is destroyed after
 * each one. Several checks read the engine's log or clock, which the base fixture gives access to.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "renderer/GLProgram.h"
#include "renderer/Image.h"
#include "renderer/ShaderCache.h"
#include "renderer/Texture2D.h"
#include "support/EngineTest.h"

namespace {

using qx::GLProgram;
using qx::ShaderCache;

class ShaderTest : public qxtest::EngineTest {
protected:
    void TearDown() override {
        // Each test starts from the built-in programs only.
        ShaderCache::destroyInstance();
        EngineTest::TearDown();
    }

    // Built the way the game's effect sprites build theirs.
    static qx::RefPtr<GLProgram> effectProgram() {
        // The helper returns a value, so it checks with EXPECT: the ASSERT macros of gtest return
        // nothing and would not compile here.
        qx::RefPtr<GLProgram> program = GLProgram::create();
        EXPECT_TRUE(program->initWithVertexShaderByteArray(GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR,
                                                           "uniform vec2 circle_pos; void main() {}"));
        // Attribute indices are bound before the link because in GL a binding takes effect at the
        // next link.
        program->addAttribute(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
        program->addAttribute(GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::VERTEX_ATTRIB_COLOR);
        program->addAttribute(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
        EXPECT_TRUE(program->link());
        program->updateUniforms();
        return program;
    }
};

TEST_F(ShaderTest, CacheHoldsTheBuiltInProgramsByKey) {
    ShaderCache* cache = ShaderCache::getInstance();
    // A set, so two keys that led to the same program would leave fewer than six entries.
    std::set<GLProgram*> distinct;
    for (const char* key :
         {"ShaderPositionTextureColor", "ShaderPosition_uColor", "ShaderPositionColor", "ShaderPositionTexture",
          "ShaderPositionTextureA8Color", "ShaderPositionTextureColorAlphaTest"}) {
        GLProgram* program = cache->programForKey(key);
        // Stops the test here on a missing key, as the next line dereferences the program.
        ASSERT_NE(program, nullptr) << key;
        EXPECT_TRUE(program->isLinked()) << key;
        distinct.insert(program);
    }
    EXPECT_EQ(distinct.size(), 6u);
    GLProgram* textured = cache->programForKey(GLProgram::SHADER_POSITION_TEXTURE_COLOR);
    EXPECT_EQ(textured->getVertexShaderSource(), "position-texture-colour");
    EXPECT_EQ(textured->getAttribLocation("a_texCoord"), 2);
    // A program without texture coordinates answers -1, GL's value for an attribute that is not
    // there, while the textured one above has it at index 2.
    EXPECT_EQ(cache->programForKey(GLProgram::SHADER_POSITION_COLOR)->getAttribLocation("a_texCoord"), -1);

    EXPECT_EQ(cache->programForKey("NoSuchShader"), nullptr);
    EXPECT_TRUE(logged("NoSuchShader"));
}

TEST_F(ShaderTest, AddedProgramsAreRetainedAndReplaceable) {
    ShaderCache* cache = ShaderCache::getInstance();
    qx::RefPtr<GLProgram> first = effectProgram();
    qx::RefPtr<GLProgram> second = effectProgram();
    // Both programs come from the same helper and are held alike, so this one count serves as the
    // baseline for second as well.
    const unsigned int before = first->getReferenceCount();
    cache->addProgram(first.get(), "Shine");
    EXPECT_EQ(first->getReferenceCount(), before + 1);
    EXPECT_EQ(cache->programForKey("Shine"), first.get());

    // Replacing under the same key gives back the cache's reference to first, whose count returns
    // to the baseline, and takes one to second.
    cache->addProgram(second.get(), "Shine");
    EXPECT_EQ(cache->programForKey("Shine"), second.get());
    EXPECT_EQ(first->getReferenceCount(), before);
    cache->addProgram(second.get(), "Shine");  // the same one again keeps one reference
    EXPECT_EQ(second->getReferenceCount(), before + 1);

    // A null program is accepted without a crash, and the key then reads as unknown.
    cache->addProgram(nullptr, "Nothing");
    EXPECT_EQ(cache->programForKey("Nothing"), nullptr);
}

TEST_F(ShaderTest, ReloadRebuildsBuiltInsInPlace) {
    ShaderCache* cache = ShaderCache::getInstance();
    GLProgram* uColor = cache->programForKey(GLProgram::SHADER_POSITION_U_COLOR);
    // Set only so that the reload has something to lose.
    uColor->setUniformVec4("u_color", 1.f, 0.f, 0.f, 1.f);
    cache->reloadDefaultShaders();
    // Nodes holding the program keep a valid, linked one; what was set before the loss is gone.
    EXPECT_EQ(cache->programForKey(GLProgram::SHADER_POSITION_U_COLOR), uColor);
    EXPECT_TRUE(uColor->isLinked());
    EXPECT_FALSE(uColor->hasUniform("u_color"));
    // The attribute bindings are made again by the reload; a program that was merely relinked
    // without them could answer otherwise.
    EXPECT_EQ(uColor->getAttribLocation("a_position"), 0);
}

TEST_F(ShaderTest, UniformsSetByLocationOrNameReadBack) {
    qx::RefPtr<GLProgram> program = effectProgram();

    const int pos = program->getUniformLocationForName("circle_pos");
    // The helper's source declares circle_pos alone, yet other names get a usable location too,
    // different from that of circle_pos.
    const int radius = program->getUniformLocationForName("circle_radius");
    EXPECT_GE(pos, 0);
    EXPECT_NE(pos, radius);
    EXPECT_EQ(program->getUniformLocationForName("circle_pos"), pos) << "locations are stable";

    program->setUniformLocationWith2f(pos, 320.f, 240.f);
    program->setUniformLocationWith1f(radius, 55.5f);
    program->setUniformLocationWith1i(program->getUniformLocationForName("u_texture2"), 1);
    program->setUniformLocationWith4f(program->getUniformLocationForName("_CutOffColor"), 1.f, 0.3529f, 0.f, 1.f);
    program->setUniformLocationWith3f(program->getUniformLocationForName("u_light"), 1.f, 2.f, 3.f);
    EXPECT_EQ(program->getUniformVec2("circle_pos"), qx::Vec2(320.f, 240.f));
    EXPECT_FLOAT_EQ(program->getUniformFloat("circle_radius"), 55.5f);
    EXPECT_EQ(program->getUniformInt("u_texture2"), 1);
    // Exact comparison is fine: the same float literals go in and come out with no arithmetic
    // between.
    EXPECT_EQ(program->getUniformVec4("_CutOffColor"), (std::array<float, 4>{1.f, 0.3529f, 0.f, 1.f}));
    EXPECT_EQ(program->getUniformVec3("u_light"), (std::array<float, 3>{1.f, 2.f, 3.f}));

    // By name, replacing values and kinds.
    program->setUniformVec2("u_texture2_offset", -0.75f, 0.25f);
    // The second write to a name replaces the first, so x reads back as -0.5 and not -0.75.
    program->setUniformVec2("u_texture2_offset", -0.5f, 0.25f);
    program->setUniformVec4("u_tint_color", qx::Color4F(1.f, 1.f, 1.f, 1.f));
    // This uniform was written by location above (55.5); writing it by name reaches the same
    // value.
    program->setUniformFloat("circle_radius", 10.f);
    EXPECT_EQ(program->getUniformVec2("u_texture2_offset"), qx::Vec2(-0.5f, 0.25f));
    EXPECT_EQ(program->getUniform("u_tint_color")->type, GLProgram::UniformType::VEC4);
    EXPECT_FLOAT_EQ(program->getUniformFloat("circle_radius"), 10.f);

    float matrix[16];
    // Each element holds its own index, so a shifted or transposed copy shows: element 13 of the
    // transpose would be 7.
    for (int i = 0; i < 16; ++i) matrix[i] = static_cast<float>(i);
    program->setUniformLocationWithMatrix4fv(program->getUniformLocationForName("u_matrix"), matrix, 1);
    EXPECT_EQ(program->getUniformMat4("u_matrix")[13], 13.f);

    // Never set or of another size: neutral values.
    EXPECT_EQ(program->getUniform("unset"), nullptr);
    EXPECT_EQ(program->getUniformFloat("unset"), 0.f);
    // circle_radius holds a single float, 10, at this point. Asked for as a pair it gives the
    // default vector, not one with 10 in it.
    EXPECT_EQ(program->getUniformVec2("circle_radius"), qx::Vec2());
}

TEST_F(ShaderTest, BadLocationsAreIgnored) {
    qx::RefPtr<GLProgram> program = effectProgram();
    const size_t uniforms = program->getUniformNames().size();
    program->setUniformLocationWith1f(-1, 3.f);  // GL's "not in the program": silent
    // Has to come before the call with 9999, which puts this very text in the log.
    EXPECT_FALSE(logged("unknown uniform location"));
    program->setUniformLocationWith1f(9999, 3.f);
    EXPECT_TRUE(logged("unknown uniform location 9999"));
    // A rejected location must not create an entry either, so the number of names is the same as
    // before both calls.
    EXPECT_EQ(program->getUniformNames().size(), uniforms);
}

TEST_F(ShaderTest, BuiltInUniformsAndSamplers) {
    qx::RefPtr<GLProgram> program = effectProgram();
    // Samplers point at units 0 to 3 (the effects bind their extra textures to units 1 to 3).
    EXPECT_EQ(program->getUniformInt("CC_Texture0"), 0);
    // The test sets no sampler itself; these values are there once the helper has linked and
    // updated the program.
    EXPECT_EQ(program->getUniformInt("CC_Texture3"), 3);
    EXPECT_GE(program->getUniformLocationForName("CC_MVPMatrix"), 0);

    // The clock moves before the built-ins are set, because CC_Time is read from it at that call;
    // its component 1 is the time in seconds.
    advanceSeconds(2.0);
    program->use();
    EXPECT_EQ(GLProgram::getCurrentProgram(), program.get());
    program->setUniformsForBuiltins();
    EXPECT_NEAR(program->getUniformVec4("CC_Time")[1], 2.f, 1e-3f);
    EXPECT_EQ(program->getUniformMat4("CC_MVPMatrix")[0], 1.f);
}

TEST_F(ShaderTest, TextureUniformsKeepTheirTexture) {
    qx::RefPtr<GLProgram> program = effectProgram();
    qx::Image* image = qx::Image::create();
    ASSERT_TRUE(image->initWithSize(4, 4));
    qx::RefPtr<qx::Texture2D> texture = qx::Texture2D::createWithImage(image);
    ASSERT_TRUE(texture);
    // Counted after the RefPtr took its reference, so the differences below come from the uniform
    // alone.
    const unsigned int before = texture->getReferenceCount();
    program->setUniformTexture("CC_Texture2", texture.get(), 2);
    EXPECT_EQ(program->getUniformTexture("CC_Texture2"), texture.get());
    EXPECT_EQ(program->getUniformInt("CC_Texture2"), 2);
    EXPECT_EQ(texture->getReferenceCount(), before + 1);
    // The same number, 2, but written as a plain integer: it replaces the texture uniform, and the
    // reference to the texture goes with it.
    program->setUniformInt("CC_Texture2", 2);
    EXPECT_EQ(program->getUniformTexture("CC_Texture2"), nullptr);
    EXPECT_EQ(texture->getReferenceCount(), before);
}

TEST_F(ShaderTest, SourcesFromFilesAndBadInput) {
    writeFile("Shaders/Fill.fsh", "uniform float u_fill; void main() {}");
    qx::RefPtr<GLProgram> program = GLProgram::create();
    EXPECT_FALSE(program->link()) << "nothing to link before init";
    // None of the failed attempts may use up the program: the same object is initialised
    // successfully further down.
    EXPECT_FALSE(program->initWithVertexShaderByteArray(nullptr, "x"));
    // The fragment file exists, so it is the missing vertex file alone that makes this fail.
    EXPECT_FALSE(program->initWithVertexShaderFilename("Shaders/none.vsh", writablePath() + "Shaders/Fill.fsh"));
    writeFile("Shaders/Fill.vsh", GLProgram::VERTEX_SHADER_POSITION_TEXTURE_A8_COLOR);
    ASSERT_TRUE(program->initWithVertexShaderFilename(writablePath() + "Shaders/Fill.vsh",
                                                      writablePath() + "Shaders/Fill.fsh"));
    EXPECT_EQ(program->getFragmentShaderSource(), "uniform float u_fill; void main() {}");
    EXPECT_FALSE(program->initWithVertexShaderByteArray("a", "b")) << "a second init is refused";
    // The refused init left the first sources in place, so the program still links.
    EXPECT_TRUE(program->link());
}

}  // namespace
