// The collections store: the items each collection holds (a list file per collection), their quantities,
// adding and emptying, and the form fields that report every collection and challenge to the server.

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/AppSettingsStore.h"
#include "data/BackupManager.h"
#include "data/DataHooks.h"
#include "data/DataTools.h"
#include "data/DeviceBridge.h"
#include "data/Dictionary.h"
#include "data/EventReports.h"
#include "data/Number.h"
#include "data/OutsideNumber.h"
#include "data/ParseUtils.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"

using namespace qx;

using namespace appsettings_store;

namespace {

// Catalogue data uses this name for a list's own type; it is never an item.
constexpr const char* kNotAnItem = "Array";

// The tag is used unchanged as the file name, so a tag "X" is stored as "X.json" directly in the
// writable directory. Only the list of items lives in this file; quantities are kept in the
// key-value store under quantitiesKey.
std::string listFilePath(const std::string& tag) {
    return FileUtils::getInstance()->getWritablePath() + tag + ".json";
}

// One store entry per collection, holding a dictionary from item name to count. It is separate
// from the list file, so a change to one does not change the other.
std::string quantitiesKey(const std::string& tag) {
    return tag + "_QUANTITIES";
}

// Callers pass the complete list, not just the new item. The tag also names the array inside the
// file, and getCollection passes the same tag to read it back, so the two must stay equal.
void writeList(const std::string& tag, const std::vector<std::string>& items) {
    AppSettings::createJsonFileWithParams(listFilePath(tag),
                                          {AppSettings::convertStringVectorToArrayJsonString(items, tag)});
}

// "parameters={"collectionTag":...,"collectionItem":...}", the names escaped so any tag stays one member.
std::string collectedEventParameters(const std::string& tag, const std::string& item) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("collectionTag");
    writer.String(tag.c_str(), static_cast<rapidjson::SizeType>(tag.size()));
    writer.Key("collectionItem");
    writer.String(item.c_str(), static_cast<rapidjson::SizeType>(item.size()));
    writer.EndObject();
    return std::string("parameters=") + buffer.GetString();
}

// Null, texts and other types give false, and quantity is then left untouched, so a caller's
// preset value stands.
bool readQuantity(Ref* value, int& quantity) {
    double number = 0.0;
    if (!dynamic_cast<Number*>(value) && !dynamic_cast<Integer*>(value)) return false;
    // The bounds are those of an int, so the conversion below only sees a value that fits.
    if (!ParseUtils::readNumber(value, INT_MIN, INT_MAX, number)) return false;
    quantity = OutsideNumber::toInt(number);
    return true;
}

// The catalogue items of the collection, its shared record reread first; nothing without a record.
std::optional<std::vector<std::string>> catalogueItems(const std::string& tag) {
    return DataHooks::get().collectionItems(tag);
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Called last, once the list and the quantity are both written. Without a manager the backup is
// skipped and the item stays added.
void backUpAfterCollection(const std::string& tag) {
    SmartLogger::log("backing up data after item collection");
    if (BackupManager* backup = BackupManager::sharedManager()) {
        backup->backupUserData("collection_item_added_" + tag, true);
    }
}

}  // namespace

// A collection with no file reads as empty, the same result as a file holding an empty list. The
// items come back as stored, without a check against the catalogue.
std::vector<std::string> AppSettings::getCollection(const std::string& tag) {
    const std::string path = listFilePath(tag);
    if (!FileUtils::getInstance()->isFileExist(path)) return {};
    return getJsonArrayToStringVector(path, tag);
}

// The list answers whether an item is held, the quantities how many. An item already held skips
// the list and only has its quantity changed. The event goes out first, before the catalogue is
// consulted.
void AppSettings::addItemToCollection(const std::string& tag, const std::string& item, int quantity, bool report,
                                      bool setQuantity) {
    if (item == kNotAnItem) return;
    if (report) EventReports::get().reportQXEvent("COLLECTION_ITEM_COLLECTED", collectedEventParameters(tag, item));
    const std::optional<std::vector<std::string>> catalogue = catalogueItems(tag);
    // Without a catalogue this is false even for an item already in the list, so the branch below
    // runs and relies on its own search to avoid a duplicate.
    const bool collected = catalogue && contains(getCollection(tag), item);
    // Must be read before the list is written. While a collection has no quantities entry, an item
    // in the list counts as 1, so reading after the first add would give 1 + 1 = 2 instead of 0 +
    // 1 = 1.
    const int current = getCollectionItemQuantity(tag, item);
    if (!collected) {
        const std::string path = listFilePath(tag);
        if (FileUtils::getInstance()->isFileExist(path)) {
            std::vector<std::string> items = getJsonArrayToStringVector(path, tag);
            if (catalogue && !contains(*catalogue, item)) {
                SmartLogger::log("AppSettings::addItemToCollection - %s is not an item of %s", item.c_str(),
                                 tag.c_str());
                // Leaves before the quantity and the backup, so a refused item changes neither the
                // list nor the counts.
                return;
            }
            // A list that could not be read is rewritten from what could be read, so the check is repeated
            // here rather than trusting the record.
            if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
            writeList(tag, items);
        } else {
            // The first item of a collection creates its list file.
            writeList(tag, {item});
        }
    }
    // A grant's quantity comes from the server: the sum saturates within an int and never goes below none.
    const std::string source = "AppSettings::addItemToCollection " + tag + " " + item;
    // With 3 held and a quantity of 2, setting gives 2 and adding gives 5. A negative quantity is
    // accepted: 3 and -5 sum to -2, which the next step stores as 0.
    const int quantityNow = setQuantity ? quantity : OutsideNumber::saturatingAdd(current, quantity);
    setCollectionItemQuantity(tag, item, static_cast<int>(OutsideNumber::nonNegative(quantityNow, source.c_str())));
    backUpAfterCollection(tag);
}

void AppSettings::addItemToCollection(const std::string& tag, const std::string& item) {
    addItemToCollection(tag, item, 1, true, false);
}

// The third argument is the report flag, not a count: one copy is added either way.
void AppSettings::addItemToCollection(const std::string& tag, const std::string& item, bool report) {
    addItemToCollection(tag, item, 1, report, false);
}

// The fourth argument here is setQuantity, whereas in the five-argument form that place belongs to
// report. This form sends the event in both cases.
void AppSettings::addItemToCollection(const std::string& tag, const std::string& item, int quantity, bool setQuantity) {
    addItemToCollection(tag, item, quantity, true, setQuantity);
}

// A readable quantities dictionary decides alone: an item missing from it gives 0, whatever the
// list says. The list is consulted only when the entry is absent or unreadable.
int AppSettings::getCollectionItemQuantity(const std::string& tag, const std::string& item) {
    const std::string key = quantitiesKey(tag);
    if (store()->keyExists(key)) {
        if (Dictionary* quantities = getDictionaryForKey(key)) {
            int quantity = 0;
            // An absent item is an ordinary 0 and is not logged; only a value of the wrong type
            // is.
            if (Ref* value = quantities->objectForKey(item); value && !readQuantity(value, quantity)) {
                SmartLogger::log("AppSettings::getCollectionItemQuantity - %s of %s is not a number", item.c_str(),
                                 tag.c_str());
            }
            return quantity;
        }
        SmartLogger::log("AppSettings::getCollectionItemQuantity - %s unreadable, counted from the list", key.c_str());
    }
    // The list has no counts, so being held means one copy. This also needs a catalogue record;
    // without one the answer is 0.
    return catalogueItems(tag) && contains(getCollection(tag), item) ? 1 : 0;
}

// The whole dictionary is read, one item replaced and the whole written back. The value is stored
// as given, so limits are the caller's task, as addItemToCollection does before calling.
void AppSettings::setCollectionItemQuantity(const std::string& tag, const std::string& item, int quantity) {
    const std::string key = quantitiesKey(tag);
    Dictionary* stored = getDictionaryForKey(key);
    // With no readable dictionary a new one is started, holding just this item.
    Dictionary* quantities = stored ? stored : Dictionary::create();
    quantities->setObject(Integer::create(quantity), item);
    setDictionaryForKey(key, quantities);
}

// The file stays, with an empty list. The quantities entry is not touched.
void AppSettings::resetCollection(const std::string& tag) {
    writeList(tag, {});
}

// Deletes the list file itself, after which getCollection finds no file and returns nothing. The
// quantities entry is not touched here either.
void AppSettings::removeAllItemsFromCollection(const std::string& tag) {
    DeviceBridge::deleteRecursive(listFilePath(tag));
}

// ---- collections and challenges in reports ----------------------------------------------------------------

Dictionary* AppSettings::getAllCollectedItems() {
    // Builds tag -> index -> {collection_item, quantity}, the shape collectionItemsToString turns
    // into form fields.
    Dictionary* report = Dictionary::create();
    for (const std::string& tag : DataHooks::get().collectionTags()) {
        const std::optional<std::vector<std::string>> catalogue = catalogueItems(tag);
        Dictionary* entries = Dictionary::create();
        if (catalogue) {
            const std::vector<std::string> held = getCollection(tag);
            int index = 0;
            // Walking the catalogue rather than the list gives catalogue order and leaves out held
            // names the catalogue lacks.
            for (const std::string& item : *catalogue) {
                if (!contains(held, item)) continue;
                Dictionary* entry = Dictionary::create();
                entry->setObject(qx::String::create(item), "collection_item");
                entry->setObject(Integer::create(getCollectionItemQuantity(tag, item)), "quantity");
                // The index advances for held items only, so it has no gaps: a catalogue of A, B,
                // C with A and C held gives 0 for A and 1 for C.
                entries->setObject(entry, index++);
            }
        }
        // A collection with nothing held, or without a catalogue, still gets an empty entry;
        // collectionItemsToString drops it.
        report->setObject(entries, tag);
    }
    return report;
}

// Works in two passes, first removing empty collections and then writing the fields. The removal
// changes the caller's own dictionary. Null gives an empty body.
std::string AppSettings::collectionItemsToString(Dictionary* items) {
    std::string body;
    if (!items) return body;
    for (const std::string& tag : items->keys()) {
        auto* collection = dynamic_cast<Dictionary*>(items->objectForKey(tag));
        if (!collection || collection->count() == 0) items->removeObjectForKey(tag);
    }
    for (const std::string& tag : items->keys()) {
        auto* collection = dynamic_cast<Dictionary*>(items->objectForKey(tag));
        if (!collection) continue;
        for (const DictElement& element : *collection) {
            auto* entry = dynamic_cast<Dictionary*>(element.getObject());
            if (!entry) continue;
            // Reports built by getAllCollectedItems have int keys; a dictionary with text keys is
            // accepted too. An index of 0 in collection T gives "collections[T][0]".
            const std::string index = collection->getKeyType() == Dictionary::KeyType::Int
                                          ? std::to_string(element.getIntKey())
                                          : element.getStrKey();
            const std::string prefix = "collections[" + tag + "][" + index + "]";
            std::string quantity;
            // The count may be an Integer, a Number or a text. If it is missing or unreadable the
            // text stays empty, and the field is still sent with no value.
            if (Ref* value = entry->objectForKey("quantity")) {
                if (auto* integer = dynamic_cast<Integer*>(value)) quantity = std::to_string(integer->getValue());
                if (dynamic_cast<Number*>(value) && ParseUtils::getLongLongFromCCObject(value) != ParseUtils::MISSING)
                    quantity = std::to_string(ParseUtils::getLongLongFromCCObject(value));
                if (auto* text = dynamic_cast<qx::String*>(value)) quantity = text->getString();
            }
            auto* item = dynamic_cast<qx::String*>(entry->objectForKey("collection_item"));
            // Keys and values are percent-encoded: item and collection names come from data.
            body = DataTools::addToPOST(body, prefix + "[quantity]", quantity);
            body = DataTools::addToPOST(body, prefix + "[collection_item]", item ? item->getString() : std::string());
        }
    }
    SmartLogger::log("sending collectionItems data to server - %s", body.c_str());
    return body;
}

// Writes two levels, as "challenges[key][field]". An entry that is not a dictionary is skipped,
// and null gives an empty body.
std::string AppSettings::challengeItemsToString(Dictionary* challenges) {
    std::string body;
    if (!challenges) return body;
    for (const std::string& key : challenges->keys()) {
        auto* fields = dynamic_cast<Dictionary*>(challenges->objectForKey(key));
        if (!fields) continue;
        for (const std::string& field : fields->keys()) {
            // Only texts carry their value. A field of another type, such as a number, is sent
            // empty, so numbers must be turned into texts beforehand.
            auto* value = dynamic_cast<qx::String*>(fields->objectForKey(field));
            body =
                DataTools::addToPOST(body, "challenges[" + key + "][" + field + "]", value ? value->getString() : "");
        }
    }
    return body;
}
