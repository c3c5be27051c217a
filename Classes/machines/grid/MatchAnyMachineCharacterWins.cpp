// The match-any character's celebrations, small to huge: one animation on track 0, the idle animation queued
// behind it, and the theme's voice or effect at fixed delays from the start (only while the character voice
// is on when each is due).
#include <vector>

#include "actions/Actions.h"
#include "machines/grid/MatchAnyMachine.h"
#include "skeleton/SkeletonAnimation.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

struct CelebrationSound {
    float delay;       // seconds from the start of the celebration
    const char* file;  // nullptr: Santa's big phrase
};

struct Celebration {
    const char* theme;
    MatchAnyMachine::CharacterCelebration size;
    const char* animation;
    std::vector<CelebrationSound> sounds;
};

// Santa's big celebration says one of these, drawn afresh each time.
constexpr const char* kSantaBigPhrases[] = {"santa_says_magical.mp3", "santa_says_mmm.mp3", "sayta_laughs_wildly.mp3"};

const std::vector<Celebration>& celebrations() {
    using C = MatchAnyMachine;
    static const std::vector<Celebration> kTable = {
        {"christmas_2015_match", C::kSmallCelebration, "head_node_down", {{0.1f, "santa_nodes_head.mp3"}}},
        {"dragon_match", C::kSmallCelebration, "head_node_up", {{0.1f, "sound_roar_2.mp3"}}},
        {"casino_match", C::kSmallCelebration, "shoot_bubbles", {{0.1f, "glass_bubbles_bubble.mp3"}}},
        {"christmas_2015_match", C::kMediumCelebration, "giggle", {{0.1f, "santa_laughs.mp3"}}},
        {"dragon_match", C::kMediumCelebration, "head_node_down", {{0.1f, "sound_roar_1.mp3"}}},
        {"casino_match", C::kMediumCelebration, "umbrella_opens_closes", {{0.1f, "glass_umbrella_opens_closes.mp3"}}},
        {"christmas_2015_match", C::kBigCelebration, "side_to_side", {{0.2f, nullptr}}},
        {"dragon_match",
         C::kBigCelebration,
         "wings_flap_double",
         {{0.5f, "sound_wings_flap.mp3"}, {1.f, "sound_wings_flap.mp3"}}},
        {"casino_match", C::kBigCelebration, "cube_bounce", {{0.4f, "sound_roar_1.mp3"}}},
        {"christmas_2015_match", C::kHugeCelebration, "jump", {{0.5f, "santa_jumps.mp3"}}},
        {"dragon_match", C::kHugeCelebration, "fire_short_middle", {{0.5f, "sound_fire_breath.mp3"}}},
        {"casino_match", C::kHugeCelebration, "wiggle", {}},
    };
    return kTable;
}

const Celebration* findCelebration(const std::string& theme, MatchAnyMachine::CharacterCelebration size) {
    for (const Celebration& entry : celebrations()) {
        if (entry.size == size && theme == entry.theme) return &entry;
    }
    return nullptr;
}

}  // namespace

void MatchAnyMachine::playAnimationOnHugeWin() {
    playCharacterCelebration(kHugeCelebration);
}

void MatchAnyMachine::playAnimationOnBigWin() {
    playCharacterCelebration(kBigCelebration);
}

void MatchAnyMachine::playAnimationOnMediumWin() {
    playCharacterCelebration(kMediumCelebration);
}

void MatchAnyMachine::playAnimationOnSmallWin() {
    playCharacterCelebration(kSmallCelebration);
}

void MatchAnyMachine::playCharacterCelebration(CharacterCelebration size) {
    bool* flags[] = {&m_bSmallWinAnimationPlaying, &m_bMediumWinAnimationPlaying, &m_bBigWinAnimationPlaying,
                     &m_bHugeWinAnimationPlaying};
    bool* flag = flags[size];
    // The same celebration still running: not even its sounds again.
    if (*flag || !m_bVisualMode || !m_pCharacter) return;
    const Celebration* celebration = findCelebration(g_sCurrentTheme, size);
    if (!celebration) return;
    if (!playCharacterAnimationThenIdle(celebration->animation, flag)) return;

    std::vector<FiniteTimeAction*> steps;
    float elapsed = 0.f;
    for (const CelebrationSound& sound : celebration->sounds) {
        const std::string file = sound.file ? sound.file : kSantaBigPhrases[RandomSource::nextModulo(3)];
        steps.push_back(DelayTime::create(sound.delay - elapsed));
        elapsed = sound.delay;
        // The voice is read when the sound is due: the genie's show may turn it off or on in between.
        steps.push_back(TZFuncHelper::create([this, file] {
            if (!m_bCharacterVoiceOn) return;
            if (SoundHelper* helper = getSharedSoundHelper()) helper->playStageEffect(file, g_sCurrentTheme);
        }));
    }
    if (!steps.empty()) runAction(Sequence::create(steps));
}
