/*
 * Every check and every claim parses the stored list afresh, so there is no copy in memory to fall
 * out of step with it. A claim searches that list, appends its key, trims the front and hands the
 * rewritten text to the wallet together with the credit. Nothing here writes the store directly,
 * which ties the mark to the credit.
 */
#include "store/ClaimedGifts.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <vector>

#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "platform/KeyValueStore.h"

namespace {

// The kind goes in front so that equal ids of different kinds stay apart: id "7" gives "inbox:7"
// or "giftPromo:7".
std::string keyOf(const char* kind, const std::string& id) {
    return std::string(kind) + ":" + id;
}

std::vector<std::string> load() {
    std::vector<std::string> ids;
    const std::string text = qx::KeyValueStore::getInstance()->getStringForKey(ClaimedGifts::kKey, "");
    if (text.empty()) return ids;
    rapidjson::Document document;
    if (!ReplyReader::parseStored(text, document) || !document.IsArray()) {
        SmartLogger::log("ClaimedGifts - the claimed gifts do not read: none counted");
        return ids;
    }
    for (const rapidjson::Value& id : document.GetArray()) {
        // Entries that are not texts are skipped, and the next successful claim writes the list
        // back without them.
        if (id.IsString()) ids.emplace_back(id.GetString(), id.GetStringLength());
    }
    return ids;
}

std::string textOf(const std::vector<std::string>& ids) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const std::string& id : ids) writer.String(id.c_str(), static_cast<rapidjson::SizeType>(id.size()));
    writer.EndArray();
    return buffer.GetString();
}

}  // namespace

bool ClaimedGifts::isClaimed(const char* kind, const std::string& id) {
    const std::vector<std::string> ids = load();
    return std::find(ids.begin(), ids.end(), keyOf(kind, id)) != ids.end();
}

bool ClaimedGifts::claim(const char* kind, const std::string& id, const Wallet::Credit& credit, const char* source,
                         const Wallet::Records& with) {
    if (id.empty()) {
        SmartLogger::log("ClaimedGifts::claim - a %s gift without an id from %s: nothing credited", kind, source);
        return false;
    }
    std::vector<std::string> ids = load();
    const std::string key = keyOf(kind, id);
    if (std::find(ids.begin(), ids.end(), key) != ids.end()) {
        SmartLogger::log("ClaimedGifts::claim - %s was collected before: nothing credited again", key.c_str());
        return false;
    }
    ids.push_back(key);
    // With 200 ids stored the new key makes 201, so the first one is erased and the key just
    // appended at the back stays. The subtraction from end() is valid only because the size was
    // checked to exceed kMaxIds.
    if (ids.size() > kMaxIds) ids.erase(ids.begin(), ids.end() - static_cast<std::ptrdiff_t>(kMaxIds));
    Wallet::Records records = with;
    records.emplace_back(kKey, textOf(ids));
    if (!Wallet::creditWithRecords(credit, records, source)) {
        SmartLogger::log("ClaimedGifts::claim - %s could not be credited: not claimed", key.c_str());
        return false;
    }
    SmartLogger::log("ClaimedGifts::claim - %s credited and claimed", key.c_str());
    return true;
}
