#include "store/HourlyCollectBundleBoost.h"

#include <new>

#include "base/NotificationCenter.h"
#include "base/WallClock.h"
#include "net/SmartLogger.h"

bool g_fIsHourlyCollectBoosted = false;

HourlyCollectBundleBoost* HourlyCollectBundleBoost::create(int multiplier, int64_t durationSeconds) {
    auto* boost = new (std::nothrow) HourlyCollectBundleBoost();
    if (!boost) return nullptr;
    boost->_multiplier = multiplier;
    boost->_durationSeconds = durationSeconds > 0 ? durationSeconds : 0;
    boost->autorelease();
    return boost;
}

int64_t HourlyCollectBundleBoost::getRemainingSeconds() const {
    if (!_active) return 0;
    const int64_t left = static_cast<int64_t>(_endsAt - qx::WallClock::now());
    return left > 0 ? left : 0;
}

void HourlyCollectBundleBoost::activate() {
    _endsAt = qx::WallClock::now() + static_cast<std::time_t>(_durationSeconds);
    _active = true;
    g_fIsHourlyCollectBoosted = true;
    SmartLogger::log("HourlyCollectBundleBoost::activate - multiplier %d for %lld s", _multiplier,
                     static_cast<long long>(_durationSeconds));
    qx::NotificationCenter::getInstance()->postNotification(kRefreshEvent, this);
}

void HourlyCollectBundleBoost::deactivate() {
    _active = false;
    g_fIsHourlyCollectBoosted = false;
    SmartLogger::log("HourlyCollectBundleBoost::deactivate");
    qx::NotificationCenter::getInstance()->postNotification(kRefreshEvent, this);
}
