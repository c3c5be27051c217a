#pragma once
// One collection of the catalogue: its tag, the items the player holds (a snapshot of the player data
// store) and its catalogue list of items, both reread by refreshCollection and so by every
// Collections::getCollectionByTag (the super cards' list follows their catalogue, which can change while the
// game runs). Quantities are not kept here: they live in the store.

#include <string>
#include <vector>

#include "base/Ref.h"

class Collection : public qx::Ref {
public:
    // Autoreleased.
    static Collection* create(const std::string& tag);

    virtual bool initWithCollectionTag(const std::string& tag);
    // Every catalogue item is held; an empty catalogue list is complete.
    virtual bool isComplete() const;
    virtual bool wasItemCollected(const std::string& item) const;
    virtual std::vector<std::string> getCollectionItemsArray() const;
    virtual std::vector<std::string> getCollectedItemsArray() const;
    virtual std::string getCollectionTag() const;
    // One unit through the player data store, reported to analytics; then the held items are reread.
    virtual void addItemToCollection(const std::string& item);
    // The integer is a flag, not a count: one unit, reported only when the flag is not 0.
    virtual void addItemToCollection(const std::string& item, int reportFlag);
    virtual bool isCollectionEmpty() const;
    // Empties the collection named by the argument, then rereads this record's own items.
    virtual void deleteCollection(const std::string& tag);
    virtual bool isItemPartOfCollection(const std::string& item) const;
    virtual int getItemQuantityByItemTag(const std::string& item) const;
    virtual void setItemQuantityByItemTag(const std::string& item, int quantity);
    virtual void refreshCollection();

    // The two-phase construction's step; same as initWithCollectionTag.
    bool init(const std::string& tag) { return initWithCollectionTag(tag); }

protected:
    Collection() = default;

private:
    std::string _tag;
    std::vector<std::string> _collectedItems;
    std::vector<std::string> _items;
};
