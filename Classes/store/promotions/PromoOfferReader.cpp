/*
 * Turns the JSON members of one offer into typed values. A refused number returns the fallback
 * just as a missing one does, so the return value alone does not tell them apart: the caller reads
 * its members and then asks sound(). int32 and int64 both go through whole, which shares
 * leadingDigits with rawFlag.
 */
#include "store/promotions/PromoOfferReader.h"

#include <climits>
#include <cmath>
#include <limits>

#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "tools/EmailPromoData.h"

namespace {

constexpr const char* kWhere = "PromotionsManager::responseGetPromo";

}  // namespace

// Defined here because the header only forward-declares the record type. Overload resolution
// prefers it to the template, which would look for a promoId field.
std::string PromoOfferReader::promoIdOf(const EmailPromoData* record) {
    return record->getPromoId();
}

// A JSON null counts as missing here, whereas text and flag test only that the key exists and pass
// a null on to ParseUtils.
bool PromoOfferReader::present(const char* key) const {
    return ReplyReader::has(_offer, key) && !_offer[key].IsNull();
}

std::string PromoOfferReader::text(const char* key, const std::string& fallback) const {
    return ReplyReader::has(_offer, key) ? ParseUtils::parseDocumentString(_offer[key], fallback) : fallback;
}

std::string PromoOfferReader::rawText(const char* key) const {
    if (!present(key)) return std::string();
    if (!_offer[key].IsString()) {
        SmartLogger::log("%s - %s: %s is not a text, kept \"\"", kWhere, _group, key);
        return std::string();
    }
    return std::string(_offer[key].GetString(), _offer[key].GetStringLength());
}

// "2" and "1x" are true; "0", "yes" and "" are false, as no digits read as 0.
bool PromoOfferReader::rawFlag(const char* key) const {
    const std::string raw = rawText(key);
    int64_t number = 0;
    return leadingDigits(raw.c_str(), number) && number != 0;
}

bool PromoOfferReader::flag(const char* key, bool fallback) const {
    return ReplyReader::has(_offer, key) ? ParseUtils::parseDocumentBool(_offer[key], fallback) : fallback;
}

int64_t PromoOfferReader::whole(const char* key, int64_t fallback, int64_t max, bool negativeAllowed) {
    if (!present(key)) return fallback;
    const rapidjson::Value& value = _offer[key];
    int64_t number = fallback;
    // rapidjson holds 5.0 as a double, so it falls to the last branch and keeps the fallback
    // without marking the offer unsound.
    if (value.IsNumber() && !value.IsDouble()) {
        if (!ReplyReader::readWhole(value, INT64_MIN, INT64_MAX, number)) {
            refuse(key, "is past 64 bits");
            return fallback;
        }
    } else if (value.IsString()) {
        // A text without leading digits, such as "abc", gives 0 and not the fallback.
        if (!leadingDigits(value.GetString(), number)) {
            refuse(key, "is past 64 bits");
            return fallback;
        }
    } else {
        SmartLogger::log("%s - %s: %s is not a whole number, kept %lld", kWhere, _group, key,
                         static_cast<long long>(fallback));
        return fallback;
    }
    if (number < 0 && !negativeAllowed) {
        refuse(key, "is negative");
        return fallback;
    }
    // The range is symmetric, so int32 refuses -2147483648 even with negatives allowed. The
    // fallback itself is never checked against it.
    if (number > max || number < -max) {
        refuse(key, "is out of range");
        return fallback;
    }
    return number;
}

int PromoOfferReader::int32(const char* key, int fallback, bool negativeAllowed) {
    // The cast cannot narrow: the result is either within the int range or the int fallback.
    return static_cast<int>(whole(key, fallback, std::numeric_limits<int>::max(), negativeAllowed));
}

int64_t PromoOfferReader::int64(const char* key, int64_t fallback) {
    return whole(key, fallback, std::numeric_limits<int64_t>::max());
}

double PromoOfferReader::real(const char* key, double fallback) {
    if (!present(key)) return fallback;
    // The reader answers no number for a text that reads as infinity or NaN (and for a value of another
    // kind, which keeps the fallback).
    const rapidjson::Value& value = _offer[key];
    double number = fallback;
    if (!ParseUtils::tryDocumentDouble(value, number)) {
        if (value.IsString()) refuse(key, "is not finite");
        return fallback;
    }
    if (number < 0.0) {
        refuse(key, "is negative");
        return fallback;
    }
    return number;
}

bool PromoOfferReader::leadingDigits(const char* text, int64_t& out) {
    while (*text == ' ' || *text == '\t' || *text == '\n') ++text;
    bool negative = false;
    // The increment steps past either sign, but only a minus sets negative.
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    uint64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + static_cast<uint64_t>(*text - '0');
        if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    }
    // The magnitude is at most the largest int64_t here, so negating it cannot overflow.
    out = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

// Nothing sets _sound back, so one refusal holds for the reader's whole life.
void PromoOfferReader::refuse(const char* key, const char* why) {
    SmartLogger::log("%s - %s: %s %s: the offer is refused", kWhere, _group, key, why);
    _sound = false;
}
