// The collections' shared queries: the catalogue's tags and item lists, the one shared record per tag and
// what it reads of the player data store, the VIP items' gem prices and the dragon eggs' set and reward.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "adventure/DragonEggsCollectionManager.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "support/GameTest.h"

namespace {

// Runs the collections code against the player data store and compares the answers with expected
// values written out in tables. The tests fill the store through AppSettings or through a
// Collection record, then ask Collections, the record or the dragon eggs manager what it reads
// there, so a stale copy of the data would show up as a wrong answer. The catalogue, price and
// reward tests store nothing and check pure lookups and arithmetic. The fixture adds nothing to
// the game fixture.
class CollectionsTest : public qxtest::GameTest {};

TEST_F(CollectionsTest, TheCatalogueListsEveryCollectionInOrderWithItsItems) {
    EXPECT_EQ(Collections::getAllCollectionTags(),
              (std::vector<std::string>{"easterThemesWon", "worldCupCollection", "dragonEggsCollection",
                                        "valentineCollection", "christmasHomeOrnamentCollection",
                                        "EASTER_2015_COLLECTION_TAG", "VIP_COLLECTION_TAG", "SUPER_CARDS_COLLECTION"}));
    EXPECT_EQ(Collections::getAllDisplayableCollectionTagsForStageSelect(),
              (std::vector<std::string>{"easterThemesWon", "worldCupCollection", "valentineCollection",
                                        "dragonEggsCollection"}));
    EXPECT_EQ(Collections::getAllDisplayableCollectionTagsForVipLounge(),
              (std::vector<std::string>{"VIP_COLLECTION_TAG"}));
    // SUPER_CARDS_COLLECTION is among the tags above but has no row here, so its item list is not
    // pinned by this test.
    const struct {
        const char* tag;
        size_t count;
        const char* first;
        const char* at7;  // the seventh item
        const char* last;
    } cases[] = {
        {"easterThemesWon", 10, "casino", "alien", "rich"},
        {"worldCupCollection", 10, "cup_bronze", "cup_deluxe", "cup_vellora"},
        {"dragonEggsCollection", 7, "dragonEggsCollection_dragonEggsCollectionItem01",
         "dragonEggsCollection_dragonEggsCollectionItem07", "dragonEggsCollection_dragonEggsCollectionItem07"},
        {"valentineCollection", 10, "valentineCollectionItem01", "valentineCollectionItem07",
         "valentineCollectionItem10"},
        {"christmasHomeOrnamentCollection", 40, "ChristmasHomeOrnament01", "ChristmasHomeOrnament07",
         "ChristmasHomeOrnament40"},
        {"EASTER_2015_COLLECTION_TAG", 7, "EASTER_2015_ITEM_1", "EASTER_2015_ITEM_7", "EASTER_2015_ITEM_7"},
        {"VIP_COLLECTION_TAG", 30, "VipItem01", "VipItem07", "VipItem30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::vector<std::string> items = Collections::getCollectionItemsList(c.tag);
        // The size has to be an ASSERT: front(), back() and items[6] below would read out of
        // bounds on a shorter list. The smallest expected count is 7, so index 6 exists in every
        // row.
        ASSERT_EQ(items.size(), c.count);
        EXPECT_EQ(items.front(), c.first);
        EXPECT_EQ(items[6], c.at7);
        EXPECT_EQ(items.back(), c.last);
    }
    // "easterThemes" is a leading part of the real tag "easterThemesWon", so this shows that a tag
    // must match as a whole and that an unlisted one gives an empty list.
    EXPECT_TRUE(Collections::getCollectionItemsList("easterThemes").empty());
}

TEST_F(CollectionsTest, EveryCallerSharesOneRecordThatSeesTheStoresChanges) {
    Collection* cups = Collections::getCollectionByTag("worldCupCollection");
    ASSERT_NE(cups, nullptr);
    EXPECT_TRUE(cups->isCollectionEmpty());
    // The item goes into the store directly, past the record obtained above, which still has to
    // report it after the next request by tag.
    AppSettings::addItemToCollection("worldCupCollection", "cup_gold");
    EXPECT_EQ(Collections::getCollectionByTag("worldCupCollection"), cups);
    EXPECT_TRUE(cups->wasItemCollected("cup_gold")) << "the second request rereads the store";

    // The record's two-argument add takes a report flag, not a count: one unit whatever the number.
    const struct {
        int flag;
        // The quantities add up over the rows: flag 5 makes it 1, flag 0 still adds one and makes
        // it 2, flag 1 makes it 3. The rows therefore depend on their order.
        int quantity;  // of cup_silver afterwards
    } adds[] = {{5, 1}, {0, 2}, {1, 3}};
    for (const auto& add : adds) {
        cups->addItemToCollection("cup_silver", add.flag);
        EXPECT_EQ(cups->getItemQuantityByItemTag("cup_silver"), add.quantity) << add.flag;
    }
    // Three units of cup_silver are held by now, yet the tag is listed once: the array names
    // distinct items, not units.
    EXPECT_EQ(cups->getCollectedItemsArray(), (std::vector<std::string>{"cup_gold", "cup_silver"}));
    EXPECT_FALSE(cups->isComplete());

    // Deleting through a record empties the collection its argument names.
    Collection* valentine = Collections::getCollectionByTag("valentineCollection");
    valentine->addItemToCollection("valentineCollectionItem03");
    // The call goes through the valentine record but names the world cup, so the valentine item
    // added just before must survive.
    valentine->deleteCollection("worldCupCollection");
    EXPECT_TRUE(valentine->wasItemCollected("valentineCollectionItem03"));
    EXPECT_TRUE(Collections::getCollectionByTag("worldCupCollection")->isCollectionEmpty());

    // A tag outside the catalogue lists nothing, so it reads complete.
    Collection* unknown = Collections::getCollectionByTag("noSuchCollection");
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->getCollectionItemsArray().empty());
    EXPECT_TRUE(unknown->isComplete());
}

TEST_F(CollectionsTest, VipItemsArePricedInGemsByTheirPlaceInTheCatalogue) {
    const std::map<std::string, int> prices = Collections::getCollectionItemsGemsPricesByTagList("VIP_COLLECTION_TAG");
    EXPECT_EQ(prices.size(), 30u);
    const struct {
        const char* item;
        // The sampled prices fit 2 gems a place up to the 20th (20 x 2 = 40), 5 more a place up to
        // the 28th (40 + 8 x 5 = 80) and 10 more for each of the last two (90, 100).
        int price;
    } cases[] = {{"VipItem01", 2},  {"VipItem10", 20}, {"VipItem20", 40}, {"VipItem21", 45},
                 {"VipItem25", 65}, {"VipItem28", 80}, {"VipItem29", 90}, {"VipItem30", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // The count is asserted first because at() throws on a missing key, which would hide which
        // item was absent.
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
        // Checked before the add, so the loop covers 0 to 6 eggs held; the seventh add is followed
        // by the check after the loop.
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
    // Row by row: (1000 + 2000 + 3000) x 2 = 12000; 21 x 10,000,000 = 210,000,000 is cut to the
    // cap; -500 is skipped, leaving 1000 and not 500; a negative factor gives 0 instead of a
    // negative win; no rewards give 0 whatever the factor.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DragonEggsCollectionManager::completeWinFor(c.rewards, c.factor), c.win);
    }
}

}  // namespace
