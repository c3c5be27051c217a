/*
 * Turns a message dictionary of texts into a typed record and runs its countdown. The static
 * readers turn missing or malformed values into empty text, 0 or false, so initWithParameters can
 * fill the fields without failing. It then starts a one-second tick and, for a pack message,
 * builds the offer from the amounts just read. The record owns that offer until it is destroyed,
 * while the tick runs until stopTick.
 */
#include "store/inbox/InboxMessageData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "store/inbox/SinglePackPromoData.h"

namespace {

constexpr int kOnePackOffer = 3;

qx::Scheduler* scheduler() {
    return qx::Director::getInstance()->getScheduler();
}

// Whole number of a checked amount; beyond the type's range (a message the service would not pass) it
// stops at the range's end rather than being undefined.
template <typename Whole>
Whole wholeOf(double value) {
    // Written as a negated comparison so that NaN gives 0 too, along with zero and negative
    // values.
    if (!(value > 0.0)) return 0;
    // The largest int64_t rounds up when turned into a double, so the test must be "at or above"
    // for the cast below to stay in range. For int, 3e9 stops at 2147483647, while 12.9 becomes
    // 12.
    if (value >= static_cast<double>(std::numeric_limits<Whole>::max())) return std::numeric_limits<Whole>::max();
    return static_cast<Whole>(value);
}

std::string fixed(double value) {
    char text[64];
    // A very large value has more digits than the buffer holds; snprintf then cuts the text at 63
    // characters instead of writing past the end.
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

}  // namespace

// The record is returned autoreleased, so a caller that wants to keep it must retain it. It is
// null only when memory runs out.
InboxMessageData* InboxMessageData::createWithParameters(qx::Dictionary* parameters) {
    auto* record = new (std::nothrow) InboxMessageData();
    if (!record) return nullptr;
    record->initWithParameters(parameters);
    record->autorelease();
    return record;
}

InboxMessageData::~InboxMessageData() {
    stopTick();
    if (singlePackOffer) singlePackOffer->release();
}

std::string InboxMessageData::textOf(qx::Dictionary* parameters, const std::string& key) {
    auto* text = parameters ? dynamic_cast<qx::String*>(parameters->objectForKey(key)) : nullptr;
    return text ? text->getString() : std::string();
}

bool InboxMessageData::readNumber(const std::string& text, double& out) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Each test refuses another kind of text: "abc" has no number at its start, "12abc" leaves a
    // rest, and "1e400" overflows to infinity.
    if (text.empty() || end == text.c_str() || *end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool InboxMessageData::isAmountText(const std::string& text) {
    double value = 0.0;
    return text.empty() || (readNumber(text, value) && value >= 0.0);
}

double InboxMessageData::numberOf(qx::Dictionary* parameters, const std::string& key) {
    const std::string text = textOf(parameters, key);
    double value = 0.0;
    // A missing value reads 0 silently, while a malformed one is logged as well. The result is 0
    // in both cases because readNumber leaves value alone when it fails.
    if (!text.empty() && !readNumber(text, value))
        SmartLogger::log("InboxMessageData - '%s' is not a number: read as 0", key.c_str());
    return value;
}

bool InboxMessageData::flagOf(qx::Dictionary* parameters, const std::string& key) {
    const std::string text = textOf(parameters, key);
    // Whatever is not one of the three false texts counts as true, so "no" or "FALSE" switches the
    // flag on.
    return !(text.empty() || text == "0" || text == "false");
}

bool InboxMessageData::initWithParameters(qx::Dictionary* parameters) {
    promoid = textOf(parameters, "promoid");
    message = textOf(parameters, "message");
    theme = textOf(parameters, "themeTag");
    promoType = textOf(parameters, "promo_type");
    textOnButton = textOf(parameters, "textOnButton");
    duration = numberOf(parameters, "duration");
    showDuration = flagOf(parameters, "show_timer");
    coins = numberOf(parameters, "coins");
    gems = numberOf(parameters, "gems");
    blackDiamonds = numberOf(parameters, "black_diamonds");
    isWithThemeDownloadProgressBar = flagOf(parameters, "progressBar");
    couponSprite = textOf(parameters, "couponSprite");
    expired = false;
    scheduler()->scheduleSelector(schedule_selector(InboxMessageData::onTick), this, 1.0f, false);

    auto* coinpack = parameters ? dynamic_cast<qx::String*>(parameters->objectForKey("coinpack")) : nullptr;
    // The amounts must have been read before this point, as the offer's terms are built from them.
    // Without a "coinpack" text singlePackOffer stays null, and InboxManager::actionSinglePack
    // then buys nothing.
    if (promoType == "SINGLE" && coinpack) {
        PackOfferTerms terms;
        terms.promoId = promoid;
        terms.productId = coinpack->getString();
        terms.coins = wholeOf<int64_t>(coins);
        terms.gems = wholeOf<int>(gems);
        terms.blackDiamonds = wholeOf<int64_t>(blackDiamonds);
        terms.placement = "inbox";
        terms.offerType = kOnePackOffer;
        terms.packBeforeDiscountProductId = "coinpack";
        singlePackOffer = SinglePackPromoData::createWithCoinPack(terms, false);
        // This hold is given back in the destructor.
        if (singlePackOffer) singlePackOffer->retain();
    }
    return true;
}

void InboxMessageData::onTick(float) {
    duration -= 1.0;
    // The test is "below zero", so a duration of 3 goes through 2, 1 and 0 and expires on the
    // fourth tick. The flag is set before the notice is posted, so observers already see the
    // record as expired.
    if (duration < 0.0 && !expired) {
        expired = true;
        duration = 0.0;
        qx::NotificationCenter::getInstance()->postNotification("INBOX_MESSAGE_TIME_EXPIRED", this);
    }
}

void InboxMessageData::stopTick() {
    scheduler()->unscheduleSelector(schedule_selector(InboxMessageData::onTick), this);
}

std::string InboxMessageData::dump() const {
    auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    return "- promoid: " + promoid + "\n- promoType: " + promoType + "\n- message: " + message +
           "\n- duration: " + fixed(duration) + "\n- showDuration: " + flag(showDuration) +
           "\n- textOnButton: " + textOnButton +
           "\n- isWithThemeDownloadProgressBar: " + flag(isWithThemeDownloadProgressBar) + "\n- theme: " + theme +
           "\n- coins: " + fixed(coins) + "\n- gems: " + fixed(gems) + "\n- blackDiamonds: " + fixed(blackDiamonds) +
           "\n" + std::string(58, '-');
}
