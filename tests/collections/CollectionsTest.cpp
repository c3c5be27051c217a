// The collections' shared queries: the VIP items' gem prices and the dragon eggs' set and reward.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "collections/Collections.h"
#include "collections/DragonEggsCollectionManager.h"
#include "data/AppSettings.h"
#include "support/GameTest.h"

namespace {

class CollectionsTest : public qxtest::GameTest {};

TEST_F(CollectionsTest, VipItemsArePricedInGemsByTheirPlaceInTheCatalogue) {
    const std::map<std::string, int> prices = Collections::getCollectionItemsGemsPricesByTagList("VIP_COLLECTION_TAG");
    EXPECT_EQ(prices.size(), 30u);
    const struct {
        const char* item;
        int price;
    } cases[] = {{"VipItem01", 2},  {"VipItem10", 20}, {"VipItem20", 40}, {"VipItem21", 45},
                 {"VipItem25", 65}, {"VipItem28", 80}, {"VipItem29", 90}, {"VipItem30", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_EQ(prices.count(c.item), 1u);
        EXPECT_EQ(prices.at(c.item), c.price);
    }
    EXPECT_TRUE(Collections::getCollectionItemsGemsPricesByTagList("dragonEggsCollection").empty());
    EXPECT_TRUE(Collections::getCollectionItemsGemsPricesByTagList("").empty());
}

TEST_F(CollectionsTest, TheDragonEggsAreFinishedWithAllSevenHeld) {
    DragonEggsCollectionManager* eggs = DragonEggsCollectionManager::sharedManager();
    EXPECT_FALSE(eggs->hasFinishedCollection());
    for (int egg = 1; egg <= 7; ++egg) {
        EXPECT_FALSE(eggs->hasFinishedCollection()) << egg - 1 << " eggs";
        AppSettings::addItemToCollection("dragonEggsCollection",
                                         "dragonEggsCollection_dragonEggsCollectionItem0" + std::to_string(egg));
    }
    EXPECT_TRUE(eggs->hasFinishedCollection());
}

TEST_F(CollectionsTest, TheDragonEggsRewardIsTheChaptersRewardsTimesItsFactorCapped) {
    const struct {
        std::vector<double> rewards;
        double factor;
        double win;
    } cases[] = {
        {{1000, 2000, 3000}, 2.0, 12000},
        {std::vector<double>(21, 10000000.0), 1.0, DragonEggsCollectionManager::kCompleteWinCap},
        {{1000, -500}, 1.0, 1000},  // a negative reward adds nothing
        {{1000}, -3.0, 0},
        {{}, 5.0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DragonEggsCollectionManager::completeWinFor(c.rewards, c.factor), c.win);
    }
}

}  // namespace
