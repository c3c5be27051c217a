#pragma once
// Where the game decides when to show advertising and how a watched video pays. Created on first use and
// kept for the life of the process. Game thread only.
//
// Interstitials: full-screen ads at named moments (locations). The server's "getadnetworkspriority.php"
// says, per location, which networks to try and in which order; the table only grows (a later reply adds
// new names at the end of a location's list). The first network is asked, and when it reports a failure,
// or has shown nothing after 5 s, the next one of the list is asked (the list wraps round). An attempt ends
// only with a display: until a network reports one, further requests are ignored.
//
// Rewarded videos play through the Java ads helper (AdsManager); whether one can be played now is its
// answer, whatever the location. update(), run by the lobby every frame, announces a change of that answer
// with "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_STAGE_SELECT_TOGGLE_BUTTON" and the text "true" or "false".
// At most "watchVideoForFreeCoinsMaxConsecutiveViews" lobby videos count until the stored reset date; the
// window starts with the first video of a run, or the first one completed after the window ended.
//
// Lobby videos watched in a row pay more each: the n-th earns base + (n - 1) x increment (the server's
// "watchVideoForFreeCoinsWinningCoinsAmount" and "consecutiveAdsIncrementCoinsAmount"), summed in 64 bits
// and kept within the int range. The coins gather, persisted, until the summary popup pays them at once; the
// run then starts again. A lobby video counts once: the close that counts it clears its completed mark, so
// a second close report of it (the helper's and a network's, or a Chartboost click and the close) counts
// and pays nothing more.
//
// Offer videos: each video played gets a number (playVideo's answer). When the ads helper or a network closes
// one, the promo locations' notifications go out with the text "params" ("WatchVideoForFreeCoinsFromPromo":
// ..._PROMO_SHOOT_COINS, "InteractiveWatchVideoForFreeCoinsFromPromo": ..._PROMO_VIDEO_AD_CLOSED),
// completed or not: an offer popup that played a video pays only when takeCompletedVideo(its number) says
// the closed video was its own and watched to the end, which it says once.

#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "social/IAdsManagerDelegate.h"

// Interstitials may be shown at all (the application's ads verdict).
extern bool g_fShouldDisplayAds;
// Video ads are enabled (the application's ads verdict).
extern bool g_fShouldDisplayVideoAds;
// A newly cached lobby video is announced with the toggle notification (false while the lobby shows the
// button).
extern bool g_shouldNotifyCachedVideo;
// The video availability seen at the previous update().
extern bool isLastVideoStatus;

class AdNetwork;
class ChartboostAdNetwork;
class FBAudienceAdNetwork;

class AdManager : public qx::Ref, public IAdsManagerDelegate {
public:
    static constexpr const char* kToggleEvent = "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_STAGE_SELECT_TOGGLE_BUTTON";
    static constexpr const char* kSummaryPopupEvent =
        "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_STAGE_SELECT_SUMMARY_POPUP";
    static constexpr const char* kShootCoinsEvent = "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_STAGE_SELECT_SHOOT_COINS";
    static constexpr const char* kLobbyPlacement = "WatchVideoForFreeCoinsFromLobby";
    static constexpr const char* kPromoPlacement = "WatchVideoForFreeCoinsFromPromo";
    static constexpr const char* kInteractivePromoPlacement = "InteractiveWatchVideoForFreeCoinsFromPromo";
    static constexpr const char* kPromoShootCoinsEvent = "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_PROMO_SHOOT_COINS";
    static constexpr const char* kPromoVideoClosedEvent = "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_PROMO_VIDEO_AD_CLOSED";
    static constexpr const char* kDownloadNowEvent = "USER_CLICKED_ON_DOWNLOAD_NOW";
    static constexpr const char* kPrioritiesEndpoint = "getadnetworkspriority.php";
    static constexpr const char* kPrioritiesTag = "POLL_SERVER_FOR_PRIORITIES";
    // How long a network may take to show an interstitial before the next one is asked.
    static constexpr float kInterstitialTimeOut = 5.0f;

    static AdManager* sharedManager();
    // The manager goes (its networks released, the ads helper left without a delegate); the next
    // sharedManager() makes a new one, as at launch.
    static void purgeSharedManager();
    // The manager purged and the flags kept beside it (the video verdict, the availability seen last, the
    // lobby's announcing of a cached video) as they are before the launch sets them.
    static void resetToLaunch();
    static AdManager* create();
    bool init();

    // ---- network priorities -------------------------------------------------------------------------
    void pollServerForPriorities();
    void responsePollServerForPriorities(qx::Ref* reply);
    const std::map<std::string, std::vector<std::string>>& getNetworkPriorities() const { return _networkPriorities; }

    // ---- networks -----------------------------------------------------------------------------------
    // The "Chartboost" and "FacebookAudience" networks, with this manager's responders.
    void initAdNetworks();
    // A network is kept (retained) under its name, replacing the one held before; nullptr empties the entry.
    void addNetwork(const std::string& name, AdNetwork* network);
    // The network kept under that name, nullptr while absent.
    AdNetwork* getNetwork(const std::string& name) const;
    ChartboostAdNetwork* getChartboost() const;
    FBAudienceAdNetwork* getFacebookAudience() const;

    // ---- interstitials ------------------------------------------------------------------------------
    void showInterstitialWithPlacement(const std::string& location);
    // Network responders: the interstitial is on screen / failed (the string's reference is taken over).
    void onSuccessInterstitial(qx::Ref* location);
    void onFailInterstitial(qx::Ref* location);
    // The time-out's test: still waiting, the next network is asked.
    void onTimeOutInterstitial(qx::Ref* location);
    void setShouldShowInterstitials(bool value) { _shouldShowInterstitials = value; }
    bool getShouldShowInterstitials() const { return _shouldShowInterstitials; }
    bool isWaitingForInterstitial() const { return _isWaitingForInterstitial; }
    int getInterstitialNetworkIndex() const { return _interstitialNetworkIndex; }

    // ---- rewarded videos ----------------------------------------------------------------------------
    void cacheVideo(const std::string& location);
    // The ads helper's answer, whatever the location and source.
    bool isVideoCachedInPlacement(const std::string& location) const;
    bool isVideoCachedInPlacement(const std::string& location, const std::string& source) const;
    static bool doesUserEligableToWatchRewardedVideo();
    void notifyCachedVideo(const std::string& location);
    void hideVideoBySource(const std::string& location, const std::string& source);
    void removeRewardedVideoButtonFromLobby();
    void refreshRewardedVideoInLobby();
    void update(float dt) override;

    // Switches interstitials off and plays a rewarded video through the ads helper when one can be played,
    // then announces the toggle "false" (the button goes while the video plays); logged and nothing else
    // when none can. The video's number, 0 for none.
    int playVideo(const std::string& location);
    // The helper's close of the video playVideo handed it, reported for that video's location: with success
    // it completed and closed; without, an offer's video closes unpaid and a lobby video counts nothing.
    void onAdListenerClosed(bool success);
    // Network responders (the location as an engine string; the play responder's a dictionary with
    // "location" and "source").
    void onCachedVideo(qx::Ref* location);
    void onPlayVideo(qx::Ref* parameters);
    void onCompletedVideo(qx::Ref* location);
    void onCloseVideoAd(qx::Ref* location);
    // The same for a location given as text.
    void onCompleteVideoAd(const std::string& location);
    void onCloseVideoAd(const std::string& location);
    // Observer of "USER_CLICKED_ON_DOWNLOAD_NOW": a Chartboost click counts a completed lobby video at once.
    void onClickedOnDownloadNow(qx::Ref* parameters);
    // True once, for the number of the video that closed last when it was watched to the end.
    bool takeCompletedVideo(int videoId);
    bool isLobbyVideoCompleted() const { return _lobbyVideoCompleted; }

    // ---- the reward ladder --------------------------------------------------------------------------
    // Each within 0 and the int range, whatever the server's figures.
    int getVideoAdCoinsAwardAmountForLastVideo() const;
    int getVideoAdCoinsAwardAmountForNextVideo() const;
    int getAdditionalCoinsAwardAmountForLastVideo() const;
    int getAdditionalCoinsAwardAmountForNextVideo() const;
    int getCurrentAccumulatedCoins() const;
    int getCurrentConsecutiveWatchedVideoAdsCount() const { return _consecutiveWatchedVideoAds; }
    void accumulateRewardedCoins(int coins);
    // Pays the gathered coins through the wallet, starts a new run, announces the amount with
    // "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_STAGE_SELECT_SHOOT_COINS" and backs the player data up.
    void awardAccumulatedCoins();

    // ---- the ads helper's delegate and listener -------------------------------------------------------
    virtual void onAdListenerOpened() {}
    virtual void onAdListenerOpenFailed() {}
    void onAdOpened() override {}
    void onAdClosed() override {}
    void onOfferWallOpened() override {}
    void onOfferWallClosed() override {}
    void onOfferWallRewardReceived(int amount) override { (void)amount; }

private:
    AdManager() = default;
    ~AdManager() override;

    // base + index x increment, within 0 and the int range.
    static int rewardForVideo(int64_t index);
    static int64_t increments(int64_t index);
    // The location's list, empty for a location without one.
    const std::vector<std::string>& prioritiesOf(const std::string& location) const;
    void armInterstitialTimeOut(const std::string& location);
    static void postToggle(bool shown);

    std::map<std::string, AdNetwork*> _networks;
    std::map<std::string, std::vector<std::string>> _networkPriorities;
    int _interstitialNetworkIndex = 0;
    bool _isWaitingForInterstitial = false;
    bool _lobbyVideoCompleted = false;
    bool _shouldShowInterstitials = true;
    int _consecutiveWatchedVideoAds = 0;

    int _lastVideoId = 0;
    // The video playing now (0: none) and whether it was watched to the end.
    int _playingVideoId = 0;
    bool _playingVideoCompleted = false;
    // The location of the video the ads helper plays now ("" once its close came back).
    std::string _helperVideoLocation;
    // The video that closed last, completed, and not yet taken by its popup (0: none).
    int _completedClosedVideoId = 0;

    static AdManager* s_instance;
};
