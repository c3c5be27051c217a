/*
 * Converts a gift between its JSON text and its fields. Reading parses the text, copies the text
 * members in table order through member pointers, then takes the coins; a bad member stops it
 * midway without undoing what was already copied. Writing emits the same nine names, so the reader
 * accepts its output. The reader's table and the writer's calls repeat these names and must change
 * together.
 */
#include "data/FacebookGift.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <limits>
#include <new>

#include "data/ReplyReader.h"
#include "data/SmartLogger.h"

namespace {

void writeText(rapidjson::Writer<rapidjson::StringBuffer>& writer, const char* name, const std::string& value) {
    writer.Key(name);
    // The explicit length keeps a zero byte inside a value from cutting the text short.
    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// The leading decimal integer of a text: blanks, a sign, the digits up to the first other byte; 0 without
// digits. A value beyond 32 bits stops at the nearest end of the range, so no amount wraps round.
int64_t leadingInteger(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    // One past the largest 32-bit value, so that the magnitude of the smallest one, 2147483648, is
    // still there when the sign is applied.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        // Clamping at each digit keeps the next multiplication far inside 64 bits, however long
        // the text is. "99999999999" is held at 2147483648 and ends as 2147483647, or as
        // -2147483648 with a minus sign.
        if (value > kLimit) value = kLimit;
    }
    if (negative) return -value;
    return value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : value;
}

void logStop(int line) {
    SmartLogger::log("JSON Value Exception in: ");
    SmartLogger::log("%s(%i)", __FILE__, line);
}

}  // namespace

FacebookGift* FacebookGift::create() {
    return qx::createWith(new (std::nothrow) FacebookGift());
}

FacebookGift* FacebookGift::createWithParameters(const std::string& jsonText) {
    return qx::createWith(new (std::nothrow) FacebookGift(), jsonText);
}

// Answers true even when the reading stopped, so a malformed text still leaves a record with
// defaults in the unread fields.
bool FacebookGift::init(const std::string& jsonText) {
    initWithParameters(jsonText);
    return true;
}

bool FacebookGift::initWithParameters(const std::string& jsonText) {
    rapidjson::Document document;
    if (!ReplyReader::parseStored(jsonText, document) || !document.IsObject()) {
        logStop(__LINE__);
        return false;
    }
    static const struct {
        const char* name;
        std::string FacebookGift::*field;
    } kTexts[] = {
        {"facebook_receiver_id", &FacebookGift::_receiverId},
        {"facebook_request_id", &FacebookGift::_requestId},
        {"facebook_sender_id", &FacebookGift::_senderId},
        {"facebook_gift_id", &FacebookGift::_giftId},
        {"first_name", &FacebookGift::_firstName},
        {"last_name", &FacebookGift::_lastName},
        {"facebook_picture_url", &FacebookGift::_pictureUrl},
        {"collection_item", &FacebookGift::_collectionItem},
    };
    // Table order decides what survives a failure: if "first_name" is a number, the four ids are
    // already set, while the names, picture, item and coins keep their old values.
    for (const auto& text : kTexts) {
        auto member = document.FindMember(text.name);
        if (member == document.MemberEnd() || member->value.IsNull()) continue;
        if (!member->value.IsString()) {
            logStop(__LINE__);
            return false;
        }
        (this->*text.field).assign(member->value.GetString(), member->value.GetStringLength());
    }
    auto coins = document.FindMember("coins");
    if (coins == document.MemberEnd() || coins->value.IsNull()) return true;
    const rapidjson::Value& value = coins->value;
    if (value.IsString()) {
        // Coins sent as text never stop the reading: "250 coins" gives 250 and "abc" gives 0.
        _coins = leadingInteger(std::string(value.GetString(), value.GetStringLength()));
    } else if (value.IsNumber()) {
        if (!ReplyReader::readWhole(value, INT_MIN, INT_MAX, _coins)) {
            logStop(__LINE__);
            return false;
        }
    }
    // true, false, an object or an array: skipped.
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
    return std::string(buffer.GetString(), buffer.GetSize());
}
