// The wallet's one put step per currency: what it refuses and clamps, that it stores before the global
// changes, and that the log names the source of every credit and charge, also for a save that fails.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "platform/KeyValueStore.h"
#include "support/FileSizeLimit.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

constexpr int64_t kMax = AppSettings::kMaxWalletAmount;
constexpr double kInf = std::numeric_limits<double>::infinity();

using qxtest::expectWalletStored;

class WalletTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        reset();
    }
    static void reset() { qxtest::putWallet(1000.0, 20, 30); }
    qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
};

// Each helper that credits or charges reaches the step of its currency, which logs the signed change, the
// new value and the source; results below zero, past the exact-double limit or past int64 are clamped.
TEST_F(WalletTest, CreditsAndChargesReachTheStepWithTheirSourceAndAreClamped) {
    struct Case {
        const char* name;
        std::function<void()> change;
        double balance;
        int64_t gems;
        int64_t blackDiamonds;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"coin credit", [] { Wallet::addToBalance(250.5, "Test credit"); }, 1250.5, 20, 30,
         "Wallet::putBalance - +250.50 coins from Test credit, balance 1250.50"},
        {"coin charge below zero", [] { Wallet::addToBalance(-5000.0, "Test charge"); }, 0.0, 20, 30,
         "Wallet::putBalance - -1000.00 coins from Test charge, balance 0.00"},
        {"coin credit past the limit", [] { Wallet::putBalance(1e300, "Test huge"); }, static_cast<double>(kMax), 20,
         30, "from Test huge, balance 9007199254740992.00"},
        {"gem charge", [] { Wallet::addToGems(-7, "Test gems"); }, 1000.0, 13, 30,
         "Wallet::putGems - -7 gems from Test gems, gems 13"},
        {"gem charge below zero", [] { Wallet::addToGems(std::numeric_limits<int64_t>::min(), "Test min"); }, 1000.0, 0,
         30, "Wallet::putGems - -20 gems from Test min, gems 0"},
        {"black diamond credit past int64",
         [] { Wallet::addToBlackDiamonds(std::numeric_limits<int64_t>::max(), "Test max"); }, 1000.0, 20, kMax,
         "from Test max, black diamonds 9007199254740992"},
        // The Tools helpers add to the stored value, not to the global.
        {"Tools coin charge",
         [] {
             Wallet::putBalance(1.0, "Test global");
             AppSettings::setBalance(1000.0);
             Tools::addToCoinBalance(-400, "Test tools");
         },
         600.0, 20, 30, "Wallet::putBalance - +599.00 coins from Test tools, balance 600.00"},
        {"Tools gem credit, default source", [] { Tools::addToGemBalance(5); }, 1000.0, 25, 30,
         "+5 gems from Tools::addToGemBalance, gems 25"},
        {"Tools black diamond charge below zero", [] { Tools::addToBlackDiamondsBalance(-31); }, 1000.0, 20, 0,
         "-30 black diamonds from Tools::addToBlackDiamondsBalance, black diamonds 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.change();
        EXPECT_DOUBLE_EQ(g_rMyBalance, c.balance);
        EXPECT_EQ(g_rMyGems, c.gems);
        EXPECT_EQ(g_rMyBlackDiamonds, c.blackDiamonds);
        expectWalletStored();
        EXPECT_TRUE(logged(c.line));
    }
}

// A gem or black-diamond prize the game computed as a double becomes a count through one step: never a cast
// of NaN, infinity, a negative or a far too large amount (undefined, or a charge instead of a credit).
TEST_F(WalletTest, APrizeCountIsAWholeCountWithinTheWalletOrNothing) {
    const double kMax = static_cast<double>(AppSettings::kMaxWalletAmount);
    const struct {
        double amount;
        int64_t count;
    } cases[] = {
        {0.0, 0},
        {2.9, 2},
        {12345.0, 12345},
        {kMax, AppSettings::kMaxWalletAmount},
        {kMax * 2, 0},
        {1e30, 0},
        {-1.0, 0},
        {-1e30, 0},
        {std::numeric_limits<double>::infinity(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Wallet::prizeCount(c.amount, "WalletTest"), c.count) << c.amount;
    }
    EXPECT_EQ(logCount("Wallet::prizeCount - "), 7u) << "each refusal is logged once";
    EXPECT_TRUE(logged("from WalletTest is no whole count"));
}

TEST_F(WalletTest, NonFiniteBalanceIsRefusedAndKeepsThePreviousValue) {
    for (double bad : {std::nan(""), kInf, -kInf}) {
        EXPECT_FALSE(Wallet::addToBalance(bad, "Test bad"));
        EXPECT_FALSE(Wallet::putBalance(bad, "Test bad"));
        EXPECT_DOUBLE_EQ(g_rMyBalance, 1000.0);
        expectWalletStored();
    }
    EXPECT_EQ(logCount("Wallet::putBalance - refused a non-finite balance from Test bad; kept 1000.00"), 6u);
}

// A save that fails still changes the global (the store keeps the value queued and writes it with the next
// flush that works); the log says it is not saved.
TEST_F(WalletTest, FailedSaveStillChangesTheGlobalAndSaysNotSaved) {
    {
        qxtest::FileSizeLimit full(0);  // no file may grow: a full disk
        EXPECT_FALSE(Wallet::addToGems(4, "Test full disk"));
    }
    EXPECT_EQ(g_rMyGems, 24);
    EXPECT_TRUE(logged("Wallet::putGems - +4 gems from Test full disk, gems 24 (not saved: the store retries it)"));
    EXPECT_TRUE(Wallet::addToBalance(1.0, "Test later"));
    const std::string path = store()->getFilePath();
    store()->close();
    ASSERT_TRUE(store()->open(path));
    expectWalletStored();
}

// The setters' rule that a negative global (from the launch's load of an older store) is zeroed goes through
// the step too, with its own source.
TEST_F(WalletTest, NegativeGlobalIsZeroedThroughTheStep) {
    store()->setStringForKey("gems", "-3");
    qxtest::loadWalletAsTheLaunch();
    ASSERT_EQ(g_rMyGems, -3);
    AppSettings::setGems(8);
    EXPECT_TRUE(logged("Wallet::putGems - +3 gems from AppSettings::validateMyGemsGlobal, gems 0"));
    EXPECT_EQ(g_rMyGems, 0);
    EXPECT_EQ(AppSettings::getGems(), 8) << "the setter stores its own value";
}

}  // namespace
