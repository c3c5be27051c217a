#include "store/BundleBoostsService.h"

#include "store/HourlyCollectBundleBoost.h"

BundleBoostsService* BundleBoostsService::sharedService() {
    static BundleBoostsService* service = new BundleBoostsService();
    return service;
}

HourlyCollectBundleBoost* BundleBoostsService::getActiveHourlyCollectBundleBoost() const {
    return _hourlyCollectBoosts.empty() ? nullptr : _hourlyCollectBoosts.back();
}

void BundleBoostsService::addHourlyCollectBundleBoost(HourlyCollectBundleBoost* boost) {
    if (!boost) return;
    boost->retain();
    _hourlyCollectBoosts.push_back(boost);
}

void BundleBoostsService::removeAllBoosts() {
    for (HourlyCollectBundleBoost* boost : _hourlyCollectBoosts) boost->release();
    _hourlyCollectBoosts.clear();
}
