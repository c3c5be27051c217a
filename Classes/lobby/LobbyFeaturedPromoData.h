#pragma once
// One promotion of the lobby's featured carousel, as far as buying it goes: the store item, the sale, what
// it credits and the placement it was shown in. After the platform's purchase went through, the purchase
// is reported to the server from here (with no receipt text: the store's own report carries it).

#include <cstdint>
#include <string>

#include "base/Ref.h"

class LobbyFeaturedPromoData : public qx::Ref {
public:
    static LobbyFeaturedPromoData* create();

    void purchaseItemFromPromo();

    std::string itemId;
    std::string saleId;
    std::string purchaseSource = "lobby_featured_promo";
    std::string placement;
    int64_t coins = 0;
    int gems = 0;
    int64_t blackDiamonds = 0;

protected:
    LobbyFeaturedPromoData() = default;
};
