// The coins of a level-up (with and without the minimum-bet share) and the server's minimum coin bet by
// level from the stored ladder, including ladders that are not what the server should have sent.

#include <memory>
#include <string>

#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "platform/KeyValueStore.h"
#include "support/EngineTest.h"
#include "tools/Tools.h"

namespace {

class LevelAndBetsTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _savedLevel = g_nLevel;
        _app = std::make_unique<GameApplication>();
    }
    void TearDown() override {
        _app.reset();
        g_nLevel = _savedLevel;
        EngineTest::TearDown();
    }
    static void storeLadder(const std::string& text) {
        qx::KeyValueStore::getInstance()->setStringForKey("minimumBetsJson", text);
    }

private:
    int _savedLevel = 1;
    std::unique_ptr<GameApplication> _app;
};

TEST_F(LevelAndBetsTest, LevelUpPaysTheBaseAndTheMinimumBetShare) {
    struct Case {
        int level;
        bool minimumBets;
        double coins;
    };
    const Case cases[] = {
        {1, false, 350.0},    {10, false, 800.0}, {100, false, 5300.0}, {10, true, 805.0},  // + 0.0001 x 54200 = 5.42
        {100, true, 5894.0},   // + 0.0001 x 5940200 = 594.02
        {101, true, 11410.0},  // 5350 + 0.001 x 6060200 = 6060.2: above level 100 the share is 0.001
    };
    for (const Case& c : cases) {
        g_nLevel = c.level;
        storeLadder(c.minimumBets ? R"({"a":{"starting_level":1,"bet_index":2}})" : "");
        EXPECT_EQ(Tools::isUserInMinimumBetABTest(), c.minimumBets);
        EXPECT_DOUBLE_EQ(Tools::getLevelUpBonusAmount(), c.coins) << "level " << c.level;
    }
    // Any stored text counts as minimum bets for the bonus, even one that is no ladder.
    g_nLevel = 10;
    storeLadder("not json");
    EXPECT_DOUBLE_EQ(Tools::getLevelUpBonusAmount(), 805.0);
}

TEST_F(LevelAndBetsTest, MinimumBetIndexFollowsTheLadderUpToThePlayersLevel) {
    storeLadder(R"({"first":{"starting_level":1,"bet_index":2},"second":{"starting_level":20,"bet_index":4},)"
                R"("third":{"starting_level":50,"bet_index":6}})");
    struct Case {
        int level;
        int index;
    };
    const Case cases[] = {{0, 0}, {1, 2}, {19, 2}, {20, 4}, {49, 4}, {80, 6}};
    for (const Case& c : cases) {
        g_nLevel = c.level;
        EXPECT_EQ(Tools::getMinBetIndexFromServer(0), c.index) << "level " << c.level;
        EXPECT_EQ(Tools::getMinBetIndexFromServer(1), 0) << "gems have no minimum";
        EXPECT_EQ(Tools::getMinBetIndexFromServer(2), 0) << "black diamonds have no minimum";
    }
}

TEST_F(LevelAndBetsTest, ALadderThatIsNotOneGivesNoMinimum) {
    g_nLevel = 30;
    struct Case {
        const char* what;
        const char* text;
        int index;
    };
    const Case cases[] = {
        {"nothing stored", "", 0},
        {"not JSON", "{{", 0},
        {"an array", "[1,2]", 0},
        {"an empty object", "{}", 0},
        {"entries without fields count as level 0, index 0", R"({"a":{"starting_level":1,"bet_index":3},"b":{}})", 0},
        {"an entry of the wrong type", R"({"a":{"starting_level":1,"bet_index":3},"b":7})", 0},
        {"a text number", R"({"a":{"starting_level":"5","bet_index":"3"}})", 3},
    };
    for (const Case& c : cases) {
        storeLadder(c.text);
        EXPECT_EQ(Tools::getMinBetIndexFromServer(0), c.index) << c.what;
    }
}

}  // namespace
