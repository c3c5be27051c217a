// The store catalogue's own side: the built-in packs a process starts with, a fresh service after the
// shared one is let go, the pack records made from a tag or a product id, and the price of every store
// product with the way the stores show it. The server's catalogue replies are tested in
// tests/net/CoinStoreCatalogueTest.cpp and VipStoreCatalogueTest.cpp.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/Array.h"
#include "data/BlackDiamondPackSaleData.h"
#include "data/CoinPackSaleData.h"
#include "data/GemPackSaleData.h"
#include "net/CoinStoreService.h"
#include "store/StoreLayer.h"
#include "support/GameTest.h"

namespace {

class StoreCatalogueTest : public qxtest::GameTest {
protected:
    static CoinStoreService* service() { return CoinStoreService::sharedCoinStoreService(); }

    // Writes the whole list as one text, id:coins+free currency; for each pack, so a single
    // comparison covers number, order and content. The list must not be null and must hold coin
    // pack records only, since the cast is unchecked.
    static std::string coinPacks(const qx::Array* packs) {
        std::string text;
        for (qx::Ref* object : *packs) {
            const auto* pack = static_cast<const CoinPackSaleData*>(object);
            text += pack->getProductId() + ":" + std::to_string(pack->getCoins()) + "+" +
                    std::to_string(pack->getFreeCoins()) + " " + pack->getCurrencyTag() + ";";
        }
        return text;
    }
    // The same for gem records, which have no free amount, for example gempack14:40 USD; after the
    // id's prefix.
    static std::string gemPacks(const qx::Array* packs) {
        std::string text;
        for (qx::Ref* object : *packs) {
            const auto* pack = static_cast<const GemPackSaleData*>(object);
            text += pack->getProductId() + ":" + std::to_string(pack->getGems()) + " " + pack->getCurrencyTag() + ";";
        }
        return text;
    }
};

// These texts follow the format of the two functions above, in list order; a changed separator
// there has to be changed here too.
const char* const kDefaultCoins =
    "com.kestrova.quorvex.coinpack1:500000+0 USD;com.kestrova.quorvex.coinpack2:250000+0 USD;"
    "com.kestrova.quorvex.coinpack3:100000+0 USD;com.kestrova.quorvex.coinpack4:25000+0 USD;"
    "com.kestrova.quorvex.coinpack5:5000+0 USD;";
const char* const kDefaultGems =
    "com.kestrova.quorvex.gempack15:10 USD;com.kestrova.quorvex.gempack14:40 USD;"
    "com.kestrova.quorvex.gempack10:200 USD;com.kestrova.quorvex.gempack6:500 USD;";

}  // namespace

TEST_F(StoreCatalogueTest, AProcessStartsWithTheBuiltInPacksAndAFreshServiceAfterRelease) {
    // Lets go of a service that an earlier use may have created, so the next call has to build one
    // and load the built-in packs.
    CoinStoreService::releaseCoinStoreService();
    CoinStoreService* fresh = service();
    EXPECT_TRUE(logged("loadDefaultValues: loading default coin and gem packs"));
    EXPECT_EQ(coinPacks(fresh->getCoinPacks()), kDefaultCoins);
    EXPECT_EQ(coinPacks(fresh->getVipCoinPacks()), kDefaultCoins);
    EXPECT_NE(fresh->getCoinPacks()->objectAtIndex(0), fresh->getVipCoinPacks()->objectAtIndex(0))
        << "the plain and the VIP coin lists hold records of their own";
    EXPECT_EQ(gemPacks(fresh->getGemPacks()), kDefaultGems);
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(fresh->getVipGemPacks()->count(), fresh->getGemPacks()->count());
    for (size_t i = 0; i < fresh->getGemPacks()->count(); ++i) {
        // Compares addresses, not contents: both gem lists point to the same records, unlike the
        // coin lists, so a change to a record of one shows in the other.
        EXPECT_EQ(fresh->getVipGemPacks()->objectAtIndex(i), fresh->getGemPacks()->objectAtIndex(i))
            << "one set of gem records until a reply replaces a list";
    }
    std::vector<int64_t> blackDiamonds;
    for (qx::Ref* object : *fresh->getBlackDiamondPacks()) {
        blackDiamonds.push_back(static_cast<BlackDiamondPackSaleData*>(object)->getBlackDiamonds());
    }
    EXPECT_EQ(blackDiamonds, (std::vector<int64_t>{1200, 300, 40}));
    EXPECT_FALSE(fresh->isCoinStoreLoaded());
    EXPECT_FALSE(fresh->isVipCoinStoreLoaded());
    EXPECT_TRUE(fresh->getSaleId().empty());
    EXPECT_TRUE(fresh->getDefaultPackId().empty());

    // What a reply would have changed goes with the released service.
    fresh->setCoinPacks(nullptr);
    fresh->setCoinStoreLoaded(true);
    fresh->setSaleId("S1");
    // From here on the old pointer is no longer used; each check asks for the shared service again
    // and gets the new one.
    CoinStoreService::releaseCoinStoreService();
    EXPECT_EQ(coinPacks(service()->getCoinPacks()), kDefaultCoins);
    EXPECT_FALSE(service()->isCoinStoreLoaded());
    EXPECT_TRUE(service()->getSaleId().empty());

    // The built-in packs again keep the sale: only the packs and the loaded flags go back.
    service()->setSaleId("S2");
    service()->setVipCoinStoreLoaded(true);
    service()->setVipCoinPacks(nullptr);
    // Called on a live service this time, which is why the sale id set above survives, while the
    // emptied VIP list is filled again and its flag is cleared.
    service()->loadDefaultValues();
    EXPECT_EQ(coinPacks(service()->getVipCoinPacks()), kDefaultCoins);
    EXPECT_FALSE(service()->isVipCoinStoreLoaded());
    EXPECT_EQ(service()->getSaleId(), "S2");
}

TEST_F(StoreCatalogueTest, PackRecordsKeepTheProductIdOfTheirTag) {
    // A short tag gains the full prefix and a full id stays as it is. Coin packs end at 26, so 27
    // gives an empty id; upper case, a prefix alone and empty text give one too.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"coinpack3", "com.kestrova.quorvex.coinpack3"},
        {"com.kestrova.quorvex.coinpack3", "com.kestrova.quorvex.coinpack3"},
        {"coinpack26", "com.kestrova.quorvex.coinpack26"},
        {"coinpack27", ""},
        {"com.kestrova.quorvex.coinpack27", ""},
        {"gempack14", "com.kestrova.quorvex.gempack14"},
        {"com.kestrova.quorvex.gempack16", ""},
        {"GEMPACK9", ""},
        {"com.kestrova.quorvex.", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(CoinStoreService::productIdOfPack(c.first), c.second);
        // Chooses the record type from the text, in either letter case. The bare prefix and the
        // empty text contain neither form, so they are made as coin packs.
        const bool gem = c.first.find("gem") != std::string::npos || c.first.find("GEM") != std::string::npos;
        if (gem) {
            const GemPackSaleData* pack = GemPackSaleData::gemPackWithIdentifier(c.first, 40, "USD");
            ASSERT_NE(pack, nullptr) << "made also without a product id";
            EXPECT_EQ(pack->getProductId(), c.second);
            EXPECT_EQ(pack->getGems(), 40);
        } else {
            const CoinPackSaleData* pack = CoinPackSaleData::coinPackWithIdentifier(c.first, 900, 90, "USD");
            ASSERT_NE(pack, nullptr) << "made also without a product id";
            EXPECT_EQ(pack->getProductId(), c.second);
            EXPECT_EQ(pack->getCoins(), 900);
            EXPECT_EQ(pack->getFreeCoins(), 90);
        }
    }
}

TEST_F(StoreCatalogueTest, EveryStoreProductHasItsFixedPrice) {
    // Position n - 1 holds the price of pack n: coinpack1 costs 99.99 and coinpack5 costs 0.99.
    // The order is that of the pack numbers, not of the prices.
    const char* const prices[] = {"99.99", "49.99", "19.99", "4.99",  "0.99",  "79.99", "74.99", "69.99", "59.99",
                                  "39.99", "29.99", "24.99", "14.99", "9.99",  "2.99",  "89.99", "84.99", "74.99",
                                  "64.99", "54.99", "44.99", "34.99", "21.99", "7.99",  "5.99",  "1.99"};
    for (int n = 1; n <= 26; ++n) {
        SCOPED_TRACE(n);
        const std::string number = std::to_string(n);
        EXPECT_EQ(CoinStoreService::getPriceForCoinPack("com.kestrova.quorvex.coinpack" + number), prices[n - 1]);
        // Gem packs share the coin packs' prices by number up to 15, so gempack15 costs 2.99 like
        // coinpack15; from 16 on the price is empty.
        EXPECT_EQ(CoinStoreService::getPriceForCoinPack("com.kestrova.quorvex.gempack" + number),
                  n <= 15 ? prices[n - 1] : "");
    }
    // Near misses of a real id: no prefix, a number past the end, a leading zero, upper case and a
    // trailing space. The lookup takes the id exactly as written and answers the rest with an
    // empty price.
    for (const char* id : {"coinpack1", "com.kestrova.quorvex.coinpack27", "com.kestrova.quorvex.coinpack01",
                           "COM.KESTROVA.QUORVEX.COINPACK1", "com.kestrova.quorvex.coinpack1 ", "blackdiamondpack1",
                           "com.kestrova.quorvex.blackdiamondpack1", ""}) {
        EXPECT_EQ(CoinStoreService::getPriceForCoinPack(id), "") << id;
    }
}

TEST_F(StoreCatalogueTest, APriceShowsWholeDollarsAndItsCents) {
    struct Case {
        const char* price;
        const char* dollars;
        const char* cents;
    };
    // Cents are rounded and carried: 19.995 becomes 20 dollars and 0 cents. They are not padded,
    // so 4.05 gives 5 and 2.5 gives 50. Text after the number is ignored, and what is no usable
    // price, such as a negative or 1e30, shows as 0.
    const Case cases[] = {
        {"4.99", "$4", "99"},   {"10", "$10", "0"},       {"2.5", "$2", "50"}, {"0.99", "$0", "99"},
        {"99.99", "$99", "99"}, {"19.995", "$20", "0"},   {"4.05", "$4", "5"}, {"", "$0", "0"},
        {"abc", "$0", "0"},     {"nan", "$0", "0"},       {"inf", "$0", "0"},  {"-1.5", "$0", "0"},
        {"1e30", "$0", "0"},    {"7.99 USD", "$7", "99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        const StoreLayer::PriceTexts texts = StoreLayer::priceTexts(c.price);
        EXPECT_EQ(texts.dollars, c.dollars);
        EXPECT_EQ(texts.cents, c.cents);
    }
    EXPECT_TRUE(logged("\"nan\" is no price"));

    // Every store price reads back as itself.
    for (int n = 1; n <= 26; ++n) {
        const std::string price =
            CoinStoreService::getPriceForCoinPack("com.kestrova.quorvex.coinpack" + std::to_string(n));
        const StoreLayer::PriceTexts texts = StoreLayer::priceTexts(price);
        char shown[32];
        // Drops the dollar sign and pads the cents to two digits again, since the texts carry 5
        // for five cents. For 4.99 the parts $4 and 99 join back to 4.99.
        std::snprintf(shown, sizeof shown, "%s.%02d", texts.dollars.substr(1).c_str(), std::stoi(texts.cents));
        EXPECT_EQ(shown, price);
    }
}
