/*
 * Checks the symbol weights, feature parameters, odds names and pay values that a
 * SymbolRatesService provides for an odds type and a theme. The theme is a global that the service
 * depends on when it is created, so it has to be set first; the fixture's make does both steps and
 * keeps the service for release. The expected numbers are written out here, so a change to a
 * weight table shows up as a failed total or row. The later tests cover announcements, overrides,
 * resets and the debug service, whose switches raise weights and odds on top of the same defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/NotificationCenter.h"
#include "base/Ref.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/SymbolType.h"
#include "stage/DebugRatesService.h"
#include "stage/PayValueTable.h"
#include "stage/SymbolRatesService.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

// Owns the services a test creates: make stores them and TearDown releases them, so a test that
// stops early at a failed ASSERT leaks none of them.
class SymbolRatesServiceTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        g_sCurrentTheme = "casino";
    }
    void TearDown() override {
        // The services are released before the base fixture is torn down, while the engine they
        // were created under is still up.
        for (SymbolRatesService* service : _made) service->release();
        _made.clear();
        GameTest::TearDown();
    }
    // Takes an int instead of the enum so that a test can loop over the types or pass a value
    // outside them, such as 38. The theme stays in the global afterwards, so the latest call
    // decides what later code reads there.
    SymbolRatesService* make(int type, const std::string& theme = "casino") {
        g_sCurrentTheme = theme;
        SymbolRatesService* service = SymbolRatesService::createWithOddsType(static_cast<OddsType>(type));
        _made.push_back(service);
        return service;
    }
    // Returns the weights in symbol order, so the position in the vector is the symbol type. The
    // last three of the 16 places are jackpot, mystery box and wild.
    static std::vector<int> weights(const SymbolRatesService* service) {
        std::vector<int> all;
        for (int i = 0; i < SYMBOL_RATE_COUNT; ++i) all.push_back(service->returnNormalSymbolRate(i));
        return all;
    }

    std::vector<SymbolRatesService*> _made;
};

// Totals of every odds type on a coin machine ("casino" is no constant-reels machine, so 10 takes the base).
TEST_F(SymbolRatesServiceTest, EveryOddsTypeHasItsTotal) {
    // The index is the odds type and the value is the sum of its weights. For type 0 the first
    // eight symbols give 25+25+30+53+60+60+65+90 = 408 and the special ones 15+13+5+5+8 = 46,
    // together 454. Type 1 differs in the wild weight, 2 instead of 8, hence 448. A new odds type
    // needs an entry here: without one the array is filled with 0 and the test fails for that
    // type.
    const int kTotals[ODDS_TYPE_COUNT] = {454, 448, 454, 454, 454, 454, 459, 459, 265, 459, 454, 509, 409,
                                          454, 461, 606, 466, 421, 442, 481, 459, 463, 466, 390, 459, 459,
                                          459, 459, 459, 391, 459, 450, 436, 444, 486, 492, 435, 427};
    for (int type = 0; type < ODDS_TYPE_COUNT; ++type) {
        SymbolRatesService* service = make(type);
        EXPECT_EQ(service->returnRateTotalNum(), kTotals[type]) << "odds type " << type;
        EXPECT_EQ(service->returnNormalSymbolRate(RANDOM_SYMBOL), 0) << "odds type " << type;
    }
}

struct WeightCase {
    int type;
    const char* theme;
    std::vector<int> weights;
};

TEST_F(SymbolRatesServiceTest, WeightRowsBySpotCheck) {
    // Type 10 is listed three times because its row depends on the theme: lucky_leprechauns has
    // weight 10 for symbol 9 where mighty_zeus has 0, and casino gets the same row as type 0.
    const std::vector<WeightCase> cases = {
        {0, "casino", {25, 25, 30, 53, 60, 60, 65, 90, 0, 0, 0, 15, 13, 5, 5, 8}},
        {1, "casino", {25, 25, 30, 53, 60, 60, 65, 90, 0, 0, 0, 15, 13, 5, 5, 2}},
        {7, "casino", {40, 48, 40, 50, 50, 60, 60, 60, 0, 0, 0, 18, 10, 5, 6, 12}},
        {10, "mighty_zeus", {30, 50, 50, 40, 50, 30, 50, 10, 40, 0, 0, 12, 0, 0, 0, 16}},
        {10, "lucky_leprechauns", {30, 50, 50, 40, 50, 30, 50, 10, 40, 10, 0, 12, 0, 0, 0, 16}},
        {10, "casino", {25, 25, 30, 53, 60, 60, 65, 90, 0, 0, 0, 15, 13, 5, 5, 8}},
        {15, "casino", {25, 30, 28, 32, 55, 48, 75, 70, 90, 80, 0, 20, 0, 40, 0, 13}},
        {29, "latino", {65, 25, 30, 30, 40, 40, 40, 45, 45, 0, 0, 13, 10, 0, 0, 8}},
        {35, "medusa", {3, 50, 52, 55, 60, 70, 75, 87, 0, 0, 0, 15, 6, 11, 0, 8}},
    };
    for (const WeightCase& c : cases) {
        EXPECT_EQ(weights(make(c.type, c.theme)), c.weights) << "odds type " << c.type << " on " << c.theme;
    }
}

TEST_F(SymbolRatesServiceTest, SpecialSymbolGettersReadTheirTypes) {
    // Compared with type 0, the jackpot is 20 higher, the wild 5 and symbol 6 30, which accounts
    // for the whole step from 454 to type 11's total of 509.
    SymbolRatesService* service = make(11);
    EXPECT_EQ(service->returnScatterSymbolRate(), 15);
    EXPECT_EQ(service->returnBonusSymbolRate(), 13);
    EXPECT_EQ(service->returnJackpotSymbolRate(), 25);
    EXPECT_EQ(service->returnMysteryboxSymbolRate(), 5);
    EXPECT_EQ(service->returnWildSymbolRate(), 13);
    EXPECT_EQ(service->returnNormalSymbolRate(6), 95);
}

TEST_F(SymbolRatesServiceTest, BlackDiamondMachinesLoseJackpotAndMysteryBox) {
    SymbolRatesService* service = make(0, "dxball");
    EXPECT_EQ(service->returnJackpotSymbolRate(), 0);
    EXPECT_EQ(service->returnMysteryboxSymbolRate(), 0);
    // The two stripped weights are 5 each: 454 - 5 - 5 = 444.
    EXPECT_EQ(service->returnRateTotalNum(), 444);
    // Reloading the defaults strips them again.
    service->overrideSpecificOddsWithOddsDictionary({{JACKPOT_SYMBOL, 9}});
    // The override has just set the jackpot to 9, so the 0 below must come from this load and
    // cannot be left over from creation.
    service->loadDefaultOddsFromSymbolRatesArray(SymbolRatesTable::standardBaseTable());
    EXPECT_EQ(service->returnJackpotSymbolRate(), 0);
    // A gem machine keeps them.
    EXPECT_EQ(make(0, "aztec")->returnJackpotSymbolRate(), 5);
}

TEST_F(SymbolRatesServiceTest, RetroMachineKeepsItsLastThreeWeightsAndHasStopChances) {
    SymbolRatesService* retro = make(8, "red_yellow_blue");
    EXPECT_EQ(weights(retro), (std::vector<int>{15, 30, 40, 50, 60, 70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    retro->overrideSpecificOddsWithOddsDictionary(
        {{11, 4}, {JACKPOT_SYMBOL, 7}, {MYSTERYBOX_SYMBOL, 3}, {WILD_SYMBOL, 9}});
    // The table passed in has no effect on a retro machine: it loads its own row again. Symbol 11
    // goes from 4 back to 0, while the last three places keep the 7, 3 and 9 of the override,
    // because the retro load does not write them.
    retro->loadDefaultOddsFromSymbolRatesArray(SymbolRatesTable::standardBaseTable());
    EXPECT_EQ(weights(retro), (std::vector<int>{15, 30, 40, 50, 60, 70, 0, 0, 0, 0, 0, 0, 0, 7, 3, 9}));
    EXPECT_EQ(retro->getRetroMachineOddsStopOnNoSymbolForReel(0), 17);
    EXPECT_EQ(retro->getRetroMachineOddsStopOnNoSymbolForReel(1), 20);
    EXPECT_EQ(retro->getRetroMachineOddsStopOnNoSymbolForReel(2), 25);
    // The stop chances cover three reels and the pattern wins four patterns; an index past either
    // end of the list gives 0.
    EXPECT_EQ(retro->getRetroMachineOddsStopOnNoSymbolForReel(3), 0);
    EXPECT_DOUBLE_EQ(retro->getSpecialMachineWinForPattern(0), 300.0);
    EXPECT_DOUBLE_EQ(retro->getSpecialMachineWinForPattern(3), 1.0);
    EXPECT_DOUBLE_EQ(retro->getSpecialMachineWinForPattern(4), 0.0);

    SymbolRatesService* plain = make(0);
    // Called on a service of another type, the retro load leaves the weights alone and sets no
    // stop chances or pattern wins.
    plain->loadDefaultRatesForRetroStyleMachine();
    EXPECT_EQ(plain->returnRateTotalNum(), 454);
    EXPECT_EQ(plain->getRetroMachineOddsStopOnNoSymbolForReel(1), 0);
    EXPECT_DOUBLE_EQ(plain->getSpecialMachineWinForPattern(0), 0.0);
}

TEST_F(SymbolRatesServiceTest, WildColumnRatiosOnlyOnTheGuaranteedWildType) {
    SymbolRatesService* wildColumn = make(1, "arabian");
    const int expected[] = {0, 4, 7, 10, 0};
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(wildColumn->getWildColumnRatioByIndex(column), expected[column]);
    // Column 3 is where type 1 has its highest ratio, 10, so a 0 here shows that the odds type
    // decides and not the column.
    EXPECT_EQ(make(0)->getWildColumnRatioByIndex(3), 0);

    for (int column : {5, -1}) {
        EXPECT_EQ(wildColumn->getWildColumnRatioByIndex(column), 0);
    }
    // The exact count also shows that valid columns log nothing, not even those whose ratio is 0.
    EXPECT_EQ(logCount("SymbolRatesService:tried to get a wild column that does not exist"), 2u);
}

TEST_F(SymbolRatesServiceTest, UnknownOddsTypeKeepsTheWeights) {
    // The known types run from 0 to 37, so 38 is the first value past them. The service is still
    // created and remembers the type, but no row is loaded and the weights stay at the 0 they
    // start with.
    SymbolRatesService* service = make(38);
    EXPECT_EQ(service->returnRateTotalNum(), 0);
    EXPECT_EQ(service->getOddsType(), 38);
    EXPECT_TRUE(logged("unknown odds type 38"));
}

// Holds the results of two lookups for one theme: full is what getOddsNameForConstantOddsStage
// returns, shortRule what updateOddsNameForConstantOddsStages returns. The second recognises fewer
// themes: goaltime, leopards_secret, aztec, dogs and arcade get "DEFAULT-D" from it.
struct OddsIdCase {
    const char* theme;
    const char* full;
    const char* shortRule;
};

TEST_F(SymbolRatesServiceTest, OddsIdByTheme) {
    // Where a theme meets more than one rule, the order of the rules decides the name, so moving a
    // rule in the service can change a row here.
    const std::vector<OddsIdCase> cases = {
        {"mighty_zeus", "CONSTANT_REELS_ODDS", "CONSTANT_REELS_ODDS"},
        {"wonderland", "RESPIN_ODDS", "RESPIN_ODDS"},
        {"neon_stars", "INSTANT_JACKPOT_ODDS", "INSTANT_JACKPOT_ODDS"},
        {"cavemen", "CASCADING_COUNT_BAR_GRANTS_FREE_SPINS_SIDE_EXPERIENCE_MACHINE_ODDS",
         "CASCADING_COUNT_BAR_GRANTS_FREE_SPINS_SIDE_EXPERIENCE_MACHINE_ODDS"},
        {"wolfpack", "CASCADING_COUNT_BAR_GRANTS_WIN_MULTIPLIER_SIDE_EXPERIENCE_MACHINE_ODDS",
         "CASCADING_COUNT_BAR_GRANTS_WIN_MULTIPLIER_SIDE_EXPERIENCE_MACHINE_ODDS"},
        // Both bar lists hold "cats": the gem/coin auto-raise rows come first.
        {"golden_totem", "GEM_BAR_AUTO_INCREMENT_BET_ODDS", "GEM_BAR_AUTO_INCREMENT_BET_ODDS"},
        {"cats", "COIN_BAR_AUTO_INCREMENT_BET_ODDS", "COIN_BAR_AUTO_INCREMENT_BET_ODDS"},
        {"zombie", "BET_DEPENDENT_BAR_ODDS", "BET_DEPENDENT_BAR_ODDS"},
        {"mad_scatter", "MAD_SCATTER_ODDS", "MAD_SCATTER_ODDS"},
        {"firefighter", "FIREFIGHTER_ODDS", "FIREFIGHTER_ODDS"},
        {"goaltime", "GOALTIME_ODDS", "DEFAULT-D"},
        {"latino", "CHRISTMAS_2016_ODDS", "CHRISTMAS_2016_ODDS"},
        {"fairytale", "SHUFFLE_ODDS", "SHUFFLE_ODDS"},
        {"leopards_secret", "MEGA_FREE_SPINS_ODDS", "DEFAULT-D"},
        {"christmas_2014", "CHRISTMAS_2014_ODDS", "CHRISTMAS_2014_ODDS"},
        {"scrabble", "SCRABBLE_SPIN_ODDS_ID", "SCRABBLE_SPIN_ODDS_ID"},
        {"luxurious_ladies", "MIGRATING_WILD_ODDS", "MIGRATING_WILD_ODDS"},
        {"underwater_mystery", "UNDERWATER_MYSTERY_ODDS_ID", "UNDERWATER_MYSTERY_ODDS_ID"},
        {"spin_of_fortune", "ROTATING_WHEEL_SIDE_EXPERIENCE_ODDS", "ROTATING_WHEEL_SIDE_EXPERIENCE_ODDS"},
        {"mermaids_tale", "TRIAL_SPIN_ODDS_ID", "TRIAL_SPIN_ODDS_ID"},
        {"winner", "WINNER_ODDS_ID", "WINNER_ODDS_ID"},
        {"sushi_machine", "SUSHI_MACHINE_ODDS", "SUSHI_MACHINE_ODDS"},
        {"dxball", "DXBALL_SIDE_EXPERIENCE_ODDS", "DXBALL_SIDE_EXPERIENCE_ODDS"},
        {"medusa", "TRAIL_SIDE_EXPERIENCE_ODDS", "TRAIL_SIDE_EXPERIENCE_ODDS"},
        {"birds", "PROGRESSIVE_JACKPOT_CASCADING_ODDS", "PROGRESSIVE_JACKPOT_CASCADING_ODDS"},
        {"aztec", "PURCHASE_DEPENDENT_BAR_CASCADE_FREE_SPINS_ODDS", "DEFAULT-D"},
        {"dogs", "PURCHASE_DEPENDENT_BAR_CASCADE_MULTIPLIER_ODDS", "DEFAULT-D"},
        {"arcade", "REDEMPTION_ODDS_ID", "DEFAULT-D"},
        {"casino", "DEFAULT-D", "DEFAULT-D"},
        {"", "DEFAULT-D", "DEFAULT-D"},
    };
    // One service is enough for all rows, because both lookups go by the theme passed to them; the
    // global stays "casino" throughout.
    SymbolRatesService* service = make(0);
    for (const OddsIdCase& c : cases) {
        EXPECT_EQ(service->getOddsNameForConstantOddsStage(c.theme), c.full) << c.theme;
        EXPECT_EQ(service->updateOddsNameForConstantOddsStages(c.theme), c.shortRule) << c.theme;
    }
}

TEST_F(SymbolRatesServiceTest, CreationNamesTheOddsSetAndAnnouncesIt) {
    g_sCurrentTheme = "latino";
    bool sawName = false;
    // The listener has to be in place before make, as the event is posted during creation. An
    // ASSERT in it leaves the lambda but not the test; sawName then stays false and the check
    // after the creation fails as well.
    qx::NotificationCenter::getInstance()->setPostListener([&](const std::string& name, qx::Ref* object) {
        if (name != SymbolRatesService::kSetSymbolOddsEvent) return;
        auto* info = dynamic_cast<qx::Dictionary*>(object);
        ASSERT_NE(info, nullptr);
        auto* id = dynamic_cast<qx::String*>(info->objectForKey("oddsID"));
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(id->getString(), "CHRISTMAS_2016_ODDS");
        sawName = true;
    });
    SymbolRatesService* service = make(29, "latino");
    // The listener holds a reference to the local sawName, so it must be removed before the test
    // returns or a later post would write to a dead variable.
    qx::NotificationCenter::getInstance()->setPostListener(nullptr);
    EXPECT_TRUE(sawName);
    EXPECT_EQ(service->getOddsID(), "CHRISTMAS_2016_ODDS");
    EXPECT_EQ(service->getOddsType(), ODDS_TYPE_LATINO_CHRISTMAS2016);

    // setOddsID replaces the name silently.
    service->setOddsID("DEFAULT-E");
    EXPECT_EQ(service->getOddsID(), "DEFAULT-E");
}

TEST_F(SymbolRatesServiceTest, EveryDefaultLoadIsAnnounced) {
    SymbolRatesService* service = make(0);
    EXPECT_EQ(postCount(SymbolRatesService::kLoadedWithDefaultsEvent), 1u);
    EXPECT_EQ(postCount(SymbolRatesService::kSetSymbolOddsEvent), 1u);
    service->loadDefaultOddsFromSymbolRatesArray(SymbolRatesTable::lowLinesBaseTable());
    EXPECT_EQ(postCount(SymbolRatesService::kLoadedWithDefaultsEvent), 2u);
    EXPECT_EQ(service->returnBonusSymbolRate(), 8);
    // The standard row has a wild weight of 8, so 13 shows that the table passed in was really
    // loaded.
    EXPECT_EQ(service->returnWildSymbolRate(), 13);
}

TEST_F(SymbolRatesServiceTest, FeatureDefaultsAndTheResetOfAFailedRequest) {
    SymbolRatesService* service = make(0);
    EXPECT_EQ(service->returnFlyingSackProbability(), 200);
    EXPECT_EQ(service->returnFlyingDiamondProbability(), 2000);
    EXPECT_EQ(service->returnFlyingGemSackMultiplier(), 2);
    EXPECT_EQ(service->returnFlyingDiamondMaxWin(), 24);
    EXPECT_EQ(service->returnBehindReelsProbability(), 25000);
    EXPECT_EQ(service->returnSpinsWithoutBehindReels(), 1000);
    EXPECT_EQ(service->returnHotMachineProbability(), 5);
    EXPECT_EQ(service->returnRotatingSantaMaxFreeSpins(), 40);
    EXPECT_EQ(service->returnCardDrawProbability(), 40);
    EXPECT_EQ(service->returnMagicalChestCoinFactor(), 50);
    EXPECT_EQ(service->returnMagicalChestAppearanceOdds(), 100);
    EXPECT_EQ(service->returnMoneyTrainGemBothFactor(), 5);
    EXPECT_EQ(service->returnMoneyTrainAppearanceOdds(), 100);
    EXPECT_TRUE(service->returnMagicalChestIsEnabled());
    // This still fits a signed 32-bit int, whose maximum is 2147483647, but leaves little room to
    // raise it.
    EXPECT_EQ(service->returnMoneyTrainMaxCoinsReward(), 2000000000);
    EXPECT_EQ(service->returnJokerRate(), 5);

    // With all parameters at 1, a getter that returns its default after the reset was restored,
    // and one that still returns 1 was left alone.
    for (int i = 0; i < FEATURE_PARAM_COUNT; ++i) service->setFeatureParam(static_cast<FeatureParam>(i), 1);
    service->resetFeatureParamsAfterFailedRequest();
    // The surprises go back; behind reels, rotating Santa, card draw, chest and train keep the server's.
    EXPECT_EQ(service->returnFlyingSackProbability(), 200);
    EXPECT_EQ(service->returnGenieMaxWilds(), 5);
    EXPECT_EQ(service->returnLeprechaunProbability(), 200);
    EXPECT_EQ(service->returnHotMachineProbability(), 5);
    EXPECT_EQ(service->returnBehindReelsProbability(), 1);
    EXPECT_EQ(service->returnRotatingSantaProbability(), 1);
    EXPECT_EQ(service->returnCardDrawProbability(), 1);
    EXPECT_EQ(service->returnMagicalChestCoinFactor(), 1);
    EXPECT_EQ(service->returnMoneyTrainAppearanceOdds(), 1);
}

TEST_F(SymbolRatesServiceTest, FixedValueListsAndTheirBounds) {
    SymbolRatesService* service = make(0);
    const int bonus[] = {10, 15, 20, 25, 40, 50, 200, 60};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(service->returnBonusValue(i), bonus[i]);
    const int mystery[] = {10, 10, 15, 20};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(service->returnMysteryValue(i), mystery[i]);
    // The valid indexes are 0 to 7 for the bonus values, 0 to 3 for the mystery values and 0 to 15
    // for the weights. An index outside them gives 0 instead of reading past the list.
    EXPECT_EQ(service->returnBonusValue(8), 0);
    EXPECT_EQ(service->returnMysteryValue(-1), 0);
    EXPECT_EQ(service->returnNormalSymbolRate(16), 0);
    EXPECT_FALSE(service->getReturnWinAllLines());
}

TEST_F(SymbolRatesServiceTest, OverrideRefusesWeightsThatWouldBreakTheDraw) {
    SymbolRatesService* service = make(0);
    // Entries are judged one by one, so the two good ones apply although four are refused: 16 and
    // -1 are no symbol index, the scatter weight is negative, and RANDOM_SYMBOL has to stay at 0.
    service->overrideSpecificOddsWithOddsDictionary(
        {{0, 40}, {WILD_SYMBOL, 20}, {16, 99}, {-1, 99}, {SCATTER_SYMBOL, -5}, {RANDOM_SYMBOL, 7}});
    EXPECT_EQ(service->returnNormalSymbolRate(0), 40);
    EXPECT_EQ(service->returnWildSymbolRate(), 20);
    EXPECT_EQ(service->returnScatterSymbolRate(), 15);
    EXPECT_EQ(service->returnNormalSymbolRate(RANDOM_SYMBOL), 0);
    // Symbol 0 rises from 25 to 40, which adds 15, and the wild from 8 to 20, which adds 12: 481
    // in all.
    EXPECT_EQ(service->returnRateTotalNum(), 454 + 15 + 12);
    EXPECT_EQ(logCount("overrideSpecificOddsWithOddsDictionary - refused"), 4u);
}

TEST_F(SymbolRatesServiceTest, ReinitialisingStartsAgainFromTheDefaults) {
    SymbolRatesService* service = make(0);
    service->setShouldOverrideServerOdds(true);
    service->setFeatureParam(FP_GENIE_PROBABILITY, 3);
    service->overrideSpecificOddsWithOddsDictionary({{WILD_SYMBOL, 90}});
    // Initialising a live service a second time must clear all three changes made above: the
    // override flag, the genie probability and the wild weight. If the 90 survived, the total
    // would not be the 459 of the shuffle type.
    service->initWithOddsType(ODDS_TYPE_SHUFFLE);
    EXPECT_FALSE(service->getShouldOverrideServerOdds());
    EXPECT_EQ(service->returnGenieProbability(), 200);
    EXPECT_EQ(service->getOddsType(), ODDS_TYPE_SHUFFLE);
    EXPECT_EQ(service->returnRateTotalNum(), 459);
}

TEST_F(SymbolRatesServiceTest, CreatorHoldsTheOnlyReferenceAfterTheFrame) {
    SymbolRatesService* service = SymbolRatesService::createWithOddsType(ODDS_TYPE_DEFAULT);
    ASSERT_NE(service, nullptr);
    // Clearing the pool drops whatever references it holds, so the count of 1 that remains belongs
    // to the caller. That is why the fixture has to release what make creates.
    qx::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(service->getReferenceCount(), 1u);
    service->release();
}

TEST_F(SymbolRatesServiceTest, DebugServiceBoostsWhatIsSwitchedOn) {
    g_sCurrentTheme = "casino";
    // Created directly, because make builds the plain service; it still goes into _made so that
    // TearDown releases it.
    DebugRatesService* debug = DebugRatesService::createWithOddsType(ODDS_TYPE_DEFAULT);
    _made.push_back(debug);
    EXPECT_EQ(debug->returnRateTotalNum(), 454);
    debug->setMoreScatter(true);
    debug->setMoreJackpot(true);
    EXPECT_EQ(debug->returnScatterSymbolRate(), 150);
    EXPECT_EQ(debug->returnJackpotSymbolRate(), 100);
    // The total has to follow the boosted weights, 684 here; a draw over the old total of 454
    // would not match the weights.
    EXPECT_EQ(debug->returnRateTotalNum(), 454 - 15 + 150 - 5 + 100);
    debug->setMoreFlyingSack(true);
    EXPECT_EQ(debug->returnFlyingSackProbability(), 1);
    EXPECT_EQ(debug->returnSpinsWithoutFlyingSack(), 0);
    debug->setMoreBehindReels(true);
    // Boosted behind reels still need one spin in between, whereas the sack and the Santa go down
    // to 0.
    EXPECT_EQ(debug->returnSpinsWithoutBehindReels(), 1);
    debug->setMoreRotatingSanta(true);
    EXPECT_EQ(debug->returnSpinsWithoutRotatingSanta(), 0);
    EXPECT_EQ(debug->returnRotatingSantaProbability(), 1);
    // Reading the boosted value uses it up: the first call returns 1 and the next the normal 200.
    // An extra call before these two lines would make the first check fail.
    EXPECT_EQ(debug->returnRotatingSantaProbability(), 200);
    EXPECT_FALSE(debug->returnWinAllLines());
    debug->setAllLines(true);
    EXPECT_TRUE(debug->returnWinAllLines());
}

}  // namespace

// The service prices runs with its own odds type: every odds type agrees with the pay table cell by cell.
TEST_F(SymbolRatesServiceTest, PayValuesComeFromTheServicesOddsType) {
    for (int type = 0; type < ODDS_TYPE_COUNT; ++type) {
        // Each service made here lives until TearDown, so all 38 exist at once by the end of the
        // loop.
        SymbolRatesService* service = make(type);
        for (int symbol : {0, 4, 9, 12}) {
            for (int match = 0; match < 3; ++match) {
                // The type is passed to the table explicitly but not to the service, so a service
                // that priced with a fixed type would differ wherever the pay values depend on it.
                // The message names the failing cell among the 38 × 4 × 3 = 456 comparisons.
                EXPECT_EQ(service->returnMatchingValueWithType(symbol, 0, match),
                          PayValueTable::matchingValue(type, symbol, 0, match))
                    << "odds type " << type << ", symbol " << symbol << ", match " << match;
            }
        }
    }
}
