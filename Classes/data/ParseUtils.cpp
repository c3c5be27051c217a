#include "data/ParseUtils.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/ReplyReader.h"

using namespace qx;

namespace {

// The text of a non-empty engine string, nullptr otherwise.
const String* nonEmptyString(const Ref* object) {
    const auto* text = dynamic_cast<const String*>(object);
    return text && text->length() > 0 ? text : nullptr;
}

}  // namespace

bool ParseUtils::isObjectNotNull(const Ref* object) {
    return object && object != Null::getInstance();
}

bool ParseUtils::getBoolFromCCObject(const Ref* object) {
    if (!isObjectNotNull(object)) return false;
    if (const auto* flag = dynamic_cast<const Bool*>(object)) return flag->getValue();
    if (const String* text = nonEmptyString(object)) return text->boolValue();
    if (const auto* integer = dynamic_cast<const Integer*>(object)) return integer->getValue() != 0;
    if (const auto* number = dynamic_cast<const Number*>(object)) return number->getIntValue() != 0;
    return false;
}

long long ParseUtils::getLongLongFromCCObject(const Ref* object) {
    if (!isObjectNotNull(object)) return MISSING;
    if (const auto* number = dynamic_cast<const Number*>(object)) return number->getLongValue();
    if (const String* text = nonEmptyString(object)) return std::atoll(text->getCString());
    if (const auto* integer = dynamic_cast<const Integer*>(object)) return integer->getValue();
    if (const auto* real = dynamic_cast<const Double*>(object)) return Number::truncateToLong(real->getValue());
    return MISSING;
}

double ParseUtils::getDoubleFromCCObject(const Ref* object) {
    if (!isObjectNotNull(object)) return MISSING;
    if (const auto* real = dynamic_cast<const Double*>(object)) return real->getValue();
    if (const auto* number = dynamic_cast<const Number*>(object)) return number->getDoubleValue();
    if (const String* text = nonEmptyString(object)) return std::atof(text->getCString());
    if (const auto* integer = dynamic_cast<const Integer*>(object)) return integer->getValue();
    return MISSING;
}

int ParseUtils::getIntegerFromCCObject(const Ref* object) {
    if (!isObjectNotNull(object)) return MISSING;
    if (const auto* integer = dynamic_cast<const Integer*>(object)) return integer->getValue();
    if (const auto* number = dynamic_cast<const Number*>(object)) return number->getIntValue();
    if (const String* text = nonEmptyString(object)) return text->intValue();
    if (const auto* real = dynamic_cast<const Double*>(object)) return Number::truncateToInt(real->getValue());
    return MISSING;
}

bool ParseUtils::parseBool(const Dictionary* dictionary, const std::string& key) {
    return dictionary ? getBoolFromCCObject(dictionary->objectForKey(key)) : false;
}

long long ParseUtils::parseLongLong(const Dictionary* dictionary, const std::string& key) {
    return dictionary ? getLongLongFromCCObject(dictionary->objectForKey(key)) : MISSING;
}

double ParseUtils::parseDouble(const Dictionary* dictionary, const std::string& key) {
    return dictionary ? getDoubleFromCCObject(dictionary->objectForKey(key)) : MISSING;
}

int ParseUtils::parseInt(const Dictionary* dictionary, const std::string& key) {
    return dictionary ? getIntegerFromCCObject(dictionary->objectForKey(key)) : MISSING;
}

std::string ParseUtils::parseString(const Dictionary* dictionary, const std::string& key) {
    if (!dictionary) return std::string();
    const auto* text = dynamic_cast<const String*>(dictionary->objectForKey(key));
    return text ? text->getString() : std::string();
}

bool ParseUtils::isNullOrEmpty(const rapidjson::Value& value) {
    return value.IsNull() || (value.IsArray() && value.Empty());
}

bool ParseUtils::parseDocumentBool(const rapidjson::Value& value, bool defaultValue) {
    if (value.IsBool()) return value.GetBool();
    if (value.IsString()) {
        const std::string text(value.GetString(), value.GetStringLength());
        return text != "0" && text != "false";
    }
    if (int number = 0; ReplyReader::readWhole(value, INT_MIN, INT_MAX, number)) return number != 0;
    return defaultValue;
}

long long ParseUtils::parseDocumentLongLong(const rapidjson::Value& value, long long defaultValue) {
    if (int64_t number = 0; ReplyReader::readWhole(value, INT64_MIN, INT64_MAX, number)) return number;
    if (value.IsString()) return std::atoll(value.GetString());
    return defaultValue;
}

double ParseUtils::parseDocumentDouble(const rapidjson::Value& value, double defaultValue) {
    double number = 0.0;
    if (value.IsDouble() && ReplyReader::readNumber(value, -DBL_MAX, DBL_MAX, number)) return number;
    if (value.IsString()) return std::atof(value.GetString());
    if (int64_t whole = 0; ReplyReader::readWhole(value, INT64_MIN, INT64_MAX, whole))
        return static_cast<double>(whole);
    return defaultValue;
}

int ParseUtils::parseDocumentInt(const rapidjson::Value& value, int defaultValue) {
    int64_t number = 0;
    if (value.IsString()) return std::atoi(value.GetString());
    // A number beyond the int range keeps its low 32 bits, as the server's older readers did.
    if (ReplyReader::readWhole(value, INT64_MIN, INT64_MAX, number)) {
        return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(number)));
    }
    return defaultValue;
}

std::string ParseUtils::parseDocumentString(const rapidjson::Value& value, const std::string& defaultValue) {
    if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
    if (int64_t whole = 0; ReplyReader::readWhole(value, INT64_MIN, INT64_MAX, whole)) return std::to_string(whole);
    if (double number = 0.0; value.IsDouble() && ReplyReader::readNumber(value, -DBL_MAX, DBL_MAX, number)) {
        std::string text(static_cast<size_t>(std::snprintf(nullptr, 0, "%f", number)), '\0');
        std::snprintf(text.data(), text.size() + 1, "%f", number);
        return text;
    }
    if (value.IsArray() || value.IsObject()) return std::string();
    return defaultValue;
}

// The lenient readers answer their default for a value they cannot convert; asking with two defaults tells
// such a value from a real one.
bool ParseUtils::tryDocumentBool(const rapidjson::Value& value, bool& out) {
    const bool a = parseDocumentBool(value, false);
    if (a != parseDocumentBool(value, true)) return false;
    out = a;
    return true;
}

bool ParseUtils::tryDocumentInt(const rapidjson::Value& value, int& out) {
    const int a = parseDocumentInt(value, 0);
    if (a != parseDocumentInt(value, 1)) return false;
    out = a;
    return true;
}

bool ParseUtils::tryDocumentDouble(const rapidjson::Value& value, double& out) {
    const double a = parseDocumentDouble(value, 0.0);
    const double b = parseDocumentDouble(value, 1.0);
    // A NaN compares unequal to itself: it is a value read, which the caller refuses.
    if (a != b && !(std::isnan(a) && std::isnan(b))) return false;
    out = a;
    return true;
}

bool ParseUtils::tryDocumentString(const rapidjson::Value& value, std::string& out) {
    // The reader turns an object or an array into the empty text; neither is a text.
    if (value.IsObject() || value.IsArray()) return false;
    const std::string a = parseDocumentString(value, "a");
    if (a != parseDocumentString(value, "b")) return false;
    out = a;
    return true;
}
