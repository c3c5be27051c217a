// The machine catalogue: table sizes and spot values (a typo in a table is a behaviour fault), the lookups'
// defaults for tags without entries, and the gem prices that go through the key-value store.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/GameConstants.h"
#include "data/GameConstantsTable.h"
#include "platform/KeyValueStore.h"
#include "support/EngineTest.h"

namespace {

class GameConstantsTest : public qxtest::EngineTest {
protected:
    GameConstants* constants() { return GameConstants::sharedGameConstants(); }
};

TEST_F(GameConstantsTest, OrderedMachineListHasItsFixedOrder) {
    const std::vector<std::string> tags = GameConstants::getStageTags();
    ASSERT_EQ(tags.size(), 153u);
    EXPECT_EQ(tags[0], "adventure_world");
    EXPECT_EQ(tags[1], "vip_lounge");
    EXPECT_EQ(tags[62], "Africa");
    EXPECT_EQ(tags[65], "witch");
    EXPECT_EQ(tags[64], "australia");
    EXPECT_EQ(tags[66], "casino");
    EXPECT_EQ(tags[119], "American");
    EXPECT_EQ(tags[151], "classic_slot");
    EXPECT_EQ(tags[152], "video_poker");
    EXPECT_EQ(std::set<std::string>(tags.begin(), tags.end()).size(), 153u) << "no tag twice";

    const std::vector<std::string> popular = GameConstants::getDefaultPopularStageTags();
    ASSERT_EQ(popular.size(), 17u);
    EXPECT_EQ(popular.front(), "adventure_world");
    EXPECT_EQ(popular[2], "retro");
    EXPECT_EQ(popular.back(), "witch");
}

TEST_F(GameConstantsTest, CatalogueRowsFollowTheOrderedListAndKeepTheirCounts) {
    const std::vector<StageCatalogueRow>& rows = GameConstantsTable::catalogue();
    ASSERT_EQ(rows.size(), 168u);
    const std::vector<std::string> tags = GameConstants::getStageTags();
    for (size_t i = 0; i < tags.size(); ++i) EXPECT_EQ(rows[i].tag, tags[i]) << "row " << i;

    std::map<int, int> levels;
    int withLevel = 0, withPrice = 0, withSize = 0, withButton = 0;
    for (const StageCatalogueRow& row : rows) {
        if (row.unlockLevel != StageCatalogueRow::kNone) {
            ++withLevel;
            ++levels[row.unlockLevel];
            EXPECT_LE(row.unlockLevel, 500) << row.tag;
        }
        withPrice += row.gemUnlockPrice != StageCatalogueRow::kNone;
        if (row.blockSize != StageCatalogueRow::kNone) {
            ++withSize;
            EXPECT_TRUE(row.blockSize == 1 || row.blockSize == 2) << row.tag;
        }
        withButton += row.hasButtonType;
    }
    EXPECT_EQ(withLevel, 167);
    EXPECT_EQ(levels[0], 18);
    EXPECT_EQ(levels[1], 63);
    EXPECT_EQ(withPrice, 164);
    EXPECT_EQ(withSize, 167);
    EXPECT_EQ(withButton, 166);
}

TEST_F(GameConstantsTest, LookupsByTag) {
    struct TagCase {
        const char* tag;
        int level;
        int blockSize;
        int buttonType;
    };
    const std::vector<TagCase> cases = {
        {"mermaid", 360, 1, 1},       {"kitties", 0, 2, 1},  // a lounge machine with only a gem price
        {"mermaids_tale", 1, 2, 0},   {"vip_lounge", 250, 1, 1}, {"medusa", 1, 2, 1}, {"StageTagNotAvailable", 0, 1, 1},
        {"no_such_machine", 0, 1, 1},
    };
    for (const TagCase& c : cases) {
        EXPECT_EQ(constants()->returnLevelNumForStageUnlockByTag(c.tag), c.level) << c.tag;
        EXPECT_EQ(constants()->returnBlockSizeForStageByTag(c.tag), c.blockSize) << c.tag;
        EXPECT_EQ(constants()->returnThemeButtonTypeForStageByTag(c.tag), c.buttonType) << c.tag;
    }
    EXPECT_EQ(constants()->returnBlockSizeForStageByTag("no_such_machine"), 1) << "a lookup adds no entry";
    EXPECT_EQ(constants()->returnGemPriceForStageByStage(""), -1);
    EXPECT_EQ(constants()->returnGemPriceForStageByStage("medusa"), 0);
    EXPECT_EQ(constants()->returnGemPriceForMapChapterByChapterTag("adventure_space"), 50);
    EXPECT_EQ(constants()->returnGemPriceForMapChapterByChapterTag("adventure_world"), 0);
}

TEST_F(GameConstantsTest, GemUnlockPricesAreReadFromTheStore) {
    EXPECT_EQ(constants()->returnGemPriceForStageUnlockByTag("mermaid"), 0) << "nothing stored yet";

    constants()->pollServerForStageUnlockGemPrice();
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getPendingCount(), 0u) << "flushed";
    EXPECT_EQ(constants()->returnGemPriceForStageUnlockByTag("mermaid"), 180);
    EXPECT_EQ(constants()->returnGemPriceForStageUnlockByTag("golden_bat"), 28);
    EXPECT_EQ(constants()->returnGemPriceForStageUnlockByTag("kitties"), 300);
    EXPECT_EQ(constants()->returnGemPriceForStageUnlockByTag("vip_lounge"), 0) << "no built-in price";

    constants()->setStageUnlockGemPrices({{"mermaid", 25}});
    EXPECT_EQ(constants()->returnGemPriceForStageUnlockByTag("mermaid"), 25);
    EXPECT_EQ(constants()->returnGemPriceForStageUnlockByTag("golden_bat"), 0) << "the new prices replace all";

    const std::map<std::string, int> stored = {
        {"not json", 0}, {"[1]", 0}, {"{}", 0}, {"{\"mermaid\":7.9}", 7}, {"{\"mermaid\":null}", 0}};
    for (const auto& [text, price] : stored) {
        qx::KeyValueStore::getInstance()->setStringForKey("stage_unlock_gem_price_key", text);
        EXPECT_EQ(constants()->returnGemPriceForStageUnlockByTag("mermaid"), price) << text;
    }
}

TEST_F(GameConstantsTest, SpecialGiftTextIsKeptAsACopy) {
    std::string text = "1000 coins";
    constants()->setSpecialGift(text.c_str());
    text[0] = '9';
    EXPECT_EQ(constants()->getSpecialGift(), "1000 coins");
    constants()->setSpecialGift("");
    EXPECT_EQ(constants()->getSpecialGift(), "");
    constants()->setSpecialGift(nullptr);
    EXPECT_EQ(constants()->getSpecialGift(), "");
}

}  // namespace
