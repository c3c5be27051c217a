// A frame of the coin flow with its stream pouring over a full screen of coins, headless.
//
// BM_CoinFlowFrameGame: the game's own frame at 30 frames a second (one fixed 1/30 s step through the bonus
// physics helper with the game's contact listener, the walk over the bodies with the pictures following
// theirs, the labels), then the stream's frame: every candidate coin at the tube's mouth tested for overlap
// against the picture of every body in the world. BM_CoinFlowFrameBareStep, the reference: a bare
// b2World::Step(1/30, 8, 1) of the same bodies (the same coins, glasses, tube and edges, in the same places
// and at the same speeds) with no listener. Goal: the game's frame within 3x of the bare step, in the same
// run.
//
// The field: 360 coins in 36 columns of 10 over the middle of the screen, a glass in each lane, the stream
// aimed down. Every 15 frames (untimed) the field is laid out again, so every timed frame has the screen
// full of coins in the air.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <optional>

#include "BareBodies.h"
#include "BenchGame.h"
#include "FieldFrames.h"
#include "ScaledLayout.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "bonus/arcade/CoinFlow.h"
#include "bonus/common/BonusPhysics.h"
#include "nodes/Scene.h"
#include "tools/RandomSource.h"

namespace {

constexpr int kColumns = 36;
constexpr int kRows = 10;
constexpr float kSpacing = 30.f;
constexpr int kFramesPerField = 15;
constexpr int kFieldCoins = kColumns * kRows;
// A draw that makes a plain coin, a plain glass and no bell.
constexpr uint32_t kDraw = 50;

class CoinFlowGame {
public:
    CoinFlowGame() {
        if (!_game.ready()) return;
        // The layout factors as the launch sets them.
        _layout.emplace(2.f);
        RandomSource::setScriptedSequence({kDraw});
        qx::Scene* scene = qx::Scene::create();
        qx::Director::getInstance()->runWithScene(scene);
        qx::Director::getInstance()->mainLoop(CoinFlow::kStep);
        _flow = CoinFlow::create();
        if (!_flow) return;
        scene->addChild(_flow);
        _flow->removeIntro();
        // Its own schedules stay off: the benchmark runs the frame itself.
        _flow->unscheduleAllSelectors();
        newField();
    }
    ~CoinFlowGame() { RandomSource::clearScriptedSequence(); }

    CoinFlow* flow() const { return _flow; }
    int coins() const { return _flow ? _flow->countBodies(CoinFlowBodyData::kCoin) : 0; }

    void newField() {
        BonusPhysics* physics = _flow->getPhysics();
        physics->forEachBody([&](b2Body* body) {
            auto* record = BonusPhysics::userDataOf<CoinFlowBodyData>(body);
            if (!record || (record->kind != CoinFlowBodyData::kCoin && record->kind != CoinFlowBodyData::kPlatform))
                return;
            _flow->removeBody(body);
        });
        const qx::Size window = qx::Director::getInstance()->getWinSize();
        const float left = (window.width - kSpacing * (kColumns - 1)) * 0.5f;
        for (int column = 0; column < kColumns; ++column) {
            for (int row = 0; row < kRows; ++row) {
                const qx::Vec2 at(left + kSpacing * static_cast<float>(column),
                                  220.f + kSpacing * static_cast<float>(row));
                _flow->createCoinBodyWithPosition(at, qx::Vec2(window.width * 0.5f, 0.f), column % 3 == 0 ? 1 : 0);
            }
        }
        b2Body* lower = _flow->createMovingPlatformAtHeight(_flow->getLowerLaneHeight(), false, 3.5f, 3);
        lower->SetTransform(BonusPhysics::toMetres(qx::Vec2(window.width * 0.3f, _flow->getLowerLaneHeight())), 0.f);
        b2Body* upper = _flow->createMovingPlatformAtHeight(_flow->getUpperLaneHeight(), true, 5.5f, 3);
        upper->SetTransform(BonusPhysics::toMetres(qx::Vec2(window.width * 0.7f, _flow->getUpperLaneHeight())), 0.f);
        qx::AutoreleasePool::getInstance()->clear();
    }

    void frame() {
        _flow->update(CoinFlow::kStep);
        _flow->coinStream(CoinFlow::kStep);
    }

private:
    BenchGame _game;
    std::optional<ScaledLayout> _layout;
    CoinFlow* _flow = nullptr;
};

bool opensFull(const CoinFlowGame& game, benchmark::State& state) {
    if (game.flow() && game.coins() == kFieldCoins) return true;
    state.SkipWithError("the coin flow does not open with its field of coins");
    return false;
}

// The same bodies in a world of their own, copied from the game's world once laid out.
class BareWorld {
public:
    explicit BareWorld(const b2World* source) : _bodies(source) { newField(); }

    void newField() {
        _world = std::make_unique<b2World>(b2Vec2(0.f, CoinFlow::kGravity));
        _world->SetAllowSleeping(true);
        // As a glass leaves the game's world.
        _world->SetContinuousPhysics(false);
        _world->SetSubStepping(false);
        _bodies.makeIn(_world.get());
    }
    void step() { _world->Step(CoinFlow::kStep, 8, 1); }

private:
    BareBodies _bodies;
    std::unique_ptr<b2World> _world;
};

void BM_CoinFlowFrameGame(benchmark::State& state) {
    CoinFlowGame game;
    if (!opensFull(game, state)) return;
    runFieldFrames(
        state, kFramesPerField, [&] { game.newField(); }, [&] { game.frame(); });
    if (game.coins() < kFieldCoins) state.SkipWithError("coins of the field were lost");
    qx::AutoreleasePool::getInstance()->clear();
}

void BM_CoinFlowFrameBareStep(benchmark::State& state) {
    CoinFlowGame game;
    if (!opensFull(game, state)) return;
    BareWorld world(game.flow()->getPhysics()->getWorld());
    runFieldFrames(
        state, kFramesPerField, [&] { world.newField(); }, [&] { world.step(); });
}

}  // namespace

BENCHMARK(BM_CoinFlowFrameGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoinFlowFrameBareStep)->Unit(benchmark::kMicrosecond);
