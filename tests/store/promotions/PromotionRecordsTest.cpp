// What a single-pack or VIP sliding offer credits in total: its plain amounts, its two bundle entries (offer
// type 1 or the bundle flag) or its three all-in-one packs (offer type 2), with types compared exactly and
// amount texts read through their leading digits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/String.h"
#include "store/inbox/SinglePackPromoData.h"
#include "store/inbox/VipSlidingPromoData.h"
#include "store/promotions/OfferPopupFixture.h"
#include "support/GameTest.h"

namespace {

// Adds nothing to the game fixture but a suite name for these tests.
class PromotionRecordsTest : public qxtest::GameTest {};

// The amount is text in both forms of entry, so a case can hold values no number could, such as
// "12abc" or an empty one.
struct Pack {
    std::string type;
    std::string amount;
};

// Bundle entries carry their amount as text and all-in-one packs as a number. The number form goes
// through std::stoll, which throws on text without digits or past 64 bits, so odd amounts belong
// in bundle cases only.
qx::Dictionary* entry(const Pack& pack, bool amountAsNumber) {
    qx::Dictionary* dictionary = qx::Dictionary::create();
    dictionary->setObject(qx::String::create(pack.type), "type");
    if (amountAsNumber) {
        dictionary->setObject(qx::Number::createWithLong(std::stoll(pack.amount)), "amount");
    } else {
        dictionary->setObject(qx::String::create(pack.amount), "amount");
    }
    return dictionary;
}

struct Case {
    const char* what;
    int offerType;
    bool bundle;
    std::vector<Pack> bundlePacks;  // "bundle_pack1", "bundle_pack2", as far as given
    std::vector<Pack> allInOne;     // "pack1".."pack3"
    // The plain coins beside the total expected. Plain gems are 3 in every case, so a total of 3
    // gems means the plain amounts were used.
    int64_t coins, totalCoins;
    int64_t totalGems, totalBlackDiamonds;
};

// Entries of the same type add up: 1000 and 500 coins make 1500, while "Gems" with a capital
// counts for nothing. An unusable amount drops only its own entry, so the 4 gems beside the
// oversized coins still count.
const std::vector<Case> kCases = {
    {"a plain pack", 0, false, {}, {}, 5000, 5000, 3, 0},
    {"a bundle credits its entries, not its plain amounts",
     0,
     true,
     {{"gems", "20"}, {"coins", "100000"}},
     {},
     5000,
     100000,
     20,
     0},
    {"an all-in-one offer: types compare exactly",
     2,
     false,
     {},
     {{"coins", "1000"}, {"coins", "500"}, {"Gems", "7"}},
     5000,
     1500,
     0,
     0},
    {"offer type 1 uses the entries without the flag; 12abc is 12, empty is 0",
     1,
     false,
     {{"coins", "12abc"}, {"black_diamonds", ""}},
     {},
     5000,
     12,
     0,
     0},
    {"an amount past 64 bits counts nothing",
     1,
     false,
     {{"coins", "99999999999999999999"}, {"gems", "4"}},
     {},
     5000,
     0,
     4,
     0},
    {"a bundle without its second entry credits the first", 0, true, {{"black_diamonds", "9"}}, {}, 5000, 0, 0, 9},
};

}  // namespace

TEST_F(PromotionRecordsTest, TotalsOfBothPackRecords) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Bundle data is passed even when empty, while the all-in-one data stays null unless the
        // case has packs. A plain offer therefore has to cope with both.
        qx::Dictionary* bundleData = qx::Dictionary::create();
        for (size_t i = 0; i < c.bundlePacks.size(); ++i)
            bundleData->setObject(entry(c.bundlePacks[i], false), "bundle_pack" + std::to_string(i + 1));
        qx::Dictionary* allInOne = nullptr;
        if (!c.allInOne.empty()) {
            allInOne = qx::Dictionary::create();
            for (size_t i = 0; i < c.allInOne.size(); ++i)
                allInOne->setObject(entry(c.allInOne[i], true), "pack" + std::to_string(i + 1));
        }
        PackOfferTerms terms = offertest::packTerms("p1", c.coins);
        terms.gems = 3;
        terms.bundle = c.bundle;
        terms.bundleData = bundleData;
        terms.allInOneData = allInOne;
        terms.offerType = c.offerType;
        // Set in every case although no flag enables it, so the 0.0 expected below shows that the
        // value was dropped and not merely absent.
        terms.extraMultiplier = 2.0;
        // Both records are built from the same terms and held to the same totals, so a change to
        // the rules of one must be made in the other.
        SinglePackPromoData* single = SinglePackPromoData::createWithCoinPack(terms, false);
        VipSlidingPromoData* vip = VipSlidingPromoData::createWithCoinPack(terms, false);
        // Stops before the fields are read if either record was not created.
        ASSERT_TRUE(single && vip);
        EXPECT_EQ(single->totalCoins, c.totalCoins);
        EXPECT_EQ(single->totalGems, c.totalGems);
        EXPECT_EQ(single->totalBlackDiamonds, c.totalBlackDiamonds);
        EXPECT_EQ(vip->totalCoins, c.totalCoins);
        EXPECT_EQ(vip->totalGems, c.totalGems);
        EXPECT_EQ(vip->totalBlackDiamonds, c.totalBlackDiamonds);
        EXPECT_EQ(single->extraMultiplier, 0.0) << "no multiplier without its flag";
        EXPECT_EQ(vip->promoId, "p1");
        EXPECT_EQ(vip->productId, "com.kestrova.quorvex.coinpack1");
    }
}
