// The match-any machine's odds request: its fields, one request at a time, and the reply reaching the machine
// through the hub's notification.

#include <gtest/gtest.h>

#include <string>

#include "data/AppSettings.h"
#include "machines/MatchAnyMachine.h"
#include "net/NetFixture.h"
#include "nodes/Scene.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

namespace {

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
    machine->setBets(2.0, 72.0);
    machine->getGameOdds();
    machine->getGameOdds();
    EXPECT_TRUE(machine->isOddsRequestInFlight());
    ASSERT_TRUE(advanceUntil([&] { return !machine->isOddsRequestInFlight(); }));
    const auto requests = server.requestsTo(MatchAnyMachine::kOddsEndpoint);
    ASSERT_EQ(requests.size(), 1u);
    const struct {
        const char* field;
        std::string value;
    } fields[] = {
        {"coins", "1234.500000"},     {"score", "3"},
        {"bet", "2.000000"},          {"lines", "36"},
        {"openid", Tools::getIMEI()}, {"spinssincelaunch", "17"},
        {"theme", "dragon_match"},    {"isBetWithGems", "NO"},
    };
    for (const auto& f : fields) EXPECT_EQ(requests[0].field(f.field), f.value) << f.field;
    // The flag is down after any reply: the next request goes.
    machine->getGameOdds();
    ASSERT_TRUE(advanceUntil([&] { return server.requestsTo(MatchAnyMachine::kOddsEndpoint).size() == 2u; }));
}

TEST_F(MatchAnyMachineOddsRequestTest, EveryEighthSpinWithPicturesAsksForTheOddsAgain) {
    ASSERT_TRUE(startServer());
    g_sCurrentTheme = "dragon_match";
    qxtest::putWallet(1000000.0, 0, 0);
    MatchAnyMachine* machine = MatchAnyMachine::create();
    ASSERT_NE(machine, nullptr);
    runScene()->addChild(machine);
    machine->setBets(1.0, 36.0);
    const struct {
        bool visual;
        int spinsBefore;
        bool asks;
    } cases[] = {{true, 7, true}, {true, 8, false}, {false, 15, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spinsBefore);
        ASSERT_TRUE(advanceUntil([&] { return !machine->isOddsRequestInFlight() && !machine->isSpinInProgress(); }));
        machine->setVisualMode(c.visual);
        g_nSpinCount = c.spinsBefore;
        machine->simulateSpin();
        EXPECT_EQ(machine->isOddsRequestInFlight(), c.asks);
    }
}

}  // namespace
