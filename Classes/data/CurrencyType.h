#pragma once
// The currency a machine bets and pays in. Coin and gem machines pay in coins, black-diamond machines in
// whole black diamonds.

enum CURRENCY_TYPE {
    CURRENCY_COINS = 0,
    CURRENCY_GEMS = 1,
    CURRENCY_BLACK_DIAMONDS = 2,
};

// The number of bets of each currency's bet table (the tables are the stage's, stage/BaseStage.h); a bet
// index from the server is checked against them.
constexpr int kCoinBetCount = 20;
constexpr int kGemBetCount = 14;
constexpr int kBlackDiamondBetCount = 11;

// The currency's name in reports and logs: "coins", "gems" or "black_diamonds"; `unknown` for a value that
// is no currency (a stage's currency is an int that any caller may set).
inline const char* currencyName(int currency, const char* unknown = "coins") {
    switch (currency) {
        case CURRENCY_COINS:
            return "coins";
        case CURRENCY_GEMS:
            return "gems";
        case CURRENCY_BLACK_DIAMONDS:
            return "black_diamonds";
        default:
            return unknown;
    }
}
