/*
 * Builds autoreleased text objects and reads their text as numbers, as a flag or for ordering. The
 * factories all end in create(const std::string&), which returns null when the object itself
 * cannot be allocated. A caller that keeps a result must retain it.
 */
#include "data/String.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/Log.h"

namespace qx {

String* String::create(const std::string& text) {
    String* obj = new (std::nothrow) String(text);
    if (obj) obj->autorelease();
    return obj;
}

String* String::create(const char* text) {
    if (!text) {
        log("String::create - null text, using the empty text");
        return create(std::string());
    }
    return create(std::string(text));
}

String* String::createWithFormat(const char* format, ...) {
    if (!format) {
        log("String::createWithFormat - null format");
        return create(std::string());
    }
    va_list args;
    va_start(args, format);
    std::string text = formatString(format, args);
    va_end(args);
    return create(text);
}

int String::intValue() const {
    // Where long is wider than int, the checks below catch values past the int range; where it is
    // not, strtol itself stops at the limits. "99999999999" gives INT_MAX, "12px" gives 12.
    long v = std::strtol(_string.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

float String::floatValue() const {
    // strtof rather than a narrowed atof: a double beyond the float range may not be narrowed.
    return std::strtof(_string.c_str(), nullptr);
}

double String::doubleValue() const {
    return std::strtod(_string.c_str(), nullptr);
}

bool String::boolValue() const {
    return !(_string.empty() || _string == "0" || _string == "false");
}

int String::compare(const char* text) const {
    // strcmp stops at the first zero byte, whereas isEqual compares the whole stored string.
    return std::strcmp(_string.c_str(), text ? text : "");
}

int String::compare(const String* other) const {
    return compare(other ? other->getCString() : "");
}

bool String::isEqual(const Ref* other) const {
    if (other == this) return true;
    const String* s = dynamic_cast<const String*>(other);
    return s && s->_string == _string;
}

String* String::copy() const {
    return create(_string);
}

}  // namespace qx
