/*
 * Holds the store's pack lists for coins, gems and black diamonds, with separate VIP lists for
 * coins and gems, and asks the game server for newer catalogues. The constructor fills the lists
 * through resetToDefaults, so there are packs to show before a reply arrives. The two fetch
 * methods differ in address and task but send the same form body. Prices are not kept in the lists
 * here: they are looked up by product id in the application's product table.
 */
#include "store/CoinStoreService.h"

#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/BlackDiamondPackSaleData.h"
#include "data/CoinPackSaleData.h"
#include "data/GameConstants.h"
#include "data/GameConstantsTable.h"
#include "data/GemPackSaleData.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

namespace {

constexpr const char* kProductPrefix = "com.kestrova.quorvex.";
constexpr const char* kCurrencyTag = "USD";

// The built-in coin packs are packs 1 to 5 of the store's coin table, the gem packs those of its gem
// table.
qx::Array* defaultCoinPacks() {
    qx::Array* packs = qx::Array::create();
    GameConstants* constants = GameConstants::sharedGameConstants();
    for (int i = 0; i < static_cast<int>(kStoreCoinsCount); ++i) {
        packs->addObject(
            CoinPackSaleData::coinPackWithIdentifier(std::string(kProductPrefix) + "coinpack" + std::to_string(i + 1),
                                                     constants->returnStoreCoins(i), 0, kCurrencyTag));
    }
    return packs;
}

// An index reads both the identifier table and the amount table, so the loop stops at the shorter
// one: 6 amounts with 5 identifiers would give 5 packs.
qx::Array* defaultGemPacks() {
    qx::Array* packs = qx::Array::create();
    GameConstants* constants = GameConstants::sharedGameConstants();
    const int count =
        static_cast<int>(kGemCoinsCount < kGemPackIdentifierCount ? kGemCoinsCount : kGemPackIdentifierCount);
    for (int i = 0; i < count; ++i) {
        packs->addObject(
            GemPackSaleData::gemPackWithIdentifier(std::string(kProductPrefix) + constants->returnGemPackIdentifier(i),
                                                   constants->returnGemCoins(i), kCurrencyTag));
    }
    return packs;
}

// The built-in black-diamond packs name no store product: they show, but nothing can be bought until a
// catalogue replaces them.
qx::Array* defaultBlackDiamondPacks() {
    // Largest amount first, so blackdiamondpack1 holds 1200 and blackdiamondpack3 holds 40. The
    // loop's limit of 3 has to match this list.
    static const int64_t kAmounts[] = {1200, 300, 40};
    qx::Array* packs = qx::Array::create();
    for (int i = 0; i < 3; ++i) {
        packs->addObject(BlackDiamondPackSaleData::blackDiamondPackWithIdentifier(
            "blackdiamondpack" + std::to_string(i + 1), kAmounts[i], kCurrencyTag));
    }
    return packs;
}

}  // namespace

CoinStoreService* CoinStoreService::sharedCoinStoreService() {
    static CoinStoreService* instance = new CoinStoreService();
    return instance;
}

CoinStoreService::CoinStoreService() {
    resetToDefaults();
}

// The VIP lists come from second calls of the builders, so they are arrays of their own and a
// change to one list does not reach the other. Both loaded flags go back to false because built-in
// packs are no fetched catalogue.
void CoinStoreService::resetToDefaults() {
    setCoinPacks(defaultCoinPacks());
    setGemPacks(defaultGemPacks());
    setBlackDiamondPacks(defaultBlackDiamondPacks());
    setVipCoinPacks(defaultCoinPacks());
    setVipGemPacks(defaultGemPacks());
    _coinStoreLoaded = false;
    _vipCoinStoreLoaded = false;
    _saleId.clear();
    _vipSaleId.clear();
    _defaultPackId.clear();
    _vipDefaultPackId.clear();
}

// A null list becomes an empty one, so held ends up pointing at an array. The new array is
// retained before the old one is released, in case the old one was all that kept it alive.
void CoinStoreService::replace(qx::Array*& held, qx::Array* packs) {
    if (!packs) packs = qx::Array::create();
    if (packs == held) return;
    QX_SAFE_RETAIN(packs);
    QX_SAFE_RELEASE(held);
    held = packs;
}

std::string CoinStoreService::getPriceForCoinPack(const std::string& productId) {
    // The product table keeps the currency in front of the amount ("USD4.99").
    const std::string value = GameApplication::getProductValue(productId)->getString();
    const std::string currency = "USD";
    // "USD4.99" gives "4.99", while a text without the prefix comes back unchanged. An empty or
    // shorter text is fine too, as compare looks at no more characters than there are.
    return value.compare(0, currency.size(), currency) == 0 ? value.substr(currency.size()) : value;
}

std::string CoinStoreService::catalogueRequestBody() {
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    // The total bet is sent as a rounded whole number and overwrites a default parameter of the
    // same name.
    fields["score"] = std::to_string(Tools::roundedToLongLong(g_rSumTotalBet));
    fields["openid"] = Tools::getIMEI();
    return Tools::mapToPOST(fields);
}

void CoinStoreService::fetchCoinStore() {
    // The script name is appended directly, so the base address has to bring its own closing
    // slash.
    TaskManager::getTaskManager()->requestCoinStore(g_baseApiUrl + "getcoinstore.php", catalogueRequestBody(),
                                                    "dailySale");
}

void CoinStoreService::fetchVipCoinStore() {
    TaskManager::getTaskManager()->requestVipCoinStore(g_baseApiUrl + "getvipcoinstore.php", catalogueRequestBody(),
                                                       "dailySale");
}
