#pragma once
// A boost of the lobby's hourly collect: while it is active every collect is multiplied by "multiplier".
// Activating or deactivating it sets or clears g_fIsHourlyCollectBoosted and posts
// "REFRESH_HOURLY_COLLECT_LAYER" with the boost, so the lobby rebuilds its wheel. "remaining" is the time
// left as the boost arrived; it does not count down here (the wheel counts its own copy). Game thread only.

#include <cstdint>

#include "store/BundleBoost.h"

// The hourly collect wheel shows its boosted look while this is set.
extern bool g_fIsHourlyCollectBoosted;

class HourlyCollectBundleBoost : public BundleBoost {
public:
    static constexpr const char* kRefreshEvent = "REFRESH_HOURLY_COLLECT_LAYER";

    // Keeps (retains) the parameters; inactive.
    static HourlyCollectBundleBoost* createWithParameters(qx::Dictionary* parameters);
    // A boost of that multiplier with that many seconds left, as the server lists one.
    static HourlyCollectBundleBoost* create(int multiplier, int64_t remainingSeconds);

    bool initWithParameters(qx::Dictionary* parameters) override;
    void activate() override;
    void deactivate() override;

    // "remaining" in seconds, 0 without parameters and for a negative value.
    int64_t getRemainingSeconds() const;
    // "multiplier" as an int, 0 without parameters.
    int getMultiplier() const;

protected:
    HourlyCollectBundleBoost() = default;
};
