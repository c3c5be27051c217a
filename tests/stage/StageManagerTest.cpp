// The base of the machines' add-ons: an engine node that is the stage's child while attached, whose own timers
// run while the stage is on screen and stop when it detaches, holding one reference on itself per attachment.

#include <gtest/gtest.h>

#include <new>

#include "stage/StageFixture.h"
#include "stage/StageManager.h"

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

}  // namespace
