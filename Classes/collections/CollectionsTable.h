#pragma once
// The catalogue of the collections with a fixed item list, in catalogue order.

#include <string>
#include <vector>

namespace CollectionsTable {

struct Entry {
    const char* tag;
    std::vector<std::string> items;
};

// The eight collections; the super cards' entry has no items here (its catalogue is a package file).
const std::vector<Entry>& catalogue();

constexpr const char* kSuperCardsTag = "SUPER_CARDS_COLLECTION";

}  // namespace CollectionsTable
