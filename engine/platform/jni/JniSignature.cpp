/*
 * Splits a JNI method signature into type descriptors and casts values to them. parse() walks the
 * text with one cursor that parseType moves past each descriptor, and convert() takes such a
 * descriptor and narrows a value to it.
 */
#include "platform/jni/JniSignature.h"

#include <cstdint>

namespace qx {

namespace {

// One type descriptor starting at pos ("I", "Ljava/lang/String;", "[B"); "" when malformed.
std::string parseType(const std::string& sig, size_t& pos, bool allowVoid) {
    if (pos >= sig.size()) return std::string();
    const size_t start = pos;
    const char c = sig[pos];
    if (c == 'V') {
        ++pos;
        // A void parameter or array element comes back empty, which the callers read as malformed.
        return allowVoid ? "V" : std::string();
    }
    if (std::string("ZBCSIJFD").find(c) != std::string::npos) {
        ++pos;
        return std::string(1, c);
    }
    if (c == 'L') {
        size_t end = sig.find(';', pos);
        if (end == std::string::npos || end == pos + 1) return std::string();
        pos = end + 1;
        return sig.substr(start, pos - start);
    }
    if (c == '[') {
        ++pos;
        // Recursion handles nested arrays: "[[I" is "[" followed by the element "[I".
        std::string element = parseType(sig, pos, false);
        return element.empty() ? std::string() : "[" + element;
    }
    return std::string();
}

bool isNumeric(JniValue::Type t) {
    return t != JniValue::Type::VOID && t != JniValue::Type::STRING;
}

}  // namespace

bool JniSignature::parse(const std::string& text, JniSignature& out) {
    out.params.clear();
    out.ret.clear();
    if (text.empty() || text[0] != '(') return false;
    size_t pos = 1;
    while (pos < text.size() && text[pos] != ')') {
        std::string t = parseType(text, pos, false);
        if (t.empty()) return false;
        out.params.push_back(t);
    }
    // The loop also ends when the text runs out before the ')', as in "(I".
    if (pos >= text.size()) return false;
    ++pos;
    out.ret = parseType(text, pos, true);
    // In "()VI" the return type ends at position 3 of 4, so the trailing "I" makes the signature
    // fail.
    return !out.ret.empty() && pos == text.size();
}

bool JniSignature::convert(const JniValue& value, const std::string& type, JniValue& out) {
    if (type == STRING_TYPE) {
        if (value.type() != JniValue::Type::STRING) return false;
        out = value;
        return true;
    }
    // Array and object descriptors are longer than one character and end here, as do void and text
    // values.
    if (type.size() != 1 || !isNumeric(value.type())) return false;
    switch (type[0]) {
        case 'Z':
            out = value.asBool();
            return true;
        case 'B':
            // 200 is 0xC8, which as a signed byte is -56.
            out = static_cast<int32_t>(static_cast<int8_t>(value.asInt()));
            return true;
        case 'C':
            out = static_cast<int32_t>(static_cast<uint16_t>(value.asInt()));
            return true;
        case 'S':
            out = static_cast<int32_t>(static_cast<int16_t>(value.asInt()));
            return true;
        case 'I':
            out = value.asInt();
            return true;
        case 'J':
            out = value.asLong();
            return true;
        case 'F':
            out = value.asFloat();
            return true;
        case 'D':
            out = value.asDouble();
            return true;
        default:
            return false;
    }
}

}  // namespace qx
