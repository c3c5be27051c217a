// The timed rewards and server verdicts of becoming active: the collect countdown from the stored dates,
// the ads verdict (and its fail-safe), the out-of-coins and gift requests, the deep link that cannot
// replace the player's fields, the restore report once, and the merge of the server's progress.

#include <gtest/gtest.h>

#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppServerFixture.h"
#include "base/WallClock.h"
#include "data/AdsAndSyncGlobals.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/ParseUtils.h"
#include "data/Rewards.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/PendingGift.h"
#include "platform/KeyValueStore.h"
#include "social/AdManager.h"
#include "social/ChartboostAdNetwork.h"

using apptest::AppServerTest;
using qxtest::LocalGameServer;

namespace {

// Gives the application the server replies that follow an activation and checks the globals,
// settings and events they leave behind. A helper sets the reply for one endpoint, makes the
// application send its request, and the test then reads the result. Several replies often follow
// each other in one test, and what one leaves is the starting point of the next, so their order
// matters. Many values are set to the opposite of the expected result first, so that a reply
// without effect can be seen.
constexpr const char* kAds = "shoulddisplayads.php";
// Shown interstitials are counted by this log line.
constexpr const char* kInterstitial = "AdManager::showInterstitialWithPlacement - AppBecameActive";

// The date string of now moved by seconds (either way).
std::string dateFromNow(long seconds) {
    // The shift is made on the plain count of seconds before it is split into calendar fields, so
    // it carries over minutes, hours and midnight by itself.
    std::time_t moment = qx::WallClock::now() + seconds;
    std::tm local{};
    localtime_r(&moment, &local);
    return Rewards::tmToString(local);
}

// Works on the app the base fixture provides and adds an ad network whose interstitial mark the
// tests can read and set.
class TimedRewardsTest : public AppServerTest {
protected:
    void SetUp() override {
        AppServerTest::SetUp();
        chartboost = ChartboostAdNetwork::create();
        AdManager::sharedManager()->addNetwork(ChartboostAdNetwork::kName, chartboost);
        // These globals outlive a test, so each one starts from no ads, no gift and no pending
        // sync.
        g_fShouldDisplayAds = false;
        g_fShouldDisplayVideoAds = false;
        g_fServerSync = false;
        g_CoinGiftValue = 0;
        g_GemGiftValue = 0;
        g_BlackDiamondsGiftValue = 0;
        g_fSpecialGift = false;
        g_rSumTotalBet = 0.f;
    }

    void TearDown() override {
        // The ad manager is shared by the process; replacing the network with null keeps later
        // tests from reaching this one.
        AdManager::sharedManager()->addNetwork(ChartboostAdNetwork::kName, nullptr);
        AppServerTest::TearDown();
    }

    // Answers one ads request with this body and status. Each call is a complete round, so a test
    // can send several verdicts in a row.
    void verdict(const std::string& body, int status = 200) {
        ask(
            kAds, body, [&] { app->trackShouldDisplayAds(); }, status);
    }

    qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }

    void specialGift(const std::string& body, int status = 200) {
        ask(
            "specialgift.php", body, [&] { app->trackSpecialGift(); }, status);
    }
    void deepLinkGift(const std::string& body, int status = 200) {
        // Stored again for each call, because the reply empties the link and an empty link would
        // send no request.
        store()->setStringForKey("DEEP_LINK_URL", "quorvex://gift/params?gift_id=1");
        ask(
            "deeplinkgift.php", body, [&] { app->validateDeepLinkGift(); }, status);
    }

    // Kept so that the tests can read and set the interstitial mark of the network given to the ad
    // manager.
    ChartboostAdNetwork* chartboost = nullptr;
};

// The next-collect date decides when there is one; otherwise the countdown is the interval less
// the time since the last collect. Either way the result stays between 0 and one interval.
TEST_F(TimedRewardsTest, CollectCountdownFromStoredDates) {
    const int interval = GameConstants::sharedGameConstants()->returnBonusInitSec();
    // The cases of 30 s ahead and 100 s ago have to lie inside one interval, or they would be cut
    // off and test nothing.
    ASSERT_GT(interval, 200);
    struct Case {
        const char* name;
        long nextIn;  // seconds from now of the next-collect date; 0: none stored
        long lastIn;  // seconds from now of the last-collect date; 0: none stored
        int expected;
    };
    // With an interval of 300 s, a last collect 100 s ago leaves 200. The past-date case also
    // stores a last collect 100 s ago, yet expects 0: the next date wins even when it has run out.
    const std::vector<Case> cases = {
        {"next 30 s ahead", 30, 0, 30},
        {"next in the past", -50, -100, 0},
        {"next beyond one interval", interval + 500L, 0, interval},
        {"only last, 100 s ago", 0, -100, interval - 100},
        {"only last, long ago", 0, -(interval + 10L), 0},
        {"only last, in the future", 0, 1000, interval},
        {"no dates", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the table 0 stands for no date, which is stored as an empty text.
        store()->setStringForKey("nextCollectDate", c.nextIn ? dateFromNow(c.nextIn) : "");
        store()->setStringForKey("currentTime", c.lastIn ? dateFromNow(c.lastIn) : "");
        // A value that no case expects, so a countdown left untouched fails.
        g_nBonusTimeSec = -7;
        app->updateCollectTime();
        EXPECT_EQ(g_nBonusTimeSec, c.expected);
    }
    // The two corrections store a fresh date.
    store()->setStringForKey("nextCollectDate", dateFromNow(interval + 500L));
    app->updateCollectTime();
    // A date further ahead than one interval is pulled back to exactly one interval from now, so a
    // shifted clock cannot stretch the wait.
    EXPECT_EQ(AppSettings::getNextCollectDate(), dateFromNow(interval));
    // Emptied because a next-collect date would be used before the last one.
    store()->setStringForKey("nextCollectDate", "");
    store()->setStringForKey("currentTime", dateFromNow(1000));
    app->updateCollectTime();
    EXPECT_EQ(AppSettings::getLastCollectDate(), dateFromNow(0));
}

// The network's mark makes activations take turns: the first verdict shows the interstitial and
// sets the mark, the second finds it set, clears it and shows nothing.
TEST_F(TimedRewardsTest, InterstitialAtMostOnceForTwoActivations) {
    app->becameActive = true;
    app->stores().storeOpen = false;
    verdict(R"({"shoulddispads":true})");
    EXPECT_TRUE(g_fShouldDisplayAds);
    EXPECT_EQ(logCount(kInterstitial), 1u);
    EXPECT_TRUE(chartboost->getInterstitialMark());
    // The verdict uses up becameActive, so the test raises it again before each activation.
    EXPECT_FALSE(app->becameActive);

    app->becameActive = true;
    verdict(R"({"shoulddispads":true})");
    EXPECT_EQ(logCount(kInterstitial), 1u);
    EXPECT_FALSE(chartboost->getInterstitialMark());

    // An open store holds the interstitial back; ads not allowed clear the mark.
    app->becameActive = true;
    app->stores().storeOpen = true;
    verdict(R"({"shoulddispads":true})");
    EXPECT_EQ(logCount(kInterstitial), 1u);
    chartboost->setInterstitialMark(true);
    // The text "true" is not a boolean, so it counts as ads not allowed.
    verdict(R"({"shoulddispads":"true"})");
    EXPECT_FALSE(g_fShouldDisplayAds);
    EXPECT_FALSE(chartboost->getInterstitialMark());
}

TEST_F(TimedRewardsTest, VideoRules) {
    verdict(R"({"shoulddispads":false,"shoulddispvideoads":{"shouldDisplayVideoAds":true,"maxConsecutiveViews":4,
               "delayInSecondsBetweenMaxConsecutiveViews":600,"freeCoinsPerVideo":250,"consecutiveAdsIncrement":50}})");
    EXPECT_TRUE(g_fShouldDisplayVideoAds);
    // The rules are written to the settings and not only kept in memory, which is why the next
    // reply can leave some of them standing.
    EXPECT_EQ(AppSettings::getWatchVideoForFreeCoinsMaxConsecutiveViews(), 4);
    EXPECT_EQ(AppSettings::getWatchVideoForFreeCoinsDelayInSecondsBetweenMaxConsecutiveViews(), 600);
    EXPECT_EQ(AppSettings::getWatchVideoForFreeCoinsWinningCoinsAmount(), 250);
    EXPECT_EQ(AppSettings::getConsecutiveAdsIncrementCoinsAmount(), 50);
    EXPECT_TRUE(logged("Video ads enabled"));
    EXPECT_TRUE(logged("AdManager::cacheVideo - WatchVideoForFreeCoinsFromLobby"));

    // A missing rule: the others are taken, videos go off.
    verdict(R"({"shoulddispvideoads":{"shouldDisplayVideoAds":true,"maxConsecutiveViews":5,
               "delayInSecondsBetweenMaxConsecutiveViews":null,"consecutiveAdsIncrement":60}})");
    // The delay is null and freeCoinsPerVideo is absent. The rules that are there, 5 and 60, are
    // stored, the delay stays at 600, and the incomplete set turns videos off although the reply
    // says true.
    EXPECT_FALSE(g_fShouldDisplayVideoAds);
    EXPECT_EQ(AppSettings::getWatchVideoForFreeCoinsMaxConsecutiveViews(), 5);
    EXPECT_EQ(AppSettings::getWatchVideoForFreeCoinsDelayInSecondsBetweenMaxConsecutiveViews(), 600);
    EXPECT_EQ(AppSettings::getConsecutiveAdsIncrementCoinsAmount(), 60);
    EXPECT_TRUE(logged("Video ads disabled"));

    // Not an object: the video flag keeps its value.
    g_fShouldDisplayVideoAds = true;
    verdict(R"({"shoulddispads":true,"shoulddispvideoads":"yes"})");
    EXPECT_TRUE(g_fShouldDisplayVideoAds);
    // A video part of the wrong type does not spoil the rest: the ads flag of the same reply is
    // still taken.
    EXPECT_TRUE(g_fShouldDisplayAds);
}

TEST_F(TimedRewardsTest, VerdictFailsSafe) {
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    const std::vector<Case> cases = {
        {"server error", R"({"shoulddispads":true})", 500},
        {"not json", "shoulddispads", 200},
        {"wrongly typed rule", R"({"shoulddispads":true,"shoulddispvideoads":{"maxConsecutiveViews":"0"}})", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything starts as the opposite of the safe result. A failed verdict must lower both
        // flags and use up becameActive, while the stored view limit keeps its 3.
        AppSettings::setWatchVideoForFreeCoinsMaxConsecutiveViews(3);
        g_fShouldDisplayAds = true;
        g_fShouldDisplayVideoAds = true;
        app->becameActive = true;
        verdict(c.body, c.status);
        EXPECT_FALSE(g_fShouldDisplayAds);
        EXPECT_FALSE(g_fShouldDisplayVideoAds);
        EXPECT_FALSE(app->becameActive);
        EXPECT_EQ(AppSettings::getWatchVideoForFreeCoinsMaxConsecutiveViews(), 3);
    }
    EXPECT_EQ(server.requestsTo(kAds).at(0).field("deviceid"), "device-1");
}

TEST_F(TimedRewardsTest, OfferAndGiftRequests) {
    g_rSumTotalBet = 1234.6f;
    ask("getdynamicnomorecoins.php", "{}", [&] { app->getDynamicNoMoreCoins(); });
    const LocalGameServer::Request offer = server.requestsTo("getdynamicnomorecoins.php").at(0);
    // The bet sum is rounded to a whole number and not cut: 1234.6 is sent as 1235.
    EXPECT_EQ(offer.field("score"), "1235");
    EXPECT_EQ(offer.field("openid"), "device-1");
    EXPECT_EQ(offer.field("level"), "12");

    // Set before the request is made, since the gift request carries the identifier along with the
    // device's.
    AppSettings::setFBId("fb-77");
    ask("specialgift.php", R"({"isgift":false})", [&] { app->trackSpecialGift(); });
    const LocalGameServer::Request gift = server.requestsTo("specialgift.php").at(0);
    EXPECT_EQ(gift.field("facebookid"), "fb-77");
    EXPECT_EQ(gift.field("deviceid"), "device-1");
}

TEST_F(TimedRewardsTest, DeepLinkKeysCannotReplaceThePlayersFields) {
    // Taken before the link is stored, as the value the request must still carry.
    const std::string common = AppSettings::getDefaultServerParams()["device_id"];
    store()->setStringForKey(
        "DEEP_LINK_URL", "quorvex://open/params?gift_id=12;campaign=winter sale;junk;a=b=c;;level=999;device_id=evil");
    ask("deeplinkgift.php", R"({"isgift":false})", [&] { app->validateDeepLinkGift(); });
    // What follows "params?" is split at ';' into key=value pairs. gift_id and campaign pass; junk
    // has no '=', a=b=c has two and one piece is empty, so these are dropped. level and device_id
    // are fields every request carries, so the link's values for them are ignored.
    const LocalGameServer::Request request = server.requestsTo("deeplinkgift.php").at(0);
    EXPECT_EQ(request.field("gift_id"), "12");
    EXPECT_EQ(request.field("campaign"), "winter sale");
    EXPECT_EQ(request.fieldCount("junk"), 0u);
    EXPECT_EQ(request.fieldCount("a"), 0u);
    EXPECT_EQ(request.field("level"), "12");
    // One field and not two: the link's level is dropped, not sent beside the player's.
    EXPECT_EQ(request.fieldCount("level"), 1u);
    EXPECT_EQ(request.field("device_id"), common);
    EXPECT_TRUE(logged("link key \"device_id\" is a common field"));
    EXPECT_EQ(store()->getStringForKey("DEEP_LINK_URL", "x"), "") << "the reply clears the link";

    // A link without the marker stays for the next activation and sends nothing.
    store()->setStringForKey("DEEP_LINK_URL", "quorvex://open/gift_id=12");
    // Clears the earlier request, so that the count of zero below speaks for this link alone.
    server.clearRequests();
    app->validateDeepLinkGift();
    settle();
    EXPECT_EQ(server.requestCount("deeplinkgift.php"), 0u);
    EXPECT_EQ(store()->getStringForKey("DEEP_LINK_URL", ""), "quorvex://open/gift_id=12");
}

TEST_F(TimedRewardsTest, RestoreReportedOnce) {
    qx::Dictionary* record = qx::Dictionary::create();
    record->setObject(qx::Bool::create(true), "didLaunchAfterRestore");
    record->setObject(qx::String::create("Restoring from Client"), "restoreSource");
    AppSettings::setDictionaryForKey("restoreFromBackupDic", record);
    app->reportRestoreData();
    // The second call follows at once, before anything has been settled, so the first call itself
    // has to mark the record as reported.
    app->reportRestoreData();
    settle();
    const auto sent = events("BACKUP_MANAGER_RESTORE_DATA");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(sent[0].field("parameters"))["message"], "Restoring from Client");
    qx::Dictionary* after = AppSettings::getDictionaryForKey("restoreFromBackupDic");
    ASSERT_NE(after, nullptr);
    // Reporting changes only whether the record is reported again; the source stays readable in
    // it.
    EXPECT_EQ(ParseUtils::parseString(after, "restoreSource"), "Restoring from Client");
}

// The level decides whether there is a merge at all. When the server's is higher it is taken, and
// each wallet amount becomes the larger of the two sides.
TEST_F(TimedRewardsTest, SyncMergeTakesTheServersLevelAndTheLargerWallet) {
    g_nLevel = 52;
    qxtest::putWallet(90000.0, 10, 8);
    g_fServerSync = true;
    g_nServerMaxLevel = 40;
    g_rServerMaxBalance = 5.0;
    app->receiveSyncInformation();
    settle();
    EXPECT_EQ(g_nLevel, 52) << "the server's lower level changes nothing";
    EXPECT_EQ(server.requestCount("setlastsync.php"), 0u);

    g_nServerMaxLevel = 60;
    g_rServerMaxBalance = 1500.5;
    g_rServerMaxGems = 40;
    g_rServerMaxBlackDiamonds = 2;
    app->receiveSyncInformation();
    settle();
    // Level 60 beats 52. The balance stays 90000 against 1500.5, gems rise from 10 to 40, and
    // black diamonds stay 8 against 2.
    EXPECT_EQ(g_nLevel, 60);
    EXPECT_DOUBLE_EQ(g_rMyBalance, 90000.0);
    EXPECT_EQ(g_rMyGems, 40);
    EXPECT_EQ(g_rMyBlackDiamonds, 8);
    EXPECT_EQ(AppSettings::getLevel(), 60);
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 90000.0);
    EXPECT_EQ(AppSettings::getGems(), 40);
    EXPECT_EQ(server.requestCount("setlastsync.php"), 1u);
    const auto sent = events("SYNCED_USER_INFORMATION");
    ASSERT_EQ(sent.size(), 1u);
    const std::string text = sent[0].field("parameters");
    // The new amounts in the event are the server's, so newBalance is 1500.5 although the player
    // keeps 90000. The text is compared whole, which fixes the order of the keys too.
    EXPECT_EQ(text,
              R"({"oldLevel":52,"newLevel":60,"oldBalance":90000.0,"newBalance":1500.5,"oldGems":10,"newGems":40,)"
              R"("oldBlackDiamonds":8,"newBlackDiamonds":2})");

    // Once merged, the player's level is the server's: a second reply changes nothing more.
    app->receiveSyncInformation();
    settle();
    // 60 is not higher than 60, so no second sync is sent.
    EXPECT_EQ(server.requestCount("setlastsync.php"), 1u);
}

TEST_F(TimedRewardsTest, SpecialGiftReplies) {
    specialGift(R"({"isgift":true,"status":"success","coinsgift":5000,"gifttext":"Merry"})");
    EXPECT_EQ(g_CoinGiftValue, 5000);
    EXPECT_TRUE(g_fSpecialGift);
    EXPECT_EQ(GameConstants::sharedGameConstants()->getSpecialGift(), "Merry");
    ASSERT_EQ(events("SPECIAL_GIFT").size(), 1u);
    // Amounts the reply does not name are reported with their current values, here zero.
    EXPECT_EQ(events("SPECIAL_GIFT")[0].field("parameters"),
              R"({"level_gift":0,"spending_gift":0,"coins_gift":5000,"gems_gift":0,"blackdiamonds_gift":0})");

    // Amounts as texts of whole numbers count, an amount the reply does not name stays; experience only as a
    // fraction, levels only as a text.
    g_nLevel = 248;
    // Levels are added to the player's own: 248 + 3 = 251. The 70 gems arrive as text and are
    // taken, and the coins keep the 5000 of the gift before.
    specialGift(R"({"isgift":true,"status":"success","gemsgift":"70",
                    "totalspendinggift":100.5,"levelsgift":"3"})");
    EXPECT_EQ(g_CoinGiftValue, 5000);
    EXPECT_EQ(g_GemGiftValue, 70);
    EXPECT_FLOAT_EQ(g_rSumTotalBet, 100.5f);
    EXPECT_EQ(g_nLevel, 251);
    EXPECT_EQ(AppSettings::getLevel(), 251);
    EXPECT_EQ(postCount("VIP_UNLOCKED_BY_SERVER"), 1u);
    // The same two fields in the types that do not count: a whole number as experience and a
    // number as levels. Both are passed over without refusing the gift.
    specialGift(R"({"isgift":true,"status":"success","totalspendinggift":100,"levelsgift":3})");
    EXPECT_FLOAT_EQ(g_rSumTotalBet, 100.5f);
    EXPECT_EQ(g_nLevel, 251);
    // A fraction, or a text that is no whole number, refuses the gift whole.
    for (const char* body : {R"({"isgift":true,"status":"success","coinsgift":1.5,"levelsgift":"3"})",
                             R"({"isgift":true,"status":"success","gemsgift":"70 gems","levelsgift":"3"})"}) {
        SCOPED_TRACE(body);
        specialGift(body);
        // The levels in both replies are valid, yet the level stays 251: nothing is given out
        // unless every amount can be read.
        EXPECT_EQ(g_CoinGiftValue, 5000);
        EXPECT_EQ(g_GemGiftValue, 70);
        EXPECT_EQ(g_nLevel, 251);
    }

    // Levels alone: raised, but no popup.
    g_CoinGiftValue = 0;
    g_GemGiftValue = 0;
    specialGift(R"({"isgift":true,"status":"success","levelsgift":"2"})");
    EXPECT_EQ(g_nLevel, 253);
    EXPECT_FALSE(g_fSpecialGift);

    // Wrongly typed heads change nothing at all; a refusal clears the flag only.
    g_fSpecialGift = true;
    for (const std::string& body : {std::string(R"({"isgift":"true","status":"success","coinsgift":9})"),
                                    std::string(R"({"isgift":true,"status":1,"coinsgift":9})"),
                                    std::string(R"({"isgift":true,"status":"success","coinsgift":9,"gifttext":7})")}) {
        SCOPED_TRACE(body);
        specialGift(body);
        EXPECT_EQ(g_CoinGiftValue, 0);
        EXPECT_TRUE(g_fSpecialGift);
    }
    specialGift(R"({"isgift":true,"status":"success","coinsgift":9})", 500);
    EXPECT_EQ(g_CoinGiftValue, 0);
    // A proper reply that says there is no gift: its coins are ignored and the flag goes down.
    specialGift(R"({"isgift":false,"status":"success","coinsgift":9})");
    EXPECT_EQ(g_CoinGiftValue, 0);
    EXPECT_FALSE(g_fSpecialGift);
}

TEST_F(TimedRewardsTest, DeepLinkGiftReplies) {
    deepLinkGift(R"({"isgift":true,"status":"success"})", 500);
    EXPECT_EQ(store()->getStringForKey("DEEP_LINK_URL", "x"), "") << "emptied whatever the answer";
    EXPECT_FALSE(g_fSpecialGift);

    // Set by hand to show that a reply naming only gems leaves the coins alone, and that the event
    // below reports these 300 too.
    g_CoinGiftValue = 300;
    deepLinkGift(R"({"isgift":true,"status":"success","gemsgift":"12"})");
    EXPECT_EQ(g_CoinGiftValue, 300) << "an amount the reply does not name stays";
    EXPECT_EQ(g_GemGiftValue, 12);
    EXPECT_TRUE(g_fSpecialGift);
    ASSERT_EQ(events("DEEP_LINK_GIFT").size(), 1u);
    EXPECT_EQ(events("DEEP_LINK_GIFT")[0].field("parameters"),
              R"({"coins_gift":300,"gems_gift":12,"blackdiamonds_gift":0})");

    // A status other than success gives nothing, so the gems stay at 12 and not 99, and the flag
    // raised by the gift before is cleared.
    deepLinkGift(R"({"isgift":true,"status":"failed","gemsgift":"99"})");
    EXPECT_EQ(g_GemGiftValue, 12);
    EXPECT_FALSE(g_fSpecialGift);
}

}  // namespace
