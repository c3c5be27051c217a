/*
 * The network translates between the game's location names and placement identifiers, sends cache,
 * show and play requests through FacebookAudienceManager, and turns the listener callbacks into
 * analytics, notifications and responder calls. Initialisation fills the reverse map, requests the
 * three videos, starts the re-caching timer and registers the observer for closed videos.
 * videoPlaying links the two directions: it rises when a video is displayed and falls when it
 * closes, and in between new play requests and timer rounds are skipped. Interstitial callbacks
 * must translate their placement back to a location first, while video callbacks already carry
 * one.
 */
#include "social/FBAudienceAdNetwork.h"

#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "social/AdManager.h"
#include "social/FacebookAudienceManager.h"
#include "tools/AnalyticX.h"

namespace {

// One row pairs a placement identifier with a game location. The video flag keeps the two kinds of
// ad apart, so a lookup for one kind cannot return a row of the other.
struct PlacementEntry {
    const char* placement;
    const char* location;
    bool video;
};

// The one table of the network's placements, both ways.
const PlacementEntry kPlacements[] = {
    {FBAudienceAdNetwork::kLevelUpInterstitialPlacement, "UserLevelUp", false},
    {FBAudienceAdNetwork::kAppBecameActiveInterstitialPlacement, "AppBecameActive", false},
    {FBAudienceAdNetwork::kExitMachineInterstitialPlacement, "UserExitMachine", false},
    {FBAudienceAdNetwork::kLobbyVideoPlacement, AdManager::kLobbyPlacement, true},
    {FBAudienceAdNetwork::kPromoVideoPlacement, AdManager::kPromoPlacement, true},
    {FBAudienceAdNetwork::kInteractivePromoVideoPlacement, AdManager::kInteractivePromoPlacement, true},
};

// Both the kind and the location must match. "UserLevelUp" with video false gives the level-up
// placement; the same name with video true matches no row and gives an empty string, which callers
// take as "no placement".
std::string placementOf(const std::string& location, bool video) {
    for (const PlacementEntry& entry : kPlacements) {
        if (entry.video == video && location == entry.location) return entry.placement;
    }
    return std::string();
}

// Answers false for the video placements too, not just for unknown identifiers.
bool isInterstitialPlacement(const std::string& placement) {
    for (const PlacementEntry& entry : kPlacements) {
        if (!entry.video && placement == entry.placement) return true;
    }
    return false;
}

// May return null when there is no director, so callers check the result before using it.
qx::Scheduler* scheduler() {
    qx::Director* director = qx::Director::getInstance();
    return director ? director->getScheduler() : nullptr;
}

}  // namespace

FBAudienceAdNetwork* FBAudienceAdNetwork::createWithTarget(
    qx::Ref* target, const std::string& name, qx::SEL_CallFuncO successResponder, qx::SEL_CallFuncO failureResponder,
    qx::SEL_CallFuncO cachedResponder, qx::SEL_CallFuncO playResponder, qx::SEL_CallFuncO completedResponder,
    qx::SEL_CallFuncO closeResponder) {
    return initNetwork(new (std::nothrow) FBAudienceAdNetwork(), target, name, successResponder, failureResponder,
                       cachedResponder, playResponder, completedResponder, closeResponder);
}

FBAudienceAdNetwork* FBAudienceAdNetwork::create() {
    return createWithTarget(nullptr, kName, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

FBAudienceAdNetwork::~FBAudienceAdNetwork() {
    // The timer and the observer both refer to this object and must be gone before it is, or a
    // later tick or notification would reach a destroyed network. A missing scheduler just skips
    // the first step.
    if (qx::Scheduler* s = scheduler())
        s->unscheduleSelector(schedule_selector(FBAudienceAdNetwork::cacheNewAds), this);
    // Removed only if the registration in initWithTarget succeeded.
    if (observing) qx::NotificationCenter::getInstance()->removeObserver(this, kVideoClosedEvent);
}

bool FBAudienceAdNetwork::initWithTarget(qx::Ref* target, const std::string& name, qx::SEL_CallFuncO successResponder,
                                         qx::SEL_CallFuncO failureResponder, qx::SEL_CallFuncO cachedResponder,
                                         qx::SEL_CallFuncO playResponder, qx::SEL_CallFuncO completedResponder,
                                         qx::SEL_CallFuncO closeResponder) {
    if (!AdNetwork::initWithTarget(target, name, successResponder, failureResponder, cachedResponder, playResponder,
                                   completedResponder, closeResponder)) {
        return false;
    }
    // None of this setup runs if the base class refuses the arguments, so a failed initialisation
    // leaves no timer or observer behind.
    initFacebookPlacementIdMap();
    initVideoAds();
    startCachingNewAdsTimer();
    // Guards against a second registration if initialisation is repeated; a doubled observer would
    // cache the next video twice after each close. The result of addObserver is kept, so the
    // destructor knows whether there is something to remove.
    if (!observing) {
        observing = qx::NotificationCenter::getInstance()->addObserver(
            this, notification_selector(FBAudienceAdNetwork::onCompleteVideo), kVideoClosedEvent);
    }
    return true;
}

// Builds the direction from placement to location, for videos and interstitials alike. Clearing
// first makes a repeated call end with the same six entries.
void FBAudienceAdNetwork::initFacebookPlacementIdMap() {
    placementLocations.clear();
    for (const PlacementEntry& entry : kPlacements) placementLocations[entry.placement] = entry.location;
}

// Runs at initialisation and again on each timer round that is not skipped. Interstitials are not
// requested here; they have their own load methods.
void FBAudienceAdNetwork::initVideoAds() {
    FacebookAudienceManager::cacheVideo(kLobbyVideoPlacement);
    FacebookAudienceManager::cacheVideo(kPromoVideoPlacement);
    FacebookAudienceManager::cacheVideo(kInteractivePromoVideoPlacement);
}

void FBAudienceAdNetwork::startCachingNewAdsTimer() {
    qx::Scheduler* s = scheduler();
    // Initialisation still succeeds without a scheduler. Just the periodic refresh is lost; a
    // closed video is still cached again through the observer.
    if (!s) {
        SmartLogger::log("FBAudienceAdNetwork::startCachingNewAdsTimer - no scheduler: videos are not re-cached");
        return;
    }
    s->scheduleSelector(schedule_selector(FBAudienceAdNetwork::cacheNewAds), this, kRecacheInterval, false);
}

void FBAudienceAdNetwork::cacheNewAds(float) {
    SmartLogger::log("FBAudienceAdNetwork::cacheNewAds - Caching new Facebook Audience ads...");
    // A skipped round is not made up later. If a video starts at 1490 s and closes at 1520 s, the
    // round at 1500 s does nothing and the next one comes at about 3000 s; meanwhile the close
    // itself has re-cached that one location.
    if (!videoPlaying) initVideoAds();
}

void FBAudienceAdNetwork::onCompleteVideo(qx::Ref* location) {
    // The cast gives null both for a missing object and for one that is not an engine string, so
    // either case ends with the log line.
    auto* text = dynamic_cast<qx::String*>(location);
    if (!text) {
        SmartLogger::log("FBAudienceAdNetwork::onCompleteVideo - no location");
        return;
    }
    cacheVideo(text->getCString());
}

std::string FBAudienceAdNetwork::videoPlacementOf(const std::string& location) {
    return placementOf(location, true);
}

std::string FBAudienceAdNetwork::interstitialPlacementOf(const std::string& location) {
    return placementOf(location, false);
}

std::string FBAudienceAdNetwork::locationOfPlacement(const std::string& placement) const {
    // Reads the map filled during initialisation, unlike the two static lookups above, which scan
    // the table; before that the answer is always empty.
    auto it = placementLocations.find(placement);
    return it == placementLocations.end() ? std::string() : it->second;
}

void FBAudienceAdNetwork::cacheVideo(const std::string& location) {
    const std::string placement = videoPlacementOf(location);
    // A location without a video placement ends here quietly, so an interstitial location such as
    // "UserExitMachine" makes no Java call.
    if (!placement.empty()) FacebookAudienceManager::cacheVideo(placement);
}

void FBAudienceAdNetwork::loadVideoAdOnLobbyBtn() {
    FacebookAudienceManager::cacheVideo(kLobbyVideoPlacement);
}

void FBAudienceAdNetwork::loadVideoAdOnPromo() {
    FacebookAudienceManager::cacheVideo(kPromoVideoPlacement);
}

void FBAudienceAdNetwork::loadVideoAdOnInteractivePromo() {
    FacebookAudienceManager::cacheVideo(kInteractivePromoVideoPlacement);
}

bool FBAudienceAdNetwork::isVideoCachedInPlacement(const std::string& location) {
    const std::string placement = videoPlacementOf(location);
    // The empty check comes first, so an unknown location answers false without a Java call.
    return !placement.empty() && FacebookAudienceManager::hasRewardedVideo(placement);
}

void FBAudienceAdNetwork::playVideo(const std::string& location) {
    SmartLogger::log("FBAudienceAdNetwork::playVideo - show Facebook audience video");
    // A request during a running video is dropped before the analytics event and without a
    // responder call. The flag is raised by didDisplayRewardedVideo, not by this method.
    if (videoPlaying) return;
    const std::string placement = videoPlacementOf(location);
    if (!placement.empty()) FacebookAudienceManager::playVideo(placement);
    // Sent even if the location had no placement and nothing was passed to Java, so the event
    // counts requests rather than videos shown.
    reportLocation("REWARD_VIDEO_CALLED", location, true);
}

void FBAudienceAdNetwork::showInterstitial(const std::string& location) {
    SmartLogger::log("FBAudienceAdNetwork::showInterstitial - show Facebook audience interstitial");
    // The location is passed as it is, because the manager does the translation for this one call.
    // Handing it a placement would find no matching location and send an empty placement.
    FacebookAudienceManager::showInterstitial(location);
    reportLocation("FB_AUDIENCE_INTERSTITIAL_CALLED", location, true);
}

void FBAudienceAdNetwork::loadFBInterstitialWithPlacement(const std::string& location) {
    // A video location finds no interstitial row, so nothing is requested for it.
    const std::string placement = interstitialPlacementOf(location);
    if (!placement.empty()) FacebookAudienceManager::cacheInterstitial(placement);
}

void FBAudienceAdNetwork::loadFBInterstitialAdOnLevelUp() {
    FacebookAudienceManager::cacheInterstitial(kLevelUpInterstitialPlacement);
}

void FBAudienceAdNetwork::loadFBInterstitialAdOnExitMachine() {
    FacebookAudienceManager::cacheInterstitial(kExitMachineInterstitialPlacement);
}

void FBAudienceAdNetwork::loadFBInterstitialAdOnBecomeActive() {
    FacebookAudienceManager::cacheInterstitial(kAppBecameActiveInterstitialPlacement);
}

void FBAudienceAdNetwork::loadFBInterstitialsInAllPlacements() {
    loadFBInterstitialAdOnLevelUp();
    loadFBInterstitialAdOnExitMachine();
    loadFBInterstitialAdOnBecomeActive();
}

// ---- the interstitial listener (placements) -------------------------------------------------------

void FBAudienceAdNetwork::didLoadInterstitial(const std::string&) {
    SmartLogger::log(
        "FBAudienceAdNetwork::didLoadInterstitial - FBInterstitial Ad is loaded and ready to be "
        "displayed");
    // The notification carries no placement, so observers learn that some interstitial is ready
    // but not which one. No responder is called for a loaded interstitial.
    TaskManager::getTaskManager()->postOnUIThreadNotification("FB_INTERSTITIAL_AD_LOADED", "");
}

void FBAudienceAdNetwork::didFailToLoadInterstitial(const std::string& placement, const std::string& error) {
    SmartLogger::log("FBAudienceAdNetwork::didFailToLoadInterstitial - FBInterstitial, failed to load");
    SmartLogger::log("FBAudienceAdNetwork::didFailToLoadInterstitial - FBInterstitial, Error %s", error.c_str());
    // The responder side works with locations, so the placement is translated back first. One
    // outside the table arrives there as an empty location.
    callFailure(locationOfPlacement(placement));
}

// The impression is what counts as success here: callSuccess is not made when the ad is requested
// or loaded, but when the listener reports that the user sees it.
void FBAudienceAdNetwork::didLoggingImpressionInterstitial(const std::string& placement) {
    SmartLogger::log("FBAudienceAdNetwork::didLoggingImpressionInterstitial - FBInterstitial, The user sees the ad");
    TaskManager::getTaskManager()->postOnUIThreadNotification("FB_INTERSTITIAL_USER_SEES_AD", "");
    const std::string location = locationOfPlacement(placement);
    reportLocation("FB_AUDIENCE_INTERSTITIAL_DISPLAYED", location, false);
    callSuccess(location);
}

void FBAudienceAdNetwork::didClickInterstitial(const std::string& placement) {
    SmartLogger::log(
        "FBAudienceAdNetwork::didClickInterstitial - FBInterstitial, The user clicked on the ad and will "
        "be taken to its destination");
    TaskManager::getTaskManager()->postOnUIThreadNotification("FB_INTERSTITIAL_USER_CLICK_AD", "");
    // A click is announced and reported but calls no responder.
    reportLocation("FB_AUDIENCE_INTERSTITIAL_CLICKED", locationOfPlacement(placement), false);
}

void FBAudienceAdNetwork::didDismissInterstitial(const std::string& placement) {
    SmartLogger::log(
        "FBAudienceAdNetwork::didDismissInterstitial - FBInterstitial, The user clicked on the close "
        "button, the ad is just about to close");
    // This single callback posts both the closing and the closed notification, in that order.
    TaskManager::getTaskManager()->postOnUIThreadNotification("FB_INTERSTITIAL_USER_CLOSE_AD", "");
    SmartLogger::log(
        "FBAudienceAdNetwork::didDismissInterstitial - FBInterstitial, Interstitial had been closed "
        "(dismissed)");
    TaskManager::getTaskManager()->postOnUIThreadNotification("FB_INTERSTITIAL_AD_CLOSED", "");
    // The next interstitial of that placement loads now, ready for its next showing.
    if (isInterstitialPlacement(placement)) FacebookAudienceManager::cacheInterstitial(placement);
}

// ---- the video listener (locations) ---------------------------------------------------------------

void FBAudienceAdNetwork::didCacheRewardedVideo(const std::string& location) {
    SmartLogger::log(
        "FBAudienceAdNetwork::didCacheRewardedVideo - FB Audience Rewarded Video ad cached for location "
        "'%s'",
        location.c_str());
    // The listener already gives a location, so no lookup is needed here or in the other video
    // callbacks.
    callCached(location);
}

void FBAudienceAdNetwork::didFailToLoadRewardedVideo(const std::string& location, const std::string& error) {
    SmartLogger::log(
        "FBAudienceAdNetwork::didFailToLoadRewardedVideo - Fail to load FB Audience Rewarded Video ad. "
        "Location:'%s'; ErrorId: %s",
        location.c_str(), error.c_str());
    // The match is exact and case-sensitive: "No fill" leaves things as they are, while "no fill"
    // would go on to hideVideoBySource. No failure responder is called for a video.
    if (error != "No fill") hideVideoBySource(location);
}

void FBAudienceAdNetwork::didDisplayRewardedVideo(const std::string& location) {
    // Raised before anything else, so that playVideo and cacheNewAds already hold back when the
    // play responder is called. It stays up until didCloseRewardedVideo.
    videoPlaying = true;
    qx::Dictionary* parameters = locationAndSource(location);
    AnalyticX::reportQXEvent("REWARD_VIDEO_STARTED", parameters);
    SmartLogger::log(
        "FBAudienceAdNetwork::didDisplayRewardedVideo - FB audience Rewarded Video ad started for "
        "location: '%s'",
        location.c_str());
    // Passes on the dictionary that the analytics event used, so both see the same location and
    // source.
    callPlay(parameters);
}

void FBAudienceAdNetwork::didClickRewardedVideo(const std::string& location) {
    // The click is only reported; unlike ChartboostAdNetwork, this posts no
    // USER_CLICKED_ON_DOWNLOAD_NOW.
    reportLocation("REWARD_VIDEO_CLICKED", location, true);
    SmartLogger::log(
        "FBAudienceAdNetwork::didClickRewardedVideo - user clicked on the FBAudience Rewarded Video ad "
        "for location '%s'",
        location.c_str());
}

void FBAudienceAdNetwork::didCompleteRewardedVideo(const std::string& location) {
    SmartLogger::log("FBAudienceAdNetwork::didCompleteRewardedVideo - FB audience Rewarded Video ad complete");
    // videoPlaying stays true here, because the video still has to be closed.
    callCompleted(location);
}

void FBAudienceAdNetwork::didCloseRewardedVideo(const std::string& location) {
    // Lowered before callClose, so a new video requested as a result of that call is not turned
    // away by playVideo.
    videoPlaying = false;
    reportLocation("REWARD_VIDEO_ENDED", location, true);
    // Heard by this network's own observer in a later frame, which caches the next video for the location.
    TaskManager::getTaskManager()->postOnUIThreadNotification(kVideoClosedEvent, location);
    callClose(location);
}
