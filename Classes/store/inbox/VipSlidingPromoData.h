#pragma once
// The VIP sliding tab's offer: the single pack's values (no old frame; instead the slider's particles flag),
// filled once by its factory from the offer's named terms. The three totals are worked out at creation
// (PackPromoData). Game thread only.

#include <cstdint>
#include <string>

#include "store/inbox/PackPromoData.h"

namespace qx {
class Dictionary;
}

class VipSlidingPromoData : public PackPromoData {
public:
    static VipSlidingPromoData* createWithCoinPack(const PackOfferTerms& terms, bool animateSlider);
    virtual bool initWithCoinPack(const PackOfferTerms& terms, bool animateSlider);

    bool animateSlider = false;

protected:
    VipSlidingPromoData() = default;
};
