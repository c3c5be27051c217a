// The match-any machine's character: how each theme's character is built and placed, its celebrations (what
// plays, what is heard and when, which one wins over which), the flags that mark them, and the touches: an
// item spins, the character celebrates, both only while the player may act.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "lobby/StageSelectLayer.h"
#include "machines/GridMachineFixture.h"
#include "skeleton/SkeletonAnimation.h"
#include "tools/RandomSource.h"

namespace {

using qx::SkeletonAnimation;
using qx::Vec2;

// The machine as the wild shots drive the character.
class CharacterMachine : public MatchAnyMachine {
public:
    // The constructor is protected, so tests get a machine only through here, on the heap. The
    // nothrow form makes a failed allocation yield null instead of an exception.
    static CharacterMachine* create() { return qx::createWith(new (std::nothrow) CharacterMachine()); }
    // Opens the inherited play-then-idle call to the tests and hands it the address of the
    // transform flag, so that flag marks the shot while it plays. The result is the track entry,
    // or null when the skeleton has no such animation.
    qx::TrackEntry* shoot(const std::string& animation) {
        return playCharacterAnimationThenIdle(animation, &m_bWildTransformBusy);
    }

protected:
    CharacterMachine() = default;
};

struct Theme {
    const char* tag;
    const char* skeleton;
    // Animation names are matched exactly, and the case differs between themes: the dragon's is
    // "Idle", the other two have "idle".
    const char* idle;
    // small, medium, big, huge
    const char* celebrations[4];
};

// The order counts: the animation check pairs these rows by index with its own list of shots. The
// celebration test looks a row up by its tag instead.
const Theme kThemes[] = {
    {"christmas_2015_match", "spine_santa", "idle", {"head_node_down", "giggle", "side_to_side", "jump"}},
    {"dragon_match",
     "spine_dragon",
     "Idle",
     {"head_node_up", "head_node_down", "wings_flap_double", "fire_short_middle"}},
    {"casino_match",
     "spine_cocktail_glass",
     "idle",
     {"shoot_bubbles", "umbrella_opens_closes", "cube_bounce", "wiggle"}},
};

// Adds to the grid fixture the ways to open a themed machine, with its entrance running or over,
// and the helpers that turn character and items into world points for taps.
class MatchAnyCharacterTest : public gridtest::GridMachineTest {
protected:
    // Hides the base's open of the same name, so every test here gets the package and settings
    // first. The qualified call at the end is what reaches the base; without it the function would
    // call itself.
    template <typename T>
    T* open(const std::string& theme) {
        qxtest::installThemePackage(theme);
        // The machine's first-visit info and prompts were seen before: they would take the character's touches.
        AppSettings::setDidEnterSpecialMatchAnyStage(true, theme);
        // This setter takes the theme first and the flag second, the reverse of the one above.
        AppSettings::setDidSeeBetWithGemWinCoinsPopupForStage(theme, true);
        return GridMachineTest::open<T>(theme);
    }
    // Builds the derived machine but returns it as its base, with the entrance celebration still
    // running.
    MatchAnyMachine* openMatch(const std::string& theme) { return open<CharacterMachine>(theme); }
    void TearDown() override {
        // The scripted draws are static state that outlives a test, so they are dropped here
        // before the base cleans up; otherwise the next test could draw from them.
        RandomSource::clearScriptedSequence();
        GridMachineTest::TearDown();
    }
    // The machine of the theme, its entrance over.
    CharacterMachine* openCalm(const std::string& theme) {
        CharacterMachine* machine = open<CharacterMachine>(theme);
        // The dragon's entrance takes 1.2 s, so 2.5 s leaves a margin. A machine that failed to
        // open is passed on as null for the caller's ASSERT to report.
        if (machine) advanceSeconds(2.5);
        return machine;
    }
    // Without a character or a playing entry the name is empty, so a comparison with an animation
    // name fails instead of dereferencing null.
    static std::string current(MatchAnyMachine* machine) {
        qx::TrackEntry* entry = machine->getCharacter() ? machine->getCharacter()->getCurrent(0) : nullptr;
        return entry ? entry->getAnimationName() : std::string();
    }
    // Counts every effect in the record, whatever its name, including those of the entrance. Tests
    // therefore compare it with a count taken earlier, not with a fixed number.
    size_t effectsPlayed() const {
        size_t count = 0;
        for (const qx::AudioEvent& e : audioRecord()) count += e.kind == qx::AudioEventKind::PLAY_EFFECT;
        return count;
    }
    // A point in the middle of the character's pose.
    static Vec2 onCharacter(MatchAnyMachine* machine) {
        // The character is the machine's child, so its box is in the machine's space and the
        // machine converts the point. The box follows the current pose, so the point holds for the
        // moment it was taken.
        const qx::Rect box = machine->getCharacter()->boundingBox();
        return machine->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    }
    // A sprite's position is relative to its own parent, not to the machine, so that parent does
    // the conversion.
    static Vec2 onItem(MatchAnyMachine* machine, int row, int column) {
        qx::Sprite* sprite = machine->getCell(row, column)->getSprite();
        return sprite->getParent()->convertToWorldSpace(sprite->getPosition());
    }
    size_t spins() const { return postCount("NOTIFICATION_MATCH_MACHINE_SIMULATE_SPIN_START"); }
};

// ---- the character ------------------------------------------------------------------------------------

TEST_F(MatchAnyCharacterTest, EachThemeBuildsAndPlacesItsCharacter) {
    struct Case {
        const char* theme;
        bool highRes;
        float scale;
        Vec2 offset;  // below and left of the window's centre; the dragon: by its still picture
        bool tableFront;
    };
    // Santa stands at a different offset with low-resolution assets, hence his two rows. The
    // dragon's is a share of a width: 0.35 * 560 = 196 to the left, and nothing down.
    const Case cases[] = {
        {"christmas_2015_match", true, 1.f, Vec2(218.f, 195.f), false},
        {"christmas_2015_match", false, 1.f, Vec2(222.f, 205.f), false},
        {"casino_match", true, 0.85f, Vec2(300.f, 220.f), false},
        {"dragon_match", true, 1.f, Vec2(0.35f * 560.f, 0.f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + (c.highRes ? "" : " low-res"));
        // Has to be set before the machine opens, since scale and offset are settled while the
        // character is built.
        app()->launch().highResolutionAssets = c.highRes;
        MatchAnyMachine* machine = openMatch(c.theme);
        ASSERT_NE(machine, nullptr);
        SkeletonAnimation* character = machine->getCharacter();
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->getParent(), machine);
        EXPECT_EQ(character->getZOrder(), 4);
        EXPECT_FLOAT_EQ(character->getTimeScale(), 1.25f);
        EXPECT_FLOAT_EQ(character->getSkeletonScale(), c.scale);
        const qx::Size size = machine->getContentSize();
        // The offset is subtracted from the centre. In a window of 1000 by 600, for example, the
        // cocktail glass would stand at (500 - 300, 300 - 220) = (200, 80).
        EXPECT_EQ(character->getPosition(), Vec2(size.width / 2.f, size.height / 2.f) - c.offset);
        qx::Sprite* front = machine->getCharacterTableFront();
        EXPECT_EQ(front != nullptr, c.tableFront);
        if (front) {
            // Over the dragon: a higher z, so drawn after it.
            EXPECT_EQ(front->getParent(), machine);
            EXPECT_EQ(front->getZOrder(), 5);
            EXPECT_EQ(front->getPosition(), Vec2(size.width / 2.f, size.height / 2.f));
            // The mix is the cross-fade time from the first animation to the second. The next line
            // covers a flap that follows itself, which needs an entry of its own.
            EXPECT_FLOAT_EQ(character->getMix("Idle", "fire_ball_build_up"), 0.1f);
            EXPECT_FLOAT_EQ(character->getMix("wings_flap_double", "wings_flap_double"), 0.1f);
        }
        // Removed before the next case opens, so that two machines never share the stage.
        machine->removeFromParentAndCleanup(true);
    }
    // The launch settings belong to the application, not to a machine, so the low-resolution case
    // has to be undone before more is opened.
    app()->launch().highResolutionAssets = true;

    // A theme without a character.
    MatchAnyMachine* plain = openMatch("casino");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getCharacter(), nullptr);
    EXPECT_EQ(plain->getCharacterTableFront(), nullptr);
    // A win can come in a theme without a character too, so the call has to pass without a
    // skeleton and leave no flag set.
    plain->playAnimationOnHugeWin();
    EXPECT_FALSE(plain->isCharacterCelebrating());
}

TEST_F(MatchAnyCharacterTest, EverySkeletonHoldsEveryAnimationItIsAskedFor) {
    // A name the package lacks would leave the character without its celebration or its shot.
    const char* shots[] = {"sack_shooting", "fire_ball_build_up", "shooting_ice_cubes"};
    for (size_t i = 0; i < 3; ++i) {
        const Theme& theme = kThemes[i];
        SCOPED_TRACE(theme.tag);
        MatchAnyMachine* machine = openMatch(theme.tag);
        ASSERT_NE(machine, nullptr);
        SkeletonAnimation* character = machine->getCharacter();
        ASSERT_NE(character, nullptr);
        EXPECT_FALSE(character->isDefaultSkeleton());
        // Six names for each theme: the idle, the shot of the same index, and the four
        // celebrations.
        std::vector<std::string> names = {theme.idle, shots[i]};
        names.insert(names.end(), std::begin(theme.celebrations), std::end(theme.celebrations));
        // A positive duration stands for "the animation exists". EXPECT with the name streamed
        // lists all the absent ones of a theme in one run.
        for (const std::string& name : names) EXPECT_GT(character->getAnimationDuration(name), 0.f) << name;
        machine->removeFromParentAndCleanup(true);
    }
}

TEST_F(MatchAnyCharacterTest, TheEntranceIsTheBigCelebrationAtOnce) {
    MatchAnyMachine* machine = openMatch("dragon_match");
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(machine->isBigWinAnimationPlaying());
    EXPECT_EQ(current(machine), "wings_flap_double");
    // The flap is due at 0.5 s, so the test looks at 0.45 s and again at 0.55 s. The second flap
    // is due at 1.0 s and is found at 1.15 s, just before the celebration ends at 1.2 s.
    advanceSeconds(0.45);
    EXPECT_EQ(played("sound_wings_flap.mp3"), 0u);
    advanceSeconds(0.1);
    EXPECT_EQ(played("sound_wings_flap.mp3"), 1u);
    // 1.5 s authored at 1.25 times: the idle takes over after 1.2 s and the flag goes with it.
    advanceSeconds(0.6);
    EXPECT_TRUE(machine->isBigWinAnimationPlaying());
    EXPECT_EQ(played("sound_wings_flap.mp3"), 2u);
    advanceSeconds(0.1);
    EXPECT_FALSE(machine->isBigWinAnimationPlaying());
    EXPECT_EQ(current(machine), "Idle");
}

TEST_F(MatchAnyCharacterTest, LeavingTakesTheCharacterOffBeforeTheLobby) {
    MatchAnyMachine* machine = openMatch("dragon_match");
    ASSERT_NE(machine, nullptr);
    // This reference keeps the skeleton alive after the machine lets go of it, so its parent can
    // still be read once the lobby is up.
    qx::RefPtr<SkeletonAnimation> character(machine->getCharacter());
    ASSERT_TRUE(character);
    machine->onMenu();
    advanceSeconds(0.35);
    ASSERT_NE(StageSelectLayer::Instance(), nullptr);
    EXPECT_EQ(character->getParent(), nullptr);
    EXPECT_EQ(machine->getCharacter(), nullptr);
    EXPECT_EQ(machine->getCharacterTableFront(), nullptr);
    // A celebration asked afterwards (a late callback) finds no character and does nothing.
    machine->playAnimationOnHugeWin();
    EXPECT_FALSE(machine->isCharacterCelebrating());
    // Lets work scheduled earlier come due while the character is gone.
    advanceSeconds(1.0);
}

// ---- celebrations -------------------------------------------------------------------------------------

TEST_F(MatchAnyCharacterTest, EachCelebrationPlaysItsAnimationThenIdlesWithItsSoundsOnTime) {
    struct Case {
        const char* theme;
        // 0 to 3 for small, medium, big and huge; the same index picks the animation, the flag and
        // the method to call.
        int size;
        const char* sound;  // nullptr: none at all
        float first;
        float second;  // 0: one sound only
        // The random number fed to the celebration. It matters for Santa's big one, where 0, 1 and
        // 2 select three different sounds.
        uint32_t draw;
    };
    const Case cases[] = {
        {"christmas_2015_match", 0, "santa_nodes_head.mp3", 0.1f, 0.f, 0},
        {"christmas_2015_match", 1, "santa_laughs.mp3", 0.1f, 0.f, 0},
        {"christmas_2015_match", 2, "santa_says_magical.mp3", 0.2f, 0.f, 0},
        {"christmas_2015_match", 2, "santa_says_mmm.mp3", 0.2f, 0.f, 1},
        {"christmas_2015_match", 2, "sayta_laughs_wildly.mp3", 0.2f, 0.f, 2},
        {"christmas_2015_match", 3, "santa_jumps.mp3", 0.5f, 0.f, 0},
        {"dragon_match", 0, "sound_roar_2.mp3", 0.1f, 0.f, 0},
        {"dragon_match", 1, "sound_roar_1.mp3", 0.1f, 0.f, 0},
        {"dragon_match", 2, "sound_wings_flap.mp3", 0.5f, 1.f, 0},
        {"dragon_match", 3, "sound_fire_breath.mp3", 0.5f, 0.f, 0},
        {"casino_match", 0, "glass_bubbles_bubble.mp3", 0.1f, 0.f, 0},
        {"casino_match", 1, "glass_umbrella_opens_closes.mp3", 0.1f, 0.f, 0},
        {"casino_match", 2, "sound_roar_1.mp3", 0.4f, 0.f, 0},
        {"casino_match", 3, nullptr, 0.f, 0.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + " size " + std::to_string(c.size) + " draw " + std::to_string(c.draw));
        CharacterMachine* machine = openCalm(c.theme);
        ASSERT_NE(machine, nullptr);
        const Theme* theme = nullptr;
        for (const Theme& t : kThemes) {
            if (std::string(t.tag) == c.theme) theme = &t;
        }
        ASSERT_NE(theme, nullptr);
        // Scripted only after the entrance is over: that is a big celebration as well, and for
        // Santa it could take the draw meant for the call below.
        RandomSource::setScriptedSequence({c.draw});
        void (MatchAnyMachine::*celebrate[])() = {
            &MatchAnyMachine::playAnimationOnSmallWin, &MatchAnyMachine::playAnimationOnMediumWin,
            &MatchAnyMachine::playAnimationOnBigWin, &MatchAnyMachine::playAnimationOnHugeWin};
        // The entrance may already have played the very sound under test, as the dragon's flap
        // does, so both checks work with differences.
        const size_t before = effectsPlayed();
        const size_t heardBefore = c.sound ? played(c.sound) : 0u;
        (machine->*celebrate[c.size])();
        const bool flags[] = {machine->isSmallWinAnimationPlaying(), machine->isMediumWinAnimationPlaying(),
                              machine->isBigWinAnimationPlaying(), machine->isHugeWinAnimationPlaying()};
        // Checks all four flags, so a celebration that also marks another size fails too.
        for (int size = 0; size < 4; ++size) EXPECT_EQ(flags[size], size == c.size) << "flag " << size;
        EXPECT_EQ(current(machine), theme->celebrations[c.size]);
        // The queue holds what follows the current entry: just the looping idle, put there at the
        // start, so the return to idle needs no further call.
        ASSERT_EQ(machine->getCharacter()->getQueue(0).size(), 1u);
        EXPECT_EQ(machine->getCharacter()->getQueue(0)[0]->getAnimationName(), theme->idle);
        EXPECT_TRUE(machine->getCharacter()->getQueue(0)[0]->getLoop());
        if (!c.sound) {
            advanceSeconds(3.0);
            EXPECT_EQ(effectsPlayed(), before) << "a silent celebration";
        } else {
            // For the dragon's big celebration (0.5 and 1.0) the looks fall at 0.45 s with no
            // sound, 0.55 s with one, 0.95 s still with one, and 1.05 s with two.
            advanceSeconds(c.first - 0.05);
            EXPECT_EQ(played(c.sound), heardBefore);
            advanceSeconds(0.1);
            EXPECT_EQ(played(c.sound), heardBefore + 1);
            if (c.second > 0.f) {
                advanceSeconds(c.second - c.first - 0.1);
                EXPECT_EQ(played(c.sound), heardBefore + 1);
                advanceSeconds(0.1);
            }
            EXPECT_EQ(played(c.sound), heardBefore + (c.second > 0.f ? 2u : 1u));
            advanceSeconds(3.0);
            // The total over all effects shows that no other sound came along with the expected
            // one.
            EXPECT_EQ(effectsPlayed(), before + (c.second > 0.f ? 2u : 1u));
        }
        // The authored duration, a quarter faster, then the idle, unmarked.
        EXPECT_FALSE(machine->isCharacterCelebrating());
        EXPECT_EQ(current(machine), theme->idle);
        machine->removeFromParentAndCleanup(true);
    }
}

TEST_F(MatchAnyCharacterTest, ARunningCelebrationIgnoresItselfAndYieldsToAnotherAtOnce) {
    CharacterMachine* machine = openCalm("dragon_match");
    ASSERT_NE(machine, nullptr);
    SkeletonAnimation* character = machine->getCharacter();

    // The same again: nothing, not even a sound.
    machine->playAnimationOnBigWin();
    // The entry's address identifies this one run of the animation. If the second request
    // restarted it, a new entry would be current even though the name stayed the same.
    qx::TrackEntry* playing = character->getCurrent(0);
    advanceSeconds(0.2);
    machine->playAnimationOnBigWin();
    EXPECT_EQ(character->getCurrent(0), playing);
    // 1.7 s after the start the flap is over and both its sounds are out. A repeat that only
    // queued its sounds again would bring the count to six.
    advanceSeconds(1.5);
    EXPECT_EQ(played("sound_wings_flap.mp3"), 4u) << "two of the entrance, two of this one";
    EXPECT_FALSE(machine->isBigWinAnimationPlaying());

    // A huge one cuts a small one, whose flag goes at once; the small one's sound still comes.
    machine->playAnimationOnSmallWin();
    advanceSeconds(0.05);
    machine->playAnimationOnHugeWin();
    EXPECT_FALSE(machine->isSmallWinAnimationPlaying());
    EXPECT_TRUE(machine->isHugeWinAnimationPlaying());
    EXPECT_EQ(current(machine), "fire_short_middle");
    // Now 0.15 s after the small celebration began, past its sound's 0.1 s: a sound once scheduled
    // is not called back when its animation is cut.
    advanceSeconds(0.1);
    EXPECT_EQ(played("sound_roar_2.mp3"), 1u);
    // 1.5 s at 1.25 times from the huge one's start.
    advanceSeconds(1.0);
    EXPECT_TRUE(machine->isHugeWinAnimationPlaying());
    // The huge one has run 1.3 s by now; at the look before it was 1.1 s, on the other side of its
    // 1.2 s end.
    advanceSeconds(0.2);
    EXPECT_FALSE(machine->isHugeWinAnimationPlaying());
    EXPECT_FALSE(machine->isSmallWinAnimationPlaying()) << "the small one's idle never started";
    EXPECT_EQ(played("sound_fire_breath.mp3"), 1u);
}

TEST_F(MatchAnyCharacterTest, TheVoiceIsReadWhenEachSoundIsDue) {
    CharacterMachine* machine = openCalm("christmas_2015_match");
    ASSERT_NE(machine, nullptr);
    machine->setCharacterVoiceOn(false);
    machine->playAnimationOnHugeWin();
    advanceSeconds(1.0);
    EXPECT_EQ(played("santa_jumps.mp3"), 0u);
    EXPECT_EQ(current(machine), "jump") << "the animation plays all the same";
    // Lets the first jump finish. While it still ran, the same request below would be ignored as a
    // repeat.
    advanceSeconds(1.5);

    machine->playAnimationOnHugeWin();
    advanceSeconds(0.3);
    // The voice comes on 0.3 s into the jump, before the sound is due at 0.5 s. Had the switch
    // been read at the start of the celebration, nothing would be heard.
    machine->setCharacterVoiceOn(true);
    advanceSeconds(0.3);
    EXPECT_EQ(played("santa_jumps.mp3"), 1u);
}

TEST_F(MatchAnyCharacterTest, NoFlagOutlivesTheAnimationItMarks) {
    CharacterMachine* machine = openCalm("casino_match");
    ASSERT_NE(machine, nullptr);
    SkeletonAnimation* character = machine->getCharacter();

    // The track set anew by anyone: the celebration it cut is no longer marked.
    machine->playAnimationOnMediumWin();
    advanceSeconds(0.1);
    // Goes past the machine straight to the skeleton, so the flag has to follow the track's entry
    // and not just the machine's own calls.
    character->setAnimation(0, "idle", true);
    EXPECT_FALSE(machine->isMediumWinAnimationPlaying());
    machine->playAnimationOnMediumWin();
    // Clearing the track drops the queued idle as well, so the flag cannot depend on the idle ever
    // starting.
    character->clearTrack(0);
    EXPECT_FALSE(machine->isMediumWinAnimationPlaying());

    // A shot marks the transform until the idle starts behind it; a celebration that cuts it clears it.
    ASSERT_NE(machine->shoot("shooting_ice_cubes"), nullptr);
    EXPECT_TRUE(machine->isWildTransformBusy());
    // 1.2 s at 1.25 times is 0.96 s, which lies between the looks at 0.9 s and 1.0 s.
    advanceSeconds(0.9);
    EXPECT_TRUE(machine->isWildTransformBusy());
    advanceSeconds(0.1);
    EXPECT_FALSE(machine->isWildTransformBusy()) << "1.2 s at 1.25 times";
    machine->shoot("shooting_ice_cubes");
    machine->playAnimationOnSmallWin();
    EXPECT_FALSE(machine->isWildTransformBusy());
    EXPECT_TRUE(machine->isSmallWinAnimationPlaying());
    // And the other way round.
    machine->shoot("shooting_ice_cubes");
    EXPECT_FALSE(machine->isSmallWinAnimationPlaying());
    EXPECT_TRUE(machine->isWildTransformBusy());

    // An animation the skeleton lacks marks nothing and leaves the character idling.
    EXPECT_EQ(machine->shoot("fire_ball_build_up"), nullptr);
    EXPECT_FALSE(machine->isWildTransformBusy());
    EXPECT_EQ(current(machine), "idle");
    // The name is that of the dragon's shot, which the cocktail glass does not have. The refusal
    // leaves a log entry, so a wrong name can be noticed.
    EXPECT_TRUE(logged("MatchAnyMachine::playCharacterAnimationThenIdle"));
}

TEST_F(MatchAnyCharacterTest, WinScreensCallTheCharacterAndSimulatedSpinsDoNot) {
    struct Case {
        const char* name;
        std::function<void(MatchAnyMachine*)> event;
        // False stands for the huge celebration, not for none: the checks below demand exactly one
        // of the two flags.
        bool big;
    };
    const Case cases[] = {
        {"big win", [](MatchAnyMachine* m) { m->dispBigWinLayer(); }, true},
        {"mega win", [](MatchAnyMachine* m) { m->dispMegaWinLayer(); }, false},
        {"Vellora win", [](MatchAnyMachine* m) { m->dispVelloraWinLayer(); }, false},
        {"bonus",
         [](MatchAnyMachine* m) {
             // The bonus is noticed by the check before the end of the spin, the scatter by the
             // one after it, so the two rows drive different methods.
             m->setCollectedSpecialItems(MATCH_ITEM_BONUS, 3);
             m->checkIfPreEndOfSpinEventShouldFire();
         },
         false},
        {"scatter",
         [](MatchAnyMachine* m) {
             m->setLevelUpPending(false);
             m->setCollectedSpecialItems(MATCH_ITEM_SCATTER, 3);
             m->checkIfPostEndOfSpinEventShouldfire();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh machine past its entrance for each event; a running entrance would itself raise
        // the big flag and spoil the first row.
        CharacterMachine* machine = openCalm("dragon_match");
        ASSERT_NE(machine, nullptr);
        c.event(machine);
        EXPECT_EQ(machine->isBigWinAnimationPlaying(), c.big);
        EXPECT_EQ(machine->isHugeWinAnimationPlaying(), !c.big);
        machine->removeFromParentAndCleanup(true);
    }

    CharacterMachine* machine = openCalm("dragon_match");
    ASSERT_NE(machine, nullptr);
    // Out of visual mode a request is dropped whole: no flag, no animation, and no sound once the
    // due times of 0.1 s and 0.5 s have passed.
    machine->setVisualMode(false);
    const size_t before = effectsPlayed();
    machine->playAnimationOnHugeWin();
    machine->playAnimationOnSmallWin();
    EXPECT_FALSE(machine->isCharacterCelebrating());
    EXPECT_EQ(current(machine), "Idle");
    advanceSeconds(1.0);
    EXPECT_EQ(effectsPlayed(), before);
}

// ---- touches ------------------------------------------------------------------------------------------

TEST_F(MatchAnyCharacterTest, ATouchOnAnItemSpinsEvenOverTheCharacter) {
    CharacterMachine* machine = openCalm("dragon_match");
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(logged("MatchAnyMachine::registerWithTouchDispatcher END"));
    // The character moved under an item: the item is tested first.
    const Vec2 item = onItem(machine, 2, 2);
    SkeletonAnimation* character = machine->getCharacter();
    character->setPosition(machine->convertToNodeSpace(item) - Vec2(0.f, 20.f));
    // Makes sure the two really overlap. Without it the tap could miss the character, and the test
    // would pass without showing which is tested first.
    ASSERT_TRUE(character->boundingBox().containsPoint(machine->convertToNodeSpace(item)));
    tap(item);
    EXPECT_EQ(spins(), 1u);
    EXPECT_FALSE(machine->isTouchBegan());
    EXPECT_FALSE(machine->isCharacterCelebrating());
    // Still enabled, as the rest period belongs to a touch the character answered, not to one that
    // an item took.
    EXPECT_TRUE(machine->areSkeletonTouchesEnabled());
}

TEST_F(MatchAnyCharacterTest, NothingAnswersWithFreeSpinsLeftOrTouchOff) {
    CharacterMachine* machine = openCalm("dragon_match");
    ASSERT_NE(machine, nullptr);
    // Draw 2 selects the big celebration, whose flag the accepted tap further down is checked by.
    RandomSource::setScriptedSequence({2});
    const Vec2 item = onItem(machine, 2, 3);
    const Vec2 character = onCharacter(machine);

    machine->setScatterSpinsLeft(1);
    tap(item);
    tap(character);
    EXPECT_EQ(spins(), 0u);
    EXPECT_FALSE(machine->isCharacterCelebrating());
    EXPECT_TRUE(machine->isTouchBegan()) << "kept by an end that did nothing";
    machine->setScatterSpinsLeft(0);

    // Touch off between the touch's start and its end (a spin under way).
    touchBegan(item);
    advance();
    // The touch began while allowed and ends while refused, so permission has to be checked at the
    // end as well as at the start.
    machine->disableTouch();
    touchEnded(item);
    advance();
    EXPECT_EQ(spins(), 0u);
    machine->enableTouch();
    tap(character);
    EXPECT_TRUE(machine->isBigWinAnimationPlaying()) << "with touch back the character answers";

    // A touch on neither.
    advanceSeconds(4.0);
    // The 4 s before this outlast both the celebration and the three-second rest. A quiet
    // character now means that the point hit nothing, not that it was still resting.
    tap(Vec2(machine->getContentSize().width - 20.f, machine->getContentSize().height / 2.f));
    EXPECT_EQ(spins(), 0u);
    EXPECT_FALSE(machine->isCharacterCelebrating());
}

// A touch picks among small, medium and big by the draw; the huge celebration is not in the
// choice.
TEST_F(MatchAnyCharacterTest, TheCharacterCelebratesAtRandomThenRestsThreeSeconds) {
    const char* dragon[] = {"head_node_up", "head_node_down", "wings_flap_double"};
    for (uint32_t draw = 0; draw < 3; ++draw) {
        SCOPED_TRACE(draw);
        CharacterMachine* machine = openCalm("dragon_match");
        ASSERT_NE(machine, nullptr);
        RandomSource::setScriptedSequence({draw});
        // Taken once while the character idles and used for all three taps, because the box
        // changes with the pose.
        const Vec2 point = onCharacter(machine);
        tap(point);
        EXPECT_EQ(current(machine), dragon[draw]);
        EXPECT_FALSE(machine->areSkeletonTouchesEnabled());
        EXPECT_EQ(spins(), 0u);
        // Its celebration is over long before the rest is.
        advanceSeconds(2.8);
        EXPECT_FALSE(machine->isCharacterCelebrating());
        // A different draw, so that the next celebration cannot be mistaken for the first. After
        // draw 2 it wraps round to 0.
        RandomSource::setScriptedSequence({(draw + 1) % 3});
        tap(point);
        EXPECT_EQ(current(machine), "Idle");
        // Completes the three seconds since the first tap. The tap refused at 2.8 s did not start
        // the rest anew, or touches would still be off here.
        advanceSeconds(0.2);
        EXPECT_TRUE(machine->areSkeletonTouchesEnabled());
        tap(point);
        EXPECT_EQ(current(machine), dragon[(draw + 1) % 3]);
        machine->removeFromParentAndCleanup(true);
    }
}

TEST_F(MatchAnyCharacterTest, ACelebratingOrShootingCharacterRefusesTouchesWithoutResting) {
    // Opened without the usual wait, so the first tap falls into the entrance.
    CharacterMachine* machine = open<CharacterMachine>("christmas_2015_match");
    ASSERT_NE(machine, nullptr);
    RandomSource::setScriptedSequence({0});
    const Vec2 point = onCharacter(machine);
    // The entrance still plays.
    tap(point);
    EXPECT_EQ(current(machine), "side_to_side");
    // A refused tap must not switch touches off, or the character would stay deaf after its
    // animation for a celebration it never gave.
    EXPECT_TRUE(machine->areSkeletonTouchesEnabled());
    advanceSeconds(2.5);

    machine->shoot("sack_shooting");
    tap(point);
    EXPECT_EQ(current(machine), "sack_shooting");
    EXPECT_TRUE(machine->areSkeletonTouchesEnabled());
    // Waits out the shot. The next tap is then answered with draw 0, the small celebration, and
    // only that one starts the rest.
    advanceSeconds(1.5);
    EXPECT_FALSE(machine->isWildTransformBusy());
    tap(point);
    EXPECT_EQ(current(machine), "head_node_down");
    EXPECT_FALSE(machine->areSkeletonTouchesEnabled());
}

}  // namespace
