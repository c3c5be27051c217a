// The Christmas 2018 centre's server replies: a table of poll bodies against the switches, the schedule id,
// the gift list and the announcement they leave (missing members, wrong types, short arrays and the gifts
// that cannot be paid keep what was there and log); the gift records made from the list; the report's form
// and its failure; and one round trip with the local game server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "events/christmas/Christmas2018Gift.h"
#include "events/christmas/Christmas2018Service.h"
#include "net/TaskManager.h"
#include "support/GameTest.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"

namespace {

// Counts the service's announcements.
class DataListener : public qx::Ref {
public:
    // The posted object is ignored; the count alone tells no announcement from one, or from a
    // second one for the same reply.
    void onData(qx::Ref*) { ++calls; }
    int calls = 0;
};

// One service per test, with a listener on its data event. The server is a member here too, but a
// test that needs it has to start it itself.
class Christmas2018ServiceTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        service = Christmas2018Service::create();
        ASSERT_NE(service, nullptr);
        // The fixture holds its own reference for the whole test and gives it back in TearDown.
        service->retain();
        qx::NotificationCenter::getInstance()->addObserver(&listener, notification_selector(DataListener::onData),
                                                           Christmas2018Service::kDataEvent);
    }
    void TearDown() override {
        // The listener is a member of the fixture, so the center must drop it before the fixture
        // is destroyed, or a later post would reach a dead object.
        qx::NotificationCenter::getInstance()->removeAllObservers(&listener);
        service->release();
        // Reached by every test, including those that never called start(), so stop() has to
        // accept a server that is not running.
        server.stop();
        TaskManager::purgeTaskManager();
        qxtest::GameTest::TearDown();
    }
    // What an earlier complete reply left: every switch on, the tree of "prev", no gifts.
    void givePreviousState() {
        // Everything starts true because a kept value could not be told from a cleared one if it
        // started false. The gift list is not touched here: the table test empties it before
        // calling this.
        service->m_isEnabled = true;
        service->m_isSnowInLobbyEnabled = true;
        service->m_isFlyingSantaEnabled = true;
        service->m_isTreeGiftsEnabled = true;
        service->m_scheduleId = "prev";
    }
    // Calls the service's own reply handler directly, so a test can pair any status with any body
    // without a network or a wait.
    void answer(const std::string& body, int status = 200) {
        service->responsePollServerForData(HttpResponse::create(status, body, Christmas2018Service::kPollTag));
    }
    // Builds the record from the stored dictionary, so a check on it covers both what the reply
    // handler kept and how createWithParameters reads it.
    Christmas2018Gift* giftAt(size_t i) const {
        return Christmas2018Gift::createWithParameters(service->m_giftsData.at(i));
    }

    Christmas2018Service* service = nullptr;
    DataListener listener;
    qxtest::LocalGameServer server;
};

// The arguments are pasted in as raw JSON, so a text must bring its own quotes: gift("7",
// R"("gems")", "30") gives {"type":7,"reward_type":"gems","reward_value":30,"is_claimed":false}.
// This is what lets a case pass {} or a quoted number where a plain one belongs.
std::string gift(const std::string& type, const std::string& rewardType, const std::string& value,
                 const std::string& claimed = "false") {
    return R"({"type":)" + type + R"(,"reward_type":)" + rewardType + R"(,"reward_value":)" + value +
           R"(,"is_claimed":)" + claimed + "}";
}

// A complete reply whose values differ from givePreviousState() where it matters: the flying Santa
// is false against true, and the id is "s2" against "prev". Like the gifts, id and enabled are raw
// JSON.
std::string tree(const std::string& gifts, const std::string& id = R"("s2")", const std::string& enabled = "true") {
    return R"({"is_enabled":true,"is_snow_in_lobby_enabled":true,"is_flying_santa_enabled":false,)"
           R"("christmas_tree_gifts_feature":{"is_enabled":)" +
           enabled + R"(,"christmas_tree_gifts_schedule_id":)" + id + R"(,"gifts":)" + gifts + "}}";
}

// After the name, body and status come the values expected once the reply has been handled; gifts
// is the length of the service's list.
struct ReplyCase {
    const char* name;
    std::string body;
    int status;
    bool enabled, snow, santa, treeEnabled;
    std::string scheduleId;
    size_t gifts;
    bool announced;
    const char* logLine;  // "" when nothing particular is logged
};

// The table shows how far a faulty reply gets. A failed transfer or a body that does not parse
// changes nothing. If a season switch is missing it becomes false, while a missing or unusable
// tree leaves the tree's switch, id and list as they were. A gift that is no object or lacks a
// member ends the list there, without an announcement, though the new id is already taken.
TEST_F(Christmas2018ServiceTest, PollRepliesSetWhatTheyHoldAndKeepTheRest) {
    // A valid gift that the cases repeat freely: gifts of the same type are not merged, as the
    // tree of twelve, all of type 1, still fills ten places.
    const std::string one = gift("1", R"("coins")", "100");
    // A gift that is merely unpayable or has no slot is skipped and reading goes on, unlike a
    // malformed one: five bad amounts followed by a good gift leave one gift and an announcement.
    // A wrong type for the id or the tree's switch also keeps the old value and still announces.
    const std::vector<ReplyCase> cases = {
        {"only the season's switch", R"({"is_enabled":true})", 200, true, false, false, true, "prev", 0, false, ""},
        {"an empty gift list", tree("[]"), 200, true, true, false, true, "s2", 0, true, ""},
        {"the second of three lacks is_claimed",
         tree("[" + one + R"(,{"type":2,"reward_type":"gems","reward_value":5},)" + one + "]"), 200, true, true, false,
         true, "s2", 1, false, "gift 1 lacks is_claimed"},
        {"a failed transfer", tree("[" + one + "]"), 503, true, true, true, true, "prev", 0, false, ""},
        {"a body that is no JSON", "{\"is_enabled\":", 200, true, true, true, true, "prev", 0, false, "Parse Error"},
        {"a top level that is an array", "[1,2]", 200, true, true, true, true, "prev", 0, false, "Parse Error"},
        {"a switch of the wrong type", R"({"is_enabled":{},"is_snow_in_lobby_enabled":"0"})", 200, true, false, false,
         true, "prev", 0, false, "is_enabled is no flag"},
        {"a tree that is no object", R"({"is_enabled":true,"christmas_tree_gifts_feature":[1]})", 200, true, false,
         false, true, "prev", 0, false, "christmas_tree_gifts_feature is no object"},
        {"a tree without its id",
         R"({"is_enabled":true,"christmas_tree_gifts_feature":{"is_enabled":false,"gifts":[]}})", 200, true, false,
         false, true, "prev", 0, false, "lacks christmas_tree_gifts_schedule_id"},
        {"gifts that are no array", tree("{}"), 200, true, true, false, true, "prev", 0, false, "gifts is no array"},
        {"a gift that is no object", tree("[" + one + ",7," + one + "]"), 200, true, true, false, true, "s2", 1, false,
         "gift 1 is no object"},
        {"an id of the wrong type", tree("[" + one + "]", "{}"), 200, true, true, false, true, "prev", 1, true,
         "christmas_tree_gifts_schedule_id is no text"},
        {"a tree switch of the wrong type", tree("[]", R"("s2")", "[]"), 200, true, true, false, true, "s2", 0, true,
         "the tree's is_enabled is no flag"},
        {"types without a slot are left out",
         tree("[" + gift("0", R"("coins")", "1") + "," + gift("11", R"("coins")", "1") + "," + one + "]"), 200, true,
         true, false, true, "s2", 1, true, "type 11 has no slot"},
        {"amounts that cannot be paid are left out",
         tree("[" + gift("1", R"("coins")", "-5") + "," + gift("2", R"("gems")", R"("nan")") + "," +
              gift("3", R"("gems")", R"("inf")") + "," + gift("4", R"("coins")", "{}") + "," +
              gift("5", R"("coins")", "1e30") + "," + one + "]"),
         200, true, true, false, true, "s2", 1, true, "reward_value is no finite amount from 0 up"},
        {"a tree of twelve keeps ten",
         tree("[" + one + "," + one + "," + one + "," + one + "," + one + "," + one + "," + one + "," + one + "," +
              one + "," + one + "," + one + "," + one + "]"),
         200, true, true, false, true, "s2", 10, true, "the tree holds 10 gifts"},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list holds a reference to each dictionary, so these are released before clear()
        // drops the pointers. Starting from an empty list makes the size below this reply's own.
        for (qx::Dictionary* data : service->m_giftsData) data->release();
        service->m_giftsData.clear();
        givePreviousState();
        listener.calls = 0;
        // The log runs on through the cases, and two of them expect "Parse Error". Without the
        // count from before the reply, the second would pass on the first one's line.
        const size_t before = logCount(c.logLine);
        answer(c.body, c.status);
        EXPECT_EQ(service->m_isEnabled, c.enabled);
        EXPECT_EQ(service->m_isSnowInLobbyEnabled, c.snow);
        EXPECT_EQ(service->m_isFlyingSantaEnabled, c.santa);
        EXPECT_EQ(service->m_isTreeGiftsEnabled, c.treeEnabled);
        EXPECT_EQ(service->m_scheduleId, c.scheduleId);
        EXPECT_EQ(service->m_giftsData.size(), c.gifts);
        EXPECT_EQ(listener.calls, c.announced ? 1 : 0);
        // More than before is enough, since one reply may log the same line several times, as with
        // the five unpayable amounts.
        if (*c.logLine) {
            EXPECT_GT(logCount(c.logLine), before) << c.logLine;
        }
    }
}

// Each case goes through the reply handler rather than straight into a record, so the gift must
// also pass the handler's checks before it is read.
TEST_F(Christmas2018ServiceTest, GiftRecordsReadTheirCurrencyAndAmountLeniently) {
    struct GiftCase {
        std::string json;
        int type;
        int currency;
        double value;
        bool claimed;
    };
    // The currency name is matched by case, so "Gems" falls back to coins, and so does the number
    // 5. Numbers and flags may come as text: "4", "2500" and "1" read as 4, 2500.0 and true.
    // Fractions survive, as 2500.9 does.
    const std::vector<GiftCase> cases = {
        {gift("7", R"("gems")", "30"), 7, Christmas2018Gift::REWARD_GEMS, 30.0, false},
        {gift("2", R"("Gems")", "30"), 2, Christmas2018Gift::REWARD_COINS, 30.0, false},
        {gift("3", R"("black_diamonds")", "3", "true"), 3, Christmas2018Gift::REWARD_BLACK_DIAMONDS, 3.0, true},
        {gift(R"("4")", R"("coins")", R"("2500")", R"("1")"), 4, Christmas2018Gift::REWARD_COINS, 2500.0, true},
        {gift("10", "5", "2500.9", "0"), 10, Christmas2018Gift::REWARD_COINS, 2500.9, false},
    };
    for (const GiftCase& c : cases) {
        SCOPED_TRACE(c.json);
        for (qx::Dictionary* data : service->m_giftsData) data->release();
        service->m_giftsData.clear();
        answer(tree("[" + c.json + "]"));
        ASSERT_EQ(service->m_giftsData.size(), 1u);
        Christmas2018Gift* record = giftAt(0);
        EXPECT_EQ(record->m_type, c.type);
        EXPECT_EQ(record->m_rewardCurrencyType, c.currency);
        EXPECT_DOUBLE_EQ(record->m_rewardValue, c.value);
        EXPECT_EQ(record->m_isClaimed, c.claimed);
    }
    // The names the report sends back.
    Christmas2018Gift* record = giftAt(0);
    // The currency is set by hand because 7 stands for no known name; it is written as "coins",
    // the same fallback as when reading.
    for (auto [currency, text] :
         std::vector<std::pair<int, std::string>>{{0, "coins"}, {1, "gems"}, {2, "black_diamonds"}, {7, "coins"}}) {
        record->m_rewardCurrencyType = currency;
        EXPECT_EQ(record->getRewardCurrencyAsString(), text);
    }
}

TEST_F(Christmas2018ServiceTest, TheReportCarriesTheGiftAndAFailureIsLogged) {
    answer(tree("[" + gift("7", R"("gems")", "30") + "]"));
    ASSERT_EQ(service->m_giftsData.size(), 1u);
    Christmas2018Gift* record = giftAt(0);
    // The id passed in differs from the "s2" of the reply, so the form shows that reportBody uses
    // its argument and not the service's stored id. The body is parsed so that the order of the
    // fields does not matter.
    const auto form = qxtest::LocalGameServer::parseForm(Christmas2018Service::reportBody(record, "tree-9"));
    const std::vector<std::pair<std::string, std::string>> expected = {{"christmas_tree_gifts_schedule_id", "tree-9"},
                                                                       {"gift_type", "7"},
                                                                       {"reward_type", "gems"},
                                                                       {"reward_value", "30.000000"}};
    for (const auto& [key, value] : expected) {
        // Asserted before find() is dereferenced, as a missing key would give the end iterator.
        ASSERT_EQ(form.count(key), 1u) << key;
        EXPECT_EQ(form.find(key)->second, value) << key;
    }
    // The default parameters must be present; their values are not compared.
    for (const auto& [key, value] : AppSettings::getDefaultServerParams()) EXPECT_EQ(form.count(key), 1u) << key;

    // The success comes first because the log is not emptied in between: after the failure the
    // line would be there for good.
    service->responseReportGiftCollected(HttpResponse::create(200, "{}", Christmas2018Service::kReportTag));
    EXPECT_FALSE(logged("Error getting christmas gift report verification"));
    service->responseReportGiftCollected(HttpResponse::create(500, "down", Christmas2018Service::kReportTag));
    EXPECT_TRUE(logged("Error getting christmas gift report verification: down"));
    EXPECT_TRUE(record->m_rewardValue == 30.0);
}

TEST_F(Christmas2018ServiceTest, APollAndAReportTravelToTheServer) {
    ASSERT_TRUE(server.start());
    // The address is taken after start() and must be set before the first request, as must the two
    // replies registered below.
    g_baseApiUrl = server.baseUrl();
    server.on(Christmas2018Service::kPollEndpoint,
              qxtest::LocalGameServer::Reply::json(tree("[" + gift("5", R"("black_diamonds")", "3") + "]")));
    server.on(Christmas2018Service::kReportEndpoint, qxtest::LocalGameServer::Reply::json("{}"));
    service->pollServerForData();
    // Frames are advanced until the announcement has come, so the reply has been worked through
    // before the id and the list are read.
    ASSERT_TRUE(qxtest::advanceUntilHandedOver([&] { return listener.calls == 1; }, [this] { advance(); }));
    EXPECT_EQ(service->m_scheduleId, "s2");
    ASSERT_EQ(service->m_giftsData.size(), 1u);

    service->reportGiftCollected(giftAt(0), service->m_scheduleId);
    // This wait looks at the server's count of replies, since the checks that follow read what the
    // server received.
    ASSERT_TRUE(qxtest::advanceUntilHandedOver(
        [&] { return server.replyCount(Christmas2018Service::kReportEndpoint) == 1u; }, [this] { advance(); }));
    const auto reports = server.requestsTo(Christmas2018Service::kReportEndpoint);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].field("gift_type"), "5");
    EXPECT_EQ(reports[0].field("reward_type"), "black_diamonds");
    EXPECT_EQ(reports[0].field("reward_value"), "3.000000");
    // This id arrived with the poll and goes back with the report, so it has made the whole trip.
    EXPECT_EQ(reports[0].field("christmas_tree_gifts_schedule_id"), "s2");
}

}  // namespace
