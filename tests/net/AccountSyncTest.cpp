// The account sync against a local game server: which replies apply the server's progress, which only
// store its values, the sync's end on every path (so backups resume), the merge of the account's collected
// items with those collected on the device, and the collection updates and odds handed on as notifications.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/AdventureModeChallengeManager.h"
#include "app/AppServerFixture.h"
#include "base/NotificationCenter.h"
#include "data/AdsAndSyncGlobals.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/ShellGlobals.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/AccountSyncGlobals.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "social/FacebookManager.h"
#include "social/FacebookUser.h"

using apptest::AppServerTest;
using qxtest::LocalGameServer;

namespace {

// The script name is both the address the local server answers on and the key its requests are
// counted by. The two names below it are notifications. Their counts add up over a whole test, so
// a later expectation of the same number means that nothing new was posted.
constexpr const char* kSync = "getsyncinformation.php";
constexpr const char* kApplied = "ADVENTURE_MODE_CHALLENGE_MANAGER_COMPLETE_CHALLENGES";
constexpr const char* kFinished = "finished_sync_information";

// Every progress member, the server's level given as l.
std::string fullReply(const std::string& level, const std::string& extra = "") {
    // The level is pasted in without quotes, so "30" becomes a JSON number and "null" would become
    // a JSON null. The extra text goes in front of the closing brace and has to bring its own
    // leading comma. Quoted and bare numbers are mixed because both forms count as valid members.
    return R"({"sync":true,"balance_at_max_level":"9000.5","gems_at_max_level":1200,)"
           R"("black_diamonds_at_max_level":"4","max_level":)" +
           level + R"(,"is_vip_unlocked":"1","is_vip_registered":"0")" + extra + "}";
}

// Drives the task manager's sync request against canned replies and reads the outcome from global
// variables, settings, posted notifications and the log. Those globals and singletons outlive a
// single test, so both ends of the fixture put them back. The base set-up runs first and the base
// teardown last, which leaves the base fixture in place around the resets.
class AccountSyncTest : public AppServerTest {
protected:
    void SetUp() override {
        AppServerTest::SetUp();
        // This flag tells whether a complete server progress is standing. It also decides whether
        // a reply without "sync" is read, so a value left by another test would change which
        // replies count.
        g_fServerSync = false;
        g_nServerMaxLevel = 0;
        g_rServerMaxBalance = 0.0;
        g_rServerMaxGems = 0;
        g_rServerMaxBlackDiamonds = 0;
        g_bIsDuringFacebookSync = false;
        AppSettings::setIsVIPUnlocked(false);
        AppSettings::setIsVIPRegistered(false);
    }
    void TearDown() override {
        // The user record hangs on a singleton, so a player connected in one test would still
        // exist in the next.
        FacebookManager::getInstance()->deleteUser();
        g_bIsDuringFacebookSync = false;
        g_fServerSync = false;
        AppServerTest::TearDown();
    }

    void sync(const std::string& body, int status = 200) {
        // The exchange is one canned reply for the sync script plus the call that requests it.
        // Checks can follow directly, except for work the reply only sets off or delays, which
        // needs settle() or advanceSeconds().
        ask(
            kSync, body, [] { TaskManager::getTaskManager()->getSyncInformation(); }, status);
    }

    std::string listPath(const std::string& collection) const {
        // Each collection keeps its item list in its own JSON file in the writable directory. A
        // test that writes this file beforehand plays the part of items already collected on the
        // device.
        return qx::FileUtils::getInstance()->getWritablePath() + collection + ".json";
    }
};

TEST_F(AccountSyncTest, RepliesThatApplyStoreOrIgnoreTheServersProgress) {
    // With "sync" false there is no server progress to take, yet both notifications are still
    // posted, so listeners waiting for the sync to finish are not left hanging.
    sync(R"({"sync":false})");
    EXPECT_FALSE(g_fServerSync);
    EXPECT_EQ(postCount(kApplied), 1u);
    EXPECT_EQ(postCount(kFinished), 1u);
    EXPECT_FALSE(g_bIsDuringFacebookSync) << "a reply without items ends the sync";
    EXPECT_EQ(g_nLevel, 12);

    // Everything but the VIP-registered flag: the values are kept, nothing is applied.
    sync(R"({"sync":true,"balance_at_max_level":9000.5,"gems_at_max_level":"1200",)"
         R"("black_diamonds_at_max_level":4,"max_level":30,"is_vip_unlocked":"1"})");
    // Five of the six members were enough to store the level, the gems and the VIP unlock. The
    // missing sixth keeps the complete flag down, so the player stays at level 12 although the
    // server named 30.
    EXPECT_EQ(g_nServerMaxLevel, 30);
    EXPECT_EQ(g_rServerMaxGems, 1200);
    EXPECT_TRUE(AppSettings::getIsVIPUnlocked());
    EXPECT_FALSE(g_fServerSync);
    EXPECT_EQ(g_nLevel, 12);
    // Still the one post from the first reply: an incomplete reply does not announce completed
    // challenges.
    EXPECT_EQ(postCount(kApplied), 1u);
    EXPECT_FALSE(g_bIsDuringFacebookSync);

    // A complete reply of a higher level: the shell's merge takes it and reports the sync.
    sync(fullReply("30"));
    // The merge and the report to setlastsync.php come after the reply itself, so they need this
    // time before the balances and the request count can be checked.
    settle();
    EXPECT_EQ(g_nLevel, 30);
    EXPECT_DOUBLE_EQ(g_rMyBalance, 9000.5);
    EXPECT_EQ(g_rMyGems, 1200);
    EXPECT_EQ(g_rMyBlackDiamonds, 4);
    EXPECT_EQ(AppSettings::getLevel(), 30);
    EXPECT_EQ(server.requestCount("setlastsync.php"), 1u);
    EXPECT_EQ(postCount(kApplied), 2u);
    EXPECT_FALSE(AppSettings::getIsVIPRegistered()) << "\"0\" never registers";
    // Both replies with "is_vip_unlocked" set to "1" announce the unlock, the incomplete one
    // included, hence at least two posts.
    EXPECT_GE(postCount("VIP_UNLOCKED_BY_SERVER"), 2u);
}

TEST_F(AccountSyncTest, MemberFormsDecideWhetherTheReplyIsComplete) {
    struct Case {
        const char* gems;
        const char* level;
        bool complete;
    };
    // A whole number passes bare or quoted. A fraction, a number followed by text and null do not,
    // nor does 4294967296, which is 2^32 and would turn into 0 if it were cut to 32 bits. One bad
    // member makes the whole reply incomplete.
    const Case cases[] = {
        {R"("1200")", "5", true},     {"1200", R"("5")", true},      {"12.5", "5", false},
        {R"("12 gems")", "5", false}, {"1200", "4294967296", false}, {"1200", "null", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gems) + " / " + c.level);
        // Lowered before each case, since a complete reply leaves it raised and the next
        // incomplete one could not be told apart.
        g_fServerSync = false;
        sync(std::string(R"({"sync":true,"balance_at_max_level":1,"gems_at_max_level":)") + c.gems +
             R"(,"black_diamonds_at_max_level":0,"max_level":)" + c.level +
             R"(,"is_vip_unlocked":"0","is_vip_registered":"0"})");
        EXPECT_EQ(g_fServerSync, c.complete);
        EXPECT_EQ(g_nLevel, 12) << "a lower server level applies nothing";
    }
    // Without "sync" a reply goes on only while an earlier one left the server's progress standing.
    g_fServerSync = true;
    // The raised flag lets this reply in although it has no "sync". Its level 40 is stored, but
    // with the other members missing it is incomplete and lowers the flag again.
    sync(R"({"max_level":40})");
    EXPECT_EQ(g_nServerMaxLevel, 40);
    EXPECT_FALSE(g_fServerSync);
    // The flag is now down, so the same form of reply is ignored and the stored level stays 40
    // instead of becoming 50.
    sync(R"({"max_level":50})");
    EXPECT_EQ(g_nServerMaxLevel, 40);
}

TEST_F(AccountSyncTest, AFailedOrUnreadableReplyEndsTheSyncAndChangesNothing) {
    struct Case {
        int status;
        const char* body;
    };
    // Three ways to be unreadable: a failure status with an otherwise valid body, a body that is
    // not JSON, and valid JSON whose top level is an array, even though it contains the word
    // "sync".
    const Case cases[] = {{500, R"({"sync":false})"}, {200, "<html>"}, {200, R"(["sync"])"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Raised beforehand so that "unchanged" is visible: a flag that started lowered would look
        // the same whether or not the reply had touched it.
        g_fServerSync = true;
        sync(c.body, c.status);
        EXPECT_FALSE(g_bIsDuringFacebookSync);
        EXPECT_TRUE(g_fServerSync);
        EXPECT_EQ(postCount(kApplied), 0u);
    }
    // The body below is one the first test shows being accepted, so only this switch can be the
    // reason it goes unread. The sync still has to end, or backups would stay suspended.
    app->launch().killApp = true;
    sync(R"({"sync":false})");
    EXPECT_TRUE(g_fServerSync) << "a closing game reads no reply";
    EXPECT_FALSE(g_bIsDuringFacebookSync);
    app->launch().killApp = false;
}

TEST_F(AccountSyncTest, CollectedItemsMergeWithThoseCollectedOnTheDevice) {
    // The device starts with three rubies and one opal in "gems", and an ace in "cards", a
    // collection the server's reply never mentions.
    AppSettings::createJsonFileWithParams(
        listPath("gems"), {AppSettings::convertStringVectorToArrayJsonString({"ruby", "opal"}, "gems")});
    AppSettings::setCollectionItemQuantity("gems", "ruby", 3);
    AppSettings::setCollectionItemQuantity("gems", "opal", 1);
    AppSettings::createJsonFileWithParams(listPath("cards"),
                                          {AppSettings::convertStringVectorToArrayJsonString({"ace"}, "cards")});
    runScene();
    // The first three items are usable. The onyx entries are each refused for a different reason:
    // the members in another order, no quantity, and a quantity that is a number instead of text.
    // The 7 and the null are no objects at all. Refused entries do not stop the others from being
    // merged.
    sync(fullReply("5", R"(,"collection_items":[)"
                        R"({"collection":"gems","collection_item":"ruby","quantity":"1"},)"
                        R"({"collection":"gems","collection_item":"jade","quantity":"2"},)"
                        R"({"collection":"gems","collection_item":"jade","quantity":"5"},)"
                        R"({"collection_item":"onyx","collection":"gems","quantity":"9"},)"
                        R"({"collection":"gems","collection_item":"onyx"},)"
                        R"({"collection":"gems","collection_item":"onyx","quantity":9},7,null])"));
    EXPECT_TRUE(g_bIsDuringFacebookSync) << "the items follow later";
    EXPECT_EQ(postCount(kFinished), 0u);

    runScene();  // another screen within the delay does not drop the items
    // Storing the items is delayed, and the sync counts as running until then. This is long enough
    // for the delay to pass.
    advanceSeconds(2.1);
    EXPECT_FALSE(g_bIsDuringFacebookSync);
    EXPECT_EQ(postCount(kFinished), 1u);
    // The server's items come first in the order of the reply, a repeated one listed each time,
    // followed by the device's items the server did not name. Ruby is on both sides and appears
    // once.
    EXPECT_EQ(AppSettings::getCollection("gems"), (std::vector<std::string>{"ruby", "jade", "jade", "opal"}));
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("gems", "ruby"), 3) << "never below the device's count";
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("gems", "jade"), 5) << "the later quantity wins";
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("gems", "opal"), 1);
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("gems", "onyx"), 0);
    EXPECT_EQ(AppSettings::getCollection("cards"), std::vector<std::string>{"ace"}) << "not named: kept";

    // Items that are not an array store nothing and still end the sync.
    sync(fullReply("5", R"(,"collection_items":{"gems":[]})"));
    advanceSeconds(2.1);
    EXPECT_FALSE(g_bIsDuringFacebookSync);
    // The four entries are those left by the merge above: ruby, jade twice and opal.
    EXPECT_EQ(AppSettings::getCollection("gems").size(), 4u);
}

TEST_F(AccountSyncTest, CollectionUpdatesAndOddsBecomeNotifications) {
    constexpr const char* kTag = "COLLECTION_UPDATE_AVAILABLE_EVENT";
    std::vector<std::string> seen;
    // This object serves only as the key under which the handler is registered and later removed.
    // The retain keeps it alive until the release that follows the removal.
    qx::Ref* observer = qx::String::create("observer");
    observer->retain();
    // The handler writes into a local vector by reference, so it must be removed before the test
    // returns. A payload of the wrong shape is recorded as "?", which still counts as a post
    // instead of disappearing. A good one reads as name, "x" and quantity, such as "rubyx2".
    qx::NotificationCenter::getInstance()->addObserver(observer, kTag, [&seen](qx::Ref* object) {
        auto* update = dynamic_cast<qx::Dictionary*>(object);
        auto* items = update ? dynamic_cast<qx::Array*>(update->objectForKey("gems")) : nullptr;
        auto* item = items && items->count() > 0 ? dynamic_cast<qx::Dictionary*>(items->objectAtIndex(0)) : nullptr;
        auto* name = item ? dynamic_cast<qx::String*>(item->objectForKey("item_name")) : nullptr;
        auto* quantity = item ? dynamic_cast<qx::Integer*>(item->objectForKey("item_quantity")) : nullptr;
        seen.push_back(name && quantity ? name->getCString() + std::string("x") + std::to_string(quantity->getValue())
                                        : "?");
    });
    struct Case {
        const char* body;
        bool posts;
    };
    // The status must equal "success" exactly; "successful" and "unsuccess" merely contain it.
    // Every item needs a name and a whole-number quantity, and every collection must be an array.
    // One bad part holds back the entire update, as the valid "gems" next to the empty object "x"
    // shows.
    const Case cases[] = {
        {R"({"status":"success","collections":{"gems":[{"item_name":"ruby","item_quantity":2}]}})", true},
        {R"({"status":"successful","collections":{"gems":[{"item_name":"ruby","item_quantity":2}]}})", false},
        {R"({"status":"unsuccess","collections":{"gems":[{"item_name":"ruby","item_quantity":2}]}})", false},
        {R"({"status":"success","collections":{"gems":[{"item_name":"ruby"}]}})", false},
        {R"({"status":"success","collections":{"gems":[{"item_name":"ruby","item_quantity":"2"}]}})", false},
        {R"({"status":"success","collections":{"gems":[{"item_name":"ruby","item_quantity":2}],"x":{}}})", false},
        {R"({"status":"success","collections":[]})", false},
        {R"({"status":"success"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const size_t before = seen.size();
        ask("getcollectionupdate.php", c.body, [&] {
            // The tag handed to the poll is the name of the notification the update is posted
            // under, which is why the observer above listens for the same constant.
            TaskManager::getTaskManager()->pollCollectionService(g_baseApiUrl + "getcollectionupdate.php", "a=1", kTag);
        });
        EXPECT_EQ(seen.size() - before, c.posts ? 1u : 0u);
    }
    EXPECT_EQ(seen.at(0), "rubyx2");
    qx::NotificationCenter::getInstance()->removeAllObservers(observer);
    observer->release();

    TaskManager* hub = TaskManager::getTaskManager();
    // The odds replies go through a callback on the hub that turns the outcome into a
    // notification: status 500 gives the failure one, and a 200 with an empty object already
    // counts as success.
    ask(
        "haunted/gethauntedodds.php", "busy",
        [&] {
            hub->postURL(g_baseApiUrl + "haunted/gethauntedodds.php", "", "HAUNTED_HOUSE_SERVICE", hub,
                         callfuncO_selector(TaskManager::responseHauntedHouseService));
        },
        500);
    EXPECT_EQ(postCount("HAUNTED_HOUSE_POLL_SERVICE_FAILURE"), 1u);
    ask("christmas/getchristmasworkshopodds.php", "{}", [&] {
        hub->postURL(g_baseApiUrl + "christmas/getchristmasworkshopodds.php", "", "CHRISTMAS_WORKSHOP_SERVICE", hub,
                     callfuncO_selector(TaskManager::responseChristmasWorkShopService));
    });
    EXPECT_EQ(postCount("CHRISTMAS_WORKSHOP_POLL_SERVICE_SUCCESS"), 1u);
}

TEST_F(AccountSyncTest, ConnectCallbackLogsInOnlyWhenTheServerAnswers) {
    TaskManager* hub = TaskManager::getTaskManager();
    // The callback is called directly with made-up responses, so no server is involved. A response
    // without status 200 shows the player one message and starts no login.
    hub->facebookConnect(HttpResponse::create(7, "An error occurred doing the CURL request", ""));
    EXPECT_EQ(qx::JniHelper::countCalls(kTools, "displayMessage"), 1u);
    EXPECT_FALSE(logged("source settings_connect"));
    hub->facebookConnect(HttpResponse::create(200, "", ""));
    // The count is still the one from the failed response, so the successful one showed no
    // message. An empty body is enough, as only the status matters here.
    EXPECT_EQ(qx::JniHelper::countCalls(kTools, "displayMessage"), 1u);
    EXPECT_TRUE(logged("source settings_connect"));
}

TEST_F(AccountSyncTest, DetailsAfterAConnectPressStartTheSyncOnce) {
    // The details reply starts the sync by itself, so the sync script needs an answer ready before
    // the details are requested. The settle() in the helper lets that second request finish before
    // it is counted.
    server.on(kSync, LocalGameServer::Reply::json(R"({"sync":false})"));
    TaskManager* hub = TaskManager::getTaskManager();
    auto details = [&](const std::string& body) {
        ask("getfacebookdetails.php", body,
            [&] { hub->getParamettersFromFacebook(g_baseApiUrl + "getfacebookdetails.php", "fbtoken=t"); });
        settle();
    };
    details(R"({"fbid":"1"})");
    EXPECT_EQ(server.requestCount(kSync), 0u) << "no connect press";

    g_fHasUserClickedFacebookConnect = true;
    details("not json");
    EXPECT_TRUE(g_fHasUserClickedFacebookConnect) << "an unreadable reply changes nothing";
    // Only a readable reply uses up the press. It lowers the flag and sends exactly one sync
    // request.
    details(R"({"fbid":"1"})");
    EXPECT_FALSE(g_fHasUserClickedFacebookConnect);
    EXPECT_EQ(server.requestCount(kSync), 1u);
    EXPECT_EQ(postCount(kFinished), 1u);
    details(R"({"fbid":"1"})");  // each exchange starts with a fresh request record
    EXPECT_EQ(server.requestCount(kSync), 0u) << "the press was used up";
}

TEST_F(AccountSyncTest, TheDetailsReplyBecomesTheConnectedPlayersRecord) {
    TaskManager* hub = TaskManager::getTaskManager();
    FacebookManager* social = FacebookManager::getInstance();
    auto details = [&](const std::string& body, int status = 200) {
        auto send = [&] { hub->getParamettersFromFacebook(g_baseApiUrl + "getfacebookdetails.php", "fbtoken=t"); };
        ask("getfacebookdetails.php", body, send, status);
    };
    details(R"({"uid":"10001","first_name":"Ann","last_name":"Lee","pic_big":"https://pics/ann.jpg",)"
            R"("friends_installed":12})");
    ASSERT_TRUE(social->userExist());
    EXPECT_EQ(social->getFBId(), "10001");
    EXPECT_EQ(social->getUser()->first_name, "Ann");
    EXPECT_EQ(social->getUser()->pic_big, "https://pics/ann.jpg");
    // The reply gives the number 12 and the record keeps it as text.
    EXPECT_EQ(social->getUser()->friends_installed, "12");

    // A reply that is not read keeps the record; a later one replaces it.
    details(R"({"uid":"20002"})", 500);
    details("not json");
    EXPECT_EQ(social->getFBId(), "10001");
    details(R"({"uid":"20002","name":"Bo"})");
    EXPECT_EQ(social->getFBId(), "20002");
    EXPECT_EQ(social->getUser()->first_name, "") << "nothing of the earlier record is left";
    EXPECT_EQ(social->getUser()->name, "Bo");

    social->deleteUser();
    EXPECT_FALSE(social->userExist());
    // "0" is the id reported when no player is connected, so callers get a text in either case.
    EXPECT_EQ(social->getFBId(), "0");
}

TEST_F(AccountSyncTest, TheUserRecordReadsItsMembersUntilOneHasTheWrongType) {
    // Members read before one of the wrong type keep their values, and the rest stay empty: with a
    // number as first name, "Ann" remains as the name but the sex "f" is not taken. Missing or
    // null members do not stop the reading. The friends count must be a whole number within 32
    // bits, so 3000000000, above 2147483647, leaves it empty.
    const struct {
        const char* what;
        const char* text;
        const char* uid;
        const char* name;
        const char* firstName;
        const char* email;
        const char* sex;
        const char* friends;
    } cases[] = {
        {"all", R"({"uid":"1","name":"Ann L.","first_name":"Ann","email":"a@b","sex":"f","friends_installed":-3})", "1",
         "Ann L.", "Ann", "a@b", "f", "-3"},
        {"missing and null members are empty", R"({"uid":"1","name":null,"sex":"m"})", "1", "", "", "", "m", ""},
        {"a number where a text belongs stops the reading", R"({"uid":"1","name":"Ann","first_name":5,"sex":"f"})", "1",
         "Ann", "", "", "", ""},
        {"friends as text", R"({"uid":"1","friends_installed":"12"})", "1", "", "", "", "", ""},
        {"friends as a fraction", R"({"uid":"1","friends_installed":12.5})", "1", "", "", "", "", ""},
        {"friends beyond 32 bits", R"({"uid":"1","friends_installed":3000000000})", "1", "", "", "", "", ""},
        {"the first of a repeated member", R"({"uid":"1","uid":"2"})", "1", "", "", "", "", ""},
        {"an array", R"(["1","Ann"])", "", "", "", "", "", ""},
        {"not JSON", "uid=1", "", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qx::RefPtr<FacebookUser> user(new FacebookUser(c.text));
        // The smart pointer holds a reference of its own. Dropping the one from the creation makes
        // it the sole owner, so the record is freed at the end of each case.
        user->release();
        EXPECT_EQ(user->uid, c.uid);
        EXPECT_EQ(user->name, c.name);
        EXPECT_EQ(user->first_name, c.firstName);
        EXPECT_EQ(user->email, c.email);
        EXPECT_EQ(user->sex, c.sex);
        EXPECT_EQ(user->friends_installed, c.friends);
    }
}

TEST_F(AccountSyncTest, ChallengeRecordsRestoreEveryMapOnlyWhenOneIsReadable) {
    struct Case {
        const char* what;
        const char* challenges;
        int records;  // -1: no map is restored
    };
    // A usable UUID is a text or a whole number. In the third case only "w-3" of four records
    // qualifies, and its additional members do no harm. If not a single record is usable, the maps
    // are left alone instead of being restored as empty.
    const Case cases[] = {
        {"two records", R"([{"UUID":"w-1","state":"3","eventCount":5},{"UUID":"w-2","state":1}])", 2},
        {"a numeric UUID", R"([{"UUID":17,"state":"3"}])", 1},
        {"records without a usable UUID are skipped",
         R"([{"state":"3"},{"UUID":1.5},{"UUID":null},{"UUID":"w-3","extra":[1],"flag":true}])", 1},
        {"elements that are no objects", R"([1,"w-1",null,[]])", -1},
        {"an empty array", "[]", -1},
        {"no array", R"({"UUID":"w-1"})", -1},
    };
    auto restored = [](const std::string& map) {
        return "AdventureModeSyncService::syncChallengesForMap - " + map + ": ";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<size_t> before;
        for (const std::string& map : AppSettings::getAllChallengeMapTags()) {
            // The marker is cleared before each case, because a 1 left by an earlier one would
            // pass for a restore. The log only grows, so its count is noted per map and compared
            // afterwards in the same map order.
            qx::KeyValueStore::getInstance()->setFloatForKey("SYNC_EXISTS_FOR_" + map, 0.f);
            before.push_back(logCount(restored(map)));
        }
        sync(fullReply("5", std::string(R"(,"challenges":)") + c.challenges));
        size_t index = 0;
        for (const std::string& map : AppSettings::getAllChallengeMapTags()) {
            SCOPED_TRACE(map);
            EXPECT_FLOAT_EQ(qx::KeyValueStore::getInstance()->getFloatForKey("SYNC_EXISTS_FOR_" + map),
                            c.records < 0 ? 0.f : 1.f);
            // The records name no map, so each map is restored once from the same reply, with the
            // same number of records.
            EXPECT_EQ(logCount(restored(map)) - before[index++], c.records < 0 ? 0u : 1u);
            if (c.records >= 0) {
                EXPECT_TRUE(logged(restored(map) + std::to_string(c.records) + " challenge records"));
            }
        }
        EXPECT_FALSE(g_bIsDuringFacebookSync) << "the sync ends whatever the records";
    }
}

TEST_F(AccountSyncTest, ARestoreReloadsTheMapOnShowOnly) {
    // The reload needs both page state 4 and a current map. The second case changes only the state
    // and the third only the map, so each condition is shown to matter by itself.
    const struct {
        int pageState;
        const char* currentMap;
        bool reloads;
    } cases[] = {{4, "adventure_easter", true}, {3, "adventure_easter", false}, {4, "", false}};
    constexpr const char* kReload = "AdventureModeChallengeManager::setCurrentActiveMap - adventure_easter";
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    const int savedPageState = g_nPageState;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pageState) + " " + c.currentMap);
        manager->setCurrentActiveMap(c.currentMap);
        g_nPageState = c.pageState;
        // Counted after the map has been set, because the awaited log line names that very setter
        // and the call above may write it too. Only lines added during the sync are compared.
        const size_t before = logCount(kReload);
        sync(fullReply("5", R"(,"challenges":[{"UUID":"e-1","state":"3"}])"));
        EXPECT_EQ(logCount(kReload) - before, c.reloads ? 1u : 0u);
        EXPECT_EQ(manager->getCurrentActiveMap(), c.currentMap);
    }
    // The manager is shared and the page state is global, so both are put back for the tests that
    // follow.
    manager->setCurrentActiveMap("");
    g_nPageState = savedPageState;
}

}  // namespace
