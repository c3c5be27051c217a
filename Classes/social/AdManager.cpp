#include "social/AdManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/BackupManager.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "net/SmartLogger.h"
#include "social/AdNetwork.h"
#include "social/ChartboostAdNetwork.h"
#include "social/FBAudienceAdNetwork.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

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

int AdManager::playVideo(const std::string& placement) {
    if (!_videoCached) {
        SmartLogger::log("AdManager::playVideo - %s: no video can be played", placement.c_str());
        return 0;
    }
    SmartLogger::log("AdManager::playVideo - %s", placement.c_str());
    if (placement == kLobbyPlacement) _lobbyVideoCompleted = false;
    // The video is used up; the networks say when they hold another.
    _videoCached = false;
    _announcedCached = false;
    _playingVideoId = ++_lastVideoId;
    _playingVideoCompleted = false;
    qx::NotificationCenter::getInstance()->postNotification(kToggleEvent, qx::String::create("false"));
    return _playingVideoId;
}

void AdManager::onCompleteVideoAd(const std::string& location) {
    if (location == kLobbyPlacement) _lobbyVideoCompleted = true;
    if (_playingVideoId != 0) _playingVideoCompleted = true;
}

bool AdManager::takeCompletedVideo(int videoId) {
    if (videoId == 0 || videoId != _completedClosedVideoId) return false;
    _completedClosedVideoId = 0;
    return true;
}

void AdManager::onCloseVideoAd(const std::string& location) {
    // Only the video that was playing closes; a second report of it finds none playing.
    if (_playingVideoId != 0) {
        _completedClosedVideoId = _playingVideoCompleted ? _playingVideoId : 0;
        _playingVideoId = 0;
        _playingVideoCompleted = false;
    }
    const char* promoEvent = location == kPromoPlacement              ? kPromoShootCoinsEvent
                             : location == kInteractivePromoPlacement ? kPromoVideoClosedEvent
                                                                      : nullptr;
    if (promoEvent) qx::NotificationCenter::getInstance()->postNotification(promoEvent, qx::String::create("params"));
    if (location != kLobbyPlacement || !_lobbyVideoCompleted) return;
    // A second close report of the same video pays nothing more.
    _lobbyVideoCompleted = false;
    ++_consecutiveWatchedVideoAds;
    const int reward = getVideoAdCoinsAwardAmountForLastVideo();
    accumulateRewardedCoins(reward);
    qx::NotificationCenter::getInstance()->postNotification(kSummaryPopupEvent, qx::String::create(""));
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(location), "location");
    parameters->setObject(qx::String::create(std::to_string(reward)), "rewardedCoins");
    AnalyticX::reportQXEvent("REWARD_VIDEO_ENDED_USER_WON_FREE_COINS", parameters);
    SmartLogger::log("User finished watching the rewarded video ad and won %d free coins for location '%s'", reward,
                     location.c_str());
}

int AdManager::rewardForVideo(int index) const {
    const int64_t reward = static_cast<int64_t>(AppSettings::getWatchVideoForFreeCoinsWinningCoinsAmount()) +
                           static_cast<int64_t>(index) * AppSettings::getConsecutiveAdsIncrementCoinsAmount();
    return static_cast<int>(std::clamp<int64_t>(reward, 0, INT_MAX));
}

int AdManager::getVideoAdCoinsAwardAmountForLastVideo() const {
    return rewardForVideo(std::max(_consecutiveWatchedVideoAds - 1, 0));
}

int AdManager::getVideoAdCoinsAwardAmountForNextVideo() const {
    return rewardForVideo(_consecutiveWatchedVideoAds);
}

int AdManager::getCurrentAccumulatedCoins() const {
    return std::max(AppSettings::getAccumulatedConsecutiveAdsCoinsAmount(), 0);
}

void AdManager::accumulateRewardedCoins(int coins) {
    const int64_t sum = static_cast<int64_t>(getCurrentAccumulatedCoins()) + std::max(coins, 0);
    AppSettings::setAccumulatedConsecutiveAdsCoinsAmount(static_cast<int>(std::min<int64_t>(sum, INT_MAX)));
}

void AdManager::awardAccumulatedCoins() {
    const int amount = getCurrentAccumulatedCoins();
    // The run ends before the coins are shown: a second call finds nothing left to pay.
    AppSettings::setAccumulatedConsecutiveAdsCoinsAmount(0);
    _consecutiveWatchedVideoAds = 0;
    _lobbyVideoCompleted = false;
    if (amount > 0) Tools::addToCoinBalance(amount, "AdManager::awardAccumulatedCoins rewarded videos");
    qx::NotificationCenter::getInstance()->postNotification(kShootCoinsEvent,
                                                            qx::String::create(std::to_string(amount)));
    SmartLogger::log("backing up data after collecting rewarded video's reward");
    if (BackupManager* backup = BackupManager::sharedManager()) {
        backup->backupUserData("rewarded_video_reward_claim", true);
    }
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
