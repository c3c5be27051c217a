#include "social/FBAudienceAdNetwork.h"

#include <new>

#include "net/SmartLogger.h"

FBAudienceAdNetwork* FBAudienceAdNetwork::create() {
    auto* network = new (std::nothrow) FBAudienceAdNetwork();
    if (network) network->autorelease();
    return network;
}

void FBAudienceAdNetwork::didCacheRewardedVideo(const std::string& placement) {
    SmartLogger::log("FBAudienceAdNetwork::didCacheRewardedVideo - %s", placement.c_str());
}

void FBAudienceAdNetwork::didDisplayRewardedVideo(const std::string& placement) {
    SmartLogger::log("FBAudienceAdNetwork::didDisplayRewardedVideo - %s", placement.c_str());
}

void FBAudienceAdNetwork::didFailToLoadRewardedVideo(const std::string& placement, const std::string& error) {
    SmartLogger::log("FBAudienceAdNetwork::didFailToLoadRewardedVideo - %s: %s", placement.c_str(), error.c_str());
}

void FBAudienceAdNetwork::didCloseRewardedVideo(const std::string& placement) {
    SmartLogger::log("FBAudienceAdNetwork::didCloseRewardedVideo - %s", placement.c_str());
}

void FBAudienceAdNetwork::didClickRewardedVideo(const std::string& placement) {
    SmartLogger::log("FBAudienceAdNetwork::didClickRewardedVideo - %s", placement.c_str());
}

void FBAudienceAdNetwork::didCompleteRewardedVideo(const std::string& placement) {
    SmartLogger::log("FBAudienceAdNetwork::didCompleteRewardedVideo - %s", placement.c_str());
}

void FBAudienceAdNetwork::didDismissInterstitial(const std::string& placement) {
    SmartLogger::log("FBAudienceAdNetwork::didDismissInterstitial - %s", placement.c_str());
}

void FBAudienceAdNetwork::didFailToLoadInterstitial(const std::string& placement, const std::string& error) {
    SmartLogger::log("FBAudienceAdNetwork::didFailToLoadInterstitial - %s: %s", placement.c_str(), error.c_str());
}

void FBAudienceAdNetwork::didLoadInterstitial(const std::string& placement) {
    SmartLogger::log("FBAudienceAdNetwork::didLoadInterstitial - %s", placement.c_str());
}

void FBAudienceAdNetwork::didClickInterstitial(const std::string& placement) {
    SmartLogger::log("FBAudienceAdNetwork::didClickInterstitial - %s", placement.c_str());
}

void FBAudienceAdNetwork::didLoggingImpressionInterstitial(const std::string& placement) {
    SmartLogger::log("FBAudienceAdNetwork::didLoggingImpressionInterstitial - %s", placement.c_str());
}
