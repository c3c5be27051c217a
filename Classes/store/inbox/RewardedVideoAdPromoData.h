#pragma once
// A rewarded-video offer: one reward (the first of coins, gems and black diamonds that is at least 1) for
// watching a video ad, filled once by its factory. Game thread only.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class RewardedVideoAdPromoData : public qx::Ref {
public:
    static RewardedVideoAdPromoData* createWithPromoId(const std::string& promoId, int64_t coins, int gems,
                                                       int64_t blackDiamonds, const std::string& imageUrl,
                                                       const std::string& placement, bool dynamicText);
    bool initWithPromoId(const std::string& promoId, int64_t coins, int gems, int64_t blackDiamonds,
                         const std::string& imageUrl, const std::string& placement, bool dynamicText);

    std::string promoId;
    std::string placement;
    int64_t coins = 0;
    int gems = 0;
    int64_t blackDiamonds = 0;
    // The popup draws the reward's amount over the picture.
    bool dynamicText = false;
    std::string imageUrl;

protected:
    RewardedVideoAdPromoData() = default;
};
