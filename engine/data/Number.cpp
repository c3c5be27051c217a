/*
 * Fills all three fields of a Number from whichever form the caller holds: a double passes through
 * one truncating clamp for both integer fields, while an int or 64-bit value is stored as given
 * and converted for the others. The factories return autoreleased objects, or nullptr when memory
 * runs out.
 */
#include "data/Number.h"

#include <cmath>
#include <limits>
#include <new>

namespace qx {

namespace {

template <typename I>
I truncateClamped(double value) {
    // NaN must be caught first: it fails both comparisons below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) return 0;
    // Both limits as doubles: the upper one rounds up to 2^31 / 2^63, hence ">=".
    constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<I>::max());
    // For int, 3e9 gives 2147483647 and -2.7 gives -2.
    if (value <= lo) return std::numeric_limits<I>::min();
    if (value >= hi) return std::numeric_limits<I>::max();
    return static_cast<I>(value);  // conversion truncates toward zero
}

Number* autoreleased(Number* obj) {
    if (obj) obj->autorelease();
    return obj;
}

}  // namespace

Number::Number(double value)
    : _intValue(truncateToInt(value)), _doubleValue(value), _longValue(truncateToLong(value)) {}

Number* Number::create(double value) {
    return autoreleased(new (std::nothrow) Number(value));
}

Number* Number::createWithInt(int value) {
    return autoreleased(new (std::nothrow) Number(value, static_cast<double>(value), value));
}

Number* Number::createWithLong(int64_t value) {
    // 3000000000 is held as int 2147483647, with the double and 64-bit fields exact; beyond 2^53
    // the double may be rounded.
    return autoreleased(new (std::nothrow) Number(clampToInt(value), static_cast<double>(value), value));
}

int Number::truncateToInt(double value) {
    return truncateClamped<int>(value);
}

int64_t Number::truncateToLong(double value) {
    return truncateClamped<int64_t>(value);
}

int Number::clampToInt(int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool Number::isEqual(const Ref* other) const {
    if (other == this) return true;
    const Number* n = dynamic_cast<const Number*>(other);
    return n && n->_intValue == _intValue && n->_doubleValue == _doubleValue && n->_longValue == _longValue;
}

Number* Number::copy() const {
    return createWithInt(_intValue);
}

}  // namespace qx
