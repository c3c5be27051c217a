#pragma once
// Reads the JSON body of a server reply for the hub's handlers, defensively: the body comes from the
// network, so it may be empty, cut short, not JSON, of the wrong shape or very large.
//  - parseObject: false unless the body is at most maxBytes long and parses completely as one JSON
//    object. The parser is iterative, so deep nesting cannot exhaust the stack.
//  - the read* helpers: false when the member is missing or not of the asked type (no conversions,
//    integers must fit the asked width); the out value is then left alone.
// Callers log "<Class>::<method> - Parse Error" on false and change nothing.

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

class ReplyReader {
public:
    static constexpr size_t kDefaultMaxBytes = 1 << 20;

    static bool parseObject(const std::string& body, rapidjson::Document& document, size_t maxBytes = kDefaultMaxBytes);

    static bool readBool(const rapidjson::Value& object, const char* key, bool& out);
    static bool readString(const rapidjson::Value& object, const char* key, std::string& out);
    static bool readInt(const rapidjson::Value& object, const char* key, int& out);
    static bool readInt64(const rapidjson::Value& object, const char* key, int64_t& out);
    static bool has(const rapidjson::Value& object, const char* key);
};
