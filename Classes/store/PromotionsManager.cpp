#include "store/PromotionsManager.h"

#include "net/SmartLogger.h"

PromotionsManager* PromotionsManager::getPromotionsManager() {
    static PromotionsManager* instance = [] {
        SmartLogger::log("PromotionsManager::getPromotionsManager - created");
        return new PromotionsManager();
    }();
    return instance;
}

void PromotionsManager::getPromoByPlacement(const std::string& placement) {
    SmartLogger::log("PromotionsManager::getPromoByPlacement - %s (no offers yet)", placement.c_str());
}

void PromotionsManager::enableDisplay() {
    SmartLogger::log("PromotionsManager::enableDisplay");
}

void PromotionsManager::disableDisplay() {
    SmartLogger::log("PromotionsManager::disableDisplay");
}

bool PromotionsManager::isAnyPromoReady() const {
    return false;
}

void PromotionsManager::dequeuePromotionsUnder(qx::Node* node, int z) {
    (void)node;
    (void)z;
}

void PromotionsManager::dequeuePromotionsUnderAfterTransition(qx::Node* node, int z) {
    dequeuePromotionsUnder(node, z);
}

void PromotionsManager::resetReceivedPromotionsQueue() {}
