// The line host of side experiences: the side experiences of each theme in their fixed order, the two fire
// loops (point 6 before the evaluation, point 7 after the line wins are paid and before they are shown) with
// side experiences that call back at once, later and never, the one wait the host holds and gives back once
// (never another feature's), the line-win factor, and the rules the host changes for its themes.

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "data/AppSettings.h"
#include "machines/SideExperienceProbe.h"
#include "machines/WildMachineProbe.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "sprites/Sprite.h"
#include "stage/OddsType.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"

namespace {

using sidetest::ScriptedSideExperience;

// Adds to the shared machine probe the means to swap a theme's side experiences for scripted ones,
// so that a test decides at which points they answer yes and when they call back, while the host's
// own fire loops stay under test.
class HostProbe : public wildtest::Probe<BaseStageWithSideExperienceEntryPoints, HostProbe> {
public:
    // The theme's own side experiences give way to scripted ones, registered as the host registers its own.
    std::vector<ScriptedSideExperience*> install(std::vector<std::string>* log, const std::vector<std::string>& names) {
        // The theme's own must go first, or they would be asked as well and mix their effects into
        // the log and the waits. For the same reason a repeated call replaces the earlier set
        // instead of adding to it.
        unregisterSideExperiences();
        std::vector<ScriptedSideExperience*> made;
        for (const std::string& name : names) {
            ScriptedSideExperience* experience = ScriptedSideExperience::create(name, log);
            // The order of the names is the order in which the host asks. The callback is the
            // host's real one, so a scripted completion drives the same path as a genuine one. The
            // returned pointers hold no reference of their own.
            m_sideExperienceRunner.add(
                experience, callfunc_selector(BaseStageWithSideExperienceEntryPoints::onNextSideExperienceEnded));
            made.push_back(experience);
        }
        return made;
    }
    bool isPointSixDone() const { return m_bPreSpinStoppedDone; }
};

// Wins exactly three of type 3 across the middle row; no line of the other grid has two alike from the left.
const std::vector<int> kWinningGrid = {0, 1, 2, 5, 6, 3, 3, 3, 7, 8, 4, 5, 6, 9, 0};
// Reel 0 holds only 0 and 5 and reel 1 only 1 and 6, so whatever rows a line passes through, its
// first two symbols differ.
const std::vector<int> kLosingGrid = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};

class BaseStageWithSideExperienceEntryPointsTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
    }

    // May return null when the machine does not open, so each caller checks before use. Pending
    // requests and one frame are run first, so that a test starts from a settled machine.
    HostProbe* openHost(const std::string& tag = "mad_scatter") {
        HostProbe* host = openAs<HostProbe>(tag);
        drainRequests();
        advance();
        return host;
    }

    // Spins onto the grid and runs the frames until the reels have stopped.
    bool spinOnto(HostProbe* host, const std::vector<int>& grid) {
        // False means that the grid could not be placed or that the press did not start a spin;
        // both would make later checks meaningless, so callers assert the result. Reel 4 is the
        // last to stop, and by the time it is no longer scheduled point 6 has been reached. The
        // evaluation may still be waiting then.
        if (!placeNextGrid(host, grid)) return false;
        host->onSpinPressed();
        if (!host->getSpinFlag()) return false;
        return runUntil([host] { return !host->isReelScheduled(4); });
    }

    // Leaves out the questions and keeps the "fire" and "fired" lines, whose nesting shows whether
    // one side experience ran inside another's call.
    static std::vector<std::string> firings(const std::vector<std::string>& log) {
        std::vector<std::string> out;
        for (const std::string& line : log) {
            if (line.find(" ask ") == std::string::npos) out.push_back(line);
        }
        return out;
    }

    // Yields the log's size when the line is missing. The tests rely on that: an index below the
    // size means the line was written, an index equal to it means it was not.
    static size_t indexOf(const std::vector<std::string>& log, const std::string& line) {
        return static_cast<size_t>(std::find(log.begin(), log.end(), line) - log.begin());
    }

    // The display event stands for one evaluation of the spin. It is a running total, so the tests
    // compare it with a value taken before the spin.
    size_t evaluations() const { return postCount("BASESTAGE_DISP_MATCHING_INFO_EVENT"); }

    std::vector<std::string> log;
};

std::vector<std::string> kindsOf(BaseStageWithSideExperienceEntryPoints* host) {
    std::vector<std::string> kinds;
    for (SideExperience* experience : host->getSideExperiences()) {
        // The pointer is dereferenced so that typeid gives the actual class and not the base.
        // "20DxballSideExperience" loses its leading 20; a name without leading digits is left
        // whole.
        std::string name = typeid(*experience).name();
        // The mangled name is the length then the class name.
        name.erase(0, name.find_first_not_of("0123456789"));
        kinds.push_back(name);
    }
    return kinds;
}

TEST_F(BaseStageWithSideExperienceEntryPointsTest, EachThemeRegistersItsSideExperiencesInTheFixedOrder) {
    struct Case {
        const char* tag;
        std::vector<std::string> kinds;
        OddsType odds;
    };
    const Case cases[] = {
        {"mad_scatter",
         {"ExpandingWildsSideExperience", "ScatterReTriggerSideExperience", "SymbolBarSideExperience"},
         ODDS_TYPE_MAD_SCATTER},
        {"latino",
         {"ExpandingWildsSideExperience", "CollectSymbolWithMultipleVisualStatesSideExperience"},
         ODDS_TYPE_LATINO_CHRISTMAS2016},
        {"christmas2016",
         {"ExpandingWildsSideExperience", "CollectSymbolWithMultipleVisualStatesSideExperience"},
         ODDS_TYPE_LATINO_CHRISTMAS2016},
        {"medusa", {"SymbolExplodesNearbySymbolsSideExperience", "TrailSideExperience"}, ODDS_TYPE_MEDUSA},
        {"underwater_mystery", {"MultiStepCentralStickyWildSideExperience"}, ODDS_TYPE_UNDERWATER_MYSTERY},
        {"spin_of_fortune", {"RotatingWheelSideExperience"}, ODDS_TYPE_SPIN_OF_FORTUNE},
        {"mermaids_tale", {"ChallengeSideExperience"}, ODDS_TYPE_MERMAIDS_TALE},
        {"scrabble", {"ScrabbleSideExperience"}, ODDS_TYPE_SCRABBLE},
        {"winner", {"GambleFormSideExperience"}, ODDS_TYPE_WINNER},
        {"sushi_machine", {"RotatingTimedSymbolCollectionSideExperience"}, ODDS_TYPE_SUSHI_MACHINE},
        {"dxball", {"DxballSideExperience"}, ODDS_TYPE_DXBALL},
        {"luxurious_ladies", {"MigratingTallWildsSideExperience"}, ODDS_TYPE_LUXURIOUS_LADIES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        HostProbe* host = openHost(c.tag);
        ASSERT_NE(host, nullptr);
        // Compares order as well as content, since the order of registration decides who is asked
        // first.
        EXPECT_EQ(kindsOf(host), c.kinds);
        EXPECT_EQ(host->getCurrentEntryPoint(), ENTRY_POINT_SPIN_STARTED);
        for (SideExperience* experience : host->getSideExperiences()) {
            EXPECT_EQ(experience->getParent(), host) << "a registered side experience stays on the stage";
            EXPECT_EQ(experience->getTarget(), host);
        }
        ASSERT_NE(host->getSymbolRatesService(), nullptr);
        EXPECT_EQ(host->getSymbolRatesService()->getOddsType(), c.odds);
    }
    // Leaving the machine unregisters them.
    HostProbe* host = openHost("medusa");
    ASSERT_NE(host, nullptr);
    SideExperience* first = host->getSideExperiences().front();
    // Closing the machine drops its references, so this one keeps the object alive long enough to
    // see that its parent and target were cleared.
    first->retain();
    close();
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->getTarget(), nullptr);
    first->release();
}

TEST_F(BaseStageWithSideExperienceEntryPointsTest, ASynchronousCompletionAsksTheNextBeforeItReturns) {
    HostProbe* host = openHost();
    ASSERT_NE(host, nullptr);
    auto made = host->install(&log, {"A", "B"});
    // Both complete inside their own fire call, as no other completion is set.
    made[0]->yesAt = {6};
    made[1]->yesAt = {6};
    const size_t before = evaluations();
    ASSERT_TRUE(spinOnto(host, kLosingGrid));
    const std::vector<std::string> fired = firings(log);
    // A's completion asks and fires B before A's own fire call has returned, so "B fired" comes
    // before "A fired". However deep this nesting goes, the evaluation must follow once, and the
    // host must be left neither busy nor waiting.
    const std::vector<std::string> expected = {"A fire 6", "B fire 6", "B fired 6", "A fired 6"};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(evaluations(), before + 1);
    EXPECT_FALSE(host->isBusy());
    EXPECT_FALSE(host->isHoldingWait());
    EXPECT_EQ(host->getWaitCount(), 0);
}

TEST_F(BaseStageWithSideExperienceEntryPointsTest, TheEvaluationWaitsForEachSideExperienceInTurn) {
    for (auto completion : {ScriptedSideExperience::LATER, ScriptedSideExperience::NEVER}) {
        SCOPED_TRACE(completion == ScriptedSideExperience::LATER ? "later" : "never");
        // The log belongs to the fixture and is shared by both rounds; leftovers of the first
        // would be taken for questions of the second.
        log.clear();
        HostProbe* host = openHost();
        ASSERT_NE(host, nullptr);
        auto made = host->install(&log, {"A", "B"});
        made[0]->yesAt = {6};
        made[0]->completion = completion;
        const size_t before = evaluations();
        ASSERT_TRUE(spinOnto(host, kLosingGrid));
        advanceSeconds(2.0);
        // A holds the spin: B is not asked, nothing is evaluated, the host holds its wait.
        EXPECT_EQ(indexOf(log, "B ask 6"), log.size());
        EXPECT_EQ(evaluations(), before);
        EXPECT_TRUE(host->isDuringSpin());
        EXPECT_TRUE(host->isHoldingWait());
        EXPECT_EQ(host->getWaitCount(), 1);
        // Up to here a late completion and a missing one look the same. The second round ends with
        // the spin still held, which shows that no timeout lets it go on during these two seconds.
        if (completion == ScriptedSideExperience::NEVER) continue;
        // B answers no at point 6, so it is asked but not fired, and the evaluation follows within
        // this same call.
        made[0]->complete();
        EXPECT_LT(indexOf(log, "B ask 6"), log.size());
        EXPECT_EQ(evaluations(), before + 1);
        EXPECT_FALSE(host->isBusy());
        EXPECT_EQ(host->getWaitCount(), 0);
        // A second call back of a side experience that has finished changes nothing.
        made[0]->complete();
        EXPECT_EQ(evaluations(), before + 1);
        EXPECT_EQ(host->getWaitCount(), 0);
    }
}

// One call back per firing: while B runs, a second call of A (which has finished) does not end B's firing.
TEST_F(BaseStageWithSideExperienceEntryPointsTest, ACallBackOfOneThatIsNotRunningIsIgnored) {
    HostProbe* host = openHost();
    ASSERT_NE(host, nullptr);
    auto made = host->install(&log, {"A", "B"});
    for (ScriptedSideExperience* experience : made) {
        experience->yesAt = {6};
        experience->completion = ScriptedSideExperience::LATER;
    }
    const size_t before = evaluations();
    ASSERT_TRUE(spinOnto(host, kLosingGrid));
    made[0]->complete();
    // A's completion has moved the loop on to B, which now holds the spin. Only B's own completion
    // may bring the evaluation; taking A's second one for it would evaluate the result while B is
    // still running.
    ASSERT_EQ(host->getCurrentSideExperience(), made[1]);
    made[0]->complete();
    EXPECT_EQ(host->getCurrentSideExperience(), made[1]);
    EXPECT_TRUE(host->isBusy());
    EXPECT_EQ(evaluations(), before);
    made[1]->complete();
    EXPECT_EQ(evaluations(), before + 1);
    EXPECT_FALSE(host->isBusy());
}

TEST_F(BaseStageWithSideExperienceEntryPointsTest, PointSevenComesOnlyOnAWinningSpinAfterThePayment) {
    struct Case {
        const char* what;
        std::vector<int> grid;
        bool asksSeven;
    };
    const Case cases[] = {{"winning spin", kWinningGrid, true}, {"losing spin", kLosingGrid, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        HostProbe* host = openHost();
        ASSERT_NE(host, nullptr);
        auto made = host->install(&log, {"A"});
        made[0]->yesAt = {7};
        made[0]->completion = ScriptedSideExperience::LATER;
        ASSERT_TRUE(spinOnto(host, c.grid));
        // On the winning spin the question for point 6 must stand before the one for point 7. The
        // next line tells whether point 7 was asked at all.
        EXPECT_LT(indexOf(log, "A ask 6"), indexOf(log, "A ask 7") + (c.asksSeven ? 0 : 1));
        EXPECT_EQ(indexOf(log, "A ask 7") < log.size(), c.asksSeven);
        EXPECT_EQ(made[0]->fired, c.asksSeven ? 1 : 0);
        if (!c.asksSeven) {
            EXPECT_EQ(host->getWaitCount(), 0);
            continue;
        }
        // The line wins are paid already; their display waits for the side experience.
        EXPECT_GT(host->getLastWin(), 0.0);
        EXPECT_TRUE(host->isDuringSpin());
        EXPECT_EQ(host->getWaitCount(), 1);
        made[0]->complete();
        EXPECT_FALSE(host->isDuringSpin());
        EXPECT_EQ(host->getWaitCount(), 0);
    }
}

TEST_F(BaseStageWithSideExperienceEntryPointsTest, TheHostGivesBackOnlyItsOwnWait) {
    HostProbe* host = openHost();
    ASSERT_NE(host, nullptr);
    auto made = host->install(&log, {"A", "B"});
    made[0]->yesAt = {6};
    made[0]->completion = ScriptedSideExperience::LATER;
    made[1]->yesAt = {7};
    made[1]->completion = ScriptedSideExperience::LATER;
    ASSERT_TRUE(spinOnto(host, kWinningGrid));
    // The whole count goes 1 (the host), 2 (with the other feature), 2 (the host goes from point 6
    // to point 7 without a second wait), 1 (the host is done) and 0.
    ASSERT_EQ(host->getWaitCount(), 1);
    // Another feature holds the machine meanwhile (a popup of its own).
    host->startWaiting();
    made[0]->complete();
    // Point 7 has begun inside the evaluation and B still runs: the host keeps its wait.
    ASSERT_EQ(made[1]->fired, 1);
    EXPECT_TRUE(host->isDuringSpin());
    EXPECT_EQ(host->getWaitCount(), 2);
    // The spin button does nothing meanwhile.
    const size_t spins = postCount("BASESTAGE_PROCESS_SPIN_START_EVENT");
    host->onSpinPressed();
    EXPECT_EQ(postCount("BASESTAGE_PROCESS_SPIN_START_EVENT"), spins);
    made[1]->complete();
    // Two separate facts: the host's own marker is down, yet the machine still waits, because the
    // count includes the other feature's hold. Resetting the count to zero would free the machine
    // under that feature's popup.
    EXPECT_FALSE(host->isHoldingWait());
    EXPECT_EQ(host->getWaitCount(), 1) << "the other feature's wait is not the host's to free";
    host->stopWaiting();
    EXPECT_EQ(host->getWaitCount(), 0);
}

TEST_F(BaseStageWithSideExperienceEntryPointsTest, SideExperiencesThatAnswerNoLetTheSpinPassAtOnce) {
    HostProbe* host = openHost();
    ASSERT_NE(host, nullptr);
    // No entry points are set, so A is asked but answers no, and the host goes on without taking a
    // wait.
    auto made = host->install(&log, {"A"});
    const size_t before = evaluations();
    ASSERT_TRUE(spinOnto(host, kWinningGrid));
    EXPECT_EQ(made[0]->fired, 0);
    EXPECT_EQ(evaluations(), before + 1);
    EXPECT_EQ(host->getWaitCount(), 0);
    EXPECT_FALSE(host->isBusy());
    // A completion while the current point is one the host does not fire does nothing.
    HostProbe* fresh = openHost();
    ASSERT_NE(fresh, nullptr);
    // A freshly opened machine stands at the spin-started point, which neither of the two loops
    // fires. A stray completion here must neither evaluate a result nor mark point 6 as done for
    // the coming spin.
    ASSERT_EQ(fresh->getCurrentEntryPoint(), ENTRY_POINT_SPIN_STARTED);
    const size_t now = evaluations();
    fresh->onNextSideExperienceEnded();
    EXPECT_EQ(evaluations(), now);
    EXPECT_FALSE(fresh->isPointSixDone());
}

TEST_F(BaseStageWithSideExperienceEntryPointsTest, TheLineWinFactorIsTheProductOfThoseThatApply) {
    struct Case {
        const char* what;
        std::vector<bool> applies;
        float expected;
    };
    const Case cases[] = {
        {"both apply", {true, true}, 3.f},
        {"the first is off", {false, true}, 1.5f},
        {"none registered", {}, 1.f},
    };
    // Factors by position, for at most two names. With both on the result is 2 x 1.5 = 3; with the
    // first off 1.5 is left; with nothing registered the empty product is 1, so line wins stay as
    // they are.
    const float factors[] = {2.f, 1.5f};
    HostProbe* host = openHost();
    ASSERT_NE(host, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> names;
        for (size_t i = 0; i < c.applies.size(); ++i) names.push_back(std::string(1, static_cast<char>('A' + i)));
        auto made = host->install(&log, names);
        for (size_t i = 0; i < made.size(); ++i) {
            made[i]->appliesFactor = c.applies[i];
            made[i]->factor = factors[i];
        }
        EXPECT_FLOAT_EQ(host->getLineWinFactor(), c.expected);
    }
    // The factor scales the line wins the spin pays.
    auto made = host->install(&log, {"A"});
    // The same grid is spun twice, so the two wins differ by the factor alone. The three seconds
    // in between let the first spin's win display run out before the next press.
    ASSERT_TRUE(spinOnto(host, kWinningGrid));
    const double plain = host->getLastWin();
    ASSERT_GT(plain, 0.0);
    advanceSeconds(3.0);
    made[0]->appliesFactor = true;
    made[0]->factor = 2.f;
    ASSERT_TRUE(spinOnto(host, kWinningGrid));
    EXPECT_DOUBLE_EQ(host->getLastWin(), 2.0 * plain);
}

TEST_F(BaseStageWithSideExperienceEntryPointsTest, TheHostedThemesChangeTheBaseRules) {
    struct Case {
        const char* tag;
        bool jackpotEligible;
        bool jackpotSymbolCounts;
        float freeSpinMultiplier;
    };
    const Case cases[] = {
        {"mad_scatter", false, false, 1.f},     {"latino", false, false, 2.f}, {"christmas2016", false, false, 2.f},
        {"luxurious_ladies", false, true, 1.f}, {"medusa", true, true, 2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        HostProbe* host = openHost(c.tag);
        ASSERT_NE(host, nullptr);
        // The top bet rules out a low stake as the reason for a refused jackpot. Medusa, where
        // both answers are yes, shows that the rule comes from the theme. On luxurious_ladies the
        // symbol still counts as a jackpot symbol although the jackpot cannot be won.
        host->setBetIndex(host->getMaxBetIndex());
        EXPECT_EQ(host->isEligibleToWinJackpot(), c.jackpotEligible);
        EXPECT_EQ(host->symbolBehavesLikeJackpot(host->getSymbolInfoForSymbolType(13)), c.jackpotSymbolCounts);
        EXPECT_FLOAT_EQ(host->freeSpinWinMultiplier(), c.freeSpinMultiplier);
    }
}

TEST_F(BaseStageWithSideExperienceEntryPointsTest, SpecialSymbolsBeforeTheSpinBecomeNormalOnesWithABoundedRedraw) {
    HostProbe* host = openHost();
    ASSERT_NE(host, nullptr);
    host->buildStrip(0, "7S7JW7");
    EXPECT_EQ(host->numOfSpecialSymbolsInColumnBeforeSpin(0, false), 2) << "the top cell is not counted";
    // A scripted value the machine's weights turn into a wild, drawn again and again.
    uint32_t wildValue = 0;
    bool found = false;
    for (uint32_t value = 0; value < 1000 && !found; ++value) {
        // A sequence of one value makes the next draw predictable. The loop tries the values from
        // 0 up and keeps the first that this machine's weights turn into type 15.
        RandomSource::setScriptedSequence({value});
        SymbolInfo* drawn = host->getSymbolInfoAt(host->generateRandomIdx());
        found = drawn && drawn->getNType() == 15;
        if (found) wildValue = value;
    }
    ASSERT_TRUE(found);
    RandomSource::setScriptedSequence({wildValue});
    // With the one-value script each redraw gives the wild again, so the search for a normal
    // symbol cannot succeed by luck. It has to give up after a bounded number of tries, or the
    // test would hang.
    host->replaceSymbolWithNormalSymbol(11, 0, false);
    RandomSource::clearScriptedSequence();
    // After giving up, the machine's first symbol is used. Only the second cell of the strip
    // changes; the J and the W stay.
    const std::string firstNormal(1, wildtest::codeForType(host->getSymbolInfoAt(0)->getNType()));
    EXPECT_EQ(host->stripText(0), "7" + firstNormal + "7JW7");
}

}  // namespace

namespace {

TEST_F(BaseStageWithSideExperienceEntryPointsTest, UnderwaterMysteryDropsItsResultInAWaveAndStopsOnce) {
    const char* tag = "underwater_mystery";
    // Both popups are marked as seen before the machine opens, and the speed is set to normal
    // because the times checked below depend on it.
    AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage(tag, true);
    AppSettings::setDidSeeBetWithBlackDiamondsWinCoinsPopupForStage(tag, true);
    AppSettings::setSpinSpeedConfiguration(0);
    HostProbe* host = openHost(tag);
    ASSERT_NE(host, nullptr);
    // The machine's sticky wild makes the centre cell wild as the result drops in.
    std::vector<int> landed = kLosingGrid;
    // Cell 7 is row 1 of reel 2 (7 / 5 and 7 % 5). The placed grid has a 7 there, so a 15 in the
    // result comes from the machine and not from the test.
    landed[7] = 15;
    // The second round shows that the drop starts afresh for each spin and still stops only once.
    for (int spin = 0; spin < 2; ++spin) {
        SCOPED_TRACE(spin + 1);
        const size_t stops = postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
        const size_t drops = postCount(BaseStageWithSideExperienceEntryPoints::kSymbolsAboutToDropEvent);
        ASSERT_TRUE(placeNextGrid(host, kLosingGrid));
        host->onSpinPressed();
        ASSERT_TRUE(host->getSpinFlag());
        // Already posted when the press returns: the drop starts with the spin and no frame has to
        // run first.
        EXPECT_EQ(postCount(BaseStageWithSideExperienceEntryPoints::kSymbolsAboutToDropEvent), drops + 1);
        for (int reel = 0; reel < 5; ++reel) EXPECT_FALSE(host->isReelScheduled(reel)) << "the reels do not spin";
        // The stop button has nothing to stop.
        host->immediateStopReels();
        // At normal speed the last symbol of reel 4 lands after 2.0 s and stops the spin 0.05 s later.
        advanceSeconds(2.0);
        // The stop is due at 2.05 s, so this check at 2.0 s sees none and the one at 2.2 s sees
        // exactly one.
        EXPECT_EQ(postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT"), stops);
        advanceSeconds(0.2);
        EXPECT_EQ(postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT"), stops + 1);
        advanceSeconds(3.0);
        EXPECT_EQ(postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT"), stops + 1) << "one stop per spin";
        for (int reel = 0; reel < 5; ++reel) {
            SCOPED_TRACE(reel);
            EXPECT_EQ(host->getReelLength(reel), 6);
            std::string expected;
            // Cell 0 is the bottom row: the grid's rows are given from the top.
            for (int row = 2; row >= 0; --row) {
                expected += wildtest::codeForType(landed[static_cast<size_t>(5 * row + reel)]);
            }
            // For reel 2 the cells from the bottom are types 2, 15 and 2, taken from grid cells
            // 12, 7 and 2. The three cells above the window make up the reel's length of 6.
            EXPECT_EQ(host->stripText(reel), expected + "???");
        }
        EXPECT_EQ(host->getResultSymbols(), landed);
    }
    // A machine left in the middle of a drop takes its falling symbols along.
    ASSERT_TRUE(placeNextGrid(host, kWinningGrid));
    host->onSpinPressed();
    // Half a second in, symbols are still falling. The three seconds after closing run past the
    // moment at which the stop was due, so anything still scheduled for the closed machine would
    // show itself.
    advanceSeconds(0.5);
    close();
    advanceSeconds(3.0);
}

}  // namespace

namespace {

TEST_F(BaseStageWithSideExperienceEntryPointsTest, FreeSpinsDoubleTheLineWinsExceptOnMadScatter) {
    struct Case {
        const char* tag;
        double factor;
        const std::vector<int>* grid;
    };
    // Medusa's type 0 petrifies its neighbours before the evaluation: its grid holds none.
    static const std::vector<int> kWinningGridWithoutZero = {1, 2, 4, 5, 6, 3, 3, 3, 7, 8, 4, 5, 6, 9, 1};
    // The two grids share the middle row of three 3s, so both themes win by the same line. The
    // vectors behind the pointers are static and outlive the loop.
    for (const Case& c : {Case{"mad_scatter", 1.0, &kWinningGrid}, Case{"medusa", 2.0, &kWinningGridWithoutZero}}) {
        SCOPED_TRACE(c.tag);
        const std::vector<int>& grid = *c.grid;
        HostProbe* host = openHost(c.tag);
        ASSERT_NE(host, nullptr);
        ASSERT_TRUE(spinOnto(host, grid));
        // The win of an ordinary spin is the yardstick; the free spin lands on the same grid, so
        // the ratio of the two is the free-spin multiplier.
        const double paid = host->getLastWin();
        ASSERT_GT(paid, 0.0);
        advanceSeconds(3.0);
        host->simulateFreeSpinsWin(2);
        ASSERT_TRUE(host->isFreeSpinMode());
        ASSERT_TRUE(placeNextGrid(host, grid));
        // The free spin is started directly instead of by a press of the button.
        host->processSpin();
        ASSERT_TRUE(runUntil([host] { return !host->isReelScheduled(4); }));
        EXPECT_DOUBLE_EQ(host->getLastWin(), c.factor * paid);
    }
}

TEST_F(BaseStageWithSideExperienceEntryPointsTest, TheBalanceLabelOfTheMachineCurrency) {
    HostProbe* host = openHost("medusa");
    ASSERT_NE(host, nullptr);
    // The machine's currency picks the label: 0 is coins, 1 gems and 2 black diamonds. The
    // position has to follow each change at once, without reopening the machine.
    host->setCurrentBetCurrencyType(0);
    EXPECT_EQ(host->getBalanceLabelGlobalPositionForMachineCurrency(), host->getGlobalBalancePosition());
    host->setCurrentBetCurrencyType(1);
    EXPECT_EQ(host->getBalanceLabelGlobalPositionForMachineCurrency(), host->getGlobalGemBalancePosition());
    host->setCurrentBetCurrencyType(2);
    EXPECT_EQ(host->getBalanceLabelGlobalPositionForMachineCurrency(), host->getGlobalBlackDiamondBalancePosition());
    // The one-piece background holds the board: no board picture, the table above the reels' backing.
    HostProbe* underwater = openHost("underwater_mystery");
    ASSERT_NE(underwater, nullptr);
    EXPECT_EQ(underwater->getBoardSprite(), nullptr);
    ASSERT_NE(underwater->getTableSprite(), nullptr);
    EXPECT_EQ(underwater->getTableSprite()->getZOrder(), 1);
}

}  // namespace
