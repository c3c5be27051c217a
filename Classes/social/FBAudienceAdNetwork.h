#pragma once
// The social network's Audience Network (rewarded videos and interstitials), kept by the ad manager under
// "FacebookAudience". Its ads are addressed by placement identifiers, mapped from and to the game's
// location names with one fixed table; a location outside the table is not passed on (an interstitial
// request for one sends an empty placement). The did-operations are the Java listeners' callbacks, handed to
// the game thread by the native entry points: the video listener reports locations, the interstitial
// listener placements. Game thread only.
//
// While it lives the network re-caches its three videos every 1500 s (skipped while one of its videos
// plays) and caches a video again once it closes ("FB_AUDIENCE_PLAY_VIDEO_STARTED", observed).

#include <map>
#include <string>

#include "social/AdNetwork.h"

class FBAudienceAdNetwork : public AdNetwork {
public:
    static constexpr const char* kName = "FacebookAudience";
    static constexpr const char* kVideoClosedEvent = "FB_AUDIENCE_PLAY_VIDEO_STARTED";
    static constexpr float kRecacheInterval = 1500.0f;

    // The six placements (deployment configuration): the social-network app's identifier, an underscore and
    // the placement number.
    static constexpr const char* kLevelUpInterstitialPlacement = "531846092187734_612944058411270";
    static constexpr const char* kAppBecameActiveInterstitialPlacement = "531846092187734_612944205077922";
    static constexpr const char* kExitMachineInterstitialPlacement = "531846092187734_612944331744576";
    static constexpr const char* kLobbyVideoPlacement = "531846092187734_612944468411229";
    static constexpr const char* kPromoVideoPlacement = "531846092187734_612944588411217";
    static constexpr const char* kInteractivePromoVideoPlacement = "531846092187734_612944701744539";

    static FBAudienceAdNetwork* createWithTarget(qx::Ref* target, const std::string& name,
                                                 qx::SEL_CallFuncO successResponder, qx::SEL_CallFuncO failureResponder,
                                                 qx::SEL_CallFuncO cachedResponder, qx::SEL_CallFuncO playResponder,
                                                 qx::SEL_CallFuncO completedResponder,
                                                 qx::SEL_CallFuncO closeResponder);
    // A network named "FacebookAudience" without a target: its callbacks report and call no responder.
    static FBAudienceAdNetwork* create();

    bool initWithTarget(qx::Ref* target, const std::string& name, qx::SEL_CallFuncO successResponder,
                        qx::SEL_CallFuncO failureResponder, qx::SEL_CallFuncO cachedResponder,
                        qx::SEL_CallFuncO playResponder, qx::SEL_CallFuncO completedResponder,
                        qx::SEL_CallFuncO closeResponder) override;
    void showInterstitial(const std::string& location) override;
    void cacheVideo(const std::string& location) override;
    void playVideo(const std::string& location) override;
    bool isVideoCachedInPlacement(const std::string& location) override;

    void initFacebookPlacementIdMap();
    void initVideoAds();
    void startCachingNewAdsTimer();
    void cacheNewAds(float dt);
    // Observer of "FB_AUDIENCE_PLAY_VIDEO_STARTED": the engine string holds the closed video's location.
    void onCompleteVideo(qx::Ref* location);
    void loadVideoAdOnLobbyBtn();
    void loadVideoAdOnPromo();
    void loadVideoAdOnInteractivePromo();
    void loadFBInterstitialWithPlacement(const std::string& location);
    void loadFBInterstitialAdOnLevelUp();
    void loadFBInterstitialAdOnExitMachine();
    void loadFBInterstitialAdOnBecomeActive();
    void loadFBInterstitialsInAllPlacements();

    void didCacheRewardedVideo(const std::string& location);
    void didDisplayRewardedVideo(const std::string& location);
    void didFailToLoadRewardedVideo(const std::string& location, const std::string& error);
    void didCloseRewardedVideo(const std::string& location);
    void didClickRewardedVideo(const std::string& location);
    void didCompleteRewardedVideo(const std::string& location);
    void didLoadInterstitial(const std::string& placement);
    void didFailToLoadInterstitial(const std::string& placement, const std::string& error);
    void didLoggingImpressionInterstitial(const std::string& placement);
    void didClickInterstitial(const std::string& placement);
    void didDismissInterstitial(const std::string& placement);

    bool isVideoPlaying() const { return videoPlaying; }
    // The location of a placement, "" for one outside the table.
    std::string locationOfPlacement(const std::string& placement) const;
    // The placement of one of the three video locations, "" for any other location.
    static std::string videoPlacementOf(const std::string& location);
    // The placement of one of the three interstitial locations, "" for any other location.
    static std::string interstitialPlacementOf(const std::string& location);

protected:
    FBAudienceAdNetwork() = default;
    ~FBAudienceAdNetwork() override;

private:
    bool videoPlaying = false;
    std::map<std::string, std::string> placementLocations;
    bool observing = false;
};
