// The sound service's effects as the machines, the launch and the Java half's entries use them: the two
// switches, the machine and feature folders, the fallback from a machine's own file to the shared one, the
// kept ids of the looped jingles, counted preloads and the deferred play, read back from the audio
// engine's record.

#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/String.h"
#include "net/TaskManager.h"
#include "tools/SoundTestFixture.h"

namespace {

using qx::AudioEngine;
using qx::AudioEventKind;

class SoundHelperTest : public qxtest::SoundTest {
protected:
    // The path of the newest effect play that was recorded, "" when there was none.
    std::string lastPlayedPath(bool* found = nullptr) const {
        // Walks the record from its newest entry back and skips the other kinds of event. A play
        // that failed counts too: its path is returned, and the entry's found flag is copied out
        // when the caller asks for it. With no play recorded, the caller's flag is left as it was.
        const auto& record = audio()->getRecord();
        for (auto it = record.rbegin(); it != record.rend(); ++it) {
            if (it->kind != AudioEventKind::PLAY_EFFECT) continue;
            if (found) *found = it->found;
            return it->path;
        }
        return std::string();
    }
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
    // The machine's name picks the place: retro maps to a capitalised folder under Sound/Stage in
    // the package, while casino maps to a numbered folder under the writable path.
    _sound->playStageEffect("spin_start.mp3", "retro");
    _sound->playStageEffect("spin_start.mp3", "casino");
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT, "Sound/Stage/Retro/spin_start.mp3"), 1u);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT, writablePath() + "themeAssetshd/casino/3/spin_start.mp3"), 1u);
}

TEST_F(SoundHelperTest, AnEffectThatCannotPlayGivesTheInvalidId) {
    EXPECT_EQ(_sound->playEffect("Sound/AllSound/no_such_file.mp3"), qx::AudioEngine::INVALID_EFFECT_ID);
}

// play wraps the call so that one loop can drive methods of different names. An empty stageFile
// means the effect has no file per machine, an empty sharedFile that it has nothing to fall back
// on.
struct FixedEffect {
    const char* what;
    std::function<unsigned int(SoundHelper*)> play;
    const char* stageFile;   // "" for none
    const char* sharedFile;  // "" for none
};

const std::vector<FixedEffect>& fixedEffects() {
    // Static, so the table is built on the first call and the reference returned stays valid.
    // Start spin has no shared file and the button click no machine file, so single-file effects
    // are covered beside the two-file ones.
    static const std::vector<FixedEffect> effects = {
        {"start spin", [](SoundHelper* s) { return s->playStartSpinEffect(); }, "spin_start.mp3", ""},
        {"reel stop", [](SoundHelper* s) { return s->playReelStopEffect(); }, "wheel_stop.mp3",
         "Sound/AllSound/wheel_stop.mp3"},
        {"jackpot win", [](SoundHelper* s) { return s->playJackpotWinEffect(); }, "jackpotwin.mp3",
         "Sound/AllSound/jackpotwin.mp3"},
        {"scatter win", [](SoundHelper* s) { return s->playScatterWinEffect(); }, "wonfreespins.mp3",
         "Sound/AllSound/wonfreespins.mp3"},
        {"bet up", [](SoundHelper* s) { return s->playButtonIncreaseEffect(); }, "button_increase.mp3",
         "Sound/AllSound/button_increase.mp3"},
        {"bet down", [](SoundHelper* s) { return s->playButtonDecreaseEffect(); }, "button_decrease.mp3",
         "Sound/AllSound/button_decrease.mp3"},
        {"max bet", [](SoundHelper* s) { return s->playButtonMaxBetEffect(); }, "button_maxbet.mp3",
         "Sound/AllSound/button_maxbet.mp3"},
        {"bonus total", [](SoundHelper* s) { return s->playBonusWinAmountEffect(); }, "totalbonuswin.mp3",
         "Sound/AllSound/totalbonuswin.mp3"},
        {"button click", [](SoundHelper* s) { return s->playButtonClickSound(); }, "",
         "Sound/AllSound/button_press.mp3"},
    };
    return effects;
}

// Each fixed effect with nothing on disk, then with the shared file only, then with the machine's own file
// as well: the machine's file wins, the shared file stands in for a missing one, and with neither the
// caller gets the invalid id.
TEST_F(SoundHelperTest, FixedEffectsFallBackFromTheMachinesFileToTheSharedFile) {
    for (const FixedEffect& effect : fixedEffects()) {
        SCOPED_TRACE(effect.what);
        const std::string stageFile = effect.stageFile;
        const std::string sharedFile = effect.sharedFile;
        // These calls take no machine name, so the fixture's current machine decides, and its
        // files lie in casinoFolder(). The path stays empty for the button click, which has no
        // file there.
        const std::string ownPath = stageFile.empty() ? std::string() : casinoFolder() + stageFile;

        audio()->clearRecord();
        EXPECT_EQ(effect.play(_sound), AudioEngine::INVALID_EFFECT_ID) << "neither file exists";
        // Failed tries are recorded as well. Reel stop gives 2, the machine's path and the shared
        // one; start spin and button click have one file and give 1.
        EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), (stageFile.empty() || sharedFile.empty()) ? 1u : 2u)
            << "one try per file";
        if (!ownPath.empty()) {
            EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT, ownPath), 1u);
        }

        // Files added here stay for the rest of the loop. Later rows are not disturbed because no
        // two rows name the same file; a new row that reused one would find it present in the step
        // that expects neither.
        if (!sharedFile.empty()) {
            addPackageFile(sharedFile);
            audio()->clearRecord();
            const unsigned int id = effect.play(_sound);
            EXPECT_NE(id, AudioEngine::INVALID_EFFECT_ID);
            EXPECT_EQ(audio()->getEffectPath(id), sharedFile);
        }
        if (!ownPath.empty()) {
            addCasinoFile(stageFile);
            audio()->clearRecord();
            const unsigned int id = effect.play(_sound);
            EXPECT_EQ(audio()->getEffectPath(id), ownPath);
            EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 1u) << "the shared file is not tried";
        }

        // With sound off the result is 0 and no path is tried. The switch goes back on at the end
        // of the round, since the next row expects its tries to reach the audio engine.
        g_fSound = false;
        audio()->clearRecord();
        EXPECT_EQ(effect.play(_sound), 0u);
        EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 0u) << "sound off is not retried with the shared file";
        g_fSound = true;
    }
}

TEST_F(SoundHelperTest, APackagedMachinesFixedEffectsComeFromItsSoundFolder) {
    // With the theme changed, the same calls look in the packaged machine's sound folder.
    // jackpotwin.mp3 exists under Stage/Retro but not under Sound/Stage/Retro, so the jackpot
    // falls through to the shared file.
    g_sCurrentTheme = "retro";
    addPackageFile("Sound/Stage/Retro/wheel_stop.mp3");
    addPackageFile("Stage/Retro/jackpotwin.mp3");  // an image folder file is not the machine's sound
    addPackageFile("Sound/AllSound/jackpotwin.mp3");
    EXPECT_EQ(audio()->getEffectPath(_sound->playReelStopEffect()), "Sound/Stage/Retro/wheel_stop.mp3");
    EXPECT_EQ(audio()->getEffectPath(_sound->playJackpotWinEffect()), "Sound/AllSound/jackpotwin.mp3");
}

TEST_F(SoundHelperTest, WinJinglesLoopTheMachinesFileElseTheSharedOneUnderTheirKeptIds) {
    addPackageFile("Sound/AllSound/button_press.mp3");
    addPackageFile("Sound/AllSound/bigwin.mp3");
    addPackageFile("Sound/AllSound/megawin.mp3");
    addPackageFile("Sound/AllSound/vellorawin.mp3");
    // Only megawin gets a file of the machine's own. The big win and the top win therefore have to
    // use the shared one.
    addCasinoFile("megawin.mp3");

    const unsigned int click = _sound->playButtonClickSound();
    _sound->playBigWinSound();
    EXPECT_FALSE(audio()->isEffectActive(click)) << "a big win first silences every effect";
    const std::set<unsigned int> bigWin = audio()->getActiveEffectIds();
    // The id of the jingle is read from the set of active effects, where it stands alone after the
    // silencing. The assertion keeps begin() from being read on an empty set.
    ASSERT_EQ(bigWin.size(), 1u);
    const unsigned int bigWinId = *bigWin.begin();
    EXPECT_EQ(audio()->getEffectPath(bigWinId), "Sound/AllSound/bigwin.mp3");
    EXPECT_TRUE(audio()->isEffectLooping(bigWinId));
    _sound->stopBigWinSound();
    EXPECT_FALSE(audio()->isEffectActive(bigWinId));

    _sound->playMegaWinSound();
    EXPECT_EQ(lastPlayedPath(), casinoFolder() + "megawin.mp3") << "the machine's own jingle";
    _sound->stopMegaWinSound();
    EXPECT_TRUE(audio()->getActiveEffectIds().empty());

    // Sound off: the big win still silences the others, plays nothing and keeps the id it had.
    _sound->playBigWinSound();
    // The id the service now keeps for the big win, again alone in the set. The checks below
    // expect the stop to use it even after a play that was refused.
    const unsigned int kept = *audio()->getActiveEffectIds().begin();
    const unsigned int another = _sound->playButtonClickSound();
    g_fSound = false;
    audio()->clearRecord();
    _sound->playBigWinSound();
    EXPECT_EQ(count(AudioEventKind::STOP_ALL_EFFECTS), 1u);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 0u);
    EXPECT_FALSE(audio()->isEffectActive(another));
    // The jingle was already ended by the stop-all, but the refused play neither cleared nor
    // replaced the kept id, so this call still stops that same id.
    _sound->stopBigWinSound();
    ASSERT_EQ(count(AudioEventKind::STOP_EFFECT), 1u);
    EXPECT_EQ(audio()->getRecord().back().id, kept);
    g_fSound = true;

    // The top win leaves the other effects playing.
    const unsigned int click2 = _sound->playButtonClickSound();
    _sound->playVelloraWinSound();
    EXPECT_TRUE(audio()->isEffectActive(click2));
    EXPECT_EQ(lastPlayedPath(), "Sound/AllSound/vellorawin.mp3");
    _sound->stopVelloraWinSound();
    EXPECT_EQ(audio()->getActiveEffectIds(), std::set<unsigned int>{click2});
}

TEST_F(SoundHelperTest, WinJinglesOfAPackagedMachineComeFromItsAssetFolder) {
    // Jingles look in the asset folder Stage/Retro, the very folder from which the jackpot effect
    // above does not take its file. The two lookups must be kept apart.
    g_sCurrentTheme = "retro";
    addPackageFile("Stage/Retro/bigwin.mp3");
    _sound->playBigWinSound();
    EXPECT_EQ(lastPlayedPath(), "Stage/Retro/bigwin.mp3");
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 1u);
}

TEST_F(SoundHelperTest, ScatterSoundPlaysTheFireOfTwoToFourScatters) {
    const struct {
        int count;
        const char* file;
    } cases[] = {{2, "Sound/AllSound/fire1.mp3"}, {3, "Sound/AllSound/fire2.mp3"}, {4, "Sound/AllSound/fire3.mp3"}};
    // The number in the file name is one less than the scatter count: 2 plays fire1, 4 plays
    // fire3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        addPackageFile(c.file);
        audio()->clearRecord();
        const unsigned int id = _sound->playScatterSound(c.count);
        EXPECT_EQ(audio()->getEffectPath(id), c.file);
        EXPECT_FALSE(audio()->isEffectLooping(id)) << "once";
    }

    // A count outside 2 to 4 plays nothing and returns the id of the last scatter play, so after a
    // play for 2 a call with 5 gives that id again. The return value alone does not show that
    // something was played.
    const unsigned int kept = _sound->playScatterSound(2);
    for (int other : {0, 1, 5, -3}) {
        audio()->clearRecord();
        EXPECT_EQ(_sound->playScatterSound(other), kept) << other;
        EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 0u) << other;
    }
    _sound->stopScatterSound();
    EXPECT_FALSE(audio()->isEffectActive(kept)) << "the kept scatter effect is the one stopped";

    g_fSound = false;
    audio()->clearRecord();
    EXPECT_EQ(_sound->playScatterSound(3), 0u);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 0u);
}

TEST_F(SoundHelperTest, LoopedPlaysSoundWithTheSwitchOffFromTheirFolders) {
    addPackageFile("Sound/AllSound/reel_loop.mp3");
    addPackageFile("Stage/Retro/reel_loop.mp3");
    writeFile("featureAssetshd/inbox/4/reel_loop.mp3", "sound");
    // Switched off ahead of the plays because these three looped calls, unlike playEffect, do not
    // heed g_fSound, and each of them starts. A caller that wants silence has to check the switch
    // itself.
    g_fSound = false;

    const unsigned int plain = _sound->playEffectLooped("Sound/AllSound/reel_loop.mp3");
    const unsigned int stage = _sound->playStageEffectLooped("reel_loop.mp3", "retro");
    const unsigned int feature = _sound->playFeatureEffectLooped("reel_loop.mp3", "inbox");
    EXPECT_EQ(audio()->getEffectPath(stage), "Stage/Retro/reel_loop.mp3") << "the asset folder, not Sound/Stage";
    EXPECT_EQ(audio()->getEffectPath(feature), writablePath() + "featureAssetshd/inbox/4/reel_loop.mp3");
    for (unsigned int id : {plain, stage, feature}) EXPECT_TRUE(audio()->isEffectLooping(id));

    _sound->stopLoopedEffect(static_cast<int>(stage));
    EXPECT_FALSE(audio()->isEffectActive(stage));
    EXPECT_TRUE(audio()->isEffectActive(plain));
}

TEST_F(SoundHelperTest, FeatureEffectsComeFromTheFeatureFolder) {
    writeFile("featureAssetshd/inbox/4/open.mp3", "sound");
    const unsigned int id = _sound->playFeatureEffect("open.mp3", "inbox");
    EXPECT_EQ(audio()->getEffectPath(id), writablePath() + "featureAssetshd/inbox/4/open.mp3");
    EXPECT_FALSE(audio()->isEffectLooping(id));
    _sound->playFeatureEffect("open.mp3", "inbox", 0.3f);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT, writablePath() + "featureAssetshd/inbox/4/open.mp3"), 2u);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.f) << "the volume argument is not applied";

    g_fSound = false;
    EXPECT_EQ(_sound->playFeatureEffect("open.mp3", "inbox"), 0u);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 2u);
}

TEST_F(SoundHelperTest, DelayedStagePlayRunsAfterItsDelayOnTheClock) {
    // This overload takes file, machine and delay in seconds. 0.45 s is short of the 0.5 s delay
    // and 0.55 s is past it; the extra second shows that the play does not repeat.
    _sound->playEffect("spin_start.mp3", "retro", 0.5f);
    advanceSeconds(0.45);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 0u);
    advanceSeconds(0.1);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT, "Sound/Stage/Retro/spin_start.mp3"), 1u);
    advanceSeconds(1.0);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 1u);

    g_fSound = false;
    _sound->playEffect("spin_start.mp3", "retro", 0.1f);
    advanceSeconds(0.5);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 1u);
}

TEST_F(SoundHelperTest, PreloadsAreCountedAndOverridableEffectsPreferTheMachinesFile) {
    const int before = _sound->getSoundsPreloadedCount();
    _sound->preloadEffect("Sound/AllSound/coins.mp3");
    _sound->preloadEffect(qx::String::create("Sound/AllSound/gems.mp3"));
    _sound->preloadEffect("open.mp3", "inbox");
    _sound->preloadStageEffect("spin_start.mp3", "retro");
    EXPECT_EQ(_sound->getSoundsPreloadedCount(), before + 4) << "counted whatever the audio engine did";
    EXPECT_EQ(count(AudioEventKind::PRELOAD_EFFECT, writablePath() + "featureAssetshd/inbox/4/open.mp3"), 1u);
    EXPECT_EQ(count(AudioEventKind::PRELOAD_EFFECT, "Sound/Stage/Retro/spin_start.mp3"), 1u);
    EXPECT_TRUE(logged("preloadEffect: EffectID [open.mp3]"));
    EXPECT_TRUE(logged("preloadStageEffect: SoundName [spin_start.mp3], Stage [retro]"));
    _sound->unloadStageEffect("spin_start.mp3", "retro");
    _sound->unloadEffect("Sound/AllSound/coins.mp3");
    EXPECT_TRUE(logged("unloadStageEffect: SoundName [spin_start.mp3], Stage [retro]"));
    EXPECT_EQ(count(AudioEventKind::UNLOAD_EFFECT, "Sound/Stage/Retro/spin_start.mp3"), 1u);
    EXPECT_EQ(_sound->getSoundsPreloadedCount(), before + 2);

    // The win layers' jingle: the machine's own file when it has one, else the shared default.
    const int base = _sound->getSoundsPreloadedCount();
    // No casino file exists yet, so the shared path is preloaded and the count goes to base + 1.
    // The log line carries the count after the preload.
    _sound->preloadOverridedEffect("bigwin.mp3", "casino", "Sound/AllSound/bigwin.mp3");
    EXPECT_EQ(count(AudioEventKind::PRELOAD_EFFECT, "Sound/AllSound/bigwin.mp3"), 1u);
    EXPECT_TRUE(logged("PRELOADEFFECT COUNT: " + std::to_string(base + 1)));
    addCasinoFile("bigwin.mp3");
    // The same call now picks the machine's file, for a count of base + 2. The unload takes one
    // off again and leaves the shared file preloaded and counted.
    _sound->preloadOverridedEffect("bigwin.mp3", "casino", "Sound/AllSound/bigwin.mp3");
    EXPECT_EQ(count(AudioEventKind::PRELOAD_EFFECT, casinoFolder() + "bigwin.mp3"), 1u);
    _sound->unloadOverridedEffect("bigwin.mp3", "casino", "Sound/AllSound/bigwin.mp3");
    EXPECT_EQ(count(AudioEventKind::UNLOAD_EFFECT, casinoFolder() + "bigwin.mp3"), 1u) << "unloads what it chose";
    EXPECT_EQ(_sound->getSoundsPreloadedCount(), base + 1);
    EXPECT_TRUE(logged("PRELOADEFFECT COUNT: " + std::to_string(base + 2)));
}

TEST_F(SoundHelperTest, MusicPreloadIsRecordedOnlyWithMusicOn) {
    _sound->preloadBackgroundMusic("Sound/AllSound/lobby_bg_music.ogg");
    EXPECT_EQ(count(AudioEventKind::PRELOAD_MUSIC, "Sound/AllSound/lobby_bg_music.ogg"), 1u);
    EXPECT_EQ(_sound->getCurrentBackgroundMusic(), "Sound/AllSound/lobby_bg_music.ogg");

    _sound->stopBackgroundMusic();
    // With music off, the preload, pause and resume calls do not reach the audio engine, so the
    // preload count stays at the 1 from above. The current track is empty after the stop, and the
    // refused preload does not set it again.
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
    // Both calls come before any frame runs, and the second name replaces the first, so buycoins
    // is not played.
    _sound->threadPlayEffect("Sound/AllSound/buycoins.mp3");
    _sound->threadPlayEffect("Sound/AllSound/buygems.mp3");
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 0u) << "never on the calling thread's stack";
    advance(0.005f);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 0u) << "about 0.01 s later";
    // 0.005 s and 0.01 s add up to 0.015 s, past the delay. The 120 frames after that leave time
    // for a second play, which must not come.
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
    // Joined before the count is read, so the call has surely returned. The zero then shows that
    // the thread handed the name over and did not play it itself.
    javaThread.join();
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 0u);
    runFrames(3);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT, "Sound/AllSound/buycoins.mp3"), 1u);
    TaskManager::purgeTaskManager();
}

TEST_F(SoundHelperTest, ABurstFromJavaThreadsPlaysTheLastNameOnce) {
    TaskManager::getTaskManager();
    std::thread first([this] { _sound->threadPlayEffect("Sound/AllSound/buycoins.mp3"); });
    // Joining the first thread before the second starts fixes the order of the two calls. Run side
    // by side, either name could be the last.
    first.join();
    std::thread second([this] { _sound->threadPlayEffect("Sound/AllSound/buygems.mp3"); });
    second.join();
    runFrames(5);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT), 1u);
    EXPECT_EQ(count(AudioEventKind::PLAY_EFFECT, "Sound/AllSound/buygems.mp3"), 1u);
    TaskManager::purgeTaskManager();
}

TEST_F(SoundHelperTest, PauseAndResumeReachTheAudioEngine) {
    // This test has started no effect, yet each call still leaves one record: the service does not
    // check for active effects first.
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
