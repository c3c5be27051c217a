#pragma once
// The audio engine: the state of the music channel, the live effect ids and the volumes, a record of every
// call (which tests and the host read), and the mix (AudioMixer) of what plays, for whoever takes the sound
// out: the desktop host's WAV of a session (quorvex_host --audio-out), a device's audio output.
//
// The mix works only once an output has asked for it (startMixing): until then nothing is decoded and no
// voice starts, so the record and the state are all a run without an output has. With mixing on, a sound is
// decoded once (SoundDecoder, at its preload or its first play) and kept by its full path until its unload
// or end(); a file that is there but does not decode plays silence, is logged once, and keeps its id, so the
// game behaves the same whatever the file holds.
//
// Music is one channel. A music file that does not exist leaves the channel silent (nothing playing,
// no music path) and is recorded with found = false. An effect whose file does not exist is recorded the
// same way and gets the id INVALID_EFFECT_ID ((unsigned)-1), which the game takes as the signal to try
// another file. Paths are resolved like every other asset (FileUtils::fullPathForFilename); a file found is
// taken as there until the package state changes (FilePresence).
//
// A path found missing is remembered: the game tries a machine's own sound before the shared one on every
// spin and level-up, and a miss costs several searches of the disk. A package name stays missing until the
// file utilities' resolutions change (FileUtils::getResolutionGeneration); a full path (a downloaded
// package's folder) until forgetMissingUnder() names its folder, which the download that puts a package in
// place calls, or end().
//
// Stand-in sounds (setStandInSounds, which the desktop host turns on): the package's generated sounds are
// WAV files (scripts/make_sounds.py), and a name the package lacks ("Sound/AllSound/wheel_stop.mp3") plays
// the stand-in of the same folder and stem ("Sound/AllSound/wheel_stop.wav") when there is one, as the
// pictures' placeholders stand in for missing pictures. Off, only the name as given is looked up.
//
// The state does not follow the mix: a music played once and an effect played once stay "playing" until
// stopped, though their voices leave the mix when their samples run out. finishOneShotEffects() lets a test
// end the effects that were not looped.
//
// Game thread only. Java threads reach audio through Scheduler::runOnGameThread.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/AudioMixer.h"
#include "platform/SoundDecoder.h"

namespace qx {

enum class AudioEventKind {
    PRELOAD_MUSIC,
    PLAY_MUSIC,
    STOP_MUSIC,
    PAUSE_MUSIC,
    RESUME_MUSIC,
    REWIND_MUSIC,
    MUSIC_VOLUME,
    PRELOAD_EFFECT,
    UNLOAD_EFFECT,
    PLAY_EFFECT,
    STOP_EFFECT,
    PAUSE_EFFECT,
    RESUME_EFFECT,
    STOP_ALL_EFFECTS,
    PAUSE_ALL_EFFECTS,
    RESUME_ALL_EFFECTS,
    EFFECTS_VOLUME,
    END,
};

const char* audioEventKindName(AudioEventKind kind);

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::PLAY_EFFECT;
    std::string path;   // as the caller gave it
    bool found = true;  // the file exists (calls with a path)
    bool loop = false;
    float pitch = 1.f;
    float pan = 0.f;
    float gain = 1.f;
    // Music calls: the music volume at the time; effect calls: the effects volume.
    float volume = 1.f;
    unsigned int id = 0;       // effect calls with an id; INVALID_EFFECT_ID for an effect that did not play
    bool releaseData = false;  // STOP_MUSIC
};

class AudioEngine {
public:
    static constexpr unsigned int INVALID_EFFECT_ID = static_cast<unsigned int>(-1);
    // The record keeps the newest events up to this count (a long host session fades music every frame).
    static constexpr size_t MAX_RECORD = 100000;

    static AudioEngine* getInstance();

    AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // ---- music -------------------------------------------------------------------------------------
    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    // Playing and not paused.
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return _musicVolume; }
    // Clamped to 0..1.
    void setBackgroundMusicVolume(float volume);

    // ---- effects -----------------------------------------------------------------------------------
    unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.f, float pan = 0.f,
                            float gain = 1.f);
    void stopEffect(unsigned int id);
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    float getEffectsVolume() const { return _effectsVolume; }
    // Clamped to 0..1.
    void setEffectsVolume(float volume);

    // Stops everything and returns to the state of a new engine (volumes 1, nothing loaded). The record
    // is kept (it ends with END) and ids are never reused, so an id kept from before cannot stop a new
    // effect.
    void end();
    // Forgets the remembered misses of the paths below the folder (a full path ending with '/').
    void forgetMissingUnder(const std::string& folder);

    // ---- stand-ins and the mix -----------------------------------------------------------------------
    // Also forgets the remembered misses (a name may now have a stand-in).
    void setStandInSounds(bool on);
    bool getStandInSounds() const { return _standIns; }
    // An output asks for the mix from now on, at this rate; end() stops it.
    void startMixing(int rate = AudioMixer::DEFAULT_RATE);
    bool isMixing() const { return _mixing; }
    // The mix of one game frame of this many seconds (the host's frames), interleaved stereo, into out
    // (resized); the frames it holds. Nothing without mixing on.
    size_t mixFrame(double seconds, std::vector<float>& out);
    const AudioMixer& getMixer() const { return _mixer; }

    // ---- what a test reads -------------------------------------------------------------------------
    const std::vector<AudioEvent>& getRecord() const { return _record; }
    void clearRecord() { _record.clear(); }
    // Events of one kind (and one path when given).
    size_t countEvents(AudioEventKind kind, const std::string& path = std::string()) const;
    // The loaded music (playing or paused); "" when the channel is silent.
    const std::string& getCurrentMusicPath() const { return _musicPath; }
    bool isBackgroundMusicLooping() const { return _musicLoop; }
    // Effects played and not stopped (looped ones, and one-shots until finishOneShotEffects()).
    std::set<unsigned int> getActiveEffectIds() const;
    bool isEffectActive(unsigned int id) const { return _effects.count(id) != 0; }
    bool isEffectPaused(unsigned int id) const;
    bool isEffectLooping(unsigned int id) const;
    // The path an active effect was played from; "" for an unknown id.
    std::string getEffectPath(unsigned int id) const;
    const std::set<std::string>& getPreloadedEffects() const { return _preloadedEffects; }
    // Ends the effects that were not looped, as their sounds would have by now.
    void finishOneShotEffects();

private:
    struct Effect {
        std::string path;
        bool loop = false;
        bool paused = false;
    };

    // The full path of the file that plays for the name, "" when none can.
    std::string resolve(const std::string& path) const;
    bool locate(const std::string& name, std::string& full) const;
    // The decoded sound of a resolved file (null when it does not decode); decoded once.
    std::shared_ptr<const DecodedSound> soundFor(const std::string& full);
    void startVoice(unsigned int key, const std::string& full, AudioMixer::Channel channel, bool loop,
                    float pitch = 1.f, float pan = 0.f, float gain = 1.f);
    void record(AudioEvent event);
    AudioEvent musicEvent(AudioEventKind kind, const std::string& path = std::string()) const;
    AudioEvent effectEvent(AudioEventKind kind, unsigned int id = 0, const std::string& path = std::string()) const;

    std::vector<AudioEvent> _record;
    // Path as asked -> the resolution generation it was found missing under.
    mutable std::unordered_map<std::string, uint64_t> _missing;
    std::string _musicPath;
    std::string _preloadedMusic;
    bool _musicLoop = false;
    bool _musicPlaying = false;
    bool _musicPaused = false;
    float _musicVolume = 1.f;
    float _effectsVolume = 1.f;
    std::map<unsigned int, Effect> _effects;
    std::set<std::string> _preloadedEffects;
    unsigned int _nextEffectId = 1;
    bool _standIns = false;
    bool _mixing = false;
    AudioMixer _mixer;
    std::string _musicFile;  // the resolved file of the loaded music
    // Full path -> its decoded sound, null for a file that does not decode (logged once).
    std::unordered_map<std::string, std::shared_ptr<const DecodedSound>> _decoded;
};

}  // namespace qx
