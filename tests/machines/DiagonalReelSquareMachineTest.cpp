// The diagonal machine: its strips and board, the weighted draws and the boost, a spin's charge and refill,
// the eleven patterns with their filter and values, the win show and the end of the spin.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/Director.h"
#include "bonus/common/BonusSelectLayer.h"
#include "data/AppSettings.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/DiagonalReelSymbol.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

constexpr int kLengths[6] = {21, 21, 20, 20, 21, 21};
constexpr int kResults[6] = {3, 5, 6, 6, 5, 3};
// The reel slide takes 2.5 s; the end of the spin follows at most 2 s later.
constexpr double kSpinTime = 5.0;

// A half of the board, read from where a symbol stands on screen: its square from its position, its side
// from its rotation (0: the lower half).
struct BoardHalf {
    int c;
    int r;
    bool upper;
    bool operator<(const BoardHalf& o) const { return std::tie(c, r, upper) < std::tie(o.c, o.r, o.upper); }
    bool operator==(const BoardHalf& o) const { return c == o.c && r == o.r && upper == o.upper; }
};

class DiagonalReelSquareMachineTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        g_sCurrentTheme = "gears_of_fortune";
        AppSettings::setBlackDiamondBet(3);
        scene = runScene();
    }

    DiagonalReelSquareMachine* open() {
        DiagonalReelSquareMachine* machine = DiagonalReelSquareMachine::create();
        EXPECT_NE(machine, nullptr);
        if (machine) scene->addChild(machine);
        return machine;
    }

    static BoardHalf halfOf(const DiagonalReelSymbol* symbol) {
        const qx::Size window = qx::Director::getInstance()->getWinSize();
        const qx::Vec2 world = symbol->getParent()->convertToWorldSpace(symbol->getPosition());
        const int c = static_cast<int>(std::lround((world.x - window.width / 2.f + 148.f) / 75.f));
        const int r = static_cast<int>(std::lround((world.y - window.height / 2.f + 65.f) / 75.f));
        return {c, r, std::fabs(symbol->getRotation() - 180.f) < 0.01f};
    }

    // The board's symbols by the half they fill.
    static std::map<BoardHalf, DiagonalReelSymbol*> board(const DiagonalReelSquareMachine* machine) {
        std::map<BoardHalf, DiagonalReelSymbol*> halves;
        for (int reel = 0; reel < 6; ++reel) {
            for (int row = 0; row < kResults[reel]; ++row) {
                DiagonalReelSymbol* symbol = machine->getSymbolOnReel(reel, row);
                if (symbol) halves[halfOf(symbol)] = symbol;
            }
        }
        return halves;
    }

    // Types for the symbols waiting beyond the board, by the half each will fill after the next spin: every
    // lower half `lower` and every upper half `upper` unless listed (a square of two types wins nothing).
    void setNextBoard(DiagonalReelSquareMachine* machine, const std::map<BoardHalf, int>& types, int lower = 1,
                      int upper = 2) {
        for (int reel = 0; reel < 6; ++reel) {
            for (int row = 0; row < kResults[reel]; ++row) {
                const BoardHalf half = halfOf(machine->getSymbolOnReel(reel, row));
                const auto listed = types.find(half);
                const int type = listed != types.end() ? listed->second : half.upper ? upper : lower;
                machine->getSymbolOnReel(reel, kLengths[reel] - kResults[reel] + row)->setSymbolType(type);
            }
        }
    }

    // The bonus and the free spins of a spin that won both, played to their end: the crosses pulse one by
    // one (a second each), the chest selection's choice, the game's score, the bonus win's close, then the
    // winged columns pulse and the free-spins popup closes. Each callback comes twice: the second does nothing.
    void playBonusThenFreeSpins(DiagonalReelSquareMachine* machine, double score) {
        advanceSeconds(3.1);
        ASSERT_NE(dynamic_cast<BonusSelectLayer*>(machine->getChildByTag(DiagonalReelSquareMachine::kBonusGameTag)),
                  nullptr)
            << "the bonus comes first";
        EXPECT_EQ(machine->getChildByTag(DiagonalReelSquareMachine::kFreeSpinWonLayerTag), nullptr);
        for (int call = 0; call < 2; ++call) machine->onBonusBoxesLayerCloses(qx::Integer::create(1 + call));
        EXPECT_EQ(machine->getChosenBonus(), 1);
        for (int call = 0; call < 2; ++call) machine->onBonusEnded(qx::Double::create(score + call));
        for (int call = 0; call < 2; ++call) machine->removeBonusWinLayer();
        EXPECT_EQ(machine->getChildByTag(DiagonalReelSquareMachine::kFreeSpinWonLayerTag), nullptr);
        advanceSeconds(3.1);
        ASSERT_NE(machine->getChildByTag(DiagonalReelSquareMachine::kFreeSpinWonLayerTag), nullptr);
        for (int call = 0; call < 2; ++call) machine->onFreeSpinWonLayerClosed();
    }

    qx::Scene* scene = nullptr;
};

TEST_F(DiagonalReelSquareMachineTest, StripsHoldTheBoardAndSlideByTheirSteps) {
    DiagonalReelSquareMachine* machine = open();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->getSymbolDimentions().width, 75.f);
    const int slides[6] = {9, 8, 7, 7, 8, 9};
    for (int reel = 0; reel < 6; ++reel) {
        SCOPED_TRACE(reel);
        EXPECT_EQ(DiagonalReelSquareMachine::getSlideStepsForReel(reel), slides[reel]);
        EXPECT_EQ(DiagonalReelSquareMachine::getReelLength(reel), kLengths[reel]);
        EXPECT_EQ(machine->getReelNode(reel)->getChildrenCount(), static_cast<size_t>(kLengths[reel]));
        for (int row = 0; row < kLengths[reel]; ++row) {
            DiagonalReelSymbol* symbol = machine->getSymbolOnReel(reel, row);
            ASSERT_NE(symbol, nullptr);
            EXPECT_EQ(symbol->getRowIndex(), row);
            EXPECT_EQ(symbol->getReelIndex(), reel);
            EXPECT_GE(symbol->getSymbolType(), 0);
            EXPECT_LT(symbol->getSymbolType(), 5) << "type 5 has no weight";
        }
    }
    // 28 halves, each once; the two corner halves that do not exist hold nothing.
    const auto halves = board(machine);
    EXPECT_EQ(halves.size(), 28u);
    EXPECT_FALSE(halves.count({0, 0, false}));
    EXPECT_FALSE(halves.count({4, 2, true}));
    for (const auto& [half, symbol] : halves) {
        EXPECT_GE(half.c, 0);
        EXPECT_LE(half.c, 4);
        EXPECT_GE(half.r, 0);
        EXPECT_LE(half.r, 2);
        EXPECT_EQ(DiagonalReelSquareMachine::isCornerSymbol(symbol), !half.upper);
    }
    EXPECT_TRUE(halfOf(machine->getSymbolOnReel(0, 0)) == (BoardHalf{1, 0, false}));
    EXPECT_TRUE(halfOf(machine->getSymbolOnReel(0, 2)) == (BoardHalf{0, 1, false}));
    EXPECT_EQ(DiagonalReelSquareMachine::getUniqueSymbolNumber(machine->getSymbolOnReel(3, 4)), 304);
    EXPECT_EQ(machine->getSymbolOnReel(6, 0), nullptr);
    EXPECT_EQ(machine->getSymbolOnReel(0, 21), nullptr);
    EXPECT_EQ(machine->getSymbolOnReel(-1, 0), nullptr);
    EXPECT_EQ(DiagonalReelSquareMachine::getReelLength(6), 0);
    EXPECT_EQ(DiagonalReelSquareMachine::getNumberOfResultSymbolsOnReel(-1), 0);
}

TEST_F(DiagonalReelSquareMachineTest, TheStoredBetIsHeldInsideItsTable) {
    const int minimum = AppSettings::getMinBetIdxByStage("gears_of_fortune");
    ASSERT_GE(minimum, 0);
    ASSERT_LT(minimum, 5);
    struct Case {
        int64_t stored;
        double bet;
        int index;
    };
    // The black-diamond table: 1, 3, 5, 10, 15, 20, 30, 40, 50, 75, 100.
    const Case cases[] = {
        {10, 10, 3},
        {100, 100, 10},
        {1000000, 100, 10},
        {-5, nBlackDiamondBetArray[minimum], minimum},
        {0, nBlackDiamondBetArray[minimum], minimum},
        {7, nBlackDiamondBetArray[minimum], minimum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        AppSettings::setBlackDiamondBet(c.stored);
        DiagonalReelSquareMachine* machine = open();
        ASSERT_NE(machine, nullptr);
        EXPECT_DOUBLE_EQ(machine->getBet(), c.bet);
        EXPECT_EQ(machine->getBetIndex(), c.index);
        EXPECT_DOUBLE_EQ(machine->getTotalBet(), c.bet * 35);
        machine->removeFromParent();
    }
}

// A gem machine: a gem is worth 10000 coins, spread over the 35 lines.
TEST_F(DiagonalReelSquareMachineTest, GemBetsPayInCoinsAndTheLabelsCountTowardsTheWallet) {
    g_sCurrentTheme = "lady_claus";
    ASSERT_EQ(AppSettings::getCurrencyBetForTheme(g_sCurrentTheme), 1);
    AppSettings::setGemBet(5);
    qxtest::putWallet(1000.0, 0, 0);
    DiagonalReelSquareMachine* machine = open();
    ASSERT_NE(machine, nullptr);
    ASSERT_DOUBLE_EQ(machine->getBet(), 5.0);
    EXPECT_DOUBLE_EQ(machine->getBetInCoins(), 1428.0) << "floor(5 x 10000 / 35)";
    EXPECT_DOUBLE_EQ(machine->getTotalBet(), 50000.0);

    // 0 to 300 gems: a thirtieth of the gap each frame, at least one; a drop of 5 one gem a frame.
    qxtest::putWallet(1000.0, 300, 0);
    std::vector<int64_t> shown;
    for (int frame = 0; frame < 5; ++frame) {
        advance();
        shown.push_back(machine->getShownGems());
    }
    EXPECT_EQ(shown, (std::vector<int64_t>{10, 19, 28, 37, 45}));
    advanceSeconds(5.0);
    EXPECT_EQ(machine->getShownGems(), 300);
    qxtest::putWallet(1000.0, 295, 0);
    advance();
    EXPECT_EQ(machine->getShownGems(), 299);
    advanceSeconds(1.0);
    EXPECT_EQ(machine->getShownGems(), 295);
}

TEST_F(DiagonalReelSquareMachineTest, WeightedDrawsAndTheBoost) {
    DiagonalReelSquareMachine* machine = open();
    ASSERT_NE(machine, nullptr);
    struct Case {
        int boosted;
        uint32_t draw;
        int type;
    };
    // Unboosted 40, 70, 90, 110, 130 in 440; type 0 boosted 520 in 920.
    const Case cases[] = {
        {7, 39, 0},  {7, 40, 1},  {7, 109, 1}, {7, 110, 2}, {7, 309, 3}, {7, 310, 4}, {7, 439, 4}, {7, 440, 0},
        {0, 519, 0}, {0, 520, 1}, {0, 919, 4}, {0, 920, 0}, {4, 309, 3}, {4, 709, 4}, {4, 710, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.boosted) + " " + std::to_string(c.draw));
        machine->setBoostedSymbolType(c.boosted);
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_EQ(machine->generateItemWithOdds(), c.type);
    }
    // The boost: a type by a draw mod 6, then one chance in 12, 10, 8, 6, 4 (never for type 5).
    struct Boost {
        uint32_t pick;
        uint32_t chance;
        int boosted;
    };
    const Boost boosts[] = {{0, 12, 0}, {0, 1, 7}, {10, 8, 4}, {4, 5, 7}, {5, 0, 7}, {9, 18, 3}};
    for (const Boost& b : boosts) {
        SCOPED_TRACE(b.pick);
        RandomSource::setScriptedSequence({b.pick, b.chance});
        machine->increaseOddsForSpecificSymbol();
        EXPECT_EQ(machine->getBoostedSymbolType(), b.boosted);
    }
}

TEST_F(DiagonalReelSquareMachineTest, NeighboursFollowTheBoardEdges) {
    DiagonalReelSquareMachine* machine = open();
    ASSERT_NE(machine, nullptr);
    const auto halves = board(machine);
    // Across the diagonal for up and right from a lower half (down and left from an upper one), across the
    // square's own edge otherwise.
    auto across = [](const BoardHalf& h, int type) -> BoardHalf {
        if (!h.upper) {
            switch (type) {
                case NEIGHBOR_UP:
                case NEIGHBOR_RIGHT:
                    return {h.c, h.r, true};
                case NEIGHBOR_DOWN:
                    return {h.c, h.r - 1, true};
                default:
                    return {h.c - 1, h.r, true};
            }
        }
        switch (type) {
            case NEIGHBOR_UP:
                return {h.c, h.r + 1, false};
            case NEIGHBOR_RIGHT:
                return {h.c + 1, h.r, false};
            default:
                return {h.c, h.r, false};
        }
    };
    int checked = 0;
    for (const auto& [half, symbol] : halves) {
        for (int type = NEIGHBOR_UP; type <= NEIGHBOR_LEFT; ++type) {
            const auto expected = halves.find(across(half, type));
            DiagonalReelSymbol* neighbour = machine->getNeighborForSymbol(symbol, type);
            if (expected != halves.end()) {
                EXPECT_EQ(neighbour, expected->second)
                    << half.c << "," << half.r << (half.upper ? "U" : "L") << " type " << type;
                ++checked;
            } else if (neighbour) {
                // Off the board: only the strip's own next symbol, hidden beyond it.
                EXPECT_EQ(neighbour->getReelIndex(), symbol->getReelIndex());
                EXPECT_FALSE(DiagonalReelSquareMachine::isResultSymbol(neighbour));
            }
        }
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(machine->getNeighborForSymbol(nullptr, NEIGHBOR_UP), nullptr);
    EXPECT_EQ(machine->getNeighborForSymbol(machine->getSymbolOnReel(0, 0), 4), nullptr);
}

TEST_F(DiagonalReelSquareMachineTest, PatternValues) {
    struct Case {
        int pattern;
        int type;
        double value;
    };
    const Case cases[] = {{0, 0, 2800}, {8, 5, 60}, {10, 1, 920}, {3, 2, 770}, {7, 5, 136},
                          {9, 4, 620},  {11, 0, 0}, {0, 6, 0},    {-1, 0, 0},  {0, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(DiagonalReelSquareMachine::getSymbolWinValueOnPattern(c.pattern, c.type), c.value)
            << c.pattern << " " << c.type;
    }
    EXPECT_TRUE(DiagonalReelSquareMachine::isPatternContainedInPattern({}, {}));
}

// Every draw 0: every symbol is of type 0 and the refill is boosted towards type 0 as well.
TEST_F(DiagonalReelSquareMachineTest, AnAllTypeZeroBoardKeepsTwelveRecordsAndPaysOnce) {
    RandomSource::setScriptedSequence({0});
    DiagonalReelSquareMachine* machine = open();
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(machine->getBetCurrency(), 2);
    const double betInCoins = machine->getBetInCoins();
    ASSERT_DOUBLE_EQ(betInCoins, 3.0);
    const int64_t diamonds = g_rMyBlackDiamonds;
    machine->setFreeSpinsRemaining(0);
    machine->onSpin();
    EXPECT_EQ(g_rMyBlackDiamonds, diamonds - 3) << "a black-diamond spin costs the bet";
    EXPECT_FALSE(machine->isTouchEnabledForPlay());
    advanceSeconds(kSpinTime);

    const auto& records = machine->getWinningPatterns();
    ASSERT_EQ(records.size(), 12u);
    std::multiset<int> patterns;
    double previous = 0.0;
    for (const auto& record : records) {
        patterns.insert(record->getWinPattern());
        const double value = DiagonalReelSquareMachine::getSymbolWinValueOnPattern(record->getWinPattern(), 0);
        EXPECT_GE(value, previous) << "ascending by value";
        previous = value;
    }
    EXPECT_EQ(patterns, (std::multiset<int>{0, 1, 1, 2, 3, 3, 9, 9, 9, 10, 10, 10}));
    EXPECT_DOUBLE_EQ(machine->getRoundWin(), 17700.0 * betInCoins);
    // Three crosses: a score of 100 pays 3 x 100 x 10 with the spin; three winged columns win 30 free spins.
    playBonusThenFreeSpins(machine, 100.0);
    EXPECT_DOUBLE_EQ(machine->getRoundWin(), 17700.0 * betInCoins + 3000.0);
    EXPECT_EQ(machine->getFreeSpinsRemaining(), 30);
    EXPECT_EQ(g_rMyBlackDiamonds, diamonds - 3 + 53100 + 3000);
    EXPECT_EQ(AppSettings::getBlackDiamonds(), g_rMyBlackDiamonds);
    EXPECT_EQ(machine->getAllMatchingPatterns(PATTERN_CROSS).size(), 3u);
    EXPECT_FALSE(machine->isBonusWon()) << "the bonus flow has run";
    EXPECT_EQ(machine->getBonusPatternCount(), 3);
    EXPECT_EQ(machine->getFreeSpinPatternCount(), 3);
    // 17700 times the bet: the vellora screen, and the spin waits for it.
    EXPECT_EQ(machine->getShownWinScreen(), "vellora");
    EXPECT_TRUE(machine->isSpinInProgress());

    // The screen's close goes on once: a second close starts no second spin.
    machine->setFreeSpinsRemaining(2);
    machine->onWinScreenClosed();
    machine->onWinScreenClosed();
    EXPECT_FALSE(machine->isSpinInProgress());
    advanceSeconds(0.6);
    EXPECT_EQ(machine->getFreeSpinsRemaining(), 1);
    EXPECT_EQ(g_rMyBlackDiamonds, diamonds - 3 + 53100 + 3000) << "a free spin charges nothing";
}

// The win label follows the round win as the patterns are added, and holds it for the first second of the next
// spin.
TEST_F(DiagonalReelSquareMachineTest, TheWinLabelShowsThePatternWinsUntilASecondIntoTheNextSpin) {
    RandomSource::seed(5);
    DiagonalReelSquareMachine* machine = open();
    ASSERT_NE(machine, nullptr);
    ASSERT_NE(machine->getWinLabel(), nullptr);
    // One square of type 0 in the middle of the board: 225 times a bet in coins of 3.
    setNextBoard(machine, {{{2, 1, false}, 0}, {{2, 1, true}, 0}});
    machine->onSpin();
    advanceSeconds(kSpinTime);
    ASSERT_EQ(machine->getWinningPatterns().size(), 1u);
    ASSERT_DOUBLE_EQ(machine->getRoundWin(), 675.0);
    EXPECT_EQ(machine->getWinLabel()->getString(), "675");
    machine->onSpin();
    advanceSeconds(0.9);
    EXPECT_EQ(machine->getWinLabel()->getString(), "675");
    advanceSeconds(0.2);
    EXPECT_EQ(machine->getWinLabel()->getString(), "0");
}

TEST_F(DiagonalReelSquareMachineTest, ASpinBringsTheWaitingSymbolsAndRefillsEveryStrip) {
    RandomSource::seed(42);
    DiagonalReelSquareMachine* machine = open();
    ASSERT_NE(machine, nullptr);
    std::vector<std::vector<DiagonalReelSymbol*>> waiting(6);
    for (int reel = 0; reel < 6; ++reel) {
        for (int row = kLengths[reel] - kResults[reel]; row < kLengths[reel]; ++row) {
            waiting[reel].push_back(machine->getSymbolOnReel(reel, row));
        }
    }
    const qx::Vec2 start = machine->getReelNode(5)->getPosition();
    machine->onSpin();
    advanceSeconds(kSpinTime);
    for (int reel = 0; reel < 6; ++reel) {
        SCOPED_TRACE(reel);
        EXPECT_EQ(machine->getReelNode(reel)->getChildrenCount(), static_cast<size_t>(kLengths[reel]));
        for (int row = 0; row < kLengths[reel]; ++row) {
            DiagonalReelSymbol* symbol = machine->getSymbolOnReel(reel, row);
            ASSERT_NE(symbol, nullptr);
            EXPECT_EQ(symbol->getRowIndex(), row);
            EXPECT_LT(symbol->getSymbolType(), 5);
            if (row < kResults[reel]) {
                EXPECT_EQ(symbol, waiting[reel][row]);
            }
            EXPECT_FLOAT_EQ(symbol->getRotation(), DiagonalReelSquareMachine::getRotationOfSymbolOnReel(reel, row));
        }
    }
    EXPECT_EQ(machine->getReelNode(5)->getPosition(), start);
    EXPECT_EQ(machine->getBoostedSymbolType(), DiagonalReelSquareMachine::kNoBoost);
}

TEST_F(DiagonalReelSquareMachineTest, FundsAndFreeSpins) {
    struct Case {
        const char* name;
        int64_t diamonds;
        int freeSpins;
        bool spins;
        int64_t charged;
        int freeSpinsAfter;
    };
    const Case cases[] = {
        {"a paid spin", 100, 0, true, 3, 0},
        {"short by one", 2, 0, false, 0, 0},
        {"a free spin with nothing", 0, 3, true, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qxtest::putWallet(1000.0, 0, c.diamonds);
        RandomSource::seed(7);
        DiagonalReelSquareMachine* machine = open();
        ASSERT_NE(machine, nullptr);
        machine->setFreeSpinsRemaining(c.freeSpins);
        const qx::Vec2 start = machine->getReelNode(0)->getPosition();
        machine->onSpin();
        EXPECT_EQ(g_rMyBlackDiamonds, c.diamonds - c.charged);
        EXPECT_EQ(machine->getFreeSpinsRemaining(), c.freeSpinsAfter);
        EXPECT_EQ(machine->isSpinInProgress(), c.spins);
        EXPECT_FALSE(machine->isTouchEnabledForPlay());
        EXPECT_EQ(machine->getChildByTag(DiagonalReelSquareMachine::kStoreTag) != nullptr, !c.spins)
            << "a refused spin opens the black-diamond store";
        advanceSeconds(1.0);
        EXPECT_EQ(machine->getReelNode(0)->getPosition() != start, c.spins) << "the strips move only when charged";
        if (!c.spins) {
            machine->removeBlackDiamondStore();
            EXPECT_TRUE(machine->isTouchEnabledForPlay()) << "the store's close gives the buttons back";
        }
        machine->removeFromParent();
    }
}

TEST_F(DiagonalReelSquareMachineTest, ShapesInsideAWinningShapeDoNotPay) {
    auto column = [](std::map<BoardHalf, int>& m, int c) {
        for (int r = 0; r < 3; ++r) m[{c, r, false}] = m[{c, r, true}] = 0;
    };
    auto row1 = [](std::map<BoardHalf, int>& m, int from, int to) {
        for (int c = from; c <= to; ++c) m[{c, 1, false}] = m[{c, 1, true}] = 0;
    };
    std::map<BoardHalf, int> cross;
    column(cross, 2);
    row1(cross, 1, 3);
    std::map<BoardHalf, int> winged;
    column(winged, 2);
    winged[{1, 0, true}] = winged[{3, 2, false}] = 0;
    std::map<BoardHalf, int> square;
    square[{2, 1, false}] = square[{2, 1, true}] = 3;
    struct Case {
        const char* name;
        std::map<BoardHalf, int> types;
        std::multiset<int> patterns;
        double value;
    };
    const Case cases[] = {
        {"no win", {}, {}, 0},
        {"a square", square, {PATTERN_SQUARE}, 130},
        {"a cross holds its column and squares", cross, {PATTERN_CROSS}, 1300},
        {"a winged column holds its column", winged, {PATTERN_WINGED_COLUMN}, 1100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RandomSource::seed(11);
        DiagonalReelSquareMachine* machine = open();
        ASSERT_NE(machine, nullptr);
        setNextBoard(machine, c.types);
        machine->onSpin();
        advanceSeconds(kSpinTime);
        std::multiset<int> patterns;
        for (const auto& record : machine->getWinningPatterns()) patterns.insert(record->getWinPattern());
        EXPECT_EQ(patterns, c.patterns);
        EXPECT_DOUBLE_EQ(machine->getRoundWin(), c.value * machine->getBetInCoins());
        machine->removeFromParent();
    }

    // Two crosses that share squares both pay; no square inside them pays.
    std::map<BoardHalf, int> two;
    column(two, 1);
    column(two, 2);
    row1(two, 0, 3);
    RandomSource::seed(11);
    DiagonalReelSquareMachine* machine = open();
    ASSERT_NE(machine, nullptr);
    setNextBoard(machine, two);
    machine->onSpin();
    advanceSeconds(kSpinTime);
    EXPECT_EQ(machine->getAllMatchingPatterns(PATTERN_CROSS).size(), 2u);
    EXPECT_TRUE(machine->getAllMatchingPatterns(PATTERN_SQUARE).empty());
    EXPECT_TRUE(machine->getAllMatchingPatterns(PATTERN_COLUMN).empty());
}

TEST_F(DiagonalReelSquareMachineTest, AutoSpinRunsUntilATouchStopsIt) {
    qxtest::putWallet(1000.0, 0, 100);
    RandomSource::seed(3);
    DiagonalReelSquareMachine* machine = open();
    ASSERT_NE(machine, nullptr);
    machine->onAutoSpin();
    EXPECT_TRUE(machine->isAutoSpinOn());
    EXPECT_TRUE(machine->isSpinInProgress()) << "one spin at once";
    EXPECT_NE(machine->getChildByTag(DiagonalReelSquareMachine::kAutoSpinStopMenuTag), nullptr);
    // Each spin's end starts the next (a win screen would wait for its close: scripted boards have none).
    int spins = 0;
    int64_t last = g_rMyBlackDiamonds;
    for (int i = 0; i < 40 && spins < 3; ++i) {
        advanceSeconds(0.5);
        if (!machine->getShownWinScreen().empty()) machine->onWinScreenClosed();
        if (g_rMyBlackDiamonds < last) ++spins;
        last = g_rMyBlackDiamonds;
    }
    EXPECT_GE(spins, 2);
    // Auto spin switched off and on again while a spin runs starts no second spin beside it.
    if (!machine->isSpinInProgress()) machine->simulateSpin();
    ASSERT_TRUE(machine->isSpinInProgress());
    const int64_t before = g_rMyBlackDiamonds;
    machine->onAutoSpin();
    machine->onAutoSpin();
    machine->simulateSpin();
    EXPECT_EQ(g_rMyBlackDiamonds, before);
    EXPECT_EQ(machine->getReelNode(0)->getNumberOfRunningActions(), 1u) << "one slide on the strip";
    qx::MenuItem* spin = machine->getSpinButton();
    tap(spin->getParent()->convertToWorldSpace(spin->getPosition()));
    EXPECT_FALSE(machine->isAutoSpinOn());
    EXPECT_EQ(machine->getChildByTag(DiagonalReelSquareMachine::kAutoSpinStopMenuTag), nullptr);
    advanceSeconds(10.0);
    if (!machine->getShownWinScreen().empty()) machine->onWinScreenClosed();
    EXPECT_FALSE(machine->isSpinInProgress());
    EXPECT_TRUE(machine->isTouchEnabledForPlay());
}

TEST_F(DiagonalReelSquareMachineTest, TheNextSpinEndsTheWinShow) {
    RandomSource::setScriptedSequence({0});
    DiagonalReelSquareMachine* machine = open();
    ASSERT_NE(machine, nullptr);
    machine->onSpin();
    advanceSeconds(kSpinTime);
    playBonusThenFreeSpins(machine, 100.0);
    machine->setFreeSpinsRemaining(0);
    machine->onWinScreenClosed();
    // The show repeats: its one-by-one marks start 1.6 s after each darkening.
    advanceSeconds(1.7);
    ASSERT_TRUE(machine->getDarkeningOverlay()->isVisible());
    EXPECT_GT(machine->getDarkeningOverlay()->getChildrenCount(), 0u);
    machine->onSpin();
    EXPECT_FALSE(machine->getDarkeningOverlay()->isVisible());
    EXPECT_EQ(machine->getDarkeningOverlay()->getChildrenCount(), 0u);
    // The marks that were still waiting belong to the last board: none is made.
    advanceSeconds(1.5);
    EXPECT_EQ(machine->getDarkeningOverlay()->getChildrenCount(), 0u);
}

}  // namespace
