// The running amounts of jackpots and bars: the shared jackpot counter, the progressive and rainbow
// jackpots, the instant jackpot per symbol count, the bar machines' counts, prizes and goals, the spin
// records of the bars that raise the minimum bet and the Christmas workshop's running total.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <set>

#include "data/AppSettings.h"
#include "data/AppSettingsStore.h"
#include "data/Dictionary.h"
#include "data/OutsideNumber.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "platform/KeyValueStore.h"

using namespace qx;

using namespace appsettings_store;

namespace {

// The jackpot counter never shows less than this; it is also where a machine's counter starts.
constexpr float kJackpotFloor = 10000000.f;
constexpr float kJackpotInterval = 1.f;

// This text nests the amounts by roller type, {"lowRoller":{...},"highRoller":{...}}, each part
// with minor, mega and vellora. The rainbow text is flat, with medium, major and grand at the top
// level.
constexpr const char* kProgressiveKey = "progressiveJackpotSavedWinAmounts";
constexpr const char* kRainbowKey = "rainbowJackpotSavedWinAmounts";
constexpr const char* kChristmasSavedWinsKey = "ChristmasWorkshopTotalBetCurrentGiftRound";

// The members are filled by position in brace lists, here and in the functions below. Changing
// their order would silently swap amounts, since all three are doubles.
struct Tiers {
    double minor;
    double mega;
    double vellora;
};

// These amounts serve three cases: no stored text, a member that cannot be read, and a reset after
// which the jackpot starts again.
constexpr Tiers kHighRollerDefaults = {72829923.0, 901260440.0, 12540602080.0};
constexpr Tiers kLowRollerDefaults = {1821020.0, 17974640.0, 183998800.0};

constexpr double kRainbowMediumDefault = 1494829923.0;
constexpr double kRainbowMajorDefault = 27819400440.0;
constexpr double kRainbowGrandDefault = 474838542080.0;

enum class Tier { Minor, Mega, Vellora };

// Gives the member name in the stored JSON, and nullptr for a value outside the two types, which a
// cast from an int could produce. isKnownType relies on that nullptr.
const char* memberOfType(PROGRESSIVE_JACKPOT_TYPE type) {
    switch (type) {
        case PROGRESSIVE_JACKPOT_HIGH_ROLLER:
            return "highRoller";
        case PROGRESSIVE_JACKPOT_LOW_ROLLER:
            return "lowRoller";
    }
    return nullptr;
}

// The names must match those writeTiers writes. With a different spelling the stored amount would
// not be found and the default would be used instead.
const char* tierName(Tier tier) {
    switch (tier) {
        case Tier::Minor:
            return "minor";
        case Tier::Mega:
            return "mega";
        case Tier::Vellora:
            return "vellora";
    }
    return "";
}

double tierOf(const Tiers& tiers, Tier tier) {
    switch (tier) {
        case Tier::Minor:
            return tiers.minor;
        case Tier::Mega:
            return tiers.mega;
        case Tier::Vellora:
            return tiers.vellora;
    }
    return 0.0;
}

bool isKnownType(PROGRESSIVE_JACKPOT_TYPE type) {
    return memberOfType(type) != nullptr;
}

// Any type other than the high roller gets the low roller's amounts, so callers check isKnownType
// first.
double defaultOf(PROGRESSIVE_JACKPOT_TYPE type, Tier tier) {
    return tierOf(type == PROGRESSIVE_JACKPOT_HIGH_ROLLER ? kHighRollerDefaults : kLowRollerDefaults, tier);
}

// The amount at `path` (one or two member names) of the JSON object stored under `key` into `value`; false,
// `value` untouched and logged with what stands in (`instead`), when the text or the member cannot be read or
// the member is no amount the wallet could hold (a restored backup or a damaged row is outside input too).
// The caller tests whether the key exists.
bool readStoredAmount(const char* key, const char* outer, const char* member, const char* instead, double& value) {
    const std::string text = store()->getStringForKey(key, "");
    rapidjson::Document document;
    if (!ReplyReader::parseStored(text, document) || !document.IsObject()) {
        SmartLogger::log("AppSettings - %s - Parse Error, %s", key, instead);
        return false;
    }
    // With `outer` null the member is looked up at the top level, as the rainbow amounts need;
    // otherwise the search moves into the named object. The pointer refers into `document`, which
    // therefore has to live until the read is done.
    const rapidjson::Value* object = &document;
    if (outer) {
        auto found = document.FindMember(outer);
        if (found == document.MemberEnd() || !found->value.IsObject()) {
            SmartLogger::log("AppSettings - %s has no %s, %s", key, outer, instead);
            return false;
        }
        object = &found->value;
    }
    if (!ReplyReader::readNumber(*object, member, 0.0, static_cast<double>(AppSettings::kMaxWalletAmount), value)) {
        SmartLogger::log("AppSettings - %s has no amount %s, %s", key, member, instead);
        return false;
    }
    return true;
}

// The same with `fallback` while the key is absent, and (logged) when the text or the member cannot be read.
double storedAmount(const char* key, const char* outer, const char* member, double fallback) {
    // An absent key is the normal state before the first save, so it returns without a log entry.
    if (!store()->keyExists(key)) return fallback;
    // Starting from the fallback makes the result of readStoredAmount dispensable: on failure
    // `value` is left untouched and still holds the default.
    double value = fallback;
    readStoredAmount(key, outer, member, "default used", value);
    return value;
}

// JSON has no NaN or infinity: such an amount would leave a text no reader takes.
bool allFinite(std::initializer_list<double> amounts) {
    for (double amount : amounts) {
        if (!std::isfinite(amount)) return false;
    }
    return true;
}

// The caller must have opened the surrounding object, since this adds one named member to it and
// closes only its own.
void writeTiers(rapidjson::Writer<rapidjson::StringBuffer>& writer, const char* name, const Tiers& tiers) {
    writer.Key(name);
    writer.StartObject();
    writer.Key("minor");
    writer.Double(tiers.minor);
    writer.Key("mega");
    writer.Double(tiers.mega);
    writer.Key("vellora");
    writer.Double(tiers.vellora);
    writer.EndObject();
}

double progressiveAmount(PROGRESSIVE_JACKPOT_TYPE type, Tier tier) {
    // This check has to come first: memberOfType would give nullptr, which readStoredAmount takes
    // to mean the top level of the text.
    if (!isKnownType(type)) return 0.0;
    return storedAmount(kProgressiveKey, memberOfType(type), tierName(tier), defaultOf(type, tier));
}

// Each tier is read on its own, so one damaged member falls back to its default without losing the
// other two.
Tiers progressiveTiers(PROGRESSIVE_JACKPOT_TYPE type) {
    return {progressiveAmount(type, Tier::Minor), progressiveAmount(type, Tier::Mega),
            progressiveAmount(type, Tier::Vellora)};
}

// All six amounts share one text, so a reset reads them all, replaces one and writes them all.
// Resetting the low roller's mega sets it to 17974640 and keeps the other five as read; where one
// of those could not be read, its default is now stored.
void resetProgressive(PROGRESSIVE_JACKPOT_TYPE type, Tier tier) {
    if (!isKnownType(type)) return;
    Tiers low = progressiveTiers(PROGRESSIVE_JACKPOT_LOW_ROLLER);
    Tiers high = progressiveTiers(PROGRESSIVE_JACKPOT_HIGH_ROLLER);
    // This has to be a reference: the change must reach `low` or `high` itself, because those two
    // are written below.
    Tiers& changed = type == PROGRESSIVE_JACKPOT_HIGH_ROLLER ? high : low;
    const double value = defaultOf(type, tier);
    switch (tier) {
        case Tier::Minor:
            changed.minor = value;
            break;
        case Tier::Mega:
            changed.mega = value;
            break;
        case Tier::Vellora:
            changed.vellora = value;
            break;
    }
    AppSettings::setProgressiveJackpotSavedWinAmounts(low.minor, low.mega, low.vellora, high.minor, high.mega,
                                                      high.vellora);
}

// The map is built on first use and then shared. It covers counts 5 to 9, and the functions below
// treat any other count as having no starting amount.
const std::map<int, double>& instantJackpotSeeds() {
    static const std::map<int, double> seeds = {
        {5, 12610274200.0}, {6, 44889377400.0}, {7, 228202928000.0}, {8, 659338889000.0}, {9, 3523752522000.0},
    };
    return seeds;
}

std::string instantJackpotKey(int count) {
    // The longest int has 11 characters, which makes a key of 41 plus the terminator, so 64 is
    // enough. For 5 the key is instantJackpot5SymbolsWinAmount.
    char key[64];
    std::snprintf(key, sizeof key, "instantJackpot%dSymbolsWinAmount", count);
    return key;
}

// Bar machines whose bar fills with 250 symbols; every other bar takes 1500.
constexpr int kShortBarGoal = 250;
constexpr int kLongBarGoal = 1500;

int defaultBarGoal(const std::string& tag) {
    static const std::set<std::string> shortBars = {
        "cats",          "zombie",         "auction",          "jolly_easter",     "golden_totem",
        "spooky_treats", "football_fever", "ultras_fantastic", "floating_islands",
    };
    // The tag must match exactly, including case: "cats" gives 250, while "Cats" or an unlisted
    // tag gives 1500.
    return shortBars.count(tag) ? kShortBarGoal : kLongBarGoal;
}

// ---- spin records of the bars that raise the minimum bet ----------------------------------------------

}  // namespace

// The record's numbers; a member of the wrong kind counts as 0 (logged), so a bad record restarts the
// count rather than stopping the machine.
AppSettings::BarFillRecord AppSettings::readBarFillRecord(const Dictionary* record, const std::string& key,
                                                          bool totalAsText) {
    BarFillRecord result;
    // Without a record the result is returned as constructed and nothing is logged, since a
    // machine that was not played yet is no error.
    if (!record) return result;
    if (!ParseUtils::readCount(record->objectForKey("spins"), result.spins)) {
        SmartLogger::log("AppSettings - %s has no spin count", key.c_str());
    }
    Ref* total = record->objectForKey("totalBets");
    // The total must be a text when `totalAsText` is true and must not be one when it is false. So
    // a total stored as "12.5" is accepted under the newer key and refused under the earlier one,
    // and the reverse for a plain number.
    const bool ofItsKind = totalAsText == (dynamic_cast<qx::String*>(total) != nullptr);
    if (!ofItsKind || !ParseUtils::readNumber(total, 0.0, DBL_MAX, result.totalBets)) {
        SmartLogger::log("AppSettings - %s has no usable total of bets", key.c_str());
    }
    return result;
}

namespace {

// The total is written as text, the form readBarFillRecord expects with `totalAsText` set. Storing
// a number here would make the next read refuse it and start the total again.
void writeRecord(const std::string& key, int spins, const std::string& totalBets) {
    Dictionary* record = Dictionary::create();
    record->setObject(Integer::create(spins), "spins");
    record->setObject(qx::String::create(totalBets), "totalBets");
    AppSettings::setDictionaryForKey(key, record);
}

std::string formatTotal(const char* format, double total) {
    // Even DBL_MAX printed with %f takes 309 digits plus a point and six decimals, 316 characters,
    // so the text is not cut off.
    char text[512];
    std::snprintf(text, sizeof text, format, total);
    return text;
}

// Adds one spin and its bet to the bar's record. For the gem bar and the tag "cats" the record
// lives under CurrentBarFillDataOfGemBarMachine_stringcats; the earlier form has the same key
// without "_string". The format decides how many decimals of the total survive to the next spin.
void recordSpin(const std::string& earlierKey, const std::string& tag, double bet, const char* totalFormat) {
    const std::string currentKey = earlierKey + "_string" + tag;
    const std::string oldKey = earlierKey + tag;
    AppSettings::BarFillRecord record;
    // The earlier record is used only while no current one exists. Since the result is written
    // under the current key, its numbers are taken over once and not added again. With neither key
    // present this branch is taken as well, and the record starts fresh.
    if (store()->keyExists(currentKey) || !store()->keyExists(oldKey)) {
        if (Dictionary* stored = AppSettings::getDictionaryForKey(currentKey)) {
            record = AppSettings::readBarFillRecord(stored, currentKey, true);
            SmartLogger::log("$$$ oldData[spins]: %d, oldData[totalBets]: %f", record.spins, record.totalBets);
        }
    } else {
        record = AppSettings::readBarFillRecord(AppSettings::getDictionaryForKey(oldKey), oldKey, false);
    }
    // A plain increment at INT_MAX would be signed overflow, which is undefined, and the count
    // comes from stored data that could be that high.
    record.spins = OutsideNumber::saturatingAdd(record.spins, 1);
    record.totalBets += bet;
    SmartLogger::log("new totalBets : %lf, new spins: %d", record.totalBets, record.spins);
    writeRecord(currentKey, record.spins, formatTotal(totalFormat, record.totalBets));
}

// These prefixes are part of the stored keys, so changing one would leave the records of running
// bars behind.
constexpr const char* kGemBarRecordKey = "CurrentBarFillDataOfGemBarMachine";
constexpr const char* kCoinBarRecordKey = "CurrentBarFillDataOfAutoRaiseMinimumBetCoinBarMachine";

}  // namespace

// ---- the shared jackpot counter ---------------------------------------------------------------------------

float AppSettings::getJackpotInit() {
    return kJackpotFloor;
}

float AppSettings::getJackpotInterval() {
    return kJackpotInterval;
}

float AppSettings::getJackpot() {
    // Below the floor it shows the floor; NaN, infinity or more than a wallet holds is refused.
    const double jackpot = readCheckedDouble("Jackpot", -FLT_MAX, static_cast<double>(kMaxWalletAmount), kJackpotFloor);
    // The wide lower limit in the read lets small and negative numbers through to this comparison,
    // which lifts them: 9999999 becomes 10000000, while 25000000 stays. The conversion to float
    // comes last and can round amounts above 16777216.
    return jackpot < kJackpotFloor ? kJackpotFloor : static_cast<float>(jackpot);
}

// Stores the amount as given; the floor and the upper limit are applied in getJackpot.
void AppSettings::setJackpot(float jackpot) {
    store()->setFloatForKey("Jackpot", jackpot);
    store()->flush();
}

// ---- progressive and rainbow jackpots -------------------------------------------------------------------

void AppSettings::setProgressiveJackpotSavedWinAmounts(double lowMinor, double lowMega, double lowVellora,
                                                       double highMinor, double highMega, double highVellora) {
    // One bad amount refuses the whole call, so the stored text is replaced with all six amounts
    // or not at all.
    if (!allFinite({lowMinor, lowMega, lowVellora, highMinor, highMega, highVellora})) {
        SmartLogger::log("AppSettings::setProgressiveJackpotSavedWinAmounts - an amount is not a number, kept");
        return;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writeTiers(writer, "lowRoller", {lowMinor, lowMega, lowVellora});
    writeTiers(writer, "highRoller", {highMinor, highMega, highVellora});
    writer.EndObject();
    writeText(kProgressiveKey, buffer.GetString());
}

double AppSettings::getProgressiveJackpotMinorOfType(PROGRESSIVE_JACKPOT_TYPE type) {
    return progressiveAmount(type, Tier::Minor);
}

double AppSettings::getProgressiveJackpotMegaOfType(PROGRESSIVE_JACKPOT_TYPE type) {
    return progressiveAmount(type, Tier::Mega);
}

double AppSettings::getProgressiveJackpotVelloraOfType(PROGRESSIVE_JACKPOT_TYPE type) {
    return progressiveAmount(type, Tier::Vellora);
}

// Unlike the getters, this reports an unreadable amount instead of covering it with a default. The
// caller's variable then keeps its earlier value, so it should be set before the call. An unknown
// type returns false and changes nothing.
bool AppSettings::readProgressiveJackpotAmountsOfType(PROGRESSIVE_JACKPOT_TYPE type, double& minor, double& mega,
                                                      double& vellora) {
    if (!isKnownType(type)) return false;
    if (!store()->keyExists(kProgressiveKey)) {
        minor = defaultOf(type, Tier::Minor);
        mega = defaultOf(type, Tier::Mega);
        vellora = defaultOf(type, Tier::Vellora);
        return true;
    }
    const char* kind = memberOfType(type);
    bool all = readStoredAmount(kProgressiveKey, kind, "minor", "the amount kept", minor);
    // The read stands before `&& all` so that it runs even after an earlier failure. If minor
    // cannot be read, mega and vellora are still updated and the result is false.
    all = readStoredAmount(kProgressiveKey, kind, "mega", "the amount kept", mega) && all;
    all = readStoredAmount(kProgressiveKey, kind, "vellora", "the amount kept", vellora) && all;
    return all;
}

void AppSettings::resetProgressiveJackpotMinorOfType(PROGRESSIVE_JACKPOT_TYPE type) {
    resetProgressive(type, Tier::Minor);
}

void AppSettings::resetProgressiveJackpotMegaOfType(PROGRESSIVE_JACKPOT_TYPE type) {
    resetProgressive(type, Tier::Mega);
}

void AppSettings::resetProgressiveJackpotVelloraOfType(PROGRESSIVE_JACKPOT_TYPE type) {
    resetProgressive(type, Tier::Vellora);
}

void AppSettings::setRainbowJackpotSavedWinAmounts(double medium, double major, double grand) {
    if (!allFinite({medium, major, grand})) {
        SmartLogger::log("AppSettings::setRainbowJackpotSavedWinAmounts - an amount is not a number, kept");
        return;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("medium");
    writer.Double(medium);
    writer.Key("major");
    writer.Double(major);
    writer.Key("grand");
    writer.Double(grand);
    writer.EndObject();
    writeText(kRainbowKey, buffer.GetString());
}

double AppSettings::getMediumRainbowJackpotSavedWinAmount() {
    return storedAmount(kRainbowKey, nullptr, "medium", kRainbowMediumDefault);
}

double AppSettings::getMajorRainbowJackpotSavedWinAmount() {
    return storedAmount(kRainbowKey, nullptr, "major", kRainbowMajorDefault);
}

double AppSettings::getGrandRainbowJackpotSavedWinAmount() {
    return storedAmount(kRainbowKey, nullptr, "grand", kRainbowGrandDefault);
}

// The other two amounts pass through their getters because the text is written as a whole. One
// that cannot be read is therefore saved as its default here; the two resets below work the same
// way.
void AppSettings::resetMediumRainbowJackpot() {
    setRainbowJackpotSavedWinAmounts(kRainbowMediumDefault, getMajorRainbowJackpotSavedWinAmount(),
                                     getGrandRainbowJackpotSavedWinAmount());
}

void AppSettings::resetMajorRainbowJackpot() {
    setRainbowJackpotSavedWinAmounts(getMediumRainbowJackpotSavedWinAmount(), kRainbowMajorDefault,
                                     getGrandRainbowJackpotSavedWinAmount());
}

void AppSettings::resetGrandRainbowJackpot() {
    setRainbowJackpotSavedWinAmounts(getMediumRainbowJackpotSavedWinAmount(), getMajorRainbowJackpotSavedWinAmount(),
                                     kRainbowGrandDefault);
}

// Returns true with the default when nothing is stored, and false for an unknown member or an
// unreadable amount. `amount` is assigned only when the result is true.
bool AppSettings::readRainbowJackpotSavedWinAmount(const std::string& member, double& amount) {
    double fallback = 0.0;
    if (member == "medium") {
        fallback = kRainbowMediumDefault;
    } else if (member == "major") {
        fallback = kRainbowMajorDefault;
    } else if (member == "grand") {
        fallback = kRainbowGrandDefault;
    } else {
        SmartLogger::log("AppSettings::readRainbowJackpotSavedWinAmount - no tier %s", member.c_str());
        return false;
    }
    if (!store()->keyExists(kRainbowKey)) {
        amount = fallback;
        return true;
    }
    // NaN marks what the reader could not take (it has logged why): JSON holds no NaN of its own.
    const double stored = storedAmount(kRainbowKey, nullptr, member.c_str(), std::nan(""));
    if (std::isnan(stored)) return false;
    amount = stored;
    return true;
}

// ---- instant jackpot --------------------------------------------------------------------------------------

void AppSettings::setInstantJackpotWinAmountForSymbolCount(double amount, int count) {
    store()->setDoubleForKey(instantJackpotKey(count), amount);
    store()->flush();
}

double AppSettings::getInstantJackpotWinAmountForSymbolCount(int count) {
    auto seed = instantJackpotSeeds().find(count);
    // A count without a starting amount falls back to 0: with nothing stored, 5 gives 12610274200
    // and 4 gives 0.
    const double fallback = seed == instantJackpotSeeds().end() ? 0.0 : seed->second;
    return readCheckedDouble(instantJackpotKey(count), 0.0, static_cast<double>(kMaxWalletAmount), fallback);
}

void AppSettings::resetInstantJackpotWinAmountForSymbolCount(int count) {
    auto seed = instantJackpotSeeds().find(count);
    // Without a starting amount there is nothing to reset to, so a stored amount for such a count
    // stays.
    if (seed == instantJackpotSeeds().end()) return;
    setInstantJackpotWinAmountForSymbolCount(seed->second, count);
}

void AppSettings::setJackpotTooltipShown(int times) {
    writeInt("jackpotTooltipShown", times);
}

int AppSettings::getJackpotTooltipShown() {
    return readCheckedInt("jackpotTooltipShown", 0, INT_MAX, 0);
}

// ---- bar machines -------------------------------------------------------------------------------------------

void AppSettings::setBarSybolsCollected(int count, const std::string& tag) {
    writeInt("BarSymbolsCollectedAtTheme" + tag, count);
}

int AppSettings::getBarSymbolsCollectedAtTheme(const std::string& tag) {
    return readCheckedInt("BarSymbolsCollectedAtTheme" + tag, 0, INT_MAX, 0);
}

void AppSettings::setBarSymbolsPrize(double prize, const std::string& tag) {
    store()->setDoubleForKey("BarSymbolsPrizeAtTheme" + tag + "_double", prize);
    store()->flush();
}

double AppSettings::getBarSymbolsPrizeAtTheme(const std::string& tag) {
    const std::string key = "BarSymbolsPrizeAtTheme" + tag + "_double";
    // Reading also writes: the first call for a tag creates the row with 0. The "_double" ending
    // is part of the key and must be the same in the setter.
    if (!store()->keyExists(key)) setBarSymbolsPrize(0.0, tag);
    return readCheckedDouble(key, 0.0, static_cast<double>(kMaxWalletAmount), 0.0);
}

void AppSettings::setBarSymbolsGoal(int goal, const std::string& tag) {
    // A goal of 0 is accepted and stored; getBarSymbolsGoalAtTheme turns it into the bar's
    // default.
    if (goal < 0) {
        SmartLogger::log("AppSettings::setBarSymbolsGoal - refused goal %d for %s, the previous goal stays", goal,
                         tag.c_str());
        return;
    }
    writeInt("BarSymbolsGoalForTheme" + tag, goal);
}

int AppSettings::getBarSymbolsGoalAtTheme(const std::string& tag) {
    const std::string key = "BarSymbolsGoalForTheme" + tag;
    if (!store()->keyExists(key)) writeInt(key, 0);
    const int goal = readCheckedInt(key, 0, INT_MAX, 0);
    // A stored 400 is returned as it is. With 0 stored, "zombie" gives 250 and an unlisted tag
    // 1500, so the result is positive and the bar can be finished.
    return goal > 0 ? goal : defaultBarGoal(tag);
}

void AppSettings::recordSpinOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine(const std::string& tag, double bet) {
    // One decimal is kept, so a total of 12.34 is stored as "12.3" and the next spin adds to that.
    // The coin bar's format keeps six decimals, "12.340000".
    recordSpin(kGemBarRecordKey, tag, bet, "%.1f");
}

void AppSettings::recordSpinOfCurrentBarFillOfAutoRaiseMinimumBetCoinBarMachine(const std::string& tag, double bet) {
    recordSpin(kCoinBarRecordKey, tag, bet, "%f");
}

// Writes a zero record instead of removing the row. With the current key present, recordSpin does
// not go back to an earlier record, so the next spin counts as the first.
void AppSettings::resetSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine(const std::string& tag) {
    writeRecord(std::string(kGemBarRecordKey) + "_string" + tag, 0, "0.0");
}

void AppSettings::resetSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetCoinBarMachine(const std::string& tag) {
    writeRecord(std::string(kCoinBarRecordKey) + "_string" + tag, 0, "0.0");
}

// Looks under the "_string" key, where recordSpin and the reset write, so totalBets arrives as a
// text and has to be converted by the caller.
Dictionary* AppSettings::getSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine(const std::string& tag) {
    return getDictionaryForKey(std::string(kGemBarRecordKey) + "_string" + tag);
}

Dictionary* AppSettings::getSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetCoinBarMachine(const std::string& tag) {
    return getDictionaryForKey(std::string(kCoinBarRecordKey) + "_string" + tag);
}

// ---- Christmas workshop ----------------------------------------------------------------------------------

void AppSettings::setChristmasSavedWins(int64_t wins) {
    store()->setLongForKey(kChristmasSavedWinsKey, wins);
    store()->flush();
}

int64_t AppSettings::getChristmasSavedWins() {
    // A row stored as a float takes the path below, which reads it as a double, converts it and
    // saves it as a whole number. Both paths accept negative totals down to the wallet limit and
    // fall back to 0.
    if (store()->getTypeForKey(kChristmasSavedWinsKey) != KeyValueType::FLOAT)
        return readCheckedLong(kChristmasSavedWinsKey, -kMaxWalletAmount, kMaxWalletAmount, 0);
    const int64_t wins = OutsideNumber::toInt64(readCheckedDouble(
        kChristmasSavedWinsKey, -static_cast<double>(kMaxWalletAmount), static_cast<double>(kMaxWalletAmount), 0.0));
    // The cast matches %lld, because int64_t is a plain long on some platforms.
    SmartLogger::log("AppSettings::getChristmasSavedWins - the saved wins %lld are stored again as a whole count",
                     static_cast<long long>(wins));
    setChristmasSavedWins(wins);
    return wins;
}
