// The shine sprite: made only from a picture that loads, with a program of its own (so two shines never
// share a phase and the built-in programs are never tinted), updated only while it is in the running scene,
// and sweeping on the schedule its time scale and repeat delay give. Frames of 1/8 s add up exactly in
// floats, so the phase is compared exactly.

#include <array>
#include <filesystem>
#include <string>

#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "renderer/GLProgram.h"
#include "renderer/Image.h"
#include "renderer/ShaderCache.h"
#include "support/EngineTest.h"
#include "tools/VelloraShaderShine.h"

namespace {

using qx::GLProgram;

constexpr float kStep = 0.125f;
const char* const kFragmentSource = "uniform sampler2D u_texture2; uniform vec2 u_texture2_offset; void main() {}";

class VelloraShaderShineTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        qx::FileUtils::getInstance()->addSearchPath(writablePath() + "pkg/", true);
        writePicture("pkg/Buttons/buy-hd.png", 40, 20);
        writePicture("pkg/Shaders/shine_linaer_64-hd.png", 64, 64);
        writeFile("pkg/Shaders/TwoTextureAdditiveShader.fsh", kFragmentSource);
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

    static qx::Vec2 offset(VelloraShaderShine* shine) {
        return shine->getShineProgram()->getUniformVec2("u_texture2_offset");
    }
};

TEST_F(VelloraShaderShineTest, NothingIsMadeOfAPictureThatDoesNotLoad) {
    writeFile("pkg/Buttons/broken-hd.png", "not a picture");
    for (const char* file : {"Buttons/no_such-hd.png", "Buttons/broken-hd.png", ""}) {
        EXPECT_EQ(VelloraShaderShine::create(file), nullptr) << file;
    }
}

TEST_F(VelloraShaderShineTest, EachShineCarriesItsOwnShineProgram) {
    VelloraShaderShine* shine = VelloraShaderShine::create("Buttons/buy-hd.png");
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->getContentSize().width, 40.f);
    GLProgram* program = shine->getShineProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(shine->getShaderProgram(), program);
    EXPECT_EQ(program->getVertexShaderSource(), GLProgram::VERTEX_SHADER_POSITION_TEXTURE_A8_COLOR);
    EXPECT_EQ(program->getFragmentShaderSource(), kFragmentSource);
    EXPECT_EQ(program->getAttribLocation("a_position"), 0);
    EXPECT_EQ(program->getAttribLocation("a_texCoord"), 2);
    EXPECT_TRUE(program->isLinked());

    // The band texture sits on unit 1, held by an invisible child.
    EXPECT_EQ(program->getUniformInt("u_texture2"), 1);
    qx::Texture2D* band = program->getUniformTexture("u_texture2");
    ASSERT_NE(band, nullptr);
    ASSERT_EQ(shine->getChildrenCount(), 1u);
    auto* child = dynamic_cast<qx::Sprite*>(shine->getChildren().at(0));
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->isVisible());
    EXPECT_EQ(child->getTexture(), band);

    VelloraShaderShine* other = VelloraShaderShine::create("Buttons/buy-hd.png");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->getShineProgram(), program);
    EXPECT_NE(program, qx::ShaderCache::getInstance()->programForKey(GLProgram::SHADER_POSITION_TEXTURE_A8_COLOR));
}

TEST_F(VelloraShaderShineTest, UpdatesRunOnlyWhileInTheRunningScene) {
    qx::Scene* scene = runScene();
    qx::RefPtr<VelloraShaderShine> shine = VelloraShaderShine::create("Buttons/buy-hd.png");
    ASSERT_NE(shine.get(), nullptr);
    steps(4);
    EXPECT_EQ(shine->getPhase(), -1.f) << "off the scene it does not sweep";

    scene->addChild(shine.get());
    steps(4);
    EXPECT_EQ(shine->getPhase(), -0.5f);
    EXPECT_EQ(offset(shine.get()), qx::Vec2(0.5f, 0.25f));
    EXPECT_EQ(shine->getShineProgram()->getUniformVec2("u_texture2_scale"), qx::Vec2(0.5f, 0.5f));
    const std::array<float, 4> white = {1.f, 1.f, 1.f, 1.f};
    EXPECT_EQ(shine->getShineProgram()->getUniformVec4("u_tint_color"), white);

    shine->removeFromParentAndCleanup(false);
    steps(4);
    EXPECT_EQ(shine->getPhase(), -0.5f) << "taken off the scene it stops";
    scene->addChild(shine.get());
    steps(2);
    EXPECT_EQ(shine->getPhase(), -0.25f) << "added again it goes on from its phase";

    // A clean-up drops every schedule; entering again must bring the sweep back.
    shine->removeFromParentAndCleanup(true);
    scene->addChild(shine.get());
    steps(2);
    EXPECT_EQ(shine->getPhase(), 0.f);

    // Entering with a parent that enters later counts too.
    shine->removeFromParentAndCleanup(true);
    qx::RefPtr<qx::Node> holder = qx::Node::create();
    holder->addChild(shine.get());
    steps(2);
    EXPECT_EQ(shine->getPhase(), 0.f);
    scene->addChild(holder.get());
    steps(2);
    EXPECT_EQ(shine->getPhase(), 0.25f);
}

struct SweepCase {
    float timeScale;
    float repeatDelay;
    int frames;
    float phase;
};

TEST_F(VelloraShaderShineTest, TimeScaleAndRepeatDelayPaceThePasses) {
    qx::Scene* scene = runScene();
    // Delay 0 at scale 2: a pass each second. Delay 1 at scale 1: a 2 s pass, 1 s of rest below -1, and so on.
    const SweepCase cases[] = {
        {2.f, 0.f, 4, 0.f},     {2.f, 0.f, 7, 0.75f}, {2.f, 0.f, 8, -1.f},   {2.f, 0.f, 16, -1.f},
        {1.f, 1.f, 15, 0.875f}, {1.f, 1.f, 16, -2.f}, {1.f, 1.f, 20, -1.5f}, {1.f, 1.f, 24, -1.f},
        {1.f, 1.f, 39, 0.875f}, {1.f, 1.f, 40, -2.f}, {0.5f, 0.f, 16, 0.f},  {1.f, 0.5f, 20, -1.f},
    };
    for (const SweepCase& c : cases) {
        qx::RefPtr<VelloraShaderShine> shine = VelloraShaderShine::create("Buttons/buy-hd.png");
        ASSERT_NE(shine.get(), nullptr);
        shine->setTimeScaleFactor(c.timeScale);
        shine->setRepeatDelay(c.repeatDelay);
        scene->addChild(shine.get());
        steps(c.frames);
        EXPECT_EQ(shine->getPhase(), c.phase) << c.timeScale << " " << c.repeatDelay << " " << c.frames;
        EXPECT_EQ(offset(shine.get()).x, -c.phase);
        shine->removeFromParentAndCleanup(true);
    }
}

TEST_F(VelloraShaderShineTest, WithoutItsShineProgramItStaysAPlainPicture) {
    qx::Scene* scene = runScene();
    GLProgram* builtIn = qx::ShaderCache::getInstance()->programForKey(GLProgram::SHADER_POSITION_TEXTURE_COLOR);

    // No shader file (a package without it: the repository's own package brings it): the picture still shows,
    // with the sprite's default program left untouched.
    qx::FileUtils::getInstance()->setPackageRoot(writablePath() + "pkg/");
    std::filesystem::remove(writablePath() + "pkg/Shaders/TwoTextureAdditiveShader.fsh");
    VelloraShaderShine* plain = VelloraShaderShine::create("Buttons/buy-hd.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getShineProgram(), nullptr);
    EXPECT_EQ(plain->getShaderProgram(), builtIn);
    scene->addChild(plain);
    steps(4);
    EXPECT_FALSE(builtIn->hasUniform("u_texture2_offset"));
    EXPECT_FALSE(builtIn->hasUniform("u_tint_color"));

    // Another program installed later: the shine stops writing and does not resume.
    writeFile("pkg/Shaders/TwoTextureAdditiveShader.fsh", kFragmentSource);
    VelloraShaderShine* shine = VelloraShaderShine::create("Buttons/buy-hd.png");
    ASSERT_NE(shine, nullptr);
    scene->addChild(shine);
    steps(2);
    EXPECT_EQ(shine->getPhase(), -0.75f);
    shine->setShaderProgram(builtIn);
    steps(4);
    EXPECT_EQ(shine->getPhase(), -0.75f);
    EXPECT_FALSE(builtIn->hasUniform("u_texture2_offset"));
}

}  // namespace
