// A frame of the money grabbers with its hundred objects in the air, the big fan blowing and both side
// blowers on, headless.
//
// BM_MoneyGrabbersFrameGame: the game's own frame (the fixed 1/60 s step, then for every body the sprite
// following it, the soft boundary, the well's and both side blowers' pushes, the well test and the big fan's
// push). BM_MoneyGrabbersFrameBareStep, the reference: a bare b2World::Step of the same bodies (the floor and
// the hundred boxes with their places, speeds, spins, materials and filters) with the same iterations and no
// listener. Goal: the game's frame within 1.5x of the bare step, in the same run.
//
// The objects are the game's own, from a seeded draw. Every 30 frames (untimed) the field is laid out again
// from the same seed, and the fan is given its 2 s again, so every timed frame has a hundred bodies in play
// under every force.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "BenchGame.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "bonus/BonusPhysics.h"
#include "bonus/MoneyGrabbersLayer.h"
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

// The same bodies in a world of their own, copied from the game's world once laid out: what Box2D alone
// spends on the frame.
class BareWorld {
public:
    explicit BareWorld(b2World* source) {
        for (b2Body* body = source->GetBodyList(); body; body = body->GetNext()) {
            Copy copy;
            copy.def.type = body->GetType();
            copy.def.position = body->GetPosition();
            copy.def.angle = body->GetAngle();
            copy.def.linearVelocity = body->GetLinearVelocity();
            copy.def.angularVelocity = body->GetAngularVelocity();
            copy.def.angularDamping = body->GetAngularDamping();
            const b2Fixture* fixture = body->GetFixtureList();
            copy.shape = *static_cast<const b2PolygonShape*>(fixture->GetShape());
            copy.fixture.density = fixture->GetDensity();
            copy.fixture.friction = fixture->GetFriction();
            copy.fixture.restitution = fixture->GetRestitution();
            copy.fixture.filter = fixture->GetFilterData();
            _bodies.push_back(copy);
        }
        newField();
    }

    void newField() {
        _world = std::make_unique<b2World>(b2Vec2(0.f, -9.8f));
        _world->SetContinuousPhysics(true);
        // In the source's order: Box2D lists the newest first, so the oldest is made first.
        for (auto copy = _bodies.rbegin(); copy != _bodies.rend(); ++copy) {
            b2FixtureDef fixture = copy->fixture;
            fixture.shape = &copy->shape;
            _world->CreateBody(&copy->def)->CreateFixture(&fixture);
        }
    }
    void step() { _world->Step(kFrame, 8, 1); }
    int bodyCount() const { return _world->GetBodyCount(); }

private:
    struct Copy {
        b2BodyDef def;
        b2PolygonShape shape;
        b2FixtureDef fixture;
    };
    std::vector<Copy> _bodies;
    std::unique_ptr<b2World> _world;
};

bool opensInPlay(const GrabbersGame& game, benchmark::State& state) {
    if (game.inPlay() && game.grabbers()->getObjectCount() == MoneyGrabbersLayer::kObjectCount) return true;
    state.SkipWithError("the money grabbers do not open with a hundred objects under the fan and both blowers");
    return false;
}

void BM_MoneyGrabbersFrameGame(benchmark::State& state) {
    GrabbersGame game;
    if (!opensInPlay(game, state)) return;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kFramesPerField == 0) {
            state.PauseTiming();
            game.newField();
            state.ResumeTiming();
        }
        game.grabbers()->update(kFrame);
    }
    if (!game.inPlay()) state.SkipWithError("the fan or a blower stopped");
    qx::AutoreleasePool::getInstance()->clear();
}

void BM_MoneyGrabbersFrameBareStep(benchmark::State& state) {
    GrabbersGame game;
    if (!opensInPlay(game, state)) return;
    BareWorld world(game.grabbers()->getPhysics()->getWorld());
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kFramesPerField == 0) {
            state.PauseTiming();
            world.newField();
            state.ResumeTiming();
        }
        world.step();
    }
    if (world.bodyCount() != MoneyGrabbersLayer::kObjectCount + 1) state.SkipWithError("the bare world lost a body");
}

}  // namespace

BENCHMARK(BM_MoneyGrabbersFrameGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoneyGrabbersFrameBareStep)->Unit(benchmark::kMicrosecond);
