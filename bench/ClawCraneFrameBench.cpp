// A frame of the claw crane with its pile of cupcakes settled on the machine's floor and the vacuum cleaner in,
// headless.
//
// BM_ClawCraneFrameGame: the game's own frame with one world step (the fixed 1/30 s step at 8 velocity and 1
// position iterations through the bonus physics helper with the catch listener, then every body's record acted
// on and its sprite following it, the labels checked), and the vacuum's frame (its nozzle, and the pull's
// distance test on every cupcake). BM_ClawCraneFrameBareStep, the reference: a bare b2World::Step(1/30, 8, 1)
// of the same bodies (walls, claw and cupcakes, same shapes, places and materials) in a world of their own with
// the same settings and no listener. Goal: the game's frame within 1.5x of the bare step, in the same run.
//
// The pile is the game's own, from a seeded draw, settled for 10 s of steps before the clock starts. The
// vacuum's nozzle stands above the pile, out of the pull's reach of every cupcake, so both worlds carry the same
// bodies on the same course; every kFramesPerPile frames (untimed) both piles are laid back as they settled.
// No layout factor enters the game (its sizes are its pictures', its speeds the layer's height), so the layout
// is the benchmark game's own.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "BareWorld.h"
#include "BenchGame.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "bonus/arcade/ClawCrane.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"

namespace {

constexpr float kFrame = ClawCrane::kStep;
constexpr int kSettleFrames = 300;
constexpr int kFramesPerPile = 30;
constexpr uint32_t kSeed = 31;

class PileGame : public ClawCrane {
public:
    static PileGame* create() {
        auto* game = new (std::nothrow) PileGame();
        if (game && game->init()) {
            game->autorelease();
            return game;
        }
        delete game;
        return nullptr;
    }

    // The settled pile, remembered for relay.
    void settle() {
        for (int i = 0; i < kSettleFrames; ++i) update(kFrame);
        m_settled.clear();
        getPhysics()->forEachBody([this](b2Body* body) {
            if (body->GetType() == b2_dynamicBody) m_settled.push_back({body, body->GetTransform()});
        });
    }
    void relayPile() {
        for (const Settled& s : m_settled) {
            s.body->SetTransform(s.at.p, s.at.q.GetAngle());
            s.body->SetLinearVelocity(b2Vec2(0.f, 0.f));
            s.body->SetAngularVelocity(0.f);
            s.body->SetAwake(true);
        }
    }
    // The vacuum in from the left, its nozzle at the point (in points).
    void bringVacuumTo(const qx::Vec2& nozzle) {
        RandomSource::setScriptedSequence({0});
        startVacuumCleaner();
        RandomSource::clearScriptedSequence();
        qx::Sprite* cleaner = getVacuum();
        if (!cleaner) return;
        cleaner->stopAllActions();
        const qx::Size size = cleaner->getContentSize();
        cleaner->setPosition(nozzle - qx::Vec2(size.width / 2.f, -size.height / 3.f));
    }
    void frame() {
        update(kFrame);
        vacuumStep(kFrame);
    }
    // The highest point of any cupcake (metres).
    float pileTop() const {
        float top = 0.f;
        for (const Settled& s : m_settled) top = std::max(top, s.at.p.y);
        return top;
    }
    size_t cupcakes() const { return m_settled.size(); }
    // Every cupcake still free where it settled (none pulled in, none caught).
    bool pileFree() {
        bool allFree = true;
        getPhysics()->forEachBody([&](b2Body* body) {
            const ClawCraneBodyData* data = dataOf(body);
            if (data && data->category == ClawCraneBodyData::kCupcake) {
                allFree = allFree && data->state == ClawCraneBodyData::kFree;
            }
        });
        return allFree;
    }

private:
    PileGame() = default;
    struct Settled {
        b2Body* body;
        b2Transform at;
    };
    std::vector<Settled> m_settled;
};

class CraneGame {
public:
    CraneGame() {
        if (!_game.ready()) return;
        qx::Director* director = qx::Director::getInstance();
        qx::Scene* scene = qx::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(1.f / 60.f);
        RandomSource::seed(kSeed);
        _crane = PileGame::create();
        if (!_crane) return;
        scene->addChild(_crane);
        // Its own schedules stay off: the benchmark runs the frame itself.
        _crane->unscheduleAllSelectors();
        _crane->settle();
        // Above the pile by more than the pull's reach.
        const float above = (_crane->pileTop() + ClawCrane::kSuckReach + 1.f) * BonusPhysics::kPointsPerMetre;
        _crane->bringVacuumTo(qx::Vec2(_crane->getContentSize().width / 2.f, above));
        _crane->relayPile();
        qx::AutoreleasePool::getInstance()->clear();
    }
    PileGame* crane() const { return _crane; }
    bool settled() const { return _crane && _crane->cupcakes() > 0 && _crane->getVacuum(); }

private:
    BenchGame _game;
    PileGame* _crane = nullptr;
};

bool opensSettled(const CraneGame& game, benchmark::State& state) {
    if (game.settled()) return true;
    state.SkipWithError("the claw crane does not open with a pile and its vacuum");
    return false;
}

void BM_ClawCraneFrameGame(benchmark::State& state) {
    CraneGame game;
    if (!opensSettled(game, state)) return;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kFramesPerPile == 0) {
            state.PauseTiming();
            game.crane()->relayPile();
            state.ResumeTiming();
        }
        game.crane()->frame();
    }
    state.counters["cupcakes"] = static_cast<double>(game.crane()->cupcakes());
    state.counters["pile_top"] = game.crane()->pileTop() * BonusPhysics::kPointsPerMetre;
    if (!game.crane()->pileFree()) state.SkipWithError("a cupcake was pulled in or caught");
    qx::AutoreleasePool::getInstance()->clear();
}

void BM_ClawCraneFrameBareStep(benchmark::State& state) {
    CraneGame game;
    if (!opensSettled(game, state)) return;
    BareWorld world(game.crane()->getPhysics()->getWorld());
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kFramesPerPile == 0) {
            state.PauseTiming();
            world.relay();
            state.ResumeTiming();
        }
        world.step(kFrame, ClawCrane::kVelocityIterations, ClawCrane::kPositionIterations);
    }
    state.counters["cupcakes"] = static_cast<double>(game.crane()->cupcakes());
    if (world.bodyCount() != game.crane()->getPhysics()->getBodyCount()) {
        state.SkipWithError("the bare world lost a body");
    }
}

}  // namespace

BENCHMARK(BM_ClawCraneFrameGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClawCraneFrameBareStep)->Unit(benchmark::kMicrosecond);
