#pragma once
// The one sound service of the game: every effect and every piece of background music goes through it. It
// sits on the engine's audio engine (effects by file path with an effect id, one music channel) and adds the
// two global switches, per-machine and per-feature sound folders with shared fallbacks for the standard
// machine sounds, looped jingles whose ids are kept for stopping, counted preloading, a deferred play for
// calls from other threads, the record of the current music, volume fades as actions, and the workaround for
// one device model (on it a new effect first stops the others, new music the old one).
//
// An engine node that belongs to no scene but is kept active, so actions and timers on it advance. Game
// thread only, except threadPlayEffect.
//
// File names are folder + name, plain concatenation. Stage operations take the machine's sound folder
// (Tools::getSoundPathByStage); the looped stage effects, the win jingles and the scatter-music query take its
// asset folder (Tools::getAssetsPathByStage), which differs from the sound folder for a packaged machine.
// Effect plays return the effect id, 0 when the switch is off, AudioEngine::INVALID_EFFECT_ID (-1) when the
// file cannot be played.
//
// The class is split over files:
//   SoundHelper.cpp       creation, the effects, their preloading and the fixed effects
//   SoundHelperMusic.cpp  the music channel, the music of machines, features and bonus games, and the fades

#include <mutex>
#include <string>
#include <thread>

#include "actions/ActionTween.h"
#include "nodes/Node.h"

namespace qx {
class Dictionary;
class String;
}  // namespace qx

// Effects on, music on: set at launch from the saved settings and by the settings screen; the service only
// reads them.
extern bool g_fSound;
extern bool g_fMusic;

class SoundHelper : public qx::Node, public qx::ActionTweenDelegate {
public:
    // Tags of the fades the service runs on the caller's node.
    static constexpr int MUSIC_FADE_TAG = 234818;
    static constexpr int EFFECT_FADE_TAG = 234819;

    static SoundHelper* create();
    bool init() override;
    ~SoundHelper() override;

    // The tweens of the "FromZero" operations step it; it moves no volume.
    void updateTweenAction(float value, const std::string& key) override;

    // ---- effects --------------------------------------------------------------------------------
    unsigned int playEffect(const std::string& name);
    unsigned int playEffect(const std::string& name, bool loop);
    // The volume is not applied.
    void playEffect(const std::string& name, float volume);
    // playStageEffect(name, stage) after the delay, through an action on the service's own node.
    void playEffect(const std::string& name, const std::string& stage, float delay);
    // The delayed play's step: the strings under "effectId" and "themeTag".
    void playEffectWithDelay(qx::Ref* parameters);
    // Loops with the switch off too (no quirk step): the caller stops the id.
    unsigned int playEffectLooped(const std::string& name);

    unsigned int playStageEffect(const std::string& name, const std::string& stage);
    unsigned int playStageEffect(const std::string& name, const std::string& stage, float volume);
    unsigned int playStageEffectLooped(const std::string& name, const std::string& stage);
    unsigned int playFeatureEffect(const std::string& name, const std::string& feature);
    void playFeatureEffect(const std::string& name, const std::string& feature, float volume);
    unsigned int playFeatureEffectLooped(const std::string& name, const std::string& feature);

    // Safe from any thread: plays the name about 0.01 s later on the game thread; a burst of calls plays the
    // last name once. The switch is read when it plays.
    void threadPlayEffect(const std::string& name);
    void onThreadPlayEffect(float dt);

    void stopEffect(unsigned int id);
    void stopLoopedEffect(int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);

    // Stores the negation of its argument; no play reads the two flags.
    void setEffectMute(bool enabled) { _effectMuted = !enabled; }
    bool getEffectMuted() const { return _effectMuted; }
    bool getBackgroundMusicMuted() const { return _musicMuted; }

    // ---- preloading (every preload counts one up and every unload one down; the count only serves the log)
    void preloadEffect(const std::string& name);
    void preloadEffect(const qx::String* name);
    void preloadEffect(const std::string& name, const std::string& feature);
    void unloadEffect(const std::string& name);
    void preloadStageEffect(const std::string& name, const std::string& stage);
    void unloadStageEffect(const std::string& name, const std::string& stage);
    // The machine's own file when it has one, else the default path (the win layers' jingles).
    void preloadOverridedEffect(const std::string& name, const std::string& stage, const std::string& defaultPath);
    void unloadOverridedEffect(const std::string& name, const std::string& stage, const std::string& defaultPath);
    int getSoundsPreloadedCount() const { return _preloadedCount; }

    // ---- fixed effects: the current machine's file, else the shared one (a 0 with sound off is not retried)
    unsigned int playStartSpinEffect();
    unsigned int playReelStopEffect();
    unsigned int playJackpotWinEffect();
    unsigned int playScatterWinEffect();
    unsigned int playButtonIncreaseEffect();
    unsigned int playButtonDecreaseEffect();
    unsigned int playButtonMaxBetEffect();
    unsigned int playBonusWinAmountEffect();
    // The click of every button.
    unsigned int playButtonClickSound();

    // Two, three or four scatters play their fire sound once (kept as the scatter effect); any other count
    // plays nothing and keeps the previous effect.
    unsigned int playScatterSound(int count);
    void stopScatterSound();

    // Looped win jingles of the current machine, else the shared ones. Big and mega win first stop every
    // effect, even with sound off.
    void playBigWinSound();
    void stopBigWinSound();
    void playMegaWinSound();
    void stopMegaWinSound();
    void playVelloraWinSound();
    void stopVelloraWinSound();

    // ---- background music (SoundHelperMusic.cpp) -----------------------------------------------
    // Every play ends here. A path other than the current music first removes the actions of the service's
    // own node (the lobby fade-in) and sets the saved music volume; the same path keeps both.
    void playBackgroundMusic(const std::string& path, bool loop);
    // The machine's music: sound folder + "spin_<stage>.mp3", looped.
    void playBackgroundMusic(const std::string& stage);
    void playStageBackgroundMusic();
    void playStageBackgroundMusic(const std::string& name, const std::string& stage, bool loop);
    void playBonusBackgroundMusic(const std::string& name, const std::string& stage, bool loop);
    void playFeatureBackgroundMusic(const std::string& name, const std::string& feature, bool loop);
    void playScatterBackgroundMusic();

    void preloadStageBackgroundMusic();
    // Records the path as the current music and preloads it (music on only).
    void preloadBackgroundMusic(const std::string& path);
    // Records the bare name, which no current-music query matches.
    void preloadBackgroundMusicByStage(const std::string& name, const std::string& stage);

    void stopBackgroundMusic();
    // Music on only.
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // A 0.5 s fade-in on the node, then the resume (music on only).
    void resumeBackgroundMusic(qx::Node* node);
    void setBackgroundMusicVolume(float volume);
    bool isBackgroundMusicPlaying() const;
    std::string getCurrentBackgroundMusic() const { return _currentBackgroundMusic; }
    bool isCurrentBackgroundMusicForTheme(const std::string& stage) const;
    bool isCurrentScatterMusicForTheme(const std::string& stage) const;

    // ---- fades: actions on the caller's node (music fades tagged MUSIC_FADE_TAG, effect fades EFFECT_FADE_TAG)
    // 0.3 s after a 0.2 s delay, to silence, then the music pauses.
    void fadeOutMusic(qx::Node* node);
    void fadeOutMusic(float duration, qx::Node* node, bool pauseAtEnd);
    // 0.5 s from the current music volume to the saved one.
    void fadeInMusic(qx::Node* node);
    void fadeInMusic(float duration, qx::Node* node, bool fromZero);
    // Untagged: no other fade replaces it.
    void fadeMusicTo(float volume, float duration, qx::Node* node);
    void fadeInEffects(float duration, qx::Node* node);
    void fadeOutEffects(float duration, qx::Node* node);
    void fadeInMusicFromZero();
    void resumeBackgroundMusicFromZero();

    void playLobbyTransitionEffect();
    // Fades every playing effect out from 0.2 s to 1.2 s, then returns the effects volume to the saved one
    // 0.1 s later (how the saved sound volume first reaches the audio engine after launch).
    void stopLobbyTransitionEffect(qx::Node* node);
    void stopLobbyTransition();
    void setEffectsVolumeBack();

    // ---- fixed music of bonus games and events --------------------------------------------------
    void playLobbyBackgroundMusic();
    void playBonusWheelBkSound();
    void stopBonusWheelBkSound();
    void playVaultBkSound();
    void playBubblesBkSound();
    void stopBubblesBkSound();
    void playGenieBkSound();
    void stopGenieBkSound();
    // The current machine's genie music; the stage argument is not used.
    void playGenieBkSoundWithThemeTag(const std::string& stage, bool loop);
    void playGemsBkSound();
    void stopGemsBkSound();
    void playLeprechaunBkSound();
    void stopLeprechaunBkSound();
    // These two follow the effects switch.
    void playSuperSpinWheelBkSound();
    void stopSuperSpinWheelBkSound();
    void playCoinFlowBkSound();
    void playChristmasGenieBkSound();
    void playFallingGiftsBkSound();
    void playFlyingSantaBkSound();
    void playClawCraneBkSound();
    void playMoneyGrabbersBkSound();
    // Also empties the current music record.
    void stopMoneyGrabbersBkSound();
    void playBehindReelsBkSoundWithFeatureTag(const std::string& feature, bool loop);

private:
    SoundHelper();

    // On the flagged device model no two effects overlap, and new music first silences the old.
    void effectQuirkStep();
    void musicQuirkStep();
    // The one-shot of threadPlayEffect, on the game thread.
    void scheduleThreadPlayEffect(qx::Ref* unused);
    // A fixed effect: the current machine's file, the shared one when that cannot play.
    unsigned int playStageEffectOrShared(const std::string& stageFile, const std::string& sharedFile);
    // A win jingle into the kept id.
    void playWinJingle(const std::string& stageFile, const std::string& sharedFile, unsigned int& keptId);
    void stopKeptEffect(unsigned int id);
    // The fixed music operations that follow the music switch.
    void playFixedMusic(const std::string& path, bool loop);
    std::string stageMusicPath(const std::string& stage) const;

    bool _musicMuted = false;
    bool _effectMuted = false;
    // NO_KEPT_EFFECT until the first play that keeps an id; stopping it then stops nothing.
    unsigned int _scatterEffectId;
    unsigned int _bigWinEffectId;
    unsigned int _megaWinEffectId;
    unsigned int _velloraWinEffectId;
    // No operation starts a lobby-transition effect: it stays NO_KEPT_EFFECT.
    unsigned int _lobbyTransitionEffectId;
    int _preloadedCount = 0;
    std::string _currentBackgroundMusic;
    std::thread::id _gameThread;
};

// The single service, created on first use (on the game thread) and kept for good.
SoundHelper* getSharedSoundHelper();
// An effect of the open machine (the current theme's sounds) on the shared service; nothing without one.
void playOpenMachineEffect(const std::string& name);
