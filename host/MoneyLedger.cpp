/*
 * Sorts each change the wallet reports into one of four sums per currency and compares the
 * resulting end value with what the wallet and the settings hold. The constructor takes the
 * starting balances and installs the listener, which fills the books until the destructor removes
 * it. countAsSets raises a flag that the listener reads, so it affects only changes reported while
 * its step runs. mismatches and text read the books without altering them, and owedText works from
 * the owed prizes alone.
 */
#include "MoneyLedger.h"

#include <cmath>
#include <cstdio>

#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/OutsideNumber.h"
#include "data/OwedPrizes.h"
#include "data/Wallet.h"

namespace host {
namespace {

// These values also index _books, which has three places, so they must stay within 0 to 2.
constexpr int kCurrencies[] = {CURRENCY_COINS, CURRENCY_GEMS, CURRENCY_BLACK_DIAMONDS};

// The wallet logs coins to the cent; the sums of a long session's fractional bets may be off by far less.
constexpr double kCoinTolerance = 0.005;

double kept(int currency) {
    switch (currency) {
        case CURRENCY_COINS:
            return AppSettings::getBalance();
        case CURRENCY_GEMS:
            return static_cast<double>(AppSettings::getGems());
        default:
            return static_cast<double>(AppSettings::getBlackDiamonds());
    }
}

// Gems and black diamonds are whole numbers and must match exactly; only coins carry rounding from
// fractional sums.
bool same(int currency, double a, double b) {
    return currency == CURRENCY_COINS ? std::fabs(a - b) < kCoinTolerance : a == b;
}

std::string amount(int currency, double value) {
    char text[64];
    std::snprintf(text, sizeof text, currency == CURRENCY_COINS ? "%.2f" : "%.0f", value);
    return text;
}

}  // namespace

MoneyLedger::MoneyLedger() {
    for (int currency : kCurrencies) _books[currency].before = Wallet::balanceOf(currency);
    // The listener holds this, so the ledger must stay at its address while listening; that is why
    // copying is deleted and the destructor clears it.
    Wallet::setChangeListener([this](const Wallet::Change& change) {
        if (change.currency < 0 || change.currency > 2) return;
        Books& books = _books[change.currency];
        // Tested before the sets flag, so a load counts as loaded even inside countAsSets.
        if (change.loaded) {
            books.loaded += change.amount;
        } else if (_inSets) {
            // Sets keep their sign: lowering a balance from 50 to 20 adds -30 here.
            books.sets += change.amount;
        } else if (change.amount > 0.0) {
            books.credits += change.amount;
        } else {
            // The amount is zero or negative here, so subtracting it keeps charges positive: a
            // change of -5 adds 5.
            books.charges -= change.amount;
        }
    });
}

MoneyLedger::~MoneyLedger() {
    Wallet::setChangeListener(nullptr);
}

void MoneyLedger::countAsSets(const std::function<void()>& step) {
    _inSets = true;
    // Runs at once, between the two flag changes; a change that step only schedules for later is
    // booked as a credit or charge.
    step();
    _inSets = false;
}

const MoneyLedger::Books& MoneyLedger::books(int currency) const {
    return _books[currency];
}

std::vector<std::string> MoneyLedger::mismatches() const {
    std::vector<std::string> lines;
    for (int currency : kCurrencies) {
        const Books& b = _books[currency];
        const double expected = b.expectedEnd();
        const double shown = Wallet::balanceOf(currency);
        const double stored = kept(currency);
        // Both values must match. With 100 before, 50 set, 20 credited and 30 charged, 140 is
        // expected; a wallet showing 140 over a stored 130 still gives a line.
        if (same(currency, expected, shown) && same(currency, expected, stored)) continue;
        lines.push_back(std::string(currencyName(currency)) + ": expected end " + amount(currency, expected) +
                        " (before " + amount(currency, b.before) + ", loaded " + amount(currency, b.loaded) +
                        ", sets " + amount(currency, b.sets) + ", credits " + amount(currency, b.credits) +
                        ", charges " + amount(currency, b.charges) + "), actual end " + amount(currency, shown) +
                        " shown, " + amount(currency, stored) + " kept");
    }
    return lines;
}

std::string MoneyLedger::text() const {
    std::string text;
    for (int currency : kCurrencies) {
        const Books& b = _books[currency];
        if (!text.empty()) text += "; ";
        text += std::string(currencyName(currency)) + " " + amount(currency, b.before) + " loaded " +
                amount(currency, b.loaded) + " sets " + amount(currency, b.sets) + " +" + amount(currency, b.credits) +
                " -" + amount(currency, b.charges) + " = " + amount(currency, b.expectedEnd());
    }
    return text;
}

std::string MoneyLedger::owedText(int coinDecimals) {
    Wallet::Credit owed;
    for (const OwedPrizes::Prize& prize : OwedPrizes::owed()) {
        owed.coins += prize.credit.coins;
        owed.gems = OutsideNumber::saturatingAdd(owed.gems, prize.credit.gems);
        owed.blackDiamonds = OutsideNumber::saturatingAdd(owed.blackDiamonds, prize.credit.blackDiamonds);
    }
    char text[96];
    // The precision comes from the argument: 12.75 coins and 3 gems print as "13,3,0" with 0
    // decimals and as "12.75,3,0" with 2.
    std::snprintf(text, sizeof text, "%.*f,%lld,%lld", coinDecimals, owed.coins, static_cast<long long>(owed.gems),
                  static_cast<long long>(owed.blackDiamonds));
    return text;
}

}  // namespace host
