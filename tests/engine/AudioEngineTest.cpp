#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/Log.h"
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

// The package's manifest changing is a change of the resolutions: the first lookup after it empties the file
// utilities' cache, and a miss found by that lookup is remembered as any other.
TEST_F(AudioEngineTest, AMissFoundRightAfterTheManifestChangesIsRemembered) {
    ASSERT_TRUE(qx::PackageManifest::getInstance()->loadFromString(R"({"images": {}})"));
    const std::string package = "Sound/AllSound/late.ogg";
    EXPECT_EQ(_audio.playEffect(package), AudioEngine::INVALID_EFFECT_ID);
    std::ofstream(_dir + "/" + package) << "ogg";
    EXPECT_EQ(_audio.playEffect(package), AudioEngine::INVALID_EFFECT_ID) << "remembered";
    files()->purgeCachedEntries();
    EXPECT_NE(_audio.playEffect(package), AudioEngine::INVALID_EFFECT_ID);
    qx::PackageManifest::getInstance()->reload();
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

// Stand-ins are the package's generated WAVs: a name the package lacks plays the WAV of its stem once the
// host turns them on. The record keeps the name as asked, so the game's fallbacks read the same.
TEST_F(AudioEngineTest, AStandInPlaysForAMissingNameOnlyWhenTurnedOn) {
    const std::string asked = "Sound/AllSound/chime.mp3";
    std::ofstream(_dir + "/Sound/AllSound/chime.wav") << "wav";
    EXPECT_EQ(_audio.playEffect(asked), AudioEngine::INVALID_EFFECT_ID) << "off: only the name as given";
    _audio.setStandInSounds(true);
    const unsigned int id = _audio.playEffect(asked);
    EXPECT_NE(id, AudioEngine::INVALID_EFFECT_ID) << "the miss from before is forgotten";
    EXPECT_EQ(_audio.getEffectPath(id), asked);
    EXPECT_TRUE(_audio.getRecord().back().found);
    EXPECT_EQ(_audio.getRecord().back().path, asked);
    _audio.playBackgroundMusic("Sound/AllSound/chime.ogg", true);
    EXPECT_EQ(_audio.getCurrentMusicPath(), "Sound/AllSound/chime.ogg");
    EXPECT_EQ(_audio.playEffect("Sound/AllSound/none.mp3"), AudioEngine::INVALID_EFFECT_ID) << "no stand-in";
    _audio.end();
    EXPECT_FALSE(_audio.getStandInSounds()) << "a new engine has none";
}

class AudioEngineMixTest : public AudioEngineTest {
protected:
    // A mono 16-bit WAV of the package, as the stand-ins are.
    void writeWav(const std::string& name, const std::vector<float>& samples) {
        SF_INFO info{};
        info.samplerate = qx::AudioMixer::DEFAULT_RATE;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open((_dir + "/" + name).c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
        sf_close(file);
    }
    // The left side of the next game frame's mix.
    std::vector<float> frameMix() {
        std::vector<float> stereo;
        _audio.mixFrame(1.0 / 60.0, stereo);
        std::vector<float> out;
        for (size_t i = 0; i < stereo.size(); i += 2) out.push_back(stereo[i]);
        return out;
    }
    static bool silent(const std::vector<float>& samples) {
        for (float v : samples) {
            if (v != 0.f) return false;
        }
        return true;
    }
};

TEST_F(AudioEngineMixTest, NothingIsMixedOrDecodedWithoutAnOutput) {
    writeWav("Sound/AllSound/tone.wav", std::vector<float>(4000, 0.5f));
    _audio.playEffect("Sound/AllSound/tone.wav", true);
    std::vector<float> out{1.f};
    EXPECT_EQ(_audio.mixFrame(1.0 / 60.0, out), 0u);
    EXPECT_TRUE(out.empty());
    _audio.startMixing();
    EXPECT_TRUE(silent(frameMix())) << "a voice started before the output is not in its mix";
}

// What the calls do to the sound: volumes scale it, pause and resume hold and continue it, stop and stop-all
// end it, and a music played again restarts from its first sample.
TEST_F(AudioEngineMixTest, TheCallsShapeTheMix) {
    std::vector<float> rising(8000);
    for (size_t i = 0; i < rising.size(); ++i) rising[i] = static_cast<float>(i) / 8000.f;
    writeWav("Sound/AllSound/music.wav", rising);
    writeWav("Sound/AllSound/tone.wav", std::vector<float>(4000, 0.5f));
    _audio.startMixing();

    _audio.setBackgroundMusicVolume(0.5f);
    _audio.playBackgroundMusic("Sound/AllSound/music.wav", true);
    const std::vector<float> first = frameMix();
    ASSERT_GT(first.size(), 300u);
    EXPECT_NEAR(first[100], 0.5f * 100 / 8000.f, 1e-4) << "at the music's volume";
    _audio.pauseBackgroundMusic();
    EXPECT_TRUE(silent(frameMix()));
    _audio.resumeBackgroundMusic();
    EXPECT_NEAR(frameMix()[0], 0.5f * first.size() / 8000.f, 1e-4) << "on from where it paused";
    _audio.rewindBackgroundMusic();
    EXPECT_NEAR(frameMix()[1], 0.5f * 1 / 8000.f, 1e-4);
    _audio.stopBackgroundMusic();
    EXPECT_TRUE(silent(frameMix()));

    _audio.setEffectsVolume(0.5f);
    frameMix();  // the volume's ramp
    const unsigned int id = _audio.playEffect("Sound/AllSound/tone.wav", true, 1.f, 0.f, 0.5f);
    EXPECT_FLOAT_EQ(frameMix()[5], 0.5f * 0.5f * 0.5f);
    _audio.pauseEffect(id);
    EXPECT_TRUE(silent(frameMix()));
    _audio.resumeEffect(id);
    EXPECT_FALSE(silent(frameMix()));
    _audio.stopEffect(id);
    EXPECT_TRUE(silent(frameMix()));
    _audio.playEffect("Sound/AllSound/tone.wav", true);
    _audio.pauseAllEffects();
    EXPECT_TRUE(silent(frameMix()));
    _audio.resumeAllEffects();
    EXPECT_FALSE(silent(frameMix()));
    _audio.stopAllEffects();
    EXPECT_TRUE(silent(frameMix()));
}

// The game asks for the same names every spin: a missing name whose stand-in plays is remembered as missing,
// as any miss, until the resolutions change, and is not searched for again meanwhile. A file put under the name
// (a WAV named like the package's sound, which the decoder reads by its content) plays once they change.
TEST_F(AudioEngineMixTest, ANameWhoseStandInPlaysIsRememberedMissingUntilTheResolutionsChange) {
    const std::string asked = "Sound/AllSound/chime.mp3";
    writeWav("Sound/AllSound/chime.wav", std::vector<float>(4000, 0.5f));
    _audio.setStandInSounds(true);
    _audio.startMixing();
    auto loudness = [this](const std::string& name) {
        const unsigned int id = _audio.playEffect(name);
        const float first = id == AudioEngine::INVALID_EFFECT_ID ? 0.f : frameMix().at(0);
        _audio.stopAllEffects();
        return first;
    };
    EXPECT_NEAR(loudness(asked), 0.5f, 0.01f) << "the stand-in";
    writeWav(asked, std::vector<float>(4000, 0.25f));
    EXPECT_NEAR(loudness(asked), 0.5f, 0.01f) << "the name's miss is remembered";
    files()->purgeCachedEntries();
    EXPECT_NEAR(loudness(asked), 0.25f, 0.01f) << "the resolutions changed: the name's own file";
}

// A file that is there but holds no sound keeps the game's view (an id, found) and plays silence; its
// decode fails once, not on every play.
TEST_F(AudioEngineMixTest, AFileThatDoesNotDecodePlaysSilenceAndIsLoggedOnce) {
    std::vector<std::string> lines;
    qx::LogSink previous = qx::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    _audio.startMixing();
    for (int i = 0; i < 3; ++i) EXPECT_NE(_audio.playEffect(kEffect), AudioEngine::INVALID_EFFECT_ID);
    _audio.playBackgroundMusic(kMusic, true);
    EXPECT_TRUE(_audio.getRecord().back().found);
    EXPECT_TRUE(silent(frameMix()));
    qx::setLogSink(previous);
    size_t decodeLines = 0;
    for (const std::string& line : lines) decodeLines += line.find("does not decode") != std::string::npos;
    EXPECT_EQ(decodeLines, 2u) << "one for the effect, one for the music";
}

}  // namespace
