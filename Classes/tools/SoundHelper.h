#pragma once
// The one sound service of the game: every effect and every piece of background music goes through it. It
// sits on the engine's audio engine (effects by file path with an effect id, one music channel) and adds the
// two global switches, per-machine sound folders, a deferred play for calls from other threads, and the
// workaround for one device model (on it a new effect first stops the others, new music the old one).
//
// An engine node that belongs to no scene but is kept active, so actions and timers on it advance. Game
// thread only, except threadPlayEffect.

#include <mutex>
#include <string>
#include <thread>

#include "actions/ActionTween.h"
#include "nodes/Node.h"

// Effects on, music on: set at launch from the saved settings and by the settings screen; the service only
// reads them.
extern bool g_fSound;
extern bool g_fMusic;

class SoundHelper : public qx::Node, public qx::ActionTweenDelegate {
public:
    static SoundHelper* create();
    bool init() override;
    ~SoundHelper() override;

    void updateTweenAction(float value, const std::string& key) override;

    // ---- effects: the id of the effect, 0 with sound off, INVALID_EFFECT_ID when the file cannot play ---
    unsigned int playEffect(const std::string& name);
    unsigned int playEffect(const std::string& name, bool loop);
    // The machine's sound folder + name.
    unsigned int playStageEffect(const std::string& name, const std::string& stage);
    // Safe from any thread: plays the name about 0.01 s later on the game thread; a burst of calls plays the
    // last name once.
    void threadPlayEffect(const std::string& name);
    void onThreadPlayEffect(float dt);

    void stopEffect(unsigned int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);

    void preloadEffect(const std::string& name);
    void unloadEffect(const std::string& name);
    int getSoundsPreloadedCount() const { return _preloadedCount; }

    void setEffectMute(bool enabled) { _effectMuted = !enabled; }
    bool getEffectMuted() const { return _effectMuted; }
    bool getBackgroundMusicMuted() const { return _musicMuted; }

    // ---- background music -----------------------------------------------------------------------
    // Records the path as the current music and preloads it (music on only).
    void preloadBackgroundMusic(const std::string& path);
    void stopBackgroundMusic();
    // Music on only.
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    bool isBackgroundMusicPlaying() const;
    std::string getCurrentBackgroundMusic() const { return _currentBackgroundMusic; }

private:
    SoundHelper();

    // On the flagged device model no two effects overlap.
    void effectQuirkStep();
    void musicQuirkStep();
    // The one-shot of threadPlayEffect, on the game thread.
    void scheduleThreadPlayEffect(qx::Ref* unused);

    bool _musicMuted = false;
    bool _effectMuted = false;
    int _preloadedCount = 0;
    std::string _currentBackgroundMusic;
    std::thread::id _gameThread;
};

// The single service, created on first use (on the game thread) and kept for good.
SoundHelper* getSharedSoundHelper();
