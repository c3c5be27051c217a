/*
 * Parses a JSON body and reads single typed fields from it. The readers share one pattern: has
 * checks the object and the key, the type is tested, and only then is the output written, so a
 * false return leaves the caller's default in place.
 */
#include "net/ReplyReader.h"

bool ReplyReader::parseObject(const std::string& body, rapidjson::Document& document, size_t maxBytes) {
    // The size is tested before any parsing work; the iterative flag below keeps deep nesting off
    // the call stack.
    if (body.empty() || body.size() > maxBytes) return false;
    // Without the stop-when-done flag anything but white space after the object is an error.
    document.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
    return !document.HasParseError() && document.IsObject();
}

bool ReplyReader::has(const rapidjson::Value& object, const char* key) {
    return object.IsObject() && object.HasMember(key);
}

bool ReplyReader::readBool(const rapidjson::Value& object, const char* key, bool& out) {
    if (!has(object, key) || !object[key].IsBool()) return false;
    out = object[key].GetBool();
    return true;
}

bool ReplyReader::readString(const rapidjson::Value& object, const char* key, std::string& out) {
    if (!has(object, key) || !object[key].IsString()) return false;
    // Passing the length keeps text with an embedded NUL whole.
    out.assign(object[key].GetString(), object[key].GetStringLength());
    return true;
}

bool ReplyReader::readInt(const rapidjson::Value& object, const char* key, int& out) {
    // IsInt refuses 3.0 and values beyond 32 bits, such as 3000000000.
    if (!has(object, key) || !object[key].IsInt()) return false;
    out = object[key].GetInt();
    return true;
}

bool ReplyReader::readInt64(const rapidjson::Value& object, const char* key, int64_t& out) {
    if (!has(object, key) || !object[key].IsInt64()) return false;
    out = object[key].GetInt64();
    return true;
}
