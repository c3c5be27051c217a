// Reel symbol generation: the rule of one special symbol of each kind per reel's result rows (a table of
// draws, redraws and forced rows), the headless grid fill and the stage's reel fill from an injected random
// sequence in both odds modes, and the result-grid accessors.

#include <algorithm>
#include <string>
#include <vector>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "base/Scheduler.h"
#include "data/SymbolType.h"
#include "net/NetFixture.h"
#include "nodes/Scene.h"
#include "stage/EvaluationStage.h"
#include "stage/ReelSymbolGenerator.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "stage/WeightedSymbolDraw.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using stagetest::EvaluationStage;
using stagetest::symbolCode;

constexpr int N = ReelSymbolGenerator::kNoForcedSymbol;

// The 16 standard entries (entry = type); the jackpot entry is a jackpot symbol unless told otherwise.
ReelSymbolGenerator standardGenerator(bool jackpotIsJackpotSymbol = true) {
    std::vector<int> types(16);
    std::vector<bool> jackpots(16, false);
    for (int i = 0; i < 16; ++i) types[i] = i;
    jackpots[JACKPOT_SYMBOL] = jackpotIsJackpotSymbol;
    ReelSymbolGenerator generator;
    generator.setEntries(types, jackpots);
    return generator;
}

std::string entriesText(const std::vector<int>& entries) {
    static const char kCodes[] = "0123456789-SBJMW";
    std::string text;
    for (int e : entries) text += e >= 0 && e < 16 ? kCodes[e] : '?';
    return text;
}

// The generator alone, its draws from the game's random source (given back after each case).
class ReelSymbolGeneratorTest : public qxtest::GameTest {};

TEST_F(ReelSymbolGeneratorTest, ResultRowsKeepOneRandomSpecialOfEachKind) {
    struct Case {
        const char* name;
        // Bottom, middle, top: the forced type ('.' none) and the drawn entry of each row.
        const char* forced;
        const char* drawn;
        // Redraws, in order.
        const char* redraws;
        bool jackpotIsJackpotSymbol;
        const char* rows;
        const char* flags;  // scatter, mystery box, bonus, jackpot
    };
    const Case cases[] = {
        {"no specials", "...", "123", "", true, "123", "0000"},
        {"a second random scatter is drawn again", "...", "SS4", "SS7", true, "S74", "1000"},
        {"a redraw that lands on another kind keeps it, unflagged", "...", "SS4", "B", true, "SB4", "1000"},
        {"three kinds on one reel", "...", "SBM", "", true, "SBM", "1110"},
        {"a second jackpot symbol is drawn again", "...", "JJ1", "J2", true, "J21", "0001"},
        {"a jackpot entry that is not a jackpot symbol is not guarded", "...", "JJ1", "", false, "JJ1", "0000"},
        {"a forced scatter and a random scatter share the reel", "S..", "9S1", "", true, "SS1", "1000"},
        {"forced rows are never drawn again", "SS.", "994", "", true, "SS4", "1000"},
        {"a forced mystery box and a forced bonus are flagged", "MB.", "995", "", true, "MB5", "0110"},
        {"wilds are not special here", "...", "WWW", "", true, "WWW", "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReelSymbolGenerator generator = standardGenerator(c.jackpotIsJackpotSymbol);
        generator.beginReel();
        std::string redraws = c.redraws;
        size_t next = 0;
        std::vector<int> rows;
        for (int row = 0; row < 3; ++row) {
            const int forced = c.forced[row] == '.' ? N : symbolCode(c.forced[row]);
            rows.push_back(generator.resultRowEntry(forced, symbolCode(c.drawn[row]), [&] {
                EXPECT_LT(next, redraws.size()) << "more redraws than scripted";
                return next < redraws.size() ? symbolCode(redraws[next++]) : 0;
            }));
        }
        EXPECT_EQ(entriesText(rows), c.rows);
        EXPECT_EQ(next, redraws.size()) << "every scripted redraw used";
        std::string flags;
        for (int kind = 0; kind < ReelSymbolGenerator::SPECIAL_COUNT; ++kind) {
            flags += generator.hasSpecial(static_cast<ReelSymbolGenerator::Special>(kind)) ? '1' : '0';
        }
        EXPECT_EQ(flags, c.flags);
    }
}

TEST_F(ReelSymbolGeneratorTest, EntryForTypeAndEndlessRedraws) {
    ReelSymbolGenerator generator = standardGenerator();
    EXPECT_EQ(generator.entryForType(WILD_SYMBOL), 15);
    EXPECT_EQ(generator.entryForType(16), 0) << "a forced type the table lacks takes entry 0";
    generator.beginReel();
    EXPECT_EQ(generator.resultRowEntry(16, 3, [] { return 3; }), 0);
    // Odds that only ever give scatters cannot keep a second one off the reel: the fill stops after the
    // limit instead of drawing for ever.
    generator.resultRowEntry(N, SCATTER_SYMBOL, [] { return SCATTER_SYMBOL; });
    int redraws = 0;
    EXPECT_EQ(generator.resultRowEntry(N, SCATTER_SYMBOL,
                                       [&] {
                                           ++redraws;
                                           return SCATTER_SYMBOL;
                                       }),
              SCATTER_SYMBOL);
    EXPECT_EQ(redraws, ReelSymbolGenerator::kMaxRedraws);
}

// The generator's draw (a table worked out per weight set) against WeightedSymbolDraw's walk, value by value,
// in both modes, including weights that leave part of the total uncovered and 32-bit values far above it.
TEST_F(ReelSymbolGeneratorTest, DrawMatchesTheWeightedDrawForEveryValue) {
    struct Weights {
        std::vector<int> weights;
        int total;
    };
    const Weights sets[] = {
        {{5, 0, 5}, 10}, {{50, 50}, 100}, {{3, 1, 0, 7, 2}, 20}, {{1, 2, 4}, 7}, {{120, 33, 0, 61, 9, 300}, 523},
    };
    for (const Weights& set : sets) {
        for (bool network : {true, false}) {
            SCOPED_TRACE(testing::Message() << (network ? "network" : "classic") << " total " << set.total);
            ReelSymbolGenerator generator;
            generator.setWeights(set.weights, set.total, network);
            std::vector<uint32_t> values;
            for (uint32_t v = 0; v < 1000; ++v) values.push_back(v);
            for (uint32_t k = 0; k < 200; ++k) values.push_back(0xFFFFFFFFu - k * 7919u);
            for (uint32_t k = 0; k < 200; ++k) values.push_back(0x80000000u + k * 104729u);
            for (uint32_t value : values) {
                RandomSource::setScriptedSequence({value});
                const int expected = network ? WeightedSymbolDraw::drawNetwork(set.weights, set.total)
                                             : WeightedSymbolDraw::drawClassic(set.weights, set.total);
                RandomSource::setScriptedSequence({value});
                ASSERT_EQ(generator.draw(), expected) << "value " << value;
            }
        }
    }
}

// Equal weights 1 for the 15 drawable entries (10 has none): network value v draws the v-th of them.
std::vector<int> evenWeights() {
    std::vector<int> weights(16, 1);
    weights[RANDOM_SYMBOL] = 0;
    return weights;
}

uint32_t networkValueFor(int entry) {
    return static_cast<uint32_t>(entry < RANDOM_SYMBOL ? entry : entry - 1);
}

// A percentage inside the entry's share of 100 / 15 (the bounds themselves go to the earlier entry).
uint32_t classicValueFor(int entry) {
    const int ordinal = entry < RANDOM_SYMBOL ? entry : entry - 1;
    return ordinal == 0 ? 0u : static_cast<uint32_t>(ordinal * 100 / 15 + 1);
}

std::vector<uint32_t> sequenceFor(const std::string& entries, bool network) {
    std::vector<uint32_t> values;
    for (char c : entries) {
        const int entry = symbolCode(c);
        if (entry >= 0) values.push_back(network ? networkValueFor(entry) : classicValueFor(entry));
    }
    return values;
}

TEST_F(ReelSymbolGeneratorTest, HeadlessGridFromAnInjectedSequence) {
    for (bool network : {true, false}) {
        SCOPED_TRACE(network ? "network odds" : "classic odds");
        ReelSymbolGenerator generator = standardGenerator();
        generator.setWeights(evenWeights(), 15, network);
        // Reel by reel, bottom row first; reel 2 draws a second scatter and draws again (7).
        RandomSource::setScriptedSequence(sequenceFor("123 SS7 4 456 WBM 9JJ1", network));
        int grid[15];
        generator.fillGrid(grid);
        std::vector<int> cells(grid, grid + 15);
        // Cell order, top row first: reel 1 is 3/2/1 from the top.
        EXPECT_EQ(entriesText(cells),
                  "346M1"
                  "275BJ"
                  "1S4W9");
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 17u) << "15 rows and two redraws";
    }
}

class ReelGenerationTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        ASSERT_NE(stage, nullptr);
        SymbolRatesService* rates = stage->getSymbolRatesService();
        ASSERT_NE(rates, nullptr);
        std::map<int, int> odds;
        const std::vector<int> weights = evenWeights();
        for (int i = 0; i < 16; ++i) odds[i] = weights[i];
        rates->overrideSpecificOddsWithOddsDictionary(odds);
        ASSERT_EQ(rates->returnRateTotalNum(), 15);
    }

    std::string reelText(int reel) {
        std::string text;
        static const char kCodes[] = "0123456789-SBJMW";
        for (int i = 0; i < stage->m_nReelLength[reel]; ++i) {
            SymbolSprite* symbol = stage->m_pReelSymbols[reel][i];
            text += symbol && symbol->getSymbolInfo() ? kCodes[symbol->getSymbolInfo()->getNType()] : '.';
        }
        return text;
    }
};

TEST_F(ReelGenerationTest, GenerateRandomIdxInBothModes) {
    for (const char* theme : {"mad_scatter", "casino"}) {
        SCOPED_TRACE(theme);
        const bool network = std::string(theme) == "mad_scatter";
        stage->m_sThemeTag = theme;
        RandomSource::setScriptedSequence(sequenceFor("0 5 9 S B J M W", network));
        std::string drawn;
        for (int i = 0; i < 8; ++i) drawn += entriesText({stage->generateRandomIdx()});
        EXPECT_EQ(drawn, "059SBJMW");
    }
    stage->m_sThemeTag = "casino";
}

TEST_F(ReelGenerationTest, FillReelsFromAnInjectedSequence) {
    stage->m_sThemeTag = "mad_scatter";
    for (int reel = 0; reel < 5; ++reel) stage->setSymbolsCountOnColumn(reel, 9);
    // Each reel: positions 4 (run-up), 5, 6, 7 (bottom, middle, top rows) and 8 (the spare). Reel 1 holds a
    // scatter only in its run-up and spare; reel 2 draws a second scatter into its rows and draws again;
    // reel 4 gets a scatter in its rows.
    const std::string draws =
        "S123S"
        "0SS4"
        "7"
        "5"
        "66666"
        "7S888"
        "99999";
    RandomSource::setScriptedSequence(sequenceFor(draws, true));
    for (int reel = 0; reel < 5; ++reel) stage->fillReel(reel);
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 26u);
    EXPECT_EQ(reelText(0).substr(4), "S123S");
    EXPECT_EQ(reelText(1).substr(4), "0S475");
    EXPECT_EQ(reelText(2).substr(4), "66666");
    EXPECT_EQ(reelText(3).substr(4), "7S888");
    EXPECT_EQ(reelText(4).substr(4), "99999");
    const bool scatters[5] = {false, true, false, true, false};
    for (int reel = 0; reel < 5; ++reel) EXPECT_EQ(stage->m_bReelHasScatter[reel], scatters[reel]) << reel;
}

TEST_F(ReelGenerationTest, ForcedRowsTakeTheirType) {
    stage->m_sThemeTag = "mad_scatter";
    for (int reel = 0; reel < 5; ++reel) stage->setSymbolsCountOnColumn(reel, 8);
    stage->forced[0][2] = WILD_SYMBOL;     // top row, reel 3
    stage->forced[2][2] = SCATTER_SYMBOL;  // bottom row, reel 3
    stage->forced[1][4] = 16;              // a type the table lacks: entry 0
    RandomSource::setScriptedSequence(sequenceFor("1111 2222 3S33 4444 5555", true));
    for (int reel = 0; reel < 5; ++reel) stage->fillReel(reel);
    // Positions 4, 5, 6, 7: bottom, middle, top, spare. The drawn scatter joins the forced one.
    EXPECT_EQ(reelText(2).substr(4), "SSW3");
    EXPECT_EQ(reelText(4).substr(4), "5055");
    EXPECT_TRUE(stage->m_bReelHasScatter[2]);
    EXPECT_FALSE(stage->m_bReelHasScatter[4]);
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 20u) << "forced rows still draw, as the fill does";
}

TEST_F(ReelGenerationTest, ResultGridAccessors) {
    stage->setGrid("01234|56789|SBJMW");
    EXPECT_EQ(stage->getCurrentResultSymbolAtRow(0, 4)->getSymbolInfo()->getNType(), 4) << "top right";
    EXPECT_EQ(stage->getCurrentResultSymbolAtRow(2, 0)->getSymbolInfo()->getNType(), SCATTER_SYMBOL) << "bottom left";
    EXPECT_EQ(stage->getCurrentResultSymbolAtRow(3, 0), nullptr);
    EXPECT_EQ(stage->getCurrentResultSymbolAtRow(0, 5), nullptr);
    EXPECT_EQ(stage->getSymbolAtRow(0, 0)->getSymbolInfo()->getNType(), SCATTER_SYMBOL)
        << "strip entry 0 is the bottom";
    EXPECT_EQ(stage->getSymbolAtRow(5, 0), nullptr);
    const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15};
    EXPECT_EQ(stage->getResultSymbols(), expected);
    EXPECT_EQ(stage->getResultSymbolSprites().size(), 15u);
    EXPECT_EQ(stage->returnIdxBySymbolIdx(WILD_SYMBOL), 15);
    EXPECT_EQ(stage->returnIdxBySymbolIdx(17), 0);
    EXPECT_EQ(stage->getSymbolInfoForSymbolType(16), nullptr);
    EXPECT_EQ(stage->getSymbolsForReel(5), nullptr);
    EXPECT_EQ(stage->getReelLength(-1), 0);
    EXPECT_TRUE(stage->isSymbolExistsInResults(13, {11, 13}));
    EXPECT_FALSE(stage->isSymbolExistsInResults(12, {11, 13}));
}

TEST_F(ReelGenerationTest, OffsetResultSymbolsAndTopVisible) {
    stage->m_sThemeTag = "mad_scatter";
    stage->setSymbolsCountOnColumn(0, 12);
    RandomSource::setScriptedSequence(sequenceFor("01234567", true));
    stage->fillReel(0);
    ASSERT_EQ(reelText(0).substr(4), "01234567");
    SymbolSprite** symbols = stage->getSymbolsForReel(0);
    for (int i = 0; i < 12; ++i) symbols[i]->setM_fVisible(i <= 5);
    EXPECT_EQ(stage->getTopVisibleSymbol(symbols, 12), 5);
    EXPECT_TRUE(stage->isReelSpinning(symbols, 12)) << "12 - 5 > 4";
    EXPECT_FALSE(stage->isReelSpinning(symbols, 9));
    // The result (positions 8 to 11) moves down by 3 to positions 5 to 8; 9 to 11 are dropped.
    stage->offSetResultSymbols(symbols, 12, 3);
    stage->setSymbolsCountOnColumn(0, 9);
    EXPECT_EQ(reelText(0).substr(4), "04567");
    for (int i = 9; i < 12; ++i) EXPECT_EQ(symbols[i], nullptr);
    stage->offSetResultSymbols(symbols, 9, 9);
    EXPECT_TRUE(logged("BaseStage::offSetResultSymbols - cannot move a reel of 9 by 9"));
}

}  // namespace

namespace {

TEST_F(ReelGenerationTest, HeadlessGridDrawsTheRowsOfTheFill) {
    stage->m_sThemeTag = "mad_scatter";
    stage->forced[0][2] = WILD_SYMBOL;  // headless spins have no forced rows
    stage->beginHeadlessSpins();
    // As the fill's rows: reel by reel from the bottom; reel 2 draws a second scatter and draws again (7).
    RandomSource::setScriptedSequence(sequenceFor("123 SS7 4 456 WBM 9JJ1", true));
    int grid[15];
    stage->fillResultGrid(grid);
    EXPECT_EQ(entriesText(std::vector<int>(grid, grid + 15)),
              "346M1"
              "275BJ"
              "1S4W9");
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 17u);
    const bool scatters[5] = {false, true, false, false, false};
    const bool jackpots[5] = {false, false, false, false, true};
    for (int reel = 0; reel < 5; ++reel) {
        EXPECT_EQ(stage->m_bReelHasScatter[reel], scatters[reel]) << reel;
        EXPECT_EQ(stage->m_bReelHasJackpot[reel], jackpots[reel]) << reel;
    }
    EXPECT_TRUE(stage->m_bReelHasMysteryBox[3]);
    EXPECT_TRUE(stage->m_bReelHasBonus[3]);
}

TEST_F(ReelGenerationTest, StoppedReelsLendTheirSymbolsToTheNextFill) {
    stage->m_sThemeTag = "mad_scatter";
    stage->setSymbolsCountOnColumn(0, 12);
    RandomSource::setScriptedSequence(sequenceFor("01234567", true));
    stage->fillReel(0);
    qx::AutoreleasePool::getInstance()->clear();
    SymbolSprite** symbols = stage->getSymbolsForReel(0);
    std::vector<SymbolSprite*> before(symbols, symbols + 12);
    // A symbol something else holds (a surprise's list) is not turned into another.
    SymbolSprite* held = symbols[4];
    held->retain();
    // What a feature laid on the pictures (a stuck picture that moved away with the reel) goes with the reuse.
    for (int i = 0; i < 8; ++i) {
        if (before[i] && before[i]->getM_sprite()) before[i]->getM_sprite()->addChild(qx::Node::create());
    }
    // The stop: the result moves to positions 0 to 3; the old result and the run-up are kept for reuse.
    stage->removeBeforeSprites1();
    ASSERT_EQ(stage->getReelLength(0), 4);
    EXPECT_EQ(held->getM_sprite()->getParent(), nullptr) << "a symbol off the reel is off the screen";

    stage->setSymbolsCountOnColumn(0, 12);
    RandomSource::setScriptedSequence(sequenceFor("SBMW9876", true));
    stage->fillReel(0);
    EXPECT_EQ(reelText(0).substr(4), "SBMW9876");
    // The old result and the run-up, but the held one, are what the fill takes first.
    std::vector<SymbolSprite*> kept;
    for (int i = 0; i < 8; ++i) {
        if (before[i] && before[i] != held) kept.push_back(before[i]);
    }
    size_t reused = 0;
    for (int i = 4; i < 12; ++i) {
        SymbolSprite* symbol = symbols[i];
        EXPECT_NE(symbol, held);
        reused += static_cast<size_t>(std::count(kept.begin(), kept.end(), symbol));
        // Each shows its own record's picture, on the screen, as a new symbol would.
        SymbolSprite* fresh = SymbolSprite::create(symbol->getSymbolInfo());
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(symbol->getM_sprite()->getTexture(), fresh->getM_sprite()->getTexture()) << i;
        EXPECT_EQ(symbol->getM_sprite()->getParent(), stage) << i;
        EXPECT_FLOAT_EQ(symbol->getM_sprite()->getScale(), 1.f);
        EXPECT_EQ(symbol->getM_sprite()->getChildrenCount(), 0u) << i;
        fresh->release();
    }
    EXPECT_GE(kept.size(), 3u);
    EXPECT_EQ(reused, std::min<size_t>(kept.size(), 8));
    held->release();
}

TEST_F(ReelGenerationTest, KeptPicturesStayOnTheStageHiddenAndStillUntilTheNextFill) {
    stage->m_sThemeTag = "mad_scatter";
    stage->setSymbolsCountOnColumn(0, 12);
    RandomSource::setScriptedSequence(sequenceFor("01234567", true));
    stage->fillReel(0);
    qx::AutoreleasePool::getInstance()->clear();
    SymbolSprite** symbols = stage->getSymbolsForReel(0);
    qx::Scheduler* scheduler = qx::Director::getInstance()->getScheduler();
    const size_t timers = scheduler->timerCount();
    // What the stop takes off the reel, each picture with an action and a timer still on it.
    std::vector<qx::Sprite*> leaving;
    for (int i = 0; i < 8; ++i) {
        if (!symbols[i] || !symbols[i]->getM_sprite()) continue;
        qx::Sprite* picture = symbols[i]->getM_sprite();
        picture->runAction(qx::RepeatForever::create(qx::RotateBy::create(1.f, 90.f)));
        picture->schedule([](float) {}, "feature");
        leaving.push_back(picture);
    }
    ASSERT_GE(leaving.size(), 4u);
    stage->removeBeforeSprites1();
    for (qx::Sprite* picture : leaving) {
        EXPECT_EQ(picture->getParent(), stage) << "a kept picture stays on the stage";
        EXPECT_FALSE(picture->isVisible());
        EXPECT_EQ(picture->getNumberOfRunningActions(), 0u);
        EXPECT_FALSE(picture->isScheduled("feature"));
    }
    EXPECT_EQ(scheduler->timerCount(), timers);
    runFrames(2);
    for (qx::Sprite* picture : leaving) EXPECT_FALSE(picture->isVisible()) << "the frame's draw leaves it hidden";

    // A child the stage gets meanwhile at the reels' z-order is drawn under every picture of the next fill,
    // the reused ones as much as the new ones.
    qx::Node* marker = qx::Node::create();
    stage->addChild(marker, 2);
    stage->setSymbolsCountOnColumn(0, 12);
    RandomSource::setScriptedSequence(sequenceFor("SBMW9876", true));
    stage->fillReel(0);
    const std::vector<qx::Node*>& children = stage->getChildren();
    const auto order = [&children](const qx::Node* node) {
        return std::find(children.begin(), children.end(), node) - children.begin();
    };
    size_t reused = 0;
    for (int i = 4; i < 12; ++i) {
        qx::Sprite* picture = symbols[i]->getM_sprite();
        reused += static_cast<size_t>(std::count(leaving.begin(), leaving.end(), picture));
        EXPECT_EQ(picture->getParent(), stage) << i;
        EXPECT_TRUE(picture->isVisible()) << i;
        EXPECT_EQ(picture->getZOrder(), 2) << i;
        EXPECT_GT(order(picture), order(marker)) << i;
    }
    EXPECT_GE(reused, 4u);
}

}  // namespace
