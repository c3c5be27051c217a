#pragma once
// A read-only view of one value of a parsed RapidJSON document, with typed getters that fall back to a
// default. The view neither owns nor copies the value: the document must outlive it.

#include <rapidjson/document.h>

#include <string>

class JsonValue {
public:
    explicit JsonValue(const rapidjson::Value& value) : _value(&value) {}
    virtual ~JsonValue() = default;

    // The member under the key, or a shared null value when there is none (or this is no object).
    JsonValue get(const std::string& key) const;

    // int: a value stored as a 32-bit integer; bool: a boolean; double: a value stored with a fraction or
    // an exponent, or a string holding the eight hexadecimal digits of a float's bits; float: the double
    // getter narrowed; text: a string. Anything else gives the default.
    template <typename T>
    T getAs(const T& defaultValue) const;
    std::string getAs(const char* defaultValue) const;

    // The float whose 32 bits the first eight characters spell in hexadecimal, most significant byte first
    // ("3F800000" is 1.0). A pair that is no hexadecimal byte, or is missing, counts as 00.
    static float hexToFloat(const std::string& text);

    const rapidjson::Value& raw() const { return *_value; }

private:
    const rapidjson::Value* _value;
};

template <>
int JsonValue::getAs<int>(const int& defaultValue) const;
template <>
bool JsonValue::getAs<bool>(const bool& defaultValue) const;
template <>
double JsonValue::getAs<double>(const double& defaultValue) const;
template <>
float JsonValue::getAs<float>(const float& defaultValue) const;
template <>
std::string JsonValue::getAs<std::string>(const std::string& defaultValue) const;

inline std::string JsonValue::getAs(const char* defaultValue) const {
    return getAs<std::string>(defaultValue ? std::string(defaultValue) : std::string());
}
