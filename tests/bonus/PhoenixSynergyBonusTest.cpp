// The phoenix bonus's least play: refused base prizes, the multiplier drawn through RandomSource, and one
// collect (a tap or the time-out) that posts the prize and the multiplier and removes the bonus.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "base/NotificationCenter.h"
#include "bonus/PhoenixSynergyBonus.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "nodes/Scene.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"

namespace {

class Listener : public qx::Ref {
public:
    void onEnded(qx::Ref* info) {
        auto* values = dynamic_cast<qx::Dictionary*>(info);
        ASSERT_NE(values, nullptr);
        prizes.push_back(ParseUtils::parseDouble(values, "prize"));
        multipliers.push_back(ParseUtils::parseInt(values, "multiplier"));
    }
    std::vector<double> prizes;
    std::vector<int> multipliers;
};

class PhoenixSynergyBonusTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        qx::NotificationCenter::getInstance()->addObserver(&listener, callfuncO_selector(Listener::onEnded),
                                                           PhoenixSynergyBonus::kEndedEvent);
    }
    void TearDown() override {
        qx::NotificationCenter::getInstance()->removeAllObservers(&listener);
        RandomSource::clearScriptedSequence();
        qxtest::GameTest::TearDown();
    }
    Listener listener;
};

TEST_F(PhoenixSynergyBonusTest, ABasePrizeThatIsNoAmountIsRefused) {
    for (double refused :
         {-1.0, std::nan(""), std::numeric_limits<double>::infinity(), PhoenixSynergyBonus::kMaxBasePrize * 2}) {
        EXPECT_EQ(PhoenixSynergyBonus::createWithBasePrize(refused), nullptr) << refused;
    }
    EXPECT_NE(PhoenixSynergyBonus::createWithBasePrize(0.0), nullptr);
}

TEST_F(PhoenixSynergyBonusTest, ACollectPostsThePrizeOnceAndTheBonusGoes) {
    RandomSource::setScriptedSequence({3});
    PhoenixSynergyBonus* bonus = PhoenixSynergyBonus::createWithBasePrize(5201);
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->getMultiplier(), PhoenixSynergyBonus::multipliers()[3]);
    qx::Scene* scene = runScene();
    scene->addChild(bonus);
    bonus->retain();
    advance();
    bonus->onCollect();
    bonus->onCollect();
    EXPECT_EQ(bonus->getParent(), nullptr);
    bonus->release();
    ASSERT_EQ(listener.prizes.size(), 1u);
    EXPECT_DOUBLE_EQ(listener.prizes[0], 5201.0 * PhoenixSynergyBonus::multipliers()[3]);
    EXPECT_EQ(listener.multipliers[0], PhoenixSynergyBonus::multipliers()[3]);

    // Without a tap it collects by itself, once.
    PhoenixSynergyBonus* waiting = PhoenixSynergyBonus::createWithBasePrize(100);
    ASSERT_NE(waiting, nullptr);
    scene->addChild(waiting);
    advanceSeconds(PhoenixSynergyBonus::kAutoCollectTime - 0.5);
    EXPECT_EQ(listener.prizes.size(), 1u);
    advanceSeconds(1.0);
    ASSERT_EQ(listener.prizes.size(), 2u);
    advanceSeconds(PhoenixSynergyBonus::kAutoCollectTime);
    EXPECT_EQ(listener.prizes.size(), 2u);
}

}  // namespace
