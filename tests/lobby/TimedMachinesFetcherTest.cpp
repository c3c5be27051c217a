// The timed machines fetcher against a local game server: one request of each kind in flight, and what
// each reply changes (replayed reply cases, missing and wrongly typed fields among them).

#include <gtest/gtest.h>

#include "data/AppSettings.h"
#include "data/ServerMachineData.h"
#include "net/NetFixture.h"
#include "net/TimedMachinesFetcher.h"

namespace {

const char* const kOpen = TimedMachinesFetcher::kOpenMachinesEndpoint;
const char* const kLocked = TimedMachinesFetcher::kLockedMachinesEndpoint;

}  // namespace

class TimedMachinesFetcherTest : public nettest::NetTest {
protected:
    void SetUp() override {
        nettest::NetTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test's body, so no request is sent without
        // a server.
        ASSERT_TRUE(startServer());
        g_nLevel = 1;
    }
    void TearDown() override {
        // The machine lists and the two in-flight flags are static and outlive the test. A flag
        // left set would hold back the first request of the next test.
        AppSettings::setServerUnlockedMachines({});
        AppSettings::setServerLockedMachines({});
        TimedMachinesFetcher::setProcessingRequest(false);
        TimedMachinesFetcher::setProcessingLockRequest(false);
        nettest::NetTest::TearDown();
    }

    // An activation of the app: open machines, then locked machines.
    void activate() {
        TimedMachinesFetcher::getOpenMachinesRequest();
        TimedMachinesFetcher::getLockedMachinesRequest();
    }
    // Runs frames until both flags are clear and tells whether that happened. The flags say only
    // that the replies were dealt with, not that they were accepted, so a failed or dropped reply
    // ends the wait too. With nothing in flight the condition holds from the start.
    bool repliesHandled() {
        return advanceUntil([] {
            return !TimedMachinesFetcher::isProcessingRequest() && !TimedMachinesFetcher::isProcessingLockRequest();
        });
    }
};

TEST_F(TimedMachinesFetcherTest, OneRequestOfEachKindPerActivationWhileOneIsInFlight) {
    server.on(kOpen, qxtest::LocalGameServer::Reply::json("null", 500));
    server.on(kLocked, qxtest::LocalGameServer::Reply::json("null", 500));
    activate();
    // The first activation's requests are still in flight, so this one sends nothing and each
    // endpoint sees a single request.
    activate();
    ASSERT_TRUE(repliesHandled());
    EXPECT_EQ(server.requestCount(kOpen), 1u);
    EXPECT_EQ(server.requestCount(kLocked), 1u);
    EXPECT_EQ(server.requestsTo(kOpen).at(0).fieldCount("deviceid"), 1u);
    EXPECT_EQ(server.requestsTo(kLocked).at(0).fieldCount("deviceid"), 1u);
    // Both replies failed, yet there is one post in all: a failed open list stays silent, while a
    // failed locked list posts.
    EXPECT_EQ(postCount(TimedMachinesFetcher::kServerMachinesEvent), 1u) << "a failed locked list still tells";

    // The failed replies cleared their flags: the next activation asks again.
    activate();
    ASSERT_TRUE(repliesHandled());
    EXPECT_EQ(server.requestCount(kOpen), 2u);
    EXPECT_EQ(server.requestCount(kLocked), 2u);
}

TEST_F(TimedMachinesFetcherTest, OpenMachinesReplies) {
    // The two booleans are the state expected after the reply; events is how many posts that reply
    // alone adds.
    struct Case {
        const char* name;
        int status;
        const char* body;
        bool irishOpened;
        bool piratesForGood;
        size_t events;
    };
    // In the first case irish goes on the timed list and pirates becomes permanent. Only that
    // reply posts the event. In the others nothing may change, not even for a well-formed irish
    // that stands beside a broken element.
    const Case cases[] = {
        {"a timed and a permanent machine", 200,
         R"({"openMachines":[{"machine_name":"irish","endDate":"2030-01-01"},)"
         R"({"machine_name":"pirates","endDate":"2030-01-01","is_permanent":true}]})",
         true, true, 1},
        {"null", 200, "null", false, false, 0},
        {"not JSON", 200, "<html>", false, false, 0},
        {"list of the wrong type", 200, R"({"openMachines":{"machine_name":"irish"}})", false, false, 0},
        {"list missing", 200, R"({"machines":[]})", false, false, 0},
        // A machine of the wrong shape drops the whole reply (the flag is still cleared).
        {"elements of wrong types", 200,
         R"({"openMachines":[{"machine_name":"irish","endDate":"d"},"pirates",{"machine_name":7,"endDate":"d"}]})",
         false, false, 0},
        {"end date missing", 200, R"({"openMachines":[{"machine_name":"irish"}]})", false, false, 0},
        {"is_permanent not a bool", 200,
         R"({"openMachines":[{"machine_name":"irish","endDate":"d","is_permanent":"yes"}]})", false, false, 0},
        {"server error", 500, R"({"openMachines":[{"machine_name":"irish","endDate":"2030-01-01"}]})", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share static state, so both machines go back to closed before each reply.
        // Otherwise the first case would leave irish and pirates open for all the others.
        AppSettings::setServerUnlockedMachines({});
        AppSettings::setIsStagePermanentlyUnlocked("pirates", false);
        const size_t eventsBefore = postCount(TimedMachinesFetcher::kServerMachinesEvent);
        server.on(kOpen, qxtest::LocalGameServer::Reply::json(c.body, c.status));
        TimedMachinesFetcher::getOpenMachinesRequest();
        // Each reply must clear its flag, even one that cannot be read; a flag still set would end
        // the test here.
        ASSERT_TRUE(repliesHandled());
        EXPECT_EQ(AppSettings::getIsStageServerUnlocked("irish"), c.irishOpened);
        EXPECT_EQ(AppSettings::getIsStagePermanentlyUnlocked("pirates"), c.piratesForGood);
        // False in the first case too: a permanent machine does not also go on the timed list,
        // although its entry has an end date.
        EXPECT_EQ(AppSettings::getIsStageServerUnlocked("pirates"), false);
        EXPECT_EQ(postCount(TimedMachinesFetcher::kServerMachinesEvent) - eventsBefore, c.events);
    }
}

TEST_F(TimedMachinesFetcherTest, LockedMachinesReplies) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        bool casinoLocked;
        bool piratesForGood;
        size_t events;
    };
    // Events do not simply follow changes. The 503 reply changes nothing but posts once, while an
    // empty, unreadable or wrongly typed list that came with status 200 posts nothing.
    const Case cases[] = {
        {"a timed lock and a lost permanent unlock", 200,
         R"({"lockedMachines":[{"machine_name":"casino"},{"machine_name":"pirates","is_permanent":true}]})", true,
         false, 1},
        {"empty list", 200, R"({"lockedMachines":[]})", false, true, 0},
        {"null", 200, "null", false, true, 0},
        {"not JSON", 200, "{", false, true, 0},
        {"elements of wrong types", 200, R"({"lockedMachines":[{"machine_name":"casino"},{"machine_name":["x"]},3]})",
         false, true, 0},
        {"server error", 503, R"({"lockedMachines":[{"machine_name":"casino"}]})", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::setServerLockedMachines({});
        // Pirates starts each case permanently unlocked, the reverse of the open machines' test,
        // so that losing the unlock can be seen. Only the first case, with is_permanent true,
        // takes it away.
        AppSettings::setIsStagePermanentlyUnlocked("pirates", true);
        const size_t eventsBefore = postCount(TimedMachinesFetcher::kServerMachinesEvent);
        server.on(kLocked, qxtest::LocalGameServer::Reply::json(c.body, c.status));
        TimedMachinesFetcher::getLockedMachinesRequest();
        ASSERT_TRUE(repliesHandled());
        EXPECT_EQ(AppSettings::isServerLocked("casino"), c.casinoLocked);
        EXPECT_EQ(AppSettings::getIsStagePermanentlyUnlocked("pirates"), c.piratesForGood);
        EXPECT_EQ(postCount(TimedMachinesFetcher::kServerMachinesEvent) - eventsBefore, c.events);
    }
}
