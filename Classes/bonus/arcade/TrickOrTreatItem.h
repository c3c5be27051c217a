#pragma once
// One falling item of the trick-or-treat trampoline: its kind, its picture (a child at the node's origin)
// and its payout.

#include "nodes/Node.h"

namespace qx {
class Sprite;
}  // namespace qx

// The items by kind: three candies, the spider, the bat and the toilet paper, then the two clock items.
enum HAUNTED_BONUS_DROPPED_ITEMS {
    HAUNTED_ITEM_CANDY_1 = 0,
    HAUNTED_ITEM_CANDY_2 = 1,
    HAUNTED_ITEM_CANDY_3 = 2,
    HAUNTED_ITEM_SPIDER = 3,
    HAUNTED_ITEM_BAT = 4,
    HAUNTED_ITEM_TP = 5,
    HAUNTED_ITEM_CANDY_CLOCK = 6,
    HAUNTED_ITEM_TRICK_CLOCK = 7,
    HAUNTED_ITEM_KINDS = 8,
};

class TrickOrTreatItem : public qx::Node {
public:
    static TrickOrTreatItem* create();

    void setItemType(HAUNTED_BONUS_DROPPED_ITEMS type) { itemType = type; }
    HAUNTED_BONUS_DROPPED_ITEMS getItemType() const { return itemType; }
    // The picture goes on the node at its origin, drawing order 0 (replacing an earlier one).
    void setSprite(qx::Sprite* picture);
    qx::Sprite* getSprite() const { return sprite; }
    void setItemPayout(int payout) { itemPayout = payout; }
    int getItemPayout() const { return itemPayout; }

protected:
    TrickOrTreatItem() = default;

    HAUNTED_BONUS_DROPPED_ITEMS itemType = HAUNTED_ITEM_CANDY_1;
    qx::Sprite* sprite = nullptr;
    int itemPayout = 0;
};
