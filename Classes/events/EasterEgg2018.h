#pragma once
// One hidden Easter egg of the hunt, made from one item dictionary of EasterEgg2018Service; see HuntItem.

#include "events/HuntItem.h"

QX_HUNT_PLACEMENTS(EASTER_EGG_2018_PLACEMENT);

class EasterEgg2018 : public HuntItem {
public:
    // The egg's node on a screen is tagged with its type plus this base.
    static constexpr int kNodeTagBase = 201803040;

    // Never fails: a dictionary without a key gives that field its empty value.
    static EasterEgg2018* createWithParameters(qx::Dictionary* dictionary);
    void setEggData(qx::Dictionary* dictionary) { setItemData(dictionary); }

    // The node tag of an egg of this type; false (tag untouched) when the sum leaves the int range.
    static bool nodeTagForType(int type, int& tag) { return HuntItem::nodeTagForType(kNodeTagBase, type, tag); }
};
