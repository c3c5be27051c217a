// Particle systems and skeletons found by name: each candidate file is written where its name says, with a
// marker of its own (a particle count, the skeleton's file name), so a lookup that builds a path one
// character off finds nothing or the wrong file. The package folder of the test ("pkg/" in the writable
// folder, searched first) stands in for the app package: "retro" is a packaged machine, "casino" is
// downloaded as package 3 and the feature "inbox" as package 4.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "skeleton/SkeletonAnimation.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

using qx::ParticleSystemQuad;
using qx::SkeletonAnimation;

// A small particle list in property-list form. The particle limit is the marker: a test writes a
// different number into each file and reads it back with getTotalParticles to learn which file was
// loaded.
std::string particleList(int maxParticles) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "<key>maxParticles</key><real>" +
           std::to_string(maxParticles) +
           "</real>\n<key>duration</key><real>-1</real>\n<key>particleLifespan</key><real>1</real>\n"
           "<key>emitterType</key><real>0</real>\n</dict>\n</plist>\n";
}

// Fixture for lookups by name. Tests write candidate files, set the resolution and the current
// machine, and then ask Tools for an object whose marker or file name shows which candidate won.
class EmittersAndSkeletonsTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        qx::FileUtils::getInstance()->addSearchPath(writablePath() + "pkg/", true);
    }

    // Decides which set of names is looked for: the high-resolution one has "hd" on the download
    // folder and "-hd" on the file, the other has neither.
    void setHighRes(bool on) { app()->launch().highResolutionAssets = on; }
};

// One lookup with the state it needs. Resolution and current machine are part of each row, so rows
// do not depend on what an earlier one left behind.
struct EmitterCase {
    const char* what;
    bool highRes;
    const char* currentTheme;
    std::function<ParticleSystemQuad*()> make;
    // The marker of the list expected, 0 for nothing.
    int marker;
};

// All candidates are written before the first lookup, so each one competes with seven others plus
// the decoys. The result must be the right file and not merely the only one present.
TEST_F(EmittersAndSkeletonsTest, EmittersComeFromTheListTheirOwnerNames) {
    // For "fire" on the downloaded machine the path consists of the folder, the machine, its
    // package number and the name with the machine as suffix. The low-resolution twin below has
    // its own marker, 12, so mixing up the two shows at once.
    writeFile("themeAssetshd/casino/3/fire_casino-hd.plist", particleList(11));
    writeFile("themeAssets/casino/3/fire_casino.plist", particleList(12));
    writeFile("pkg/Stage/Retro/fire_retro-hd.plist", particleList(13));
    writeFile("pkg/Stage/Retro/fire_retro.plist", particleList(14));
    // A feature's list carries no feature suffix, unlike a machine's list and unlike a feature's
    // skeleton export.
    writeFile("featureAssetshd/inbox/4/fire-hd.plist", particleList(15));
    writeFile("featureAssets/inbox/4/fire.plist", particleList(16));
    writeFile("pkg/Particles/qx_glow-hd.plist", particleList(17));
    writeFile("pkg/Particles/qx_glow.plist", particleList(18));
    // Decoys one rule off: a feature list with the feature suffix, a machine list without the tag suffix.
    writeFile("featureAssetshd/inbox/4/smoke_inbox-hd.plist", particleList(90));
    // Markers 90 and 91 appear in no row. A lookup that dropped or added a suffix would find a
    // decoy and return a system where null is expected.
    writeFile("themeAssetshd/casino/3/smoke-hd.plist", particleList(91));

    // The rows with a given machine set a different current one. With "casino" current and "retro"
    // given, 13 is expected and 11 would mean that the argument was ignored.
    const std::vector<EmitterCase> cases = {
        {"current downloaded machine", true, "casino", [] { return Tools::emitterByStage("fire"); }, 11},
        {"current downloaded machine sd", false, "casino", [] { return Tools::emitterByStage("fire"); }, 12},
        {"current packaged machine", true, "retro", [] { return Tools::emitterByStage("fire"); }, 13},
        {"current machine without the list", true, "casino", [] { return Tools::emitterByStage("smoke"); }, 0},
        {"given packaged machine", true, "casino", [] { return Tools::emitterByStageWithStage("fire", "retro"); }, 13},
        {"given packaged machine sd", false, "casino", [] { return Tools::emitterByStageWithStage("fire", "retro"); },
         14},
        {"given downloaded machine", true, "retro", [] { return Tools::emitterByStageWithStage("fire", "casino"); },
         11},
        {"given machine without the list", true, "casino",
         [] { return Tools::emitterByStageWithStage("smoke", "casino"); }, 0},
        {"machine without a version", true, "casino",
         [] { return Tools::emitterByStageWithStage("fire", "no_such_machine"); }, 0},
        {"feature", true, "casino", [] { return Tools::emitterByFeatureWithFeature("fire", "inbox"); }, 15},
        {"feature sd", false, "casino", [] { return Tools::emitterByFeatureWithFeature("fire", "inbox"); }, 16},
        {"feature list has no suffix", true, "casino",
         [] { return Tools::emitterByFeatureWithFeature("smoke", "inbox"); }, 0},
        {"shared", true, "casino", [] { return Tools::emitterForName("qx_glow"); }, 17},
        {"shared sd", false, "casino", [] { return Tools::emitterForName("qx_glow"); }, 18},
        {"shared missing", true, "casino", [] { return Tools::emitterForName("qx_no_such_glow"); }, 0},
    };
    for (const EmitterCase& c : cases) {
        // Both settings must be in place before make() runs, because the lookup reads them while
        // it builds the path.
        setHighRes(c.highRes);
        g_sCurrentTheme = c.currentTheme;
        ParticleSystemQuad* system = c.make();
        if (c.marker == 0) {
            EXPECT_EQ(system, nullptr) << c.what;
        } else {
            // A missing system ends the whole test here, since the next line would use the null
            // pointer. The checks that do not stop name their row, so several wrong rows can show
            // up in one run.
            ASSERT_NE(system, nullptr) << c.what;
            EXPECT_EQ(system->getTotalParticles(), static_cast<unsigned int>(c.marker)) << c.what;
        }
    }
}

// Writes no list of its own, so the name has to be found beyond the test's folder, among the files
// that come with the app. The particle count is not set by the test, so it checks only that a
// system is created at both resolutions.
TEST_F(EmittersAndSkeletonsTest, TheAppPackageListsLoadByTheirSharedName) {
    for (bool highRes : {true, false}) {
        setHighRes(highRes);
        EXPECT_NE(Tools::emitterForName("cupcake-twinkle"), nullptr) << highRes;
    }
}

// All three lookups return null for a missing list, but they differ in the log: two look for the
// file first, while emitterByStage lets the engine try and report it. No list is written here.
TEST_F(EmittersAndSkeletonsTest, OnlyTheTestedLookupsSpareTheEngineAMissingList) {
    g_sCurrentTheme = "casino";
    EXPECT_EQ(Tools::emitterByStageWithStage("smoke", "casino"), nullptr);
    EXPECT_EQ(Tools::emitterByFeatureWithFeature("smoke", "inbox"), nullptr);
    // These two checks must stay ahead of the emitterByStage call below. It logs the same machine
    // file name, and the log keeps its lines for the rest of the test.
    EXPECT_FALSE(logged("smoke_casino-hd.plist"));
    EXPECT_FALSE(logged("smoke-hd.plist"));

    EXPECT_EQ(Tools::emitterByStage("smoke"), nullptr);
    EXPECT_TRUE(logged("smoke_casino-hd.plist")) << "the untested lookup leaves the missing list to the engine";
}

// One skeleton lookup. The expected files are given as text and compared with what the skeleton
// reports, so no marker inside the files is needed.
struct SkeletonCase {
    const char* what;
    bool highRes;
    std::function<SkeletonAnimation*()> make;
    // Relative to the writable folder; "" for nothing.
    const char* json;
    const char* atlas;
    // Not compared in rows that expect nothing; those hold 0 as a filler.
    float scale;
};

// A skeleton needs two files, the export and its atlas, and both have to follow the same naming
// rule. Rows that expect null leave one of them out, use a name or machine that does not exist, or
// miss the feature suffix.
TEST_F(EmittersAndSkeletonsTest, SkeletonsComeFromTheExportAndAtlasTheirOwnerNames) {
    for (const char* file :
         {"pkg/Spine/hero-hd.json", "pkg/Spine/hero-hd.atlas", "pkg/Spine/hero.json", "pkg/Spine/hero.atlas",
          "themeAssetshd/casino/3/hero_casino-hd.json", "themeAssetshd/casino/3/hero_casino-hd.atlas",
          "pkg/Stage/Retro/hero_retro.json", "pkg/Stage/Retro/hero_retro.atlas",
          "featureAssetshd/inbox/4/hero_inbox-hd.json", "featureAssetshd/inbox/4/hero_inbox-hd.atlas",
          // an export whose atlas is missing, and a feature export without the feature suffix
          "themeAssetshd/casino/3/lonely_casino-hd.json", "featureAssetshd/inbox/4/imp-hd.json",
          "featureAssetshd/inbox/4/imp-hd.atlas"}) {
        // The content is the same everywhere and is no real export. The test compares only file
        // names and the scale, so it is enough that the files exist.
        writeFile(file, "placeholder");
    }
    // Packaged skeletons are expected by their relative name, downloaded ones by the full path
    // below the writable folder. "{W}" marks the latter, as the table holds plain text and that
    // folder is known only at run time. The scales differ between rows, so a fixed or dropped
    // scale would be noticed.
    const std::vector<SkeletonCase> cases = {
        {"shared", true, [] { return Tools::createSkeletonWithName("Spine/hero", 0.5f); }, "Spine/hero-hd.json",
         "Spine/hero-hd.atlas", 0.5f},
        {"shared sd", false, [] { return Tools::createSkeletonWithName("Spine/hero", 1.f); }, "Spine/hero.json",
         "Spine/hero.atlas", 1.f},
        {"shared missing", true, [] { return Tools::createSkeletonWithName("Spine/villain", 1.f); }, "", "", 0.f},
        {"downloaded machine", true, [] { return Tools::createSkeletonWithName("hero", "casino", 0.8f); },
         "{W}themeAssetshd/casino/3/hero_casino-hd.json", "{W}themeAssetshd/casino/3/hero_casino-hd.atlas", 0.8f},
        {"packaged machine sd", false, [] { return Tools::createSkeletonWithName("hero", "retro", 1.f); },
         "Stage/Retro/hero_retro.json", "Stage/Retro/hero_retro.atlas", 1.f},
        {"machine without the atlas", true, [] { return Tools::createSkeletonWithName("lonely", "casino", 1.f); }, "",
         "", 0.f},
        {"machine without a version", true,
         [] { return Tools::createSkeletonWithName("hero", "no_such_machine", 1.f); }, "", "", 0.f},
        {"feature", true, [] { return Tools::createSkeletonWithFeature("hero", "inbox", 0.75f); },
         "{W}featureAssetshd/inbox/4/hero_inbox-hd.json", "{W}featureAssetshd/inbox/4/hero_inbox-hd.atlas", 0.75f},
        {"feature export takes the feature suffix", true,
         [] { return Tools::createSkeletonWithFeature("imp", "inbox", 1.f); }, "", "", 0.f},
    };
    for (const SkeletonCase& c : cases) {
        setHighRes(c.highRes);
        SkeletonAnimation* skeleton = c.make();
        // Rows without an expected export end here. The comparisons further down need a skeleton
        // and would otherwise go through a null pointer.
        if (*c.json == '\0') {
            EXPECT_EQ(skeleton, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(skeleton, nullptr) << c.what;
        // Works on its own copy of the text, so the table stays unchanged. rfind with position 0
        // matches at the very start only: "{W}themeAssetshd/..." gets the writable folder in place
        // of its first three characters, while "Spine/hero.json" comes back as it is.
        auto expand = [this](std::string text) {
            if (text.rfind("{W}", 0) == 0) text.replace(0, 3, writablePath());
            return text;
        };
        EXPECT_EQ(skeleton->getSkeletonFile(), expand(c.json)) << c.what;
        // Checked apart from the export, so an atlas taken from another folder or resolution is
        // reported even when the export is right.
        EXPECT_EQ(skeleton->getAtlasFile(), expand(c.atlas)) << c.what;
        EXPECT_FLOAT_EQ(skeleton->getSkeletonScale(), c.scale) << c.what;
    }
}

}  // namespace
