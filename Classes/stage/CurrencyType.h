#pragma once
// The currency a machine bets and pays in. Coin and gem machines pay in coins, black-diamond machines in
// whole black diamonds.

enum CURRENCY_TYPE {
    CURRENCY_COINS = 0,
    CURRENCY_GEMS = 1,
    CURRENCY_BLACK_DIAMONDS = 2,
};
