#pragma once
// A machine opened for a test: the tag becomes the current theme, a plain stage is built and added to the
// running scene (entered at once), and the wallet, level and spin counters start from known values. The
// request hub is shut down after every case, so no reply reaches a stage of a later case.

#include <chrono>
#include <string>
#include <thread>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "net/TaskExecutor.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "stage/BaseStage.h"
#include "stage/RandomSource.h"
#include "support/EngineTest.h"
#include "tools/Tools.h"

namespace stagetest {

class StageFixture : public qxtest::EngineTest {
protected:
    void SetUp() override {
        qxtest::EngineTest::SetUp();
        _savedTheme = g_sCurrentTheme;
        _savedBaseUrl = g_baseApiUrl;
        // Nothing listens here: every request fails at once, as offline.
        g_baseApiUrl = "http://127.0.0.1:1/mobile/";
        _scene = runScene();
        g_rMyBalance = 100000.0;
        g_rMyGems = 50;
        g_rMyBlackDiamonds = 100;
        g_nLevel = 10;
        g_nSpinCount = 0;
        g_isInChallenge = false;
        g_eSpinType = 0;
        RandomSource::clearScriptedSequence();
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
        RandomSource::clearScriptedSequence();
        g_sCurrentTheme = _savedTheme;
        g_baseApiUrl = _savedBaseUrl;
        qxtest::EngineTest::TearDown();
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

    qx::Scene* scene() const { return _scene; }

    // The requests a machine sends while it opens fail at once (nothing listens on the address); their
    // replies are let in before the hub is shut down, so one-shot reply blocks get to release themselves.
    // The replies come from worker threads, hence the short real waits, bounded by a deadline.
    void drainRequests() {
        TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (executor && executor->getTaskCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            advance();
        }
    }

private:
    qx::Scene* _scene = nullptr;
    BaseStage* _stage = nullptr;
    std::string _savedTheme;
    std::string _savedBaseUrl;
};

}  // namespace stagetest
