// The match-any machine's flying sack: the sack reports to the machine instead of a stage; the machine pays
// the prize it is handed and removes the sack when it is told the sack has finished.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "machines/MatchAnyMachine.h"
#include "net/NetFixture.h"
#include "nodes/Scene.h"
#include "stage/FlyingSack.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

class MatchAnyMachineTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        ASSERT_TRUE(startServer());
        scene = runScene();
        machine = MatchAnyMachine::create();
        ASSERT_NE(machine, nullptr);
        scene->addChild(machine);
    }
    qx::Scene* scene = nullptr;
    MatchAnyMachine* machine = nullptr;
};

TEST_F(MatchAnyMachineTest, TheSackPaysThroughTheMachineAndIsRemovedByIt) {
    EXPECT_EQ(MatchAnyMachine::Instance(), machine);
    machine->setBets(3.0, 50.0);
    machine->setFlyingSackWinRange(2, 4);
    // 2 + 1 mod 3: a factor of 3; then every coin flies 0.2 s.
    RandomSource::setScriptedSequence({1, 4});
    machine->dispFlyingSackLayer();
    FlyingSack* sack = machine->getFlyingSack();
    ASSERT_NE(sack, nullptr);
    EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kFlyingSackTag), sack);
    EXPECT_EQ(sack->getZOrder(), 15);
    EXPECT_FLOAT_EQ(sack->getPositionX(), Tools::getLeftMargin());
    EXPECT_DOUBLE_EQ(sack->getPotentialWin(), 150.0);
    machine->dispFlyingSackLayer();
    EXPECT_EQ(machine->getFlyingSack(), sack) << "one sack at a time";

    RandomSource::setScriptedSequence({4});
    const double balance = g_rMyBalance;
    tap(sack->getFlyingObjectWorldPosition());
    EXPECT_TRUE(sack->isCollected());
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 150.0);
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), g_rMyBalance);
    EXPECT_EQ(postCount("BASESTAGE_FLYING_SACK_COLLECT_EVENT"), 0u) << "only a stage's sack posts it";
    tap(sack->getFlyingObjectWorldPosition(), 2);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 150.0) << "a catch pays once";

    // 20 coins: the last arrives 2.1 s after the catch, the machine is told 1.0 s later.
    advanceSeconds(3.0);
    EXPECT_EQ(machine->getFlyingSack(), sack);
    advanceSeconds(0.2);
    EXPECT_EQ(machine->getFlyingSack(), nullptr);
    EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kFlyingSackTag), nullptr);

    const std::vector<std::string> reports = reportedEvents("FLYING_SACK_COLLECTED");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("\"bet\":3,"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("\"total_bet\":50"), std::string::npos) << reports[0];
}

TEST_F(MatchAnyMachineTest, AMachineGoneTakesItsSackAlong) {
    machine->setBets(1.0, 10.0);
    machine->dispFlyingSackLayer();
    ASSERT_NE(machine->getFlyingSack(), nullptr);
    machine->removeFromParentAndCleanup(true);
    machine = nullptr;
    advanceSeconds(12.0);  // the flight's steps went with the machine
    EXPECT_EQ(MatchAnyMachine::Instance(), nullptr) << "freed";
}

}  // namespace
