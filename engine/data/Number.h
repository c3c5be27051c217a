#pragma once
// One number held three ways at once, as the JSON reader hands numbers back: a 32-bit int, a double
// and a 64-bit int. The integer fields are the value truncated toward zero and clamped to their
// range (NaN gives 0).

#include <cstdint>

#include "base/Ref.h"

namespace qx {

class Number : public Ref {
public:
    explicit Number(double value);
    // For readers that know the exact integer (a 64-bit literal a double cannot hold).
    Number(int intValue, double doubleValue, int64_t longValue)
        : _intValue(intValue), _doubleValue(doubleValue), _longValue(longValue) {}

    static Number* create(double value);
    static Number* createWithInt(int value);
    static Number* createWithLong(int64_t value);

    int getIntValue() const { return _intValue; }
    double getDoubleValue() const { return _doubleValue; }
    int64_t getLongValue() const { return _longValue; }

    static int truncateToInt(double value);
    static int64_t truncateToLong(double value);
    static int clampToInt(int64_t value);

    // All three fields equal.
    bool isEqual(const Ref* other) const override;
    // A new Number made from the int value alone: the copy of 2.5 holds 2, 2.0 and 2.
    Number* copy() const override;

private:
    int _intValue;
    double _doubleValue;
    int64_t _longValue;
};

}  // namespace qx
