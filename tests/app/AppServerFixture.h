#pragma once
// A fixture for the application's own requests against the local game server: an application object made
// without a launch, the Java half's device answers, and helpers to wait for replies and read the analytics
// events the game sent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "net/NetFixture.h"
#include "net/TaskExecutor.h"
#include "platform/jni/JniHelper.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace apptest {

using qxtest::LocalGameServer;

class AppServerTest : public nettest::NetTest {
protected:
    static constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
    static constexpr const char* kEvents = "reportquorvexevent.php";

public:
    // The Java half's answers for the running version ("2.20") and the device ("device-1").
    static void standInVersionAndDevice() {
        auto text = [](const std::string& value) {
            return [value](const std::vector<qx::JniValue>&) { return qx::JniValue(value); };
        };
        qx::JniHelper::registerStandIn(kTools, "getVersionName", "()Ljava/lang/String;", text("2.20"));
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/UUIDManager", "getDeviceIdentifier",
                                       "()Ljava/lang/String;", text("device-1"));
    }

protected:
    void SetUp() override {
        NetTest::SetUp();
        standInVersionAndDevice();
        qx::JniHelper::registerStandIn(kTools, "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(connected); });
        ASSERT_TRUE(startServer());
        server.on(kEvents, LocalGameServer::Reply::json("{}"));
        qxtest::putWallet(2500.0, 20, 3);
        g_nLevel = 12;
        g_sCurrentTheme = "casino";
        app = new GameApplication();
    }

    void TearDown() override {
        settle();
        delete app;
        app = nullptr;
        NetTest::TearDown();
    }

    // Frames until every request sent so far (and every report its reply raised) is done.
    void settle() {
        TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
        ASSERT_TRUE(advanceUntil([&] { return executor->getTaskCount() == 0; }));
    }

    // Registers the reply, runs send and waits until its request was answered and handled.
    void ask(const std::string& endpoint, const std::string& body, const std::function<void()>& send,
             int status = 200) {
        server.clearRequests();
        server.on(endpoint, LocalGameServer::Reply::json(body, status));
        send();
        settle();
        ASSERT_EQ(server.requestCount(endpoint), 1u) << endpoint;
    }

    // The analytics events of that tag, in the order sent.
    std::vector<LocalGameServer::Request> events(const std::string& tag) const {
        std::vector<LocalGameServer::Request> found;
        for (const auto& request : server.requestsTo(kEvents)) {
            if (request.field("eventTag") == tag) found.push_back(request);
        }
        return found;
    }

    GameApplication* app = nullptr;
    bool connected = true;
};

}  // namespace apptest
