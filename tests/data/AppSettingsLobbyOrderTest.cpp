// Stage indexes of the ordered machine list and of the VIP lounge's list, the lobby's pages, the popular
// tab's filter and the minimum bet indexes.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// Adds nothing to GameTest. The tests share the static lists of AppSettings and only read them, so
// they do not depend on each other's order.
class AppSettingsLobbyOrderTest : public qxtest::GameTest {};

TEST_F(AppSettingsLobbyOrderTest, MainListIsTheCataloguesOrder) {
    const std::vector<std::string> tags = GameConstants::getStageTags();
    EXPECT_EQ(AppSettings::tagsVector, tags);
    ASSERT_FALSE(tags.empty());
    EXPECT_EQ(AppSettings::getStageTag(0), tags.front());
    EXPECT_EQ(AppSettings::getStageTag(static_cast<int>(tags.size()) - 1), tags.back());
    // Outside the range the main list answers with a marker text, while the lounge's list answers
    // with an empty one. A caller that checks for a missing tag must know which list it asked.
    EXPECT_EQ(AppSettings::getStageTag(-1), "StageTagNotAvailable");
    EXPECT_EQ(AppSettings::getStageTag(static_cast<int>(tags.size())), "StageTagNotAvailable");
    for (size_t i = 0; i < tags.size(); ++i) {
        // Getting i back for every position also proves that no tag stands in the list twice,
        // since one tag can have only one index.
        EXPECT_EQ(AppSettings::getStageIndex(tags[i]), static_cast<int>(i)) << tags[i];
    }
    EXPECT_EQ(AppSettings::getStageIndex("no_such_machine"), -1);
    EXPECT_EQ(AppSettings::getStageIndex(""), -1);
    EXPECT_FALSE(AppSettings::isStageFoundInLobby("kitties")) << "a lounge machine is not in the main list";
}

TEST_F(AppSettingsLobbyOrderTest, VipListHasItsThirteenMachinesInOrder) {
    // clang-format off
    const std::vector<std::string> expected = {
        "romance_of_three_kingdoms", "tiger_blizzard_2", "peking_opera", "vegas_victory", "glamorous_70",
        "enchanted_india",           "royal_garden",     "tsars_wealth", "ski_style",     "pyramid_princess",
        "richaliens",                "epic_zeus",        "kitties"};
    // clang-format on
    EXPECT_EQ(AppSettings::stageTagsVip, expected);
    EXPECT_EQ(AppSettings::getStageTagsVipCount(), 13);
    for (size_t i = 0; i < expected.size(); ++i) {
        // The second argument 0 selects the lounge's list. Any use of 1 below finds nothing: an
        // empty tag and index 0.
        EXPECT_EQ(AppSettings::getStageTag(static_cast<int>(i), 0), expected[i]);
        EXPECT_EQ(AppSettings::getStageIndex(expected[i], 0), static_cast<int>(i));
        EXPECT_TRUE(AppSettings::isVipLoungeTheme(expected[i])) << expected[i];
    }
    EXPECT_EQ(AppSettings::getStageTag(13, 0), "");
    EXPECT_EQ(AppSettings::getStageTag(-1, 0), "");
    EXPECT_EQ(AppSettings::getStageTag(0, 1), "");
    // Here 0 is also the index of "romance_of_three_kingdoms", so the index alone cannot tell a
    // miss from a hit, unlike the main list's -1. isVipLoungeTheme gives the clear answer.
    EXPECT_EQ(AppSettings::getStageIndex("casino", 0), 0) << "absent answers like the first machine";
    EXPECT_EQ(AppSettings::getStageIndex("kitties", 1), 0);
}

// One size for each position, where 1 is a small tile, and the last position expected on the page.
// That position can lie past the end of the sizes: page 2 of an empty list ends at 17, three pages
// of six small tiles less one. Callers must hold it to their list's length.
struct PageCase {
    std::vector<int> sizes;
    int page;
    int last;
};

TEST_F(AppSettingsLobbyOrderTest, PagesHoldThreeColumnsOfOneTallOrTwoSmallTiles) {
    const std::vector<int> mixed = {1, 1, 1, 2, 2, 1, 1};
    const std::vector<PageCase> cases = {
        {mixed, 0, 3},  // (0, 1), (2), (3): the small tile 2 is followed by the tall tile 3
        {mixed, 1, 8},  // (4), (5, 6), (7, 8) past the end
        {mixed, -1, -1},
        {{2, 2, 2, 2, 2, 2}, 0, 2},
        {{2, 2, 2, 2, 2, 2}, 1, 5},
        {{1, 1, 1, 1, 1, 1, 1}, 0, 5},
        {{2, 1, 2, 1, 1}, 0, 2},  // (0), (1), (2): a small tile before a tall one stands alone
        {{2, 1, 2, 1, 1}, 1, 8},  // (3, 4), then two columns past the end
        {{}, 0, 5},               // every position past the end is a small tile
        {{}, 2, 17},
        {{0, 3, 1, 1}, 0, 3},  // any size other than 1 is a tall tile
    };
    for (const PageCase& c : cases) {
        EXPECT_EQ(AppSettings::getLastIndexOnPage(c.page, c.sizes), c.last)
            << "page " << c.page << " of " << ::testing::PrintToString(c.sizes);
    }
}

TEST_F(AppSettingsLobbyOrderTest, LobbyPagesChainAndFindEveryMachine) {
    // The catalogue starts with two small tiles and then tall ones.
    EXPECT_EQ(AppSettings::getLastIndexOnPage(0), 3);
    // One past the end of page 0, which is (0, 1), (2), (3). Page 1 then takes the tall tiles 4, 5
    // and 6.
    EXPECT_EQ(AppSettings::getFirstIndexOnPage(1), 4);
    EXPECT_EQ(AppSettings::getLastIndexOnPage(1), 6);
    EXPECT_EQ(AppSettings::getLastIndexOnPage(-1), -1);
    EXPECT_EQ(AppSettings::getFirstIndexOnPage(0), 0);
    EXPECT_EQ(AppSettings::getFirstIndexOnPage(-1), 0);
    // With the smallest int, "page - 1" would overflow, so a negative page has to be answered
    // before any arithmetic.
    EXPECT_EQ(AppSettings::getFirstIndexOnPage(std::numeric_limits<int>::min()), 0);
    EXPECT_EQ(AppSettings::getPageIndex("adventure_world"), 0);
    EXPECT_EQ(AppSettings::getPageIndex("christmas_nights"), 0);
    EXPECT_EQ(AppSettings::getPageIndex("spooky_treats"), 1);
    // An unknown machine gives page 0, the same as a machine that really is there. The lounge's
    // "kitties" gets it too, as the main list does not hold it.
    EXPECT_EQ(AppSettings::getPageIndex("no_such_machine"), 0);
    EXPECT_EQ(AppSettings::getPageIndex("kitties"), 0);

    const std::vector<std::string>& tags = AppSettings::tagsVector;
    const int lastPage = AppSettings::getPageIndex(tags.back());
    // Makes sure the loop below has pages to check; a last page of 0 would let it pass without a
    // single comparison.
    ASSERT_GT(lastPage, 10);
    for (int page = 1; page <= lastPage; ++page) {
        // Each page starts right behind the one before, so no position is skipped or shown twice.
        EXPECT_EQ(AppSettings::getFirstIndexOnPage(page), AppSettings::getLastIndexOnPage(page - 1) + 1) << page;
    }
    // Checks the way back: the page found for a machine must span the machine's own index.
    for (size_t i = 0; i < tags.size(); ++i) {
        const int page = AppSettings::getPageIndex(tags[i]);
        EXPECT_LE(AppSettings::getFirstIndexOnPage(page), static_cast<int>(i)) << tags[i];
        EXPECT_GE(AppSettings::getLastIndexOnPage(page), static_cast<int>(i)) << tags[i];
    }
}

TEST_F(AppSettingsLobbyOrderTest, PopularFilterKeepsKnownMachinesOnceInOrder) {
    // The first appearance decides the place, so the second "casino" and "witch" vanish without
    // moving the first. Unknown and empty tags are dropped.
    EXPECT_EQ(AppSettings::getRelevantStagesForPopularTabForUserFromStageArray(
                  {"witch", "casino", "nope", "casino", "", "medusa", "witch"}),
              (std::vector<std::string>{"witch", "casino", "medusa"}));
    EXPECT_TRUE(AppSettings::getRelevantStagesForPopularTabForUserFromStageArray({}).empty());

    // The lounge's package must be absent at first, or the next check would prove nothing:
    // "kitties" is left out because its assets are not there.
    ASSERT_FALSE(AppSettings::getStageAssetsAvailable("vip_lounge")) << "a downloaded package";
    EXPECT_EQ(AppSettings::getRelevantStagesForPopularTabForUserFromStageArray({"kitties", "casino"}),
              (std::vector<std::string>{"casino"}));
    const std::string folder = Tools::getAssetsPathByStage("vip_lounge");
    // writeFile is given a name below the writable folder, so the package's folder must start with
    // that prefix before the next line cuts it off.
    ASSERT_EQ(folder.compare(0, writablePath().size(), writablePath()), 0) << folder;
    // One file of any content is enough for the package to count as available.
    writeFile(folder.substr(writablePath().size()) + "marker", "x");
    ASSERT_TRUE(AppSettings::getStageAssetsAvailable("vip_lounge"));
    EXPECT_EQ(AppSettings::getRelevantStagesForPopularTabForUserFromStageArray({"kitties", "casino", "kitties"}),
              (std::vector<std::string>{"kitties", "casino"}));
}

TEST_F(AppSettingsLobbyOrderTest, MinimumBetIndexesOfTheBalanceGatedMachines) {
    // Tags match by exact case: "rich" gives 7 and "Rich" 0. A tag without an entry gives 0, which
    // "casino" gets as well.
    const std::vector<std::pair<const char*, int>> cases = {
        {"rich", 7},           {"diamonds", 8},      {"richdogs", 9},  {"tiger", 10},        {"primal_age", 10},
        {"luxury_cruise", 10}, {"divinebattle", 11}, {"golf", 11},     {"electric", 11},     {"auction", 12},
        {"gladiator", 12},     {"valhalla", 6},      {"atlantis", 12}, {"four_seasons", 12}, {"kitties", 13},
        {"classic_slot", 15},  {"super_heroes", 11}, {"casino", 0},    {"Rich", 0},          {"", 0},
    };
    for (const auto& [tag, index] : cases) EXPECT_EQ(AppSettings::getMinBetIdxByStage(tag), index) << tag;
    // The three zeros come from "casino", "Rich" and the empty tag. Adding another row with index
    // 0 changes this count.
    EXPECT_EQ(logCount("AppSettings::getMinBetIdxByStage - return: 0"), 3u) << "logged for every tag";
    EXPECT_TRUE(logged("AppSettings::getMinBetIdxByStage - return: 15"));
}

}  // namespace
