// Seasonal and event progress: the Easter egg hunt, the Christmas 2015 match machine's collection, the
// Christmas workshop's gift position, the Christmas 2018 schedules already shown and the collect-symbol
// side experience's progress per machine.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "base/Types.h"
#include "data/AppSettings.h"
#include "data/AppSettingsStore.h"
#include "data/Array.h"
#include "data/BackupManager.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"

using namespace qx;

using namespace appsettings_store;

namespace {

// A row's position counts as well as its content: getEasterStageIndex derives the stage from it,
// so moving or inserting a row renumbers the stages after it.
struct EasterTheme {
    const char* tag;
    int eggChance;  // the egg is won with a chance of one in this many spins
};

// The hunt's machines in hunt order.
constexpr std::array<EasterTheme, 10> kEasterThemes = {{
    {"casino", 40},
    {"egytian", 50},
    {"jungle", 100},
    {"custom", 100},
    {"pirates", 150},
    {"surfing", 200},
    {"alien", 200},
    {"farm", 200},
    {"underwater", 200},
    {"rich", 100},
}};

// This name and the two below serve both as the file name and as the name of the array inside the
// file, so renaming one loses sight of the lists already saved.
constexpr const char* kEasterWon = "easterThemesWon";
constexpr const char* kEasterEntered = "easterThemesEntered";
constexpr const char* kChristmas2018Shown = "christmas2018DisplayedScheduleIds";
constexpr const char* kGiftPositionKey = "ChristmasWorkshopCurrentGiftPosition";
// Used twice: as the store key of the total and as the member name in the progress dictionary.
constexpr const char* kAggregatedTotalBet = "PROGRESS_AGGREGATED_TOTAL_BET";
constexpr const char* kCollectedItems = "PROGRESS_COLLECTED_ITEMS";
// Sets how many counts a progress must bring and how many store keys are read back.
constexpr int kChristmas2015Items = 6;

std::string listPath(const char* name) {
    return FileUtils::getInstance()->getWritablePath() + name + ".json";
}

// No file means nothing recorded yet, for instance before the first egg is won, and gives an empty
// list.
std::vector<std::string> readList(const char* name) {
    const std::string path = listPath(name);
    if (!FileUtils::getInstance()->isFileExist(path)) return {};
    return AppSettings::getJsonArrayToStringVector(path, name);
}

// Takes the full list, so callers read, change and write back. The array is stored under the same
// name that readList asks for.
void writeList(const char* name, const std::vector<std::string>& items) {
    AppSettings::createJsonFileWithParams(listPath(name),
                                          {AppSettings::convertStringVectorToArrayJsonString(items, name)});
}

// Reads the file again at each call, so a caller testing many entries is better served by one
// readList.
bool listHas(const char* name, const std::string& entry) {
    const std::vector<std::string> items = readList(name);
    return std::find(items.begin(), items.end(), entry) != items.end();
}

// Items are numbered from 1 to 6 in the keys, while the arrays count from 0; callers convert.
std::string christmas2015ItemKey(int item) {
    return "christmas_2015_match_progress_item_" + std::to_string(item);
}

// The default general notation of a float: six significant digits, no trailing zeros.
std::string floatText(float value) {
    char text[64];
    // 123.456789 becomes "123.457", and 1234567 becomes "1.23457e+06". Both fit the buffer with
    // ample room.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// A stored number (not a text), finite.
bool numberOf(Ref* value, double& out) {
    // The type test comes first, so null and texts are turned down before readNumber sees them.
    if (!dynamic_cast<Number*>(value) && !dynamic_cast<Integer*>(value) && !dynamic_cast<Double*>(value)) return false;
    return ParseUtils::readNumber(value, -DBL_MAX, DBL_MAX, out);
}

}  // namespace

// ---- Easter egg hunt ----------------------------------------------------------------------------------

std::vector<std::string> AppSettings::getEasterEggThemesAll() {
    std::vector<std::string> tags;
    for (const EasterTheme& theme : kEasterThemes) tags.emplace_back(theme.tag);
    return tags;
}

bool AppSettings::isEasterEggTheme(const std::string& tag) {
    return std::any_of(kEasterThemes.begin(), kEasterThemes.end(),
                       [&](const EasterTheme& theme) { return tag == theme.tag; });
}

// Stages count from 1: "casino" is 1 and "rich" is 10. An unknown tag also gives 1, so
// isEasterEggTheme is needed to tell it from "casino".
int AppSettings::getEasterStageIndex(const std::string& tag) {
    for (size_t i = 0; i < kEasterThemes.size(); ++i) {
        if (tag == kEasterThemes[i].tag) return static_cast<int>(i) + 1;
    }
    return 1;
}

// The result is the N of "one in N", so a larger number means a rarer egg: 40 for "casino", 200
// for "farm". For a tag outside the hunt it is 0, which must not be used as a divisor.
int AppSettings::getProbabilityForEasterEgg(const std::string& tag) {
    for (const EasterTheme& theme : kEasterThemes) {
        if (tag == theme.tag) return theme.eggChance;
    }
    return 0;
}

// The tag is appended without looking for an earlier one, so a repeated call stores it again.
// getWonEggOnTheme is unaffected, but the size of getEasterEggThemesWon then counts calls, not
// machines.
void AppSettings::setWonEggOnTheme(const std::string& tag) {
    std::vector<std::string> won = readList(kEasterWon);
    won.push_back(tag);
    writeList(kEasterWon, won);
    // Runs after the list is written. Entering a machine, by contrast, starts no backup.
    if (BackupManager* backup = BackupManager::sharedManager()) {
        backup->backupUserData(std::string("collection_item_added_") + kEasterWon, true);
    }
}

bool AppSettings::getWonEggOnTheme(const std::string& tag) {
    return listHas(kEasterWon, tag);
}

std::vector<std::string> AppSettings::getEasterEggThemesWon() {
    return readList(kEasterWon);
}

// Appends like setWonEggOnTheme, so entering a machine repeatedly repeats its tag in the list.
void AppSettings::setEnteredEasterTheme(const std::string& tag) {
    std::vector<std::string> entered = readList(kEasterEntered);
    entered.push_back(tag);
    writeList(kEasterEntered, entered);
}

bool AppSettings::getEnteredEasterTheme(const std::string& tag) {
    return listHas(kEasterEntered, tag);
}

std::vector<std::string> AppSettings::getEasterEggThemesEntered() {
    return readList(kEasterEntered);
}

// ---- Christmas 2015 match machine ----------------------------------------------------------------------

void AppSettings::setChristmas2015MatchCollectionProgress(Dictionary* progress) {
    // A null progress leaves items null and complete false, and the test below then stops before
    // it would use progress.
    auto* items = progress ? dynamic_cast<Array*>(progress->objectForKey(kCollectedItems)) : nullptr;
    std::array<double, kChristmas2015Items> counts{};
    // More than six items are accepted and the extra ones ignored; fewer make the progress
    // incomplete.
    bool complete = items && items->count() >= counts.size();
    for (size_t i = 0; complete && i < counts.size(); ++i) complete = numberOf(items->objectAtIndex(i), counts[i]);
    double totalBet = 0.0;
    // All seven numbers are read before the first is stored, so an incomplete progress cannot
    // leave a mix of new and old counts.
    if (!complete || !numberOf(progress->objectForKey(kAggregatedTotalBet), totalBet)) {
        SmartLogger::log("AppSettings::setChristmas2015MatchCollectionProgress - incomplete progress, kept");
        return;
    }
    for (size_t i = 0; i < counts.size(); ++i) {
        store()->setIntegerForKey(christmas2015ItemKey(static_cast<int>(i) + 1), Number::truncateToInt(counts[i]));
    }
    store()->setDoubleForKey(kAggregatedTotalBet, totalBet);
    // One flush after all seven values, rather than one for each.
    store()->flush();
}

// Returns the same shape the setter takes. Null means that at least one of the six item keys is
// missing, as before the first save, so callers must test for it.
Dictionary* AppSettings::getChristmas2015MatchCollectionProgress() {
    Array* items = Array::create();
    for (int item = 1; item <= kChristmas2015Items; ++item) {
        const std::string key = christmas2015ItemKey(item);
        if (!store()->keyExists(key)) return nullptr;
        items->addObject(Integer::create(readCheckedInt(key, 0, INT_MAX, 0)));
    }
    Dictionary* progress = Dictionary::create();
    progress->setObject(items, kCollectedItems);
    // The total has no existence test of its own: when absent it reads as 0 while the counts are
    // still returned.
    progress->setObject(Double::create(readCheckedDouble(kAggregatedTotalBet, 0.0, DBL_MAX, 0.0)), kAggregatedTotalBet);
    return progress;
}

// ---- Christmas workshop gift position ------------------------------------------------------------------

void AppSettings::setChristmasProductionCurrentGiftPosition(const Vec2& position) {
    // The coordinates are stored as texts, for example {"xval":"12.5","yval":"-3"}, and the getter
    // accepts nothing else. They keep six significant digits, so 1234.567 comes back as 1234.57.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("xval");
    writer.String(floatText(position.x).c_str());
    writer.Key("yval");
    writer.String(floatText(position.y).c_str());
    writer.EndObject();
    writeText(kGiftPositionKey, buffer.GetString());
}

// Nothing stored, broken JSON and missing members all give (0, 0), which a caller cannot tell from
// a stored (0, 0).
Vec2 AppSettings::getChristmasProductionCurrentGiftPosition() {
    const std::string text = store()->getStringForKey(kGiftPositionKey, "");
    if (text.empty()) return Vec2(0.f, 0.f);
    rapidjson::Document document;
    // The object test must precede FindMember, which rapidjson allows on objects only.
    if (!ReplyReader::parseStored(text, document) || !document.IsObject()) {
        SmartLogger::log("%s(%i) - Parse Error - %s", __FILE__, __LINE__, text.c_str());
        return Vec2(0.f, 0.f);
    }
    auto x = document.FindMember("xval");
    auto y = document.FindMember("yval");
    // The end tests come first because an end iterator must not be dereferenced, and the type
    // tests because GetString requires a string.
    if (x == document.MemberEnd() || y == document.MemberEnd() || !x->value.IsString() || !y->value.IsString()) {
        SmartLogger::log("JSON Value Exception in: %s(%i)", __FILE__, __LINE__);
        return Vec2(0.f, 0.f);
    }
    // strtod gives 0 for a text that does not start with a number, so such a coordinate becomes 0
    // without a log.
    return Vec2(static_cast<float>(std::strtod(x->value.GetString(), nullptr)),
                static_cast<float>(std::strtod(y->value.GetString(), nullptr)));
}

// ---- Christmas 2018 schedules already shown -------------------------------------------------------------

void AppSettings::setWasChristmas2018DisplayedTodayWithScheduleId(const std::string& scheduleId, bool displayed) {
    // True adds the id once, however often it is called; false removes it. The list is written
    // back in either case, even when unchanged.
    std::vector<std::string> ids = readList(kChristmas2018Shown);
    if (displayed) {
        if (std::find(ids.begin(), ids.end(), scheduleId) == ids.end()) ids.push_back(scheduleId);
    } else {
        ids.erase(std::remove(ids.begin(), ids.end(), scheduleId), ids.end());
    }
    writeList(kChristmas2018Shown, ids);
}

// No date is stored or compared: an id counts as shown until the setter is called for it with
// false.
bool AppSettings::getWasChristmas2018DisplayedTodayWithScheduleId(const std::string& scheduleId) {
    return listHas(kChristmas2018Shown, scheduleId);
}

// ---- collect-symbol side experience ---------------------------------------------------------------------

void AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress(
    const std::string& tag, const std::vector<int>& progress) {
    // An empty list is written too: a paid bar must not read back as the full one before it.
    if (tag.empty()) return;
    // This method gives up the reference it holds on the array, but only after the store call has
    // used it.
    Array* array = vectorIntToArray(progress);
    setArrayForKey("collectSymbolSideExperienceProgress_" + tag, array);
    if (array) array->release();
}

// A key never written and a stored empty list both give an empty result. Skipped elements leave no
// gap: 1, a text and 3 come back as 1, 3, so later states move forward by one.
std::vector<int> AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress(
    const std::string& tag) {
    std::vector<int> progress;
    Array* array = getArrayForKey("collectSymbolSideExperienceProgress_" + tag);
    if (!array) return progress;
    for (Ref* element : *array) {
        double value = 0.0;
        if (numberOf(element, value)) {
            progress.push_back(Number::truncateToInt(value));
        } else {
            SmartLogger::log("AppSettings - skipped a collect-symbol state of %s that is not a number", tag.c_str());
        }
    }
    return progress;
}

void AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceTotalBetProgress(const std::string& tag,
                                                                                         double total) {
    // Without a tag the key would be the bare prefix, shared by every caller that lacks one.
    if (tag.empty()) return;
    store()->setDoubleForKey("currentTotalBetSum_" + tag, total);
    store()->flush();
}

// Reads 0 for a machine with nothing stored, so a new machine needs no setup.
double AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceTotalBetProgress(const std::string& tag) {
    return readCheckedDouble("currentTotalBetSum_" + tag, 0.0, DBL_MAX, 0.0);
}

// Stores the total as given and does not add to it; the caller works out the new sum.
void AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceTotalSpinsProgress(const std::string& tag,
                                                                                           int spins) {
    if (tag.empty()) return;
    writeInt("currentTotalSpinsSum_" + tag, spins);
}

int AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceTotalSpinsProgress(const std::string& tag) {
    return readCheckedInt("currentTotalSpinsSum_" + tag, 0, INT_MAX, 0);
}

namespace {

// Step and machine are both part of the key: step 2 of "farm" gives
// "spinCountForStep2forTheme_farm". Reader and writer share this helper so that their keys agree.
std::string stickyWildSpinCountKey(const std::string& tag, int step) {
    return "spinCountForStep" + std::to_string(step) + "forTheme_" + tag;
}

}  // namespace

// This read can write: the first question about a step stores a 0 for it, so the key exists from
// then on.
int AppSettings::getMultiStepStickyWildSpinCountForBarStep(const std::string& tag, int step) {
    const std::string key = stickyWildSpinCountKey(tag, step);
    if (!keyExists(key)) {
        writeInt(key, 0);
        return 0;
    }
    return readCheckedInt(key, 0, INT_MAX, 0);
}

// Replaces the count for this step rather than adding to it, and leaves the machine's other steps
// alone.
void AppSettings::setMultiStepStickyWildSpinCountForBarStep(const std::string& tag, int step, int count) {
    writeInt(stickyWildSpinCountKey(tag, step), count);
}
