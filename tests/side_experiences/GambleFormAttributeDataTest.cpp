// The gamble-form records and the list the side experience keeps: each kind made unplaced with its own
// type and data, init clearing a placed flag, the placing toggle by number, the list holding its records,
// and the win test of each kind of condition (an exact count, a cell inside the window, winning lines).

#include <gtest/gtest.h>

#include <vector>

#include "side_experiences/GambleFormAttributeData.h"
#include "side_experiences/GambleFormLineWinAttributeData.h"
#include "side_experiences/GambleFormSideExperience.h"
#include "side_experiences/GambleFormSymbolCountAttributeData.h"
#include "side_experiences/GambleFormSymbolPositionAttributeData.h"
#include "support/GameTest.h"

namespace {

// Checks the records on their own first, then the list that owns them, then the win rule, so a
// failure in an early test explains failures in later ones. Records come from static create calls
// and are mostly handled through the base pointer, as the list and the win rule see them. The win
// rule is a static function fed with a symbol vector and a line-win flag, so no machine or spin is
// needed.
class GambleFormAttributeDataTest : public qxtest::GameTest {};

TEST_F(GambleFormAttributeDataTest, EachKindIsMadeUnplacedWithItsTypeAndData) {
    // The plain base record takes its type from the caller, while the three derived kinds below
    // are given none and must set their own.
    GambleFormAttributeData* base = GambleFormAttributeData::create(4, 7, GAMBLE_FORM_GAMBLE_TYPE_LINE_WIN);
    GambleFormSymbolCountAttributeData* count = GambleFormSymbolCountAttributeData::create(0, 20, WILD_SYMBOL, 2);
    GambleFormSymbolPositionAttributeData* position =
        GambleFormSymbolPositionAttributeData::create(1, 12, SCATTER_SYMBOL, 7);
    GambleFormLineWinAttributeData* line = GambleFormLineWinAttributeData::create(2, 3);
    ASSERT_TRUE(base && count && position && line);

    struct Case {
        GambleFormAttributeData* record;
        int number;
        int factor;
        GAMBLE_FORM_GAMBLE_TYPE type;
    };
    const Case cases[] = {
        {base, 4, 7, GAMBLE_FORM_GAMBLE_TYPE_LINE_WIN},
        {count, 0, 20, GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_COUNT},
        {position, 1, 12, GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_POSITION},
        {line, 2, 3, GAMBLE_FORM_GAMBLE_TYPE_LINE_WIN},
    };
    for (const Case& c : cases) {
        // The four numbers differ, so the trace tells which record failed.
        SCOPED_TRACE(c.number);
        EXPECT_EQ(c.record->getGambleNumber(), c.number);
        EXPECT_EQ(c.record->getPayoutFactor(), c.factor);
        EXPECT_EQ(c.record->getGambleType(), c.type);
        EXPECT_FALSE(c.record->isPlaced());
        // Without this the check after init would pass trivially, as the flag was already false.
        c.record->setPlaced(true);
        // Initialised again, a placed record is unplaced.
        ASSERT_TRUE(c.record->init(c.number, c.factor, c.type));
        EXPECT_FALSE(c.record->isPlaced());
    }
    // These run after the three-argument init in the loop, so they also show that it leaves the
    // symbol, count and position of a derived record untouched.
    EXPECT_EQ(count->getSymbolType(), WILD_SYMBOL);
    EXPECT_EQ(count->getCount(), 2);
    EXPECT_EQ(position->getSymbolType(), SCATTER_SYMBOL);
    EXPECT_EQ(position->getPosition(), 7);
    count->setPlaced(true);
    // The four-argument init replaces the count of 2 with 3 and sets the type again without being
    // passed one.
    ASSERT_TRUE(count->init(0, 20, WILD_SYMBOL, 3));
    EXPECT_FALSE(count->isPlaced());
    EXPECT_EQ(count->getCount(), 3);
    EXPECT_EQ(count->getGambleType(), GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_COUNT);
}

TEST_F(GambleFormAttributeDataTest, TheSideExperienceHoldsItsGamblesAndTogglesThemByNumber) {
    GambleFormSideExperience* experience = GambleFormSideExperience::create();
    ASSERT_NE(experience, nullptr);
    // The test holds its own reference while it uses the object, and the release at the end
    // balances it.
    experience->retain();
    GambleFormAttributeData* first = GambleFormSymbolCountAttributeData::create(0, 20, WILD_SYMBOL, 2);
    GambleFormAttributeData* second = GambleFormLineWinAttributeData::create(1, 3);
    // The null entry is dropped rather than stored, so the second record moves up to index 1.
    experience->setGambles({first, nullptr, second});
    ASSERT_EQ(experience->getGambles().size(), 2u);
    EXPECT_EQ(experience->getGambles()[0], first);
    EXPECT_EQ(experience->getGambles()[1], second);
    // The list keeps its records alive past the autorelease pool.
    EXPECT_GE(first->getReferenceCount(), 2u);

    EXPECT_TRUE(experience->toggleGamble(1));
    EXPECT_TRUE(second->isPlaced());
    EXPECT_FALSE(first->isPlaced());
    EXPECT_TRUE(experience->toggleGamble(1));
    EXPECT_FALSE(second->isPlaced());
    // No record has number 5: the toggle reports false and the lookup gives null.
    EXPECT_FALSE(experience->toggleGamble(5));
    EXPECT_EQ(experience->getGamble(5), nullptr);

    // A new list sharing a record keeps it.
    experience->setGambles({second});
    ASSERT_EQ(experience->getGambles().size(), 1u);
    // The record now sits at index 0 but is still found under 1, so lookup goes by gamble number
    // and not by place in the list.
    EXPECT_EQ(experience->getGamble(1), second);
    EXPECT_EQ(experience->getGamble(0), nullptr);
    experience->release();
}

TEST_F(GambleFormAttributeDataTest, EachConditionWinsOnlyWhenItHolds) {
    // Fifteen cells, indices 0 to 14, filled with symbol 3 so that only the cells set next are
    // wild.
    std::vector<int> threeWilds(15, 3);
    threeWilds[0] = threeWilds[6] = threeWilds[12] = WILD_SYMBOL;
    std::vector<int> twoWilds(15, 3);
    twoWilds[4] = twoWilds[9] = WILD_SYMBOL;
    GambleFormAttributeData* twoWildsGamble = GambleFormSymbolCountAttributeData::create(0, 20, WILD_SYMBOL, 2);
    GambleFormAttributeData* wildAtSix = GambleFormSymbolPositionAttributeData::create(1, 12, WILD_SYMBOL, 6);
    // Index 15 is the first one past the 15 cells; it and -1 must lose without being read.
    GambleFormAttributeData* wildOutside = GambleFormSymbolPositionAttributeData::create(1, 12, WILD_SYMBOL, 15);
    GambleFormAttributeData* wildBefore = GambleFormSymbolPositionAttributeData::create(1, 12, WILD_SYMBOL, -1);
    GambleFormAttributeData* lines = GambleFormLineWinAttributeData::create(2, 3);
    struct Case {
        const char* name;
        GambleFormAttributeData* gamble;
        // A reference, so the vectors must outlive the table; both are locals declared before it.
        const std::vector<int>& symbols;
        bool hasLineWins;
        bool wins;
    };
    // For the count and position gambles the line-win flag is set opposite to the expected result,
    // so a rule that looked at the flag by mistake would fail.
    const Case cases[] = {
        {"two wilds of two", twoWildsGamble, twoWilds, false, true},
        {"three wilds are not two", twoWildsGamble, threeWilds, true, false},
        {"a wild at cell 6", wildAtSix, threeWilds, false, true},
        {"no wild at cell 6", wildAtSix, twoWilds, true, false},
        {"a cell past the window", wildOutside, threeWilds, true, false},
        {"a cell before the window", wildBefore, threeWilds, true, false},
        {"winning lines", lines, twoWilds, true, true},
        {"no winning line", lines, threeWilds, false, false},
        {"no gamble", nullptr, threeWilds, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GambleFormSideExperience::doesGambleWin(c.gamble, c.symbols, c.hasLineWins), c.wins) << c.name;
    }
    // A record made with only the base type and no data of its kind wins nothing.
    GambleFormAttributeData* bare = GambleFormAttributeData::create(0, 1, GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_COUNT);
    // Two wilds and a line win are both given, yet the count type alone is not enough without a
    // symbol and count to compare.
    EXPECT_FALSE(GambleFormSideExperience::doesGambleWin(bare, twoWilds, true));
}

}  // namespace
