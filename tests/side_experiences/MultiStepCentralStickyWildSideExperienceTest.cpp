// The central sticky wild of "underwater_mystery": its rates replies (all five or none, the second threshold
// above the first), when a spin fires it (a counted line through the centre in step 1, every spin in step 3),
// the symbols it improves, the steps through the thresholds with their reports, the free spins at the average
// bet (granted once), the line-win factor of each step and of the spin that ends step 3 only, the per-step
// spin counts, and the presentation's bar, reactions and average-bet box.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/Action.h"
#include "actions/ActionsInterval.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/SideExperienceProbe.h"
#include "nodes/Layer.h"
#include "nodes/ProgressTimer.h"
#include "side_experiences/MultiStepCentralStickyWildSideExperience.h"
#include "side_experiences/MultiStepCentralStickyWildSideExperienceRatesService.h"
#include "side_experiences/PackageHostFixture.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/TrackEntry.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"
#include "tools/ModalLayer.h"

namespace {

using Experience = MultiStepCentralStickyWildSideExperience;
using RatesService = MultiStepCentralStickyWildSideExperienceRatesService;
using ProbeHost = sidetest::ProbeLineHost;

// The same name is the machine opened, the package installed, the third argument of the responses
// and the key of the spin counts per step, so the counts read back belong to the machine that
// openWild opened.
constexpr const char* kTheme = "underwater_mystery";

// Windows in reading order (cells 1 to 15). Cell 8, the centre, becomes wild at the drop.
// One counted line in step 1: the middle row 4, 4, wild, 4 (payline 1).
const std::vector<int> kCentreWin = {0, 1, 2, 3, 5, 4, 4, 6, 4, 7, 5, 6, 9, 8, 1};
// Only payline 20 (cells 1, 12, 13) wins: it misses the centre.
const std::vector<int> kWinOffCentre = {2, 1, 0, 3, 5, 4, 5, 6, 7, 8, 9, 2, 2, 8, 1};
// Paylines 1 and 12 both win on type 0 through the centre and share cells 7 and 9.
const std::vector<int> kTwoCentreWins = {0, 1, 2, 3, 5, 0, 0, 6, 0, 7, 5, 6, 9, 8, 1};
// No payline wins, not even with the three centre columns wild.
const std::vector<int> kNoWin = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 8, 7, 6, 5};

// Builds a full reply as text. The factors are passed as strings so that a case can choose the
// exact JSON spelling, such as 1 or 1e-50, which a float argument would lose. The text starts with
// the opening brace, so a case can drop it with substr(1) and put a member of its own in front.
std::string ratesReply(int two, int three, int spins, const char* twoFactor = "0.25", const char* threeFactor = "0.5") {
    return std::string("{\"") + RatesService::kLinesForStateTwoKey + "\":" + std::to_string(two) + ",\"" +
           RatesService::kLinesForStateThreeKey + "\":" + std::to_string(three) + ",\"" +
           RatesService::kSpinsInThirdStateKey + "\":" + std::to_string(spins) + ",\"" +
           RatesService::kStateTwoFactorKey + "\":" + twoFactor + ",\"" + RatesService::kStateThreeFactorKey +
           "\":" + threeFactor + "}";
}

// A copy by value of the five numbers, so a state read before a reply can still be compared after
// the service has taken or refused it.
struct Rates {
    int two;
    int three;
    int spins;
    float twoFactor;
    float threeFactor;
};

// The service counts steps from 0 here: step 1 gives the factor of state two and step 2 that of
// state three. The values fill the struct by position, so their order has to match its members.
Rates ratesOf(const RatesService* service) {
    return {service->getMultiStepStickyWildSideExperienceLinesRequiredForStateTwo(),
            service->getMultiStepStickyWildSideExperienceLinesRequiredForStateThree(),
            service->getMultiStepStickyWildSideExperienceSpinsInThirdState(), service->getLineWinFactorForStep(1),
            service->getLineWinFactorForStep(2)};
}

class MultiStepCentralStickyWildSideExperienceTest : public stagetest::StageFixture {
protected:
    // The settings and the package are put in place before a test opens the machine; the octopus
    // test needs the skeleton that comes with the package.
    void SetUp() override {
        StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        AppSettings::setSpinSpeedConfiguration(0);
        // The machine bets black diamonds: both of its first-bet popups seen.
        AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage(kTheme, true);
        AppSettings::setDidSeeBetWithBlackDiamondsWinCoinsPopupForStage(kTheme, true);
        sidetest::installPackage(kTheme);
    }

    // The wild on a probe line host of the machine, with its own numbers (thresholds `two` and `three`).
    Experience* openWild(int two = 100, int three = 300, int spins = 3) {
        // Each call opens a machine of its own and overwrites `host` and `wild`, so pointers that
        // a test took from the earlier ones must not be used after a second call.
        host = openAs<ProbeHost>(kTheme);
        if (!host) return nullptr;
        qxtest::putWallet(1e9, 0, 1000000);
        // Requests that opening the machine started are finished, and a frame run, before the wild
        // exists, so they don't mix with its first spin.
        drainRequests();
        advance();
        wild = Experience::create();
        if (!wild) return nullptr;
        host->adopt(wild);
        // This service asks no server, so the reply handed to it on the next line is the only one
        // it gets. That reply has to be a valid one: with `three` not above `two` it is refused
        // and the thresholds stay at 100 and 300. It also sets the factors 0.25 and 0.5 that the
        // tests expect later.
        RatesService* rates = RatesService::createWithoutPoll();
        rates->responsePollServer(HttpResponse::create(200, ratesReply(two, three, spins), kTheme));
        wild->setRatesService(rates);
        return wild;
    }

    // One spin onto the grid (a random one without), run until the host has let go and the wild has ended.
    // With `toPopup` it stops once the free-spins popup is up (the firing goes on until it is collected).
    testing::AssertionResult spin(const std::vector<int>& grid = {}, bool toPopup = false) {
        // The grid has to be queued before the spin starts. An empty vector means that nothing is
        // queued, so an empty grid can't be asked for.
        if (!grid.empty() && !placeNextGrid(host, grid)) return testing::AssertionFailure() << "grid not queued";
        // Read before the spin starts, because settle recognises the end of this spin's firing by
        // the count rising above this value.
        const int before = host->ends;
        // A free spin is started as the stage's run of free spins starts it.
        if (host->isFreeSpinMode()) {
            host->processSpin();
        } else {
            host->onSpinPressed();
        }
        // A press that starts no spin is reported here at once, with the last 3000 characters of
        // the log, instead of showing up later as a wait that ran out. Free spins are left out of
        // the check.
        if (!host->getSpinFlag() && !host->isFreeSpinMode()) {
            std::string all;
            for (const std::string& line : logLines()) all += line + "\n";
            return testing::AssertionFailure() << "no spin" << all.substr(all.size() > 3000 ? all.size() - 3000 : 0);
        }
        // Returns with the firing still open and without settling. The caller has to close the
        // popup through onWinPopupClosed before the spin can end.
        if (toPopup) {
            if (runUntil([this] { return wild->getFreeSpinsPopup() != nullptr; })) return testing::AssertionSuccess();
            return testing::AssertionFailure() << "no popup";
        }
        // The message below lists the values that settle waits for, along with the state, the
        // running actions and the popup, so a timeout shows which condition held it up.
        if (!settle(before)) {
            return testing::AssertionFailure()
                   << "not settled: dropping " << host->isWaveDropping() << " holding " << host->isHoldingWait()
                   << " firing " << wild->isFiring() << " during spin " << host->isDuringSpin() << " state "
                   << wild->getState() << " actions " << wild->getNumberOfRunningActions() << " popup "
                   << (wild->getFreeSpinsPopup() != nullptr);
        }
        return testing::AssertionSuccess();
    }

    // The last condition keeps this from being true too early: just after the start nothing fires
    // or holds yet. Either a callback has arrived since `endsBefore`, or the fifth reel, index 4,
    // has stopped. The second way out is for spins that fire nothing, whose count of ends never
    // rises.
    bool settle(int endsBefore) {
        return runUntil([this, endsBefore] {
            // The drop starts with the spin; the host holds its wait from the stop until every firing has ended.
            return !host->isWaveDropping() && !host->isHoldingWait() && !wild->isFiring() &&
                   (host->ends > endsBefore || !host->isReelScheduled(4));
        });
    }

    // Cells count from 1 in reading order, as in the grids above, while the host counts from 0, so
    // cell 8 is index 7. A missing symbol or missing info gives -1, which no test expects, so it
    // fails the comparison instead of crashing.
    int typeAt(int cell) {
        SymbolSprite* symbol = host->getSymbolAtIndex(cell - 1);
        return symbol && symbol->getSymbolInfo() ? static_cast<int>(symbol->getSymbolInfo()->getNType()) : -1;
    }

    // The closing bracket is part of the marker, so a longer tag that merely begins with this one
    // doesn't match. The log is not cleared between the spins of a test, so reports add up in
    // order: the second step change is found at index 1, behind the first.
    std::vector<std::string> reports(const char* tag) const {
        std::vector<std::string> found;
        const std::string marker = std::string("[eventTag: ") + tag + "]";
        for (const std::string& line : logLines()) {
            if (line.find(marker) != std::string::npos) found.push_back(line);
        }
        return found;
    }

    // Both pointers are set by openWild and are not released here; the wild is handed to the host
    // through adopt.
    ProbeHost* host = nullptr;
    Experience* wild = nullptr;
};

// ---- the rates service -------------------------------------------------------------------------------------------

TEST_F(MultiStepCentralStickyWildSideExperienceTest, ARatesReplyReplacesAllFiveOrNone) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool taken;
    };
    const std::string count = RatesService::kSpinsInThirdStateKey;
    // Two cases put a second "lines for state two" member in front of a complete reply, so the key
    // occurs twice and the bad value comes first; the reply must be refused although a valid 50
    // follows. 4294967396 is 2^32 + 100: cut to 32 bits it would be 100, a believable threshold
    // below 150. As a float 1e-50 becomes 0, and 3.0e39 lies above the largest finite value, about
    // 3.4e38.
    const Case cases[] = {
        {"all five valid", 200, ratesReply(50, 150, 5), true},
        {"a factor written as an integer", 200, ratesReply(50, 150, 5, "1"), false},
        {"no free spins", 200, ratesReply(50, 150, 0), false},
        {"a count written as 100.0", 200,
         "{\"" + std::string(RatesService::kLinesForStateTwoKey) + "\":100.0," + ratesReply(50, 150, 5).substr(1),
         false},
        {"a factor of 0", 200, ratesReply(50, 150, 5, "0.0"), false},
        {"a factor below single precision", 200, ratesReply(50, 150, 5, "1e-50"), false},
        {"a factor past single precision", 200, ratesReply(50, 150, 5, "0.25", "3.0e39"), false},
        {"a count as text", 200, "{\"" + count + "\":\"5\"," + ratesReply(50, 150, 5).substr(1), false},
        {"a count past 32 bits", 200,
         ratesReply(50, 150, 5).substr(0, 1) + "\"" + std::string(RatesService::kLinesForStateTwoKey) +
             "\":4294967396," + ratesReply(50, 150, 5).substr(1),
         false},
        {"a missing member", 200, "{\"" + std::string(RatesService::kLinesForStateTwoKey) + "\":50}", false},
        {"the second threshold equal to the first", 200, ratesReply(150, 150, 5), false},
        {"the second threshold below the first", 200, ratesReply(150, 50, 5), false},
        {"not JSON", 200, "{\"multi", false},
        {"an array", 200, "[1,2,3]", false},
        {"another status", 500, ratesReply(50, 150, 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case, so numbers taken in one case can't pass for the defaults in
        // the next.
        RatesService* service = RatesService::createWithoutPoll();
        ASSERT_NE(service, nullptr);
        const Rates before = ratesOf(service);
        EXPECT_EQ(before.two, 100);
        EXPECT_EQ(before.three, 300);
        EXPECT_EQ(before.spins, 3);
        // The factors here are powers of two (0.125, 0.25, 0.5), which a float holds exactly, so
        // they can be compared without a tolerance.
        EXPECT_EQ(before.twoFactor, 0.125f);
        EXPECT_EQ(before.threeFactor, 0.125f);
        service->responsePollServer(HttpResponse::create(c.status, c.body, kTheme));
        const Rates after = ratesOf(service);
        if (c.taken) {
            EXPECT_EQ(after.two, 50);
            EXPECT_EQ(after.three, 150);
            EXPECT_EQ(after.spins, 5);
            EXPECT_EQ(after.twoFactor, 0.25f);
            EXPECT_EQ(after.threeFactor, 0.5f);
        } else {
            // All five are compared because a reply with one bad member still carries good ones: a
            // service that stored members as it read them would show 5 spins here instead of 3.
            EXPECT_EQ(after.two, before.two);
            EXPECT_EQ(after.three, before.three);
            EXPECT_EQ(after.spins, before.spins);
            EXPECT_EQ(after.twoFactor, before.twoFactor);
            EXPECT_EQ(after.threeFactor, before.threeFactor);
        }
    }
}

TEST_F(MultiStepCentralStickyWildSideExperienceTest, AValidReplyFollowsAValidOneAndOtherStepsHaveNoFactor) {
    RatesService* service = RatesService::createWithoutPoll();
    service->responsePollServer(HttpResponse::create(200, ratesReply(50, 150, 5), kTheme));
    // Refused because 50 is not above 150. The check on the third state's threshold tells the
    // outcomes apart: 150 comes from the first reply, 50 would come from this one and 300 from the
    // defaults.
    service->responsePollServer(HttpResponse::create(200, ratesReply(150, 50, 2), kTheme));
    EXPECT_EQ(ratesOf(service).three, 150) << "a refused reply keeps the last valid one, not the defaults";
    // Step 0 is the first step, and 3 and -1 lie outside the range. All give 1, which leaves a
    // line win unscaled.
    for (int step : {0, 3, -1}) EXPECT_EQ(service->getLineWinFactorForStep(step), 1.f) << step;
}

TEST_F(MultiStepCentralStickyWildSideExperienceTest, TheServiceAsksItsEndpointAndIsTheLatestInstanceUntilItGoes) {
    qxtest::LocalGameServer server;
    ASSERT_TRUE(server.start());
    // The reply and the base address must be set before the service is created, because create
    // sends the request itself.
    server.on(RatesService::kEndpoint, qxtest::LocalGameServer::Reply::json(ratesReply(40, 90, 4)));
    g_baseApiUrl = server.baseUrl();
    g_sCurrentTheme = kTheme;
    RatesService* service = RatesService::create();
    ASSERT_NE(service, nullptr);
    // Held by the test because frames run while it waits for the reply, and an object without an
    // owner could be gone by then.
    service->retain();
    EXPECT_EQ(RatesService::Instance(), service);
    // The reply comes from another thread and is handed over as frames run, so the wait advances
    // frames until a value from the reply appears.
    EXPECT_TRUE(qxtest::advanceUntilHandedOver(
        [service] { return service->getMultiStepStickyWildSideExperienceLinesRequiredForStateTwo() == 40; },
        [this] { advance(); }));
    EXPECT_EQ(server.requestCount(RatesService::kEndpoint), 1u);
    EXPECT_EQ(ratesOf(service).spins, 4);
    service->release();
    // The finished request lets go of its target on its own thread.
    drainRequests();
    advance();
    EXPECT_EQ(RatesService::Instance(), nullptr) << "no dangling instance once the service has gone";
}

// ---- firing and improving symbols --------------------------------------------------------------------------------

TEST_F(MultiStepCentralStickyWildSideExperienceTest, InStepOneOnlyACountedLineThroughTheCentreFires) {
    struct Case {
        const char* name;
        std::vector<int> grid;
        int lines;
        // The cells improved and the type each shows after the firing.
        std::vector<std::pair<int, int>> improved;
        int stepOneSpins;
    };
    // On kCentreWin the winning cells 6, 7 and 9 hold type 4 and show 3 afterwards, one tier
    // better, while cell 10 is in the same row but outside the win and keeps its 7. Type 0 has no
    // better tier and turns into 15, the wild. Without a firing the winning cells keep their
    // types, as 1, 12 and 13 do on kWinOffCentre. The last number is 3 with a firing and 2
    // without.
    const Case cases[] = {
        {"one line through the centre", kCentreWin, 1, {{6, 3}, {7, 3}, {9, 3}, {10, 7}}, 3},
        {"two lines sharing cells, type 0 tiers up to wild",
         kTwoCentreWins,
         2,
         {{1, 15}, {6, 15}, {7, 15}, {9, 15}, {5, 5}},
         3},
        {"a win off the centre", kWinOffCentre, 0, {{1, 2}, {12, 2}, {13, 2}}, 2},
        {"no win", kNoWin, 0, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening the machine again sets the step counts back to 0 for each case. The thresholds
        // of 100 and 300 lines are far out of reach, so every case stays in step 1.
        ASSERT_NE(openWild(), nullptr);
        EXPECT_EQ(Experience::getSpinCountForBarStep(kTheme, 1), 0);
        ASSERT_TRUE(spin(c.grid));
        EXPECT_EQ(wild->getLineCounter(), c.lines);
        EXPECT_EQ(host->ends, c.lines > 0 ? 1 : 0) << "called back once per firing, never without one";
        EXPECT_EQ(typeAt(8), Experience::kWildType) << "the centre cell is wild on every spin of step 1";
        for (const auto& [cell, type] : c.improved) EXPECT_EQ(typeAt(cell), type) << "cell " << cell;
        EXPECT_EQ(Experience::getSpinCountForBarStep(kTheme, 1), c.stepOneSpins)
            << "the running step counts the spin start, the drop and the firing";
        EXPECT_EQ(wild->getState(), MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1);
        EXPECT_FALSE(wild->shouldApplyLineWinFactor());
    }
}

// The whole cycle with thresholds 1 and 2 and three spins in step 3: step 1 completes on its first counted
// line, the bar on the next firing, the free spins are granted at the average bet once, and the third spin of
// step 3 brings the wild back to step 1.
TEST_F(MultiStepCentralStickyWildSideExperienceTest, TheWildGrowsThroughItsStepsAndGoesBackAfterTheFreeSpins) {
    // With thresholds 1 and 2, one counted line completes step 1 and one more completes the bar,
    // so two spins on kCentreWin reach step 3.
    ASSERT_NE(openWild(1, 2, 3), nullptr);
    const std::vector<float> bets = host->getBetArray();
    ASSERT_GE(bets.size(), 2u);

    ASSERT_TRUE(spin(kCentreWin));
    EXPECT_EQ(wild->getState(), MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2);
    EXPECT_TRUE(wild->getTransitFlag());
    EXPECT_TRUE(wild->shouldApplyLineWinFactor());
    // The step has already changed when this spin is paid, and the factor is the 0.25 that
    // openWild's reply gives for state two.
    EXPECT_EQ(wild->getLineWinFactor(), 0.25f) << "the spin that completes step 1 pays at the column factor";
    for (int cell : {6, 7, 9}) EXPECT_EQ(typeAt(cell), Experience::kWildType) << "improved to wild in step 2";
    // The window is five cells wide, so 3, 8 and 13 are its middle column from top to bottom.
    for (int cell : {3, 8, 13}) EXPECT_EQ(typeAt(cell), Experience::kWildType) << "the column is wild at once";
    ASSERT_EQ(reports("BAR_STEP_CHANGED").size(), 1u);
    // The three spins reported are the start, the drop and the firing of this single spin.
    for (const char* part : {"\"stepCompleted\":1", "\"linesRequested\":1", "\"freeSpinsReward\":0", "\"spins\":3"}) {
        EXPECT_NE(reports("BAR_STEP_CHANGED")[0].find(part), std::string::npos) << part;
    }
    EXPECT_EQ(wild->getProgressTimer()->getPercentage(), 50.f) << "step 1 fills exactly the lower half";

    // Stops at the popup, because this firing can't end until it is collected.
    ASSERT_TRUE(spin(kCentreWin, true));
    EXPECT_EQ(wild->getState(), MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3);
    EXPECT_EQ(typeAt(6), 4) << "the firing that completes the bar improves nothing: it is in step 3 by then";
    // Columns two and four, which join the middle column in step 3.
    for (int cell : {2, 7, 12, 4, 9, 14}) EXPECT_EQ(typeAt(cell), Experience::kWildType) << "cell " << cell;
    ASSERT_EQ(reports("BAR_COMPLETED").size(), 1u);
    // Step 2 counted its spin start, its drop and its firing; step 1 its three.
    for (const char* part : {"\"reward\":\"3\"", "\"goal\":3", "\"spins\":6"}) {
        EXPECT_NE(reports("BAR_COMPLETED")[0].find(part), std::string::npos) << part;
    }
    ASSERT_EQ(reports("BAR_STEP_CHANGED").size(), 2u);
    // The lines requested are those of this step alone: 2 - 1 = 1, not the threshold 2 itself. The
    // spins are the sum of both steps, 3 + 3 = 6.
    for (const char* part : {"\"stepCompleted\":2", "\"linesRequested\":1", "\"freeSpinsReward\":3", "\"spins\":6"}) {
        EXPECT_NE(reports("BAR_STEP_CHANGED")[1].find(part), std::string::npos) << part;
    }
    EXPECT_EQ(Experience::getSpinCountForBarStep(kTheme, 1), 0) << "both counts start over when the bar completes";
    EXPECT_EQ(Experience::getSpinCountForBarStep(kTheme, 2), 0);
    ModalLayer* popup = wild->getFreeSpinsPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(wild->isFiring()) << "the firing ends only when the popup is collected";
    EXPECT_FALSE(host->isFreeSpinMode());
    // Retained so that the popup outlives the first close, which may drop its last owner while the
    // second call is still to come.
    popup->retain();
    wild->onWinPopupClosed(nullptr);
    // Stands for a second tap on the collect button. If it granted again, more than 3 free spins
    // would be left below.
    wild->onWinPopupClosed(nullptr);
    popup->release();
    EXPECT_EQ(wild->getFreeSpinsPopup(), nullptr);
    EXPECT_TRUE(host->isFreeSpinMode());
    EXPECT_EQ(host->getFreeSpinsLeft(), 3) << "a second collect grants nothing more";
    EXPECT_EQ(host->getTotalBet(), wild->getAverageBet());
    ASSERT_TRUE(runUntil([this] { return !wild->isFiring() && !host->isHoldingWait(); }));
    // One callback for the spin that completed step 1 and one for this firing, which was held open
    // by the popup.
    EXPECT_EQ(host->ends, 2);

    // The state is checked before each spin, so a return to step 1 after the first or second free
    // spin would fail here. None of these grids wins a line, yet each spin fires, which takes the
    // callbacks from 2 to 5.
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(wild->getState(), MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3) << "free spin " << k;
        ASSERT_TRUE(spin(kNoWin)) << "free spin " << k;
    }
    EXPECT_EQ(host->ends, 5) << "every spin of step 3 fires";
    EXPECT_EQ(wild->getState(), MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1) << "back after the third spin of step 3";
    // The eight cells the frame uncovers stay wild until the next drop and show again; the centre stays hidden.
    for (int cell : {2, 3, 4, 7, 9, 12, 13, 14}) {
        EXPECT_EQ(typeAt(cell), Experience::kWildType) << "cell " << cell;
        EXPECT_TRUE(host->getSymbolAtIndex(cell - 1)->getM_sprite()->isVisible()) << "cell " << cell;
    }
    // Index 7 is cell 8, the centre.
    EXPECT_FALSE(host->getSymbolAtIndex(7)->getM_sprite()->isVisible());
    // Both counters must be back at 0, or the next cycle would start with part of its lines or of
    // its third step already used up.
    EXPECT_EQ(wild->getLineCounter(), 0);
    EXPECT_EQ(wild->getSpinsInThirdStateCounter(), 0);
    EXPECT_TRUE(wild->getTransitFlag());
    // The state is already step 1, whose own factor is 1, so the 0.5 can only come from the
    // transit flag.
    EXPECT_EQ(wild->getLineWinFactor(), 0.5f) << "the spin that ends step 3 pays at the three-column factor";
    // The bar falls through an action over several frames, so the level is waited for, at most 180
    // frames, instead of being read at once.
    EXPECT_TRUE(runUntil([this] { return wild->getProgressTimer()->getPercentage() == 0.f; }, 60 * 3))
        << "the bar drains when step 1 starts again";
}

TEST_F(MultiStepCentralStickyWildSideExperienceTest, TheTransitFactorHoldsForItsOwnSpinOnly) {
    ASSERT_NE(openWild(1, 2, 3), nullptr);
    ASSERT_TRUE(spin(kCentreWin));
    ASSERT_TRUE(spin(kCentreWin, true));
    wild->onWinPopupClosed(nullptr);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(wild->getState(), MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3) << "free spin " << k;
        ASSERT_TRUE(spin(kNoWin)) << "free spin " << k;
    }
    EXPECT_EQ(host->ends, 5) << "every spin of step 3 fires";
    ASSERT_EQ(wild->getState(), MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1);
    ASSERT_TRUE(wild->getTransitFlag());

    // A spin of step 1 that does not fire pays its lines unscaled.
    ASSERT_TRUE(spin(kWinOffCentre));
    // The count of callbacks stays at 5, which proves that no firing took place. The flag checked
    // next must therefore be cleared by the spin itself and not by a firing.
    EXPECT_EQ(host->ends, 5);
    EXPECT_FALSE(wild->getTransitFlag());
    EXPECT_FALSE(wild->shouldApplyLineWinFactor());
    EXPECT_EQ(wild->getLineWinFactor(), 1.f);
}

TEST_F(MultiStepCentralStickyWildSideExperienceTest, TheAverageBetIsTheLargestTableBetNotAboveTheMeanOfTheSpins) {
    ASSERT_NE(openWild(), nullptr);
    const std::vector<float> bets = host->getBetArray();
    ASSERT_GE(bets.size(), 4u);
    // The table holds bets per line, while the average bet is a total, so entries are multiplied
    // by the number of lines before they are compared.
    const float lines = static_cast<float>(host->getNumberOfBetLines());
    // Spins at the table's first and fourth bets: their mean lies between the second and fourth entries.
    for (float bet : {bets[0], bets[3], bets[0], bets[3]}) {
        host->setBet(bet);
        ASSERT_TRUE(spin(kNoWin));
    }
    // Two spins at each bet, so the mean is halfway between the two totals.
    const float mean = (bets[0] + bets[3]) * lines / 2.f;
    // Starts from the smallest entry and keeps the last one not above the mean, which relies on
    // the table being in rising order. With entries 1, 2, 3 and 10, for instance, the mean is 5.5
    // per line and the result 3 per line.
    float expected = bets[0] * lines;
    for (float bet : bets) {
        if (bet * lines <= mean) expected = bet * lines;
    }
    EXPECT_EQ(wild->getAverageBet(), static_cast<double>(expected));
    // Strictly between the two bets played: neither the lowest bet nor the latest one would pass
    // as an average.
    EXPECT_GT(wild->getAverageBet(), bets[0] * lines);
    EXPECT_LT(wild->getAverageBet(), bets[3] * lines);
    ASSERT_NE(wild->getAverageBetLabel(), nullptr);
    EXPECT_FALSE(wild->getAverageBetLabel()->getString().empty());
}

TEST_F(MultiStepCentralStickyWildSideExperienceTest, ReEnteringTheMachineStartsAgainAtStepOne) {
    // The first threshold is met by one line and the second is out of reach, so the wild waits in
    // step 2 when the machine is entered again.
    ASSERT_NE(openWild(1, 300, 3), nullptr);
    ASSERT_TRUE(spin(kCentreWin));
    ASSERT_EQ(wild->getState(), MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2);
    // Makes sure there is something to clear. The counts are read through a static method by theme
    // and not from the wild, so a new wild alone doesn't show that they start over.
    ASSERT_GT(Experience::getSpinCountForBarStep(kTheme, 1), 0);
    ASSERT_NE(openWild(), nullptr);
    EXPECT_EQ(wild->getState(), MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1);
    EXPECT_EQ(wild->getLineCounter(), 0);
    EXPECT_EQ(Experience::getSpinCountForBarStep(kTheme, 1), 0);
    EXPECT_EQ(Experience::getSpinCountForBarStep(kTheme, 2), 0);
}

// ---- presentation ------------------------------------------------------------------------------------------------

TEST_F(MultiStepCentralStickyWildSideExperienceTest, TheRatingTitleFollowsTheShareOfTheMaximumLines) {
    // Without a line host the maximum is 100 lines.
    qx::Layer* plain = qx::Layer::create();
    scene()->addChild(plain);
    Experience* loose = Experience::create();
    // Registered by hand on a plain layer, so there is no line host to ask for its lines. For the
    // same reason it is unregistered by hand below, before the layer goes.
    loose->registerSideExperience(plain, nullptr);
    // With a maximum of 100 the line count equals the percentage. The pairs sit on both sides of
    // each border: title 1 starts at 7, title 2 at 15, title 3 at 24 and title 4 at 55.
    const std::pair<int, int> cases[] = {{6, 0}, {7, 1}, {14, 1}, {15, 2}, {23, 2}, {24, 3}, {54, 3}, {55, 4}};
    for (const auto& [lines, title] : cases) EXPECT_EQ(loose->getReactionTitleForLines(lines), title) << lines;
    EXPECT_FALSE(loose->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED)) << "steps 1 and 2 fire only on a line host";
    EXPECT_FALSE(loose->shouldFireNow(ENTRY_POINT_PRE_LINE_WIN_CALCULATED));
    loose->unregisterSideExperience();
    plain->removeFromParent();
}

TEST_F(MultiStepCentralStickyWildSideExperienceTest, ABarChangeTakesAtenthOfASecondPerPercentWithinItsBounds) {
    struct Case {
        float from;
        float to;
        float duration;
    };
    // At 0.1 s per percent, 3 percent would take 0.3 s and is raised to 0.5 s, 12 percent takes
    // 1.2 s, and 40 percent would take 4 s and is cut to 2 s. The last case falls by 10 percent
    // and takes 1 s, so the direction doesn't matter.
    const Case cases[] = {{0.f, 3.f, 0.5f}, {0.f, 12.f, 1.2f}, {10.f, 50.f, 2.0f}, {60.f, 50.f, 1.0f}};
    ASSERT_NE(openWild(), nullptr);
    qx::ProgressTimer* timer = wild->getProgressTimer();
    ASSERT_NE(timer, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // Ends the action of the case before, which would otherwise keep moving the bar and could
        // be found under the same tag.
        timer->stopAllActions();
        timer->setPercentage(c.from);
        qx::Dictionary* change = qx::Dictionary::create();
        const float difference = c.to > c.from ? c.to - c.from : c.from - c.to;
        // The duration is worked out here and handed over in the dictionary; the check is that the
        // bar's action runs for just that time.
        change->setObject(qx::Float::create(std::min(2.f, std::max(0.5f, difference * 0.1f))), "duration");
        change->setObject(qx::Bool::create(c.from < c.to), "is_increasing");
        change->setObject(qx::Bool::create(true), "is_changing");
        change->setObject(qx::Float::create(c.to), "percent_to");
        wild->runVisualAdditionsOnBarProgressChange(change);
        auto* progress = dynamic_cast<qx::ActionInterval*>(timer->getActionByTag(Experience::kProgressActionTag));
        ASSERT_NE(progress, nullptr);
        EXPECT_FLOAT_EQ(progress->getDuration(), c.duration);
    }
    // The bar's own update at an unchanged level starts nothing: no progress, no valve turn.
    timer->stopAllActions();
    // The wild has counted no lines yet, so 0 is the level that its own update works out, and
    // there is no change to show.
    timer->setPercentage(0.f);
    qx::Node* valve = wild->getBarNode()->getChildByTag(Experience::kValveTag);
    ASSERT_NE(valve, nullptr);
    // The changes above may have left the valve turning; it is stopped so that an action counted
    // below can only come from updateBar.
    valve->stopAllActions();
    wild->updateBar();
    EXPECT_EQ(timer->getActionByTag(Experience::kProgressActionTag), nullptr);
    EXPECT_EQ(valve->getNumberOfRunningActions(), 0u);
}

TEST_F(MultiStepCentralStickyWildSideExperienceTest, TheAverageBetBoxMovesOnceAtATimeAndClosesWithTheButtons) {
    ASSERT_NE(openWild(), nullptr);
    qx::Sprite* box = wild->getAverageBetBox();
    ASSERT_NE(box, nullptr);
    // Read while the box is still open and at rest, as the reference for the closed position.
    const float open = box->getPositionX();
    const float width = box->getContentSize().width;
    ASSERT_TRUE(wild->isBoxOpen());
    wild->toggleAverageBetBox();
    // Comes in the same frame as the first touch. If it were not ignored, the box would turn back
    // and end up open.
    wild->toggleAverageBetBox();
    ASSERT_TRUE(runUntil([this] { return !wild->isBoxMoving(); }));
    EXPECT_FALSE(wild->isBoxOpen()) << "the second touch came while the box moved";
    // The closed box lies 85 percent of its width to the left of the open position, so a box 200
    // wide moves by 170.
    EXPECT_NEAR(box->getPositionX(), open - 0.85f * width, 0.01f);
    wild->toggleAverageBetBox();
    ASSERT_TRUE(runUntil([this] { return !wild->isBoxMoving(); }));
    ASSERT_TRUE(wild->isBoxOpen());

    host->setBtnStates(false);
    ASSERT_TRUE(runUntil([this] { return !wild->isBoxMoving(); }));
    EXPECT_FALSE(wild->isBoxOpen()) << "disabled buttons slide the box closed";
    // A refused touch must not start a move at all, so the moving flag is read at once without
    // running a frame.
    wild->toggleAverageBetBox();
    EXPECT_FALSE(wild->isBoxMoving()) << "and it stays closed while they are disabled";
    host->setBtnStates(true);
    EXPECT_FALSE(wild->isBoxOpen()) << "enabling the buttons does not open it";
    wild->toggleAverageBetBox();
    EXPECT_TRUE(wild->isBoxMoving());
}

TEST_F(MultiStepCentralStickyWildSideExperienceTest, TheOctopusDropsARepeatedReactionAndFallsBackToIdle) {
    ASSERT_NE(openWild(), nullptr);
    qx::SkeletonAnimation* octopus = wild->getCharacter();
    ASSERT_NE(octopus, nullptr) << "the package holds the skeleton";
    // Gives an empty name when the track has no entry, so a comparison fails with a readable text
    // instead of crashing on null.
    auto current = [octopus] {
        qx::TrackEntry* entry = octopus->getCurrent(0);
        return entry ? entry->getAnimationName() : std::string();
    };
    EXPECT_EQ(current(), "idle");
    wild->playSpineAnimationOnHit();
    ASSERT_EQ(current(), "reaction_1");
    advanceSeconds(0.3);
    // The entry itself is kept, not its name: a restarted hit would have the same name but a new
    // entry.
    qx::TrackEntry* hit = octopus->getCurrent(0);
    wild->playSpineAnimationOnHit();
    EXPECT_EQ(octopus->getCurrent(0), hit) << "a hit during a hit does not restart it";
    wild->playSpineAnimationOnAttack();
    EXPECT_EQ(current(), "attack") << "an attack cuts the hit short";
    // The hit was cut off before its end, so its busy flag has to be cleared by the attack, or
    // later hits would be taken for repeats.
    EXPECT_FALSE(wild->isHitBusy());
    EXPECT_TRUE(wild->isAttackBusy());
    ASSERT_TRUE(runUntil([&current] { return current() == "idle"; }, 60 * 3));
    // One more frame, since the flag may still be set in the frame in which idle becomes the
    // current animation.
    advance();
    EXPECT_FALSE(wild->isAttackBusy()) << "idle clears the busy flag";
    wild->playSpineAnimationOnMove(0);
    EXPECT_EQ(current(), "idle") << "a move of no steps plays nothing";
}

}  // namespace

namespace {

// The symbols' change shows its frames in the frame it starts: they are decoded on the workers as the wild joins
// its machine and kept while it is there.
TEST_F(MultiStepCentralStickyWildSideExperienceTest, TheSymbolChangesFramesAreKeptWhileOnTheMachine) {
    ASSERT_NE(openWild(), nullptr);
    // Every eighth number from 0 to 38 gives 0, 8, 16, 24 and 32, hence five frames.
    const std::vector<std::string> frames = wild->symbolChangePictures();
    ASSERT_EQ(frames.size(), 5u) << "every eighth of 0 to 38";
    // The helper returns the pictures that were let go while frames ran. An empty list means that
    // the wild still holds all five.
    EXPECT_EQ(sidetest::picturesLetGo(frames, [this] { advance(); }), std::vector<std::string>());
}

}  // namespace
