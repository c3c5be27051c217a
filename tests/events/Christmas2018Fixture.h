#pragma once
// The Christmas 2018 centre over a lobby: the lobby fixture (its online stand-in, its pictures) with the local
// game server answering the centre's poll with a body the case chooses, the package "christmas_2018" as its
// download leaves it, and the manager of the run dropped before and after every case (the package check's
// remembered answer with it).

#include <filesystem>
#include <mutex>
#include <string>

#include "base/Director.h"
#include "base/Scheduler.h"
#include "bonus/FeaturePackage.h"
#include "events/christmas/Christmas2018Gift.h"
#include "events/christmas/Christmas2018Manager.h"
#include "events/christmas/Christmas2018Service.h"
#include "lobby/LobbyFixture.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"

namespace christmastest {

using Manager = Christmas2018Manager;

// A gift object of a poll reply.
inline std::string gift(int type, const std::string& rewardType, const std::string& value, bool claimed = false) {
    return R"({"type":)" + std::to_string(type) + R"(,"reward_type":")" + rewardType + R"(","reward_value":)" + value +
           R"(,"is_claimed":)" + (claimed ? "true" : "false") + "}";
}

// A complete poll reply: the season and the tree on, snow as asked, the flying Santa off.
inline std::string reply(const std::string& gifts, const std::string& scheduleId = "tree-1", bool enabled = true,
                         bool snow = true, bool flyingSanta = false) {
    auto flag = [](bool on) { return on ? std::string("true") : std::string("false"); };
    return R"({"is_enabled":)" + flag(enabled) + R"(,"is_snow_in_lobby_enabled":)" + flag(snow) +
           R"(,"is_flying_santa_enabled":)" + flag(flyingSanta) +
           R"(,"christmas_tree_gifts_feature":{"is_enabled":true,"christmas_tree_gifts_schedule_id":")" + scheduleId +
           R"(","gifts":[)" + gifts + "]}}";
}

class Christmas2018Fixture : public lobbytest::LobbyFixture {
protected:
    void SetUp() override {
        lobbytest::LobbyFixture::SetUp();
        Manager::purgeSharedManager();
        Manager::setChristmas2018FeatureAvailable(false);
        ASSERT_TRUE(server.start());
        g_baseApiUrl = server.baseUrl();
        server.on(Christmas2018Service::kPollEndpoint, [this](const qxtest::LocalGameServer::Request&) {
            std::lock_guard<std::mutex> lock(bodyMutex);
            return qxtest::LocalGameServer::Reply::json(pollBody);
        });
        server.on(Christmas2018Service::kReportEndpoint, qxtest::LocalGameServer::Reply::json("{}"));
    }
    void TearDown() override {
        Manager::purgeSharedManager();
        Manager::setChristmas2018FeatureAvailable(false);
        package.remove();
        lobbytest::LobbyFixture::TearDown();
        server.stop();
    }

    void answerPollWith(const std::string& body) {
        std::lock_guard<std::mutex> lock(bodyMutex);
        pollBody = body;
    }
    bool installPackage() { return package.install(Manager::kFeatureTag, "Christmas_2018"); }
    // The manager of the run, made now (its start-up polls when online), its poll's complete reply read.
    Manager* startWithReply(const std::string& body) {
        answerPollWith(body);
        const size_t before = postCount(Christmas2018Service::kDataEvent);
        Manager* manager = Manager::sharedManager();
        EXPECT_TRUE(qxtest::advanceUntilHandedOver([&] { return postCount(Christmas2018Service::kDataEvent) > before; },
                                                   [this] { advance(); }));
        return manager;
    }
    static bool timerRuns(Manager* manager) {
        return qx::Director::getInstance()->getScheduler()->isScheduled(
            schedule_selector(Christmas2018Manager::timedPollServer), manager);
    }
    size_t polls() const { return server.requestCount(Christmas2018Service::kPollEndpoint); }

    qxtest::LocalGameServer server;
    bonustest::FeaturePackage package;
    std::mutex bodyMutex;
    std::string pollBody = "{}";
};

}  // namespace christmastest
