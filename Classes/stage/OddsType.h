#pragma once
// The odds types: which compiled-in odds set a machine starts from. The number is what the machine kind, its
// theme tag or an add-on attached to it chooses; the server may override the weights afterwards. The values
// are fixed (they index the compiled-in tables), so new types are only ever appended.

enum OddsType {
    ODDS_TYPE_DEFAULT = 0,
    ODDS_TYPE_GUARANTEED_WILD_COLUMN = 1,
    ODDS_TYPE_CASCADING = 2,
    ODDS_TYPE_WELDING = 3,
    ODDS_TYPE_EXPANDING_WILDS = 4,
    ODDS_TYPE_TALL_WILDS = 5,
    ODDS_TYPE_SHUFFLE = 6,
    ODDS_TYPE_MEGA_FREE_SPINS = 7,
    ODDS_TYPE_RETRO = 8,
    ODDS_TYPE_RESPIN = 9,
    ODDS_TYPE_CONSTANT_REELS = 10,
    ODDS_TYPE_PROGRESSIVE_JACKPOT = 11,
    ODDS_TYPE_FACTION_COMBAT = 12,
    ODDS_TYPE_REEL_SWEET = 13,
    ODDS_TYPE_RAINBOW_JACKPOT = 14,
    ODDS_TYPE_INSTANT_JACKPOT = 15,
    ODDS_TYPE_CASCADE_BAR_FREE_SPINS = 16,
    ODDS_TYPE_SPIN_OF_FORTUNE = 17,
    ODDS_TYPE_CASCADE_BAR_WIN_MULTIPLIER = 18,
    ODDS_TYPE_MAD_SCATTER = 19,
    ODDS_TYPE_FIREFIGHTER = 20,
    ODDS_TYPE_WORLD_CUP = 21,
    ODDS_TYPE_SCRABBLE = 22,
    ODDS_TYPE_SUSHI_MACHINE = 23,
    ODDS_TYPE_DOGS_FISHBOWL = 24,
    ODDS_TYPE_AZTEC_HIDDEN_FOREST = 25,
    ODDS_TYPE_GEM_BAR_AUTO_RAISE_BET = 26,
    ODDS_TYPE_COIN_BAR_AUTO_RAISE_BET = 27,
    ODDS_TYPE_BET_DEPENDENT_BAR = 28,
    ODDS_TYPE_LATINO_CHRISTMAS2016 = 29,
    ODDS_TYPE_CHRISTMAS_2014 = 30,
    ODDS_TYPE_UNDERWATER_MYSTERY = 31,
    ODDS_TYPE_MERMAIDS_TALE = 32,
    ODDS_TYPE_WINNER = 33,
    ODDS_TYPE_DXBALL = 34,
    ODDS_TYPE_MEDUSA = 35,
    ODDS_TYPE_ARCADE_LADY_CLAUS = 36,
    ODDS_TYPE_LUXURIOUS_LADIES = 37,
};

// How many odds types the compiled-in tables cover (0 .. ODDS_TYPE_COUNT - 1).
constexpr int ODDS_TYPE_COUNT = 38;

inline bool isKnownOddsType(int type) {
    return type >= 0 && type < ODDS_TYPE_COUNT;
}
