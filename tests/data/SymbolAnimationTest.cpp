// The winning-symbol animation tables, the saved spin speed, the reel motion chosen by spin speed and the
// machine's preset, and the poll that stores the presets the server sends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/SpinSpeed.h"
#include "data/SymbolAnimationTable.h"
#include "net/NetFixture.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"

namespace {

using Symbols = std::vector<int>;

// Fixture for tests that read the tables and settings directly, with no server involved. The key
// prefix here is the one the preset lookup reads, so a preset planted through it reaches the
// reel-motion getters as if a server reply had stored it.
class SymbolAnimationTest : public qxtest::GameTest {
protected:
    qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
    // Writes straight to the store with no range check, which lets a case plant presets such as 7
    // or -3 and see how the lookups cope.
    void storePreset(const std::string& tag, int preset) {
        store()->setIntegerForKey("SPIN_SPEED_OPTIONS_DICT_" + tag, preset);
    }
};

TEST_F(SymbolAnimationTest, FrameCountsByMachineAndSymbol) {
    // Both sizes are exact, so adding or dropping a table entry must come with a change here.
    EXPECT_EQ(SymbolAnimationTable::symbolFrames().size(), 33u);
    EXPECT_EQ(SymbolAnimationTable::animatedMachines().size(), 30u);
    struct FrameCase {
        int symbol;
        const char* tag;
        int frames;
    };
    // Zero is the one answer for "no animation", whatever the reason: a symbol the machine does
    // not animate (dxball has 11 and 15 but not 0), a symbol outside 0 to 15, an unknown or empty
    // tag, or a tag in the wrong case ("Auction" gives 0 where "auction" gives 19).
    const std::vector<FrameCase> cases = {
        {0, "auction", 19},
        {11, "dxball", 31},
        {15, "dxball", 31},
        {0, "dxball", 0},
        {6, "christmas_2014", 9},
        {12, "christmas_2014", 20},
        {0, "medusa", 60},
        {7, "ski_style", 44},
        {13, "double_dragon", 9},
        {4, "royal_garden", 21},
        {12, "valor_and_glory", 29},
        {1, "wonderland", 27},
        {15, "vegas_victory", 30},
        {15, "gladiator", 0},
        {12, "kronos_mystery", 13},
        {4, "lucky_leprechauns", 1},
        {14, "golf", 0},
        {8, "golf", 0},
        {9, "golf", 0},
        {10, "golf", 0},
        {-1, "golf", 0},
        {16, "golf", 0},
        {0, "casino", 0},
        {0, "", 0},
        {0, "Auction", 0},
        {0, "tsars_wealth", 0},
    };
    for (const FrameCase& c : cases) {
        EXPECT_EQ(AppSettings::getNumberOfFramesForSymbolAnimation(c.symbol, c.tag), c.frames)
            << c.tag << " " << c.symbol;
    }
}

TEST_F(SymbolAnimationTest, AnimatedMachinesAndTheirSymbols) {
    // Being animated cannot be inferred from frame counts. This machine is animated although its
    // symbol 0 has 0 frames in the test above, and mermaid below is the opposite case.
    EXPECT_TRUE(AppSettings::isAnimatedTheme("tsars_wealth"));
    EXPECT_TRUE(AppSettings::isAnimatedTheme("wonderland"));
    EXPECT_FALSE(AppSettings::isAnimatedTheme("mermaid")) << "frames in the table, yet not an animated machine";
    EXPECT_FALSE(AppSettings::isAnimatedTheme("casino"));
    EXPECT_FALSE(AppSettings::isAnimatedTheme(""));

    // Vectors compare element by element, so the order counts as well: 12 comes before 11 in the
    // expected lists.
    const Symbols full = {0, 1, 2, 3, 4, 5, 6, 7, 12, 11, 13, 15};
    const Symbols withoutWild = {0, 1, 2, 3, 4, 5, 6, 7, 12, 11, 13};
    // There are more entries here than the 30 animated machines, so the two tables must not be
    // assumed to match one to one.
    EXPECT_EQ(SymbolAnimationTable::animatedSymbols().size(), 36u);
    struct SymbolCase {
        const char* tag;
        Symbols symbols;
    };
    // An empty list is also what an unknown tag gives, so a caller cannot tell
    // romance_of_three_kingdoms from a machine that does not exist.
    const std::vector<SymbolCase> cases = {
        {"arcade", full},
        {"underwater_mystery", full},
        {"classic_slot", full},
        {"tsars_wealth", withoutWild},
        {"enchanted_india", withoutWild},
        {"vegas_victory", withoutWild},
        {"lucky_leprechauns", {0, 1, 2, 3, 15, 11}},
        {"mighty_zeus", {0, 1, 2, 3, 15, 11}},
        {"three_dragons", {0, 1, 2, 3, 4, 15, 11}},
        {"spooky_treats", {7, 12, 11, 13, 15}},
        {"street_racer", {0, 1}},
        {"dxball", {11, 15}},
        {"mushroom_story", {1}},
        {"valor_and_glory", {12}},
        {"romance_of_three_kingdoms", {}},
        {"casino", {}},
        {"", {}},
    };
    for (const SymbolCase& c : cases) EXPECT_EQ(AppSettings::getAnimatedSymbolsForTheme(c.tag), c.symbols) << c.tag;
}

TEST_F(SymbolAnimationTest, SoundsExpandingWildsAndOtherMachineValues) {
    struct EffectCase {
        int symbol;
        const char* name;
    };
    // File numbers for the ordinary symbols start at one, so symbol 0 plays item_01 and symbol 7
    // plays item_08. The special symbols 11, 12, 13 and 15 have named files instead, and the
    // remaining ids give an empty name rather than a file that is not there.
    const std::vector<EffectCase> effects = {
        {0, "item_01_animationEffect.mp3"},
        {7, "item_08_animationEffect.mp3"},
        {11, "scatter_animationEffect.mp3"},
        {12, "bonus_animationEffect.mp3"},
        {13, "jackpot_animationEffect.mp3"},
        {15, "wild_animationEffect.mp3"},
        {8, ""},
        {9, ""},
        {10, ""},
        {14, ""},
        {-1, ""},
        {16, ""},
    };
    for (const EffectCase& c : effects) EXPECT_EQ(AppSettings::getNameForSymbolAnimationEffect(c.symbol), c.name);

    struct WildCase {
        const char* tag;
        int expansion, small, big;
    };
    // The three counts are looked up independently: japan has small and big frames but no
    // expansion frames, so a zero in one says nothing about the other two.
    for (const WildCase& c : std::vector<WildCase>{
             {"ladybug", 20, 9, 16}, {"japan", 0, 35, 41}, {"texas", 21, 25, 29}, {"casino", 0, 0, 0}, {"", 0, 0, 0}}) {
        EXPECT_EQ(AppSettings::getExpansionAnimationFrames(c.tag), c.expansion) << c.tag;
        EXPECT_EQ(AppSettings::getExpandingWildsSmallAnimationFrames(c.tag), c.small) << c.tag;
        EXPECT_EQ(AppSettings::getExpandingWildsBigAnimationFrames(c.tag), c.big) << c.tag;
    }

    // These two machines have identical animated symbol lists in the test above, yet differ here,
    // so this answer cannot be worked out from that list.
    EXPECT_TRUE(AppSettings::doesStageHasMoreThan9NormalSymbols("lucky_leprechauns"));
    EXPECT_FALSE(AppSettings::doesStageHasMoreThan9NormalSymbols("mighty_zeus"));
    EXPECT_FLOAT_EQ(AppSettings::getSuperFastSpinDuration("heroes"), 1.5f);
    EXPECT_FLOAT_EQ(AppSettings::getSuperFastSpinDuration("aviator"), 0.75f);
    // An unknown machine gives a duration of zero, not some default length, so a caller has to
    // expect 0.
    EXPECT_FLOAT_EQ(AppSettings::getSuperFastSpinDuration("casino"), 0.f);
}

TEST_F(SymbolAnimationTest, SavedSpinSpeedReadsNormalWhenMissingOrOutOfRange) {
    // Relies on the store holding no saved speed when the test starts.
    EXPECT_EQ(AppSettings::getSpinSpeedConfiguration(), SPIN_SPEED_NORMAL);
    AppSettings::setSpinSpeedConfiguration(SPIN_SPEED_TURBO);
    EXPECT_EQ(store()->getPendingCount(), 0u) << "saved and flushed";
    EXPECT_EQ(AppSettings::getSpinSpeedConfiguration(), SPIN_SPEED_TURBO);
    AppSettings::setSpinSpeedConfiguration(SPIN_SPEED_QUICK);
    EXPECT_EQ(AppSettings::getSpinSpeedConfiguration(), SPIN_SPEED_QUICK);
    // These values go around the setter, because the range check under test happens on reading. 3
    // is the first value past turbo and -1 the first below the range.
    for (int stored : {3, -1, 100}) {
        store()->setIntegerForKey("SpinSpeedConfiguration", stored);
        EXPECT_EQ(AppSettings::getSpinSpeedConfiguration(), SPIN_SPEED_NORMAL) << stored;
    }
}

TEST_F(SymbolAnimationTest, ReelMotionByPresetAndSpinSpeed) {
    struct MotionCase {
        const char* tag;
        int preset;  // -1: none stored
        int speed;
        float reelSpeed, acceleration, symbols;
    };
    // Presets other than 1 and 2 behave as preset 0: casino with 7 at speed 2 gives the same 3000,
    // 11200 and 5 as with nothing stored. The dragon machine differs in one cell only, 6 symbols
    // instead of 5 at speed 2, and only while its preset counts as 0; with preset 1 it is back to
    // 5. A speed outside 0 to 2 gives zeros and does not fall back to normal speed.
    const std::vector<MotionCase> cases = {
        {"casino", -1, 0, 2200, 4000, 11}, {"casino", -1, 1, 2500, 8000, 8}, {"casino", -1, 2, 3000, 11200, 5},
        {"casino", 1, 0, 2550, 6000, 8},   {"casino", 1, 1, 3500, 13000, 7}, {"casino", 1, 2, 4600, 18400, 5},
        {"casino", 2, 0, 3250, 10000, 6},  {"casino", 2, 1, 4500, 20000, 5}, {"casino", 2, 2, 6000, 28000, 4},
        {"casino", 7, 2, 3000, 11200, 5},  {"casino", -3, 1, 2500, 8000, 8}, {"casino", 0, 0, 2200, 4000, 11},
        {"dragon", -1, 2, 3000, 11200, 6}, {"dragon", 0, 2, 3000, 11200, 6}, {"dragon", 7, 2, 3000, 11200, 6},
        {"dragon", 1, 2, 4600, 18400, 5},  {"dragon", 2, 2, 6000, 28000, 4}, {"dragon", -1, 1, 2500, 8000, 8},
        {"casino", -1, 3, 0, 0, 0},        {"casino", 2, -1, 0, 0, 0},
    };
    for (const MotionCase& c : cases) {
        const std::string key = std::string("SPIN_SPEED_OPTIONS_DICT_") + c.tag;
        // The cases share one store, so "none stored" has to delete what an earlier case left
        // under the same tag. -3 is the exception: it is really stored, to cover a negative
        // preset.
        if (c.preset < 0 && c.preset != -3) {
            store()->removeKey(key);
        } else {
            storePreset(c.tag, c.preset);
        }
        const std::string where =
            std::string(c.tag) + " preset " + std::to_string(c.preset) + " speed " + std::to_string(c.speed);
        EXPECT_FLOAT_EQ(AppSettings::getNormalSpinReelSpeedForMachine(c.tag, c.speed), c.reelSpeed) << where;
        EXPECT_FLOAT_EQ(AppSettings::getNormalSpinReelAccelerationForMachine(c.tag, c.speed), c.acceleration) << where;
        EXPECT_FLOAT_EQ(AppSettings::getNormalSpinReelSymbolNumberAdditionForMachine(c.tag, c.speed), c.symbols)
            << where;
    }
    store()->removeKey("SPIN_SPEED_OPTIONS_DICT_casino");
    // This getter returns the raw stored number, with 0 for a missing key. Treating 7 as 0 is left
    // to the three motion lookups, so code that uses this value directly must do its own check.
    EXPECT_EQ(AppSettings::getCurrentSpinSpeedPresetForThemeTag("casino"), 0);
    storePreset("casino", 7);
    EXPECT_EQ(AppSettings::getCurrentSpinSpeedPresetForThemeTag("casino"), 7) << "stored as sent";
}

// Drives the poll in two ways: a full request against the local server, or a hand-made response
// passed straight to the handler, which has stored its presets by the time it returns.
class SpinSpeedPollTest : public nettest::NetTest {
protected:
    qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
    // Asks for the key itself, because preset() gives 0 both for a missing key and for a stored 0.
    bool hasPreset(const std::string& tag) { return store()->keyExists("SPIN_SPEED_OPTIONS_DICT_" + tag); }
    int preset(const std::string& tag) { return AppSettings::getCurrentSpinSpeedPresetForThemeTag(tag); }
    void reply(int64_t status, const std::string& body) {
        qx::RefPtr<HttpResponse> response(HttpResponse::create(status, body, "POLL_SERVER_SPIN_SPEED"));
        AppSettings::responsePollServerForSpinSpeedVariablesForTheme(response.get());
    }
};

TEST_F(SpinSpeedPollTest, ThePollSendsTheCommonFieldsAndStoresThePresets) {
    ASSERT_TRUE(startServer());
    server.on("getspinspeedsettings.php",
              qxtest::LocalGameServer::Reply::json(R"({"casino":{"preset":2},"rich":{"preset":1}})"));
    AppSettings::pollServerForSpinSpeedVariablesForTheme();
    // The reply arrives asynchronously, so the test waits for a stored key instead of a fixed
    // time.
    ASSERT_TRUE(advanceUntil([this] { return hasPreset("rich"); }));
    EXPECT_EQ(preset("casino"), 2);
    EXPECT_EQ(preset("rich"), 1);
    // The new preset counts at the next lookup with no reload: 6000 is the preset 2, turbo cell of
    // the motion table.
    EXPECT_FLOAT_EQ(AppSettings::getNormalSpinReelSpeedForMachine("casino", SPIN_SPEED_TURBO), 6000.f);

    const auto requests = server.requestsTo("getspinspeedsettings.php");
    ASSERT_EQ(requests.size(), 1u);
    const auto defaults = AppSettings::getDefaultServerParams();
    // Equal sizes plus each default field present exactly once rule out extras and duplicates.
    // Either check alone would not: one missing field and one foreign field would still give the
    // right size.
    EXPECT_EQ(requests[0].fields.size(), defaults.size()) << "the common fields and no other";
    for (const auto& field : defaults) EXPECT_EQ(requests[0].fieldCount(field.first), 1u) << field.first;
}

TEST_F(SpinSpeedPollTest, RepliesStoreOnlyIntegerPresetsOfLobbyMachines) {
    // Each rejected entry fails for its own reason: an unknown machine, a string, a fraction, no
    // preset member, a number where an object belongs, and tags that name no machine. Texas comes
    // after most of them and is still stored, so a bad entry is skipped without ending the loop.
    reply(200, R"({"casino":{"preset":1},"no_such_machine":{"preset":2},"rich":{"preset":"2"},)"
               R"("golf":{"preset":1.5},"circus":{"other":1},"dragon":3,"texas":{"preset":7},)"
               R"("../x":{"preset":1},"":{"preset":1}})");
    EXPECT_EQ(preset("casino"), 1);
    EXPECT_EQ(preset("texas"), 7) << "stored as sent; the lookups treat it as 0";
    for (const char* tag : {"no_such_machine", "rich", "golf", "circus", "dragon", "../x", ""}) {
        EXPECT_FALSE(hasPreset(tag)) << tag;
    }
    EXPECT_EQ(store()->getPendingCount(), 0u);

    // A later reply keeps what it does not mention; failures and bodies that are no object change nothing.
    reply(200, R"({"rich":{"preset":2}})");
    EXPECT_EQ(preset("casino"), 1);
    EXPECT_EQ(preset("rich"), 2);
    // The body alone would be accepted and would move casino from 1 to 2, so it is the status that
    // rejects it. The array below likewise wraps a valid object and must not be searched for it.
    reply(500, R"({"casino":{"preset":2}})");
    reply(7, "An error occurred doing the CURL request");
    reply(200, "not json");
    reply(200, R"([{"casino":{"preset":2}}])");
    reply(200, "");
    AppSettings::responsePollServerForSpinSpeedVariablesForTheme(nullptr);
    EXPECT_EQ(preset("casino"), 1);
    EXPECT_EQ(preset("rich"), 2);
}

}  // namespace
