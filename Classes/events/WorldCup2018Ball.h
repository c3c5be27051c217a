#pragma once
// One hidden World Cup ball of the hunt, made from one item dictionary of WorldCup2018Service; see HuntItem.

#include "events/HuntItem.h"

QX_HUNT_PLACEMENTS(WORLD_CUP_BALL_2018_PLACEMENT);

class WorldCup2018Ball : public HuntItem {
public:
    // The ball's node on a screen is tagged with its type plus this base.
    static constexpr int kNodeTagBase = -60422036;

    // Never fails: a dictionary without a key gives that field its empty value.
    static WorldCup2018Ball* createWithParameters(qx::Dictionary* dictionary);
    void setBallData(qx::Dictionary* dictionary) { setItemData(dictionary); }

    // The node tag of a ball of this type; false (tag untouched) when the sum leaves the int range.
    static bool nodeTagForType(int type, int& tag) { return HuntItem::nodeTagForType(kNodeTagBase, type, tag); }
};
