#include "store/BundleBoostsService.h"

#include "store/HourlyCollectBundleBoost.h"

#include "base/Director.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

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

namespace {

class BundleBoostStatusPoller : public qx::Ref {
public:
    void onStatus(qx::Ref*) { SmartLogger::log("BundleBoostsService::checkStatus - the boosts read the status"); }
};

}  // namespace

void BundleBoostsService::startService() {
    if (_started) return;
    _started = true;
    _statusPoller = new BundleBoostStatusPoller();
    qx::Director::getInstance()->getScheduler()->schedule([this](float) { checkStatus(); }, _statusPoller,
                                                          kStatusInterval, false, "BundleBoostsService:status");
    checkStatus();
}

void BundleBoostsService::checkStatus() {
    if (!_statusPoller) return;
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + "getbundlebooststatus.php",
                                           Tools::mapToPOST(AppSettings::getDefaultServerParams()),
                                           "GET_BUNDLE_BOOST_STATUS", _statusPoller,
                                           callfuncO_selector(BundleBoostStatusPoller::onStatus),
                                           TaskManager::POOL_REQUESTS);
}
