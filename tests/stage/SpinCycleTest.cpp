// The spin cycle on the deterministic clock: the bet taken in the machine's currency, the refusal without
// funds and on the plain stage without symbols, the reels stopping left to right, the holds on the stop, one end of
// spin per spin, free spins counted down and continued, the odds refreshed every eighth spin, the slider closed and the
// machine's music started by every spin.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/LastSpinResultData.h"
#include "data/Wallet.h"
#include "menus/MenuItem.h"
#include "platform/AudioEngine.h"
#include "stage/GameStats.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageFixture.h"
#include "tools/SoundHelper.h"

namespace {

// A machine whose spin state a test can set, and whose fill can mark reels as holding a scatter.
class ProbeStage : public BaseStage {
public:
    static ProbeStage* create() { return qx::createWith(new (std::nothrow) ProbeStage()); }

    using BaseStage::m_bBigWinPending;
    using BaseStage::m_bFreeSpinReelsStarted;
    using BaseStage::m_bReelHasScatter;
    using BaseStage::m_nWaitCount;
    using BaseStage::m_spin;

    void fillReel(int reel) override {
        BaseStage::fillReel(reel);
        if (!scatterReels.empty()) m_bReelHasScatter[reel] = scatterReels[reel];
    }

    void processSpin() override {
        sliderOpenAtSpin = m_pSpinOptionsLayer && m_pSpinOptionsLayer->isSliderOpen();
        BaseStage::processSpin();
    }

    void showAboutToBetWithGemsPopup() override { ++aboutToBetPopups; }
    void showAboutToBetWithBlackDiamondsPopup() override { ++aboutToBetPopups; }

    std::vector<bool> scatterReels;
    int aboutToBetPopups = 0;
    bool sliderOpenAtSpin = true;
};

class SpinCycleTest : public stagetest::StageFixture {
protected:
    // A level-up on the way is announced by the tooltip: the popup would hold the machine until tapped.
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
    }

    // Every spin that started has ended exactly once.
    void expectOneEndPerSpin() {
        EXPECT_EQ(postCount("BASESTAGE_END_OF_SPIN_EVENT"), postCount("BASESTAGE_PROCESS_SPIN_END_EVENT"));
    }

    std::vector<std::string> postedNamesFrom(size_t from) const {
        std::vector<std::string> names;
        for (size_t i = from; i < posted().size(); ++i) names.push_back(posted()[i].name);
        return names;
    }
};

TEST_F(SpinCycleTest, APaidSpinTakesTheBetInTheMachinesCurrency) {
    AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
    AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage("wolfpack", true);
    struct Case {
        const char* tag;
        int index;
    };
    const Case cases[] = {{"casino", 3}, {"aztec", 1}, {"wolfpack", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        g_nLevel = 400;
        BaseStage* stage = open(c.tag);
        ASSERT_NE(stage, nullptr);
        stage->setBetIndexWithouNotification(c.index);
        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        const int64_t diamonds = g_rMyBlackDiamonds;
        const int spinsEver = GameStats::getTotalSpinsEver();
        stage->onSpinPressed();
        ASSERT_TRUE(stage->getSpinFlag());
        switch (stage->getCurrentBetCurrencyType()) {
            case 0:
                EXPECT_DOUBLE_EQ(g_rMyBalance, balance - stage->getTotalBet());
                EXPECT_DOUBLE_EQ(AppSettings::getBalance(), g_rMyBalance) << "saved at once";
                break;
            case 1:
                EXPECT_EQ(g_rMyGems, gems - static_cast<int64_t>(stage->getBet()));
                EXPECT_EQ(g_rMyBlackDiamonds, diamonds);
                EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
                break;
            default:
                EXPECT_EQ(g_rMyBlackDiamonds, diamonds - static_cast<int64_t>(stage->getTotalBet()));
                EXPECT_EQ(AppSettings::getBlackDiamonds(), g_rMyBlackDiamonds);
                EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
                break;
        }
        EXPECT_EQ(GameStats::getTotalSpinsEver(), spinsEver + 1);
        LastSpinResultData* record = stage->getLastSpinResultData();
        ASSERT_NE(record, nullptr);
        EXPECT_DOUBLE_EQ(record->getTotalBet(), stage->getTotalBet());
        EXPECT_EQ(record->getLines(), stage->getNumberOfBetLines());
        EXPECT_EQ(record->getBetIndex(), c.index);
        EXPECT_FALSE(stage->areButtonsEnabled());
        EXPECT_FALSE(stage->isContinueProcess());
        ASSERT_TRUE(runUntilIdle(stage));
        close();
    }
}

// The largest coin bet on every line: amounts a float would round are charged to the coin.
TEST_F(SpinCycleTest, TheLargestBetIsChargedToTheCoin) {
    g_nLevel = 400;
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    stage->setBetIndexWithouNotification(19);
    const int lines = stage->getNumberOfBetLines();
    const double total = 5000000000.0 * lines;
    EXPECT_DOUBLE_EQ(stage->getTotalBet(), total);
    Wallet::putBalance(1234567890123.0, "test");
    stage->onSpinPressed();
    EXPECT_EQ(g_rMyBalance, 1234567890123.0 - total);
    ASSERT_NE(stage->getLastSpinResultData(), nullptr);
    EXPECT_EQ(stage->getLastSpinResultData()->getTotalBet(), total);
    ASSERT_TRUE(runUntilIdle(stage));
}

// The first bet in gems or black diamonds asks first: nothing is charged and no reel moves.
TEST_F(SpinCycleTest, FirstBetInGemsOrBlackDiamondsAsksFirst) {
    AppSettings::setDidSeeAboutToBetWithGemsPopup(false);
    AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage("wolfpack", false);
    for (const char* tag : {"aztec", "wolfpack"}) {
        SCOPED_TRACE(tag);
        ProbeStage* stage = openAs<ProbeStage>(tag);
        ASSERT_NE(stage, nullptr);
        const int64_t gems = g_rMyGems;
        const int64_t diamonds = g_rMyBlackDiamonds;
        const size_t started = postCount("BASESTAGE_PROCESS_SPIN_START_EVENT");
        stage->onSpinPressed();
        EXPECT_EQ(stage->aboutToBetPopups, 1);
        EXPECT_FALSE(stage->getSpinFlag());
        EXPECT_EQ(postCount("BASESTAGE_PROCESS_SPIN_START_EVENT"), started) << "the spin starts at the answer";
        EXPECT_EQ(g_rMyGems, gems);
        EXPECT_EQ(g_rMyBlackDiamonds, diamonds);
        EXPECT_EQ(stage->getSessionSpins(), 0);
        EXPECT_TRUE(stage->isContinueProcess());
        close();
    }
}

TEST_F(SpinCycleTest, WithoutFundsNothingIsChargedAndNoReelMoves) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    Wallet::putBalance(stage->getTotalBet() / 2, "test");
    const double balance = g_rMyBalance;
    stage->onSpinPressed();
    EXPECT_TRUE(logged("processNonSpin was called"));
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    EXPECT_FALSE(stage->getSpinFlag());
    EXPECT_EQ(stage->getSessionSpins(), 0);
    for (int reel = 0; reel < kReelCount; ++reel) EXPECT_FALSE(stage->isReelScheduled(reel));
    EXPECT_EQ(postCount("BASESTAGE_PROCESS_SPIN_END_EVENT"), 0u);
    EXPECT_EQ(postCount("BASESTAGE_PROCESS_SPIN_START_EVENT"), 0u) << "no listener counts a refused spin";
    EXPECT_EQ(postCount("BASESTAGE_SPIN_PRESSED"), 1u);
}

// A tag that is no slot machine opens the plain stage without a definition: its spin button and auto spin
// start nothing, and the machine stays idle with its menu button taking a tap.
TEST_F(SpinCycleTest, ThePlainStageWithoutSymbolsTakesNoSpinAndStaysIdle) {
    BaseStage* stage = open("tournaments");
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(logged("BaseStage::init - tournaments has no reels: the plain stage stands in without a definition"));
    ASSERT_TRUE(runUntil([&] { return stage->getBtnState(); }, 600));
    const double balance = g_rMyBalance;
    SpinOptionsLayer* options = stage->getSpinOptionsLayer();
    ASSERT_NE(options, nullptr);

    const std::vector<std::pair<const char*, std::function<void()>>> presses = {
        {"the spin button", [&] { stage->onSpinPressed(); }},
        {"auto spin", [&] { options->onAutoSpin(); }},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.first);
        press.second();
        advanceSeconds(5.0);
        EXPECT_TRUE(stage->isContinueProcess()) << "the machine is idle";
        EXPECT_FALSE(stage->isDuringAutoSpin());
        for (int reel = 0; reel < kReelCount; ++reel) EXPECT_FALSE(stage->isReelScheduled(reel)) << reel;
        ASSERT_NE(stage->getMenuButton(), nullptr);
        EXPECT_TRUE(stage->getMenuButton()->isEnabled()) << "the way back to the lobby";
    }
    EXPECT_TRUE(logged("BaseStage::processSpin - tournaments has no symbols on its reels: no spin"));
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance) << "no bet taken";
    EXPECT_EQ(stage->getSessionSpins(), 0);
    EXPECT_EQ(postCount("BASESTAGE_PROCESS_SPIN_START_EVENT"), 0u);
}

TEST_F(SpinCycleTest, ReelsStopLeftToRightAndTheSpinEndsOnce) {
    ProbeStage* stage = openAs<ProbeStage>("casino");
    ASSERT_NE(stage, nullptr);
    // No scatter anticipation lengthens a reel in this case.
    stage->scatterReels = {false, false, false, false, false};
    const size_t from = posted().size();
    stage->onSpinPressed();
    // Each reel runs three symbols longer than the one to its left.
    for (int reel = 1; reel < kReelCount; ++reel) {
        EXPECT_EQ(stage->getReelLength(reel), stage->getReelLength(reel - 1) + 3) << reel;
        EXPECT_TRUE(stage->isReelScheduled(reel));
    }
    EXPECT_EQ(stage->getReelLength(0), 11 + 4) << "normal speed, preset 0";
    ASSERT_TRUE(runUntilIdle(stage));

    std::vector<std::string> order;
    for (const std::string& name : postedNamesFrom(from)) {
        if (name.rfind("BASESTAGE_REEL_", 0) == 0 || name == "BASESTAGE_SYMBOL_ANIMATION_ENDED" ||
            name == "BASESTAGE_PROCESS_STOP_SPIN_START_EVENT") {
            order.push_back(name);
        }
    }
    const std::vector<std::string> expected = {
        "BASESTAGE_REEL_1_SYMBOL_ANIMATION_ENDED", "BASESTAGE_REEL_2_SYMBOL_ANIMATION_ENDED",
        "BASESTAGE_REEL_3_SYMBOL_ANIMATION_ENDED", "BASESTAGE_REEL_4_SYMBOL_ANIMATION_ENDED",
        "BASESTAGE_REEL_5_SYMBOL_ANIMATION_ENDED", "BASESTAGE_SYMBOL_ANIMATION_ENDED",
        "BASESTAGE_PROCESS_STOP_SPIN_START_EVENT"};
    // The first spin's stops (free spins its draws may have won come after).
    ASSERT_GE(order.size(), expected.size());
    order.resize(expected.size());
    EXPECT_EQ(order, expected);
    for (int reel = 0; reel < kReelCount; ++reel) EXPECT_EQ(stage->getReelLength(reel), 4) << reel;
    EXPECT_GE(postCount("BASESTAGE_END_OF_SPIN_EVENT"), 1u);
    expectOneEndPerSpin();
    EXPECT_TRUE(stage->areButtonsEnabled());

    // Two more presses; every spin ends once, also later.
    for (int i = 0; i < 2; ++i) {
        stage->onSpinPressed();
        ASSERT_TRUE(runUntilIdle(stage));
    }
    advanceSeconds(2.0);
    expectOneEndPerSpin();
    EXPECT_GE(stage->getSessionSpins(), 3);
    EXPECT_EQ(static_cast<size_t>(stage->getSessionSpins()), postCount("BASESTAGE_PROCESS_SPIN_END_EVENT"));
}

// Stopping at once: every reel lands on its result, their notifications carry no object, one evaluation.
TEST_F(SpinCycleTest, ImmediateStopEndsAllReelsAtOnce) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    stage->onSpinPressed();
    runFrames(3);
    const size_t from = posted().size();
    stage->immediateStopReels();
    for (int reel = 0; reel < kReelCount; ++reel) {
        EXPECT_FALSE(stage->isReelScheduled(reel)) << reel;
        EXPECT_EQ(stage->getReelLength(reel), 4) << reel;
    }
    int reelEnds = 0;
    for (size_t i = from; i < posted().size(); ++i) {
        if (posted()[i].name.rfind("BASESTAGE_REEL_", 0) == 0) {
            ++reelEnds;
            EXPECT_EQ(posted()[i].object, nullptr);
        }
    }
    EXPECT_EQ(reelEnds, 5);
    EXPECT_EQ(postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT"), 1u);
    runFrames(30);
    // The reel steps are gone: no further stop unless the spin's win started free spins.
    EXPECT_EQ(postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT"), postCount("BASESTAGE_PROCESS_SPIN_END_EVENT"));
    ASSERT_TRUE(runUntilIdle(stage));
    expectOneEndPerSpin();
}

// The player's stop: the running reels are shortened, so the spin stops sooner, with its result in place.
TEST_F(SpinCycleTest, ManualStopShortensTheRunningReels) {
    ProbeStage* stage = openAs<ProbeStage>("casino");
    ASSERT_NE(stage, nullptr);
    stage->scatterReels = {false, false, false, false, false};
    auto framesToStop = [this, stage](bool stopEarly) {
        const size_t stops = postCount("BASESTAGE_SYMBOL_ANIMATION_ENDED");
        stage->onSpinPressed();
        int frames = 0;
        for (; frames < 60 * 60 && postCount("BASESTAGE_SYMBOL_ANIMATION_ENDED") == stops; ++frames) {
            if (stopEarly && frames == 10) stage->manualStopSpin();
            advance();
        }
        EXPECT_TRUE(runUntilIdle(stage));
        return frames;
    };
    const int normal = framesToStop(false);
    const int stopped = framesToStop(true);
    EXPECT_LT(stopped, normal);
    for (int reel = 0; reel < kReelCount; ++reel) EXPECT_EQ(stage->getReelLength(reel), 4) << reel;
    expectOneEndPerSpin();
}

TEST_F(SpinCycleTest, ASpinPressWhileBusyIsIgnored) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    stage->onSpinPressed();
    const double balance = g_rMyBalance;
    stage->onSpinPressed();
    EXPECT_EQ(stage->getSessionSpins(), 1);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    EXPECT_EQ(postCount("BASESTAGE_SPIN_PRESSED"), 2u);
    EXPECT_EQ(postCount("BASESTAGE_PROCESS_SPIN_START_EVENT"), 1u);
}

// Side features hold the stop: two holds need two releases before the evaluation.
TEST_F(SpinCycleTest, HeldStopWaitsForEveryRelease) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    bool held = false;
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    center->addObserver(scene(), "BASESTAGE_SYMBOL_ANIMATION_ENDED", [&held, stage](qx::Ref*) {
        if (held) return;
        held = true;
        stage->delayStopSpin();
        stage->delayStopSpin();
    });
    stage->onSpinPressed();
    ASSERT_TRUE(runUntil([&held] { return held; }));
    advanceSeconds(1.0);
    center->removeAllObservers(scene());

    EXPECT_EQ(stage->delayStopSpinCount(), 2);
    EXPECT_TRUE(stage->getSpinFlag());
    EXPECT_FALSE(stage->isContinueProcess()) << "a held stop keeps the machine busy";
    EXPECT_EQ(postCount("BASESTAGE_END_OF_SPIN_EVENT"), 0u);
    stage->continueStopSpin();
    EXPECT_EQ(postCount("BASESTAGE_END_OF_SPIN_EVENT"), 0u);
    stage->continueStopSpin();
    EXPECT_EQ(stage->delayStopSpinCount(), 0);
    ASSERT_TRUE(runUntilIdle(stage));
    EXPECT_GE(postCount("BASESTAGE_END_OF_SPIN_EVENT"), 1u);
    expectOneEndPerSpin();
    stage->continueStopSpin();
    EXPECT_EQ(stage->delayStopSpinCount(), 0) << "a release without a hold does nothing";
}

TEST_F(SpinCycleTest, ASpinStartsWithNoneOfTheLastSpinsOwnState) {
    ProbeStage* stage = openAs<ProbeStage>("casino");
    ASSERT_NE(stage, nullptr);
    stage->scatterReels = {false, false, false, false, false};
    stage->m_spin.scatterAnticipation = true;
    stage->m_spin.firstScatterSoundPlayed = true;
    stage->m_spin.scatterReelsStopped = 3;
    stage->m_spin.freeSpinSources.push_back(stage);
    stage->addToSurpriseWinsOfSpin(600.0);
    stage->onSpinPressed();
    EXPECT_FALSE(stage->m_spin.scatterAnticipation);
    EXPECT_FALSE(stage->m_spin.firstScatterSoundPlayed);
    EXPECT_EQ(stage->m_spin.scatterReelsStopped, 0);
    EXPECT_TRUE(stage->m_spin.freeSpinSources.empty());
    EXPECT_DOUBLE_EQ(stage->getSurpriseWinsOfSpin(), 0.0);
    ASSERT_TRUE(runUntilIdle(stage));
}

TEST_F(SpinCycleTest, ScattersOnTheFirstTwoReelsLengthenTheOthers) {
    ProbeStage* stage = openAs<ProbeStage>("casino");
    ASSERT_NE(stage, nullptr);
    stage->scatterReels = {true, true, false, false, false};
    stage->onSpinPressed();
    EXPECT_TRUE(stage->m_spin.scatterAnticipation);
    const int base = 11 + 4;
    EXPECT_EQ(stage->getReelLength(0), base);
    EXPECT_EQ(stage->getReelLength(1), base + 3);
    EXPECT_EQ(stage->getReelLength(2), base + 6 + 16);
    EXPECT_EQ(stage->getReelLength(3), base + 9 + 32);
    EXPECT_EQ(stage->getReelLength(4), base + 12 + 48);
    ASSERT_TRUE(runUntilIdle(stage));
    EXPECT_FALSE(stage->m_spin.scatterAnticipation);

    // Scatters on the first and last reel only: no anticipation.
    stage->scatterReels = {true, false, false, false, true};
    stage->onSpinPressed();
    EXPECT_FALSE(stage->m_spin.scatterAnticipation);
    EXPECT_EQ(stage->getReelLength(4), base + 12);
    ASSERT_TRUE(runUntilIdle(stage));
}

TEST_F(SpinCycleTest, FreeSpinsChargeNothingAndContinueToTheLast) {
    g_nLevel = 400;
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    const float sumBefore = g_rSumTotalBet;
    // Two won spins; the first starts the run.
    stage->simulateFreeSpinsWin(2);
    ASSERT_TRUE(stage->isFreeSpinMode());
    EXPECT_FALSE(stage->isContinueProcess());
    const double balance = g_rMyBalance;
    stage->continueFreeSpinIfNeeded();
    EXPECT_EQ(stage->getFreeSpinsStarted(), 1);
    EXPECT_EQ(stage->getFreeSpinsLeft(), 2) << "the spin in progress is still counted";
    ASSERT_NE(stage->getLastSpinResultData(), nullptr);
    EXPECT_DOUBLE_EQ(stage->getLastSpinResultData()->getTotalBet(), 0.0) << "a free spin records no bet";
    EXPECT_GT(g_rSumTotalBet, sumBefore) << "but counts for the level";

    ASSERT_TRUE(runUntilIdle(stage));
    EXPECT_FALSE(stage->isFreeSpinMode());
    // Two, or more when a free spin won free spins again.
    EXPECT_GE(stage->getFreeSpinsStarted(), 2);
    EXPECT_EQ(stage->getFreeSpinsLeft(), 0);
    EXPECT_EQ(static_cast<size_t>(stage->getFreeSpinsStarted()), postCount("BASESTAGE_END_OF_SPIN_EVENT"));
    expectOneEndPerSpin();
    EXPECT_GE(g_rMyBalance, balance) << "nothing charged, wins paid";
    EXPECT_TRUE(stage->areButtonsEnabled());
}

// Whatever starts the spin, the spin-options slider is closed before the spin is processed.
TEST_F(SpinCycleTest, EverySpinStartClosesTheSpinOptionsSlider) {
    const struct {
        const char* road;
        bool freeSpins;
    } cases[] = {{"spin pressed", false}, {"free-spin continuation", true}};
    g_nLevel = 400;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        ProbeStage* stage = openAs<ProbeStage>("casino");
        ASSERT_NE(stage, nullptr);
        SpinOptionsLayer* options = stage->getSpinOptionsLayer();
        ASSERT_NE(options, nullptr);
        if (c.freeSpins) stage->simulateFreeSpinsWin(2);
        options->onToggleActive();
        ASSERT_TRUE(options->isSliderOpen());
        const size_t spins = postCount("BASESTAGE_PROCESS_SPIN_END_EVENT");
        if (c.freeSpins) {
            stage->continueFreeSpinIfNeeded();
        } else {
            stage->onSpin(nullptr);
        }
        EXPECT_EQ(postCount("BASESTAGE_PROCESS_SPIN_END_EVENT"), spins + 1);
        EXPECT_FALSE(stage->sliderOpenAtSpin);
        EXPECT_FALSE(options->isSliderOpen());
        ASSERT_TRUE(runUntilIdle(stage));
    }
}

// A spin starts the machine's own music when another is current (the lobby's) and fades it in; the machine's
// music, once current, is only resumed.
TEST_F(SpinCycleTest, ASpinPlaysTheMachinesOwnMusic) {
    const bool savedMusic = g_fMusic;
    g_fMusic = true;
    qx::AudioEngine* audio = qx::AudioEngine::getInstance();
    SoundHelper* sound = getSharedSoundHelper();
    sound->playBackgroundMusic("Sound/AllSound/lobby_bg_music.ogg", true);
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    ASSERT_FALSE(sound->isCurrentBackgroundMusicForTheme("casino"));
    audio->clearRecord();

    stage->playBackgroundMusic();
    EXPECT_TRUE(sound->isCurrentBackgroundMusicForTheme("casino"));
    EXPECT_EQ(audio->countEvents(qx::AudioEventKind::PLAY_MUSIC, sound->getCurrentBackgroundMusic()), 1u);
    EXPECT_EQ(audio->countEvents(qx::AudioEventKind::RESUME_MUSIC), 1u);
    EXPECT_GT(stage->getNumberOfRunningActions(), 0u) << "faded in on the machine";

    stage->playBackgroundMusic();
    EXPECT_EQ(audio->countEvents(qx::AudioEventKind::PLAY_MUSIC, sound->getCurrentBackgroundMusic()), 1u)
        << "not started again";
    EXPECT_EQ(audio->countEvents(qx::AudioEventKind::RESUME_MUSIC), 2u);
    g_fMusic = savedMusic;
}

// A big win of a free spin leaves its pending mark until the next spin starts; the count-down that
// precedes that spin still counts it, so the win grants no extra free spin.
TEST_F(SpinCycleTest, BigWinDuringFreeSpinsGrantsNoExtraFreeSpin) {
    ProbeStage* stage = openAs<ProbeStage>("casino");
    ASSERT_NE(stage, nullptr);
    stage->simulateFreeSpinsWin(2);         // the run's first spin and one more
    stage->m_bFreeSpinReelsStarted = true;  // the run's first spin has been played
    stage->m_bBigWinPending = true;
    EXPECT_FALSE(stage->shouldCancelFreeSpinProcessing());
    stage->processFreeSpin();
    EXPECT_EQ(stage->getFreeSpinsLeft(), 1);

    // Holds still stop the continuation.
    stage->m_nWaitCount = 1;
    stage->continueFreeSpinIfNeeded();
    EXPECT_EQ(stage->getFreeSpinsStarted(), 0);
    EXPECT_EQ(stage->getFreeSpinsLeft(), 1);
    stage->m_nWaitCount = 0;
    stage->processFreeSpin();
    EXPECT_FALSE(stage->isFreeSpinMode());
    EXPECT_EQ(stage->getFreeSpinsLeft(), 0);
}

TEST_F(SpinCycleTest, EveryEighthSpinRefreshesTheOdds) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    g_nSpinCount = 5;
    const size_t polls = postCount("BASESTAGE_POLL_SERVER_ODDS_EVENT");
    stage->onSpinPressed();
    EXPECT_EQ(g_nSpinCount, 6);
    EXPECT_EQ(postCount("BASESTAGE_POLL_SERVER_ODDS_EVENT"), polls);
    ASSERT_TRUE(runUntilIdle(stage));
    // The count runs across machines and free spins: the spin that brings it to 16 asks again.
    g_nSpinCount = 15;
    stage->onSpinPressed();
    EXPECT_EQ(g_nSpinCount, 16);
    EXPECT_EQ(postCount("BASESTAGE_POLL_SERVER_ODDS_EVENT"), polls + 1);
    ASSERT_TRUE(runUntilIdle(stage));
}

TEST_F(SpinCycleTest, SpeedAndBetValidation) {
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    EXPECT_FLOAT_EQ(stage->getSpinTimeInterval(), 1.f / 48.f);
    stage->setSpinSpeedState(1);
    EXPECT_FLOAT_EQ(stage->getSpinTimeInterval(), 1.f / 60.f);
    stage->setSpinSpeedState(2);
    EXPECT_FLOAT_EQ(stage->getSpinTimeInterval(), 1.f / 70.f);
    EXPECT_FLOAT_EQ(stage->getNormalSpinReelSpeedForMachine("casino", 2), 3000.f);
    EXPECT_EQ(stage->getNormalSpinReelSymbolNumberAdditionForMachine("casino", 2), 5);
    EXPECT_EQ(stage->getNormalSpinReelSymbolNumberAdditionForMachine("dragon", 2), 6) << "tall wilds";
    stage->setSpinSpeedState(0);

    // validateBetIndex lowers an index above the level's maximum, and only then posts.
    g_nLevel = 400;
    stage->validateBetIndex();
    stage->setBetIndexWithouNotification(12);
    g_nLevel = 3;
    size_t changes = postCount("BASESTAGE_CHANGED_BET_EVENT");
    stage->validateBetIndex();
    EXPECT_EQ(stage->getBetIndex(), 3);
    EXPECT_EQ(postCount("BASESTAGE_CHANGED_BET_EVENT"), changes + 1);
    stage->validateBetIndex();
    EXPECT_EQ(postCount("BASESTAGE_CHANGED_BET_EVENT"), changes + 1);
}

}  // namespace
