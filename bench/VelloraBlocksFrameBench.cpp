// A frame of the crane blocks game with a ten-block tower standing on the ground, headless.
//
// BM_VelloraBlocksFrameGame: the game's own frame (the tower test, the world's step at 60 velocity and 60
// position iterations through the bonus physics helper with its contact listener, the sprites following their
// bodies, the camera check). BM_VelloraBlocksFrameBareStep, the reference: a bare b2World::Step of the same
// bodies (the ground and the ten blocks, same boxes, places and materials) with the same iterations and no
// listener. Goal: the game's frame within 1.5x of the bare step, in the same run.
//
// The tower is laid block on block, exactly touching, every kFramesPerTower frames (untimed) in both worlds,
// so the bodies never fall asleep and every frame solves the stack's contacts. No landing counts: the tower is
// the game's record of blocks already landed.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "BareWorld.h"
#include "BenchGame.h"
#include "ScaledLayout.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "bonus/action/BlocksBonusWorldListener.h"
#include "bonus/action/VelloraBlocksBonus.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kBlocks = 10;
constexpr int kFramesPerTower = 30;
const qx::Size kBlockSize(200.f, 60.f);

// The game with its tower laid by hand: blocks made as the game makes them, each counted as landed.
class TowerGame : public VelloraBlocksBonus {
public:
    static TowerGame* create() {
        auto* game = new (std::nothrow) TowerGame();
        if (game && game->init(nullptr)) {
            game->autorelease();
            return game;
        }
        delete game;
        return nullptr;
    }

    void buildTower() {
        for (int i = 0; i < kBlocks; ++i) {
            qx::Sprite* sprite = qx::Sprite::create();
            sprite->setContentSize(kBlockSize);
            sprite->setPosition(placeOf(i));
            addChild(sprite, 2);
            TowerBlock* block = newBlock(sprite);
            m_bodies.push_back(makeBlockBody(block));
            towerHeight += kBlockSize.height;
            topBlock = block;
            landedBlockId = block->id;
            lastLandingId = block->id;
        }
        stepHeight = kBlockSize.height;
    }
    void relayTower() {
        for (int i = 0; i < kBlocks; ++i) {
            b2Body* body = m_bodies[static_cast<size_t>(i)];
            body->SetTransform(BonusPhysics::toMetres(placeOf(i)), 0.f);
            body->SetLinearVelocity(b2Vec2(0.f, 0.f));
            body->SetAngularVelocity(0.f);
            body->SetAwake(true);
        }
    }
    qx::Vec2 placeOf(int i) const {
        return qx::Vec2(screenSize.width / 2, getGroundTop() + kBlockSize.height * (static_cast<float>(i) + 0.5f));
    }
    int towerBodies() const { return static_cast<int>(m_bodies.size()); }

private:
    TowerGame() = default;
    std::vector<b2Body*> m_bodies;
};

class CraneGame {
public:
    CraneGame() {
        if (!_game.ready()) return;
        _layout.emplace(2.f);
        RandomSource::setScriptedSequence({0});
        qx::Scene* scene = qx::Scene::create();
        qx::Director::getInstance()->runWithScene(scene);
        qx::Director::getInstance()->mainLoop(kFrame);
        _tower = TowerGame::create();
        if (!_tower) return;
        scene->addChild(_tower);
        _tower->buildTower();
        qx::AutoreleasePool::getInstance()->clear();
    }
    ~CraneGame() { RandomSource::clearScriptedSequence(); }
    TowerGame* tower() const { return _tower; }
    bool standing() const { return _tower && !_tower->isGameOver() && _tower->getPhysics(); }

private:
    BenchGame _game;
    std::optional<ScaledLayout> _layout;
    TowerGame* _tower = nullptr;
};

void BM_VelloraBlocksFrameGame(benchmark::State& state) {
    CraneGame game;
    if (!game.standing() || game.tower()->getPhysics()->getBodyCount() != kBlocks + 1) {
        state.SkipWithError("the crane game does not stand its tower");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kFramesPerTower == 0) {
            state.PauseTiming();
            game.tower()->relayTower();
            state.ResumeTiming();
        }
        game.tower()->tick(kFrame);
    }
    if (!game.standing()) state.SkipWithError("the tower fell or the game ended");
    qx::AutoreleasePool::getInstance()->clear();
}

void BM_VelloraBlocksFrameBareStep(benchmark::State& state) {
    CraneGame game;
    if (!game.standing()) {
        state.SkipWithError("the crane game does not stand its tower");
        return;
    }
    BareWorld world(game.tower()->getPhysics()->getWorld());
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kFramesPerTower == 0) {
            state.PauseTiming();
            world.relay();
            state.ResumeTiming();
        }
        world.step(kFrame, VelloraBlocksBonus::kIterations, VelloraBlocksBonus::kIterations);
    }
    if (world.bodyCount() != kBlocks + 1) state.SkipWithError("the bare world lost a body");
}

}  // namespace

BENCHMARK(BM_VelloraBlocksFrameGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VelloraBlocksFrameBareStep)->Unit(benchmark::kMicrosecond);
