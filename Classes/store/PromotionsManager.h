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
class Node;
}  // namespace qx

class PromotionsManager : public qx::Ref {
public:
    static PromotionsManager* getPromotionsManager();
    void getPromoByPlacement(const std::string& placement);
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
