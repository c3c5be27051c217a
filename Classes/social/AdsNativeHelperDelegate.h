#pragma once
// Receives the events of the Java ads helper (com/util/ads/AdsNativeHelper) when the queue is drained, on the
// game thread. onAdClosed's flag is the Java half's: true means the ad did NOT run to its successful end.

class AdsNativeHelperDelegate {
public:
    virtual ~AdsNativeHelperDelegate() = default;
    virtual void onOfferWallOpened() = 0;
    virtual void onOfferWallClosed() = 0;
    virtual void onOfferWallRewardReceived(int amount) = 0;
    virtual void onAdOpened() = 0;
    virtual void onAdOpenFailed() = 0;
    virtual void onAdClosed(bool flag) = 0;
};
