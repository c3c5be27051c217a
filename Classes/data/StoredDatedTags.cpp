/*
 * Converts between a map of texts and one JSON object stored under a key. write replaces the whole
 * stored text, so a caller changing one entry reads the map, edits it and writes it all back.
 */
#include "data/StoredDatedTags.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "data/ReplyReader.h"
#include "platform/KeyValueStore.h"

bool StoredDatedTags::read(const std::string& key, Entries& entries) {
    entries.clear();
    // The default "{}" makes a key that was not stored yet a success with no entries, not a
    // failure.
    const std::string text = qx::KeyValueStore::getInstance()->getStringForKey(key, "{}");
    rapidjson::Document document;
    if (!ReplyReader::parseStored(text, document) || !document.IsObject()) return false;
    for (const auto& member : document.GetObject()) {
        if (!member.value.IsString()) continue;
        // The explicit lengths keep a text whole even if it contains a NUL character; write passes
        // them for the same reason.
        entries[std::string(member.name.GetString(), member.name.GetStringLength())] =
            std::string(member.value.GetString(), member.value.GetStringLength());
    }
    return true;
}

void StoredDatedTags::write(const std::string& key, const Entries& entries) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& entry : entries) {
        writer.Key(entry.first.c_str(), static_cast<rapidjson::SizeType>(entry.first.size()));
        writer.String(entry.second.c_str(), static_cast<rapidjson::SizeType>(entry.second.size()));
    }
    writer.EndObject();
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->setStringForKey(key, std::string(buffer.GetString(), buffer.GetSize()));
    store->flush();
}
