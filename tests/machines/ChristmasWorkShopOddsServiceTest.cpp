// The Christmas workshop's odds: the compiled-in defaults, the reply handed on by the request hub (the
// spin counts all or nothing, each percent on its own, a negative count refused), the failure, the request
// against the local server, and the ornament draw.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/String.h"
#include "events/christmas/ChristmasWorkShopOddsService.h"
#include "net/TaskManager.h"
#include "stage/StageFixture.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"
#include "tools/RandomSource.h"

namespace {

using Service = ChristmasWorkShopOddsService;
using Spins = std::array<int, Service::kStageCount>;

// Indexed by stage, 0 to 6. These values differ from kEarlierSpins at every stage but index 4,
// where both hold 5, so comparing whole arrays tells a reset from a kept state.
const Spins kDefaults = {0, 5, 5, 5, 5, 5, 5};
// What the service holds before each case: a reply that changed everything.
constexpr const char* kEarlier =
    R"({"data":{"spinsperstage":[1,2,3,4,5,6,7],"giftwinpercent":0.2,"giftsavepercent":0.3}})";
// Must repeat the spinsperstage list in kEarlier: the cases where a reply changes nothing use it
// as their expected result.
const Spins kEarlierSpins = {1, 2, 3, 4, 5, 6, 7};

// Stands in for the request hub by posting the hub's events itself, so that most cases need no
// network.
class ChristmasWorkShopOddsServiceTest : public stagetest::StageFixture {
protected:
    // Reads through the public getter stage by stage and returns an array, so one EXPECT_EQ covers
    // all the stages.
    static Spins spinsOf(const Service* service) {
        Spins spins{};
        for (int stage = 0; stage < Service::kStageCount; ++stage)
            spins[stage] = service->getNumberOfSpinsForStage(stage);
        return spins;
    }
    // Callers read the service straight after this returns, so they count on the observers having
    // run inside postNotification. The service has to exist before the call, or nobody hears the
    // reply.
    static void deliver(const char* event, const std::string& body) {
        qx::NotificationCenter::getInstance()->postNotification(event, qx::String::create(body));
    }
};

TEST_F(ChristmasWorkShopOddsServiceTest, ItStartsWithTheDefaults) {
    Service* service = Service::create();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(spinsOf(service), kDefaults);
    // An exact comparison: the getter has to return the same double as the literal. A 0.01 kept as
    // a float and widened would already fail here.
    EXPECT_EQ(service->getGiftPercent(), 0.01);
    EXPECT_EQ(service->getGiftSavePercent(), 0.01);
    // The two indices just outside 0 to 6 answer 0 spins instead of reading beyond the counts.
    EXPECT_EQ(service->getNumberOfSpinsForStage(-1), 0);
    EXPECT_EQ(service->getNumberOfSpinsForStage(7), 0);
}

// Each case starts from the state in kEarlier, which keeps the three outcomes apart: new values,
// the kept 0.2 and 0.3, or the defaults of 0.01.
TEST_F(ChristmasWorkShopOddsServiceTest, RepliesChangeWhatTheyMayAndKeepOrResetTheRest) {
    struct Case {
        const char* name;
        std::string body;
        Spins spins;
        double win;
        double save;
        const char* logLine;  // nullptr: none expected
    };
    // Only the prefix of the handler's messages, so it matches whatever reason follows it.
    const char* kDefaultsLog = "ChristmasWorkShopOddsService::pollServerSuccess - ";
    // Both ends are excluded: a percent of 1 and a percent of 0 are each refused and the earlier
    // value stays.
    const char* kKeptLog = "is no share between 0 and 1";
    // The spin list decides first. If it is refused, the percents of the same reply are dropped
    // too: six counts with a giftwinpercent of 0.5 give 0.01, not 0.5. Only with a good list is
    // each percent judged by itself, and a refused one keeps its earlier value instead of going
    // back to the default.
    const Case cases[] = {
        {"a whole reply, the percent as text",
         R"({"data":{"spinsperstage":[0,1,2,3,4,5,6],"giftwinpercent":"0.05","giftsavepercent":0.02}})",
         {0, 1, 2, 3, 4, 5, 6},
         0.05,
         0.02,
         nullptr},
        {"more than seven counts: the first seven",
         R"({"data":{"spinsperstage":[9,8,7,6,5,4,3,2]}})",
         {9, 8, 7, 6, 5, 4, 3},
         0.2,
         0.3,
         nullptr},
        {"percents of 1, 0 and below keep theirs",
         R"({"data":{"spinsperstage":[1,2,3,4,5,6,7],"giftwinpercent":1,"giftsavepercent":-0.5}})", kEarlierSpins, 0.2,
         0.3, kKeptLog},
        {"a percent of 0 keeps it", R"({"data":{"spinsperstage":[1,2,3,4,5,6,7],"giftwinpercent":0}})", kEarlierSpins,
         0.2, 0.3, kKeptLog},
        {"a percent that is no number keeps it",
         R"({"data":{"spinsperstage":[1,2,3,4,5,6,7],"giftwinpercent":"half","giftsavepercent":[0.1]}})", kEarlierSpins,
         0.2, 0.3, kKeptLog},
        {"null and missing percents keep theirs, quietly",
         R"({"data":{"spinsperstage":[1,2,3,4,5,6,7],"giftwinpercent":null}})", kEarlierSpins, 0.2, 0.3, nullptr},
        {"six counts: all defaults", R"({"data":{"spinsperstage":[1,2,3,4,5,6],"giftwinpercent":0.5}})", kDefaults,
         0.01, 0.01, kDefaultsLog},
        {"a count that is no integer", R"({"data":{"spinsperstage":[1,2,3,4.5,5,6,7]}})", kDefaults, 0.01, 0.01,
         kDefaultsLog},
        {"a count as text", R"({"data":{"spinsperstage":[1,2,"3",4,5,6,7]}})", kDefaults, 0.01, 0.01, kDefaultsLog},
        // Counted down from -1 a station would never be reached: no gift would ever be sent.
        {"a count below 0", R"({"data":{"spinsperstage":[0,5,5,-1,5,5,5],"giftwinpercent":0.5}})", kDefaults, 0.01,
         0.01, "a spin count is below 0"},
        {"no counts", R"({"data":{"giftwinpercent":0.5}})", kDefaults, 0.01, 0.01, kDefaultsLog},
        {"counts that are no array", R"({"data":{"spinsperstage":{"0":1}}})", kDefaults, 0.01, 0.01, kDefaultsLog},
        {"no data", R"({"spinsperstage":[1,2,3,4,5,6,7]})", kDefaults, 0.01, 0.01, kDefaultsLog},
        {"data that is no object", R"({"data":[1,2,3,4,5,6,7]})", kDefaults, 0.01, 0.01, kDefaultsLog},
        {"a body that does not parse changes nothing", R"({"data":{"spinsperstage":[1,2)", kEarlierSpins, 0.2, 0.3,
         "ChristmasWorkShopOddsService::pollServerSuccess - Parse Error"},
        {"an empty body changes nothing", "", kEarlierSpins, 0.2, 0.3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Service* service = Service::create();
        ASSERT_NE(service, nullptr);
        // Without this first reply landing, a kept value could not be told from a default, hence
        // the ASSERT on the next line.
        deliver(Service::kSuccessEvent, kEarlier);
        ASSERT_EQ(spinsOf(service), kEarlierSpins);
        // Counted after the first reply and before the second, so only lines logged for the case's
        // own body can raise it.
        const size_t before = c.logLine ? logCount(c.logLine) : 0;
        deliver(Service::kSuccessEvent, c.body);
        EXPECT_EQ(spinsOf(service), c.spins);
        EXPECT_DOUBLE_EQ(service->getGiftPercent(), c.win);
        EXPECT_DOUBLE_EQ(service->getGiftSavePercent(), c.save);
        if (c.logLine) {
            // Asks for a rise, not for exactly one line more: no advance() runs between the cases,
            // so services of earlier cases may still be listening and log as well.
            EXPECT_GT(logCount(c.logLine), before) << c.logLine;
        }
    }
}

// The failure carries a plain message, not JSON. Unlike a success body that does not parse, which
// leaves everything as it was, it resets the counts and both percents.
TEST_F(ChristmasWorkShopOddsServiceTest, AFailureBringsTheDefaultsBack) {
    Service* service = Service::create();
    ASSERT_NE(service, nullptr);
    deliver(Service::kSuccessEvent, kEarlier);
    deliver(Service::kFailureEvent, "An error occurred doing the CURL request");
    EXPECT_EQ(spinsOf(service), kDefaults);
    EXPECT_EQ(service->getGiftPercent(), 0.01);
    EXPECT_EQ(service->getGiftSavePercent(), 0.01);
}

TEST_F(ChristmasWorkShopOddsServiceTest, AServiceThatIsGoneHearsNothing) {
    Service* service = Service::create();
    ASSERT_NE(service, nullptr);
    // The pair leaves the reference count as create() left it. The service goes during advance(),
    // and the pointer must not be used after that.
    service->retain();
    service->release();
    advance();
    // A count of 0 also means that no other service is still listening, so a service left over
    // from elsewhere would fail this.
    EXPECT_EQ(qx::NotificationCenter::getInstance()->getObserverCount(Service::kSuccessEvent), 0);
    EXPECT_EQ(qx::NotificationCenter::getInstance()->getObserverCount(Service::kFailureEvent), 0);
    // No expectation follows: an observer left behind would be called on a destroyed object, and
    // the case passes by getting through the post.
    deliver(Service::kSuccessEvent, kEarlier);
}

// The poll goes to the server through the hub, whose handler hands the reply on; an error status is a
// failure.
TEST_F(ChristmasWorkShopOddsServiceTest, ThePollAsksTheServerWithTheCommonParameters) {
    qxtest::LocalGameServer server;
    ASSERT_TRUE(server.start());
    // Has to be set before pollServer(), so that the request goes to the local server.
    g_baseApiUrl = server.baseUrl();
    server.on(Service::kEndpoint, qxtest::LocalGameServer::Reply::json(
                                      R"({"data":{"spinsperstage":[0,1,1,1,1,1,1],"giftwinpercent":"0.05"}})"));
    Service* service = Service::create();
    // Held across the waits, since each advance() could otherwise let the service go. The
    // release() at the end matches it.
    service->retain();
    service->pollServer();
    // Stage 1 goes from the default 5 to 1 when the reply arrives. The percent comes in the same
    // reply, so it can be read right afterwards.
    EXPECT_TRUE(qxtest::advanceUntilHandedOver([service] { return service->getNumberOfSpinsForStage(1) == 1; },
                                               [this] { advance(); }));
    EXPECT_DOUBLE_EQ(service->getGiftPercent(), 0.05);
    ASSERT_EQ(server.requestCount(Service::kEndpoint), 1u);
    const auto request = server.requestsTo(Service::kEndpoint).at(0);
    // Every common parameter has to be sent exactly once; a missing or a doubled one fails. Only
    // the names are checked, not the values.
    for (const auto& field : AppSettings::getDefaultServerParams()) {
        EXPECT_EQ(request.fieldCount(field.first), 1u) << field.first;
    }

    server.on(Service::kEndpoint, qxtest::LocalGameServer::Reply::json(R"({"data":{}})", 500));
    service->pollServer();
    // Works because stage 1 holds 1 from the first reply: the return to 5 shows that the second
    // answer has been handled.
    EXPECT_TRUE(qxtest::advanceUntilHandedOver([service] { return service->getNumberOfSpinsForStage(1) == 5; },
                                               [this] { advance(); }));
    EXPECT_EQ(service->getGiftPercent(), 0.01);
    // Drained while the service and the local server both still exist; the server ends with this
    // scope.
    drainRequests();
    service->release();
}

// The names count from 1 with two digits, so a draw d gives number d % 40 + 1: 17 gives 18, and 40
// gives 01.
TEST_F(ChristmasWorkShopOddsServiceTest, TheOrnamentIsOneOfTheFortyByTheDraw) {
    Service* service = Service::create();
    ASSERT_NE(service, nullptr);
    // The draw is taken modulo the forty names: 40 is the first again, and two draws may match.
    RandomSource::setScriptedSequence({0, 39, 39, 40, 17});
    EXPECT_EQ(service->getRandomOrnament(), "ChristmasHomeOrnament01");
    EXPECT_EQ(service->getRandomOrnament(), "ChristmasHomeOrnament40");
    EXPECT_EQ(service->getRandomOrnament(), "ChristmasHomeOrnament40");
    EXPECT_EQ(service->getRandomOrnament(), "ChristmasHomeOrnament01");
    EXPECT_EQ(service->getRandomOrnament(), "ChristmasHomeOrnament18");
    // The script would otherwise feed later cases. The only ASSERT stands before it is set, so an
    // early return cannot leave it behind.
    RandomSource::clearScriptedSequence();
}

}  // namespace
