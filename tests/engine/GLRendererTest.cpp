// The GL ES 2 renderer on the driver EGL finds (Mesa's llvmpipe here, in a surfaceless context): every shader
// of the package and every built-in program compiles, a broken one is reported with its name and the
// driver's log, a small scene of each kind of primitive draws as the software renderer draws it, and a lost
// context is rebuilt (programs linked again, textures uploaded again) to the same picture. Each test skips
// where no EGL context can be had.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "labels/LabelTTF.h"
#include "nodes/ClippingNode.h"
#include "nodes/DrawNode.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "renderer/GLBackend.h"
#include "renderer/GLProgram.h"
#include "renderer/HeadlessGLContext.h"
#include "renderer/Image.h"
#include "renderer/RenderTexture.h"
#include "renderer/Renderer.h"
#include "renderer/ScreenCapture.h"
#include "renderer/ShaderCache.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "support/EngineTest.h"

namespace {

using qx::Color4B;

class GLRendererTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
#if defined(__SANITIZE_THREAD__)
        // Mesa's drawing threads live as long as the process, and ThreadSanitizer lets no process that has them
        // fork: the store's kill tests, which share this binary's process in the sanitizer tree, would die.
        // These tests run in the release and AddressSanitizer trees.
        GTEST_SKIP() << "GL is not tested under ThreadSanitizer (Mesa's threads and the forking tests)";
#endif
        std::string whyNot;
        _context.reset(qx::HeadlessGLContext::create(&whyNot));
        if (!_context) GTEST_SKIP() << "no EGL context: " << whyNot;
        _backend = qx::GLBackend::create();
        ASSERT_NE(_backend, nullptr);
    }
    void TearDown() override {
        useGL(false);
        delete _backend;
        qx::GLProgram::setCompileWithGL(false);
        // The built-in programs hold GL objects of this context.
        qx::ShaderCache::destroyInstance();
        _context.reset();
        EngineTest::TearDown();
    }
    void useGL(bool on) {
        qx::Renderer::getInstance()->useGL(on ? _backend : nullptr);
    }

    // A scene of every kind of primitive: a tinted picture, a picture turned in an atlas, a colour layer
    // behind, shapes, a label, a clipped picture and a render texture's picture.
    qx::Node* buildScene() {
        std::vector<uint8_t> rgba(64 * 32 * 4);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = &rgba[(y * 64 + x) * 4];
                p[0] = static_cast<uint8_t>(x * 4);
                p[1] = static_cast<uint8_t>(y * 8);
                p[2] = x < 32 ? 200 : 40;
                p[3] = y < 4 ? 0 : (x < 48 ? 255 : 128);
            }
        }
        auto* image = new qx::Image();
        image->initWithRawData(rgba.data(), 64, 32);
        qx::Texture2D* texture = qx::Texture2D::createWithImage(image);
        image->release();
        qx::Node* root = qx::Node::create();
        root->addChild(qx::LayerColor::create(Color4B(30, 60, 90, 255), 320, 200));
        qx::Sprite* tinted = qx::Sprite::createWithTexture(texture);
        tinted->setPosition(qx::Vec2(60, 150));
        tinted->setScale(1.5f);
        tinted->setColor(qx::Color3B(255, 128, 64));
        root->addChild(tinted);
        qx::Sprite* turned = qx::Sprite::createWithTexture(texture);
        turned->setPosition(qx::Vec2(180, 150));
        turned->setRotation(30.f);
        turned->setOpacity(180);
        root->addChild(turned);
        // An opaque picture kept in 16 bits, as the package's opaque pictures are: uploaded widened, not read
        // as 32-bit words.
        std::vector<uint8_t> opaque(rgba);
        for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
        auto* reduced = new qx::Image();
        reduced->initWithRawData(opaque.data(), 64, 32);
        reduced->reduceToRgb565();
        qx::Texture2D* reducedTexture = qx::Texture2D::createWithImage(reduced);
        reduced->release();
        qx::Sprite* sixteenBits = qx::Sprite::createWithTexture(reducedTexture);
        sixteenBits->setPosition(qx::Vec2(60, 60));
        root->addChild(sixteenBits);
        qx::DrawNode* shapes = qx::DrawNode::create();
        shapes->drawDot(qx::Vec2(260, 150), 20, qx::Color4F(1, 1, 0, 1));
        shapes->drawSegment(qx::Vec2(20, 20), qx::Vec2(140, 60), 4, qx::Color4F(0, 1, 0, 0.8f));
        root->addChild(shapes);
        qx::LabelTTF* label = qx::LabelTTF::create("GL 123", "sans-serif", 24);
        label->setPosition(qx::Vec2(240, 40));
        root->addChild(label);
        qx::ClippingNode* clip = qx::ClippingNode::create();
        clip->setClippingRect(qx::Rect(150, 70, 40, 30));
        qx::Sprite* clipped = qx::Sprite::createWithTexture(texture);
        clipped->setPosition(qx::Vec2(170, 85));
        clip->addChild(clipped);
        root->addChild(clip);
        qx::RenderTexture* rt = qx::RenderTexture::create(60, 40);
        rt->beginWithClear(1, 0, 0, 0.5f);
        qx::LayerColor* inner = qx::LayerColor::create(Color4B(0, 0, 255, 255), 20, 20);
        inner->visit();
        rt->end();
        rt->setPosition(qx::Vec2(60, 60));
        root->addChild(rt);
        return root;
    }

    qx::Image* capture(qx::Node* root) {
        qx::Image* image = qx::ScreenCapture::captureNode(root, qx::Size(320, 200));
        if (image) image->retain();
        return image;
    }

    std::unique_ptr<qx::HeadlessGLContext> _context;
    qx::GLBackend* _backend = nullptr;
};

// Pixels whose channels differ by more than tolerance.
size_t differingPixels(const qx::Image* a, const qx::Image* b, int tolerance) {
    size_t bad = 0;
    for (int y = 0; y < a->getHeight(); ++y) {
        for (int x = 0; x < a->getWidth(); ++x) {
            const Color4B p = a->getPixel(x, y), q = b->getPixel(x, y);
            if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance ||
                std::abs(p.a - q.a) > tolerance) {
                ++bad;
            }
        }
    }
    return bad;
}

TEST_F(GLRendererTest, EveryShaderOfThePackageAndEveryBuiltInProgramCompiles) {
    qx::ShaderCache::destroyInstance();
    for (const char* key :
         {qx::GLProgram::SHADER_POSITION_TEXTURE_COLOR, qx::GLProgram::SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST,
          qx::GLProgram::SHADER_POSITION_TEXTURE_A8_COLOR, qx::GLProgram::SHADER_POSITION_COLOR,
          qx::GLProgram::SHADER_POSITION_TEXTURE, qx::GLProgram::SHADER_POSITION_U_COLOR}) {
        SCOPED_TRACE(key);
        qx::GLProgram* program = qx::ShaderCache::getInstance()->programForKey(key);
        ASSERT_NE(program, nullptr);
        EXPECT_NE(program->getGLProgram(), 0u) << program->getBuildLog();
    }
    size_t shaders = 0;
    for (const auto& entry : std::filesystem::directory_iterator(qxtest::sourceDir() + "/data/Shaders")) {
        if (entry.path().extension() != ".fsh") continue;
        ++shaders;
        const std::string file = "Shaders/" + entry.path().filename().string();
        const std::string source = qx::FileUtils::getInstance()->getStringFromFile(file);
        // The game pairs its fragment shaders with the sprite's and the glyph's vertex shader.
        for (const char* vertex : {qx::GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR,
                                   qx::GLProgram::VERTEX_SHADER_POSITION_TEXTURE_A8_COLOR}) {
            SCOPED_TRACE(file + " with " + vertex);
            qx::GLProgram* program = qx::GLProgram::create();
            ASSERT_TRUE(program->initWithVertexShaderByteArray(vertex, source.c_str()));
            program->setName(file);
            program->addAttribute(qx::GLProgram::ATTRIBUTE_NAME_POSITION, qx::GLProgram::VERTEX_ATTRIB_POSITION);
            program->addAttribute(qx::GLProgram::ATTRIBUTE_NAME_TEX_COORD, qx::GLProgram::VERTEX_ATTRIB_TEX_COORD);
            EXPECT_TRUE(program->link()) << program->getBuildLog();
            EXPECT_NE(program->getGLProgram(), 0u);
        }
    }
    EXPECT_GT(shaders, 0u);
}

TEST_F(GLRendererTest, ABrokenShaderIsReportedWithItsNameAndTheDriversLog) {
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* what;
    };
    const Case cases[] = {
        {qx::GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR, "void main() { gl_FragColor = undefinedThing; }",
         "the fragment shader does not compile"},
        {"void main() { gl_Position = vec4(1.0) * nothingHere; }", qx::GLProgram::FRAGMENT_SHADER_POSITION_COLOR,
         "the vertex shader does not compile"},
        // Both compile, but the fragment shader reads a varying the vertex shader never writes.
        {"void main() { gl_Position = vec4(0.0); }",
         "precision mediump float; varying vec4 v_missing; void main() { gl_FragColor = v_missing; }",
         "the program does not link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qx::GLProgram* program = qx::GLProgram::create();
        ASSERT_TRUE(program->initWithVertexShaderByteArray(c.vertex, c.fragment));
        program->setName("Shaders/Broken.fsh");
        EXPECT_FALSE(program->link());
        EXPECT_FALSE(program->isLinked());
        EXPECT_EQ(program->getGLProgram(), 0u);
        EXPECT_FALSE(program->getBuildLog().empty());
        EXPECT_TRUE(logged(std::string("Shaders/Broken.fsh: ") + c.what + ": " + program->getBuildLog()));
    }
}

TEST_F(GLRendererTest, EachPrimitiveDrawsAsTheSoftwareRendererDrawsIt) {
    runScene();
    qx::Node* softwareScene = buildScene();
    qx::Image* software = capture(softwareScene);
    useGL(true);
    qx::Node* glScene = buildScene();
    qx::Image* gl = capture(glScene);
    ASSERT_TRUE(software && gl);
    // As the sessions' pictures: a few steps at most at the edges of pictures and shapes (see
    // GlSnapshotsTest.cpp); a missing primitive or a wrong tint changes hundreds of pixels by far more.
    const size_t pixels = static_cast<size_t>(software->getWidth()) * software->getHeight();
    EXPECT_LE(differingPixels(software, gl, 24), pixels * 15 / 1000);
    EXPECT_LE(differingPixels(software, gl, 96), pixels * 25 / 10000);
    // Pictures were uploaded once and drawn in fewer calls than primitives.
    EXPECT_GT(_backend->uploads(), 0u);
    software->release();
    gl->release();
}

TEST_F(GLRendererTest, ALostContextIsRebuiltToTheSamePicture) {
    runScene();
    useGL(true);
    qx::Node* scene = buildScene();
    scene->retain();
    qx::Image* before = capture(scene);
    qx::GLProgram* sprite = qx::ShaderCache::getInstance()->programForKey(qx::GLProgram::SHADER_POSITION_TEXTURE_COLOR);
    const uint64_t uploadsBefore = _backend->uploads();
    // The device's pause: the context goes with every object in it, a new one comes on the return.
    _context.reset();
    _context.reset(qx::HeadlessGLContext::create());
    ASSERT_TRUE(_context);
    _backend->contextRestored();
    EXPECT_NE(sprite->getGLProgram(), 0u);
    qx::Image* after = capture(scene);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(differingPixels(before, after, 0), 0u);
    EXPECT_GT(_backend->uploads(), uploadsBefore) << "the textures were not uploaded again";
    before->release();
    after->release();
    scene->release();
}

}  // namespace
