// The machine catalogue: table sizes and spot values (a typo in a table is a behaviour fault), the lookups'
// defaults for tags without entries and by stage index, the gem prices that go through the key-value store,
// and the lobby's popular, favourite and recent tabs.

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "data/GameConstantsTable.h"
#include "data/Rewards.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// Checks the machine catalogue and the lobby lists through the shared GameConstants object, the
// static AppSettings calls and the key-value store behind them. Table tests compare the rows with
// the ordered tag list, whose positions serve as stage indexes; lookup tests then ask by index and
// by tag, including tags and indexes that have no entry. Gem prices, the popular list and the
// favourite and recent histories are read from the store, so those tests write a key first and
// read through the getter afterwards. Several tests count on a store without earlier values, for
// example a gem price of 0 before the first poll.
class GameConstantsTest : public qxtest::GameTest {
protected:
    GameConstants* constants() { return GameConstants::sharedGameConstants(); }
    qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
};

// A date string (day, month from 0, year minus 1900) at noon.
std::string dateOn(int day, int month, int year) {
    // Value initialisation zeroes the fields that are not set below, such as minutes and seconds,
    // so no indeterminate value can reach the text.
    std::tm time{};
    time.tm_mday = day;
    time.tm_mon = month;
    time.tm_year = year;
    // Noon leaves twelve hours to either midnight, so a shift of an hour by daylight saving could
    // not move the date to another day.
    time.tm_hour = 12;
    return Rewards::tmToString(time);
}

TEST_F(GameConstantsTest, OrderedMachineListHasItsFixedOrder) {
    const std::vector<std::string> tags = GameConstants::getStageTags();
    // An assertion that stops the test, because the checks below index up to 152 and would read
    // past the end of a shorter list.
    ASSERT_EQ(tags.size(), 153u);
    EXPECT_EQ(tags[0], "adventure_world");
    EXPECT_EQ(tags[1], "vip_lounge");
    EXPECT_EQ(tags[62], "Africa");
    // The list is not alphabetical: witch (65) stands between australia (64) and casino (66).
    // Sorting it, or inserting a tag in the middle, shifts the stage indexes that the lookups by
    // index take.
    EXPECT_EQ(tags[65], "witch");
    EXPECT_EQ(tags[64], "australia");
    EXPECT_EQ(tags[66], "casino");
    EXPECT_EQ(tags[119], "American");
    EXPECT_EQ(tags[151], "classic_slot");
    EXPECT_EQ(tags[152], "video_poker");
    // A set collapses equal strings, so its size matches the list's only when the tags are
    // distinct. A repeated tag would make the way from tag to index ambiguous.
    EXPECT_EQ(std::set<std::string>(tags.begin(), tags.end()).size(), 153u) << "no tag twice";

    const std::vector<std::string> popular = GameConstants::getDefaultPopularStageTags();
    ASSERT_EQ(popular.size(), 17u);
    EXPECT_EQ(popular.front(), "adventure_world");
    EXPECT_EQ(popular[2], "retro");
    EXPECT_EQ(popular.back(), "witch");
}

TEST_F(GameConstantsTest, CatalogueRowsFollowTheOrderedListAndKeepTheirCounts) {
    const std::vector<StageCatalogueRow>& rows = GameConstantsTable::catalogue();
    // The 168 rows are the 153 of the ordered list followed by 15 further machines, so the loop
    // below stays inside the table.
    ASSERT_EQ(rows.size(), 168u);
    const std::vector<std::string> tags = GameConstants::getStageTags();
    // Row i must describe the machine at stage index i. A row moved within the first 153 fails
    // here even when its own values are right.
    for (size_t i = 0; i < tags.size(); ++i) EXPECT_EQ(rows[i].tag, tags[i]) << "row " << i;

    // Counts rows per unlock level. Reading a level that no row has gives 0 from the map, so a
    // missing level shows as a failed count.
    std::map<int, int> levels;
    int withLevel = 0, withPrice = 0, withSize = 0, withButton = 0;
    for (const StageCatalogueRow& row : rows) {
        // kNone means that the row has no value, which differs from 0: castle has level 0 and is
        // counted, kitties has no level and is skipped.
        if (row.unlockLevel != StageCatalogueRow::kNone) {
            ++withLevel;
            ++levels[row.unlockLevel];
            EXPECT_LE(row.unlockLevel, 500) << row.tag;
        }
        // The comparison adds 1 or 0, so this counts the rows that have a price, a price of 0
        // included.
        withPrice += row.gemUnlockPrice != StageCatalogueRow::kNone;
        if (row.blockSize != StageCatalogueRow::kNone) {
            ++withSize;
            EXPECT_TRUE(row.blockSize == 1 || row.blockSize == 2) << row.tag;
        }
        withButton += row.hasButtonType;
    }
    // One row of 168 lacks a level, and the spot values below show it to be kitties, which also
    // accounts for the one missing block size.
    EXPECT_EQ(withLevel, 167);
    EXPECT_EQ(levels[0], 18);
    EXPECT_EQ(levels[1], 63);
    // Four rows have no gem price; they appear among the spot values as vip_lounge, lady_claus,
    // mermaids_tale and tournaments. A row given or losing a price changes this total.
    EXPECT_EQ(withPrice, 164);
    EXPECT_EQ(withSize, 167);
    EXPECT_EQ(withButton, 166);
}

TEST_F(GameConstantsTest, CatalogueSpotValuesMatchTheirRows) {
    // Rows from every stretch of the table, the out-of-order levels and the further machines included.
    struct Row {
        const char* tag;
        int level;
        int gemPrice;
        int blockSize;
    };
    const int none = StageCatalogueRow::kNone;
    // clang-format off
    const std::vector<Row> rows = {
        {"adventure_world", 1, 1, 1},   {"vip_lounge", 250, none, 1},   {"lady_claus", 0, none, 2},
        {"christmas_star", 1, 50, 2},   {"golden_bat", 1, 28, 2},       {"kronos_mystery", 1, 0, 2},
        {"space_adventures", 17, 1, 1}, {"super_heroes", 180, 180, 2},  {"desert_night", 58, 160, 2},
        {"crafting", 290, 1, 2},        {"gladiator", 0, 220, 2},       {"Africa", 1, 1, 1},
        {"egytian", 1, 1, 1},           {"custom", 5, 2, 1},            {"christmas_2015_match", 28, 14, 1},
        {"mysterymanor", 26, 13, 1},    {"retro", 1, 1, 1},             {"American", 230, 115, 1},
        {"medieval", 215, 107, 1},      {"texas", 420, 210, 1},         {"robinson_crusoe", 400, 200, 1},
        {"cabaret", 500, 247, 1},       {"classic_slot", 0, 290, 2},    {"video_poker", 15, 7, 1},
        {"arcade", 0, 1, 2},            {"castle", 0, 0, 1},            {"kitties", none, 300, none},
        {"mermaids_tale", 1, none, 2},  {"tournaments", 0, none, 1},    {"wolfpack", 1, 1, 2},
    };
    // clang-format on
    std::map<std::string, const StageCatalogueRow*> byTag;
    // The map keeps pointers into the table and not copies, which relies on catalogue() handing
    // out one lasting vector that does not change while the map is in use.
    for (const StageCatalogueRow& row : GameConstantsTable::catalogue()) byTag[row.tag] = &row;
    // A second row with the same tag would overwrite the first pointer and leave the map smaller
    // than 168.
    ASSERT_EQ(byTag.size(), 168u) << "no tag twice";
    for (const Row& expected : rows) {
        // Has to come before the subscript below: on an absent tag, operator[] would insert a null
        // pointer, which would then be dereferenced.
        ASSERT_TRUE(byTag.count(expected.tag)) << expected.tag;
        const StageCatalogueRow& row = *byTag[expected.tag];
        EXPECT_EQ(row.unlockLevel, expected.level) << expected.tag;
        EXPECT_EQ(row.gemUnlockPrice, expected.gemPrice) << expected.tag;
        EXPECT_EQ(row.blockSize, expected.blockSize) << expected.tag;
    }
    const std::vector<std::string> further = {
        "adventure_easter", "adventure_halloween", "adventure_space", "arcade",        "castle",
        "elemental",        "gears_of_fortune",    "kitties",         "mermaids_tale", "red_yellow_blue",
        "scrabble",         "sushi_machine",       "tournaments",     "winner",        "wolfpack"};
    std::vector<std::string> tail;
    // Starts at 153, the first position after the ordered list, and collects the tags up to 167.
    // The vectors are compared in order, so the further machines must keep their alphabetical
    // sequence as well as their names.
    for (size_t i = 153; i < GameConstantsTable::catalogue().size(); ++i) {
        tail.push_back(GameConstantsTable::catalogue()[i].tag);
    }
    EXPECT_EQ(tail, further);
}

TEST_F(GameConstantsTest, LookupsByStageIndexFollowTheOrderedList) {
    // Puts the built-in gem prices into the store. A price lookup by tag answers 0 until this has
    // run, so it comes before the price checks.
    constants()->pollServerForStageUnlockGemPrice();
    struct IndexCase {
        int index;
        int level;
        int gemPrice;
        int blockSize;
        int buttonType;
    };
    // Index 0 is adventure_world, 1 is vip_lounge, whose missing gem price reads as 0, and 152 is
    // video_poker, the last valid index. The indexes -1, 153 and 100000 lie outside the list and
    // give level 0, price 0, block size 1 and button type 1.
    const std::vector<IndexCase> cases = {
        {0, 1, 1, 1, 1},    {1, 250, 0, 1, 1}, {32, 180, 180, 2, 1}, {129, 360, 180, 1, 1}, {138, 500, 247, 1, 1},
        {152, 15, 7, 1, 1}, {-1, 0, 0, 1, 1},  {153, 0, 0, 1, 1},    {100000, 0, 0, 1, 1},
    };
    for (const IndexCase& c : cases) {
        EXPECT_EQ(constants()->returnLevelNumForStageUnlock(c.index), c.level) << c.index;
        EXPECT_EQ(constants()->returnGemPriceForStageUnlock(c.index), c.gemPrice) << c.index;
        EXPECT_EQ(constants()->returnBlockSizeForStageByIndex(c.index), c.blockSize) << c.index;
        EXPECT_EQ(constants()->returnThemeButtonTypeForStageByIndex(c.index), c.buttonType) << c.index;
    }
    // An index outside 0 to 152 gives this placeholder tag. The lookups by tag treat it like an
    // unknown machine, with the same defaults that the out-of-range indexes above get.
    EXPECT_EQ(AppSettings::getStageTag(-1), "StageTagNotAvailable");
    EXPECT_EQ(AppSettings::getStageTag(153), "StageTagNotAvailable");
    EXPECT_EQ(AppSettings::getStageTag(66), "casino");
    EXPECT_EQ(AppSettings::getStageIndex("witch"), 65);
    EXPECT_EQ(AppSettings::getStageIndex("africa"), -1) << "tags are case-sensitive";
    EXPECT_EQ(AppSettings::getStageIndex("kitties"), -1) << "a lounge machine is not in the lobby list";
    EXPECT_TRUE(AppSettings::isStageFoundInLobby("bluestreef"));
    EXPECT_FALSE(AppSettings::isStageFoundInLobby("StageTagNotAvailable"));
}

TEST_F(GameConstantsTest, LookupsByTag) {
    struct TagCase {
        const char* tag;
        int level;
        int blockSize;
        int buttonType;
    };
    // The fallbacks are not uniform. The kitties row has neither level nor block size, and the
    // lookups answer 0 and 2; an unknown tag gets 0 and 1. The button type of mermaids_tale is 0,
    // where an unknown tag gets 1.
    const std::vector<TagCase> cases = {
        {"mermaid", 360, 1, 1},       {"kitties", 0, 2, 1},  // a lounge machine with only a gem price
        {"mermaids_tale", 1, 2, 0},   {"vip_lounge", 250, 1, 1}, {"medusa", 1, 2, 1}, {"StageTagNotAvailable", 0, 1, 1},
        {"no_such_machine", 0, 1, 1},
    };
    for (const TagCase& c : cases) {
        EXPECT_EQ(constants()->returnLevelNumForStageUnlockByTag(c.tag), c.level) << c.tag;
        EXPECT_EQ(constants()->returnBlockSizeForStageByTag(c.tag), c.blockSize) << c.tag;
        EXPECT_EQ(constants()->returnThemeButtonTypeForStageByTag(c.tag), c.buttonType) << c.tag;
    }
    // Asks again for a tag the loop has already looked up. A lookup through a map's operator[]
    // would have inserted a zero the first time and would answer 0 now instead of 1.
    EXPECT_EQ(constants()->returnBlockSizeForStageByTag("no_such_machine"), 1) << "a lookup adds no entry";
    // An empty tag gives -1, which callers can tell apart from the 0 of a machine such as medusa.
    EXPECT_EQ(constants()->returnGemPriceForStageByStage(""), -1);
    EXPECT_EQ(constants()->returnGemPriceForStageByStage("medusa"), 0);
    // Chapter prices are separate from machine unlock prices: adventure_world has a gem price of 1
    // in the catalogue but answers 0 as a chapter.
    EXPECT_EQ(constants()->returnGemPriceForMapChapterByChapterTag("adventure_space"), 50);
    EXPECT_EQ(constants()->returnGemPriceForMapChapterByChapterTag("adventure_world"), 0);
}

TEST_F(GameConstantsTest, GemUnlockPricesAreReadFromTheStore) {
    // The catalogue has a price for mermaid, yet the lookup answers 0, because it reads the store
    // and does not fall back to the table.
    EXPECT_EQ(constants()->returnGemPriceForStageUnlockByTag("mermaid"), 0) << "nothing stored yet";

    constants()->pollServerForStageUnlockGemPrice();
    // No pending writes may remain after the poll, so the prices do not depend on a later flush.
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getPendingCount(), 0u) << "flushed";
    EXPECT_EQ(constants()->returnGemPriceForStageUnlockByTag("mermaid"), 180);
    EXPECT_EQ(constants()->returnGemPriceForStageUnlockByTag("golden_bat"), 28);
    EXPECT_EQ(constants()->returnGemPriceForStageUnlockByTag("kitties"), 300);
    EXPECT_EQ(constants()->returnGemPriceForStageUnlockByTag("vip_lounge"), 0) << "no built-in price";

    // The setter replaces the whole stored set and does not merge: golden_bat falls from 28 to 0
    // because the new map names only mermaid.
    constants()->setStageUnlockGemPrices({{"mermaid", 25}});
    EXPECT_EQ(constants()->returnGemPriceForStageUnlockByTag("mermaid"), 25);
    EXPECT_EQ(constants()->returnGemPriceForStageUnlockByTag("golden_bat"), 0) << "the new prices replace all";

    // Text that is not a JSON object gives 0, as do an absent member and a null one. A fraction is
    // cut and not rounded, so 7.9 becomes 7.
    const std::map<std::string, int> stored = {
        {"not json", 0}, {"[1]", 0}, {"{}", 0}, {"{\"mermaid\":7.9}", 7}, {"{\"mermaid\":null}", 0}};
    for (const auto& [text, price] : stored) {
        // Writes the raw text past the setter. The next lookup must already see it, so a price
        // cached between calls would fail here.
        qx::KeyValueStore::getInstance()->setStringForKey("stage_unlock_gem_price_key", text);
        EXPECT_EQ(constants()->returnGemPriceForStageUnlockByTag("mermaid"), price) << text;
    }
}

// Adds a started application to the fixture, because the popular tab's choice of list depends on
// whether this is the first run ever.
class PopularTabTest : public GameConstantsTest {
protected:
    void SetUp() override {
        GameConstantsTest::SetUp();
        // A later run: a version was saved before, so this is not the first run ever.
        store()->setStringForKey("appVersion", "1.0");
        // Must follow the stored version: the first-run state is worked out while the application
        // starts, and an empty version would make this a first run.
        startApp();
    }
    void startApp() {
        // The new application is built before the assignment destroys the old one, so on a restart
        // two of them exist for a moment.
        _app = std::make_unique<GameApplication>();
        _app->setFirstRunParameters();
    }
    // Takes the expected list from the same filter the tab uses, so the comparisons hold whichever
    // downloaded assets are present.
    std::vector<std::string> filteredDefaults() {
        return AppSettings::getRelevantStagesForPopularTabForUserFromStageArray(
            GameConstants::getDefaultPopularStageTags());
    }
    std::unique_ptr<GameApplication> _app;
};

TEST_F(PopularTabTest, StoredListIsShownOnlyWhenTheFilterKeepsItWhole) {
    const std::vector<std::string> defaults = filteredDefaults();
    // With an empty default list, the comparisons below would also accept a tab that shows
    // nothing.
    ASSERT_FALSE(defaults.empty());
    EXPECT_EQ(constants()->getPopularStageTags(), defaults) << "nothing stored";

    struct StoredCase {
        std::string text;
        bool showsStored;
    };
    // The filter must return the stored list unshortened. For casino, casino it returns one entry
    // of two, so the defaults are shown. An empty array loses nothing to the filter but still
    // counts as no list.
    const std::vector<StoredCase> cases = {
        {R"(["casino","medusa","witch"])", true},
        {R"(["casino","no_such_machine","witch"])", false},  // one machine dropped: the whole default list
        {R"(["casino","casino"])", false},                   // a repeat is dropped by the filter
        {R"(["casino",7])", false},
        {R"({"casino":1})", false},
        {"[]", false},
        {"not json", false},
        {R"(["casino","medusa","witch",)" + qxtest::deeplyNested() + "]", false},
    };
    for (const StoredCase& c : cases) {
        // Cut to 60 characters because the deeply nested case would otherwise flood the failure
        // message.
        SCOPED_TRACE(c.text.substr(0, 60));
        store()->setStringForKey("popular_stages_array", c.text);
        const std::vector<std::string> shown = constants()->getPopularStageTags();
        if (c.showsStored) {
            EXPECT_EQ(shown, (std::vector<std::string>{"casino", "medusa", "witch"}));
        } else {
            EXPECT_EQ(shown, defaults);
        }
    }
}

TEST_F(PopularTabTest, FirstRunShowsTheDefaultsUntilTheLobbyWasSeen) {
    store()->setStringForKey("popular_stages_array", R"(["casino","medusa"])");
    store()->setStringForKey("appVersion", "");
    // SetUp has already started the application as a later run, so it has to start again for the
    // emptied version to count.
    startApp();
    ASSERT_TRUE(_app->launch().firstRunEver);
    EXPECT_EQ(constants()->getPopularStageTags(), filteredDefaults());
    // Takes effect without a restart: the tab checks the flag when it is asked, and the list
    // stored at the beginning then appears.
    AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
    EXPECT_EQ(constants()->getPopularStageTags(), (std::vector<std::string>{"casino", "medusa"}));
}

TEST_F(PopularTabTest, LoungeMachinesPassTheFilterOnlyWithTheLoungeAssets) {
    // The lounge's assets are a downloaded package: absent in a fresh writable folder.
    const bool loungeAssets = AppSettings::getStageAssetsAvailable("vip_lounge");
    // The second casino and the unknown nope are dropped either way; only kitties depends on the
    // assets.
    const std::vector<std::string> filtered =
        AppSettings::getRelevantStagesForPopularTabForUserFromStageArray({"casino", "kitties", "casino", "nope"});
    EXPECT_EQ(filtered,
              loungeAssets ? (std::vector<std::string>{"casino", "kitties"}) : (std::vector<std::string>{"casino"}));
}

TEST_F(GameConstantsTest, FavouritesAndRecentMachinesAreNewestFirst) {
    // Dates compare by their calendar meaning: the 2nd of a later month is newer than the 30th of an
    // earlier one, although "0002..." sorts before "0030..." as text.
    store()->setStringForKey("StagesFavoritesHistory",
                             "{\"casino\":\"" + dateOn(30, 0, 124) + "\",\"witch\":\"" + dateOn(2, 1, 124) + "\"}");
    // The lounge favourite, 31 January, falls between casino on 30 January and witch on 2
    // February. The two stored histories must therefore be merged before sorting; appending one to
    // the other would misplace kitties.
    store()->setStringForKey("StagesFavoritesHistoryVip", "{\"kitties\":\"" + dateOn(31, 0, 124) + "\"}");
    EXPECT_EQ(constants()->getFavoritesStagesFromDefaults(), (std::vector<std::string>{"witch", "kitties", "casino"}));

    std::string entries = "{";
    const std::vector<std::string> tags = GameConstants::getStageTags();
    // Gives tags 1 to 12 the dates 1 to 12 March 2024, so a higher index means a newer entry.
    for (int day = 1; day <= 12; ++day) {
        if (day > 1) entries += ",";
        entries += "\"" + tags[static_cast<size_t>(day)] + "\":\"" + dateOn(day, 2, 124) + "\"";
    }
    entries += "}";
    store()->setStringForKey("StagesEntryHistory", entries);
    std::vector<std::string> expected;
    // Days 12 down to 3 make ten entries; days 1 and 2 are the oldest and drop out.
    for (int day = 12; day >= 3; --day) expected.push_back(tags[static_cast<size_t>(day)]);
    EXPECT_EQ(constants()->getRecentStagesFromDefaults(), expected) << "the ten newest of twelve";

    // A tag under both keys is listed twice; unusable texts and members add nothing.
    store()->setStringForKey("StagesEntryHistory", "{\"casino\":\"" + dateOn(1, 3, 124) + "\",\"medusa\":5}");
    store()->setStringForKey("StagesEntryHistoryVip", "{\"casino\":\"" + dateOn(2, 3, 124) + "\"}");
    EXPECT_EQ(constants()->getRecentStagesFromDefaults(), (std::vector<std::string>{"casino", "casino"}));
    // A history edited to nest very deep keeps its dated machines; the next machine played writes it back flat.
    store()->setStringForKey("StagesEntryHistoryVip", "{}");
    store()->setStringForKey("StagesEntryHistory",
                             "{\"casino\":\"" + dateOn(1, 3, 124) + "\",\"x\":" + qxtest::deeplyNested() + "}");
    EXPECT_EQ(constants()->getRecentStagesFromDefaults(), (std::vector<std::string>{"casino"}));
    Tools::AddStageEntryToDefaults("witch");
    std::vector<std::string> recent = constants()->getRecentStagesFromDefaults();
    // Sorted by name, so the check does not depend on how the date of the entry just added
    // compares with casino's.
    std::sort(recent.begin(), recent.end());
    EXPECT_EQ(recent, (std::vector<std::string>{"casino", "witch"}));
    // The short text shows that the nested member was left out when the history was written back.
    EXPECT_LT(store()->getStringForKey("StagesEntryHistory").size(), 100u);
    // Both keys get the same unusable text, since a readable history under either one would still
    // list its machines.
    for (const char* text : {"[\"casino\"]", "not json", ""}) {
        store()->setStringForKey("StagesEntryHistory", text);
        store()->setStringForKey("StagesEntryHistoryVip", text);
        EXPECT_TRUE(constants()->getRecentStagesFromDefaults().empty()) << text;
    }
    // Dates that do not read take fields of the current time; the sort must still be a sound ordering.
    std::string unreadable = "{";
    // Every third entry, 14 of the 40, has an unreadable date. The others fall on days 1 to 28 of
    // May, and some coincide: entries 1 and 29 both get day 2. Sorting with an inconsistent
    // comparison is undefined behaviour in C++, so ties and unreadable dates must still compare
    // consistently.
    for (size_t i = 0; i < 40; ++i) {
        if (i > 0) unreadable += ",";
        unreadable += "\"" + tags[i] + "\":\"" +
                      (i % 3 == 0 ? std::string("x") : dateOn(1 + static_cast<int>(i % 28), 4, 124)) + "\"";
    }
    unreadable += "}";
    store()->setStringForKey("StagesFavoritesHistory", unreadable);
    store()->setStringForKey("StagesFavoritesHistoryVip", "{}");
    // Favourites have no limit of ten as the recent machines do, so the 40 entries must all come
    // back.
    EXPECT_EQ(constants()->getFavoritesStagesFromDefaults().size(), 40u);

    store()->setStringForKey("StagesFavoritesHistory", "{}");
    store()->setStringForKey("StagesFavoritesHistoryVip", "{}");
    EXPECT_TRUE(constants()->getFavoritesStagesFromDefaults().empty());
}

TEST_F(GameConstantsTest, SpecialGiftTextIsKeptAsACopy) {
    std::string text = "1000 coins";
    constants()->setSpecialGift(text.c_str());
    // Changes the caller's buffer in place. Had only the pointer been kept, the gift would now
    // read 9000 coins.
    text[0] = '9';
    EXPECT_EQ(constants()->getSpecialGift(), "1000 coins");
    constants()->setSpecialGift("");
    EXPECT_EQ(constants()->getSpecialGift(), "");
    // A null pointer is accepted, and the getter answers with an empty text afterwards.
    constants()->setSpecialGift(nullptr);
    EXPECT_EQ(constants()->getSpecialGift(), "");
}

}  // namespace
