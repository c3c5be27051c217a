/*
 * Builds scratch-off card records and turns them into JSON text and back. Fresh terms and kept
 * text both end in createWithPromoId, so a record read back carries the date of its reading, not
 * that of the first card. Reading checks each field by itself and then each min/max pair, and
 * refuses the text only when it is no object or lacks a promo id or product. The keys in
 * toKeptText and createFromKeptText must stay the same, or a stored card loses its terms.
 */
#include "store/promotions/ScratchOffCardPromoData.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <new>

#include "data/ReplyReader.h"
#include "data/Rewards.h"
#include "data/SmartLogger.h"
#include "platform/KeyValueStore.h"

namespace {

constexpr const char* kWhere = "ScratchOffCardPromoData::createFromKeptText";

// A finite number of the kept object above the floor (or at it when allowed); else the fallback, logged.
double keptReal(const rapidjson::Value& object, const char* key, double fallback, double floor) {
    double value = 0.0;
    // The second test shuts out the floor itself, whatever the reader lets through: with a floor
    // of 0.0, a kept 0 gives the fallback.
    if (!ReplyReader::readNumber(object, key, floor, DBL_MAX, value) || value <= floor) {
        SmartLogger::log("%s - \"%s\" missing or unusable, %f kept", kWhere, key, fallback);
        return fallback;
    }
    return value;
}

int32_t keptInt(const rapidjson::Value& object, const char* key, int32_t fallback) {
    int value = 0;
    // Whole numbers below 1 count as unusable, so a kept 0 comes back as the fallback.
    if (!ReplyReader::readWhole(object, key, 1, INT_MAX, value)) {
        SmartLogger::log("%s - \"%s\" missing or unusable, %d kept", kWhere, key, fallback);
        return fallback;
    }
    return value;
}

// Missing, of another type and empty all come back as an empty string, so the caller needs one
// test only. The end test must come first, since the end iterator has no value to look at.
std::string keptText(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString()) {
        SmartLogger::log("%s - \"%s\" missing or no text", kWhere, key);
        return std::string();
    }
    return it->value.GetString();
}

}  // namespace

// The record comes back autoreleased: a caller that keeps it must retain it. The nothrow
// allocation turns a lack of memory into nullptr.
ScratchOffCardPromoData* ScratchOffCardPromoData::createWithPromoId(const Terms& terms) {
    auto* record = new (std::nothrow) ScratchOffCardPromoData();
    if (!record || !record->initWithPromoId(terms)) {
        delete record;
        return nullptr;
    }
    record->autorelease();
    return record;
}

bool ScratchOffCardPromoData::initWithPromoId(const Terms& terms) {
    creationDate = Rewards::currentDateStr();
    // Assigns the terms base alone, so the reference count and the date set above stay untouched.
    static_cast<Terms&>(*this) = terms;
    return true;
}

// creationDate is left out on purpose of the format: it is set anew on reading. The doubles must
// be finite, because rapidjson's writer by default puts out no value for NaN or infinity and the
// text would not parse again.
std::string ScratchOffCardPromoData::toKeptText() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("promoid");
    writer.String(promoId.c_str());
    writer.Key("placement");
    writer.String(placement.c_str());
    writer.Key("product_id");
    writer.String(productId.c_str());
    writer.Key("jackpot_symbol_odds_rate");
    writer.Int(jackpotSymbolOddsRate);
    writer.Key("jackpot_multiplier_min");
    writer.Double(jackpotMultiplierMin);
    writer.Key("jackpot_multiplier_max");
    writer.Double(jackpotMultiplierMax);
    writer.Key("is_prize_gems");
    writer.Bool(isPrizeGems);
    writer.Key("base_prize_min");
    writer.Double(basePrizeMin);
    writer.Key("base_prize_max");
    writer.Double(basePrizeMax);
    writer.Key("award_5th_card_prize_coins");
    writer.Double(award5thCardPrizeCoins);
    writer.Key("award_5th_card_prize_gems");
    writer.Int(award5thCardPrizeGems);
    writer.EndObject();
    return buffer.GetString();
}

ScratchOffCardPromoData* ScratchOffCardPromoData::createFromKeptText(const std::string& text) {
    rapidjson::Document document;
    // The store can be edited on the device: a text nested very deep must not run the game thread out of stack.
    if (!ReplyReader::parseStored(text, document) || !document.IsObject()) {
        SmartLogger::log("%s - no object", kWhere);
        return nullptr;
    }
    // Starts with the compiled-in values, which is why a field skipped below still has a usable
    // one.
    Terms terms;
    terms.promoId = keptText(document, "promoid");
    terms.productId = keptText(document, "product_id");
    // Tested before the other fields because these two have no default to fall back on. An empty
    // placement, by contrast, is accepted.
    if (terms.promoId.empty() || terms.productId.empty()) {
        SmartLogger::log("%s - no promo id or product: no card", kWhere);
        return nullptr;
    }
    terms.placement = keptText(document, "placement");
    terms.jackpotSymbolOddsRate = keptInt(document, "jackpot_symbol_odds_rate", kDefaultOddsRate);
    terms.jackpotMultiplierMin = keptReal(document, "jackpot_multiplier_min", kDefaultMultiplierMin, 0.0);
    terms.jackpotMultiplierMax = keptReal(document, "jackpot_multiplier_max", kDefaultMultiplierMax, 0.0);
    // Each bound may be fine alone and still not fit the other: a kept minimum of 5 with no
    // maximum gives 5..1, so both go back to 1..1. An equal pair is a valid fixed multiplier.
    if (terms.jackpotMultiplierMin > terms.jackpotMultiplierMax) {
        SmartLogger::log("%s - multiplier range %f..%f, compiled-in range kept", kWhere, terms.jackpotMultiplierMin,
                         terms.jackpotMultiplierMax);
        terms.jackpotMultiplierMin = kDefaultMultiplierMin;
        terms.jackpotMultiplierMax = kDefaultMultiplierMax;
    }
    terms.basePrizeMin = keptReal(document, "base_prize_min", kDefaultPrizeMin, 0.0);
    terms.basePrizeMax = keptReal(document, "base_prize_max", kDefaultPrizeMax, 0.0);
    // Stricter than the multipliers, as an equal pair is refused too: 1500..1500 becomes
    // 1000..2000. Both ends are replaced together, so a kept bound is not mixed with a default it
    // does not fit.
    if (terms.basePrizeMin >= terms.basePrizeMax) {
        SmartLogger::log("%s - prize range %f..%f, compiled-in range kept", kWhere, terms.basePrizeMin,
                         terms.basePrizeMax);
        terms.basePrizeMin = kDefaultPrizeMin;
        terms.basePrizeMax = kDefaultPrizeMax;
    }
    auto gems = document.FindMember("is_prize_gems");
    if (gems != document.MemberEnd() && gems->value.IsBool()) {
        terms.isPrizeGems = gems->value.GetBool();
    } else {
        SmartLogger::log("%s - \"is_prize_gems\" missing or no flag, coins kept", kWhere);
    }
    terms.award5thCardPrizeCoins = keptReal(document, "award_5th_card_prize_coins", kDefaultAwardCoins, 0.0);
    terms.award5thCardPrizeGems = keptInt(document, "award_5th_card_prize_gems", kDefaultAwardGems);
    return createWithPromoId(terms);
}

ScratchOffCardPromoData* ScratchOffCardPromoData::readAsked() {
    const std::string text = qx::KeyValueStore::getInstance()->getStringForKey(kAskedKey, std::string());
    // An empty text means no card was asked for and is not logged, unlike a text that cannot be
    // read.
    if (text.empty()) return nullptr;
    ScratchOffCardPromoData* asked = createFromKeptText(text);
    if (!asked)
        SmartLogger::log("ScratchOffCardPromoData::readAsked - the card asked for \"%s\" cannot be read", text.c_str());
    return asked;
}

Wallet::Records ScratchOffCardPromoData::recordsOfPurchase() const {
    // Both entries belong in one list: the bought card is written and the ask is emptied by the
    // same commit. The emptied ask is what readAsked takes for no card.
    return {{kBoughtKey, toKeptText()}, {kAskedKey, std::string()}};
}
