// A frame of the ball machine "dxball", headless, at 60 fps.
//
// BM_DxballFrameMachineAlone, the reference: one frame of the machine open and idle between spins (the bar
// and the masked wall beside the reels, the paddle pushed about every 3 s). BM_DxballFrameGameRunning: one
// frame of the same machine with the brick game over it, a ball in play (the world's step, the contact walk,
// the sprites, the clock and the bars, under the machine's own frame). Goal: within 1.5x of the reference.
//
// The machine's board is given low enough to leave the wall its five rows above it, so the game runs on a
// full wall. A game that ends (clock, third ball, cleared wall) or a countdown after a lost ball is set going
// again untimed.

#include <benchmark/benchmark.h>

#include <new>

#include "BenchGame.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "nodes/Scene.h"
#include "side_experiences/DxballGameLayer.h"
#include "side_experiences/DxballSideExperience.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

class WallRoomHost : public BaseStageWithSideExperienceEntryPoints {
public:
    static WallRoomHost* create() { return qx::createWith(new (std::nothrow) WallRoomHost()); }
    qx::Vec2 getBgBoardPosition() override { return qx::Vec2(568.f, 250.f); }
    qx::Size getBgBoardSize() override { return qx::Size(700.f, 300.f); }
};

class DxballMachine {
public:
    DxballMachine() {
        if (!_game.ready()) return;
        qx::Director* director = qx::Director::getInstance();
        qx::Scene* scene = qx::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(kFrame);
        g_sCurrentTheme = "dxball";
        AppSettings::setDidSeeBetWithBlackDiamondsWinCoinsPopupForStage("dxball", true);
        AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage("dxball", true);
        AppSettings::setNumberOfCollectedBallInDxballSideExperienceForTheme("dxball", 0);
        Wallet::putBlackDiamonds(1000000000, "bench");
        RandomSource::setScriptedSequence({0});
        _stage = WallRoomHost::create();
        if (!_stage) return;
        scene->addChild(_stage);
        for (int i = 0; i < 30; ++i) director->mainLoop(kFrame);
        for (SideExperience* experience : _stage->getSideExperiences()) {
            if (auto* bar = dynamic_cast<DxballSideExperience*>(experience)) _bar = bar;
        }
        if (_bar) _bar->removeInfoPopup(nullptr);
        frames(10);
    }
    ~DxballMachine() { RandomSource::clearScriptedSequence(); }

    DxballSideExperience* bar() const { return _bar; }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) qx::Director::getInstance()->mainLoop(kFrame);
    }

    // A game with a ball in play: one that has ended is collected and a new one opened, a countdown is
    // waited out. False when the game does not come back.
    bool gameInPlay() {
        DxballGameLayer* game = _bar ? _bar->getGameLayer() : nullptr;
        if (!game) return false;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            if (game->isRunning() && game->getBallBody()) return true;
            if (_bar->getChildByTag(DxballSideExperience::kPrizePopupTag)) {
                _bar->removeWinningPopupAndFinishGame(nullptr);
            } else if (!_bar->isInGame()) {
                _bar->startGame();
            } else if (game->getChildByTag(DxballGameLayer::kInfoPopupTag)) {
                game->removeInfoPopupAndStartGame(nullptr);
            }
            frames(1);
        }
        return false;
    }

private:
    BenchGame _game;
    WallRoomHost* _stage = nullptr;
    DxballSideExperience* _bar = nullptr;
};

void BM_DxballFrameMachineAlone(benchmark::State& state) {
    DxballMachine machine;
    if (!machine.bar()) {
        state.SkipWithError("the ball machine does not open with its bar");
        return;
    }
    for (auto _ : state) DxballMachine::frames(1);
    qx::AutoreleasePool::getInstance()->clear();
}

void BM_DxballFrameGameRunning(benchmark::State& state) {
    DxballMachine machine;
    if (!machine.bar() || !machine.gameInPlay()) {
        state.SkipWithError("the brick game does not run on the ball machine");
        return;
    }
    DxballGameLayer* game = machine.bar()->getGameLayer();
    for (auto _ : state) {
        if (!game->isRunning() || !game->getBallBody()) {
            state.PauseTiming();
            const bool back = machine.gameInPlay();
            state.ResumeTiming();
            if (!back) {
                state.SkipWithError("the brick game did not come back");
                return;
            }
        }
        DxballMachine::frames(1);
    }
    qx::AutoreleasePool::getInstance()->clear();
}

}  // namespace

BENCHMARK(BM_DxballFrameMachineAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DxballFrameGameRunning)->Unit(benchmark::kMicrosecond);
