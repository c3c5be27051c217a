// A spin heard through the audio engine's mix: with the package's stand-in sounds and an output taking the
// mix frame by frame (as quorvex_host --audio-out does), every sound the spin asks for is in the mix from the
// frame that asked for it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "platform/SoundDecoder.h"
#include "stage/StageFixture.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"

namespace {

using qx::AudioEngine;
using qx::AudioEventKind;

struct HeardPlay {
    std::string path;
    size_t frame = 0;  // the first frame of the mix after the game frame that asked for it
};

class SpinSoundMixTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        // The effects alone: the machine's music would sound under them.
        g_fMusic = false;
        audio()->setStandInSounds(true);
        audio()->startMixing();
    }
    void TearDown() override {
        g_fMusic = true;
        stagetest::StageFixture::TearDown();
        audio()->end();
    }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }

    // A game frame and its share of the mix, noting the effects asked for since the last one (a press's
    // own plays among them).
    void frame() {
        advance();
        const size_t at = _mix.size() / 2;
        audio()->mixFrame(kFrame, _frame);
        _mix.insert(_mix.end(), _frame.begin(), _frame.end());
        const auto& record = audio()->getRecord();
        for (size_t i = _recordSeen; i < record.size(); ++i) {
            if (record[i].kind == AudioEventKind::PLAY_EFFECT && record[i].found)
                _plays.push_back({record[i].path, at});
        }
        _recordSeen = record.size();
    }

    // One spin of the machine to its idle, then a second more for the last sounds to end.
    void spinAndListen(BaseStage* stage) {
        _plays.clear();
        _recordSeen = audio()->getRecord().size();
        stage->onSpinPressed();
        int frames = 0;
        while (!stage->isContinueProcess() && frames < 60 * 120) {
            if (++frames % 30 == 0 && !stage->getSpinFlag()) tap({568.f, 320.f});
            frame();
        }
        for (int i = 0; i < 60; ++i) frame();
    }

    // How much of the mix, from `start` over the sound's length, is that sound: the normalised correlation of
    // the mix's middle with the sound's samples (1 when it sounds alone there).
    double presence(const std::vector<float>& sound, long start) const {
        double dot = 0.0, mixEnergy = 0.0, soundEnergy = 0.0;
        for (size_t i = 0; i < sound.size(); ++i) {
            const long at = start + static_cast<long>(i);
            const double mixed =
                at >= 0 && static_cast<size_t>(at) < _mix.size() / 2 ? 0.5 * (_mix[2 * at] + _mix[2 * at + 1]) : 0.0;
            dot += mixed * sound[i];
            mixEnergy += mixed * mixed;
            soundEnergy += static_cast<double>(sound[i]) * sound[i];
        }
        return mixEnergy > 0.0 && soundEnergy > 0.0 ? dot / std::sqrt(mixEnergy * soundEnergy) : 0.0;
    }

    std::vector<float> _mix;
    std::vector<float> _frame;
    std::vector<HeardPlay> _plays;
    size_t _recordSeen = 0;
};

std::vector<float> standInSamples(const std::string& asked) {
    const std::string name = asked.substr(0, asked.rfind('.')) + ".wav";
    std::string error;
    auto sound = qx::SoundDecoder::decode(qx::FileUtils::getInstance()->fullPathForFilename(name), &error);
    EXPECT_NE(sound, nullptr) << name << ": " << error;
    return sound ? sound->samples : std::vector<float>();
}

TEST_F(SpinSoundMixTest, ASpinsSoundsAreInTheMixFromTheFramesThatAskedForThem) {
    RandomSource::seed(20261226);
    BaseStage* stage = open("retro");
    ASSERT_NE(stage, nullptr);
    spinAndListen(stage);

    bool startHeard = false;
    size_t reelStops = 0;
    for (const HeardPlay& play : _plays) {
        SCOPED_TRACE(play.path + " at mix frame " + std::to_string(play.frame));
        const std::vector<float> sound = standInSamples(play.path);
        ASSERT_FALSE(sound.empty());
        const long at = static_cast<long>(play.frame);
        const long frameLength = static_cast<long>(audio()->getMixer().getRate() / 60);
        const double there = presence(sound, at);
        EXPECT_GT(there, 0.5) << "the sound is in the mix from its frame";
        EXPECT_LT(presence(sound, at - frameLength), there) << "not a frame before";
        EXPECT_LT(presence(sound, at + frameLength), there) << "not a frame after";
        startHeard = startHeard || play.path == "Sound/Stage/Retro/spin_start.mp3";
        if (play.path == "Sound/AllSound/wheel_stop.mp3") ++reelStops;
    }
    EXPECT_TRUE(startHeard) << "the machine's start of a spin";
    EXPECT_EQ(reelStops, 5u) << "one stop a reel, from the shared file (the machine has none of its own)";

    // Silence before the first sound and after the last one ended.
    ASSERT_FALSE(_plays.empty());
    for (size_t i = 0; i < _plays.front().frame; ++i) ASSERT_EQ(_mix[2 * i], 0.f) << i;
    EXPECT_EQ(_mix[_mix.size() - 2], 0.f);
}

}  // namespace
