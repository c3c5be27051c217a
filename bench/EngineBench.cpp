// Frame cost of the engine core: a large tree with running actions, and notification fan-out.

#include <benchmark/benchmark.h>

#include "actions/Actions.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "nodes/NodeRGBA.h"
#include "nodes/Scene.h"

namespace {

// Builds the tree on the shared director, which is reset before and after, so no size starts with
// the previous run's scene. Each timed iteration is one full main loop of 1/60 s.
void BM_FrameOfTreeRunningActions(benchmark::State& state) {
    qx::Director* director = qx::Director::getInstance();
    director->reset();
    director->setFrameSize(1920.f, 1080.f);
    director->setDesignResolutionSize(1664.f, 640.f, qx::ResolutionPolicy::FIXED_HEIGHT);
    qx::Scene* scene = qx::Scene::create();
    director->runWithScene(scene);
    const int nodes = static_cast<int>(state.range(0));
    // A shallow tree of groups of 50, every node moving and fading forever.
    qx::Node* group = nullptr;
    for (int i = 0; i < nodes; ++i) {
        // True at i = 0, so a group exists before the first node is added; 1000 nodes make 20
        // groups.
        if (i % 50 == 0) {
            group = qx::Node::create();
            scene->addChild(group);
        }
        qx::NodeRGBA* node = qx::NodeRGBA::create();
        node->setContentSize({20.f, 20.f});
        // The two moves cancel out, so a node is back at its start every 2 s and does not drift
        // however many iterations run.
        node->runAction(qx::RepeatForever::create(
            qx::Sequence::create({qx::MoveBy::create(1.f, {10.f, 0.f}), qx::MoveBy::create(1.f, {-10.f, 0.f})})));
        node->runAction(qx::RepeatForever::create(
            qx::Sequence::create({qx::FadeTo::create(0.5f, 64), qx::FadeTo::create(0.5f, 255)})));
        group->addChild(node, i % 7);
    }
    // One frame outside the timing, so the new scene's first frame is not measured.
    director->mainLoop(1.f / 60.f);
    for (auto _ : state) {
        director->mainLoop(1.f / 60.f);
    }
    // The per_node rate is inverted into time over nodes times iterations: 1000 nodes at 2 ms a
    // frame give 2 us.
    state.counters["nodes"] = static_cast<double>(nodes);
    // The frame's time a node (in seconds, printed with its unit), to compare the sizes of the tree.
    state.counters["per_node"] = benchmark::Counter(
        static_cast<double>(nodes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    director->reset();
    qx::AutoreleasePool::getInstance()->clear();
}
BENCHMARK(BM_FrameOfTreeRunningActions)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

class Observer : public qx::Ref {
public:
    // Does almost nothing, so the measured time is nearly all dispatch.
    void onEvent(qx::Ref*) { ++count; }
    long count = 0;
};

void BM_PostToObservers(benchmark::State& state) {
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    std::vector<Observer*> observers;
    for (int i = 0; i < state.range(0); ++i) {
        auto* o = new Observer();
        centre->addObserver(o, notification_selector(Observer::onEvent), "BENCH_EVENT");
        observers.push_back(o);
    }
    for (auto _ : state) {
        // One iteration reaches all the observers: with 100, divide its time by 100 for the cost
        // of one delivery.
        centre->postNotification("BENCH_EVENT");
    }
    for (Observer* o : observers) {
        // Unregister before releasing, since the release gives up the reference held since new.
        centre->removeAllObservers(o);
        o->release();
    }
}
BENCHMARK(BM_PostToObservers)->Arg(100);

}  // namespace
