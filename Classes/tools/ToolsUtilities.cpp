// The small text, time, colour, number and chance helpers of Tools, the conversions between standard maps
// and engine containers.

#include <algorithm>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <regex>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CoinPackSaleData.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// A float of seconds as whole seconds for the clock texts: negative and NaN count as 0, and values beyond
// the counter's range stop at its end.
unsigned wholeSeconds(double seconds) {
    // Written as a negated comparison because NaN fails every comparison and so lands here too.
    if (!(seconds > 0.0)) return 0;
    // Must come before the cast: converting a double beyond the unsigned range is undefined.
    if (seconds >= static_cast<double>(UINT_MAX)) return UINT_MAX;
    return static_cast<unsigned>(seconds);
}

// The whole part of a double as a 64-bit integer, clamped to its range.
long long wholePart(double value) {
    // NaN is caught first, since it would pass both range checks below and reach the cast.
    if (std::isnan(value)) return 0;
    // 9.2e18 lies just under 2^63 (about 9.223e18), so what gets past both checks fits the cast.
    if (value >= 9.2e18) return LLONG_MAX;
    if (value <= -9.2e18) return LLONG_MIN;
    return static_cast<long long>(value);
}

// Takes two patterns so that a tenth of 0 drops out of the text: 2 and 0 give "2M", 2 and 5 give
// "2.5M". The pattern for both numbers must hold two %d, the other one.
std::string format(const char* pattern, long long whole, long long decimal, const char* wholeOnlyPattern) {
    char text[64];
    if (decimal < 1) {
        std::snprintf(text, sizeof(text), wholeOnlyPattern, static_cast<int>(whole));
    } else {
        std::snprintf(text, sizeof(text), pattern, static_cast<int>(whole), static_cast<int>(decimal));
    }
    return text;
}

// The walk of the weighted picks: the index i with w0 + ... + w(i-1) <= k < w0 + ... + wi for one draw k
// below the sum. The sum is taken in 64 bits so that large server weights cannot wrap it; a sum of 0 or
// less has no valid index.
template <typename Weights, typename WeightOf>
int pickIndex(const Weights& weights, WeightOf weightOf) {
    long long sum = 0;
    for (const auto& entry : weights) sum += weightOf(entry);
    if (sum <= 0) return Tools::NO_ITEM_INDEX;
    // For weights 2, 3, 5 the sum is 10. A draw of 4 leaves 2 after the first entry and -1 after
    // the second, so index 1 is picked; draws 2 to 4 all end there, which is its 3 in 10 chance.
    // An entry of weight 0 leaves k unchanged and cannot be picked.
    long long k = static_cast<long long>(RandomSource::next() % static_cast<unsigned long long>(sum));
    int index = 0;
    for (const auto& entry : weights) {
        k -= weightOf(entry);
        if (k < 0) return index;
        ++index;
    }
    return Tools::NO_ITEM_INDEX;  // not reached: k < sum
}

}  // namespace

// ---- text, time and colour -------------------------------------------------------------------------------

int Tools::getImageFirstLetterPosition(const std::string& path) {
    // The result is an offset into the path: "ui/coin.png" gives 3, a path without a slash 0, and
    // a path ending in a slash its own length.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? 0 : static_cast<int>(slash + 1);
}

bool Tools::IsValidEmail(const std::string& text) {
    // Static, so the costly regex build happens once. The domain needs at least one dot, and its
    // last part must be 2 to 7 letters.
    static const std::regex pattern("^[a-zA-Z0-9_+&*-]+(?:\\.[a-zA-Z0-9_+&*-]+)*@(?:[a-zA-Z0-9-]+\\.)+[a-zA-Z]{2,7}$",
                                    std::regex::ECMAScript);
    return std::regex_match(text, pattern);
}

// Rounds to the nearest second, so 59.6 shows as 01:00, and leaves out full hours: 3661 shows as
// 01:01.
std::string Tools::parseMinuteTimeAsFloatToString(float seconds) {
    const unsigned total = wholeSeconds(std::round(static_cast<double>(seconds)));
    char text[32];
    std::snprintf(text, sizeof(text), "%02u:%02u", total / 60 % 60, total % 60);
    return text;
}

// Cuts the fraction instead of rounding: 59.6 shows as 00:00:59. Hours are not wrapped and may
// grow past two digits.
std::string Tools::parseHourlyTimeAsFloatToString(float seconds) {
    const unsigned total = wholeSeconds(static_cast<double>(seconds));
    char text[32];
    std::snprintf(text, sizeof(text), "%02u:%02u:%02u", total / 3600, total / 60 % 60, total % 60);
    return text;
}

std::vector<std::string> Tools::componentsSeparatedByChars(const std::string& text, const std::string& delimiters) {
    return AppSettings::split(text, delimiters);
}

Color3B Tools::colorWithHexString(const std::string& text) {
    // Also keeps the step over the first character inside the text. That character is skipped
    // whatever it is, normally a '#'.
    if (text.size() < 2) return Color3B::BLACK;
    const char* digits = text.c_str() + 1;
    char* end = nullptr;
    // Reading stops at the first character that is no hex digit. Short forms are not expanded:
    // "#F80" is read as 0x000F80, which gives red 0, green 15, blue 128.
    const unsigned long rgb = std::strtoul(digits, &end, 16);
    // Nothing read (also a sign or blanks in front, which strtoul would skip): black.
    if (end == digits || !std::isxdigit(static_cast<unsigned char>(digits[0]))) return Color3B::BLACK;
    return colorWithHex(static_cast<unsigned int>(rgb));
}

// Expects 0xRRGGBB and ignores higher bits: 0xFF8000 gives 255, 128, 0.
Color3B Tools::colorWithHex(unsigned int rgb) {
    return Color3B(static_cast<GLubyte>((rgb >> 16) & 0xFF), static_cast<GLubyte>((rgb >> 8) & 0xFF),
                   static_cast<GLubyte>(rgb & 0xFF));
}

// 1250 gives 4; for 0 and negative numbers the loop does not run and the result is 0.
int Tools::getNumberOfDigitsInNumber(int64_t number) {
    int digits = 0;
    for (; number > 0; number /= 10) ++digits;
    return digits;
}

// Measures the formatted text, so separators count towards the length as well.
int Tools::getNumberOfDigitsInNumberWithComas(int64_t number) {
    return static_cast<int>(
        ResourceManager::sharedResourceManager()->returnIntegerThousandCommaStringNotCurrency(number).size());
}

std::string Tools::convertDoubleToStringWithOrderOfMagnitude(double value) {
    // Digits are cut, never rounded: 1999 is 1.9K.
    if (value > 1000000000.0) {
        const long long whole = wholePart(value / 1000000000.0);
        // Tenths come from the value in units of a tenth, less ten times the whole part:
        // 1250000000 gives 12.5 - 10 = 2.5, cut to 2, so the text is "1.2B". The M and K branches
        // work the same way.
        const long long decimal = wholePart(value / 100000000.0 - 10.0 * static_cast<double>(whole));
        const std::string thousands =
            ResourceManager::sharedResourceManager()->returnIntegerThousandCommaStringNotCurrency(whole);
        char text[96];
        if (decimal < 1) {
            std::snprintf(text, sizeof(text), "%sB", thousands.c_str());
        } else {
            std::snprintf(text, sizeof(text), "%s.%dB", thousands.c_str(), static_cast<int>(decimal));
        }
        return text;
    }
    if (value > 1000000.0) {
        const long long whole = wholePart(value / 1000000.0);
        return format("%d.%dM", whole, wholePart(value / 100000.0 - 10.0 * static_cast<double>(whole)), "%dM");
    }
    if (value > 1000.0) {
        const long long whole = wholePart(value / 1000.0);
        return format("%d.%dK", whole, wholePart(value / 100.0 - 10.0 * static_cast<double>(whole)), "%dK");
    }
    // Small and negative values are printed whole, without a suffix. The lower clamp is needed
    // because format narrows to int; the upper end is already at most 1000 here.
    const long long whole = std::max<long long>(wholePart(value), INT_MIN);
    return format("%d", whole, 0, "%d");
}

// ---- numbers and chance ----------------------------------------------------------------------------------

float Tools::randomFloatBetween(float a, float b) {
    // The draw is 1 to 2147483647, scaled by 2^-31, so t lies strictly between 0 and 1 as a
    // double. The cast to float can round the largest draws up to 1, so b itself may be returned.
    const double t = (static_cast<double>(RandomSource::next() % 2147483647u) + 1.0) * std::ldexp(1.0, -31);
    return a + (b - a) * static_cast<float>(t);
}

double Tools::randomDoubleBetween(double a, double b) {
    // Both ends can come up here: a draw of 0 gives a, and 2147483647 gives b.
    const double t = static_cast<double>(RandomSource::next() & 0x7FFFFFFFu) / 2147483647.0;
    return a + (b - a) * t;
}

int Tools::generateItemIndexWithOdds(const std::vector<int>& weights) {
    return pickIndex(weights, [](int weight) { return static_cast<long long>(weight); });
}

std::string Tools::generateItemByOdds(const std::map<std::string, int>& weights) {
    // The parameter type matches the map's own entry type, const key included; a plain pair of
    // string and int would copy the key at each step.
    const int index =
        pickIndex(weights, [](const std::pair<const std::string, int>& e) { return static_cast<long long>(e.second); });
    if (index == NO_ITEM_INDEX) return std::string();
    auto picked = weights.begin();
    // The index counts entries in key order, the order in which pickIndex walked the same map.
    std::advance(picked, index);
    return picked->first;
}

int64_t Tools::getRoundDownWithNumberOfDigits(int64_t value, int digits) {
    // 10^(digits+1) must fit in 64 bits; beyond that every value is below the threshold.
    if (digits <= 0 || digits >= 18) return value;
    int64_t unit = 1;
    for (int i = 0; i < digits; ++i) unit *= 10;
    // With digits 2 the unit is 100 and the threshold 1000: 950 stays 950, while 12345 becomes
    // 12300. Negative values fall under the threshold and come back unchanged.
    if (value <= unit * 10) return value;
    return value - value % unit;
}

double Tools::getRoundToMostSignificantDigits(double value, int digits) {
    // Zero has no logarithm to take a magnitude from, so it is returned as it is, like infinities
    // and NaN.
    if (value == 0.0 || !std::isfinite(value)) return value;
    const double magnitude = std::ceil(std::log10(std::fabs(value)));
    // For 12345 and 2 digits the magnitude is 5 and the unit 1000; 12.345 rounds to 12 and the
    // result is 12000.
    const double unit = std::pow(10.0, magnitude - digits);
    return unit * std::round(value / unit);
}

// Needs a nonzero whole: dividing by 0 gives infinity, or NaN for 0 of 0.
float Tools::calculatePercentage(float part, float whole) {
    return part / whole * 100.f;
}

float Tools::distanceBetweenPoint(const Vec2& a, const Vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    // The squares are summed in double, so large coordinates do not overflow a float on the way.
    return static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

// ---- engine containers -----------------------------------------------------------------------------------

Dictionary* Tools::dictionaryFromMap(const std::map<std::string, std::string>& map) {
    Dictionary* dictionary = Dictionary::create();
    for (const auto& entry : map) dictionary->setObject(String::create(entry.second), entry.first);
    return dictionary;
}

Dictionary* Tools::dictionaryFromMap(const std::map<std::string, Ref*>& map) {
    Dictionary* dictionary = Dictionary::create();
    for (const auto& entry : map) dictionary->setObject(entry.second, entry.first);
    return dictionary;
}

bool Tools::areArraysEqual(const Array* a, const Array* b) {
    // Two null arrays count as equal, a null and an existing one do not.
    if (!a || !b) return !a && !b;
    return a->isEqualToArray(b);
}

long long Tools::getRewardAmountForItemID(const Array* packs, const std::string& productId) {
    if (packs) {
        for (Ref* object : *packs) {
            const auto* pack = dynamic_cast<const CoinPackSaleData*>(object);
            // Entries of another type give a null cast and are skipped. The first pack with the id
            // wins, and its free coins are part of the amount.
            if (pack && pack->getProductId() == productId) return pack->getCoins() + pack->getFreeCoins();
        }
    }
    // Crediting some other pack for an id the catalogue does not carry would pay for what was not bought.
    SmartLogger::log("Tools::getRewardAmountForItemID - no coin pack for product id %s, nothing credited",
                     productId.c_str());
    return 0;
}

// ---- utilities ---------------------------------------------------------------------------------------

std::string Tools::generateUUID() {
    try {
        // Seeded from the platform's random source.
        static boost::uuids::random_generator generator;
        return boost::uuids::to_string(generator());
    } catch (const std::exception&) {
        SmartLogger::log("Tools::generateUUID - failed to generate UUID");
        return std::string();
    }
}

bool Tools::hasPrefix(const std::string& text, const std::string& prefix) {
    // A text shorter than the prefix compares as different, and an empty prefix matches every
    // text.
    return text.compare(0, prefix.size(), prefix) == 0;
}
