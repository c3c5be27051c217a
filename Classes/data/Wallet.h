#pragma once
// The one step through which the wallet globals change (g_rMyBalance, g_rMyGems, g_rMyBlackDiamonds, which
// are read-only references to the wallet kept here; the launch's load from the store is the only other
// writer, and it is here too). Every helper that credits or charges a currency
// (Tools::addToCoinBalance, BaseStage::addToBalanceAndSave, a collect, a purchase, a restore) is a thin call
// of the put step of its currency, which:
//  - refuses a non-finite value (logged; the global and the store keep the previous value);
//  - clamps the value into [0, AppSettings::kMaxWalletAmount], the whole amounts a double holds exactly;
//  - stores it first: a flush that fails keeps the value queued in the store, which retries it, so the
//    global still changes, and the log line says "not saved";
//  - logs the signed change, the new value and the source ("BaseStage::processSpin bet", ...), and reports
//    the same to the change listener, if one listens;
//  - then updates the global, which the counters on screen follow.
// The put steps answer whether the value reached the disk; a refused value answers false.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class Wallet {
public:
    Wallet() = delete;

    static bool putBalance(double balance, const char* source);
    static bool putGems(int64_t gems, const char* source);
    static bool putBlackDiamonds(int64_t count, const char* source);

    // A signed change of the running global (a negative amount charges); a sum past the int64 range
    // saturates before the clamp.
    static bool addToBalance(double amount, const char* source);
    static bool addToGems(int64_t amount, const char* source);
    static bool addToBlackDiamonds(int64_t amount, const char* source);

    // A credit of all three currencies stored together with the caller's records (text, bool, int or double
    // values: a purchase's ledger entry, a flag the credit goes with, a collection's reset) in one store commit: all of
    // it lands or none does. Each sum goes through the put steps' checks (a non-finite coin amount refuses the whole
    // credit). On a refused credit or a failed commit nothing changes, the globals included, and the answer is false.
    struct Credit {
        double coins = 0.0;
        int64_t gems = 0;
        int64_t blackDiamonds = 0;
    };
    using Records = std::vector<std::pair<std::string, std::variant<std::string, bool, int32_t, double>>>;
    static bool creditWithRecords(const Credit& credit, const Records& records, const char* source);

    // The whole count a gem or black-diamond amount given as a number makes: a finite amount from 0 within
    // the wallet's limit, cut towards 0. False, count unchanged, for any other amount.
    static bool wholeCountOf(double amount, int64_t& count);
    // The same count of a prize the game computed, for a credit of gems or black diamonds: 0 (logged with the
    // source) for an amount wholeCountOf refuses, never a cast of NaN, infinity or a negative amount.
    static int64_t prizeCount(double amount, const char* source);
    // A machine's win as a credit: a whole count of black diamonds on a black-diamond machine, coins on the
    // others. False (credit empty) for an amount that is no count, or no finite amount from 0.
    static bool winCredit(double win, bool blackDiamonds, Credit& credit);

    // The running balance of a currency (CURRENCY_TYPE) as a number; -1 for a value that is no currency.
    static double balanceOf(int currency);

    // The launch: the wallet as the store holds it, unchecked and unlogged (an older store may hold a
    // negative count, which the next put step clamps); the change listener hears it as loaded.
    static void loadStored();

    // Every change of a currency, reported as its log line gives it (before the global follows), for a reader that
    // keeps the books of a run (the desktop host's ledger). A refused value changes nothing and reports nothing. The
    // launch's load reports each currency too (loaded true, the amount from the value before it): it replaces the
    // running value rather than earning or spending, and a ledger accounts for it apart.
    struct Change {
        int currency = 0;  // CURRENCY_TYPE
        double amount = 0.0;
        double value = 0.0;
        const char* source = "";
        bool loaded = false;
    };
    using ChangeListener = std::function<void(const Change&)>;
    // One listener at a time; an empty one ends the reports.
    static void setChangeListener(ChangeListener listener);
};
