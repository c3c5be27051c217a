// The lists of machines the lobby's tabs showed, kept for the lobby's analytics report.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/KeyValueStore.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// Passes machine tags to Tools::AddStagesFromTabToDefaults and reads back the JSON array that tabs
// 0, 1 and 2 store under their own keys.
class LobbyTabListsTest : public qxtest::GameTest {};

TEST_F(LobbyTabListsTest, EachOfTheThreeTabsKeepsItsOwnListAndOtherTabsNone) {
    const std::vector<std::string> tags = {"casino", "gold_rush"};
    const char* const keys[] = {"StagesOnPopularTab", "StagesOnFavoriteTab", "StagesOnRecentTab"};
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(keys[tab]);
        Tools::AddStagesFromTabToDefaults(tab, tags);
        // Comparing parsed JSON keeps the check independent of spacing in the stored text.
        EXPECT_EQ(nlohmann::json::parse(store->getStringForKey(keys[tab], "")), nlohmann::json(tags));
    }
    // An empty list replaces the two tags stored by the loop; it is not skipped.
    Tools::AddStagesFromTabToDefaults(1, {});
    EXPECT_EQ(store->getStringForKey("StagesOnFavoriteTab", ""), "[]");
    Tools::AddStagesFromTabToDefaults(3, tags);
    EXPECT_TRUE(logged("no list is kept for tab 3"));
}

}  // namespace
