/*
 * Turns the number at the end of a pack name into an index in one price table, and short tags into
 * full product ids. Both directions rely on packNumber, whose 0 means "no such pack", with the
 * same two counts, so a pack has a price exactly when its tag has an id.
 */
#include "data/ProductValues.h"

#include <cctype>

namespace {

constexpr const char* kProductPrefix = "com.kestrova.quorvex.";
constexpr const char* kCoinPackPrefix = "com.kestrova.quorvex.coinpack";
constexpr const char* kGemPackPrefix = "com.kestrova.quorvex.gempack";
constexpr int kGemPackCount = 15;
// The price text of coin pack n at index n - 1; gem pack n costs what coin pack n costs.
const char* const kPackValues[] = {
    "USD99.99", "USD49.99", "USD19.99", "USD4.99",  "USD0.99",  "USD79.99", "USD74.99", "USD69.99", "USD59.99",
    "USD39.99", "USD29.99", "USD24.99", "USD14.99", "USD9.99",  "USD2.99",  "USD89.99", "USD84.99", "USD74.99",
    "USD64.99", "USD54.99", "USD44.99", "USD34.99", "USD21.99", "USD7.99",  "USD5.99",  "USD1.99",
};
constexpr int kCoinPackCount = static_cast<int>(sizeof kPackValues / sizeof kPackValues[0]);

}  // namespace

int ProductValues::packNumber(const std::string& id, const std::string& prefix, int count) {
    if (id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string digits = id.substr(prefix.size());
    // At least one digit is left here, since the id is longer than the prefix. Two digits at most
    // keep the number below 100, so the sum cannot overflow.
    if (digits.size() > 2 || digits[0] == '0') return 0;
    int number = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
        number = number * 10 + (c - '0');
    }
    return number <= count ? number : 0;
}

std::string ProductValues::priceText(const std::string& productId) {
    int number = packNumber(productId, kCoinPackPrefix, kCoinPackCount);
    if (number == 0) number = packNumber(productId, kGemPackPrefix, kGemPackCount);
    // "coinpack4" after the prefix gives 4, so index 3 and "USD4.99"; "gempack16" gives 0 and so
    // "".
    return number > 0 ? kPackValues[number - 1] : "";
}

std::string ProductValues::productIdOfTag(const std::string& tag) {
    if (packNumber(tag, "coinpack", kCoinPackCount) > 0 || packNumber(tag, "gempack", kGemPackCount) > 0)
        return kProductPrefix + tag;
    return std::string();
}

std::string ProductValues::productIdOfPack(const std::string& tagOrProductId) {
    const std::string prefix = kProductPrefix;
    const bool full = tagOrProductId.compare(0, prefix.size(), prefix) == 0;
    return productIdOfTag(full ? tagOrProductId.substr(prefix.size()) : tagOrProductId);
}
