#pragma once
// The match-any machine on the running scene of a test, on "dragon_match" (no side experience: the end of a
// spin follows its explosions at once), a wallet of 1,000,000 coins, 50 gems and 100 black diamonds, bets of 1
// and 36, and the local game server taking the reports.

#include <vector>

#include "data/AppSettings.h"
#include "machines/grid/MatchAnyMachine.h"
#include "net/NetFixture.h"
#include "nodes/Scene.h"
#include "tools/Tools.h"

namespace matchany {

// A board without a run: row r holds (2r + column) mod 6.
inline std::vector<int> stillBoard() {
    std::vector<int> items;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) items.push_back((row * 2 + column) % 6);
    }
    return items;
}

class MachineNetTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        ASSERT_TRUE(startServer());
        g_sCurrentTheme = "dragon_match";
        qxtest::putWallet(1000000.0, 50, 100);
        machine = MatchAnyMachine::create();
        ASSERT_NE(machine, nullptr);
        runScene()->addChild(machine);
        machine->setBets(1.0, 36.0);
    }
    MatchAnyMachine* machine = nullptr;
};

}  // namespace matchany
