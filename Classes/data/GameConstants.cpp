#include "data/GameConstants.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/GameConstantsTable.h"
#include "data/JsonConverter.h"
#include "data/ParseUtils.h"
#include "data/Rewards.h"
#include "net/SmartLogger.h"
#include "platform/KeyValueStore.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

GameConstants* s_sharedGameConstants = nullptr;

const char* const kStageUnlockGemPriceKey = "stage_unlock_gem_price_key";

int valueOr(const std::map<std::string, int>& map, const std::string& tag, int fallback) {
    auto it = map.find(tag);
    return it == map.end() ? fallback : it->second;
}

// The machines under a history key: (tag, date string) per member, ascending by tag. A text that is not a
// JSON object, and members whose date is not a string, contribute nothing.
void readDatedTags(const char* key, std::vector<std::pair<std::string, std::string>>& out) {
    const std::string text = KeyValueStore::getInstance()->getStringForKey(key, "{}");
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) return;
    for (const auto& member : root.items()) {
        if (member.value().is_string()) out.emplace_back(member.key(), member.value().get<std::string>());
    }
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
    const std::string reference = pairs.empty() ? std::string() : pairs.front().second;
    for (const auto& pair : pairs) {
        keyed.emplace_back(Rewards::differenceBetweenDates(reference, pair.second), pair.first);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> tags;
    for (const auto& entry : keyed) {
        if (tags.size() >= limit) break;
        tags.push_back(entry.second);
    }
    return tags;
}

}  // namespace

GameConstants* GameConstants::sharedGameConstants() {
    if (!s_sharedGameConstants) {
        s_sharedGameConstants = create();
        QX_SAFE_RETAIN(s_sharedGameConstants);
    }
    return s_sharedGameConstants;
}

GameConstants* GameConstants::releaseGameConstants() {
    GameConstants* instance = s_sharedGameConstants;
    QX_SAFE_RELEASE(s_sharedGameConstants);
    s_sharedGameConstants = nullptr;
    return instance;
}

GameConstants* GameConstants::create() {
    return createWith(new (std::nothrow) GameConstants());
}

bool GameConstants::init() {
    if (!Node::init()) return false;
    initMaps();
    SmartLogger::log("GameConstants::init");
    SmartLogger::log("GameConstants::init - END");
    return true;
}

std::vector<std::string> GameConstants::getStageTags() {
    return GameConstantsTable::stageTags();
}

std::vector<std::string> GameConstants::getDefaultPopularStageTags() {
    return GameConstantsTable::defaultPopularStageTags();
}

std::vector<std::string> GameConstants::getPopularStageTags() {
    const std::vector<std::string> defaults =
        AppSettings::getRelevantStagesForPopularTabForUserFromStageArray(getDefaultPopularStageTags());
    std::vector<std::string> stored;
    const nlohmann::json root = nlohmann::json::parse(
        KeyValueStore::getInstance()->getStringForKey("popular_stages_array", "[]"), nullptr, false);
    bool readable = !root.is_discarded();
    if (root.is_array()) {
        for (const nlohmann::json& element : root) {
            if (!element.is_string()) {
                readable = false;
                break;
            }
            stored.push_back(element.get<std::string>());
        }
    }
    const std::vector<std::string> candidate =
        readable ? AppSettings::getRelevantStagesForPopularTabForUserFromStageArray(stored) : defaults;

    GameApplication* app = GameApplication::actionNode;
    const bool firstLobbyVisit =
        app && app->getIsFirstRunEver() && !AppSettings::getSeenFirstExperienceOnStageSelectLobby();
    // A stored list that the filter had to change is replaced whole, so the tab never shows a list with gaps.
    if (candidate.empty() || candidate != stored || firstLobbyVisit) return defaults;
    return candidate;
}

std::vector<std::string> GameConstants::getFavoritesStagesFromDefaults() {
    return newestFirst("StagesFavoritesHistory", "StagesFavoritesHistoryVip", static_cast<size_t>(-1));
}

std::vector<std::string> GameConstants::getRecentStagesFromDefaults() {
    return newestFirst("StagesEntryHistory", "StagesEntryHistoryVip", 10);
}

void GameConstants::initMaps() {
    for (const StageCatalogueRow& row : GameConstantsTable::catalogue()) {
        if (row.unlockLevel != StageCatalogueRow::kNone) stageUnlockLevelMap[row.tag] = row.unlockLevel;
        if (row.gemUnlockPrice != StageCatalogueRow::kNone) stageUnlockGemPriceMap[row.tag] = row.gemUnlockPrice;
        if (row.blockSize != StageCatalogueRow::kNone) stageBlockSizeMap[row.tag] = row.blockSize;
        if (row.hasButtonType) themeButtonTypeMap[row.tag] = THEME_BUTTON_TYPE_ORDINARY;
    }
    mapChapterGemPriceMap["adventure_space"] = 50;
}

int GameConstants::returnLevelNumForStageUnlockByTag(std::string tag) {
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

int GameConstants::returnGemPriceForStageUnlockByTag(std::string tag) {
    if (!AppSettings::keyExists(kStageUnlockGemPriceKey)) return 0;
    const std::string text = KeyValueStore::getInstance()->getStringForKey(kStageUnlockGemPriceKey);
    Dictionary* prices = JsonConverter::parseDictionary(text);
    if (!prices || !prices->objectForKey(tag)) return 0;
    const int price = ParseUtils::getIntegerFromCCObject(prices->objectForKey(tag));
    return price == ParseUtils::MISSING ? 0 : price;
}

int GameConstants::returnGemPriceForMapChapterByChapterTag(std::string chapter) {
    return valueOr(mapChapterGemPriceMap, chapter, 0);
}

int GameConstants::returnBlockSizeForStageByTag(std::string tag) {
    if (AppSettings::isVipLoungeTheme(tag)) return 2;
    return valueOr(stageBlockSizeMap, tag, 1);
}

int GameConstants::returnGemPriceForStageByStage(std::string tag) {
    if (tag.empty()) return -1;
    return valueOr(stageGemPriceMap, tag, 0);
}

int GameConstants::returnThemeButtonTypeForStageByTag(std::string tag) {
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
    Dictionary* dictionary = Tools::intMapToDictionary(prices);
    const std::string text = dictionary ? JsonConverter::toJson(dictionary, false) : std::string();
    QX_SAFE_RELEASE(dictionary);
    if (text.empty()) return;
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setStringForKey(kStageUnlockGemPriceKey, text);
    store->flush();
}

void GameConstants::pollServerForFeaturedMachines() {
    SmartLogger::log("GameConstants::pollServerForFeaturedMachines - the featured machines keep their stored list");
}

void GameConstants::setSpecialGift(const char* text) {
    _specialGift = text ? text : "";
}

std::string GameConstants::getSpecialGift() const {
    return _specialGift;
}
