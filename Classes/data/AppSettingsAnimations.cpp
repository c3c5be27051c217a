// The winning-symbol animations of each machine, the player's spin speed and the reel motion it selects
// with the machine's preset, and the poll that fetches the presets from the game server.

#include <rapidjson/document.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/AppSettingsStore.h"
#include "data/DataHooks.h"
#include "data/DataTools.h"
#include "data/GameConstants.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/SymbolAnimationTable.h"
#include "data/TZBlock.h"

using namespace qx;
using namespace appsettings_store;

namespace {

// The player's choice sits under this one key for all machines, while presets have a key for each
// machine.
const char* const kSpinSpeedKey = "SpinSpeedConfiguration";
const char* const kPresetKeyPrefix = "SPIN_SPEED_OPTIONS_DICT_";

// The reader of a preset and the handler of the server reply both build the key here; if the two
// differed, a fetched preset would never be found. Tag "abc" gives "SPIN_SPEED_OPTIONS_DICT_abc".
std::string presetKey(const std::string& tag) {
    return kPresetKeyPrefix + tag;
}

// These bounds also guard the column index in motionValue, so a further speed needs a further
// column in each motion table first.
bool isSpinSpeed(int speed) {
    return speed >= 0 && speed <= 2;
}

// The table row of a preset: 1 and 2 have rows of their own, every other value moves the reels like 0.
int motionRow(int preset) {
    // A stored preset can be any int, because the reply handler accepts the whole range. Folding 7
    // or -1 to 0 here keeps the row index within 0 to 2.
    return preset == 1 || preset == 2 ? preset : 0;
}

// The preset of the machine picks the row and the speed picks the column: preset 1 with speed 2
// reads table[1][2]. A speed such as 3 returns 0 before the table is touched.
float motionValue(const SymbolAnimationTable::MotionTable& table, const std::string& tag, int speed) {
    if (!isSpinSpeed(speed)) return 0.f;
    return table[motionRow(AppSettings::getCurrentSpinSpeedPresetForThemeTag(tag))][speed];
}

}  // namespace

// ---- symbol animations ------------------------------------------------------------------------------------

bool AppSettings::isAnimatedTheme(const std::string& tag) {
    return SymbolAnimationTable::animatedMachines().count(tag) != 0;
}

// The position of the symbol in frameColumns is its index in the machine's row, so both must keep
// the same order. If the columns were 4, 7, 9, symbol 7 would read index 1. An unknown machine or
// symbol gives 0 frames.
int AppSettings::getNumberOfFramesForSymbolAnimation(int symbol, const std::string& tag) {
    const auto& frames = SymbolAnimationTable::symbolFrames();
    auto row = frames.find(tag);
    if (row == frames.end()) return 0;
    const auto& columns = SymbolAnimationTable::frameColumns();
    auto column = std::find(columns.begin(), columns.end(), symbol);
    if (column == columns.end()) return 0;
    return row->second[static_cast<size_t>(column - columns.begin())];
}

std::vector<int> AppSettings::getAnimatedSymbolsForTheme(const std::string& tag) {
    const auto& symbols = SymbolAnimationTable::animatedSymbols();
    auto it = symbols.find(tag);
    return it == symbols.end() ? std::vector<int>() : it->second;
}

std::string AppSettings::getNameForSymbolAnimationEffect(int symbol) {
    const auto& effects = SymbolAnimationTable::animationEffects();
    auto it = effects.find(symbol);
    return it == effects.end() ? std::string() : it->second;
}

// A result of 0 also stands for a machine without a row; the two getters below share this table
// and this rule.
int AppSettings::getExpansionAnimationFrames(const std::string& tag) {
    const auto& frames = SymbolAnimationTable::expandingWildFrames();
    auto it = frames.find(tag);
    return it == frames.end() ? 0 : it->second.expansion;
}

int AppSettings::getExpandingWildsSmallAnimationFrames(const std::string& tag) {
    const auto& frames = SymbolAnimationTable::expandingWildFrames();
    auto it = frames.find(tag);
    return it == frames.end() ? 0 : it->second.small;
}

int AppSettings::getExpandingWildsBigAnimationFrames(const std::string& tag) {
    const auto& frames = SymbolAnimationTable::expandingWildFrames();
    auto it = frames.find(tag);
    return it == frames.end() ? 0 : it->second.big;
}

bool AppSettings::doesStageHasMoreThan9NormalSymbols(const std::string& tag) {
    return SymbolAnimationTable::machinesWithMoreThan9NormalSymbols().count(tag) != 0;
}

float AppSettings::getSuperFastSpinDuration(const std::string& tag) {
    const auto& durations = SymbolAnimationTable::superFastSpinDurations();
    auto it = durations.find(tag);
    return it == durations.end() ? 0.f : it->second;
}

// ---- spin speed -------------------------------------------------------------------------------------------

int AppSettings::getSpinSpeedConfiguration() {
    // A missing key and a stored value outside 0 to 2 both read as speed 0, so callers always get
    // a valid column index.
    if (!store()->keyExists(kSpinSpeedKey)) return 0;
    const int speed = readInt(kSpinSpeedKey, 0);
    return isSpinSpeed(speed) ? speed : 0;
}

// The value is stored unchecked: writing 5 succeeds, but the getter then answers 0.
void AppSettings::setSpinSpeedConfiguration(int speed) {
    writeInt(kSpinSpeedKey, speed);
}

// The preset comes back raw, possibly outside 0 to 2; pass it through motionRow before using it as
// an index.
int AppSettings::getCurrentSpinSpeedPresetForThemeTag(const std::string& tag) {
    const std::string key = presetKey(tag);
    return store()->keyExists(key) ? readInt(key, 0) : 0;
}

float AppSettings::getNormalSpinReelSpeedForMachine(const std::string& tag, int speed) {
    return motionValue(SymbolAnimationTable::reelSpeeds(), tag, speed);
}

float AppSettings::getNormalSpinReelAccelerationForMachine(const std::string& tag, int speed) {
    return motionValue(SymbolAnimationTable::reelAccelerations(), tag, speed);
}

float AppSettings::getNormalSpinReelSymbolNumberAdditionForMachine(const std::string& tag, int speed) {
    // Speed 2 on a tall-wilds machine has its own symbol addition, but only on row 0. The test
    // uses the folded row, so preset 7 takes this branch as preset 0 does, while presets 1 and 2
    // stay with the table.
    if (speed == 2 && motionRow(getCurrentSpinSpeedPresetForThemeTag(tag)) == 0 && isTallWilds(tag)) {
        return SymbolAnimationTable::tallWildsTurboSymbolAddition();
    }
    return motionValue(SymbolAnimationTable::reelSymbolAdditions(), tag, speed);
}

// ---- spin-speed presets from the server -------------------------------------------------------------------

void AppSettings::pollServerForSpinSpeedVariablesForTheme() {
    // A static facade has no object of its own to receive the reply: a one-shot block stands in.
    using Block = TZBlock<void(Ref*)>;
    // The reference from createRetained belongs to this function and is given up after the post;
    // from then on the block lives only as long as something else holds it.
    Block* block = Block::createRetained([](Ref* reply) { responsePollServerForSpinSpeedVariablesForTheme(reply); });
    const std::string body = DataTools::mapToPOST(getDefaultServerParams());
    DataHooks::get().post(g_baseApiUrl + "getspinspeedsettings.php", body, "POLL_SERVER_SPIN_SPEED", block,
                          callfuncO_selector(Block::execute));
    block->release();
}

void AppSettings::responsePollServerForSpinSpeedVariablesForTheme(Ref* reply) {
    rapidjson::Document document;
    // A reply that cannot be read leaves every stored preset as it was.
    if (!ReplyReader::read(reply, document, "AppSettings::responsePollServerForSpinSpeedVariablesForTheme")) return;
    // Only machines of the lobby list get a key, so a reply cannot add keys of its own naming.
    const std::vector<std::string> tags = GameConstants::getStageTags();
    // RapidJSON's GetObject requires an object, so this loop depends on the read above letting
    // nothing else through.
    for (const auto& member : document.GetObject()) {
        const std::string tag(member.name.GetString(), member.name.GetStringLength());
        if (std::find(tags.begin(), tags.end(), tag) == tags.end() || !member.value.IsObject()) continue;
        int preset = 0;
        // A machine whose preset is missing or not a whole int is skipped alone: its earlier
        // preset stays and the loop goes on.
        if (!ReplyReader::readWhole(member.value, "preset", INT_MIN, INT_MAX, preset)) continue;
        store()->setIntegerForKey(presetKey(tag), preset);
    }
    // One flush after the loop covers all presets of the reply.
    store()->flush();
}
