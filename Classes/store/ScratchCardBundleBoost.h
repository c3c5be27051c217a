#pragma once
// A scratch-card boost: bought with its promotion, it shows one scratch card with a fixed prize
// ("prize" in "currency": "coins", "gems" or "black_diamonds") in its popup, ScratchCardBundleBoostLayer.
// The popup is the boost's child, so it appears in the scene of the boost's parent node, or over the running
// scene when the boost has no parent node on screen. When the popup posts
// "SCRATCH_CARD_BUNDLE_BOOST_COMPLETED" the boost posts its own completion, and the service drops it.
// Game thread only.

#include "store/BundleBoost.h"

class ScratchCardBundleBoostLayer;

class ScratchCardBundleBoost : public BundleBoost {
public:
    static constexpr const char* kPopupCompletedEvent = "SCRATCH_CARD_BUNDLE_BOOST_COMPLETED";

    // Keeps (retains) the parameters; inactive, observing kPopupCompletedEvent.
    static ScratchCardBundleBoost* createWithParameters(qx::Dictionary* parameters);

    bool initWithParameters(qx::Dictionary* parameters) override;
    // The base's, then the popup, made with the parameters the frame after its pictures are decoded on the
    // workers (the touches held meanwhile), or at once when the boost is on no running scene.
    void activate() override;
    // Calls bundleBoostCompleted when the sender is this boost's own popup (or no popup is named) while the
    // boost is active.
    void onBundleBoostCompleted(qx::Ref* sender);

    ScratchCardBundleBoostLayer* getPopup() const { return _popup; }
    // The popup is on screen, or opening.
    bool isPopupOpen() const;

protected:
    ScratchCardBundleBoost() = default;
    ~ScratchCardBundleBoost() override;

private:
    void openPopup();

    ScratchCardBundleBoostLayer* _popup = nullptr;
    bool _popupOpening = false;
};
