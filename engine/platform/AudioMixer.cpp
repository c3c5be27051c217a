/*
 * Voices kept by key are resampled and summed here into interleaved stereo floats. A call to play
 * fixes a voice's step and side gains; each mix then passes the voices that are not paused through
 * addVoice, which moves their positions on, and drops those that report their end. The volumes of
 * one mix are kept as the start of the next one's ramp. framesFor turns game time into a frame
 * count and carries the fraction over.
 */
#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qx {
namespace {

// The NaN test comes first because comparisons with NaN are false, so the clamp would turn it into
// low: a NaN gain would be silence instead of 1.
float clampOr(float value, float low, float high, float fallback) {
    if (std::isnan(value)) return fallback;
    return std::min(high, std::max(low, value));
}

}  // namespace

AudioMixer::AudioMixer(int rate) : _rate(rate > 0 ? rate : DEFAULT_RATE) {}

void AudioMixer::play(unsigned int key, std::shared_ptr<const DecodedSound> sound, Channel channel, bool loop,
                      float pitch, float pan, float gain) {
    // A sound that cannot play still ends the voice that held the key, so the earlier sound does
    // not go on under it.
    if (!sound || sound->samples.empty() || sound->rate <= 0) {
        _voices.erase(key);
        return;
    }
    Voice voice;
    voice.channel = channel;
    voice.loop = loop;
    // The negated test also catches NaN. An infinite pitch would otherwise be clamped to 8.
    if (!(pitch > 0.f) || std::isinf(pitch)) pitch = 1.f;
    // Source samples per output frame: a 44100 Hz sound in a 22050 Hz mix at pitch 1 steps by 2,
    // and at pitch 0.5 by 1.
    voice.step = static_cast<double>(clampOr(pitch, 0.125f, 8.f, 1.f)) * sound->rate / _rate;
    const float g = clampOr(gain, 0.f, 8.f, 1.f);
    const float p = clampOr(pan, -1.f, 1.f, 0.f);
    // Panning only lowers the far side: at 0.5 the left gets half the gain and the right all of
    // it, not one and a half.
    voice.left = g * std::min(1.f, 1.f - p);
    voice.right = g * std::min(1.f, 1.f + p);
    voice.sound = std::move(sound);
    _voices[key] = std::move(voice);
}

void AudioMixer::stop(unsigned int key) {
    _voices.erase(key);
}

void AudioMixer::setPaused(unsigned int key, bool paused) {
    auto it = _voices.find(key);
    if (it != _voices.end()) it->second.paused = paused;
}

void AudioMixer::rewind(unsigned int key) {
    auto it = _voices.find(key);
    if (it != _voices.end()) it->second.position = 0.0;
}

void AudioMixer::stopChannel(Channel channel) {
    for (auto it = _voices.begin(); it != _voices.end();) {
        it = it->second.channel == channel ? _voices.erase(it) : std::next(it);
    }
}

void AudioMixer::setChannelPaused(Channel channel, bool paused) {
    for (auto& entry : _voices) {
        if (entry.second.channel == channel) entry.second.paused = paused;
    }
}

void AudioMixer::stopAll() {
    _voices.clear();
}

bool AudioMixer::addVoice(Voice& voice, float* out, size_t frames, float from, float to) {
    const float* samples = voice.sound->samples.data();
    const size_t count = voice.sound->samples.size();
    const double end = static_cast<double>(count);
    const double last = end - 1.0;
    const double step = voice.step;
    // Frame i plays at from + ramp * (i + 1), so the last frame lands on the target: 0 to 1 over
    // four frames gives 0.25, 0.5, 0.75, 1.
    const float ramp = frames > 0 ? (to - from) / static_cast<float>(frames) : 0.f;
    const float left = voice.left;
    const float right = voice.right;
    double position = voice.position;
    size_t i = 0;
    while (i < frames) {
        // The frames whose position stays below the last sample have both neighbours in the sound: they run
        // without a check of the end, and at the sound's own rate without the line between two samples.
        size_t run = 0;
        // With 10 samples, position 7.5 and step 1, this is ceil(1.5) = 2 frames, at 7.5 and 8.5;
        // the next, at 9.5, has no right neighbour.
        if (position < last) run = std::min(frames - i, static_cast<size_t>(std::ceil((last - position) / step)));
        if (step == 1.0 && position == std::floor(position)) {
            const float* source = samples + static_cast<size_t>(position);
            for (size_t k = 0; k < run; ++k) {
                const float value = source[k] * (from + ramp * static_cast<float>(i + k + 1));
                out[2 * (i + k)] += value * left;
                out[2 * (i + k) + 1] += value * right;
            }
            position += static_cast<double>(run);
        } else {
            for (size_t k = 0; k < run; ++k) {
                // Kept below the last sample against the rounding of the sum of the steps.
                const size_t index = std::min(static_cast<size_t>(position), count - 2);
                const float frac = static_cast<float>(position - static_cast<double>(index));
                const float a = samples[index];
                const float value =
                    (a + (samples[index + 1] - a) * frac) * (from + ramp * static_cast<float>(i + k + 1));
                out[2 * (i + k)] += value * left;
                out[2 * (i + k) + 1] += value * right;
                position += step;
            }
        }
        i += run;
        if (i >= frames) break;
        // A large step can jump over the last sample: with 10 samples, 8 plus a step of 4 is 12,
        // which a loop continues at 2.
        if (position >= end) {
            if (!voice.loop) return false;
            position = std::fmod(position, end);
            continue;
        }
        // Between the last sample and the end: towards the first sample of a loop, the last one held otherwise.
        const float frac = static_cast<float>(position - last);
        const float a = samples[count - 1];
        const float b = voice.loop ? samples[0] : a;
        const float value = (a + (b - a) * frac) * (from + ramp * static_cast<float>(i + 1));
        out[2 * i] += value * left;
        out[2 * i + 1] += value * right;
        position += step;
        ++i;
        if (position >= end) {
            if (!voice.loop) return false;
            position = std::fmod(position, end);
        }
    }
    voice.position = position;
    return true;
}

void AudioMixer::mix(float* out, size_t frames, float musicVolume, float effectsVolume) {
    std::fill(out, out + 2 * frames, 0.f);
    // A negative stored volume means no mix has run yet, so the first one starts at its own volume
    // instead of ramping.
    const float musicFrom = _musicVolume < 0.f ? musicVolume : _musicVolume;
    const float effectsFrom = _effectsVolume < 0.f ? effectsVolume : _effectsVolume;
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& voice = it->second;
        const bool music = voice.channel == Channel::MUSIC;
        // A paused voice is not advanced, so it keeps its position and cannot run out.
        if (voice.paused ||
            addVoice(voice, out, frames, music ? musicFrom : effectsFrom, music ? musicVolume : effectsVolume)) {
            ++it;
        } else {
            it = _voices.erase(it);
        }
    }
    _musicVolume = musicVolume;
    _effectsVolume = effectsVolume;
    _framesMixed += frames;
}

size_t AudioMixer::framesFor(double seconds) {
    // NaN fails this test too; once added to the pending fraction it would stay there for good.
    if (!(seconds > 0.0) || std::isinf(seconds)) return 0;
    _pendingFrames += seconds * _rate;
    // At 22050 Hz, a quarter second is 5512.5 frames: the first call gives 5512, the second 5513.
    const double whole = std::floor(_pendingFrames);
    _pendingFrames -= whole;
    return static_cast<size_t>(whole);
}

}  // namespace qx
