/*
 * Holds the five pack lists of the stores and builds the packs they start with from the game
 * constants. Construction runs through resetToDefaults and loadDefaultValues, and every list
 * change goes through replace, which does the reference counting. After construction no list is
 * null, so callers can walk them without a check. The two fetch methods only send requests;
 * nothing here changes until a setter is called.
 */
#include "net/CoinStoreService.h"

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/BlackDiamondPackSaleData.h"
#include "data/CoinPackSaleData.h"
#include "data/DataTools.h"
#include "data/DeviceBridge.h"
#include "data/GameConstants.h"
#include "data/GameConstantsTable.h"
#include "data/GemPackSaleData.h"
#include "data/ProductValues.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/TaskManager.h"

namespace {

constexpr const char* kCurrencyTag = "USD";

// The built-in coin packs are "coinpack1" to "coinpack5" with the store's coin table, the gem packs the
// tags of its gem table with its gem amounts.
qx::Array* defaultCoinPacks() {
    qx::Array* packs = qx::Array::create();
    GameConstants* constants = GameConstants::sharedGameConstants();
    // Tags count from 1 but the table from 0: i = 0 pairs "coinpack1" with returnStoreCoins(0).
    for (int i = 0; i < static_cast<int>(kStoreCoinsCount); ++i) {
        packs->addObject(CoinPackSaleData::coinPackWithIdentifier("coinpack" + std::to_string(i + 1),
                                                                  constants->returnStoreCoins(i), 0, kCurrencyTag));
    }
    return packs;
}

qx::Array* defaultGemPacks() {
    qx::Array* packs = qx::Array::create();
    GameConstants* constants = GameConstants::sharedGameConstants();
    // The smaller of the two counts, so neither the identifier table nor the amount table is read
    // past its end.
    const int count =
        static_cast<int>(kGemCoinsCount < kGemPackIdentifierCount ? kGemCoinsCount : kGemPackIdentifierCount);
    for (int i = 0; i < count; ++i) {
        packs->addObject(GemPackSaleData::gemPackWithIdentifier(constants->returnGemPackIdentifier(i),
                                                                constants->returnGemCoins(i), kCurrencyTag));
    }
    return packs;
}

// The built-in black-diamond packs name no store product: they show, but nothing can be bought until a
// catalogue replaces them.
qx::Array* defaultBlackDiamondPacks() {
    // Matched by position: "blackdiamondpack1" gets 1200 and "blackdiamondpack3" gets 40.
    static const int64_t kAmounts[] = {1200, 300, 40};
    qx::Array* packs = qx::Array::create();
    for (int i = 0; i < 3; ++i) {
        packs->addObject(BlackDiamondPackSaleData::blackDiamondPackWithIdentifier(
            "blackdiamondpack" + std::to_string(i + 1), kAmounts[i], kCurrencyTag));
    }
    return packs;
}

}  // namespace

CoinStoreService* CoinStoreService::s_shared = nullptr;

CoinStoreService* CoinStoreService::sharedCoinStoreService() {
    // The reference from new belongs to s_shared, and releaseCoinStoreService gives it back.
    if (!s_shared) s_shared = new CoinStoreService();
    return s_shared;
}

void CoinStoreService::releaseCoinStoreService() {
    QX_SAFE_RELEASE_NULL(s_shared);
}

CoinStoreService::CoinStoreService() {
    resetToDefaults();
}

CoinStoreService::~CoinStoreService() {
    QX_SAFE_RELEASE_NULL(_coinPacks);
    QX_SAFE_RELEASE_NULL(_gemPacks);
    QX_SAFE_RELEASE_NULL(_blackDiamondPacks);
    QX_SAFE_RELEASE_NULL(_vipCoinPacks);
    QX_SAFE_RELEASE_NULL(_vipGemPacks);
}

std::string CoinStoreService::productIdOfPack(const std::string& tagOrProductId) {
    return ProductValues::productIdOfPack(tagOrProductId);
}

void CoinStoreService::loadDefaultValues() {
    SmartLogger::log("loadDefaultValues: loading default coin and gem packs");
    setCoinPacks(defaultCoinPacks());
    // One array serves both gem lists. Each setter retains it, so replacing one list leaves the
    // other intact, but a change made inside the array shows in both. The coin lists get an array
    // each.
    qx::Array* gemPacks = defaultGemPacks();
    setGemPacks(gemPacks);
    setBlackDiamondPacks(defaultBlackDiamondPacks());
    setVipCoinPacks(defaultCoinPacks());
    setVipGemPacks(gemPacks);
    _coinStoreLoaded = false;
    _vipCoinStoreLoaded = false;
}

void CoinStoreService::resetToDefaults() {
    // loadDefaultValues leaves the sale ids and default packs alone, so they are cleared
    // separately here.
    loadDefaultValues();
    _saleId.clear();
    _vipSaleId.clear();
    _defaultPackId.clear();
    _vipDefaultPackId.clear();
}

// held refers to the member itself, so the assignment at the end switches the list. The new array
// is retained because create() returns it autoreleased. A pointer taken earlier from a getter
// carries no reference of its own and may dangle once the list is replaced.
void CoinStoreService::replace(qx::Array*& held, qx::Array* packs) {
    if (!packs) packs = qx::Array::create();
    if (packs == held) return;
    QX_SAFE_RETAIN(packs);
    QX_SAFE_RELEASE(held);
    held = packs;
}

std::string CoinStoreService::getPriceForCoinPack(const std::string& productId) {
    // The product table keeps the currency in front of the amount ("USD4.99").
    const std::string value = ProductValues::priceText(productId);
    const std::string currency = "USD";
    // "USD4.99" becomes "4.99"; an empty text or one without the prefix comes back unchanged.
    return value.compare(0, currency.size(), currency) == 0 ? value.substr(currency.size()) : value;
}

std::string CoinStoreService::catalogueRequestBody() {
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    // Rounded first, so the field is sent as a whole number without decimals.
    fields["score"] = std::to_string(DataTools::roundedToLongLong(g_rSumTotalBet));
    fields["openid"] = DeviceBridge::getIMEI();
    return DataTools::mapToPOST(fields);
}

void CoinStoreService::fetchCoinStore() {
    // Both catalogue requests carry the same body and the same tag; the endpoint and the
    // TaskManager method tell them apart.
    TaskManager::getTaskManager()->requestCoinStore(g_baseApiUrl + "getcoinstore.php", catalogueRequestBody(),
                                                    "dailySale");
}

void CoinStoreService::fetchVipCoinStore() {
    TaskManager::getTaskManager()->requestVipCoinStore(g_baseApiUrl + "getvipcoinstore.php", catalogueRequestBody(),
                                                       "dailySale");
}
