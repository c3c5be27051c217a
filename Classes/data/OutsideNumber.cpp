#include "data/OutsideNumber.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <limits>

#include "data/SmartLogger.h"

namespace {

template <typename Int>
Int saturate(double value) {
    if (std::isnan(value)) return 0;
    // The limits of a 64-bit integer are not all doubles: compare against the power of two just past the top.
    constexpr double kTop = static_cast<double>(std::numeric_limits<Int>::max()) + 1.0;
    constexpr double kBottom = static_cast<double>(std::numeric_limits<Int>::min());
    if (value >= kTop) return std::numeric_limits<Int>::max();
    if (value <= kBottom) return std::numeric_limits<Int>::min();
    return static_cast<Int>(value);
}

template <typename Int>
Int saturatingSum(Int a, Int b) {
    Int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b < 0 ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
}

}  // namespace

bool OutsideNumber::inRange(double value, double lo, double hi) {
    return std::isfinite(value) && value >= lo && value <= hi;
}

int64_t OutsideNumber::toInt64(double value) {
    return saturate<int64_t>(value);
}

int OutsideNumber::toInt(double value) {
    return saturate<int>(value);
}

int64_t OutsideNumber::saturatingAdd(int64_t a, int64_t b) {
    return saturatingSum(a, b);
}

int OutsideNumber::saturatingAdd(int a, int b) {
    return saturatingSum(a, b);
}

bool OutsideNumber::accepts(int64_t value, int64_t lo, int64_t hi, const char* where, const char* key) {
    if (value >= lo && value <= hi) return true;
    SmartLogger::log("%s - refused %s %" PRId64, where ? where : "OutsideNumber", key ? key : "a value", value);
    return false;
}

int64_t OutsideNumber::nonNegative(int64_t value, const char* source) {
    if (value >= 0) return value;
    SmartLogger::log("OutsideNumber::nonNegative - %" PRId64 " from %s counts as 0", value, source);
    return 0;
}

bool OutsideNumber::wholeOfText(std::string_view text, int64_t& out) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    if (error != std::errc() || stop != end) return false;
    out = value;
    return true;
}

bool OutsideNumber::numberOfText(std::string_view text, double& out) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    // from_chars reads no leading plus and no blanks, knows no locale, and answers an error for a value
    // beyond the double range; "inf" and "nan" read but are not finite.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}
