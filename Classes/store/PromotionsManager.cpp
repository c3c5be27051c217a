/*
 * Keeps a first-in, first-out queue of popups and hands a screen at most one per call, turning to
 * the e-mail popups only when that queue is empty. A queued popup carries one reference taken in
 * queueReadyPromotion, which is given back once the host has it as a child or when the queue is
 * dropped.
 */
#include "store/PromotionsManager.h"

#include "lobby/EmailPromoLayer.h"
#include "net/SmartLogger.h"
#include "nodes/Node.h"

PromotionsManager* PromotionsManager::getPromotionsManager() {
    static PromotionsManager* instance = [] {
        SmartLogger::log("PromotionsManager::getPromotionsManager - created");
        return new PromotionsManager();
    }();
    return instance;
}

void PromotionsManager::getPromoByPlacement(const std::string& placement) {
    getPromoByPlacement(placement, nullptr);
}

void PromotionsManager::enableDisplay() {
    SmartLogger::log("PromotionsManager::enableDisplay");
    _displayEnabled = true;
}

void PromotionsManager::disableDisplay() {
    SmartLogger::log("PromotionsManager::disableDisplay");
    _displayEnabled = false;
}

void PromotionsManager::setDisplayEnabled(bool enabled) {
    if (enabled) {
        enableDisplay();
    } else {
        disableDisplay();
    }
}

void PromotionsManager::queueReadyPromotion(qx::Node* popup) {
    if (!popup) return;
    popup->retain();
    _ready.push_back(popup);
}

// Does not look at the display switch: it can be true while dequeuePromotionsUnder shows nothing.
bool PromotionsManager::isAnyPromoReady() const {
    return !_ready.empty() || (_emailPromoIsReady && !_emailPromoShown && getReadyEmailPromo());
}

void PromotionsManager::dequeuePromotionsUnder(qx::Node* node, int z) {
    // With the display disabled the queue is left as it is, so the offers wait for a later call.
    if (!node || !_displayEnabled) return;
    // The e-mail offer comes after the offers queued before it.
    if (_ready.empty()) {
        if (_emailPromoIsReady && !_emailPromoShown) {
            if (EmailPromoLayer* email = getReadyEmailPromo()) displayEmailPromo(email, node, z);
        }
        return;
    }
    qx::Node* popup = _ready.front();
    _ready.pop_front();
    node->addChild(popup, z);
    popup->release();
}

void PromotionsManager::dequeuePromotionsUnderAfterTransition(qx::Node* node, int z) {
    dequeuePromotionsUnder(node, z);
}

void PromotionsManager::resetReceivedPromotionsQueue() {
    std::deque<qx::Node*> ready;
    // Emptied before the releases, so that code run by a popup's destruction finds no released
    // popup in the queue.
    ready.swap(_ready);
    for (qx::Node* popup : ready) popup->release();
    resetEmailPromos();
}
