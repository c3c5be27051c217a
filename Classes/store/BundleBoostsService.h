#pragma once
// The bundle boosts the player bought, in the order they arrived. The lobby asks it for the hourly-collect
// boost to apply to its wheel. Created on first use, kept for the process. Game thread only.

#include <vector>

#include "base/Ref.h"

class HourlyCollectBundleBoost;

class BundleBoostsService {
public:
    static BundleBoostsService* sharedService();

    // The last hourly-collect boost of the list, or nullptr.
    HourlyCollectBundleBoost* getActiveHourlyCollectBundleBoost() const;
    // Keeps a reference to the boost.
    void addHourlyCollectBundleBoost(HourlyCollectBundleBoost* boost);
    void removeAllBoosts();

private:
    BundleBoostsService() = default;

    std::vector<HourlyCollectBundleBoost*> _hourlyCollectBoosts;
};
