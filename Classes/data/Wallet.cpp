/*
 * Keeps the three currency amounts in file-local variables that other code can read through const
 * references but change only through the functions here. A put runs in a fixed order of clamp,
 * store, log, report and assign, because the log line and the report work out the signed change
 * from the amount still held. The add functions only form a sum and pass it to the put functions.
 * creditWithRecords follows the same order for all three currencies around a single commit.
 */
#include "data/Wallet.h"

#include <cinttypes>
#include <cmath>
#include <limits>

#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/OutsideNumber.h"
#include "data/SmartLogger.h"

namespace {

double s_balance = 10000.0;
int64_t s_gems = 0;
int64_t s_blackDiamonds = 0;

constexpr double kMaxBalance = static_cast<double>(AppSettings::kMaxWalletAmount);

int64_t clampCount(int64_t count) {
    if (count < 0) return 0;
    return count > AppSettings::kMaxWalletAmount ? AppSettings::kMaxWalletAmount : count;
}

// Computes to - from without signed overflow, which is undefined behaviour in C++. Loaded counts
// are not clamped, so extremes are possible: from the int64 minimum to 5 the true difference does
// not fit, and the result is the int64 maximum.
int64_t saturatingChange(int64_t from, int64_t to) {
    int64_t change = 0;
    if (!__builtin_sub_overflow(to, from, &change)) return change;
    return to < from ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

// A function-local static is built on first use, so a listener can be set even while other globals
// are still being initialised.
Wallet::ChangeListener& changeListener() {
    static Wallet::ChangeListener listener;
    return listener;
}

void report(int currency, double amount, double value, const char* source, bool loaded = false) {
    // A copy: a listener may replace itself.
    const Wallet::ChangeListener listener = changeListener();
    if (listener) listener({currency, amount, value, source, loaded});
}

void reportCount(int currency, int64_t from, int64_t to, const char* source, bool loaded = false) {
    report(currency, static_cast<double>(saturatingChange(from, to)), static_cast<double>(to), source, loaded);
}

const char* savedNote(bool saved) {
    return saved ? "" : " (not saved: the store retries it)";
}

// The last part of a count's step, once it is stored: the log line with the signed change, then the global.
bool logAndSetCount(int currency, int64_t& global, int64_t value, bool saved, const char* method, const char* unit,
                    const char* source) {
    SmartLogger::log("Wallet::%s - %+" PRId64 " %s from %s, %s %" PRId64 "%s", method, saturatingChange(global, value),
                     unit, source, unit, value, savedNote(saved));
    // Has to stay ahead of the assignment: global still holds the old count here, and after it the
    // reported change would be 0.
    reportCount(currency, global, value, source);
    global = value;
    return saved;
}

// NaN fails both comparisons and comes out unchanged, so callers test for a finite value first.
double clampBalance(double balance) {
    return balance < 0.0 ? 0.0 : (balance > kMaxBalance ? kMaxBalance : balance);
}

}  // namespace

const double& g_rMyBalance = s_balance;
const int64_t& g_rMyGems = s_gems;
const int64_t& g_rMyBlackDiamonds = s_blackDiamonds;

void Wallet::loadStored() {
    constexpr const char* kSource = "Wallet::loadStored";
    const double balance = AppSettings::getBalance();
    // The difference needs the old running value, so the report precedes the assignment. With
    // 10000 running and 2500 stored, the listener hears -7500.
    report(CURRENCY_COINS, balance - s_balance, balance, kSource, true);
    s_balance = balance;
    const int64_t gems = AppSettings::getGems();
    reportCount(CURRENCY_GEMS, s_gems, gems, kSource, true);
    s_gems = gems;
    const int64_t blackDiamonds = AppSettings::getBlackDiamonds();
    reportCount(CURRENCY_BLACK_DIAMONDS, s_blackDiamonds, blackDiamonds, kSource, true);
    s_blackDiamonds = blackDiamonds;
}

void Wallet::setChangeListener(ChangeListener listener) {
    changeListener() = std::move(listener);
}

bool Wallet::putBalance(double balance, const char* source) {
    // Tested before the clamp, which would turn infinity into the maximum balance and let NaN
    // through.
    if (!std::isfinite(balance)) {
        SmartLogger::log("Wallet::putBalance - refused a non-finite balance from %s; kept %.2f", source, g_rMyBalance);
        return false;
    }
    // The change is measured from the clamped value: at a balance of 100, a put of -50 stores 0
    // and is logged and reported as -100, not -150.
    const double value = clampBalance(balance);
    const bool saved = AppSettings::storeBalance(value);
    SmartLogger::log("Wallet::putBalance - %+.2f coins from %s, balance %.2f%s", value - g_rMyBalance, source, value,
                     savedNote(saved));
    report(CURRENCY_COINS, value - g_rMyBalance, value, source);
    s_balance = value;
    return saved;
}

bool Wallet::putGems(int64_t gems, const char* source) {
    const int64_t value = clampCount(gems);
    // The store call is an argument, so it has finished before logAndSetCount starts to log,
    // report and assign.
    return logAndSetCount(CURRENCY_GEMS, s_gems, value, AppSettings::storeGems(value), "putGems", "gems", source);
}

bool Wallet::putBlackDiamonds(int64_t count, const char* source) {
    const int64_t value = clampCount(count);
    return logAndSetCount(CURRENCY_BLACK_DIAMONDS, s_blackDiamonds, value, AppSettings::storeBlackDiamonds(value),
                          "putBlackDiamonds", "black diamonds", source);
}

bool Wallet::addToBalance(double amount, const char* source) {
    // A non-finite amount makes the sum non-finite too, and putBalance refuses it there.
    return putBalance(g_rMyBalance + amount, source);
}

bool Wallet::addToGems(int64_t amount, const char* source) {
    // A charge above the holding is not refused but ends at 0: 30 gems and an amount of -50 give
    // -20, which clampCount raises to 0.
    return putGems(OutsideNumber::saturatingAdd(g_rMyGems, amount), source);
}

bool Wallet::addToBlackDiamonds(int64_t amount, const char* source) {
    return putBlackDiamonds(OutsideNumber::saturatingAdd(g_rMyBlackDiamonds, amount), source);
}

bool Wallet::creditWithRecords(const Credit& credit, const Records& records, const char* source) {
    // The new amounts are worked out in locals first, so both early returns below leave the
    // globals as they were.
    const double balance = g_rMyBalance + credit.coins;
    if (!std::isfinite(balance)) {
        SmartLogger::log("Wallet::creditWithRecords - refused a non-finite coin amount from %s; nothing credited",
                         source);
        return false;
    }
    const double coins = clampBalance(balance);
    const int64_t gems = clampCount(OutsideNumber::saturatingAdd(g_rMyGems, credit.gems));
    const int64_t blackDiamonds = clampCount(OutsideNumber::saturatingAdd(g_rMyBlackDiamonds, credit.blackDiamonds));
    // Unlike the put functions, which update their global even when saving failed, a failure here
    // returns before any report or assignment, so the running amounts never show a credit whose
    // records were not stored.
    if (!AppSettings::storeWalletWithRecords(coins, gems, blackDiamonds, records)) {
        SmartLogger::log("Wallet::creditWithRecords - the store could not commit the credit from %s: nothing credited",
                         source);
        return false;
    }
    SmartLogger::log("Wallet::creditWithRecords - %+.2f coins, %+" PRId64 " gems, %+" PRId64
                     " black diamonds from %s: balance %.2f, gems %" PRId64 ", black diamonds %" PRId64,
                     coins - g_rMyBalance, saturatingChange(g_rMyGems, gems),
                     saturatingChange(g_rMyBlackDiamonds, blackDiamonds), source, coins, gems, blackDiamonds);
    // The three reports go out before the first assignment, so a listener that reads the globals
    // meanwhile sees the old amount of every currency. A currency whose amount stays the same is
    // reported too, with a change of 0.
    report(CURRENCY_COINS, coins - g_rMyBalance, coins, source);
    reportCount(CURRENCY_GEMS, g_rMyGems, gems, source);
    reportCount(CURRENCY_BLACK_DIAMONDS, g_rMyBlackDiamonds, blackDiamonds, source);
    s_balance = coins;
    s_gems = gems;
    s_blackDiamonds = blackDiamonds;
    return true;
}

double Wallet::balanceOf(int currency) {
    switch (currency) {
        case CURRENCY_COINS:
            return g_rMyBalance;
        case CURRENCY_GEMS:
            return static_cast<double>(g_rMyGems);
        case CURRENCY_BLACK_DIAMONDS:
            return static_cast<double>(g_rMyBlackDiamonds);
        default:
            return -1.0;
    }
}

bool Wallet::wholeCountOf(double amount, int64_t& count) {
    // The upper limit also keeps the cast below within the int64 range, outside which the
    // conversion is undefined. An amount of 12.9 gives 12, while -0.5 is refused although it would
    // truncate to 0.
    if (!std::isfinite(amount) || amount < 0.0 || amount > static_cast<double>(AppSettings::kMaxWalletAmount)) {
        return false;
    }
    count = static_cast<int64_t>(std::trunc(amount));
    return true;
}

bool Wallet::winCredit(double win, bool blackDiamonds, Credit& credit) {
    // Reset first, so a reused credit carries nothing over, and a refusal by wholeCountOf leaves
    // the count at 0. A win of 7.8 becomes 7 black diamonds or 7.8 coins.
    credit = Credit{};
    if (blackDiamonds) return wholeCountOf(win, credit.blackDiamonds);
    if (!std::isfinite(win) || win < 0.0) return false;
    credit.coins = win;
    return true;
}

int64_t Wallet::prizeCount(double amount, const char* source) {
    int64_t count = 0;
    if (wholeCountOf(amount, count)) return count;
    // A null source is replaced because passing null for %s is undefined.
    SmartLogger::log("Wallet::prizeCount - %f from %s is no whole count from 0 up: 0 paid", amount,
                     source ? source : "?");
    return 0;
}
