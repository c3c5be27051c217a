// Server traffic through the task executor, against the tests' local game server on 127.0.0.1:
//  - RoundTrip: one form POST from the game thread to the worker, the server and back to the delivery
//    on the game thread, frames stepped as fast as they go (the frame loop's own pace is not counted);
//  - Concurrent1000: 1,000 requests queued at once over the 12 request workers, until every reply has
//    been delivered on the game thread (one per frame); checks each reply arrived exactly once.
// Both are wall-clock times (real sockets and threads): use UseRealTime.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "base/Log.h"
#include "data/HttpResponse.h"
#include "net/TaskManager.h"
#include "support/LocalGameServer.h"
#include "tools/Tools.h"

namespace {

class Counter : public qx::Ref {
public:
    void onReply(qx::Ref* reply) {
        auto* response = dynamic_cast<HttpResponse*>(reply);
        if (response && response->getStatus() == 200) {
            ++perTag[response->getTag()];
        } else {
            ++failures;
        }
        ++delivered;
    }
    std::map<std::string, int> perTag;
    size_t delivered = 0;
    size_t failures = 0;
};

struct Rig {
    qxtest::LocalGameServer server;
    std::string url;
    std::string body;

    Rig() {
        qx::setLogSink([](const std::string&) {});
        qx::Director::getInstance()->reset();
        server.start();
        server.on("reportgeneralevent.php", qxtest::LocalGameServer::Reply::json(R"({"status":"ok"})"));
        url = server.baseUrl() + "reportgeneralevent.php";
        body = Tools::mapToPOST({{"eventname", "Got Bonus"},
                                 {"openid", "bench-device"},
                                 {"level", "12"},
                                 {"balance", "12345.0"},
                                 {"session_id", "0f3c2a"}});
    }
    ~Rig() {
        TaskManager::purgeTaskManager();
        server.stop();
        qx::Director::getInstance()->reset();
        qx::AutoreleasePool::getInstance()->clear();
        qx::setLogSink(nullptr);
    }

    static void frame() { qx::Director::getInstance()->mainLoop(1.f / 60.f); }
};

void BM_RoundTrip(benchmark::State& state) {
    Rig rig;
    TaskManager* hub = TaskManager::getTaskManager();
    auto* counter = new Counter();
    size_t expected = 0;
    for (auto _ : state) {
        hub->postURL(rig.url, rig.body, "RT", counter, callfuncO_selector(Counter::onReply), 0);
        ++expected;
        while (counter->delivered < expected) Rig::frame();
    }
    if (counter->failures) state.SkipWithError("a request failed");
    counter->release();
}
BENCHMARK(BM_RoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_Concurrent1000(benchmark::State& state) {
    Rig rig;
    TaskManager* hub = TaskManager::getTaskManager();
    constexpr int kRequests = 1000;
    std::vector<std::string> tags;
    for (int i = 0; i < kRequests; ++i) tags.push_back("R" + std::to_string(i));
    for (auto _ : state) {
        auto* counter = new Counter();
        for (int i = 0; i < kRequests; ++i) {
            hub->postURL(rig.url, rig.body, tags[static_cast<size_t>(i)], counter, callfuncO_selector(Counter::onReply),
                         0);
        }
        while (counter->delivered < static_cast<size_t>(kRequests)) Rig::frame();
        bool exactlyOnce = counter->failures == 0 && counter->perTag.size() == static_cast<size_t>(kRequests);
        for (const auto& entry : counter->perTag) exactlyOnce = exactlyOnce && entry.second == 1;
        counter->release();
        if (!exactlyOnce) {
            state.SkipWithError("a reply was lost, failed or delivered twice");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_Concurrent1000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
