#include "social/ChartboostAdNetwork.h"

#include <new>

#include "net/SmartLogger.h"

ChartboostAdNetwork* ChartboostAdNetwork::create() {
    auto* network = new (std::nothrow) ChartboostAdNetwork();
    if (network) network->autorelease();
    return network;
}

void ChartboostAdNetwork::didCacheRewardedVideo(const std::string& location) {
    SmartLogger::log("ChartboostAdNetwork::didCacheRewardedVideo - %s", location.c_str());
}

void ChartboostAdNetwork::didDisplayRewardedVideo(const std::string& location) {
    SmartLogger::log("ChartboostAdNetwork::didDisplayRewardedVideo - %s", location.c_str());
}

void ChartboostAdNetwork::didFailToLoadRewardedVideo(const std::string& location, const std::string& error) {
    SmartLogger::log("ChartboostAdNetwork::didFailToLoadRewardedVideo - %s: %s", location.c_str(), error.c_str());
}

void ChartboostAdNetwork::didCloseRewardedVideo(const std::string& location) {
    SmartLogger::log("ChartboostAdNetwork::didCloseRewardedVideo - %s", location.c_str());
}

void ChartboostAdNetwork::didClickRewardedVideo(const std::string& location) {
    SmartLogger::log("ChartboostAdNetwork::didClickRewardedVideo - %s", location.c_str());
}

void ChartboostAdNetwork::didCompleteRewardedVideo(const std::string& location, int reward) {
    SmartLogger::log("ChartboostAdNetwork::didCompleteRewardedVideo - %s, reward %d", location.c_str(), reward);
}

void ChartboostAdNetwork::didDisplayInterstitial(const std::string& location) {
    _interstitialMark = true;
    SmartLogger::log("ChartboostAdNetwork::didDisplayInterstitial - %s", location.c_str());
}

void ChartboostAdNetwork::didClickInterstitial(const std::string& location) {
    SmartLogger::log("ChartboostAdNetwork::didClickInterstitial - %s", location.c_str());
}

void ChartboostAdNetwork::didFailToLoadInterstitial(const std::string& location, const std::string& error) {
    SmartLogger::log("ChartboostAdNetwork::didFailToLoadInterstitial - %s: %s", location.c_str(), error.c_str());
}
