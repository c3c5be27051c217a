// Seasonal and event progress: the Easter hunt's table and lists, the Christmas 2015 progress keys, the
// workshop's gift position text, the Christmas 2018 schedules shown and the collect-symbol progress.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Types.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/BackupStandIns.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/Values.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"
#include "support/EngineTest.h"

namespace {

using Items = std::vector<std::string>;

// The cases check a result in up to three places: what the AppSettings getter returns, the raw
// text of the store key or of the file under writablePath(), and the log. A getter and setter that
// change the stored format together still agree with each other, so the raw checks are what catch
// a format that older data on a device no longer fits.
class EventProgressTest : public backuptest::BackedUpTest {
protected:
    // Builds the dictionary that the Christmas 2015 setter takes. The number of items is left to
    // the caller, so a case can pass too few on purpose. The total bet goes in as a qx::Double
    // while the items are qx::Number objects.
    qx::Dictionary* christmasProgress(std::vector<double> items, double totalBet) {
        qx::Array* array = qx::Array::create();
        for (double item : items) array->addObject(qx::Number::create(item));
        qx::Dictionary* progress = qx::Dictionary::create();
        progress->setObject(array, "PROGRESS_COLLECTED_ITEMS");
        progress->setObject(qx::Double::create(totalBet), "PROGRESS_AGGREGATED_TOTAL_BET");
        return progress;
    }
};

TEST_F(EventProgressTest, EasterTable) {
    // The order of the rows matters as much as their values, because a theme's stage is its
    // position counted from one. "jungle" stands at index 2, so it must give stage 3 with a chance
    // of 100.
    const std::vector<std::pair<std::string, int>> table = {
        {"casino", 40},   {"egytian", 50}, {"jungle", 100}, {"custom", 100},     {"pirates", 150},
        {"surfing", 200}, {"alien", 200},  {"farm", 200},   {"underwater", 200}, {"rich", 100}};
    Items tags;
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& [tag, chance] = table[i];
        tags.push_back(tag);
        EXPECT_TRUE(AppSettings::isEasterEggTheme(tag));
        EXPECT_EQ(AppSettings::getEasterStageIndex(tag), static_cast<int>(i) + 1) << tag;
        EXPECT_EQ(AppSettings::getProbabilityForEasterEgg(tag), chance) << tag;
    }
    // The tags were gathered in row order, so comparing the vectors checks the order of the full
    // list and not just its members.
    EXPECT_EQ(AppSettings::getEasterEggThemesAll(), tags);
    // An unknown tag answers stage 1, which is also the real stage of "casino", so the stage alone
    // can't tell whether a theme takes part; isEasterEggTheme or the chance of 0 does. "Casino"
    // shows that the case of the letters counts.
    for (const char* other : {"vegas", "Casino", ""}) {
        EXPECT_FALSE(AppSettings::isEasterEggTheme(other));
        EXPECT_EQ(AppSettings::getEasterStageIndex(other), 1);
        EXPECT_EQ(AppSettings::getProbabilityForEasterEgg(other), 0);
    }
}

TEST_F(EventProgressTest, EasterWonAndEnteredLists) {
    // Read before anything is written: a list without a file is simply empty and no error for the
    // caller.
    EXPECT_FALSE(AppSettings::getWonEggOnTheme("jungle"));
    EXPECT_TRUE(AppSettings::getEasterEggThemesWon().empty());
    AppSettings::setWonEggOnTheme("jungle");
    // The second call with the same tag is deliberate. The won list doesn't filter duplicates, and
    // each addition requests its own backup, hence two entries and two log lines below.
    AppSettings::setWonEggOnTheme("jungle");
    EXPECT_EQ(fileText(writablePath() + "easterThemesWon.json"), R"({"easterThemesWon":["jungle","jungle"]})");
    EXPECT_EQ(AppSettings::getEasterEggThemesWon(), (Items{"jungle", "jungle"}));
    EXPECT_TRUE(AppSettings::getWonEggOnTheme("jungle"));
    EXPECT_EQ(logCount(backuptest::backupLine("collection_item_added_easterThemesWon")), 2u);
    EXPECT_EQ(AppSettings::getCollection("easterThemesWon"), (Items{"jungle", "jungle"})) << "the same list file";

    // The entered themes live in a list of their own, so these calls must leave the won list as it
    // is.
    AppSettings::setEnteredEasterTheme("casino");
    AppSettings::setEnteredEasterTheme("rich");
    EXPECT_EQ(AppSettings::getEasterEggThemesEntered(), (Items{"casino", "rich"}));
    EXPECT_TRUE(AppSettings::getEnteredEasterTheme("rich"));
    EXPECT_FALSE(AppSettings::getEnteredEasterTheme("farm"));
    // The two backups counted here are the ones from the two won eggs above; the two entered
    // themes must not raise the number.
    EXPECT_EQ(logCount("backing up user data"), 2u) << "entering backs nothing up";

    // Works because the won eggs are an ordinary collection under this name: resetting the
    // collection also resets the answer of getWonEggOnTheme.
    AppSettings::resetCollection("easterThemesWon");
    EXPECT_FALSE(AppSettings::getWonEggOnTheme("jungle"));
}

TEST_F(EventProgressTest, DamagedEasterFileIsRebuiltFromWhatCanBeRead) {
    // The text stops before the closing bracket and brace, so it isn't valid JSON although the
    // word casino can still be read in it.
    writeFile("easterThemesEntered.json", "{\"easterThemesEntered\":[\"casino\"");
    // The store keeps a copy under the file's full path. It is overwritten too, so that it can't
    // supply the list in place of the damaged file.
    store()->setStringForKey(writablePath() + "easterThemesEntered.json", "");
    EXPECT_FALSE(AppSettings::getEnteredEasterTheme("casino"));
    AppSettings::setEnteredEasterTheme("farm");
    // The entry in the cut text isn't recovered. The next write starts a new list that holds just
    // the theme being entered, and from then on the file can be read again.
    EXPECT_EQ(AppSettings::getEasterEggThemesEntered(), Items{"farm"});
}

TEST_F(EventProgressTest, Christmas2015Progress) {
    // With no progress stored the getter returns a null pointer and not an empty dictionary, so a
    // caller has to test the result before using it.
    EXPECT_EQ(AppSettings::getChristmas2015MatchCollectionProgress(), nullptr);
    AppSettings::setChristmas2015MatchCollectionProgress(christmasProgress({1, 2, 3, 4, 5, 6}, 1234.5));
    // The store keys count from 1 to 6 while the array counts from 0, so the first item lands in
    // the key ending in 1. Each value equals its key's number, which makes an item stored in the
    // wrong place show up.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(store()->getIntegerForKey("christmas_2015_match_progress_item_" + std::to_string(i), 0), i);
    }
    qx::Dictionary* progress = AppSettings::getChristmas2015MatchCollectionProgress();
    ASSERT_NE(progress, nullptr);
    auto* items = dynamic_cast<qx::Array*>(progress->objectForKey("PROGRESS_COLLECTED_ITEMS"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(AppSettings::arrayToVectorInt(items), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // The result of the cast is used without a check, so the getter has to hand the total bet back
    // as a qx::Double. With another type the cast gives null and the test would crash here instead
    // of reporting a failure.
    EXPECT_EQ(dynamic_cast<qx::Double*>(progress->objectForKey("PROGRESS_AGGREGATED_TOTAL_BET"))->getValue(), 1234.5);

    // Three items are too few for the six keys. Item 1 must still be 1 and not 9, which means the
    // length has to be checked before the first key is written; otherwise old and new progress
    // would be mixed.
    AppSettings::setChristmas2015MatchCollectionProgress(christmasProgress({9, 9, 9}, 1.0));
    EXPECT_TRUE(logged("incomplete progress, kept"));
    EXPECT_EQ(store()->getIntegerForKey("christmas_2015_match_progress_item_1", 0), 1)
        << "a short array writes nothing";

    // Five of the six items are still stored, but one gap makes the whole progress count as
    // absent.
    store()->removeKey("christmas_2015_match_progress_item_6");
    EXPECT_EQ(AppSettings::getChristmas2015MatchCollectionProgress(), nullptr);
}

TEST_F(EventProgressTest, GiftPositionText) {
    // A position that was never stored reads as the origin, so the getter's result can't be told
    // apart from a gift that really lies at (0, 0).
    EXPECT_EQ(AppSettings::getChristmasProductionCurrentGiftPosition(), qx::Vec2(0.f, 0.f));
    AppSettings::setChristmasProductionCurrentGiftPosition(qx::Vec2(512.f, 288.5f));
    // Both coordinates are stored as JSON strings without padding zeros: 512 becomes "512" and
    // 288.5 becomes "288.5".
    EXPECT_EQ(store()->getStringForKey("ChristmasWorkshopCurrentGiftPosition", ""), R"({"xval":"512","yval":"288.5"})");
    EXPECT_EQ(AppSettings::getChristmasProductionCurrentGiftPosition(), qx::Vec2(512.f, 288.5f));

    // One text lacks xval, one isn't JSON, and one holds plain numbers. The last would be (1, 2)
    // if numbers were accepted, but the members must be strings, so it reads as the origin like
    // the others.
    for (const char* bad : {R"({"yval":"3"})", "not json", R"({"xval":1,"yval":2})"}) {
        store()->setStringForKey("ChristmasWorkshopCurrentGiftPosition", bad);
        EXPECT_EQ(AppSettings::getChristmasProductionCurrentGiftPosition(), qx::Vec2(0.f, 0.f)) << bad;
    }
    EXPECT_TRUE(logged("JSON Value Exception in: "));
    EXPECT_TRUE(logged("Parse Error - not json"));
    // Here both members are strings, so the text is accepted and each is converted by itself:
    // "abc" becomes 0 while the good "7" is kept.
    store()->setStringForKey("ChristmasWorkshopCurrentGiftPosition", R"({"xval":"abc","yval":"7"})");
    EXPECT_EQ(AppSettings::getChristmasProductionCurrentGiftPosition(), qx::Vec2(0.f, 7.f));
}

TEST_F(EventProgressTest, Christmas2018SchedulesShown) {
    EXPECT_FALSE(AppSettings::getWasChristmas2018DisplayedTodayWithScheduleId("s1"));
    AppSettings::setWasChristmas2018DisplayedTodayWithScheduleId("s1", true);
    // Marking s1 again must not add it twice. Unlike the Easter lists, this one holds an id at
    // most once, so a single removal is enough to forget it.
    AppSettings::setWasChristmas2018DisplayedTodayWithScheduleId("s1", true);
    AppSettings::setWasChristmas2018DisplayedTodayWithScheduleId("s2", true);
    EXPECT_EQ(fileText(writablePath() + "christmas2018DisplayedScheduleIds.json"),
              R"({"christmas2018DisplayedScheduleIds":["s1","s2"]})");
    // Clearing an id that isn't in the list leaves the file's content unchanged.
    AppSettings::setWasChristmas2018DisplayedTodayWithScheduleId("s3", false);
    EXPECT_EQ(fileText(writablePath() + "christmas2018DisplayedScheduleIds.json"),
              R"({"christmas2018DisplayedScheduleIds":["s1","s2"]})");
    AppSettings::setWasChristmas2018DisplayedTodayWithScheduleId("s1", false);
    EXPECT_FALSE(AppSettings::getWasChristmas2018DisplayedTodayWithScheduleId("s1"));
    EXPECT_TRUE(AppSettings::getWasChristmas2018DisplayedTodayWithScheduleId("s2"));
    // Removing the last id leaves the member in place with an empty array.
    AppSettings::setWasChristmas2018DisplayedTodayWithScheduleId("s2", false);
    EXPECT_EQ(fileText(writablePath() + "christmas2018DisplayedScheduleIds.json"),
              R"({"christmas2018DisplayedScheduleIds":[]})");
}

TEST_F(EventProgressTest, CollectSymbolProgress) {
    EXPECT_TRUE(AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress("farm").empty());
    // The position of a number carries meaning, so zeros are stored like other values and the
    // order is kept.
    AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress("farm", {2, 0, 1});
    EXPECT_EQ(store()->getStringForKey("collectSymbolSideExperienceProgress_farm", ""), "[2,0,1]");
    // A blank machine tag is ignored. It must neither touch the progress of "farm" nor create a
    // key made of the bare prefix, which is checked further down.
    AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress("", {5});
    EXPECT_EQ(AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress("farm"),
              (std::vector<int>{2, 0, 1}));
    AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress("farm", {});
    EXPECT_TRUE(AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress("farm").empty())
        << "an empty list replaces the earlier one: a paid bar is stored empty";
    EXPECT_FALSE(store()->keyExists("collectSymbolSideExperienceProgress_"));
    // Writes a cut-off array straight into the store, past the setter. The getter has to answer
    // with an empty list instead of failing on it.
    store()->setStringForKey("collectSymbolSideExperienceProgress_bad", "[1,");
    EXPECT_TRUE(AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress("bad").empty());

    EXPECT_EQ(AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceTotalBetProgress("farm"), 0.0);
    AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceTotalBetProgress("farm", 99.5);
    EXPECT_EQ(AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceTotalBetProgress("farm"), 99.5);
    AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceTotalSpinsProgress("farm", 12);
    EXPECT_EQ(AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceTotalSpinsProgress("farm"), 12);
    // The blank tag is refused for the bet and spin totals as well; otherwise both would land
    // under keys that belong to no machine.
    AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceTotalBetProgress("", 1.0);
    AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceTotalSpinsProgress("", 1);
    EXPECT_FALSE(store()->keyExists("currentTotalBetSum_"));
    EXPECT_FALSE(store()->keyExists("currentTotalSpinsSum_"));
}

}  // namespace
