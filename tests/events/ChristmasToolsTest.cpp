// The Christmas 2014 home's state: the calendar of the season in the device's local time, the gifts' coin
// value, the owned ornaments and the file of where the hung ornaments sit, including a file that is gone
// or does not read.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/WallClock.h"
#include "collections/Collection.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/String.h"
#include "events/christmas/ChristmasTools.h"
#include "platform/FileUtils.h"
#include "support/GameTest.h"
#include "support/ScopedTimeZone.h"

namespace {

// Checks ChristmasTools from the outside, by setting its inputs and reading back both its answers
// and what it stored. The clock and time zone are pinned for the calendar, g_nLevel and
// AppSettings feed the coin values, and the ornament file is written and read directly, so that a
// fault shared by the saving and reading code would still show. Table rows run in sequence within
// one test, and state from one row can carry into the next. Log texts are part of what is
// expected, so rewording a message can fail a test here.
constexpr double kDec24 = 1419379200.0;  // 2014-12-24 00:00 UTC
// In seconds. Multiples of it land on the same local hour because the zones used below are fixed
// offsets with no daylight saving rule.
constexpr double kDay = 86400.0;

class ChristmasToolsTest : public qxtest::GameTest {
protected:
    // The ownership test counts up from nothing owned, so the ornament collection is emptied here,
    // after the base fixture is ready.
    void SetUp() override {
        qxtest::GameTest::SetUp();
        AppSettings::resetCollection(ChristmasTools::kOrnamentCollectionTag);
    }
    // Tells presence only: a file that holds an empty dictionary counts as existing too.
    bool fileExists() const { return qx::FileUtils::getInstance()->isFileExist(ChristmasTools::getOrnamentFilePath()); }
};

// The defaults are read before anything is set. A place of zero also stands for "not hung", so the
// saved state has to be checked beside it. The check for the file comes after the reads, since it
// is there to show that they create nothing.
TEST_F(ChristmasToolsTest, AFreshInstallHasFiveGiftsNoFlagsAndNoHungOrnament) {
    EXPECT_EQ(ChristmasTools::getChristmasGiftCount(), 5);
    EXPECT_FALSE(ChristmasTools::getDidEnterChristmas2014Home());
    EXPECT_FALSE(ChristmasTools::getHasExperiencedChristmas2014Morning());
    // The key texts are spelled out so that a renamed key fails here.
    EXPECT_EQ(ChristmasTools::getDidEnterChristmas2014HomeUserDefaultsKey(), "DID_ENTER_CHRISTMAS_2014_HOME");
    EXPECT_EQ(ChristmasTools::getHasExperiencedChristmas2014MorningUserDefaultsKey(),
              "HAS_EXPERIENCED_CHRISTMAS_2014_MORNING");
    EXPECT_EQ(ChristmasTools::getOrnamentFilePath(), writablePath() + "ORNAMENT_LOCATION_DICTIONARY_TAG");
    for (const char* tag : {"ChristmasHomeOrnament01", "ChristmasHomeOrnament40"}) {
        EXPECT_FALSE(ChristmasTools::getOrnamentSavedState(tag)) << tag;
        EXPECT_EQ(ChristmasTools::getPositionOfOrnament(tag), qx::Vec2::ZERO) << tag;
    }
    EXPECT_FALSE(fileExists()) << "reading makes no file";

    ChristmasTools::setDidEnterChristmas2014Home(true);
    ChristmasTools::setHasExperiencedChristmas2014Morning(true);
    EXPECT_TRUE(ChristmasTools::getDidEnterChristmas2014Home());
    EXPECT_TRUE(ChristmasTools::getHasExperiencedChristmas2014Morning());
}

// Before and after are exact opposites in each row, while the period is narrower: it opens with
// "after" at local midnight on Christmas day and closes five days later, when "after" stays true.
TEST_F(ChristmasToolsTest, TheSeasonFollowsTheLocalCalendarDay) {
    struct Case {
        const char* zone;
        double when;
        bool before;
        bool after;
        bool period;
    };
    const Case cases[] = {
        {"UTC", kDec24 + 12 * 3600, true, false, false},            // 24 December, noon
        {"UTC", kDec24 + kDay - 1, true, false, false},             // 24 December, 23:59:59
        {"UTC", kDec24 + kDay, false, true, true},                  // Christmas day, midnight
        {"UTC", kDec24 + 5 * kDay + 23 * 3600, false, true, true},  // 29 December, 23:00
        {"UTC", kDec24 + 6 * kDay, false, true, false},             // 30 December: the season is over
        {"UTC", kDec24 + 400 * kDay, false, true, false},           // a year on
        {"UTC", kDec24 - 30 * kDay, true, false, false},            // November
        // 23:30 on the 24th in Greenwich is already Christmas day an hour east, and still the 24th an hour
        // west of it: the local day counts, not the server's.
        {"XST-1", kDec24 + kDay - 1800, false, true, true},
        {"XST+1", kDec24 + kDay + 1800, true, false, false},
        {"XST+1", kDec24 + 6 * kDay + 1800, false, true, true},  // 29 December, 23:30 local
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.when));
        // In zone names of this form the sign counts westward: XST-1 is one hour ahead of UTC and
        // XST+1 one hour behind. So 00:30 UTC on Christmas day is 23:30 on the 24th in XST+1,
        // still before Christmas.
        qxtest::ScopedTimeZone zone(c.zone);
        qx::WallClock::pin(c.when);
        EXPECT_EQ(ChristmasTools::isNowBeforeChristmas2014(), c.before);
        EXPECT_EQ(ChristmasTools::isNowAfterChristmas2014(), c.after);
        EXPECT_EQ(ChristmasTools::isNowChristmas2014Period(), c.period);
        EXPECT_TRUE(logged(c.after ? "ChristmasTools IS NOW AFTER CHRISTMAS" : "ChristmasTools IS BEFORE CHRISTMAS"));
    }
    // The zone of the last row ended with its loop pass, so the countdown needs its own. The clock
    // stands at 01:01:01 on the 24th, which leaves 22:58:59 to midnight, written as days, hours,
    // minutes and seconds.
    qxtest::ScopedTimeZone zone("UTC");
    qx::WallClock::pin(kDec24 + 3600 + 60 + 1);
    EXPECT_EQ(ChristmasTools::getTimeUntilChristmasString(), "00:22:58:59");
}

// One gift is worth 20 * level + 480, and the gifts' value is count * that + saved wins. At level
// 10 a gift is 200 + 480 = 680; at level 1, five gifts are 5 * 500 = 2500, and 1000 saved wins
// make it 3500.
TEST_F(ChristmasToolsTest, GiftsAreWorthTwentyCoinsALevelPlusFourHundredEighty) {
    struct Case {
        int level;
        int count;
        int64_t savedWins;
        int64_t value;
    };
    const Case cases[] = {
        {10, 1, 0, 680},
        {1, 5, 0, 2500},
        {1, 5, 1000, 3500},
        {10, 0, 12345678901LL, 12345678901LL},  // the saved wins keep all 64 bits
        {100, 3, 7, 3 * 2480 + 7},
        {10, -2, 0, 0},  // a count below zero (a damaged store) is none: never a negative prize or a fortune
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.count << " gifts");
        // The level is not an argument of getGiftsValue: it is read from this global, so it must
        // be set before the call.
        g_nLevel = c.level;
        AppSettings::setNumberOfChristmasGifts(c.count);
        AppSettings::setChristmasSavedWins(c.savedWins);
        EXPECT_EQ(ChristmasTools::getGiftsValue(), c.value);
    }
    g_nLevel = 10;
    // The count comes from the argument here, not from the store: the last row stored -2, yet one
    // gift still gives 680.
    EXPECT_EQ(ChristmasTools::getPrizeByGiftsNumber(1), 680);
    EXPECT_EQ(ChristmasTools::getPrizeByGiftsNumber(3), 2040);
    EXPECT_EQ(ChristmasTools::getPrizeByGiftsNumber(0), 0);
    // Beyond 32 bits: 3,000,000 gifts at level 100 are 7,440,000,000 coins, not a wrapped amount.
    g_nLevel = 100;
    // 3,000,000 * 2480 is over three times what a signed 32-bit integer holds, so the product has
    // to be formed in 64 bits, not widened afterwards.
    EXPECT_EQ(ChristmasTools::getPrizeByGiftsNumber(3000000), 7440000000LL);
    AppSettings::setNumberOfChristmasGifts(3000000);
    AppSettings::setChristmasSavedWins(0);
    EXPECT_EQ(ChristmasTools::getGiftsValue(), 7440000000LL);
    g_nLevel = 10;

    // Adding and removing log the new count and keep it stored.
    AppSettings::setNumberOfChristmasGifts(5);
    ChristmasTools::addChristmasGiftCount(2);
    EXPECT_TRUE(logged("ChristmasTools ADD 7"));
    EXPECT_EQ(AppSettings::getNumberOfChristmasGifts(), 7);
    ChristmasTools::removeChristmasGiftCount(7);
    EXPECT_TRUE(logged("ChristmasTools REM 0"));
    EXPECT_EQ(ChristmasTools::getChristmasGiftCount(), 0);
    // A stored count at the edge of the integer (a corrupt store) is kept rather than wrapped.
    AppSettings::setNumberOfChristmasGifts(std::numeric_limits<int>::max());
    ChristmasTools::addChristmasGiftCount(1);
    EXPECT_EQ(ChristmasTools::getChristmasGiftCount(), std::numeric_limits<int>::max());
    EXPECT_TRUE(logged("do not fit; the count stays"));
    // The lower edge is handled on reading: the stored number is refused with a log and 0 is
    // returned, whereas the upper edge above is a valid count that just cannot grow.
    AppSettings::setNumberOfChristmasGifts(std::numeric_limits<int>::min());
    EXPECT_EQ(ChristmasTools::getChristmasGiftCount(), 0) << "a stored count below 0 is none";
    EXPECT_TRUE(logged("AppSettings - refused stored christmasGiftCount"));
}

// The items array is the fixed catalogue of forty tags, the collected array what the player owns.
// A tag must match the catalogue exactly, including case and the two-digit number, or the add
// changes nothing.
TEST_F(ChristmasToolsTest, OnlyTheFortyOrnamentsCanBeOwnedAndEachOnce) {
    Collection* ornaments = ChristmasTools::getChristmasItems();
    ASSERT_NE(ornaments, nullptr);
    EXPECT_EQ(ornaments->getCollectionTag(), "christmasHomeOrnamentCollection");
    ASSERT_EQ(ornaments->getCollectionItemsArray().size(), 40u);
    EXPECT_EQ(ornaments->getCollectionItemsArray().front(), "ChristmasHomeOrnament01");
    EXPECT_EQ(ornaments->getCollectionItemsArray().back(), "ChristmasHomeOrnament40");

    struct Case {
        const char* tag;
        size_t ownedAfter;
    };
    // The rows build on each other, so their order matters: ownedAfter is the running total. It
    // stays 1 through the repeat and the four unknown tags, and reaches 2 with ornament 40.
    const Case cases[] = {
        {"ChristmasHomeOrnament07", 1}, {"ChristmasHomeOrnament07", 1},  // owned already: no second unit
        {"ChristmasHomeOrnament41", 1}, {"christmashomeornament02", 1}, {"ChristmasHomeOrnament7", 1}, {"", 1},
        {"ChristmasHomeOrnament40", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ChristmasTools::addChristmasItem(c.tag);
        EXPECT_EQ(ChristmasTools::getChristmasItems()->getCollectedItemsArray().size(), c.ownedAfter);
    }
    EXPECT_TRUE(ChristmasTools::getChristmasItems()->wasItemCollected("ChristmasHomeOrnament07"));
    EXPECT_EQ(ChristmasTools::getChristmasItems()->getItemQuantityByItemTag("ChristmasHomeOrnament07"), 1);
}

// Coordinates such as 20.25 and 411.125 are exact in binary and fit in six decimals, so they
// survive the trip through text and can be compared for equality.
TEST_F(ChristmasToolsTest, TheOrnamentFileKeepsTheLastPlaceOfEachHungOrnament) {
    ChristmasTools::saveOrnament("ChristmasHomeOrnament03", qx::Vec2(10.5f, 20.25f));
    ChristmasTools::saveOrnament("ChristmasHomeOrnament03", qx::Vec2(300.f, 411.125f));
    ChristmasTools::saveOrnament("ChristmasHomeOrnament09", qx::Vec2(-4.f, 0.f));
    EXPECT_TRUE(ChristmasTools::getOrnamentSavedState("ChristmasHomeOrnament03"));
    EXPECT_EQ(ChristmasTools::getPositionOfOrnament("ChristmasHomeOrnament03"), qx::Vec2(300.f, 411.125f));
    EXPECT_EQ(ChristmasTools::getPositionOfOrnament("ChristmasHomeOrnament09"), qx::Vec2(-4.f, 0.f));

    // The file as the engine's property list: one dictionary of two six-decimal texts per ornament.
    qx::Dictionary* file = qx::Plist::readDictionary(ChristmasTools::getOrnamentFilePath());
    // Three saves leave two entries, as the second save of ornament 03 replaced the first.
    ASSERT_EQ(file->count(), 2u);
    auto* third = dynamic_cast<qx::Dictionary*>(file->objectForKey("ChristmasHomeOrnament03"));
    ASSERT_NE(third, nullptr);
    EXPECT_STREQ(third->valueForKey("xval")->getCString(), "300.000000");
    EXPECT_STREQ(third->valueForKey("yval")->getCString(), "411.125000");

    ChristmasTools::removeOrnament("ChristmasHomeOrnament03");
    EXPECT_FALSE(ChristmasTools::getOrnamentSavedState("ChristmasHomeOrnament03"));
    EXPECT_EQ(ChristmasTools::getPositionOfOrnament("ChristmasHomeOrnament03"), qx::Vec2::ZERO);
    EXPECT_TRUE(ChristmasTools::getOrnamentSavedState("ChristmasHomeOrnament09"));
    ChristmasTools::removeOrnament("ChristmasHomeOrnament22");  // no entry: the file is written unchanged
    EXPECT_EQ(qx::Plist::readDictionary(ChristmasTools::getOrnamentFilePath())->keys(),
              std::vector<std::string>{"ChristmasHomeOrnament09"});
}

// A missing file is an ordinary start, not a damaged one: the removal works on an empty
// dictionary, writes it out and logs no read error.
TEST_F(ChristmasToolsTest, RemovingWithoutAFileWritesAnEmptyOne) {
    ChristmasTools::removeOrnament("ChristmasHomeOrnament01");
    ASSERT_TRUE(fileExists());
    EXPECT_EQ(qx::Plist::readDictionary(ChristmasTools::getOrnamentFilePath())->count(), 0u);
    EXPECT_FALSE(logged("does not read"));
}

// Damage is judged at two levels. A file that does not parse, or whose top is not a dictionary,
// yields nothing at all. An entry that is a dictionary counts as saved even when its numbers are
// bad, and each bad number becomes 0 by itself.
TEST_F(ChristmasToolsTest, AnUnreadableOrnamentFileOrEntryIsLoggedAndLeavesNoPlace) {
    struct Case {
        const char* name;
        std::string contents;
        bool savedState;
        qx::Vec2 position;
        const char* log;
    };
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "<key>ChristmasHomeOrnament05</key>\n";
    const std::string tail = "\n</dict>\n</plist>\n";
    // In "words for numbers", "left" has no leading number and gives 0, while "7.5cm" gives 7.5.
    // That row's null log means no message is checked.
    const Case cases[] = {
        {"not xml", "\x01\x02 garbage <<<", false, qx::Vec2::ZERO, "does not read"},
        {"cut short", head + "<dict><key>xval</key><string>12", false, qx::Vec2::ZERO, "does not read"},
        {"an array at the top",
         "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><array><string>a</string></array></plist>", false,
         qx::Vec2::ZERO, "does not read"},
        {"an entry that is text", head + "<string>12,40</string>" + tail, false, qx::Vec2::ZERO, "is no dictionary"},
        {"words for numbers",
         head + "<dict><key>xval</key><string>left</string><key>yval</key><string>7.5cm</string></dict>" + tail, true,
         qx::Vec2(0.f, 7.5f), nullptr},
        {"not finite",
         head + "<dict><key>xval</key><string>nan</string><key>yval</key><string>inf</string></dict>" + tail, true,
         qx::Vec2::ZERO, "is no finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("ORNAMENT_LOCATION_DICTIONARY_TAG", c.contents);
        // Three rows expect the same text, so finding it in the log proves nothing after the
        // first; the count has to grow within the row.
        const size_t logsBefore = c.log ? logCount(c.log) : 0;
        EXPECT_EQ(ChristmasTools::getOrnamentSavedState("ChristmasHomeOrnament05"), c.savedState);
        EXPECT_EQ(ChristmasTools::getPositionOfOrnament("ChristmasHomeOrnament05"), c.position);
        if (c.log) {
            EXPECT_GT(logCount(c.log), logsBefore);
        }
    }

    // The next save replaces an unreadable file with one that holds the new place.
    writeFile("ORNAMENT_LOCATION_DICTIONARY_TAG", "garbage");
    // Saving starts from an empty dictionary when the old file cannot be read, hence exactly one
    // entry afterwards.
    ChristmasTools::saveOrnament("ChristmasHomeOrnament02", qx::Vec2(5.f, 6.f));
    EXPECT_EQ(ChristmasTools::getPositionOfOrnament("ChristmasHomeOrnament02"), qx::Vec2(5.f, 6.f));
    EXPECT_EQ(qx::Plist::readDictionary(ChristmasTools::getOrnamentFilePath())->count(), 1u);
}

}  // namespace
