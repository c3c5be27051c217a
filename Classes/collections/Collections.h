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
    // The gem price of each VIP collection item (items 1 to 20: twice the item number; 21 to 28: 45 to 80
    // in steps of 5; 29: 90; 30: 100); empty for any other collection.
    static std::map<std::string, int> getCollectionItemsGemsPricesByTagList(const std::string& collectionTag);
};
