#pragma once
// A bought boost of the hourly collect: for a while every collect is multiplied. Activating or deactivating it
// sets or clears g_fIsHourlyCollectBoosted and posts "REFRESH_HOURLY_COLLECT_LAYER" with the boost, so the
// lobby rebuilds its wheel. The remaining time runs on the calendar (qx::WallClock). Game thread only.

#include <cstdint>
#include <ctime>

#include "base/Ref.h"

// The hourly collect wheel shows its boosted look while this is set.
extern bool g_fIsHourlyCollectBoosted;

class HourlyCollectBundleBoost : public qx::Ref {
public:
    static constexpr const char* kRefreshEvent = "REFRESH_HOURLY_COLLECT_LAYER";

    // multiplier 0 and duration 0 when the server sent nothing.
    static HourlyCollectBundleBoost* create(int multiplier, int64_t durationSeconds);

    int getMultiplier() const { return _multiplier; }
    // Seconds until the boost ends from now, 0 once it has ended or before it started.
    int64_t getRemainingSeconds() const;
    bool isActive() const { return _active; }

    void activate();
    void deactivate();

private:
    HourlyCollectBundleBoost() = default;

    int _multiplier = 0;
    int64_t _durationSeconds = 0;
    std::time_t _endsAt = 0;
    bool _active = false;
};
