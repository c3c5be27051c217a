// The promotions' pack tags and the store product ids they stand for.

#include <cctype>

#include "store/promotions/PromotionsManager.h"

namespace {

// The number of "<prefix><n>" with 1 <= n <= count written plainly (no sign, no leading zero), else 0.
int packNumber(const std::string& tag, const std::string& prefix, int count) {
    if (tag.size() <= prefix.size() || tag.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string digits = tag.substr(prefix.size());
    if (digits.size() > 2 || digits[0] == '0') return 0;
    int number = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
        number = number * 10 + (c - '0');
    }
    return number <= count ? number : 0;
}

}  // namespace

std::string PromotionsManager::getConsumableIdByPromoTag(const std::string& tag) {
    if (packNumber(tag, "coinpack", 26) > 0 || packNumber(tag, "gempack", 15) > 0) return "com.kestrova.quorvex." + tag;
    return std::string();
}
