/*
 * Tracks which items of a collection the player has found and completes the challenge once none is
 * missing. The definition fills a dictionary with one "false" entry per item, and that dictionary
 * serves as item list, progress and saved data at once. An event naming a missing item goes to the
 * dragon-eggs manager, which marks it here through setItemFound. Definitions have to be read
 * before saved progress, because reading them writes "false" over the marks.
 */
#include "adventure/AdventureModeFindItemChallenge.h"

#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/DragonEggsCollectionManager.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/String.h"

using namespace qx;
using namespace AdventureModeChallengeText;

namespace {

// A missing entry or an object that is not a String counts as not found, since the cast then gives
// null.
bool isTrueText(Ref* value) {
    auto* text = dynamic_cast<String*>(value);
    return text && text->boolValue();
}

}  // namespace

AdventureModeFindItemChallenge::~AdventureModeFindItemChallenge() {
    QX_SAFE_RELEASE_NULL(_itemsFound);
}

Dictionary* AdventureModeFindItemChallenge::serializeProgressToDictionary() const {
    Dictionary* progress = AdventureModeChallenge::serializeProgressToDictionary();
    progress->setObject(_itemsFound, "itemsFound");
    return progress;
}

void AdventureModeFindItemChallenge::deserializeProgressFromDictionary(Dictionary* progress) {
    AdventureModeChallenge::deserializeProgressFromDictionary(progress);
    auto* items = progress ? dynamic_cast<Dictionary*>(progress->objectForKey("itemsFound")) : nullptr;
    // Progress saved without an item list leaves the current one in place.
    if (!items) return;
    // The challenge keeps its own copy, so marking an item later does not write into the
    // dictionary it was loaded from. The copy replaces the whole list, keys included.
    Dictionary* copy = items->copy();
    copy->retain();
    QX_SAFE_RELEASE(_itemsFound);
    _itemsFound = copy;
}

void AdventureModeFindItemChallenge::handleEvent(AdventureModeChallengeEventType type, Dictionary* event) {
    AdventureModeChallenge::handleEvent(type, event);
    if (getState() != AdventureModeChallengeStateInProgress || type != _eventType) return;
    std::string item;
    // Three kinds of event stop here: one that names no item, one whose item this challenge does
    // not list, and one whose item is already found.
    if (!readText(event, "collectionItem", item) || !_itemsFound->objectForKey(item) || isItemFound(item)) return;
    DragonEggsCollectionManager::sharedManager()->addCurrentItemToCollectionForChallenge(this, item);
    // This check relies on the manager call above having marked the item; made earlier, it would
    // miss the last find.
    if (!didFindAllItems()) return;
    setState(AdventureModeChallengeStateCompleted);
    AdventureModeChallengeManager::sharedManager()->setNewCollectionItemFound(true, getStageIndex());
}

void AdventureModeFindItemChallenge::updateChallengeTarget(Dictionary* changes) {
    AdventureModeChallenge::updateChallengeTarget(changes);
    readInt(changes, "collectionItemAppearanceOdds", _collectionItemAppearanceOdds);
}

void AdventureModeFindItemChallenge::setChallengeDefinitionsFromDictionary(Dictionary* definition) {
    AdventureModeChallenge::setChallengeDefinitionsFromDictionary(definition);
    readText(definition, "collectionTag", _collectionTag);
    if (auto* symbols = definition ? dynamic_cast<Array*>(definition->objectForKey("symbols")) : nullptr) {
        for (Ref* element : *symbols) {
            auto* symbol = dynamic_cast<String*>(element);
            if (!symbol) continue;
            // The tag has to be read before this loop, as it is part of each key: tag "eggs" and
            // symbol "A" give "eggs_A".
            _itemsFound->setObject(String::create("false"), _collectionTag + "_" + symbol->getString());
        }
    }
    readInt(definition, "collectionItemAppearanceOdds", _collectionItemAppearanceOdds);
}

bool AdventureModeFindItemChallenge::init() {
    if (!AdventureModeChallenge::init()) return false;
    setChallengeType(AdventureModeChallengeTypeFindItem);
    _eventType = AdventureModeChallengeEventTypeCollectionItem;
    // A repeated init lets go of the earlier dictionary before making a new one. The other methods
    // use _itemsFound without a null check, so they need init to have run.
    QX_SAFE_RELEASE(_itemsFound);
    _itemsFound = Dictionary::create();
    _itemsFound->retain();
    _collectionItemAppearanceOdds = 0;
    return true;
}

float AdventureModeFindItemChallenge::getProgressPercentage() const {
    // With 2 of 5 items found this is 40.
    return percentOf(getNumberOfItemsFound(), itemCount());
}

bool AdventureModeFindItemChallenge::didFindAllItems() const {
    return getNumberOfItemsFound() == itemCount();
}

int AdventureModeFindItemChallenge::getNumberOfItemsFound() const {
    int found = 0;
    for (const DictElement& entry : *_itemsFound) {
        if (isTrueText(entry.getObject())) ++found;
    }
    return found;
}

void AdventureModeFindItemChallenge::setItemFound(const std::string& itemKey) {
    // An unlisted key is ignored. Adding it would raise the item count, and with it what
    // completion asks for.
    if (_itemsFound->objectForKey(itemKey)) _itemsFound->setObject(String::create("true"), itemKey);
}

bool AdventureModeFindItemChallenge::isItemFound(const std::string& itemKey) const {
    return isTrueText(_itemsFound->objectForKey(itemKey));
}

int AdventureModeFindItemChallenge::itemCount() const {
    return static_cast<int>(_itemsFound->keys().size());
}
