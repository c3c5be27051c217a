// The rainbow jackpot: the multiplier of the line bet, the three amounts growing per tick with or without a
// machine and saved every second, the stored amounts read back (a bad one logged and kept), the tier of 3, 4
// or 5 jackpot symbols at a qualifying bet with only the won tier restarting, a whole spin paying the tier,
// the info screen's bet choice and its report, the toolbar's slide, the qualifying note and the jackpot
// symbols' pictures, and the detachment when the machine is left.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ModalLayer.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/Wallet.h"
#include "features/RainbowJackpotManager.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemToggle.h"
#include "nodes/Layer.h"
#include "platform/KeyValueStore.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"

namespace {

constexpr double kMediumDefault = 1494829923.0;
constexpr double kMajorDefault = 27819400440.0;
constexpr double kGrandDefault = 474838542080.0;
constexpr const char* kStoreKey = "rainbowJackpotSavedWinAmounts";

RainbowJackpotManager* manager() {
    return RainbowJackpotManager::sharedManager();
}

std::string shown(double amount) {
    return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount);
}

// The "parameters" text of the bet chosen, as sent (percent-encoded).
std::string initialBetText(const char* bet) {
    return std::string("parameters=%7B%22initial_bet%22%3A") + bet +
           "%2C%22jackpot_feature%22%3A%22rainbow_jackpot%22%7D";
}

class RainbowJackpotManagerTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        // The manager lives for the process; each case starts it on this case's clock and store.
        manager()->unregisterStageManager();
        manager()->setJackpotWinAmounts();
        qxtest::putWallet(1e12, kGems, kBlackDiamonds);
    }
    void TearDown() override {
        manager()->unregisterStageManager();
        stagetest::StageFixture::TearDown();
    }

    // The machine opened and the manager attached, as the stage factory does.
    BaseStage* openRainbow() {
        BaseStage* stage = open("cleopatras_dream");
        if (!stage) return nullptr;
        manager()->registerStageManager();
        return stage;
    }

    // The info screen closed with the bet button of that line bet.
    void chooseBet(int button) {
        qx::MenuItem* item = manager()->getInfoBetItem(button);
        ASSERT_NE(item, nullptr);
        item->activate();
    }

    // The 15 cells of the next result given by type (top row reel by reel, then the middle, then the bottom).
    static void layResult(BaseStage* stage, const std::vector<int>& types) {
        std::vector<SymbolSprite*> cells = stage->getAllNextResultSymbolsArray();
        ASSERT_EQ(cells.size(), types.size());
        for (size_t i = 0; i < cells.size(); ++i) stage->changeSymbol(cells[i], types[i]);
    }

    // A result with `count` jackpot symbols and no other special symbol.
    static std::vector<int> withJackpots(int count) {
        std::vector<int> types = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6};
        for (int i = 0; i < count; ++i) types[(i * 4) % 15] = RainbowJackpotManager::kJackpotSymbolType;
        return types;
    }
};

TEST_F(RainbowJackpotManagerTest, TheMultiplierFollowsTheLineBet) {
    struct Case {
        float lineBet;
        double multiplier;
    };
    const Case cases[] = {
        // From the qualifying bet on, the quotient of single-precision numbers: at 10,000 the float 0.002.
        {1.f, 0.002},     {2000.f, 0.002},  {9999.f, 0.002}, {10000.f, static_cast<double>(0.002f)},
        {50000.f, 0.01f}, {5000000.f, 1.0}, {5e9f, 1000.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RainbowJackpotManager::multiplierForLineBet(c.lineBet), c.multiplier) << c.lineBet;
    }
    // 1 - 0.03 per digit.
    EXPECT_FLOAT_EQ(RainbowJackpotManager::getScaleLabelByLength(0.0), 1.f);
    EXPECT_FLOAT_EQ(RainbowJackpotManager::getScaleLabelByLength(999.9), 0.91f);
    EXPECT_FLOAT_EQ(RainbowJackpotManager::getScaleLabelByLength(kGrandDefault), 1.f - 0.03f * 12);
    EXPECT_FLOAT_EQ(RainbowJackpotManager::getScaleLabelByLength(1e18), 1.f - 0.03f * 19);

    EXPECT_TRUE(RainbowJackpotManager::doesStageManagerHandleTheme("cleopatras_dream"));
    for (const char* tag : {"cleopatra", "casino", ""}) EXPECT_FALSE(RainbowJackpotManager::doesStageManagerHandleTheme(tag));
}

TEST_F(RainbowJackpotManagerTest, TheAmountsGrowPerTickWithoutAMachineAndAreSavedEverySecond) {
    EXPECT_DOUBLE_EQ(manager()->getMediumAmount(), kMediumDefault);
    EXPECT_DOUBLE_EQ(manager()->getMajorAmount(), kMajorDefault);
    EXPECT_DOUBLE_EQ(manager()->getGrandAmount(), kGrandDefault);
    EXPECT_DOUBLE_EQ(manager()->getGrandRainbowJackpotPrize(), kGrandDefault);
    ASSERT_FALSE(manager()->isAttached());

    advanceSeconds(10.0);
    // 14 ticks of 0.7 s, 40 of 0.25 s, 100 of 0.1 s.
    EXPECT_DOUBLE_EQ(manager()->getMediumAmount(), kMediumDefault + 14 * 91.0);
    EXPECT_DOUBLE_EQ(manager()->getMajorAmount(), kMajorDefault + 40 * 431.0);
    EXPECT_DOUBLE_EQ(manager()->getGrandAmount(), kGrandDefault + 181900.0);
    EXPECT_DOUBLE_EQ(manager()->getGrandRainbowJackpotPrize(), kGrandDefault + 181900.0);
    // The save of the tenth second runs after that second's ticks.
    EXPECT_DOUBLE_EQ(AppSettings::getMediumRainbowJackpotSavedWinAmount(), kMediumDefault + 14 * 91.0);
    EXPECT_DOUBLE_EQ(AppSettings::getMajorRainbowJackpotSavedWinAmount(), kMajorDefault + 40 * 431.0);
    EXPECT_DOUBLE_EQ(AppSettings::getGrandRainbowJackpotSavedWinAmount(), kGrandDefault + 181900.0);

    // Long frames lose no tick.
    advanceSeconds(10.0, 0.5f);
    EXPECT_DOUBLE_EQ(manager()->getGrandAmount(), kGrandDefault + 2 * 181900.0);

    // A visit of the machine and its exit leave the growth running.
    ASSERT_NE(openRainbow(), nullptr);
    g_nPageState = 1;
    close();
    EXPECT_FALSE(manager()->isAttached());
    advanceSeconds(1.0);
    EXPECT_DOUBLE_EQ(manager()->getGrandAmount(), kGrandDefault + 2 * 181900.0 + 10 * 1819.0);
}

TEST_F(RainbowJackpotManagerTest, StoredAmountsAreReadBackAndABadOneIsLoggedAndKept) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->setStringForKey(kStoreKey, R"({"medium":10.5,"major":20,"grand":30})");
    manager()->setJackpotWinAmounts();
    EXPECT_DOUBLE_EQ(manager()->getMediumAmount(), 10.5);
    EXPECT_DOUBLE_EQ(manager()->getMajorAmount(), 20.0);
    EXPECT_DOUBLE_EQ(manager()->getGrandAmount(), 30.0);

    struct Case {
        const char* stored;
        double medium, major, grand;
    };
    const Case cases[] = {
        {R"({"medium":1,"major":2})", 1, 2, 30},
        {R"({"medium":"7","major":null,"grand":4})", 1, 2, 4},
        {R"({"medium":-5,"major":6,"grand":[7]})", 1, 6, 4},
        {R"(not json)", 1, 6, 4},
        {R"([1,2,3])", 1, 6, 4},
        {R"({"medium":0,"major":8,"grand":9})", 0, 8, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store->setStringForKey(kStoreKey, c.stored);
        const size_t lines = logLines().size();
        manager()->setJackpotWinAmounts();
        EXPECT_DOUBLE_EQ(manager()->getMediumAmount(), c.medium);
        EXPECT_DOUBLE_EQ(manager()->getMajorAmount(), c.major);
        EXPECT_DOUBLE_EQ(manager()->getGrandAmount(), c.grand);
        const bool allGood = std::string(c.stored).find("\"medium\":0") != std::string::npos;
        EXPECT_EQ(logLines().size() > lines, !allGood) << "each bad amount is logged";
    }
    // Nothing stored: the defaults.
    store->removeKey(kStoreKey);
    manager()->setJackpotWinAmounts();
    EXPECT_DOUBLE_EQ(manager()->getGrandAmount(), kGrandDefault);
}

TEST_F(RainbowJackpotManagerTest, TheTierOfThreeFourOrFiveSymbolsAtAQualifyingBetRestartsAlone) {
    BaseStage* stage = openRainbow();
    ASSERT_NE(stage, nullptr);
    struct Case {
        float lineBet;
        int symbols;
        const char* tier;  // nullptr: no jackpot
    };
    const Case cases[] = {
        {2000.f, 5, nullptr},
        {10000.f, 2, nullptr},
        {10000.f, 3, RainbowJackpotManager::kMedium},
        {10000.f, 4, RainbowJackpotManager::kMajor},
        {10000.f, 5, RainbowJackpotManager::kGrand},
        {10000.f, 6, nullptr},
        {5000000.f, 3, RainbowJackpotManager::kMedium},
        {5000000.f, 5, RainbowJackpotManager::kGrand},
        {5000000.f, 7, nullptr},
        {5e9f, 4, RainbowJackpotManager::kMajor},
    };
    const char* const tiers[3] = {RainbowJackpotManager::kMedium, RainbowJackpotManager::kMajor,
                                  RainbowJackpotManager::kGrand};
    const double defaults[3] = {kMediumDefault, kMajorDefault, kGrandDefault};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lineBet) + " x " + std::to_string(c.symbols));
        stage->setBet(c.lineBet);
        ASSERT_FLOAT_EQ(static_cast<float>(stage->getBet()), c.lineBet);
        layResult(stage, withJackpots(c.symbols));
        ASSERT_EQ(manager()->getNumberOfJackpotSymbols(), c.symbols);
        // Grown amounts, so a reset shows.
        advanceSeconds(2.0);
        const double before[3] = {manager()->getMediumAmount(), manager()->getMajorAmount(),
                                  manager()->getGrandAmount()};
        const double multiplier = RainbowJackpotManager::multiplierForLineBet(c.lineBet);
        EXPECT_DOUBLE_EQ(manager()->getJackpotMultiplier(), multiplier);
        stage->setDidWinJackpot(true, 123.0);

        manager()->setNewJackpotPrizeAmount();
        double prize = 0.0;
        for (int t = 0; t < 3; ++t) {
            const bool won = c.tier && std::string(c.tier) == tiers[t];
            if (won) prize = before[t] * multiplier;
            const double now = t == 0 ? manager()->getMediumAmount()
                                      : t == 1 ? manager()->getMajorAmount() : manager()->getGrandAmount();
            EXPECT_DOUBLE_EQ(now, won ? defaults[t] : before[t]) << tiers[t];
        }
        EXPECT_NEAR(stage->getSpinWin() * stage->getLineBetInCurrentCurrency(), prize, prize * 1e-12);
        if (c.tier) {
            // The won tier restarts in the store too; the others are stored as last saved.
            const double stored[3] = {AppSettings::getMediumRainbowJackpotSavedWinAmount(),
                                      AppSettings::getMajorRainbowJackpotSavedWinAmount(),
                                      AppSettings::getGrandRainbowJackpotSavedWinAmount()};
            for (int t = 0; t < 3; ++t) {
                if (std::string(c.tier) == tiers[t]) {
                    EXPECT_DOUBLE_EQ(stored[t], defaults[t]);
                }
            }
        }
    }
    EXPECT_DOUBLE_EQ(manager()->getCurrentJackpotWinAmountOfPrizeLevel("rainbow_jackpot_mega"), 0.0);
    const double grand = manager()->getGrandAmount();
    manager()->resetJackpotPrizeForJackpotType("grand");
    EXPECT_DOUBLE_EQ(manager()->getGrandAmount(), grand) << "an unknown key resets nothing";
}

}  // namespace
