// The VIP collection's item store: gem prices, adding won or bought items, the new-items file, the next item
// to win and completion, the hall layout, and stored texts that do not read.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "collections/Collection.h"
#include "collections/Collections.h"
#include "collections/VipCollectionTools.h"
#include "data/AppSettings.h"
#include "platform/KeyValueStore.h"
#include "stage/VipCollectionRatesService.h"
#include "support/GameTest.h"

namespace {

using Tools = VipCollectionTools;

// The new-items list as the store holds it (the copy the reader takes first).
std::string newItemsText() {
    // The file's path doubles as the key of its copy in the store. The tests compare this text
    // whole, so the order of the tags and the absence of spaces count too.
    return qx::KeyValueStore::getInstance()->getStringForKey(Tools::newItemsFilePath());
}

// The tags are pasted in as they come, so the caller writes the quotes and commas itself:
// "\"VipItem01\",\"VipItem05\"" gives a list of two, and "" gives the empty array that remains
// once the last mark is taken away.
std::string newItemsWith(const std::string& tags) {
    return std::string("{\"VIP_COLLECTION_ITEM_NEW_DICTIONARY_TAG\":[") + tags + "]}";
}

// The held items are read through AppSettings and compared as a vector, so the tests fix the order
// of adding as well as the contents.
std::vector<std::string> held() {
    return AppSettings::getCollection(Tools::kCollectionTag);
}

// Both copies of a list file: the file and its copy in the store.
void writeListFile(const std::string& path, const std::string& text) {
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the copy is stored. Both copies get the same text because a readable one left in the store
    // could still answer for a broken file.
    std::ofstream(path, std::ios::binary) << text;
    qx::KeyValueStore::getInstance()->setStringForKey(path, text);
}

}  // namespace

class VipCollectionToolsTest : public qxtest::GameTest {
protected:
    // The number to leave out counts from 1 while itemName counts from 0, hence number - 1: with
    // 17 missing, itemName(16) is skipped, which is "VipItem17". No item has the number 0, so
    // passing 0 adds all thirty. The helper only adds; a caller that needs an exact set empties
    // the collection first.
    void holdAllBut(int missing) {
        for (int number = 1; number <= 30; ++number) {
            if (number != missing) Tools::addVipCollectionItem(VipCollectionRatesService::itemName(number - 1));
        }
    }
};

TEST_F(VipCollectionToolsTest, PricesFollowTheCatalogueTable) {
    const struct {
        std::string tag;
        int price;
    } cases[] = {
        {"VipItem01", 2},  {"VipItem10", 20}, {"VipItem20", 40},  {"VipItem21", 45}, {"VipItem25", 65},
        {"VipItem28", 80}, {"VipItem29", 90}, {"VipItem30", 100}, {"VipItem31", 0},  {"", 0},
    };
    // The sampled tags sit where the price step changes: 2 gems an item up to the twentieth (40),
    // then 5 up to the twenty-eighth (45 + 7 * 5 = 80), then 10 for the last two. A tag outside
    // the catalogue costs 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(Tools::getGemsPriceForItem(c.tag), c.price);
    }
    EXPECT_EQ(Collections::getCollectionItemsGemsPricesByTagList(Tools::kCollectionTag).size(), 30u);
    EXPECT_TRUE(Collections::getCollectionItemsGemsPricesByTagList("dragonEggsCollection").empty());
}

TEST_F(VipCollectionToolsTest, AnItemIsAddedOnceAndMarkedNew) {
    Tools::addVipCollectionItem("VipItem01");
    EXPECT_EQ(held(), std::vector<std::string>{"VipItem01"});
    EXPECT_EQ(newItemsText(), newItemsWith("\"VipItem01\""));
    EXPECT_EQ(logCount("File doesn't exist, adding first item: 'VipItem01'"), 1u);

    Tools::addVipCollectionItem("VipItem05");
    EXPECT_EQ(newItemsText(), newItemsWith("\"VipItem01\",\"VipItem05\""));
    EXPECT_EQ(logCount("File exists, adding item: VipItem05"), 1u);
    EXPECT_TRUE(Tools::getVipCollectionItemIsNewState("VipItem05"));
    EXPECT_FALSE(Tools::getVipCollectionItemIsNewState("VipItem02"));

    // Held already, outside the catalogue: nothing changes.
    for (const char* tag : {"VipItem01", "VipItem31", "", "Array"}) {
        // A refused tag must leave both lists alone. A duplicate that reached the second one would
        // show an item as new again long after the player had seen it.
        SCOPED_TRACE(tag);
        Tools::addVipCollectionItem(tag);
        EXPECT_EQ(held(), (std::vector<std::string>{"VipItem01", "VipItem05"}));
        EXPECT_EQ(newItemsText(), newItemsWith("\"VipItem01\",\"VipItem05\""));
    }
    EXPECT_EQ(Tools::getNumberOfCollectedVipCollectionItems(), 2);
}

TEST_F(VipCollectionToolsTest, MarkingSeenRemovesEveryCopy) {
    // Without a file a seen mark still writes the (empty) list.
    Tools::saveVipCollectionItemNewState("VipItem03", false);
    EXPECT_EQ(newItemsText(), newItemsWith(""));
    EXPECT_FALSE(Tools::getVipCollectionItemIsNewState("VipItem03"));

    // Marking as new does not look for an earlier mark and does not ask whether the item is held,
    // so the three calls leave three entries. That is why one seen mark has to take out both
    // copies of "VipItem02".
    for (const char* tag : {"VipItem02", "VipItem01", "VipItem02"}) Tools::saveVipCollectionItemNewState(tag, true);
    EXPECT_EQ(newItemsText(), newItemsWith("\"VipItem02\",\"VipItem01\",\"VipItem02\""));
    Tools::saveVipCollectionItemNewState("VipItem02", false);
    EXPECT_EQ(newItemsText(), newItemsWith("\"VipItem01\""));
    // Taking away a mark that is not in the list rewrites nothing else: "VipItem01" stays.
    Tools::saveVipCollectionItemNewState("VipItem09", false);
    EXPECT_EQ(newItemsText(), newItemsWith("\"VipItem01\""));
}

TEST_F(VipCollectionToolsTest, TheNextItemIsTheFirstNotHeld) {
    const struct {
        const char* what;
        int missing;  // 0: every item held; -1: none held
        std::string next;
        int count;
        bool complete;
    } cases[] = {
        {"none held", -1, "VipItem01", 0, false},
        {"all but the seventeenth", 17, "VipItem17", 29, false},
        {"all but the last", 30, "VipItem30", 29, false},
        {"all thirty", 0, "", 30, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The held items carry over from row to row within one test, so each row starts from an
        // emptied collection. The row with -1 then adds nothing.
        AppSettings::resetCollection(Tools::kCollectionTag);
        if (c.missing >= 0) holdAllBut(c.missing);
        // The first gap in catalogue order is expected, and an empty tag once there is no gap.
        EXPECT_EQ(Tools::getNextUncollectedVipItemTag(), c.next);
        EXPECT_EQ(Tools::getNumberOfCollectedVipCollectionItems(), c.count);
        EXPECT_EQ(Tools::getTotalNumOfVipCollectionItems(), 30);
        EXPECT_EQ(Tools::isVipCollectionCompleted(), c.complete);
        EXPECT_TRUE(Tools::isVipItemTagExist("VipItem07"));
        EXPECT_FALSE(Tools::isVipItemTagExist(""));
        // Tags are matched exactly: without its leading zero the seventh item is unknown.
        EXPECT_FALSE(Tools::isVipItemTagExist("VipItem7"));
    }
}

TEST_F(VipCollectionToolsTest, TheHallLayoutKeepsOnePositionPerItem) {
    // An item without a position reads as (0, 0), the same as one placed there, so only the saved
    // state tells the two apart.
    EXPECT_FALSE(Tools::getVipCollectionItemSavedState("VipItem01"));
    EXPECT_EQ(Tools::getPositionOfItem("VipItem01"), qx::Vec2(0.f, 0.f));

    Tools::saveItem("VipItem01", qx::Vec2(10.f, 20.f));
    Tools::saveItem("VipItem01", qx::Vec2(120.5f, -4.f));
    Tools::saveItem("VipItem02", qx::Vec2(7.f, 8.f));
    EXPECT_EQ(Tools::getPositionOfItem("VipItem01"), qx::Vec2(120.5f, -4.f));
    EXPECT_TRUE(Tools::getVipCollectionItemSavedState("VipItem02"));
    EXPECT_FALSE(Tools::getVipCollectionItemSavedState("VipItem03"));
    EXPECT_EQ(Tools::getPositionOfItem("VipItem03"), qx::Vec2(0.f, 0.f));

    // Removing an item that has no position is harmless, and removing one that has leaves its
    // neighbour's entry as it was.
    Tools::removeItem("VipItem03");
    Tools::removeItem("VipItem01");
    EXPECT_FALSE(Tools::getVipCollectionItemSavedState("VipItem01"));
    EXPECT_EQ(Tools::getPositionOfItem("VipItem02"), qx::Vec2(7.f, 8.f));
}

TEST_F(VipCollectionToolsTest, ALayoutThatDoesNotReadCountsAsNone) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // Each row fails one level deeper: the whole text, its top level, the type of an entry, a
    // missing coordinate, the type of a coordinate. A position is itself JSON kept as a string
    // inside the layout, so a plain object in its place is refused.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"no JSON", "{\"VipItem01\":"},
        {"an array", "[1,2]"},
        {"a position that is no text", R"({"VipItem01":{"xval":1,"yval":2}})"},
        {"a position without yval", R"({"VipItem01":"{\"xval\":1}"})"},
        {"a coordinate as text", R"({"VipItem01":"{\"xval\":\"1\",\"yval\":2}"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for every row, since the saveItem of the row before has replaced the broken
        // text with a good layout.
        store->setStringForKey(Tools::kLocationsKey, c.text);
        EXPECT_EQ(Tools::getPositionOfItem("VipItem01"), qx::Vec2(0.f, 0.f));
        // The next write leaves a layout that reads.
        Tools::saveItem("VipItem02", qx::Vec2(3.f, 4.f));
        EXPECT_EQ(Tools::getPositionOfItem("VipItem02"), qx::Vec2(3.f, 4.f));
    }
}

TEST_F(VipCollectionToolsTest, ANewItemsFileThatDoesNotReadKeepsTheHeldItems) {
    Tools::addVipCollectionItem("VipItem01");
    Tools::addVipCollectionItem("VipItem02");
    for (const char* text : {"{\"VIP_COLLECTION_ITEM_NEW_DICTIONARY_TAG\":[\"VipItem0", "\x01\x02garbage"}) {
        SCOPED_TRACE(text);
        writeListFile(Tools::newItemsFilePath(), text);
        // The item was marked new above, yet an unreadable list answers false for it.
        EXPECT_FALSE(Tools::getVipCollectionItemIsNewState("VipItem02"));
    }
    EXPECT_GT(logCount("Parse Error"), 0u);

    Tools::addVipCollectionItem("VipItem03");
    EXPECT_EQ(held(), (std::vector<std::string>{"VipItem01", "VipItem02", "VipItem03"}));
    // The list starts afresh with the item just added: the marks of the first two are gone, while
    // the held list, kept apart from it, still grows to three.
    EXPECT_EQ(newItemsText(), newItemsWith("\"VipItem03\""));
    EXPECT_EQ(Tools::getNextUncollectedVipItemTag(), "VipItem04");

    // A held-items file broken on the disk: its copy in the store still holds the items, and the next win
    // adds to them.
    std::ofstream(writablePath() + Tools::kCollectionTag + ".json", std::ios::binary) << "{\"VIP_COLL";
    Tools::addVipCollectionItem("VipItem04");
    EXPECT_EQ(held(), (std::vector<std::string>{"VipItem01", "VipItem02", "VipItem03", "VipItem04"}));
}

TEST_F(VipCollectionToolsTest, AHeldListThatDoesNotReadIsNeitherReplacedNorOfferedFrom) {
    const std::string path = writablePath() + Tools::kCollectionTag + ".json";
    const std::string broken = "{\"VIP_COLLECTION_TAG\":[\"VipItem01\",\"VipIt";
    writeListFile(path, broken);
    EXPECT_TRUE(Tools::isHeldListUnreadable());
    // An empty tag is also the answer for a complete collection; isHeldListUnreadable is what
    // tells the two cases apart.
    EXPECT_EQ(Tools::getNextUncollectedVipItemTag(), "");
    EXPECT_FALSE(Tools::addVipCollectionItem("VipItem02"));
    EXPECT_TRUE(logged("the held items do not read, VipItem02 not added"));
    std::ifstream file(path, std::ios::binary);
    // Both copies must stay byte for byte as they were. An add that started a new list here would
    // leave "VipItem02" alone and wipe out what the broken text still shows of the earlier items.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), broken);
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getStringForKey(path), broken);

    // An emptied list reads: the next item comes again.
    AppSettings::resetCollection(Tools::kCollectionTag);
    EXPECT_FALSE(Tools::isHeldListUnreadable());
    EXPECT_TRUE(Tools::addVipCollectionItem("VipItem02"));
    // The search runs from the start of the catalogue, not from the last item added, so the first
    // item is offered although the second is held.
    EXPECT_EQ(Tools::getNextUncollectedVipItemTag(), "VipItem01");
}
