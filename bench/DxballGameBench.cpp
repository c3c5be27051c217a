// The ball machine's brick game, headless.
//
// BM_DxballBareWorldStep, the reference: Box2D's own step at 10 velocity and 10 position iterations of the
// game's world in play (the full wall of 60 bricks, the ball, the paddle on its prismatic joint, a falling
// power-up and a volley of bullets). BM_DxballGameTick: the game's frame step on the same world (the step, the
// walk over the bodies with the ball's speed rules and the sprites following their bodies, the contact walk
// with its hits). Goal: within 2x of the reference.
//
// Each round plays 30 frames from a freshly built world, so the wall stays (nearly) whole and the power-up is
// still falling; building the round is not timed.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "BenchGame.h"
#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "nodes/Scene.h"
#include "side_experiences/DxballGameLayer.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kRoundFrames = 30;

class Round {
public:
    Round() {
        if (!_game.ready()) return;
        qx::Director* director = qx::Director::getInstance();
        _scene = qx::Scene::create();
        director->runWithScene(_scene);
        director->mainLoop(kFrame);
        RandomSource::setScriptedSequence({0});
    }
    ~Round() {
        RandomSource::clearScriptedSequence();
        release();
    }

    // A game in play on a full wall: the guns caught and one volley rising, a power-up falling from above the
    // paddle, the ball rising under the wall's middle.
    DxballGameLayer* build() {
        release();
        if (!_scene) return nullptr;
        AppSettings::setPatternIdInDxballSideExperienceForTheme("dxball", 2);
        _layer = DxballGameLayer::createWithBgboardSize(qx::Size(700.f, 300.f), qx::Vec2(568.f, 250.f));
        if (!_layer) return nullptr;
        _layer->retain();
        _scene->addChild(_layer);
        qx::ActionManager* actions = qx::Director::getInstance()->getActionManager();
        _layer->startGame();
        actions->update(0.7f);
        _layer->removeInfoPopupAndStartGame(nullptr);
        for (int i = 0; i < 4 && !_layer->getBallBody(); ++i) actions->update(1.f);
        if (!_layer->getBallBody()) return nullptr;
        b2Body* ball = _layer->getBallBody();
        ball->SetType(b2_staticBody);
        const qx::Vec2 paddle = _layer->getPaddleSprite()->getPosition();
        _layer->dropSpecialtyTowardsPaddle(DxballGameLayer::SPECIALTY_GUNS, qx::Vec2(paddle.x, paddle.y + 60.f));
        for (int i = 0; i < 120 && _layer->getSpecialtyBody(); ++i) _layer->tick(kFrame);
        actions->update(1.f);  // the guns' first volley
        _layer->dropSpecialtyTowardsPaddle(DxballGameLayer::SPECIALTY_PIERCING, qx::Vec2(paddle.x + 200.f, 420.f));
        ball->SetType(b2_dynamicBody);
        ball->SetTransform(b2Vec2(568.f / DxballGameLayer::kPointsPerMetre, 330.f / DxballGameLayer::kPointsPerMetre),
                           0.f);
        ball->SetLinearVelocity(b2Vec2(3.f, 15.f));
        qx::AutoreleasePool::getInstance()->clear();
        return _layer;
    }

private:
    void release() {
        if (!_layer) return;
        _layer->removeFromParent();
        _layer->release();
        _layer = nullptr;
        qx::AutoreleasePool::getInstance()->clear();
    }

    BenchGame _game;
    qx::Scene* _scene = nullptr;
    DxballGameLayer* _layer = nullptr;
};

template <typename Frame>
void playRounds(benchmark::State& state, Frame frame) {
    Round round;
    DxballGameLayer* layer = round.build();
    if (!layer) {
        state.SkipWithError("the brick game does not open");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        if (frames == kRoundFrames) {
            state.PauseTiming();
            layer = round.build();
            frames = 0;
            state.ResumeTiming();
            if (!layer) {
                state.SkipWithError("the brick game does not open again");
                return;
            }
        }
        frame(layer);
        ++frames;
    }
}

void BM_DxballBareWorldStep(benchmark::State& state) {
    playRounds(state, [](DxballGameLayer* layer) {
        layer->getWorld()->Step(kFrame, DxballGameLayer::kVelocityIterations, DxballGameLayer::kPositionIterations);
    });
}

void BM_DxballGameTick(benchmark::State& state) {
    playRounds(state, [](DxballGameLayer* layer) { layer->tick(kFrame); });
}

}  // namespace

BENCHMARK(BM_DxballBareWorldStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DxballGameTick)->Unit(benchmark::kMicrosecond);
