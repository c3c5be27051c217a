// The music half of the sound service: the music channel with the record of what it plays, the fixed music
// of bonus games and events, and the volume fades, which are actions on a node and run on the
// deterministic clock. Volumes are read back from the audio engine.

#include <functional>
#include <string>
#include <vector>

#include "actions/ActionTween.h"
#include "data/AppSettings.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "tools/MusicFader.h"
#include "tools/SoundFader.h"
#include "tools/SoundTestFixture.h"

namespace {

using qx::AudioEventKind;

// The saved volumes differ from each other and from the 0.2, 0.3 and 0.9 the tests set on the
// engine, so a volume read back tells where it came from.
constexpr float kSavedMusic = 0.6f;
constexpr float kSavedSound = 0.8f;
// A fade is read between frames: one 1/60 s frame moves a 0.3 s fade by about 0.06 of its range.
constexpr float kFrameSlack = 0.05f;

// These are registered as package files in SetUp; the tests check paths, volumes and recorded
// events.
const char* const kTrackA = "Sound/Test/track_a.mp3";
const char* const kTrackB = "Sound/Test/track_b.mp3";
const char* const kLobby = "Sound/AllSound/lobby_bg_music.ogg";

class MusicTest : public qxtest::SoundTest {
protected:
    // The base goes first because it provides the sound service and the engine the rest uses.
    // Saved volumes are set before each test, as fades and new music both aim at them.
    void SetUp() override {
        SoundTest::SetUp();
        AppSettings::setMusicVolume(kSavedMusic);
        AppSettings::setSoundVolume(kSavedSound);
        addPackageFile(kTrackA);
        addPackageFile(kTrackB);
        addPackageFile(kLobby);
        qx::Scene* scene = runScene();
        // The layer is put into the running scene, since actions move with the clock only on a
        // node that is running.
        _layer = qx::Node::create();
        scene->addChild(_layer);
    }

    float musicVolume() const { return audio()->getBackgroundMusicVolume(); }
    float effectsVolume() const { return audio()->getEffectsVolume(); }
    // Searches from the newest event backwards and returns null when no music was played. The
    // pointer leads into the engine's record, so it has to be read before the record is cleared.
    const qx::AudioEvent* lastMusicPlay() const {
        const auto& record = audio()->getRecord();
        for (auto it = record.rbegin(); it != record.rend(); ++it) {
            if (it->kind == AudioEventKind::PLAY_MUSIC) return &*it;
        }
        return nullptr;
    }

    qx::Node* _layer = nullptr;  // the machine's layer the fades run on
};

TEST_F(MusicTest, NewMusicTakesTheSavedVolumeAndEndsTheServiceNodesFade) {
    // A volume other than the saved one, so the 0.6 read after the play can only have been set by
    // it.
    audio()->setBackgroundMusicVolume(0.2f);
    _sound->playBackgroundMusic(kTrackA, true);
    EXPECT_FLOAT_EQ(musicVolume(), kSavedMusic);
    EXPECT_EQ(audio()->getCurrentMusicPath(), kTrackA);
    EXPECT_TRUE(audio()->isBackgroundMusicLooping());
    EXPECT_EQ(_sound->getCurrentBackgroundMusic(), kTrackA);

    // The same music again: asked of the engine again, volume and the service's fade left alone.
    _sound->fadeInMusic(1.5f, _sound, true);
    audio()->setBackgroundMusicVolume(0.3f);
    _sound->playBackgroundMusic(kTrackA, true);
    // No frame has run since the volume was set to 0.3, so the fade has not touched it and a
    // change could come only from the play.
    EXPECT_EQ(count(AudioEventKind::PLAY_MUSIC, kTrackA), 2u);
    EXPECT_FLOAT_EQ(musicVolume(), 0.3f);
    EXPECT_NE(_sound->getActionByTag(SoundHelper::MUSIC_FADE_TAG), nullptr);

    // A different path: the service drops its fade, sets the saved volume and passes on the new
    // loop flag.
    _sound->playBackgroundMusic(kTrackB, false);
    EXPECT_EQ(_sound->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(musicVolume(), kSavedMusic);
    EXPECT_FALSE(audio()->isBackgroundMusicLooping());
    // Longer than the 1.5 s of the removed fade, so a fade left running would have shown itself by
    // now.
    advanceSeconds(2.0);
    EXPECT_FLOAT_EQ(musicVolume(), kSavedMusic) << "the removed fade moves nothing any more";

    // With music off the play reaches neither the engine nor the record: track A stays at two
    // plays and track B stays current.
    g_fMusic = false;
    _sound->playBackgroundMusic(kTrackA, true);
    EXPECT_EQ(count(AudioEventKind::PLAY_MUSIC, kTrackA), 2u);
    EXPECT_EQ(_sound->getCurrentBackgroundMusic(), kTrackB);
}

TEST_F(MusicTest, LobbyMusicPreloadedAtLaunchRisesFromSilenceToTheSavedVolume) {
    audio()->setBackgroundMusicVolume(0.9f);  // as the service starts the engine
    // Preloading already makes the lobby music current, so the play that follows counts as the
    // same music again and leaves the volume at 0.9.
    _sound->preloadBackgroundMusic(kLobby);
    _sound->playLobbyBackgroundMusic();
    EXPECT_FLOAT_EQ(musicVolume(), 0.9f) << "already current: the play sets no volume";
    EXPECT_TRUE(audio()->isBackgroundMusicLooping());
    // The first frame of the fade drops the volume from 0.9 to about 0, from where it rises.
    advance();
    EXPECT_NEAR(musicVolume(), 0.f, kFrameSlack);
    // Less the frame already run, this is 0.75 s, half of the 1.5 s rise: half of 0.6, so about
    // 0.3.
    advanceSeconds(0.75 - kFrame);
    EXPECT_NEAR(musicVolume(), kSavedMusic / 2, kFrameSlack);
    // 1.55 s in all, just past the end of the rise, so the volume is exact and the action is gone.
    advanceSeconds(0.8);
    EXPECT_FLOAT_EQ(musicVolume(), kSavedMusic);
    EXPECT_EQ(_sound->getNumberOfRunningActions(), 0u);

    // Another piece while the lobby still rises: the lobby's fade ends with it.
    _sound->playLobbyBackgroundMusic();
    advanceSeconds(0.3);
    _sound->playBackgroundMusic(kTrackA, true);
    EXPECT_FLOAT_EQ(musicVolume(), kSavedMusic);
    EXPECT_EQ(_sound->getNumberOfRunningActions(), 0u);
}

TEST_F(MusicTest, FadeOutPausesOnceSilentAndAReplacedFadeDoesNot) {
    _sound->playBackgroundMusic(kTrackA, true);
    // The default fade-out waits 0.2 s, falls for 0.3 s and then pauses the music, 0.5 s in all.
    _sound->fadeOutMusic(_layer);
    ASSERT_NE(_layer->getActionByTag(SoundHelper::MUSIC_FADE_TAG), nullptr);
    advanceSeconds(0.2);
    EXPECT_FLOAT_EQ(musicVolume(), kSavedMusic) << "0.2 s of delay first";
    // 0.35 s after the start is 0.15 s into the fall of 0.3 s, so about half of 0.6 is left. The
    // slack is doubled because the fall is steep for a reading between frames.
    advanceSeconds(0.15);
    EXPECT_NEAR(musicVolume(), kSavedMusic / 2, 2 * kFrameSlack);

    // The machine stops again half-way: the new fade replaces the old one, which pauses nothing.
    const float reached = musicVolume();
    // Both fades carry the same tag, so the running one is removed first and the layer is left
    // with one action.
    _sound->fadeOutMusic(_layer);
    EXPECT_EQ(_layer->getNumberOfRunningActions(), 1u);
    // The first fade would have ended by now, 0.35 + 0.2 = 0.55 s after its start. That the music
    // still plays shows that a removed fade does not pause.
    advanceSeconds(0.2);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(musicVolume(), reached) << "the new fade starts from the volume reached";
    // 0.45 s into the second fade, before its end; the 0.1 s that follows takes it to 0.55 s and
    // past the pause.
    advanceSeconds(0.25);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    advanceSeconds(0.1);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying()) << "paused 0.5 s after the second fade-out";
    EXPECT_FLOAT_EQ(musicVolume(), 0.f);
    // Two fade-outs were started but one pause was recorded, that of the fade that reached its
    // end.
    EXPECT_EQ(count(AudioEventKind::PAUSE_MUSIC), 1u);
    EXPECT_EQ(_sound->getCurrentBackgroundMusic(), kTrackA) << "a pause keeps the record";

    // Without pause-at-end the music stays on at silence.
    _sound->resumeBackgroundMusic();
    // The last argument turns off the pause at the end; the first is the length of the fall. The
    // second that follows leaves room for a delay as well.
    _sound->fadeOutMusic(0.5f, _layer, false);
    advanceSeconds(1.0);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(musicVolume(), 0.f);
}

TEST_F(MusicTest, FadeInRisesToTheSavedVolumeAndReplacesAFadeOut) {
    _sound->playBackgroundMusic(kTrackA, true);
    // Sets the start of the rise: from 0.2 to 0.6 in 0.5 s passes 0.4 after 0.25 s.
    audio()->setBackgroundMusicVolume(0.2f);
    _sound->fadeInMusic(_layer);
    advanceSeconds(0.25);
    EXPECT_NEAR(musicVolume(), 0.4f, kFrameSlack) << "from the current volume over 0.5 s";
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(musicVolume(), kSavedMusic);

    _sound->fadeOutMusic(_layer);
    advanceSeconds(0.35);
    // Replaces the fade-out half-way. The volume stands near 0.3 at that moment, and the last
    // argument makes the rise start from 0 and not from there.
    _sound->fadeInMusic(1.0f, _layer, true);
    advance();
    EXPECT_NEAR(musicVolume(), 0.f, kFrameSlack) << "from zero";
    // Well past the point where the replaced fade-out would have paused the music, so the pause
    // count of 0 below is conclusive.
    advanceSeconds(1.1);
    EXPECT_FLOAT_EQ(musicVolume(), kSavedMusic);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying()) << "the replaced fade-out never paused the music";
    EXPECT_EQ(count(AudioEventKind::PAUSE_MUSIC), 0u);
}

TEST_F(MusicTest, ResumeOnANodeFadesInWhileTheMusicResumes) {
    _sound->playBackgroundMusic(kTrackA, true);
    _sound->fadeOutMusic(_layer);
    // Past the 0.5 s of the fade-out, so the music is paused and its volume is 0 when it is
    // resumed.
    advanceSeconds(0.6);
    ASSERT_FALSE(audio()->isBackgroundMusicPlaying());

    // The music resumes at once, before a frame runs, and the volume then rises over 0.5 s: after
    // 0.25 s about 0.3 of the 0.6.
    _sound->resumeBackgroundMusic(_layer);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    advanceSeconds(0.25);
    EXPECT_NEAR(musicVolume(), kSavedMusic / 2, kFrameSlack);
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(musicVolume(), kSavedMusic);

    g_fMusic = false;
    _sound->pauseBackgroundMusic();
    // The engine is paused directly as well, so the check below starts from paused music whatever
    // the service does with music off.
    audio()->pauseBackgroundMusic();
    // With music off the call neither resumes the engine nor puts a fade on the layer.
    _sound->resumeBackgroundMusic(_layer);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(_layer->getNumberOfRunningActions(), 0u);
}

// Fades on a machine's layer outlive a change of music: a fade-out that is still running pauses the music
// played meanwhile when it ends.
TEST_F(MusicTest, AFadeOutStillRunningPausesTheNextMusic) {
    _sound->playBackgroundMusic(kTrackA, true);
    // The fade is on the machine's layer. Starting other music clears the actions of the service
    // node and does not reach this one.
    _sound->fadeOutMusic(_layer);
    advanceSeconds(0.3);
    _sound->playBackgroundMusic(kTrackB, true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    // 0.6 s after the fade-out began, so its pause has come. It acts on the music channel and not
    // on a certain piece, which is why track B is the one that stops.
    advanceSeconds(0.3);
    EXPECT_EQ(audio()->getCurrentMusicPath(), kTrackB);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(MusicTest, FadeMusicToIsUntaggedAndStopsAtItsVolume) {
    _sound->playBackgroundMusic(kTrackA, true);
    // This fade carries no tag, so a tagged fade does not find it. Both then run on the layer at
    // once, each setting the same volume.
    _sound->fadeMusicTo(0.1f, 0.5f, _layer);
    EXPECT_EQ(_layer->getActionByTag(SoundHelper::MUSIC_FADE_TAG), nullptr);
    _sound->fadeInMusic(_layer);
    EXPECT_EQ(_layer->getNumberOfRunningActions(), 2u) << "a tagged fade does not replace it";
    // Takes away the tagged fade-in before a frame runs, leaving the untagged one alone to bring
    // the volume to 0.1.
    _layer->stopActionByTag(SoundHelper::MUSIC_FADE_TAG);
    advanceSeconds(0.6);
    EXPECT_FLOAT_EQ(musicVolume(), 0.1f);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

    g_fMusic = false;
    // The fade from before has ended, so the layer holds no action and a count of 0 covers all
    // three calls.
    _sound->fadeMusicTo(0.5f, 0.5f, _layer);
    _sound->fadeOutMusic(_layer);
    _sound->fadeInMusic(_layer);
    EXPECT_EQ(_layer->getNumberOfRunningActions(), 0u) << "no music fades with music off";
}

TEST_F(MusicTest, EffectFadesRunWithTheSwitchOffBetweenTheSavedVolumeAndSilence) {
    addPackageFile("Sound/AllSound/reel_loop.mp3");
    const unsigned int loop = _sound->playEffectLooped("Sound/AllSound/reel_loop.mp3");
    // Unlike the music fades, which do not start with their switch off, the effect fades below run
    // although sound is off.
    g_fSound = false;
    audio()->setEffectsVolume(0.3f);
    // From 0.3 to the saved 0.8 in 1 s: half-way is 0.55.
    _sound->fadeInEffects(1.0f, _layer);
    ASSERT_NE(_layer->getActionByTag(SoundHelper::EFFECT_FADE_TAG), nullptr);
    advanceSeconds(0.5);
    EXPECT_NEAR(effectsVolume(), 0.55f, kFrameSlack) << "from the current volume";
    advanceSeconds(0.6);
    EXPECT_FLOAT_EQ(effectsVolume(), kSavedSound);

    // Set to 0.2 so that the start can be told apart: one frame into the fade-out the volume is
    // near 0.8, which it can only have taken from the saved value.
    audio()->setEffectsVolume(0.2f);
    _sound->fadeOutEffects(0.5f, _layer);
    advance();
    EXPECT_NEAR(effectsVolume(), kSavedSound, 0.1f) << "a fade-out starts from the saved volume";
    // With the frame already run this is just over the 0.5 s of the fade, so silence has been
    // reached.
    advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(effectsVolume(), 0.f);
    EXPECT_TRUE(audio()->isEffectActive(loop)) << "a fade of no effect of its own stops nothing";

    // A fade-in replaces a running fade-out.
    _sound->fadeOutEffects(1.0f, _layer);
    advanceSeconds(0.3);
    // The tag is the same in both directions, so the fade-in removes the fade-out and one action
    // remains. Its 0.2 s are over within the 0.3 s that follow.
    _sound->fadeInEffects(0.2f, _layer);
    EXPECT_EQ(_layer->getNumberOfRunningActions(), 1u);
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(effectsVolume(), kSavedSound);
}

TEST_F(MusicTest, LobbyTransitionSilencesTheEffectsThenRestoresTheSavedVolume) {
    addPackageFile("Sound/AllSound/reel_loop.mp3");
    const unsigned int loop = _sound->playEffectLooped("Sound/AllSound/reel_loop.mp3");
    // The transition plays with the effects at full volume and not at the saved 0.8, which is why
    // the volume has to be restored afterwards.
    _sound->playLobbyTransitionEffect();
    EXPECT_FLOAT_EQ(effectsVolume(), 1.f);
    // The readings below fit a wait of 0.2 s, a fall of 1 s and about 0.1 s of silence before the
    // saved volume returns. At 0.7 s the fall is half done, so 0.5; at 1.25 s it is over; at 1.37
    // s the volume is 0.8 again.
    _sound->stopLobbyTransitionEffect(_layer);
    EXPECT_NE(_layer->getActionByTag(SoundHelper::EFFECT_FADE_TAG), nullptr);
    advanceSeconds(0.15);
    EXPECT_FLOAT_EQ(effectsVolume(), 1.f);
    advanceSeconds(0.55);
    EXPECT_NEAR(effectsVolume(), 0.5f, kFrameSlack);
    advanceSeconds(0.55);
    EXPECT_FLOAT_EQ(effectsVolume(), 0.f);
    advanceSeconds(0.02);
    EXPECT_FLOAT_EQ(effectsVolume(), 0.f) << "silent for about 0.1 s";
    advanceSeconds(0.1);
    EXPECT_FLOAT_EQ(effectsVolume(), kSavedSound);
    EXPECT_TRUE(audio()->isEffectActive(loop)) << "no transition effect of its own: nothing is stopped";
    EXPECT_EQ(count(AudioEventKind::STOP_EFFECT), 0u);
}

TEST_F(MusicTest, TheCurrentMusicRecordAndItsQueries) {
    // With one argument the call takes a machine's tag and not a path: it finds the spin music in
    // that machine's folder and loops it.
    _sound->playBackgroundMusic("casino");
    const std::string casinoMusic = casinoFolder() + "spin_casino.mp3";
    EXPECT_EQ(_sound->getCurrentBackgroundMusic(), casinoMusic);
    EXPECT_TRUE(lastMusicPlay()->loop);
    EXPECT_TRUE(_sound->isCurrentBackgroundMusicForTheme("casino"));
    EXPECT_FALSE(_sound->isCurrentBackgroundMusicForTheme("retro"));

    // The engine is given the full path but the record gets the bare file name, so the query for
    // the theme, which held a moment ago, no longer matches.
    _sound->preloadBackgroundMusicByStage("spin_casino.mp3", "casino");
    EXPECT_EQ(_sound->getCurrentBackgroundMusic(), "spin_casino.mp3") << "the bare name";
    EXPECT_EQ(count(AudioEventKind::PRELOAD_MUSIC, casinoMusic), 1u);
    EXPECT_FALSE(_sound->isCurrentBackgroundMusicForTheme("casino"));

    // The scatter music lies in the same machine folder, yet the two queries tell it apart from
    // the spin music.
    _sound->playScatterBackgroundMusic();
    EXPECT_TRUE(_sound->isCurrentScatterMusicForTheme("casino"));
    EXPECT_FALSE(_sound->isCurrentBackgroundMusicForTheme("casino"));

    // From here on the current machine is retro, while the record still names casino's scatter
    // music.
    g_sCurrentTheme = "retro";
    // This preload reaches the engine without changing the record; the play that follows it is
    // what makes retro's music current.
    _sound->preloadStageBackgroundMusic();
    EXPECT_EQ(count(AudioEventKind::PRELOAD_MUSIC, "Sound/Stage/Retro/spin_retro.mp3"), 1u);
    EXPECT_EQ(_sound->getCurrentBackgroundMusic(), casinoFolder() + "spin_scatter.mp3") << "not recorded";
    _sound->playStageBackgroundMusic();
    EXPECT_TRUE(_sound->isCurrentBackgroundMusicForTheme("retro"));

    _sound->playBubblesBkSound();
    // Stops differ in what they do to the record: this one empties the engine's path and keeps the
    // record, while the money grabbers stop and the plain stop clear it.
    _sound->stopBubblesBkSound();
    EXPECT_EQ(audio()->getCurrentMusicPath(), "");
    EXPECT_EQ(_sound->getCurrentBackgroundMusic(), "Sound/BonusBubbles/bubbleGameBg.mp3") << "a stop keeps it";
    _sound->playMoneyGrabbersBkSound();
    _sound->stopMoneyGrabbersBkSound();
    EXPECT_EQ(_sound->getCurrentBackgroundMusic(), "");
    _sound->playBackgroundMusic(kTrackA, true);
    _sound->stopBackgroundMusic();
    EXPECT_EQ(_sound->getCurrentBackgroundMusic(), "");
}

// One row of the table: a call, the file it must play and how. The path is a function so that
// folders are looked up when the case is checked, with the theme and paths then in force.
struct FixedMusic {
    const char* what;
    std::function<void(SoundHelper*)> play;
    std::function<std::string()> path;
    bool loop;
    // True for music that is silenced by the sound switch as well as by the music switch.
    bool followsSoundSwitch;
};

TEST_F(MusicTest, FixedMusicPlaysItsFileUnderItsSwitch) {
    // Wraps a plain path in a function, so fixed paths fit the same field as paths that are looked
    // up.
    const auto fixed = [](const char* path) { return [path] { return std::string(path); }; };
    const auto christmas = [](const char* name) {
        return [name] { return Tools::getSoundPathByStage("christmas") + name; };
    };
    // A tag does not decide the folder in every call: the genie of the current machine is given
    // retro and expects the casino folder, while the bonus of a machine is given retro and expects
    // retro's own.
    const std::vector<FixedMusic> cases = {
        {"bonus wheel", [](SoundHelper* s) { s->playBonusWheelBkSound(); }, fixed("Sound/bonuswheelspin.mp3"), true,
         false},
        {"vault", [](SoundHelper* s) { s->playVaultBkSound(); }, fixed("Sound/BonusVault/vault_bg_music.mp3"), false,
         false},
        {"bubbles", [](SoundHelper* s) { s->playBubblesBkSound(); }, fixed("Sound/BonusBubbles/bubbleGameBg.mp3"), true,
         false},
        {"genie", [](SoundHelper* s) { s->playGenieBkSound(); }, fixed("Sound/Genie/genie_background_music.mp3"), false,
         false},
        {"genie of the current machine", [](SoundHelper* s) { s->playGenieBkSoundWithThemeTag("retro", true); },
         [this] { return casinoFolder() + "genie_background_music.mp3"; }, true, false},
        {"space gems", [](SoundHelper* s) { s->playGemsBkSound(); }, fixed("Sound/BonusSpaceGems/gems_bg_music.mp3"),
         true, false},
        {"leprechaun", [](SoundHelper* s) { s->playLeprechaunBkSound(); },
         fixed("Sound/IrishLuck/irish-luck-bg-music.mp3"), true, false},
        {"super spin", [](SoundHelper* s) { s->playSuperSpinWheelBkSound(); },
         fixed("Sound/SuperSpin/super-spin-music.mp3"), true, true},
        {"coin flow", [](SoundHelper* s) { s->playCoinFlowBkSound(); },
         fixed("Sound/BonusCoinFlow/coinflow_bg_music.mp3"), false, true},
        {"christmas genie", [](SoundHelper* s) { s->playChristmasGenieBkSound(); },
         christmas("christmas_genie_background_music.mp3"), false, false},
        {"falling gifts", [](SoundHelper* s) { s->playFallingGiftsBkSound(); }, christmas("falling-gifts-bg.mp3"),
         false, false},
        {"flying santa", [](SoundHelper* s) { s->playFlyingSantaBkSound(); },
         christmas("flying_santa_background_music.mp3"), false, false},
        {"claw crane", [](SoundHelper* s) { s->playClawCraneBkSound(); },
         [] { return Tools::getSoundPathByStage("candy") + "clawcrane_bg_music.mp3"; }, false, false},
        {"money grabbers", [](SoundHelper* s) { s->playMoneyGrabbersBkSound(); },
         fixed("Sound/MoneyGrabbers/moneygrabbers_music.mp3"), true, false},
        {"behind the reels", [](SoundHelper* s) { s->playBehindReelsBkSoundWithFeatureTag("inbox", false); },
         [this] { return writablePath() + "featureAssetshd/inbox/4/behind_reels_background_music.mp3"; }, false, false},
        {"bonus of a machine", [](SoundHelper* s) { s->playBonusBackgroundMusic("bonus.mp3", "retro", true); },
         fixed("Sound/Stage/Retro/bonus.mp3"), true, false},
        {"feature music", [](SoundHelper* s) { s->playFeatureBackgroundMusic("theme.mp3", "inbox", true); },
         [this] { return writablePath() + "featureAssetshd/inbox/4/theme.mp3"; }, true, false},
    };
    for (const FixedMusic& music : cases) {
        SCOPED_TRACE(music.what);
        // Cleared before each play, so that the event found below is from this case and not from
        // an earlier one.
        audio()->clearRecord();
        music.play(_sound);
        const qx::AudioEvent* play = lastMusicPlay();
        // A play that left no event ends the whole test here, since the event is read next; the
        // trace names the case.
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->path, music.path());
        EXPECT_EQ(play->loop, music.loop);
        EXPECT_EQ(_sound->getCurrentBackgroundMusic(), music.path());

        // Music off silences every one of them; the two effect-switch ones are silenced by sound off too.
        _sound->stopBackgroundMusic();
        audio()->clearRecord();
        // One switch is off at a time. Music is back on before sound goes off, so the second play
        // can be held back by the sound switch alone.
        g_fMusic = false;
        music.play(_sound);
        g_fMusic = true;
        if (music.followsSoundSwitch) {
            g_fSound = false;
            music.play(_sound);
            g_fSound = true;
        }
        // Covers both silent plays at once, because the record was cleared before the first of
        // them. For music that ignores the sound switch, sound off is not tried.
        EXPECT_EQ(count(AudioEventKind::PLAY_MUSIC), 0u);
    }
}

TEST_F(MusicTest, BonusMusicStopsFollowTheirSwitches) {
    // The flag says whether the stop still reaches the engine with music off: the two wheels do,
    // the other five do not.
    const std::vector<std::pair<std::function<void(SoundHelper*)>, bool>> stops = {
        {[](SoundHelper* s) { s->stopBonusWheelBkSound(); }, true},
        {[](SoundHelper* s) { s->stopSuperSpinWheelBkSound(); }, true},
        {[](SoundHelper* s) { s->stopBubblesBkSound(); }, false},
        {[](SoundHelper* s) { s->stopGemsBkSound(); }, false},
        {[](SoundHelper* s) { s->stopGenieBkSound(); }, false},
        {[](SoundHelper* s) { s->stopLeprechaunBkSound(); }, false},
        {[](SoundHelper* s) { s->stopMoneyGrabbersBkSound(); }, false},
    };
    for (size_t i = 0; i < stops.size(); ++i) {
        SCOPED_TRACE(i);
        // Started afresh with music on, so each stop has something to stop, including those after
        // a round whose stop worked with music off.
        _sound->playBackgroundMusic(kTrackA, true);
        g_fMusic = false;
        // After the play, so the count below holds just what the stop itself did.
        audio()->clearRecord();
        stops[i].first(_sound);
        EXPECT_EQ(count(AudioEventKind::STOP_MUSIC), stops[i].second ? 1u : 0u) << "with music off";
        g_fMusic = true;
        // With music on each of them has to leave the engine without music, whichever way its flag
        // is set.
        stops[i].first(_sound);
        EXPECT_EQ(audio()->getCurrentMusicPath(), "");
        // Some of the stops keep the record of the current music. This clears it, so the next
        // round's track A is new music again.
        _sound->stopBackgroundMusic();
    }
}

TEST_F(MusicTest, FromZeroTweensReplaceTheServiceFadesAndMoveNoVolume) {
    _sound->playBackgroundMusic(kTrackA, true);
    // A fade of the service that would move the volume for 1.5 s, there for the call below to
    // remove.
    _sound->fadeInMusic(1.5f, _sound, true);
    audio()->pauseBackgroundMusic();
    audio()->setBackgroundMusicVolume(0.3f);

    // Resumes the engine, removes the tagged fade and leaves one action without that tag, the
    // tween.
    _sound->resumeBackgroundMusicFromZero();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(_sound->getActionByTag(SoundHelper::MUSIC_FADE_TAG), nullptr) << "the service's fade is gone";
    ASSERT_EQ(_sound->getNumberOfRunningActions(), 1u);
    // Half-way through the tween the volume is still the 0.3 set by hand, which also shows that
    // the removed fade is not running any more.
    advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(musicVolume(), 0.3f) << "the tween's callback moves no volume";
    // 1.1 s in all, past the tween's 1 s, so it has removed itself.
    advanceSeconds(0.6);
    EXPECT_EQ(_sound->getNumberOfRunningActions(), 0u) << "the tween ran its 1 s";

    g_fMusic = false;
    _sound->fadeInMusicFromZero();
    // Paused at the engine, so a resume that ignored the music switch would show in the last
    // check.
    audio()->pauseBackgroundMusic();
    _sound->resumeBackgroundMusicFromZero();
    EXPECT_EQ(_sound->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(MusicTest, FadersMoveTheirVolumeAndActOnlyWhenTheyArrive) {
    addPackageFile("Sound/AllSound/reel_loop.mp3");
    // The same file is played twice on purpose: the two loops have separate ids, and each fader
    // must act on its own.
    const unsigned int stopped = _sound->playEffectLooped("Sound/AllSound/reel_loop.mp3");
    const unsigned int paused = _sound->playEffectLooped("Sound/AllSound/reel_loop.mp3");
    // Both faders go from 1 to 0 in 0.5 s and differ in the flag before the effect's id: false
    // stops the effect on arrival, true pauses it.
    _layer->runAction(SoundFader::create(0.5f, 1.f, 0.f, false, static_cast<int>(stopped)));
    _layer->runAction(SoundFader::create(0.5f, 1.f, 0.f, true, static_cast<int>(paused)));
    advanceSeconds(0.6);
    EXPECT_FALSE(audio()->isEffectActive(stopped)) << "a fade-out ends its effect";
    EXPECT_TRUE(audio()->isEffectPaused(paused));

    const unsigned int cut = _sound->playEffectLooped("Sound/AllSound/reel_loop.mp3");
    _layer->runAction(SoundFader::create(0.5f, 1.f, 0.f, false, static_cast<int>(cut)));
    // 0.2 s of 0.5 s, so the fade is taken away before it arrives and its closing step must not
    // run.
    advanceSeconds(0.2);
    _layer->stopAllActions();
    EXPECT_TRUE(audio()->isEffectActive(cut)) << "a fade removed half-way leaves its effect";

    _sound->playBackgroundMusic(kTrackA, true);
    // The same rule for music: the flag asks for a pause at the end, but the fade is removed after
    // 0.2 s and the music plays on.
    _layer->runAction(MusicFader::create(0.5f, 0.6f, 0.f, true));
    advanceSeconds(0.2);
    _layer->stopAllActions();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying()) << "a music fade removed half-way pauses nothing";
}

}  // namespace
