/*
 * Tests particle systems from the property list they are read from to the dots they draw. Most
 * tests write a small list through fromList, put the system on a scene and step the clock, then
 * check the living particles. Counts follow from the emission rate and the frame length of 1/60 s,
 * while random spread is made repeatable by seeding the shared generator. The digests and traces
 * depend on order: the seed has to be set just before the run, and an earlier system must be off
 * the scene by then.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "actions/ActionsInterval.h"
#include "base/Random.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "particles/ParticleBatchNode.h"
#include "particles/ParticlePlist.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "support/EngineTest.h"

namespace {

using qx::ParticleSystem;
using qx::ParticleSystemQuad;
using qx::Vec2;

// A particle list with quiet defaults (no motion, no spread) and the given keys on top.
std::string particleList(const std::map<std::string, std::string>& keys) {
    // With these values the emitter never ends by itself and 60 particles living 1 s make 60 per
    // second, one for each frame. Tests of counts build on that.
    std::map<std::string, std::string> all = {
        {"maxParticles", "60"},      {"duration", "-1"},          {"emitterType", "0"}, {"particleLifespan", "1"},
        {"startParticleSize", "10"}, {"finishParticleSize", "2"}, {"speed", "0"},       {"angle", "90"},
    };
    // A given key replaces its default, so a test names only what matters to it.
    for (const auto& entry : keys) all[entry.first] = entry.second;
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& entry : all) {
        xml += "<key>" + entry.first + "</key>";
        // Keys that begin with "texture" hold a file name or encoded data and are written as
        // strings; the rest become numbers. Values go in unescaped, so they must not contain
        // characters that are special in XML.
        bool isText = entry.first.rfind("texture", 0) == 0;
        xml += isText ? "<string>" + entry.second + "</string>\n" : "<real>" + entry.second + "</real>\n";
    }
    return xml + "</dict>\n</plist>\n";
}

class ParticleTest : public qxtest::EngineTest {
protected:
    // The seed makes the variances come out the same on each run of a test, whichever tests ran
    // before it.
    void SetUp() override {
        EngineTest::SetUp();
        qx::Random::getInstance()->setSeed(1234);
    }

    // Writes the list into the writable folder and loads it by full path. A second call with the
    // same name overwrites the first file. The result is null when the list cannot be used, so
    // callers check it.
    ParticleSystemQuad* fromList(const std::map<std::string, std::string>& keys, const std::string& name = "p.plist") {
        writeFile(name, particleList(keys));
        return ParticleSystemQuad::create(writablePath() + name);
    }
};

// An unreadable list gives null rather than an empty system. That covers a missing file, an empty
// name, text that is not XML, and a well-formed list that does not describe an emitter.
TEST_F(ParticleTest, MissingOrForeignFilesGiveNothing) {
    EXPECT_EQ(ParticleSystemQuad::create("Particles/no_such_emitter.plist"), nullptr);
    EXPECT_TRUE(logged("no_such_emitter.plist"));
    EXPECT_EQ(ParticleSystemQuad::create(""), nullptr);

    writeFile("garbage.plist", "this is not xml");
    EXPECT_EQ(ParticleSystemQuad::create(writablePath() + "garbage.plist"), nullptr);
    writeFile("other.plist", "<plist version=\"1.0\"><dict><key>frames</key><dict/></dict></plist>");
    EXPECT_EQ(ParticleSystemQuad::create(writablePath() + "other.plist"), nullptr);
}

// Keys that are easy to mix up get different values, so a getter fed from the wrong key shows.
// Gravity keys are read even though the list selects radius mode.
TEST_F(ParticleTest, ReadsTheDesignerKeys) {
    ParticleSystemQuad* system = fromList({
        {"emitterType", "1"},
        {"maxParticles", "120"},
        {"duration", "2.5"},
        {"angle", "45"},
        {"angleVariance", "10"},
        {"speed", "80"},
        {"speedVariance", "8"},
        {"gravityx", "3"},
        {"gravityy", "-9"},
        {"radialAcceleration", "5"},
        {"radialAccelVariance", "1"},
        {"tangentialAcceleration", "6"},
        {"tangentialAccelVariance", "2"},
        {"particleLifespan", "1.5"},
        {"particleLifespanVariance", "0.25"},
        {"startParticleSize", "30"},
        {"startParticleSizeVariance", "4"},
        {"finishParticleSize", "12"},
        {"finishParticleSizeVariance", "3"},
        {"rotationStart", "15"},
        {"rotationStartVariance", "5"},
        {"rotationEnd", "90"},
        {"rotationEndVariance", "7"},
        {"startColorRed", "1"},
        {"startColorGreen", "0.5"},
        {"startColorBlue", "0.25"},
        {"startColorAlpha", "0.75"},
        {"startColorVarianceRed", "0.1"},
        {"startColorVarianceAlpha", "0.2"},
        {"finishColorRed", "0.2"},
        {"finishColorGreen", "0.3"},
        {"finishColorBlue", "0.4"},
        {"finishColorAlpha", "0"},
        {"finishColorVarianceBlue", "0.05"},
        {"sourcePositionx", "160"},
        {"sourcePositiony", "240"},
        {"sourcePositionVariancex", "20"},
        {"sourcePositionVariancey", "30"},
        {"maxRadius", "100"},
        {"maxRadiusVariance", "10"},
        {"minRadius", "5"},
        {"minRadiusVariance", "1"},
        {"rotatePerSecond", "90"},
        {"rotatePerSecondVariance", "9"},
        {"blendFuncSource", "770"},
        {"blendFuncDestination", "1"},
    });
    ASSERT_NE(system, nullptr);
    // The value 1 overrides the default 0 of particleList.
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    EXPECT_EQ(system->getTotalParticles(), 120u);
    EXPECT_FLOAT_EQ(system->getDuration(), 2.5f);
    EXPECT_FLOAT_EQ(system->getAngle(), 45.f);
    EXPECT_FLOAT_EQ(system->getAngleVar(), 10.f);
    EXPECT_FLOAT_EQ(system->getSpeed(), 80.f);
    EXPECT_FLOAT_EQ(system->getSpeedVar(), 8.f);
    EXPECT_EQ(system->getGravity(), Vec2(3.f, -9.f));
    EXPECT_FLOAT_EQ(system->getRadialAccel(), 5.f);
    EXPECT_FLOAT_EQ(system->getRadialAccelVar(), 1.f);
    EXPECT_FLOAT_EQ(system->getTangentialAccel(), 6.f);
    EXPECT_FLOAT_EQ(system->getTangentialAccelVar(), 2.f);
    EXPECT_FLOAT_EQ(system->getLife(), 1.5f);
    EXPECT_FLOAT_EQ(system->getLifeVar(), 0.25f);
    EXPECT_FLOAT_EQ(system->getStartSize(), 30.f);
    EXPECT_FLOAT_EQ(system->getStartSizeVar(), 4.f);
    EXPECT_FLOAT_EQ(system->getEndSize(), 12.f);
    EXPECT_FLOAT_EQ(system->getEndSizeVar(), 3.f);
    EXPECT_FLOAT_EQ(system->getStartSpin(), 15.f);
    EXPECT_FLOAT_EQ(system->getStartSpinVar(), 5.f);
    EXPECT_FLOAT_EQ(system->getEndSpin(), 90.f);
    EXPECT_FLOAT_EQ(system->getEndSpinVar(), 7.f);
    EXPECT_EQ(system->getStartColor(), qx::Color4F(1.f, 0.5f, 0.25f, 0.75f));
    // The list gives only red and alpha here; the channels it leaves out are read as zero.
    EXPECT_EQ(system->getStartColorVar(), qx::Color4F(0.1f, 0.f, 0.f, 0.2f));
    EXPECT_EQ(system->getEndColor(), qx::Color4F(0.2f, 0.3f, 0.4f, 0.f));
    EXPECT_EQ(system->getEndColorVar(), qx::Color4F(0.f, 0.f, 0.05f, 0.f));
    // The designer's source position places the emitter.
    EXPECT_EQ(system->getPosition(), Vec2(160.f, 240.f));
    EXPECT_EQ(system->getPosVar(), Vec2(20.f, 30.f));
    // The radius runs from the maximum to the minimum over a particle's life: maxRadius 100 is the
    // start, minRadius 5 the end.
    EXPECT_FLOAT_EQ(system->getStartRadius(), 100.f);
    EXPECT_FLOAT_EQ(system->getStartRadiusVar(), 10.f);
    EXPECT_FLOAT_EQ(system->getEndRadius(), 5.f);
    EXPECT_FLOAT_EQ(system->getEndRadiusVar(), 1.f);
    EXPECT_FLOAT_EQ(system->getRotatePerSecond(), 90.f);
    EXPECT_FLOAT_EQ(system->getRotatePerSecondVar(), 9.f);
    // Source 770 with destination 1 counts as additive blending.
    EXPECT_TRUE(system->isBlendAdditive());
    // The pool is kept full: total / life per second.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 80.f);
    // Active as soon as it is loaded, before it joins a scene.
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getPositionType(), ParticleSystem::PositionType::FREE);
}

TEST_F(ParticleTest, TexturesComeEmbeddedBesideTheListOrAsPlaceholders) {
    // The package's lists embed a gzip'd 32 x 32 picture.
    ParticleSystemQuad* embedded = ParticleSystemQuad::create("Particles/scatterFire-hd.plist");
    ASSERT_NE(embedded, nullptr);
    ASSERT_NE(embedded->getTexture(), nullptr);
    EXPECT_FALSE(embedded->getTexture()->isPlaceholder());
    EXPECT_EQ(embedded->getTexture()->getPixelsWide(), 32);
    EXPECT_EQ(embedded->getTexture()->getPixelsHigh(), 32);
    EXPECT_EQ(embedded->getTextureRect(), qx::Rect(0.f, 0.f, 32.f, 32.f));
    // Twelve emitters of one list decode its picture once.
    ParticleSystemQuad* again = ParticleSystemQuad::create("Particles/scatterFire-hd.plist");
    ASSERT_NE(again, nullptr);
    // Compares the pointers: both systems share one texture object.
    EXPECT_EQ(again->getTexture(), embedded->getTexture());

    // A picture file beside the list wins over embedded data.
    qx::Image* image = qx::Image::create();
    ASSERT_TRUE(image->initWithSize(8, 4));
    ASSERT_TRUE(image->saveToFile(writablePath() + "dot.png"));
    // The list and dot.png lie in the same folder and the key gives only the bare name, so it is
    // looked up beside the list.
    ParticleSystemQuad* beside = fromList({{"textureFileName", "dot.png"}});
    ASSERT_NE(beside, nullptr);
    ASSERT_NE(beside->getTexture(), nullptr);
    EXPECT_EQ(beside->getTexture()->getPixelsWide(), 8);

    // Nothing usable: still a texture to tune, and a log line.
    ParticleSystemQuad* missing = fromList({{"textureFileName", "absent.png"}}, "q.plist");
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(missing->getTexture(), nullptr);
    EXPECT_TRUE(missing->getTexture()->isPlaceholder());
    EXPECT_TRUE(logged("absent.png"));

    // The data cannot be decoded. The system is still created, with a placeholder instead of its
    // picture.
    ParticleSystemQuad* corrupt = fromList({{"textureImageData", "H4sI!!!!notbase64"}}, "r.plist");
    ASSERT_NE(corrupt, nullptr);
    EXPECT_TRUE(corrupt->getTexture()->isPlaceholder());
}

// The text is base64 around either a compressed stream or the bare bytes. The decoder has to tell
// the three forms apart from the data alone, since nothing else is passed in.
TEST_F(ParticleTest, EmbeddedDataDecodesGzipZlibAndPlain) {
    // "hello" gzip'd, zlib'd and plain.
    const std::string gzip = "H4sIAAAAAAAC/8tIzcnJBwCGphA2BQAAAA==";
    const std::string zlib = "eJzLSM3JyQcABiwCFQ==";
    for (const std::string& text : {gzip, zlib, std::string("aGVsbG8=")}) {
        std::vector<uint8_t> bytes = qx::ParticlePlist::decodeImageData(text);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hello") << text;
    }
    // Truncated streams and non-base64 text give nothing rather than garbage.
    EXPECT_TRUE(qx::ParticlePlist::decodeImageData(gzip.substr(0, 20)).empty());
    // The percent sign is not part of the base64 alphabet, so decoding fails before any
    // decompression.
    EXPECT_TRUE(qx::ParticlePlist::decodeImageData("%%%%").empty());
}

TEST_F(ParticleTest, AutoRemovalComesAtDurationPlusLife) {
    qx::Scene* scene = runScene();
    // Holds a reference of its own, because the system takes itself off the scene and is still
    // examined after that.
    qx::RefPtr<ParticleSystemQuad> system = fromList({{"duration", "0.5"}, {"particleLifespan", "1"}});
    ASSERT_TRUE(system);
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system.get());

    // The update starts with the next frame; emission then runs for 0.5 s (30 frames).
    runFrames(29);
    EXPECT_TRUE(system->isActive());
    // Frame 30 brings the clock to 0.5 s. Emission ends here while the particles already born live
    // on.
    advance();
    EXPECT_FALSE(system->isActive()) << "the duration is reached in frame 30";
    EXPECT_GT(system->getParticleCount(), 0u);

    // 1.5 s after the first emission frame: the last particle born at 0.5 s lives until 1.5 s.
    runFrames(59);
    // After 89 frames, about 1.48 s, the youngest particles are still alive, so it is too early
    // for removal.
    EXPECT_EQ(system->getParent(), scene) << "removed before duration + life";
    EXPECT_GT(system->getParticleCount(), 0u);
    // Two more frames make 91, about 1.52 s, just past duration plus life; the spare frame absorbs
    // rounding.
    runFrames(2);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_FALSE(system->isRunning());
}

// Stopping ends births only. The youngest particle is born just before the stop and lives 1 s, so
// some remain about 0.52 s after it and none about 1.07 s after it.
TEST_F(ParticleTest, StopSystemLetsLivingParticlesDieOut) {
    qx::Scene* scene = runScene();
    ParticleSystemQuad* system = fromList({{"particleLifespan", "1"}});
    ASSERT_NE(system, nullptr);
    scene->addChild(system);
    advanceSeconds(0.5);
    const unsigned int alive = system->getParticleCount();
    // Half a second at 60 per second gives about 30; the lower bound leaves room for the first
    // frame and for rounding.
    EXPECT_GE(alive, 25u);

    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    advance();
    EXPECT_LE(system->getParticleCount(), alive) << "no particle is born after stopSystem";
    advanceSeconds(0.5);
    EXPECT_GT(system->getParticleCount(), 0u) << "particles live out their life";
    advanceSeconds(0.55);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), scene) << "no removal without auto-remove";
}

// 120 particles over a life of 2 s make 60 per second, so a duration of 0.2 s yields 12. All of
// them are still alive when the system is reset at 0.5 s.
TEST_F(ParticleTest, ResetSystemRestartsTheEmitterClock) {
    qx::Scene* scene = runScene();
    ParticleSystemQuad* system = fromList({{"duration", "0.2"}, {"particleLifespan", "2"}, {"maxParticles", "120"}});
    ASSERT_NE(system, nullptr);
    scene->addChild(system);
    advanceSeconds(0.5);
    EXPECT_FALSE(system->isActive());
    const unsigned int born = system->getParticleCount();
    EXPECT_EQ(born, 12u);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_FLOAT_EQ(system->getElapsed(), 0.f);
    // One frame after the reset the 12 old particles are gone and a single new one is born.
    advance();
    EXPECT_EQ(system->getParticleCount(), 1u) << "old particles end, emission starts again";
    advanceSeconds(0.25);
    EXPECT_FALSE(system->isActive());
    // The second round lasts the same 0.2 s and so ends with the same 12 particles.
    EXPECT_EQ(system->getParticleCount(), born);
}

// The list's own rate of 60 replaces the derived 10 / 5 = 2 per second. In 2 s it would give 120
// particles, but the pool stops at 10.
TEST_F(ParticleTest, EmissionRateZeroPausesAndTotalCapsThePool) {
    qx::Scene* scene = runScene();
    ParticleSystemQuad* system = fromList({{"maxParticles", "10"}, {"particleLifespan", "5"}, {"emissionRate", "60"}});
    ASSERT_NE(system, nullptr);
    scene->addChild(system);
    advanceSeconds(2.0);
    EXPECT_EQ(system->getParticleCount(), 10u);
    EXPECT_TRUE(system->isFull());

    system->setTotalParticles(4);
    // Lowering the total cuts off living particles at once, without waiting for a frame.
    EXPECT_EQ(system->getParticleCount(), 4u);
    system->setTotalParticles(50);
    // Room for 50 but no emission: the count stays at 4, since a life of 5 s has not run out after
    // 2.5 s. The system stays active because a zero rate does not end it.
    system->setEmissionRate(0.f);
    advanceSeconds(0.5);
    EXPECT_EQ(system->getParticleCount(), 4u);
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleTest, AFixedSeedReplaysTheSystem) {
    // Several variances at once, so that many random numbers are drawn for each particle and a
    // change in their number or order shows in the trace.
    const std::map<std::string, std::string> spread = {
        {"speed", "100"},
        {"speedVariance", "50"},
        {"angleVariance", "180"},
        {"particleLifespanVariance", "0.5"},
        {"sourcePositionVariancex", "40"},
        {"startParticleSizeVariance", "8"},
        {"gravityy", "-50"},
        {"startColorVarianceRed", "0.5"},
        {"radialAcceleration", "10"},
        {"tangentialAccelVariance", "20"},
    };
    qx::Scene* scene = runScene();
    auto run = [&](uint32_t seed) {
        // Seeded before the system is made, so that each run starts from the same point of the
        // random sequence.
        qx::Random::getInstance()->setSeed(seed);
        ParticleSystemQuad* system = fromList(spread);
        scene->addChild(system);
        advanceSeconds(0.75);
        std::vector<float> trace;
        for (size_t i = 0; i < system->getParticleCount(); ++i) {
            Vec2 at = system->getParticlePosition(i);
            const ParticleSystem::Particle& p = system->getParticles()[i];
            // Five floats for each particle, in pool order. The runs are compared bit for bit in
            // effect, without a tolerance.
            trace.insert(trace.end(), {at.x, at.y, p.size, p.color.r, p.timeToLive});
        }
        // Left on the scene, this system would go on drawing from the shared generator and disturb
        // the next run.
        system->removeFromParent();
        return trace;
    };
    std::vector<float> first = run(99);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(run(99), first);
    EXPECT_NE(run(100), first);
}

// What is drawn, exactly: every living particle's place in the emitter's space, size, spin, colour and
// remaining life, in drawing order, as FNV-1a over the float bits (a signed zero counts as zero). The
// figures were taken from the straightforward update; a faster one must draw the same particles.
uint64_t drawnDigest(const ParticleSystem* system) {
    // The recorded digests depend on this starting value; with another one they would all have to
    // be taken again.
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](float value) {
        // Adding positive zero turns a negative zero into a positive one and leaves other numbers
        // as they are, so both zeros hash alike.
        value += 0.f;
        uint32_t bits = 0;
        // Copies the bit pattern; reading the float through an integer pointer would be undefined
        // behaviour.
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            // Takes the lowest byte first by shifting, so the digest does not depend on the byte
            // order of the machine.
            hash ^= (bits >> (8 * i)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    // With the count mixed in first, the number of particles is part of the digest as well as
    // their values.
    mix(static_cast<float>(system->getParticleCount()));
    for (size_t i = 0; i < system->getParticleCount(); ++i) {
        const Vec2 at = system->getParticlePosition(i);
        const ParticleSystem::Particle& p = system->getParticles()[i];
        // Nine floats, 36 bytes, for each particle. Their order is part of the recorded digests.
        for (float value : {at.x, at.y, p.size, p.rotation, p.color.r, p.color.g, p.color.b, p.color.a, p.timeToLive})
            mix(value);
    }
    return hash;
}

// Compares what each setup draws with a recorded digest. A system that copies its settings from
// another must reach the same digest as the one made from the list, as both start from the same
// seed.
TEST_F(ParticleTest, AFixedSeedDrawsTheSameParticlesInEveryMode) {
    using Type = ParticleSystem::PositionType;
    // One setup and its expected digest. An empty key map selects the list that ships with the
    // package.
    struct Case {
        const char* name;
        std::map<std::string, std::string> keys;  // "" for the package's landing puff
        Type type;
        bool rotationIsDir;
        uint64_t digest;
    };
    const Case cases[] = {
        {"gravity, radial and tangential",
         {{"speed", "120"},
          {"speedVariance", "60"},
          {"angleVariance", "180"},
          {"gravityy", "-80"},
          {"radialAcceleration", "15"},
          {"radialAccelVariance", "10"},
          {"tangentialAcceleration", "-5"},
          {"tangentialAccelVariance", "20"},
          {"particleLifespanVariance", "0.6"},
          {"sourcePositionVariancex", "30"},
          {"startColorVarianceRed", "0.4"},
          {"finishColorVarianceAlpha", "0.5"},
          {"rotationEnd", "270"},
          {"rotationStartVariance", "90"}},
         Type::FREE,
         false,
         0x5b43dcacc23b924dull},
        {"gravity only, spin along the path",
         {{"speed", "90"},
          {"speedVariance", "30"},
          {"angleVariance", "60"},
          {"gravityx", "25"},
          {"gravityy", "-40"},
          {"particleLifespanVariance", "0.3"},
          {"startParticleSizeVariance", "4"},
          {"finishParticleSizeVariance", "2"}},
         Type::RELATIVE,
         true,
         0x4e757ed6ff4576cdull},
        {"radius mode",
         {{"emitterType", "1"},
          {"maxRadius", "80"},
          {"maxRadiusVariance", "10"},
          {"minRadius", "5"},
          {"rotatePerSecond", "120"},
          {"rotatePerSecondVariance", "40"},
          {"angleVariance", "180"},
          {"particleLifespanVariance", "0.4"},
          {"finishParticleSize", "-1"}},
         Type::GROUPED,
         false,
         0x9e6da185178d053eull},
        {"the landing puff", {}, Type::FREE, false, 0x46fc15e9f79326cbull},
    };
    qx::Scene* scene = runScene();
    // Each list twice: the system made from it, then one that copies the settings of a system made from it.
    for (int run = 0; run < 2 * static_cast<int>(std::size(cases)); ++run) {
        // Even runs use the list, odd runs the copy: run 5 is cases[2], copied.
        const Case& c = cases[run / 2];
        const bool copied = run % 2 == 1;
        SCOPED_TRACE(std::string(c.name) + (copied ? ", copied" : ""));
        ParticleSystemQuad* system =
            c.keys.empty() ? ParticleSystemQuad::create("Particles/cascade_machine_hit.plist") : fromList(c.keys);
        ASSERT_NE(system, nullptr);
        if (copied) {
            // The copy takes over the texture and the pool size and replaces the original, which
            // never joins the scene and so plays no part in the digest.
            ParticleSystemQuad* copy = ParticleSystemQuad::create();
            ASSERT_TRUE(copy->initWithSettingsOf(system));
            EXPECT_EQ(copy->getTexture(), system->getTexture());
            EXPECT_EQ(copy->getTotalParticles(), system->getTotalParticles());
            system = copy;
        }
        // Set after loading and copying, so that random numbers drawn during either would not
        // shift the sequence.
        qx::Random::getInstance()->setSeed(4242);
        // Keeps emission going through all 45 frames, whatever duration the list gives.
        system->setDuration(ParticleSystem::DURATION_INFINITY);
        system->setPositionType(c.type);
        system->setRotationIsDir(c.rotationIsDir);
        qx::Node* parent = qx::Node::create();
        parent->setPosition(Vec2(100.f, 50.f));
        scene->addChild(parent);
        parent->addChild(system);
        for (int frame = 0; frame < 45; ++frame) {
            // Emitter and parent both move, so every position type keeps its particles its own way.
            parent->setPosition(parent->getPosition() + Vec2(3.f, 1.f));
            // Per frame the emitter moves (-1, 2) within a parent that moves (3, 1), which is (2,
            // 3) in the world. FREE, RELATIVE and GROUPED therefore give three different pictures.
            system->setPosition(system->getPosition() + Vec2(-1.f, 2.f));
            runFrames(1);
        }
        // A system without particles would hash its count alone and test nothing.
        ASSERT_GT(system->getParticleCount(), 0u);
        // On a mismatch the message prints the new digest in hexadecimal, the form used in the
        // table.
        EXPECT_EQ(drawnDigest(system), c.digest) << std::hex << drawnDigest(system);
        // Takes the system off the scene so it draws no random numbers during the next run.
        parent->removeFromParentAndCleanup(true);
    }
}

// FREE particles keep their place in the world, RELATIVE ones their place in the parent, GROUPED
// ones their place in the emitter. With a speed of 0 they do not move by themselves, so each shift
// seen comes from the emitter or its parent.
TEST_F(ParticleTest, PositionTypesDecideWhereLivingParticlesGo) {
    // The expected world positions after each of the two moves, in the order in which they happen.
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 afterEmitterMoves;  // world position of the particles born at (100, 100) in the parent
        Vec2 afterParentMoves;
    };
    const Case cases[] = {
        // Born at world (150, 100) (parent at (50, 0)); the emitter then moves by (200, 0), the parent by (0, 300).
        {ParticleSystem::PositionType::FREE, {150.f, 100.f}, {150.f, 100.f}},
        {ParticleSystem::PositionType::RELATIVE, {150.f, 100.f}, {150.f, 400.f}},
        {ParticleSystem::PositionType::GROUPED, {350.f, 100.f}, {350.f, 400.f}},
    };
    qx::Scene* scene = runScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        qx::Node* parent = qx::Node::create();
        parent->setPosition(50.f, 0.f);
        scene->addChild(parent);
        ParticleSystemQuad* system =
            fromList({{"particleLifespan", "10"}, {"maxParticles", "5"}, {"emissionRate", "60"}});
        ASSERT_NE(system, nullptr);
        system->setPositionType(c.type);
        system->setPosition(100.f, 100.f);
        parent->addChild(system);
        // Six frames at one birth per frame fill the pool of 5, and the life of 10 s keeps them
        // all to the end.
        advanceSeconds(0.1);
        ASSERT_GT(system->getParticleCount(), 0u);
        // Stopped before the emitter moves, so that no particle is born at a later place and
        // spoils the comparison.
        system->stopSystem();

        // Moved by an action, as emitters riding a sprite are.
        system->runAction(qx::MoveBy::create(0.2f, Vec2(200.f, 0.f)));
        // Slightly longer than the 0.2 s action, so the move has finished when positions are read.
        advanceSeconds(0.25);
        for (size_t i = 0; i < system->getParticleCount(); ++i) {
            // Particle positions are given in the emitter's space and have to be converted before
            // they can be compared in the world.
            Vec2 world = system->convertToWorldSpace(system->getParticlePosition(i));
            EXPECT_TRUE(world.fuzzyEquals(c.afterEmitterMoves, 0.01f)) << world.x << ", " << world.y;
        }
        // No frame runs between this move and the reads below, so the positions have to follow
        // from the nodes' present places rather than from the last update.
        parent->setPosition(50.f, 300.f);
        for (size_t i = 0; i < system->getParticleCount(); ++i) {
            Vec2 world = system->convertToWorldSpace(system->getParticlePosition(i));
            EXPECT_TRUE(world.fuzzyEquals(c.afterParentMoves, 0.01f)) << world.x << ", " << world.y;
        }
    }
}

// Start and end radius are both 50, so the distance stays constant over a particle's life, while
// the rotation and the full spread of angles vary only the direction.
TEST_F(ParticleTest, RadiusModeCirclesTheSourceAtTheStartRadius) {
    qx::Scene* scene = runScene();
    ParticleSystemQuad* system = fromList({{"emitterType", "1"},
                                           {"maxRadius", "50"},
                                           {"minRadius", "50"},
                                           {"rotatePerSecond", "90"},
                                           {"angleVariance", "180"}});
    ASSERT_NE(system, nullptr);
    system->setPositionType(ParticleSystem::PositionType::GROUPED);
    scene->addChild(system);
    advanceSeconds(0.5);
    ASSERT_GT(system->getParticleCount(), 0u);
    for (size_t i = 0; i < system->getParticleCount(); ++i) {
        // The position is relative to the emitter, so its length is the distance from the source.
        EXPECT_NEAR(system->getParticlePosition(i).length(), 50.f, 0.01f);
    }
}

TEST_F(ParticleTest, SystemsLeftOffSceneDoNotRun) {
    qx::Scene* scene = runScene();
    ParticleSystemQuad* system = fromList({});
    ASSERT_NE(system, nullptr);
    // Keeps the system alive while it has no parent.
    qx::RefPtr<ParticleSystemQuad> keep(system);
    scene->addChild(system);
    advanceSeconds(0.2);
    const unsigned int count = system->getParticleCount();
    // Removed without cleanup, the system must stand still: 0.2 s later not one particle has been
    // born or has died.
    system->removeFromParentAndCleanup(false);
    advanceSeconds(0.2);
    EXPECT_EQ(system->getParticleCount(), count);
    // Cleaned up and added again: it runs again.
    scene->addChild(system);
    // Cleanup could end the updates for good; adding the system again has to start them anew,
    // which the growing count shows.
    system->removeFromParentAndCleanup(true);
    scene->addChild(system);
    advanceSeconds(0.2);
    EXPECT_GT(system->getParticleCount(), count);
}

// A system drawn through a batch has to use the batch's picture, so joining replaces the texture
// it loaded from its own list. Leaving clears its link to the batch.
TEST_F(ParticleTest, BatchNodeSharesItsTextureWithItsSystems) {
    qx::Image* image = qx::Image::create();
    ASSERT_TRUE(image->initWithSize(16, 16));
    qx::Texture2D* texture = qx::TextureCache::getInstance()->addUIImage(image, "batch-test");
    qx::ParticleBatchNode* batch = qx::ParticleBatchNode::createWithTexture(texture, 1500);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 1500u);

    ParticleSystemQuad* system = ParticleSystemQuad::create("Particles/scatterFire.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system->getTexture(), texture);
    batch->addChild(system, 14);
    EXPECT_EQ(system->getTexture(), texture);
    EXPECT_EQ(system->getBatchNode(), batch);

    // A plain node is refused with a log line, and the child count stays at 1.
    batch->addChild(qx::Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_TRUE(logged("only particle systems"));

    // Holds the system past its removal, so that its batch pointer can still be read.
    qx::RefPtr<ParticleSystemQuad> keep(system);
    system->removeFromParent();
    EXPECT_EQ(system->getBatchNode(), nullptr);
    // Without its picture a batch is not created at all, unlike a system, which falls back to a
    // placeholder.
    EXPECT_EQ(qx::ParticleBatchNode::create("Particles/no_such_page.png"), nullptr);
}

TEST_F(ParticleTest, DrawsOneDotPerParticleOnlyWhileATargetIsBound) {
    qx::Scene* scene = runScene();
    // Start and finish colour are the same red, so a dot has the same colour at whatever age its
    // particle is drawn.
    ParticleSystemQuad* system = fromList({{"startColorRed", "1"},
                                           {"startColorGreen", "0"},
                                           {"startColorBlue", "0"},
                                           {"finishColorRed", "1"},
                                           {"finishColorGreen", "0"},
                                           {"finishColorBlue", "0"}});
    ASSERT_NE(system, nullptr);
    system->setPosition(200.f, 100.f);
    scene->addChild(system);
    advanceSeconds(0.2);
    ASSERT_GT(system->getParticleCount(), 0u);

    qx::Renderer* renderer = qx::Renderer::getInstance();
    // The renderer is shared, so recording starts with an empty list and is switched off and
    // cleared again at the end.
    renderer->setRecording(true);
    renderer->clearDrawCalls();
    scene->visit();
    EXPECT_TRUE(renderer->getDrawCalls().empty()) << "nothing is drawn without a target";

    qx::Image* target = qx::Image::create();
    ASSERT_TRUE(target->initWithSize(400, 200));
    // The target is 400 x 200 at scale 1, which puts the emitter at (200, 100) in its middle.
    renderer->beginTarget(target, 1.f, qx::Size(400.f, 200.f));
    scene->visit();
    renderer->endTarget();
    size_t dots = 0;
    for (const auto& call : renderer->getDrawCalls()) {
        // Other kinds of draw calls from the scene do not count.
        if (call.kind != "dot") continue;
        ++dots;
        EXPECT_EQ(call.color.r, 255);
        EXPECT_EQ(call.color.g, 0);
    }
    renderer->setRecording(false);
    renderer->clearDrawCalls();
    // Visiting the scene does not advance the clock, so the particle count is still the one that
    // was drawn.
    EXPECT_EQ(dots, system->getParticleCount());
}

}  // namespace
