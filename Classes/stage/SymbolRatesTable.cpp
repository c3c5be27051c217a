#include "stage/SymbolRatesTable.h"

#include <map>
#include <set>

namespace {

using Row = int[SYMBOL_RATE_COUNT];

// Columns: normal 0-9 | no symbol | scatter | bonus | jackpot | mystery box | wild.
const Row kStandardBase = {25, 25, 30, 53, 60, 60, 65, 90, 0, 0, /**/ 0, 15, 13, 5, 5, 8};
const Row kLowLinesBase = {25, 25, 30, 53, 60, 60, 65, 90, 0, 0, /**/ 0, 15, 8, 5, 5, 13};

const Row kType1 = {25, 25, 30, 53, 60, 60, 65, 90, 0, 0, /**/ 0, 15, 13, 5, 5, 2};
const Row kType6 = {20, 20, 30, 53, 60, 60, 73, 92, 0, 0, /**/ 0, 15, 13, 5, 5, 13};
const Row kType7 = {40, 48, 40, 50, 50, 60, 60, 60, 0, 0, /**/ 0, 18, 10, 5, 6, 12};
// Re-spin, firefighter, the two purchase-dependent cascades, the two auto-raise bars, Christmas 2014.
const Row kWild13 = {25, 25, 30, 53, 60, 60, 65, 90, 0, 0, /**/ 0, 15, 13, 5, 5, 13};
const Row kType10Listed = {30, 50, 50, 40, 50, 30, 50, 10, 40, 0, /**/ 0, 12, 0, 0, 0, 16};
const Row kType10Leprechauns = {30, 50, 50, 40, 50, 30, 50, 10, 40, 10, /**/ 0, 12, 0, 0, 0, 16};
const Row kType11 = {25, 25, 30, 53, 60, 60, 95, 90, 0, 0, /**/ 0, 15, 13, 25, 5, 13};
const Row kType12 = {35, 35, 30, 53, 25, 25, 65, 90, 0, 0, /**/ 0, 15, 13, 5, 5, 13};
const Row kType14 = {25, 25, 30, 53, 60, 60, 65, 90, 0, 0, /**/ 0, 15, 13, 12, 5, 8};
const Row kType15 = {25, 30, 28, 32, 55, 48, 75, 70, 90, 80, /**/ 0, 20, 0, 40, 0, 13};
const Row kType16 = {25, 25, 30, 53, 60, 60, 65, 90, 0, 0, /**/ 0, 15, 13, 5, 5, 20};
const Row kType17 = {20, 30, 35, 50, 60, 65, 70, 80, 0, 0, /**/ 0, 5, 2, 0, 0, 4};
const Row kType18 = {25, 25, 30, 53, 60, 60, 65, 90, 0, 0, /**/ 0, 15, 0, 0, 0, 19};
const Row kType19 = {25, 25, 30, 53, 60, 65, 80, 100, 0, 0, /**/ 0, 16, 0, 20, 0, 7};
const Row kType21 = {25, 25, 30, 53, 60, 60, 65, 90, 0, 0, /**/ 0, 20, 10, 5, 5, 15};
const Row kType22 = {25, 25, 30, 53, 65, 65, 75, 100, 0, 0, /**/ 0, 12, 0, 5, 0, 11};
const Row kType23 = {15, 15, 30, 30, 60, 65, 80, 80, 0, 0, /**/ 0, 12, 0, 0, 0, 3};
const Row kType28 = {30, 30, 28, 50, 55, 55, 65, 95, 0, 0, /**/ 0, 15, 13, 5, 5, 13};
const Row kType29 = {65, 25, 30, 30, 40, 40, 40, 45, 45, 0, /**/ 0, 13, 10, 0, 0, 8};
const Row kType31 = {30, 35, 30, 50, 60, 65, 70, 80, 0, 0, /**/ 0, 10, 13, 0, 0, 7};
const Row kType32 = {25, 25, 30, 53, 60, 60, 65, 90, 0, 0, /**/ 0, 15, 0, 0, 0, 13};
const Row kType33 = {25, 25, 30, 53, 60, 60, 65, 90, 0, 0, /**/ 0, 15, 13, 0, 0, 8};
const Row kType34 = {40, 45, 47, 50, 60, 65, 75, 87, 0, 0, /**/ 0, 10, 0, 0, 0, 7};
const Row kType35 = {3, 50, 52, 55, 60, 70, 75, 87, 0, 0, /**/ 0, 15, 6, 11, 0, 8};
const Row kType36 = {30, 23, 30, 53, 55, 60, 60, 76, 0, 0, /**/ 0, 15, 13, 5, 5, 10};
const Row kType37 = {25, 25, 30, 53, 60, 60, 65, 90, 0, 0, /**/ 0, 11, 0, 0, 0, 8};

// The constant-reels machines with a row of their own; any other constant-reels machine takes the base.
const std::set<std::string> kConstantReelsListedThemes = {"mighty_zeus",
                                                          "four_pandas",
                                                          "purple_magic",
                                                          "three_dragons",
                                                          "phoenix_synergy",
                                                          "space_adventures",
                                                          "romance_of_three_kingdoms"};
const char* const kConstantReelsLeprechaunsTheme = "lucky_leprechauns";

// Types not listed (0, 2, 3, 4, 5, 13) take the base table; 8 and 10 are handled apart.
const std::map<int, const int*> kRowsByType = {
    {1, kType1},   {6, kType6},   {7, kType7},   {9, kWild13},  {11, kType11}, {12, kType12},
    {14, kType14}, {15, kType15}, {16, kType16}, {17, kType17}, {18, kType18}, {19, kType19},
    {20, kWild13}, {21, kType21}, {22, kType22}, {23, kType23}, {24, kWild13}, {25, kWild13},
    {26, kWild13}, {27, kWild13}, {28, kType28}, {29, kType29}, {30, kWild13}, {31, kType31},
    {32, kType32}, {33, kType33}, {34, kType34}, {35, kType35}, {36, kType36}, {37, kType37},
};

const FeatureParamDefault kFeatureDefaults[FEATURE_PARAM_COUNT] = {
    {200, true},     // flying sack probability
    {50, true},      // spins without flying sack
    {4, true},       // flying sack min win (total bets)
    {8, true},       // flying sack max win
    {2000, true},    // flying diamond probability
    {4, true},       // flying gem probability
    {4, true},       // flying gem sack probability
    {4, true},       // flying gem multiplier
    {2, true},       // flying gem sack multiplier
    {50, true},      // spins without flying diamond
    {12, true},      // flying diamond min win
    {24, true},      // flying diamond max win
    {200, true},     // genie probability
    {80, true},      // spins without genie
    {3, true},       // genie min wilds
    {5, true},       // genie max wilds
    {25000, false},  // behind reels probability
    {1000, false},   // spins without behind reels
    {200, true},     // leprechaun probability
    {80, true},      // spins without leprechaun
    {3, true},       // leprechaun min wilds
    {5, true},       // leprechaun max wilds
    {5, true},       // hot machine probability
    {200, false},    // rotating Santa probability
    {50, false},     // spins without rotating Santa
    {20, false},     // rotating Santa min free spins
    {40, false},     // rotating Santa max free spins
    {40, false},     // card draw probability
    {50, false},     // magical chest coin factor
    {10, false},     // magical chest gem factor
    {20, false},     // magical chest coin-both factor
    {5, false},      // magical chest gem-both factor
    {100, false},    // magical chest coin chest odds
    {0, false},      // magical chest gem chest odds
    {0, false},      // magical chest both chest odds
    {100, false},    // magical chest appearance odds
    {50, false},     // money train coin factor
    {10, false},     // money train gem factor
    {20, false},     // money train coin-both factor
    {5, false},      // money train gem-both factor
    {100, false},    // money train coin chest odds
    {0, false},      // money train gem chest odds
    {0, false},      // money train both chest odds
    {100, false},    // money train appearance odds
};

const int kWildColumnRatios[SymbolRatesTable::kWildColumns] = {0, 4, 7, 10, 0};
const int kRetroWeights[SymbolRatesTable::kRetroSymbols] = {15, 30, 40, 50, 60, 70};
const int kRetroStops[SymbolRatesTable::kRetroReels] = {17, 20, 25};
const double kRetroPatternWins[SymbolRatesTable::kRetroPatterns] = {300.0, 30.0, 10.0, 1.0};
const int kBonusValueList[SymbolRatesTable::kBonusValues] = {10, 15, 20, 25, 40, 50, 200, 60};
const int kMysteryValueList[SymbolRatesTable::kMysteryValues] = {10, 10, 15, 20};

}  // namespace

const int* SymbolRatesTable::standardBaseTable() {
    return kStandardBase;
}
const int* SymbolRatesTable::lowLinesBaseTable() {
    return kLowLinesBase;
}

const int* SymbolRatesTable::weightsForOddsType(int oddsType, const std::string& theme) {
    if (oddsType == 10) {
        if (kConstantReelsListedThemes.count(theme)) return kType10Listed;
        if (theme == kConstantReelsLeprechaunsTheme) return kType10Leprechauns;
        return nullptr;
    }
    auto it = kRowsByType.find(oddsType);
    return it == kRowsByType.end() ? nullptr : it->second;
}

const FeatureParamDefault& SymbolRatesTable::featureParamDefault(FeatureParam param) {
    static const FeatureParamDefault kNone = {0, false};
    if (param < 0 || param >= FEATURE_PARAM_COUNT) return kNone;
    return kFeatureDefaults[param];
}

const int* SymbolRatesTable::wildColumnRatios() {
    return kWildColumnRatios;
}
const int* SymbolRatesTable::retroSymbolWeights() {
    return kRetroWeights;
}
const int* SymbolRatesTable::retroStopOnNoSymbol() {
    return kRetroStops;
}
const double* SymbolRatesTable::retroPatternWins() {
    return kRetroPatternWins;
}
const int* SymbolRatesTable::bonusValues() {
    return kBonusValueList;
}
const int* SymbolRatesTable::mysteryValues() {
    return kMysteryValueList;
}
