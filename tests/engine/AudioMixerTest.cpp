// The mix of the audio engine on made-up sounds: gain, pan and the channel volumes on each side, loops and
// one-shots that run out, pitch as a resample, pause and stop by voice and by channel, the ramp of a volume
// change over a mix, and the frames a game frame holds.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/AudioMixer.h"

namespace {

using qx::AudioMixer;
using qx::DecodedSound;
using Channel = qx::AudioMixer::Channel;

std::shared_ptr<const DecodedSound> soundOf(std::vector<float> samples, int rate = AudioMixer::DEFAULT_RATE) {
    auto sound = std::make_shared<DecodedSound>();
    sound->samples = std::move(samples);
    sound->rate = rate;
    return sound;
}

// 0, 0.1, 0.2 ...: each sample tells where in the sound the mix is.
std::shared_ptr<const DecodedSound> ramp(size_t count) {
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = 0.1f * static_cast<float>(i);
    return soundOf(samples);
}

std::vector<float> mixed(AudioMixer& mixer, size_t frames, float music = 1.f, float effects = 1.f) {
    std::vector<float> out(2 * frames, 99.f);
    mixer.mix(out.data(), frames, music, effects);
    return out;
}

TEST(AudioMixerTest, GainPanAndTheChannelVolumesSetEachSide) {
    const struct {
        float gain, pan, effectsVolume, left, right;
    } cases[] = {
        {1.f, 0.f, 1.f, 0.5f, 0.5f}, {0.5f, 0.f, 1.f, 0.25f, 0.25f}, {1.f, -1.f, 1.f, 0.5f, 0.f},
        {1.f, 1.f, 1.f, 0.f, 0.5f},  {1.f, 0.5f, 1.f, 0.25f, 0.5f},  {1.f, 0.f, 0.5f, 0.25f, 0.25f},
        {1.f, NAN, 1.f, 0.5f, 0.5f}, {-2.f, 0.f, 1.f, 0.f, 0.f},     {1.f, 5.f, 1.f, 0.f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "gain " << c.gain << " pan " << c.pan << " volume " << c.effectsVolume);
        AudioMixer mixer;
        mixer.play(1, soundOf(std::vector<float>(8, 0.5f)), Channel::EFFECTS, true, 1.f, c.pan, c.gain);
        const std::vector<float> out = mixed(mixer, 4, 0.f, c.effectsVolume);
        EXPECT_FLOAT_EQ(out[6], c.left);
        EXPECT_FLOAT_EQ(out[7], c.right);
    }
    // The music follows its own volume, the effects theirs; voices add up.
    AudioMixer mixer;
    mixer.play(AudioMixer::MUSIC_KEY, soundOf(std::vector<float>(8, 0.5f)), Channel::MUSIC, true);
    mixer.play(3, soundOf(std::vector<float>(8, 0.25f)), Channel::EFFECTS, true);
    EXPECT_FLOAT_EQ(mixed(mixer, 2, 0.5f, 1.f)[2], 0.25f + 0.25f);
}

TEST(AudioMixerTest, AOneShotLeavesTheMixAtItsEndAndALoopWraps) {
    AudioMixer mixer;
    mixer.play(1, ramp(10), Channel::EFFECTS, false);
    mixer.play(2, ramp(10), Channel::EFFECTS, true, 1.f, 1.f);  // right side only
    const std::vector<float> out = mixed(mixer, 25);
    for (size_t i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(out[2 * i], i < 10 ? 0.1f * i : 0.f) << "the one-shot, left";
        EXPECT_FLOAT_EQ(out[2 * i + 1], 0.1f * (i % 10) + (i < 10 ? 0.1f * i : 0.f)) << "both on the right";
    }
    EXPECT_FALSE(mixer.isSounding(1));
    EXPECT_TRUE(mixer.isSounding(2));
    // Ending exactly at a mix's last frame leaves as well.
    mixer.play(4, ramp(5), Channel::EFFECTS, false);
    mixed(mixer, 5);
    EXPECT_FALSE(mixer.isSounding(4));
}

TEST(AudioMixerTest, PitchAndTheSoundsOwnRateStepThroughItsSamples) {
    AudioMixer mixer;
    mixer.play(1, ramp(10), Channel::EFFECTS, false, 2.f, -1.f);
    std::vector<float> out = mixed(mixer, 8);
    for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(out[2 * i], 0.2f * i) << "twice as fast: " << i;
    EXPECT_FLOAT_EQ(out[10], 0.f) << "and over in half the frames";
    EXPECT_FALSE(mixer.isSounding(1));

    // A sound at half the mix's rate plays each sample over two frames, the frame between on the line.
    mixer.play(2, soundOf({0.f, 0.2f, 0.4f, 0.6f}, AudioMixer::DEFAULT_RATE / 2), Channel::EFFECTS, false, 1.f, -1.f);
    out = mixed(mixer, 6);
    const float expected[] = {0.f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(out[2 * i], expected[i], 1e-6) << i;

    // A pitch that cannot play plays at 1.
    for (float bad : {0.f, -1.f, NAN, INFINITY}) {
        mixer.play(3, ramp(10), Channel::EFFECTS, false, bad, -1.f);
        out = mixed(mixer, 3);
        EXPECT_FLOAT_EQ(out[4], 0.2f) << bad;
        mixer.stop(3);
    }
}

TEST(AudioMixerTest, PauseHoldsTheVoiceWhereItWasAndStopsEndIt) {
    AudioMixer mixer;
    mixer.play(AudioMixer::MUSIC_KEY, ramp(100), Channel::MUSIC, true, 1.f, -1.f);
    mixer.play(5, ramp(100), Channel::EFFECTS, true, 1.f, 1.f);
    mixed(mixer, 3);
    mixer.setPaused(5, true);
    std::vector<float> out = mixed(mixer, 2);
    EXPECT_FLOAT_EQ(out[0], 0.3f) << "the music goes on";
    EXPECT_FLOAT_EQ(out[1], 0.f) << "the paused effect is silent";
    mixer.setPaused(5, false);
    out = mixed(mixer, 1);
    EXPECT_FLOAT_EQ(out[1], 0.3f) << "and goes on from where it was paused";

    mixer.setChannelPaused(Channel::MUSIC, true);
    out = mixed(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], 0.f);
    EXPECT_FLOAT_EQ(out[1], 0.4f);
    mixer.setChannelPaused(Channel::MUSIC, false);
    mixer.rewind(AudioMixer::MUSIC_KEY);
    EXPECT_FLOAT_EQ(mixed(mixer, 1)[0], 0.f) << "rewound to its first sample";

    mixer.stopChannel(Channel::EFFECTS);
    EXPECT_FALSE(mixer.isSounding(5));
    EXPECT_TRUE(mixer.isSounding(AudioMixer::MUSIC_KEY));
    mixer.stopAll();
    EXPECT_EQ(mixer.voiceCount(), 0u);
    out = mixed(mixer, 2);
    EXPECT_EQ(out, std::vector<float>(4, 0.f)) << "an empty mix is silence, whatever the buffer held";
}

// The game fades music by setting its volume every frame: each mix ramps from the last volume to the new one,
// so the step between two frames is spread over the frames instead of sounding as a click.
TEST(AudioMixerTest, AVolumeChangeRampsOverTheNextMix) {
    AudioMixer mixer;
    mixer.play(AudioMixer::MUSIC_KEY, soundOf(std::vector<float>(64, 1.f)), Channel::MUSIC, true, 1.f, -1.f);
    EXPECT_FLOAT_EQ(mixed(mixer, 4, 1.f)[6], 1.f) << "the first mix starts at its volume";
    const std::vector<float> out = mixed(mixer, 4, 0.f);
    const float expected[] = {0.75f, 0.5f, 0.25f, 0.f};
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << i;
    EXPECT_FLOAT_EQ(mixed(mixer, 2, 0.f)[0], 0.f);
}

TEST(AudioMixerTest, GameFramesTakeTheirShareOfTheRateWithoutDrift) {
    AudioMixer mixer;
    size_t total = 0;
    for (int i = 0; i < 600; ++i) total += mixer.framesFor(1.0 / 60.0);
    EXPECT_EQ(total, 10u * AudioMixer::DEFAULT_RATE) << "ten seconds of frames, ten seconds of sound";
    EXPECT_EQ(mixer.framesFor(0.0), 0u);
    EXPECT_EQ(mixer.framesFor(-1.0), 0u);
    EXPECT_EQ(mixer.framesFor(NAN), 0u);
    EXPECT_EQ(AudioMixer(48000).framesFor(0.5), 24000u);
}

}  // namespace
