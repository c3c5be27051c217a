/*
 * Requests for interstitials and rewarded videos go out through the static ChartboostManager
 * bridge, and their outcomes come back later through the did- callbacks. A request that was sent
 * therefore says nothing yet about an ad being on screen; the display callbacks report that. The
 * callbacks turn each outcome into a log line, an analytics event or a call to one of the
 * responders given at creation. The location name is the one key that ties a request to its
 * callbacks.
 */
#include "social/ChartboostAdNetwork.h"

#include <new>

#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "social/AdManager.h"
#include "social/ChartboostManager.h"
#include "tools/AnalyticX.h"

ChartboostAdNetwork* ChartboostAdNetwork::createWithTarget(
    qx::Ref* target, const std::string& name, qx::SEL_CallFuncO successResponder, qx::SEL_CallFuncO failureResponder,
    qx::SEL_CallFuncO cachedResponder, qx::SEL_CallFuncO playResponder, qx::SEL_CallFuncO completedResponder,
    qx::SEL_CallFuncO closeResponder) {
    // The nothrow form hands a failed allocation to initNetwork as a null pointer instead of
    // throwing here.
    return initNetwork(new (std::nothrow) ChartboostAdNetwork(), target, name, successResponder, failureResponder,
                       cachedResponder, playResponder, completedResponder, closeResponder);
}

ChartboostAdNetwork* ChartboostAdNetwork::create() {
    return createWithTarget(nullptr, kName, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool ChartboostAdNetwork::initWithTarget(qx::Ref* target, const std::string& name, qx::SEL_CallFuncO successResponder,
                                         qx::SEL_CallFuncO failureResponder, qx::SEL_CallFuncO cachedResponder,
                                         qx::SEL_CallFuncO playResponder, qx::SEL_CallFuncO completedResponder,
                                         qx::SEL_CallFuncO closeResponder) {
    if (!AdNetwork::initWithTarget(target, name, successResponder, failureResponder, cachedResponder, playResponder,
                                   completedResponder, closeResponder)) {
        return false;
    }
    // Reached once the base class has accepted the arguments; didDisplayInterstitial later turns
    // the flag on.
    interstitialShown = false;
    return true;
}

void ChartboostAdNetwork::showInterstitial(const std::string& location) {
    SmartLogger::log("ChartboostAdNetwork::showInterstitial - show chartboost interstitial");
    // False means the request did not get through to Java, so no callback can be expected for it
    // and the failure is passed on here. A request that gets through but finds no ad fails later,
    // in didFailToLoadInterstitial, which makes the same callFailure with the location.
    if (!ChartboostManager::showInterstitial(location)) {
        SmartLogger::log("ChartboostAdNetwork::showInterstitial - Error in show chartboost interstitial");
        callFailure(location);
    }
}

bool ChartboostAdNetwork::isInterstitialCachedInPlacement(const std::string& location) {
    return ChartboostManager::hasInterstitial(location);
}

void ChartboostAdNetwork::cacheVideo(const std::string& location) {
    ChartboostManager::cacheRewardedVideo(location);
}

bool ChartboostAdNetwork::isVideoCachedInPlacement(const std::string& location) {
    return ChartboostManager::hasRewardedVideo(location);
}

void ChartboostAdNetwork::playVideo(const std::string& location) {
    // With the flag off, a lobby request ends here without a Java call, an analytics event or a
    // responder call. Other locations do not depend on the flag.
    if (location == AdManager::kLobbyPlacement && !g_fShouldDisplayVideoAds) return;
    const bool sent = ChartboostManager::showRewardedVideo(location);
    // Reported whether or not the request got through, so the event counts attempts. Videos that
    // really start are counted by REWARD_VIDEO_STARTED in didDisplayRewardedVideo.
    reportLocation("REWARD_VIDEO_CALLED", location, true);
    SmartLogger::log(
        "ChartboostAdNetwork::playVideo - sent a display request for a Chartboost rewarded video ad for location %s",
        location.c_str());
    // A request that was not sent leaves just this log line; no responder is called from here,
    // unlike in showInterstitial.
    if (!sent) {
        SmartLogger::log(
            "ChartboostAdNetwork::playVideo - Exception caught while calling chartboost showRewardedVideo for "
            "location %s",
            location.c_str());
    }
}

void ChartboostAdNetwork::didDisplayInterstitial(const std::string& location) {
    reportLocation("CHARTBOOST_INTERSTITIAL_DISPLAYED", location, false);
    // Set before callSuccess, so whatever that call sets off already finds the flag true.
    interstitialShown = true;
    callSuccess(location);
}

void ChartboostAdNetwork::didClickInterstitial(const std::string& location) {
    reportLocation("CHARTBOOST_INTERSTITIAL_CLICKED", location, false);
}

void ChartboostAdNetwork::didFailToLoadInterstitial(const std::string& location, const std::string& error) {
    SmartLogger::log(
        "ChartboostAdNetwork::didFailToLoadInterstitial - chartboost failed to load Interstitial with "
        "ErrorId: %s",
        error.c_str());
    // The error text goes no further than the log; the failure call carries the location alone.
    callFailure(location);
}

void ChartboostAdNetwork::didCacheRewardedVideo(const std::string& location) {
    SmartLogger::log(
        "ChartboostAdNetwork::didCacheRewardedVideo - Chartboost Rewarded Video ad cached for location: "
        "'%s'",
        location.c_str());
    callCached(location);
}

// The error text is compared exactly: "NO_AD_FOUND" ends after the log line, while a different
// text goes on to hideVideoBySource. The failure responder is not called for videos, in contrast
// to didFailToLoadInterstitial.
void ChartboostAdNetwork::didFailToLoadRewardedVideo(const std::string& location, const std::string& error) {
    SmartLogger::log(
        "ChartboostAdNetwork::didFailToLoadRewardedVideo - Failed to load Chartboost Rewarded Video ad. "
        "error: %s",
        error.c_str());
    // "No ad to offer" leaves the lobby button alone.
    if (error != "NO_AD_FOUND") hideVideoBySource(location);
}

void ChartboostAdNetwork::didDisplayRewardedVideo(const std::string& location) {
    // One dictionary serves both the analytics event and callPlay, so both see the same location
    // and source.
    qx::Dictionary* parameters = locationAndSource(location);
    AnalyticX::reportQXEvent("REWARD_VIDEO_STARTED", parameters);
    SmartLogger::log(
        "ChartboostAdNetwork::didDisplayRewardedVideo - Chartboost Rewarded Video ad started for "
        "location: '%s'",
        location.c_str());
    callPlay(parameters);
}

void ChartboostAdNetwork::didClickRewardedVideo(const std::string& location) {
    // The same dictionary goes to the analytics event and to the observers of the notification
    // below, who read the location and source from it.
    qx::Dictionary* parameters = locationAndSource(location);
    AnalyticX::reportQXEvent("REWARD_VIDEO_CLICKED", parameters);
    // At once: the ad manager counts the click as a watched video before the video closes.
    qx::NotificationCenter::getInstance()->postNotification("USER_CLICKED_ON_DOWNLOAD_NOW", parameters);
    SmartLogger::log(
        "ChartboostAdNetwork::didClickRewardedVideo - user clicked on the Chartboost Rewarded Video ad "
        "for location: '%s'",
        location.c_str());
}

void ChartboostAdNetwork::didCompleteRewardedVideo(const std::string& location, int) {
    // Completion sends no analytics event from here; REWARD_VIDEO_ENDED follows when the video is
    // closed.
    callCompleted(location);
}

void ChartboostAdNetwork::didCloseRewardedVideo(const std::string& location) {
    SmartLogger::log(
        "ChartboostAdNetwork::didCloseRewardedVideo - User closed the Chartboost Rewarded Video ad after "
        "it ended");
    // The event marks the closing of the video and is sent without checking that
    // didCompleteRewardedVideo came first.
    reportLocation("REWARD_VIDEO_ENDED", location, true);
    callClose(location);
}
