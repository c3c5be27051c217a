#pragma once
// The compiled-in odds of every odds type: symbol weights, the feature parameters with their defaults, and
// the small fixed value lists the odds service answers. Pure data, kept apart from SymbolRatesService so a
// transcription fault shows up in the table tests and nowhere else.

#include <string>

// A weight row: 16 weights indexed by symbol type (0-9 normal, 10 no symbol, 11 scatter, 12 bonus,
// 13 jackpot, 14 mystery box, 15 wild).
constexpr int SYMBOL_RATE_COUNT = 16;

// The feature parameters of the odds service, in the order the server and the surprises know them.
enum FeatureParam {
    FP_FLYING_SACK_PROBABILITY = 0,
    FP_SPINS_WITHOUT_FLYING_SACK,
    FP_FLYING_SACK_MIN_WIN,
    FP_FLYING_SACK_MAX_WIN,
    FP_FLYING_DIAMOND_PROBABILITY,
    FP_FLYING_GEM_PROBABILITY,
    FP_FLYING_GEM_SACK_PROBABILITY,
    FP_FLYING_GEM_MULTIPLIER,
    FP_FLYING_GEM_SACK_MULTIPLIER,
    FP_SPINS_WITHOUT_FLYING_DIAMOND,
    FP_FLYING_DIAMOND_MIN_WIN,
    FP_FLYING_DIAMOND_MAX_WIN,
    FP_GENIE_PROBABILITY,
    FP_SPINS_WITHOUT_GENIE,
    FP_GENIE_MIN_WILDS,
    FP_GENIE_MAX_WILDS,
    FP_BEHIND_REELS_PROBABILITY,
    FP_SPINS_WITHOUT_BEHIND_REELS,
    FP_LEPRECHAUN_PROBABILITY,
    FP_SPINS_WITHOUT_LEPRECHAUN,
    FP_LEPRECHAUN_MIN_WILDS,
    FP_LEPRECHAUN_MAX_WILDS,
    FP_HOT_MACHINE_PROBABILITY,
    FP_ROTATING_SANTA_PROBABILITY,
    FP_SPINS_WITHOUT_ROTATING_SANTA,
    FP_ROTATING_SANTA_MIN_FREE_SPINS,
    FP_ROTATING_SANTA_MAX_FREE_SPINS,
    FP_CARD_DRAW_PROBABILITY,
    FP_MAGICAL_CHEST_COIN_FACTOR,
    FP_MAGICAL_CHEST_GEM_FACTOR,
    FP_MAGICAL_CHEST_COIN_BOTH_FACTOR,
    FP_MAGICAL_CHEST_GEM_BOTH_FACTOR,
    FP_MAGICAL_CHEST_COIN_CHEST_ODDS,
    FP_MAGICAL_CHEST_GEM_CHEST_ODDS,
    FP_MAGICAL_CHEST_BOTH_CHEST_ODDS,
    FP_MAGICAL_CHEST_APPEARANCE_ODDS,
    FP_MONEY_TRAIN_COIN_FACTOR,
    FP_MONEY_TRAIN_GEM_FACTOR,
    FP_MONEY_TRAIN_COIN_BOTH_FACTOR,
    FP_MONEY_TRAIN_GEM_BOTH_FACTOR,
    FP_MONEY_TRAIN_COIN_CHEST_ODDS,
    FP_MONEY_TRAIN_GEM_CHEST_ODDS,
    FP_MONEY_TRAIN_BOTH_CHEST_ODDS,
    FP_MONEY_TRAIN_APPEARANCE_ODDS,
    FEATURE_PARAM_COUNT
};

struct FeatureParamDefault {
    int value;
    // Put back when an odds request fails.
    bool resetOnFailedRequest;
};

class SymbolRatesTable {
public:
    SymbolRatesTable() = delete;

    // The table a new service loads from.
    static const int* standardBaseTable();
    // The table after a failed odds request on a machine of nine lines or fewer: fewer bonus, more wilds.
    static const int* lowLinesBaseTable();

    // The 16 weights of an odds type on a machine, or nullptr when the type takes the base table handed in.
    // The retro type (8) is not a plain row (it keeps three weights), nor is a type outside 0..37: both
    // answer nullptr here and the service handles them itself.
    static const int* weightsForOddsType(int oddsType, const std::string& theme);

    static const FeatureParamDefault& featureParamDefault(FeatureParam param);

    // Guaranteed wild column: the weight of columns 1 to 5 on odds type 1.
    static const int* wildColumnRatios();
    constexpr static int kWildColumns = 5;

    // The retro three-reel machine: weights of its six symbols, the per-reel stop-between-symbols chance
    // and the pattern wins.
    static const int* retroSymbolWeights();
    constexpr static int kRetroSymbols = 6;
    static const int* retroStopOnNoSymbol();
    constexpr static int kRetroReels = 3;
    static const double* retroPatternWins();
    constexpr static int kRetroPatterns = 4;

    static const int* bonusValues();
    constexpr static int kBonusValues = 8;
    static const int* mysteryValues();
    constexpr static int kMysteryValues = 4;
};
