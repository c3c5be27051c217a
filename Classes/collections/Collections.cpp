/*
 * Answers questions about collections by tag. Tag lists and item lists come from the compiled-in
 * catalogue, except the super cards, which SuperCardsTools supplies. Collection records are
 * created on demand and shared through a cache inside getCollectionByTag().
 */
#include "collections/Collections.h"

#include <map>

#include "collections/Collection.h"
#include "collections/CollectionsTable.h"
#include "collections/SuperCardsTools.h"

std::vector<std::string> Collections::getAllCollectionTags() {
    std::vector<std::string> tags;
    for (const CollectionsTable::Entry& entry : CollectionsTable::catalogue()) tags.emplace_back(entry.tag);
    return tags;
}

std::vector<std::string> Collections::getAllDisplayableCollectionTagsForStageSelect() {
    return {"easterThemesWon", "worldCupCollection", "valentineCollection", "dragonEggsCollection"};
}

std::vector<std::string> Collections::getAllDisplayableCollectionTagsForVipLounge() {
    return {"VIP_COLLECTION_TAG"};
}

std::vector<std::string> Collections::getCollectionItemsList(const std::string& tag) {
    // This test must come before the loop: the catalogue does hold an entry for this tag, but with
    // no items, so the loop would answer an empty list.
    if (tag == CollectionsTable::kSuperCardsTag) return SuperCardsTools::getAllCardsList();
    for (const CollectionsTable::Entry& entry : CollectionsTable::catalogue()) {
        if (tag == entry.tag) return entry.items;
    }
    return {};
}

Collection* Collections::getCollectionByTag(const std::string& tag) {
    // The records are kept for the life of the process: every feature shares the one record of a tag.
    static auto* cache = new std::map<std::string, Collection*>();
    auto found = cache->find(tag);
    if (found == cache->end()) {
        Collection* collection = Collection::create(tag);
        // A failed creation is not cached, so the next call for the tag tries again.
        if (!collection) return nullptr;
        // The cache holds raw pointers, so it needs this reference of its own to keep the record
        // alive.
        collection->retain();
        found = cache->emplace(tag, collection).first;
    }
    found->second->refreshCollection();
    return found->second;
}

std::map<std::string, int> Collections::getCollectionItemsGemsPricesByTagList(const std::string& collectionTag) {
    std::map<std::string, int> prices;
    if (collectionTag != "VIP_COLLECTION_TAG") return prices;
    const std::vector<std::string> items = getCollectionItemsList(collectionTag);
    for (size_t index = 0; index < items.size(); ++index) {
        const int number = static_cast<int>(index) + 1;
        int price = 100;
        if (number <= 20) {
            price = 2 * number;
        } else if (number <= 28) {
            // Item 25, for example, costs 45 + 5 * 4 = 65 gems.
            price = 45 + 5 * (number - 21);
        } else if (number == 29) {
            price = 90;
        }
        prices[items[index]] = price;
    }
    return prices;
}
