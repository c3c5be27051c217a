// Frame counts, animated symbols and sounds of the winning-symbol animations, and the reel motion numbers.
// A wrong count shows a cut-off or frozen animation, so each table is checked by size and spot values.

#include "data/SymbolAnimationTable.h"

// Maps a position in a frame row to its symbol number. The two agree from 0 to 7 and then part:
// position 8 is symbol 11, 9 is 12, 10 is 13 and 11 is 15. Symbols 8, 9, 10 and 14 have no column,
// so a symbol number must be looked up here and not used as a row index.
const std::array<int, SymbolAnimationTable::kAnimatedSymbolColumns>& SymbolAnimationTable::frameColumns() {
    // A list that is too short would still compile, with its last positions filled with 0, which
    // reads as symbol 0.
    static const std::array<int, kAnimatedSymbolColumns> kColumns = {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 15};
    return kColumns;
}

// Membership here is separate from the other tables. epic_zeus has frame counts and a symbol list
// but is not in this set, while tsars_wealth is in it without a row in symbolFrames.
const std::set<std::string>& SymbolAnimationTable::animatedMachines() {
    static const std::set<std::string> kTags = {"auction",
                                                "christmas_2014",
                                                "christmas_star",
                                                "double_dragon",
                                                "dxball",
                                                "electric",
                                                "firefighter",
                                                "gladiator",
                                                "glamorous_70",
                                                "golf",
                                                "kronos_mystery",
                                                "ladybug",
                                                "lucky_leprechauns",
                                                "medusa",
                                                "mighty_zeus",
                                                "mushroom_story",
                                                "richaliens",
                                                "royal_garden",
                                                "ski_style",
                                                "spooky_treats",
                                                "street_racer",
                                                "texas",
                                                "three_dragons",
                                                "tiger_blizzard_2",
                                                "tsars_wealth",
                                                "underwater_mystery",
                                                "valhalla",
                                                "valor_and_glory",
                                                "vegas_victory",
                                                "wonderland"};
    return kTags;
}

// Each row follows the order of frameColumns, so a change there has to be made in every row. For
// epic_zeus, symbol 11 is at position 8 and has 31 frames. A 0 gives a symbol no frames: dxball
// has 31 in columns 11 and 15 and 0 elsewhere, matching the two symbols animatedSymbols lists for
// it. A tag may be missing, as arcade is, so look it up with find; at would throw.
const std::map<std::string, SymbolAnimationTable::FrameRow>& SymbolAnimationTable::symbolFrames() {
    // clang-format off
    static const std::map<std::string, FrameRow> kFrames = {
        //                              0   1   2   3   4   5   6   7  11  12  13  15
        {"auction",                   {19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19}},
        {"christmas_2014",            {15, 17, 12, 16, 16, 12,  9, 18, 16, 20, 15, 14}},
        {"christmas_star",            {29, 30, 10, 11, 11, 11, 11, 11, 11, 10, 11, 11}},
        {"double_dragon",             {35, 35, 10, 10, 10, 10, 15, 10, 10, 10,  9,  9}},
        {"dxball",                    { 0,  0,  0,  0,  0,  0,  0,  0, 31,  0,  0, 31}},
        {"electric",                  {30, 30, 30, 30, 24, 24, 24, 24, 30, 30, 30, 30}},
        {"enchanted_india",           {25, 25, 25, 20, 20, 20, 20, 20, 25, 25, 25, 25}},
        {"epic_zeus",                 {31, 30, 30, 30, 21, 21, 21, 21, 31, 31, 31, 31}},
        {"firefighter",               {19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19,  0}},
        {"gladiator",                 {24, 24, 28, 24, 24, 24, 24, 24, 28, 24, 28,  0}},
        {"glamorous_70",              {25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25,  0}},
        {"golf",                      {20, 20, 20, 20, 20, 20, 20, 20, 24, 24, 24, 24}},
        {"kronos_mystery",            { 0,  0,  0,  0,  0,  0,  0,  0, 10, 13,  9, 10}},
        {"ladybug",                   {19, 19, 19, 20, 15, 15, 15, 15, 20, 20, 20,  0}},
        {"lucky_leprechauns",         {15, 15,  8,  8,  1,  1,  1,  1, 15,  1,  1, 15}},
        {"medusa",                    {60, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30}},
        {"mermaid",                   {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,  0}},
        {"mighty_zeus",               {15, 15, 15, 15,  1,  1,  1,  1,  1, 15,  1, 15}},
        {"mushroom_story",            {24, 26,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}},
        {"richaliens",                {10, 10, 10, 10, 10, 10, 10,  9, 10,  9, 10,  0}},
        {"romance_of_three_kingdoms", {15, 15, 15, 15,  1,  1,  1,  1,  1, 15,  1, 15}},
        {"royal_garden",              {20, 20, 30, 30, 21, 20, 20, 20, 30, 30, 30,  0}},
        {"ski_style",                 {37, 37, 37, 37, 37, 37, 37, 44, 37, 37, 37,  0}},
        {"spooky_treats",             { 0,  0,  0,  0,  0,  0,  0, 30, 30, 30, 30, 30}},
        {"street_racer",              {21, 32,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}},
        {"texas",                     {20, 20, 20, 20, 20, 20, 20, 20, 25, 25, 25,  0}},
        {"three_dragons",             { 8,  8,  8,  8,  8,  1,  1,  1, 15,  1,  1, 15}},
        {"tiger_blizzard_2",          {23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23}},
        {"underwater_mystery",        {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}},
        {"valhalla",                  {19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19,  0}},
        {"valor_and_glory",           { 0,  0,  0,  0,  0,  0,  0,  0,  0, 29,  0,  0}},
        {"vegas_victory",             {30, 30, 30, 30, 20, 21, 20, 20, 30, 20, 20, 30}},
        {"wonderland",                {28, 27,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}},
    };
    // clang-format on
    return kFrames;
}

// Gives each machine its symbols in order. A frame count above 0 does not put a symbol in the
// list: vegas_victory has 30 frames for symbol 15 in symbolFrames, yet 15 is not listed for it
// here.
const std::map<std::string, std::vector<int>>& SymbolAnimationTable::animatedSymbols() {
    // The lambda runs once, at the first call, because the shared lists have to be built before
    // they can be copied into the map.
    static const std::map<std::string, std::vector<int>> kSymbols = [] {
        // The order is the order the stage preloads and shows them in: bonus (12) before scatter (11).
        const std::vector<int> full = {0, 1, 2, 3, 4, 5, 6, 7, 12, 11, 13, 15};
        // Drops the last element, which is the wild only because 15 ends the full list; a symbol
        // added after it would be dropped in its place.
        const std::vector<int> fullWithoutWild(full.begin(), full.end() - 1);
        std::map<std::string, std::vector<int>> table;
        for (const char* tag :
             {"arcade", "auction", "christmas_2014", "christmas_star", "classic_slot", "double_dragon", "electric",
              "golf", "kronos_mystery", "medusa", "underwater_mystery"}) {
            // Each tag receives its own copy, so changing one machine's list leaves the others as
            // they are.
            table[tag] = full;
        }
        for (const char* tag : {"enchanted_india", "epic_zeus", "firefighter", "gladiator", "glamorous_70", "ladybug",
                                "mermaid", "pyramid_princess", "richaliens", "royal_garden", "ski_style", "texas",
                                "tiger_blizzard_2", "tsars_wealth", "valhalla", "vegas_victory"}) {
            // Assignment replaces an earlier entry, so a tag put in both groups would end up
            // without the wild. No tag is in two groups now.
            table[tag] = fullWithoutWild;
        }
        // The short lists put the wild (15) before the scatter (11), unlike the full list, where
        // it comes last.
        table["lucky_leprechauns"] = {0, 1, 2, 3, 15, 11};
        table["mighty_zeus"] = {0, 1, 2, 3, 15, 11};
        // Leaves out the symbols whose count in symbolFrames is 1: for three_dragons these are 5,
        // 6, 7, 12 and 13.
        table["three_dragons"] = {0, 1, 2, 3, 4, 15, 11};
        // Symbol 7 is the one normal symbol here; the special ones follow in the order of the full
        // list.
        table["spooky_treats"] = {7, 12, 11, 13, 15};
        table["street_racer"] = {0, 1};
        table["wonderland"] = {0, 1};
        table["dxball"] = {11, 15};
        table["mushroom_story"] = {1};
        table["valor_and_glory"] = {12};
        return table;
    }();
    return kSymbols;
}

// The three counts are matched to the struct's fields by position, so reordering those fields
// would shift the numbers without an error. japan has an entry here but no row in symbolFrames.
const std::map<std::string, SymbolAnimationTable::ExpandingWildFrames>& SymbolAnimationTable::expandingWildFrames() {
    static const std::map<std::string, ExpandingWildFrames> kFrames = {
        {"ladybug", {20, 9, 16}},
        {"japan", {0, 35, 41}},
        {"texas", {21, 25, 29}},
    };
    return kFrames;
}

// Two counts per tag. Where one of these tags also has a row in symbolFrames, column 15 holds 0
// there: mermaid has 0 in that row and 10 and 10 here. A 0 in that column therefore does not mean
// that the machine has no wild frames at all. A pair with one number missing would compile, with 0
// as the second count.
const std::map<std::string, std::array<int, 2>>& SymbolAnimationTable::tallWildFrames() {
    static const std::map<std::string, std::array<int, 2>> kFrames = {
        {"dragon", {31, 35}},       {"mermaid", {10, 10}},      {"valhalla", {19, 19}},     {"gladiator", {28, 27}},
        {"ski_style", {37, 37}},    {"richaliens", {10, 10}},   {"divinebattle", {50, 35}}, {"royal_garden", {30, 30}},
        {"glamorous_70", {30, 31}}, {"tsars_wealth", {35, 35}},
    };
    return kFrames;
}

// The keys are the same twelve symbol numbers as in frameColumns. File names count from 1 while
// symbols count from 0, so symbol 0 has item_01 and symbol 7 has item_08. Symbols 8, 9, 10 and 14
// have no sound here.
const std::map<int, std::string>& SymbolAnimationTable::animationEffects() {
    static const std::map<int, std::string> kEffects = {
        {0, "item_01_animationEffect.mp3"}, {1, "item_02_animationEffect.mp3"},  {2, "item_03_animationEffect.mp3"},
        {3, "item_04_animationEffect.mp3"}, {4, "item_05_animationEffect.mp3"},  {5, "item_06_animationEffect.mp3"},
        {6, "item_07_animationEffect.mp3"}, {7, "item_08_animationEffect.mp3"},  {11, "scatter_animationEffect.mp3"},
        {12, "bonus_animationEffect.mp3"},  {13, "jackpot_animationEffect.mp3"}, {15, "wild_animationEffect.mp3"},
    };
    return kEffects;
}

const std::set<std::string>& SymbolAnimationTable::machinesWithMoreThan9NormalSymbols() {
    static const std::set<std::string> kTags = {"lucky_leprechauns"};
    return kTags;
}

// Holds no default: a caller asking for a tag other than these two finds nothing and needs a
// duration of its own.
const std::map<std::string, float>& SymbolAnimationTable::superFastSpinDurations() {
    static const std::map<std::string, float> kDurations = {{"heroes", 1.5f}, {"aviator", 0.75f}};
    return kDurations;
}

// Speeds rise along both indices, from 2200 at [0][0] to 6000 at [2][2]. The three motion tables
// share one shape, so a reel's speed, acceleration and symbol addition belong together when read
// with the same pair of indices.
const SymbolAnimationTable::MotionTable& SymbolAnimationTable::reelSpeeds() {
    static const MotionTable kSpeeds = {{{2200.f, 2500.f, 3000.f}, {2550.f, 3500.f, 4600.f}, {3250.f, 4500.f, 6000.f}}};
    return kSpeeds;
}

// Acceleration grows more steeply than speed, 7 times from the first cell to the last against
// about 2.7 times. Speed divided by acceleration falls from 0.55 at [0][0] to about 0.21 at
// [2][2], so later cells reach their speed sooner. Raising a speed alone lengthens that run-up.
const SymbolAnimationTable::MotionTable& SymbolAnimationTable::reelAccelerations() {
    static const MotionTable kAccelerations = {
        {{4000.f, 8000.f, 11200.f}, {6000.f, 13000.f, 18400.f}, {10000.f, 20000.f, 28000.f}}};
    return kAccelerations;
}

// These run the other way from the speeds: 11 at [0][0] down to 4 at [2][2], with no rise along
// either index. The values are whole numbers kept as floats to fit the shared table type.
const SymbolAnimationTable::MotionTable& SymbolAnimationTable::reelSymbolAdditions() {
    static const MotionTable kAdditions = {{{11.f, 8.f, 5.f}, {8.f, 7.f, 5.f}, {6.f, 5.f, 4.f}}};
    return kAdditions;
}

// Stands apart from reelSymbolAdditions, so changing that table leaves this value as it is.
float SymbolAnimationTable::tallWildsTurboSymbolAddition() {
    return 6.f;
}
