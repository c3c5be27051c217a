// The machine lists the lobby's tabs showed, kept for the lobby's analytics report.

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/SmartLogger.h"
#include "platform/KeyValueStore.h"
#include "tools/Tools.h"

namespace {

const char* const kTabKeys[] = {"StagesOnPopularTab", "StagesOnFavoriteTab", "StagesOnRecentTab"};

}  // namespace

void Tools::AddStagesFromTabToDefaults(int tab, const std::vector<std::string>& tags) {
    if (tab < 0 || tab > 2) {
        SmartLogger::log("Tools::AddStagesFromTabToDefaults - no list is kept for tab %d", tab);
        return;
    }
    // In tab order, each machine once.
    nlohmann::json list = nlohmann::json::array();
    std::vector<std::string> copied;
    for (const std::string& tag : tags) {
        if (std::find(copied.begin(), copied.end(), tag) != copied.end()) continue;
        copied.push_back(tag);
        list.push_back(tag);
    }
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->setStringForKey(kTabKeys[tab], list.dump());
    store->flush();
}
