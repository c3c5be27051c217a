// Today's rotating events: what the game asks the server, which replies place the leprechaun, the mini
// jackpot (and its share) and the hot machine, and that every reply, even a failed one, tells the
// observers to redraw.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "data/HttpResponse.h"
#include "net/NetFixture.h"
#include "stage/RotatingEventsService.h"
#include "tools/Tools.h"

namespace {

using Service = RotatingEventsService;
using nlohmann::json;

class RotatingEventsTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        Service::releaseRotatingEventsService();
        g_nLeprechaunThemeTag.clear();
        g_nHotMachineThemeTag.clear();
        leprechaun = AppSettings::getStagesAvailableForLeprechaun();
        jackpot = AppSettings::getStagesAvailableForRotatingJackpot();
        hot = AppSettings::getStagesAvailableForHotMachine();
    }
    void TearDown() override {
        Service::releaseRotatingEventsService();
        g_nLeprechaunThemeTag.clear();
        g_nHotMachineThemeTag.clear();
        NetTest::TearDown();
    }

    static Service* service() { return Service::sharedRotatingEventsService(); }
    static void deliver(const std::string& body, int64_t status = 200) {
        service()->responseFetchRotatingEventsData(HttpResponse::create(status, body, Service::kReplyTag));
    }
    static json block(const json& active, const json& chosen) {
        return {{"isactive", active}, {"chosenthemeindex", chosen}};
    }

    // A machine of the game that is not among those offered for the event.
    std::string notOffered(const std::vector<std::string>& offered) const {
        for (const std::string& tag : GameConstants::getStageTags()) {
            if (std::find(offered.begin(), offered.end(), tag) == offered.end()) return tag;
        }
        return "no_such_machine";
    }

    std::vector<std::string> leprechaun, jackpot, hot;
};

TEST_F(RotatingEventsTest, BeforeAnyReplyNoMachineHostsAnEvent) {
    EXPECT_EQ(service()->getLeprechaunThemeTag(), "");
    EXPECT_EQ(service()->getMiniJackpotThemeTag(), "");
    EXPECT_EQ(service()->getHotMachineThemeTag(), "");
    EXPECT_DOUBLE_EQ(service()->getMiniJackpotWinPercent(), 0.01);
    // And the defaults come back after a reply placed every event.
    ASSERT_FALSE(leprechaun.empty());
    ASSERT_FALSE(jackpot.empty());
    ASSERT_FALSE(hot.empty());
    deliver(json{{"leprechaundata", block(true, leprechaun[0])},
                 {"jackpotdata", {{"isactive", true}, {"chosenthemeindex", jackpot[0]}, {"jackpotwinvalue", 0.5}}},
                 {"hotmachinedata", block(true, hot[0])}}
                .dump());
    EXPECT_EQ(service()->getHotMachineThemeTag(), hot[0]);
    service()->loadDefaultValues();
    EXPECT_EQ(service()->getLeprechaunThemeTag(), "");
    EXPECT_EQ(service()->getMiniJackpotThemeTag(), "");
    EXPECT_EQ(service()->getHotMachineThemeTag(), "");
    EXPECT_DOUBLE_EQ(service()->getMiniJackpotWinPercent(), 0.01);
}

// From a day already placed (first machines, share 0.3), each reply changes only what it may.
TEST_F(RotatingEventsTest, EachBlockChangesItsEventOnlyWhenActiveAndOffered) {
    ASSERT_GE(leprechaun.size(), 2u);
    ASSERT_GE(jackpot.size(), 2u);
    ASSERT_GE(hot.size(), 2u);
    const std::string L1 = leprechaun[0], L2 = leprechaun[1];
    const std::string J1 = jackpot[0], J2 = jackpot[1];
    const std::string H1 = hot[0], H2 = hot[1];
    auto jackpotBlock = [](const json& active, const json& chosen) { return block(active, chosen); };
    auto withValue = [](json b, const json& value) {
        b["jackpotwinvalue"] = value;
        return b;
    };
    std::string upper = L2;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);

    struct Case {
        const char* name;
        std::string body;
        int64_t status;
        std::string leprechaun, jackpotTag, hot;
        double percent;
    };
    const std::vector<Case> cases = {
        {"status 500", json{{"leprechaundata", block(true, L2)}}.dump(), 500, L1, J1, H1, 0.3},
        {"not JSON", "{\"leprechaundata\":", 200, L1, J1, H1, 0.3},
        {"empty root", "{}", 200, L1, J1, H1, 0.3},
        {"array root", json::array({json{{"leprechaundata", block(true, L2)}}}).dump(), 200, L1, J1, H1, 0.3},
        {"leprechaun placed", json{{"leprechaundata", block(true, L2)}}.dump(), 200, L2, J1, H1, 0.3},
        {"leprechaun not offered", json{{"leprechaundata", block(true, notOffered(leprechaun))}}.dump(), 200, L1, J1,
         H1, 0.3},
        {"leprechaun other case", json{{"leprechaundata", block(true, upper)}}.dump(), 200, L1, J1, H1, 0.3},
        {"leprechaun empty tag", json{{"leprechaundata", block(true, "")}}.dump(), 200, L1, J1, H1, 0.3},
        {"leprechaun inactive", json{{"leprechaundata", block(false, L2)}}.dump(), 200, L1, J1, H1, 0.3},
        {"leprechaun isactive 1", json{{"leprechaundata", block(1, L2)}}.dump(), 200, L1, J1, H1, 0.3},
        {"leprechaun tag null", json{{"leprechaundata", block(true, nullptr)}}.dump(), 200, L1, J1, H1, 0.3},
        {"leprechaun tag a number", json{{"leprechaundata", block(true, 3)}}.dump(), 200, L1, J1, H1, 0.3},
        {"leprechaun tag missing", json{{"leprechaundata", {{"isactive", true}}}}.dump(), 200, L1, J1, H1, 0.3},
        {"leprechaun block an array", json{{"leprechaundata", json::array({true, L2})}}.dump(), 200, L1, J1, H1, 0.3},
        {"leprechaun block null", json{{"leprechaundata", nullptr}, {"hotmachinedata", block(true, H2)}}.dump(), 200,
         L1, J1, H2, 0.3},
        {"hot machine isactive text", json{{"hotmachinedata", block("true", H2)}}.dump(), 200, L1, J1, H1, 0.3},
        {"hot machine placed", json{{"hotmachinedata", block(true, H2)}}.dump(), 200, L1, J1, H2, 0.3},
        {"hot machine not offered", json{{"hotmachinedata", block(true, notOffered(hot))}}.dump(), 200, L1, J1, H1,
         0.3},
        {"jackpot empty tag, no value", json{{"jackpotdata", jackpotBlock(true, "")}}.dump(), 200, L1, J1, H1, 0.0},
        {"jackpot placed with its share", json{{"jackpotdata", withValue(jackpotBlock(true, J2), 0.5)}}.dump(), 200, L1,
         J2, H1, 0.5},
        {"jackpot whole share as integer", json{{"jackpotdata", withValue(jackpotBlock(true, J2), 1)}}.dump(), 200, L1,
         J2, H1, 1.0},
        {"jackpot share a text", json{{"jackpotdata", withValue(jackpotBlock(true, J2), "0.5")}}.dump(), 200, L1, J2,
         H1, 0.0},
        {"jackpot share above 1", json{{"jackpotdata", withValue(jackpotBlock(true, J2), 5)}}.dump(), 200, L1, J2, H1,
         0.3},
        {"jackpot share negative", json{{"jackpotdata", withValue(jackpotBlock(true, J2), -0.1)}}.dump(), 200, L1, J2,
         H1, 0.3},
        {"jackpot not offered keeps tag, takes share",
         json{{"jackpotdata", withValue(jackpotBlock(true, notOffered(jackpot)), 0.2)}}.dump(), 200, L1, J1, H1, 0.2},
        {"jackpot inactive", json{{"jackpotdata", withValue(jackpotBlock(false, J2), 0.9)}}.dump(), 200, L1, J1, H1,
         0.3},
        {"jackpot tag null", json{{"jackpotdata", withValue(jackpotBlock(true, nullptr), 0.9)}}.dump(), 200, L1, J1, H1,
         0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service()->loadDefaultValues();
        deliver(json{{"leprechaundata", block(true, L1)},
                     {"jackpotdata", withValue(jackpotBlock(true, J1), 0.3)},
                     {"hotmachinedata", block(true, H1)}}
                    .dump());
        ASSERT_EQ(service()->getLeprechaunThemeTag(), L1);
        const size_t postsBefore = postCount(Service::kGotDataEvent);
        deliver(c.body, c.status);
        EXPECT_EQ(service()->getLeprechaunThemeTag(), c.leprechaun);
        EXPECT_EQ(g_nLeprechaunThemeTag, c.leprechaun);
        EXPECT_EQ(service()->getMiniJackpotThemeTag(), c.jackpotTag);
        EXPECT_DOUBLE_EQ(service()->getMiniJackpotWinPercent(), c.percent);
        EXPECT_EQ(service()->getHotMachineThemeTag(), c.hot);
        EXPECT_EQ(g_nHotMachineThemeTag, c.hot);
        EXPECT_EQ(postCount(Service::kGotDataEvent), postsBefore + 1);
    }
}

TEST_F(RotatingEventsTest, AnEventOnceAcceptedStaysForTheProcess) {
    ASSERT_FALSE(leprechaun.empty());
    deliver(json{{"leprechaundata", block(true, leprechaun[0])}}.dump());
    for (const std::string& later : {json{{"leprechaundata", block(false, leprechaun[0])}}.dump(), std::string("{}"),
                                     json{{"hotmachinedata", block(true, "")}}.dump()}) {
        deliver(later);
        EXPECT_EQ(service()->getLeprechaunThemeTag(), leprechaun[0]);
    }
}

TEST_F(RotatingEventsTest, TheRequestOffersEachEventItsMachines) {
    ASSERT_TRUE(startServer());
    server.on("getrotatingeventsbythemetags.php",
              qxtest::LocalGameServer::Reply::json(json{{"hotmachinedata", block(true, hot.at(0))}}.dump()));
    service()->fetchRotatingEventsData();
    ASSERT_TRUE(advanceUntil([] { return Service::sharedRotatingEventsService()->getHotMachineThemeTag() != ""; }));
    EXPECT_EQ(service()->getHotMachineThemeTag(), hot.at(0));
    EXPECT_EQ(postCount(Service::kGotDataEvent), 1u);
    EXPECT_TRUE(logged("fetchRotatingEvents called"));

    const auto requests = server.requestsTo("getrotatingeventsbythemetags.php");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("openid"), Tools::getIMEI());
    EXPECT_EQ(json::parse(requests[0].field("leprechaunstages")), json(leprechaun));
    EXPECT_EQ(json::parse(requests[0].field("rotatingjackpotstages")), json(jackpot));
    EXPECT_EQ(json::parse(requests[0].field("hotmachinestages")), json(hot));
    for (const auto& [key, value] : AppSettings::getDefaultServerParams()) {
        if (key == "openid") continue;
        EXPECT_EQ(requests[0].field(key), value) << key;
    }
}

}  // namespace
