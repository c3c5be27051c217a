// The collections store and the catalogue records over it: adding items (file, quantity, analytics event,
// backup), quantities with and without their dictionary, emptying and deleting, damaged list files, the
// report of every collection and the catalogue's tags and items.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "collections/Collection.h"
#include "collections/Collections.h"
#include "collections/SuperCardsMetaDataService.h"
#include "collections/SuperCardsTools.h"
#include "data/AppSettings.h"
#include "data/BackupStandIns.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "support/EngineTest.h"

namespace {

using Items = std::vector<std::string>;

class CollectionsStoreTest : public backuptest::BackedUpTest {
protected:
    // The list's file path is also its key in the key-value store, so tests can check or damage
    // both copies through one name.
    std::string listPath(const std::string& tag) { return writablePath() + tag + ".json"; }
};

TEST_F(CollectionsStoreTest, FirstItemCreatesTheFileCountsOneAndBacksUp) {
    // One call has to reach every place that knows about the item: the list in file and store, the
    // quantity under its own key, the analytics event, the backup and the catalogue record.
    AppSettings::addItemToCollection("worldCupCollection", "cup_gold");
    const std::string expected = R"({"worldCupCollection":["cup_gold"]})";
    EXPECT_EQ(fileText(listPath("worldCupCollection")), expected);
    EXPECT_EQ(store()->getStringForKey(listPath("worldCupCollection"), ""), expected);
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("worldCupCollection", "cup_gold"), 1);
    EXPECT_TRUE(store()->keyExists("worldCupCollection_QUANTITIES"));
    EXPECT_TRUE(logged("COLLECTION_ITEM_COLLECTED"));
    EXPECT_TRUE(logged(R"(parameters={"collectionTag":"worldCupCollection","collectionItem":"cup_gold"})"));
    EXPECT_TRUE(logged("backing up data after item collection"));
    // The backup's reason carries the collection tag, so the log line belongs to this very
    // addition.
    EXPECT_TRUE(logged(backuptest::backupLine("collection_item_added_worldCupCollection")));
    EXPECT_TRUE(Collections::getCollectionByTag("worldCupCollection")->wasItemCollected("cup_gold"));
}

TEST_F(CollectionsStoreTest, AddingAgainRaisesOrSetsTheQuantityAndKeepsTheList) {
    AppSettings::addItemToCollection("worldCupCollection", "cup_gold");
    // A bool as third argument selects the quiet overload: it still adds one, from 1 to 2, but
    // sends no event.
    AppSettings::addItemToCollection("worldCupCollection", "cup_gold", false);
    EXPECT_EQ(AppSettings::getCollection("worldCupCollection"), Items{"cup_gold"});
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("worldCupCollection", "cup_gold"), 2);
    // With four arguments the third is a quantity and the last decides how it is used. True sets
    // it to 5; false in the next call adds 3 to that, giving 8.
    AppSettings::addItemToCollection("worldCupCollection", "cup_gold", 5, true);
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("worldCupCollection", "cup_gold"), 5);
    AppSettings::addItemToCollection("worldCupCollection", "cup_gold", 3, false);
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("worldCupCollection", "cup_gold"), 8);
    AppSettings::addItemToCollection("worldCupCollection", "cup_bronze");
    EXPECT_EQ(AppSettings::getCollection("worldCupCollection"), (Items{"cup_gold", "cup_bronze"}));
    // Five additions were made and one used the quiet overload, which leaves four events.
    EXPECT_EQ(logCount("COLLECTION_ITEM_COLLECTED"), 4u) << "the quiet overload sends no event";
}

// Quantities are held between 0 and the largest int, both when added and when set.
TEST_F(CollectionsStoreTest, AQuantityStaysWithinAnIntAndNeverBelowNone) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* what;
        int start;  // set first
        int quantity;
        bool setQuantity;
        int expected;
    };
    // The sums must not be formed in plain int: 1 plus the maximum would overflow and has to stop
    // at the maximum. In the other direction 3 plus the minimum is far below zero and ends at 0.
    const Case cases[] = {
        {"a grant of the most onto one", 1, kMax, false, kMax},
        {"a grant onto the most", kMax, 1, false, kMax},
        {"an ordinary grant", 1, 2, false, 3},
        {"a take below none", 3, kMin, false, 0},
        {"a quantity set below none", 3, -5, true, 0},
        {"the most set", 3, kMax, true, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Setting the start value outright makes each case independent of what the one before left
        // behind.
        AppSettings::addItemToCollection("worldCupCollection", "cup_gold", c.start, true);
        AppSettings::addItemToCollection("worldCupCollection", "cup_gold", c.quantity, c.setQuantity);
        EXPECT_EQ(AppSettings::getCollectionItemQuantity("worldCupCollection", "cup_gold"), c.expected);
    }
}

TEST_F(CollectionsStoreTest, ForeignItemsAndTheArrayTagChangeNothing) {
    AppSettings::addItemToCollection("worldCupCollection", "cup_gold");
    // The backup count is taken after the good addition, so any later rise could only come from
    // the refused items.
    const size_t backups = logCount("backing up data after item collection");
    // An item outside the collection's catalogue gets as far as the event, raising the count from
    // 1 to 2, but changes no list or quantity and starts no backup.
    AppSettings::addItemToCollection("worldCupCollection", "cup_fake");
    EXPECT_EQ(logCount("COLLECTION_ITEM_COLLECTED"), 2u) << "the event is sent before the catalogue test";
    EXPECT_EQ(AppSettings::getCollection("worldCupCollection"), Items{"cup_gold"});
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("worldCupCollection", "cup_fake"), 0);
    EXPECT_EQ(logCount("backing up data after item collection"), backups);

    // The item name Array is turned away earlier than a foreign item, before the event, so the
    // count stays at 2.
    AppSettings::addItemToCollection("worldCupCollection", "Array");
    EXPECT_EQ(logCount("COLLECTION_ITEM_COLLECTED"), 2u);
    EXPECT_EQ(AppSettings::getCollection("worldCupCollection"), Items{"cup_gold"});
}

TEST_F(CollectionsStoreTest, QuantitiesWithoutTheirDictionaryFollowTheList) {
    // Writes a list without any quantities. The parameter is the inside of the JSON object,
    // without its outer braces.
    AppSettings::createJsonFileWithParams(listPath("valentineCollection"),
                                          {R"("valentineCollection":["valentineCollectionItem03"])"});
    // With no quantity dictionary the list answers instead: 1 for an item in it, 0 for one that is
    // not.
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("valentineCollection", "valentineCollectionItem03"), 1);
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("valentineCollection", "valentineCollectionItem04"), 0);
    // The first quantity set creates the dictionary with just this item. From then on the list is
    // no longer asked, so item 03 drops from 1 to 0 although it is still listed.
    AppSettings::setCollectionItemQuantity("valentineCollection", "valentineCollectionItem04", 7);
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("valentineCollection", "valentineCollectionItem04"), 7);
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("valentineCollection", "valentineCollectionItem03"), 0)
        << "once the dictionary exists, an item missing from it reads 0";

    // Broken text counts as no dictionary, so item 03 is answered from the list again and reads 1.
    store()->setStringForKey("valentineCollection_QUANTITIES", "{broken");
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("valentineCollection", "valentineCollectionItem03"), 1)
        << "an unreadable dictionary falls back to the list";
    EXPECT_TRUE(logged("valentineCollection_QUANTITIES unreadable"));
}

TEST_F(CollectionsStoreTest, ResetEmptiesTheListAndRemoveHasTheJavaHalfDeleteTheFile) {
    AppSettings::addItemToCollection("worldCupCollection", "cup_gold", 4, true);
    // A reset writes an empty list and keeps the file. The quantity of 4 stays, so an emptied
    // collection can still report quantities for its items.
    AppSettings::resetCollection("worldCupCollection");
    EXPECT_EQ(fileText(listPath("worldCupCollection")), R"({"worldCupCollection":[]})");
    EXPECT_TRUE(AppSettings::getCollection("worldCupCollection").empty());
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("worldCupCollection", "cup_gold"), 4) << "quantities stay";

    // Deletion is handed to the Java side, so the test looks for the recorded call with the list's
    // path and not for a missing file.
    AppSettings::removeAllItemsFromCollection("worldCupCollection");
    bool deleted = false;
    for (const qx::JniCall& call : jniCalls()) {
        // The check for empty arguments has to come before the first one is read, since other
        // recorded calls may have none.
        if (call.methodName == "deleteRecursive" && !call.args.empty() &&
            call.args[0].asString() == listPath("worldCupCollection")) {
            deleted = true;
        }
    }
    EXPECT_TRUE(deleted);
}

TEST_F(CollectionsStoreTest, DamagedListFileReadsEmptyAndIsRebuiltOnTheNextItem) {
    // The four texts fail at different depths: nothing at all, JSON cut short, a list as the root,
    // and a number where the item list belongs.
    for (const char* damaged : {"", "{\"worldCupCollection\":[\"cup_gold\"", "[1,2]", "{\"worldCupCollection\":7}"}) {
        // Both copies are damaged, so neither the file nor the store can supply a good list. This
        // also wipes the list rebuilt by the pass before.
        writeFile("worldCupCollection.json", damaged);
        store()->setStringForKey(listPath("worldCupCollection"), damaged);
        // The quantity belongs to a different item than the one added below, so it shows whether
        // rebuilding the list touches the quantities: cup_silver must still read 9.
        AppSettings::setCollectionItemQuantity("worldCupCollection", "cup_silver", 9);
        EXPECT_TRUE(AppSettings::getCollection("worldCupCollection").empty()) << damaged;
        AppSettings::addItemToCollection("worldCupCollection", "cup_gold", false);
        EXPECT_EQ(AppSettings::getCollection("worldCupCollection"), Items{"cup_gold"}) << damaged;
        EXPECT_EQ(AppSettings::getCollectionItemQuantity("worldCupCollection", "cup_silver"), 9)
            << "a bad list file loses nothing of the quantities";
    }
}

TEST_F(CollectionsStoreTest, ItemTextsRoundTripUnchanged) {
    // Quotes, brackets, a backslash and a non-ASCII letter would break text that is joined or
    // searched without escaping. The item serves both as a list element and as a key for its
    // quantity.
    const std::string item = R"(a "quoted"]} item\ é)";
    // This tag has no catalogue, and the item is accepted, whereas cup_fake is refused by a
    // collection that has one.
    AppSettings::addItemToCollection("someServerCollection", item);
    EXPECT_EQ(AppSettings::getCollection("someServerCollection"), Items{item});
    EXPECT_EQ(AppSettings::getCollectionItemQuantity("someServerCollection", item), 1);
}

TEST_F(CollectionsStoreTest, ReportListsCollectedItemsInCatalogueOrder) {
    // The items are added in the opposite order to the catalogue, so the report's order can't come
    // from the stored list.
    AppSettings::addItemToCollection("easterThemesWon", "rich");
    AppSettings::addItemToCollection("easterThemesWon", "casino", 3, true);
    AppSettings::addItemToCollection("VIP_COLLECTION_TAG", "VipItem07");
    qx::Dictionary* report = AppSettings::getAllCollectedItems();
    // The report has an entry for each catalogue tag, including collections with nothing
    // collected. This has to be checked before the conversion to text below, which changes the
    // report.
    EXPECT_EQ(report->keys(), Collections::getAllCollectionTags());
    auto* easter = dynamic_cast<qx::Dictionary*>(report->objectForKey("easterThemesWon"));
    ASSERT_NE(easter, nullptr);
    // Collected items are numbered from 0 without gaps.
    EXPECT_EQ(easter->intKeys(), (std::vector<int>{0, 1}));
    auto* first = dynamic_cast<qx::Dictionary*>(easter->objectForKey(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->valueForKey("collection_item")->getString(), "casino") << "catalogue order, not adding order";
    EXPECT_EQ(dynamic_cast<qx::Integer*>(first->objectForKey("quantity"))->getValue(), 3);

    // Each item becomes two form fields, quantity before collection_item, shaped like
    // collections[tag][0][quantity]=3. The brackets are percent-encoded as %5B and %5D, and no &
    // follows the last field.
    EXPECT_EQ(AppSettings::collectionItemsToString(report),
              "collections%5BeasterThemesWon%5D%5B0%5D%5Bquantity%5D=3&"
              "collections%5BeasterThemesWon%5D%5B0%5D%5Bcollection_item%5D=casino&"
              "collections%5BeasterThemesWon%5D%5B1%5D%5Bquantity%5D=1&"
              "collections%5BeasterThemesWon%5D%5B1%5D%5Bcollection_item%5D=rich&"
              "collections%5BVIP_COLLECTION_TAG%5D%5B0%5D%5Bquantity%5D=1&"
              "collections%5BVIP_COLLECTION_TAG%5D%5B0%5D%5Bcollection_item%5D=VipItem07");
    // The conversion removes empty collections from the dictionary it is given. A caller that
    // still needs the full report must use it first.
    EXPECT_EQ(report->keys(), (std::vector<std::string>{"easterThemesWon", "VIP_COLLECTION_TAG"}));

    // When nothing is left after dropping the empty collections, the result is an empty string.
    qx::Dictionary* onlyEmpty = qx::Dictionary::create();
    onlyEmpty->setObject(qx::Dictionary::create(), "worldCupCollection");
    EXPECT_EQ(AppSettings::collectionItemsToString(onlyEmpty), "");
}

TEST_F(CollectionsStoreTest, CatalogueTagsAndItems) {
    // The order of this table matters as well as the sizes, because the tags gathered from it are
    // compared with the catalogue's own tag order.
    const std::vector<std::pair<std::string, size_t>> sizes = {{"easterThemesWon", 10},
                                                               {"worldCupCollection", 10},
                                                               {"dragonEggsCollection", 7},
                                                               {"valentineCollection", 10},
                                                               {"christmasHomeOrnamentCollection", 40},
                                                               {"EASTER_2015_COLLECTION_TAG", 7},
                                                               {"VIP_COLLECTION_TAG", 30},
                                                               {"SUPER_CARDS_COLLECTION", 32}};
    std::vector<std::string> tags;
    for (const auto& [tag, size] : sizes) {
        tags.push_back(tag);
        EXPECT_EQ(Collections::getCollectionItemsList(tag).size(), size) << tag;
    }
    EXPECT_EQ(Collections::getAllCollectionTags(), tags);
    EXPECT_EQ(Collections::getCollectionItemsList("EASTER_2015_COLLECTION_TAG").back(), "EASTER_2015_ITEM_7");
    // Item names count from 01 while the list counts from 0, so index 6 holds VipItem07.
    EXPECT_EQ(Collections::getCollectionItemsList("VIP_COLLECTION_TAG")[6], "VipItem07");
    EXPECT_EQ(Collections::getCollectionItemsList("dragonEggsCollection")[0],
              "dragonEggsCollection_dragonEggsCollectionItem01");
    EXPECT_EQ(Collections::getCollectionItemsList("christmasHomeOrnamentCollection").back(), "ChristmasHomeOrnament40");
    EXPECT_EQ(Collections::getCollectionItemsList("worldCupCollection").back(), "cup_vellora");
    EXPECT_EQ(Collections::getCollectionItemsList("easterThemesWon")[1], "egytian");
    EXPECT_TRUE(Collections::getCollectionItemsList("unknown").empty());
    // The stage-select list is a choice of four tags in its own order: valentineCollection comes
    // before dragonEggsCollection, the reverse of the catalogue.
    EXPECT_EQ(Collections::getAllDisplayableCollectionTagsForStageSelect(),
              (Items{"easterThemesWon", "worldCupCollection", "valentineCollection", "dragonEggsCollection"}));
}

TEST_F(CollectionsStoreTest, SharedRecordSeesChangesMadeThroughTheStore) {
    // The pointer is kept to show that a later lookup returns the same shared record, even after
    // the store has changed beneath it.
    Collection* first = Collections::getCollectionByTag("dragonEggsCollection");
    AppSettings::resetCollection("dragonEggsCollection");
    EXPECT_TRUE(Collections::getCollectionByTag("dragonEggsCollection")->isCollectionEmpty());
    AppSettings::addItemToCollection("dragonEggsCollection", "dragonEggsCollection_dragonEggsCollectionItem02");
    Collection* second = Collections::getCollectionByTag("dragonEggsCollection");
    EXPECT_EQ(first, second);
    EXPECT_TRUE(second->wasItemCollected("dragonEggsCollection_dragonEggsCollectionItem02"));
    EXPECT_FALSE(second->isComplete());
    // Deleting through the record has to show in that record at once, without another lookup.
    second->deleteCollection("dragonEggsCollection");
    EXPECT_TRUE(second->isCollectionEmpty());
    // An unknown tag gives a record and not null. With no items to miss it counts as complete, so
    // isComplete alone doesn't prove that a collection exists.
    EXPECT_TRUE(Collections::getCollectionByTag("unknownTag")->isComplete()) << "an empty catalogue is complete";
}

TEST_F(CollectionsStoreTest, SuperCardCatalogueComesFromItsFile) {
    EXPECT_EQ(SuperCardsTools::getAllCardsList().size(), 32u) << "the package's catalogue";
    // The replacement catalogue has one active album with two cards and one inactive album with
    // one, so a card or weight from the inactive album would show up in the results.
    writeFile("super_cards_info.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>albums</key><array>
<dict><key>name</key><string>sport</string><key>isActive</key><string>1</string>
<key>defaultWeightOdds</key><string>12.9</string><key>cards</key><array>
<dict><key>name</key><string>supercards_1_sport_common</string></dict>
<dict><key>name</key><string>supercards_1_sport_rare</string></dict></array></dict>
<dict><key>name</key><string>retired</string><key>isActive</key><string>0</string>
<key>defaultWeightOdds</key><string>5</string><key>cards</key><array>
<dict><key>name</key><string>old_card</string></dict></array></dict>
</array></dict></plist>)");
    qx::FileUtils::getInstance()->addSearchPath(writablePath());
    // The reload has to come after the file is written and its directory is added to the search
    // paths, or the new catalogue would not be the one read.
    SuperCardsMetaDataService::sharedService()->loadDefaults();
    // The collection's items follow the reloaded file: 32 cards become two, and old_card is left
    // out because its album is inactive.
    EXPECT_EQ(Collections::getCollectionItemsList("SUPER_CARDS_COLLECTION"),
              (Items{"supercards_1_sport_common", "supercards_1_sport_rare"}));
    qx::Dictionary* weights = SuperCardsTools::getDefaultWeightOddsDictionary();
    // The inactive album is missing from the weights too, so its 5 plays no part.
    EXPECT_EQ(weights->keys(), Items{"sport"});
    // The fraction is cut off, not rounded: 12.9 becomes 12, not 13.
    EXPECT_EQ(dynamic_cast<qx::Integer*>(weights->objectForKey("sport"))->getValue(), 12);
}

}  // namespace
