#include "social/AdManager.h"

#include "base/NotificationCenter.h"
#include "data/String.h"
#include "net/SmartLogger.h"

bool g_fShouldDisplayVideoAds = false;
bool g_shouldNotifyCachedVideo = false;

AdManager* AdManager::sharedManager() {
    static AdManager* instance = [] {
        SmartLogger::log("AdManager::sharedManager - created");
        return new AdManager();
    }();
    return instance;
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
