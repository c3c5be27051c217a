#pragma once
// An interactive-video offer: the prize wheel's segments, one dictionary each with "currency" ("coins",
// "gems" or "black_diamonds"), "amount" and "odds" (hundredths count), in wheel order. Game thread only.

#include <string>

#include "base/Ref.h"

namespace qx {
class Array;
}  // namespace qx

class InteractiveVideoPromoData : public qx::Ref {
public:
    // The record of an offer; the prize list is retained (null reads as no prizes).
    static InteractiveVideoPromoData* createWithPromoId(const std::string& promoId, const std::string& placement,
                                                        qx::Array* prizes);
    ~InteractiveVideoPromoData() override;

    std::string promoId;
    std::string placement;
    qx::Array* prizes = nullptr;

protected:
    InteractiveVideoPromoData() = default;
};
