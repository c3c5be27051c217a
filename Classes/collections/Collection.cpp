/*
 * Copies one collection's held items and catalogue list into members and answers membership
 * questions from those copies. Adding or deleting goes to AppSettings first and then through
 * refreshCollection, so this object sees its own changes, while changes made elsewhere show only
 * after a refresh. Quantities bypass the copies and go straight to AppSettings.
 */
#include "collections/Collection.h"

#include <algorithm>
#include <new>

#include "collections/Collections.h"
#include "data/AppSettings.h"

namespace {

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

Collection* Collection::create(const std::string& tag) {
    return qx::createWith(new (std::nothrow) Collection(), tag);
}

bool Collection::initWithCollectionTag(const std::string& tag) {
    _tag = tag;
    _collectedItems = AppSettings::getCollection(tag);
    _items = Collections::getCollectionItemsList(tag);
    return true;
}

// Held items outside the catalogue do not help: with a catalogue of A and B, holding A and C is
// still incomplete because B is not found.
bool Collection::isComplete() const {
    for (const std::string& item : _items) {
        if (!contains(_collectedItems, item)) return false;
    }
    return true;
}

bool Collection::wasItemCollected(const std::string& item) const {
    return contains(_collectedItems, item);
}

std::vector<std::string> Collection::getCollectionItemsArray() const {
    return _items;
}

std::vector<std::string> Collection::getCollectedItemsArray() const {
    return _collectedItems;
}

std::string Collection::getCollectionTag() const {
    return _tag;
}

void Collection::addItemToCollection(const std::string& item) {
    AppSettings::addItemToCollection(_tag, item);
    refreshCollection();
}

void Collection::addItemToCollection(const std::string& item, int reportFlag) {
    AppSettings::addItemToCollection(_tag, item, reportFlag != 0);
    refreshCollection();
}

// Looks at the held items only, not at the catalogue list.
bool Collection::isCollectionEmpty() const {
    return _collectedItems.empty();
}

void Collection::deleteCollection(const std::string& tag) {
    AppSettings::resetCollection(tag);
    refreshCollection();
}

bool Collection::isItemPartOfCollection(const std::string& item) const {
    return contains(_items, item);
}

int Collection::getItemQuantityByItemTag(const std::string& item) const {
    return AppSettings::getCollectionItemQuantity(_tag, item);
}

// Writes to the store without rereading the held items, so the lists here stay as they were until
// refreshCollection.
void Collection::setItemQuantityByItemTag(const std::string& item, int quantity) {
    AppSettings::setCollectionItemQuantity(_tag, item, quantity);
}

void Collection::refreshCollection() {
    _collectedItems = AppSettings::getCollection(_tag);
    _items = Collections::getCollectionItemsList(_tag);
}
