// The hub's open- and locked-machines replies against a local game server: each reply replaces the stored
// list whole, "is_permanent" moves a machine in or out of the machines unlocked for good, and a reply with a
// machine of the wrong shape stores nothing more yet still lets the fetcher ask again.

#include <gtest/gtest.h>

#include "data/AppSettings.h"
#include "data/ServerMachineData.h"
#include "net/NetFixture.h"
#include "net/TimedMachinesFetcher.h"

using qxtest::LocalGameServer;

class ServerMachinesTest : public nettest::NetTest {
protected:
    void SetUp() override {
        nettest::NetTest::SetUp();
        ASSERT_TRUE(startServer());
        AppSettings::setServerUnlockedMachines({});
        AppSettings::setServerLockedMachines({});
    }
    void TearDown() override {
        AppSettings::setServerUnlockedMachines({});
        AppSettings::setServerLockedMachines({});
        TimedMachinesFetcher::setProcessingRequest(false);
        TimedMachinesFetcher::setProcessingLockRequest(false);
        nettest::NetTest::TearDown();
    }

    // Sends the open-machines question with this reply and waits until the reply was handled.
    size_t openReply(const char* body, int status = 200) {
        const size_t before = postCount(TimedMachinesFetcher::kServerMachinesEvent);
        server.on(TimedMachinesFetcher::kOpenMachinesEndpoint, LocalGameServer::Reply::json(body, status));
        TimedMachinesFetcher::getOpenMachinesRequest();
        EXPECT_TRUE(advanceUntil([] { return !TimedMachinesFetcher::isProcessingRequest(); }));
        return postCount(TimedMachinesFetcher::kServerMachinesEvent) - before;
    }
    size_t lockedReply(const char* body, int status = 200) {
        const size_t before = postCount(TimedMachinesFetcher::kServerMachinesEvent);
        server.on(TimedMachinesFetcher::kLockedMachinesEndpoint, LocalGameServer::Reply::json(body, status));
        TimedMachinesFetcher::getLockedMachinesRequest();
        EXPECT_TRUE(advanceUntil([] { return !TimedMachinesFetcher::isProcessingLockRequest(); }));
        return postCount(TimedMachinesFetcher::kServerMachinesEvent) - before;
    }
};

TEST_F(ServerMachinesTest, OpenListReplacesTheStoredOneAndAWrongShapeKeepsIt) {
    AppSettings::setIsStagePermanentlyUnlocked("pirates", false);
    EXPECT_EQ(openReply(R"({"openMachines":[{"machine_name":"irish","endDate":"2030-01-01","is_permanent":false}]})"),
              1u);
    EXPECT_TRUE(AppSettings::getIsStageServerUnlocked("irish")) << "false counts as not given";
    EXPECT_FALSE(AppSettings::getIsStagePermanentlyUnlocked("irish"));

    EXPECT_EQ(openReply(R"({"openMachines":[]})"), 1u);
    EXPECT_FALSE(AppSettings::getIsStageServerUnlocked("irish")) << "an empty list empties the stored one";

    // Unlocks for good met before the bad machine stay; the stored list and the screens are left alone.
    openReply(R"({"openMachines":[{"machine_name":"irish","endDate":"d"}]})");
    EXPECT_EQ(openReply(R"({"openMachines":[{"machine_name":"pirates","endDate":"d","is_permanent":true},)"
                        R"({"machine_name":"casino","endDate":3}]})"),
              0u);
    EXPECT_TRUE(AppSettings::getIsStagePermanentlyUnlocked("pirates"));
    EXPECT_TRUE(AppSettings::getIsStageServerUnlocked("irish"));
    EXPECT_FALSE(AppSettings::getIsStageServerUnlocked("casino"));
    EXPECT_TRUE(logged("TaskManager::openMachinesResponse - Parse Error"));

    // The question went out once per activation, with the device's identifier as the only "deviceid".
    ASSERT_EQ(server.requestCount(TimedMachinesFetcher::kOpenMachinesEndpoint), 4u);
    EXPECT_EQ(server.requestsTo(TimedMachinesFetcher::kOpenMachinesEndpoint).at(0).fieldCount("deviceid"), 1u);
}

TEST_F(ServerMachinesTest, LockedListTakesPermanentUnlocksBackAndAnEmptyListKeepsTheStoredOne) {
    AppSettings::setIsStagePermanentlyUnlocked("pirates", true);
    EXPECT_EQ(lockedReply(R"({"lockedMachines":[{"machine_name":"casino","is_permanent":false},)"
                          R"({"machine_name":"pirates","is_permanent":true}]})"),
              1u);
    EXPECT_TRUE(AppSettings::isServerLocked("casino"));
    EXPECT_FALSE(AppSettings::isServerLocked("pirates"));
    EXPECT_FALSE(AppSettings::getIsStagePermanentlyUnlocked("pirates"));

    for (const char* body : {R"({"lockedMachines":[]})", R"({"lockedMachines":null})", R"({"other":1})", "null",
                             R"({"lockedMachines":[{"machine_name":"irish","is_permanent":1}]})"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(lockedReply(body), 0u);
        EXPECT_TRUE(AppSettings::isServerLocked("casino"));
        EXPECT_FALSE(AppSettings::isServerLocked("irish"));
    }
    EXPECT_EQ(lockedReply(R"({"lockedMachines":[]})", 500), 1u) << "a failed question still tells the screens";
    EXPECT_TRUE(AppSettings::isServerLocked("casino"));
}
