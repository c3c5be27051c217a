// The application's timed rewards and server verdicts of becoming active: the hourly collect countdown,
// the ads verdict, the out-of-coins offer, the special and deep-link gifts, the restore report, and the
// merge of the progress the server found after a social-network login.

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "adventure/AdventureModeChallengeManager.h"
#include "app/GameApplication.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "collections/VipCollectionTools.h"
#include "data/AdsAndSyncGlobals.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/HttpResponse.h"
#include "data/OwedPrizes.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/ResourceManager.h"
#include "data/Rewards.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/TZBlock.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "events/ValentineBaseStage.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"
#include "social/AdManager.h"
#include "social/ChartboostAdNetwork.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kDeepLinkKey = "DEEP_LINK_URL";
constexpr const char* kDeepLinkMarker = "params?";
constexpr const char* kRestoreRecordKey = "restoreFromBackupDic";
constexpr const char* kBecameActivePlacement = "AppBecameActive";
constexpr const char* kLobbyVideoPlacement = "WatchVideoForFreeCoinsFromLobby";

using ReplyBlock = TZBlock<void(Ref*)>;

std::string oneDecimal(double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The video rules of an ads verdict, read whole before any is taken.
struct VideoRules {
    // Starts as true and is cleared by any rule that is missing or null; responseShouldDisplayAds
    // then switches videos off.
    bool complete = true;
    bool shouldDisplay = false;
    bool hasShouldDisplay = false;
    int values[4] = {0, 0, 0, 0};
    // Tells a figure of 0 that was sent from one that was not sent, since both read 0 in values.
    bool present[4] = {false, false, false, false};
};

// False for a member of the wrong type; a member that is missing or null leaves the rules incomplete; a
// figure below 0 is left out (the stored one stays).
bool readVideoRules(const rapidjson::Value& object, VideoRules& rules) {
    // The order is shared with VideoRules and with the four setters in responseShouldDisplayAds,
    // which pick figures by index: 0 is the view limit, 1 the delay, 2 the coins per video, 3 the
    // increment. Change all of them together.
    static const char* const kIntegerRules[] = {"maxConsecutiveViews", "delayInSecondsBetweenMaxConsecutiveViews",
                                                "freeCoinsPerVideo", "consecutiveAdsIncrement"};
    auto member = object.FindMember("shouldDisplayVideoAds");
    if (member == object.MemberEnd() || member->value.IsNull()) {
        rules.complete = false;
    } else if (member->value.IsBool()) {
        rules.hasShouldDisplay = true;
        rules.shouldDisplay = member->value.GetBool();
    } else {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        member = object.FindMember(kIntegerRules[i]);
        int figure = 0;
        if (member == object.MemberEnd() || member->value.IsNull()) {
            rules.complete = false;
        } else if (ReplyReader::readWhole(member->value, INT_MIN, -1, figure)) {
            // No count, window or reward is below 0: the figure stored before stands.
            SmartLogger::log("GameApplication::responseShouldDisplayAds - %s below 0 (%d): the stored figure stays",
                             kIntegerRules[i], figure);
        } else if (ReplyReader::readWhole(member->value, 0, INT_MAX, figure)) {
            rules.present[i] = true;
            rules.values[i] = figure;
        } else {
            // A value that fits neither range, such as a text or a number above INT_MAX, rejects
            // the whole set, including the figures already read.
            return false;
        }
    }
    return true;
}

// Switches off both kinds of ads at once; the stored video figures are not touched.
void adsOff(const char* reason) {
    SmartLogger::log("GameApplication::responseShouldDisplayAds - %s: ads and videos off", reason);
    g_fShouldDisplayAds = false;
    g_fShouldDisplayVideoAds = false;
}

}  // namespace

// ---- hourly collect -----------------------------------------------------------------------------------

void GameApplication::updateCollectTime() {
    GameConstants* constants = GameConstants::sharedGameConstants();
    // Without constants, or with a negative setting, the interval is 0. Each path below then ends
    // with a countdown of 0.
    const int interval = constants ? std::max(0, constants->returnBonusInitSec()) : 0;
    const std::string next = AppSettings::getNextCollectDate();
    // A stored next date decides alone. The last collect date is consulted only when there is
    // none, and with neither the countdown is 0.
    if (!next.empty()) {
        // differenceWithCurrentDate is positive for a past date; a far one is more seconds than an int holds.
        const int64_t left = std::max<int64_t>(0, -Rewards::differenceWithCurrentDate(next));
        // The limits are applied in 64 bits, before the cast to int. With an interval of 3600, a
        // date 90 seconds ahead gives a difference of -90 and a countdown of 90; a date in the
        // past gives 0.
        g_nBonusTimeSec = static_cast<int>(std::min<int64_t>(left, interval));
        // A date more than one interval ahead is replaced by now plus the interval, in line with
        // the limited countdown: 10000 seconds ahead shows 3600 and is stored again as 3600 ahead.
        // Exactly one interval is the normal state right after scheduling and is left alone.
        if (left > interval) setNextCollect();
        return;
    }
    const std::string last = AppSettings::getLastCollectDate();
    if (!last.empty()) {
        const long long left = static_cast<long long>(interval) - Rewards::differenceWithCurrentDate(last);
        // The upper limit is one second above the interval, so that a future date remains visible
        // to the next test. With 3600, a collect 1000 seconds ago leaves 2600, while one dated 50
        // seconds ahead gives 3650, is cut to 3601 and is caught below.
        g_nBonusTimeSec = static_cast<int>(std::max(0LL, std::min<long long>(left, interval + 1LL)));
        if (g_nBonusTimeSec > interval) {
            // A last collect in the future: the clock was turned back.
            g_nBonusTimeSec = interval;
            // Counts again from now. With the future date left in place the countdown would stand
            // at the full interval until the clock had passed that date.
            AppSettings::setLastCollectDate(Rewards::currentDateStr().c_str());
        }
        return;
    }
    g_nBonusTimeSec = 0;
}

// Schedules the next collect from the current time and settles at the same moment whether it is a
// turbo collect.
void GameApplication::setNextCollect() {
    GameConstants* constants = GameConstants::sharedGameConstants();
    const int interval = constants ? std::max(0, constants->returnBonusInitSec()) : 0;
    AppSettings::setNextCollectDate(Rewards::addIntervalToDate(Rewards::currentDateStr(), interval));
    const bool turbo = constants && constants->isTurboCollectEnabledOnServer();
    // The server's turbo switch is read once and the same result goes to the settings and to the
    // constants. Without constants the collect is not turbo.
    AppSettings::setIsCollectTurbo(turbo);
    if (constants) constants->setIsCurrentCollectTurbo(turbo);
}

// ---- ads verdict --------------------------------------------------------------------------------------

void GameApplication::trackShouldDisplayAds() {
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    fields["deviceid"] = Tools::getIMEI();
    // The lambda keeps this without a reference, so the application has to live until the reply
    // has been handled.
    ReplyBlock* block = ReplyBlock::createRetained([this](Ref* reply) { responseShouldDisplayAds(reply); });
    // No request is sent in this case, and becameActive stays as it is, since the reply handler
    // that clears it is not called.
    if (!block) return;
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + "shoulddisplayads.php", Tools::mapToPOST(fields),
                                           "SHOULD_DISPLAY_ADS", block, callfuncO_selector(ReplyBlock::execute),
                                           TaskManager::POOL_REQUESTS);
    block->release();
}

// Takes one of three ways: no usable answer switches everything off, an unreadable body does the
// same with a log line, and a readable one sets the ads switch, decides on an interstitial and
// then takes the video rules. All three meet at the end, where becameActive is cleared.
void GameApplication::responseShouldDisplayAds(Ref* reply) {
    const HttpResponse* response = ReplyReader::answered(reply);
    rapidjson::Document document;
    if (!response) {
        g_fShouldDisplayAds = false;
        g_fShouldDisplayVideoAds = false;
    } else if (!ReplyReader::readBody(response->getBody(), document, "GameApplication::responseShouldDisplayAds")) {
        adsOff("unreadable reply");
    } else {
        auto adsMember = document.FindMember("shoulddispads");
        // Only a literal JSON true allows ads; a missing member, 1 or the text "true" all mean
        // off.
        g_fShouldDisplayAds = adsMember != document.MemberEnd() && adsMember->value.IsTrue();

        ChartboostAdNetwork* chartboost = AdManager::sharedManager()->getChartboost();
        // The mark lets an interstitial through at every second activation at most. The first
        // verdict sets it and shows one, the next only clears it, and the one after may show
        // again. Without a Chartboost object the mark reads false, so this limit does not apply.
        const bool mark = chartboost && chartboost->getInterstitialMark();
        if (!g_fShouldDisplayAds) {
            // With ads off the mark is dropped too, so the first verdict that allows ads again
            // does not skip its interstitial.
            if (chartboost) chartboost->setInterstitialMark(false);
        } else if (becameActive || mark) {
            if (mark) {
                // The interstitial shown at the last activation counts for this one too.
                chartboost->setInterstitialMark(false);
            } else if (!storeState.storeOpen) {
                // Reached only with the store closed. While the store is open nothing is shown and
                // no mark is set, so the next activation keeps its chance.
                if (chartboost) chartboost->setInterstitialMark(true);
                AdManager::sharedManager()->showInterstitialWithPlacement(kBecameActivePlacement);
            }
        }

        bool readable = true;
        auto videoMember = document.FindMember("shoulddispvideoads");
        // A verdict without this object, or with something else in its place, leaves the video
        // switch and the stored figures as they were.
        if (videoMember != document.MemberEnd() && videoMember->value.IsObject()) {
            VideoRules rules;
            // The rules are read completely before any setter runs, so a wrongly typed rule leaves
            // the stored figures alone. It does switch ads off as well, through adsOff below, even
            // if this verdict had just allowed them.
            if (!readVideoRules(videoMember->value, rules)) {
                readable = false;
            } else {
                if (rules.hasShouldDisplay) g_fShouldDisplayVideoAds = rules.shouldDisplay;
                if (rules.present[0]) AppSettings::setWatchVideoForFreeCoinsMaxConsecutiveViews(rules.values[0]);
                if (rules.present[1]) {
                    AppSettings::setWatchVideoForFreeCoinsDelayInSecondsBetweenMaxConsecutiveViews(rules.values[1]);
                }
                if (rules.present[2]) AppSettings::setWatchVideoForFreeCoinsWinningCoinsAmount(rules.values[2]);
                if (rules.present[3]) AppSettings::setConsecutiveAdsIncrementCoinsAmount(rules.values[3]);
                // Has to follow the assignment of shouldDisplay, which it overrides. With
                // shouldDisplayVideoAds true and freeCoinsPerVideo missing, the other three
                // figures are stored and videos are still off.
                if (!rules.complete) g_fShouldDisplayVideoAds = false;
            }
        }
        if (!readable) {
            adsOff("wrongly typed video rule");
        } else if (g_fShouldDisplayVideoAds) {
            SmartLogger::log("Video ads enabled");
            AdManager::sharedManager()->cacheVideo(kLobbyVideoPlacement);
        } else {
            SmartLogger::log("Video ads disabled");
        }
    }
    // Runs on every path, failed replies included, so a later verdict does not count the same
    // activation a second time.
    becameActive = false;
}

// ---- out-of-coins offer and gifts ---------------------------------------------------------------------

void GameApplication::getDynamicNoMoreCoins() {
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    // The bet total is rounded to a whole number and sent without a decimal part.
    fields["score"] = std::to_string(Tools::roundedToLongLong(g_rSumTotalBet));
    fields["openid"] = Tools::getIMEI();
    TaskManager* hub = TaskManager::getTaskManager();
    // The task manager is both the sender and the target of the reply, so no block is needed here.
    hub->postURL(g_baseApiUrl + "getdynamicnomorecoins.php", Tools::mapToPOST(fields), "DYNAMIC_NO_MORE_COINS", hub,
                 callfuncO_selector(TaskManager::responseDynamicNoMoreCoins), TaskManager::POOL_REQUESTS);
}

void GameApplication::trackSpecialGift() {
    SmartLogger::log("GameApplication::trackSpecialGift - asking for a special gift");
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    fields["facebookid"] = AppSettings::getFBId();
    fields["deviceid"] = Tools::getIMEI();
    TaskManager::getTaskManager()->requestSpecialGift(g_baseApiUrl + "specialgift.php", Tools::mapToPOST(fields),
                                                      "processJSONGiftString");
}

void GameApplication::validateDeepLinkGift() {
    const std::string link = KeyValueStore::getInstance()->getStringForKey(kDeepLinkKey, "");
    if (link.empty()) return;
    const size_t marker = link.find(kDeepLinkMarker);
    if (marker == std::string::npos) return;
    // Takes everything behind the first marker: "params?code=AB;lvl=3" leaves "code=AB;lvl=3",
    // which the loop turns into the fields code and lvl.
    const std::string query = link.substr(marker + std::string(kDeepLinkMarker).size());

    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    // A copy from before the link is read. Testing against the growing fields instead would refuse
    // a key that the link itself repeats; as it is, the later piece replaces the earlier one.
    const std::map<std::string, std::string> common = fields;
    for (const std::string& piece : AppSettings::split(query, ";")) {
        const std::vector<std::string> parts = AppSettings::split(piece, "=");
        // A piece that does not split into exactly one name and one value, such as "a" or "a=b=c",
        // is left out, and the rest of the link still counts.
        if (parts.size() != 2) continue;
        // The fields that identify the player are the game's own, never the link's.
        if (common.count(parts[0])) {
            SmartLogger::log("GameApplication::validateDeepLinkGift - link key \"%s\" is a common field: ignored",
                             parts[0].c_str());
            continue;
        }
        fields[parts[0]] = parts[1];
    }
    TaskManager* hub = TaskManager::getTaskManager();
    hub->postURL(g_baseApiUrl + "deeplinkgift.php", Tools::mapToPOST(fields), "DEEP_LINK_GIFT", hub,
                 callfuncO_selector(TaskManager::validateDeepLinkGiftResponse), TaskManager::POOL_REQUESTS);
}

// ---- restore report and sync ------------------------------------------------------------------------

void GameApplication::reportRestoreData() {
    Dictionary* record = AppSettings::getDictionaryForKey(kRestoreRecordKey);
    // No record, or a flag that is already cleared, means there is nothing to report.
    if (!record || !ParseUtils::parseBool(record, "didLaunchAfterRestore")) return;
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(ParseUtils::parseString(record, "restoreSource")), "message");
    AnalyticX::reportQXEvent("BACKUP_MANAGER_RESTORE_DATA", parameters);
    // Clearing the flag and writing the record back makes this a single event per restore. Without
    // the write the next call would find the flag still set.
    record->setObject(Bool::create(false), "didLaunchAfterRestore");
    AppSettings::setDictionaryForKey(kRestoreRecordKey, record);
}

void GameApplication::receiveSyncInformation() {
    // The level alone decides: at an equal or lower server level nothing is merged, even if the
    // server knows a higher balance. After a merge both levels are equal, so a second call returns
    // here.
    if (!g_fServerSync || g_nLevel >= g_nServerMaxLevel) return;
    // The old figures are kept before the globals change, because the log line and the event below
    // compare before with after.
    const int oldLevel = g_nLevel;
    const double oldBalance = g_rMyBalance;
    const int64_t oldGems = g_rMyGems;
    const int64_t oldBlackDiamonds = g_rMyBlackDiamonds;

    static const char* const kSource = "GameApplication::receiveSyncInformation server progress";
    g_nLevel = g_nServerMaxLevel;
    // Each currency keeps the higher of the two amounts, so the merge does not lower any of them.
    // A player at level 10 with 500 coins, merged with a server state of level 12 and 300 coins,
    // ends at level 12 with 500.
    Wallet::putBalance(std::max(g_rMyBalance, g_rServerMaxBalance), kSource);
    Wallet::putGems(std::max(g_rMyGems, g_rServerMaxGems), kSource);
    Wallet::putBlackDiamonds(std::max(g_rMyBlackDiamonds, g_rServerMaxBlackDiamonds), kSource);

    SmartLogger::log(
        "GameApplication::receiveSyncInformation - progress from the server: level %d -> %d, balance "
        "%.1f -> %.1f, gems %lld -> %lld, black diamonds %lld -> %lld",
        oldLevel, g_nLevel, oldBalance, g_rMyBalance, static_cast<long long>(oldGems),
        static_cast<long long>(g_rMyGems), static_cast<long long>(oldBlackDiamonds),
        static_cast<long long>(g_rMyBlackDiamonds));
    Tools::displayMessage(
        "Your game progress has been restored! We found your previous Quorvex game data and synced it with this "
        "Facebook account. Enjoy!",
        "Game Progress");
    TaskManager::getTaskManager()->setLastSync();

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // Writes the amount as a bare JSON number with one decimal. RawValue copies the text without
    // quotes or checks, so it must already be a valid number.
    auto fixed = [&writer](double value) {
        const std::string text = oneDecimal(value);
        writer.RawValue(text.c_str(), text.size(), rapidjson::kNumberType);
    };
    writer.StartObject();
    writer.Key("oldLevel");
    writer.Int(oldLevel);
    writer.Key("newLevel");
    writer.Int(g_nServerMaxLevel);
    writer.Key("oldBalance");
    fixed(oldBalance);
    writer.Key("newBalance");
    fixed(g_rServerMaxBalance);
    writer.Key("oldGems");
    writer.Int64(oldGems);
    writer.Key("newGems");
    writer.Int64(g_rServerMaxGems);
    writer.Key("oldBlackDiamonds");
    writer.Int64(oldBlackDiamonds);
    writer.Key("newBlackDiamonds");
    writer.Int64(g_rServerMaxBlackDiamonds);
    writer.EndObject();
    AnalyticX::reportQXEvent("SYNCED_USER_INFORMATION", std::string("parameters=") + buffer.GetString());

    // Puts the raised level into the settings; until here this method had changed only g_nLevel.
    AppSettings::setLevel(g_nLevel);
}

namespace {

// The records a prize paid at the launch goes with: the flags its own popup would have stored on payment.
Wallet::Records recordsPaidWith(const std::string& id) {
    // Chosen by prize id. A prize with any other id gets empty records and is paid without extra
    // flags.
    if (id == VipCollectionTools::kCompletionPrizeId) return VipCollectionTools::completionPaidRecords();
    if (id == ValentineBaseStage::kGoalPrizeId) return ValentineBaseStage::goalPaidRecords();
    return {};
}

// Names only the amounts above zero, separated by commas: 500 coins and 2 gems give "500 coins, 2
// gems". A credit without any amount gives an empty text.
std::string prizeText(const Wallet::Credit& credit) {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    std::string text;
    auto part = [&text, resources](double amount, const char* unit) {
        // Written as a negation so that a value that is not a number is left out too; "amount <=
        // 0.0" would let it through.
        if (!(amount > 0.0)) return;
        if (!text.empty()) text += ", ";
        text += resources->returnDoubleThousandCommaStringNoPoint(amount) + " " + unit;
    };
    part(credit.coins, "coins");
    part(static_cast<double>(credit.gems), "gems");
    part(static_cast<double>(credit.blackDiamonds), "black diamonds");
    return text;
}

}  // namespace

// Both moves have to come before payAtLaunch, so that what they bring over is already among the
// owed prizes when those are paid.
void GameApplication::payOwedPrizes() {
    // What an older version kept in its own record is paid with the rest, once.
    AdventureModeChallengeManager::moveOwedRewardOfAnOlderVersion();
    VideoPokerLayer::moveKeptWinOfAnOlderVersion();
    // recordsPaidWith is handed over as a function, so the flags for each prize can be looked up
    // by its id. The returned list is used here only for the messages, one for each prize.
    for (const OwedPrizes::Prize& prize : OwedPrizes::payAtLaunch(recordsPaidWith)) {
        Tools::showToast("Your prize from last time: " + prizeText(prize.credit));
    }
}
