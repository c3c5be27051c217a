// A frame of the vault game with the 180 coins its rain can leave in the world by the end, headless.
//
// BM_VaultFrameGame: the game's own frame (the world's step, the walk over the bodies with the sprites
// following theirs, the two label checks). BM_VaultFrameBareStep, the reference: a bare b2World::Step of the
// same bodies (the box and 180 coins of the same shapes, places and speeds) with the same iterations and no
// listener. Goal: the game's frame within 1.3x of the bare step, in the same run.
//
// The coins stand in 18 columns of 10, one kind a column, so that a column falls together and coins do not
// overtake each other; the box waits off the screen, so none is caught and the count stays 180. Every 30
// frames (untimed) the field is laid out again, so every frame steps coins in the air above and on the
// screen.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>

#include "BareBodies.h"
#include "BenchGame.h"
#include "FieldFrames.h"
#include "ScaledLayout.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "bonus/common/BonusPhysics.h"
#include "bonus/common/BonusVaultLayer.h"
#include "data/ResourceManager.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kColumns = 18;
constexpr int kRows = 10;
constexpr float kSpacing = 62.f;
constexpr int kFramesPerField = 30;
// Off the screen to the left, clear of every column.
const b2Vec2 kBoxAway(-20.f, 2.f);

// Calls place(point, kind) for each of the 180 coins.
void layOutField(const std::function<void(const qx::Vec2&, int)>& place) {
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            place(qx::Vec2(31.f + kSpacing * static_cast<float>(column), 200.f + kSpacing * static_cast<float>(row)),
                  column % 5);
        }
    }
}

class VaultGame {
public:
    VaultGame() {
        if (!_game.ready()) return;
        // The layout factors as the launch sets them: the box's and the coins' speeds scale with them.
        _layout.emplace(2.f);
        RandomSource::setScriptedSequence({0});
        qx::Scene* scene = qx::Scene::create();
        qx::Director::getInstance()->runWithScene(scene);
        qx::Director::getInstance()->mainLoop(kFrame);
        _vault = BonusVaultLayer::create();
        if (!_vault) return;
        scene->addChild(_vault);
        // Its own schedule stays off: the benchmark runs the frame itself.
        _vault->unscheduleAllSelectors();
        _vault->getBox()->SetTransform(kBoxAway, 0.f);
        newField();
    }
    ~VaultGame() { RandomSource::clearScriptedSequence(); }

    BonusVaultLayer* vault() const { return _vault; }

    void newField() {
        BonusPhysics* physics = _vault->getPhysics();
        physics->forEachBody([&](b2Body* body) {
            auto* data = BonusPhysics::userDataOf<bodyUserData>(body);
            if (!data || data->kind != BonusVaultLayer::kKindCoin) return;
            ResourceManager::sharedResourceManager()->removeSprite(data->sprite);
            data->sprite = nullptr;
            physics->destroyBody(body);
        });
        layOutField([&](const qx::Vec2& point, int kind) { _vault->createCoinBodyWithPosition(point, kind); });
        qx::AutoreleasePool::getInstance()->clear();
    }

private:
    BenchGame _game;
    std::optional<ScaledLayout> _layout;
    BonusVaultLayer* _vault = nullptr;
};

// The same bodies in a world of their own, copied from the game's world once laid out: what Box2D alone
// spends on the frame.
class BareWorld {
public:
    explicit BareWorld(const b2World* source) : _bodies(source) { newField(); }

    void newField() {
        _world = std::make_unique<b2World>(b2Vec2(0.f, -10.f));
        _world->SetAllowSleeping(true);
        _world->SetContinuousPhysics(true);
        _bodies.makeIn(_world.get());
    }
    void step() { _world->Step(kFrame, 8, 1); }
    int bodyCount() const { return _world->GetBodyCount(); }

private:
    BareBodies _bodies;
    std::unique_ptr<b2World> _world;
};

void BM_VaultFrameGame(benchmark::State& state) {
    VaultGame game;
    if (!game.vault() || game.vault()->getCoinCount() != kColumns * kRows) {
        state.SkipWithError("the vault does not open with its coin field");
        return;
    }
    runFieldFrames(
        state, kFramesPerField, [&] { game.newField(); }, [&] { game.vault()->tick(kFrame); });
    if (game.vault()->getCoinCount() != kColumns * kRows) state.SkipWithError("a coin was caught or lost");
    qx::AutoreleasePool::getInstance()->clear();
}

void BM_VaultFrameBareStep(benchmark::State& state) {
    VaultGame game;
    if (!game.vault() || game.vault()->getCoinCount() != kColumns * kRows) {
        state.SkipWithError("the vault does not open with its coin field");
        return;
    }
    BareWorld world(game.vault()->getPhysics()->getWorld());
    runFieldFrames(
        state, kFramesPerField, [&] { world.newField(); }, [&] { world.step(); });
    if (world.bodyCount() != kColumns * kRows + 1) state.SkipWithError("the bare world lost a body");
}

}  // namespace

BENCHMARK(BM_VaultFrameGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VaultFrameBareStep)->Unit(benchmark::kMicrosecond);
