// Admin free spins from the game server: the request, the records kept from the reply and the
// notifications that follow them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AdminFreeSpins.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "net/NetFixture.h"
#include "net/TaskExecutor.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "tools/Tools.h"

using qxtest::LocalGameServer;

namespace {

constexpr const char* kEndpoint = "getadminfreespins.php";
constexpr const char* kAvailable = "ADMIN_FREE_SPINS_AVAILABLE";

// Builds one array element by pasting the arguments into JSON text, so record("casino", "100",
// "3", "0") gives
// {"message":"Enjoy","bet":"100","free_spins":"3","themetags":"casino","is_vip":"0"}. Every value
// goes out as a quoted string, numbers included. Nothing is escaped: a quote or backslash in an
// argument would break the JSON.
std::string record(const std::string& tags, const std::string& bet, const std::string& freeSpins,
                   const std::string& isVip, const std::string& message = "Enjoy") {
    return R"({"message":")" + message + R"(","bet":")" + bet + R"(","free_spins":")" + freeSpins +
           R"(","themetags":")" + tags + R"(","is_vip":")" + isVip + R"("})";
}

// The first case goes through the local server and the real request; the others hand a reply
// straight to the response handler. Both ways are judged by the same three things: the stored
// text, the record AppSettings returns, and the number of kAvailable posts.
class ServerSwitchesTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/UUIDManager", "getDeviceIdentifier",
                                       "()Ljava/lang/String;",
                                       [](const std::vector<qx::JniValue>&) { return qx::JniValue("device-3"); });
    }
    // Skips the network and calls the handler directly, so a case can check the store and the post
    // count on the very next line without running frames.
    static void reply(const std::string& body, int status = 200) {
        TaskManager::getTaskManager()->getAdminFreeSpinsResponse(
            HttpResponse::create(status, body, "ADMIN_FREE_SPINS_DATA"));
    }
    // The raw stored text, "" when the key is absent. Comparing it before and after a reply
    // catches a change in any field, not just those the getters are asked for.
    static std::string stored() { return qx::KeyValueStore::getInstance()->getStringForKey("admin_free_spins", ""); }
};

}  // namespace

TEST_F(ServerSwitchesTest, RequestCarriesTheDeviceAndTheReplyIsStored) {
    ASSERT_TRUE(startServer());
    server.on(kEndpoint, LocalGameServer::Reply::json("[" + record("casino,medusa", "1000", "5", "0") + "]"));
    TaskManager::getTaskManager()->getAdminFreeSpins();
    // The reply arrives later, over several frames. The announcement is the signal to go on, so
    // the checks below rely on the record being stored by then.
    ASSERT_TRUE(advanceUntil([&] { return postCount(kAvailable) == 1; }));
    EXPECT_EQ(server.requestsTo(kEndpoint).at(0).field("deviceid"), Tools::getIMEI());
    AdminFreeSpins* kept = AppSettings::getAdminFreeSpins();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getThemeTags(), (std::vector<std::string>{"casino", "medusa"}));
    EXPECT_EQ(kept->getFreeSpins(), 5);
    EXPECT_FALSE(kept->isVip());
}

TEST_F(ServerSwitchesTest, EachWholeElementReplacesTheRecordAndIsAnnounced) {
    reply("[]");
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(postCount(kAvailable), 0u) << "an empty array announces nothing";

    reply("[" + record("casino", "100", "3", "0") + "," + record("medusa", "200", "4", "0") + "]");
    EXPECT_EQ(postCount(kAvailable), 2u);
    ASSERT_NE(AppSettings::getAdminFreeSpins(), nullptr);
    EXPECT_EQ(AppSettings::getAdminFreeSpins()->getThemeTags(), std::vector<std::string>{"medusa"}) << "the last stays";

    // Texts read by their leading decimal; every is_vip text but "0" is a VIP record.
    reply("[" + record("kitties", "250.5", "12abc", "yes") + "]");
    AdminFreeSpins* vip = AppSettings::getAdminFreeSpins();
    ASSERT_NE(vip, nullptr);
    EXPECT_TRUE(vip->isVip());
    EXPECT_DOUBLE_EQ(vip->getBet(), 250.5);
    EXPECT_EQ(vip->getFreeSpins(), 12);
    reply("[" + record("casino", "abc", "x1", "0") + "]");
    EXPECT_DOUBLE_EQ(AppSettings::getAdminFreeSpins()->getBet(), 0.0) << "no leading number reads 0";
    EXPECT_EQ(AppSettings::getAdminFreeSpins()->getFreeSpins(), 0);
    for (const char* odd : {"0x10", "inf", "nan", "1e9"}) {
        reply("[" + record("casino", odd, odd, "0") + "]");
        // By the leading-decimal rule these read 0, 0, 0 and 1, hence the bound of 1. Hex would
        // give 16, an exponent a billion, infinity is above the bound, and NaN fails every
        // comparison.
        EXPECT_LE(AppSettings::getAdminFreeSpins()->getBet(), 1.0) << odd << ": only plain decimals";
    }

    // A refused record keeps the stored one and is still announced; broken elements are skipped.
    const std::string before = stored();
    // Posts add up over the whole case, so the later checks compare against this count.
    const size_t posts = postCount(kAvailable);
    reply("[" + record("casino", "100", "3", "1") + "]");  // an ordinary machine in a VIP record
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(postCount(kAvailable), posts + 1);
    reply(R"([1,"text",{"message":"m","bet":100,"free_spins":"3","themetags":"casino","is_vip":"0"},)"
          R"({"message":"m","free_spins":"3","themetags":"casino","is_vip":"0"},)" +
          record("casino", "", "3", "0") + "," + record("casino", "100", "3", "0", "") + "," +
          record("", "100", "3", "0") + "," + record("retro", "300", "6", "0") + "]");
    // The two posts are the refused VIP record above and the retro element here. The seven
    // elements before retro add none: a number, a text, an unquoted bet, a missing bet, and an
    // empty bet, message and tag list.
    EXPECT_EQ(postCount(kAvailable), posts + 2) << "only the whole element";
    EXPECT_EQ(AppSettings::getAdminFreeSpins()->getThemeTags(), std::vector<std::string>{"retro"});
}

// The spins granted and their bet reach the wallet: a grant of more spins than any grant has, or a bet beyond
// what a wallet holds (400 digits read as infinity), is refused whole and the stored grant stays.
TEST_F(ServerSwitchesTest, AGrantOutOfRangeIsRefusedWhole) {
    reply("[" + record("casino", "100", "3", "0") + "]");
    const std::string before = stored();
    struct Case {
        const char* name;
        std::string bet;
        std::string freeSpins;
        const char* logLine;
    };
    // Each pair tests two separate limits: 99999999999 does not fit an int while 2000000 does, and
    // 1 followed by 400 zeros overflows a double while 1 followed by 30 zeros is finite.
    const Case cases[] = {
        {"spins past the int range", "100", "99999999999", "AdminFreeSpins::init - refused free_spins"},
        {"spins past any grant", "100", "2000000", "AdminFreeSpins::init - refused free_spins"},
        {"an infinite bet", "1" + std::string(400, '0'), "3", "AdminFreeSpins::init - refused bet"},
        {"a bet past a wallet", "1" + std::string(30, '0'), "3", "AdminFreeSpins::init - refused bet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two cases share each log line, so only a count taken before the reply shows that this
        // case logged it.
        const size_t lines = logCount(c.logLine);
        reply("[" + record("medusa", c.bet, c.freeSpins, "0") + "]");
        EXPECT_EQ(stored(), before);
        ASSERT_NE(AppSettings::getAdminFreeSpins(), nullptr);
        EXPECT_EQ(AppSettings::getAdminFreeSpins()->getFreeSpins(), 3);
        EXPECT_DOUBLE_EQ(AppSettings::getAdminFreeSpins()->getBet(), 100.0);
        EXPECT_EQ(logCount(c.logLine), lines + 1);
    }
}

TEST_F(ServerSwitchesTest, BadRepliesChangeNothing) {
    reply("[" + record("casino", "100", "3", "0") + "]");
    const std::string before = stored();
    const size_t posts = postCount(kAvailable);
    // The body is a whole record with another tag, so only the status can keep it from replacing
    // the stored one.
    reply("[" + record("medusa", "100", "3", "0") + "]", 500);
    reply("[" + record("medusa", "100", "3", "0") + "]", 0);
    reply(record("medusa", "100", "3", "0"));  // an object, not an array
    reply("[{broken");
    reply("");
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(postCount(kAvailable), posts);
    EXPECT_TRUE(logged("TaskManager::getAdminFreeSpinsResponse - Parse Error"));
}
