/*
 * Turns JSON text into dictionaries and stores dictionaries as JSON under a key, keeping the
 * earlier value when there is nothing to write.
 */
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/JsonConverter.h"
#include "net/SmartLogger.h"
#include "platform/KeyValueStore.h"

qx::Dictionary* AppSettings::dictionaryFromJSON(const std::string& text) {
    if (text.empty()) return nullptr;
    return qx::JsonConverter::parseDictionary(text);
}

void AppSettings::setDictionaryForKey(const std::string& key, qx::Dictionary* dictionary) {
    if (!dictionary) {
        SmartLogger::log("AppSettings::setDictionaryForKey - no dictionary for %s", key.c_str());
        return;
    }
    const std::string text = dictionaryToJSON(dictionary);
    // An empty text means the conversion failed; returning before the store is touched keeps it
    // from replacing good data.
    if (text.empty()) {
        SmartLogger::log("AppSettings::setDictionaryForKey - %s cannot be written as JSON", key.c_str());
        return;
    }
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->setStringForKey(key, text);
    store->flush();
}
