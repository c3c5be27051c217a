// The rewards of the two grid machines: the win celebrations by the win over the bet in coins, the win jingle,
// the free spins and bonus wins of the triggers, the bonus flow's popups, the level progress bar and the
// level-up's popup or tooltip. Every popup's close goes on once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "bonus/common/BonusSelectLayer.h"
#include "bonus/common/BonusWinLayer.h"
#include "data/AppSettings.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/GridMachineRewards.h"
#include "machines/grid/MatchAnyMachine.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/LevelComplete.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

// The wallet's starting coins. The tests that check pay read the balance just before the step and
// compare the difference, so they do not depend on this figure.
constexpr double kBalance = 1000000.0;

// The diagonal machine with its bet and level-up flag set by the test.
class DiagonalProbe : public DiagonalReelSquareMachine {
public:
    // Builds the probe in two phases. init() runs on the bare object, and only a success hands it
    // to the autorelease pool; a failed one is deleted here, since nothing else holds it yet, and
    // the caller gets nullptr. It hides the base class's create, so that openDiagonal gets an
    // object that really is a probe.
    static DiagonalProbe* create() {
        auto* probe = new DiagonalProbe();
        if (probe->init()) {
            probe->autorelease();
            return probe;
        }
        delete probe;
        return nullptr;
    }
    // Writes the two fields directly. They belong together: the same bet is worth a different
    // number of coins in another currency, and the win tiers are measured against that number.
    void setBet(int currency, double bet) {
        m_nBetCurrency = currency;
        m_dBet = bet;
    }
    // Marks the level-up as due without filling the level bar, so a test can put it behind a
    // celebration without touching the points.
    void setLevelUpDue() { m_bLevelUpDue = true; }
};

// The texts of the labels on a node.
std::vector<std::string> labelsOn(const qx::Node* node) {
    std::vector<std::string> texts;
    for (qx::Node* child : node->getChildren()) {
        // Looks at direct children alone; sprites and menus fail the cast and are skipped, and
        // labels nested deeper are not found.
        if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) texts.push_back(label->getString());
    }
    return texts;
}

// Compares whole texts, so "18,000" does not match inside a longer label such as "118,000".
bool has(const std::vector<std::string>& texts, const std::string& text) {
    for (const std::string& t : texts) {
        if (t == text) return true;
    }
    return false;
}

// Puts a scene and a known wallet under each test and opens machines in it. Tests of both machines
// use openBoth and the members; tests of a single one open it themselves, keep a local pointer and
// leave the members null.
class GridWinTest : public qxtest::GameTest {
protected:
    // The base fixture comes first, then the wallet, then the scene, so that a machine opened
    // later finds the money already in place.
    void SetUp() override {
        GameTest::SetUp();
        qxtest::putWallet(kBalance, 50, 100);
        scene = runScene();
    }
    // Opens the match machine with a bet of 1 a line and 36 in total. The line bet is what its
    // wins are measured by: with 1, a round win of 150 is also a ratio of 150. The theme is a
    // global and is set before the machine is created.
    MatchAnyMachine* openMatch(bool visual) {
        g_sCurrentTheme = "dragon_match";
        MatchAnyMachine* machine = MatchAnyMachine::create();
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a pointer. The null check below does the early exit instead.
        EXPECT_NE(machine, nullptr);
        if (!machine) return nullptr;
        scene->addChild(machine);
        machine->setVisualMode(visual);
        machine->setBets(1.0, 36.0);
        return machine;
    }
    // Opens the diagonal machine under its own theme and sets neither bet nor visual mode, so a
    // test that depends on them must set them after this call.
    DiagonalProbe* openDiagonal() {
        g_sCurrentTheme = "gears_of_fortune";
        DiagonalProbe* machine = DiagonalProbe::create();
        EXPECT_NE(machine, nullptr);
        if (machine) scene->addChild(machine);
        return machine;
    }
    // One machine of each kind, as match and diagonal.
    bool openBoth(bool visual) {
        // The visual flag reaches the match machine alone; a test that wants the diagonal one
        // simulated calls setVisualMode itself. The diagonal machine is opened last, so the global
        // theme stays "gears_of_fortune" afterwards.
        match = openMatch(visual);
        diagonal = openDiagonal();
        return match && diagonal;
    }
    static size_t countOf(const std::vector<std::string>& steps, const std::string& step) {
        size_t n = 0;
        // The comparison binds tighter than the conditional, so this adds 1 for an equal step and
        // 0 for another.
        for (const std::string& s : steps) n += s == step ? 1 : 0;
        return n;
    }
    // Plain pointers that own nothing: the machines are held by the scene as its children. After
    // removeFromParentAndCleanup a machine's pointer must not be used again.
    qx::Scene* scene = nullptr;
    MatchAnyMachine* match = nullptr;
    DiagonalProbe* diagonal = nullptr;
};

// The product is divided by the lines and then cut to whole coins. On the match machine 1 gem
// gives 10000 / 36 = 277.8, so 277, and 3 gems give 30000 / 36 = 833.3, so 833, not 3 x 277 = 831.
// The diagonal machine divides by 35: 285 and 857. Currencies 0 and 2 count as they are, and the
// unknown currency 5 is worth 0.
TEST_F(GridWinTest, AGemIsWorthItsShareOfTenThousandCoinsOverTheLines) {
    ASSERT_TRUE(openBoth(false));
    struct Case {
        int currency;
        double bet, matchCoins, diagonalCoins;
    };
    const Case cases[] = {
        {1, 1.0, 277.0, 285.0}, {1, 3.0, 833.0, 857.0}, {0, 10.0, 10.0, 10.0}, {2, 3.0, 3.0, 3.0}, {5, 10.0, 0.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        match->setBetCurrency(c.currency);
        // The total is kept at 36 times the line bet, the same proportion openMatch uses.
        match->setBets(c.bet, c.bet * 36.0);
        diagonal->setBet(c.currency, c.bet);
        EXPECT_DOUBLE_EQ(match->getBetInCoins(), c.matchCoins);
        EXPECT_DOUBLE_EQ(diagonal->getBetInCoins(), c.diagonalCoins);
    }
}

// Both sides of the thresholds are tried: the match machine's tiers start at 150, 250 and 400
// times the bet, the diagonal one's at 800, 1200 and 1800. A threshold itself already belongs to
// its tier. The bet is worth 1 coin on both machines, so the win equals the ratio.
TEST_F(GridWinTest, EachTierStartsAtItsThreshold) {
    ASSERT_TRUE(openBoth(false));
    diagonal->setBet(0, 1.0);
    struct Case {
        bool diagonal;
        double ratio;
        const char* tier;
    };
    const Case cases[] = {
        {false, 149.99, ""},     {false, 150.0, "big"},     {false, 249.99, "big"},    {false, 250.0, "mega"},
        {false, 399.99, "mega"}, {false, 400.0, "vellora"}, {true, 799.9, ""},         {true, 800.0, "big"},
        {true, 1200.0, "mega"},  {true, 1799.9, "mega"},    {true, 1800.0, "vellora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.diagonal ? "diagonal " : "match ") << c.ratio);
        // A std::string, so that the comparisons below go by text and not by the address of a
        // literal.
        const std::string tier = c.tier;
        bool big = false, mega = false, vellora = false;
        if (c.diagonal) {
            diagonal->setRoundWin(c.ratio);
            big = diagonal->hasBigWin();
            mega = diagonal->hasMegaWin();
            vellora = diagonal->hasVelloraWin();
            // The diagonal machine also names the screen, and the name is that of the highest tier
            // reached, though the flags of the lower tiers are set too.
            EXPECT_EQ(diagonal->winScreenForRatio(c.ratio), tier);
        } else {
            // The match machine can only add to its round win here, so the difference is added:
            // from 149.99 the next row adds 0.01 to stand at 150. A smaller ratio after a larger
            // one would add a negative amount.
            match->addWinAmountToRoundwin(c.ratio - match->getCurrentWin());
            big = match->hasBigWin();
            mega = match->hasMegaWin();
            vellora = match->hasVelloraWin();
        }
        // A win that reaches a tier reaches the tiers below it.
        EXPECT_EQ(big, !tier.empty());
        EXPECT_EQ(mega, tier == "mega" || tier == "vellora");
        EXPECT_EQ(vellora, tier == "vellora");
    }
}

// A visual win posts its notification, shows a layer and holds the spin back until the layer
// closes; a simulated one reports the same event and records "next" at once. The rows each open a
// fresh machine, so its round win and its recorded steps start empty.
TEST_F(GridWinTest, MatchCelebrationsShowInVisualModeAndGoOnOnce) {
    struct Case {
        bool visual;
        double win;
        const char* event;
        const char* notification;
    };
    const Case cases[] = {
        {true, 150.0, "BIG_WIN", "BASESTAGE_BIG_WIN_EVENT"},
        {true, 300.0, "MEGA_WIN", "BASESTAGE_MEGA_WIN_EVENT"},
        {true, 400.0, "VELLORA_WIN", "BASESTAGE_VELLORA_WIN_EVENT"},
        // Simulated spins report the win, show nothing and go straight on.
        {false, 400.0, "VELLORA_WIN", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        MatchAnyMachine* machine = openMatch(c.visual);
        ASSERT_NE(machine, nullptr);
        // Posts and log lines pile up over the rows, and VELLORA_WIN occurs in two of them, so the
        // counts are taken before the spin ends and compared by their growth.
        const size_t posted = c.notification ? postCount(c.notification) : 0;
        const size_t reported = logCount(std::string("[eventTag: ") + c.event + "]");
        machine->addWinAmountToRoundwin(c.win);
        machine->onSpinEnded();
        EXPECT_EQ(logCount(std::string("[eventTag: ") + c.event + "]"), reported + 1);
        qx::Node* layer = machine->getChildByTag(MatchAnyMachine::kWinCelebrationTag);
        // A row without a notification is the simulated one: no layer is expected, and there is no
        // close to test, so it ends here after removing its machine.
        if (!c.notification) {
            EXPECT_EQ(layer, nullptr);
            EXPECT_EQ(countOf(machine->getEndOfSpinSteps(), "next"), 1u);
            machine->removeFromParentAndCleanup(true);
            continue;
        }
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(postCount(c.notification), posted + 1);
        EXPECT_EQ(countOf(machine->getEndOfSpinSteps(), "next"), 0u) << "the spin waits for the celebration";
        // Closed twice on purpose, as a double tap would do. The first close removes the layer and
        // records "next"; the second must leave that count at 1, or two spins would follow one
        // win.
        machine->onWinScreenClosed();
        machine->onWinScreenClosed();
        EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kWinCelebrationTag), nullptr);
        EXPECT_EQ(countOf(machine->getEndOfSpinSteps(), "next"), 1u) << "a second close goes no further";
        machine->removeFromParentAndCleanup(true);
    }
}

// The key names differ by machine and by tier, down to capitals such as winAmount and winamount,
// so the exact spelling is part of what is checked. For the diagonal machine the value of the
// total bet is left open.
TEST_F(GridWinTest, EachMachineReportsItsCelebrationUnderItsOwnKeys) {
    ASSERT_TRUE(openBoth(false));
    diagonal->setBet(0, 1.0);
    // openBoth passed its flag to the match machine alone. Without this line the diagonal one
    // could open a celebration, and the check for no layer below would fail.
    diagonal->setVisualMode(false);
    struct Case {
        bool diagonal;
        double ratio;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {false, 150.0, {"\"winAmount\":150", "\"total_bet\":36"}},
        {false, 250.0, {"\"winAmount\":250", "\"win_amount\":250", "\"totalBet\":36"}},
        {false, 400.0, {"\"winamount\":400", "\"win_amount\":400", "\"totalBet\":36"}},
        {true, 800.0, {"\"winAmount\":800", "\"total_bet\":"}},
        {true, 1200.0, {"\"winamount\":1200", "\"win_amount\":1200", "\"totalBet\":"}},
        {true, 1800.0, {"\"winamount\":1800", "\"win_amount\":1800", "\"total_bet\":"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.diagonal ? "diagonal " : "match ") << c.ratio);
        if (c.diagonal) {
            diagonal->setRoundWin(c.ratio);
            diagonal->onSpinEnded();
            EXPECT_EQ(diagonal->getChildByTag(DiagonalReelSquareMachine::kWinCelebrationTag), nullptr);
        } else {
            // Adds what is missing to reach the row's win, since the round win carries over from
            // the row before.
            match->addWinAmountToRoundwin(c.ratio - match->getCurrentWin());
            match->onSpinEnded();
        }
        for (const std::string& key : c.keys) EXPECT_TRUE(logged(key)) << key;
    }
}

TEST_F(GridWinTest, TheWinJinglePicksItsFileByTheWinOverTheBet) {
    ASSERT_TRUE(openBoth(true));
    diagonal->setBet(0, 1.0);
    struct Case {
        bool diagonal;
        double ratio;
        const char* file;
    };
    const Case cases[] = {{false, 40.0, "Sound/AllSound/win1.mp3"},  {false, 40.01, "Sound/AllSound/win2.mp3"},
                          {false, 100.5, "Sound/AllSound/win3.mp3"}, {true, 200.0, "Sound/AllSound/win1.mp3"},
                          {true, 400.0, "Sound/AllSound/win2.mp3"},  {true, 400.5, "Sound/AllSound/win3.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.diagonal ? "diagonal " : "match ") << c.ratio);
        // The record grows over the rows. Its size before the call proves that the last entry is a
        // new one and not the jingle of the row before.
        const size_t before = audioRecord().size();
        if (c.diagonal) {
            diagonal->setRoundWin(c.ratio);
            diagonal->playWinSound();
        } else {
            match->addWinAmountToRoundwin(c.ratio - match->getCurrentWin());
            match->playWinSound();
        }
        // The stage has no file of its own: the shared one plays.
        ASSERT_GT(audioRecord().size(), before);
        EXPECT_EQ(audioRecord().back().path, c.file);
    }
    // Simulated spins play nothing.
    match->setVisualMode(false);
    // Taken after visual mode is switched off, so that a sound from the rows above is not counted.
    const size_t before = audioRecord().size();
    match->playWinSound();
    EXPECT_EQ(audioRecord().size(), before);
}

// The match machine gives 5, 10 and 15 spins for 3, 4 and 5 scatters, the diagonal one 10 for each
// of up to 3 patterns. A count outside the table gives 0 and is not cut to the highest entry: 6
// scatters give nothing, and so do 4 patterns.
TEST_F(GridWinTest, FreeSpinsByTriggerCount) {
    ASSERT_TRUE(openBoth(false));
    struct Case {
        int count, matchSpins, diagonalSpins;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 10}, {2, 0, 20}, {3, 5, 30}, {4, 10, 0}, {5, 15, 0}, {6, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        match->setCollectedSpecialItems(MATCH_ITEM_SCATTER, c.count);
        diagonal->setFreeSpinPatternCount(c.count);
        EXPECT_EQ(match->getActualScatterFreeNumberOfSpins(), c.matchSpins);
        EXPECT_EQ(diagonal->getActualScatterFreeNumberOfSpins(), c.diagonalSpins);
    }
}

// The win is bet in coins x score x a factor for the count. The match machine's factors are 1, 2
// and 3 for 3, 4 and 5 items: 10 x 300 x 2 = 6000. The diagonal one's are 1, 5 and 10 for 1, 2 and
// 3 patterns, with a gem worth 285 coins: 285 x 100 x 5 = 142500. Free spins double it. A count
// outside the table returns the bare score, as 300 for 6 items.
TEST_F(GridWinTest, BonusScoresByTriggerCountDoubledDuringFreeSpins) {
    ASSERT_TRUE(openBoth(false));
    match->setBets(10.0, 360.0);
    diagonal->setBet(1, 1.0);
    struct Case {
        bool diagonal;
        int count, score;
        bool freeSpins;
        double win;
    };
    const Case cases[] = {
        {false, 3, 300, false, 3000.0},  {false, 4, 300, false, 6000.0},  {false, 4, 300, true, 12000.0},
        {false, 5, 300, false, 9000.0},  {false, 6, 300, false, 300.0},   {true, 1, 100, false, 28500.0},
        {true, 2, 100, false, 142500.0}, {true, 3, 100, false, 285000.0}, {true, 4, 100, false, 100.0},
        {true, 2, 100, true, 285000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.diagonal ? "diagonal " : "match ") << c.count);
        if (c.diagonal) {
            diagonal->setBonusPatternCount(c.count);
            // Spins remaining are what marks the machine as being in free spins. They are set in
            // the other rows too, to 0, so that one row's doubling does not carry over to the
            // next.
            diagonal->setFreeSpinsRemaining(c.freeSpins ? 3 : 0);
            EXPECT_DOUBLE_EQ(diagonal->getActualBonusWinFromBonusScore(c.score), c.win);
        } else {
            match->setCollectedSpecialItems(MATCH_ITEM_BONUS, c.count);
            match->setScatterSpinsLeft(c.freeSpins ? 3 : 0);
            EXPECT_DOUBLE_EQ(match->getActualBonusWinFromBonusScore(c.score), c.win);
        }
    }
}

// A number without a name is reported as its own digits, which covers gaps inside the list,
// numbers past its end and negative ones.
TEST_F(GridWinTest, BonusGamesAreReportedByName) {
    const std::pair<int, const char*> cases[] = {
        {0, "BONUS_BUBBLES"},      {14, "BONUS_WISHING_WELL"},      {15, "15"}, {16, "SNAIL_RACE"},
        {23, "BONUS_KRONOS_FIRE"}, {28, "BONUS_HOME_WORLD_PORTAL"}, {29, "29"}, {-1, "-1"}};
    for (const auto& c : cases) EXPECT_EQ(GridMachineRewards::bonusName(c.first), c.second) << c.first;
}

// Runs the scatter path twice on one machine: the collected items show first, the popup opens
// after about 2 s, and its close adds the spins. 4 scatters give 10, then 3 more give 5, which
// makes 15.
TEST_F(GridWinTest, MatchScattersOpenThePopupAndItsCloseAddsTheSpinsOnce) {
    MatchAnyMachine* machine = openMatch(true);
    ASSERT_NE(machine, nullptr);
    machine->setCollectedSpecialItems(MATCH_ITEM_SCATTER, 4);
    machine->checkIfPostEndOfSpinEventShouldfire();
    EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kFreeSpinWonLayerTag), nullptr) << "the items first";
    // Just past the time the items are shown; the check before it proves that the popup does not
    // open at once.
    advanceSeconds(2.1);
    ASSERT_NE(machine->getChildByTag(MatchAnyMachine::kFreeSpinWonLayerTag), nullptr);
    EXPECT_TRUE(logged("[eventTag: SCATTER]"));
    machine->onFreeSpinWonLayerClosed();
    machine->onFreeSpinWonLayerClosed();
    EXPECT_EQ(machine->getFreeSpinsRemaining(), 10);
    EXPECT_EQ(machine->getSessionFreeSpins(), 10);
    qx::Node* counter = machine->getFreeSpinCounter();
    ASSERT_NE(counter, nullptr);
    // Free spins won during free spins join those remaining on the same counter (the next free spin held).
    machine->stopActionByTag(MatchAnyMachine::kNextSpinActionTag);
    machine->setCollectedSpecialItems(MATCH_ITEM_SCATTER, 3);
    machine->checkIfPostEndOfSpinEventShouldfire();
    advanceSeconds(2.1);
    machine->onFreeSpinWonLayerClosed();
    EXPECT_EQ(machine->getFreeSpinsRemaining(), 15);
    // The same node as before: the counter is updated, not replaced by a second one.
    EXPECT_EQ(machine->getFreeSpinCounter(), counter);
}

// Walks the bonus from the collected items through chest selection, game and win popup to the
// payment, and repeats the call at each close. The repeat must find its layer gone and do nothing,
// otherwise a second game or a second payment would follow.
TEST_F(GridWinTest, MatchBonusRunsChestGameAndWinOnceEach) {
    MatchAnyMachine* machine = openMatch(true);
    ASSERT_NE(machine, nullptr);
    machine->setBets(10.0, 360.0);
    machine->setCollectedSpecialItems(MATCH_ITEM_BONUS, 4);
    machine->checkIfPreEndOfSpinEventShouldFire();
    advanceSeconds(2.1);
    ASSERT_NE(dynamic_cast<BonusSelectLayer*>(machine->getChildByTag(MatchAnyMachine::kBonusSelectLayerTag)), nullptr);
    machine->onBonusBoxesLayerCloses(qx::Integer::create(1));
    machine->onBonusBoxesLayerCloses(qx::Integer::create(2));
    EXPECT_EQ(machine->getChosenBonus(), 1) << "the second choice finds no chest selection";
    ASSERT_NE(machine->getChildByTag(MatchAnyMachine::kBonusGameTag), nullptr);
    // The fraction is dropped before the win is worked out: 300.9 becomes 300, and 10 x 300 x 2 =
    // 6000. Had the second call counted, its score of 800 would have shown 16000.
    machine->onBonusEnded(qx::Double::create(300.9));
    machine->onBonusEnded(qx::Double::create(800.0));
    auto* popup = dynamic_cast<BonusWinLayer*>(machine->getChildByTag(MatchAnyMachine::kBonusWinLayerTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_DOUBLE_EQ(popup->getShownWin(), 6000.0) << "the score cut to 300, 4 bonus items";
    EXPECT_TRUE(logged("\"bonusName\":\"BONUS_WHEEL\""));
    // Read after the popup is open and before it closes, because the money moves on the close.
    const double balance = g_rMyBalance;
    machine->removeBonusWinLayer();
    machine->removeBonusWinLayer();
    EXPECT_DOUBLE_EQ(machine->getCurrentWin(), 6000.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 6000.0) << "the round win is paid once";
    EXPECT_EQ(countOf(machine->getEndOfSpinSteps(), "pay"), 1u);
}

// With no screen there is nothing to wait for: the bonus, its payment, the free spins and the next
// step all run inside the one call, with no time advanced. The recorded steps pin that order.
TEST_F(GridWinTest, SimulatedRoundsRunTheirBonusAndFreeSpinsWithoutAScreen) {
    MatchAnyMachine* machine = openMatch(false);
    ASSERT_NE(machine, nullptr);
    machine->setBets(10.0, 360.0);
    // Fixes the draw that scores the bonus, so that the payment below is an exact number. It must
    // be set before the call that plays the round.
    RandomSource::setScriptedSequence({100});
    machine->setCollectedSpecialItems(MATCH_ITEM_BONUS, 4);
    // Both triggers are in the same round. The scatters are set before the bonus runs, because the
    // free spins follow from the same call: 5 scatters give 15.
    machine->setCollectedSpecialItems(MATCH_ITEM_SCATTER, 5);
    const double balance = g_rMyBalance;
    machine->checkIfPreEndOfSpinEventShouldFire();
    // A draw of 100 scores 350: 10 x 350 x 2.
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 7000.0);
    EXPECT_EQ(machine->getFreeSpinsRemaining(), 15);
    EXPECT_EQ(machine->getFreeSpinCounter(), nullptr);
    EXPECT_EQ(machine->getEndOfSpinSteps(), (std::vector<std::string>{"bonus", "pay", "scatter", "next"}));
    for (int tag : {MatchAnyMachine::kBonusSelectLayerTag, MatchAnyMachine::kBonusWinLayerTag,
                    MatchAnyMachine::kFreeSpinWonLayerTag, MatchAnyMachine::kWinCelebrationTag}) {
        EXPECT_EQ(machine->getChildByTag(tag), nullptr) << tag;
    }
    // A full bar levels up with neither popup nor tooltip, and the spin goes on.
    AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
    // Twice the need fills the bar for certain; updateLevelProgress then marks the level-up as
    // due, and the end of the spin carries it out.
    g_rSumTotalBet = 2.f * app()->getNeededScoreForNextLevel();
    machine->updateLevelProgress();
    const int level = g_nLevel;
    machine->checkIfPostEndOfSpinEventShouldfire();
    EXPECT_EQ(g_nLevel, level + 1);
    EXPECT_FALSE(machine->isLevelUpDue());
    EXPECT_EQ(machine->getLevelUpTooltip(), nullptr);
    EXPECT_EQ(machine->getChildByTag(GridMachineRewards::kLevelUpPopupTag), nullptr);
    // One "next" from the round above and one from this end of spin.
    EXPECT_EQ(countOf(machine->getEndOfSpinSteps(), "next"), 2u);
}

// Plays a whole spin from onSpin, with bonus, free spins and payment in one call. It also shows
// that the bonus is not doubled by the free spins won in the same round.
TEST_F(GridWinTest, ASimulatedDiagonalRoundScoresItsBonusAndAddsItsFreeSpinsWithoutAScreen) {
    // Every draw 0: a board of type 0 with three crosses and three winged columns; the bonus scores 250.
    RandomSource::setScriptedSequence({0});
    DiagonalProbe* machine = openDiagonal();
    ASSERT_NE(machine, nullptr);
    machine->setVisualMode(false);
    // This machine's theme plays for black diamonds, so the wallet to watch is this one and not
    // the coin balance.
    const int64_t diamonds = g_rMyBlackDiamonds;
    machine->onSpin();
    // Headless the spin is over at once (no slide, no win show); the next free spin would wait its half second.
    const double bet = machine->getBetInCoins();
    ASSERT_GT(bet, 0.0);
    // The lines pay 17700 times the bet, and the bonus of three patterns 250 x 10 = 2500 times.
    // The round win does not include the price of the spin.
    EXPECT_DOUBLE_EQ(machine->getRoundWin(), 17700.0 * bet + bet * 250.0 * 10.0);
    // Here the price of the spin is taken off: -1 + 17700 + 2500 = 20199 times the bet. The sum is
    // formed first and then cut to whole diamonds, since the wallet holds an integer.
    EXPECT_EQ(g_rMyBlackDiamonds, diamonds + static_cast<int64_t>(-bet + 17700.0 * bet + bet * 2500.0));
    EXPECT_EQ(machine->getFreeSpinsRemaining(), 30);
    EXPECT_FALSE(machine->isBonusWon());
    for (int tag : {DiagonalReelSquareMachine::kBonusGameTag, DiagonalReelSquareMachine::kBonusWinLayerTag,
                    DiagonalReelSquareMachine::kFreeSpinWonLayerTag, DiagonalReelSquareMachine::kWinCelebrationTag}) {
        EXPECT_EQ(machine->getChildByTag(tag), nullptr) << tag;
    }
    EXPECT_EQ(machine->getFreeSpinCounter(), nullptr);
    EXPECT_TRUE(logged("[eventTag: VELLORA_WIN]"));
}

// Selection and game share one tag on this machine, so finding a node under the tag does not tell
// which of the two it is; the casts do.
TEST_F(GridWinTest, TheChestSelectionHandsItsChoiceToTheDiagonalMachine) {
    DiagonalProbe* machine = openDiagonal();
    ASSERT_NE(machine, nullptr);
    machine->showBonusSelectLayer();
    auto* selection = dynamic_cast<BonusSelectLayer*>(machine->getChildByTag(DiagonalReelSquareMachine::kBonusGameTag));
    ASSERT_NE(selection, nullptr);
    // The player taps a chest, then stop; the choice comes 3 s later and the game takes the selection's place.
    selection->onQuickBonusSelected();
    advanceSeconds(0.5);
    selection->stopSelection();
    // The margin of 0.2 s past the delay lets the frame that makes the exchange run.
    advanceSeconds(BonusSelectLayer::kHandOffDelay + 0.2);
    qx::Node* game = machine->getChildByTag(DiagonalReelSquareMachine::kBonusGameTag);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(dynamic_cast<BonusSelectLayer*>(game), nullptr);
    // The chest is not fixed by the test, so the check is that some choice has arrived and not
    // which one.
    EXPECT_GE(machine->getChosenBonus(), 0);
    // The game's score closes it and opens the bonus win.
    machine->onBonusEnded(qx::Double::create(10.0));
    EXPECT_EQ(machine->getChildByTag(DiagonalReelSquareMachine::kBonusGameTag), nullptr);
    EXPECT_NE(machine->getChildByTag(DiagonalReelSquareMachine::kBonusWinLayerTag), nullptr);
    machine->removeBonusWinLayer();
    advanceSeconds(0.1);
}

// The level in a row is the one before the level-up. Which screen opens depends on the level
// reached, the currency and the stored setting: level 50 turns the setting on and shows the
// tooltip, level 250 shows the popup even with the setting on, and gems get the tooltip even with
// it off.
TEST_F(GridWinTest, TheLevelUpShowsThePopupOrTheTooltip) {
    struct Case {
        const char* name;
        int level, currency;
        bool minimized;
        bool popup;
        bool minimizedAfter;
        const char* unlock;  // the top bet the big tooltip shows, or nullptr for the small one
        bool expandShown;
    };
    const Case cases[] = {
        {"level 50 turns the tooltip on", 49, 0, false, false, true, "1,800,000", true},
        {"a coin player who chose the popup", 47, 0, false, true, false, nullptr, false},
        {"level 250 always shows the popup", 249, 1, true, true, true, nullptr, false},
        {"gems show the tooltip without its button", 20, 1, false, false, false, nullptr, false},
        {"a level-raise level gives the big tooltip", 12, 0, true, false, true, "18,000", true},
        {"the next level the small one", 13, 0, true, false, true, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchAnyMachine* machine = openMatch(true);
        ASSERT_NE(machine, nullptr);
        // Set after the machine is opened and before onLevelUp, which raises it by one: 49 becomes
        // 50.
        g_nLevel = c.level;
        machine->setBetCurrency(c.currency);
        // Set for every row, because a level-up can change the stored setting, as the first row
        // does, and the next would inherit it.
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(c.minimized);
        const double balance = g_rMyBalance;
        machine->onLevelUp();
        EXPECT_EQ(g_nLevel, c.level + 1);
        // The bonus is asked for after the level-up, when g_nLevel already holds the new level.
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + Tools::getLevelUpBonusAmount());
        EXPECT_TRUE(logged("\"level\":" + std::to_string(c.level + 1))) << "reported";
        EXPECT_TRUE(logged("\"reward_amount\":\""));
        EXPECT_EQ(AppSettings::getIsLevelupPopupAlwaysShownMinimized(), c.minimizedAfter);
        qx::Node* popup = machine->getChildByTag(GridMachineRewards::kLevelUpPopupTag);
        EXPECT_EQ(popup != nullptr, c.popup);
        if (c.popup) {
            EXPECT_EQ(machine->getLevelUpTooltip(), nullptr);
            EXPECT_EQ(countOf(machine->getEndOfSpinSteps(), "next"), 0u) << "the spin waits for the popup";
            // The first close lets the spin go on; the repeat must not do it again.
            machine->onLevelUpScreenClosed();
            machine->onLevelUpScreenClosed();
            EXPECT_EQ(countOf(machine->getEndOfSpinSteps(), "next"), 1u) << "a second close goes no further";
        } else {
            qx::Sprite* tooltip = machine->getLevelUpTooltip();
            ASSERT_NE(tooltip, nullptr);
            // It hangs just under the level label of the top bar.
            ASSERT_NE(machine->getLevelLabel(), nullptr);
            // The label's position is relative to its own parent, so it is turned into world
            // coordinates before it is compared with the tooltip's.
            const qx::Vec2 label =
                machine->getLevelLabel()->getParent()->convertToWorldSpace(machine->getLevelLabel()->getPosition());
            EXPECT_NEAR(tooltip->getPositionX(), label.x, 0.5f);
            EXPECT_LT(tooltip->getPositionY(), label.y);
            EXPECT_GT(tooltip->getPositionY(), 0.8f * label.y);
            const std::vector<std::string> texts = labelsOn(tooltip);
            // The big tooltip has one label more than the small one, the one with the new top bet.
            EXPECT_EQ(texts.size(), c.unlock ? 3u : 2u);
            if (c.unlock) {
                EXPECT_TRUE(has(texts, c.unlock));
            }
            // The expand button sits in the tooltip's menu.
            bool shown = false;
            for (qx::Node* child : tooltip->getChildren()) {
                // The tag is looked up on the tooltip's children, one level down, because the
                // button is not a direct child of the tooltip.
                if (qx::Node* item = child->getChildByTag(GridMachineRewards::kLevelUpExpandButtonTag)) {
                    shown = item->isVisible();
                }
            }
            EXPECT_EQ(shown, c.expandShown);
            EXPECT_EQ(countOf(machine->getEndOfSpinSteps(), "next"), 1u) << "the spin goes on under the tooltip";
            // It lives 4.6 s.
            advanceSeconds(4.7);
            EXPECT_EQ(machine->getLevelUpTooltip(), nullptr);
        }
        // Clears the scene for the next row, which opens a machine of its own.
        machine->removeFromParentAndCleanup(true);
    }
}

// The switch flips the stored setting and its mark together, but the machines keep the mark
// differently: the match one creates and removes the node, the diagonal one keeps it and changes
// its visibility. Tests of the mark must therefore ask for null on one and for visible on the
// other.
TEST_F(GridWinTest, TheTooltipsSwitchRemembersThePlayersChoice) {
    ASSERT_TRUE(openBoth(true));
    AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
    match->onLevelUp();
    ASSERT_NE(match->getLevelUpTooltip(), nullptr);
    match->toggleIsLevelupShownMinimized();
    EXPECT_FALSE(AppSettings::getIsLevelupPopupAlwaysShownMinimized());
    EXPECT_NE(match->getLevelUpMaximizedMarker(), nullptr);
    // The second switch also brings the setting back to on, which the diagonal half below relies
    // on: its mark starts hidden.
    match->toggleIsLevelupShownMinimized();
    EXPECT_TRUE(AppSettings::getIsLevelupPopupAlwaysShownMinimized());
    EXPECT_EQ(match->getLevelUpMaximizedMarker(), nullptr);

    diagonal->onLevelUp();
    ASSERT_NE(diagonal->getLevelUpTooltip(), nullptr);
    ASSERT_NE(diagonal->getLevelUpMaximizedMarker(), nullptr);
    EXPECT_FALSE(diagonal->getLevelUpMaximizedMarker()->isVisible());
    diagonal->toggleIsLevelupShownMinimized();
    EXPECT_TRUE(diagonal->getLevelUpMaximizedMarker()->isVisible());
}

// The coins are paid in both cases. They are added to the round win too when the round is played
// for coins, but not under the theme that bets black diamonds, where the two would be different
// currencies: 100 + 1850 = 1950 against 100.
TEST_F(GridWinTest, TheDiagonalLevelUpBonusJoinsTheRoundWinUnlessBlackDiamondsAreBet) {
    struct Case {
        const char* theme;
        bool toRoundWin;
    };
    const Case cases[] = {{"gears_of_fortune", false}, {"dragon_match", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        DiagonalProbe* machine = openDiagonal();
        ASSERT_NE(machine, nullptr);
        g_nLevel = 30;
        machine->setRoundWin(100.0);
        // Changed after openDiagonal, which sets its own theme. The choice is thus made when the
        // level-up happens and not when the machine is created.
        g_sCurrentTheme = c.theme;
        const double balance = g_rMyBalance;
        machine->onLevelUp();
        EXPECT_EQ(g_nLevel, 31);
        // 50 x 31 + 300 = 1850, worked out with the new level and not with 30.
        EXPECT_EQ(machine->getLevelCompleteBonus(), 50 * 31 + 300);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 1850.0);
        EXPECT_DOUBLE_EQ(machine->getRoundWin(), c.toRoundWin ? 1950.0 : 100.0);
        EXPECT_TRUE(logged("Diagonal Reels Square Machine Level up with bonus of 1850 coins"));
        machine->removeFromParentAndCleanup(true);
    }
}

// The free spins make the number of follow-ups visible: the close starts the next spin after half
// a second and that takes one, so 2 become 1.
TEST_F(GridWinTest, TheDiagonalLevelUpPopupAtLevel250ClosesOnce) {
    DiagonalProbe* machine = openDiagonal();
    ASSERT_NE(machine, nullptr);
    g_nLevel = 249;
    machine->onLevelUp();
    ASSERT_NE(machine->getChildByTag(GridMachineRewards::kLevelUpPopupTag), nullptr) << "whatever the currency";
    EXPECT_EQ(machine->getLevelUpTooltip(), nullptr);
    machine->setFreeSpinsRemaining(2);
    machine->onLevelUpScreenClosed();
    machine->onLevelUpScreenClosed();
    EXPECT_EQ(machine->getChildByTag(GridMachineRewards::kLevelUpPopupTag), nullptr);
    advanceSeconds(0.6);
    EXPECT_EQ(machine->getFreeSpinsRemaining(), 1) << "one next spin";
    // A second start could also be turned down while the first spin runs. The count would still be
    // 1 then, and this log line would be the trace of it.
    EXPECT_FALSE(logged("a spin is running: no second one"));
}

// Orders two events at the end of one spin: the celebration first, the level-up at its close.
// Before that close the level must be unchanged.
TEST_F(GridWinTest, TheDiagonalCelebrationsCloseOnceAndTheDueLevelUpFollows) {
    DiagonalProbe* machine = openDiagonal();
    ASSERT_NE(machine, nullptr);
    machine->setBet(2, 3.0);
    // Exactly 800 times the bet, the lowest win with a celebration: 2400 / 3 = 800, so "big".
    machine->setRoundWin(800.0 * 3.0);
    machine->setLevelUpDue();
    const int level = g_nLevel;
    machine->onSpinEnded();
    ASSERT_NE(machine->getChildByTag(DiagonalReelSquareMachine::kWinCelebrationTag), nullptr);
    EXPECT_EQ(machine->getShownWinScreen(), "big");
    EXPECT_EQ(g_nLevel, level) << "the level-up waits for the celebration";
    machine->onWinScreenClosed();
    machine->onWinScreenClosed();
    EXPECT_EQ(g_nLevel, level + 1) << "a second close levels up no more";
    EXPECT_EQ(machine->getChildByTag(DiagonalReelSquareMachine::kWinCelebrationTag), nullptr);
}

// A gem is worth 285 coins here and two patterns give the factor 5: 285 x 100 x 5 = 142500. The
// win joins the round win on the popup's close, and the shown amount goes back to 0, so the
// repeated close adds nothing.
TEST_F(GridWinTest, TheDiagonalBonusWinIsAddedOnce) {
    DiagonalProbe* machine = openDiagonal();
    ASSERT_NE(machine, nullptr);
    machine->setBet(1, 1.0);
    machine->setBonusPatternCount(2);
    machine->setRoundWin(0.0);
    machine->dispBonusWinLayer(100);
    ASSERT_NE(machine->getChildByTag(DiagonalReelSquareMachine::kBonusWinLayerTag), nullptr);
    EXPECT_TRUE(logged("\"bonusScore:\":100"));
    machine->removeBonusWinLayer();
    machine->removeBonusWinLayer();
    EXPECT_DOUBLE_EQ(machine->getRoundWin(), 142500.0);
    EXPECT_DOUBLE_EQ(machine->getBonusWinShown(), 0.0);
}

// The level-up popup's pictures are decoded on the workers from the bet that makes the level due: the spin's end
// that opens it, after the cache's bound has let go of what no node holds, decodes none of them.
TEST_F(GridWinTest, TheLevelUpPopupDecodesNothingInItsFrame) {
    MatchAnyMachine* machine = openMatch(true);
    ASSERT_NE(machine, nullptr);
    // Level 47, coins and the setting off are the combination that opens the popup and not the
    // tooltip.
    g_nLevel = 47;
    machine->setBetCurrency(0);
    AppSettings::setIsLevelupPopupAlwaysShownMinimized(false);
    // Past the need, so that updateLevelProgress marks the level-up as due; the pictures then have
    // their chance to be decoded ahead of onLevelUp.
    g_rSumTotalBet = 1.5f * app()->getNeededScoreForNextLevel();
    machine->updateLevelProgress();
    ASSERT_TRUE(machine->isLevelUpDue());
    EXPECT_EQ(decodesInPlaceThroughTheNextFrame([machine] { machine->onLevelUp(); }), 0u)
        << "the last: " << qx::TextureCache::getInstance()->lastDecodedInPlace();
    // Makes the zero above mean something: the popup did open, so its pictures were in fact
    // needed.
    EXPECT_NE(machine->getChildByTag(GridMachineRewards::kLevelUpPopupTag), nullptr);
}

// Level and points are set before the machines are opened, since the labels are filled on entry.
// The share is cut and not rounded, so 37.5 shows as 37%. The match machine writes the level
// plain, the diagonal one with a thousands comma.
TEST_F(GridWinTest, BothScreensShowTheLevelAndItsProgressOnEntry) {
    g_nLevel = 1234;
    g_rSumTotalBet = 0.375f * app()->getNeededScoreForNextLevel();
    ASSERT_TRUE(openBoth(true));
    ASSERT_NE(match->getLevelLabel(), nullptr);
    ASSERT_NE(diagonal->getLevelLabel(), nullptr);
    EXPECT_EQ(match->getLevelLabel()->getString(), "1234");
    EXPECT_EQ(diagonal->getLevelLabel()->getString(), "1,234");
    EXPECT_EQ(match->getLevelProgressLabel()->getString(), "37%");
    EXPECT_EQ(diagonal->getLevelProgressLabel()->getString(), "37%");
}

// The label jumps to its value at once while the bar follows at 20 points a second. For 60 points
// it needs 3 s: after 2.8 s it stands near 56, and after 3.1 s it has stopped at 60.
TEST_F(GridWinTest, TheLevelProgressBarRisesTwentyPointsASecond) {
    MatchAnyMachine* machine = openMatch(true);
    ASSERT_NE(machine, nullptr);
    qx::ProgressTimer* bar = qx::ProgressTimer::create(qx::Sprite::create());
    qx::LabelBMFont* label = qx::LabelBMFont::create("0", Tools::fontNameForName("LobbyFont"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(label, nullptr);
    machine->addChild(bar);
    machine->addChild(label);
    // Puts the test's own label and bar in place of the machine's, and leaves the other level
    // nodes out as null.
    machine->setLevelNodes(nullptr, nullptr, label, bar, nullptr);
    const float needed = app()->getNeededScoreForNextLevel();
    g_rSumTotalBet = 0.6f * needed;
    // The need is worked out before the progress that is measured against it.
    machine->calculateLevelPointNeededForNextLevel();
    machine->updateLevelProgress();
    EXPECT_EQ(label->getString(), "60%");
    advanceSeconds(2.8);
    EXPECT_LT(bar->getPercentage(), 59.f);
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 60.f);
    EXPECT_FALSE(machine->isLevelUpDue());
    // More than the need: full, and the level-up is due.
    g_rSumTotalBet = 1.5f * needed;
    machine->updateLevelProgress();
    EXPECT_EQ(label->getString(), "100%");
    EXPECT_TRUE(machine->isLevelUpDue());
    EXPECT_DOUBLE_EQ(machine->getLevelProgressFraction(), 1.0);
}

// Zero and negative needs both fall back to 200, so the progress has a positive number to be
// divided by; a positive need passes unchanged.
TEST_F(GridWinTest, AMissingNeedCountsAsTwoHundredPoints) {
    EXPECT_DOUBLE_EQ(GridMachineRewards::levelPointsNeeded(0.f), 200.0);
    EXPECT_DOUBLE_EQ(GridMachineRewards::levelPointsNeeded(-3.f), 200.0);
    EXPECT_DOUBLE_EQ(GridMachineRewards::levelPointsNeeded(350.f), 350.0);
}

}  // namespace
