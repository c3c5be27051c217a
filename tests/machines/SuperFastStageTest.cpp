// The super-fast machines: reels that never scroll, the spin time by spin speed, the bolts of "heroes" striking
// reel by reel on the clock and laying each reel's result, the clouds of "aviator" laying all reels at half
// the spin time, one stop per spin (a stop hold or a forced stop included), refused spins, and the music's
// fade after the spin.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "machines/reels/InstantJackpotStage.h"
#include "machines/reels/SuperFastStage.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

namespace {

// Spins the super-fast machines on the frame clock and checks when results land on the reels, when
// the spin flag drops and which sounds were played. The probe opens up the stage's cells and
// timers so that a test can ask, frame by frame, whether a reel is laid or a stop is still
// pending. The fixture puts the effect pictures on disk, opens the machine and sets its spin
// speed; a test then calls processSpin and moves time on in steps of kFrame. Sounds and posted
// events are counted as differences from a number taken before the spin.
class ProbeSuperFastStage : public SuperFastStage {
public:
    static ProbeSuperFastStage* create() { return qx::createWith(new (std::nothrow) ProbeSuperFastStage()); }

    using BaseStage::m_nReelLength;
    using BaseStage::m_nSpinSpeed;
    using BaseStage::m_pReelSymbols;

    // Entries 0 to 2 of the reel (bottom first) as types; -1 where no cell is.
    std::vector<int> shownTypes(int reel) {
        std::vector<int> types;
        for (int entry = 0; entry < 3; ++entry) {
            SymbolSprite* cell = m_pReelSymbols[reel - 1][entry];
            types.push_back(cell && cell->getSymbolInfo() ? cell->getSymbolInfo()->getNType() : -1);
        }
        return types;
    }
    // The reel's result is laid: its rows show the saved result and nothing stands above them.
    bool isReelLaid(int reel) {
        // A cell at entry 3 or higher makes the reel count as not laid, even when its three lowest
        // cells happen to match the result already.
        for (int entry = 3; entry < m_nReelLength[reel - 1]; ++entry) {
            if (m_pReelSymbols[reel - 1][entry]) return false;
        }
        // Reels count from 1 here and in getResultSymbolsForColumn, while m_pReelSymbols and
        // m_nReelLength count from 0. Both lists run bottom first, so they compare directly.
        return shownTypes(reel) == getResultSymbolsForColumn(reel);
    }
    // The inherited handler is named through the probe's own class, the form C++ accepts for a
    // pointer to a protected base member.
    bool isTimedStopPending() { return isScheduled(schedule_selector(ProbeSuperFastStage::onSpinTimeEnded)); }
    bool isFadePending() { return isScheduled(schedule_selector(SuperFastStage::fadeMusic)); }
};

class SuperFastStageTest : public stagetest::StageFixture {
protected:
    // The machine's downloaded package holds the pictures of its effect (any picture will do here).
    void installEffectPictures(const std::string& tag) {
        std::vector<std::string> names;
        // "heroes" gets 27 pictures, lightning_a_0 to lightning_c_8. Any other tag gets the seven
        // of the cloud effect: clouds and plane11 to plane32.
        if (tag == "heroes") {
            for (const char* bolt : {"lightning_a", "lightning_b", "lightning_c"}) {
                for (int frame = 0; frame <= 8; ++frame)
                    names.push_back(std::string(bolt) + "_" + std::to_string(frame));
            }
        } else {
            names.push_back("clouds");
            for (int plane = 1; plane <= 3; ++plane) {
                for (int frame = 1; frame <= 2; ++frame)
                    names.push_back("plane" + std::to_string(plane) + std::to_string(frame));
            }
        }
        std::ifstream source(std::string(QX_SOURCE_DIR) + "/data/Images/Big/Coin-hd.png", std::ios::binary);
        const std::string png((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
        // A stream that failed to open reads as an empty string without an error, so this check is
        // what notices a missing source picture.
        ASSERT_FALSE(png.empty());
        qx::FileUtils* files = qx::FileUtils::getInstance();
        const std::string folder = files->getWritablePath() + "themeAssets" + Tools::getDeviceSuffix() + "/" + tag +
                                   "/" + AppSettings::getRequiredVersionOfThemeAssets(tag) + "/";
        ASSERT_TRUE(files->createDirectory(folder));
        for (const std::string& name : names) {
            const std::string path = Tools::imageNameByStageWithStage(name, tag);
            // rfind from position 0 is a prefix test: the path the name helper gives must lie in
            // the folder just created, or the pictures would be written somewhere else.
            ASSERT_EQ(path.rfind(folder, 0), 0u) << path;
            std::ofstream(path, std::ios::binary) << png;
        }
    }

    ProbeSuperFastStage* openMachine(const std::string& tag, int speed = 0) {
        installEffectPictures(tag);
        ProbeSuperFastStage* stage = openAs<ProbeSuperFastStage>(tag);
        if (!stage) return nullptr;
        // The speed is set once the machine is open, on the stage and on its options layer alike,
        // so the two agree before the first spin.
        stage->m_nSpinSpeed = speed;
        if (SpinOptionsLayer* options = stage->getSpinOptionsLayer()) options->m_nSpinSpeed = speed;
        return stage;
    }

    size_t effectsPlayed(const std::string& name) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            // The name may stand anywhere in the path, so callers pass the bare file name without
            // its folder.
            if (event.kind == qx::AudioEventKind::PLAY_EFFECT && event.path.find(name) != std::string::npos) ++count;
        }
        return count;
    }
};

TEST_F(SuperFastStageTest, TheSpinTimeFollowsTheMachineAndTheSpinSpeed) {
    struct Case {
        const char* tag;
        int speed;
        float seconds;
    };
    // Speed 1 divides the machine's base time by 1.5 and speed 2 by 2.1. For "aviator" that is
    // 0.75 s, 0.5 s and about 0.357 s, half the times of "heroes".
    const Case cases[] = {{"heroes", 0, 1.5f},   {"heroes", 1, 1.f},   {"heroes", 2, 1.5f / 2.1f},
                          {"aviator", 0, 0.75f}, {"aviator", 1, 0.5f}, {"aviator", 2, 0.75f / 2.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " speed " + std::to_string(c.speed));
        ProbeSuperFastStage* stage = openMachine(c.tag, c.speed);
        ASSERT_NE(stage, nullptr);
        stage->processSpin();
        ASSERT_TRUE(stage->getSpinFlag());
        EXPECT_FLOAT_EQ(stage->getSpinDuration(), c.seconds);
        // isReelScheduled counts reels from 0, unlike isReelLaid.
        for (int reel = 0; reel < 5; ++reel) EXPECT_FALSE(stage->isReelScheduled(reel)) << "reel " << reel + 1;
        // The stop is bracketed by two frames on each side: still spinning two frames before the
        // expected time, stopped two frames after it.
        advanceSeconds(c.seconds - 2 * kFrame);
        EXPECT_TRUE(stage->getSpinFlag()) << "not stopped before the spin time";
        advanceSeconds(4 * kFrame);
        EXPECT_FALSE(stage->getSpinFlag()) << "stopped at the spin time";
        close();
    }
}

// Turbo on "heroes": 1.5 / 2.1 s; the bolts strike at 0, 0.143, 0.264, 0.357 and 0.429 s and each reel shows
// its result when its bolt's first three frames (0.05 s each) have run.
TEST_F(SuperFastStageTest, TheBoltsStrikeReelByReelAndLayEachResult) {
    ProbeSuperFastStage* stage = openMachine("heroes", 2);
    ASSERT_NE(stage, nullptr);
    const size_t boltsBefore = effectsPlayed("lightning.mp3");
    stage->processSpin();
    ASSERT_TRUE(stage->getSpinFlag());
    // These are 0, 0.2, 0.37, 0.5 and 0.6 of the 0.714 s spin time.
    const float strikes[5] = {0.f, 0.143f, 0.264f, 0.357f, 0.429f};
    // -1 marks a moment not seen yet. A reel that is never struck or laid keeps it and fails the
    // comparisons below.
    float struck[5] = {-1.f, -1.f, -1.f, -1.f, -1.f};
    float laid[5] = {-1.f, -1.f, -1.f, -1.f, -1.f};
    float t = 0.f;
    // The state is read before each advance, so a bolt played inside processSpin counts as time 0.
    // The last reel is due at 0.429 + 0.15 = 0.579 s, while the spin still runs, and the limit of
    // 60 frames ends the loop if the spin never stops.
    for (int frame = 0; frame < 60 && stage->getSpinFlag(); ++frame) {
        const size_t bolts = effectsPlayed("lightning.mp3") - boltsBefore;
        for (int reel = 1; reel <= 5; ++reel) {
            // The nth bolt sound is taken as the strike on reel n. With >=, two bolts heard in the
            // same frame are both recorded.
            if (struck[reel - 1] < 0.f && bolts >= static_cast<size_t>(reel)) struck[reel - 1] = t;
            if (laid[reel - 1] < 0.f && stage->isReelLaid(reel)) laid[reel - 1] = t;
        }
        advance();
        t += kFrame;
    }
    for (int reel = 1; reel <= 5; ++reel) {
        SCOPED_TRACE(reel);
        EXPECT_NEAR(struck[reel - 1], strikes[reel - 1], kFrame + 0.001f);
        // Laying gets two frames of tolerance, one more than the strike, because it follows both
        // the strike and the run of the bolt's pictures. Reel 3 is due at 0.264 + 0.15 = 0.414 s.
        EXPECT_NEAR(laid[reel - 1], strikes[reel - 1] + 0.15f, 2 * kFrame + 0.001f);
    }
    EXPECT_EQ(SuperFastStage::boltNameForReel(1), std::string("lightning_a"));
    EXPECT_EQ(SuperFastStage::boltNameForReel(4), std::string("lightning_b"));
    EXPECT_EQ(SuperFastStage::boltNameForReel(5), std::string("lightning_c"));
    ASSERT_FALSE(stage->getSpinFlag());
    // The evaluation read what the board shows.
    const std::vector<int> shown = stage->getResultSymbols();
    for (int reel = 1; reel <= 5; ++reel) {
        const std::vector<int> result = stage->getResultSymbolsForColumn(reel);
        ASSERT_EQ(result.size(), 3u);
        // The board's list runs row by row from the top, five to a row, while a column's result
        // runs from the bottom. Reel 2's bottom symbol, row 0, is therefore at (2 - 0) * 5 + 2 - 1
        // = 11.
        for (int row = 0; row < 3; ++row) EXPECT_EQ(shown[(2 - row) * 5 + reel - 1], result[row]);
    }
}

TEST_F(SuperFastStageTest, TheCloudsLayEveryReelAtHalfTheSpinTime) {
    ProbeSuperFastStage* stage = openMachine("aviator");
    ASSERT_NE(stage, nullptr);
    const size_t planesBefore = effectsPlayed("plane-prop.mp3");
    stage->processSpin();
    ASSERT_TRUE(stage->getSpinFlag());
    EXPECT_EQ(effectsPlayed("plane-prop.mp3"), planesBefore + 1);
    // Half of 0.75 s is 0.375 s. No reel may be laid two frames before it, and all five must be
    // laid one frame after it, with the spin still open.
    advanceSeconds(0.375 - 2 * kFrame);
    for (int reel = 1; reel <= 5; ++reel) EXPECT_FALSE(stage->isReelLaid(reel)) << reel;
    advanceSeconds(3 * kFrame);
    for (int reel = 1; reel <= 5; ++reel) EXPECT_TRUE(stage->isReelLaid(reel)) << reel;
    EXPECT_TRUE(stage->getSpinFlag());
    ASSERT_TRUE(runUntil([stage] { return !stage->getSpinFlag(); }, 30));
}

// One stop per spin, whoever reaches it: the spin time, the release of a stop hold, or a forced stop of the
// reels before the spin time (which must cancel the timed stop, or the spin would be evaluated and paid twice).
TEST_F(SuperFastStageTest, EverySpinStopsOnceAndLaysItsResultOnce) {
    enum class Way { Timed, Held, Forced };
    for (Way way : {Way::Timed, Way::Held, Way::Forced}) {
        SCOPED_TRACE(static_cast<int>(way));
        ProbeSuperFastStage* stage = openMachine("heroes");
        ASSERT_NE(stage, nullptr);
        const size_t stopsBefore = postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
        stage->processSpin();
        ASSERT_TRUE(stage->getSpinFlag());
        // The hold must be set while the spin runs, before its 1.5 s are over.
        if (way == Way::Held) stage->delayStopSpin();
        if (way == Way::Forced) {
            advanceSeconds(0.1);
            stage->immediateStopReels();
            EXPECT_FALSE(stage->getSpinFlag());
            // The flag drops inside the immediateStopReels call, so the timer has to be gone by
            // then too, with no frame in between.
            EXPECT_FALSE(stage->isTimedStopPending());
        }
        // This passes the 1.5 s spin time in all three ways. After a forced stop the clock reaches
        // 1.7 s, so a timer left running would have fired by now and would show in the count of
        // stops.
        advanceSeconds(1.6);
        for (int reel = 1; reel <= 5; ++reel) EXPECT_TRUE(stage->isReelLaid(reel)) << reel;
        // The bottom cell of reel 5 is kept by pointer, so putting another cell there later shows
        // even if its symbol is the same.
        SymbolSprite* laid = stage->m_pReelSymbols[4][0];
        if (way == Way::Held) {
            EXPECT_TRUE(stage->getSpinFlag()) << "the hold keeps the spin open";
            EXPECT_TRUE(stage->isResultShown());
            stage->continueStopSpin();
            EXPECT_EQ(stage->m_pReelSymbols[4][0], laid) << "laid once";
        }
        EXPECT_FALSE(stage->getSpinFlag());
        advanceSeconds(1.0);
        EXPECT_EQ(stage->m_pReelSymbols[4][0], laid) << "nothing lays the board again after the stop";
        const size_t stops = postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT") - stopsBefore;
        EXPECT_EQ(stops, way == Way::Held ? 2u : 1u) << "one stop, plus the release of the hold";
        close();
    }
}

TEST_F(SuperFastStageTest, ARefusedSpinStartsNoEffectAndLeavesTheReels) {
    ProbeSuperFastStage* stage = openMachine("heroes");
    ASSERT_NE(stage, nullptr);
    // The wallet is emptied after the machine opens and before the spin, so it is the spin that
    // gets refused.
    qxtest::putWallet(0.0, 0, 0);
    SymbolSprite* before = stage->m_pReelSymbols[0][0];
    const size_t bolts = effectsPlayed("lightning.mp3");
    stage->processSpin();
    EXPECT_FALSE(stage->getSpinFlag());
    EXPECT_FALSE(stage->isTimedStopPending());
    // Two seconds outlast the 1.5 s spin time, so a late bolt or a late laying would show as well.
    advanceSeconds(2.0);
    EXPECT_EQ(effectsPlayed("lightning.mp3"), bolts);
    EXPECT_EQ(stage->m_pReelSymbols[0][0], before);
    EXPECT_DOUBLE_EQ(g_rMyBalance, 0.0);
}

TEST_F(SuperFastStageTest, TheMusicFadesAfterTheSpinUnlessANewSpinComes) {
    ProbeSuperFastStage* stage = openMachine("aviator");
    ASSERT_NE(stage, nullptr);
    stage->processSpin();
    ASSERT_TRUE(runUntil([stage] { return !stage->getSpinFlag(); }));
    SoundHelper* sound = getSharedSoundHelper();
    ASSERT_NE(sound, nullptr);
    const bool themeMusic = sound->isCurrentBackgroundMusicForTheme("aviator");
    // The fade is expected only if the machine's own music is the one playing, so the expected
    // value is read from the sound helper instead of being fixed.
    EXPECT_EQ(stage->isFadePending(), themeMusic);
    stage->processSpin();
    EXPECT_FALSE(stage->isFadePending()) << "a new spin cancels the fade";
}

}  // namespace
