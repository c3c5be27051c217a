#pragma once
// Shared pieces of the net tests: a fixture with a local game server and a hub that is shut down after
// every case, and a reply recorder target. NetTest stands on the game fixture (the launch state, the
// known wallet); NetTestWithoutApp stands on the engine's alone, for a test of what runs before the
// launch has made the application object (the launch itself, which makes its own).
//
// Waiting: a reply comes from a worker thread and a real socket, so a test advances frames until it
// has arrived, blocking on the workers' hand-overs between frames (support/WorkerWait.h), bounded by a
// generous deadline that only a hung request reaches.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/Director.h"
#include "base/Ref.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "net/TaskManager.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"

namespace nettest {

// Counts instances, so a test can tell when a target has been freed.
class ReplyRecorder : public qx::Ref {
public:
    struct Delivery {
        int64_t status = 0;
        std::string body;
        std::string tag;
        uint64_t frame = 0;
        std::thread::id thread;
        bool hadReply = false;
    };

    static std::atomic<int>& alive() {
        static std::atomic<int> count{0};
        return count;
    }

    // Deliveries to any recorder, counted where a test can read them after the recorder is gone.
    static std::atomic<int>& deliveredTotal() {
        static std::atomic<int> count{0};
        return count;
    }

    ReplyRecorder() { ++alive(); }
    ~ReplyRecorder() override { --alive(); }

    void onReply(qx::Ref* reply) {
        ++deliveredTotal();
        Delivery delivery;
        delivery.frame = qx::Director::getInstance()->getTotalFrames();
        delivery.thread = std::this_thread::get_id();
        if (auto* response = dynamic_cast<HttpResponse*>(reply)) {
            delivery.hadReply = true;
            delivery.status = response->getStatus();
            delivery.body = response->getBody();
            delivery.tag = response->getTag();
        }
        deliveries.push_back(delivery);
    }

    // Only touched on the game thread.
    std::vector<Delivery> deliveries;
};

template <typename Base>
class NetTestOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        _savedBaseUrl = g_baseApiUrl;
        TaskManager::setCaBundlePath("");
        _gameThread = std::this_thread::get_id();
    }

    void TearDown() override {
        // Workers first: nothing may still run against the server or the fixture's log capture.
        TaskManager::purgeTaskManager();
        server.stop();
        TaskManager::setCaBundlePath("");
        g_baseApiUrl = _savedBaseUrl;
        Base::TearDown();
    }

    bool startServer() {
        if (!server.start()) return false;
        g_baseApiUrl = server.baseUrl();
        return true;
    }

    // Frames until done() holds, waiting for the workers between them (support/WorkerWait.h); false when
    // the bound passed first.
    bool advanceUntil(const std::function<bool()>& done, double boundSeconds = qxtest::kHandOverBoundSeconds) {
        return qxtest::advanceUntilHandedOver(
            done, [this] { this->advance(); }, boundSeconds);
    }

    // Without frames, for a condition that worker or server threads make true.
    static bool waitFor(const std::function<bool()>& done, double boundSeconds = qxtest::kHandOverBoundSeconds) {
        return qxtest::waitForHandOvers(done, boundSeconds);
    }

    // The "parameters" of the events of that tag the game reported ("reportquorvexevent.php"), in order, once
    // at least that many have come (or the deadline passed).
    std::vector<std::string> reportedEvents(const std::string& tag, size_t atLeast = 1, double deadlineSeconds = 10.0) {
        const auto ofTag = [&] {
            std::vector<std::string> found;
            for (const auto& request : server.requestsTo("reportquorvexevent.php")) {
                if (request.field("eventTag") == tag) found.push_back(request.field("parameters"));
            }
            return found;
        };
        advanceUntil([&] { return ofTag().size() >= atLeast; }, deadlineSeconds);
        return ofTag();
    }

    std::thread::id gameThread() const { return _gameThread; }

    qxtest::LocalGameServer server;

private:
    std::string _savedBaseUrl;
    std::thread::id _gameThread;
};

class NetTest : public NetTestOn<qxtest::GameTest> {};
class NetTestWithoutApp : public NetTestOn<qxtest::EngineTest> {};

}  // namespace nettest
