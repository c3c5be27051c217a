// The timed challenges of "mermaids_tale" on the line host: kinds that never repeat, the pot of each spin
// that advances the challenge (counted once however often the host asks), the win screen of a full bar paid
// once on Collect, the sparks of the wild challenge, the countdown that runs out and loses the pot, the
// long events that stop the clock, and nothing built or fired on another host.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/TimedEvent.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "nodes/ProgressTimer.h"
#include "platform/AudioEngine.h"
#include "side_experiences/ChallengeSideExperience.h"
#include "side_experiences/SideExperienceChallenge.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

// This is the real line host with only its level progress switched off, so the tests run its own
// entry points, busy state and spin flow. One case bets 150 times in a row on the same stage,
// which is why the progress must not build up.
class PlayedHost : public BaseStageWithSideExperienceEntryPoints {
public:
    static PlayedHost* create() { return qx::createWith(new (std::nothrow) PlayedHost()); }
    // No level-up popup comes between the cases' spins.
    void addToSumTotalBetForLevelProgress(double) override {}
};

// No line wins, no wild, scatter or special symbol.
const std::vector<int> kLosingGrid = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};

// A test first opens the host, which also finds the challenge, then fixes the kind of challenge
// with forceKind, because the opening one is drawn at random, and only then spins. Spins that
// should run to their end go through spinOnto; tests that look at a moment in the middle of a spin
// place the grid and press spin themselves.
class ChallengeSideExperienceTest : public stagetest::StageFixture {
protected:
    // Opens the machine, fills the wallet so that long runs of losing spins can be paid, and
    // leaves the host's challenge in the member. Returns null when the stage does not open, so
    // callers assert on the result before they use anything else.
    PlayedHost* openHost() {
        // A machine of black diamonds: its first-visit popups are seen already.
        AppSettings::setDidSeeBetWithBlackDiamondsWinCoinsPopupForStage("mermaids_tale", true);
        // This is a separate flag from the one above, and both must be set before the stage opens.
        AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage("mermaids_tale", true);
        PlayedHost* stage = openAs<PlayedHost>("mermaids_tale");
        if (!stage) return nullptr;
        qxtest::putWallet(1e9, 1000000, 1000000000);
        drainRequests();
        advance();
        // The challenge is found by its type among the host's side experiences, so the tests work
        // on the instance that the host itself asks and not on a second one.
        for (SideExperience* experience : stage->getSideExperiences()) {
            if (auto* found = dynamic_cast<ChallengeSideExperience*>(experience)) challenge = found;
        }
        return stage;
    }

    // The next challenge is of the kind: the countdown's end draws it from a scripted source.
    void forceKind(int kind) {
        // A challenge is never followed by one of its own kind, so when the wanted kind is already
        // running another must come first. For kind 3 the first draw is (3 + 1) % 4 = 0, and the
        // draw below can then give 3. The detour also gives a fresh challenge with its count at 0.
        if (challenge->getCurrentChallenge()->getChallengeType() == kind) {
            RandomSource::setScriptedSequence({static_cast<uint32_t>(kind + 1) % 4});
            challenge->onTimeEnded();
        }
        RandomSource::setScriptedSequence({static_cast<uint32_t>(kind)});
        challenge->onTimeEnded();
        // The script is dropped at once, so that the spins and later challenges of the test draw
        // from the normal source again.
        RandomSource::clearScriptedSequence();
        ASSERT_EQ(challenge->getCurrentChallenge()->getChallengeType(), kind);
    }

    // One spin onto the grid, run until the host has let the spin go or the win screen has opened.
    bool spinOnto(PlayedHost* stage, const std::vector<int>& grid) {
        // A press is only useful once the host may go on, so the end of the previous spin is
        // awaited first. Each early exit records its own failure and returns false, which lets the
        // caller stop with ASSERT_TRUE while the log still tells which stage failed.
        if (!runUntil([stage] { return stage->isContinueProcess(); })) {
            ADD_FAILURE() << "the host does not take a spin";
            return false;
        }
        // The grid is set before the press because it applies to the next spin.
        if (!placeNextGrid(stage, grid)) {
            ADD_FAILURE() << "no grid";
            return false;
        }
        stage->onSpinPressed();
        if (!stage->getSpinFlag()) {
            ADD_FAILURE() << "the spin did not start";
            return false;
        }
        // Two endings count. Normally the spin is over, the host is not busy and the challenge has
        // stopped firing. When the bar fills, the host stays busy until Collect, so waiting for
        // the first ending alone would run into the limit; the open win screen ends the wait
        // instead.
        return runUntil([this, stage] {
            return challenge->getWinScreen() || (!stage->isDuringSpin() && !stage->isBusy() && !challenge->isFiring());
        });
    }

    // Counts played effects whose path contains the name, over everything recorded so far. Since
    // the count adds up, tests that may have earlier plays take it before the action and compare
    // the difference.
    size_t playedCount(const std::string& name) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.kind == qx::AudioEventKind::PLAY_EFFECT && event.path.find(name) != std::string::npos) ++count;
        }
        return count;
    }

    std::string goalText() const { return challenge->getGoalLabel()->getString(); }

    // Not owned: the challenge is a child of the stage, so it must not be used after the stage is
    // closed. It stays null in a test that does not open the host.
    ChallengeSideExperience* challenge = nullptr;
};

TEST_F(ChallengeSideExperienceTest, TheLineHostOfMermaidsTaleShowsTheBarWithAChallenge) {
    PlayedHost* stage = openHost();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(challenge, nullptr);
    EXPECT_TRUE(ChallengeSideExperience::doesSideExperienceAppearsOnTheme("mermaids_tale"));
    // The theme name is matched with its case, so a capital first letter is another theme.
    EXPECT_FALSE(ChallengeSideExperience::doesSideExperienceAppearsOnTheme("Mermaids_tale"));
    EXPECT_EQ(challenge->getParent(), stage);
    EXPECT_EQ(challenge->getZOrder(), ChallengeSideExperience::kZOrder);
    ASSERT_NE(challenge->getCurrentChallenge(), nullptr);
    ASSERT_NE(challenge->getGoalLabel(), nullptr);
    EXPECT_EQ(goalText(), challenge->returnGoalTitle());
    EXPECT_NE(goalText().find(" (0 / "), std::string::npos);
    EXPECT_EQ(challenge->getPot(), 0.0);
    EXPECT_FLOAT_EQ(challenge->getCountdown()->getRemainingDuration(), challenge->getCurrentChallenge()->getTime());
    // Quarter-second steps are exact in binary, so twelve of them take exactly 3 seconds off the
    // clock without rounding drift.
    advanceSeconds(3.0, 0.25f);
    EXPECT_FLOAT_EQ(challenge->getCountdown()->getRemainingDuration(),
                    challenge->getCurrentChallenge()->getTime() - 3.f);
    EXPECT_EQ(challenge->getCountdownLabel()->getString(),
              Tools::parseMinuteTimeAsFloatToString(challenge->getCurrentChallenge()->getTime() - 3.f));
}

TEST_F(ChallengeSideExperienceTest, AChallengeNeverHasTheKindOfTheOneBefore) {
    ASSERT_NE(openHost(), nullptr);
    int previous = challenge->getCurrentChallenge()->getChallengeType();
    bool seen[4] = {};
    // Ending the countdown by hand draws the next challenge without waiting for its time. Forty
    // draws give each of the four kinds ample chance to appear, and the kind serves as index into
    // the array, so it has to stay within 0 to 3.
    for (int i = 0; i < 40; ++i) {
        challenge->onTimeEnded();
        const int kind = challenge->getCurrentChallenge()->getChallengeType();
        EXPECT_NE(kind, previous);
        seen[kind] = true;
        previous = kind;
    }
    for (bool kind : seen) EXPECT_TRUE(kind);
    // A source that keeps giving the kind of the running challenge still gives another one, at once.
    RandomSource::setScriptedSequence({static_cast<uint32_t>(previous)});
    challenge->onTimeEnded();
    RandomSource::clearScriptedSequence();
    EXPECT_NE(challenge->getCurrentChallenge()->getChallengeType(), previous);
}

TEST_F(ChallengeSideExperienceTest, OneHundredFiftySpinsFillTheSpinsBarAndCollectPaysFifteenTotalBetsOnce) {
    PlayedHost* stage = openHost();
    ASSERT_NE(stage, nullptr);
    forceKind(SIDE_EXPERIENCE_CHALLENGE_SPINS);
    const double totalBet = stage->getTotalBet();
    ASSERT_GT(totalBet, 0.0);
    for (int spin = 1; spin <= 150; ++spin) {
        ASSERT_TRUE(spinOnto(stage, kLosingGrid)) << spin;
        // Each spin adds a tenth of the total bet, so spin 30 must show 3 total bets and spin 150
        // must show 15. The tolerance leaves room for rounding over many additions, yet is a
        // hundred times smaller than one step, so a spin missed or counted twice fails here.
        ASSERT_NEAR(challenge->getPot(), 0.1 * totalBet * spin, 1e-3 * totalBet) << spin;
        if (spin < 150) {
            ASSERT_EQ(challenge->getWinScreen(), nullptr) << spin;
        }
    }
    ModalLayer* screen = challenge->getWinScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(playedCount("completed_challenge.mp3"), 1u);
    // The host waits for Collect, with the clock stopped.
    EXPECT_TRUE(stage->isBusy());
    const float remaining = challenge->getCountdown()->getRemainingDuration();
    // The end of a bonus normally sets the clock going again. While the win screen is open it must
    // not, or the challenge could run out before the player collects.
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_BONUS_END");
    advanceSeconds(5.0, 0.25f);
    EXPECT_FLOAT_EQ(challenge->getCountdown()->getRemainingDuration(), remaining);
    EXPECT_TRUE(stage->isBusy());
    ASSERT_NE(challenge->getWinLabel(), nullptr);
    EXPECT_EQ(challenge->getWinLabel()->getString(),
              ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(15.0 * totalBet));

    const double balance = g_rMyBalance;
    challenge->onCollect();
    // The second call stands for a repeated tap: it must neither pay again nor disturb the new
    // challenge that the first one has started.
    challenge->onCollect();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 15.0 * totalBet);
    qxtest::expectWalletStored();
    EXPECT_EQ(challenge->getPot(), 0.0);
    EXPECT_NE(challenge->getCurrentChallenge()->getChallengeType(), SIDE_EXPERIENCE_CHALLENGE_SPINS);
    EXPECT_FLOAT_EQ(challenge->getFill()->getPercentage(), 0.f);
    ASSERT_TRUE(runUntil([stage] { return !stage->isBusy(); }, 60 * 3));
    EXPECT_EQ(challenge->getWinScreen(), nullptr);
    // The balance is compared again after the screen has gone, because a payment tied to its
    // closing would only show up now.
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 15.0 * totalBet);
    EXPECT_FALSE(challenge->isFiring());
}

TEST_F(ChallengeSideExperienceTest, ASpinIsCountedOnceHoweverOftenTheHostAsks) {
    PlayedHost* stage = openHost();
    ASSERT_NE(stage, nullptr);
    forceKind(SIDE_EXPERIENCE_CHALLENGE_SPINS);
    const double totalBet = stage->getTotalBet();
    // No spin is running: nothing to count.
    EXPECT_FALSE(challenge->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED));
    EXPECT_EQ(challenge->getCurrentChallenge()->getCount(), 0);

    ASSERT_TRUE(spinOnto(stage, kLosingGrid));
    EXPECT_EQ(challenge->getCurrentChallenge()->getCount(), 1);
    // The host's pending test asks again: the spin's answer, from its one count.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(challenge->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED));
    EXPECT_EQ(challenge->getCurrentChallenge()->getCount(), 1);
    EXPECT_NEAR(challenge->getPot(), 0.1 * totalBet, 1e-6 * totalBet);
    // Only point 6.
    EXPECT_FALSE(challenge->shouldFireNow(ENTRY_POINT_PRE_LINE_WIN_CALCULATED));
    EXPECT_FALSE(challenge->shouldFireNow(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED));

    ASSERT_TRUE(spinOnto(stage, kLosingGrid));
    EXPECT_EQ(challenge->getCurrentChallenge()->getCount(), 2);
    EXPECT_NEAR(challenge->getPot(), 0.2 * totalBet, 1e-6 * totalBet);
}

TEST_F(ChallengeSideExperienceTest, ThreeWildsSendThreeSparksAndMoveTheBarOnceTheyHaveLanded) {
    PlayedHost* stage = openHost();
    ASSERT_NE(stage, nullptr);
    forceKind(SIDE_EXPERIENCE_CHALLENGE_COLLECT_SYMBOL);
    const double totalBet = stage->getTotalBet();
    std::vector<int> grid = kLosingGrid;
    // Symbol 15 is the wild. The three lie on different rows and reels, since each wild in view
    // counts, whether or not it is on a line.
    grid[0] = grid[8] = grid[14] = 15;
    const size_t soundsBefore = playedCount("collect_symbol_effect.mp3");
    ASSERT_TRUE(placeNextGrid(stage, grid));
    stage->onSpinPressed();
    // The spin is started by hand because spinOnto would return only after the sparks have landed.
    // The pot is already raised at this point, 3 wilds at 0.15 total bets giving 0.45, while the
    // goal text waits for the landing.
    ASSERT_TRUE(runUntil([this] { return challenge->isFiring(); }));
    EXPECT_NEAR(challenge->getPot(), 0.45 * totalBet, 1e-6 * totalBet);
    EXPECT_EQ(challenge->getCurrentChallenge()->getNumberOfStepsAchievedDuringLastSpin(), 3);
    EXPECT_EQ(playedCount("collect_symbol_effect.mp3"), soundsBefore + 3);
    // In flight, the bar still shows the count before the spin.
    EXPECT_NE(goalText().find("(0 / 70)"), std::string::npos);
    advanceSeconds(0.3);
    EXPECT_NE(goalText().find("(0 / 70)"), std::string::npos);
    ASSERT_TRUE(runUntil([this] { return goalText().find("(3 / 70)") != std::string::npos; }, 30));
    ASSERT_TRUE(runUntil([this, stage] { return !challenge->isFiring() && !stage->isBusy(); }));
    // The fill reaches its new value a little after the text changes, so it gets time to arrive at
    // 3 of 70, about 4.29 percent.
    advanceSeconds(0.6);
    EXPECT_NEAR(challenge->getFill()->getPercentage(), 100.f * 3.f / 70.f, 1e-3);
}

TEST_F(ChallengeSideExperienceTest, FiveOfAKindOnTheReelsIsOneStepOfFiveTotalBets) {
    PlayedHost* stage = openHost();
    ASSERT_NE(stage, nullptr);
    forceKind(SIDE_EXPERIENCE_CHALLENGE_FIVE_OF_KIND);
    const double totalBet = stage->getTotalBet();
    std::vector<int> grid = kLosingGrid;
    // The grid is stored row by row, five reels to a row, so indexes 5 to 9 are the middle row.
    for (int reel = 0; reel < 5; ++reel) grid[5 + reel] = 3;
    ASSERT_TRUE(placeNextGrid(stage, grid));
    stage->onSpinPressed();
    // The win's celebration then waits for the player; the challenge has counted before it.
    ASSERT_TRUE(
        runUntil([this] { return challenge->getCurrentChallenge()->getCount() == 1 && !challenge->isFiring(); }));
    EXPECT_EQ(challenge->getCurrentChallenge()->getNumberOfStepsAchievedDuringLastSpin(), 1);
    EXPECT_NEAR(challenge->getPot(), 5.0 * totalBet, 1e-6 * totalBet);
    EXPECT_NE(goalText().find("(1 / 4)"), std::string::npos);
}

TEST_F(ChallengeSideExperienceTest, TheCountdownRunningOutLosesThePotAndStartsAnotherKind) {
    PlayedHost* stage = openHost();
    ASSERT_NE(stage, nullptr);
    forceKind(SIDE_EXPERIENCE_CHALLENGE_SPINS);
    ASSERT_TRUE(spinOnto(stage, kLosingGrid));
    ASSERT_GT(challenge->getPot(), 0.0);
    const double balance = g_rMyBalance;
    const size_t failures = playedCount("failed_challenge.mp3");
    // Runs half a second past the end, so the failure and the start of the next challenge both
    // happen within this call.
    advanceSeconds(challenge->getCountdown()->getRemainingDuration() + 0.5, 0.5f);
    EXPECT_EQ(playedCount("failed_challenge.mp3"), failures + 1);
    EXPECT_EQ(challenge->getCountdownLabel()->getString(), "00:00");
    EXPECT_EQ(challenge->getPot(), 0.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    SideExperienceChallenge* next = challenge->getCurrentChallenge();
    EXPECT_NE(next->getChallengeType(), SIDE_EXPERIENCE_CHALLENGE_SPINS);
    EXPECT_EQ(next->getCount(), 0);
    EXPECT_FLOAT_EQ(challenge->getFill()->getPercentage(), 0.f);
    // The new clock may already have lost part of the last steps, hence the margin of one second
    // below its full time.
    EXPECT_GT(challenge->getCountdown()->getRemainingDuration(), next->getTime() - 1.f);
    qx::Node* tooltip = nullptr;
    // The tooltip is recognised by its z-order of 3 on the bar's background; no other child may
    // use that value, or the check after the fade would fail.
    for (qx::Node* child : challenge->getBarBackground()->getChildren()) {
        if (child->getZOrder() == 3) tooltip = child;
    }
    ASSERT_NE(tooltip, nullptr);
    // The tooltip fades out and goes; the new challenge's clock runs.
    advanceSeconds(3.5, 0.25f);
    for (qx::Node* child : challenge->getBarBackground()->getChildren()) EXPECT_NE(child->getZOrder(), 3);
    EXPECT_EQ(challenge->getCountdownLabel()->getString(),
              Tools::parseMinuteTimeAsFloatToString(challenge->getCountdown()->getRemainingDuration()));
}

TEST_F(ChallengeSideExperienceTest, TheLongEventsOfTheStageStopTheClockUntilTheyEnd) {
    ASSERT_NE(openHost(), nullptr);
    // The last pair starts with one event and ends with the end of another: an end event sets the
    // clock going even when it does not match the start.
    const std::pair<const char*, const char*> events[] = {
        {"BASESTAGE_GENIE_EVENT_START", "BASESTAGE_GENIE_EVENT_END"},
        {"BASESTAGE_BONUS_START", "BASESTAGE_BONUS_END"},
        {"BASESTAGE_LEPRECHAUN_EVENT_START", "BASESTAGE_LEPRECHAUN_EVENT_END"},
        {"BASESTAGE_HOT_MACHINE_EVENT_START", "BASESTAGE_HOT_MACHINE_EVENT_END"},
        {"LOTTERY_DUDE_EVENT_START", "LOTTERY_DUDE_EVENT_END"},
        {"BASESTAGE_LEPRECHAUN_EVENT_START", "BASESTAGE_DOUBLE_OR_NOTHING_EVENT_END"},
    };
    TimedEvent* countdown = challenge->getCountdown();
    for (const auto& event : events) {
        SCOPED_TRACE(event.first);
        qx::NotificationCenter::getInstance()->postNotification(event.first);
        // Read right after the start event, this is the value the clock must hold for 10 seconds
        // and then count down from, 2 seconds being taken off after the end event. The comparison
        // is relative, so the kind of challenge drawn does not matter.
        const float paused = countdown->getRemainingDuration();
        advanceSeconds(10.0, 0.5f);
        EXPECT_FLOAT_EQ(countdown->getRemainingDuration(), paused);
        qx::NotificationCenter::getInstance()->postNotification(event.second);
        advanceSeconds(2.0, 0.5f);
        EXPECT_FLOAT_EQ(countdown->getRemainingDuration(), paused - 2.f);
    }
}

TEST_F(ChallengeSideExperienceTest, TheWinLabelShrinksForLongPots) {
    // The values sit on both sides of each limit: up to seven digits keep full size, eight and
    // nine digits take 0.75, and ten or more take 0.65.
    const std::pair<double, float> cases[] = {
        {0.0, 1.f}, {9999999.0, 1.f}, {10000000.0, 0.75f}, {999999999.0, 0.75f}, {1000000000.0, 0.65f}, {5e12, 0.65f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ChallengeSideExperience::winLabelScaleForPot(c.first), c.second) << c.first;
}

TEST_F(ChallengeSideExperienceTest, OnAnotherHostNothingIsBuiltAndNothingFires) {
    // A plain layer has no entry points or line game, so registering on it must leave the panel
    // and the challenge null, and every later call has to cope with that.
    qx::Layer* host = qx::Layer::create();
    scene()->addChild(host);
    ChallengeSideExperience* other = ChallengeSideExperience::create();
    ASSERT_NE(other, nullptr);
    other->registerSideExperience(host, nullptr);
    EXPECT_FALSE(other->isOnLineHost());
    EXPECT_EQ(other->getPanel(), nullptr);
    EXPECT_EQ(other->getCurrentChallenge(), nullptr);
    EXPECT_FALSE(other->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED));
    // The events it observes there change nothing.
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_BONUS_START");
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_BONUS_END");
    other->unregisterSideExperience();
    EXPECT_EQ(host->getChildrenCount(), 0u);
    host->removeFromParentAndCleanup(true);
}

TEST_F(ChallengeSideExperienceTest, LeavingTheMachineWhileSparksFlyCallsNothingBack) {
    PlayedHost* stage = openHost();
    ASSERT_NE(stage, nullptr);
    forceKind(SIDE_EXPERIENCE_CHALLENGE_COLLECT_SYMBOL);
    std::vector<int> grid = kLosingGrid;
    grid[1] = grid[6] = 15;
    ASSERT_TRUE(placeNextGrid(stage, grid));
    stage->onSpinPressed();
    ASSERT_TRUE(runUntil([this] { return challenge->isFiring(); }));
    const double balance = g_rMyBalance;
    // The machine closes while two sparks are still in flight. The time that follows lets anything
    // left over run, and only the global balance is read afterwards, because the stage and its
    // challenge are no longer to be touched.
    close();
    advanceSeconds(2.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
}

}  // namespace
