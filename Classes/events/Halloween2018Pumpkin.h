#pragma once
// One hidden Halloween pumpkin of the hunt, made from one item dictionary of Halloween2018Service; see HuntItem.

#include "events/HuntItem.h"

QX_HUNT_PLACEMENTS(HALLOWEEN_PUMPKIN_2018_PLACEMENT);

class Halloween2018Pumpkin : public HuntItem {
public:
    // The pumpkin's node on a screen is tagged with its type plus this base.
    static constexpr int kNodeTagBase = 201808220;

    // Never fails: a dictionary without a key gives that field its empty value.
    static Halloween2018Pumpkin* createWithParameters(qx::Dictionary* dictionary);
    void setPumpkinData(qx::Dictionary* dictionary) { setItemData(dictionary); }

    // The node tag of a pumpkin of this type; false (tag untouched) when the sum leaves the int range.
    static bool nodeTagForType(int type, int& tag) { return HuntItem::nodeTagForType(kNodeTagBase, type, tag); }
};
