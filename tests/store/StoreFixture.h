#pragma once
// The fixture of the store screens' tests: a running scene, the catalogue back to its built-in packs around
// each test, the Java half's "purchaseItem" taking purchases when a test asks for it, and readers of what the
// store did (the calls it made to the Java half, its select sounds, the placement it asked for, the balance
// tool it showed).
//
//   class MyStoreTest : public storetest::StoreTest {};
//   TEST_F(MyStoreTest, Buys) {
//       javaTakesPurchases();
//       auto* store = open<SimpleCoinStoreLayer>();
//       store->onBuy(nullptr);
//       advanceSeconds(0.5);
//       EXPECT_EQ(javaCalls(SimpleCoinStoreLayer::kPurchaseMethod).size(), 1u);
//   }

#include <ostream>
#include <string>
#include <vector>

#include "data/Array.h"
#include "data/CoinPackSaleData.h"
#include "data/Values.h"
#include "net/CoinStoreService.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "platform/jni/JniHelper.h"
#include "store/StoreLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "support/GameTest.h"
#include "tools/BalanceTool.h"

namespace storetest {

// Records the store's callbacks and removes the store when it is closed, as the opener does.
class Responder : public qx::Ref {
public:
    std::vector<std::string> calls;
    qx::Node* store = nullptr;
    void onClosed(qx::Ref* object) {
        const qx::Bool* switching = dynamic_cast<qx::Bool*>(object);
        calls.push_back(switching && switching->getValue() ? "closed:true" : "closed:false");
        if (store) store->removeFromParentAndCleanup(true);
    }
    void onGemStore(qx::Ref*) { calls.push_back("gems"); }
    void onCoinStore(qx::Ref*) { calls.push_back("coins"); }
};

// One "purchaseItem" call as the Java half got it.
struct PurchaseCall {
    std::string productId;
    std::string saleType;
    std::string source;
    int64_t coins = 0;
    int32_t gems = 0;
    int64_t blackDiamonds = 0;
    bool operator==(const PurchaseCall& o) const {
        return productId == o.productId && saleType == o.saleType && source == o.source && coins == o.coins &&
               gems == o.gems && blackDiamonds == o.blackDiamonds;
    }
};
inline std::ostream& operator<<(std::ostream& out, const PurchaseCall& call) {
    return out << "{" << call.productId << ", " << call.saleType << ", " << call.source << ", " << call.coins << ", "
               << call.gems << ", " << call.blackDiamonds << "}";
}

// For tests on another fixture: the Java half takes every purchase and answers nothing yet (until
// forgetPurchases), the calls made to it, the balance tool below a node and the placement asked for last.
inline void javaTakesPurchases() {
    qx::JniHelper::registerStandIn(StoreLayer::kToolsClass, StoreLayer::kPurchaseMethod, StoreLayer::kPurchaseSignature,
                                   [](const std::vector<qx::JniValue>&) { return qx::JniValue(); });
}
inline void forgetPurchases() {
    qx::JniHelper::unregisterStandIn(StoreLayer::kToolsClass, StoreLayer::kPurchaseMethod,
                                     StoreLayer::kPurchaseSignature);
}
inline std::vector<qx::JniCall> callsOf(const std::string& method) {
    std::vector<qx::JniCall> calls;
    for (const qx::JniCall& call : qx::JniHelper::getCallRecord()) {
        if (call.methodName == method) calls.push_back(call);
    }
    return calls;
}
inline std::vector<qx::JniCall> purchaseCalls() {
    return callsOf(StoreLayer::kPurchaseMethod);
}
inline BalanceTool* findBalanceTool(qx::Node* root) {
    std::vector<qx::Node*> open{root};
    while (!open.empty()) {
        qx::Node* node = open.back();
        open.pop_back();
        if (auto* tool = dynamic_cast<BalanceTool*>(node)) return tool;
        for (qx::Node* child : std::vector<qx::Node*>(node->getChildren())) open.push_back(child);
    }
    return nullptr;
}
inline std::string placement() {
    return PromotionsManager::getPromotionsManager()->getCurrentPlacement();
}

class StoreTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The stores ask for offers, which wait for the banners.
        giveEveryBanner();
        CoinStoreService::sharedCoinStoreService()->resetToDefaults();
        scene = runScene();
        qx::JniHelper::clearCallRecord();
    }
    void TearDown() override {
        CoinStoreService::sharedCoinStoreService()->resetToDefaults();
        forgetPurchases();
        GameTest::TearDown();
    }

    // The Java half takes the purchase and answers nothing yet.
    static void javaTakesPurchases() { storetest::javaTakesPurchases(); }

    // Coin packs "coinpack1" onwards with these coins and a tenth of them as extra coins.
    static qx::Array* coinPacks(const std::vector<int64_t>& coins) {
        qx::Array* packs = qx::Array::create();
        for (size_t i = 0; i < coins.size(); ++i) {
            packs->addObject(CoinPackSaleData::coinPackWithIdentifier(
                "com.kestrova.quorvex.coinpack" + std::to_string(i + 1), coins[i], coins[i] / 10, "USD"));
        }
        return packs;
    }

    // A store of the class, built with the responder's callbacks, on the scene, one frame on.
    // A store of the class, built with the responder's callbacks (the other-store one given), on the scene,
    // one frame on.
    template <class Store>
    Store* openStore(Responder* responder, qx::SEL_CallFuncO otherStore) {
        Store* store = Store::createWithResponder(responder, callfuncO_selector(Responder::onClosed), otherStore);
        EXPECT_NE(store, nullptr);
        if (!store) return nullptr;
        scene->addChild(store);
        if (responder) responder->store = store;
        advance();
        return store;
    }
    // A coin store, whose other store is the gem store.
    template <class Store>
    Store* open(Responder* responder = nullptr) {
        return openStore<Store>(responder, callfuncO_selector(Responder::onGemStore));
    }

    // The Java half's calls of that method, in order.
    static std::vector<qx::JniCall> javaCalls(const std::string& method) { return callsOf(method); }
    static std::vector<qx::JniCall> purchaseCalls() { return storetest::purchaseCalls(); }
    // The purchases handed to the Java half, in order (a call of another shape is left out, failing the test).
    static std::vector<PurchaseCall> purchases() {
        std::vector<PurchaseCall> made;
        for (const qx::JniCall& call : purchaseCalls()) {
            EXPECT_EQ(call.args.size(), 6u);
            if (call.args.size() != 6) continue;
            made.push_back({call.args[0].asString(), call.args[1].asString(), call.args[2].asString(),
                            call.args[3].asLong(), call.args[4].asInt(), call.args[5].asLong()});
        }
        return made;
    }

    static size_t selectSounds() {
        size_t count = 0;
        for (const qx::AudioEvent& event : qx::AudioEngine::getInstance()->getRecord()) {
            if (event.path.find("coinpack_select") != std::string::npos) ++count;
        }
        return count;
    }

    static std::string placement() { return storetest::placement(); }

    BalanceTool* balanceTool() const { return findBalanceTool(scene); }

    qx::Scene* scene = nullptr;
};

}  // namespace storetest
