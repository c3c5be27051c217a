/*
 * Builds the fixed list of collections once, on first use, and hands out the same list afterwards;
 * numbered item names are generated and the others are spelled out.
 */
#include "collections/CollectionsTable.h"

#include <cstdio>

namespace {

// prefix + number for first..last; two digits with a leading zero when `twoDigits`.
std::vector<std::string> numbered(const char* prefix, int first, int last, bool twoDigits) {
    std::vector<std::string> items;
    for (int n = first; n <= last; ++n) {
        char number[16];
        // With two digits, "VipItem" and 3 give "VipItem03"; without, "EASTER_2015_ITEM_" and 3
        // give "EASTER_2015_ITEM_3".
        std::snprintf(number, sizeof number, twoDigits ? "%02d" : "%d", n);
        items.push_back(std::string(prefix) + number);
    }
    return items;
}

}  // namespace

namespace CollectionsTable {

// The reference stays valid for the life of the process. The order of the entries is the order
// getAllCollectionTags() answers, and numbered() includes both of its end numbers.
const std::vector<Entry>& catalogue() {
    // clang-format off
    static const std::vector<Entry> entries = {
        {"easterThemesWon", {"casino", "egytian", "jungle", "custom", "pirates", "surfing", "alien", "farm",
                             "underwater", "rich"}},
        {"worldCupCollection", {"cup_bronze", "cup_silver", "cup_gold", "cup_platinum", "cup_diamond", "cup_elite",
                                "cup_deluxe", "cup_supreme", "cup_global", "cup_vellora"}},
        {"dragonEggsCollection", numbered("dragonEggsCollection_dragonEggsCollectionItem", 1, 7, true)},
        {"valentineCollection", numbered("valentineCollectionItem", 1, 10, true)},
        {"christmasHomeOrnamentCollection", numbered("ChristmasHomeOrnament", 1, 40, true)},
        {"EASTER_2015_COLLECTION_TAG", numbered("EASTER_2015_ITEM_", 1, 7, false)},
        {"VIP_COLLECTION_TAG", numbered("VipItem", 1, 30, true)},
        {kSuperCardsTag, {}},
    };
    // clang-format on
    return entries;
}

}  // namespace CollectionsTable
