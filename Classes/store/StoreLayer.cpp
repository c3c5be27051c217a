#include "store/StoreLayer.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/String.h"
#include "net/SmartLogger.h"

namespace {

// A whole decimal number filling the text, else 0 (logged): a completion text is never trusted further.
int64_t announcedAmount(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || errno != 0 || *end != '\0' || value < 0) {
        SmartLogger::log("StoreLayer - completion amount \"%s\" unreadable, shown as 0", text.c_str());
        return 0;
    }
    return value;
}

}  // namespace

bool StoreLayer::init() {
    if (!ModalLayer::init()) return false;
    balanceToolPending = false;
    return true;
}

StoreLayer::PriceTexts StoreLayer::priceTexts(const std::string& price) {
    const float p = std::strtof(price.c_str(), nullptr);
    const float dollars = std::floor(p);
    char text[32];
    PriceTexts texts;
    std::snprintf(text, sizeof text, "$%.0f", dollars);
    texts.dollars = text;
    std::snprintf(text, sizeof text, "%.0f", (p - dollars) * 100.f);
    texts.cents = text;
    return texts;
}

void StoreLayer::readAnnouncement(const qx::Ref* object, int64_t& coins, int64_t& gems, int64_t& blackDiamonds) {
    const auto* text = dynamic_cast<const qx::String*>(object);
    const std::string announced = text ? text->getCString() : std::string();
    const size_t comma = announced.find(',');
    if (comma == std::string::npos) return;
    const std::string currency = announced.substr(0, comma);
    const std::string amount = announced.substr(comma + 1);
    if (currency == "coins") {
        coins = announcedAmount(amount);
    } else if (currency == "gems") {
        gems = announcedAmount(amount);
    } else if (currency == "blackDiamonds") {
        blackDiamonds = announcedAmount(amount);
    }
}
