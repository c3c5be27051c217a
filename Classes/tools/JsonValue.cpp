/*
 * Reads typed values out of a parsed JSON tree without throwing on absent or mistyped data. A
 * failed lookup yields a view of a shared null, which matches no typed getter, so lookups can be
 * chained and the default appears only at the end: get("a").get("b").getAs<int>(5) gives 5 when
 * "a" is missing.
 */
#include "tools/JsonValue.h"

#include <cstdint>
#include <cstring>

namespace {

const rapidjson::Value& sharedNull() {
    static const rapidjson::Value null;
    return null;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

JsonValue JsonValue::get(const std::string& key) const {
    if (_value->IsObject()) {
        // The key is referenced with its length, not copied; it only has to live through this
        // search.
        const auto member = _value->FindMember(rapidjson::Value(rapidjson::StringRef(key.data(), key.size())));
        if (member != _value->MemberEnd()) return JsonValue(member->value);
    }
    return JsonValue(sharedNull());
}

template <>
int JsonValue::getAs<int>(const int& defaultValue) const {
    return _value->IsInt() ? _value->GetInt() : defaultValue;
}

template <>
bool JsonValue::getAs<bool>(const bool& defaultValue) const {
    return _value->IsBool() ? _value->GetBool() : defaultValue;
}

template <>
double JsonValue::getAs<double>(const double& defaultValue) const {
    if (_value->IsDouble()) return _value->GetDouble();
    // Every string is taken as hexadecimal bits, so malformed text gives a number built from
    // zeroed bytes, not the default.
    if (_value->IsString()) return hexToFloat(std::string(_value->GetString(), _value->GetStringLength()));
    return defaultValue;
}

template <>
float JsonValue::getAs<float>(const float& defaultValue) const {
    return static_cast<float>(getAs<double>(static_cast<double>(defaultValue)));
}

template <>
std::string JsonValue::getAs<std::string>(const std::string& defaultValue) const {
    return _value->IsString() ? std::string(_value->GetString(), _value->GetStringLength()) : defaultValue;
}

// "C0200000" gives the bytes C0, 20, 00, 00 and so -2.5; the short "41" is filled up to 41000000,
// which is 8.0.
float JsonValue::hexToFloat(const std::string& text) {
    uint32_t bits = 0;
    for (size_t byte = 0; byte < 4; ++byte) {
        const size_t at = byte * 2;
        const int high = at < text.size() ? hexDigit(text[at]) : -1;
        const int low = at + 1 < text.size() ? hexDigit(text[at + 1]) : -1;
        const uint32_t value = (high < 0 || low < 0) ? 0u : static_cast<uint32_t>(high * 16 + low);
        bits = (bits << 8) | value;
    }
    float result;
    // Copying the bytes keeps the bit pattern; a cast would convert the integer's numeric value
    // instead.
    std::memcpy(&result, &bits, sizeof(result));
    return result;
}
