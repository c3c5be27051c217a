// The coins of a level-up (with and without the minimum-bet share, and raised by a running level-up event on
// the levels of its spread) and the server's minimum coin bet by level from the stored ladder, including
// ladders that are not what the server should have sent.

#include <limits>
#include <memory>
#include <string>

#include "app/GameApplication.h"
#include "base/WallClock.h"
#include "data/AppSettings.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventLevelup.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/Tools.h"

namespace {

// Drives Tools::getLevelUpBonusAmount and Tools::getMinBetIndexFromServer through the three shared
// inputs they answer from: the global g_nLevel, the ladder text under "minimumBetsJson" in the
// key-value store, and the events held by the SpecialTimedEventManager. The tests set those
// inputs, directly or through the helpers, and then compare what Tools returns. An input stays in
// force until it is overwritten, so tests that go through a table of cases set level, ladder or
// events again as they need. The manager is a shared object, so its events are removed both before
// and after a test.
class LevelAndBetsTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SpecialTimedEventManager::sharedManager()->removeAllEvents();
    }
    void TearDown() override {
        SpecialTimedEventManager::sharedManager()->removeAllEvents();
        GameTest::TearDown();
    }
    static void storeLadder(const std::string& text) {
        qx::KeyValueStore::getInstance()->setStringForKey("minimumBetsJson", text);
    }
    // A level-up event running for the next hour.
    static void runLevelUpEvent(double multiplier, int spread) {
        SpecialTimedEventLevelup* event =
            SpecialTimedEventLevelup::create("Level-up bonus", "", qx::WallClock::now() + 3600, {1}, multiplier);
        event->setModuloForLevelupBonusLevelSpread(spread);
        SpecialTimedEventManager::sharedManager()->addEvent(event);
    }
};

TEST_F(LevelAndBetsTest, LevelUpPaysTheBaseAndTheMinimumBetShare) {
    struct Case {
        int level;
        bool minimumBets;
        double coins;
    };
    // The base grows by 50 coins a level from 350: 800 at level 10, 5300 at level 100, 5350 at
    // level 101. The sum with the share is rounded to whole coins, so 805.42 pays 805 and 11410.2
    // pays 11410.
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
    // This is the amount a real ladder gives at level 10, so the share follows the level and not
    // the ladder's contents.
    EXPECT_DOUBLE_EQ(Tools::getLevelUpBonusAmount(), 805.0);
}

TEST_F(LevelAndBetsTest, ARunningLevelUpEventMultipliesTheBaseOnTheLevelsOfItsSpread) {
    // NaN fails every ordered comparison, so a check that only rejects values outside a range
    // would let it through; its row below guards against that.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double multiplier;
        int spread;
        int level;
        double coins;
    };
    // The event applies where the level divides evenly by the spread. With spread 5, level 15 pays
    // 2 x 1050 = 2100, while level 12 leaves a remainder of 2 and keeps its base of 900.
    const Case cases[] = {
        {"multiplier 2, spread 5, level 5", 2.0, 5, 5, 1100.0},
        {"multiplier 2, spread 5, level 10", 2.0, 5, 10, 1600.0},
        {"multiplier 2, spread 5, level 15", 2.0, 5, 15, 2100.0},
        {"multiplier 2, spread 5, level 12", 2.0, 5, 12, 900.0},
        {"spread 1 doubles every level", 2.0, 1, 7, 1300.0},
        {"a fraction is rounded half away from zero", 1.25, 1, 1, 438.0},  // 437.5
        {"spread 0 is stored as 1: every level", 2.0, 0, 10, 1600.0},
        {"a negative spread is stored as 1: every level", 2.0, -5, 10, 1600.0},
        {"a NaN multiplier is ignored", nan, 5, 10, 800.0},
        {"a negative multiplier is ignored", -2.0, 5, 10, 800.0},
        {"ten, the largest multiplier", 10.0, 5, 10, 8000.0},
        {"past ten is ignored", 11.0, 5, 10, 800.0},
        {"the largest double is ignored", 1e308, 5, 10, 800.0},
    };
    storeLadder("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the events of earlier rows, which run for an hour, would still be held
        // beside the new one.
        SpecialTimedEventManager::sharedManager()->removeAllEvents();
        runLevelUpEvent(c.multiplier, c.spread);
        g_nLevel = c.level;
        EXPECT_DOUBLE_EQ(Tools::getLevelUpBonusAmount(), c.coins);
    }

    // The minimum-bet share is added after the multiplier, not multiplied with it.
    SpecialTimedEventManager::sharedManager()->removeAllEvents();
    runLevelUpEvent(2.0, 5);
    storeLadder(R"({"a":{"starting_level":1,"bet_index":2}})");
    g_nLevel = 10;
    // The sum 1605.42 is rounded to 1605. Had the share been doubled too, 2 x 805.42 = 1610.84
    // would have paid 1611.
    EXPECT_DOUBLE_EQ(Tools::getLevelUpBonusAmount(), 1605.0);  // 2 x 800 + 5.42
}

TEST_F(LevelAndBetsTest, OnlyARunningLevelUpEventRaisesTheBonus) {
    storeLadder("");
    g_nLevel = 10;
    SpecialTimedEventManager* events = SpecialTimedEventManager::sharedManager();
    // Another kind of event with a multiplier, and a level-up event that is over.
    events->addEvent(SpecialTimedEvent::create("Turbo collect", "", qx::WallClock::now() + 3600, {1},
                                               EVENT_TYPE_TURBO_COLLECT, 3.0));
    SpecialTimedEventLevelup* over = SpecialTimedEventLevelup::create("Over", "", qx::WallClock::now() - 1, {1}, 2.0);
    events->addEvent(over);
    // Either multiplier would show on the base of 800: 3 would make it 2400 and 2 would make it
    // 1600.
    EXPECT_DOUBLE_EQ(Tools::getLevelUpBonusAmount(), 800.0);
    // The two other events are still held, so this also shows that they don't hide a running one.
    // Level 10 is a multiple of 2, which gives 3 x 800.
    runLevelUpEvent(3.0, 2);
    EXPECT_DOUBLE_EQ(Tools::getLevelUpBonusAmount(), 2400.0);
}

TEST_F(LevelAndBetsTest, MinimumBetIndexFollowsTheLadderUpToThePlayersLevel) {
    storeLadder(R"({"first":{"starting_level":1,"bet_index":2},"second":{"starting_level":20,"bet_index":4},)"
                R"("third":{"starting_level":50,"bet_index":6}})");
    struct Case {
        int level;
        int index;
    };
    // The levels sit on both sides of a step: 19 still has the first entry's index 2 and 20
    // already has 4. Level 0 lies before the first entry and gets 0, and 80 keeps the last entry's
    // 6.
    const Case cases[] = {{0, 0}, {1, 2}, {19, 2}, {20, 4}, {49, 4}, {80, 6}};
    for (const Case& c : cases) {
        g_nLevel = c.level;
        EXPECT_EQ(Tools::getMinBetIndexFromServer(0), c.index) << "level " << c.level;
        EXPECT_EQ(Tools::getMinBetIndexFromServer(1), 0) << "gems have no minimum";
        EXPECT_EQ(Tools::getMinBetIndexFromServer(2), 0) << "black diamonds have no minimum";
    }
}

TEST_F(LevelAndBetsTest, ALadderThatIsNotOneGivesNoMinimum) {
    // Level 30 is past each starting level in the table, so a result of 0 comes from the ladder's
    // form and not from a level that is too low.
    g_nLevel = 30;
    struct Case {
        const char* what;
        const char* text;
        int index;
    };
    // Entry a alone would give 3 at level 30. The entry b after it brings the answer down to 0, so
    // a single bad entry is enough to lose the minimum. Numbers written as text are still read:
    // "5" is reached and "3" is the index.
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
