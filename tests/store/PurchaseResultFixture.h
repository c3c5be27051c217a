#pragma once
// The fixture of the purchase results' tests against the local game server: the purchase report answered
// as a valid purchase, Amazon's fulfilment recorded, the Java half's call built and delivered as the billing
// does, and readers of what the wallet gained.
//
//   class MyPurchaseTest : public storetest::PurchaseResultTest {};
//   TEST_F(MyPurchaseTest, Credits) {
//       const Wallet3 before = wallet();
//       deliver(call(Store::GOOGLE_PLAY, "receipt-1", "com.kestrova.quorvex.coinpack2", "COIN_STORE"));
//       expectGained(before, 120000, 0, 0);
//   }

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/AppServerFixture.h"
#include "net/TaskManager.h"
#include "platform/jni/JniHelper.h"
#include "store/PurchaseResult.h"

namespace storetest {

class PurchaseResultTest : public apptest::AppServerTest {
protected:
    using Store = PurchaseResult::Store;
    static constexpr const char* kReport = "reportpurchase.php";
    static constexpr const char* kAmazonActivity = "com/kestrova/quorvex/QuorvexAmazonActivity";

    void SetUp() override {
        AppServerTest::SetUp();
        TaskManager::getTaskManager();  // as the launch makes it: the entries queue on it
        server.on(kReport, qxtest::LocalGameServer::Reply::json(R"({"status":"validpurchase"})"));
        qx::JniHelper::registerStandIn(kAmazonActivity, "purchaseFulfilled", "(Ljava/lang/String;)V",
                                       [this](const std::vector<qx::JniValue>& args) {
                                           fulfilled.push_back(args.empty() ? "" : args[0].asString());
                                           return qx::JniValue();
                                       });
    }

    static PurchaseResult::Call call(Store store, const std::string& receipt, const std::string& itemId,
                                     const std::string& saleType, int64_t coins = 0, int gems = 0,
                                     int64_t blackDiamonds = 0) {
        PurchaseResult::Call c;
        c.store = store;
        c.data = store == Store::GOOGLE_PLAY ? receipt : "amazon-user";
        c.signature = store == Store::GOOGLE_PLAY ? "sig-" + receipt : receipt;
        c.itemId = itemId;
        c.saleType = saleType;
        c.placement = "lobby_button";
        c.coinAmount = coins;
        c.gemAmount = gems;
        c.blackDiamondsAmount = blackDiamonds;
        return c;
    }

    // Delivered as the Java half does, then frames until it has settled and its report was answered.
    void deliver(const PurchaseResult::Call& c) {
        PurchaseResult::deliver(c);
        runFrames(2);
        settle();
    }

    struct Wallet3 {
        double coins;
        int64_t gems;
        int64_t blackDiamonds;
    };
    static Wallet3 wallet() { return {g_rMyBalance, g_rMyGems, g_rMyBlackDiamonds}; }
    static void expectGained(const Wallet3& before, double coins, int64_t gems, int64_t blackDiamonds) {
        EXPECT_EQ(g_rMyBalance - before.coins, coins);
        EXPECT_EQ(g_rMyGems - before.gems, gems);
        EXPECT_EQ(g_rMyBlackDiamonds - before.blackDiamonds, blackDiamonds);
        qxtest::expectWalletStored();
    }

    std::vector<std::string> fulfilled;
};

}  // namespace storetest
