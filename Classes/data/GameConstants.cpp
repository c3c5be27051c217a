/*
 * Holds the shared collect, stage and featured machine settings. Creating the shared object fills
 * the stage maps from the compiled-in catalogue and starts a one-second tick on the global
 * countdown. The server polls post a request and name a response method, which checks status and
 * body before it uses the data: a bad collect reply brings back the defaults, a bad featured reply
 * leaves the file alone. Getters by index turn the index into a tag and go through the getter by
 * tag. Unlock gem prices are read from the key-value store, not from the map, so they must be
 * stored before they are asked for.
 */
#include "data/GameConstants.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "base/Director.h"
#include "base/Scheduler.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/DataHooks.h"
#include "data/DataTools.h"
#include "data/DeviceBridge.h"
#include "data/Dictionary.h"
#include "data/GameConstantsTable.h"
#include "data/HttpResponse.h"
#include "data/JsonConverter.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/Rewards.h"
#include "data/SmartLogger.h"
#include "data/StoredDatedTags.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"

// The running countdown in seconds. It is a global and not a member, so making a new GameConstants
// does not reset it, and it goes on below zero once the time is up.
int g_nBonusTimeSec = 7200;

using namespace qx;

namespace {

// Holds one reference, taken in sharedGameConstants and given back in releaseGameConstants.
GameConstants* s_sharedGameConstants = nullptr;

const char* const kStageUnlockGemPriceKey = "stage_unlock_gem_price_key";
const char* const kFeaturedName = "featuredListDictionaryKey";
const char* const kCollectSound = "Sound/AllSound/buycoins.mp3";
constexpr int kDefaultCollectInterval = 7200;
// Shorter intervals from the server are taken as a mistake: the turbo collect never runs faster than this.
constexpr int kMinimumCollectInterval = 1800;

// Index checks for the compiled-in tables: an index outside is logged and answers the neutral value.
template <typename T, size_t N>
T tableValue(const T (&table)[N], int index, const char* accessor, T neutral) {
    // N comes from the array type, so a table that grows is checked against its new length without
    // a change here. With six entries, index 6 is refused and logged as outside 0..5.
    if (index < 0 || static_cast<size_t>(index) >= N) {
        SmartLogger::log("GameConstants::%s - index %d outside 0..%d", accessor, index, static_cast<int>(N) - 1);
        return neutral;
    }
    return table[index];
}

// The collect time of a turbo reply: an integer, or a text read up to its first non-digit. Gives false for
// any other type and for a number that does not fit an int (logged), which the caller treats as absent.
bool readCollectTime(const rapidjson::Value& value, long long& seconds) {
    // The whole 64-bit range is let through here, so that a number too large for an int reaches
    // the common check below and is logged there.
    if (int64_t whole = 0; ReplyReader::readWhole(value, INT64_MIN, INT64_MAX, whole)) {
        seconds = whole;
    } else if (value.IsString()) {
        const char* text = value.GetString();
        char* end = nullptr;
        errno = 0;
        seconds = std::strtoll(text, &end, 10);
        // A text without leading digits counts as 0, which is below the caller's minimum, so the
        // default interval stays.
        if (end == text) seconds = 0;
        // strtoll sets ERANGE for overflow at either end. Both become LLONG_MAX, so the range
        // check below refuses them.
        if (errno == ERANGE) seconds = LLONG_MAX;
    } else {
        return false;
    }
    // Only the upper end is checked here; negative values are turned away by the caller's minimum
    // before it casts to int.
    if (seconds > INT_MAX) {
        SmartLogger::log("GameConstants::pollServerResponse - collecttime %lld out of range", seconds);
        return false;
    }
    return true;
}

int valueOr(const std::map<std::string, int>& map, const std::string& tag, int fallback) {
    // find rather than operator[], so asking for an unknown tag does not add an entry to the map.
    auto it = map.find(tag);
    return it == map.end() ? fallback : it->second;
}

// The machines under a history key: (tag, date string) per member, ascending by tag. A text that is not a
// JSON object, and members whose date is not a string, contribute nothing.
void readDatedTags(const char* key, std::vector<std::pair<std::string, std::string>>& out) {
    StoredDatedTags::Entries entries;
    StoredDatedTags::read(key, entries);
    out.insert(out.end(), entries.begin(), entries.end());
}

// Regular and VIP machines together, newest date first.
std::vector<std::string> newestFirst(const char* regularKey, const char* vipKey, size_t limit) {
    std::vector<std::pair<std::string, std::string>> pairs;
    readDatedTags(regularKey, pairs);
    readDatedTags(vipKey, pairs);
    // Each date is turned into seconds once: comparing the texts pair by pair could meet a date whose
    // unreadable fields take the current time, which moves during the sort and breaks its ordering.
    std::vector<std::pair<long long, std::string>> keyed;
    keyed.reserve(pairs.size());
    // One common reference for all entries makes the differences comparable. Which date it is does
    // not matter, since only their order counts: the later the date, the larger the difference.
    const std::string reference = pairs.empty() ? std::string() : pairs.front().second;
    for (const auto& pair : pairs) {
        keyed.emplace_back(Rewards::differenceBetweenDates(reference, pair.second), pair.first);
    }
    // std::sort is not stable, so machines with the same time come out in no promised order.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> tags;
    for (const auto& entry : keyed) {
        // The limit is applied after sorting, so the entries cut off are the oldest ones.
        if (tags.size() >= limit) break;
        tags.push_back(entry.second);
    }
    return tags;
}

}  // namespace

GameConstants* GameConstants::sharedGameConstants() {
    if (!s_sharedGameConstants) {
        // The retain below keeps the object alive beyond the autorelease that create leaves
        // pending. If creation fails, the pointer stays null and the next call tries again.
        s_sharedGameConstants = create();
        QX_SAFE_RETAIN(s_sharedGameConstants);
    }
    return s_sharedGameConstants;
}

GameConstants* GameConstants::releaseGameConstants() {
    GameConstants* instance = s_sharedGameConstants;
    QX_SAFE_RELEASE(s_sharedGameConstants);
    // With the pointer cleared, the next sharedGameConstants call builds a fresh object. The
    // returned pointer carries no reference for the caller.
    s_sharedGameConstants = nullptr;
    return instance;
}

GameConstants* GameConstants::create() {
    return createWith(new (std::nothrow) GameConstants());
}

bool GameConstants::init() {
    if (!Node::init()) return false;
    // These defaults, 7200 seconds and no turbo, stand until responsePollServerForCollectInfo
    // stores the outcome of a poll.
    _collectInterval = kDefaultCollectInterval;
    _turboCollectOnServer = false;
    _currentCollectTurbo = AppSettings::getIsCollectTurbo();
    initMaps();
    SmartLogger::log("GameConstants::init");
    _collectSoundPlayed = false;
    startBonusTimer();
    SmartLogger::log("GameConstants::init - END");
    return true;
}

GameConstants::~GameConstants() {
    stopBonusTimer();
}

void GameConstants::startBonusTimer() {
    SmartLogger::log("GameConstants::startBonusTimer");
    stopBonusTimer();
    // Scheduled unpaused on purpose: the object is never part of a running scene, and a node's own schedule
    // call would pause the timer until it entered one.
    if (qx::Scheduler* scheduler = getScheduler()) {
        scheduler->scheduleSelector(schedule_selector(GameConstants::onOwnBonusTimer), this, 1.0f,
                                    qx::Scheduler::REPEAT_FOREVER, 0.f, false);
    }
    SmartLogger::log("GameConstants::startBonusTimer - END");
}

void GameConstants::stopBonusTimer() {
    SmartLogger::log("GameConstants::stopBonusTimer");
    SmartLogger::log("GameConstants::stopBonusTimer - END");
}

void GameConstants::onOwnBonusTimer(float dt) {
    // The object's own tick stands aside while _bonusTimerSource is set. If two sources called
    // onBonusTimer every second, the countdown would run at double speed.
    if (!_bonusTimerSource) onBonusTimer(dt);
}

// Takes one off per call whatever dt says, so the countdown is right only when this is called once
// a second.
void GameConstants::onBonusTimer(float dt) {
    (void)dt;
    // The bound prevents signed overflow, which is undefined, if the countdown runs on long past
    // zero.
    if (g_nBonusTimeSec > INT_MIN) --g_nBonusTimeSec;
    // Tested after the decrement, so the sound belongs to the tick from 1 to 0. The flag then bars
    // a repeat, even if the countdown is set again and reaches 0 once more, until it is cleared.
    if (g_nBonusTimeSec == 0 && !_collectSoundPlayed) {
        DataHooks::get().playEffect(kCollectSound);
        _collectSoundPlayed = true;
    }
}

// This and the table getters below rely on tableValue for the bounds: an index outside gives 0, or
// an empty text for the pack identifier, so callers cannot tell it from a stored neutral value.
int64_t GameConstants::returnStoreCoins(int index) {
    return tableValue<int64_t>(nStoreCoins, index, "returnStoreCoins", 0);
}

int GameConstants::returnGemCoins(int index) {
    return tableValue<int32_t>(nGemCoins, index, "returnGemCoins", 0);
}

int GameConstants::returnBlackDiamondPackAmounts(int index) {
    return tableValue<int32_t>(nDefaultBlackDiamondPackAmounts, index, "returnBlackDiamondPackAmounts", 0);
}

std::string GameConstants::returnGemPackIdentifier(int index) {
    return tableValue<std::string>(sGemPackIdentifiers, index, "returnGemPackIdentifier", std::string());
}

int GameConstants::returnBonusValue(int index) {
    return tableValue<int32_t>(nBonusValue, index, "returnBonusValue", 0);
}

int GameConstants::returnMysteryValue(int index) {
    return tableValue<int32_t>(nMysteryValue, index, "returnMysteryValue", 0);
}

int GameConstants::returnBonusCollectionValue() {
    // Grows by 20 per level: level 1 gives 500, level 10 gives 680.
    return g_nLevel * 20 + 480;
}

int GameConstants::returnBonusCollectionVIPValue() {
    // Twice the regular value at every level: 1000 at level 1, 1360 at level 10. A change to one
    // formula has to be made in the other to keep that ratio.
    return g_nLevel * 40 + 960;
}

int GameConstants::scaleCollectInterval(int interval, double multiplier) {
    // The finite test also catches NaN, which would slip through both range comparisons below and
    // reach the cast.
    if (!std::isfinite(multiplier) || multiplier <= 0.0) {
        SmartLogger::log("GameConstants::returnBonusInitSec - unusable event multiplier %f, interval kept", multiplier);
        return interval;
    }
    const double product = static_cast<double>(interval) * multiplier;
    // Converting a double outside the int range is undefined, so the ends are handled before the
    // cast. Inside the range the fraction is cut off: 1801 * 0.5 = 900.5 gives 900.
    if (product >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (product <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(product);
}

int GameConstants::returnBonusInitSec() {
    // The multiplier is asked for on each call and _collectInterval stays unscaled. The result
    // thus follows the hook's current answer, and repeated calls do not multiply on top of each
    // other: 7200 at 0.5 is 3600 every time.
    const std::optional<double> multiplier = DataHooks::get().turboCollectMultiplier();
    return multiplier ? scaleCollectInterval(_collectInterval, *multiplier) : _collectInterval;
}

std::string GameConstants::collectInfoParameters(const std::string& deviceId) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("deviceid");
    writer.String(deviceId.c_str(), static_cast<rapidjson::SizeType>(deviceId.size()));
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void GameConstants::pollServerForCollectInfo() {
    std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
    // The device id is quoted by the writer: pasted bare, an id with a quote or brace would change the
    // object the server reads.
    params["parameters"] = collectInfoParameters(DeviceBridge::getIMEI());
    DataHooks::get().post(g_baseApiUrl + "getcollectinfo.php", DataTools::mapToPOST(params),
                          "POLL_SERVER_FOR_COLLECT_INFO", this,
                          callfuncO_selector(GameConstants::responsePollServerForCollectInfo));
}

// Works on local values that start at the defaults and stores both at the end on every path. A
// failed request or an unreadable body therefore sets 7200 seconds and turbo off, even after an
// earlier good reply.
void GameConstants::responsePollServerForCollectInfo(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    const std::string body = response ? response->getBody() : std::string();
    SmartLogger::log("GameConstants::pollServerResponse - %s", body.c_str());
    int interval = kDefaultCollectInterval;
    bool turbo = false;
    // A missing reply, or one of another type, becomes status -1 and takes the failure path with
    // an empty body.
    const long status = response ? static_cast<long>(response->getStatus()) : -1L;
    if (status != 200) {
        SmartLogger::log("GameConstants::pollServerResponse - %s: %li", body.c_str(), status);
    } else {
        rapidjson::Document document;
        if (ReplyReader::readBody(body, document, "GameConstants::pollServerResponse")) {
            const auto isTurbo = document.FindMember("isturbo");
            // Only a JSON true turns turbo on; the number 1 or the text "true" does not.
            if (isTurbo != document.MemberEnd() && isTurbo->value.IsTrue()) {
                turbo = true;
                const auto collectTime = document.FindMember("collecttime");
                long long seconds = 0;
                // A refused time leaves turbo on with the default interval: "900" keeps 7200,
                // while "2700s" gives 2700. The cast below cannot overflow, as readCollectTime has
                // already refused anything above INT_MAX.
                if (collectTime != document.MemberEnd() && readCollectTime(collectTime->value, seconds) &&
                    seconds >= kMinimumCollectInterval) {
                    interval = static_cast<int>(seconds);
                }
            }
        }
    }
    _collectInterval = interval;
    _turboCollectOnServer = turbo;
}

void GameConstants::addPromoItems(const std::string& itemId, int64_t coins) {
    // Adding an id again replaces its coins.
    promoItemsMap[itemId] = coins;
}

int64_t GameConstants::getCoinsFromPromoItem(const std::string& itemId) const {
    auto it = promoItemsMap.find(itemId);
    // An unknown id gives 0, the same answer as an item stored with no coins.
    return it == promoItemsMap.end() ? 0 : it->second;
}

std::vector<std::string> GameConstants::getStageTags() {
    return GameConstantsTable::stageTags();
}

std::vector<std::string> GameConstants::getDefaultPopularStageTags() {
    return GameConstantsTable::defaultPopularStageTags();
}

// Offers the stored list only if it is readable and the user's filter leaves it unchanged; in all
// other cases the filtered defaults are the answer.
std::vector<std::string> GameConstants::getPopularStageTags() {
    const std::vector<std::string> defaults =
        AppSettings::getRelevantStagesForPopularTabForUserFromStageArray(getDefaultPopularStageTags());
    std::vector<std::string> stored;
    rapidjson::Document root;
    // A key not stored yet reads as an empty array, which leads to the defaults below.
    bool readable =
        ReplyReader::parseStored(KeyValueStore::getInstance()->getStringForKey("popular_stages_array", "[]"), root);
    if (readable && root.IsArray()) {
        for (const rapidjson::Value& element : root.GetArray()) {
            if (!element.IsString()) {
                // One element that is not a text voids the whole list. The elements gathered
                // before it do no harm, because the candidate is then the defaults.
                readable = false;
                break;
            }
            stored.emplace_back(element.GetString(), element.GetStringLength());
        }
    }
    const std::vector<std::string> candidate =
        readable ? AppSettings::getRelevantStagesForPopularTabForUserFromStageArray(stored) : defaults;

    const bool firstLobbyVisit =
        AppServices::get().launch().firstRunEver && !AppSettings::getSeenFirstExperienceOnStageSelectLobby();
    // A stored list that the filter had to change is replaced whole, so the tab never shows a list with gaps.
    if (candidate.empty() || candidate != stored || firstLobbyVisit) return defaults;
    return candidate;
}

std::vector<std::string> GameConstants::getFavoritesStagesFromDefaults() {
    // The cast of -1 gives the largest size_t, which means no limit.
    return newestFirst("StagesFavoritesHistory", "StagesFavoritesHistoryVip", static_cast<size_t>(-1));
}

std::vector<std::string> GameConstants::getRecentStagesFromDefaults() {
    // The ten newest of both histories together, not ten of each.
    return newestFirst("StagesEntryHistory", "StagesEntryHistoryVip", 10);
}

// Spreads the catalogue rows over one map per property. A kNone cell makes no entry, so the
// getter's own fallback applies to that stage.
void GameConstants::initMaps() {
    for (const StageCatalogueRow& row : GameConstantsTable::catalogue()) {
        if (row.unlockLevel != StageCatalogueRow::kNone) stageUnlockLevelMap[row.tag] = row.unlockLevel;
        // The price getter does not read this map; it is the source from which
        // pollServerForStageUnlockGemPrice fills the store.
        if (row.gemUnlockPrice != StageCatalogueRow::kNone) stageUnlockGemPriceMap[row.tag] = row.gemUnlockPrice;
        if (row.blockSize != StageCatalogueRow::kNone) stageBlockSizeMap[row.tag] = row.blockSize;
        if (row.hasButtonType) themeButtonTypeMap[row.tag] = THEME_BUTTON_TYPE_ORDINARY;
    }
    mapChapterGemPriceMap["adventure_space"] = 50;
}

int GameConstants::returnLevelNumForStageUnlockByTag(const std::string& tag) {
    if (tag == "StageTagNotAvailable") return 0;
    return valueOr(stageUnlockLevelMap, tag, 0);
}

int GameConstants::returnLevelNumForStageUnlock(int index) {
    return returnLevelNumForStageUnlockByTag(AppSettings::getStageTag(index));
}

int GameConstants::returnGemPriceForStageUnlock(int index) {
    return returnGemPriceForStageUnlockByTag(AppSettings::getStageTag(index));
}

int GameConstants::returnBlockSizeForStageByIndex(int index) {
    return returnBlockSizeForStageByTag(AppSettings::getStageTag(index));
}

int GameConstants::returnThemeButtonTypeForStageByIndex(int index) {
    return returnThemeButtonTypeForStageByTag(AppSettings::getStageTag(index));
}

// Parses the stored text anew on each call, so a price change shows at once. A missing key, an
// unreadable text, an unlisted tag and a refused price all give 0.
int GameConstants::returnGemPriceForStageUnlockByTag(std::string tag) {
    if (!AppSettings::keyExists(kStageUnlockGemPriceKey)) return 0;
    const std::string text = KeyValueStore::getInstance()->getStringForKey(kStageUnlockGemPriceKey);
    Dictionary* prices = JsonConverter::parseDictionary(text);
    if (!prices || !prices->objectForKey(tag)) return 0;
    // A price below 0 would pay the player for an unlock: a price out of range counts as none.
    int64_t price = 0;
    if (!ParseUtils::readPrice(prices->objectForKey(tag), price)) {
        SmartLogger::log("GameConstants::returnGemPriceForStageUnlockByTag - refused the price of %s", tag.c_str());
        return 0;
    }
    return static_cast<int>(price);
}

int GameConstants::returnGemPriceForMapChapterByChapterTag(std::string chapter) {
    return valueOr(mapChapterGemPriceMap, chapter, 0);
}

int GameConstants::returnBlockSizeForStageByTag(std::string tag) {
    // The lounge test comes first and overrides any size in the map; other stages without an entry
    // take 1.
    if (AppSettings::isVipLoungeTheme(tag)) return 2;
    return valueOr(stageBlockSizeMap, tag, 1);
}

int GameConstants::returnGemPriceForStageByStage(std::string tag) {
    // -1 sets an empty tag apart from a tag without a price, which gives 0.
    if (tag.empty()) return -1;
    return valueOr(stageGemPriceMap, tag, 0);
}

int GameConstants::returnThemeButtonTypeForStageByTag(std::string tag) {
    // A stage without a block size, or with size 0, is ordinary whatever the button map holds. The
    // NONE type comes out only for a stage that has a size but no entry in the button map.
    if (valueOr(stageBlockSizeMap, tag, 0) == 0) return THEME_BUTTON_TYPE_ORDINARY;
    return valueOr(themeButtonTypeMap, tag, THEME_BUTTON_TYPE_NONE);
}

void GameConstants::pollServerForStageUnlockGemPrice() {
    // Every launch restores the built-in prices; the server has no say in them at present.
    storeStageUnlockGemPrices(stageUnlockGemPriceMap);
}

void GameConstants::setStageUnlockGemPrices(const std::map<std::string, int>& prices) {
    SmartLogger::log("Stage Unlock Gem Prices updated from server successfully");
    storeStageUnlockGemPrices(prices);
}

void GameConstants::storeStageUnlockGemPrices(const std::map<std::string, int>& prices) {
    Dictionary* dictionary = DataTools::intMapToDictionary(prices);
    const std::string text = dictionary ? JsonConverter::toJson(dictionary, false) : std::string();
    // The dictionary is owned here and no longer needed once the text is made.
    QX_SAFE_RELEASE(dictionary);
    // With no text to store, the prices saved earlier stay in place.
    if (text.empty()) return;
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setStringForKey(kStageUnlockGemPriceKey, text);
    store->flush();
}

std::string GameConstants::featuredFilePath() {
    // kFeaturedName serves twice, as the file name here and as the member name inside the file, so
    // a file written under an earlier value would no longer be found.
    return qx::FileUtils::getInstance()->getWritablePath() + kFeaturedName + ".json";
}

std::vector<std::string> GameConstants::getDefaultFeaturedThemes() {
    return {"retro", "mighty_zeus", "australia", "panda"};
}

void GameConstants::writeFeaturedFile(const std::vector<std::string>& themes) {
    AppSettings::createJsonFileWithParams(featuredFilePath(),
                                          {AppSettings::convertStringVectorToArrayJsonString(themes, kFeaturedName)});
}

std::vector<std::string> GameConstants::getFeaturedThemes() {
    const std::string path = featuredFilePath();
    // No file gives an empty list, not the defaults; those are written by
    // pollServerForFeaturedMachines.
    if (!qx::FileUtils::getInstance()->isFileExist(path)) return {};
    return AppSettings::getJsonArrayToStringVector(path, kFeaturedName);
}

// All or nothing: the file is replaced only after every tag has passed, so a single unknown tag
// keeps the earlier list. An empty list has nothing to fail on and is written.
void GameConstants::setFeaturedThemes(const std::vector<std::string>& themes) {
    for (const std::string& tag : themes) {
        // Goes from tag to index and back; only a tag from the lobby's own list comes back as
        // itself.
        const bool lobbyMachine = AppSettings::getStageTag(AppSettings::getStageIndex(tag)) == tag;
        const bool bannerPresent = !DataHooks::get().bannerMissing(tag);
        if (!lobbyMachine || !bannerPresent) {
            SmartLogger::log("Error: Featured Theme '%s' doesn't exist. Aborting updating featured themes from server.",
                             tag.c_str());
            return;
        }
    }
    writeFeaturedFile(themes);
}

std::string GameConstants::featuredMachinesParameters(double balance, const std::string& deviceId,
                                                      const std::string& fbId, int level, const std::string& version) {
    // nlohmann's object keeps its members sorted by name, which is the order the server's reader expects.
    nlohmann::json parameters = nlohmann::json::object();
    // JSON has no NaN or infinity, so such a balance is sent as null.
    parameters["coins"] = std::isfinite(balance) ? nlohmann::json(balance) : nlohmann::json(nullptr);
    parameters["device_id"] = deviceId;
    parameters["fbid"] = fbId;
    parameters["level"] = level;
    parameters["version"] = version;
    // -1 keeps the text on one line. The replace handler substitutes bytes that are not valid
    // UTF-8, where the default handler would throw.
    return parameters.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void GameConstants::pollServerForFeaturedMachines() {
    const std::string path = featuredFilePath();
    // Asked before the condition, because || would skip the call when the file is missing.
    const bool versionChanged = AppServices::get().checkVersionChanged();
    if (!qx::FileUtils::getInstance()->isFileExist(path) || versionChanged) {
        // Written before the request goes out, so there is a list to show even if no good reply
        // comes. After a version change this also replaces a list the server sent earlier.
        writeFeaturedFile(getDefaultFeaturedThemes());
    }
    std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
    params["parameters"] = featuredMachinesParameters(g_rMyBalance, DeviceBridge::getIMEI(), AppSettings::getFBId(),
                                                      g_nLevel, DeviceBridge::getVersionApp());
    DataHooks::get().post(g_baseApiUrl + "getfeaturedthemes.php", DataTools::mapToPOST(params),
                          "POLL_SERVER_FOR_FEATURED_MACHINES", this,
                          callfuncO_selector(GameConstants::responsePollServerForFeaturedMachines));
}

void GameConstants::responsePollServerForFeaturedMachines(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    const long status = response ? static_cast<long>(response->getStatus()) : -1L;
    const std::string body = response ? response->getBody() : std::string();
    if (status != 200) {
        SmartLogger::log("GameConstants::responsePollServerForFeaturedMachines - %s: %li", body.c_str(), status);
    } else {
        rapidjson::Document document;
        if (ReplyReader::readBody(body, document, "GameConstants::responsePollServerForFeaturedMachines")) {
            SmartLogger::log("Got Featured Themes Data");
            const rapidjson::Value* list = nullptr;
            const auto member = document.FindMember("featuredThemes");
            // A null member counts as absent and is passed over without a log line.
            if (member != document.MemberEnd() && !member->value.IsNull()) list = &member->value;
            if (list) {
                // A list that is not an array of strings is refused whole, as if the member were absent.
                bool usable = list->IsArray();
                std::vector<std::string> themes;
                if (usable) {
                    for (const rapidjson::Value& element : list->GetArray()) {
                        if (!element.IsString()) {
                            usable = false;
                            break;
                        }
                        themes.emplace_back(element.GetString(), element.GetStringLength());
                    }
                }
                if (usable) {
                    setFeaturedThemes(themes);
                    SmartLogger::log("get featured themes data okay");
                } else {
                    SmartLogger::log(
                        "GameConstants::responsePollServerForFeaturedMachines - featuredThemes is not "
                        "a list of tags");
                }
            }
        }
    }
    // Set on every path, a failed request included, so it tells that the poll has ended and not
    // that a new list arrived.
    qx::KeyValueStore::getInstance()->setBoolForKey("all_data_ready", true);
}

void GameConstants::setSpecialGift(const char* text) {
    // Null is stored as an empty text, since building a std::string from a null pointer is
    // undefined.
    _specialGift = text ? text : "";
}

std::string GameConstants::getSpecialGift() const {
    return _specialGift;
}
