/*
 * Turns a scratch-off offer into a JSON text and back, so that it can be stored and read again
 * after a restart. The factory taking separate values stores them unchecked, while the reader of a
 * kept text doubts everything: small helpers test each number's type and range and fall back to a
 * compiled-in default, with a log line. The promo id and product id have no default, so without
 * them no record is made. Both ways in end in the same init, and the writer and the reader must
 * use the same keys.
 */
#include "casino_games/scratch_off/ScratchOffCardPromoData.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <new>

#include "data/Rewards.h"
#include "net/ReplyReader.h"
#include "net/SmartLogger.h"

namespace {

// Prefix of the log lines below; the helpers are called from that one reader, so it names the
// right place for them too.
constexpr const char* kWhere = "ScratchOffCardPromoData::createFromKeptText";

// A finite number of the kept object above the floor (or at it when allowed); else the fallback, logged.
double keptReal(const rapidjson::Value& object, const char* key, double fallback, double floor) {
    auto it = object.FindMember(key);
    // The order of the tests matters: GetDouble may be called only on a number. The floor itself
    // is refused, so with the 0.0 that the callers pass, a kept 0 gives the fallback and 0.5 is
    // taken.
    if (it == object.MemberEnd() || !it->value.IsNumber() || !std::isfinite(it->value.GetDouble()) ||
        it->value.GetDouble() <= floor) {
        SmartLogger::log("%s - \"%s\" missing or unusable, %f kept", kWhere, key, fallback);
        return fallback;
    }
    return it->value.GetDouble();
}

int32_t keptInt(const rapidjson::Value& object, const char* key, int32_t fallback) {
    auto it = object.FindMember(key);
    // IsInt holds only for a whole number that fits 32 bits, so 50.0 or 3000000000 gives the
    // fallback, as do 0 and negative numbers; 1 is the lowest value taken.
    if (it == object.MemberEnd() || !it->value.IsInt() || it->value.GetInt() < 1) {
        SmartLogger::log("%s - \"%s\" missing or unusable, %d kept", kWhere, key, fallback);
        return fallback;
    }
    return it->value.GetInt();
}

// A missing key, a value of another type and an empty text all come back as "", so a caller that
// needs the text tests for empty alone.
std::string keptText(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString()) {
        SmartLogger::log("%s - \"%s\" missing or no text", kWhere, key);
        return std::string();
    }
    return it->value.GetString();
}

}  // namespace

// The record comes back autoreleased: a caller that needs it beyond the current pool has to retain
// it. A failed allocation gives nullptr, which the deletion below accepts.
ScratchOffCardPromoData* ScratchOffCardPromoData::createWithPromoId(
    const std::string& promoId, const std::string& placement, const std::string& productId,
    int32_t jackpotSymbolOddsRate, double jackpotMultiplierMin, double jackpotMultiplierMax, bool isPrizeGems,
    double basePrizeMin, double basePrizeMax, double award5thCardPrizeCoins, int32_t award5thCardPrizeGems) {
    auto* record = new (std::nothrow) ScratchOffCardPromoData();
    if (!record || !record->initWithPromoId(promoId, placement, productId, jackpotSymbolOddsRate, jackpotMultiplierMin,
                                            jackpotMultiplierMax, isPrizeGems, basePrizeMin, basePrizeMax,
                                            award5thCardPrizeCoins, award5thCardPrizeGems)) {
        delete record;
        return nullptr;
    }
    record->autorelease();
    return record;
}

bool ScratchOffCardPromoData::initWithPromoId(const std::string& promoId_, const std::string& placement_,
                                              const std::string& productId_, int32_t oddsRate, double multiplierMin,
                                              double multiplierMax, bool prizeGems, double prizeMin, double prizeMax,
                                              double awardCoins, int32_t awardGems) {
    // The date is that of this object, not of the offer: the kept text carries none, so a record
    // read back is dated anew.
    creationDate = Rewards::currentDateStr();
    promoId = promoId_;
    placement = placement_;
    productId = productId_;
    jackpotSymbolOddsRate = oddsRate;
    jackpotMultiplierMin = multiplierMin;
    jackpotMultiplierMax = multiplierMax;
    isPrizeGems = prizeGems;
    basePrizeMin = prizeMin;
    basePrizeMax = prizeMax;
    award5thCardPrizeCoins = awardCoins;
    award5thCardPrizeGems = awardGems;
    return true;
}

// A key renamed here without its twin in createFromKeptText would make offers already stored fall
// back to defaults, or be refused if it is an id.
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
    const std::string promoId = keptText(document, "promoid");
    const std::string productId = keptText(document, "product_id");
    if (promoId.empty() || productId.empty()) {
        SmartLogger::log("%s - no promo id or product: no card", kWhere);
        return nullptr;
    }
    double multiplierMin = keptReal(document, "jackpot_multiplier_min", kDefaultMultiplierMin, 0.0);
    double multiplierMax = keptReal(document, "jackpot_multiplier_max", kDefaultMultiplierMax, 0.0);
    // Each bound may be fine alone and the pair still be reversed, for example when a kept minimum
    // meets the default maximum. Both are then replaced, never one, so that the range stays
    // consistent. Equal bounds pass: 5..5 is a fixed multiplier.
    if (multiplierMin > multiplierMax) {
        SmartLogger::log("%s - multiplier range %f..%f, compiled-in range kept", kWhere, multiplierMin, multiplierMax);
        multiplierMin = kDefaultMultiplierMin;
        multiplierMax = kDefaultMultiplierMax;
    }
    double prizeMin = keptReal(document, "base_prize_min", kDefaultPrizeMin, 0.0);
    double prizeMax = keptReal(document, "base_prize_max", kDefaultPrizeMax, 0.0);
    // Stricter than the multipliers: equal bounds are refused as well, so 100..100 gives the
    // compiled-in range.
    if (prizeMin >= prizeMax) {
        SmartLogger::log("%s - prize range %f..%f, compiled-in range kept", kWhere, prizeMin, prizeMax);
        prizeMin = kDefaultPrizeMin;
        prizeMax = kDefaultPrizeMax;
    }
    bool prizeGems = false;
    auto gems = document.FindMember("is_prize_gems");
    if (gems != document.MemberEnd() && gems->value.IsBool()) {
        prizeGems = gems->value.GetBool();
    } else {
        SmartLogger::log("%s - \"is_prize_gems\" missing or no flag, coins kept", kWhere);
    }
    // The language does not fix the order in which these arguments are read; only the order of the
    // log lines depends on it.
    return createWithPromoId(promoId, keptText(document, "placement"), productId,
                             keptInt(document, "jackpot_symbol_odds_rate", kDefaultOddsRate), multiplierMin,
                             multiplierMax, prizeGems, prizeMin, prizeMax,
                             keptReal(document, "award_5th_card_prize_coins", kDefaultAwardCoins, 0.0),
                             keptInt(document, "award_5th_card_prize_gems", kDefaultAwardGems));
}
