/*
 * Reads the value held in a variant as whichever type the caller asks for. asLong() and asDouble()
 * switch over the stored type, and asInt() and asFloat() narrow their results, so a new numeric
 * type has to be handled in those two, asBool() and describe().
 */
#include "platform/jni/JniValue.h"

#include <cstdio>

namespace qx {

bool JniValue::asBool() const {
    switch (type()) {
        case Type::BOOL:
            return std::get<bool>(_v);
        case Type::INT:
            return std::get<int32_t>(_v) != 0;
        case Type::LONG:
            return std::get<int64_t>(_v) != 0;
        case Type::FLOAT:
            // NaN compares unequal to zero, so it reads as true.
            return std::get<float>(_v) != 0.f;
        case Type::DOUBLE:
            return std::get<double>(_v) != 0.0;
        default:
            return false;
    }
}

int64_t JniValue::asLong() const {
    switch (type()) {
        case Type::BOOL:
            return std::get<bool>(_v) ? 1 : 0;
        case Type::INT:
            return std::get<int32_t>(_v);
        case Type::LONG:
            return std::get<int64_t>(_v);
        case Type::FLOAT:
            // The fraction is cut toward zero: -2.7f gives -2.
            return static_cast<int64_t>(std::get<float>(_v));
        case Type::DOUBLE:
            return static_cast<int64_t>(std::get<double>(_v));
        default:
            return 0;
    }
}

// A long of 4294967298 (2^32 + 2) gives 2.
int32_t JniValue::asInt() const {
    // Java narrows a long to an int by dropping the high bits; so do we.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(asLong())));
}

double JniValue::asDouble() const {
    switch (type()) {
        case Type::FLOAT:
            return std::get<float>(_v);
        case Type::DOUBLE:
            return std::get<double>(_v);
        default:
            // A double has 53 significant bits, so larger 64-bit integers may be rounded.
            return static_cast<double>(asLong());
    }
}

float JniValue::asFloat() const {
    return static_cast<float>(asDouble());
}

std::string JniValue::asString() const {
    // Numbers are not formatted here: an int 5 gives "", and describe() is what prints it.
    return type() == Type::STRING ? std::get<std::string>(_v) : std::string();
}

std::string JniValue::describe() const {
    char buf[64];
    switch (type()) {
        case Type::VOID:
            return "void";
        case Type::BOOL:
            return std::get<bool>(_v) ? "true" : "false";
        case Type::INT:
            std::snprintf(buf, sizeof buf, "%d", std::get<int32_t>(_v));
            return buf;
        case Type::LONG:
            std::snprintf(buf, sizeof buf, "%lldL", static_cast<long long>(std::get<int64_t>(_v)));
            return buf;
        case Type::FLOAT:
            // %g prints six significant digits, so 1234567.f shows as "1.23457e+06f": readable,
            // but not enough to restore the value.
            std::snprintf(buf, sizeof buf, "%gf", static_cast<double>(std::get<float>(_v)));
            return buf;
        case Type::DOUBLE:
            std::snprintf(buf, sizeof buf, "%g", std::get<double>(_v));
            return buf;
        case Type::STRING:
            return "\"" + std::get<std::string>(_v) + "\"";
    }
    return "?";
}

}  // namespace qx
