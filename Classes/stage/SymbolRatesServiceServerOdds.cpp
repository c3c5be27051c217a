// SymbolRatesService: the odds reply of "getgameconstants.php", its fallback to the compiled-in odds, and
// the feature parameter polls ("getbehindreelsparams.php", "getcarddrawodds.php",
// "getmagicalchestparams.php").

#include <rapidjson/document.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/SymbolType.h"
#include "net/TaskManager.h"
#include "stage/BaseStage.h"
#include "stage/SymbolRatesService.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Length the probabilities list must reach: the highest element read is 24, so a shorter list is
// refused before it is indexed. A longer one passes and its extra elements are ignored.
constexpr int kProbabilitiesCount = 25;
constexpr int kServerSpecialOffset = 20;  // elements 20-24: scatter, bonus, jackpot, mystery box, wild

// One row ties a JSON member name to the slot of m_nFeatureParams it fills. The surprises, the
// money train and the magical chest all describe their members with it, so a new plain parameter
// needs a row rather than new parsing code.
struct ParamMember {
    const char* key;
    FeatureParam param;
    int smallest;  // a smaller value leaves the field as it is
};

// The member's integer when it is one (wrong types and null count as absent).
bool memberInt(const rapidjson::Value& object, const char* key, int& out) {
    // The whole int range is let through, negatives included, so the callers each add their own
    // lower bound before they store the value.
    return ReplyReader::readWhole(object, key, INT_MIN, INT_MAX, out);
}

// Null stands alike for an absent member, a JSON null and a value of another type; a caller that
// logs wrong types but stays silent on absent ones has to call FindMember itself. The pointer
// looks into the parsed document and is valid only as long as that document lives.
const rapidjson::Value* memberObject(const rapidjson::Value& object, const char* key) {
    auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsObject()) return nullptr;
    return &member->value;
}

// Each surprise object of the odds reply: its members by the smallest value taken, then its ranges checked as a
// whole.
struct Surprise {
    // Name of the object in the reply, and also the key by which logSurprise picks its log line.
    const char* key;
    std::vector<ParamMember> members;
    // Both slots of a pair must be filled by the members above, because a refused pair is put back
    // from a copy taken before those members were read.
    std::vector<std::pair<FeatureParam, FeatureParam>> ranges;  // (min, max) the surprise draws between
};

// Lower bounds differ by member: probabilities and multipliers start at 1, while the gem
// probabilities and the santa's spin counts may be 0. With {"prob": 0, "minbetween": 5} for the
// genie, the probability stays as it was and the 5 is taken. A new surprise needs a row here, plus
// a branch in logSurprise if its values are to be logged.
const Surprise kSurprises[] = {
    {"flyingsack",
     {{"prob", FP_FLYING_SACK_PROBABILITY, 1},
      {"minbetween", FP_SPINS_WITHOUT_FLYING_SACK, 1},
      {"minwintotalbetdependant", FP_FLYING_SACK_MIN_WIN, 1},
      {"maxwintotalbetdependant", FP_FLYING_SACK_MAX_WIN, 1},
      {"gemprob", FP_FLYING_GEM_SACK_PROBABILITY, 0},
      {"gemmultiplier", FP_FLYING_GEM_SACK_MULTIPLIER, 1}},
     {{FP_FLYING_SACK_MIN_WIN, FP_FLYING_SACK_MAX_WIN}}},
    {"flyingdiamond",
     {{"prob", FP_FLYING_DIAMOND_PROBABILITY, 1},
      {"minbetween", FP_SPINS_WITHOUT_FLYING_DIAMOND, 1},
      {"minwin", FP_FLYING_DIAMOND_MIN_WIN, 1},
      {"maxwin", FP_FLYING_DIAMOND_MAX_WIN, 1},
      {"gemprob", FP_FLYING_GEM_PROBABILITY, 0},
      {"gemmultiplier", FP_FLYING_GEM_MULTIPLIER, 1}},
     {{FP_FLYING_DIAMOND_MIN_WIN, FP_FLYING_DIAMOND_MAX_WIN}}},
    {"genie",
     {{"prob", FP_GENIE_PROBABILITY, 1},
      {"minbetween", FP_SPINS_WITHOUT_GENIE, 1},
      {"minwilds", FP_GENIE_MIN_WILDS, 1},
      {"maxwilds", FP_GENIE_MAX_WILDS, 1}},
     {{FP_GENIE_MIN_WILDS, FP_GENIE_MAX_WILDS}}},
    {"leprechaun",
     {{"prob", FP_LEPRECHAUN_PROBABILITY, 1},
      {"minbetween", FP_SPINS_WITHOUT_LEPRECHAUN, 1},
      {"minwilds", FP_LEPRECHAUN_MIN_WILDS, 1},
      {"maxwilds", FP_LEPRECHAUN_MAX_WILDS, 1}},
     {{FP_LEPRECHAUN_MIN_WILDS, FP_LEPRECHAUN_MAX_WILDS}}},
    {"hotmachine", {{"prob", FP_HOT_MACHINE_PROBABILITY, 1}}, {}},
    {"rotatingsanta",
     {{"prob", FP_ROTATING_SANTA_PROBABILITY, 1},
      {"minbetween", FP_SPINS_WITHOUT_ROTATING_SANTA, 0},
      {"minfreespins", FP_ROTATING_SANTA_MIN_FREE_SPINS, 0},
      {"maxfreespins", FP_ROTATING_SANTA_MAX_FREE_SPINS, 0}},
     {{FP_ROTATING_SANTA_MIN_FREE_SPINS, FP_ROTATING_SANTA_MAX_FREE_SPINS}}},
};

// Balance text for the three parameter polls: 1250.5 becomes "1250.500000". The odds request
// formats the same balance with one decimal in oddsRequestFields instead.
std::string coinsWithSixDecimals() {
    char coins[64];
    std::snprintf(coins, sizeof coins, "%f", g_rMyBalance);
    return coins;
}

}  // namespace

// ---- the odds reply -------------------------------------------------------------------------------------

void SymbolRatesService::responseTryLoadingOddsFromServer(int status, const std::string& body) {
    // Any status but 200 switches to the compiled-in odds. A 200 whose body cannot be read is
    // handled differently: it returns below and leaves the odds in force.
    if (status != 200) {
        loadOddsAfterFailedRequest();
        return;
    }
    rapidjson::Document document;
    if (!ReplyReader::readBody(body, document, "SymbolRatesService::responseTryLoadingOddsFromServer")) return;

    auto overrideMember = document.FindMember("should_override_server_odds");
    // Only the JSON literal true counts; an absent member, 1 or "true" all give false.
    const bool shouldOverride = overrideMember != document.MemberEnd() && overrideMember->value.IsTrue();
    // Set in both cases, because loadOddsAfterFailedRequest turns the flag on and a later good
    // reply has to be able to turn it off again.
    setShouldOverrideServerOdds(shouldOverride);
    if (shouldOverride) {
        updateOddsNameForConstantOddsStages();
        return;
    }
    // The ratios come first because this odds type depends on them: when they are absent or
    // refused, the handling ends before weights, reel stops, surprises or card draw chance are
    // touched. The later steps are independent of one another, and each keeps its own old values
    // on bad input.
    if (m_eOddsType == ODDS_TYPE_GUARANTEED_WILD_COLUMN && !takeWildColumnRatios(document)) return;
    takeSymbolWeights(document);
    takeRetroReelStops(document);
    takeSurprises(document);
    takeCardDrawChance(document);

    // Has to follow takeSymbolWeights, which writes the server's weights for these two symbols
    // along with the rest and would undo the zeros.
    if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == CURRENCY_BLACK_DIAMONDS)
        overrideSpecificOddsWithOddsDictionary({{JACKPOT_SYMBOL, 0}, {MYSTERYBOX_SYMBOL, 0}});

    const int* w = m_nSymbolRates;
    SmartLogger::log("SC:%d %d %d %d %d %d %d %d    %d %d [buffer symbol count]  %d %d %d %d %d %d", w[0], w[1], w[2],
                     w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10], w[11], w[12], w[13], w[14], w[15]);
    // Posted last, so that listeners find the values already in place. It also goes out when
    // single pieces of the reply were refused and kept their old values.
    NotificationCenter::getInstance()->postNotification(kLoadedFromServerSuccessEvent);
}

// True only when a full set of ratios has been stored. On false m_nWildColumnRatios is unchanged,
// and the caller stops there.
bool SymbolRatesService::takeWildColumnRatios(const rapidjson::Value& reply) {
    auto wilds = reply.FindMember("guaranteedWilds");
    // An absent, empty or non-array member is turned down silently; only a list with unusable
    // content reaches the log below.
    if (wilds == reply.MemberEnd() || !wilds->value.IsArray() || wilds->value.Empty()) return false;
    // The ratios are the shares of the wild column draw: five integers, none negative, not all 0.
    const rapidjson::Value& list = wilds->value;
    // The length is checked before the loop indexes the list. Extra elements beyond the wild
    // columns are ignored.
    bool valid = list.Size() >= static_cast<rapidjson::SizeType>(SymbolRatesTable::kWildColumns);
    // Summed in 64 bits so that the check against INT_MAX can work: two ratios of 2000000000 each
    // fit an int, but their sum of 4000000000 does not.
    int64_t sum = 0;
    // Values are collected here and copied only after the whole list has passed, so a bad fourth
    // element cannot leave three new ratios mixed with two old ones. For example [10, 20, 30, 20,
    // 20] is taken, while [0, 0, 0, 0, 0] and [10, 20, 30, -1, 20] are refused.
    int ratios[SymbolRatesTable::kWildColumns] = {};
    for (int i = 0; valid && i < SymbolRatesTable::kWildColumns; ++i) {
        valid = ReplyReader::readWhole(list[i], 0, INT_MAX, ratios[i]);
        if (valid) sum += ratios[i];
    }
    if (!valid || sum <= 0 || sum > INT_MAX) {
        SmartLogger::log(
            "SymbolRatesService::responseTryLoadingOddsFromServer - guaranteedWilds refused, "
            "ratios kept");
        return false;
    }
    for (int i = 0; i < SymbolRatesTable::kWildColumns; ++i) m_nWildColumnRatios[i] = ratios[i];
    return true;
}

// Takes the weights as a set or not at all, and adopts the odds id only together with accepted
// weights.
void SymbolRatesService::takeSymbolWeights(const rapidjson::Value& reply) {
    auto probabilities = reply.FindMember("probabilities");
    if (probabilities == reply.MemberEnd() || !probabilities->value.IsArray() || probabilities->value.Empty()) return;
    const rapidjson::Value& list = probabilities->value;
    // The weights are the shares of the reel draw's modulus: all of them integers, none negative,
    // their sum above 0 and within an int. Anything else keeps the weights and the odds id in force.
    int weights[SYMBOL_RATE_COUNT] = {};
    bool valid = list.Size() >= static_cast<rapidjson::SizeType>(kProbabilitiesCount);
    for (int i = 0; valid && i < SYMBOL_RATE_COUNT; ++i) {
        // The random symbol has no element in the list. Its weight stays at the 0 it was
        // initialised with, and that 0 is stored with the others.
        if (i == RANDOM_SYMBOL) continue;
        // The server's list and the local enum number the symbols differently. Below RANDOM_SYMBOL
        // the indices match; the special symbols are shifted so that SCATTER_SYMBOL reads element
        // 20, the next one 21, and so on. Elements between the last ordinary symbol and 20 are
        // never read.
        const int element = i < RANDOM_SYMBOL ? i : i - SCATTER_SYMBOL + kServerSpecialOffset;
        valid = ReplyReader::readWhole(list[element], 0, INT_MAX, weights[i]);
    }
    int64_t sum = 0;
    for (int weight : weights) sum += weight;
    // valid is tested first because a failed read ends the loop early, which leaves a sum of only
    // some weights.
    if (!valid || sum <= 0 || sum > INT_MAX) {
        SmartLogger::log(
            "SymbolRatesService::responseTryLoadingOddsFromServer - probabilities refused, "
            "weights kept");
        return;
    }
    // Read after the weights have passed, so a refused list cannot rename the odds. If the reply
    // carries no id, the weights are still taken and the present id stays.
    std::string oddsID;
    ReplyReader::readString(reply, "odds_id", oddsID);
    if (!oddsID.empty()) {
        m_sOddsID = oddsID;
        Dictionary* info = Dictionary::create();
        info->setObject(String::create(m_sOddsID), "oddsID");
        NotificationCenter::getInstance()->postNotification(kSetSymbolOddsEvent, info);
    }
    for (int i = 0; i < SYMBOL_RATE_COUNT; ++i) m_nSymbolRates[i] = weights[i];
}

void SymbolRatesService::takeRetroReelStops(const rapidjson::Value& reply) {
    const rapidjson::Value* stops = memberObject(reply, "reelstopnonsymbolrate");
    // A missing, wrongly typed or empty block resets all reels instead of keeping them: retro
    // machines go back to the table, the others get the largest int. As the N of a one-in-N
    // chance, that makes such a stop all but impossible.
    if (!stops || stops->MemberCount() == 0) {
        for (int i = 0; i < SymbolRatesTable::kRetroReels; ++i) {
            m_nRetroReelStopOnNoSymbol[i] =
                m_eOddsType == ODDS_TYPE_RETRO ? SymbolRatesTable::retroStopOnNoSymbol()[i] : 2147483647;
        }
        return;
    }
    static const char* const kReels[SymbolRatesTable::kRetroReels] = {"reel_1", "reel_2", "reel_3"};
    // Each reel is judged alone, and an absent one is logged as refused too. With {"reel_1": 4,
    // "reel_2": 0}, reel 1 becomes 4 while reels 2 and 3 keep their values.
    for (int i = 0; i < SymbolRatesTable::kRetroReels; ++i) {
        int chance = 0;
        // One chance in N per stop: N below 1 would be a zero or negative modulus.
        if (memberInt(*stops, kReels[i], chance) && chance >= 1) {
            m_nRetroReelStopOnNoSymbol[i] = chance;
        } else {
            SmartLogger::log("SymbolRatesService::responseTryLoadingOddsFromServer - %s refused, kept %d", kReels[i],
                             m_nRetroReelStopOnNoSymbol[i]);
        }
    }
}

// Members are written straight into m_nFeatureParams and the ranges are checked afterwards, since
// a reply may send just one end of a range and that end must be judged against the value already
// in force.
void SymbolRatesService::takeSurprises(const rapidjson::Value& reply) {
    for (const Surprise& surprise : kSurprises) {
        auto found = reply.FindMember(surprise.key);
        // Absent and null mean the server has nothing to say about this surprise, so nothing is
        // logged; any other non-object is reported.
        if (found == reply.MemberEnd() || found->value.IsNull()) continue;
        if (!found->value.IsObject()) {
            SmartLogger::log("SymbolRatesService::responseTryLoadingOddsFromServer - %s is no object, kept",
                             surprise.key);
            continue;
        }
        // The copy is taken anew for each surprise, so it already holds what earlier surprises in
        // the same reply have changed.
        int before[FEATURE_PARAM_COUNT];
        for (int i = 0; i < FEATURE_PARAM_COUNT; ++i) before[i] = m_nFeatureParams[i];
        for (const ParamMember& member : surprise.members) {
            int value = 0;
            // A wrong type or a value below the bound skips just this member, without a log line.
            if (memberInt(found->value, member.key, value) && value >= member.smallest)
                m_nFeatureParams[member.param] = value;
        }
        // A range the surprise draws in (wins, wilds, free spins) must not be empty: a minimum above the
        // maximum keeps the whole range in force.
        for (const auto& range : surprise.ranges) {
            // With wins of 5-10 in force, a reply holding only a minimum of 8 gives 8-10. A
            // minimum of 12 would give 12-10, so both ends return to 5-10. Equal ends pass. The
            // surprise's other members, such as its probability, keep their new values either way.
            if (m_nFeatureParams[range.first] > m_nFeatureParams[range.second]) {
                // Logged before the restore below, while the refused numbers are still in the
                // array.
                SmartLogger::log(
                    "SymbolRatesService::responseTryLoadingOddsFromServer - %s range %d-%d refused, "
                    "kept %d-%d",
                    surprise.key, m_nFeatureParams[range.first], m_nFeatureParams[range.second], before[range.first],
                    before[range.second]);
                m_nFeatureParams[range.first] = before[range.first];
                m_nFeatureParams[range.second] = before[range.second];
            }
        }
        logSurprise(surprise.key);
    }
}

// Reads through the getters, so the log shows what the rest of the game is given. A key without a
// branch, such as "hotmachine", logs nothing.
void SymbolRatesService::logSurprise(const std::string& key) const {
    if (key == "flyingsack") {
        SmartLogger::log("FS: %i, %i, %i, %i, %i, %i", returnFlyingSackProbability(), returnSpinsWithoutFlyingSack(),
                         returnFlyingSackMinWin(), returnFlyingSackMaxWin(), returnFlyingGemSackProbability(),
                         returnFlyingGemSackMultiplier());
    } else if (key == "flyingdiamond") {
        SmartLogger::log("FD: %i, %i, %i, %i, %i, %i", returnFlyingDiamondProbability(),
                         returnSpinsWithoutFlyingDiamond(), returnFlyingDiamondMinWin(), returnFlyingDiamondMaxWin(),
                         returnFlyingGemProbability(), returnFlyingGemMultiplier());
    } else if (key == "genie") {
        SmartLogger::log("GEN: %i, %i, %i, %i", returnGenieProbability(), returnSpinsWithoutGenie(),
                         returnGenieMinWilds(), returnGenieMaxWilds());
    } else if (key == "leprechaun") {
        SmartLogger::log("LEP: %i, %i, %i, %i", returnLeprechaunProbability(), returnSpinsWithoutLeprechaun(),
                         returnLeprechaunMinWilds(), returnLeprechaunMaxWilds());
    } else if (key == "rotatingsanta") {
        SmartLogger::log("RSP: %i, %i, %i, %i", returnRotatingSantaProbability(), returnSpinsWithoutRotatingSanta(),
                         returnRotatingSantaMinFreeSpins(), returnRotatingSantaMaxFreeSpins());
    }
}

void SymbolRatesService::takeCardDrawChance(const rapidjson::Value& reply) {
    // The gamble's chance of the guessed colour, a percentage: anything but a whole number from 1 to 100
    // keeps the chance in force.
    auto cardDraw = reply.FindMember("carddraw");
    // No card draw in the reply is normal and passes silently; a present but unusable one is
    // logged.
    if (cardDraw == reply.MemberEnd() || cardDraw->value.IsNull()) return;
    int chance = 0;
    // The object test must come first, because looking up a member in a value that is no object
    // breaks rapidjson's precondition.
    if (cardDraw->value.IsObject() && memberInt(cardDraw->value, "prob", chance) && chance >= 1 &&
        chance <= SymbolRatesService::kMaxCardDrawProbability) {
        m_nFeatureParams[FP_CARD_DRAW_PROBABILITY] = chance;
    } else {
        SmartLogger::log("SymbolRatesService::responseTryLoadingOddsFromServer - carddraw refused, kept %d",
                         returnCardDrawProbability());
    }
}

// Replaces server odds with compiled-in ones when the request fails. The order matters at the end:
// the failure event is posted after the tables, the feature parameters and the retro rates are
// set, so listeners do not meet half-loaded odds.
void SymbolRatesService::loadOddsAfterFailedRequest() {
    setShouldOverrideServerOdds(true);
    // Uses the line count recorded when the request was sent: 10 lines or more load the standard
    // table, 9 or fewer load the low-lines table under its own odds id.
    if (m_nOddsRequestLines > 9) {
        loadDefaultOddsFromSymbolRatesArray(SymbolRatesTable::standardBaseTable());
    } else {
        m_sOddsID = "DEFAULT-E";
        Dictionary* info = Dictionary::create();
        info->setObject(String::create(m_sOddsID), "oddsID");
        NotificationCenter::getInstance()->postNotification(kSetSymbolOddsEvent, info);
        loadDefaultOddsFromSymbolRatesArray(SymbolRatesTable::lowLinesBaseTable());
    }
    resetFeatureParamsAfterFailedRequest();
    if (m_eOddsType == ODDS_TYPE_RETRO) loadDefaultRatesForRetroStyleMachine();
    NotificationCenter::getInstance()->postNotification(kLoadedFromServerFailureEvent);
}

// ---- feature parameter polls ----------------------------------------------------------------------------

void SymbolRatesService::pollServerForBehindReelsParams() {
    std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
    params["version"] = Tools::getVersionApp();
    params["coins"] = coinsWithSixDecimals();
    params["theme"] = g_sCurrentTheme;
    // Unlike the odds request, the three polls name this service as the callback target, so their
    // replies arrive directly in its response methods.
    TaskManager::getTaskManager()->requestServerConstants(
        g_baseApiUrl + "getbehindreelsparams.php", Tools::mapToPOST(params), g_sCurrentTheme, this,
        callfuncO_selector(SymbolRatesService::responsePollServerForBehindReelsParams));
}

void SymbolRatesService::pollServerForCardDrawProbability() {
    pollServerForCardDrawProbability(AppSettings::getDefaultServerParams());
}

// The map is taken by value, so the additions below do not reach the caller's copy; entries named
// "version" or "coins" that the caller supplied are overwritten.
void SymbolRatesService::pollServerForCardDrawProbability(std::map<std::string, std::string> params) {
    params["version"] = Tools::getVersionApp();
    params["coins"] = coinsWithSixDecimals();
    TaskManager::getTaskManager()->requestServerConstants(
        g_baseApiUrl + "getcarddrawodds.php", Tools::mapToPOST(params), g_sCurrentTheme, this,
        callfuncO_selector(SymbolRatesService::responsePollServerForCardDrawProbability));
}

void SymbolRatesService::pollServerForMagicalChestParams() {
    // Shorthand for callers without fields of their own; the overload below adds the version,
    // balance and theme.
    pollServerForMagicalChestParams(AppSettings::getDefaultServerParams());
}

void SymbolRatesService::pollServerForMagicalChestParams(std::map<std::string, std::string> params) {
    params["version"] = Tools::getVersionApp();
    params["coins"] = coinsWithSixDecimals();
    params["theme"] = g_sCurrentTheme;
    TaskManager::getTaskManager()->requestServerConstants(
        g_baseApiUrl + "getmagicalchestparams.php", Tools::mapToPOST(params), g_sCurrentTheme, this,
        callfuncO_selector(SymbolRatesService::responsePollServerForMagicalChestParams));
}

void SymbolRatesService::responsePollServerForBehindReelsParams(Ref* reply) {
    rapidjson::Document document;
    const HttpResponse* response =
        ReplyReader::read(reply, document, "SymbolRatesService::responsePollServerForBehindReelsParams");
    if (!response) return;
    SmartLogger::log("SymbolRatesService::reponsePollServerForBehindReelsParams - %s", response->getBody().c_str());
    int value = 0;
    if (const rapidjson::Value* appearance = memberObject(document, "behindreelsappereance")) {
        // The two members are taken independently. The probability must be at least 1, while a gap
        // of 0 spins is allowed.
        if (memberInt(*appearance, "prob", value) && value >= 1) m_nFeatureParams[FP_BEHIND_REELS_PROBABILITY] = value;
        if (memberInt(*appearance, "minbetween", value) && value >= 0)
            m_nFeatureParams[FP_SPINS_WITHOUT_BEHIND_REELS] = value;
    }
    // The money train's block: absent or null pieces are skipped; a piece of another type, and a member
    // that is no 32-bit integer or is negative, keeps the value in force and is logged.
    const char* const where = "SymbolRatesService::responsePollServerForBehindReelsParams";
    // Looked up directly rather than through memberObject, which could not tell an absent block
    // from one of the wrong type, and only the latter is logged.
    auto experiences = document.FindMember("behindreelsexperiencearray");
    if (experiences == document.MemberEnd() || experiences->value.IsNull()) return;
    if (!experiences->value.IsObject()) {
        SmartLogger::log("%s - behindreelsexperiencearray is no object, the money train's values kept", where);
        return;
    }
    auto trainMember = experiences->value.FindMember("moneytrain");
    if (trainMember == experiences->value.MemberEnd() || trainMember->value.IsNull()) return;
    if (!trainMember->value.IsObject()) {
        SmartLogger::log("%s - moneytrain is no object, its values kept", where);
        return;
    }
    const rapidjson::Value* train = &trainMember->value;
    // Whether a present member is taken: an integer of 0 or more.
    const auto takes = [train, where](const char* key, int& out, long long kept) {
        // An absent or null member returns false silently and a bad one returns false with a log
        // line; in both cases the caller leaves its stored value alone.
        auto member = train->FindMember(key);
        if (member == train->MemberEnd() || member->value.IsNull()) return false;
        if (ReplyReader::readWhole(member->value, 0, INT_MAX, out)) return true;
        // kept serves only this message. It is a long long so that the int parameters and the
        // reward limit can share one format.
        SmartLogger::log("%s - moneytrain %s refused, kept %lld", where, key, kept);
        return false;
    };
    static const ParamMember kTrain[] = {
        {"odds_for_appearance", FP_MONEY_TRAIN_APPEARANCE_ODDS, 0},
        {"coin_factor", FP_MONEY_TRAIN_COIN_FACTOR, 0},
        {"gem_factor", FP_MONEY_TRAIN_GEM_FACTOR, 0},
        {"coin_both_factor", FP_MONEY_TRAIN_COIN_BOTH_FACTOR, 0},
        {"gem_both_factor", FP_MONEY_TRAIN_GEM_BOTH_FACTOR, 0},
        {"coins_chest_odds", FP_MONEY_TRAIN_COIN_CHEST_ODDS, 0},
        {"gem_chest_odds", FP_MONEY_TRAIN_GEM_CHEST_ODDS, 0},
        {"both_chest_odds", FP_MONEY_TRAIN_BOTH_CHEST_ODDS, 0},
    };
    for (const ParamMember& member : kTrain) {
        if (takes(member.key, value, m_nFeatureParams[member.param])) m_nFeatureParams[member.param] = value;
    }
    // The limit has its own field outside m_nFeatureParams, hence the separate step. It is still
    // read as an int, so a value above 2147483647 is refused and the old limit stays.
    if (takes("max_coins_reward", value, m_lMoneyTrainMaxCoinsReward)) m_lMoneyTrainMaxCoinsReward = value;
}

void SymbolRatesService::responsePollServerForCardDrawProbability(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "SymbolRatesService::responsePollServerForCardDrawProbability")) return;
    auto cardDraw = document.FindMember("carddraw");
    if (cardDraw == document.MemberEnd() || cardDraw->value.IsNull()) return;
    const rapidjson::Value* behindReels = memberObject(document, "behindreels");
    int value = 0;
    if (behindReels && memberInt(*behindReels, "prob", value) && value >= 1)
        m_nFeatureParams[FP_CARD_DRAW_PROBABILITY] = value;
}

void SymbolRatesService::responsePollServerForMagicalChestParams(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "SymbolRatesService::responsePollServerForMagicalChestParams")) return;
    // The three chest weights may be 0 (a kind the server turns off; all three 0 give the coin chest); the
    // appearance is a one-in-N chance and the factors multiply the prize, so they stay 1 or more.
    static const ParamMember kChest[] = {
        {"odds_for_appearance", FP_MAGICAL_CHEST_APPEARANCE_ODDS, 1},
        {"coin_factor", FP_MAGICAL_CHEST_COIN_FACTOR, 1},
        {"gem_factor", FP_MAGICAL_CHEST_GEM_FACTOR, 1},
        {"coin_both_factor", FP_MAGICAL_CHEST_COIN_BOTH_FACTOR, 1},
        {"gem_both_factor", FP_MAGICAL_CHEST_GEM_BOTH_FACTOR, 1},
        {"coins_chest_odds", FP_MAGICAL_CHEST_COIN_CHEST_ODDS, 0},
        {"gem_chest_odds", FP_MAGICAL_CHEST_GEM_CHEST_ODDS, 0},
        {"both_chest_odds", FP_MAGICAL_CHEST_BOTH_CHEST_ODDS, 0},
    };
    int value = 0;
    // The members sit at the top level of the reply, not in a nested object. A gem_chest_odds of 0
    // is taken, whereas a coin_factor of 0 is below its bound of 1 and is logged and kept out.
    for (const ParamMember& member : kChest) {
        // This first lookup exists to separate absent or null members, which are skipped quietly,
        // from present but unusable ones, which are logged.
        auto found = document.FindMember(member.key);
        if (found == document.MemberEnd() || found->value.IsNull()) continue;
        if (memberInt(document, member.key, value) && value >= member.smallest) {
            m_nFeatureParams[member.param] = value;
        } else {
            SmartLogger::log("SymbolRatesService::responsePollServerForMagicalChestParams - %s refused, kept %d",
                             member.key, m_nFeatureParams[member.param]);
        }
    }
    bool enabled = false;
    // The flag changes only when a boolean was read. If that fails, the presence test below
    // decides whether there is a refusal to log or the member was simply not sent.
    if (ReplyReader::readBool(document, "is_enabled", enabled)) {
        m_bMagicalChestEnabled = enabled;
    } else if (document.HasMember("is_enabled")) {
        SmartLogger::log("SymbolRatesService::responsePollServerForMagicalChestParams - is_enabled refused, kept %s",
                         m_bMagicalChestEnabled ? "true" : "false");
    }
}

// ---- the request ---------------------------------------------------------------------------------------------

std::map<std::string, std::string> SymbolRatesService::oddsRequestFields(double bet, const std::string& currency,
                                                                         int lines) const {
    return oddsRequestFields(AppSettings::getDefaultServerParams(), bet, currency, lines);
}

// Builds the request body on top of the caller's fields. The map is a copy, and fields set here
// win over entries of the same name.
std::map<std::string, std::string> SymbolRatesService::oddsRequestFields(std::map<std::string, std::string> params,
                                                                         double bet, const std::string& currency,
                                                                         int lines) const {
    char coins[64];
    char betText[64];
    std::snprintf(coins, sizeof coins, "%.1f", g_rMyBalance);
    // The bet is narrowed to float before printing, so large bets go out in float precision:
    // 16777217 is sent as "16777216.0".
    std::snprintf(betText, sizeof betText, "%.1f", static_cast<double>(static_cast<float>(bet)));
    params["coins"] = coins;
    // One max-bet spin is already more experience than an int holds: the sum goes out whole, as 64 bits.
    params["score"] = std::to_string(Tools::roundedToLongLong(g_rSumTotalBet));
    params["bet"] = betText;
    params["lines"] = std::to_string(lines);
    params["openid"] = Tools::getIMEI();
    params["spinssincelaunch"] = std::to_string(g_nSpinCount);
    params["theme"] = g_sCurrentTheme;
    params["currency"] = currency;
    params["odds_id"] = getOddsID();
    params["is_constant_reel_machine"] = AppSettings::isConstantOddsStage(g_sCurrentTheme) ? "1" : "0";
    return params;
}

namespace {

// The object's address makes the name unique among services alive at the same time, so one service
// does not receive another's odds reply.
std::string ownReplyName(const SymbolRatesService* service) {
    char name[64];
    std::snprintf(name, sizeof name, "SYMBOL_RATES_ODDS_REPLY_%p", static_cast<const void*>(service));
    return name;
}

}  // namespace

void SymbolRatesService::tryLoadingOddsFromServer(double bet, int currency, int lines) {
    // Recorded before sending, because a failed request has no body to learn from and
    // loadOddsAfterFailedRequest picks its table by this count.
    setOddsRequestLines(lines);
    const std::string reply = ownReplyName(this);
    NotificationCenter* center = NotificationCenter::getInstance();
    // The name stays the same for the service's lifetime, so the observer is added once and serves
    // later requests too. Without the test, each call would add another handler and a single reply
    // would be processed several times.
    if (!center->isObserving(this, reply)) {
        center->addObserver(this, reply, [this](qx::Ref* answer) {
            // Anything posted under this name that is not an HttpResponse, a null included, is
            // ignored.
            if (auto* response = dynamic_cast<HttpResponse*>(answer)) {
                responseTryLoadingOddsFromServer(static_cast<int>(response->getStatus()), response->getBody());
            }
        });
    }
    TaskManager* hub = TaskManager::getTaskManager();
    // The callback target is the task manager, not this service; the reply comes back through the
    // observer above, which listens under the same name. Every currency other than gems is sent as
    // "coins", black diamonds included.
    hub->requestServerConstants(
        g_baseApiUrl + "getgameconstants.php",
        Tools::mapToPOST(oddsRequestFields(bet, currency == CURRENCY_GEMS ? "gems" : "coins", lines)), reply, hub,
        callfuncO_selector(TaskManager::postNotificationResponse));
}

SymbolRatesService::~SymbolRatesService() {
    // The observer added in tryLoadingOddsFromServer holds a raw this pointer. It has to go with
    // the object, or a late reply would run the handler on a destroyed service.
    NotificationCenter::getInstance()->removeAllObservers(this);
}
