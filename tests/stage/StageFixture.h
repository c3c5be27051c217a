#pragma once
// A machine opened for a test: the tag becomes the current theme, a plain stage is built and added to the
// running scene (entered at once), on the game fixture's launch state, wallet and level. The request hub is
// shut down after every case, so no reply reaches a stage of a later case.

#include <chrono>
#include <string>
#include <thread>

#include "app/GameApplication.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "net/TaskExecutor.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "stage/BaseStage.h"
#include "support/GameTest.h"
#include "support/WorkerWait.h"
#include "tools/RandomSource.h"
#include "tools/StageFactoryTable.h"
#include "tools/Tools.h"

namespace stagetest {

class StageFixture : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        _scene = runScene();
    }

    void TearDown() override {
        if (_stage) {
            _stage->removeFromParentAndCleanup(true);
            _stage->release();
            _stage = nullptr;
        }
        advance();
        drainRequests();
        TaskManager::purgeTaskManager();
        qxtest::GameTest::TearDown();
    }

    // The stage of the tag on the running scene; nullptr when it refused to open. The fixture keeps a
    // reference until the case ends.
    BaseStage* open(const std::string& tag) { return openAs<BaseStage>(tag); }

    // The same with a machine class of the test (it needs a static create()).
    template <typename Stage>
    Stage* openAs(const std::string& tag) {
        close();
        g_sCurrentTheme = tag;
        Stage* stage = Stage::create();
        if (!stage) return nullptr;
        stage->retain();
        _scene->addChild(stage);
        _stage = stage;
        return stage;
    }

    // Removes the open stage from the scene (its exit runs) and gives the fixture's reference back.
    void close() {
        if (!_stage) return;
        _stage->removeFromParentAndCleanup(true);
        _stage->release();
        _stage = nullptr;
    }

    // Frames until the condition holds, at most `frames` of them; whether it held.
    template <typename Condition>
    bool runUntil(Condition condition, int frames = 60 * 30) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            advance();
        }
        return condition();
    }

    // Frames until the stage is idle again after a spin (and the free spins the draws may have won).
    // A win celebration or the free-spins popup waits for the player: a tap every half second closes it.
    bool runUntilIdle(BaseStage* stage) {
        int frames = 0;
        return runUntil(
            [this, stage, &frames] {
                if (++frames % 30 == 0 && !stage->isContinueProcess() && !stage->getSpinFlag()) tap({568.f, 320.f});
                return stage->isContinueProcess();
            },
            60 * 600);
    }

    qx::Scene* scene() const { return _scene; }

    // The requests a machine sends while it opens fail at once (nothing listens on the address); their
    // replies are let in before the hub is shut down, so one-shot reply blocks get to release themselves.
    // The replies come from worker threads: the frames wait for their hand-overs (support/WorkerWait.h).
    void drainRequests() {
        EXPECT_TRUE(qxtest::drainTasks([this] { advance(); })) << "a request of the machine never ended";
    }

private:
    qx::Scene* _scene = nullptr;
    BaseStage* _stage = nullptr;
};

}  // namespace stagetest
