#pragma once
// A single-pack offer: one store pack, a bundle of two packs or an all-in-one offer of three, filled once by
// its factory from the offer's named terms and its frame style (the promotion reply, an inbox message). The
// three totals, what a purchase credits, are worked out at creation (PackPromoData); only the boost
// dictionary may later gain an entry from the bundle boosts. Game thread only.

#include <cstdint>
#include <string>

#include "store/inbox/PackPromoData.h"

namespace qx {
class Dictionary;
}

class SinglePackPromoData : public PackPromoData {
public:
    static SinglePackPromoData* createWithCoinPack(const PackOfferTerms& terms, bool oldBorder);
    bool initWithCoinPack(const PackOfferTerms& terms, bool oldBorder);

    bool oldBorder = false;

protected:
    SinglePackPromoData() = default;
};
