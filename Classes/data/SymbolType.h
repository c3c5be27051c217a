#pragma once
// The kinds of reel symbols, by the ids the machine data and the server use.

enum SYMBOL_TYPE {
    NORMAL_SYMBOL1 = 0,
    NORMAL_SYMBOL2 = 1,
    NORMAL_SYMBOL3 = 2,
    NORMAL_SYMBOL4 = 3,
    NORMAL_SYMBOL5 = 4,
    NORMAL_SYMBOL6 = 5,
    NORMAL_SYMBOL7 = 6,
    NORMAL_SYMBOL8 = 7,
    NORMAL_SYMBOL9 = 8,
    NORMAL_SYMBOL10 = 9,
    RANDOM_SYMBOL = 10,
    SCATTER_SYMBOL = 11,
    BONUS_SYMBOL = 12,
    JACKPOT_SYMBOL = 13,
    MYSTERYBOX_SYMBOL = 14,
    WILD_SYMBOL = 15,
};
