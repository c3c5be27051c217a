#pragma once
// The first ad network (interstitials and rewarded videos), kept by the ad manager under "Chartboost".
// Its event methods are the Java delegate's events; until the network's showing and paying come with the
// ads' own work they log the event. The interstitial mark is set whenever an interstitial is reported
// displayed; the application's ads verdict reads, sets and clears it. Game thread only.

#include <string>

#include "social/AdNetwork.h"

class ChartboostAdNetwork : public AdNetwork {
public:
    static constexpr const char* kName = "Chartboost";

    static ChartboostAdNetwork* create();

    void didCacheRewardedVideo(const std::string& location);
    void didDisplayRewardedVideo(const std::string& location);
    void didFailToLoadRewardedVideo(const std::string& location, const std::string& error);
    void didCloseRewardedVideo(const std::string& location);
    void didClickRewardedVideo(const std::string& location);
    void didCompleteRewardedVideo(const std::string& location, int reward);
    void didDisplayInterstitial(const std::string& location);
    void didClickInterstitial(const std::string& location);
    void didFailToLoadInterstitial(const std::string& location, const std::string& error);

    bool getInterstitialMark() const { return _interstitialMark; }
    void setInterstitialMark(bool mark) { _interstitialMark = mark; }

protected:
    ChartboostAdNetwork() : AdNetwork(kName) {}

private:
    bool _interstitialMark = false;
};
