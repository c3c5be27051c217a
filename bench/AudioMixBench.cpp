// The audio engine's mix of one game frame (1/60 s at 22,050 Hz: 368 frames): the music and sixteen effects,
// half of them at their own pitch (the resample between two samples), each with its gain, pan and the channel
// volume ramping from the last frame's, as a fade asks every frame.
// BM_MixReferencePlainSum, the reference: the same seventeen voices' samples added into the stereo frames by a
// plain loop (one gain a side, no pitch, no ramp, no end or wrap), in the same run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/AudioMixer.h"

namespace {

constexpr size_t kFrames = 368;
constexpr unsigned int kEffects = 16;

std::shared_ptr<const qx::DecodedSound> toneOf(size_t length, float frequency) {
    auto sound = std::make_shared<qx::DecodedSound>();
    sound->rate = qx::AudioMixer::DEFAULT_RATE;
    sound->samples.resize(length);
    for (size_t i = 0; i < length; ++i) sound->samples[i] = 0.3f * std::sin(0.0003f * frequency * i);
    return sound;
}

void BM_MixMusicAndSixteenEffects(benchmark::State& state) {
    qx::AudioMixer mixer;
    mixer.play(qx::AudioMixer::MUSIC_KEY, toneOf(44100, 220.f), qx::AudioMixer::Channel::MUSIC, true);
    for (unsigned int i = 1; i <= kEffects; ++i) {
        const float pitch = i % 2 ? 1.f : 0.8f + 0.05f * i;
        mixer.play(i, toneOf(8000 + 100 * i, 300.f + 40.f * i), qx::AudioMixer::Channel::EFFECTS, true, pitch,
                   -1.f + 0.125f * i, 0.5f + 0.03f * i);
    }
    std::vector<float> out(2 * kFrames);
    float volume = 1.f;
    for (auto _ : state) {
        volume = volume > 0.1f ? volume - 0.01f : 1.f;
        mixer.mix(out.data(), kFrames, volume, 0.9f);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_MixMusicAndSixteenEffects);

void BM_MixReferencePlainSum(benchmark::State& state) {
    std::vector<std::shared_ptr<const qx::DecodedSound>> voices;
    voices.push_back(toneOf(44100, 220.f));
    for (unsigned int i = 1; i <= kEffects; ++i) voices.push_back(toneOf(8000 + 100 * i, 300.f + 40.f * i));
    std::vector<float> out(2 * kFrames);
    size_t position = 0;
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.f);
        for (size_t v = 0; v < voices.size(); ++v) {
            const float* samples = voices[v]->samples.data();
            const float left = 0.5f + 0.01f * v, right = 0.6f - 0.01f * v;
            for (size_t i = 0; i < kFrames; ++i) {
                out[2 * i] += samples[position + i] * left;
                out[2 * i + 1] += samples[position + i] * right;
            }
        }
        position = position + kFrames < 7000 ? position + kFrames : 0;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_MixReferencePlainSum);

}  // namespace
