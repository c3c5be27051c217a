#pragma once
// The one checked step for a number that comes from outside the game: a server reply, an argument of the Java
// half, a text someone could edit on the device. Such a number may be infinite, NaN, negative where only a
// count makes sense, or far beyond anything the game can pay; converted as it stands (a cast of 1e30 to int64
// is undefined, a cast of 3e39 to float is infinity), it wipes a wallet or wraps a price. So:
//  - inRange: whether a value is finite and within [lo, hi]; a handler refuses its reply (logged, naming the
//    handler and the key) when a value of it is not;
//  - the to* conversions saturate at the target's limits (NaN gives 0), for the places that must turn a
//    computed amount into a whole one;
//  - saturatingAdd adds two counts without wrapping;
//  - nonNegative keeps an amount or a count from taking anything away (logged with its source);
//  - accepts: the check of a whole number the Java half hands over (an amount, a count, a duration), which
//    logs "<where> - refused <key> <value>" for one outside its range;
//  - wholeOfText / numberOfText: a number written as a text (a reply member, a stored text), taken only when
//    the text is that one number as a whole: "1e+308" is no whole number and "12 coins" no number at all,
//    where strtoll and atoi would read 1 and 12.

#include <cstdint>
#include <string_view>

class OutsideNumber {
public:
    OutsideNumber() = delete;

    static bool inRange(double value, double lo, double hi);

    static int64_t toInt64(double value);
    static int toInt(double value);

    static int64_t saturatingAdd(int64_t a, int64_t b);
    static int saturatingAdd(int a, int b);

    // The value, or 0 for a value below 0.
    static int64_t nonNegative(int64_t value, const char* source);

    // Whether value is within [lo, hi]; the refusal of one that is not is logged.
    static bool accepts(int64_t value, int64_t lo, int64_t hi, const char* where, const char* key);

    // A text of decimal digits with an optional leading minus, nothing before or after, that fits 64 bits.
    static bool wholeOfText(std::string_view text, int64_t& out);
    // A text that is one finite number as a whole (a fraction and an exponent allowed), nothing before or after.
    static bool numberOfText(std::string_view text, double& out);
};
