#include "data/GameConstants.h"

#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/GameConstantsTable.h"
#include "data/JsonConverter.h"
#include "data/ParseUtils.h"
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
