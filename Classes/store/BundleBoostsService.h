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

public:
    // The boosts' status on the server: once started (the first call of startService in the process;
    // later calls do nothing) it is asked at once ("getbundlebooststatus.php") and then every 300 s.
    static constexpr float kStatusInterval = 300.f;
    void startService();
    bool isStarted() const { return _started; }
    void checkStatus();

private:
    bool _started = false;
    // The owner of the status timer and the target of its replies.
    qx::Ref* _statusPoller = nullptr;
};
