#pragma once
// The promotions as the folders below them see them: ask for the offers of a moment of play (a placement),
// hold the offers back while a bonus or a spin is under way and let them show again, and show a ready one
// over a screen. The promotions themselves sit in store/, above the stage, the machines and the bonus games
// that ask them; the application installs its hook when it is made (installStoreHooks,
// app/InstallStoreHooks.cpp), forwarding to the shared PromotionsManager, which is made on first use as before.
//
// Until then NullPromotionsHook answers as if there were no promotions: nothing is asked, nothing is ready and
// nothing is shown. Game thread only.

#include <string>

#include "base/HookSlot.h"

namespace qx {
class Dictionary;
class Node;
}  // namespace qx

class NullPromotionsHook;

class PromotionsHook : public qx::HookSlot<PromotionsHook, NullPromotionsHook> {
public:
    // The notifications of the VIP sliding offer, posted when its panel opens and when it closes.
    static constexpr const char* kVipSlidingOpenedEvent = "ON_VIP_SLIDING_PROMO_OPENED";
    static constexpr const char* kVipSlidingClosedEvent = "ON_VIP_SLIDING_PROMO_CLOSED";

    // get() (never null) and install() come from qx::HookSlot (base/HookSlot.h).

    virtual ~PromotionsHook() = default;

    // Asks for the offers of a placement, with extra request fields (engine strings) or none.
    virtual void getPromoByPlacement(const std::string& placement, qx::Dictionary* fields = nullptr) = 0;
    // No offer is shown between disableDisplay() and enableDisplay().
    virtual void enableDisplay() = 0;
    virtual void disableDisplay() = 0;
    virtual bool isAnyPromoReady() = 0;
    // Shows at most one ready offer on the node at that z-order; the second form once the scene transition
    // has ended.
    virtual void dequeuePromotionsUnder(qx::Node* node, int z) = 0;
    virtual void dequeuePromotionsUnderAfterTransition(qx::Node* node, int z) = 0;
    // Drops the offers screens queued and the held e-mail offers.
    virtual void resetReceivedPromotionsQueue() = 0;
};

// The "nothing there" answer of every entry, in one place: no offer asked, ready or shown.
class NullPromotionsHook : public PromotionsHook {
public:
    void getPromoByPlacement(const std::string&, qx::Dictionary*) override {}
    void enableDisplay() override {}
    void disableDisplay() override {}
    bool isAnyPromoReady() override { return false; }
    void dequeuePromotionsUnder(qx::Node*, int) override {}
    void dequeuePromotionsUnderAfterTransition(qx::Node*, int) override {}
    void resetReceivedPromotionsQueue() override {}
};
