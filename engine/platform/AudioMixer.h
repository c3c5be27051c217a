#pragma once
// The mix of the audio engine: the voices that sound now (the music and the effects), each with its gain,
// pan, pitch and loop, summed into stereo frames with the music and effects volumes.
//
// The mixer runs on the deterministic clock: whoever takes the sound out (the desktop's WAV of a session, a
// device's audio output) asks for the frames of each game frame (framesFor), so the same session mixes the
// same samples every run. A volume change between two mixes ramps over the next one, as a fade through the
// volume moves a little every frame, without a click at the step.
//
// A voice is known by a key (the engine's effect id; MUSIC_KEY for the music). A one-shot voice leaves the
// mix when its samples run out; a looped one wraps. Pitch resamples by stepping through the samples at the
// pitch times the sound's rate over the mix rate, between two samples by a straight line. Pan is a balance:
// 0 plays both sides at the full gain, -1 the left only, 1 the right only.
//
// Game thread only (a device's output thread takes the frames through a hand-over of its own).

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/SoundDecoder.h"

namespace qx {

class AudioMixer {
public:
    static constexpr int DEFAULT_RATE = 22050;
    static constexpr unsigned int MUSIC_KEY = 0;
    enum class Channel { MUSIC, EFFECTS };

    explicit AudioMixer(int rate = DEFAULT_RATE);

    int getRate() const { return _rate; }
    // Starts (or restarts) the voice of the key from its first sample. Pitch is clamped to 1/8..8 (a bad one,
    // NaN or not positive, plays at 1); gain to 0..8; pan to -1..1 (NaN is the middle).
    void play(unsigned int key, std::shared_ptr<const DecodedSound> sound, Channel channel, bool loop,
              float pitch = 1.f, float pan = 0.f, float gain = 1.f);
    void stop(unsigned int key);
    void setPaused(unsigned int key, bool paused);
    // Back to the first sample (a one-shot that ended sounds again only when played again).
    void rewind(unsigned int key);
    void stopChannel(Channel channel);
    void setChannelPaused(Channel channel, bool paused);
    void stopAll();

    // Still in the mix (played, not stopped, and a one-shot not run out).
    bool isSounding(unsigned int key) const { return _voices.count(key) != 0; }
    size_t voiceCount() const { return _voices.size(); }

    // The next frames of the mix, interleaved left and right, written over out (2 * frames floats). The
    // volumes ramp from those of the previous mix to these over the frames.
    void mix(float* out, size_t frames, float musicVolume, float effectsVolume);
    // The frames a game frame of this many seconds holds; the fraction left over goes to the next one.
    size_t framesFor(double seconds);
    uint64_t getFramesMixed() const { return _framesMixed; }

private:
    struct Voice {
        std::shared_ptr<const DecodedSound> sound;
        Channel channel = Channel::EFFECTS;
        bool loop = false;
        bool paused = false;
        double position = 0.0;
        double step = 1.0;
        float left = 1.f;
        float right = 1.f;
    };

    // Adds the voice over the frames with the volume going from `from` to `to`; false once a one-shot ran out.
    static bool addVoice(Voice& voice, float* out, size_t frames, float from, float to);

    int _rate;
    std::map<unsigned int, Voice> _voices;
    float _musicVolume = -1.f;  // the previous mix's; below 0 before the first
    float _effectsVolume = -1.f;
    double _pendingFrames = 0.0;
    uint64_t _framesMixed = 0;
};

}  // namespace qx
