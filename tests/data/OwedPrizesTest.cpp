// The owed-prizes record: a prize owed rides on the next store commit, is paid once with its removal, and a
// damaged record pays only what reads as a usable prize, then is cleared.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/OwedPrizes.h"
#include "data/Wallet.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"

namespace {

class OwedPrizesTest : public qxtest::GameTest {
protected:
    static qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
    static Wallet::Credit coins(double amount) {
        Wallet::Credit credit;
        credit.coins = amount;
        return credit;
    }
};

TEST_F(OwedPrizesTest, APrizeRidesOnTheNextCommitAndIsPaidOnceWithItsRemoval) {
    store()->flush();
    OwedPrizes::owe("album", coins(5000), "test");
    EXPECT_GT(store()->getPendingCount(), 0u) << "queued for the commit that earns it";
    Wallet::addToGems(-10, "test");  // the earning step's own commit
    EXPECT_EQ(store()->getPendingCount(), 0u);
    EXPECT_TRUE(OwedPrizes::isOwed("album"));

    OwedPrizes::owe("album", coins(7000), "test");
    EXPECT_DOUBLE_EQ(OwedPrizes::owedCredit("album").coins, 5000) << "an id owes one prize";

    Wallet::Credit diamonds;
    diamonds.blackDiamonds = 3;
    OwedPrizes::owe("chapter", diamonds, "test");
    OwedPrizes::owe("withdrawn", coins(1), "test");
    OwedPrizes::withdraw("withdrawn");
    ASSERT_EQ(OwedPrizes::owed().size(), 2u);

    EXPECT_TRUE(OwedPrizes::pay("album", "test", {{"flagPaidWith", true}}));
    EXPECT_EQ(store()->getPendingCount(), 0u) << "one commit";
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 5000);
    EXPECT_TRUE(store()->getBoolForKey("flagPaidWith"));
    EXPECT_FALSE(OwedPrizes::pay("album", "test"));
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 5000) << "paid once";

    const std::vector<OwedPrizes::Prize> paid = OwedPrizes::payAtLaunch();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].id, "chapter");
    EXPECT_EQ(g_rMyBlackDiamonds, kBlackDiamonds + 3);
    EXPECT_TRUE(OwedPrizes::payAtLaunch().empty());
    EXPECT_EQ(g_rMyBlackDiamonds, kBlackDiamonds + 3);
    qxtest::expectWalletStored();
}

// A total that grows while it is earned owes its latest amount, one prize under its id; nothing withdraws it,
// a refused amount keeps what was owed.
TEST_F(OwedPrizesTest, ARunningTotalOwesItsLatestAmountOnce) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    OwedPrizes::oweTotal("run", coins(100), "test");
    OwedPrizes::oweTotal("run", coins(350), "test");
    OwedPrizes::oweTotal("run", coins(nan), "test");
    OwedPrizes::oweTotal("run", coins(-5), "test");
    ASSERT_EQ(OwedPrizes::owed().size(), 1u);
    EXPECT_DOUBLE_EQ(OwedPrizes::owedCredit("run").coins, 350);
    EXPECT_TRUE(OwedPrizes::pay("run", "test"));
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 350);
    EXPECT_FALSE(OwedPrizes::pay("run", "test"));

    OwedPrizes::oweTotal("run", coins(20), "test");
    OwedPrizes::oweTotal("run", coins(0), "test");
    EXPECT_FALSE(OwedPrizes::isOwed("run"));
}

// A prize that recurs gets an id no owed prize has, so one a stop left owed is never written over.
TEST_F(OwedPrizesTest, ARecurringPrizeIsOwedUnderAFreshIdInACommitOfItsOwn) {
    store()->flush();
    const std::string first = OwedPrizes::oweCommitted("chest", coins(10), "test");
    EXPECT_EQ(store()->getPendingCount(), 0u);
    const std::string second = OwedPrizes::oweCommitted("chest", coins(20), "test");
    EXPECT_NE(first, second);
    EXPECT_DOUBLE_EQ(OwedPrizes::owedCredit(first).coins, 10);
    EXPECT_DOUBLE_EQ(OwedPrizes::owedCredit(second).coins, 20);
    EXPECT_TRUE(OwedPrizes::pay(first, "test"));
    EXPECT_EQ(OwedPrizes::freshId("chest"), first) << "a paid prize's id is free again";
}

// A prize owed under its earning marks the earning in the commit that owes it: the same earning owes nothing
// again, paid or not, across a relaunch; a prize an older version owed without the mark is marked by its next
// owe; a refused amount owes and marks nothing.
TEST_F(OwedPrizesTest, AnEarningOwesItsPrizeOnceOverTheLifeOfTheStore) {
    store()->flush();
    EXPECT_TRUE(OwedPrizes::oweEarning("chapter:0", coins(300), "test"));
    Wallet::addToGems(-1, "test");  // the earning step's commit carries the owe and the mark
    EXPECT_EQ(store()->getPendingCount(), 0u);
    EXPECT_TRUE(OwedPrizes::isEarned("chapter:0"));
    EXPECT_TRUE(OwedPrizes::oweEarning("chapter:0", coins(900), "test")) << "still owed";
    EXPECT_DOUBLE_EQ(OwedPrizes::owedCredit("chapter:0").coins, 300);
    qxtest::relaunchAfterAStop();
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 300);
    EXPECT_FALSE(OwedPrizes::oweEarning("chapter:0", coins(300), "test")) << "earned before: nothing owed again";
    EXPECT_FALSE(OwedPrizes::isOwed("chapter:0"));

    OwedPrizes::owe("chapter:1", coins(40), "an older version");
    EXPECT_FALSE(OwedPrizes::isEarned("chapter:1"));
    EXPECT_TRUE(OwedPrizes::oweEarning("chapter:1", coins(50), "test"));
    EXPECT_TRUE(OwedPrizes::isEarned("chapter:1"));
    EXPECT_DOUBLE_EQ(OwedPrizes::owedCredit("chapter:1").coins, 40);

    EXPECT_FALSE(OwedPrizes::oweEarning("chapter:2", coins(0), "test"));
    EXPECT_FALSE(OwedPrizes::oweEarning("chapter:2", coins(std::nan("")), "test"));
    EXPECT_FALSE(OwedPrizes::isEarned("chapter:2")) << "a later usable amount may still be owed";
    store()->flush();
}

TEST_F(OwedPrizesTest, OnlyAUsablePrizeIsOwedOrPaid) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Wallet::Credit& credit : {coins(0), coins(-1), coins(nan), coins(1e300), Wallet::Credit{0, -5, 0}}) {
        OwedPrizes::owe("bad", credit, "test");
        EXPECT_FALSE(OwedPrizes::isOwed("bad")) << credit.coins << " " << credit.gems;
    }

    const struct {
        const char* name;
        std::string stored;
        double paid;  // coins the launch pays
    } cases[] = {
        {"not JSON", "{\"a\":", 0},
        {"not an object", "[1,2]", 0},
        {"a text amount", R"({"a":{"coins":"500","gems":0,"blackDiamonds":0}})", 0},
        {"a negative amount", R"({"a":{"coins":-500,"gems":0,"blackDiamonds":0}})", 0},
        {"past the wallet", R"({"a":{"coins":1e300,"gems":0,"blackDiamonds":0}})", 0},
        {"a broken count", R"({"a":{"coins":5,"gems":1.5,"blackDiamonds":0}})", 0},
        {"a count missing", R"({"a":{"coins":5,"gems":0}})", 0},
        {"a good prize beside a bad one",
         R"({"a":{"coins":"x","gems":0,"blackDiamonds":0},"b":{"coins":250,"gems":0,"blackDiamonds":0}})", 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        store()->setStringForKey(OwedPrizes::kKey, c.stored);
        store()->flush();
        OwedPrizes::payAtLaunch();
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + c.paid);
        EXPECT_EQ(g_rMyGems, kGems);
        EXPECT_EQ(store()->getStringForKey(OwedPrizes::kKey, "x"), "") << "cleared";
        OwedPrizes::payAtLaunch();
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + c.paid);
    }
}

}  // namespace
