// The base of the machines' add-ons: an engine node that is the stage's child while attached, whose own timers
// run while the stage is on screen and stop when it detaches, holding one reference on itself per attachment;
// the managers that detach on a machine's exit keep to the next machine opened straight from it.

#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "base/NotificationCenter.h"
#include "collections/PuzzleExperienceManager.h"
#include "features/LotteryDudeManager.h"
#include "features/RainbowJackpotManager.h"
#include "machines/reels/PurchaseDependantManager.h"
#include "stage/StageFixture.h"
#include "stage/StageManager.h"
#include "vip/VIPSuitsStageManager.h"
#include "vip/VipCollectionManager.h"

namespace {

class CountingManager : public StageManager {
public:
    static CountingManager* make() { return new (std::nothrow) CountingManager(); }
    const char* getManagerName() const override { return "CountingManager"; }
    void registerStageManager() override {
        StageManager::registerStageManager();
        attachToStage(BaseStage::Instance(), 24);
        schedule(schedule_selector(CountingManager::tick), 0.1f);
    }
    void tick(float) { ++ticks; }
    int ticks = 0;
};

class StageManagerTest : public stagetest::StageFixture {};

TEST_F(StageManagerTest, AnAttachedManagerIsTheStagesChildAndItsTimersEndWithTheDetachment) {
    CountingManager* manager = CountingManager::make();
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    manager->registerStageManager();
    EXPECT_EQ(manager->getParent(), stage);
    EXPECT_EQ(manager->getZOrder(), 24);
    EXPECT_TRUE(manager->isRunning());
    EXPECT_EQ(manager->getReferenceCount(), 3u) << "its own, the registration's, the stage's";
    advanceSeconds(1.0, 0.5f);
    EXPECT_EQ(manager->ticks, 10);

    // Registered again for the same stage: no second reference, no second child.
    manager->registerStageManager();
    EXPECT_EQ(manager->getReferenceCount(), 3u);
    EXPECT_EQ(manager->getRegistrationCount(), 2);

    manager->unregisterStageManager();
    EXPECT_EQ(manager->getParent(), nullptr);
    EXPECT_FALSE(manager->isRegistered());
    EXPECT_EQ(manager->getReferenceCount(), 1u);
    advanceSeconds(1.0);
    EXPECT_EQ(manager->ticks, 10) << "its timers stopped with the removal";
    manager->unregisterStageManager();  // a second detachment changes nothing
    EXPECT_EQ(manager->getReferenceCount(), 1u);

    // Attached to the next machine; the machine's removal takes the manager's timers along.
    BaseStage* next = open("casino");
    ASSERT_NE(next, nullptr);
    manager->registerStageManager();
    EXPECT_EQ(manager->getParent(), next);
    advanceSeconds(0.5);
    EXPECT_EQ(manager->ticks, 15);
    close();
    advanceSeconds(1.0);
    EXPECT_EQ(manager->ticks, 15);
    EXPECT_FALSE(manager->doesStageManagerHandleTheme("casino"));
    manager->unregisterStageManager();
    manager->release();
}

// Going from one machine straight to the next, the factory attaches the managers to the new machine before
// the old one runs its exit: that exit names its stage, and each manager detaches only for its own.
TEST_F(StageManagerTest, TheExitOfTheMachineLeftBehindKeepsEveryManagerOnTheNextOne) {
    struct Row {
        const char* name;
        // Called afresh each time: a manager that is not attached may be gone (one made on demand).
        std::function<StageManager*()> manager;
        std::function<bool()> attached;
        const char* first;  // two machines the manager serves
        const char* next;
    };
    const Row rows[] = {
        {"VIP suits", [] { return VIPSuitsStageManager::sharedManager(); },
         [] { return VIPSuitsStageManager::sharedManager()->isRegistered(); }, "vegas_victory", "epic_zeus"},
        {"VIP collection", [] { return VipCollectionManager::sharedManager(); },
         [] { return VipCollectionManager::sharedManager()->isRegistered(); }, "vegas_victory", "epic_zeus"},
        {"puzzle", [] { return PuzzleExperienceManager::sharedManager(); },
         [] { return PuzzleExperienceManager::sharedManager()->isRegistered(); }, "casino", "vegas_victory"},
        {"lottery dude", [] { return LotteryDudeManager::sharedManager(); },
         [] { return LotteryDudeManager::sharedManager()->isAttached(); }, "casino", "vegas_victory"},
        {"rainbow jackpot", [] { return RainbowJackpotManager::sharedManager(); },
         [] { return RainbowJackpotManager::sharedManager()->isAttached(); }, "casino", "vegas_victory"},
        {"purchase bar", [] { return PurchaseDependantManager::sharedManager(); },
         [] { return PurchaseDependantManager::sharedManager()->isAttached(); }, "dogs", "fishbowl"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.manager(), nullptr);
        ASSERT_NE(open(row.first), nullptr);
        row.manager()->registerStageManager();
        g_sCurrentTheme = row.next;
        qx::RefPtr<BaseStage> next(BaseStage::create());
        ASSERT_NE(next.get(), nullptr);
        scene()->addChild(next.get());
        row.manager()->registerStageManager();

        close();  // the machine left behind runs its exit
        EXPECT_TRUE(row.attached()) << "it stays on the next machine";
        next->removeFromParentAndCleanup(true);  // then the next machine's own exit
        EXPECT_FALSE(row.attached()) << "it leaves with its machine";
        row.manager()->unregisterStageManager();
        drainRequests();
    }
}

}  // namespace
