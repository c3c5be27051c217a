#pragma once
// The ad networks (interstitials and rewarded videos) by name, in the server's order per placement.
// Created on first use and kept for the life of the process. Game thread only.
//
// Rewarded videos: whether one can be played now is the ad networks' answer (setVideoCached); placements
// are not told apart. update(), run by the lobby every frame, announces a change of that answer with
// "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_STAGE_SELECT_TOGGLE_BUTTON" and the text "true" or "false".
//
// Lobby videos watched in a row pay more each: the n-th earns base + (n - 1) x increment (the server's
// "watchVideoForFreeCoinsWinningCoinsAmount" and "consecutiveAdsIncrementCoinsAmount"). The coins gather,
// persisted, until the summary popup pays them at once; the run then starts again.
//
// Offer videos: each video played gets a number (playVideo's answer). When it closes, the promo placements'
// notifications go out with the text "params" ("WatchVideoForFreeCoinsFromPromo": ..._PROMO_SHOOT_COINS,
// "InteractiveWatchVideoForFreeCoinsFromPromo": ..._PROMO_VIDEO_AD_CLOSED), completed or not: an offer popup
// that played a video pays only when takeCompletedVideo(its number) says the closed video was its own and
// watched to the end, which it says once.

#include <map>
#include <string>

#include "base/Ref.h"

// Video ads are enabled.
extern bool g_fShouldDisplayVideoAds;
// The next cached lobby video is announced with the toggle notification (set by the lobby's destructor).
extern bool g_shouldNotifyCachedVideo;

class AdNetwork;
class ChartboostAdNetwork;
class FBAudienceAdNetwork;

class AdManager : public qx::Ref {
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

    static AdManager* sharedManager();
    void showInterstitialWithPlacement(const std::string& placement);
    void cacheVideo(const std::string& placement);
    bool isVideoCachedInPlacement(const std::string& placement) const;
    // The ad networks' answer: a rewarded video can be played now.
    void setVideoCached(bool cached);
    void update(float dt) override;

    // Plays a rewarded video when one can be played, and then announces the toggle "false" (the button
    // goes while the video plays); logged and nothing else when none can. The video's number, 0 for none.
    int playVideo(const std::string& placement);
    // A network's reports on the video it showed: watched to the end, then closed. A lobby video that was
    // watched to the end counts, once, when it closes: its coins gather and the summary popup is asked for.
    void onCompleteVideoAd(const std::string& location);
    void onCloseVideoAd(const std::string& location);
    // True once, for the number of the video that closed last when it was watched to the end.
    bool takeCompletedVideo(int videoId);
    int getCurrentAccumulatedCoins() const;
    int getCurrentConsecutiveWatchedVideoAdsCount() const { return _consecutiveWatchedVideoAds; }
    // Never below 0, whatever the server's figures.
    int getVideoAdCoinsAwardAmountForLastVideo() const;
    int getVideoAdCoinsAwardAmountForNextVideo() const;
    void accumulateRewardedCoins(int coins);
    // Pays the gathered coins through the wallet, starts a new run, announces the amount with
    // "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_STAGE_SELECT_SHOOT_COINS" and backs the player data up.
    void awardAccumulatedCoins();

    // The table of networks by name. A network is kept (retained) under its name, replacing the one held
    // before; nullptr empties the entry.
    void addNetwork(const std::string& name, AdNetwork* network);
    // The network kept under that name; a name that is absent gets an empty entry and answers nullptr.
    AdNetwork* getNetwork(const std::string& name);
    // The networks kept under "Chartboost" and "FacebookAudience", nullptr while absent.
    ChartboostAdNetwork* getChartboost();
    FBAudienceAdNetwork* getFacebookAudience();

private:
    AdManager() = default;

    int rewardForVideo(int index) const;

    bool _videoCached = false;
    bool _announcedCached = false;
    int _consecutiveWatchedVideoAds = 0;
    bool _lobbyVideoCompleted = false;
    int _lastVideoId = 0;
    // The video playing now (0: none) and whether it was watched to the end.
    int _playingVideoId = 0;
    bool _playingVideoCompleted = false;
    // The video that closed last, completed, and not yet taken by its popup (0: none).
    int _completedClosedVideoId = 0;
    ~AdManager() override;

    std::map<std::string, AdNetwork*> _networks;
};
