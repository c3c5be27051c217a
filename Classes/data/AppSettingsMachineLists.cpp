// The machines that in-machine features run on: the candidates sent for the rotating events, the rotating
// Santa, the flying gems (lists the server can replace), the machine-specific bonus games, the adventure
// maps and the tournament machines.

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/DataHooks.h"
#include "data/Dictionary.h"
#include "data/FeatureMachineListTable.h"
#include "data/GameConstants.h"
#include "data/MachineKindTable.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/PackageManifest.h"

using namespace qx;

namespace {

const char* const kFlyingGemList = "flying_gem_machine_list";
const char* const kFlyingGemSackList = "flying_gem_sack_machine_list";

bool betsGemsOrBlackDiamonds(const std::string& tag) {
    const int currency = AppSettings::getCurrencyBetForTheme(tag);
    return currency == CURRENCY_GEMS || currency == CURRENCY_BLACK_DIAMONDS;
}

bool hostsSideExperiences(const std::string& tag) {
    return AppSettings::isCascadingWithSideExperiencesMachine(tag) ||
           AppSettings::isSpinWithSideExperiencesMachine(tag);
}

bool hasPromotionalButton(const std::string& tag) {
    return GameConstants::sharedGameConstants()->returnThemeButtonTypeForStageByTag(tag) ==
           THEME_BUTTON_TYPE_PROMOTIONAL;
}

std::string listFilePath(const std::string& name) {
    return FileUtils::getInstance()->getWritablePath() + name + ".json";
}

void writeList(const std::string& name, const std::vector<std::string>& tags) {
    AppSettings::createJsonFileWithParams(listFilePath(name),
                                          {AppSettings::convertStringVectorToArrayJsonString(tags, name)});
}

// What a list file's reading depends on besides its stored copy: the write still queued for it, else the
// file's state on the disk (a write, a replace, a removal or a change of its access moves a time or the inode).
struct ListFileStamp {
    bool pending = false;
    std::string pendingText;
    bool exists = false;
    int64_t size = -1;
    int64_t mtimeNs = 0;
    int64_t ctimeNs = 0;
    uint64_t inode = 0;
    bool placeholders = false;
    uint64_t manifestGeneration = 0;
    bool operator==(const ListFileStamp& o) const {
        return pending == o.pending && pendingText == o.pendingText && exists == o.exists && size == o.size &&
               mtimeNs == o.mtimeNs && ctimeNs == o.ctimeNs && inode == o.inode && placeholders == o.placeholders &&
               manifestGeneration == o.manifestGeneration;
    }
};

ListFileStamp stampOfListFile(const std::string& path) {
    ListFileStamp stamp;
    stamp.placeholders = FileUtils::getInstance()->isPlaceholderMode();
    stamp.manifestGeneration = PackageManifest::getInstance()->generation();
    if (BackgroundFileWriter::getInstance()->pendingContent(path, &stamp.pendingText)) {
        stamp.pending = true;
        return stamp;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.size = static_cast<int64_t>(st.st_size);
    stamp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.ctimeNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    return stamp;
}

// Whether the text read came from the stored copy as it is: it starts that copy (after white space) and the
// copy is not too long to be read. The reading then logged nothing, and gives the same text again while the
// copy and the file's stamp are unchanged.
bool readFromStoredCopy(const std::string& stored, const std::string& text) {
    if (text.empty() || text == "{}" || stored.size() > ReplyReader::kStoredMaxBytes) return false;
    size_t start = 0;
    while (start < stored.size() && std::strchr(" \t\r\n", stored[start])) ++start;
    return stored.compare(start, text.size(), text) == 0;
}

// The list stored under the member `name` of "<name>.json". The file is written with the default list when
// it is missing, or when it holds no list under that member (a file cut short or damaged): no feature
// machine is lost to a bad file, while a list the server sent empty stays empty.
std::vector<std::string> flyingGemList(const std::string& name) {
    // Asked twice at every spin's start: the list read from a text is kept with that text, so a text that
    // has not changed is not parsed again. A text read from the stored copy is kept with that copy and the
    // file's stamp too: while neither has changed the same text would be read, so nothing is read again.
    struct ReadList {
        std::string path;
        std::string text;
        std::vector<std::string> tags;
        bool fromStoredCopy = false;
        std::string stored;
        ListFileStamp stamp;
    };
    static std::mutex lock;
    static std::map<std::string, ReadList> lists;
    const std::string path = listFilePath(name);
    std::string stored = KeyValueStore::getInstance()->getStringForKey(path, "");
    ListFileStamp stamp = stampOfListFile(path);
    {
        std::lock_guard<std::mutex> guard(lock);
        auto read = lists.find(name);
        if (read != lists.end() && read->second.fromStoredCopy && read->second.path == path &&
            read->second.stored == stored && read->second.stamp == stamp) {
            return read->second.tags;
        }
    }
    if (FileUtils::getInstance()->isFileExist(path)) {
        const std::string text = AppSettings::readJsonFile(path);
        const bool fromStoredCopy = readFromStoredCopy(stored, text);
        {
            std::lock_guard<std::mutex> guard(lock);
            auto read = lists.find(name);
            if (read != lists.end() && read->second.path == path && read->second.text == text) {
                read->second.fromStoredCopy = fromStoredCopy;
                read->second.stored = std::move(stored);
                read->second.stamp = std::move(stamp);
                return read->second.tags;
            }
        }
        Dictionary* root = AppSettings::dictionaryFromJSON(text);
        if (root && dynamic_cast<Array*>(root->objectForKey(name))) {
            std::vector<std::string> tags = AppSettings::getJsonArrayToStringVector(path, name);
            std::lock_guard<std::mutex> guard(lock);
            lists[name] = {path, text, tags, fromStoredCopy, std::move(stored), std::move(stamp)};
            return tags;
        }
        SmartLogger::log("AppSettings::flyingGemList - %s holds no list %s, the default list is used", path.c_str(),
                         name.c_str());
    } else {
        SmartLogger::log("AppSettings::flyingGemList - no %s yet, the default list is written", path.c_str());
    }
    const std::vector<std::string>& defaults = FeatureMachineListTable::defaultFlyingGemMachines();
    writeList(name, defaults);
    return defaults;
}

bool contains(const std::vector<std::string>& tags, const std::string& tag) {
    for (const std::string& listed : tags) {
        if (listed == tag) return true;
    }
    return false;
}

}  // namespace

// ---- rotating events ------------------------------------------------------------------------------------

std::vector<std::string> AppSettings::getStagesAvailableForLeprechaun() {
    std::vector<std::string> result;
    for (const std::string& tag : GameConstants::getStageTags()) {
        // The lobby entries and games that are no slot machine are the listed exclusions of the rule.
        const bool excluded = betsGemsOrBlackDiamonds(tag) || isConstantOddsStage(tag) || isBetWithGemsTheme(tag) ||
                              isGuaranteedWilds(tag) || isExpandingWilds(tag) || isTallWilds(tag) ||
                              hasPromotionalButton(tag) || isHauntedHouseMachine(tag) || isVipLoungeTheme(tag) ||
                              !isMachine(tag) || hostsSideExperiences(tag);
        if (!excluded) result.push_back(tag);
    }
    return result;
}

std::vector<std::string> AppSettings::getStagesAvailableForHotMachine() {
    std::vector<std::string> result;
    for (const std::string& tag : GameConstants::getStageTags()) {
        // Unlike the leprechaun, the hot machine runs on the machines with guaranteed, expanding or tall wilds.
        const bool excluded = betsGemsOrBlackDiamonds(tag) || isConstantOddsStage(tag) || isBetWithGemsTheme(tag) ||
                              hasPromotionalButton(tag) || isHauntedHouseMachine(tag) || !isMachine(tag) ||
                              isVipLoungeTheme(tag) || hostsSideExperiences(tag);
        if (!excluded) result.push_back(tag);
    }
    return result;
}

std::vector<std::string> AppSettings::getStagesAvailableForRotatingJackpot() {
    std::vector<std::string> result;
    for (const std::string& tag : MachineKindTable::vipLoungeMachines()) {
        const bool excluded = betsGemsOrBlackDiamonds(tag) || isConstantOddsStage(tag) || isBetWithGemsTheme(tag) ||
                              isConstantReelsStage(tag) || isMatchAnyStage(tag) || hostsSideExperiences(tag);
        if (!excluded) result.push_back(tag);
    }
    return result;
}

std::vector<std::string> AppSettings::getStagesAvailableForRotatingSanta() {
    std::vector<std::string> result;
    for (const std::string& tag : MachineKindTable::vipLoungeMachines()) {
        if (isClassicEventsSupported(tag)) result.push_back(tag);
    }
    return result;
}

// ---- flying gems ------------------------------------------------------------------------------------------

std::vector<std::string> AppSettings::getDefaultThemesWithFlyingGem() {
    return FeatureMachineListTable::defaultFlyingGemMachines();
}

std::vector<std::string> AppSettings::getDefaultThemesWithFlyingGemSack() {
    return FeatureMachineListTable::defaultFlyingGemMachines();
}

bool AppSettings::doesMachineHaveFlyingGem(const std::string& tag) {
    return contains(flyingGemList(kFlyingGemList), tag);
}

bool AppSettings::doesMachineHaveFlyingGemSack(const std::string& tag) {
    return contains(flyingGemList(kFlyingGemSackList), tag);
}

bool AppSettings::doesMachineHaveTeleportingSack(const std::string& tag) {
    return contains(FeatureMachineListTable::teleportingSackMachines(), tag);
}

void AppSettings::setFlyingGemMachines(const std::vector<std::string>& tags, const std::string& name) {
    std::set<std::string> dropped;
    std::vector<std::string> kept;
    for (const std::string& tag : tags) {
        if (dropped.count(tag)) continue;
        if (getStageIndex(tag) < 0 || DataHooks::get().bannerMissing(tag)) {
            SmartLogger::log("Error: Theme '%s' for flying gem machine doesn't exist. Continuing to the next theme.",
                             tag.c_str());
            dropped.insert(tag);
            continue;
        }
        kept.push_back(tag);
    }
    writeList(name, kept);
}

// ---- machine-specific bonus games -----------------------------------------------------------------------

bool AppSettings::hasThemeSpecificBonus(const std::string& tag) {
    for (const std::string& listed : FeatureMachineListTable::themeSpecificBonusMachines()) {
        SmartLogger::log("%s", listed.c_str());
        if (listed == tag) return true;
    }
    return false;
}

std::string AppSettings::getThemeSpecificBonusTag(const std::string& tag) {
    const auto& tags = FeatureMachineListTable::themeSpecificBonusTags();
    auto it = tags.find(tag);
    return it == tags.end() ? std::string() : it->second;
}

// ---- adventure maps and tournaments -----------------------------------------------------------------------

std::vector<std::string> AppSettings::getAllChallengeMapTags() {
    return FeatureMachineListTable::adventureMapTags();
}

std::string AppSettings::getTournamentStageTagByName(const std::string& name) {
    for (const std::string& tag : FeatureMachineListTable::tournamentMachines()) {
        if (tag == name) return tag;
    }
    return std::string();
}
