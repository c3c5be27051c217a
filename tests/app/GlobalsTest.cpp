// The process-wide values as the library load leaves them, before any test (or launch) has touched one.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "casino_games/scratch_off/ScratchSquare.h"
#include "data/AppSettings.h"
#include "data/DailySale.h"
#include "data/GameConstants.h"
#include "data/GameConstantsTable.h"
#include "stage/RotatingEventsService.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

namespace {

// Read once, after static construction and before the first test of the binary runs.
struct LoadState {
    std::string currentTheme, lastPromoImage, leprechaunTag, hotMachineTag, baseApiUrl;
    std::vector<std::string> gemPacks;
    std::map<std::string, int32_t> scratched;
    std::vector<std::string> tags;
    double balance = 0.0;
    // The numbers and flags start at values the tests do not expect, for example -1 gems against 0
    // and level 0 against 1. If the snapshot were never taken, the wallet test would fail instead
    // of passing on defaults.
    int64_t gems = -1, blackDiamonds = -1;
    int level = 0, pageState = -1;
    bool sound = false, music = false, notifications = false;
    float x = 0.f, y = 0.f, scale = 0.f;
};

// A static inside the function is built on first use, so it is ready whichever file's globals are
// constructed first.
LoadState& loadState() {
    static LoadState state;
    return state;
}

// Copies the globals in SetUp, which GoogleTest runs once before the first test. The tests read
// the copy, so their order and what other tests change do not matter.
class LoadStateEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        LoadState& s = loadState();
        s.currentTheme = g_sCurrentTheme;
        s.lastPromoImage = g_sLastPromoImage;
        s.leprechaunTag = g_nLeprechaunThemeTag;
        s.hotMachineTag = g_nHotMachineThemeTag;
        s.baseApiUrl = g_baseApiUrl;
        // The table is a plain array, so its end comes from the separate count.
        s.gemPacks.assign(sGemPackIdentifiers, sGemPackIdentifiers + kGemPackIdentifierCount);
        s.scratched = ScratchSquare::numberOfSquaresScratched_;
        s.tags = AppSettings::tagsVector;
        s.balance = g_rMyBalance;
        s.gems = g_rMyGems;
        s.blackDiamonds = g_rMyBlackDiamonds;
        s.level = g_nLevel;
        s.pageState = g_nPageState;
        s.sound = g_fSound;
        s.music = g_fMusic;
        s.notifications = g_fLocalNotificationsEnabledState;
        s.x = g_rX;
        s.y = g_rY;
        s.scale = g_rScale;
    }
};

// The constant exists so that the registration runs during static construction, ahead of the test
// run. GoogleTest takes ownership of the environment and deletes it, so nothing here may.
const ::testing::Environment* const kLoadState = ::testing::AddGlobalTestEnvironment(new LoadStateEnvironment);

TEST(GlobalsTest, TextsAndTablesHoldTheirLoadValues) {
    const LoadState& s = loadState();
    EXPECT_EQ(s.currentTheme, "casino");
    EXPECT_EQ(s.lastPromoImage, "");
    EXPECT_EQ(s.leprechaunTag, "") << "no event machine before the first become-active pass";
    EXPECT_EQ(s.hotMachineTag, "");
    EXPECT_EQ(s.baseApiUrl, AppSettings::getBaseApiUrlAsString(BASE_API_URL_PRODUCTION));
    // "/mobile/" has eight characters, so this compares just the tail of the address.
    EXPECT_EQ(s.baseApiUrl.substr(s.baseApiUrl.size() - 8), "/mobile/");
    // Vector equality also fixes the order of the packs.
    EXPECT_EQ(s.gemPacks, (std::vector<std::string>{"gempack15", "gempack14", "gempack10", "gempack6"}));
    EXPECT_EQ(s.tags, GameConstants::getStageTags());
}

// Comparing whole maps fails on a missing or an extra symbol as well as on a count other than
// zero. The order of the list is free, since the map sorts its keys.
TEST(GlobalsTest, AFreshScratchCardHasEverySymbolAtZero) {
    const std::map<std::string, int32_t> expected = {
        {"scratch_off_card_symbol_7", 0},      {"scratch_off_card_symbol_cards", 0},
        {"scratch_off_card_symbol_cherry", 0}, {"scratch_off_card_symbol_clover", 0},
        {"scratch_off_card_symbol_coin", 0},   {"scratch_off_card_symbol_crown", 0},
        {"scratch_off_card_symbol_drink", 0},  {"scratch_off_card_symbol_heart", 0},
        {"scratch_off_card_symbol_grapes", 0}, {"scratch_off_card_symbol_horse_shoe", 0},
    };
    EXPECT_EQ(loadState().scratched, expected);
}

// These values come from the snapshot, so a test that has already spent coins or switched the
// sound off does not disturb them.
TEST(GlobalsTest, WalletFlagsAndLayoutStartAtTheirLoadValues) {
    const LoadState& s = loadState();
    EXPECT_DOUBLE_EQ(s.balance, 10000.0);
    EXPECT_EQ(s.gems, 0);
    EXPECT_EQ(s.blackDiamonds, 0);
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.pageState, 0);
    EXPECT_TRUE(s.sound);
    EXPECT_TRUE(s.music);
    EXPECT_TRUE(s.notifications);
    EXPECT_FLOAT_EQ(s.x, 1.f);
    EXPECT_FLOAT_EQ(s.y, 1.f);
    EXPECT_FLOAT_EQ(s.scale, 2.f);
}

}  // namespace
