// The tumbling-reels machine ("atlantis") beside the plain machine ("casino"), headless.
//
// BM_PlainSpinReelsAndEvaluation, the reference: one plain spin's reel generation (the strips filled with
// their symbols) and its evaluation and payment, stopped at once. BM_CascadeCollapseAndEvaluation: one
// cascade of a scripted window (its middle row of one symbol): the collapse, the refill falling in with the
// stage's actions stepped frame by frame (no visit), and the next evaluation. Goal: within 2x of the
// reference.
//
// BM_FrameOfPlainMachineSpinning, the reference: one frame (logic and visit) of the plain machine while its
// reels run. BM_FrameOfCascadeFalling: one frame of the tumbling machine while all 15 window symbols fall
// and land, again and again. With 0 its landing batch holds what the game puts there: each landing's puff,
// which emits for a tenth of a second at 23 a second, so a few particles a landing (the counter
// batch_particles is the particles alive in the batch, mean of the frames). Goal: within 1.5x of the reference. With 1
// the batch is kept at its full 1500 particles, every puff alight for ever: a load the game never reaches, kept as the
// particles' own worst case.
//
// The app package comes from $QX_PACKAGE_DIR, else the repository's "data" folder; the store lives in a
// temporary folder.

#include <benchmark/benchmark.h>

#include <new>
#include <string>

#include "BenchGame.h"
#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "machines/hosts/CascadingSymbolSprite.h"
#include "machines/hosts/CascadingSymbolsStage.h"
#include "nodes/Scene.h"
#include "particles/ParticleBatchNode.h"
#include "particles/ParticleSystemQuad.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr double kBenchBalance = 1e15;
// A middle row of type 0 on every line; nothing else lines up from the left.
constexpr int kWindow[15] = {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 6, 7, 8, 9, 2};
// Refill draws that line up with nothing, so every cascade ends the spin.
constexpr int kRefill[5] = {9, 8, 7, 6, 9};

class BenchCascadingStage : public CascadingSymbolsStage {
public:
    static BenchCascadingStage* create() { return qx::createWith(new (std::nothrow) BenchCascadingStage()); }

    int generateRandomIdx() override {
        return scripted ? kRefill[(draws++) % 5] : CascadingSymbolsStage::generateRandomIdx();
    }
    // No level-up popup, no end-of-spin surprises between the iterations.
    void addToSumTotalBetForLevelProgress(double) override {}
    void onAllCascadeEnd() override { ++ends; }

    void setWindow() {
        for (int g = 0; g < 15; ++g) addSymbolAt(2 - g / 5, m_pReelSymbols[g % 5], g % 5 + 1, kWindow[g]);
    }
    // Every window symbol one window height above its cell, about to fall.
    void liftWindow() {
        for (int g = 0; g < 15; ++g) {
            CascadingSymbolSprite* symbol = windowSymbol(g);
            if (!symbol) continue;
            const int reel = g % 5;
            const int row = 2 - g / 5;
            const qx::Vec2 above = cellCentre(reel, row + 3);
            symbol->getM_sprite()->stopAllActions();
            symbol->getM_sprite()->setPosition(above);
            symbol->setM_pt(above);
            symbol->setFallOffset(cellCentre(reel, row) - above);
            moveCascadeingSymbol(symbol, 0.f);
        }
    }
    bool falling() const {
        CascadingSymbolSprite* symbol = windowSymbol(0);
        return symbol && symbol->getM_sprite()->getNumberOfRunningActions() > 0;
    }

    bool scripted = false;
    int draws = 0;
    int ends = 0;
};

class BenchPlainStage : public BaseStage {
public:
    static BenchPlainStage* create() { return qx::createWith(new (std::nothrow) BenchPlainStage()); }
    void addToSumTotalBetForLevelProgress(double) override {}
    bool reelsRunning() const {
        for (int reel = 0; reel < kReelCount; ++reel) {
            if (isReelScheduled(reel)) return true;
        }
        return false;
    }
};

// A machine of the class open in a scene of its own on a wallet that never runs out.
template <typename Stage>
class Open {
public:
    explicit Open(const char* tag) {
        if (!_game.ready()) return;
        qx::Director* director = qx::Director::getInstance();
        qx::Scene* scene = qx::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(kFrame);
        g_sCurrentTheme = tag;
        g_nLevel = 400;
        Wallet::putBalance(kBenchBalance, "bench");
        stage = Stage::create();
        if (!stage) return;
        scene->addChild(stage);
        director->mainLoop(kFrame);
    }
    void topUp() const {
        if (g_rMyBalance < 0.5 * kBenchBalance) Wallet::putBalance(kBenchBalance, "bench");
    }

    Stage* stage = nullptr;

private:
    BenchGame _game;
};

void BM_PlainSpinReelsAndEvaluation(benchmark::State& state) {
    Open<BenchPlainStage> open("casino");
    BenchPlainStage* stage = open.stage;
    if (!stage) {
        state.SkipWithError("casino does not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        open.topUp();
        stage->unscheduleAllSelectors();
        stage->setSpinFlag(false);
        state.ResumeTiming();
        stage->processSpin();
        stage->immediateStopReels();
        state.PauseTiming();
        qx::AutoreleasePool::getInstance()->clear();
        state.ResumeTiming();
    }
}

void BM_CascadeCollapseAndEvaluation(benchmark::State& state) {
    Open<BenchCascadingStage> open("atlantis");
    BenchCascadingStage* stage = open.stage;
    if (!stage) {
        state.SkipWithError("atlantis does not open");
        return;
    }
    qx::ActionManager* actions = qx::Director::getInstance()->getActionManager();
    stage->processSpin();
    stage->immediateStopReels();
    stage->scripted = true;
    for (auto _ : state) {
        state.PauseTiming();
        open.topUp();
        stage->unscheduleAllSelectors();
        stage->stopAllActions();
        stage->setWindow();
        stage->processMatchingSymbols();
        const int ends = stage->ends;
        if (!stage->getShouldCascade()) {
            state.SkipWithError("the scripted window does not cascade");
            return;
        }
        state.ResumeTiming();
        stage->collapseSymbols();
        for (int frame = 0; frame < 600 && stage->ends == ends; ++frame) actions->update(kFrame);
        state.PauseTiming();
        if (stage->ends == ends) {
            state.SkipWithError("the cascade did not end");
            return;
        }
        qx::AutoreleasePool::getInstance()->clear();
        state.ResumeTiming();
    }
}

void BM_FrameOfPlainMachineSpinning(benchmark::State& state) {
    Open<BenchPlainStage> open("casino");
    BenchPlainStage* stage = open.stage;
    if (!stage) {
        state.SkipWithError("casino does not open");
        return;
    }
    qx::Director* director = qx::Director::getInstance();
    for (auto _ : state) {
        if (!stage->reelsRunning()) {
            state.PauseTiming();
            open.topUp();
            stage->unscheduleAllSelectors();
            stage->stopAllActions();
            stage->setSpinFlag(false);
            stage->processSpin();
            state.ResumeTiming();
        }
        director->mainLoop(kFrame);
    }
}

void BM_FrameOfCascadeFalling(benchmark::State& state) {
    Open<BenchCascadingStage> open("atlantis");
    BenchCascadingStage* stage = open.stage;
    if (!stage || !stage->getHitEffectBatch()) {
        state.SkipWithError("atlantis or its landing batch does not open");
        return;
    }
    qx::Director* director = qx::Director::getInstance();
    stage->processSpin();
    stage->immediateStopReels();
    stage->unscheduleAllSelectors();
    stage->stopAllActions();
    stage->setWindow();
    qx::ParticleBatchNode* batch = stage->getHitEffectBatch();
    const bool keptFull = state.range(0) != 0;
    const auto fillBatch = [batch, keptFull] {
        while (keptFull && batch->getTotalParticles() < CascadingSymbolsStage::kHitBatchCapacity) {
            qx::ParticleSystemQuad* hit = Tools::emitterForName("cascade_machine_hit");
            if (!hit) return;
            // Kept alight: the batch stays full for the whole fall.
            hit->setDuration(-1.f);
            batch->addChild(hit);
        }
    };
    fillBatch();
    double particles = 0.0;
    for (auto _ : state) {
        if (!stage->falling()) {
            state.PauseTiming();
            stage->liftWindow();
            fillBatch();
            state.ResumeTiming();
        }
        director->mainLoop(kFrame);
        state.PauseTiming();
        for (qx::Node* child : batch->getChildren()) {
            if (auto* system = dynamic_cast<qx::ParticleSystem*>(child)) particles += system->getParticleCount();
        }
        state.ResumeTiming();
    }
    state.counters["batch_particles"] = state.iterations() ? particles / static_cast<double>(state.iterations()) : 0.0;
}

}  // namespace

BENCHMARK(BM_PlainSpinReelsAndEvaluation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CascadeCollapseAndEvaluation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOfPlainMachineSpinning)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOfCascadeFalling)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
