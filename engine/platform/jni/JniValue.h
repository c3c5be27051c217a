#pragma once
// A value crossing the bridge to the Java half (JniHelper): nothing (void), bool, 32-bit int, 64-bit int,
// float, double or text.

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

namespace qx {

class JniValue {
public:
    enum class Type { VOID, BOOL, INT, LONG, FLOAT, DOUBLE, STRING };

    JniValue() = default;
    JniValue(bool v) : _v(v) {}
    JniValue(float v) : _v(v) {}
    JniValue(double v) : _v(v) {}
    JniValue(const char* v) : _v(std::string(v ? v : "")) {}
    JniValue(char* v) : JniValue(static_cast<const char*>(v)) {}
    JniValue(std::string v) : _v(std::move(v)) {}
    // Signed integers up to 32 bits are ints; wider or unsigned 32-bit ones are 64-bit.
    template <typename T, std::enable_if_t<std::is_integral<T>::value && !std::is_same<T, bool>::value, int> = 0>
    JniValue(T v) {
        if (sizeof(T) < 4 || (sizeof(T) == 4 && std::is_signed<T>::value)) {
            _v = static_cast<int32_t>(v);
        } else {
            _v = static_cast<int64_t>(v);
        }
    }
    // Java objects cannot be passed by value; refuse them instead of turning them into bools.
    template <typename T>
    JniValue(T*) = delete;

    Type type() const { return static_cast<Type>(_v.index()); }
    bool isVoid() const { return type() == Type::VOID; }

    // Numbers convert between each other (a bool is 0/1); text is only text; void gives the neutral value.
    bool asBool() const;
    int32_t asInt() const;
    int64_t asLong() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    // For logs and test messages: "void", "true", "42", "42L", "1.5f", "1.5", "\"text\"".
    std::string describe() const;

    bool operator==(const JniValue& o) const { return _v == o._v; }
    bool operator!=(const JniValue& o) const { return !(*this == o); }

private:
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string> _v;
};

}  // namespace qx
