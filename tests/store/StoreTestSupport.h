#pragma once
// What the store tests share: a responder that records a store's callbacks and removes the store when it
// closes (as the store opener does), and a fixture with a running scene, the catalogue at its compiled-in
// packs, the Java half's purchase stand-in and the readings a test makes of an open store.

#include <string>
#include <vector>

#include "data/Values.h"
#include "nodes/Scene.h"
#include "platform/jni/JniHelper.h"
#include "store/CoinStoreService.h"
#include "store/PromotionsManager.h"
#include "store/StoreLayer.h"
#include "support/GameTest.h"
#include "tools/BalanceTool.h"

namespace storetest {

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

class StoreTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CoinStoreService::sharedCoinStoreService()->resetToDefaults();
        scene = runScene();
        qx::JniHelper::clearCallRecord();
    }
    void TearDown() override {
        CoinStoreService::sharedCoinStoreService()->resetToDefaults();
        qx::JniHelper::unregisterStandIn(StoreLayer::kToolsClass, StoreLayer::kPurchaseMethod,
                                         StoreLayer::kPurchaseSignature);
        GameTest::TearDown();
    }

    // The Java half takes the purchase and answers nothing yet.
    static void javaTakesPurchases() {
        qx::JniHelper::registerStandIn(StoreLayer::kToolsClass, StoreLayer::kPurchaseMethod,
                                       StoreLayer::kPurchaseSignature,
                                       [](const std::vector<qx::JniValue>&) { return qx::JniValue(); });
    }

    // The store made with the responder and its other-store callback, on the scene, a frame later.
    template <typename Kind>
    Kind* openStore(Responder* responder, qx::SEL_CallFuncO otherStore) {
        Kind* store = Kind::createWithResponder(responder, callfuncO_selector(Responder::onClosed), otherStore);
        EXPECT_NE(store, nullptr);
        scene->addChild(store);
        if (responder) responder->store = store;
        advance();
        return store;
    }

    static std::vector<qx::JniCall> callsTo(const std::string& method) {
        std::vector<qx::JniCall> calls;
        for (const qx::JniCall& call : qx::JniHelper::getCallRecord()) {
            if (call.methodName == method) calls.push_back(call);
        }
        return calls;
    }

    // The placement the store asked the promotions for last.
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
