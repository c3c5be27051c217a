#pragma once
// The Chartboost network (interstitials and rewarded videos), kept by the ad manager under "Chartboost".
// Everything is addressed by location name, through the static Java bridge ChartboostManager. The did-
// operations are the Java delegate's callbacks, handed to the game thread by the native entry points.
// Game thread only.

#include <string>

#include "social/AdNetwork.h"

class ChartboostAdNetwork : public AdNetwork {
public:
    static constexpr const char* kName = "Chartboost";

    static ChartboostAdNetwork* createWithTarget(qx::Ref* target, const std::string& name,
                                                 qx::SEL_CallFuncO successResponder, qx::SEL_CallFuncO failureResponder,
                                                 qx::SEL_CallFuncO cachedResponder, qx::SEL_CallFuncO playResponder,
                                                 qx::SEL_CallFuncO completedResponder,
                                                 qx::SEL_CallFuncO closeResponder);
    // A network named "Chartboost" without a target: its callbacks report and call no responder.
    static ChartboostAdNetwork* create();

    bool initWithTarget(qx::Ref* target, const std::string& name, qx::SEL_CallFuncO successResponder,
                        qx::SEL_CallFuncO failureResponder, qx::SEL_CallFuncO cachedResponder,
                        qx::SEL_CallFuncO playResponder, qx::SEL_CallFuncO completedResponder,
                        qx::SEL_CallFuncO closeResponder) override;
    void showInterstitial(const std::string& location) override;
    void cacheVideo(const std::string& location) override;
    void playVideo(const std::string& location) override;
    bool isVideoCachedInPlacement(const std::string& location) override;
    virtual bool isInterstitialCachedInPlacement(const std::string& location);

    void didCacheRewardedVideo(const std::string& location);
    void didDisplayRewardedVideo(const std::string& location);
    void didFailToLoadRewardedVideo(const std::string& location, const std::string& error);
    void didCloseRewardedVideo(const std::string& location);
    void didClickRewardedVideo(const std::string& location);
    // The reward is the network's own figure and is not used: the ad manager pays its ladder.
    void didCompleteRewardedVideo(const std::string& location, int reward);
    void didDisplayInterstitial(const std::string& location);
    void didClickInterstitial(const std::string& location);
    void didFailToLoadInterstitial(const std::string& location, const std::string& error);

protected:
    ChartboostAdNetwork() = default;
};
