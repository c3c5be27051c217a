#pragma once
// The delegate of AdsManager (the ad manager): told of an ad opened or closed and of the offer wall's
// events, on the game thread.

class IAdsManagerDelegate {
public:
    virtual ~IAdsManagerDelegate() = default;
    virtual void onAdOpened() = 0;
    virtual void onAdClosed() = 0;
    virtual void onOfferWallOpened() = 0;
    virtual void onOfferWallClosed() = 0;
    virtual void onOfferWallRewardReceived(int amount) = 0;
};
