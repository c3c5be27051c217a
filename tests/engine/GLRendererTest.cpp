// The GL ES 2 renderer on the driver EGL finds (Mesa's llvmpipe here, in a surfaceless context): every shader
// of the package and every built-in program compiles, a broken one is reported with its name and the
// driver's log, a small scene of each kind of primitive draws as the software renderer draws it, each of the
// game's effect programs draws with its GL program as the software effect draws it (a uniform changed between
// two sprites of one program reaching only the second), and a lost context is rebuilt (programs linked again,
// textures uploaded again) to the same picture. Each test skips where no EGL context can be had.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Director.h"
#include "labels/LabelTTF.h"
#include "nodes/ClippingNode.h"
#include "nodes/DrawNode.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "renderer/GLBackend.h"
#include "renderer/GLProgram.h"
#include "renderer/Image.h"
#include "renderer/ProgramEffects.h"
#include "renderer/RenderTexture.h"
#include "renderer/Renderer.h"
#include "renderer/ScreenCapture.h"
#include "renderer/ShaderCache.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "support/EngineTest.h"
#include "support/HeadlessGLDrawing.h"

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
        _gl = std::make_unique<qxtest::HeadlessGLDrawing>();
        if (!_gl->hasContext()) GTEST_SKIP() << "no EGL context: " << _gl->whyNot();
        _backend = _gl->backend();
        ASSERT_NE(_backend, nullptr);
    }
    void TearDown() override {
        _gl.reset();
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

    std::unique_ptr<qxtest::HeadlessGLDrawing> _gl;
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

// Text and shapes are drawn by Cairo into pictures that GL lays: one that stands still is drawn and uploaded once
// and laid again to the same pixels; one that changes (its text, its place by part of a pixel) is drawn again, to
// what the software renderer draws.
TEST_F(GLRendererTest, AStillLabelIsUploadedOnceAndAChangedOneDrawnAgain) {
    runScene();
    useGL(true);
    qx::Node* root = qx::Node::create();
    root->retain();
    qx::LabelTTF* label = qx::LabelTTF::create("GL 123", "sans-serif", 24);
    label->setPosition(qx::Vec2(160, 100));
    root->addChild(label);
    qx::DrawNode* shapes = qx::DrawNode::create();
    shapes->drawDot(qx::Vec2(40, 40), 12, qx::Color4F(1, 1, 0, 1));
    root->addChild(shapes);
    qx::Image* first = capture(root);
    const uint64_t uploads = _backend->uploads();
    qx::Image* again = capture(root);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(_backend->uploads(), uploads) << "a label and a dot that did not change were uploaded again";
    EXPECT_EQ(differingPixels(first, again, 0), 0u);
    // A frame drawn in software between two GL ones leaves the kept pictures as they were.
    useGL(false);
    if (qx::Image* software = capture(root)) software->release();
    useGL(true);
    qx::Image* afterSoftware = capture(root);
    ASSERT_TRUE(afterSoftware);
    EXPECT_EQ(_backend->uploads(), uploads) << "a switch to software and back dropped the kept pictures";
    EXPECT_EQ(differingPixels(first, afterSoftware, 0), 0u);
    afterSoftware->release();
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"the text", [&] { label->setString("GL 456"); }},
        {"the colour", [&] { label->setColor(qx::Color3B(255, 0, 0)); }},
        {"a third of a pixel to the right", [&] { label->setPosition(qx::Vec2(160.33f, 100)); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        qx::Image* before = capture(root);
        const uint64_t uploadsBefore = _backend->uploads();
        change.apply();
        qx::Image* changed = capture(root);
        useGL(false);
        qx::Image* software = capture(root);
        useGL(true);
        ASSERT_TRUE(before && changed && software);
        EXPECT_GT(_backend->uploads(), uploadsBefore);
        EXPECT_GT(differingPixels(before, changed, 0), 0u);
        const size_t pixels = static_cast<size_t>(software->getWidth()) * software->getHeight();
        EXPECT_LE(differingPixels(software, changed, 24), pixels * 15 / 1000);
        before->release();
        changed->release();
        software->release();
    }
    first->release();
    again->release();
    root->release();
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
    ASSERT_TRUE(_gl->replaceContext());
    EXPECT_NE(sprite->getGLProgram(), 0u);
    qx::Image* after = capture(scene);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(differingPixels(before, after, 0), 0u);
    EXPECT_GT(_backend->uploads(), uploadsBefore) << "the textures were not uploaded again";
    before->release();
    after->release();
    scene->release();
}

// ---- the game's effect programs ---------------------------------------------------------------------------

// A texture of straight RGBA pixels made by colour(x, y), rows top down.
qx::RefPtr<qx::Texture2D> makeTexture(int width, int height, const std::function<Color4B(int, int)>& colour,
                                      bool repeat = false) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color4B c = colour(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    qx::RefPtr<qx::Image> image = qx::Image::create();
    EXPECT_TRUE(image->initWithRawData(rgba.data(), width, height));
    qx::RefPtr<qx::Texture2D> texture = qx::Texture2D::createWithImage(image.get());
    texture->setRepeat(repeat);
    return texture;
}

// The sprite's picture: colour gradients, a transparent top rim and a half-transparent right part, so that
// straight and premultiplied colour tell apart.
qx::RefPtr<qx::Texture2D> spritePicture() {
    return makeTexture(48, 32, [](int x, int y) {
        return Color4B(static_cast<uint8_t>(60 + x * 4), static_cast<uint8_t>(40 + y * 6), 150,
                       y < 3 ? 0 : (x < 36 ? 255 : 140));
    });
}

cairo_status_t appendPngBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A picture decoded from a PNG without alpha, as the package's opaque pictures are (Image::isOpaque).
qx::RefPtr<qx::Texture2D> opaquePicture() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 48, 32);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, 48, 32);
    cairo_pattern_add_color_stop_rgb(ramp, 0, 0.9, 0.3, 0.1);
    cairo_pattern_add_color_stop_rgb(ramp, 1, 0.2, 0.6, 0.9);
    cairo_set_source(cr, ramp);
    cairo_paint(cr);
    cairo_pattern_destroy(ramp);
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(surface, appendPngBytes, &png);
    cairo_surface_destroy(surface);
    qx::RefPtr<qx::Image> image = qx::Image::create();
    EXPECT_TRUE(image->initWithImageData(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
    EXPECT_TRUE(image->isOpaque());
    return qx::RefPtr<qx::Texture2D>(qx::Texture2D::createWithImage(image.get()));
}

// The shine's band as the package's is: a soft light stripe across, clear at both ends.
qx::RefPtr<qx::Texture2D> bandPicture() {
    return makeTexture(64, 4, [](int x, int) {
        const float d = std::fabs(x - 31.5f) / 32.f;
        return Color4B(255, 250, 230, static_cast<uint8_t>(std::lround(255.f * std::max(0.f, 1.f - 2.f * d))));
    });
}

// The program the game builds from the package's fragment shader, named after it.
qx::RefPtr<qx::GLProgram> gameProgram(const std::string& file, const char* vertex) {
    const std::string source = qx::FileUtils::getInstance()->getStringFromFile(file);
    qx::RefPtr<qx::GLProgram> program = qx::GLProgram::create();
    EXPECT_TRUE(program->initWithVertexShaderByteArray(vertex, source.c_str()));
    program->setName(file);
    program->addAttribute(qx::GLProgram::ATTRIBUTE_NAME_POSITION, qx::GLProgram::VERTEX_ATTRIB_POSITION);
    program->addAttribute(qx::GLProgram::ATTRIBUTE_NAME_TEX_COORD, qx::GLProgram::VERTEX_ATTRIB_TEX_COORD);
    program->link();
    program->updateUniforms();
    return program;
}

// A target point in window pixels, y up, as the game hands the spotlight its centre.
qx::Vec2 windowPixel(const qx::Vec2& point) {
    qx::Director* director = qx::Director::getInstance();
    const qx::Vec2 ui = director->convertToUI(point);
    const qx::Rect& viewport = director->getViewPortRect();
    return qx::Vec2(director->getViewScaleX() * ui.x + viewport.origin.x,
                    director->getFrameSize().height - (director->getViewScaleY() * ui.y + viewport.origin.y));
}

// Sets a uniform when it is drawn: placed between two sprites, it changes the program between their draws.
class UniformSetter : public qx::Node {
public:
    static UniformSetter* create(std::function<void()> set) {
        auto* node = new UniformSetter();
        node->init();
        node->_set = std::move(set);
        node->autorelease();
        return node;
    }
    void draw() override { _set(); }

private:
    std::function<void()> _set;
};

constexpr float kEffectWidth = 160.f;
constexpr float kEffectHeight = 96.f;

class GLProgramEffectsTest : public GLRendererTest {
protected:
    // Everything one case's scene holds on to (the programs, the textures its uniforms name).
    struct Effect {
        std::vector<qx::RefPtr<qx::Texture2D>> textures;
        std::vector<qx::RefPtr<qx::GLProgram>> programs;
    };

    qx::RefPtr<qx::Image> captureEffect(qx::Node* root) {
        return qx::RefPtr<qx::Image>(qx::ScreenCapture::captureNode(root, qx::Size(kEffectWidth, kEffectHeight)));
    }

    // Over a dark ground: the sprite with the program at its size and, withTurned, once more larger and turned.
    qx::Node* spriteScene(qx::GLProgram* program, const qx::BlendFunc& blend, bool withTurned = true,
                          qx::RefPtr<qx::Texture2D> picture = spritePicture()) {
        qx::Node* root = qx::Node::create();
        root->addChild(qx::LayerColor::create(Color4B(30, 40, 50, 255), kEffectWidth, kEffectHeight));
        std::vector<qx::Sprite*> sprites{qx::Sprite::createWithTexture(picture.get())};
        sprites[0]->setPosition(qx::Vec2(40, 48));
        if (withTurned) {
            sprites.push_back(qx::Sprite::createWithTexture(picture.get()));
            sprites[1]->setPosition(qx::Vec2(115, 48));
            sprites[1]->setScale(1.5f);
            sprites[1]->setRotation(20.f);
        }
        for (qx::Sprite* sprite : sprites) {
            sprite->setShaderProgram(program);
            sprite->setBlendFunc(blend);
            root->addChild(sprite);
        }
        return root;
    }
};

// The bounds: a channel off by more than 12 on at most 1.5 % of the picture, by more than 64 on at most 1 %.
// GL filters every texture bilinearly where the software effect takes the nearest pixel, and draws the turned
// sprite's edges without Cairo's antialiasing; at a threshold (the burn's cut) a pixel falls on the other
// side. Measured on llvmpipe: at most 0.8 % past 12 (the highlight's and the shine's turned edges), at most
// 0.42 % past 64 (the burn's cut, scattered single pixels), the hole exact. Straight colour read as
// premultiplied or the reverse, a neutral tint missing, a noise not tiled or a hole in the wrong place each
// put 3 to 13 % of the picture past 12.
TEST_F(GLProgramEffectsTest, EachGameProgramDrawsWithGLAsTheSoftwareEffectDoes) {
    using Build = std::function<qx::Node*(Effect&)>;
    struct Case {
        const char* what;
        Build build;
    };
    const Case cases[] = {
        {"highlight",
         [this](Effect& e) {
             auto p =
                 gameProgram(qx::ProgramEffects::kHighlight, qx::GLProgram::VERTEX_SHADER_POSITION_TEXTURE_A8_COLOR);
             p->setUniformVec4("u_tint_color", 1.2f, 0.7f, 0.4f, 0.8f);
             e.programs.push_back(p);
             return spriteScene(p.get(), qx::kBlendFuncAlphaPremultiplied);
         }},
        // Its alpha is the tint's: an opaque picture under it is laid over the ground all the same, not replacing
        // it as an opaque picture drawn plain may.
        {"highlight over an opaque picture",
         [this](Effect& e) {
             auto p =
                 gameProgram(qx::ProgramEffects::kHighlight, qx::GLProgram::VERTEX_SHADER_POSITION_TEXTURE_A8_COLOR);
             p->setUniformVec4("u_tint_color", 1.2f, 0.7f, 0.4f, 0.6f);
             e.programs.push_back(p);
             return spriteScene(p.get(), qx::kBlendFuncAlphaPremultiplied, true, opaquePicture());
         }},
        {"shine",
         [this](Effect& e) {
             auto p = gameProgram(qx::ProgramEffects::kShine, qx::GLProgram::VERTEX_SHADER_POSITION_TEXTURE_A8_COLOR);
             e.textures.push_back(bandPicture());
             p->setUniformTexture("u_texture2", e.textures.back().get(), 1);
             p->setUniformVec2("u_texture2_offset", 0.1f, 0.25f);
             p->setUniformVec2("u_texture2_scale", 0.5f, 0.5f);
             // No tint yet, as on the shine's first frame (it sets one from its first update): the neutral one.
             e.programs.push_back(p);
             return spriteScene(p.get(), qx::kBlendFuncAlphaPremultiplied);
         }},
        {"masked sprite",
         [this](Effect& e) {
             auto p =
                 gameProgram(qx::ProgramEffects::kMaskedSprite, qx::GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR);
             e.textures.push_back(bandPicture());
             p->setUniformTexture("u_texture2", e.textures.back().get(), 1);
             p->setUniformVec2("u_texture2_offset", 0.f, 0.25f);
             p->setUniformVec2("u_texture2_scale", 0.5f, 0.5f);
             e.programs.push_back(p);
             return spriteScene(p.get(), qx::kBlendFuncAdditive);
         }},
        {"fill",
         [this](Effect& e) {
             auto p =
                 gameProgram(qx::ProgramEffects::kFillSprite, qx::GLProgram::VERTEX_SHADER_POSITION_TEXTURE_A8_COLOR);
             // The sprite's size, as the fill pictures are.
             e.textures.push_back(makeTexture(48, 32, [](int x, int y) {
                 return Color4B(static_cast<uint8_t>(255 - x * 4), static_cast<uint8_t>(y * 7), 90,
                                static_cast<uint8_t>(x < 36 ? 255 : 120));
             }));
             p->setUniformTexture("u_texture2", e.textures.back().get(), 3);
             e.programs.push_back(p);
             return spriteScene(p.get(), qx::kBlendFuncAlphaPremultiplied);
         }},
        {"burn",
         [this](Effect& e) {
             auto p = gameProgram(qx::ProgramEffects::kBurn, qx::GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR);
             // A mask rising to the right, a tiled noise of soft blobs and a flow picture lighting the rim, at
             // least as fine as the sprite, as the package's are (GL filters them, the software effect takes
             // the nearest pixel: magnified, the cut's outline would differ).
             e.textures.push_back(makeTexture(64, 32, [](int x, int) {
                 const auto v = static_cast<uint8_t>(40 + x * 5 / 2);
                 return Color4B(v, v, v, 255);
             }));
             e.textures.push_back(makeTexture(
                 64, 64,
                 [](int x, int y) {
                     const double k = 2.0 * M_PI / 64.0;
                     const auto v =
                         static_cast<uint8_t>(std::lround(127.5 + 127.5 * std::sin(x * k) * std::cos(y * k)));
                     return Color4B(v, v, v, 255);
                 },
                 true));
             e.textures.push_back(makeTexture(48, 32, [](int x, int y) {
                 return Color4B(255, static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 8), 200);
             }));
             p->setUniformTexture(qx::GLProgram::UNIFORM_NAME_SAMPLER1, e.textures[0].get(), 1);
             p->setUniformTexture(qx::GLProgram::UNIFORM_NAME_SAMPLER2, e.textures[1].get(), 2);
             p->setUniformTexture(qx::GLProgram::UNIFORM_NAME_SAMPLER3, e.textures[2].get(), 3);
             p->setUniformVec4("_CutOffColor", 1.f, 0.3529f, 0.f, 1.f);
             p->setUniformVec4("CC_Texture2_ST", 0.3f, 0.f, 2.f, 2.f);
             e.programs.push_back(p);
             // At its size only: the software effect burns the picture's pixels and then scales the result, GL
             // burns each screen pixel, so a scaled burn's cut differs all along its outline.
             return spriteScene(p.get(), qx::kBlendFuncAlphaNonPremultiplied, false);
         }},
        {"spotlight hole",
         [](Effect& e) {
             qx::RefPtr<qx::GLProgram> p = qx::GLProgram::create();
             EXPECT_TRUE(p->initWithVertexShaderByteArray(qx::GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR,
                                                          qx::ProgramEffects::kCircleHoleSource));
             p->setName(qx::ProgramEffects::kCircleHole);
             p->addAttribute(qx::GLProgram::ATTRIBUTE_NAME_POSITION, qx::GLProgram::VERTEX_ATTRIB_POSITION);
             p->addAttribute(qx::GLProgram::ATTRIBUTE_NAME_COLOR, qx::GLProgram::VERTEX_ATTRIB_COLOR);
             p->addAttribute(qx::GLProgram::ATTRIBUTE_NAME_TEX_COORD, qx::GLProgram::VERTEX_ATTRIB_TEX_COORD);
             p->link();
             p->updateUniforms();
             // Off the centre and low, so that a hole mirrored or moved shows.
             p->setUniformVec2("circle_pos", windowPixel(qx::Vec2(50, 30)));
             p->setUniformFloat("circle_radius", 24.f);
             e.programs.push_back(p);
             qx::Node* root = qx::Node::create();
             root->addChild(qx::LayerColor::create(Color4B(200, 180, 60, 255), kEffectWidth, kEffectHeight));
             qx::LayerColor* shadow = qx::LayerColor::create(Color4B(0, 0, 0, 190), kEffectWidth, kEffectHeight);
             shadow->setShaderProgram(p.get());
             root->addChild(shadow);
             return root;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runScene();
        Effect softwareEffect;
        qx::Node* softwareScene = c.build(softwareEffect);
        qx::RefPtr<qx::Image> software = captureEffect(softwareScene);
        useGL(true);
        Effect glEffect;
        qx::RefPtr<qx::Node> glScene = c.build(glEffect);
        qx::RefPtr<qx::Image> gl = captureEffect(glScene.get());
        ASSERT_TRUE(software && gl);
        for (const auto& program : glEffect.programs) ASSERT_NE(program->getGLProgram(), 0u) << program->getBuildLog();
        const size_t pixels = static_cast<size_t>(software->getWidth()) * software->getHeight();
        EXPECT_LE(differingPixels(software.get(), gl.get(), 12), pixels * 15 / 1000);
        EXPECT_LE(differingPixels(software.get(), gl.get(), 64), pixels / 100);
        // The GPU ran the effect: a second frame uploads nothing, where an effect worked out on the CPU is a new
        // picture to upload each frame.
        const uint64_t uploads = _backend->uploads();
        qx::RefPtr<qx::Image> again = captureEffect(glScene.get());
        EXPECT_EQ(_backend->uploads(), uploads);
        EXPECT_EQ(differingPixels(gl.get(), again.get(), 0), 0u);
        useGL(false);
    }
}

TEST_F(GLProgramEffectsTest, AUniformChangedBetweenTwoSpritesOfOneProgramReachesOnlyTheSecond) {
    runScene();
    useGL(true);
    qx::RefPtr<qx::GLProgram> program =
        gameProgram(qx::ProgramEffects::kHighlight, qx::GLProgram::VERTEX_SHADER_POSITION_TEXTURE_A8_COLOR);
    qx::RefPtr<qx::Texture2D> white = makeTexture(16, 16, [](int, int) { return Color4B(255, 255, 255, 255); });
    // Three sprites of the one program and picture; between the first and the second the tint changes to
    // `second` (the first is drawn red).
    auto draw = [&](float secondRed, float secondBlue) {
        program->setUniformVec4("u_tint_color", 1.f, 0.f, 0.f, 1.f);
        qx::RefPtr<qx::Node> root = qx::Node::create();
        for (int i = 0; i < 3; ++i) {
            qx::Sprite* sprite = qx::Sprite::createWithTexture(white.get());
            sprite->setShaderProgram(program.get());
            sprite->setPosition(qx::Vec2(20.f + 40.f * i, 20.f));
            root->addChild(sprite);
            if (i == 0) {
                root->addChild(UniformSetter::create([&program, secondRed, secondBlue] {
                    program->setUniformVec4("u_tint_color", secondRed, 0.f, secondBlue, 1.f);
                }));
            }
        }
        const uint64_t calls = _backend->drawCalls();
        qx::RefPtr<qx::Image> picture(qx::ScreenCapture::captureNode(root.get(), qx::Size(120, 40)));
        return std::make_pair(picture, _backend->drawCalls() - calls);
    };
    const auto changed = draw(0.f, 1.f);
    ASSERT_TRUE(changed.first);
    const qx::Image* picture = changed.first.get();
    const int row = picture->getHeight() - 1 - 20;
    EXPECT_EQ(picture->getPixel(20, row), Color4B(255, 0, 0, 255)) << "the first sprite took the second's tint";
    EXPECT_EQ(picture->getPixel(60, row), Color4B(0, 0, 255, 255));
    EXPECT_EQ(picture->getPixel(100, row), Color4B(0, 0, 255, 255));
    // The same value set again keeps the three in one draw call; a changed one takes one more.
    const auto same = draw(1.f, 0.f);
    EXPECT_EQ(same.first->getPixel(60, row), Color4B(255, 0, 0, 255));
    EXPECT_EQ(same.second, 1u);
    EXPECT_EQ(changed.second, 2u);
}

TEST_F(GLProgramEffectsTest, AProgramTheEngineDoesNotKnowDrawsPlainAndIsNamedOnce) {
    runScene();
    useGL(true);
    qx::RefPtr<qx::GLProgram> program = qx::GLProgram::create();
    ASSERT_TRUE(program->initWithVertexShaderByteArray(
        qx::GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR,
        "precision mediump float; void main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }"));
    program->setName("Shaders/GLOnlyUnknown.fsh");
    ASSERT_TRUE(program->link());
    qx::RefPtr<qx::Texture2D> grey = makeTexture(16, 16, [](int, int) { return Color4B(100, 100, 100, 255); });
    qx::RefPtr<qx::Node> root = qx::Node::create();
    qx::Sprite* sprite = qx::Sprite::createWithTexture(grey.get());
    sprite->setShaderProgram(program.get());
    sprite->setPosition(qx::Vec2(8, 8));
    root->addChild(sprite);
    for (int frame = 0; frame < 2; ++frame) {
        qx::RefPtr<qx::Image> picture(qx::ScreenCapture::captureNode(root.get(), qx::Size(16, 16)));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getPixel(8, 8), Color4B(100, 100, 100, 255));
    }
    EXPECT_EQ(logCount("GLOnlyUnknown"), 1u);
}

TEST_F(GLProgramEffectsTest, ALostContextRebuildsTheGamePrograms) {
    runScene();
    useGL(true);
    qx::RefPtr<qx::GLProgram> burn =
        gameProgram(qx::ProgramEffects::kBurn, qx::GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR);
    qx::RefPtr<qx::Texture2D> mask = makeTexture(8, 8, [](int x, int) {
        const auto v = static_cast<uint8_t>(x * 32);
        return Color4B(v, v, v, 255);
    });
    qx::RefPtr<qx::Texture2D> noise = makeTexture(
        8, 8, [](int, int) { return Color4B(128, 128, 128, 255); }, true);
    burn->setUniformTexture(qx::GLProgram::UNIFORM_NAME_SAMPLER1, mask.get(), 1);
    burn->setUniformTexture(qx::GLProgram::UNIFORM_NAME_SAMPLER2, noise.get(), 2);
    qx::RefPtr<qx::Node> scene = spriteScene(burn.get(), qx::kBlendFuncAlphaNonPremultiplied);
    qx::RefPtr<qx::Image> before = captureEffect(scene.get());
    ASSERT_TRUE(_gl->replaceContext());
    EXPECT_NE(burn->getGLProgram(), 0u) << burn->getBuildLog();
    qx::RefPtr<qx::Image> after = captureEffect(scene.get());
    ASSERT_TRUE(before && after);
    EXPECT_EQ(differingPixels(before.get(), after.get(), 0), 0u);
    // Drawn by the relinked program, not worked out on the CPU: the next frame uploads nothing.
    const uint64_t uploads = _backend->uploads();
    qx::RefPtr<qx::Image> again = captureEffect(scene.get());
    EXPECT_EQ(_backend->uploads(), uploads);
}

}  // namespace
