// A frame of the bubbles bonus with its box full: 150 bubbles at rest on the floor under the playing gravity.
//
// BM_BubblesFrameBareStep, the reference: b2World::Step(1/60, 8, 1) of a bare world holding the same bodies
// (the box's three edges and a copy of every bubble: its place, speed, circle and material). BM_BubblesFrame:
// the game's own frame on its world, the step through the bonus physics helper, the 150 sprites following
// their bodies and the labels, plus one tap's test of every bubble at a point above the pile (no bubble
// under it, so the box stays as it is). Goal: within 1.3x of the reference, in the same run.
//
// The bubbles are the game's own: Go pressed, the ten waves dropped from a seeded draw, then 10 s of frames
// to let them settle. The clock does not run (the frames are the game's update alone).

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>

#include "BareBodies.h"
#include "BenchGame.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "bonus/common/Bubbles.h"
#include "nodes/Scene.h"
#include "tools/RandomSource.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

class FullBox {
public:
    FullBox() {
        if (!_game.ready()) return;
        qx::Director* director = qx::Director::getInstance();
        qx::Scene* scene = qx::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(kFrame);
        RandomSource::seed(29);
        _bubbles = Bubbles::create();
        if (!_bubbles) return;
        scene->addChild(_bubbles);
        _bubbles->removeIntro();
        // The ten waves, then the playing gravity; the clock's own ticks are left out below.
        for (int i = 0; i <= Bubbles::kFillWaves; ++i) _bubbles->preLoadTimeCount(0.f);
        _bubbles->unscheduleAllSelectors();
        for (int i = 0; i < 600; ++i) _bubbles->update(kFrame);
    }
    ~FullBox() { RandomSource::useSystemSource(); }

    // The game, once its 150 bubbles all lie inside the window.
    Bubbles* bubbles() const {
        if (!_bubbles || _bubbles->getBubbleCount() != 150) return nullptr;
        const float top = qx::Director::getInstance()->getWinSize().height;
        for (b2Body* body = _bubbles->getWorld()->GetBodyList(); body; body = body->GetNext())
            if (Bubbles::dataOf(body) && 32.f * body->GetPosition().y > top) return nullptr;
        return _bubbles;
    }

    // A bare world with the same bodies as the game's, as they are now.
    std::unique_ptr<b2World> bareCopy() const {
        b2World* source = _bubbles->getWorld();
        auto world = std::make_unique<b2World>(source->GetGravity());
        world->SetAllowSleeping(source->GetAllowSleeping());
        world->SetContinuousPhysics(source->GetContinuousPhysics());
        BareBodies(source).makeNewestFirstIn(world.get());
        return world;
    }

private:
    BenchGame _game;
    Bubbles* _bubbles = nullptr;
};

void BM_BubblesFrameBareStep(benchmark::State& state) {
    FullBox box;
    if (!box.bubbles()) {
        state.SkipWithError("the bubbles game does not fill its box with 150 bubbles at rest in the window");
        return;
    }
    std::unique_ptr<b2World> world = box.bareCopy();
    for (auto _ : state) world->Step(kFrame, 8, 1);
    qx::AutoreleasePool::getInstance()->clear();
}

void BM_BubblesFrame(benchmark::State& state) {
    FullBox box;
    Bubbles* game = box.bubbles();
    if (!game) {
        state.SkipWithError("the bubbles game does not fill its box with 150 bubbles at rest in the window");
        return;
    }
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    const qx::Vec2 abovePile(0.5f * window.width, window.height - 10.f);
    for (auto _ : state) {
        game->update(kFrame);
        game->tapAt(abovePile);
    }
    if (game->getScore() != 0) state.SkipWithError("the tap popped a bubble: the box did not stay as it was");
    qx::AutoreleasePool::getInstance()->clear();
}

}  // namespace

BENCHMARK(BM_BubblesFrameBareStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BubblesFrame)->Unit(benchmark::kMicrosecond);
