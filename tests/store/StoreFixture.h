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

#include <string>
#include <vector>

#include "data/Array.h"
#include "data/CoinPackSaleData.h"
#include "data/Values.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "platform/jni/JniHelper.h"
#include "store/CoinStoreService.h"
#include "store/PromotionsManager.h"
#include "store/SimpleCoinStoreLayer.h"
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
};

class StoreTest : public qxtest::GameTest {
protected:
    using Purchases = SimpleCoinStoreLayer;

    void SetUp() override {
        GameTest::SetUp();
        CoinStoreService::sharedCoinStoreService()->resetToDefaults();
        scene = runScene();
        qx::JniHelper::clearCallRecord();
    }
    void TearDown() override {
        CoinStoreService::sharedCoinStoreService()->resetToDefaults();
        qx::JniHelper::unregisterStandIn(Purchases::kToolsClass, Purchases::kPurchaseMethod,
                                         Purchases::kPurchaseSignature);
        GameTest::TearDown();
    }

    // The Java half takes the purchase and answers nothing yet.
    static void javaTakesPurchases() {
        qx::JniHelper::registerStandIn(Purchases::kToolsClass, Purchases::kPurchaseMethod,
                                       Purchases::kPurchaseSignature,
                                       [](const std::vector<qx::JniValue>&) { return qx::JniValue(); });
    }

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
    template <class Store>
    Store* open(Responder* responder = nullptr) {
        Store* store = Store::createWithResponder(responder, callfuncO_selector(Responder::onClosed),
                                                  callfuncO_selector(Responder::onGemStore));
        EXPECT_NE(store, nullptr);
        if (!store) return nullptr;
        scene->addChild(store);
        if (responder) responder->store = store;
        advance();
        return store;
    }

    // The Java half's calls of that method, in order.
    static std::vector<qx::JniCall> javaCalls(const std::string& method) {
        std::vector<qx::JniCall> calls;
        for (const qx::JniCall& call : qx::JniHelper::getCallRecord()) {
            if (call.methodName == method) calls.push_back(call);
        }
        return calls;
    }
    static std::vector<qx::JniCall> purchaseCalls() { return javaCalls(Purchases::kPurchaseMethod); }

    static size_t selectSounds() {
        size_t count = 0;
        for (const qx::AudioEvent& event : qx::AudioEngine::getInstance()->getRecord()) {
            if (event.path.find("coinpack_select") != std::string::npos) ++count;
        }
        return count;
    }

    static std::string placement() { return PromotionsManager::getPromotionsManager()->getCurrentPlacement(); }

    BalanceTool* balanceTool() const {
        std::vector<qx::Node*> open{scene};
        while (!open.empty()) {
            qx::Node* node = open.back();
            open.pop_back();
            if (BalanceTool* tool = dynamic_cast<BalanceTool*>(node)) return tool;
            for (qx::Node* child : std::vector<qx::Node*>(node->getChildren())) open.push_back(child);
        }
        return nullptr;
    }

    qx::Scene* scene = nullptr;
};

}  // namespace storetest
