#pragma once
// A prize of the wishing well: a picture with its kind and value. Used only by WishingWell.

#include "nodes/Node.h"

namespace qx {
class Sprite;
}

enum WISHING_WELL_ITEMS : int32_t {
    WISHING_WELL_COIN = 0,
    WISHING_WELL_GEM = 1,
    WISHING_WELL_DIAMOND = 2,
    WISHING_WELL_CHEST = 3,
};

class WishingWellItem : public qx::Node {
public:
    static WishingWellItem* create();

    // The previous picture leaves the item; the new one sits at the item's origin.
    void setSprite(qx::Sprite* sprite);
    qx::Sprite* getSprite() const { return m_pSprite; }
    void setItemType(WISHING_WELL_ITEMS type) { m_eItemType = type; }
    WISHING_WELL_ITEMS getItemType() const { return m_eItemType; }
    void setItemPayout(int32_t payout) { m_nItemPayout = payout; }
    int32_t getItemPayout() const { return m_nItemPayout; }

protected:
    WishingWellItem() = default;

    qx::Sprite* m_pSprite = nullptr;
    WISHING_WELL_ITEMS m_eItemType = WISHING_WELL_COIN;
    int32_t m_nItemPayout = 0;
};
