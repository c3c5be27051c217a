/*
 * Keeps the table of piece rates and the prize factor, filled with defaults at creation so that
 * the getters have answers before any reply. pollServer posts the request and names responseServer
 * as its receiver. That method checks the three lists in a local table and swaps them in together,
 * then judges the factor on its own. The getters do the final limiting: an unknown piece reads as
 * kNeverRate and the factor is capped.
 */
#include "stage/PuzzleRatesService.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/OutsideNumber.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

PuzzleRatesService* PuzzleRatesService::create() {
    auto* service = new (std::nothrow) PuzzleRatesService();
    if (!service) return nullptr;
    service->init();
    service->autorelease();
    return service;
}

bool PuzzleRatesService::init() {
    loadDefaultRates();
    return true;
}

// Sets rates and factor together, so calling it again also drops whatever a reply had brought.
void PuzzleRatesService::loadDefaultRates() {
    m_fTotalBetFactor = kMaxTotalBetFactor;
    m_vPuzzleItemRates.assign(kPuzzleKinds, std::vector<int>(kPuzzleItemsPerPuzzle, kDefaultRate));
}

int PuzzleRatesService::getPuzzleItemsCount(PUZZLE puzzle) {
    return (puzzle >= 0 && puzzle < kPuzzleKinds) ? kPuzzleItemsPerPuzzle : 0;
}

// The item plays no part: a known puzzle has the same default for each piece.
int PuzzleRatesService::getDefaultRateForItem(int, PUZZLE puzzle) {
    return (puzzle >= 0 && puzzle < kPuzzleKinds) ? kDefaultRate : kNeverRate;
}

// Tests against the real list lengths, since a reply's list may have any length: with seven rates,
// items 7 to 9 read as kNeverRate.
float PuzzleRatesService::getPuzzleItemRateForAppearanceForPuzzle(PUZZLE puzzle, int item) const {
    const int kind = static_cast<int>(puzzle);
    if (kind < 0 || kind >= static_cast<int>(m_vPuzzleItemRates.size())) return static_cast<float>(kNeverRate);
    const std::vector<int>& rates = m_vPuzzleItemRates[kind];
    if (item < 0 || item >= static_cast<int>(rates.size())) return static_cast<float>(kNeverRate);
    return static_cast<float>(rates[item]);
}

// The cap works on reading: a stored 0.5 gives 0.1, a stored 0.05 stays. getStoredTotalBetFactor
// gives the uncapped value.
float PuzzleRatesService::getPuzzleTotalBetFactorForCompletionReward() const {
    return std::min(m_fTotalBetFactor, kMaxTotalBetFactor);
}

void PuzzleRatesService::pollServer() {
    std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
    params["deviceid"] = Tools::getIMEI();
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + "getpuzzlerates.php", Tools::mapToPOST(params), kReplyTag,
                                           this, callfuncO_selector(PuzzleRatesService::responseServer));
}

void PuzzleRatesService::responseServer(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "PuzzleRatesService::responseServer")) return;

    // Indexed by kind, so the order has to follow the PUZZLE values: vellora 0, ladybug 1,
    // texasdrill 2.
    static const char* const kLists[kPuzzleKinds] = {"puzzle_vellora_rate_array", "puzzle_lady_bug_rate_array",
                                                     "puzzle_texas_drill_rate_array"};
    // Collected apart from the member, so that a return halfway through leaves the rates in force
    // untouched.
    std::vector<std::vector<int>> rates(kPuzzleKinds);
    for (int kind = 0; kind < kPuzzleKinds; ++kind) {
        auto list = document.FindMember(kLists[kind]);
        // An absent or null list ends the whole reply without a log line, and the factor is not
        // looked at either.
        if (list == document.MemberEnd() || list->value.IsNull()) return;
        if (!list->value.IsArray()) {
            SmartLogger::log("PuzzleRatesService::responseServer - %s is no array, rates kept", kLists[kind]);
            return;
        }
        for (const rapidjson::Value& rate : list->value.GetArray()) {
            // A rate is the modulus of a one-in-N draw.
            int modulus = 0;
            // The lower bound is 1 because a modulus of 0 would divide by zero in the draw.
            if (!ReplyReader::readWhole(rate, 1, INT_MAX, modulus)) {
                SmartLogger::log("PuzzleRatesService::responseServer - refused rate in %s, rates kept", kLists[kind]);
                return;
            }
            rates[kind].push_back(modulus);
        }
    }
    // From here the new rates stay, even when the factor below is absent or refused.
    m_vPuzzleItemRates = rates;

    auto factor = document.FindMember("total_bet_factor_for_completion_prize");
    if (factor == document.MemberEnd() || factor->value.IsNull()) return;
    if (!factor->value.IsNumber() && !factor->value.IsString()) {
        SmartLogger::log("PuzzleRatesService::responseServer - factor of another type, kept");
        return;
    }
    // Starts below the accepted range, so a text that does not parse fails the range check further
    // down.
    double value = -1.0;
    if (factor->value.IsNumber()) {
        ReplyReader::readNumber(factor->value, 0.0, ReplyReader::kMaxFactor, value);
    } else {
        // A text factor is taken only when it is a number, whole: "x" is no factor of 0.
        const char* text = factor->value.GetString();
        char* end = nullptr;
        const double parsed = std::strtod(text, &end);
        // The first test refuses a text with no number at its start, the second one with a tail:
        // "0.05" passes, "0.05x" does not.
        if (end != text && *end == '\0') value = parsed;
    }
    // The factor prices a prize paid into the wallet: never negative, and never so large that the prize
    // stops being a number a wallet can hold.
    if (!OutsideNumber::inRange(value, 0.0, ReplyReader::kMaxFactor)) {
        SmartLogger::log("PuzzleRatesService::responseServer - refused factor, kept");
        return;
    }
    // Stored as sent, without the cap: a reply of 0.3 is kept as 0.3 and read as 0.1 for the
    // prize.
    m_fTotalBetFactor = static_cast<float>(value);
}
