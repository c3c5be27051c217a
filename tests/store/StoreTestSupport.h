#pragma once
// What the store tests look at: the Java half's purchase method taking purchases, the calls made to the Java
// half, the balance tool a completed purchase shows and the promotion placement a store asked for last.

#include <string>
#include <vector>

#include "nodes/Node.h"
#include "platform/jni/JniHelper.h"
#include "store/PromotionsManager.h"
#include "store/SimpleCoinStoreLayer.h"
#include "tools/BalanceTool.h"

namespace storetest {

// The Java half takes every purchase and answers nothing yet (until forgetPurchases).
inline void javaTakesPurchases() {
    qx::JniHelper::registerStandIn(SimpleCoinStoreLayer::kToolsClass, SimpleCoinStoreLayer::kPurchaseMethod,
                                   SimpleCoinStoreLayer::kPurchaseSignature,
                                   [](const std::vector<qx::JniValue>&) { return qx::JniValue(); });
}

inline void forgetPurchases() {
    qx::JniHelper::unregisterStandIn(SimpleCoinStoreLayer::kToolsClass, SimpleCoinStoreLayer::kPurchaseMethod,
                                     SimpleCoinStoreLayer::kPurchaseSignature);
}

// The recorded calls of one Java method, in order.
inline std::vector<qx::JniCall> callsOf(const std::string& method) {
    std::vector<qx::JniCall> calls;
    for (const qx::JniCall& call : qx::JniHelper::getCallRecord()) {
        if (call.methodName == method) calls.push_back(call);
    }
    return calls;
}

inline std::vector<qx::JniCall> purchaseCalls() {
    return callsOf(SimpleCoinStoreLayer::kPurchaseMethod);
}

// The balance tool anywhere below the node, else nullptr.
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

}  // namespace storetest
