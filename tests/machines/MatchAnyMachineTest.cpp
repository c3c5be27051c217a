// The match-any machine's surprises and jackpot screen: the sack and the diamond report to the machine instead
// of a stage; the machine pays the prize it is handed and removes each when it is told it has finished; the
// jackpot screen adds to the machine's win and closes through it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "features/FlyingDiamond.h"
#include "features/JackpotWinLayer.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/MenuItem.h"
#include "net/NetFixture.h"
#include "nodes/Scene.h"
#include "stage/FlyingSack.h"
#include "stage/SymbolRatesService.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

// Checks what the machine does as the owner of its flying sack, flying diamond and jackpot screen.
// Each is opened through the machine, reached through its getter and finished by a tap or by time,
// after which both the getter and the machine's children must have let go of it. The sack and the
// diamond pay the balance when caught, with a prize of a factor times the total bet, while the
// jackpot screen adds to the machine's current win. The prize ranges and the random numbers have
// to be set before the object is opened, since the prize is already fixed then.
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
    // The range is in total bets and goes to the machine's own odds service, which is why the
    // machine has to exist first.
    void setFlyingSackWinRange(int minWin, int maxWin) {
        machine->getSymbolRatesService()->setFeatureParam(FP_FLYING_SACK_MIN_WIN, minWin);
        machine->getSymbolRatesService()->setFeatureParam(FP_FLYING_SACK_MAX_WIN, maxWin);
    }
    void setFlyingDiamondWinRange(int minWin, int maxWin) {
        machine->getSymbolRatesService()->setFeatureParam(FP_FLYING_DIAMOND_MIN_WIN, minWin);
        machine->getSymbolRatesService()->setFeatureParam(FP_FLYING_DIAMOND_MAX_WIN, maxWin);
    }
    qx::Scene* scene = nullptr;
    MatchAnyMachine* machine = nullptr;
};

TEST_F(MatchAnyMachineTest, TheSackPaysThroughTheMachineAndIsRemovedByIt) {
    EXPECT_EQ(MatchAnyMachine::Instance(), machine);
    machine->setBets(3.0, 50.0);
    setFlyingSackWinRange(2, 4);
    // 2 + 1 mod 3: a factor of 3; then every coin flies 0.2 s.
    RandomSource::setScriptedSequence({1, 4});
    machine->dispFlyingSackLayer();
    FlyingSack* sack = machine->getFlyingSack();
    ASSERT_NE(sack, nullptr);
    EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kFlyingSackTag), sack);
    EXPECT_EQ(sack->getZOrder(), 15);
    EXPECT_FLOAT_EQ(sack->getPositionX(), Tools::getLeftMargin());
    // The factor of 3 multiplies the total bet of 50, not the bet of 3.0.
    EXPECT_DOUBLE_EQ(sack->getPotentialWin(), 150.0);
    machine->dispFlyingSackLayer();
    EXPECT_EQ(machine->getFlyingSack(), sack) << "one sack at a time";

    // Scripted afresh before the tap, so that the flight times of the coins, and with them the
    // moment of removal, do not depend on the draws made since the sack appeared.
    RandomSource::setScriptedSequence({4});
    const double balance = g_rMyBalance;
    tap(sack->getFlyingObjectWorldPosition());
    EXPECT_TRUE(sack->isCollected());
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 150.0);
    // The stored balance must follow the one in memory at the catch, not later when the sack is
    // removed.
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), g_rMyBalance);
    EXPECT_EQ(postCount("BASESTAGE_FLYING_SACK_COLLECT_EVENT"), 0u) << "only a stage's sack posts it";
    tap(sack->getFlyingObjectWorldPosition(), 2);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 150.0) << "a catch pays once";

    // 20 coins: the last arrives 2.1 s after the catch, the machine is told 1.0 s later.
    advanceSeconds(3.0);
    // At 3.0 s the sack must still be there, as the machine is told at 2.1 + 1.0 = 3.1 s; the next
    // 0.2 s pass that moment.
    EXPECT_EQ(machine->getFlyingSack(), sack);
    advanceSeconds(0.2);
    EXPECT_EQ(machine->getFlyingSack(), nullptr);
    EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kFlyingSackTag), nullptr);

    // Two further taps followed the catch, so a single report shows that they were not counted as
    // catches either.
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
    // Removal from the scene frees the machine, so the fixture's pointer is cleared at once to
    // keep anything from using it afterwards.
    machine = nullptr;
    advanceSeconds(12.0);  // the flight's steps went with the machine
    EXPECT_EQ(MatchAnyMachine::Instance(), nullptr) << "freed";
}

}  // namespace

namespace {

class MatchAnyMachineScreensTest : public MatchAnyMachineTest {};

TEST_F(MatchAnyMachineScreensTest, TheJackpotScreenAddsToTheWinAndClosesThroughTheMachine) {
    // Five jackpot items at an eligible bet: the whole jackpot.
    g_rJackpot = 1234567.0;
    // The screen works out its prize from the bet index and the collected count, so both must be
    // set before it is shown.
    machine->setBetIndex(7);
    machine->setCollectedSpecialItems(MATCH_ITEM_JACKPOT, 5);
    machine->showJackpotWinLayer();
    JackpotWinLayer* layer = machine->getJackpotWinLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kJackpotWinLayerTag), layer);
    EXPECT_EQ(layer->getZOrder(), 14);
    EXPECT_FLOAT_EQ(layer->getScale(), 0.7f);
    // The amount is in the machine's win as soon as the screen opens; closing it later adds
    // nothing.
    EXPECT_DOUBLE_EQ(machine->getCurrentWin(), 1234567.0);
    ASSERT_TRUE(layer->hasDefaultLayout()) << "offline: no feature package";
    EXPECT_EQ(layer->getWinLabel()->getString(), "1,234,567");
    // The screen opens at a scale of 0.7 and needs this time to grow to full size, before its
    // close item is tapped.
    advanceSeconds(0.2);
    EXPECT_FLOAT_EQ(layer->getScale(), 1.f);
    machine->showJackpotWinLayer();
    EXPECT_EQ(machine->getJackpotWinLayer(), layer) << "one screen at a time";

    qx::MenuItem* close = layer->getCloseItem();
    ASSERT_NE(close, nullptr);
    // The tap needs a point in world space: half the content size is the middle of the item in its
    // own space, and the conversion takes in the position and scale of the screen above it.
    tap(close->convertToWorldSpace(
        qx::Vec2(0.5f * close->getContentSize().width, 0.5f * close->getContentSize().height)));
    EXPECT_EQ(machine->getJackpotWinLayer(), nullptr);
    EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kJackpotWinLayerTag), nullptr);
    EXPECT_DOUBLE_EQ(machine->getCurrentWin(), 1234567.0) << "the win stays the machine's";
    // This line in the log would mean that the screen had nobody to tell about its closing.
    EXPECT_EQ(logCount("JackpotWinLayer::onClose - no responder"), 0u);
}

TEST_F(MatchAnyMachineScreensTest, TheDiamondPaysThroughTheMachineOneFlyingObjectAtATime) {
    machine->setBets(2.0, 40.0);
    // The minimum of 5 lies above the maximum of 3, and the minimum wins without a draw deciding
    // it: 5 x 40 = 200.
    setFlyingDiamondWinRange(5, 3);
    machine->dispFlyingDiamondLayer();
    FlyingDiamond* diamond = machine->getFlyingDiamond();
    ASSERT_NE(diamond, nullptr);
    EXPECT_DOUBLE_EQ(diamond->getPotentialWin(), 200.0) << "a range upside down pays its min";
    // Closes the first diamond by hand, without a catch; while it is there a second one could not
    // be opened with the new range.
    machine->onFlyingObjectClose();
    ASSERT_EQ(machine->getFlyingDiamond(), nullptr);

    setFlyingDiamondWinRange(2, 4);
    RandomSource::setScriptedSequence({2});
    machine->dispFlyingDiamondLayer();
    diamond = machine->getFlyingDiamond();
    ASSERT_NE(diamond, nullptr);
    EXPECT_EQ(diamond->getParent(), machine);
    EXPECT_EQ(diamond->getZOrder(), 15);
    EXPECT_FLOAT_EQ(diamond->getPositionX(), Tools::getLeftMargin());
    // The range 2 to 4 has three values, so the draw of 2 gives 2 + 2 mod 3 = 4, and 4 x 40 = 160.
    EXPECT_DOUBLE_EQ(diamond->getPotentialWin(), 160.0);
    // The sack and the diamond exclude each other, and a second diamond is refused as well: the
    // getter must still return the first one.
    machine->dispFlyingSackLayer();
    EXPECT_EQ(machine->getFlyingSack(), nullptr) << "no sack while the diamond flies";
    machine->dispFlyingDiamondLayer();
    EXPECT_EQ(machine->getFlyingDiamond(), diamond);

    const double balance = g_rMyBalance;
    advanceSeconds(0.5);
    tap(diamond->getItemWorldPosition());
    ASSERT_TRUE(diamond->isCollected());
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 160.0);
    tap(diamond->getItemWorldPosition(), 2);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 160.0) << "a catch pays once";
    advanceSeconds(10.0);
    EXPECT_EQ(machine->getFlyingDiamond(), nullptr);
    // Looks through the children by type, since an empty getter alone would not show that the node
    // itself has left the machine.
    for (qx::Node* child : machine->getChildren()) EXPECT_EQ(dynamic_cast<FlyingDiamond*>(child), nullptr);
}

}  // namespace
