// The wallet shortcuts of Tools: a signed amount added to the stored value through the wallet's one step.

#include <cstdint>
#include <limits>

#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "tools/Tools.h"

// The stored value, not the global, is the base of these sums.
void Tools::addToCoinBalance(long long amount, const char* source) {
    Wallet::putBalance(AppSettings::getBalance() + static_cast<double>(amount), source);
}

void Tools::addToGemBalance(long amount, const char* source) {
    const int64_t stored = AppSettings::getGems();
    int64_t sum = 0;
    if (__builtin_add_overflow(stored, static_cast<int64_t>(amount), &sum))
        sum = amount < 0 ? 0 : std::numeric_limits<int64_t>::max();
    Wallet::putGems(sum, source);
}

void Tools::addToBlackDiamondsBalance(long long amount, const char* source) {
    const int64_t stored = AppSettings::getBlackDiamonds();
    int64_t sum = 0;
    if (__builtin_add_overflow(stored, static_cast<int64_t>(amount), &sum))
        sum = amount < 0 ? 0 : std::numeric_limits<int64_t>::max();
    Wallet::putBlackDiamonds(sum, source);
}
