// The three hunts' item records and data services (Easter eggs, Halloween pumpkins, World Cup balls), run
// as one typed suite: the placement and currency texts of a record; a table of poll bodies against the
// switch, the schedule id, the item list and the announcement they leave (missing members, wrong types,
// short arrays and items that cannot be paid or tagged keep what was there and log); the report's form and
// its failure; and one round trip with the local game server.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ParseUtils.h"
#include "data/String.h"
#include "data/Values.h"
#include "events/EasterEgg2018.h"
#include "events/EasterEgg2018Service.h"
#include "events/Halloween2018Pumpkin.h"
#include "events/Halloween2018Service.h"
#include "events/WorldCup2018Ball.h"
#include "events/WorldCup2018Service.h"
#include "net/TaskManager.h"
#include "support/GameTest.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"

namespace {

// Gives the differently named members of one hunt the same names as in the two structs below, so
// that each test body is written once against TypeParam. A further hunt needs such a struct and an
// entry in Hunts.
struct EasterHunt {
    using Record = EasterEgg2018;
    using Service = EasterEgg2018Service;
    static void fill(Record* r, qx::Dictionary* d) { r->setEggData(d); }
    static void report(Service* s, Record* r, const std::string& id) { s->reportEggCollected(r, id); }
    static void reportReply(Service* s, qx::Ref* reply) { s->responseReportEggCollected(reply); }
    // The text expected in the log when a report fails; the report test looks for it followed by
    // ": " and the reply's body.
    static constexpr const char* kError = "Error getting easter egg report verification";
};
struct HalloweenHunt {
    using Record = Halloween2018Pumpkin;
    using Service = Halloween2018Service;
    static void fill(Record* r, qx::Dictionary* d) { r->setPumpkinData(d); }
    static void report(Service* s, Record* r, const std::string& id) { s->reportPumpkinCollected(r, id); }
    static void reportReply(Service* s, qx::Ref* reply) { s->responseReportPumpkinCollected(reply); }
    static constexpr const char* kError = "Error getting halloween pumpkin report verification";
};
struct WorldCupHunt {
    using Record = WorldCup2018Ball;
    using Service = WorldCup2018Service;
    static void fill(Record* r, qx::Dictionary* d) { r->setBallData(d); }
    static void report(Service* s, Record* r, const std::string& id) { s->reportBallCollected(r, id); }
    static void reportReply(Service* s, qx::Ref* reply) { s->responseReportBallCollected(reply); }
    static constexpr const char* kError = "Error getting world cup ball report verification";
};

// Counts the service's announcements.
class DataListener : public qx::Ref {
public:
    void onData(qx::Ref*) { ++calls; }
    int calls = 0;
};

// The arguments are pasted in as raw JSON, so a text must bring its own quotes: R"("lobby")" gives
// "placement":"lobby", while 5 gives a number. The direction argument is a whole member with its
// leading comma, so passing "" drops the member instead of leaving it empty.
std::string item(const std::string& placement, const std::string& type, const std::string& rewardType,
                 const std::string& value, const std::string& claimed = "false",
                 const std::string& direction = R"(,"direction":"left")") {
    return R"({"placement":)" + placement + R"(,"type":)" + type + direction + R"(,"reward_type":)" + rewardType +
           R"(,"reward_value":)" + value + R"(,"is_claimed":)" + claimed + "}";
}

// The base depends on the template parameter, so the test bodies have to reach the fixture's
// members through this->.
template <typename Hunt>
class HuntServiceTest : public qxtest::GameTest {
protected:
    using Record = typename Hunt::Record;
    using Service = typename Hunt::Service;

    void SetUp() override {
        qxtest::GameTest::SetUp();
        service = Service::create();
        ASSERT_NE(service, nullptr);
        // Keeps the service alive while the tests advance the clock; the release in TearDown pairs
        // with it.
        service->retain();
        ASSERT_TRUE(service->init());
        qx::NotificationCenter::getInstance()->addObserver(&listener, notification_selector(DataListener::onData),
                                                           Service::kDataEvent);
    }
    void TearDown() override {
        // The listener is a member of the fixture and dies with it, so it is taken out of the
        // shared notification center first; otherwise the center would be left with a pointer to a
        // dead object.
        qx::NotificationCenter::getInstance()->removeAllObservers(&listener);
        service->release();
        server.stop();
        TaskManager::purgeTaskManager();
        qxtest::GameTest::TearDown();
    }
    void answer(const std::string& body, int status = 200) {
        // Calls the reply handler directly, with no server in between, so a test can check the
        // outcome on the next line.
        service->responsePollServerForData(HttpResponse::create(status, body, Service::kPollTag));
    }
    // A reply with the hunt's own schedule and list keys.
    static std::string reply(const std::string& items, const std::string& id = R"("s2")",
                             const std::string& enabled = R"("is_enabled":true,)") {
        // The enabled argument carries its own trailing comma, so "" leaves the switch out and the
        // object still parses. The id and the items are raw JSON as well, which lets a case pass
        // [1] as an id or {} as a list.
        return "{" + enabled + "\"" + Service::kScheduleKey + "\":" + id + ",\"" + Service::kItemsKey + "\":" + items +
               "}";
    }
    // The service keeps dictionaries, not records, so a record is made from the stored dictionary
    // on every call.
    Record* recordAt(size_t i) const { return Record::createWithParameters(service->m_itemsData.at(i)); }
    void clearItems() {
        // The list holds raw pointers with a reference each, so they are released before clear()
        // forgets them.
        for (qx::Dictionary* data : service->m_itemsData) data->release();
        service->m_itemsData.clear();
    }

    Service* service = nullptr;
    DataListener listener;
    qxtest::LocalGameServer server;
};

using Hunts = ::testing::Types<EasterHunt, HalloweenHunt, WorldCupHunt>;
// Runs each of the six tests below once per hunt, 18 in all.
TYPED_TEST_SUITE(HuntServiceTest, Hunts);

TYPED_TEST(HuntServiceTest, PlacementsAndCurrenciesReadAndWriteTheirTexts) {
    using Record = typename TypeParam::Record;
    // The placement is the enum's number, and written is what the record turns back into text,
    // which is not in every row the text that was read.
    struct PlacementCase {
        const char* text;
        int placement;
        const char* themeTag;
        const char* written;
    };
    // Matching is case-sensitive, so "Lobby" ends at 5 like any unknown text, and "stage" without
    // its dash does too. The tag is what follows the first six characters, wherever "stage-"
    // stands: "xstage-casino" loses "xstage" and leaves "-casino", which is written back behind
    // "stage-" as "stage--casino".
    const std::vector<PlacementCase> placements = {
        {"lobby", 0, "", "lobby"},
        {"inbox", 1, "", "inbox"},
        {"store", 2, "", "store"},
        {"trail", 3, "", "trail"},
        {"stage-casino", 4, "casino", "stage-casino"},
        {"stage-", 4, "", "stage-"},
        {"xstage-casino", 4, "-casino", "stage--casino"},
        {"Lobby", 5, "", ""},
        {"", 5, "", ""},
        {"stage", 5, "", ""},
    };
    for (const PlacementCase& c : placements) {
        SCOPED_TRACE(c.text);
        qx::Dictionary* data = qx::Dictionary::create();
        data->setObject(qx::String::create(c.text), "placement");
        Record* record = Record::createWithParameters(data);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(static_cast<int>(record->m_placement), c.placement);
        EXPECT_EQ(static_cast<int>(Record::getPlacementFromString(c.text)), c.placement);
        EXPECT_EQ(record->m_themeTag, c.themeTag);
        EXPECT_EQ(record->getPlacementAsString(), c.written);
    }
    // A later fill with another screen keeps the machine's tag; only a machine placement sets it.
    qx::Dictionary* lobby = qx::Dictionary::create();
    lobby->setObject(qx::String::create("lobby"), "placement");
    qx::Dictionary* stage = qx::Dictionary::create();
    stage->setObject(qx::String::create("stage-casino"), "placement");
    Record* record = Record::createWithParameters(stage);
    TypeParam::fill(record, lobby);
    EXPECT_EQ(record->m_themeTag, "casino");
    // The tag left over from the first fill must not leak into the text of a placement that is not
    // a machine.
    EXPECT_EQ(record->getPlacementAsString(), "lobby");

    // A text that is not an exact match falls back to 0, coins: "Gems" fails on its capital and
    // "diamonds" on the missing prefix.
    for (auto [text, currency] : std::vector<std::pair<std::string, int>>{
             {"coins", 0}, {"gems", 1}, {"black_diamonds", 2}, {"Gems", 0}, {"", 0}, {"diamonds", 0}}) {
        EXPECT_EQ(record->getRewardCurrencyTypeFromString(text), currency) << text;
    }
    // Numbers outside 0 to 2 are written as "coins", on both sides of the range.
    for (auto [currency, text] : std::vector<std::pair<int, std::string>>{
             {0, "coins"}, {1, "gems"}, {2, "black_diamonds"}, {3, "coins"}, {-1, "coins"}}) {
        record->m_rewardCurrencyType = currency;
        EXPECT_EQ(record->getRewardCurrencyAsString(), text) << currency;
    }
}

TYPED_TEST(HuntServiceTest, NodeTagsNeverLeaveTheIntRange) {
    using Record = typename TypeParam::Record;
    // The 42 is a marker: when no tag can be formed the function returns false and must leave the
    // output argument as it was.
    int tag = 42;
    ASSERT_TRUE(Record::nodeTagForType(3, tag));
    EXPECT_EQ(tag, 3 + Record::kNodeTagBase);
    for (int type : {INT_MAX, INT_MIN}) {
        // Added up in long long, because the same sum in int would overflow, which is undefined
        // behaviour, in just the cases tested here. With a base of 10, INT_MAX does not fit and
        // INT_MIN does; with a base of 0 both fit.
        const long long sum = static_cast<long long>(type) + Record::kNodeTagBase;
        const bool fits = sum >= INT_MIN && sum <= INT_MAX;
        tag = 42;
        EXPECT_EQ(Record::nodeTagForType(type, tag), fits) << type;
        EXPECT_EQ(tag, fits ? static_cast<int>(sum) : 42) << type;
    }
}

// The body and status go in; the remaining members are the state expected afterwards. Each case
// starts from a switch that is on, the id "prev" and no items, so "prev" in a row means that the
// reply did not touch the id.
struct ReplyCase {
    const char* name;
    std::string body;
    int status;
    bool enabled;
    std::string scheduleId;
    size_t items;
    bool announced;
    const char* logLine;  // "" when nothing particular is logged
};

TYPED_TEST(HuntServiceTest, PollRepliesSetWhatTheyHoldAndKeepTheRest) {
    const std::string one = item(R"("lobby")", "1", R"("coins")", "100");
    const std::string big = std::to_string(INT_MAX);
    const std::string small = std::to_string(INT_MIN);
    // One end of the int range pushes the tag over for a base from 0 up, the other for a base below 0.
    const auto fits = [](int type) {
        // Returns a count rather than a bool, so the overflow case can add it to its expected
        // size. With a base of 10 that is 1 + 0 + 1 = 2 items: the ordinary one and the one of
        // type INT_MIN.
        const long long sum = static_cast<long long>(type) + TypeParam::Record::kNodeTagBase;
        return sum >= INT_MIN && sum <= INT_MAX ? 1u : 0u;
    };
    // Missing and mistyped members differ: without an id the schedule becomes "" and without a
    // switch the hunt is off, but a wrong type keeps the old value. Items fail in two ways. One
    // that is no object or lacks its direction ends the reading: earlier items stay, later ones
    // are not read, the switch goes off and nothing is announced. One with a bad amount or tag is
    // skipped, and the items after it are still read. An amount of 1e30 is refused too, so being
    // positive is not enough.
    const std::vector<ReplyCase> cases = {
        {"an empty list", this->reply("[]"), 200, true, "s2", 0, true, ""},
        {"no list at all", R"({"is_enabled":true})", 200, true, "", 0, true, ""},
        {"items but no switch", this->reply("[" + one + "]", R"("s2")", ""), 200, false, "s2", 1, true, ""},
        {"two whole items", this->reply("[" + one + "," + one + "]"), 200, true, "s2", 2, true, ""},
        {"the second of three lacks direction",
         this->reply("[" + one + "," + item(R"("inbox")", "2", R"("gems")", "5", "false", "") + "," + one + "]"), 200,
         false, "s2", 1, false, "item 1 lacks direction"},
        {"a failed transfer", this->reply("[" + one + "]"), 503, true, "prev", 0, false, ""},
        {"a body that is no JSON", "{\"is_enabled\":", 200, true, "prev", 0, false, "Parse Error"},
        {"a top level that is an array", "[1,2]", 200, true, "prev", 0, false, "Parse Error"},
        {"a switch of the wrong type", this->reply("[]", R"("s2")", R"("is_enabled":{},)"), 200, true, "s2", 0, true,
         "is_enabled is no flag"},
        {"an id of the wrong type", this->reply("[]", "[1]"), 200, true, "prev", 0, true, "is no text"},
        {"a list that is no array", this->reply("{}"), 200, true, "s2", 0, false, "is no array"},
        {"an item that is no object", this->reply("[" + one + ",7," + one + "]"), 200, false, "s2", 1, false,
         "item 1 is no object"},
        {"amounts that cannot be paid are left out",
         this->reply("[" + item(R"("lobby")", "1", R"("coins")", "-5") + "," +
                     item(R"("lobby")", "2", R"("gems")", R"("nan")") + "," +
                     item(R"("lobby")", "3", R"("gems")", R"("inf")") + "," +
                     item(R"("lobby")", "4", R"("gems")", "{}") + "," + item(R"("lobby")", "5", R"("coins")", "1e30") +
                     "," + one + "]"),
         200, true, "s2", 1, true, "reward_value is no finite amount from 0 up"},
        {"types whose tag would overflow are left out",
         this->reply("[" + item(R"("lobby")", big, R"("coins")", "1") + "," +
                     item(R"("lobby")", small, R"("coins")", "1") + "," + one + "]"),
         200, true, "s2", 1 + fits(INT_MAX) + fits(INT_MIN), true, "has no node tag"},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        this->clearItems();
        // Set anew for each case, since one service serves the whole table and would carry over
        // what the previous reply left.
        this->service->m_isEnabled = true;
        this->service->m_scheduleId = "prev";
        this->listener.calls = 0;
        // Counted before the reply because two cases expect the same "Parse Error"; merely finding
        // the text would let the second pass on the first one's line.
        const size_t before = this->logCount(c.logLine);
        this->answer(c.body, c.status);
        EXPECT_EQ(this->service->m_isEnabled, c.enabled);
        EXPECT_EQ(this->service->m_scheduleId, c.scheduleId);
        EXPECT_EQ(this->service->m_itemsData.size(), c.items);
        // Compares the exact number, so an announcement made twice for one reply fails as well.
        EXPECT_EQ(this->listener.calls, c.announced ? 1 : 0);
        if (*c.logLine) {
            EXPECT_GT(this->logCount(c.logLine), before) << c.logLine;
        }
        for (size_t i = 0; i < this->service->m_itemsData.size(); ++i) {
            EXPECT_GE(this->recordAt(i)->m_rewardValue, 0.0);
        }
    }
}

TYPED_TEST(HuntServiceTest, ItemsAreReadLenientlyAndTheListOnlyGrows) {
    struct ItemCase {
        std::string json;
        int type;
        int currency;
        double value;
        bool claimed;
        int placement;
    };
    // Quoted numbers and flags are read like bare ones: "7" gives 7 and "1" gives true. Values of
    // an unusable type fall back to 0, coins or false, and the item is still kept. In the third
    // row the expected placement 5 is the one unknown texts get, not the JSON number 5 read as a
    // placement. The amount 2500.9 keeps its fraction.
    const std::vector<ItemCase> cases = {
        {item(R"("stage-casino")", "7", R"("gems")", "30"), 7, 1, 30.0, false, 4},
        {item(R"("lobby")", R"("7")", R"("black_diamonds")", R"("2500")", R"("1")"), 7, 2, 2500.0, true, 0},
        {item("5", "{}", "5", "2500.9", "[]"), 0, 0, 2500.9, false, 5},
        {item(R"("trail")", "2", R"("Gems")", "0", "true"), 2, 0, 0.0, true, 3},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.json);
        this->clearItems();
        this->answer(this->reply("[" + c.json + "]"));
        ASSERT_EQ(this->service->m_itemsData.size(), 1u);
        auto* record = this->recordAt(0);
        EXPECT_EQ(record->m_type, c.type);
        EXPECT_EQ(record->m_rewardCurrencyType, c.currency);
        EXPECT_DOUBLE_EQ(record->m_rewardValue, c.value);
        EXPECT_EQ(record->m_isClaimed, c.claimed);
        EXPECT_EQ(static_cast<int>(record->m_placement), c.placement);
        // Read from the stored dictionary, since the service has to keep the member as it came.
        EXPECT_EQ(ParseUtils::parseString(this->service->m_itemsData.at(0), "direction"), "left");
    }
    // A second reply appends to what the first kept.
    this->answer(this->reply("[" + cases[0].json + "]"));
    // The loop clears the list before each case and not after it, so the last case's item is still
    // there: 1 + 1 = 2.
    EXPECT_EQ(this->service->m_itemsData.size(), 2u);
}

TYPED_TEST(HuntServiceTest, TheReportCarriesTheItemAndAFailureIsLogged) {
    using Service = typename TypeParam::Service;
    // The second item has an unknown placement, which does not keep it out of the list; its report
    // still carries the placement key, with an empty value.
    this->answer(this->reply("[" + item(R"("stage-casino")", "7", R"("gems")", "250.5") + "," +
                             item(R"("nowhere")", "3", R"("coins")", "1000") + "]"));
    ASSERT_EQ(this->service->m_itemsData.size(), 2u);
    struct FormCase {
        size_t index;
        std::string type, placement, rewardType, rewardValue;
    };
    for (const FormCase& c :
         std::vector<FormCase>{{0, "7", "stage-casino", "gems", "250.500000"}, {1, "3", "", "coins", "1000.000000"}}) {
        SCOPED_TRACE(c.placement);
        // Parses the body back into fields, so the order and the escaping of the form do not
        // matter to the checks. Amounts are written with six decimals: 250.5 becomes "250.500000".
        const auto form = qxtest::LocalGameServer::parseForm(Service::reportBody(this->recordAt(c.index), "hunt-9"));
        const std::vector<std::pair<std::string, std::string>> expected = {{Service::kScheduleKey, "hunt-9"},
                                                                           {Service::kTypeKey, c.type},
                                                                           {"placement", c.placement},
                                                                           {"reward_type", c.rewardType},
                                                                           {"reward_value", c.rewardValue}};
        for (const auto& [key, value] : expected) {
            // Exactly one entry per key: this catches a field sent twice, and it has to stop the
            // test on failure because the next line dereferences the result of find().
            ASSERT_EQ(form.count(key), 1u) << key;
            EXPECT_EQ(form.find(key)->second, value) << key;
        }
        // The default parameters go along with every report, so none of them may be missing or
        // appear a second time; their values are not compared.
        for (const auto& [key, value] : AppSettings::getDefaultServerParams()) EXPECT_EQ(form.count(key), 1u) << key;
    }

    // The good reply has to come first: once the failure below is in the log, the check that
    // nothing was logged could no longer hold.
    TypeParam::reportReply(this->service, HttpResponse::create(200, "{}", Service::kReportTag));
    EXPECT_FALSE(this->logged(TypeParam::kError));
    TypeParam::reportReply(this->service, HttpResponse::create(500, "down", Service::kReportTag));
    EXPECT_TRUE(this->logged(std::string(TypeParam::kError) + ": down"));
}

TYPED_TEST(HuntServiceTest, APollAndAReportTravelToTheServer) {
    using Service = typename TypeParam::Service;
    ASSERT_TRUE(this->server.start());
    // The service must find the local server's address before it polls, and the address is read
    // only after the server has started.
    g_baseApiUrl = this->server.baseUrl();
    this->server.on(Service::kPollEndpoint, qxtest::LocalGameServer::Reply::json(this->reply(
                                                "[" + item(R"("store")", "5", R"("black_diamonds")", "3") + "]")));
    this->server.on(Service::kReportEndpoint, qxtest::LocalGameServer::Reply::json("{}"));
    this->service->pollServerForData();
    // The poll is answered while the clock is advanced, so the test waits for the announcement
    // before it reads the switch, the id and the list.
    ASSERT_TRUE(qxtest::advanceUntilHandedOver([&] { return this->listener.calls == 1; }, [this] { this->advance(); }));
    EXPECT_TRUE(this->service->m_isEnabled);
    EXPECT_EQ(this->service->m_scheduleId, "s2");
    ASSERT_EQ(this->service->m_itemsData.size(), 1u);

    TypeParam::report(this->service, this->recordAt(0), this->service->m_scheduleId);
    // No announcement is awaited for a report, so the wait ends on the server's own count of
    // replies to that endpoint.
    ASSERT_TRUE(qxtest::advanceUntilHandedOver([&] { return this->server.replyCount(Service::kReportEndpoint) == 1u; },
                                               [this] { this->advance(); }));
    const auto reports = this->server.requestsTo(Service::kReportEndpoint);
    // One collected item must give a single request, and the index below relies on there being
    // one.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].field(Service::kTypeKey), "5");
    EXPECT_EQ(reports[0].field("placement"), "store");
    EXPECT_EQ(reports[0].field("reward_type"), "black_diamonds");
    EXPECT_EQ(reports[0].field("reward_value"), "3.000000");
    EXPECT_EQ(reports[0].field(Service::kScheduleKey), "s2");
}

}  // namespace
