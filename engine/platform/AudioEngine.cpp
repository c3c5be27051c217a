/*
 * Turns sound names into files, keeps the state of one music and of many effects by id, and
 * appends each request to a bounded record of events. Sound output is optional: while mixing is
 * off nothing is decoded and no voice is started, yet names are still resolved and the state and
 * the record still change. A play call goes through resolve, then startVoice, which fetches the
 * decoded samples and hands them to the mixer; mixFrame later pulls the samples out. Event
 * builders read the current state, so the order of recording and changing state matters in each
 * method.
 */
#include "platform/AudioEngine.h"

#include <algorithm>
#include <iterator>

#include "base/Log.h"
#include "platform/FilePresence.h"
#include "platform/FileUtils.h"

namespace qx {
namespace {

// Brings a volume into 0..1: 1.7 becomes 1, -0.2 becomes 0 and 0.4 stays.
float clampVolume(float volume) {
    // NaN goes to 0: a fade that divides by a zero duration must not leave the channel undefined.
    if (!(volume > 0.f)) return 0.f;
    return volume > 1.f ? 1.f : volume;
}

// The generated stand-in of a name: the WAV of the same folder and stem; "" for a WAV name (it is its own).
std::string standInName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot starts an extension only when it follows the last slash. "sfx/click.ogg" gives
    // "sfx/click.wav", while in "sfx.v2/click" the dot belongs to the folder, so stem is the whole
    // length and the result is "sfx.v2/click.wav".
    const size_t stem = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path.size() : dot;
    if (path.compare(stem, std::string::npos, ".wav") == 0) return std::string();
    return path.substr(0, stem) + ".wav";
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// kind added without a name.
const char* audioEventKindName(AudioEventKind kind) {
    switch (kind) {
        case AudioEventKind::PRELOAD_MUSIC:
            return "preloadMusic";
        case AudioEventKind::PLAY_MUSIC:
            return "playMusic";
        case AudioEventKind::STOP_MUSIC:
            return "stopMusic";
        case AudioEventKind::PAUSE_MUSIC:
            return "pauseMusic";
        case AudioEventKind::RESUME_MUSIC:
            return "resumeMusic";
        case AudioEventKind::REWIND_MUSIC:
            return "rewindMusic";
        case AudioEventKind::MUSIC_VOLUME:
            return "musicVolume";
        case AudioEventKind::PRELOAD_EFFECT:
            return "preloadEffect";
        case AudioEventKind::UNLOAD_EFFECT:
            return "unloadEffect";
        case AudioEventKind::PLAY_EFFECT:
            return "playEffect";
        case AudioEventKind::STOP_EFFECT:
            return "stopEffect";
        case AudioEventKind::PAUSE_EFFECT:
            return "pauseEffect";
        case AudioEventKind::RESUME_EFFECT:
            return "resumeEffect";
        case AudioEventKind::STOP_ALL_EFFECTS:
            return "stopAllEffects";
        case AudioEventKind::PAUSE_ALL_EFFECTS:
            return "pauseAllEffects";
        case AudioEventKind::RESUME_ALL_EFFECTS:
            return "resumeAllEffects";
        case AudioEventKind::EFFECTS_VOLUME:
            return "effectsVolume";
        case AudioEventKind::END:
            return "end";
    }
    return "?";
}

AudioEngine* AudioEngine::getInstance() {
    // Made on the first call and never deleted, so no destructor runs at exit and late callers
    // still find a live engine.
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

AudioEngine::AudioEngine() = default;

// Finds the file of a name, first by the cached resolution and then by a full search. The search
// writes full even when the result is false, so callers must go by the return value.
bool AudioEngine::locate(const std::string& name, std::string& full) const {
    FileUtils* files = FileUtils::getInstance();
    // Sounds play on every spin: the name's known resolution is a file of a package, whose presence is
    // looked up once per package state.
    const std::string cached = FileUtils::isAbsolutePath(name) ? name : files->cachedFullPathForFilename(name);
    if (FileUtils::isAbsolutePath(cached) && FilePresence::getInstance()->isFile(cached)) {
        full = cached;
        return true;
    }
    full = files->fullPathForFilename(name);
    // A directory that happens to carry the name does not count as a sound.
    return files->isFileExist(full) && !files->isDirectoryExist(full);
}

std::string AudioEngine::resolve(const std::string& path) const {
    const uint64_t generation = FileUtils::getInstance()->getResolutionGeneration();
    // A name is looked up unless its miss is remembered; a miss is remembered even when a stand-in plays
    // for it, so a missing name whose stand-in plays every spin is not searched for again every spin.
    auto lookUp = [this, generation](const std::string& name, std::string& full) {
        auto missing = _missing.find(name);
        if (missing != _missing.end()) {
            // A relative name's miss holds only for the generation it was seen in: one stored at
            // generation 4 is dropped and searched again at 5. An absolute name's miss ignores the
            // generation and stays until it is erased, as forgetMissingUnder does.
            if (FileUtils::isAbsolutePath(name) || missing->second == generation) return false;
            _missing.erase(missing);
        }
        if (locate(name, full)) return true;
        _missing[name] = generation;
        return false;
    };
    std::string full;
    if (lookUp(path, full)) return full;
    const std::string standIn = _standIns ? standInName(path) : std::string();
    if (!standIn.empty() && lookUp(standIn, full)) return full;
    return std::string();
}

// Decodes a file on first use and shares the samples afterwards. The key is the resolved path, so
// two names that lead to one file share one entry.
std::shared_ptr<const DecodedSound> AudioEngine::soundFor(const std::string& full) {
    auto it = _decoded.find(full);
    if (it != _decoded.end()) return it->second;
    std::string error;
    std::shared_ptr<const DecodedSound> sound = SoundDecoder::decode(full, &error);
    if (!sound) log("AudioEngine: %s does not decode (%s); it plays silence", full.c_str(), error.c_str());
    // A failed decode is stored too, as a null pointer, so a broken file is decoded and logged
    // once and not at each play.
    _decoded[full] = sound;
    return sound;
}

void AudioEngine::startVoice(unsigned int key, const std::string& full, AudioMixer::Channel channel, bool loop,
                             float pitch, float pan, float gain) {
    // Returning before soundFor is called keeps an engine that does not mix from decoding files.
    if (!_mixing) return;
    _mixer.play(key, soundFor(full), channel, loop, pitch, pan, gain);
}

void AudioEngine::setStandInSounds(bool on) {
    if (on == _standIns) return;
    _standIns = on;
    _missing.clear();
}

void AudioEngine::startMixing(int rate) {
    // Asking again for the running rate must not touch the mixer, since the assignment below
    // replaces it together with the voices it was given. Nothing here starts voices for sounds
    // begun earlier.
    if (_mixing && rate == _mixer.getRate()) return;
    _mixing = true;
    _mixer = AudioMixer(rate);
}

size_t AudioEngine::mixFrame(double seconds, std::vector<float>& out) {
    const size_t frames = _mixing ? _mixer.framesFor(seconds) : 0;
    // Two floats per frame: 800 frames make out 1600 long. Without mixing, out becomes empty and
    // the result is 0.
    out.resize(2 * frames);
    // The volumes are passed in at each mix, so a volume change reaches voices that are already
    // playing with the next call.
    if (frames > 0) _mixer.mix(out.data(), frames, _musicVolume, _effectsVolume);
    return frames;
}

void AudioEngine::forgetMissingUnder(const std::string& folder) {
    // An empty folder would match every name below, so it is taken as nothing to forget.
    if (folder.empty()) return;
    for (auto it = _missing.begin(); it != _missing.end();) {
        // The match is a plain text prefix: "a/b" also drops "a/bc.ogg", while "a/b/" does not.
        // Erasing yields the next valid iterator, so the loop advances either way.
        it = it->first.compare(0, folder.size(), folder) == 0 ? _missing.erase(it) : std::next(it);
    }
}

void AudioEngine::record(AudioEvent event) {
    // A full record loses its oldest half at once, so the shift is not paid on each event. With a
    // limit of 10, the eleventh event finds 10, drops 5 and leaves 6. Positions in the record
    // therefore do not stay valid.
    if (_record.size() >= MAX_RECORD) _record.erase(_record.begin(), _record.begin() + MAX_RECORD / 2);
    _record.push_back(std::move(event));
}

// Takes loop and volume from the state at the moment of the call, so a caller has to build the
// event before clearing that state or after setting the new value, whichever the event should
// show.
AudioEvent AudioEngine::musicEvent(AudioEventKind kind, const std::string& path) const {
    AudioEvent event;
    event.kind = kind;
    event.path = path;
    event.loop = _musicLoop;
    event.volume = _musicVolume;
    return event;
}

AudioEvent AudioEngine::effectEvent(AudioEventKind kind, unsigned int id, const std::string& path) const {
    AudioEvent event;
    event.kind = kind;
    event.id = id;
    event.path = path;
    event.volume = _effectsVolume;
    auto it = _effects.find(id);
    if (it != _effects.end()) {
        // A path given by the caller wins; the stored one only fills an empty path. For an unknown
        // id the path stays as given and loop keeps its default.
        if (event.path.empty()) event.path = it->second.path;
        event.loop = it->second.loop;
    }
    return event;
}

// ---- music ----------------------------------------------------------------------------------------

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    AudioEvent event = musicEvent(AudioEventKind::PRELOAD_MUSIC, path);
    const std::string full = resolve(path);
    event.found = !full.empty();
    // A name that is not found leaves the previously preloaded one in place.
    if (event.found) _preloadedMusic = path;
    if (event.found && _mixing) soundFor(full);
    record(std::move(event));
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    const std::string full = resolve(path);
    const bool found = !full.empty();
    _musicPlaying = found;
    _musicPaused = false;
    _musicLoop = found && loop;
    _musicPath = found ? path : std::string();
    _musicFile = full;
    // Done even when the new name was not found: a missing music ends the former one instead of
    // letting it play on.
    _mixer.stop(AudioMixer::MUSIC_KEY);
    if (found) startVoice(AudioMixer::MUSIC_KEY, full, AudioMixer::Channel::MUSIC, loop);
    AudioEvent event = musicEvent(AudioEventKind::PLAY_MUSIC, path);
    event.found = found;
    // The record shows the loop that was asked for, whereas musicEvent filled in _musicLoop, which
    // is false for a missing file.
    event.loop = loop;
    record(std::move(event));
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    // Built before the state is cleared, or the event would lose the path and loop of the music
    // being stopped.
    AudioEvent event = musicEvent(AudioEventKind::STOP_MUSIC, _musicPath);
    event.releaseData = releaseData;
    record(std::move(event));
    _musicPlaying = false;
    _musicPaused = false;
    _musicLoop = false;
    _musicPath.clear();
    _mixer.stop(AudioMixer::MUSIC_KEY);
    // Uses _musicFile, so it has to come before the clear below. It gives up only the cache's
    // share of the samples; other holders of the shared pointer keep theirs.
    if (releaseData && !_musicFile.empty()) _decoded.erase(_musicFile);
    _musicFile.clear();
    if (releaseData) _preloadedMusic.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    record(musicEvent(AudioEventKind::PAUSE_MUSIC, _musicPath));
    // Without a music the flag stays false, so it is never set for something that is not playing.
    if (_musicPlaying) _musicPaused = true;
    _mixer.setPaused(AudioMixer::MUSIC_KEY, true);
}

void AudioEngine::resumeBackgroundMusic() {
    record(musicEvent(AudioEventKind::RESUME_MUSIC, _musicPath));
    _musicPaused = false;
    _mixer.setPaused(AudioMixer::MUSIC_KEY, false);
}

void AudioEngine::rewindBackgroundMusic() {
    record(musicEvent(AudioEventKind::REWIND_MUSIC, _musicPath));
    // From the first sample again, a music played once and run out too; a paused one stays paused.
    if (!_musicPlaying) return;
    startVoice(AudioMixer::MUSIC_KEY, _musicFile, AudioMixer::Channel::MUSIC, _musicLoop);
    _mixer.setPaused(AudioMixer::MUSIC_KEY, _musicPaused);
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    // Answers from the flags, not from the mixer: mixFrame does not clear them, so a music played
    // once still counts as playing after its last sample.
    return _musicPlaying && !_musicPaused;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampVolume(volume);
    // Recorded after the assignment, so the event carries the new, clamped volume.
    record(musicEvent(AudioEventKind::MUSIC_VOLUME, _musicPath));
}

// ---- effects --------------------------------------------------------------------------------------

unsigned int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    // Built with id 0 because an id is handed out only once the file is found; a failed play uses
    // up none.
    AudioEvent event = effectEvent(AudioEventKind::PLAY_EFFECT, 0, path);
    event.loop = loop;
    event.pitch = pitch;
    event.pan = pan;
    event.gain = gain;
    const std::string full = resolve(path);
    event.found = !full.empty();
    if (!event.found) {
        event.id = INVALID_EFFECT_ID;
        record(std::move(event));
        return INVALID_EFFECT_ID;
    }
    unsigned int id = _nextEffectId++;
    // Keeps the reserved value from being handed out: when the counter reaches it, the next id is
    // 1.
    if (_nextEffectId == INVALID_EFFECT_ID) _nextEffectId = 1;
    // The entry exists with mixing off too, and mixFrame does not remove it when a one-shot runs
    // out; stopEffect, stopAllEffects, finishOneShotEffects or end does.
    _effects[id] = Effect{path, loop, false};
    startVoice(id, full, AudioMixer::Channel::EFFECTS, loop, pitch, pan, gain);
    event.id = id;
    record(std::move(event));
    return id;
}

void AudioEngine::stopEffect(unsigned int id) {
    // Recorded before the erase, while effectEvent can still read the path and loop from the
    // entry. An unknown id is recorded as well.
    record(effectEvent(AudioEventKind::STOP_EFFECT, id));
    _effects.erase(id);
    // The music shares the mixer's key space with the effects, so this guard keeps a stray id from
    // stopping it.
    if (id != AudioMixer::MUSIC_KEY) _mixer.stop(id);
}

void AudioEngine::pauseEffect(unsigned int id) {
    record(effectEvent(AudioEventKind::PAUSE_EFFECT, id));
    auto it = _effects.find(id);
    // An id that was already stopped leaves its request in the record and changes nothing else.
    if (it == _effects.end()) return;
    it->second.paused = true;
    _mixer.setPaused(id, true);
}

void AudioEngine::resumeEffect(unsigned int id) {
    record(effectEvent(AudioEventKind::RESUME_EFFECT, id));
    auto it = _effects.find(id);
    if (it == _effects.end()) return;
    it->second.paused = false;
    _mixer.setPaused(id, false);
}

void AudioEngine::stopAllEffects() {
    record(effectEvent(AudioEventKind::STOP_ALL_EFFECTS));
    _effects.clear();
    // Limited to the effects channel, so the music plays on.
    _mixer.stopChannel(AudioMixer::Channel::EFFECTS);
}

void AudioEngine::pauseAllEffects() {
    record(effectEvent(AudioEventKind::PAUSE_ALL_EFFECTS));
    // Each entry is marked so that isEffectPaused agrees with the channel pause. An effect started
    // afterwards has its own flag at false.
    for (auto& entry : _effects) entry.second.paused = true;
    _mixer.setChannelPaused(AudioMixer::Channel::EFFECTS, true);
}

void AudioEngine::resumeAllEffects() {
    record(effectEvent(AudioEventKind::RESUME_ALL_EFFECTS));
    // Also resumes effects that were paused one by one with pauseEffect.
    for (auto& entry : _effects) entry.second.paused = false;
    _mixer.setChannelPaused(AudioMixer::Channel::EFFECTS, false);
}

void AudioEngine::preloadEffect(const std::string& path) {
    AudioEvent event = effectEvent(AudioEventKind::PRELOAD_EFFECT, 0, path);
    const std::string full = resolve(path);
    event.found = !full.empty();
    // A set of names: preloading the same one twice leaves one entry, and one unload removes it.
    if (event.found) _preloadedEffects.insert(path);
    // Decoded now, so its first play does not decode in the frame that asks for it.
    if (event.found && _mixing) soundFor(full);
    record(std::move(event));
}

void AudioEngine::unloadEffect(const std::string& path) {
    record(effectEvent(AudioEventKind::UNLOAD_EFFECT, 0, path));
    _preloadedEffects.erase(path);
    // A voice that plays it keeps its samples until it ends.
    if (_mixing && !_decoded.empty()) {
        const std::string full = resolve(path);
        if (!full.empty()) _decoded.erase(full);
    }
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clampVolume(volume);
    record(effectEvent(AudioEventKind::EFFECTS_VOLUME));
}

void AudioEngine::end() {
    _musicPlaying = false;
    _musicPaused = false;
    _musicLoop = false;
    _musicPath.clear();
    _preloadedMusic.clear();
    _effects.clear();
    _preloadedEffects.clear();
    _missing.clear();
    _musicVolume = 1.f;
    _effectsVolume = 1.f;
    _musicFile.clear();
    _decoded.clear();
    _standIns = false;
    _mixing = false;
    // Replacing the mixer drops its voices; startMixing has to be called again before mixFrame
    // yields samples.
    _mixer = AudioMixer();
    AudioEvent event;
    event.kind = AudioEventKind::END;
    record(std::move(event));
}

// ---- record ---------------------------------------------------------------------------------------

size_t AudioEngine::countEvents(AudioEventKind kind, const std::string& path) const {
    // An empty path counts events of the kind for every path. Only events still in the record are
    // seen, so after a trim the count can be lower than before.
    return static_cast<size_t>(std::count_if(_record.begin(), _record.end(), [&](const AudioEvent& e) {
        return e.kind == kind && (path.empty() || e.path == path);
    }));
}

std::set<unsigned int> AudioEngine::getActiveEffectIds() const {
    // A copy, so the caller may stop effects while walking through the ids.
    std::set<unsigned int> ids;
    for (const auto& entry : _effects) ids.insert(entry.first);
    return ids;
}

bool AudioEngine::isEffectPaused(unsigned int id) const {
    auto it = _effects.find(id);
    return it != _effects.end() && it->second.paused;
}

bool AudioEngine::isEffectLooping(unsigned int id) const {
    auto it = _effects.find(id);
    return it != _effects.end() && it->second.loop;
}

std::string AudioEngine::getEffectPath(unsigned int id) const {
    auto it = _effects.find(id);
    return it == _effects.end() ? std::string() : it->second.path;
}

// Ends the effects that do not loop, paused ones included, and keeps the looping ones.
void AudioEngine::finishOneShotEffects() {
    for (auto it = _effects.begin(); it != _effects.end();) {
        if (it->second.loop) {
            ++it;
            continue;
        }
        // The mixer is told first because the key is read from the entry that the next line
        // erases.
        _mixer.stop(it->first);
        it = _effects.erase(it);
    }
}

}  // namespace qx
