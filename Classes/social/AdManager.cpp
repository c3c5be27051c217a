#include "social/AdManager.h"

#include "base/NotificationCenter.h"
#include "data/String.h"
#include "net/SmartLogger.h"
#include "social/AdNetwork.h"
#include "social/ChartboostAdNetwork.h"
#include "social/FBAudienceAdNetwork.h"

bool g_fShouldDisplayVideoAds = false;
bool g_shouldNotifyCachedVideo = false;

AdManager* AdManager::sharedManager() {
    static AdManager* instance = [] {
        SmartLogger::log("AdManager::sharedManager - created");
        return new AdManager();
    }();
    return instance;
}

AdManager::~AdManager() {
    for (auto& entry : _networks) QX_SAFE_RELEASE_NULL(entry.second);
}

void AdManager::showInterstitialWithPlacement(const std::string& placement) {
    SmartLogger::log("AdManager::showInterstitialWithPlacement - %s (no ad network yet)", placement.c_str());
}

void AdManager::cacheVideo(const std::string& placement) {
    SmartLogger::log("AdManager::cacheVideo - %s (no ad network yet)", placement.c_str());
}

bool AdManager::isVideoCachedInPlacement(const std::string& placement) const {
    (void)placement;
    return _videoCached;
}

void AdManager::setVideoCached(bool cached) {
    _videoCached = cached;
}

void AdManager::update(float dt) {
    (void)dt;
    const bool announce = _videoCached != _announcedCached || (_videoCached && g_shouldNotifyCachedVideo);
    if (!announce) return;
    _announcedCached = _videoCached;
    g_shouldNotifyCachedVideo = false;
    qx::NotificationCenter::getInstance()->postNotification(kToggleEvent,
                                                            qx::String::create(_videoCached ? "true" : "false"));
}

void AdManager::addNetwork(const std::string& name, AdNetwork* network) {
    AdNetwork*& entry = _networks[name];
    if (entry == network) return;
    QX_SAFE_RETAIN(network);
    QX_SAFE_RELEASE(entry);
    entry = network;
}

AdNetwork* AdManager::getNetwork(const std::string& name) {
    return _networks[name];
}

ChartboostAdNetwork* AdManager::getChartboost() {
    return dynamic_cast<ChartboostAdNetwork*>(getNetwork(ChartboostAdNetwork::kName));
}

FBAudienceAdNetwork* AdManager::getFacebookAudience() {
    return dynamic_cast<FBAudienceAdNetwork*>(getNetwork(FBAudienceAdNetwork::kName));
}
