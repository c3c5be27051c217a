// The grid machines' odds requests: the match-any machine's fields, one request at a time, the reply reaching the
// machine through the hub's notification; the odds service's request of both machines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/ShellGlobals.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/MatchAnyMachine.h"
#include "net/NetFixture.h"
#include "nodes/Scene.h"
#include "stage/BaseStage.h"
#include "stage/SymbolRatesService.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/Tools.h"

namespace {

// Runs the two grid machines against a local server and checks when they ask for odds and with
// which fields. Each test sets the globals that feed the requests, adds a machine to the running
// scene and then advances the clock until the requests or replies it waits for have come. The spin
// tests write g_nSpinCount directly before simulateSpin, so the spin under test has the next
// number. Requests are counted over the whole test, so those of the start-up are part of the
// totals.
class MatchAnyMachineOddsRequestTest : public nettest::NetTest {};

TEST_F(MatchAnyMachineOddsRequestTest, OneRequestAtATimeWithTheMachinesFields) {
    ASSERT_TRUE(startServer());
    g_sCurrentTheme = "dragon_match";
    qxtest::putWallet(1234.5, 0, 0);
    g_rSumTotalBet = 2.5f;
    g_nSpinCount = 17;
    MatchAnyMachine* machine = MatchAnyMachine::create();
    ASSERT_NE(machine, nullptr);
    runScene()->addChild(machine);
    // The start-up asks first: the machine's odds and the odds service's, for 35 lines in coins.
    ASSERT_TRUE(advanceUntil(
        [&] { return !machine->isOddsRequestInFlight() && server.requestsTo("getgameconstants.php").size() == 1u; }));
    ASSERT_EQ(server.requestsTo(MatchAnyMachine::kOddsEndpoint).size(), 1u);
    const auto constants = server.requestsTo("getgameconstants.php").at(0);
    EXPECT_EQ(constants.field("lines"), "35");
    EXPECT_EQ(constants.field("currency"), "coins");
    EXPECT_EQ(constants.field("theme"), "dragon_match");
    machine->setBets(2.0, 72.0);
    // Two calls in a row, with no time for a reply between them: the first raises the in-flight
    // flag and the second is dropped. Together with the start-up's request that makes 2, not 3,
    // and the one to look at is requests[1], sent after setBets.
    machine->getGameOdds();
    machine->getGameOdds();
    EXPECT_TRUE(machine->isOddsRequestInFlight());
    ASSERT_TRUE(advanceUntil([&] { return !machine->isOddsRequestInFlight(); }));
    const auto requests = server.requestsTo(MatchAnyMachine::kOddsEndpoint);
    ASSERT_EQ(requests.size(), 2u);
    // Amounts travel as text with six decimals, so a bet of 2.0 is "2.000000". The machine's own
    // request says 36 lines, while the odds service's request above says 35; both are expected as
    // they stand.
    const struct {
        const char* field;
        std::string value;
    } fields[] = {
        {"coins", "1234.500000"},     {"score", "3"},
        {"bet", "2.000000"},          {"lines", "36"},
        {"openid", Tools::getIMEI()}, {"spinssincelaunch", "17"},
        {"theme", "dragon_match"},    {"isBetWithGems", "NO"},
    };
    for (const auto& f : fields) EXPECT_EQ(requests[1].field(f.field), f.value) << f.field;
    // The flag is down after any reply: the next request goes.
    machine->getGameOdds();
    ASSERT_TRUE(advanceUntil([&] { return server.requestsTo(MatchAnyMachine::kOddsEndpoint).size() == 3u; }));
}

// The start-up asks for the offers of a player entering a machine, for this machine's theme.
TEST_F(MatchAnyMachineOddsRequestTest, TheStartUpAsksForTheOffersOfEnteringTheMachine) {
    ASSERT_TRUE(startServer());
    giveEveryBanner();
    g_sCurrentTheme = "dragon_match";
    // A value put here beforehand shows that the start-up itself moves the page state to
    // kPageState.
    g_nPageState = 1;
    MatchAnyMachine* machine = MatchAnyMachine::create();
    ASSERT_NE(machine, nullptr);
    runScene()->addChild(machine);
    EXPECT_EQ(g_nPageState, MatchAnyMachine::kPageState);
    // Filters by placement, because the promotions endpoint can be asked for other placements too.
    // It reads the server's list afresh at each call, so the wait below can poll it.
    const auto entered = [&] {
        std::vector<qxtest::LocalGameServer::Request> found;
        for (const auto& request : server.requestsTo(PromotionsManager::kPromotionsEndpoint)) {
            if (request.field("placement") == "entered_machine") found.push_back(request);
        }
        return found;
    };
    ASSERT_TRUE(advanceUntil([&] { return !entered().empty(); }));
    EXPECT_EQ(entered().size(), 1u);
    EXPECT_EQ(entered().at(0).field("theme"), "dragon_match");
}

TEST_F(MatchAnyMachineOddsRequestTest, EveryEighthSpinWithPicturesAsksForTheOddsAgain) {
    ASSERT_TRUE(startServer());
    g_sCurrentTheme = "dragon_match";
    qxtest::putWallet(1000000.0, 0, 0);
    MatchAnyMachine* machine = MatchAnyMachine::create();
    ASSERT_NE(machine, nullptr);
    runScene()->addChild(machine);
    machine->setBets(1.0, 36.0);
    // The count is taken before the spin: 7 makes the 8th spin, which asks; 8 makes the 9th, which
    // does not; 15 makes the 16th, a multiple of eight again, but without pictures it does not
    // ask.
    const struct {
        bool visual;
        int spinsBefore;
        bool asks;
    } cases[] = {{true, 7, true}, {true, 8, false}, {false, 15, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spinsBefore);
        // The request and the spin of the case before must both be over, or a flag still up from
        // them would be read as this spin's request.
        ASSERT_TRUE(advanceUntil([&] { return !machine->isOddsRequestInFlight() && !machine->isSpinInProgress(); }));
        machine->setVisualMode(c.visual);
        g_nSpinCount = c.spinsBefore;
        machine->simulateSpin();
        // Read with no clock advance in between: the request has to leave within simulateSpin
        // itself.
        EXPECT_EQ(machine->isOddsRequestInFlight(), c.asks);
    }
}

// The diagonal machine's odds service asks the server again on every eighth spin with pictures (its own draw does
// not use the answer), for 35 lines; a headless spin does not ask.
TEST_F(MatchAnyMachineOddsRequestTest, TheDiagonalMachinesOddsServiceAsksEveryEighthSpinWithPictures) {
    ASSERT_TRUE(startServer());
    g_sCurrentTheme = "gears_of_fortune";
    qxtest::putWallet(1000000.0, 1000, 100000);
    DiagonalReelSquareMachine* machine = DiagonalReelSquareMachine::create();
    ASSERT_NE(machine, nullptr);
    runScene()->addChild(machine);
    ASSERT_NE(machine->getSymbolRatesService(), nullptr);
    // The last column is the running total of requests, not those of one spin. The 8th spin brings
    // it to 1, the 9th and the headless 16th leave it there, and the 24th brings it to 2.
    const struct {
        bool visual;
        int spinsBefore;
        size_t asked;
    } cases[] = {{true, 7, 1}, {true, 8, 1}, {false, 15, 1}, {true, 23, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spinsBefore);
        ASSERT_TRUE(advanceUntil([&] { return !machine->isSpinInProgress(); }, 20.0));
        machine->setVisualMode(c.visual);
        g_nSpinCount = c.spinsBefore;
        machine->simulateSpin();
        // The wait accepts more than the expected total, so that a surplus request ends it too and
        // is then caught by the exact comparison.
        ASSERT_TRUE(advanceUntil([&] { return server.requestsTo("getgameconstants.php").size() >= c.asked; }));
        EXPECT_EQ(server.requestsTo("getgameconstants.php").size(), c.asked);
    }
    const auto request = server.requestsTo("getgameconstants.php").at(0);
    EXPECT_EQ(request.field("lines"), "35");
    EXPECT_EQ(request.field("theme"), "gears_of_fortune");
    EXPECT_EQ(request.field("odds_id"), machine->getSymbolRatesService()->getOddsID());
}

}  // namespace
