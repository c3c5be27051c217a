/*
 * Turns loosely typed reply values into plain C++ values along two paths, with no state kept
 * between calls. Engine objects are told apart by dynamic_cast: the lenient readers answer MISSING
 * for what they cannot use, while the strict ones pass through numberOf() and a range check, the
 * whole kinds through readWholeValue() as well, and the dictionary forms end in checkedMember(),
 * which does the logging. RapidJSON values are read with the help of ReplyReader and fall back to
 * the caller's default. The try functions run those same readers twice to find out whether the
 * default was used.
 */
#include "data/ParseUtils.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/OutsideNumber.h"
#include "data/ReplyReader.h"
#include "data/String.h"
#include "data/Values.h"

using namespace qx;

namespace {

// The text of a non-empty engine string, nullptr otherwise.
const String* nonEmptyString(const Ref* object) {
    const auto* text = dynamic_cast<const String*>(object);
    return text && text->length() > 0 ? text : nullptr;
}

// The leading whole number of a text, saturated at the limits of its type (atoi wraps past the int range).
long long leadingWhole(const char* text) {
    return std::strtoll(text, nullptr, 10);
}

// Reads the text as 64 bits first and clamps afterwards: "3000000000" gives 2147483647.
int leadingInt(const char* text) {
    return Number::clampToInt(leadingWhole(text));
}

// The number an engine object holds as it stands, whatever its kind; false for another kind, nothing, the
// null marker or a text that is not one number as a whole. Not yet checked.
bool numberOf(const Ref* object, double& out) {
    if (!ParseUtils::isObjectNotNull(object)) return false;
    if (const auto* number = dynamic_cast<const Number*>(object)) {
        out = number->getDoubleValue();
    } else if (const auto* integer = dynamic_cast<const Integer*>(object)) {
        out = integer->getValue();
    } else if (const auto* whole = dynamic_cast<const Int64*>(object)) {
        // A double holds whole numbers exactly only up to 2^53; exactlyAbove() looks at the
        // original value again for that reason.
        out = static_cast<double>(whole->getValue());
    } else if (const auto* real = dynamic_cast<const Double*>(object)) {
        out = real->getValue();
    } else if (const auto* single = dynamic_cast<const Float*>(object)) {
        out = single->getValue();
    } else if (const String* text = nonEmptyString(object)) {
        char* end = nullptr;
        const double value = std::strtod(text->getCString(), &end);
        // end shows where the number stopped: at the start when there was none ("abc"), short of
        // the terminator when something follows ("12 coins"). "nan" and "1e400" do convert and are
        // left for the range check of readNumber().
        if (end == text->getCString() || *end != '\0') return false;
        out = value;
    } else {
        return false;
    }
    return true;
}

// Hands taken back unchanged, so a reader can return this call directly. A null dictionary, an
// absent key and the null marker fail without a log line, as does a call without where.
bool checkedMember(bool taken, const Dictionary* dictionary, const std::string& key, const char* where) {
    if (!taken && where && dictionary && ParseUtils::isObjectNotNull(dictionary->objectForKey(key)))
        ReplyReader::refuse(where, key.c_str());
    return taken;
}

// A 64-bit literal keeps its exact value in the Number (its double is rounded): 2^53 + 1 is past 2^53.
bool exactlyAbove(const Ref* object, int64_t hi) {
    if (const auto* number = dynamic_cast<const Number*>(object))
        return std::isfinite(number->getDoubleValue()) && number->getLongValue() > hi;
    if (const auto* whole = dynamic_cast<const Int64*>(object)) return whole->getValue() > hi;
    return false;
}

// The range is tested on the value with its fraction, before that is cut: with hi 100, 99.9 gives
// 99, while 100.5 and -0.5 are refused instead of becoming 100 and 0.
bool readWholeValue(const Ref* object, int64_t hi, int64_t& out) {
    double value = 0.0;
    // Only the upper bound needs the second, exact look: rounding never lifts a negative whole
    // number to 0.
    if (!ParseUtils::readNumber(object, 0.0, static_cast<double>(hi), value) || exactlyAbove(object, hi)) return false;
    out = OutsideNumber::toInt64(value);
    return true;
}

bool readWholeMember(const Dictionary* dictionary, const std::string& key, int64_t hi, int64_t& out,
                     const char* where) {
    const bool taken = dictionary && readWholeValue(dictionary->objectForKey(key), hi, out);
    return checkedMember(taken, dictionary, key, where);
}

}  // namespace

bool ParseUtils::isObjectNotNull(const Ref* object) {
    return object && object != Null::getInstance();
}

// There is no MISSING for a flag: an absent value and a kind not tested here read as false, just
// like a real false.
bool ParseUtils::getBoolFromCCObject(const Ref* object) {
    if (!isObjectNotNull(object)) return false;
    if (const auto* flag = dynamic_cast<const Bool*>(object)) return flag->getValue();
    if (const String* text = nonEmptyString(object)) return text->boolValue();
    if (const auto* integer = dynamic_cast<const Integer*>(object)) return integer->getValue() != 0;
    if (const auto* number = dynamic_cast<const Number*>(object)) return number->getIntValue() != 0;
    return false;
}

// A converted number keeps its exact 64-bit value (a literal a double cannot hold) and its int clamped from
// it; one that is not finite (a literal beyond the double range) is unusable.
long long ParseUtils::getLongLongFromCCObject(const Ref* object) {
    if (!isObjectNotNull(object)) return MISSING;
    if (const auto* number = dynamic_cast<const Number*>(object))
        return std::isfinite(number->getDoubleValue()) ? number->getLongValue() : MISSING;
    // A text without a leading number reads as 0, not as MISSING, and "12 coins" reads as 12.
    if (const String* text = nonEmptyString(object)) return leadingWhole(text->getCString());
    if (const auto* integer = dynamic_cast<const Integer*>(object)) return integer->getValue();
    // Finiteness is tested first since toInt64() would turn NaN into 0 and infinity into the
    // largest value, both of which look like real numbers; 1e30 is finite and saturates.
    if (const auto* real = dynamic_cast<const Double*>(object))
        return std::isfinite(real->getValue()) ? OutsideNumber::toInt64(real->getValue()) : MISSING;
    return MISSING;
}

double ParseUtils::getDoubleFromCCObject(const Ref* object) {
    if (!isObjectNotNull(object)) return MISSING;
    double value = MISSING;
    if (const auto* real = dynamic_cast<const Double*>(object)) {
        value = real->getValue();
    } else if (const auto* number = dynamic_cast<const Number*>(object)) {
        value = number->getDoubleValue();
    } else if (const String* text = nonEmptyString(object)) {
        value = std::strtod(text->getCString(), nullptr);
    } else if (const auto* integer = dynamic_cast<const Integer*>(object)) {
        value = integer->getValue();
    }
    // One test serves all branches: a text such as "1e400" or "nan" ends as MISSING, and so does a
    // kind none of them took, through the initial value.
    return std::isfinite(value) ? value : MISSING;
}

int ParseUtils::getIntegerFromCCObject(const Ref* object) {
    if (!isObjectNotNull(object)) return MISSING;
    if (const auto* integer = dynamic_cast<const Integer*>(object)) return integer->getValue();
    if (const auto* number = dynamic_cast<const Number*>(object))
        return std::isfinite(number->getDoubleValue()) ? Number::clampToInt(number->getLongValue()) : MISSING;
    if (const String* text = nonEmptyString(object)) return text->intValue();
    if (const auto* real = dynamic_cast<const Double*>(object))
        return std::isfinite(real->getValue()) ? OutsideNumber::toInt(real->getValue()) : MISSING;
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

// The value goes into a local first, so out keeps what the caller put there on a refusal.
bool ParseUtils::readNumber(const Ref* object, double lo, double hi, double& out) {
    double value = 0.0;
    if (!numberOf(object, value) || !OutsideNumber::inRange(value, lo, hi)) return false;
    out = value;
    return true;
}

bool ParseUtils::readNumber(const Dictionary* dictionary, const std::string& key, double lo, double hi, double& out,
                            const char* where) {
    const bool taken = dictionary && readNumber(dictionary->objectForKey(key), lo, hi, out);
    return checkedMember(taken, dictionary, key, where);
}

bool ParseUtils::readAmount(const Dictionary* dictionary, const std::string& key, int64_t& out, const char* where) {
    return readWholeMember(dictionary, key, ReplyReader::kMaxAmount, out, where);
}

bool ParseUtils::readCount(const Dictionary* dictionary, const std::string& key, int& out, const char* where) {
    int64_t count = 0;
    if (!readWholeMember(dictionary, key, ReplyReader::kMaxCount, count, where)) return false;
    // The cast relies on kMaxCount fitting an int; count is already within [0, kMaxCount] here.
    out = static_cast<int>(count);
    return true;
}

// A factor does not go through readWholeMember(), which would cut 1.5 down to 1.
bool ParseUtils::readFactor(const Dictionary* dictionary, const std::string& key, double& out, const char* where) {
    return readNumber(dictionary, key, 0.0, ReplyReader::kMaxFactor, out, where);
}

bool ParseUtils::readPrice(const Dictionary* dictionary, const std::string& key, int64_t& out, const char* where) {
    return readWholeMember(dictionary, key, ReplyReader::kMaxPrice, out, where);
}

bool ParseUtils::readSeconds(const Dictionary* dictionary, const std::string& key, int64_t& out, const char* where) {
    return readWholeMember(dictionary, key, ReplyReader::kMaxSeconds, out, where);
}

bool ParseUtils::readAmount(const Ref* object, int64_t& out) {
    return readWholeValue(object, ReplyReader::kMaxAmount, out);
}

bool ParseUtils::readCount(const Ref* object, int& out) {
    int64_t count = 0;
    if (!readWholeValue(object, ReplyReader::kMaxCount, count)) return false;
    out = static_cast<int>(count);
    return true;
}

bool ParseUtils::readFactor(const Ref* object, double& out) {
    return readNumber(object, 0.0, ReplyReader::kMaxFactor, out);
}

bool ParseUtils::readPrice(const Ref* object, int64_t& out) {
    return readWholeValue(object, ReplyReader::kMaxPrice, out);
}

bool ParseUtils::readSeconds(const Ref* object, int64_t& out) {
    return readWholeValue(object, ReplyReader::kMaxSeconds, out);
}

std::string ParseUtils::parseString(const Dictionary* dictionary, const std::string& key) {
    if (!dictionary) return std::string();
    const auto* text = dynamic_cast<const String*>(dictionary->objectForKey(key));
    return text ? text->getString() : std::string();
}

bool ParseUtils::isNullOrEmpty(const rapidjson::Value& value) {
    // IsArray() must come first: RapidJSON's Empty() may only be asked of an array.
    return value.IsNull() || (value.IsArray() && value.Empty());
}

bool ParseUtils::parseDocumentBool(const rapidjson::Value& value, bool defaultValue) {
    if (value.IsBool()) return value.GetBool();
    if (value.IsString()) {
        const std::string text(value.GetString(), value.GetStringLength());
        // The comparison is exact and only these two texts are false: "False" and "no" read as
        // true.
        return text != "0" && text != "false";
    }
    if (int number = 0; ReplyReader::readWhole(value, INT_MIN, INT_MAX, number)) return number != 0;
    return defaultValue;
}

long long ParseUtils::parseDocumentLongLong(const rapidjson::Value& value, long long defaultValue) {
    if (int64_t number = 0; ReplyReader::readWhole(value, INT64_MIN, INT64_MAX, number)) return number;
    // strtoll takes the leading digits and gives 0 where there are none, so "abc" answers 0 and
    // not the default.
    if (value.IsString()) return leadingWhole(value.GetString());
    return defaultValue;
}

double ParseUtils::parseDocumentDouble(const rapidjson::Value& value, double defaultValue) {
    double number = 0.0;
    if (value.IsDouble() && ReplyReader::readNumber(value, -DBL_MAX, DBL_MAX, number)) return number;
    if (value.IsString()) {
        number = std::strtod(value.GetString(), nullptr);
        // strtod answers infinity for "1e400"; the default replaces it, so the result of a text is
        // finite as long as the default is.
        return std::isfinite(number) ? number : defaultValue;
    }
    // RapidJSON keeps 5 as an integer, for which IsDouble() is false, so whole literals are read
    // in this separate step. Beyond 2^53 the cast may round.
    if (int64_t whole = 0; ReplyReader::readWhole(value, INT64_MIN, INT64_MAX, whole))
        return static_cast<double>(whole);
    return defaultValue;
}

int ParseUtils::parseDocumentInt(const rapidjson::Value& value, int defaultValue) {
    int64_t number = 0;
    // A text without digits gives 0 rather than the default, which also makes tryDocumentInt()
    // report it as read.
    if (value.IsString()) return leadingInt(value.GetString());
    // A number beyond the int range saturates at its limits: a wrapped count or price is a wrong one.
    if (ReplyReader::readWhole(value, INT64_MIN, INT64_MAX, number)) return Number::clampToInt(number);
    return defaultValue;
}

std::string ParseUtils::parseDocumentString(const rapidjson::Value& value, const std::string& defaultValue) {
    if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
    if (int64_t whole = 0; ReplyReader::readWhole(value, INT64_MIN, INT64_MAX, whole)) return std::to_string(whole);
    if (double number = 0.0; value.IsDouble() && ReplyReader::readNumber(value, -DBL_MAX, DBL_MAX, number)) {
        // The first snprintf writes nothing and only measures: %f spells 1e300 out in 308
        // characters, too many for a small fixed buffer. The second is given one byte more for the
        // terminator, which falls on the string's own.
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
    // Null answers false and then true, so it did not read; "0" answers false both times, so it
    // did.
    if (a != parseDocumentBool(value, true)) return false;
    out = a;
    return true;
}

bool ParseUtils::tryDocumentInt(const rapidjson::Value& value, int& out) {
    const int a = parseDocumentInt(value, 0);
    // Two different defaults are needed, since one alone could be a real value: a 0 from a reply
    // equals the default 0, but it does not turn into 1 on the second call.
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
    // A reply that really holds "a" or "b" still passes: it gives the same text both times, and
    // only a value that falls through to the defaults differs.
    if (a != parseDocumentString(value, "b")) return false;
    out = a;
    return true;
}
