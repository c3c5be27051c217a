/*
 * Names the picture of each item kind and draws random kinds.
 */
#include "machines/grid/MatchGridCell.h"

#include "tools/RandomSource.h"

const char* MatchGridCell::getSpriteNameForItem(int item) {
    static const char* const kNames[kKindCount] = {"item_1", "item_2", "item_3",  "item_4", "item_5",
                                                   "item_6", "bonus",  "scatter", "jackpot"};
    // Guards the table lookup: 8 gives "jackpot", while -1 or kKindCount gives an empty name.
    if (item < 0 || item >= kKindCount) return "";
    return kNames[item];
}

int MatchGridCell::generateRandomItemType() {
    return static_cast<int>(RandomSource::nextModulo(kKindCount));
}
