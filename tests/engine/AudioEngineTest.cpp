#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"

namespace fs = std::filesystem;
using qx::AudioEngine;
using qx::AudioEventKind;

namespace {

constexpr const char* kMusic = "Sound/AllSound/lobby_bg_music.ogg";
constexpr const char* kOtherMusic = "Sound/AllSound/stage.ogg";
constexpr const char* kEffect = "Sound/AllSound/coin.ogg";
constexpr const char* kMissing = "Sound/AllSound/none.ogg";

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qx-au-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        fs::create_directories(_dir + "/Sound/AllSound");
        for (const char* name : {kMusic, kOtherMusic, kEffect}) std::ofstream(_dir + "/" + name) << "ogg";
        _savedRoot = files()->getPackageRoot();
        files()->setPackageRoot(_dir);
    }
    void TearDown() override {
        files()->setPackageRoot(_savedRoot);
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    static qx::FileUtils* files() { return qx::FileUtils::getInstance(); }

    std::vector<AudioEventKind> kinds() const {
        std::vector<AudioEventKind> out;
        for (const qx::AudioEvent& e : _audio.getRecord()) out.push_back(e.kind);
        return out;
    }

    AudioEngine _audio;
    std::string _dir;
    std::string _savedRoot;
};

TEST_F(AudioEngineTest, MusicChannelFollowsPlayPauseResumeStop) {
    _audio.preloadBackgroundMusic(kMusic);
    _audio.playBackgroundMusic(kMusic, true);
    EXPECT_TRUE(_audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(_audio.isBackgroundMusicLooping());
    EXPECT_EQ(_audio.getCurrentMusicPath(), kMusic);

    _audio.pauseBackgroundMusic();
    EXPECT_FALSE(_audio.isBackgroundMusicPlaying());
    EXPECT_EQ(_audio.getCurrentMusicPath(), kMusic);
    _audio.resumeBackgroundMusic();
    EXPECT_TRUE(_audio.isBackgroundMusicPlaying());

    _audio.setBackgroundMusicVolume(0.15f);
    _audio.playBackgroundMusic(kOtherMusic, false);  // replaces the first
    EXPECT_EQ(_audio.getCurrentMusicPath(), kOtherMusic);
    EXPECT_FALSE(_audio.isBackgroundMusicLooping());
    _audio.stopBackgroundMusic(true);
    EXPECT_FALSE(_audio.isBackgroundMusicPlaying());
    EXPECT_EQ(_audio.getCurrentMusicPath(), "");

    const std::vector<AudioEventKind> expected = {
        AudioEventKind::PRELOAD_MUSIC, AudioEventKind::PLAY_MUSIC,   AudioEventKind::PAUSE_MUSIC,
        AudioEventKind::RESUME_MUSIC,  AudioEventKind::MUSIC_VOLUME, AudioEventKind::PLAY_MUSIC,
        AudioEventKind::STOP_MUSIC,
    };
    EXPECT_EQ(kinds(), expected);
    const auto& record = _audio.getRecord();
    EXPECT_TRUE(record[1].loop);
    EXPECT_FLOAT_EQ(record[4].volume, 0.15f);
    EXPECT_FLOAT_EQ(record[5].volume, 0.15f);  // the volume the second music started at
    EXPECT_EQ(record[6].path, kOtherMusic);
    EXPECT_TRUE(record[6].releaseData);
    EXPECT_EQ(_audio.countEvents(AudioEventKind::PLAY_MUSIC), 2u);
    EXPECT_EQ(_audio.countEvents(AudioEventKind::PLAY_MUSIC, kMusic), 1u);
}

TEST_F(AudioEngineTest, MissingMusicLeavesTheChannelSilent) {
    _audio.playBackgroundMusic(kMusic, true);
    _audio.playBackgroundMusic(kMissing, true);
    EXPECT_FALSE(_audio.isBackgroundMusicPlaying());
    EXPECT_EQ(_audio.getCurrentMusicPath(), "");
    ASSERT_EQ(_audio.getRecord().size(), 2u);
    EXPECT_FALSE(_audio.getRecord()[1].found);
    EXPECT_EQ(_audio.getRecord()[1].path, kMissing);
    _audio.resumeBackgroundMusic();
    EXPECT_FALSE(_audio.isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, VolumesAreClamped) {
    const struct {
        float in, out;
    } cases[] = {{0.5f, 0.5f}, {-1.f, 0.f}, {2.f, 1.f}, {NAN, 0.f}, {0.f, 0.f}, {1.f, 1.f}};
    for (const auto& c : cases) {
        _audio.setBackgroundMusicVolume(c.in);
        _audio.setEffectsVolume(c.in);
        EXPECT_EQ(_audio.getBackgroundMusicVolume(), c.out) << c.in;
        EXPECT_EQ(_audio.getEffectsVolume(), c.out) << c.in;
    }
}

// A miss costs several searches of the disk and the game asks for the same missing sounds every spin, so
// it is remembered: a package name until the resolutions change, a full path until its folder is named.
TEST_F(AudioEngineTest, AMissIsRememberedUntilItsResolutionsOrItsFolderChange) {
    const std::string package = "Sound/AllSound/late.ogg";
    const std::string folder = _dir + "/Downloads/";
    const std::string full = folder + "late.ogg";
    EXPECT_EQ(_audio.playEffect(package), AudioEngine::INVALID_EFFECT_ID);
    EXPECT_EQ(_audio.playEffect(full), AudioEngine::INVALID_EFFECT_ID);
    fs::create_directories(folder);
    std::ofstream(_dir + "/" + package) << "ogg";
    std::ofstream(full) << "ogg";
    EXPECT_EQ(_audio.playEffect(package), AudioEngine::INVALID_EFFECT_ID) << "remembered";
    EXPECT_EQ(_audio.playEffect(full), AudioEngine::INVALID_EFFECT_ID) << "remembered";
    EXPECT_EQ(_audio.countEvents(AudioEventKind::PLAY_EFFECT), 4u) << "a remembered miss is still recorded";
    EXPECT_FALSE(_audio.getRecord().back().found);

    _audio.forgetMissingUnder(_dir + "/Other/");
    EXPECT_EQ(_audio.playEffect(full), AudioEngine::INVALID_EFFECT_ID) << "another folder";
    _audio.forgetMissingUnder(folder);
    EXPECT_NE(_audio.playEffect(full), AudioEngine::INVALID_EFFECT_ID);
    EXPECT_EQ(_audio.playEffect(package), AudioEngine::INVALID_EFFECT_ID) << "a package name is not below it";
    files()->purgeCachedEntries();
    EXPECT_NE(_audio.playEffect(package), AudioEngine::INVALID_EFFECT_ID);

    const std::string gone = "Sound/AllSound/gone.ogg";
    EXPECT_EQ(_audio.playEffect(gone), AudioEngine::INVALID_EFFECT_ID);
    std::ofstream(_dir + "/" + gone) << "ogg";
    _audio.end();
    EXPECT_NE(_audio.playEffect(gone), AudioEngine::INVALID_EFFECT_ID) << "end forgets every miss";
}

// The first lookup after the package's manifest changed (a reload, a new package root) empties the file
// resolutions on its way: the miss it finds belongs to the resolutions after that, and is remembered as well.
TEST_F(AudioEngineTest, AMissFoundJustAfterTheManifestChangedIsRemembered) {
    const std::string package = "Sound/AllSound/late.ogg";
    qx::PackageManifest::getInstance()->reload();
    EXPECT_EQ(_audio.playEffect(package), AudioEngine::INVALID_EFFECT_ID);
    std::ofstream(_dir + "/" + package) << "ogg";
    EXPECT_EQ(_audio.playEffect(package), AudioEngine::INVALID_EFFECT_ID) << "remembered";
    files()->purgeCachedEntries();
    EXPECT_NE(_audio.playEffect(package), AudioEngine::INVALID_EFFECT_ID);
}

TEST_F(AudioEngineTest, EffectIdsAndTheirLifetimes) {
    EXPECT_EQ(_audio.playEffect(kMissing), AudioEngine::INVALID_EFFECT_ID);
    EXPECT_EQ(static_cast<unsigned int>(-1), AudioEngine::INVALID_EFFECT_ID);
    EXPECT_TRUE(_audio.getActiveEffectIds().empty());
    EXPECT_FALSE(_audio.getRecord().back().found);

    // The same file twice at once: two ids.
    const unsigned int loop = _audio.playEffect(kEffect, true);
    const unsigned int once = _audio.playEffect(kEffect, false, 1.2f, 0.f, 0.8f);
    const unsigned int again = _audio.playEffect(kEffect, false, 1.4f);
    EXPECT_NE(loop, AudioEngine::INVALID_EFFECT_ID);
    EXPECT_NE(loop, once);
    EXPECT_NE(once, again);
    EXPECT_NE(loop, 0u);
    EXPECT_EQ(_audio.getActiveEffectIds(), (std::set<unsigned int>{loop, once, again}));
    EXPECT_TRUE(_audio.isEffectLooping(loop));
    EXPECT_EQ(_audio.getEffectPath(once), kEffect);
    const qx::AudioEvent& played = _audio.getRecord()[2];
    EXPECT_EQ(played.id, once);
    EXPECT_FLOAT_EQ(played.pitch, 1.2f);
    EXPECT_FLOAT_EQ(played.gain, 0.8f);

    _audio.pauseEffect(loop);
    EXPECT_TRUE(_audio.isEffectPaused(loop));
    _audio.resumeEffect(loop);
    EXPECT_FALSE(_audio.isEffectPaused(loop));

    // One-shots end by themselves only when the test says so; the loop keeps going until stopped.
    _audio.finishOneShotEffects();
    EXPECT_EQ(_audio.getActiveEffectIds(), (std::set<unsigned int>{loop}));
    _audio.stopEffect(loop);
    EXPECT_FALSE(_audio.isEffectActive(loop));
    EXPECT_EQ(_audio.getRecord().back().kind, AudioEventKind::STOP_EFFECT);
    EXPECT_EQ(_audio.getRecord().back().id, loop);
    EXPECT_TRUE(_audio.getRecord().back().loop);

    const unsigned int a = _audio.playEffect(kEffect, true);
    const unsigned int b = _audio.playEffect(kEffect, true);
    _audio.pauseAllEffects();
    EXPECT_TRUE(_audio.isEffectPaused(a) && _audio.isEffectPaused(b));
    _audio.resumeAllEffects();
    EXPECT_FALSE(_audio.isEffectPaused(a) || _audio.isEffectPaused(b));
    _audio.stopAllEffects();
    EXPECT_TRUE(_audio.getActiveEffectIds().empty());
}

TEST_F(AudioEngineTest, PreloadUnloadAndEnd) {
    _audio.preloadEffect(kEffect);
    _audio.preloadEffect(kMissing);
    EXPECT_EQ(_audio.getPreloadedEffects(), (std::set<std::string>{kEffect}));
    _audio.unloadEffect(kEffect);
    EXPECT_TRUE(_audio.getPreloadedEffects().empty());

    _audio.playBackgroundMusic(kMusic, true);
    _audio.setEffectsVolume(0.3f);
    const unsigned int before = _audio.playEffect(kEffect, true);
    _audio.end();
    EXPECT_FALSE(_audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(_audio.getActiveEffectIds().empty());
    EXPECT_EQ(_audio.getEffectsVolume(), 1.f);
    EXPECT_EQ(_audio.getRecord().back().kind, AudioEventKind::END);
    // An id kept from before the end never names a new effect.
    EXPECT_NE(_audio.playEffect(kEffect), before);
    _audio.clearRecord();
    EXPECT_TRUE(_audio.getRecord().empty());
}

}  // namespace
