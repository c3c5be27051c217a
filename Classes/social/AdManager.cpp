/*
 * Asks the ad networks for interstitials in the order of a table sent by the server, and turns
 * watched videos into gathered coins or offer notifications. Network reports reach the responders
 * registered in initAdNetworks, the helper's close comes through a listener, and both paths meet
 * in the text forms of the completion and close methods. Completion has to be reported before the
 * close, because it sets the marks that the close consumes. Two kinds of mark run side by side: a
 * video number for offers and a flag for the lobby. The view count, reset date and gathered coins
 * live in AppSettings, but the length of the run only in this object.
 */
#include "social/AdManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>
#include <set>
#include <string>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/BackupManager.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/Rewards.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "social/AdListener.h"
#include "social/AdNetwork.h"
#include "social/AdsManager.h"
#include "social/ChartboostAdNetwork.h"
#include "social/FBAudienceAdNetwork.h"
#include "tools/AnalyticX.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

bool g_fShouldDisplayVideoAds = false;
bool g_shouldNotifyCachedVideo = true;
bool isLastVideoStatus = false;

AdManager* AdManager::s_instance = nullptr;

namespace {

// prioritiesOf returns a reference, so a location without a list needs an empty one that outlives
// the call.
const std::vector<std::string> kNoNetworks;

void post(const char* name, const std::string& text) {
    qx::NotificationCenter::getInstance()->postNotification(name, qx::String::create(text));
}

// The pointer leads into the string object and is good only while that object lives. Null, or an
// object of another type, gives nullptr.
const std::string* textOf(qx::Ref* object) {
    auto* text = dynamic_cast<qx::String*>(object);
    return text ? &text->getString() : nullptr;
}

bool online() {
    return AppServices::get().isConnectedToInternet();
}

}  // namespace

// ---- creation -----------------------------------------------------------------------------------------

AdManager* AdManager::sharedManager() {
    // When creation fails the pointer stays null, so the next call tries again.
    if (!s_instance) {
        s_instance = create();
        if (s_instance) {
            // create() hands out an autoreleased object; this reference keeps it beyond the
            // current pool.
            s_instance->retain();
            SmartLogger::log("AdManager::sharedManager - created");
        }
    }
    return s_instance;
}

void AdManager::purgeSharedManager() {
    AdManager* manager = s_instance;
    // Cleared before the release, so code that runs during destruction, or a time-out still
    // pending in a scene, finds no manager instead of a dying one.
    s_instance = nullptr;
    QX_SAFE_RELEASE(manager);
}

void AdManager::resetToLaunch() {
    purgeSharedManager();
    // These repeat the initial values given where the three flags are defined, so both places have
    // to change together.
    g_fShouldDisplayVideoAds = false;
    g_shouldNotifyCachedVideo = true;
    isLastVideoStatus = false;
}

AdManager* AdManager::create() {
    auto* manager = new (std::nothrow) AdManager();
    if (manager && manager->init()) {
        manager->autorelease();
        return manager;
    }
    delete manager;
    return nullptr;
}

bool AdManager::init() {
    // The table stays empty until a reply has been read; showing an interstitial and caching a
    // video both poll again while it is.
    pollServerForPriorities();
    initAdNetworks();
    _interstitialNetworkIndex = 0;
    _lobbyVideoCompleted = false;
    _consecutiveWatchedVideoAds = 0;
    if (AdsManager* helper = AdsManager::shared()) helper->setDelegate(this);
    return true;
}

AdManager::~AdManager() {
    if (AdsManager* helper = AdsManager::shared()) {
        // create() is public, so another manager may have become the delegate since; only this
        // one's own registration is withdrawn.
        if (helper->getDelegate() == this) helper->setDelegate(nullptr);
    }
    // The download observer captures this, so it must not outlive the object.
    qx::NotificationCenter::getInstance()->removeAllObservers(this);
    for (auto& entry : _networks) QX_SAFE_RELEASE_NULL(entry.second);
    // Covers a shared manager destroyed by some way other than purgeSharedManager, which has
    // already cleared the pointer.
    if (s_instance == this) s_instance = nullptr;
}

void AdManager::initAdNetworks() {
    // The string forms of the two video responders share their names; the selectors take the object forms.
    void (AdManager::*completed)(qx::Ref*) = &AdManager::onCompletedVideo;
    void (AdManager::*closed)(qx::Ref*) = &AdManager::onCloseVideoAd;
    // The order is that of the arguments below: interstitial shown, interstitial failed, video
    // cached, playing, completed, closed.
    const qx::SEL_CallFuncO responders[6] = {callfuncO_selector(AdManager::onSuccessInterstitial),
                                             callfuncO_selector(AdManager::onFailInterstitial),
                                             callfuncO_selector(AdManager::onCachedVideo),
                                             callfuncO_selector(AdManager::onPlayVideo),
                                             static_cast<qx::SEL_CallFuncO>(completed),
                                             static_cast<qx::SEL_CallFuncO>(closed)};
    addNetwork(ChartboostAdNetwork::kName,
               ChartboostAdNetwork::createWithTarget(this, ChartboostAdNetwork::kName, responders[0], responders[1],
                                                     responders[2], responders[3], responders[4], responders[5]));
    addNetwork(FBAudienceAdNetwork::kName,
               FBAudienceAdNetwork::createWithTarget(this, FBAudienceAdNetwork::kName, responders[0], responders[1],
                                                     responders[2], responders[3], responders[4], responders[5]));
    qx::NotificationCenter::getInstance()->addObserver(this, kDownloadNowEvent,
                                                       [this](qx::Ref* object) { onClickedOnDownloadNow(object); });
}

void AdManager::addNetwork(const std::string& name, AdNetwork* network) {
    // A new name gets a null entry here, so the code below treats a first network and a
    // replacement alike.
    AdNetwork*& entry = _networks[name];
    if (entry == network) return;
    // Retained before the old network is released, in case the old one holds the last other
    // reference to the new.
    QX_SAFE_RETAIN(network);
    QX_SAFE_RELEASE(entry);
    entry = network;
}

AdNetwork* AdManager::getNetwork(const std::string& name) const {
    auto found = _networks.find(name);
    return found == _networks.end() ? nullptr : found->second;
}

ChartboostAdNetwork* AdManager::getChartboost() const {
    // Also nullptr when addNetwork stored a network of another class under this name.
    return dynamic_cast<ChartboostAdNetwork*>(getNetwork(ChartboostAdNetwork::kName));
}

FBAudienceAdNetwork* AdManager::getFacebookAudience() const {
    return dynamic_cast<FBAudienceAdNetwork*>(getNetwork(FBAudienceAdNetwork::kName));
}

// ---- network priorities -------------------------------------------------------------------------------

void AdManager::pollServerForPriorities() {
    TaskManager::getTaskManager()->postURL(
        g_baseApiUrl + kPrioritiesEndpoint, Tools::mapToPOST(AppSettings::getDefaultServerParams()), kPrioritiesTag,
        this, callfuncO_selector(AdManager::responsePollServerForPriorities), TaskManager::POOL_REQUESTS);
}

void AdManager::responsePollServerForPriorities(qx::Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "AdManager::responsePollServerForPriorities")) return;
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
        if (!member->value.IsArray()) {
            SmartLogger::log("AdManager::responsePollServerForPriorities - %s: not a list, skipped",
                             member->name.GetString());
            continue;
        }
        const std::string location(member->name.GetString(), member->name.GetStringLength());
        auto existing = _networkPriorities.find(location);
        // Works on a copy of the list held so far, so names keep their places and new ones follow.
        // A held list of A, B and a reply of B, C, C give A, B, C.
        std::vector<std::string> names =
            existing == _networkPriorities.end() ? std::vector<std::string>() : existing->second;
        std::set<std::string> seen(names.begin(), names.end());
        for (const rapidjson::Value& element : member->value.GetArray()) {
            if (!element.IsString()) continue;
            std::string name(element.GetString(), element.GetStringLength());
            if (seen.insert(name).second) names.push_back(std::move(name));
        }
        // A location without a usable name gets no entry, so no list in the table is empty. Taking
        // the first name in showInterstitialWithPlacement and the modulo in onFailInterstitial
        // both depend on this.
        if (!names.empty()) _networkPriorities[location] = std::move(names);
    }
}

// The reference points into the table, which a later reply may rewrite; callers copy the list
// before they call a network.
const std::vector<std::string>& AdManager::prioritiesOf(const std::string& location) const {
    auto found = _networkPriorities.find(location);
    return found == _networkPriorities.end() ? kNoNetworks : found->second;
}

// ---- interstitials ------------------------------------------------------------------------------------

void AdManager::showInterstitialWithPlacement(const std::string& location) {
    SmartLogger::log("AdManager::showInterstitialWithPlacement - %s", location.c_str());
    // The poll does not keep this request waiting: unless the table is filled by the time of the
    // test below, the request is dropped.
    if (_networkPriorities.empty()) pollServerForPriorities();
    if (!_shouldShowInterstitials || _isWaitingForInterstitial || !g_fShouldDisplayAds ||
        !_networkPriorities.count(location)) {
        return;
    }
    SmartLogger::log("Ad Manager will show an interstitial");
    const std::vector<std::string> names = prioritiesOf(location);
    // Matches the first name asked below, so that a failure moves on to the second.
    _interstitialNetworkIndex = 0;
    const std::string& first = names.front();
    if (first != FBAudienceAdNetwork::kName && first != ChartboostAdNetwork::kName) return;
    // The first network is asked without a cache test; the fall-back tests Chartboost's.
    if (AdNetwork* network = getNetwork(first)) network->showInterstitial(location);
    // Set even when no network is kept under the name: it then counts as one that has not
    // answered, and the time-out moves on to the next.
    _isWaitingForInterstitial = true;
    armInterstitialTimeOut(location);
}

void AdManager::armInterstitialTimeOut(const std::string& location) {
    qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
    // Without a running scene no time-out is armed, and only a network's own failure report leads
    // to the next one.
    if (!scene) return;
    // The scene owns the wait: a scene that is replaced takes its pending time-out with it.
    scene->runAction(qx::Sequence::create(qx::DelayTime::create(kInterstitialTimeOut), TZFuncHelper::create([location] {
                                              // Looked up when the wait ends instead of captured,
                                              // because the manager may have been purged in the
                                              // meantime. The location is captured by value for
                                              // the same reason.
                                              if (AdManager* manager = s_instance) {
                                                  manager->onTimeOutInterstitial(qx::String::create(location));
                                              }
                                          }),
                                          nullptr));
}

// Takes over one reference to the object, so a caller that does not own one must retain first, as
// onTimeOutInterstitial does.
void AdManager::onFailInterstitial(qx::Ref* object) {
    if (!object) return;
    const std::string* text = textOf(object);
    // Copied before the release, which may destroy the string that the pointer leads into.
    const std::string location = text ? *text : std::string();
    object->release();
    // A failure that arrives after a display, or once interstitials were switched off, asks no
    // further network.
    if (!_isWaitingForInterstitial || !_shouldShowInterstitials) return;
    if (_networkPriorities.empty()) {
        pollServerForPriorities();
        return;
    }
    if (location.empty() || !_networkPriorities.count(location)) return;
    SmartLogger::log("Ad Manager showing an interstitial from a different ad network after the previous failed ");
    const std::vector<std::string> names = prioritiesOf(location);
    // With three names the index runs 0, 1, 2 and then (2 + 1) % 3 = 0. With a single name it
    // stays 0, so the same network is asked again.
    _interstitialNetworkIndex = (_interstitialNetworkIndex + 1) % static_cast<int>(names.size());
    const std::string& name = names[static_cast<size_t>(_interstitialNetworkIndex)];
    if (name == FBAudienceAdNetwork::kName) {
        if (AdNetwork* network = getNetwork(name)) network->showInterstitial(location);
        _isWaitingForInterstitial = true;
    } else if (name == ChartboostAdNetwork::kName) {
        ChartboostAdNetwork* chartboost = getChartboost();
        // With nothing cached no network is asked in this round, but the index has moved on, so
        // the next failure report continues from here.
        if (chartboost && chartboost->isInterstitialCachedInPlacement(location)) {
            chartboost->showInterstitial(location);
            _isWaitingForInterstitial = true;
        }
    }
}

void AdManager::onSuccessInterstitial(qx::Ref* location) {
    (void)location;
    SmartLogger::log("Ad Manager succeed showing interstitial");
    // The time-out is not cancelled; it finds this flag cleared and does nothing.
    _isWaitingForInterstitial = false;
}

void AdManager::onTimeOutInterstitial(qx::Ref* location) {
    if (!location || !_isWaitingForInterstitial) return;
    SmartLogger::log("Ad Manager failed to show interstitial on time");
    // Balances the release in onFailInterstitial, which would otherwise drop a reference this
    // method does not own.
    location->retain();
    onFailInterstitial(location);
}

// ---- caching and availability -------------------------------------------------------------------------

void AdManager::cacheVideo(const std::string& requested) {
    SmartLogger::log("AdManager::cacheVideo - %s", requested.c_str());
    if (_networkPriorities.empty()) {
        pollServerForPriorities();
        return;
    }
    if (requested == kLobbyPlacement && !doesUserEligableToWatchRewardedVideo()) return;
    const std::string location = requested.empty() ? std::string(kLobbyPlacement) : requested;
    const std::vector<std::string> names = prioritiesOf(location);
    for (const std::string& name : names) {
        AdNetwork* network = getNetwork(name);
        if (!network) continue;
        // A video that is already there is announced at once instead of being loaded again.
        if (network->isVideoCachedInPlacement(location)) {
            notifyCachedVideo(location);
        } else {
            network->cacheVideo(location);
        }
    }
}

bool AdManager::isVideoCachedInPlacement(const std::string& location) const {
    (void)location;
    AdsManager* helper = AdsManager::shared();
    // A missing helper reads as no video.
    return helper && helper->canPlayVideoAd();
}

bool AdManager::isVideoCachedInPlacement(const std::string& location, const std::string& source) const {
    (void)source;
    return isVideoCachedInPlacement(location);
}

// More than a question: once the window is over it also sets the stored view count back to 0. With
// a maximum of 3, a count of 2 is allowed; a count of 3 is refused while the reset date lies
// ahead, and after that date the count is cleared and the answer is true.
bool AdManager::doesUserEligableToWatchRewardedVideo() {
    if (!g_fShouldDisplayVideoAds) return false;
    if (AppSettings::getWatchVideoForFreeCoinsCurrentConsecutiveViews() <
        AppSettings::getWatchVideoForFreeCoinsMaxConsecutiveViews()) {
        return true;
    }
    const std::string reset = AppSettings::getWatchVideoForFreeCoinsNextResetDate();
    // A positive difference means the reset date is still to come. An empty date counts as passed.
    if (!reset.empty() && Rewards::differenceBetweenDates(Rewards::currentDateStr(), reset) > 0) return false;
    AppSettings::setWatchVideoForFreeCoinsCurrentConsecutiveViews(0);
    return true;
}

void AdManager::postToggle(bool shown) {
    post(kToggleEvent, shown ? "true" : "false");
}

void AdManager::notifyCachedVideo(const std::string& location) {
    if (location != kLobbyPlacement) return;
    // While the flag is set, one of the two texts goes out each time: low memory, a used-up
    // allowance, no playable video or no connection all give "false". While it is cleared, nothing
    // is posted.
    if (g_shouldNotifyCachedVideo && !Tools::isLowMemory() && doesUserEligableToWatchRewardedVideo() &&
        isVideoCachedInPlacement(location) && online()) {
        SmartLogger::log("Video has been cached, notifying toggle button");
        postToggle(true);
    } else if (g_shouldNotifyCachedVideo) {
        postToggle(false);
    }
}

void AdManager::onCachedVideo(qx::Ref* location) {
    if (const std::string* text = textOf(location)) notifyCachedVideo(*text);
}

void AdManager::hideVideoBySource(const std::string& location, const std::string& source) {
    (void)source;
    // A failed load hides the button only when the helper has no video either.
    if (isVideoCachedInPlacement(location)) return;
    removeRewardedVideoButtonFromLobby();
}

void AdManager::removeRewardedVideoButtonFromLobby() {
    postToggle(false);
    // Lets the next cached video bring the button back.
    g_shouldNotifyCachedVideo = true;
}

void AdManager::refreshRewardedVideoInLobby() {
    // The button goes first because that sets the announcing flag again; cacheVideo may then show
    // it at once for a video already cached.
    removeRewardedVideoButtonFromLobby();
    cacheVideo(kLobbyPlacement);
}

void AdManager::update(float dt) {
    (void)dt;
    const bool playable = isVideoCachedInPlacement(kLobbyPlacement);
    // Runs every frame, so only a change is posted.
    if (playable != isLastVideoStatus) postToggle(playable);
    isLastVideoStatus = playable;
}

// ---- playing, counting, paying ------------------------------------------------------------------------

int AdManager::playVideo(const std::string& location) {
    // Comes before the availability test, so interstitials stay off even when 0 is returned, until
    // setShouldShowInterstitials(true) is called.
    _shouldShowInterstitials = false;
    if (!isVideoCachedInPlacement(location)) {
        SmartLogger::log("AdManager::playVideo - %s: no video can be played", location.c_str());
        return 0;
    }
    AdListener* listener = AdListener::create();
    AdsManager* helper = AdsManager::shared();
    // Tested before any mark changes, so a start that fails leaves the state of the previous video
    // alone.
    if (!listener || !helper) {
        SmartLogger::log("AdManager::playVideo - %s: no listener for the video", location.c_str());
        return 0;
    }
    SmartLogger::log("AdManager::playVideo - %s", location.c_str());
    // A new video: a completion reported for the one before cannot count for it.
    _lobbyVideoCompleted = false;
    // Counting up before use makes the first number 1 and leaves 0 free to mean no video.
    _playingVideoId = ++_lastVideoId;
    _playingVideoCompleted = false;
    _helperVideoLocation = location;
    // Goes through s_instance rather than a captured this: after a purge the close finds no
    // manager and does nothing.
    listener->setClosedCallback([](bool success) {
        if (s_instance) s_instance->onAdListenerClosed(success);
    });
    // All marks are set by now, so a close reported from within this call would already find them.
    helper->playVideoAd(listener);
    postToggle(false);
    // Keeps update() in step with the "false" just posted, so it posts "true" again as soon as a
    // video can be played.
    isLastVideoStatus = false;
    return _playingVideoId;
}

void AdManager::onAdListenerClosed(bool success) {
    // The helper plays one video at a time, so its close is that of the last video handed to it: an offer's
    // video pays its offer, never the lobby's run.
    const std::string location = _helperVideoLocation.empty() ? std::string(kLobbyPlacement) : _helperVideoLocation;
    // The copy above serves the rest of this method; clearing the member keeps an old offer
    // location from being applied to a later close.
    _helperVideoLocation.clear();
    if (!success) {
        SmartLogger::log("AdManager::onAdListenerClosed - the %s video did not end: nothing counts", location.c_str());
        // An offer still learns that its video is over (the wheel gives its close back); the helper's
        // verdict stands over a network's earlier completion report.
        if (location == kLobbyPlacement) return;
        _playingVideoCompleted = false;
        onCloseVideoAd(location);
        return;
    }
    // The order matters: completion sets the marks that the close tests, so the other way round
    // the close would find the video unfinished and pay nothing.
    onCompleteVideoAd(location);
    onCloseVideoAd(location);
}

void AdManager::onPlayVideo(qx::Ref* parameters) {
    Tools::showAvailableMemory();
    auto* dictionary = dynamic_cast<qx::Dictionary*>(parameters);
    if (!dictionary || ParseUtils::parseString(dictionary, "location") != kLobbyPlacement) return;
    // Like playVideo, this drops a completion left from an earlier video, so the new one has to
    // report its own.
    _lobbyVideoCompleted = false;
    postToggle(isVideoCachedInPlacement(kLobbyPlacement));
}

void AdManager::onCompletedVideo(qx::Ref* location) {
    if (const std::string* text = textOf(location)) onCompleteVideoAd(*text);
}

// Records that a video was watched to the end and counts the view, but pays nothing; the coins
// wait for the close.
void AdManager::onCompleteVideoAd(const std::string& location) {
    // Set whatever the location, since offer popups ask by number and not by placement.
    if (_playingVideoId != 0) _playingVideoCompleted = true;
    if (location != kLobbyPlacement) return;
    // The helper and a network may both report the same video's end before it closes: one view.
    if (_lobbyVideoCompleted) return;
    // A negative stored count is taken as 0, and the sum is made in 64 bits so that a count at
    // INT_MAX does not overflow before it is capped below.
    const int64_t views = std::max<int64_t>(AppSettings::getWatchVideoForFreeCoinsCurrentConsecutiveViews(), 0) + 1;
    AppSettings::setWatchVideoForFreeCoinsCurrentConsecutiveViews(static_cast<int>(std::min<int64_t>(views, INT_MAX)));
    const std::string now = Rewards::currentDateStr();
    const std::string reset = AppSettings::getWatchVideoForFreeCoinsNextResetDate();
    // The first view of a count always opens a window; later ones keep it while its end lies
    // ahead. With a delay of 3600 seconds, a first view at 12:00 sets the reset to 13:00, a second
    // at 12:10 leaves it there, and one at 13:05 moves it to 14:05.
    const bool windowRuns = views >= 2 && !reset.empty() && Rewards::differenceBetweenDates(reset, now) <= 0;
    if (!windowRuns) {
        const int delay = std::max(0, AppSettings::getWatchVideoForFreeCoinsDelayInSecondsBetweenMaxConsecutiveViews());
        AppSettings::setWatchVideoForFreeCoinsNextResetDate(Rewards::addIntervalToDate(now, delay));
    }
    // Arms the payment in onCloseVideoAd and turns away a second completion report.
    _lobbyVideoCompleted = true;
}

void AdManager::onCloseVideoAd(qx::Ref* location) {
    if (const std::string* text = textOf(location)) onCloseVideoAd(*text);
}

void AdManager::onCloseVideoAd(const std::string& location) {
    // Only the video that was playing closes; a second report of it finds none playing.
    if (_playingVideoId != 0) {
        // Holds one number only, so each closing video replaces the last. If video 7 closes
        // completed, 7 waits to be taken; if video 8 then closes unfinished, the mark falls back
        // to 0 and 7 can no longer be claimed.
        _completedClosedVideoId = _playingVideoCompleted ? _playingVideoId : 0;
        _playingVideoId = 0;
        _playingVideoCompleted = false;
    }
    // Offers leave here with a notification and never touch the lobby's run or its gathered coins.
    if (location == kInteractivePromoPlacement) {
        post(kPromoVideoClosedEvent, "params");
        return;
    }
    if (location == kPromoPlacement) {
        post(kPromoShootCoinsEvent, "params");
        return;
    }
    if (location != kLobbyPlacement || !_lobbyVideoCompleted) return;
    // The close that counts the video clears its mark: a second close report of it pays nothing more.
    _lobbyVideoCompleted = false;
    // Raised before the reward is computed, because the last video's amount is taken at the count
    // minus one.
    ++_consecutiveWatchedVideoAds;
    const int reward = getVideoAdCoinsAwardAmountForLastVideo();
    accumulateRewardedCoins(reward);
    // The view was counted at completion, so the allowance may be used up by now, and then the
    // button goes.
    if (!doesUserEligableToWatchRewardedVideo()) postToggle(false);
    post(kSummaryPopupEvent, "");
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(location), "location");
    parameters->setObject(qx::String::create(std::to_string(reward)), "rewardedCoins");
    AnalyticX::reportQXEvent("REWARD_VIDEO_ENDED_USER_WON_FREE_COINS", parameters);
    SmartLogger::log("User finished watching the rewarded video ad and won %d free coins for location '%s'", reward,
                     location.c_str());
}

void AdManager::onClickedOnDownloadNow(qx::Ref* parameters) {
    auto* dictionary = dynamic_cast<qx::Dictionary*>(parameters);
    if (!dictionary) return;
    const std::string source = ParseUtils::parseString(dictionary, "source");
    const std::string location = ParseUtils::parseString(dictionary, "location");
    // The click acts as an early close. Before completion it does nothing, and the ordinary close
    // does the counting.
    if (source == ChartboostAdNetwork::kName && _lobbyVideoCompleted) onCloseVideoAd(location);
}

bool AdManager::takeCompletedVideo(int videoId) {
    // 0 is refused explicitly: it is what playVideo returns when nothing was played and also the
    // value of an empty mark, so the two would otherwise match.
    if (videoId == 0 || videoId != _completedClosedVideoId) return false;
    _completedClosedVideoId = 0;
    return true;
}

// ---- the reward ladder --------------------------------------------------------------------------------

int64_t AdManager::increments(int64_t index) {
    // A negative index adds nothing. The product is formed in 64 bits because the index is.
    return std::max<int64_t>(index, 0) * AppSettings::getConsecutiveAdsIncrementCoinsAmount();
}

// The index counts from 0, so the first video of a run earns the base alone. A base of
// 2,000,000,000 plus 5 steps of 100,000,000 makes 2,500,000,000, which is cut to 2,147,483,647.
int AdManager::rewardForVideo(int64_t index) {
    const int64_t reward =
        static_cast<int64_t>(AppSettings::getWatchVideoForFreeCoinsWinningCoinsAmount()) + increments(index);
    return static_cast<int>(std::clamp<int64_t>(reward, 0, INT_MAX));
}

int AdManager::getVideoAdCoinsAwardAmountForLastVideo() const {
    // With a base of 100 and an increment of 50, the third video has index 2 and earns 200. Before
    // any video the index is -1, which gives the base.
    return rewardForVideo(static_cast<int64_t>(_consecutiveWatchedVideoAds) - 1);
}

int AdManager::getVideoAdCoinsAwardAmountForNextVideo() const {
    // The count itself is the next index: after three such videos the fourth earns 100 + 3 x 50 =
    // 250.
    return rewardForVideo(_consecutiveWatchedVideoAds);
}

int AdManager::getAdditionalCoinsAwardAmountForLastVideo() const {
    // The part above the base only: 100 for the third video in that example, and 0 before or at
    // the first.
    return static_cast<int>(
        std::clamp<int64_t>(increments(static_cast<int64_t>(_consecutiveWatchedVideoAds) - 1), 0, INT_MAX));
}

int AdManager::getAdditionalCoinsAwardAmountForNextVideo() const {
    return static_cast<int>(std::clamp<int64_t>(increments(_consecutiveWatchedVideoAds), 0, INT_MAX));
}

int AdManager::getCurrentAccumulatedCoins() const {
    // A negative stored amount reads as 0, so it can neither reduce later rewards nor be paid out.
    return std::max(AppSettings::getAccumulatedConsecutiveAdsCoinsAmount(), 0);
}

void AdManager::accumulateRewardedCoins(int coins) {
    // Added in 64 bits and then capped, so a full store stays at INT_MAX instead of wrapping.
    // Negative coins add nothing.
    const int64_t sum = static_cast<int64_t>(getCurrentAccumulatedCoins()) + std::max(coins, 0);
    AppSettings::setAccumulatedConsecutiveAdsCoinsAmount(static_cast<int>(std::min<int64_t>(sum, INT_MAX)));
}

void AdManager::awardAccumulatedCoins() {
    const int amount = getCurrentAccumulatedCoins();
    // The run ends before the coins are shown, in the commit that pays them: a second call finds nothing
    // left to pay, and a stop leaves them either still accumulated or paid.
    Wallet::Credit credit;
    credit.coins = static_cast<double>(amount);
    // The credit and the zeroed store go in together as one call; written separately, a stop
    // between them could pay the coins twice or lose them.
    if (!Wallet::creditWithRecords(credit, {{AppSettings::kAccumulatedConsecutiveAdsCoinsKey, int32_t{0}}},
                                   "AdManager::awardAccumulatedCoins rewarded videos")) {
        SmartLogger::log("AdManager::awardAccumulatedCoins - the %d coins could not be paid: they stay accumulated",
                         amount);
        return;
    }
    // Reached only after the coins are paid. After a failed payment the run goes on, and the next
    // video still earns its higher step.
    _consecutiveWatchedVideoAds = 0;
    _lobbyVideoCompleted = false;
    // Uses the amount read at the start, since the stored one is now 0.
    post(kShootCoinsEvent, std::to_string(amount));
    SmartLogger::log("backing up data after collecting rewarded video's reward");
    // Comes after the payment, so the backup is taken with the coins credited and the store
    // emptied.
    if (BackupManager* backup = BackupManager::sharedManager()) {
        backup->backupUserData("rewarded_video_reward_claim", true);
    }
}
