#pragma once
// The audience network (rewarded videos and interstitials), kept by the ad manager under
// "FacebookAudience". Its event methods are the Java listeners' events; until the network's showing and
// paying come with the ads' own work they log the event. Game thread only.

#include <string>

#include "social/AdNetwork.h"

class FBAudienceAdNetwork : public AdNetwork {
public:
    static constexpr const char* kName = "FacebookAudience";

    static FBAudienceAdNetwork* create();

    void didCacheRewardedVideo(const std::string& placement);
    void didDisplayRewardedVideo(const std::string& placement);
    void didFailToLoadRewardedVideo(const std::string& placement, const std::string& error);
    void didCloseRewardedVideo(const std::string& placement);
    void didClickRewardedVideo(const std::string& placement);
    void didCompleteRewardedVideo(const std::string& placement);
    void didDismissInterstitial(const std::string& placement);
    void didFailToLoadInterstitial(const std::string& placement, const std::string& error);
    void didLoadInterstitial(const std::string& placement);
    void didClickInterstitial(const std::string& placement);
    void didLoggingImpressionInterstitial(const std::string& placement);

protected:
    FBAudienceAdNetwork() : AdNetwork(kName) {}
};
