/*
 * Keeps the player's VIP collection state in storage: which items are held, which still count as
 * new, where placed items stand in the hall, and the prize for completing the set. Held items go
 * through Collections and AppSettings, new tags through a JSON file in the writable path, and the
 * hall layout through one key of the key-value store. Nothing is cached here, so a query reads the
 * stores again and a change rewrites the whole new list or layout. Adding an item ties these
 * together: the prize is owed first, then the item is stored, then it is marked new.
 */
#include "collections/VipCollectionTools.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <vector>

#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/JsonConverter.h"
#include "data/Number.h"
#include "data/OwedPrizes.h"
#include "data/ParseUtils.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "stage/VipCollectionRatesService.h"

using namespace qx;

namespace {

KeyValueStore* store() {
    return KeyValueStore::getInstance();
}

// Callers check that the file exists before coming here; a missing file means that no item is new.
std::vector<std::string> readNewItems() {
    return AppSettings::getJsonArrayToStringVector(VipCollectionTools::newItemsFilePath(),
                                                   VipCollectionTools::kNewItemsName);
}

// The hall layout as stored; a new empty dictionary when the key is missing or its text is no JSON object
// (logged: the next write replaces it).
Dictionary* readLocations() {
    if (!store()->keyExists(VipCollectionTools::kLocationsKey)) return Dictionary::create();
    const std::string text = store()->getStringForKey(VipCollectionTools::kLocationsKey);
    if (Dictionary* locations = JsonConverter::parseDictionary(text)) return locations;
    SmartLogger::log("VipCollectionTools - the hall layout does not read, taken as empty");
    return Dictionary::create();
}

// Replaces the whole stored layout, so the dictionary passed in must already hold the entries of
// the other placed items. The flush commits the change at once.
void writeLocations(Dictionary* locations) {
    store()->setStringForKey(VipCollectionTools::kLocationsKey, JsonConverter::toJson(locations, true));
    store()->flush();
}

// Returns false for a missing or non-numeric entry and then leaves value as it was. The cast of a
// null pointer yields null, so an absent name needs no check of its own.
bool readCoordinate(Dictionary* position, const char* name, float& value) {
    // A double beyond the float range may not be narrowed.
    Ref* number = position->objectForKey(name);
    double coordinate = 0.0;
    if (!dynamic_cast<Number*>(number) || !ParseUtils::readNumber(number, -FLT_MAX, FLT_MAX, coordinate)) return false;
    value = static_cast<float>(coordinate);
    return true;
}

}  // namespace

// Returns false, with nothing written, for a tag outside the catalogue, an item already held or a
// held list that does not read.
bool VipCollectionTools::addVipCollectionItem(const std::string& tag) {
    Collection* collection = getVipCollectionItems();
    if (!collection) return false;
    const std::vector<std::string> catalogue = collection->getCollectionItemsArray();
    const bool inCatalogue = std::find(catalogue.begin(), catalogue.end(), tag) != catalogue.end();
    if (!inCatalogue || collection->wasItemCollected(tag)) return false;
    if (isHeldListUnreadable()) {
        SmartLogger::log(
            "VipCollectionTools::addVipCollectionItem - the held items do not read, %s not added, the "
            "stored list kept",
            tag.c_str());
        return false;
    }
    // Worked out before the item is stored, hence the plus one: with 30 items in the catalogue,
    // holding 29 gives 30 >= 30 and the prize is due, while holding 28 gives 29 and it is not.
    const bool completes = getNumberOfCollectedVipCollectionItems() + 1 >= getTotalNumOfVipCollectionItems();
    if (completes) {
        Wallet::Credit prize;
        prize.coins = static_cast<double>(completionPrize(VipCollectionRatesService::instance()));
        OwedPrizes::owe(kCompletionPrizeId, prize, "VipCollectionTools::addVipCollectionItem " + tag);
    }
    // The held list's store commit carries the prize owed just before.
    collection->addItemToCollection(tag);
    // If the item did not get into the held list, the set is not complete, so the prize owed above
    // is taken back.
    if (completes && !collection->wasItemCollected(tag)) OwedPrizes::withdraw(kCompletionPrizeId);
    saveVipCollectionItemNewState(tag, true);
    return true;
}

// The amount in AppSettings wins when it is positive; otherwise the rates service supplies it, or
// its static default when rates is null.
int64_t VipCollectionTools::completionPrize(const VipCollectionRatesService* rates) {
    double amount = AppSettings::getVipCollectionCompletedWinningCoinsAmount();
    // Written as a negation so that a NaN, which fails every comparison, also falls through to the
    // rates.
    if (!(amount > 0.0)) {
        amount = rates ? rates->getVipCollectionCompletedWinningCoins()
                       : VipCollectionRatesService::getDefaultVipCollectionCompletedWinningCoins();
    }
    // Must stay ahead of the cast below, because converting a NaN, an infinity or a double beyond
    // the integer's range is undefined. The cast drops any fraction: 1500.75 becomes 1500.
    if (!std::isfinite(amount) || amount <= 0.0 || amount > AppSettings::kMaxWalletAmount) {
        SmartLogger::log("VipCollectionTools::completionPrize - unusable prize %g, %.0f stands", amount,
                         VipCollectionRatesService::kDefaultCompletedWinningCoins);
        amount = VipCollectionRatesService::kDefaultCompletedWinningCoins;
    }
    return static_cast<int64_t>(amount);
}

Wallet::Records VipCollectionTools::completionPaidRecords() {
    return {{kCelebratedKey, true}, {kCelebrationDueKey, false}};
}

// A file that does not exist is not unreadable: it is a player without a stored list, who may
// still collect.
bool VipCollectionTools::isHeldListUnreadable() {
    const std::string path = FileUtils::getInstance()->getWritablePath() + kCollectionTag + ".json";
    // A list that reads is never the bare "{}": the store writes the list's member, empty or not.
    return FileUtils::getInstance()->isFileExist(path) && AppSettings::readJsonFile(path) == "{}";
}

Collection* VipCollectionTools::getVipCollectionItems() {
    return Collections::getCollectionByTag(kCollectionTag);
}

int VipCollectionTools::getNumberOfCollectedVipCollectionItems() {
    return static_cast<int>(AppSettings::getCollection(kCollectionTag).size());
}

int VipCollectionTools::getTotalNumOfVipCollectionItems() {
    return static_cast<int>(Collections::getCollectionItemsList(kCollectionTag).size());
}

// Compares sizes only, not tags.
bool VipCollectionTools::isVipCollectionCompleted() {
    return getNumberOfCollectedVipCollectionItems() >= getTotalNumOfVipCollectionItems();
}

// Goes through the catalogue in its own order and returns the first item not held. An empty string
// can mean no collection, an unreadable held list or a full set, and the caller cannot tell these
// apart.
std::string VipCollectionTools::getNextUncollectedVipItemTag() {
    Collection* collection = getVipCollectionItems();
    if (!collection || isHeldListUnreadable()) return std::string();
    for (const std::string& tag : collection->getCollectionItemsArray()) {
        if (!collection->wasItemCollected(tag)) return tag;
    }
    return std::string();
}

bool VipCollectionTools::isVipItemTagExist(const std::string& tag) {
    Collection* collection = getVipCollectionItems();
    return collection && collection->isItemPartOfCollection(tag);
}

// A result of 0 means that no price was found, which is also logged, so it must not be taken for a
// free item.
int VipCollectionTools::getGemsPriceForItem(const std::string& tag) {
    const std::map<std::string, int> prices = Collections::getCollectionItemsGemsPricesByTagList(kCollectionTag);
    auto found = prices.find(tag);
    if (found != prices.end()) return found->second;
    SmartLogger::log("VipCollectionTools::getGemsPriceForItem - %s has no price", tag.c_str());
    return 0;
}

std::string VipCollectionTools::newItemsFilePath() {
    return FileUtils::getInstance()->getWritablePath() + kNewItemsName + ".json";
}

// With isNew false and no file yet, this still writes a file, holding an empty list.
void VipCollectionTools::saveVipCollectionItemNewState(const std::string& tag, bool isNew) {
    const std::string path = newItemsFilePath();
    std::vector<std::string> items;
    if (FileUtils::getInstance()->isFileExist(path)) {
        items = readNewItems();
        if (isNew) {
            SmartLogger::log(
                "VipCollectionTools::saveVipCollectionItemNewState - File exists, adding item: %s to New Dictionary",
                tag.c_str());
            items.push_back(tag);
        } else {
            // Adding does not look for duplicates, but this erases every copy, so one call clears
            // a tag that was added twice.
            items.erase(std::remove(items.begin(), items.end(), tag), items.end());
        }
    } else if (isNew) {
        SmartLogger::log(
            "VipCollectionTools::saveVipCollectionItemNewState - File doesn't exist, adding first item: '%s' to the "
            "New "
            "dictionary",
            tag.c_str());
        items.push_back(tag);
    }
    AppSettings::createJsonFileWithParams(path,
                                          {AppSettings::convertStringVectorToArrayJsonString(items, kNewItemsName)});
}

bool VipCollectionTools::getVipCollectionItemIsNewState(const std::string& tag) {
    if (!FileUtils::getInstance()->isFileExist(newItemsFilePath())) return false;
    const std::vector<std::string> items = readNewItems();
    return std::find(items.begin(), items.end(), tag) != items.end();
}

// The position is stored as JSON text inside the layout's own JSON: a point (120, 45.5) becomes a
// string under the tag holding xval 120 and yval 45.5. Reading it back therefore takes two parses,
// as getPositionOfItem does.
void VipCollectionTools::saveItem(const std::string& tag, const Vec2& point) {
    Dictionary* locations = readLocations();
    Dictionary* position = Dictionary::create();
    position->setObject(Float::create(point.x), "xval");
    position->setObject(Float::create(point.y), "yval");
    locations->setObject(qx::String::create(JsonConverter::toJson(position, true)), tag);
    writeLocations(locations);
}

void VipCollectionTools::removeItem(const std::string& tag) {
    Dictionary* locations = readLocations();
    locations->removeObjectForKey(tag);
    writeLocations(locations);
}

// Tells only that the layout has an entry for the tag, not that its position can be read.
bool VipCollectionTools::getVipCollectionItemSavedState(const std::string& tag) {
    if (!store()->keyExists(kLocationsKey)) return false;
    return readLocations()->objectForKey(tag) != nullptr;
}

// Returns (0, 0) when there is no layout, no entry or no readable position, the same as for an
// item saved at that point; getVipCollectionItemSavedState tells whether an entry exists.
Vec2 VipCollectionTools::getPositionOfItem(const std::string& tag) {
    if (!store()->keyExists(kLocationsKey)) return Vec2(0.f, 0.f);
    auto* text = dynamic_cast<qx::String*>(readLocations()->objectForKey(tag));
    if (!text) return Vec2(0.f, 0.f);
    Dictionary* position = JsonConverter::parseDictionary(text->getString());
    Vec2 point(0.f, 0.f);
    if (!position || !readCoordinate(position, "xval", point.x) || !readCoordinate(position, "yval", point.y)) {
        SmartLogger::log("VipCollectionTools::getPositionOfItem - the position of %s does not read", tag.c_str());
        // Returns a fresh zero point, since point.x may already be filled when only yval fails to
        // read.
        return Vec2(0.f, 0.f);
    }
    return point;
}

// Forwards to AppSettings, as do the three accessors after it, so this class holds no copy of
// either flag that could go stale.
bool VipCollectionTools::getDidUserCelebrateVipCollectionCompletion() {
    return AppSettings::getDidUserCelebrateVipCollectionCompletion();
}

void VipCollectionTools::setDidUserCelebrateVipCollectionCompletion(bool celebrated) {
    AppSettings::setDidUserCelebrateVipCollectionCompletion(celebrated);
}

bool VipCollectionTools::getDoesNeedToShowVipCollectionCompletionCelebration() {
    return AppSettings::getDoesNeedToShowVipCollectionCompletionCelebration();
}

void VipCollectionTools::setDoesNeedToShowVipCollectionCompletionCelebration(bool due) {
    AppSettings::setDoesNeedToShowVipCollectionCompletionCelebration(due);
}
