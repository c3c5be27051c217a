// Stage indexes of the ordered machine list and of the VIP lounge's list, the division of the lobby into
// pages, the popular tab's filter and the minimum bet indexes of the balance-gated machines.

#include <algorithm>

#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "data/MachineKindTable.h"
#include "data/MachineLockTable.h"
#include "data/SmartLogger.h"

// Filled while the library loads and read-only afterwards; a machine list from the server changes neither.
const std::vector<std::string> AppSettings::tagsVector = GameConstants::getStageTags();
// The VIP lounge in its lobby order, as the machine-kind table keeps it.
const std::vector<std::string> AppSettings::stageTagsVip = MachineKindTable::vipLoungeMachines();

namespace {

// The lobby tries pages up to this one when it looks for a machine's page.
constexpr int kLastSearchedPage = 211;
constexpr int kColumnsPerPage = 3;

int tileSizeAt(const std::vector<int>& tileSizes, int index) {
    return index >= 0 && static_cast<size_t>(index) < tileSizes.size() ? tileSizes[static_cast<size_t>(index)] : 1;
}

// The first index after a page that starts at `index`.
int fillPage(int index, const std::vector<int>& tileSizes) {
    for (int column = 0; column < kColumnsPerPage; ++column) {
        if (tileSizeAt(tileSizes, index) == 1) {
            ++index;
            // A second small tile shares the column; a tall one starts the next column.
            if (tileSizeAt(tileSizes, index) == 1) ++index;
        } else {
            ++index;
        }
    }
    return index;
}

std::vector<int> lobbyTileSizes() {
    GameConstants* constants = GameConstants::sharedGameConstants();
    std::vector<int> sizes;
    sizes.reserve(AppSettings::tagsVector.size());
    for (size_t i = 0; i < AppSettings::tagsVector.size(); ++i) {
        sizes.push_back(constants->returnBlockSizeForStageByIndex(static_cast<int>(i)));
    }
    return sizes;
}

}  // namespace

// ---- the ordered machine list -----------------------------------------------------------------------

std::string AppSettings::getStageTag(int index) {
    if (index < 0 || static_cast<size_t>(index) >= tagsVector.size()) return "StageTagNotAvailable";
    return tagsVector[static_cast<size_t>(index)];
}

int AppSettings::getStageIndex(const std::string& tag) {
    const auto it = std::find(tagsVector.begin(), tagsVector.end(), tag);
    return it == tagsVector.end() ? -1 : static_cast<int>(it - tagsVector.begin());
}

bool AppSettings::isStageFoundInLobby(const std::string& tag) {
    return std::find(tagsVector.begin(), tagsVector.end(), tag) != tagsVector.end();
}

std::vector<std::string> AppSettings::getRelevantStagesForPopularTabForUserFromStageArray(
    const std::vector<std::string>& tags) {
    std::vector<std::string> result;
    for (const std::string& tag : tags) {
        const bool known = isStageFoundInLobby(tag) || (isVipLoungeTheme(tag) && getStageAssetsAvailable("vip_lounge"));
        if (known && std::find(result.begin(), result.end(), tag) == result.end()) result.push_back(tag);
    }
    return result;
}

// ---- the VIP lounge's list ---------------------------------------------------------------------------

std::string AppSettings::getStageTag(int vipIndex, int list) {
    if (list != 0 || vipIndex < 0 || static_cast<size_t>(vipIndex) >= stageTagsVip.size()) return std::string();
    return stageTagsVip[static_cast<size_t>(vipIndex)];
}

int AppSettings::getStageIndex(const std::string& tag, int list) {
    if (list != 0) return 0;
    const auto it = std::find(stageTagsVip.begin(), stageTagsVip.end(), tag);
    return it == stageTagsVip.end() ? 0 : static_cast<int>(it - stageTagsVip.begin());
}

int AppSettings::getStageTagsVipCount() {
    return static_cast<int>(stageTagsVip.size());
}

// ---- lobby pages ----------------------------------------------------------------------------------------

int AppSettings::getLastIndexOnPage(int page, const std::vector<int>& tileSizes) {
    if (page < 0) return -1;
    int index = 0;
    for (int filled = 0; filled <= page; ++filled) index = fillPage(index, tileSizes);
    return index - 1;
}

int AppSettings::getLastIndexOnPage(int page) {
    return getLastIndexOnPage(page, lobbyTileSizes());
}

int AppSettings::getFirstIndexOnPage(int page) {
    // A negative page answers 0 as well: the page before it has no last index (-1).
    if (page <= 0) return 0;
    return getLastIndexOnPage(page - 1) + 1;
}

int AppSettings::getPageIndex(const std::string& tag) {
    const int index = getStageIndex(tag);
    if (index < 0) return 0;
    // One walk over the pages: each page starts where the one before ended, as getFirstIndexOnPage has it.
    const std::vector<int> sizes = lobbyTileSizes();
    int first = 0;
    for (int page = 0; page <= kLastSearchedPage; ++page) {
        const int next = fillPage(first, sizes);
        if (index >= first && index < next) return page;
        first = next;
    }
    return 0;
}

// ---- minimum bets ----------------------------------------------------------------------------------------

int AppSettings::getMinBetIdxByStage(const std::string& tag) {
    const auto& indexes = MachineLockTable::minBetIndexes();
    const auto it = indexes.find(tag);
    const int index = it == indexes.end() ? 0 : it->second;
    SmartLogger::log("AppSettings::getMinBetIdxByStage - return: %i", index);
    return index;
}
