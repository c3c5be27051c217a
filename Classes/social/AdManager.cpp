#include "social/AdManager.h"

#include "net/SmartLogger.h"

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
