#pragma once
// The promotions: offers by placement, parsed, queued and shown in their fixed order.
// Created on first use and kept for the life of the process.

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
    // Received offers wait in a queue until a screen shows them. No offer is received yet, so the queue stays
    // empty and these only keep their callers' order of calls.
    bool isAnyPromoReady() const;
    // Shows the next ready offer on the node at that z-order and takes it off the queue.
    void dequeuePromotionsUnder(qx::Node* node, int z);
    // The same once the scene transition has ended.
    void dequeuePromotionsUnderAfterTransition(qx::Node* node, int z);
    // Drops every received offer.
    void resetReceivedPromotionsQueue();

private:
    PromotionsManager() = default;
};
