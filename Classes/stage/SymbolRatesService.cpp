/*
 * Builds a machine's odds from compiled-in tables and answers queries on them. Creation names the
 * odds set from the current theme, fills the feature parameters with their defaults, stores the
 * odds type and then loads the weights for that type, announcing both the name and the load
 * through notifications. Weights, wild column ratios, retro stops and feature parameters are
 * copied into members, so they can be replaced afterwards without touching the tables; bonus,
 * mystery and retro pattern values are read straight from the tables. Index checks in the getters
 * turn a bad request into 0.
 */
#include "stage/SymbolRatesService.h"

#include <new>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/FeatureThemes.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/SymbolType.h"
#include "stage/PayValueTable.h"
#include "tools/Tools.h"

namespace {

// The odds id of a theme. The short rule leaves out the rows that only the machine's own naming knows (the
// goal-time, mega-free-spins, purchase-dependent bar and redemption machines).
std::string oddsNameForTheme(const std::string& theme, bool fullRule) {
    // The order of these tests is the rule: the first match wins, so a theme that is both a
    // constant-reels and a shuffle machine gets the constant-reels id. Moving a row can rename the
    // odds of a theme that fits several.
    if (AppSettings::isConstantReelsStage(theme)) return "CONSTANT_REELS_ODDS";
    if (AppSettings::isReSpinStage(theme)) return "RESPIN_ODDS";
    if (AppSettings::isInstantJackpotMachine(theme)) return "INSTANT_JACKPOT_ODDS";
    // This group ends the search for its themes: a cascade count bar machine not named here gets
    // "NONE", not the default at the end, and no later row is tried.
    if (FeatureThemes::hasCascadeCountBar(theme)) {
        if (theme == "cavemen" || theme == "jungle_fever")
            return "CASCADING_COUNT_BAR_GRANTS_FREE_SPINS_SIDE_EXPERIENCE_MACHINE_ODDS";
        if (theme == "wolfpack") return "CASCADING_COUNT_BAR_GRANTS_WIN_MULTIPLIER_SIDE_EXPERIENCE_MACHINE_ODDS";
        return "NONE";
    }
    if (AppSettings::isAutoRaiseMinimumBetGemBarMachine(theme)) return "GEM_BAR_AUTO_INCREMENT_BET_ODDS";
    if (AppSettings::isAutoRaiseMinimumBetCoinBarMachine(theme)) return "COIN_BAR_AUTO_INCREMENT_BET_ODDS";
    if (AppSettings::isBetDependentBarMachine(theme)) return "BET_DEPENDENT_BAR_ODDS";
    if (theme == "mad_scatter") return "MAD_SCATTER_ODDS";
    if (theme == "firefighter") return "FIREFIGHTER_ODDS";
    // With the short rule this theme falls through to the rows below and, if none fits, ends at
    // "DEFAULT-D".
    if (fullRule && theme == "goaltime") return "GOALTIME_ODDS";
    if (theme == "christmas2016" || theme == "latino") return "CHRISTMAS_2016_ODDS";
    if (AppSettings::isShuffleStage(theme)) return "SHUFFLE_ODDS";
    if (fullRule && AppSettings::isMegaFreeSpinsMachine(theme)) return "MEGA_FREE_SPINS_ODDS";
    if (theme == "christmas_2014") return "CHRISTMAS_2014_ODDS";
    if (theme == "scrabble") return "SCRABBLE_SPIN_ODDS_ID";
    if (theme == "luxurious_ladies") return "MIGRATING_WILD_ODDS";
    if (theme == "underwater_mystery") return "UNDERWATER_MYSTERY_ODDS_ID";
    if (theme == "spin_of_fortune") return "ROTATING_WHEEL_SIDE_EXPERIENCE_ODDS";
    if (FeatureThemes::hasChallenge(theme)) return "TRIAL_SPIN_ODDS_ID";
    if (theme == "winner") return "WINNER_ODDS_ID";
    if (theme == "sushi_machine") return "SUSHI_MACHINE_ODDS";
    if (FeatureThemes::hasDxball(theme)) return "DXBALL_SIDE_EXPERIENCE_ODDS";
    if (FeatureThemes::hasTrail(theme)) return "TRAIL_SIDE_EXPERIENCE_ODDS";
    if (FeatureThemes::hasProgressiveJackpot(theme)) return "PROGRESSIVE_JACKPOT_CASCADING_ODDS";
    if (fullRule) {
        if (AppSettings::isCascadingWithPurchaseDependentBarFreeSpins(theme))
            return "PURCHASE_DEPENDENT_BAR_CASCADE_FREE_SPINS_ODDS";
        if (AppSettings::isCascadingWithPurchaseDependentBarMultiplier(theme))
            return "PURCHASE_DEPENDENT_BAR_CASCADE_MULTIPLIER_ODDS";
        if (FeatureThemes::hasRedemptionGame(theme)) return "REDEMPTION_ODDS_ID";
    }
    return "DEFAULT-D";
}

}  // namespace

SymbolRatesService* SymbolRatesService::createWithOddsType(OddsType type) {
    SymbolRatesService* service = new (std::nothrow) SymbolRatesService();
    if (!service) return nullptr;
    // A failed init deletes the object directly, since nobody else holds a reference and it has
    // not been handed to the autorelease pool yet.
    if (!service->initWithOddsType(type)) {
        delete service;
        return nullptr;
    }
    // One reference stays with the caller once the autorelease has run.
    service->retain();
    service->autorelease();
    return service;
}

// Also usable on a living service: it overwrites the name, parameters and weights in force. The
// type must be stored before the load at the end, which picks its tables by m_eOddsType and not by
// an argument.
bool SymbolRatesService::initWithOddsType(OddsType type) {
    setShouldOverrideServerOdds(false);
    // Named before the type is stored: the name depends on the theme alone.
    updateOddsNameForConstantOddsStages();
    for (int i = 0; i < FEATURE_PARAM_COUNT; ++i)
        m_nFeatureParams[i] = SymbolRatesTable::featureParamDefault(static_cast<FeatureParam>(i)).value;
    m_bMagicalChestEnabled = true;
    m_lMoneyTrainMaxCoinsReward = 2000000000;
    m_nJokerRate = 5;
    m_eOddsType = type;
    loadDefaultOddsFromSymbolRatesArray(SymbolRatesTable::standardBaseTable());
    return true;
}

// Picks the weights in three ways: retro machines have their own loader and ignore the argument,
// known types take their row or else the given base table, and unknown types change nothing. The
// loaded notification goes out in all three cases. The black-diamond zeroes come last because
// copying a row writes all 16 weights and would undo them.
void SymbolRatesService::loadDefaultOddsFromSymbolRatesArray(const int* table) {
    const int type = static_cast<int>(m_eOddsType);
    if (type == ODDS_TYPE_RETRO) {
        loadDefaultRatesForRetroStyleMachine();
    } else if (isKnownOddsType(type)) {
        // The row may depend on the theme as well as on the type; null means that this type uses
        // the base table.
        const int* row = SymbolRatesTable::weightsForOddsType(type, g_sCurrentTheme);
        if (!row) row = table;
        if (row) {
            for (int i = 0; i < SYMBOL_RATE_COUNT; ++i) m_nSymbolRates[i] = row[i];
        } else {
            SmartLogger::log("SymbolRatesService::loadDefaultOddsFromSymbolRatesArray - no base table, weights kept");
        }
        // Other types leave the ratios as they were, which on a fresh service is 0 for each
        // column.
        if (type == ODDS_TYPE_GUARANTEED_WILD_COLUMN) {
            for (int i = 0; i < SymbolRatesTable::kWildColumns; ++i)
                m_nWildColumnRatios[i] = SymbolRatesTable::wildColumnRatios()[i];
        }
    } else {
        SmartLogger::log("SymbolRatesService::loadDefaultOddsFromSymbolRatesArray - unknown odds type %d, weights kept",
                         type);
    }

    qx::NotificationCenter::getInstance()->postNotification(kLoadedWithDefaultsEvent);

    // Black-diamond machines never show the jackpot or the mystery box, whatever the odds type.
    if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == CURRENCY_BLACK_DIAMONDS)
        overrideSpecificOddsWithOddsDictionary({{JACKPOT_SYMBOL, 0}, {MYSTERYBOX_SYMBOL, 0}});
}

// Does nothing for other types, so calling it directly cannot put retro weights on another
// machine. The middle loop clears normal weights past the retro set, which would otherwise survive
// from an earlier load and add to the total.
void SymbolRatesService::loadDefaultRatesForRetroStyleMachine() {
    if (m_eOddsType != ODDS_TYPE_RETRO) return;
    for (int i = 0; i < SymbolRatesTable::kRetroSymbols; ++i)
        m_nSymbolRates[i] = SymbolRatesTable::retroSymbolWeights()[i];
    // Jackpot, mystery box and wild (13-15) keep what they had.
    for (int i = SymbolRatesTable::kRetroSymbols; i < JACKPOT_SYMBOL; ++i) m_nSymbolRates[i] = 0;
    for (int i = 0; i < SymbolRatesTable::kRetroReels; ++i)
        m_nRetroReelStopOnNoSymbol[i] = SymbolRatesTable::retroStopOnNoSymbol()[i];
}

std::string SymbolRatesService::getOddsNameForConstantOddsStage(const std::string& theme) const {
    return oddsNameForTheme(theme, true);
}

// Despite its name this overload stores and announces nothing; it just returns the short rule's id
// for the given theme. The one without arguments does the update.
std::string SymbolRatesService::updateOddsNameForConstantOddsStages(const std::string& theme) const {
    return oddsNameForTheme(theme, false);
}

// Replaces an id set earlier through setOddsID. The member is written before the notification, so
// a listener that asks the service gets the same id as the one in the dictionary.
void SymbolRatesService::updateOddsNameForConstantOddsStages() {
    m_sOddsID = getOddsNameForConstantOddsStage(g_sCurrentTheme);
    qx::Dictionary* info = qx::Dictionary::create();
    info->setObject(qx::String::create(m_sOddsID), "oddsID");
    qx::NotificationCenter::getInstance()->postNotification(kSetSymbolOddsEvent, info);
}

int SymbolRatesService::returnNormalSymbolRate(int position) const {
    if (position < 0 || position >= SYMBOL_RATE_COUNT) {
        SmartLogger::log("SymbolRatesService::returnNormalSymbolRate - no weight at %d", position);
        return 0;
    }
    return m_nSymbolRates[position];
}

int SymbolRatesService::returnScatterSymbolRate() const {
    return m_nSymbolRates[SCATTER_SYMBOL];
}
int SymbolRatesService::returnBonusSymbolRate() const {
    return m_nSymbolRates[BONUS_SYMBOL];
}
int SymbolRatesService::returnWildSymbolRate() const {
    return m_nSymbolRates[WILD_SYMBOL];
}
int SymbolRatesService::returnJackpotSymbolRate() const {
    return m_nSymbolRates[JACKPOT_SYMBOL];
}
int SymbolRatesService::returnMysteryboxSymbolRate() const {
    return m_nSymbolRates[MYSTERYBOX_SYMBOL];
}

// The answer is nonzero only after ratios have been loaded, so a machine of another type normally
// reads 0 for a valid column too.
int SymbolRatesService::getWildColumnRatioByIndex(int column) const {
    if (column < 0 || column >= SymbolRatesTable::kWildColumns) {
        SmartLogger::log("SymbolRatesService:tried to get a wild column that does not exist");
        return 0;
    }
    return m_nWildColumnRatios[column];
}

int SymbolRatesService::returnBonusValue(int index) const {
    if (index < 0 || index >= SymbolRatesTable::kBonusValues) {
        SmartLogger::log("SymbolRatesService::returnBonusValue - no bonus value at %d", index);
        return 0;
    }
    return SymbolRatesTable::bonusValues()[index];
}

int SymbolRatesService::returnMysteryValue(int index) const {
    if (index < 0 || index >= SymbolRatesTable::kMysteryValues) {
        SmartLogger::log("SymbolRatesService::returnMysteryValue - no mystery value at %d", index);
        return 0;
    }
    return SymbolRatesTable::mysteryValues()[index];
}

// The total gives each weight its meaning: 30 out of a total of 120 is a quarter. It is summed
// anew at each call, so it follows overrides at once, and it is 0 when all weights are 0, which a
// caller using it as a divisor must rule out.
int SymbolRatesService::returnRateTotalNum() const {
    int total = 0;
    for (int rate : m_nSymbolRates) total += rate;
    return total;
}

double SymbolRatesService::getSpecialMachineWinForPattern(int pattern) const {
    if (m_eOddsType != ODDS_TYPE_RETRO || pattern < 0 || pattern >= SymbolRatesTable::kRetroPatterns) return 0.0;
    return SymbolRatesTable::retroPatternWins()[pattern];
}

// Reads the service's own copy, which can differ from the compiled-in table, while the pattern
// wins above come from the table itself.
int SymbolRatesService::getRetroMachineOddsStopOnNoSymbolForReel(int reel) const {
    if (m_eOddsType != ODDS_TYPE_RETRO || reel < 0 || reel >= SymbolRatesTable::kRetroReels) return 0;
    return m_nRetroReelStopOnNoSymbol[reel];
}

// Each entry is judged alone, so a refused one does not hold back the others: {13: 0, 2: -5, 40:
// 3} sets weight 13 to 0 and logs the other two. Indices not in the map keep their weight. The
// random symbol's entry accepts nothing but 0.
void SymbolRatesService::overrideSpecificOddsWithOddsDictionary(const std::map<int, int>& odds) {
    for (const auto& entry : odds) {
        if (entry.first < 0 || entry.first >= SYMBOL_RATE_COUNT ||
            (entry.first == RANDOM_SYMBOL && entry.second != 0) || entry.second < 0) {
            SmartLogger::log("SymbolRatesService::overrideSpecificOddsWithOddsDictionary - refused weight %d at %d",
                             entry.second, entry.first);
            continue;
        }
        m_nSymbolRates[entry.first] = entry.second;
    }
}

// An unknown parameter is ignored without a log, and the value is stored unchecked, so range
// checks belong to the caller.
void SymbolRatesService::setFeatureParam(FeatureParam which, int value) {
    if (which < 0 || which >= FEATURE_PARAM_COUNT) return;
    m_nFeatureParams[which] = value;
}

void SymbolRatesService::resetFeatureParamsAfterFailedRequest() {
    for (int i = 0; i < FEATURE_PARAM_COUNT; ++i) {
        const FeatureParamDefault& def = SymbolRatesTable::featureParamDefault(static_cast<FeatureParam>(i));
        // Parameters without this flag keep their present value, even one that came from the
        // server.
        if (def.resetOnFailedRequest) m_nFeatureParams[i] = def.value;
    }
}

// Adds the service's odds type to the lookup; the pay value does not depend on the weights held
// here.
float SymbolRatesService::returnMatchingValueWithType(int type, int position, int matchIndex) const {
    return PayValueTable::matchingValue(m_eOddsType, type, position, matchIndex);
}
