/*
 * Turns one gift's JSON text into a record and back. init and convertToJson use the same member
 * names, so a change to one must be made in the other or stored gifts no longer load. Reading is
 * strict: one absent or wrongly typed member refuses the whole gift.
 */
#include "social/FacebookGift.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <new>

#include "net/ReplyReader.h"
#include "net/SmartLogger.h"

namespace {

// Copies by length, so a zero character inside the text survives. On failure out keeps its old
// value.
bool readText(const rapidjson::Value& object, const char* name, std::string& out) {
    auto found = object.FindMember(name);
    if (found == object.MemberEnd() || !found->value.IsString()) return false;
    out.assign(found->value.GetString(), found->value.GetStringLength());
    return true;
}

void writeText(rapidjson::Writer<rapidjson::StringBuffer>& writer, const char* name, const std::string& value) {
    writer.Key(name);
    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

}  // namespace

FacebookGift* FacebookGift::createWithParameters(const std::string& jsonText) {
    return qx::createWith(new (std::nothrow) FacebookGift(), jsonText);
}

bool FacebookGift::init(const std::string& jsonText) {
    rapidjson::Document document;
    if (!ReplyReader::parseStored(jsonText, document) || !document.IsObject()) {
        SmartLogger::log("FacebookGift::createWithParameters - Parse Error");
        return false;
    }
    // Stops at the first bad member, leaving earlier fields already filled; a gift whose init
    // failed is not to be used.
    const bool texts =
        readText(document, "facebook_receiver_id", _receiverId) &&
        readText(document, "facebook_request_id", _requestId) && readText(document, "facebook_sender_id", _senderId) &&
        readText(document, "facebook_gift_id", _giftId) && readText(document, "first_name", _firstName) &&
        readText(document, "last_name", _lastName) && readText(document, "facebook_picture_url", _pictureUrl) &&
        readText(document, "collection_item", _collectionItem);
    auto coins = document.FindMember("coins");
    // Accepts 12 but refuses 12.0 and "12". The sign is not checked here.
    if (!texts || coins == document.MemberEnd() || !coins->value.IsInt64()) {
        SmartLogger::log("FacebookGift::createWithParameters - a member is missing or of another type");
        return false;
    }
    _coins = coins->value.GetInt64();
    return true;
}

std::string FacebookGift::convertToJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writeText(writer, "facebook_receiver_id", _receiverId);
    writeText(writer, "facebook_request_id", _requestId);
    writeText(writer, "facebook_sender_id", _senderId);
    writeText(writer, "facebook_gift_id", _giftId);
    writeText(writer, "first_name", _firstName);
    writeText(writer, "last_name", _lastName);
    writeText(writer, "facebook_picture_url", _pictureUrl);
    writeText(writer, "collection_item", _collectionItem);
    writer.Key("coins");
    writer.Int64(_coins);
    writer.EndObject();
    return buffer.GetString();
}
