#pragma once
// The compiled-in catalogue of collections and the one shared record per collection tag.

#include <map>
#include <string>
#include <vector>

class Collection;

class Collections {
public:
    Collections() = delete;

    // The eight collection tags, in catalogue order.
    static std::vector<std::string> getAllCollectionTags();
    static std::vector<std::string> getAllDisplayableCollectionTagsForStageSelect();
    static std::vector<std::string> getAllDisplayableCollectionTagsForVipLounge();
    // The tag's items in catalogue order; the super cards' list comes from their catalogue file; empty for
    // a tag outside the catalogue.
    static std::vector<std::string> getCollectionItemsList(const std::string& tag);
    // The shared record of the tag (made on first use, kept for the process), its held items reread from
    // the player data store on every call.
    static Collection* getCollectionByTag(const std::string& tag);
    // Item tag -> price in gems for "VIP_COLLECTION_TAG" (items 1 to 20 twice their number, 21 to 28 from 45 up
    // in steps of 5, 29 at 90, 30 at 100); empty for any other tag.
    static std::map<std::string, int> getCollectionItemsGemsPricesByTagList(const std::string& tag);
    // A debugging hook: hands its argument back untouched.
    static Collection* collectionTest(Collection* collection) { return collection; }
};
