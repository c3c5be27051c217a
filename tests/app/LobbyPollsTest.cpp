// The lobby data polls against the local game server: the popular tab (with the reset to the built-in
// list), the bonus locks and the fake friends, with the reply kinds each takes and the missing, wrongly
// typed and non-200 replies that change nothing.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppServerFixture.h"
#include "data/GameConstants.h"
#include "platform/KeyValueStore.h"

using apptest::AppServerTest;
using qxtest::LocalGameServer;

namespace {

// Drives three lobby polls against a local server that gives canned replies, then checks what each
// request carried and what the reply left in the key-value store, AppSettings or the app's own
// fields. A test seeds the store, then ask() takes a script name, a reply body, a lambda that
// starts the poll and, where needed, a status. Replies within one test build on each other: most
// refused ones are checked against the value an earlier accepted reply left, so reordering them
// changes what is proved.
constexpr const char* kStages = "getstagesforlobby.php";
constexpr const char* kLocks = "getbonuseslockedstate.php";
constexpr const char* kFriends = "getfakefriendsparams.php";
constexpr const char* kChanged = "POPULAR_STAGES_FROM_SERVER_CHANGED";

class LobbyPollsTest : public AppServerTest {
protected:
    qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
    // With the default fallback a missing key reads as an empty text, which never equals a dumped
    // JSON list.
    std::string stored(const char* key, const char* fallback = "") { return store()->getStringForKey(key, fallback); }
};

TEST_F(LobbyPollsTest, ResetStoresTheBuiltInPopularList) {
    // Seeding a list first shows that the reset replaces an existing value, not only that it fills
    // an empty key.
    store()->setStringForKey("popular_stages_array", R"(["x"])");
    app->setPopularStagesToDefaultsOnUpdate();
    EXPECT_EQ(stored("popular_stages_array"), nlohmann::json(GameConstants::getDefaultPopularStageTags()).dump());
    EXPECT_TRUE(logged("using the default popular stages - setter"));
}

TEST_F(LobbyPollsTest, StagesRequestCarriesHistoriesAsForms) {
    // Each form merges the regular and the VIP history. "casino" is in both, and the VIP date d3
    // wins over d1. The number under "odd" is dropped, and the text that is not JSON adds nothing
    // to the favourites. The pairs come out in key order, birds before casino.
    store()->setStringForKey("StagesEntryHistory", R"({"casino":"d1","birds":"d2"})");
    store()->setStringForKey("StagesEntryHistoryVip", R"({"casino":"d3","odd":5})");
    store()->setStringForKey("StagesFavoritesHistory", "not json");
    store()->setStringForKey("StagesFavoritesHistoryVip", R"({"vip a":"x&y"})");
    ask(kStages, "{}", [&] { app->pollStagesForLobby(); });
    const LocalGameServer::Request request = server.requestsTo(kStages).at(0);
    EXPECT_EQ(request.field("recent_stages"), "birds=d2&casino=d3");
    // Names and values are percent-encoded one by one; a bare "&" in "x&y" would otherwise read as
    // the start of another pair.
    EXPECT_EQ(request.field("favorites_stages"), "vip%20a=x%26y");
    EXPECT_EQ(request.field("coins"), "2500.0");
    EXPECT_EQ(request.field("theme"), "casino");
    EXPECT_EQ(request.field("version"), "2.20");
    EXPECT_EQ(request.field("level"), "12");
}

TEST_F(LobbyPollsTest, StagesReplies) {
    const std::vector<std::string> lobby = GameConstants::getStageTags();
    // The tags at index 1 and 2 are read next, so a shorter list must end the test here.
    ASSERT_GE(lobby.size(), 3u);
    // Real tags are needed because the poll stores only stages the game knows; "zz" and "yy" below
    // are filtered out.
    const std::string a = lobby[1];
    const std::string b = lobby[2];
    store()->setStringForKey("StagesOnFavoriteTab", nlohmann::json({"casino", "birds"}).dump());
    store()->setStringForKey("StagesOnRecentTab", "[]");
    // The 7 is not a text and is skipped, so the stored list becomes just a and b.
    const std::string serverList = nlohmann::json({a, 7, b}).dump();

    struct Case {
        std::string name;
        std::string body;
        int status;
        std::string storedAfter;  // the popular list stored after the reply
        size_t changes;           // POPULAR_STAGES_FROM_SERVER_CHANGED posted
        // Whether SERVER_POPULAR_STAGES_RECEIVED is sent. It goes out even when nothing is stored,
        // as for an empty or absent list, but not for a list of the wrong type, invalid JSON or a
        // 500.
        bool event;
        // Each tag is followed by "#", the last one too. The tags are those of the reply before
        // filtering, hence "zz#yy#" for a list of which nothing is stored.
        std::string popularTab;  // "stages_on_popular_tab" of the event
    };
    const std::string taken = nlohmann::json({a, b}).dump();
    // The order matters: the first case stores the list, the second repeats it and so posts no
    // change, and the rest must leave it alone. The 500 reply holds a valid list of b alone, so
    // taking it would show in the stored text.
    const std::vector<Case> cases = {
        {"new list", R"({"popular_stages_array":)" + serverList + "}", 200, taken, 1, true, a + "#" + b + "#"},
        {"same list", R"({"popular_stages_array":)" + serverList + "}", 200, taken, 0, true, a + "#" + b + "#"},
        {"filtered to nothing", R"({"popular_stages_array":["zz","yy"]})", 200, taken, 0, true, "zz#yy#"},
        {"empty list", R"({"popular_stages_array":[]})", 200, taken, 0, true, ""},
        {"no list", R"({"other":1})", 200, taken, 0, true, ""},
        {"list of wrong type", R"({"popular_stages_array":"casino"})", 200, taken, 0, false, ""},
        {"not json", "popular", 200, taken, 0, false, ""},
        {"server error", R"({"popular_stages_array":[")" + b + R"("]})", 500, taken, 0, false, ""},
    };
    // Starting from an empty list makes the first reply a real change, and starting from false
    // makes the flag checked after the loop the work of the polls.
    store()->setStringForKey("popular_stages_array", "[]");
    store()->setBoolForKey("all_data_ready", false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Posts add up over the loop, so each case compares the difference.
        const size_t changesBefore = postCount(kChanged);
        ask(
            kStages, c.body, [&] { app->pollStagesForLobby(); }, c.status);
        EXPECT_EQ(stored("popular_stages_array"), c.storedAfter);
        EXPECT_EQ(postCount(kChanged) - changesBefore, c.changes);
        const auto sent = events("SERVER_POPULAR_STAGES_RECEIVED");
        // The expected size is 0 or 1 on every pass, so events() must yield only what the latest
        // exchange sent, unlike postCount().
        ASSERT_EQ(sent.size(), c.event ? 1u : 0u);
        if (!c.event) continue;
        // The field holds JSON as text and needs its own parse.
        const nlohmann::json parameters = nlohmann::json::parse(sent[0].field("parameters"));
        EXPECT_EQ(parameters["stages_on_popular_tab"], c.popularTab);
        EXPECT_EQ(parameters["stages_on_favorites_tab"], "casino#birds#");
        EXPECT_EQ(parameters["stages_on_recent_tab"], "");
    }
    EXPECT_TRUE(store()->getBoolForKey("all_data_ready", false));
    EXPECT_TRUE(logged("using the server's popular stages - " + taken));
}

TEST_F(LobbyPollsTest, BonusLockReplies) {
    // The lock state travels as the text "true" or "false"; the first refused reply below sends a
    // real boolean instead.
    const std::string unlocked =
        R"({"bonus_list":[{"bonus_tag":"tnt","locked":"false"},{"bonus_tag":"ball","locked":"true"}]})";
    ask(kLocks, unlocked, [&] { app->pollLockedBonuses(); });
    EXPECT_FALSE(AppSettings::getIsBonusLocked("tnt"));
    EXPECT_TRUE(AppSettings::getIsBonusLocked("ball"));
    EXPECT_EQ(server.requestsTo(kLocks).at(0).field("level"), "12");

    // Replies of the wrong shape, or not 200, keep the list.
    for (const std::pair<std::string, int>& reply :
         std::vector<std::pair<std::string, int>>{{R"({"bonus_list":[{"bonus_tag":"tnt","locked":false}]})", 200},
                                                  {R"({"bonus_list":[{"bonus_tag":"tnt","locked":"true"}, 5]})", 200},
                                                  {R"({"bonus_list":{"bonus_tag":"tnt"}})", 200},
                                                  {"[1,2]", 200},
                                                  {R"({"bonus_list":[]})", 404}}) {
        SCOPED_TRACE(reply.first);
        ask(
            kLocks, reply.first, [&] { app->pollLockedBonuses(); }, reply.second);
        // One bad entry refuses the whole list: the second reply would lock "tnt" if its good
        // entry were taken before the 5 was met. The 404 reply would lock it too, since a bonus
        // absent from the list counts as locked.
        EXPECT_FALSE(AppSettings::getIsBonusLocked("tnt"));
    }

    ask(kLocks, R"({"status":"ok"})", [&] { app->pollLockedBonuses(); });
    EXPECT_TRUE(AppSettings::getIsBonusLocked("tnt")) << "a reply without a list stores an empty one";
}

TEST_F(LobbyPollsTest, FakeFriendsReplies) {
    // The version sent follows this stored key, so a value other than the 2.20 of the stages test
    // shows where it comes from.
    store()->setStringForKey("appVersion", "2.19");
    ask(kFriends, R"({"enable_fake_friends":true,"override_position_from_server":true,
                      "position_npc1_bob":5,"position_npc2_nelson":7})",
        [&] { app->pollFakeFriendsDataFromServer(); });
    const LocalGameServer::Request request = server.requestsTo(kFriends).at(0);
    EXPECT_EQ(request.field("coins"), "2500.0");
    EXPECT_EQ(request.field("theme"), "casino");
    EXPECT_EQ(request.field("version"), "2.19");
    EXPECT_EQ(request.fieldCount("device_id"), 0u) << "no common parameters";
    // Position 0 means that the body begins with the version field.
    EXPECT_EQ(request.body.find("version="), 0u);
    EXPECT_TRUE(app->fakeFriendsEnabled);
    // The array counts from zero while the reply's names count from one, so npc2 is at index 1.
    EXPECT_EQ(app->npcPositions[1], 7);

    // null, zero, texts and fractions keep what was there; a later reply still stores the earlier values.
    ask(kFriends, R"({"enable_fake_friends":null,"override_position_from_server":"yes","position_npc2_nelson":0,
                      "position_npc3_sue":"9","position_npc4_dude":2.5,"position_npc6_joseph":3})",
        [&] { app->pollFakeFriendsDataFromServer(); });
    EXPECT_TRUE(app->fakeFriendsEnabled);
    EXPECT_TRUE(app->fakeFriendsOverridePosition) << "a text is not a flag: kept";
    EXPECT_TRUE(logged("override_position_from_server is not a boolean"));
    // The stored object uses its own key names and holds the merged state of both replies: 5 and 7
    // survive from the first, 6 takes its new 3, and 3 and 4 stay 0 because "9" is a text and 2.5
    // a fraction.
    const nlohmann::json kept = nlohmann::json::parse(stored("fakeFriendsParamsFromServer"));
    const nlohmann::json expected = {{"npcPosition1", 5},
                                     {"npcPosition2", 7},
                                     {"npcPosition3", 0},
                                     {"npcPosition4", 0},
                                     {"npcPosition5", 0},
                                     {"npcPosition6", 3},
                                     {"enableFakeFriendsFromServer", true},
                                     {"overridePositionFromServer", true}};
    EXPECT_EQ(kept, expected);

    // Unlike null, false is a proper boolean and is taken.
    ask(kFriends, R"({"enable_fake_friends":false})", [&] { app->pollFakeFriendsDataFromServer(); });
    EXPECT_FALSE(app->fakeFriendsEnabled);

    // With the flag now off, either reply below would be noticed if it were applied: the first
    // asks for true under a 503, the second is valid JSON but an array instead of an object.
    const std::string before = stored("fakeFriendsParamsFromServer");
    ask(
        kFriends, R"({"enable_fake_friends":true})", [&] { app->pollFakeFriendsDataFromServer(); }, 503);
    ask(kFriends, "[true]", [&] { app->pollFakeFriendsDataFromServer(); });
    EXPECT_FALSE(app->fakeFriendsEnabled);
    EXPECT_EQ(stored("fakeFriendsParamsFromServer"), before);
}

}  // namespace
