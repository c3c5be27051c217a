// The World Cup machine's service: the compiled-in level wins and difficulty and the entry every other level
// takes, a table of replies against both tables (caps, short arrays, missing members and wrong types stop
// the reading where they are; a negative win or a difficulty of 0 or less puts the compiled-in entry back; a
// failed request restores everything), and one round trip with the local game server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "events/WorldCupService.h"
#include "net/TaskManager.h"
#include "support/GameTest.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"
#include "tools/Tools.h"

namespace {

using Table = std::vector<int>;

// Index 0 is level 1. The eleventh entry, 100 here and 880 among the spins, is the one that levels
// outside 1 to 10 share, so both tables need exactly eleven entries.
const Table kWins = {1000, 1100, 1200, 1400, 1600, 1800, 2000, 2500, 5000, 10000, 100};
const Table kSpins = {200, 240, 288, 348, 420, 504, 608, 732, 880, 1056, 880};

std::string list(const Table& values) {
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + std::to_string(values[i]);
    return text + "]";
}

// ramp(10, 10) gives 10, 20, ... 110. A count other than eleven builds the short and overlong
// arrays.
Table ramp(int first, int step, size_t count = 11) {
    Table values;
    for (size_t i = 0; i < count; ++i) values.push_back(first + step * static_cast<int>(i));
    return values;
}

// a's first entries, then b's.
Table splice(const Table& a, size_t fromA, const Table& b) {
    // Both parts keep their index: splice(ramp(7, 1), 10, prevWins) is 7 to 16 followed by
    // prevWins[10], 110. Here b must be a full table and a must hold at least fromA entries.
    Table values(a.begin(), a.begin() + fromA);
    values.insert(values.end(), b.begin() + fromA, b.end());
    return values;
}

// The table comes in by value, so changing one entry leaves the shared tables intact and calls can
// be nested.
Table with(Table values, size_t at, int value) {
    values[at] = value;
    return values;
}

class WorldCupServiceTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        service = WorldCupService::create();
        ASSERT_NE(service, nullptr);
        // The fixture holds its own reference, since the service has to outlive frames advanced
        // during a test. TearDown gives it back unless the test already did and cleared the
        // pointer.
        service->retain();
    }
    void TearDown() override {
        if (service) service->release();
        server.stop();
        TaskManager::purgeTaskManager();
        qxtest::GameTest::TearDown();
    }
    void answer(const std::string& body, int status = 200) {
        // The reply goes straight into the handler without a request, so the tables can be checked
        // on the next line.
        service->responseServer(HttpResponse::create(status, body, WorldCupService::kRequestTag));
    }
    void expectTables(const Table& wins, const Table& spins) const {
        // Level 11 is included because it reads the shared last entry, index 10.
        for (int level = 1; level <= 11; ++level) {
            EXPECT_FLOAT_EQ(service->getWinForCupLevel(level), static_cast<float>(wins[level - 1])) << level;
            EXPECT_EQ(service->getNumberOfSpinsForLevel(level), spins[level - 1]) << level;
        }
    }

    WorldCupService* service = nullptr;
    qxtest::LocalGameServer server;
};

TEST_F(WorldCupServiceTest, TheCompiledInTablesServeEveryLevel) {
    expectTables(kWins, kSpins);
    // Every level outside 1 to 10 takes the last entry.
    for (int level : {0, -3, 11, 12, 1000}) {
        SCOPED_TRACE(level);
        EXPECT_FLOAT_EQ(service->getWinForCupLevel(level), 100.f);
        EXPECT_EQ(service->getNumberOfSpinsForLevel(level), 880);
    }
    // Other values (wins 1 to 11, spins 5 to 15) go in first; otherwise loadDefaults would have
    // nothing to undo and the check would pass regardless.
    answer(R"({"wins":)" + list(ramp(1, 1)) + R"(,"difficulty":)" + list(ramp(5, 1)) + "}");
    service->loadDefaults();
    expectTables(kWins, kSpins);
}

TEST_F(WorldCupServiceTest, RepliesReplaceTheTablesUpToTheirFirstFault) {
    // At each index the previous, new and compiled-in values differ, so a checked entry shows
    // which source it came from. Level 2, for instance, has wins of 20, 3100 or 1100.
    const Table prevWins = ramp(10, 10);
    const Table prevSpins = ramp(50, 5);
    const Table newWins = ramp(3000, 100);
    const Table newSpins = ramp(100, 7);
    struct ReplyCase {
        const char* name;
        std::string body;
        int status;
        Table wins, spins;
        const char* logLine;  // "" when nothing particular is logged
    };
    // The two values are pasted in as raw JSON text, which lets a case pass "{}" or a mixed array
    // where a table belongs.
    auto reply = [](const std::string& wins, const std::string& spins) {
        return R"({"wins":)" + wins + R"(,"difficulty":)" + spins + "}";
    };
    // Wins are read before difficulty, and entries are stored as they are read. With wins
    // [5,6.5,7,...] level 1 becomes 5, levels 2 to 11 keep 20 to 110, and the difficulty is not
    // reached. A value out of range does not stop the reading: -1 at index 2 gives the compiled-in
    // 1200, and the remaining wins and all the spins are still taken. A body that cannot be parsed
    // keeps the previous tables, while status 500 restores the compiled-in ones even though its
    // body is valid.
    const std::vector<ReplyCase> cases = {
        {"both tables", reply(list(newWins), list(newSpins)), 200, newWins, newSpins, ""},
        {"values past the caps", reply(list(with(newWins, 4, 250000)), list(with(newSpins, 9, 25000))), 200,
         with(newWins, 4, 100000), with(newSpins, 9, 10000), ""},
        {"elements past the eleventh are ignored", reply(list(ramp(7, 1, 14)), list(ramp(9, 1, 12))), 200, ramp(7, 1),
         ramp(9, 1), ""},
        {"ten wins", reply(list(ramp(7, 1, 10)), list(newSpins)), 200, splice(ramp(7, 1), 10, prevWins), prevSpins,
         "JSON Value Exception in: "},
        {"no difficulty", R"({"wins":)" + list(newWins) + "}", 200, newWins, prevSpins, "JSON Value Exception in: "},
        {"no wins", R"({"difficulty":)" + list(newSpins) + "}", 200, prevWins, prevSpins, "JSON Value Exception in: "},
        {"wins that are no array", reply("{}", list(newSpins)), 200, prevWins, prevSpins, "JSON Value Exception in: "},
        {"a text among the spins", reply(list(newWins), "[1,2,\"3\",4,5,6,7,8,9,10,11]"), 200, newWins,
         splice({1, 2}, 2, prevSpins), "JSON Value Exception in: "},
        {"a fraction among the wins", reply("[5,6.5,7,8,9,10,11,12,13,14,15]", list(newSpins)), 200,
         splice({5}, 1, prevWins), prevSpins, "JSON Value Exception in: "},
        {"a win past 32 bits", reply("[5,6,4294967296,8,9,10,11,12,13,14,15]", list(newSpins)), 200,
         splice({5, 6}, 2, prevWins), prevSpins, "JSON Value Exception in: "},
        {"a negative win", reply(list(with(newWins, 2, -1)), list(newSpins)), 200, with(newWins, 2, kWins[2]), newSpins,
         "wins[2] = -1 is below 0"},
        {"no spins for a level", reply(list(newWins), list(with(with(newSpins, 0, 0), 10, -40))), 200, newWins,
         with(with(newSpins, 0, kSpins[0]), 10, kSpins[10]), "difficulty[0] = 0 is below 1"},
        {"a win of 0 is taken", reply(list(with(newWins, 3, 0)), list(newSpins)), 200, with(newWins, 3, 0), newSpins,
         ""},
        {"a top level that is an array", "[" + reply(list(newWins), list(newSpins)) + "]", 200, prevWins, prevSpins,
         "JSON Value Exception in: "},
        {"a body that is no JSON", R"({"wins":[1,2)", 200, prevWins, prevSpins,
         "WorldCupService::responseServer - Parse Error"},
        {"a failed request", reply(list(newWins), list(newSpins)), 500, kWins, kSpins,
         "WorldCupService::responseServer - event error"},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the previous tables, whatever the case before it left behind.
        answer(reply(list(prevWins), list(prevSpins)));
        // Several cases expect the same log text, so only a rise in the count shows that this
        // reply logged it.
        const size_t before = logCount(c.logLine);
        answer(c.body, c.status);
        expectTables(c.wins, c.spins);
        if (*c.logLine) {
            EXPECT_GT(logCount(c.logLine), before) << c.logLine;
        }
    }
}

TEST_F(WorldCupServiceTest, APollTravelsToTheServerAndAFailureRestoresTheCompiledInTables) {
    ASSERT_TRUE(server.start());
    g_baseApiUrl = server.baseUrl();
    const Table wins = ramp(3000, 100);
    const Table spins = ramp(100, 7);
    server.on(WorldCupService::kEndpoint, qxtest::LocalGameServer::Reply::json(
                                              R"({"wins":)" + list(wins) + R"(,"difficulty":)" + list(spins) + "}"));
    service->pollServer();
    // Level 1 goes from the compiled-in 200 to 100 when the reply is handled. Waiting on the spins
    // means the wins, read earlier, are in place too.
    ASSERT_TRUE(qxtest::advanceUntilHandedOver([&] { return service->getNumberOfSpinsForLevel(1) == 100; },
                                               [this] { advance(); }));
    expectTables(wins, spins);
    const auto requests = server.requestsTo(WorldCupService::kEndpoint);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("deviceid"), Tools::getIMEI());
    for (const auto& [key, value] : AppSettings::getDefaultServerParams()) {
        // The device id was compared with Tools::getIMEI() above, so the loop leaves it out.
        if (key != "deviceid") {
            EXPECT_EQ(requests[0].field(key), value) << key;
        }
    }

    server.on(WorldCupService::kEndpoint, qxtest::LocalGameServer::Reply::json("down", 500));
    service->pollServer();
    // 200 is the compiled-in value for level 1, and the first reply had left 100 there, so the
    // wait cannot end before the failure is handled.
    ASSERT_TRUE(qxtest::advanceUntilHandedOver([&] { return service->getNumberOfSpinsForLevel(1) == 200; },
                                               [this] { advance(); }));
    expectTables(kWins, kSpins);
}

TEST_F(WorldCupServiceTest, AReplyReachesAServiceTheMachineAlreadyLetGo) {
    ASSERT_TRUE(server.start());
    g_baseApiUrl = server.baseUrl();
    // The body holds neither table; it only has to be recognisable in the log.
    server.on(WorldCupService::kEndpoint, qxtest::LocalGameServer::Reply::json(R"({"late":1})"));
    service->pollServer();
    // The machine closes while the request is in flight: the request keeps the service alive.
    service->release();
    // Cleared so that TearDown does not release the same reference a second time.
    service = nullptr;
    // The wait looks at the log because the test no longer owns a reference and must not call the
    // service.
    ASSERT_TRUE(qxtest::advanceUntilHandedOver(
        [&] { return logged(R"(WorldCupService::responseServer - {"late":1})"); }, [this] { advance(); }));
}

}  // namespace
