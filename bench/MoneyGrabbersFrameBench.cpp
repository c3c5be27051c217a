// A frame of the money grabbers with its hundred objects in the air, the big fan blowing and both side
// blowers on, headless.
//
// BM_MoneyGrabbersFrameGame: the game's own frame (the fixed 1/60 s step through the bonus physics helper,
// then for every body the sprite following it, the soft boundary, the well's and both side blowers' pushes,
// the well test and the big fan's push). BM_MoneyGrabbersFrameBareStep, the reference: a bare
// b2World::Step(1/60, 8, 1) of the same bodies in the same states. The forces move the bodies far more than
// gravity alone, and a busier world costs Box2D more (proxies leave their boxes, pairs are looked up again),
// so a copy left to fall on its own would be no measure of the same bodies: the reference steps the game's
// own world, and between its timed steps (untimed) the game's frame work after the step runs, so both runs
// follow the same trajectory. Goal: the game's frame within 1.5x of the bare step, in the same run.
//
// The objects are the game's own, from a seeded draw. Every 30 frames (untimed) the field is laid out again
// from the same seed, and the fan is given its 2 s again, so every timed frame has a hundred bodies in play
// under every force.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "BenchGame.h"
#include "FieldFrames.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "bonus/action/MoneyGrabbersLayer.h"
#include "bonus/common/BonusPhysics.h"
#include "nodes/Scene.h"
#include "tools/RandomSource.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kFramesPerField = 30;
constexpr uint32_t kSeed = 30;
// The draw that makes a fan.
constexpr uint32_t kFanDraw = 210;

class GrabbersGame {
public:
    GrabbersGame() {
        if (!_game.ready()) return;
        qx::Director* director = qx::Director::getInstance();
        qx::Scene* scene = qx::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(kFrame);
        RandomSource::seed(kSeed);
        _grabbers = MoneyGrabbersLayer::create();
        if (!_grabbers) return;
        scene->addChild(_grabbers);
        // Its own schedules stay off: the benchmark runs the frame itself.
        _grabbers->unscheduleAllSelectors();
        // Both side blowers on (a draw below 50 each).
        RandomSource::setScriptedSequence({0});
        _grabbers->switchWell(0.f);
        RandomSource::clearScriptedSequence();
        newField();
    }
    ~GrabbersGame() { RandomSource::clearScriptedSequence(); }

    MoneyGrabbersLayer* grabbers() const { return _grabbers; }
    bool inPlay() const {
        return _grabbers && _grabbers->isFanActive() && _grabbers->isLeftBlowerOn() && _grabbers->isRightBlowerOn();
    }

    void newField() {
        clear();
        // A fan shot into the well: the big fan blows for the next 2 s.
        RandomSource::setScriptedSequence({kFanDraw});
        _grabbers->spawnObject(_grabbers->getWellPosition());
        _grabbers->update(kFrame);
        RandomSource::clearScriptedSequence();
        clear();
        RandomSource::seed(kSeed);
        _grabbers->createDollars();
        qx::AutoreleasePool::getInstance()->clear();
    }

private:
    void clear() {
        _grabbers->getPhysics()->forEachBody([this](b2Body* body) {
            if (BonusPhysics::userDataOf<GrabObject>(body)) _grabbers->destroyBody(body);
        });
    }

    BenchGame _game;
    MoneyGrabbersLayer* _grabbers = nullptr;
};

bool opensInPlay(const GrabbersGame& game, benchmark::State& state) {
    if (game.inPlay() && game.grabbers()->getObjectCount() == MoneyGrabbersLayer::kObjectCount) return true;
    state.SkipWithError("the money grabbers do not open with a hundred objects under the fan and both blowers");
    return false;
}

void BM_MoneyGrabbersFrameGame(benchmark::State& state) {
    GrabbersGame game;
    if (!opensInPlay(game, state)) return;
    runFieldFrames(
        state, kFramesPerField, [&] { game.newField(); }, [&] { game.grabbers()->update(kFrame); });
    if (!game.inPlay()) state.SkipWithError("the fan or a blower stopped");
    qx::AutoreleasePool::getInstance()->clear();
}

void BM_MoneyGrabbersFrameBareStep(benchmark::State& state) {
    GrabbersGame game;
    if (!opensInPlay(game, state)) return;
    b2World* world = game.grabbers()->getPhysics()->getWorld();
    // Bare: not even the helper's contact guard (the game listens to no contact).
    world->SetContactListener(nullptr);
    runFieldFrames(
        state, kFramesPerField, [&] { game.newField(); },
        [&] {
            world->Step(kFrame, 8, 1);
            state.PauseTiming();
            game.grabbers()->moveObjects(kFrame);
            state.ResumeTiming();
        });
    if (!game.inPlay()) state.SkipWithError("the fan or a blower stopped");
    qx::AutoreleasePool::getInstance()->clear();
}

}  // namespace

BENCHMARK(BM_MoneyGrabbersFrameGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoneyGrabbersFrameBareStep)->Unit(benchmark::kMicrosecond);
