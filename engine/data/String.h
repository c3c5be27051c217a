#pragma once
// Immutable text object: the payload of notifications, the scalar of property lists and of many
// dictionaries. Numeric readers follow the C library (leading number, 0 when there is none).

#include <string>

#include "base/Ref.h"

namespace qx {

class String : public Ref {
public:
    explicit String(std::string text = std::string()) : _string(std::move(text)) {}

    static String* create(const std::string& text);
    // A null pointer is read as the empty text (and logged).
    static String* create(const char* text);
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const char* getCString() const { return _string.c_str(); }
    const std::string& getString() const { return _string; }
    size_t length() const { return _string.size(); }

    // Like atoi, but a value beyond the int range is clamped instead of being undefined.
    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False for "", "0" and "false" (exactly those texts), true for everything else.
    bool boolValue() const;

    // strcmp-style order of the texts.
    int compare(const char* text) const;
    int compare(const String* other) const;

    bool isEqual(const Ref* other) const override;
    String* copy() const override;

private:
    std::string _string;
};

}  // namespace qx
