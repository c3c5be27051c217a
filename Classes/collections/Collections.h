#pragma once
// The compiled-in catalogue of collections and the one shared record per collection tag.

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
};
