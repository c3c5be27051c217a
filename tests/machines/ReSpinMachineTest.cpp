// The re-spin machine: the first-reel trigger and its award, the result rows cleared of specials, the
// wallet left alone during a run (charges dropped, wins into the total, paid once at the end), a run not
// refused for want of coins, the chest on gem machines only and once, and the stacks written at spin start
// with the compiled-in or the server's odds, from scripted draws, and the win screens of a big win a stack
// makes decoded while the reels run.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "SceneQuery.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/HttpResponse.h"
#include "data/Number.h"
#include "features/MagicalChest.h"
#include "machines/WildMachineProbe.h"
#include "machines/reels/ReSpinMachine.h"
#include "menus/MenuItem.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "stage/BigWinLayer.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/StageFactoryTable.h"
#include "tools/Tools.h"

namespace {

class ProbeReSpinMachine : public ReSpinMachine {
public:
    static ProbeReSpinMachine* create() { return qx::createWith(new (std::nothrow) ProbeReSpinMachine()); }

    using BaseStage::m_bFreeSpinMode;
    using BaseStage::m_nReelLength;
    using BaseStage::m_nSpinSpeed;
    using BaseStage::m_pReelSymbols;

    int generateRandomIdx() override { return drawnTypes.empty() ? ReSpinMachine::generateRandomIdx() : nextDrawn(); }

    // The reel's entries, bottom first, as a string of type codes.
    std::string reelText(int reel) {
        static const char kCodes[] = "0123456789-SBJMW";
        std::string text;
        for (int entry = 0; entry < m_nReelLength[reel]; ++entry) {
            SymbolSprite* symbol = m_pReelSymbols[reel][entry];
            const int type = symbol && symbol->getSymbolInfo() ? symbol->getSymbolInfo()->getNType() : -1;
            text += type >= 0 && type < 16 ? kCodes[type] : '?';
        }
        return text;
    }
    // A strip of the length with every entry of type 9 (a type no stack of the tests uses).
    void buildStrip(int reel, int length) {
        m_nReelLength[reel] = length;
        for (int entry = 0; entry < length; ++entry) replaceReelSymbol(reel, entry, 9);
    }

    std::vector<int> drawnTypes;

private:
    int nextDrawn() {
        const int type = drawnTypes[drawIndex % drawnTypes.size()];
        ++drawIndex;
        return type;
    }
    size_t drawIndex = 0;
};

class ReSpinMachineTest : public stagetest::StageFixture {
protected:
    ProbeReSpinMachine* openMachine(const std::string& tag) {
        ProbeReSpinMachine* machine = openAs<ProbeReSpinMachine>(tag);
        return machine;
    }

    void reply(ReSpinMachine* machine, const std::string& body, int status = 200) {
        HttpResponse* response = HttpResponse::create(status, body, "street_racer");
        machine->responsePollServerForReSpinOdds(response);
    }

    void setSpeed(ProbeReSpinMachine* machine, int speed) {
        machine->m_nSpinSpeed = speed;
        if (SpinOptionsLayer* options = machine->getSpinOptionsLayer()) options->m_nSpinSpeed = speed;
    }

    void setFirstReel(ProbeReSpinMachine* machine, const std::string& bottomFirst, bool afterStop) {
        const int length = machine->m_nReelLength[0];
        const int first = afterStop ? 0 : length - 4;
        for (int i = 0; i < 3; ++i) machine->replaceReelSymbol(0, first + i, bottomFirst[i] - '0');
    }
};

TEST_F(ReSpinMachineTest, TheFactorysMachineIsTheInstance) {
    g_sCurrentTheme = "street_racer";
    qx::Scene* built = StageFactoryTable::screenForTheme("street_racer").build("street_racer");
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(built->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<ReSpinMachine*>(built->getChildren()[0]), nullptr);
    EXPECT_EQ(ReSpinMachine::Instance(), built->getChildren()[0]);
}

TEST_F(ReSpinMachineTest, AFirstReelOfOneBigSymbolAwardsItsReSpins) {
    struct Case {
        const char* rows;  // bottom first
        int addition;
        bool matched;
        int award;
    };
    const Case cases[] = {
        {"000", 0, true, 8},  {"000", 2, true, 10}, {"111", 0, true, 5},  {"111", 3, true, 8},
        {"001", 0, false, 0}, {"101", 0, false, 0}, {"222", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " +" + std::to_string(c.addition));
        ProbeReSpinMachine* machine = openMachine("street_racer");
        ASSERT_NE(machine, nullptr);
        machine->setReSpinsAddition(c.addition);
        machine->buildStrip(0, 10);
        setFirstReel(machine, c.rows, false);
        EXPECT_EQ(machine->isRespinTriggerMatched(false), c.matched) << "the strip just built";
        setFirstReel(machine, c.rows, true);
        EXPECT_EQ(machine->isRespinTriggerMatched(true), c.matched);
        EXPECT_EQ(machine->getRespinTrigger(true), c.rows[0] - '0');
        machine->processReSpinStart();
        EXPECT_EQ(machine->isInReSpin(), c.matched);
        EXPECT_EQ(machine->getReSpinsLeft(), c.award);
        close();
    }
    // Another machine kind never triggers.
    ProbeReSpinMachine* other = openMachine("casino");
    ASSERT_NE(other, nullptr);
    other->buildStrip(0, 10);
    setFirstReel(other, "000", true);
    EXPECT_FALSE(other->isRespinTriggerMatched(true));
    EXPECT_EQ(other->getRespinTrigger(true), 7);
}

TEST_F(ReSpinMachineTest, ResultRowsLoseTheirSpecialSymbols) {
    ProbeReSpinMachine* machine = openMachine("street_racer");
    ASSERT_NE(machine, nullptr);
    for (int reel = 0; reel < 5; ++reel) {
        machine->buildStrip(reel, 8);
        for (int i = 0; i < 4; ++i) machine->replaceReelSymbol(reel, 4 + i, 11 + i);
        machine->replaceReelSymbol(reel, 3, 12);
    }
    const qx::Vec2 point = machine->m_pReelSymbols[2][5]->getM_pt();
    // Draws: a scatter and a bonus are drawn again, a 3 is kept.
    machine->drawnTypes = {11, 12, 3};
    machine->replaceResultSpecialSymbolsWithNormalSymbols();
    for (int reel = 0; reel < 5; ++reel) {
        SCOPED_TRACE(reel);
        EXPECT_EQ(machine->reelText(reel), "999B3333") << "only the last four entries";
    }
    EXPECT_EQ(machine->m_pReelSymbols[2][5]->getM_pt().x, point.x);
    EXPECT_EQ(machine->m_pReelSymbols[2][5]->getM_pt().y, point.y);

    // A hundred special draws in a row: type 7.
    machine->drawnTypes = {13};
    machine->replaceReelSymbol(4, 7, 14);
    machine->replaceResultSpecialSymbolsWithNormalSymbols();
    EXPECT_EQ(machine->reelText(4), "999B3337");
}

TEST_F(ReSpinMachineTest, ARunLeavesTheWalletAloneAndPaysItsTotalOnce) {
    ProbeReSpinMachine* machine = openMachine("street_racer");
    ASSERT_NE(machine, nullptr);
    qxtest::putWallet(0.0, 0, 0);
    EXPECT_FALSE(machine->isValidSpin()) << "no coins, no run: refused";
    machine->buildStrip(0, 10);
    setFirstReel(machine, "111", true);
    machine->processReSpinStart();
    ASSERT_TRUE(machine->isInReSpin());
    EXPECT_TRUE(machine->isValidSpin()) << "a run started with the last coins plays on";
    EXPECT_DOUBLE_EQ(g_rMyBalance, 0.0) << "the triggering spin's win goes into the total";
    const double triggerWin = machine->getReSpinTotal();

    // The charges of a re-spin are dropped, wins go into the total.
    machine->addToBalanceAndSave(-(machine->getTotalBet() + machine->getAdditionalTotalBet()));
    machine->addToGemsAndSave(-static_cast<int64_t>(machine->getBet() + machine->getAdditionalTotalBet()));
    machine->addToBalanceAndSave(250.0);
    machine->addToBalanceAndSave(125.5);
    EXPECT_DOUBLE_EQ(g_rMyBalance, 0.0);
    EXPECT_EQ(g_rMyGems, 0);
    EXPECT_DOUBLE_EQ(machine->getReSpinTotal(), triggerWin + 375.5);

    // A re-spin starts without coins and charges nothing.
    const int left = machine->getReSpinsLeft();
    machine->processSpin();
    EXPECT_TRUE(machine->getSpinFlag());
    EXPECT_EQ(machine->getReSpinsLeft(), left - 1);
    EXPECT_EQ(machine->getCurrentSpinType(), 2);
    EXPECT_DOUBLE_EQ(g_rMyBalance, 0.0);
    ASSERT_TRUE(runUntil([machine] { return !machine->getSpinFlag(); }));

    machine->processReSpinEnd();
    machine->processReSpinEnd();
    EXPECT_FALSE(machine->isInReSpin());
    EXPECT_TRUE(machine->isReSpinsEnded());
    EXPECT_DOUBLE_EQ(g_rMyBalance, machine->getLastReSpinRunPaid()) << "the whole total, once";
    EXPECT_DOUBLE_EQ(machine->getReSpinTotal(), 0.0);
    EXPECT_GE(g_rMyBalance, triggerWin + 375.5);
    const double paid = g_rMyBalance;
    machine->processReSpinEnd();
    EXPECT_DOUBLE_EQ(g_rMyBalance, paid) << "a second end pays nothing";
    qxtest::expectWalletStored();
}

// A whole run on the clock: the re-spins start by themselves, nothing is charged or credited until the run
// ends, its total is paid then, the player's auto spin (off) comes back, and the gamble is not offered.
TEST_F(ReSpinMachineTest, ARunPlaysToItsEndWithoutCoinsAndPaysOnce) {
    AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
    ProbeReSpinMachine* machine = openMachine("street_racer");
    ASSERT_NE(machine, nullptr);
    qxtest::putWallet(0.0, 0, 0);
    machine->startReSpinExperience(3);
    ASSERT_TRUE(machine->isInReSpin());
    EXPECT_FALSE(machine->isAutoSpinWasOn());
    int spinsSeen = 0;
    bool wasSpinning = false;
    bool walletMoved = false;
    int frames = 0;
    const bool ended = runUntil(
        [&] {
            if (machine->isInReSpin() && g_rMyBalance != 0.0) walletMoved = true;
            if (machine->getSpinFlag() && !wasSpinning) ++spinsSeen;
            wasSpinning = machine->getSpinFlag();
            if (++frames % 30 == 0 && !machine->getSpinFlag() && !machine->isContinueProcess()) {
                // A run that won something ends on its award screen's collect, the rest of the popups on a tap.
                qx::MenuItem* collect =
                    machine->getAwardScreen() ? host::SceneQuery::findButton(machine->getAwardScreen()) : nullptr;
                tap(collect ? host::SceneQuery::worldCentre(collect) : qx::Vec2(568.f, 320.f));
            }
            return !machine->isInReSpin() && machine->isContinueProcess();
        },
        60 * 600);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(walletMoved) << "nothing charged or credited during the run";
    EXPECT_EQ(spinsSeen, 3);
    EXPECT_EQ(machine->getReSpinsLeft(), 0);
    EXPECT_TRUE(machine->isReSpinsEnded());
    EXPECT_DOUBLE_EQ(g_rMyBalance, machine->getLastReSpinRunPaid());
    ASSERT_NE(machine->getSpinOptionsLayer(), nullptr);
    EXPECT_FALSE(machine->getSpinOptionsLayer()->areAutoSpinsLeft()) << "the player's auto spin, off, restored";
    EXPECT_EQ(machine->getDoubleOrNothingLayer(), nullptr);
    qxtest::expectWalletStored();
}

TEST_F(ReSpinMachineTest, TheChestOpensOnGemMachinesOnlyOnceAndPaysOnce) {
    qx::FileUtils* files = qx::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + "featureAssets" + Tools::getDeviceSuffix() +
                               "/magical_chest/" + AppSettings::getRequiredVersionOfFeatureAssets("magical_chest") +
                               "/";
    ASSERT_TRUE(files->createDirectory(folder));
    ASSERT_TRUE(files->writeStringToFile("png", folder + "bg_magical_chest-hd.png"));
    AppSettings::setDidSeeAboutToBetWithGemsPopup(true);

    struct Case {
        const char* tag;
        bool inRun;
        bool opens;
    };
    const Case cases[] = {{"wonderland", false, true}, {"street_racer", false, false}, {"wonderland", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.inRun ? " in a run" : ""));
        ProbeReSpinMachine* machine = openMachine(c.tag);
        ASSERT_NE(machine, nullptr);
        SymbolRatesService* rates = machine->getSymbolRatesService();
        ASSERT_NE(rates, nullptr);
        rates->setFeatureParam(FP_MAGICAL_CHEST_APPEARANCE_ODDS, 1);
        rates->setMagicalChestEnabled(true);
        if (c.inRun) machine->startReSpinExperience(5);
        machine->continueToSuperProcessStopSpin();
        auto* chest = dynamic_cast<MagicalChest*>(machine->getChildByTag(ReSpinMachine::kMagicalChestTag));
        EXPECT_EQ(chest != nullptr, c.opens);
        EXPECT_EQ(machine->isChestShown(), c.opens);
        if (chest) {
            machine->continueToSuperProcessStopSpin();
            int chests = 0;
            for (qx::Node* child : machine->getChildren()) chests += child->getTag() == ReSpinMachine::kMagicalChestTag;
            EXPECT_EQ(chests, 1) << "once per spin";
            EXPECT_EQ(chest->getCurrency(), 1);
            EXPECT_DOUBLE_EQ(chest->getBet(), machine->getBet());
            // Opened, collected; the close removes it and the stop goes on, once.
            const size_t stops = postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
            advanceSeconds(2.5);
            chest->onChestClick();
            advanceSeconds(2.5);
            chest->onCollectClick();
            advanceSeconds(6.0);
            EXPECT_EQ(machine->getChildByTag(ReSpinMachine::kMagicalChestTag), nullptr) << "closed";
            EXPECT_EQ(postCount("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT"), stops + 1);
        }
        close();
    }
}

// The chest pays its own prize; the machine shows the coins it was handed on the win label and credits
// nothing a second time.
TEST_F(ReSpinMachineTest, TheChestsCollectedCoinsShowOnTheWinAndAreNotPaidAgain) {
    ProbeReSpinMachine* machine = openMachine("wonderland");
    ASSERT_NE(machine, nullptr);
    const double balance = g_rMyBalance;
    const int64_t gems = g_rMyGems;
    qx::Array* prizes = qx::Array::create();
    prizes->addObject(qx::Number::create(1500.0));
    prizes->addObject(qx::Number::create(7.9));
    machine->onMagicalChestCollected(prizes);
    EXPECT_DOUBLE_EQ(machine->getLastWin(), 1500.0);
    // A coin prize beyond a float's whole numbers arrives to the coin: 50331651 would have been 50331652.
    qx::Array* large = qx::Array::create();
    large->addObject(qx::Number::create(50331651.0));
    large->addObject(qx::Number::create(0.0));
    machine->onMagicalChestCollected(large);
    EXPECT_EQ(machine->getLastWin(), 1500.0 + 50331651.0);
    // A short array shows nothing.
    qx::Array* shortPrizes = qx::Array::create();
    shortPrizes->addObject(qx::Number::create(99.0));
    machine->onMagicalChestCollected(shortPrizes);
    EXPECT_EQ(machine->getLastWin(), 1500.0 + 50331651.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    EXPECT_EQ(g_rMyGems, gems);
}

TEST_F(ReSpinMachineTest, StackOddsStartAtTheirDefaultsAndTakeTheServersValues) {
    ProbeReSpinMachine* gem = openMachine("wonderland");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->getStackInResultOdds(0), 3);
    ProbeReSpinMachine* machine = openMachine("street_racer");
    ASSERT_NE(machine, nullptr);
    const std::vector<int> defaults = {50, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(machine->getStackSymbolWeights(), defaults);
    EXPECT_EQ(machine->getStackInResultOdds(0), 15);
    for (int reel = 0; reel < 5; ++reel) {
        EXPECT_EQ(machine->getStackOnReelOdds(reel), 1);
        if (reel > 0) {
            EXPECT_EQ(machine->getStackInResultOdds(reel), 5);
        }
    }
    for (int pair = 0; pair < 6; ++pair) {
        EXPECT_EQ(machine->getStackMinLength(pair), 2);
        EXPECT_EQ(machine->getStackMaxLength(pair), 6);
    }

    // Lengths only: the weights and odds stay.
    reply(machine, R"({"stack_min_max_length_array":{"stack_min_length_reel_1":3,"stack_max_length_reel_1":4,
        "stack_max_length_reel_5":9}})");
    EXPECT_EQ(machine->getStackMinLength(0), 3);
    EXPECT_EQ(machine->getStackMaxLength(0), 4);
    EXPECT_EQ(machine->getStackMaxLength(4), 9);
    EXPECT_EQ(machine->getStackMinLength(4), 2);
    EXPECT_EQ(machine->getStackSymbolWeights(), defaults);
    EXPECT_EQ(machine->getStackOnReelOdds(0), 1);

    // Missing fields, wrong types, negatives, nulls, not an object, a bad body, another status: kept.
    const char* kept[] = {
        R"({"stacked_symbol_odds_array":{"symbol_1":"80","symbol_2":-5,"symbol_3":null,"symbol_4":2.5}})",
        R"({"stacked_symbol_odds_array":[1,2,3],"stack_appear_on_reel_odds_array":7})",
        R"({"stack_appear_on_reel_odds_array":{"add_stack_on_reel_1_odds":-1},
            "stack_appear_in_result_symbols_odds_array":{"add_stack_on_result_for_reel_1":true}})",
        R"({"stack_min_max_length_array":{"stack_min_length_reel_1":-2,"stack_max_length_reel_1":9999999999}})",
        R"({"stacked_symbol_odds_array":)",
        "[]",
    };
    for (const char* body : kept) {
        SCOPED_TRACE(body);
        reply(machine, body);
        EXPECT_EQ(machine->getStackSymbolWeights(), defaults);
        EXPECT_EQ(machine->getStackOnReelOdds(0), 1);
        EXPECT_EQ(machine->getStackInResultOdds(0), 15);
        EXPECT_EQ(machine->getStackMinLength(0), 3);
        EXPECT_EQ(machine->getStackMaxLength(0), 4);
    }
    reply(machine, R"({"stacked_symbol_odds_array":{"symbol_1":0}})", 500);
    EXPECT_EQ(machine->getStackSymbolWeights(), defaults);

    // Every stack a wild: the numbered weights 0, the wild 100; positions 8 and 9 are never set.
    reply(machine, R"({"stacked_symbol_odds_array":{"symbol_1":0,"symbol_2":0,"symbol_3":0,"symbol_4":0,
        "symbol_5":0,"symbol_6":0,"symbol_7":0,"symbol_8":0,"symbol_9":40,"symbol_wild":100},
        "stack_appear_on_reel_odds_array":{"add_stack_on_reel_2_odds":0},
        "stack_appear_in_result_symbols_odds_array":{"add_stack_on_result_for_reel_3":4}})");
    EXPECT_EQ(machine->getStackSymbolWeights(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100}));
    EXPECT_EQ(machine->getStackOnReelOdds(1), 0);
    EXPECT_EQ(machine->getStackInResultOdds(2), 4);
    for (uint32_t r : {0u, 37u, 99u}) {
        RandomSource::setScriptedSequence({r});
        EXPECT_EQ(machine->getSymbolTypeForStackOnReel(0), ReSpinMachine::kWildType);
    }
    // Odds of 0 never hit, whatever is drawn.
    RandomSource::setScriptedSequence({0});
    EXPECT_FALSE(machine->shouldAddStackedSymbolsOnReel(1));
    EXPECT_TRUE(machine->shouldAddStackedSymbolsOnReel(0));
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 1u) << "odds of 0 draw nothing";
    RandomSource::setScriptedSequence({5});
    EXPECT_FALSE(machine->shouldAddStackedSymbolsOnReel(7)) << "a reel outside 0 to 4";
}

TEST_F(ReSpinMachineTest, StacksAreWrittenWhereTheirKindSays) {
    ProbeReSpinMachine* machine = openMachine("street_racer");
    ASSERT_NE(machine, nullptr);
    struct Case {
        const char* name;
        int reel;
        int length;  // of the strip
        int speed;
        bool freeSpin;
        // The draws: symbol (of weights 50/50), result one-in-N, length offset, start.
        std::vector<uint32_t> draws;
        const char* strip;  // bottom first
    };
    const Case cases[] = {
        {"first reel result stack at R-2, length 6", 0, 12, 0, false, {0, 0, 4, 0}, "99999000000?"},
        {"first reel result stack at R-3, length 2", 0, 12, 0, false, {50, 0, 0, 1}, "9999999911??"},
        {"result stack on reel 3 at R-4, length 3", 2, 12, 0, false, {0, 0, 1, 2}, "999999000???"},
        {"a long stack on a short strip stops at entry 0", 0, 4, 0, false, {0, 0, 4, 0}, "000?"},
        {"quick spin caps the length at 4", 1, 20, 1, false, {0, 0, 4, 0}, "99999999999999900009"},
        {"turbo spin caps it too", 1, 20, 2, false, {0, 0, 3, 0}, "99999999999999900009"},
        {"passing stack off the screen and the result", 3, 20, 0, false, {0, 1, 4, 0}, "99999000000999999999"},
        {"passing stack at its highest start", 3, 20, 0, false, {0, 1, 4, 5}, "99999999990000009999"},
        {"no room for a passing stack", 0, 12, 0, false, {0, 1, 4, 0}, "999999999999"},
        {"free spins: no result stack on reel 1", 0, 20, 0, true, {0, 0, 0, 0}, "99999009999999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSpeed(machine, c.speed);
        machine->m_bFreeSpinMode = c.freeSpin;
        machine->buildStrip(c.reel, c.length);
        // The result rows start as 9s too; '?' marks entries above the stack the case does not fix.
        RandomSource::setScriptedSequence(c.draws);
        machine->addStackedSymbolsOnReel(c.reel);
        RandomSource::clearScriptedSequence();
        const std::string strip = machine->reelText(c.reel);
        ASSERT_EQ(strip.size(), std::string(c.strip).size());
        for (size_t i = 0; i < strip.size(); ++i) {
            if (c.strip[i] == '?') continue;
            EXPECT_EQ(strip[i], c.strip[i]) << "entry " << i << " of " << strip;
        }
    }
    machine->m_bFreeSpinMode = false;
    setSpeed(machine, 0);
}

// Over many seeded spins: passing stacks never touch the result rows, result stacks always do, lengths stay
// within their bounds, and a first reel filled by a stack of a big symbol is a trigger at spin start.
TEST_F(ReSpinMachineTest, SeededStacksKeepTheirRows) {
    ProbeReSpinMachine* machine = openMachine("street_racer");
    ASSERT_NE(machine, nullptr);
    RandomSource::seed(22);
    int triggers = 0;
    for (int spin = 0; spin < 400; ++spin) {
        const int reel = spin % 5;
        const int length = 20 + 3 * reel;
        machine->buildStrip(reel, length);
        machine->addStackedSymbolsOnReel(reel);
        const std::string strip = machine->reelText(reel);
        const size_t first = strip.find_first_not_of('9');
        ASSERT_NE(first, std::string::npos) << "default odds: a stack on every reel";
        const size_t last = strip.find_last_not_of('9');
        const size_t stackLength = last - first + 1;
        EXPECT_GE(stackLength, 2u);
        EXPECT_LE(stackLength, 6u);
        EXPECT_EQ(strip.substr(first, stackLength).find('9'), std::string::npos);
        const bool onResult = last >= static_cast<size_t>(length - 4);
        if (onResult) {
            EXPECT_GE(last, static_cast<size_t>(length - (reel == 0 ? 3 : 4)));
            EXPECT_LE(last, static_cast<size_t>(length - 2));
        } else {
            EXPECT_GE(first, 5u);
            EXPECT_LE(last, static_cast<size_t>(length - 5));
        }
        if (reel == 0 && machine->isRespinTriggerMatched(false)) ++triggers;
    }
    EXPECT_GT(triggers, 0);
}

using TopsProbe = wildtest::Probe<ReSpinMachine>;

// The stacks are written after the reels' start has read the result for the screens it may open: a big win
// that a stack on the result rows makes has its win screen decoded while the reels run all the same, not in
// the frame that opens it.
TEST_F(ReSpinMachineTest, AWinAResultStackMakesHasItsWinScreenDecodedWhileTheReelsRun) {
    AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
    TopsProbe* machine = openAs<TopsProbe>("street_racer");
    ASSERT_NE(machine, nullptr);
    // Every spin: a stack of three 2s on the first reel's result rows, none on the other reels.
    reply(machine, R"({"stacked_symbol_odds_array":{"symbol_1":0,"symbol_2":0,"symbol_3":100},
        "stack_appear_on_reel_odds_array":{"add_stack_on_reel_1_odds":1,"add_stack_on_reel_2_odds":0,
            "add_stack_on_reel_3_odds":0,"add_stack_on_reel_4_odds":0,"add_stack_on_reel_5_odds":0},
        "stack_appear_in_result_symbols_odds_array":{"add_stack_on_result_for_reel_1":1},
        "stack_min_max_length_array":{"stack_min_length_reel_1":3,"stack_max_length_reel_1":3}})");
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    const std::string bigWin = Tools::imageNameForName("Others/BigWinAnimation/BigWin11");
    textures->setByteLimit(1);
    textures->removeUnusedTextures();
    // The first reel's 5, 6 and 5 pay nothing; the stack's 2s pay with the 2s of the other reels' two upper
    // rows, which it covers wherever it starts.
    machine->nextTops = {"5657", "2267", "2267", "2267", "2267"};
    machine->processSpin();
    ASSERT_TRUE(machine->getSpinFlag());
    const int length = machine->m_nReelLength[0];
    ASSERT_EQ(machine->cellCode(0, length - 3), '2') << machine->stripText(0);
    runFrames(2);
    textures->waitForAsyncLoads();
    runFrames(1);
    EXPECT_NE(textures->textureForKey(bigWin), nullptr);
    ASSERT_TRUE(runUntil([machine] { return !machine->isReelScheduled(4); }));
    const uint64_t decodes = textures->decodesInPlace();
    ASSERT_TRUE(runUntil([machine] { return dynamic_cast<BigWinLayer*>(machine->returnWinLayer()) != nullptr; }));
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
    textures->setByteLimit(qx::TextureCache::kDefaultByteLimit);
}

}  // namespace
