#pragma once
// The promotions: offers by placement, parsed, queued and shown in their fixed order.
// Created on first use and kept for the life of the process.
//
// Ready offers are popups waiting in a queue (the manager keeps a reference to each) until a screen shows
// one with dequeuePromotionsUnder, oldest first; nothing is shown while the display is disabled.

#include <deque>
#include <string>

#include "base/Ref.h"

namespace qx {
class Dictionary;
class Node;
}  // namespace qx

class PromotionsManager : public qx::Ref {
public:
    static PromotionsManager* getPromotionsManager();
    // The store product id of a promotion pack tag ("coinpack1".."coinpack26", "gempack1".."gempack15"); "" else.
    static std::string getConsumableIdByPromoTag(const std::string& tag);
    void getPromoByPlacement(const std::string& placement);
    // The same with extra request fields (an entry "theme" replaces the request's own); no dictionary counts
    // as none (PromotionsManagerPlacements.cpp).
    void getPromoByPlacement(const std::string& placement, qx::Dictionary* fields);
    void enableDisplay();
    // No offer is shown until enableDisplay().
    void disableDisplay();
    bool isDisplayEnabled() const { return _displayEnabled; }
    // An offer's popup, built from a reply, waits to be shown; null is refused.
    void queueReadyPromotion(qx::Node* popup);
    bool isAnyPromoReady() const;
    size_t getReadyPromotionCount() const { return _ready.size(); }
    // Shows the next ready offer on the node at that z-order and takes it off the queue.
    void dequeuePromotionsUnder(qx::Node* node, int z);
    // The same once the scene transition has ended.
    void dequeuePromotionsUnderAfterTransition(qx::Node* node, int z);
    // Drops every received offer.
    void resetReceivedPromotionsQueue();

private:
    PromotionsManager() = default;

    bool _displayEnabled = true;
    std::deque<qx::Node*> _ready;
};
