/*
 * Keeps the odds, amounts and album weights for super-card draws, starting from defaults and
 * replacing them with what a server reply carries. Creating a service only loads the defaults; its
 * owner must call pollServer() to get the machine's values. isRatesLoaded goes true only when all
 * four numbers of a single reply pass their checks. Weights take their own path: they are merged
 * into a copy, swapped in and stored through AppSettings, where the next service picks them up.
 */
#include "collections/SuperCardsRatesService.h"

#include <rapidjson/document.h>

#include <climits>
#include <cmath>
#include <map>
#include <new>
#include <string>

#include "collections/SuperCardsTools.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kWhere = "SuperCardsRatesService::responsePollServer";

// Not retained: it points at the service made last, and is valid only while someone else holds
// that service.
SuperCardsRatesService* s_instance = nullptr;

// The defaults of a bet currency: 0 coins (and any other value), 1 gems, 2 black diamonds.
struct CurrencyDefaults {
    double minimumTotalBet;
    int epicOdds;
    double completionPrize;
};

CurrencyDefaults defaultsForOpenMachine() {
    // The theme is read at each call, so the result follows the open machine, while a service
    // keeps the values it loaded when it was made.
    switch (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme)) {
        case CURRENCY_GEMS:
            // Odds are one in N, so an epic odds of 1 makes the epic draw certain by default on
            // gem and black diamond machines, against one in 50000 on coins.
            return {10000.0, 1, 1000000.0};
        case CURRENCY_BLACK_DIAMONDS:
            return {1.0, 1, 20.0};
        default:
            return {50000.0, 50000, 1000000.0};
    }
}

// A weight as the map or the player data store holds it; false for a value that is not one.
bool weightOf(Ref* value, int& weight) {
    const int read = ParseUtils::getIntegerFromCCObject(value);
    // MISSING is an ordinary int used as a marker, so a weight of exactly that value would count
    // as no weight.
    if (read == ParseUtils::MISSING) return false;
    weight = read;
    return true;
}

// One-in-N odds: a whole number of 32 bits from 1.
bool readOdds(const rapidjson::Value& reply, const char* key, int& out) {
    int value = 0;
    // On failure the field behind out is untouched, which is why the log line can print it as the
    // value kept.
    if (!ReplyReader::readInt(reply, key, value) || value < 1) {
        SmartLogger::log("%s - %s missing or not a whole number from 1, kept %d", kWhere, key, out);
        return false;
    }
    out = value;
    return true;
}

// An amount: a whole number from 1, or a number written with a fraction or exponent above 0; never more than a
// wallet holds.
bool readAmount(const rapidjson::Value& reply, const char* key, double& out) {
    auto member = reply.FindMember(key);
    bool valid = false;
    double value = 0.0;
    if (member != reply.MemberEnd()) {
        const rapidjson::Value& number = member->value;
        int64_t whole = 0;
        // Examples: 1 passes as a whole number and 0 fails its lower limit; 0.5 and 1e3 are parsed
        // as doubles and take the second branch, where 0.0 is within the range but fails the test
        // above 0. The text "500" matches neither branch.
        if (number.IsInt64()) {
            valid = ReplyReader::readWhole(number, int64_t{1}, ReplyReader::kMaxAmount, whole);
            value = static_cast<double>(whole);
        } else if (number.IsDouble() && !number.IsUint64()) {
            valid = ReplyReader::readNumber(number, 0.0, static_cast<double>(ReplyReader::kMaxAmount), value) &&
                    value > 0.0;
        }
    }
    if (!valid) {
        SmartLogger::log("%s - %s missing or not a positive number, kept %.2f", kWhere, key, out);
        return false;
    }
    out = value;
    return true;
}

}  // namespace

SuperCardsRatesService* SuperCardsRatesService::create() {
    auto* service = new (std::nothrow) SuperCardsRatesService();
    if (!service) return nullptr;
    // The map has to exist before init(), because loadDefaultSuperCardAlbumWeights() does nothing
    // without one.
    service->cardAlbumAppearanceWeightDict = Dictionary::create();
    service->cardAlbumAppearanceWeightDict->retain();
    service->init();
    // The newest service takes over at once; an older one stays usable for whoever still holds it.
    s_instance = service;
    service->autorelease();
    return service;
}

SuperCardsRatesService* SuperCardsRatesService::Instance() {
    // A service made here is autoreleased: unless the caller retains it, it goes with the pool and
    // the next call makes another.
    return s_instance ? s_instance : create();
}

SuperCardsRatesService::~SuperCardsRatesService() {
    // An older service often dies after its successor was made, and must then leave the
    // successor's pointer alone.
    if (s_instance == this) s_instance = nullptr;
    if (cardAlbumAppearanceWeightDict) cardAlbumAppearanceWeightDict->release();
}

bool SuperCardsRatesService::init() {
    isRatesLoaded = false;
    loadRates();
    return true;
}

void SuperCardsRatesService::loadRates() {
    // One in 2147483647, the largest 32-bit int, until a reply brings real odds.
    superCardsPackAppearanceOdds = kDefaultPackAppearanceOdds;
    loadDefaultSuperCardAlbumWeights();
    const CurrencyDefaults defaults = defaultsForOpenMachine();
    superCardsMinimumTotalBetForEligibility = defaults.minimumTotalBet;
    oddsForEpicCard = defaults.epicOdds;
    superCardsAlbumCompletionPrize = defaults.completionPrize;
}

void SuperCardsRatesService::loadDefaultSuperCardAlbumWeights() {
    if (!cardAlbumAppearanceWeightDict) return;
    Dictionary* weights = AppSettings::getSuperCardsAlbumAppearanceWeight();
    if (!weights) return;
    for (const DictElement& entry : *weights) {
        int weight = 0;
        // An entry that is not a weight is passed over, so a weight the map already has for that
        // album stays.
        if (!weightOf(entry.getObject(), weight)) continue;
        cardAlbumAppearanceWeightDict->setObject(Integer::create(weight), entry.getStrKey());
    }
}

void SuperCardsRatesService::pollServer() {
    // Cleared before the request goes out, so the flag stays false if no usable reply comes.
    isRatesLoaded = false;
    std::map<std::string, std::string> parameters = AppSettings::getDefaultServerParams();
    parameters["theme"] = g_sCurrentTheme;
    TaskManager::getTaskManager()->requestServerConstants(
        g_baseApiUrl + kEndpoint, Tools::mapToPOST(parameters), kReplyTag, this,
        callfuncO_selector(SuperCardsRatesService::responsePollServer));
}

void SuperCardsRatesService::responsePollServer(Ref* reply) {
    HttpResponse* response = ReplyReader::answered(reply);
    if (!response) {
        isRatesLoaded = false;
        return;
    }
    rapidjson::Document document;
    if (!ReplyReader::readBody(response->getBody(), document, "SuperCardsRatesService::responsePollServer")) return;
    if (document.MemberCount() == 0) return;

    // The results are kept in variables so that every reader runs and each valid value is taken.
    // Chained directly with &&, the first failure would stop the rest from being read.
    const bool packOdds = readOdds(document, "super_cards_pack_appearance_odds", superCardsPackAppearanceOdds);
    auto weights = document.FindMember("super_cards_album_appearance_weight");
    // Weights are merged even when a number fails, and have no say in whether the rates count as
    // loaded.
    if (weights != document.MemberEnd() && weights->value.IsObject()) mergeWeights(weights->value);
    const bool minimumBet =
        readAmount(document, "super_cards_minimum_total_bet_for_eligibility", superCardsMinimumTotalBetForEligibility);
    const bool prize = readAmount(document, "super_cards_album_completion_prize", superCardsAlbumCompletionPrize);
    // readOdds() must stay first in this condition: placed after packOdds, it would be skipped
    // whenever the pack odds were bad.
    if (readOdds(document, "super_cards_odds_for_epic_card", oddsForEpicCard) && packOdds && minimumBet && prize) {
        isRatesLoaded = true;
    }
}

// Example: with A at 5 and B at 0, a reply of A 7, B 9 and C 4 gives A 7, B 0 and C 0. A reply of
// A 0 would leave A at 5.
void SuperCardsRatesService::mergeWeights(const rapidjson::Value& replyWeights) {
    Dictionary* merged = cardAlbumAppearanceWeightDict ? cardAlbumAppearanceWeightDict->copy() : Dictionary::create();
    for (auto member = replyWeights.MemberBegin(); member != replyWeights.MemberEnd(); ++member) {
        const std::string name(member->name.GetString(), member->name.GetStringLength());
        if (name.empty()) continue;
        int weight = 0;
        // Negative numbers are read as valid here and sorted out below: a known album ignores
        // them, a new name still joins with 0. A weight that is not a whole number does not add
        // its name at all.
        if (!ReplyReader::readWhole(member->value, INT_MIN, INT_MAX, weight)) {
            SmartLogger::log("%s - the weight of %s is not a whole number, left out", kWhere, name.c_str());
            continue;
        }
        int current = 0;
        Ref* found = merged->objectForKey(name);
        // A held value that cannot be read as a weight is treated like a new name and becomes 0.
        if (!found || !weightOf(found, current)) {
            merged->setObject(Integer::create(0), name);
            continue;
        }
        // An album at 0 stays at 0 through every later merge, so a reply cannot bring it into the
        // draw.
        if (current != 0 && weight > 0) merged->setObject(Integer::create(weight), name);
    }
    // Swapped in first, since the next line stores the member and not the local map.
    setcardAlbumAppearanceWeightDict(merged);
    AppSettings::setSuperCardsAlbumAppearanceWeight(cardAlbumAppearanceWeightDict);
}

Dictionary* SuperCardsRatesService::getCardAlbumAppearanceWeightDict() const {
    // A copy, so a caller may drop or change albums for its own draw without altering the held
    // weights.
    return cardAlbumAppearanceWeightDict ? cardAlbumAppearanceWeightDict->copy() : Dictionary::create();
}

void SuperCardsRatesService::setcardAlbumAppearanceWeightDict(Dictionary* weights) {
    // Null is ignored, so the map cannot be taken away through this setter.
    if (!weights || weights == cardAlbumAppearanceWeightDict) return;
    weights->retain();
    if (cardAlbumAppearanceWeightDict) cardAlbumAppearanceWeightDict->release();
    cardAlbumAppearanceWeightDict = weights;
}

int SuperCardsRatesService::getDefaultSuperCardsPackAppearanceOdds() {
    return kDefaultPackAppearanceOdds;
}

double SuperCardsRatesService::getDefaultSuperCardsMinimumTotalBetForEligibility() {
    // Worked out for the machine open now, which may differ from the one a living service was made
    // for.
    return defaultsForOpenMachine().minimumTotalBet;
}

int SuperCardsRatesService::getDefaultOddsForEpicCard() {
    return defaultsForOpenMachine().epicOdds;
}

double SuperCardsRatesService::getDefaultSuperCardsAlbumCompletionPrize() {
    return defaultsForOpenMachine().completionPrize;
}

Dictionary* SuperCardsRatesService::getDefaultSuperCardsAlbumAppearanceWeight() {
    return SuperCardsTools::getDefaultWeightOddsDictionary();
}
