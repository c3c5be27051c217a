#include "platform/AudioEngine.h"

#include <algorithm>
#include <iterator>

#include "platform/FileUtils.h"

namespace qx {
namespace {

float clampVolume(float volume) {
    // NaN goes to 0: a fade that divides by a zero duration must not leave the channel undefined.
    if (!(volume > 0.f)) return 0.f;
    return volume > 1.f ? 1.f : volume;
}

}  // namespace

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
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

AudioEngine::AudioEngine() = default;

bool AudioEngine::playable(const std::string& path) const {
    FileUtils* files = FileUtils::getInstance();
    const uint64_t generation = files->getResolutionGeneration();
    auto missing = _missing.find(path);
    if (missing != _missing.end()) {
        if (FileUtils::isAbsolutePath(path) || missing->second == generation) return false;
        _missing.erase(missing);
    }
    // Sounds play on every spin: the name's known resolution and one stat answer it when a file is there.
    const std::string cached = files->cachedFullPathForFilename(path);
    if (FileUtils::isAbsolutePath(cached)) {
        const FileUtils::FileInfo info = files->fileInfo(cached);
        if (info.exists && !info.folder) return true;
    }
    const std::string full = files->fullPathForFilename(path);
    if (files->isFileExist(full) && !files->isDirectoryExist(full)) return true;
    // Taken after the lookups: the first one after the manifest changed empties the resolutions on its way, and
    // the miss belongs to the resolutions it was found under.
    _missing[path] = files->getResolutionGeneration();
    return false;
}

void AudioEngine::forgetMissingUnder(const std::string& folder) {
    if (folder.empty()) return;
    for (auto it = _missing.begin(); it != _missing.end();) {
        it = it->first.compare(0, folder.size(), folder) == 0 ? _missing.erase(it) : std::next(it);
    }
}

void AudioEngine::record(AudioEvent event) {
    if (_record.size() >= MAX_RECORD) _record.erase(_record.begin(), _record.begin() + MAX_RECORD / 2);
    _record.push_back(std::move(event));
}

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
        if (event.path.empty()) event.path = it->second.path;
        event.loop = it->second.loop;
    }
    return event;
}

// ---- music ----------------------------------------------------------------------------------------

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    AudioEvent event = musicEvent(AudioEventKind::PRELOAD_MUSIC, path);
    event.found = playable(path);
    if (event.found) _preloadedMusic = path;
    record(std::move(event));
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    const bool found = playable(path);
    _musicPlaying = found;
    _musicPaused = false;
    _musicLoop = found && loop;
    _musicPath = found ? path : std::string();
    AudioEvent event = musicEvent(AudioEventKind::PLAY_MUSIC, path);
    event.found = found;
    event.loop = loop;
    record(std::move(event));
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    AudioEvent event = musicEvent(AudioEventKind::STOP_MUSIC, _musicPath);
    event.releaseData = releaseData;
    record(std::move(event));
    _musicPlaying = false;
    _musicPaused = false;
    _musicLoop = false;
    _musicPath.clear();
    if (releaseData) _preloadedMusic.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    record(musicEvent(AudioEventKind::PAUSE_MUSIC, _musicPath));
    if (_musicPlaying) _musicPaused = true;
}

void AudioEngine::resumeBackgroundMusic() {
    record(musicEvent(AudioEventKind::RESUME_MUSIC, _musicPath));
    _musicPaused = false;
}

void AudioEngine::rewindBackgroundMusic() {
    record(musicEvent(AudioEventKind::REWIND_MUSIC, _musicPath));
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return _musicPlaying && !_musicPaused;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampVolume(volume);
    record(musicEvent(AudioEventKind::MUSIC_VOLUME, _musicPath));
}

// ---- effects --------------------------------------------------------------------------------------

unsigned int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    AudioEvent event = effectEvent(AudioEventKind::PLAY_EFFECT, 0, path);
    event.loop = loop;
    event.pitch = pitch;
    event.pan = pan;
    event.gain = gain;
    event.found = playable(path);
    if (!event.found) {
        event.id = INVALID_EFFECT_ID;
        record(std::move(event));
        return INVALID_EFFECT_ID;
    }
    unsigned int id = _nextEffectId++;
    if (_nextEffectId == INVALID_EFFECT_ID) _nextEffectId = 1;
    _effects[id] = Effect{path, loop, false};
    event.id = id;
    record(std::move(event));
    return id;
}

void AudioEngine::stopEffect(unsigned int id) {
    record(effectEvent(AudioEventKind::STOP_EFFECT, id));
    _effects.erase(id);
}

void AudioEngine::pauseEffect(unsigned int id) {
    record(effectEvent(AudioEventKind::PAUSE_EFFECT, id));
    auto it = _effects.find(id);
    if (it != _effects.end()) it->second.paused = true;
}

void AudioEngine::resumeEffect(unsigned int id) {
    record(effectEvent(AudioEventKind::RESUME_EFFECT, id));
    auto it = _effects.find(id);
    if (it != _effects.end()) it->second.paused = false;
}

void AudioEngine::stopAllEffects() {
    record(effectEvent(AudioEventKind::STOP_ALL_EFFECTS));
    _effects.clear();
}

void AudioEngine::pauseAllEffects() {
    record(effectEvent(AudioEventKind::PAUSE_ALL_EFFECTS));
    for (auto& entry : _effects) entry.second.paused = true;
}

void AudioEngine::resumeAllEffects() {
    record(effectEvent(AudioEventKind::RESUME_ALL_EFFECTS));
    for (auto& entry : _effects) entry.second.paused = false;
}

void AudioEngine::preloadEffect(const std::string& path) {
    AudioEvent event = effectEvent(AudioEventKind::PRELOAD_EFFECT, 0, path);
    event.found = playable(path);
    if (event.found) _preloadedEffects.insert(path);
    record(std::move(event));
}

void AudioEngine::unloadEffect(const std::string& path) {
    record(effectEvent(AudioEventKind::UNLOAD_EFFECT, 0, path));
    _preloadedEffects.erase(path);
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
    AudioEvent event;
    event.kind = AudioEventKind::END;
    record(std::move(event));
}

// ---- record ---------------------------------------------------------------------------------------

size_t AudioEngine::countEvents(AudioEventKind kind, const std::string& path) const {
    return static_cast<size_t>(std::count_if(_record.begin(), _record.end(), [&](const AudioEvent& e) {
        return e.kind == kind && (path.empty() || e.path == path);
    }));
}

std::set<unsigned int> AudioEngine::getActiveEffectIds() const {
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

void AudioEngine::finishOneShotEffects() {
    for (auto it = _effects.begin(); it != _effects.end();) {
        it = it->second.loop ? std::next(it) : _effects.erase(it);
    }
}

}  // namespace qx
