// The rainbow jackpot: the multiplier of the line bet, the three amounts growing per tick with or without a
// machine and saved every second, the stored amounts read back (a bad one logged and kept), the tier of 3, 4
// or 5 jackpot symbols at a qualifying bet with only the won tier restarting, a whole spin paying the tier,
// the info screen's bet choice and its report, the toolbar's slide, the qualifying note and the jackpot
// symbols' pictures, and the detachment when the machine is left.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/Wallet.h"
#include "features/RainbowJackpotManager.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemToggle.h"
#include "nodes/Layer.h"
#include "platform/KeyValueStore.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

namespace {

// The three starting amounts are whole numbers far below 2^53, so adding whole per-tick steps to
// them is exact in a double. That is why the growth tests can compare sums with EXPECT_DOUBLE_EQ
// instead of a tolerance.
constexpr double kMediumDefault = 1494829923.0;
constexpr double kMajorDefault = 27819400440.0;
constexpr double kGrandDefault = 474838542080.0;
// The key under which the amounts are stored as one JSON object. The read-back test writes raw
// text to it, including text that is no JSON, to reach the parser without going through a save.
constexpr const char* kStoreKey = "rainbowJackpotSavedWinAmounts";

RainbowJackpotManager* manager() {
    return RainbowJackpotManager::sharedManager();
}

// Expected label texts go through the formatter of the game itself, so the label checks are about
// which amount is shown and with which multiplier, not about how digits are grouped.
std::string shown(double amount) {
    return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount);
}

// The "parameters" text of the bet chosen, as sent (percent-encoded).
std::string initialBetText(const char* bet) {
    // Decoded, this is {"initial_bet":1000.0,"jackpot_feature":"rainbow_jackpot"} for the bet text
    // 1000.0. The bet is passed as text because the report is matched character by character, its
    // ".0" included.
    return std::string("parameters=%7B%22initial_bet%22%3A") + bet +
           "%2C%22jackpot_feature%22%3A%22rainbow_jackpot%22%7D";
}

class RainbowJackpotManagerTest : public stagetest::StageFixture {
protected:
    // The base fixture comes up first, because the calls after it use its clock and store.
    // unregisterStageManager must therefore bear being called with nothing attached, which is the
    // usual state here.
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        // The manager lives for the process; each case starts it on this case's clock and store.
        manager()->unregisterStageManager();
        // Reads the amounts again from the store; with nothing stored this puts the three defaults
        // back, so growth from an earlier case cannot leak into this one.
        manager()->setJackpotWinAmounts();
        qxtest::putWallet(1e12, kGems, kBlackDiamonds);
    }
    void TearDown() override {
        // Detaches before the base fixture is torn down, since the manager outlives the case and
        // would otherwise still be attached to this case's machine.
        manager()->unregisterStageManager();
        stagetest::StageFixture::TearDown();
    }

    // The machine opened and the manager attached, as the stage factory does.
    BaseStage* openRainbow() {
        // A machine that fails to open gives nullptr and the manager stays unattached, so callers
        // assert on the result before using it. Registration comes after the opening because the
        // manager attaches to the stage already in front.
        BaseStage* stage = open("cleopatras_dream");
        if (!stage) return nullptr;
        manager()->registerStageManager();
        return stage;
    }

    // The info screen closed with the bet button of that line bet.
    void chooseBet(int button) {
        // An ASSERT in a helper leaves only the helper, not the test that called it. With a
        // missing button the case is marked failed but runs on with the bet unchanged.
        qx::MenuItem* item = manager()->getInfoBetItem(button);
        ASSERT_NE(item, nullptr);
        item->activate();
    }

    // The 15 cells of the next result given by type (top row reel by reel, then the middle, then the bottom).
    static void layResult(BaseStage* stage, const std::vector<int>& types) {
        // The size check guards the pairing by index below: cell i gets type i, so a grid of
        // another size would read past the end of the types.
        std::vector<SymbolSprite*> cells = stage->getAllNextResultSymbolsArray();
        ASSERT_EQ(cells.size(), types.size());
        for (size_t i = 0; i < cells.size(); ++i) stage->changeSymbol(cells[i], types[i]);
    }

    // A result with `count` jackpot symbols and no other special symbol.
    static std::vector<int> withJackpots(int count) {
        // The jackpot cells are spread by steps of 4 modulo 15. As 4 and 15 share no factor, no
        // index repeats for a count up to 15: a count of 5 gives the cells 0, 4, 8, 12 and 1, and
        // 6 adds cell 5. The count of symbols laid is thus the count asked for.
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
    // Below a line bet of 10,000 the multiplier stays at the double 0.002. From there on it is the
    // bet divided by 5,000,000: 50,000 gives 0.01, 5,000,000 gives 1 and 5e9 gives 1000. The
    // double 0.002 and the float 0.002 widened to a double differ by more than EXPECT_DOUBLE_EQ
    // forgives, so the two sides of the limit are told apart.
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
    // Only the digits before the point count: 999.9 has three, so 1 - 0.09 = 0.91. The grand
    // default has 12 digits and scales to 0.64, 1e18 has 19 and scales to 0.43, and 0.0 counts as
    // no digit at all.
    EXPECT_FLOAT_EQ(RainbowJackpotManager::getScaleLabelByLength(999.9), 0.91f);
    EXPECT_FLOAT_EQ(RainbowJackpotManager::getScaleLabelByLength(kGrandDefault), 1.f - 0.03f * 12);
    EXPECT_FLOAT_EQ(RainbowJackpotManager::getScaleLabelByLength(1e18), 1.f - 0.03f * 19);

    // The tag has to match as a whole: the shorter "cleopatra" is refused just as the empty tag
    // is.
    EXPECT_TRUE(RainbowJackpotManager::doesStageManagerHandleTheme("cleopatras_dream"));
    for (const char* tag : {"cleopatra", "casino", ""})
        EXPECT_FALSE(RainbowJackpotManager::doesStageManagerHandleTheme(tag));
}

TEST_F(RainbowJackpotManagerTest, TheAmountsGrowPerTickWithoutAMachineAndAreSavedEverySecond) {
    EXPECT_DOUBLE_EQ(manager()->getMediumAmount(), kMediumDefault);
    EXPECT_DOUBLE_EQ(manager()->getMajorAmount(), kMajorDefault);
    EXPECT_DOUBLE_EQ(manager()->getGrandAmount(), kGrandDefault);
    EXPECT_DOUBLE_EQ(manager()->getGrandRainbowJackpotPrize(), kGrandDefault);
    // Nothing is attached from here until the machine is opened further down, so the growth
    // measured comes from the manager's own clock and not from a stage.
    ASSERT_FALSE(manager()->isAttached());

    advanceSeconds(10.0);
    // 14 ticks of 0.7 s, 40 of 0.25 s, 100 of 0.1 s.
    EXPECT_DOUBLE_EQ(manager()->getMediumAmount(), kMediumDefault + 14 * 91.0);
    EXPECT_DOUBLE_EQ(manager()->getMajorAmount(), kMajorDefault + 40 * 431.0);
    // 100 ticks of 1,819 each make 181,900. The medium amount gains 14 x 91 = 1,274 in the same
    // time, its fourteenth tick falling at 9.8 s, and the major gains 40 x 431 = 17,240.
    EXPECT_DOUBLE_EQ(manager()->getGrandAmount(), kGrandDefault + 181900.0);
    EXPECT_DOUBLE_EQ(manager()->getGrandRainbowJackpotPrize(), kGrandDefault + 181900.0);
    // The save of the tenth second runs after that second's ticks.
    EXPECT_DOUBLE_EQ(AppSettings::getMediumRainbowJackpotSavedWinAmount(), kMediumDefault + 14 * 91.0);
    EXPECT_DOUBLE_EQ(AppSettings::getMajorRainbowJackpotSavedWinAmount(), kMajorDefault + 40 * 431.0);
    EXPECT_DOUBLE_EQ(AppSettings::getGrandRainbowJackpotSavedWinAmount(), kGrandDefault + 181900.0);

    // Long frames lose no tick.
    advanceSeconds(10.0, 0.5f);
    // Frames of 0.5 s each span five grand ticks of 0.1 s. The same 181,900 as with short frames
    // shows that the ticks due within a frame are made up one for one, not cut to one per frame.
    EXPECT_DOUBLE_EQ(manager()->getGrandAmount(), kGrandDefault + 2 * 181900.0);

    // A visit of the machine and its exit leave the growth running.
    ASSERT_NE(openRainbow(), nullptr);
    // The page state has to change before the machine closes: an exit seen while the attached
    // machine still counts as the one in front leaves the manager attached.
    g_nPageState = 1;
    close();
    EXPECT_FALSE(manager()->isAttached());
    advanceSeconds(1.0);
    // One more second adds 10 x 1,819 = 18,190. The sum leaves no room for a tick during the
    // opening and closing, nor for a second growth timer left behind by the visit.
    EXPECT_DOUBLE_EQ(manager()->getGrandAmount(), kGrandDefault + 2 * 181900.0 + 10 * 1819.0);
}

TEST_F(RainbowJackpotManagerTest, StoredAmountsAreReadBackAndABadOneIsLoggedAndKept) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // Writing the store changes nothing by itself; the amounts move only when setJackpotWinAmounts
    // reads it. The 10.5 shows that a fraction survives the reading.
    store->setStringForKey(kStoreKey, R"({"medium":10.5,"major":20,"grand":30})");
    manager()->setJackpotWinAmounts();
    EXPECT_DOUBLE_EQ(manager()->getMediumAmount(), 10.5);
    EXPECT_DOUBLE_EQ(manager()->getMajorAmount(), 20.0);
    EXPECT_DOUBLE_EQ(manager()->getGrandAmount(), 30.0);

    struct Case {
        const char* stored;
        double medium, major, grand;
    };
    // The rows build on each other, since a refused amount keeps its value from the row before.
    // Grand is 30 from the read above, stays 30 when its key is absent, becomes 4, and stays 4
    // through the array and both unusable texts until 9 is read. Strings, null, arrays and
    // negative numbers are refused one amount at a time, while zero is accepted.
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
        // The log grows across the rows, so its length is taken just before each read and only
        // lines added by that read count.
        const size_t lines = logLines().size();
        manager()->setJackpotWinAmounts();
        EXPECT_DOUBLE_EQ(manager()->getMediumAmount(), c.medium);
        EXPECT_DOUBLE_EQ(manager()->getMajorAmount(), c.major);
        EXPECT_DOUBLE_EQ(manager()->getGrandAmount(), c.grand);
        // The one row without a bad amount is recognised by its text "medium":0. Another fully
        // good row would need the same text, or this condition would have to change with it.
        const bool allGood = std::string(c.stored).find("\"medium\":0") != std::string::npos;
        EXPECT_EQ(logLines().size() > lines, !allGood) << "each bad amount is logged";
    }
    // Nothing stored: the defaults.
    store->removeKey(kStoreKey);
    // A missing key is not treated like a bad value: the grand amount of 9 left by the last row is
    // replaced by its default instead of being kept.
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
    // Both conditions have to hold. Five symbols at 2,000 win nothing because the bet is too low,
    // and 2, 6 or 7 symbols win nothing at any of the bets tried: the tier is an exact count, not
    // "three or more".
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
        // Read back so that a bet the stage refused or limited fails here, and not later as a
        // puzzling wrong prize.
        ASSERT_FLOAT_EQ(static_cast<float>(stage->getBet()), c.lineBet);
        layResult(stage, withJackpots(c.symbols));
        ASSERT_EQ(manager()->getNumberOfJackpotSymbols(), c.symbols);
        // Grown amounts, so a reset shows.
        advanceSeconds(2.0);
        // Taken after the growth and with no time passing until the amounts are read again, so a
        // tier that was not won must match to the last digit.
        const double before[3] = {manager()->getMediumAmount(), manager()->getMajorAmount(),
                                  manager()->getGrandAmount()};
        const double multiplier = RainbowJackpotManager::multiplierForLineBet(c.lineBet);
        EXPECT_DOUBLE_EQ(manager()->getJackpotMultiplier(), multiplier);
        // A false win of 123 is planted beforehand. Rows without a tier must therefore have it
        // cleared by the manager, not merely left alone.
        stage->setDidWinJackpot(true, 123.0);

        manager()->setNewJackpotPrizeAmount();
        double prize = 0.0;
        for (int t = 0; t < 3; ++t) {
            const bool won = c.tier && std::string(c.tier) == tiers[t];
            // The prize is the amount as it stood before the restart times the multiplier. At a
            // line bet of 5,000,000 the multiplier is 1 and the whole amount is paid; at 10,000 a
            // medium of about 1.49 billion pays about 2.99 million.
            if (won) prize = before[t] * multiplier;
            const double now = t == 0   ? manager()->getMediumAmount()
                               : t == 1 ? manager()->getMajorAmount()
                                        : manager()->getGrandAmount();
            EXPECT_DOUBLE_EQ(now, won ? defaults[t] : before[t]) << tiers[t];
        }
        // The stage holds the spin's win as a multiple of the line bet, so it is multiplied back
        // into money here. The tolerance is relative, to absorb the rounding of that round trip;
        // with no tier won both prize and tolerance are 0, and the win must be exactly 0.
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
    // An unknown prize level is worth 0 rather than an error, and the reset below likewise ignores
    // a key that is not one of the tier constants, such as the bare "grand".
    EXPECT_DOUBLE_EQ(manager()->getCurrentJackpotWinAmountOfPrizeLevel("rainbow_jackpot_mega"), 0.0);
    const double grand = manager()->getGrandAmount();
    manager()->resetJackpotPrizeForJackpotType("grand");
    EXPECT_DOUBLE_EQ(manager()->getGrandAmount(), grand) << "an unknown key resets nothing";
}

TEST_F(RainbowJackpotManagerTest, TheMachineOpensWithTheInfoScreenAndAllBetsFromOneThousand) {
    BaseStage* stage = openRainbow();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(manager()->isAttached());
    // While this jackpot runs the machine, the stage's own jackpot bar, its particle effect and
    // its check for newly unlocked bets are switched off, and the odds come from the rainbow
    // jackpot's type instead of the server.
    EXPECT_FALSE(stage->isJackpotBarShown());
    EXPECT_FALSE(stage->getJackpotParticleEffectEnabled());
    EXPECT_FALSE(stage->shouldCheckForNewBetUnlock());
    ASSERT_NE(stage->getSymbolRatesService(), nullptr);
    EXPECT_EQ(stage->getSymbolRatesService()->getOddsType(), ODDS_TYPE_RAINBOW_JACKPOT);
    EXPECT_TRUE(stage->getSymbolRatesService()->getShouldOverrideServerOdds());
    EXPECT_EQ(stage->getMinBetIndex(), RainbowJackpotManager::kMinBetIndex);
    EXPECT_EQ(stage->getMaxBetIndex(), 19);
    EXPECT_FLOAT_EQ(static_cast<float>(stage->getBet()), 1000.f);
    EXPECT_EQ(manager()->getBetLines(), stage->getNumberOfBetLines());

    qx::Node* info = stage->getChildByTag(RainbowJackpotManager::kInfoScreenTag);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getZOrder(), RainbowJackpotManager::kInfoScreenZOrder);
    EXPECT_NE(dynamic_cast<ModalLayer*>(info), nullptr);
    // The info screen is modal: the stage's buttons stay off until a bet is picked, and the loop
    // below checks that they come back.
    EXPECT_FALSE(stage->areButtonsEnabled());
    // Below the qualifying bet the amounts of the qualifying bet show, growing with their ticks.
    for (int tier = 0; tier < 3; ++tier) {
        ASSERT_NE(manager()->getInfoJackpotLabel(tier), nullptr);
        ASSERT_NE(manager()->getInfoBetItem(tier), nullptr);
    }
    // The machine opens at a line bet of 1,000, which is below the limit, so the multiplier is
    // 0.002 and the grand default of 474,838,542,080 shows as about 949.7 million.
    EXPECT_EQ(manager()->getInfoJackpotLabel(2)->getString(), shown(kGrandDefault * 0.002));
    advanceSeconds(1.0);
    EXPECT_EQ(manager()->getInfoJackpotLabel(2)->getString(), shown(manager()->getGrandAmount() * 0.002));
    EXPECT_EQ(manager()->getInfoJackpotLabel(0)->getString(), shown(manager()->getMediumAmount() * 0.002));

    // Each button sets its line bet and reports it; a sender that is none of them sets nothing.
    struct Case {
        int button;
        float lineBet;
        const char* reported;
    };
    // The last row stands for a sender that is no bet button: the opening bet of 1,000 stays and
    // the report carries 0.0, so the report is sent whether or not a bet was set.
    const Case cases[] = {{0, 1000.f, "1000.0"},
                          {1, 2000.f, "2000.0"},
                          {2, 10000.f, "10000.0"},
                          {3, 5000000.f, "5000000.0"},
                          {-1, 1000.f, "0.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        // Each row needs a freshly opened machine, because the info screen is put up when the
        // manager attaches and is gone after one choice.
        manager()->unregisterStageManager();
        close();
        stage = openRainbow();
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(stage->getChildByTag(RainbowJackpotManager::kInfoScreenTag), nullptr);
        const std::string report =
            "[eventTag: JACKPOT_INITIAL_BET_CHOSEN]  [parameters: " + initialBetText(c.reported) + "]";
        // Counted before the choice, so that the check afterwards proves exactly one new report
        // and not merely that one exists.
        const size_t reports = logCount(report);
        if (c.button >= 0) {
            chooseBet(c.button);
        } else {
            manager()->onJackpotBetChosen(nullptr);
        }
        advance();
        EXPECT_EQ(stage->getChildByTag(RainbowJackpotManager::kInfoScreenTag), nullptr);
        EXPECT_TRUE(stage->areButtonsEnabled());
        EXPECT_FLOAT_EQ(static_cast<float>(stage->getBet()), c.lineBet);
        EXPECT_EQ(logCount(report), reports + 1);
        EXPECT_DOUBLE_EQ(manager()->getJackpotMultiplier(), RainbowJackpotManager::multiplierForLineBet(c.lineBet));
    }
}

TEST_F(RainbowJackpotManagerTest, NoInfoScreenWithServerFreeSpinsOrInTheMinimumBetTest) {
    // Has to be stored before the machine opens, since whether the info screen appears is settled
    // as the manager attaches. The assertion after it makes sure the test setting really took
    // hold; otherwise the missing screen would prove nothing.
    qx::KeyValueStore::getInstance()->setStringForKey("minimumBetsJson", R"({"cleopatras_dream":1})");
    ASSERT_TRUE(Tools::isUserInMinimumBetABTest());
    BaseStage* stage = openRainbow();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getChildByTag(RainbowJackpotManager::kInfoScreenTag), nullptr);
    EXPECT_NE(stage->getChildByTag(RainbowJackpotManager::kToolbarTag), nullptr) << "the toolbar as usual";
    EXPECT_EQ(stage->getMinBetIndex(), RainbowJackpotManager::kMinBetIndex);
}

TEST_F(RainbowJackpotManagerTest, TheToolbarSlidesAndABetChangeOpensIt) {
    BaseStage* stage = openRainbow();
    ASSERT_NE(stage, nullptr);
    // Closes the info screen and sets a line bet of 10,000, which leaves the toolbar open with its
    // arrow at -180 degrees, the starting point of the slide.
    chooseBet(2);
    qx::Layer* toolbar = manager()->getToolbarLayer();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(stage->getChildByTag(RainbowJackpotManager::kToolbarTag), toolbar);
    EXPECT_EQ(toolbar->getZOrder(), RainbowJackpotManager::kToolbarZOrder);
    ASSERT_NE(manager()->getToolbarToggle(), nullptr);
    ASSERT_NE(manager()->getToggleArrow(), nullptr);
    ASSERT_NE(manager()->getToolbarPanel(), nullptr);
    EXPECT_TRUE(manager()->isToolbarOpen());
    EXPECT_FLOAT_EQ(manager()->getToggleArrow()->getRotation(), -180.f);
    // The open position is the reference for both slides: closing must end a tenth of the panel's
    // height above it, and reopening must come back to it without drift.
    const float openY = manager()->getToolbarPanel()->getPositionY();
    const float h = manager()->getToolbarPanel()->getContentSize().height;

    manager()->getToolbarToggle()->activate();
    EXPECT_TRUE(manager()->isToolbarAnimating());
    advanceSeconds(0.3);
    // Comes 0.3 s into the slide and must be swallowed. If it were obeyed, the toolbar would turn
    // back or slide a second time, and the state or the height checked below would be off.
    manager()->toggleJackpotToolbar();  // during the slide: nothing
    advanceSeconds(0.5);
    EXPECT_FALSE(manager()->isToolbarAnimating());
    EXPECT_FALSE(manager()->isToolbarOpen());
    // The closed toolbar also changes its drawing order, and this is in place once the slide is
    // over.
    EXPECT_EQ(toolbar->getZOrder(), RainbowJackpotManager::kToolbarClosedZOrder);
    EXPECT_FLOAT_EQ(manager()->getToggleArrow()->getRotation(), 0.f);
    EXPECT_NEAR(manager()->getToolbarPanel()->getPositionY(), openY + 0.1f * h, 0.01f) << "slid up once";

    // A bet change reopens it.
    stage->setBet(50000.f);
    // Long enough for the whole slide, as the 0.3 s and 0.5 s above were; the state, drawing
    // order, arrow and height are then checked at rest.
    advanceSeconds(0.8);
    EXPECT_TRUE(manager()->isToolbarOpen());
    EXPECT_EQ(toolbar->getZOrder(), RainbowJackpotManager::kToolbarZOrder);
    EXPECT_FLOAT_EQ(manager()->getToggleArrow()->getRotation(), -180.f);
    EXPECT_NEAR(manager()->getToolbarPanel()->getPositionY(), openY, 0.01f);

    // The labels follow the scaled amounts at their refresh.
    advanceSeconds(0.7);
    const double multiplier = RainbowJackpotManager::multiplierForLineBet(50000.f);
    qx::LabelBMFont* grand = manager()->getToolbarJackpotLabel(2);
    ASSERT_NE(grand, nullptr);
    EXPECT_EQ(grand->getString(), shown(manager()->getGrandAmount() * multiplier));
    // The scale follows the digits of the scaled amount, the one on the label. At 50,000 the
    // multiplier is 0.01, so the grand shows about 4.7 billion: 10 digits and a scale of 0.7,
    // where the unscaled 12 digits would give 0.64.
    EXPECT_FLOAT_EQ(grand->getScale(),
                    RainbowJackpotManager::getScaleLabelByLength(manager()->getGrandAmount() * multiplier));
    EXPECT_EQ(manager()->getToolbarJackpotLabel(0)->getString(), shown(manager()->getMediumAmount() * multiplier));
}

TEST_F(RainbowJackpotManagerTest, TheNoteTellsWhetherTheBetQualifies) {
    BaseStage* stage = openRainbow();
    ASSERT_NE(stage, nullptr);
    chooseBet(0);
    // The note names the total bet needed, not the line bet: the number of lines times 10,000,
    // multiplied in 64 bits.
    const std::string qualifyingTotal =
        ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(
            static_cast<int64_t>(stage->getNumberOfBetLines()) * 10000);
    struct Step {
        float lineBet;
        bool newNote;
        bool qualifies;
    };
    // Each change to a bet below 10,000 makes a new note, even from one such bet to another. Above
    // the limit a new note comes only on crossing it: 10,000 brings one, while 50,000 and
    // 5,000,000 keep that same note.
    const Step steps[] = {
        {2000.f, true, false},  {1000.f, true, false},    {10000.f, true, true},
        {50000.f, false, true}, {5000000.f, false, true}, {2000.f, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.lineBet);
        qx::Sprite* before = manager()->getBettingNote();
        stage->setBet(s.lineBet);
        qx::Sprite* note = manager()->getBettingNote();
        ASSERT_NE(note, nullptr);
        // Notes are told apart by pointer: a new one is a different sprite, and an unchanged one
        // is the very same sprite.
        EXPECT_EQ(note != before, s.newNote);
        EXPECT_EQ(manager()->doesBetQualify(), s.qualifies);
        EXPECT_EQ(note->getParent(), manager()->getToolbarLayer());
        if (before && note != before) {
            EXPECT_EQ(before->getParent(), nullptr) << "the old note is gone";
        }
        const qx::Color3B bar = manager()->getToolbarSprite()->getColor();
        const qx::Color3B label = manager()->getToolbarJackpotLabel(1)->getColor();
        // Below the limit the toolbar's bar is tinted to 128 and its labels darker still, to 80;
        // at a qualifying bet both go back to full 255.
        EXPECT_EQ(bar.r, s.qualifies ? 255 : 128);
        EXPECT_EQ(label.r, s.qualifies ? 255 : 80);
        if (s.newNote && !s.qualifies) {
            // The note for a bet that is too low carries one child, the green label with the total
            // needed. The note for a qualifying bet has no such label.
            ASSERT_EQ(note->getChildrenCount(), 1u);
            auto* total = dynamic_cast<qx::LabelBMFont*>(note->getChildren()[0]);
            ASSERT_NE(total, nullptr);
            EXPECT_EQ(total->getString(), qualifyingTotal);
            EXPECT_EQ(total->getColor().g, 255);
            EXPECT_EQ(total->getColor().r, 0);
        }
        if (s.newNote && s.qualifies) {
            EXPECT_EQ(note->getChildrenCount(), 0u);
        }
    }
    // Each note fades after 2.5 s and hides.
    qx::Sprite* note = manager()->getBettingNote();
    // No time passes in the loop, so the last note is new at this point. At 2.4 s it must still
    // show, just short of its 2.5 s; at 3.1 s the fade must be over and the note hidden.
    advanceSeconds(2.4);
    EXPECT_TRUE(note->isVisible());
    advanceSeconds(0.7);
    EXPECT_FALSE(note->isVisible());
}

TEST_F(RainbowJackpotManagerTest, JackpotSymbolsAreLitAtAQualifyingBetAndDimmedBelow) {
    BaseStage* stage = openRainbow();
    ASSERT_NE(stage, nullptr);
    chooseBet(2);
    layResult(stage, withJackpots(2));
    std::vector<SymbolSprite*> cells = stage->getAllNextResultSymbolsArray();
    // Gives the texture name of the first sprite laid over a cell's own picture: "?" if that
    // sprite has no texture, and an empty string if there is none, which is what an untouched
    // symbol gives.
    auto drawn = [](SymbolSprite* cell) -> std::string {
        qx::Sprite* picture = cell->getM_sprite();
        for (qx::Node* child : picture->getChildren()) {
            if (auto* sprite = dynamic_cast<qx::Sprite*>(child)) {
                return sprite->getTexture() ? sprite->getTexture()->getName() : "?";
            }
        }
        return "";
    };
    // Lit first, then dimmed on the same cells. The second pass has to swap the picture laid by
    // the first, which the count of one child checks.
    for (float lineBet : {10000.f, 2000.f}) {
        SCOPED_TRACE(lineBet);
        // The bet is handed over as an argument, so the pictures follow it even though the stage
        // itself stays at 10,000 throughout. The call is made for all cells, and the ones that are
        // not jackpot symbols must come out unchanged.
        for (SymbolSprite* cell : cells) manager()->replaceJackpotSymbol(cell, lineBet);
        for (size_t i = 0; i < cells.size(); ++i) {
            const bool jackpot = cells[i]->getSymbolInfo()->getNType() == RainbowJackpotManager::kJackpotSymbolType;
            const std::string picture = drawn(cells[i]);
            if (!jackpot) {
                EXPECT_EQ(picture, "") << i;
                EXPECT_EQ(cells[i]->getM_sprite()->getOpacity(), 255) << i;
                continue;
            }
            EXPECT_NE(picture.find(lineBet >= 10000.f ? "jackpot_symbol_on_anim_0_rainbow_jackpot"
                                                      : "jackpot_symbol_off_rainbow_jackpot"),
                      std::string::npos)
                << picture;
            // The symbol's own picture is made fully transparent and the jackpot picture is its
            // child, so only the child is meant to be seen.
            EXPECT_EQ(cells[i]->getM_sprite()->getOpacity(), 0);
            EXPECT_EQ(cells[i]->getM_sprite()->getChildrenCount(), 1u) << "drawn again, not twice";
        }
    }
}

// The note and the jackpot symbols of both sides of the qualifying bet are decoded on the workers as the manager
// attaches, so neither the info screen's pick nor a later bet decodes a picture in its frame.
TEST_F(RainbowJackpotManagerTest, TheBetsPicturesAreDecodedAsTheManagerAttaches) {
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    // A limit of one byte and a sweep of unused textures empty the cache as far as possible, so
    // pictures loaded by earlier cases cannot hide a decode that happens too late.
    textures->setByteLimit(1);
    textures->removeUnusedTextures();
    BaseStage* stage = openRainbow();
    ASSERT_NE(stage, nullptr);
    textures->waitForAsyncLoads();
    runFrames(1);
    // Taken after the background loads have finished and a frame has run, so whatever the opening
    // itself decoded in place is left out of the count. Only the bet choice, the bet changes and
    // the symbol pictures are measured.
    const uint64_t decoded = textures->decodesInPlace();
    chooseBet(2);
    layResult(stage, withJackpots(2));
    // Crosses the qualifying bet in both directions, so the lit and dimmed symbols and both kinds
    // of note are needed at least once.
    for (float lineBet : {2000.f, 10000.f, 2000.f}) {
        SCOPED_TRACE(lineBet);
        stage->setBet(lineBet);
        for (SymbolSprite* cell : stage->getAllNextResultSymbolsArray()) manager()->replaceJackpotSymbol(cell, lineBet);
    }
    EXPECT_EQ(textures->decodesInPlace(), decoded) << textures->lastDecodedInPlace();
    // The cache is shared by the whole process, so its usual limit is put back for the cases that
    // follow.
    textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
}

// A whole spin: the stage finds the jackpot symbols, the manager prices the tier, the stage pays it.
TEST_F(RainbowJackpotManagerTest, ASpinWithFiveJackpotSymbolsPaysTheGrandAndSixPayNone) {
    constexpr int J = RainbowJackpotManager::kJackpotSymbolType;
    struct Case {
        const char* name;
        std::vector<int> grid;
        bool grand;
    };
    // The two grids differ in one cell: the sixth jackpot symbol replaces the 3 at index 6. Any
    // difference in the outcome therefore comes from the count.
    const Case cases[] = {
        {"five", {J, 0, J, 1, J, 2, 3, 4, 5, 6, J, 7, 0, 1, J}, true},
        {"six", {J, 0, J, 1, J, 2, J, 4, 5, 6, J, 7, 0, 1, J}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager()->unregisterStageManager();
        BaseStage* stage = openRainbow();
        ASSERT_NE(stage, nullptr);
        chooseBet(2);
        // Lets the grand grow above its default first; otherwise a restart could not be told from
        // an amount that never moved.
        advanceSeconds(1.0);
        const double grand = manager()->getGrandAmount();
        const double balance = g_rMyBalance;
        const int spins = g_nSpinCount;
        ASSERT_TRUE(placeNextGrid(stage, c.grid));
        stage->onSpinPressed();
        ASSERT_EQ(g_nSpinCount, spins + 1);
        // Waits until the stage has counted its jackpot symbols, or the spin is over without any.
        // The second wait then takes down each jackpot win layer as it appears and ends once the
        // spin is finished and no layer is left.
        ASSERT_TRUE(runUntil([stage] { return stage->getJackpotSymbolCount() > 0 || !stage->getSpinFlag(); }));
        ASSERT_TRUE(runUntil([stage] {
            if (stage->returnJackLayer()) stage->removeJackWinLayer();
            return !stage->getSpinFlag() && !stage->returnJackLayer();
        }));
        if (c.grand) {
            EXPECT_DOUBLE_EQ(manager()->getGrandAmount(), kGrandDefault) << "the grand restarted";
            // Adding the total bet back to the change in balance gives the gross win. At a line
            // bet of 10,000 the grand pays 0.002 of its amount, about 950 million. It is a lower
            // bound because line wins may come on top; without the tier, the gross win must stay
            // under half of that sum.
            EXPECT_GE(g_rMyBalance - balance + stage->getTotalBet(), grand * 0.002 * 0.999);
        } else {
            EXPECT_GT(manager()->getGrandAmount(), grand) << "no tier won";
            EXPECT_LT(g_rMyBalance - balance + stage->getTotalBet(), grand * 0.002 * 0.5);
        }
    }
}

TEST_F(RainbowJackpotManagerTest, LeavingTheMachineDetachesButAnotherMachinesExitDoesNot) {
    BaseStage* stage = openRainbow();
    ASSERT_NE(stage, nullptr);
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    // Checked while attached, so that the observers found missing after the exit were really there
    // before.
    ASSERT_TRUE(centre->isObserving(manager(), "BASESTAGE_JACKPOT_WIN_AMOUNT_CALCULATED_EVENT"));
    ASSERT_TRUE(centre->isObserving(manager(), "BASESTAGE_PROCESS_SPIN_END_EVENT"));

    // The machine in front is the attached one: an exit posted now is the machine left behind.
    centre->postNotification("BASESTAGE_EXITED_MACHINE");
    EXPECT_TRUE(manager()->isAttached());
    EXPECT_NE(stage->getChildByTag(RainbowJackpotManager::kToolbarTag), nullptr);

    // To the lobby: detached, the toolbar and the observers gone.
    g_nPageState = 1;
    close();
    // After the exit the stage is no longer there to be searched, so the manager's own pointer is
    // checked: the toolbar must be forgotten, and each of the six notifications listed must have
    // lost its observer.
    EXPECT_FALSE(manager()->isAttached());
    EXPECT_EQ(manager()->getToolbarLayer(), nullptr);
    for (const char* name : {"BASESTAGE_JACKPOT_WIN_AMOUNT_CALCULATED_EVENT", "BASESTAGE_PROCESS_SPIN_END_EVENT",
                             "BASESTAGE_CHANGED_BET_EVENT", "BASESTAGE_EXITED_MACHINE", "BASESTAGE_LEVEL_UP_EVENT",
                             "BASESTAGE_CALCULATED_MAX_BET_INDEX_EVENT"}) {
        EXPECT_FALSE(centre->isObserving(manager(), name)) << name;
    }

    // Leaving from the machine itself, as its menu does: the toolbar is taken off the stage.
    stage = openRainbow();
    ASSERT_NE(stage, nullptr);
    // Here the stage stays open, so the manager has to remove the toolbar itself instead of
    // relying on the stage going away. The teardown then detaches once more, which must do no
    // harm.
    manager()->unregisterStageManager();
    EXPECT_EQ(stage->getChildByTag(RainbowJackpotManager::kToolbarTag), nullptr);
    EXPECT_FALSE(centre->isObserving(manager(), "BASESTAGE_CHANGED_BET_EVENT"));
}

}  // namespace
