// Which machines the player may enter: the sources of unlocking and locking, the balance check that opens
// machines as the balance grows, the tag lists kept in list files, and the server's lock list of bonus
// games.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

#include "data/AppSettings.h"
#include "data/AppSettingsStore.h"
#include "data/DataTools.h"
#include "data/GameConstants.h"
#include "data/MachineLockTable.h"
#include "data/ReplyReader.h"
#include "data/ServerMachineData.h"
#include "data/SmartLogger.h"
#include "platform/FileUtils.h"

using namespace qx;
using namespace appsettings_store;

// These four lists live in memory: all start empty at each launch and are filled by the setters
// further down. Nothing here writes them to the store or to a file, so a machine opened or locked
// by one of them falls back to its other sources after a restart.
std::vector<ServerMachineData> AppSettings::s_temporaryUnlockedServerMachines = AppSettings::initServerMachinesVector();
std::vector<ServerMachineData> AppSettings::s_temporaryLockedMachines = AppSettings::initServerMachinesVector();
std::vector<std::string> AppSettings::s_temporaryUnlockedPromoMachines = AppSettings::initPromoMachines();
std::vector<std::string> AppSettings::s_promoMachines = AppSettings::initPromoMachines();

namespace {

// Each of the three list names below serves twice, as the file name and as the member inside the
// file: this one gives gemUnlockedThemes.json. A changed name would leave the player's saved list
// behind under the old one.
constexpr const char* kGemUnlockedThemes = "gemUnlockedThemes";
constexpr const char* kPermanentUnlockedThemes = "permanentUnlockedThemesListKey";
constexpr const char* kGemUnlockedChapters = "gemUnlockedChapters";
constexpr const char* kBonusesLockedStateKey = "BONUSES_LOCKED_STATE_KEY";

bool contains(const std::vector<std::string>& list, const std::string& tag) {
    return std::find(list.begin(), list.end(), tag) != list.end();
}

// Compares the machine names exactly, upper and lower case included; the other fields of an entry
// play no part.
bool namesMachine(const std::vector<ServerMachineData>& list, const std::string& tag) {
    return std::any_of(list.begin(), list.end(),
                       [&tag](const ServerMachineData& machine) { return machine.machineName == tag; });
}

// A list file is named after its one member.
std::string listFilePath(const char* member) {
    return FileUtils::getInstance()->getWritablePath() + member + ".json";
}

// Reads the whole list, changes it and writes it back. Adding a tag twice keeps one entry, while
// removing takes out every copy. The file is written even if nothing changed, so removing a tag
// when there is no file creates one with an empty list.
void setInListFile(const char* member, const std::string& tag, bool present) {
    const std::string path = listFilePath(member);
    std::vector<std::string> list;
    // Without this test the store copy of a deleted file could bring its old tags back, and the
    // write below would make them lasting.
    if (FileUtils::getInstance()->isFileExist(path)) list = AppSettings::getJsonArrayToStringVector(path, member);
    if (present) {
        if (!contains(list, tag)) list.push_back(tag);
    } else {
        list.erase(std::remove(list.begin(), list.end(), tag), list.end());
    }
    AppSettings::createJsonFileWithParams(path, {AppSettings::convertStringVectorToArrayJsonString(list, member)});
}

// The store copy of a list file outlives a deleted file; without the file the list counts as empty.
bool isInListFile(const char* member, const std::string& tag) {
    const std::string path = listFilePath(member);
    if (!FileUtils::getInstance()->isFileExist(path)) return false;
    return contains(AppSettings::getJsonArrayToStringVector(path, member), tag);
}

// The flag says "locked", the opposite sense of the getIs...Unlocked tests. A tag without a row
// and a flag not yet stored both answer true, so an unknown machine stays closed.
bool lockFlag(const std::string& tag) {
    const MachineLockRow* row = MachineLockTable::rowForTag(tag);
    return row ? readBool(row->flagKey, true) : true;
}

// A tag without a row is ignored, with nothing written, and lockFlag goes on answering true for
// it.
void setLockFlag(const std::string& tag, bool locked) {
    if (const MachineLockRow* row = MachineLockTable::rowForTag(tag)) writeBool(row->flagKey, locked);
}

// For "golf" the key is SNEAK_PEAK_THEME_UNLOCK_golf. The spelling is part of the saved data: a
// corrected one would no longer find the grants already stored.
std::string sneakPeekKey(const std::string& tag) {
    return "SNEAK_PEAK_THEME_UNLOCK_" + tag;
}

// The reply handler keeps every member of the server's list as text, so "locked" comes as a text; a JSON
// boolean is read as well. Anything else cannot be read and leaves the bonus locked.
bool readLockedMember(const rapidjson::Value& bonus, const std::string& tag) {
    const auto locked = bonus.FindMember("locked");
    if (locked != bonus.MemberEnd()) {
        const rapidjson::Value& value = locked->value;
        if (value.IsBool()) return value.GetBool();
        if (value.IsString()) {
            // The length is passed along so that the whole text is compared, even if it holds a
            // null character. The match is exact: "True" or an empty text matches neither pair, is
            // logged below and leaves the bonus locked.
            const std::string text(value.GetString(), value.GetStringLength());
            if (text == "true" || text == "1") return true;
            if (text == "false" || text == "0") return false;
        }
    }
    SmartLogger::log("AppSettings::getIsBonusLocked - unreadable locked state of %s, kept locked", tag.c_str());
    return true;
}

}  // namespace

// ---- the master test ----------------------------------------------------------------------------------

bool AppSettings::getIsStageUnlocked(const std::string& tag) {
    // The order of the tests is the rule. The first three grants hold even against the server's
    // lock, the lock beats everything after it, and a gem price beats every source but the gem
    // purchase itself. Moving a line changes which machines open.
    if (tag.empty()) return false;
    if (getSneakPeekUnlockGranted(tag)) return true;
    if (DataTools::isThemeInAdminFreeSpins(tag)) return true;
    // Only this one tag looks at the VIP state; for any other tag the call is not made.
    if (tag == "vip_lounge" && getIsVIPUnlocked()) return true;
    if (isServerLocked(tag)) return false;
    // Must come before the price test: a machine bought with gems still has its price, and would
    // be refused by the next line.
    if (getIsStageGemUnlocked(tag)) return true;
    // A machine with a gem price that was not bought ends here. With a price of 50, say, it stays
    // closed even if the server's list names it, it is permanently unlocked and the player's level
    // is high enough.
    if (GameConstants::sharedGameConstants()->returnGemPriceForStageByStage(tag) > 0) return false;
    if (getIsStageServerUnlocked(tag)) return true;
    if (getIsPromoUnlockedMachine(tag)) return true;
    if (getIsStagePermanentlyUnlocked(tag)) return true;
    return getIsStageProgressUnlocked(tag);
}

// The last source asked by the master test, so a promo machine with an unpaid gem price or a
// server lock is still closed there, though this method alone answers true for it.
bool AppSettings::getIsStageProgressUnlocked(const std::string& tag) {
    if (contains(s_promoMachines, tag)) return true;
    const MachineLockRow* row = MachineLockTable::rowForTag(tag);
    // For such a row the stored flag decides alone and the level is not looked at. An absent flag
    // reads as locked.
    if (row && row->flagIsProgress) return !readBool(row->flagKey, true);
    // The level itself is enough: with a required level of 10, level 10 opens the machine and
    // level 9 does not.
    return g_nLevel >= GameConstants::sharedGameConstants()->returnLevelNumForStageUnlockByTag(tag);
}

// ---- the balance check ----------------------------------------------------------------------------------

int AppSettings::getStageBalanceUnlockByStage(const std::string& tag) {
    // An unknown tag gives 0, which cannot be told from a row whose threshold is 0. The answer
    // also ignores balanceGated, so a threshold here does not mean that the balance check will use
    // it.
    const MachineLockRow* row = MachineLockTable::rowForTag(tag);
    return row ? row->balanceThreshold : 0;
}

// Opens every gated machine the balance has reached in one pass, with one flush at the end. With
// thresholds of 1000, 5000 and 8000, a balance of 5000 opens the first two and leaves the third
// alone.
void AppSettings::checkMachinesLockedState(double balance) {
    // Every balance save comes here: the keys are made once, not twice a row at every save.
    static const std::vector<std::string> keys = [] {
        // The keys are matched to the rows by index in the loop below, so the table must keep the
        // same rows in the same order after the first call.
        std::vector<std::string> made;
        for (const MachineLockRow& row : MachineLockTable::rows()) made.emplace_back(row.flagKey);
        return made;
    }();
    const std::vector<MachineLockRow>& rows = MachineLockTable::rows();
    bool reached = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const MachineLockRow& row = rows[i];
        // "At least": a balance equal to the threshold opens the machine. NaN opens nothing.
        if (!row.balanceGated || !(balance >= static_cast<double>(row.balanceThreshold))) continue;
        // Never locked again by a lower balance. A flag read as false is stored as the bool false already (any
        // other type reads as the default, true), so writing it again would change nothing.
        reached = true;
        // Passing this line means the flag is still locked or was never stored, so the event and
        // the log line go out when the machine opens and not again at later balance saves.
        if (!store()->getBoolForKey(keys[i], true)) continue;
        // A row may have no event text or no log line; a null one is skipped.
        if (row.eventText) DataTools::logEvent(row.eventText);
        // The line is passed as an argument to "%s", so a percent sign in it is printed and not
        // taken as a format.
        if (row.logLine) SmartLogger::log("%s", row.logLine);
        store()->setBoolForKey(keys[i], false);
    }
    // Runs whenever a threshold is reached, even if no flag changed in this pass. A flag whose
    // earlier flush failed is still queued in the store, and gets another try here.
    if (reached) store()->flush();
}

// ---- per-machine lock flags -------------------------------------------------------------------------------

// clang-format off
bool AppSettings::getRichLockedState() { return lockFlag("rich"); }
// Setting a flag to false does not open a machine by itself. The master test reads the flag only
// for rows marked flagIsProgress, and only once the earlier tests have let the tag through.
void AppSettings::setRichLockedState(bool locked) { setLockFlag("rich", locked); }
bool AppSettings::getDiamondsLockedState() { return lockFlag("diamonds"); }
void AppSettings::setDiamondsLockedState(bool locked) { setLockFlag("diamonds", locked); }
// The tag must be spelled as in the lock table, and the spellings vary: "richdogs" has no
// underscore while "double_dragon" has one. With a tag the table lacks, the getter would always
// answer locked and the setter would do nothing.
bool AppSettings::getRichDogsLockedState() { return lockFlag("richdogs"); }
void AppSettings::setRichDogsLockedState(bool locked) { setLockFlag("richdogs", locked); }
bool AppSettings::getTigerLockedState() { return lockFlag("tiger"); }
void AppSettings::setTigerLockedState(bool locked) { setLockFlag("tiger", locked); }
bool AppSettings::getPrimalAgeLockedState() { return lockFlag("primal_age"); }
void AppSettings::setPrimalAgeLockedState(bool locked) { setLockFlag("primal_age", locked); }
bool AppSettings::getDivineBattleLockedState() { return lockFlag("divinebattle"); }
void AppSettings::setDivineBattleLockedState(bool locked) { setLockFlag("divinebattle", locked); }
bool AppSettings::getGolfLockedState() { return lockFlag("golf"); }
void AppSettings::setGolfLockedState(bool locked) { setLockFlag("golf", locked); }
bool AppSettings::getLuxuryCruiseLockedState() { return lockFlag("luxury_cruise"); }
void AppSettings::setLuxuryCruiseLockedState(bool locked) { setLockFlag("luxury_cruise", locked); }
bool AppSettings::getClassicSlotLockedState() { return lockFlag("classic_slot"); }
void AppSettings::setClassicSlotLockedState(bool locked) { setLockFlag("classic_slot", locked); }
bool AppSettings::getAuctionLockedState() { return lockFlag("auction"); }
void AppSettings::setAuctionLockedState(bool locked) { setLockFlag("auction", locked); }
bool AppSettings::getGladiatorLockedState() { return lockFlag("gladiator"); }
void AppSettings::setGladiatorLockedState(bool locked) { setLockFlag("gladiator", locked); }
bool AppSettings::getAtlantisLockedState() { return lockFlag("atlantis"); }
void AppSettings::setAtlantisLockedState(bool locked) { setLockFlag("atlantis", locked); }
bool AppSettings::getFourSeasonsLockedState() { return lockFlag("four_seasons"); }
void AppSettings::setFourSeasonsLockedState(bool locked) { setLockFlag("four_seasons", locked); }
bool AppSettings::getKittiesLockedState() { return lockFlag("kitties"); }
void AppSettings::setKittiesLockedState(bool locked) { setLockFlag("kitties", locked); }
bool AppSettings::getElectricLockedState() { return lockFlag("electric"); }
void AppSettings::setElectricLockedState(bool locked) { setLockFlag("electric", locked); }
bool AppSettings::getDoubleDragonLockedState() { return lockFlag("double_dragon"); }
void AppSettings::setDoubleDragonLockedState(bool locked) { setLockFlag("double_dragon", locked); }
bool AppSettings::getSuperHeroesLockedState() { return lockFlag("super_heroes"); }
void AppSettings::setSuperHeroesLockedState(bool locked) { setLockFlag("super_heroes", locked); }
bool AppSettings::getCatsLockedState() { return lockFlag("cats"); }
void AppSettings::setCatsLockedState(bool locked) { setLockFlag("cats", locked); }
bool AppSettings::getSpookyTreatsLockedState() { return lockFlag("spooky_treats"); }
void AppSettings::setSpookyTreatsLockedState(bool locked) { setLockFlag("spooky_treats", locked); }
bool AppSettings::getFootballFeverLockedState() { return lockFlag("football_fever"); }
void AppSettings::setFootballFeverLockedState(bool locked) { setLockFlag("football_fever", locked); }
bool AppSettings::getWonderlandLockedState() { return lockFlag("wonderland"); }
void AppSettings::setWonderlandLockedState(bool locked) { setLockFlag("wonderland", locked); }
bool AppSettings::getRedemptionLockedState() { return lockFlag("redemption"); }
void AppSettings::setRedemptionLockedState(bool locked) { setLockFlag("redemption", locked); }
// clang-format on

bool AppSettings::getStageLockedStateByStage(const std::string& tag) {
    // The key is made from the tag, "golf_Locked" for "golf", without asking the lock table. It
    // therefore works for tags that have no row, and an absent key reads as locked.
    return readBool(tag + "_Locked", true);
}

void AppSettings::setStageLockedStateByStage(const std::string& tag, bool locked) {
    writeBool(tag + "_Locked", locked);
}

// ---- the server's and the inbox's lists ---------------------------------------------------------------------

void AppSettings::setServerUnlockedMachines(const std::vector<ServerMachineData>& machines) {
    // Replaces the whole list and merges nothing: a machine missing from the new list loses this
    // unlock at once, and an empty list takes it from all.
    s_temporaryUnlockedServerMachines = machines;
}

bool AppSettings::getIsStageServerUnlocked(const std::string& tag) {
    return namesMachine(s_temporaryUnlockedServerMachines, tag);
}

void AppSettings::setServerLockedMachines(const std::vector<ServerMachineData>& machines) {
    // Also a full replacement, so an empty list lifts every server lock. It does not touch the
    // unlocks, which count again as soon as the lock is gone.
    s_temporaryLockedMachines = machines;
}

bool AppSettings::isServerLocked(const std::string& tag) {
    return namesMachine(s_temporaryLockedMachines, tag);
}

void AppSettings::setPromoUnlockedMachines(const std::vector<std::string>& tags) {
    // This list is asked by the master test directly. The other promo list, s_promoMachines,
    // counts as progress and is filled one tag at a time by addToPromoMachines.
    s_temporaryUnlockedPromoMachines = tags;
}

bool AppSettings::getIsPromoUnlockedMachine(const std::string& tag) {
    return contains(s_temporaryUnlockedPromoMachines, tag);
}

void AppSettings::addToPromoMachines(const std::string& tag) {
    // The test keeps the list free of duplicates when the same promo is announced again.
    if (!contains(s_promoMachines, tag)) s_promoMachines.push_back(tag);
}

void AppSettings::resetPromoMachines() {
    // Empties the progress promo list only; the tags given to setPromoUnlockedMachines stay.
    s_promoMachines.clear();
}

// Runs while the static lists above are being set up, before main. It uses no other global object,
// so the order in which source files are initialised does not matter.
std::vector<ServerMachineData> AppSettings::initServerMachinesVector() {
    return {};
}

std::vector<std::string> AppSettings::initPromoMachines() {
    return {};
}

// ---- tag lists in list files -----------------------------------------------------------------------------------

void AppSettings::setIsStageGemUnlocked(const std::string& tag, bool unlocked) {
    // Only records the tag: no price is checked and no gems are taken here.
    setInListFile(kGemUnlockedThemes, tag, unlocked);
}

bool AppSettings::getIsStageGemUnlocked(const std::string& tag) {
    return isInListFile(kGemUnlockedThemes, tag);
}

void AppSettings::setIsStagePermanentlyUnlocked(const std::string& tag, bool unlocked) {
    // Unlike a gem unlock, this one is asked after the price test, so it does not open a machine
    // whose gem price is unpaid.
    setInListFile(kPermanentUnlockedThemes, tag, unlocked);
}

bool AppSettings::getIsStagePermanentlyUnlocked(const std::string& tag) {
    return isInListFile(kPermanentUnlockedThemes, tag);
}

void AppSettings::setIsMapChapterUnlockedByGems(const std::string& chapter, bool unlocked) {
    // Chapters have a list file of their own, so a chapter and a machine with the same tag do not
    // affect each other.
    setInListFile(kGemUnlockedChapters, chapter, unlocked);
}

bool AppSettings::isMapChapterUnlockedByGems(const std::string& chapter) {
    return isInListFile(kGemUnlockedChapters, chapter);
}

// ---- sneak peeks ---------------------------------------------------------------------------------------------

bool AppSettings::getSneakPeekUnlockGranted(const std::string& tag) {
    // Asked second in the master test, ahead of the server's lock, so a granted peek opens even a
    // machine the server has locked.
    return store()->getBoolForKey(sneakPeekKey(tag), false);
}

void AppSettings::setSneakPeekUnlockGranted(const std::string& tag, bool granted) {
    // A grant has no end time here: it lasts across restarts until false is written, which then
    // reads the same as no key at all.
    writeBool(sneakPeekKey(tag), granted);
}

// ---- locked bonuses ------------------------------------------------------------------------------------------

void AppSettings::setLockedBonusesState(const std::vector<std::map<std::string, std::string>>& bonuses) {
    // Saves the list as one JSON array of objects with text values, such as
    // [{"bonus_tag":"wheel","locked":"true"}], replacing the previous one. getIsBonusLocked parses
    // this text again at each question.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const auto& bonus : bonuses) {
        writer.StartObject();
        for (const auto& member : bonus) {
            writer.Key(member.first.c_str(), static_cast<rapidjson::SizeType>(member.first.size()));
            writer.String(member.second.c_str(), static_cast<rapidjson::SizeType>(member.second.size()));
        }
        writer.EndObject();
    }
    writer.EndArray();
    writeText(kBonusesLockedStateKey, std::string(buffer.GetString(), buffer.GetSize()));
}

bool AppSettings::getIsBonusLocked(const std::string& bonusTag) {
    // Until a list has been saved, "[]" parses as an empty array: every bonus is locked, and no
    // parse error is logged.
    const std::string text = store()->getStringForKey(kBonusesLockedStateKey, "[]");
    rapidjson::Document document;
    // The array test is needed as well as the parse: GetArray may only be called on an array, and
    // valid JSON can be something else.
    if (!ReplyReader::parseStored(text, document) || !document.IsArray()) {
        SmartLogger::log("AppSettings::getIsBonusLocked - %s - Parse Error", kBonusesLockedStateKey);
        return true;
    }
    for (const rapidjson::Value& bonus : document.GetArray()) {
        // FindMember may only be called on an object, so other elements are passed over. One bad
        // entry does not hide the ones after it.
        if (!bonus.IsObject()) continue;
        const auto tag = bonus.FindMember("bonus_tag");
        if (tag == bonus.MemberEnd() || !tag->value.IsString()) continue;
        if (bonusTag != std::string(tag->value.GetString(), tag->value.GetStringLength())) continue;
        // The first entry with the tag decides, even if its state cannot be read; a later
        // duplicate is not looked at.
        return readLockedMember(bonus, bonusTag);
    }
    // A bonus the list does not name is locked, so opening one takes an entry that says so.
    return true;
}
