// The sound service as the launch and the Java half's entries use it: the two switches, the machine sound
// folders and the deferred play, read back from the audio engine's record.

#include <memory>
#include <string>
#include <thread>

#include "app/GameApplication.h"
#include "net/TaskManager.h"
#include "platform/AudioEngine.h"
#include "support/EngineTest.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

namespace {

using qx::AudioEventKind;

class SoundHelperTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _app = std::make_unique<GameApplication>();
        _app->highResolutionAssets = true;
        _sound = getSharedSoundHelper();
        ASSERT_NE(_sound, nullptr);
        g_fSound = true;
        g_fMusic = true;
    }

    void TearDown() override {
        g_fSound = true;
        g_fMusic = true;
        _app.reset();
        EngineTest::TearDown();
    }

    size_t count(AudioEventKind kind, const std::string& path = std::string()) const {
        return qx::AudioEngine::getInstance()->countEvents(kind, path);
    }

    std::unique_ptr<GameApplication> _app;
    SoundHelper* _sound = nullptr;
};

TEST_F(SoundHelperTest, EffectsPlayOnlyWithSoundOn) {
    EXPECT_NE(_sound->playEffect("Sound/AllSound/button_press.mp3"), 0u);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT, "Sound/AllSound/button_press.mp3"), 1u);

    g_fSound = false;
    EXPECT_EQ(_sound->playEffect("Sound/AllSound/button_press.mp3"), 0u);
    EXPECT_EQ(_sound->playStageEffect("spin_start.mp3", "retro"), 0u);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 1u) << "nothing reaches the audio engine with sound off";
}

TEST_F(SoundHelperTest, StageEffectsComeFromTheMachinesSoundFolder) {
    _sound->playStageEffect("spin_start.mp3", "retro");
    _sound->playStageEffect("spin_start.mp3", "casino");
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT, "Sound/Stage/Retro/spin_start.mp3"), 1u);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT, writablePath() + "themeAssetshd/casino/3/spin_start.mp3"), 1u);
}

TEST_F(SoundHelperTest, AnEffectThatCannotPlayGivesTheInvalidId) {
    EXPECT_EQ(_sound->playEffect("Sound/AllSound/no_such_file.mp3"), qx::AudioEngine::INVALID_EFFECT_ID);
}

TEST_F(SoundHelperTest, MusicPreloadIsRecordedOnlyWithMusicOn) {
    _sound->preloadBackgroundMusic("Sound/AllSound/lobby_bg_music.ogg");
    EXPECT_EQ(count(AudioEventKind::PRELOAD_MUSIC, "Sound/AllSound/lobby_bg_music.ogg"), 1u);
    EXPECT_EQ(_sound->getCurrentBackgroundMusic(), "Sound/AllSound/lobby_bg_music.ogg");

    _sound->stopBackgroundMusic();
    g_fMusic = false;
    _sound->preloadBackgroundMusic("Sound/AllSound/lobby_bg_music.ogg");
    _sound->pauseBackgroundMusic();
    _sound->resumeBackgroundMusic();
    EXPECT_EQ(count(AudioEventKind::PRELOAD_MUSIC), 1u);
    EXPECT_EQ(count(AudioEventKind::PAUSE_MUSIC), 0u);
    EXPECT_EQ(count(AudioEventKind::RESUME_MUSIC), 0u);
    EXPECT_EQ(_sound->getCurrentBackgroundMusic(), "");
}

TEST_F(SoundHelperTest, DeferredPlayPlaysTheLastNameOnceInALaterFrame) {
    _sound->threadPlayEffect("Sound/AllSound/buycoins.mp3");
    _sound->threadPlayEffect("Sound/AllSound/buygems.mp3");
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 0u) << "never on the calling thread's stack";
    advance(0.005f);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 0u) << "about 0.01 s later";
    advance(0.01f);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT, "Sound/AllSound/buygems.mp3"), 1u);
    runFrames(120);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 1u) << "a burst plays once";

    g_fSound = false;
    _sound->threadPlayEffect("Sound/AllSound/buycoins.mp3");
    runFrames(3);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 1u) << "the switch is read when it plays";
}

TEST_F(SoundHelperTest, DeferredPlayFromAnotherThreadIsHandedToTheGameThread) {
    TaskManager::getTaskManager();  // the hub exists before the Java half can call in
    std::thread javaThread([this] { _sound->threadPlayEffect("Sound/AllSound/buycoins.mp3"); });
    javaThread.join();
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 0u);
    runFrames(3);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT, "Sound/AllSound/buycoins.mp3"), 1u);
    TaskManager::purgeTaskManager();
}

TEST_F(SoundHelperTest, PauseAndResumeReachTheAudioEngine) {
    _sound->pauseAllEffects();
    _sound->resumeAllEffects();
    _sound->stopAllEffects();
    EXPECT_EQ(count(AudioEventKind::PAUSE_ALL_EFFECTS), 1u);
    EXPECT_EQ(count(AudioEventKind::RESUME_ALL_EFFECTS), 1u);
    EXPECT_EQ(count(AudioEventKind::STOP_ALL_EFFECTS), 1u);
    _sound->setEffectMute(true);
    EXPECT_FALSE(_sound->getEffectMuted()) << "the flag holds the negation of its argument";
}

}  // namespace
