// The session's books of money: kept from the wallet's own reports, they reconcile with what the wallet
// shows and the store keeps, and a currency changed past the wallet does not.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "MoneyLedger.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/OwedPrizes.h"
#include "data/Wallet.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"

namespace {

class MoneyLedgerTest : public qxtest::GameTest {};

TEST_F(MoneyLedgerTest, TheLoadTheSetsTheCreditsAndTheChargesOfEveryCurrencyReconcile) {
    host::MoneyLedger ledger;
    // The returning player's store, read by the launch in place of the wallet before it.
    AppSettings::setBalance(250000.0);
    AppSettings::setGems(70);
    AppSettings::setBlackDiamonds(30);
    qxtest::loadWalletAsTheLaunch();
    ledger.countAsSets([] {
        Wallet::putBalance(5000.0, "test set");
        Wallet::putGems(10, "test set");
        Wallet::putBlackDiamonds(40, "test set");
    });
    Wallet::addToBalance(-1250.5, "bet");
    Wallet::addToGems(-4, "bomb");
    Wallet::addToBlackDiamonds(-15, "black-diamond bet");
    ASSERT_TRUE(Wallet::creditWithRecords({300.25, 6, 2}, {{"prizeFlag", true}}, "prize"));
    // Refused: changes nothing and counts nothing.
    Wallet::addToBalance(std::numeric_limits<double>::infinity(), "refused");

    const struct {
        int currency;
        host::MoneyLedger::Books books;
        double end;
    } cases[] = {
        {CURRENCY_COINS, {kBalance, 150000.0, -245000.0, 300.25, 1250.5}, 4049.75},
        {CURRENCY_GEMS, {kGems, 20, -60, 6, 4}, 12},
        {CURRENCY_BLACK_DIAMONDS, {kBlackDiamonds, -70, 10, 2, 15}, 27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(currencyName(c.currency));
        const host::MoneyLedger::Books& books = ledger.books(c.currency);
        EXPECT_EQ(books.before, c.books.before);
        EXPECT_EQ(books.loaded, c.books.loaded);
        EXPECT_EQ(books.sets, c.books.sets);
        EXPECT_EQ(books.credits, c.books.credits);
        EXPECT_EQ(books.charges, c.books.charges);
        EXPECT_DOUBLE_EQ(books.expectedEnd(), c.end);
        EXPECT_DOUBLE_EQ(Wallet::balanceOf(c.currency), c.end);
    }
    EXPECT_TRUE(ledger.mismatches().empty()) << ledger.mismatches().front();
}

TEST_F(MoneyLedgerTest, ACurrencyChangedPastTheWalletNamesItsExpectedAndActualEnd) {
    const struct {
        void (*writePastTheWallet)();
        const char* line;
    } cases[] = {
        {[] { AppSettings::setBalance(99000.0); },
         "coins: expected end 100000.00 (before 100000.00, loaded 0.00, sets 0.00, credits 0.00, charges 0.00), "
         "actual end 100000.00 shown, 99000.00 kept"},
        {[] { AppSettings::setGems(51); },
         "gems: expected end 50 (before 50, loaded 0, sets 0, credits 0, charges 0), actual end 50 shown, 51 kept"},
        {[] { AppSettings::setBlackDiamonds(7); },
         "black_diamonds: expected end 100 (before 100, loaded 0, sets 0, credits 0, charges 0), actual end 100 "
         "shown, 7 kept"},
    };
    for (const auto& c : cases) {
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        host::MoneyLedger ledger;
        c.writePastTheWallet();
        EXPECT_EQ(ledger.mismatches(), std::vector<std::string>{c.line});
    }
}

TEST_F(MoneyLedgerTest, WhatIsOwedAtTheEndCountsEveryCurrency) {
    EXPECT_EQ(host::MoneyLedger::owedText(), "0,0,0");
    OwedPrizes::owe("album", {1500.0, 5, 0}, "album prize");
    OwedPrizes::owe("chapter", {250.0, 0, 3}, "chapter prize");
    ASSERT_TRUE(qx::KeyValueStore::getInstance()->flush());
    EXPECT_EQ(host::MoneyLedger::owedText(), "1750,5,3");
    // A kill's line gives the coins to the cent: a prize of a fractional bet's win is not rounded away.
    OwedPrizes::owe("respin", {0.25, 0, 0}, "re-spin total");
    ASSERT_TRUE(qx::KeyValueStore::getInstance()->flush());
    EXPECT_EQ(host::MoneyLedger::owedText(2), "1750.25,5,3");
}

}  // namespace
