// Emitters nested below a popup (stopped, removed once their particles died, restarted) and the frame
// animations built from numbered pictures, sprite frames and animation frames. Each picture of an animation
// is as wide as its number plus one, so the frame order can be read back from the textures.

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApplication.h"
#include "data/Array.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/AnimationFrame.h"
#include "sprites/SpriteFrame.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

using qx::Animate;
using qx::Animation;
using qx::Node;
using qx::ParticleSystemQuad;

// Fixture for the effect helpers. Pictures are real files written into the test's own package
// folder, so the animation tests go through the same file lookup, decoding and texture cache as
// the game.
class EffectsTest : public qxtest::GameTest {
protected:
    // Puts the test's package folder on the search path, so a relative name such as
    // "Anim/star_1-hd.png" resolves to the picture that writePicture has just saved there.
    void SetUp() override {
        GameTest::SetUp();
        qx::FileUtils::getInstance()->addSearchPath(writablePath() + "pkg/", true);
    }

    // A path relative to the test's package folder, or an absolute one.
    void writePicture(const std::string& file, int width) {
        // Both forms are needed: most tests name pictures relative to the package, while the
        // feature test passes on whatever path Tools itself builds.
        std::filesystem::path path(file);
        if (path.is_relative()) path = std::filesystem::path(writablePath()) / "pkg" / file;
        // Saving does not go through any step that makes folders here, so the parents are created
        // first. Calling this again for an existing folder does no harm.
        std::filesystem::create_directories(path.parent_path());
        qx::RefPtr<qx::Image> image = qx::Image::create();
        // The width is the picture's marker and the height is always 2. A fatal check in a helper
        // leaves only the helper, so the calling test carries on and fails later at its own
        // checks.
        ASSERT_TRUE(image->initWithSize(width, 2));
        ASSERT_TRUE(image->saveToFile(path.string()));
    }

    // An endless emitter of ten particles a second, each living one second.
    static ParticleSystemQuad* emitter() {
        // At ten a second with a life of one second, about 10 particles live at once, well below
        // the limit of 50. The negative duration means the emitter never ends by itself, so an
        // inactive one was stopped by the call under test. With no variation in life, all
        // particles are gone one second after a stop.
        ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(50);
        system->setDuration(-1.f);
        system->setEmissionRate(10.f);
        system->setLife(1.f);
        system->setLifeVar(0.f);
        return system;
    }

    // Reads a frame's marker back: a width of 3 means picture number 2. The index counts frames in
    // playing order and is not the number in the file name.
    static int frameWidth(Animation* animation, size_t index) {
        return animation->getFrame(index)->getTexture()->getPixelsWide();
    }
};

// The tree has a direct child (direct), an emitter below an emitter (onEmitter) and one below a
// plain node (deep). All three must stop, but only the direct child may be told to remove itself.
TEST_F(EffectsTest, EmittersBelowAPopupStopAndTheDirectOnesLeave) {
    qx::Scene* scene = runScene();
    ParticleSystemQuad* popup = emitter();  // the node itself is never touched
    ParticleSystemQuad* direct = emitter();
    ParticleSystemQuad* onEmitter = emitter();
    Node* holder = Node::create();
    ParticleSystemQuad* deep = emitter();
    popup->addChild(direct);
    direct->addChild(onEmitter);
    popup->addChild(holder);
    holder->addChild(deep);
    scene->addChild(popup);
    // Half a second gives each emitter about five particles. The check that follows makes sure
    // some are alive, or the later check that living particles survive the stop would prove
    // nothing.
    advanceSeconds(0.5);
    ASSERT_GT(direct->getParticleCount(), 0u);

    Tools::stopAndRemoveAllSubEmitters(popup);
    EXPECT_TRUE(popup->isActive());
    for (ParticleSystemQuad* stopped : {direct, onEmitter, deep}) EXPECT_FALSE(stopped->isActive());
    EXPECT_TRUE(direct->isAutoRemoveOnFinish());
    EXPECT_FALSE(onEmitter->isAutoRemoveOnFinish());
    EXPECT_FALSE(deep->isAutoRemoveOnFinish());
    EXPECT_GT(direct->getParticleCount(), 0u) << "living particles finish their lives";
    // Removal waits for the particles, so straight after the call the stopped emitter still hangs
    // on the popup.
    EXPECT_EQ(direct->getParent(), popup);

    // Longer than the one-second life, so the last particle has died and the direct emitter has
    // left, taking onEmitter with it. Neither pointer is used after this step, as the removed
    // nodes may have been released.
    advanceSeconds(1.2);
    EXPECT_EQ(deep->getParent(), holder) << "a deeper emitter only stops";
    EXPECT_EQ(deep->getParticleCount(), 0u);
    // Stops the test if the count is wrong, since the next line reads element 0.
    ASSERT_EQ(popup->getChildrenCount(), 1u);
    EXPECT_EQ(popup->getChildren().at(0), holder) << "the direct emitter removed itself";

    // The reset finds deep although a plain node lies in between, and it starts again after having
    // run out of particles.
    Tools::resetAllSubEmitters(popup);
    EXPECT_TRUE(deep->isActive());
}

// The plain stop, in contrast to stop and remove: emitters at both depths go quiet but stay in the
// tree, so the same ones can be started again.
TEST_F(EffectsTest, StopAndResetReachEveryDepth) {
    qx::Scene* scene = runScene();
    Node* popup = Node::create();
    ParticleSystemQuad* direct = emitter();
    ParticleSystemQuad* deep = emitter();
    Node* holder = Node::create();
    popup->addChild(direct);
    popup->addChild(holder);
    holder->addChild(deep);
    scene->addChild(popup);
    advanceSeconds(0.5);

    Tools::stopAllSubEmitters(popup);
    EXPECT_FALSE(direct->isActive());
    EXPECT_FALSE(deep->isActive());
    EXPECT_FALSE(direct->isAutoRemoveOnFinish());
    // Again longer than one particle life. The direct emitter is empty by now yet still has its
    // parent, which shows that no removal was armed.
    advanceSeconds(1.2);
    EXPECT_EQ(direct->getParent(), popup);
    EXPECT_EQ(direct->getParticleCount(), 0u);

    Tools::resetAllSubEmitters(popup);
    EXPECT_TRUE(direct->isActive());
    EXPECT_TRUE(deep->isActive());
    // Being active is only a flag; half a second more shows that new particles really appear.
    advanceSeconds(0.5);
    EXPECT_GT(deep->getParticleCount(), 0u);

    // A node without children is left as it is.
    ParticleSystemQuad* lone = emitter();
    scene->addChild(lone);
    // An emitter passed in as the root is not itself stopped. Both calls look only below it, and
    // here there is nothing.
    Tools::stopAndRemoveAllSubEmitters(lone);
    Tools::stopAllSubEmitters(lone);
    EXPECT_TRUE(lone->isActive());
    // Null has to be accepted. There is no result to compare, so getting past this line is the
    // check.
    Tools::stopAllSubEmitters(nullptr);
}

// The range given to createFrameAnimation includes both ends, and the time per frame is the
// duration divided by the number of frames. Widths tell whether the frames are in numeric order.
TEST_F(EffectsTest, NumberedPicturesBecomeEvenlyTimedAnimations) {
    const std::string diamond = "Others/buyBtnAnimation/blackDiamond/generic_ui_lobby_btn_more_black_diamond_";
    // Numbers 0 to 42 make 43 pictures with widths 1 to 43, so the last frame, index 42, must be
    // 43 wide.
    for (int n = 0; n < 43; ++n) writePicture(diamond + std::to_string(n) + "-hd.png", n + 1);
    Animate* black = Tools::getBlackDiamondAnimation();
    ASSERT_NE(black, nullptr);
    ASSERT_EQ(black->getAnimation()->getFrameCount(), 43u);
    EXPECT_FLOAT_EQ(black->getAnimation()->getDelayPerUnit(), 1.2f / 43.f);
    // Compared as floats with a small tolerance, because 43 times the rounded value of 1.2 / 43
    // need not give exactly 1.2.
    EXPECT_FLOAT_EQ(black->getDuration(), 1.2f);
    EXPECT_FALSE(black->getAnimation()->getRestoreOriginalFrame());
    EXPECT_EQ(frameWidth(black->getAnimation(), 42), 43);

    // This set starts at 1, not 0. Frame index 0 is therefore picture 1 with width 2, which is why
    // the loop below expects the index plus 2. Sorting by text would put picture 10 right after
    // picture 1 and break that sequence.
    for (int n = 1; n <= 10; ++n) writePicture("Anim/star_" + std::to_string(n) + "-hd.png", n + 1);
    Animate* stars = Tools::createFrameAnimation("Anim/star", 1, 10, 2.f, true);
    ASSERT_NE(stars, nullptr);
    Animation* animation = stars->getAnimation();
    ASSERT_EQ(animation->getFrameCount(), 10u);
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.2f);
    EXPECT_TRUE(animation->getRestoreOriginalFrame());
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(frameWidth(animation, i), static_cast<int>(i) + 2);

    // A low-resolution device takes the plain names.
    app()->launch().highResolutionAssets = false;
    // The marker 9 differs from the width 2 of the "-hd" picture with the same number, which still
    // exists. Loading the wrong one would show in the width.
    writePicture("Anim/star_1.png", 9);
    Animate* low = Tools::createFrameAnimation("Anim/star", 1, 1, 0.5f, false);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(frameWidth(low->getAnimation(), 0), 9);
}

// Covers the pictures of a machine, of a plain path and of a feature. The current machine is set
// to another one than the tag, so the pictures are found through the tag.
TEST_F(EffectsTest, MachineAndFeatureFramesAndTheirNames) {
    g_sCurrentTheme = "casino";
    for (int n = 0; n < 3; ++n) writePicture("Stage/Retro/coin_" + std::to_string(n) + "_retro-hd.png", n + 1);
    qx::Texture2D* first = qx::TextureCache::getInstance()->addImage("Stage/Retro/coin_0_retro-hd.png");
    ASSERT_NE(first, nullptr);
    // Sets the opposite of what is expected later. The cache hands out one texture per file, so
    // the change made while building the animation can be seen through this pointer.
    first->setAliasTexParameters();
    // A count is given here instead of a range: 3 means pictures 0, 1 and 2, with 0.6 / 3 = 0.2
    // for each.
    Animate* coins = Tools::getAnimationForImage("coin", "retro", 3, 0.6f, true);
    ASSERT_NE(coins, nullptr);
    ASSERT_EQ(coins->getAnimation()->getFrameCount(), 3u);
    EXPECT_FLOAT_EQ(coins->getAnimation()->getDelayPerUnit(), 0.2f);
    EXPECT_TRUE(coins->getAnimation()->getRestoreOriginalFrame());
    EXPECT_TRUE(first->isAntiAlias()) << "its frames are switched to smooth filtering";
    EXPECT_EQ(frameWidth(coins->getAnimation(), 2), 3);

    // The name already contains its folder, and numbering starts at 0 here as well. Width 5 does
    // not follow the number-plus-one pattern; it is simply a value to recognise.
    writePicture("Anim/gem_0-hd.png", 5);
    Animate* shared = Tools::getAnimationForImage("Anim/gem", "", 1, 1.f, false);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(frameWidth(shared->getAnimation(), 0), 5);

    for (int n = 2; n <= 3; ++n) {
        // Asks Tools for the file name, so this test checks that the animation uses the same
        // naming as single feature pictures, not what that naming is.
        writePicture(Tools::imageNameByFeatureTag("env_" + std::to_string(n), "inbox"), n + 1);
    }
    // Numbers 2 to 3, both included, give two frames of 0.5. The first is picture 2, so its width
    // is 3.
    Animate* envelope = Tools::createFrameAnimationFromFeatureAnimationFrames("inbox", "env", 2, 3, 1.f, false);
    ASSERT_NE(envelope, nullptr);
    ASSERT_EQ(envelope->getAnimation()->getFrameCount(), 2u);
    EXPECT_FLOAT_EQ(envelope->getAnimation()->getDelayPerUnit(), 0.5f);
    EXPECT_EQ(frameWidth(envelope->getAnimation(), 0), 3);
}

TEST_F(EffectsTest, AnimationsNeedFramesAndSkipMissingPictures) {
    // Three ways to end up without frames: no picture exists in the range, the range runs
    // backwards, and the count is zero. Each gives null, so callers have to check before running
    // the result.
    EXPECT_EQ(Tools::createFrameAnimation("Anim/none", 1, 3, 1.f, false), nullptr);
    EXPECT_EQ(Tools::createFrameAnimation("Anim/none", 3, 1, 1.f, false), nullptr);
    EXPECT_EQ(Tools::getAnimationForImage("Anim/none", "", 0, 1.f, false), nullptr);
    EXPECT_TRUE(logged("Tools::createFrameAnimation - no frames"));

    // A gap in the numbering: the pictures there are animated and the duration still holds.
    writePicture("Anim/spark_1-hd.png", 2);
    writePicture("Anim/spark_3-hd.png", 4);
    // Picture 2 is missing, so two frames share the full second at 0.5 each. Dividing by the three
    // numbers of the range instead would end after about 0.67.
    Animate* spark = Tools::createFrameAnimation("Anim/spark", 1, 3, 1.f, false);
    ASSERT_NE(spark, nullptr);
    ASSERT_EQ(spark->getAnimation()->getFrameCount(), 2u);
    EXPECT_FLOAT_EQ(spark->getDuration(), 1.f);
    EXPECT_TRUE(logged("no animation frame Anim/spark_2-hd.png"));
}

TEST_F(EffectsTest, ReadyFramesSpreadTheDurationOverTheirCount) {
    writePicture("Anim/a-hd.png", 1);
    qx::Texture2D* texture = qx::TextureCache::getInstance()->addImage("Anim/a-hd.png");
    ASSERT_NE(texture, nullptr);
    qx::Array* frames = qx::Array::create();
    // Four frames cut from the same texture, each covering the whole 1 by 2 picture. What they
    // show does not matter here, only how many there are.
    for (int i = 0; i < 4; ++i) frames->addObject(qx::SpriteFrame::createWithTexture(texture, qx::Rect(0, 0, 1, 2)));
    Animation* fromSprites = Tools::buildAnimationWithSpriteFrames(frames, 1.f);
    ASSERT_NE(fromSprites, nullptr);
    EXPECT_EQ(fromSprites->getFrameCount(), 4u);
    EXPECT_FLOAT_EQ(fromSprites->getDelayPerUnit(), 0.25f);

    qx::Array* steps = qx::Array::create();
    qx::SpriteFrame* frame = qx::SpriteFrame::createWithTexture(texture, qx::Rect(0, 0, 1, 2));
    // The middle frame lasts two units, so count and units differ: 3 frames but 4 units. The
    // expected 0.3 is 0.9 / 3, so the duration is divided by the number of frames and not by the
    // sum of units, which would give 0.225.
    for (float units : {1.f, 2.f, 1.f}) steps->addObject(qx::AnimationFrame::create(frame, units));
    Animation* fromSteps = Tools::buildAnimationWithAnimationFrames(steps, 0.9f);
    ASSERT_NE(fromSteps, nullptr);
    EXPECT_EQ(fromSteps->getFrameCount(), 3u);
    EXPECT_FLOAT_EQ(fromSteps->getDelayPerUnit(), 0.3f);
    // The frame's own unit count must come through unchanged, next to the delay per unit.
    EXPECT_FLOAT_EQ(fromSteps->getFrameDelayUnits(1), 2.f);
    EXPECT_EQ(fromSteps->getLoops(), 1u);

    // An empty array and a null one both give null, so no division by a frame count of zero takes
    // place. A null sprite frame likewise yields no animation frame.
    EXPECT_EQ(Tools::buildAnimationWithSpriteFrames(qx::Array::create(), 1.f), nullptr);
    EXPECT_EQ(Tools::buildAnimationWithAnimationFrames(nullptr, 1.f), nullptr);
    EXPECT_EQ(qx::AnimationFrame::create(nullptr), nullptr);
}

}  // namespace
