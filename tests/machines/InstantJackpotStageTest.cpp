// The instant-jackpot machine: its symbol table and odds, the result rows drawn under its rules (one scatter,
// bonus and mystery symbol per reel, at most nine jackpot symbols and wilds, redraws bounded), the prize
// factor and the prizes of 3, 4 and 5 to 9 symbols by line bet, the growth of the five jackpots with their
// caps, what the labels show, the amounts kept by the player data store, the report of the small prizes and
// the info and paytable screens, from scripted draws.

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/InstantJackpotStage.h"
#include "renderer/TextureCache.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "support/ScreenPictures.h"

namespace {

// Exposes the protected bet, reel and jackpot state so tests can set it directly, and replaces the
// random draw with a scripted list of symbol types. While the script is empty it draws like the
// real stage, so tests that never call script() run on ordinary draws.
class ProbeInstantJackpotStage : public InstantJackpotStage {
public:
    static ProbeInstantJackpotStage* create() { return qx::createWith(new (std::nothrow) ProbeInstantJackpotStage()); }

    using BaseStage::m_bFreeSpinMode;
    using BaseStage::m_bJackpotWinPending;
    using BaseStage::m_dBet;
    using BaseStage::m_dTotalBet;
    using BaseStage::m_nReelLength;
    using BaseStage::m_pReelSymbols;
    using InstantJackpotStage::m_dJackpotAmounts;
    using InstantJackpotStage::m_nInstantJackpotSymbolCount;

    // The base's fill draws as always; the stage's own draws of the result rows come from the script.
    int generateRandomIdx() override {
        // The flag check keeps a reel fill from eating the script: fillReel and the result rows
        // both draw through this method, and a value consumed by the fill would shift every
        // expected row.
        if (m_bReelFillActive || drawnTypes.empty()) return InstantJackpotStage::generateRandomIdx();
        ++draws;
        // Past the end of the script the last type repeats, so a one-entry script such as {11}
        // yields 11 forever. That is how the redraw limit gets exercised.
        return drawnTypes[std::min(drawIndex++, drawnTypes.size() - 1)];
    }
    // Resets the position and the counter together, so draws counts from the latest script
    // onwards.
    void script(const std::vector<int>& types) {
        drawnTypes = types;
        drawIndex = 0;
        draws = 0;
    }
    // The result rows of the reel (bottom first) as a string of type codes.
    std::string rowsText(int reel) {
        // The position in the string is the symbol type: 11 is S, 12 B, 13 J, 14 M and 15 W.
        static const char kCodes[] = "0123456789-SBJMW";
        std::string text;
        const int length = m_nReelLength[reel];
        // The result rows are the three entries below the topmost one; for a reel length of 7
        // these are entries 3, 4 and 5.
        for (int entry = length - 4; entry <= length - 2; ++entry) {
            SymbolSprite* cell = m_pReelSymbols[reel][entry];
            // A missing cell or missing symbol info becomes -1 and prints as '?', so a broken reel
            // shows up as a text mismatch instead of a crash.
            const int type = cell && cell->getSymbolInfo() ? cell->getSymbolInfo()->getNType() : -1;
            text += type >= 0 && type < 16 ? kCodes[type] : '?';
        }
        return text;
    }
    // Writes the bet fields directly instead of going through setBet, so any line bet can be
    // tried. The total bet and the prize factor depend on the line bet and must be refreshed with
    // it, or the expected prizes would mix two bets.
    void setLineBet(double lineBet) {
        m_dBet = lineBet;
        m_dTotalBet = lineBet * getNumberOfBetLines();
        refreshPrizeFactor(static_cast<float>(lineBet));
    }

    std::vector<int> drawnTypes;
    size_t drawIndex = 0;
    size_t draws = 0;
};

// Starting amounts of the jackpots for 5, 6, 7, 8 and 9 symbols, so index is symbol count minus 5.
// They are in stored units: a player sees them multiplied by the prize factor.
constexpr double kSeeds[5] = {12610274200.0, 44889377400.0, 228202928000.0, 659338889000.0, 3523752522000.0};
// Part of the total bet that each jackpot's shown amount gains per spin, in the same order as the
// seeds: 0.004 for 5 symbols up to 0.5 for 9.
constexpr double kShares[5] = {0.004, 0.008, 0.025, 0.1, 0.5};

class InstantJackpotStageTest : public stagetest::StageFixture {
protected:
    ProbeInstantJackpotStage* openMachine() { return openAs<ProbeInstantJackpotStage>("neon_stars"); }

    // Formats an amount with the resource manager's own formatter, so label checks compare whole
    // strings, including separators and dropped decimals.
    static std::string shown(double amount) {
        return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount);
    }
};

// Pins the constants the other tests build on: pay thresholds, jackpot-like symbols, seeds, caps
// and growth shares. If one of these changes on purpose, kSeeds, kShares and the literal cap have
// to change with it.
TEST_F(InstantJackpotStageTest, TheSymbolTableAndOddsAreTheMachines) {
    ProbeInstantJackpotStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    SymbolRatesService* rates = stage->getSymbolRatesService();
    ASSERT_NE(rates, nullptr);
    EXPECT_EQ(rates->getOddsType(), ODDS_TYPE_INSTANT_JACKPOT);
    EXPECT_TRUE(rates->getShouldOverrideServerOdds());
    // Pays from 6 - N: the jackpot symbol from three, whatever the base table says.
    const int matches[16] = {4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 0, 3, 3, 3, 3, 4};
    // With the 6 - N rule, an entry of 3 pays from three symbols, 4 pays from two, and the 0 at
    // type 10 would need six.
    for (int type = 0; type < 16; ++type) {
        SymbolInfo* info = stage->getSymbolInfoAt(type);
        ASSERT_NE(info, nullptr) << type;
        EXPECT_EQ(info->getNMatch(), matches[type]) << type;
        EXPECT_EQ(stage->symbolBehavesLikeJackpot(info), type == 13 || type == 15) << type;
    }
    EXPECT_TRUE(stage->isEligibleToWinJackpot());
    EXPECT_FLOAT_EQ(stage->getTimeInterval(), 0.025f);
    EXPECT_EQ(stage->getResetReelStopPositionMultiplier(), 5);
    EXPECT_FALSE(stage->getJackpotParticleEffectEnabled());
    for (int count = 5; count <= 9; ++count) {
        SCOPED_TRACE(count);
        EXPECT_DOUBLE_EQ(InstantJackpotStage::seedForSymbolCount(count), kSeeds[count - 5]);
        // The cap is twenty times the seed, so for 9 symbols 20 * 3523752522000 gives the
        // 70475050440000 written out below.
        EXPECT_DOUBLE_EQ(InstantJackpotStage::capForSymbolCount(count), 20.0 * kSeeds[count - 5]);
        EXPECT_DOUBLE_EQ(InstantJackpotStage::growthShareForSymbolCount(count), kShares[count - 5]);
    }
    EXPECT_DOUBLE_EQ(InstantJackpotStage::capForSymbolCount(9), 70475050440000.0);
    EXPECT_DOUBLE_EQ(InstantJackpotStage::seedForSymbolCount(4), 0.0);
    EXPECT_DOUBLE_EQ(InstantJackpotStage::seedForSymbolCount(10), 0.0);
}

// Compares the rows left after redraws with a script that includes the rejected draws. In the
// first case reel 1 draws 11, 11, 2, 12: the second 11 is refused as a repeated scatter, leaving
// S, 2, B. In the second case the first three reels use up all nine jackpot places, so each later
// 13 or 15 is skipped.
TEST_F(InstantJackpotStageTest, TheResultRowsKeepOneSpecialOfAKindPerReelAndAtMostNineJackpots) {
    ProbeInstantJackpotStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    struct Case {
        const char* name;
        std::vector<int> draws;
        std::vector<std::string> rows;  // by reel, bottom first
        int jackpots;
    };
    const Case cases[] = {
        {"a second scatter, bonus or mystery symbol on a reel is drawn again",
         {11, 11, 2, 12, /**/ 14, 14, 14, 5, 6, /**/ 12, 11, 12, 14, /**/ 0, 1, 2, /**/ 3, 4, 5},
         {"S2B", "M56", "BSM", "012", "345"},
         0},
        {"jackpot symbols and wilds stop at nine",
         {13, 15, 13, /**/ 15, 15, 13, /**/ 13, 13, 15, /**/ 15, 13, 7, 8, 15, 9, /**/ 13, 0, 1, 2},
         {"JWJ", "WWJ", "JJW", "789", "012"},
         9},
        {"the redraws are bounded: the hundredth draw stands", {11}, {"SSS", "SSS", "SSS", "SSS", "SSS"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the reels different lengths, 4, 7, 10, 13 and 16, so the result rows have to be
        // located from each reel's own length.
        for (int reel = 0; reel < 5; ++reel) stage->setSymbolsCountOnColumn(reel, 4 + 3 * reel);
        // The reels are filled before the script is loaded, so replaceReelSymbolsWithNewOnes
        // starts at the first scripted value.
        for (int reel = 0; reel < 5; ++reel) stage->fillReel(reel);
        stage->script(c.draws);
        stage->replaceReelSymbolsWithNewOnes();
        for (int reel = 0; reel < 5; ++reel) EXPECT_EQ(stage->rowsText(reel), c.rows[reel]) << "reel " << reel + 1;
        EXPECT_EQ(stage->getJackpotSymbolCountOfSpin(), c.jackpots);
    }
    // One draw for the first row of each reel, 1 + 99 for each of the two others.
    EXPECT_EQ(stage->draws, 5u * (1 + 2 * 100));
}

// The factor at line bets 99, 100 and 1000, and what 3, 4 and 5 to 9 jackpot symbols pay there.
TEST_F(InstantJackpotStageTest, ThePrizeFollowsTheLineBetAndTheSymbolCount) {
    // Below a line bet of 100 the factor stays at a floor: 99 / 50000000 would be 0.00000198, yet
    // 0.000002 is expected.
    EXPECT_DOUBLE_EQ(InstantJackpotStage::calcPrizeFactor(99.f), 0.000002);
    // The expected value is divided in float and then widened, because a division in double
    // differs in the last digits and would fail the exact comparison.
    EXPECT_DOUBLE_EQ(InstantJackpotStage::calcPrizeFactor(100.f), static_cast<double>(100.f / 50000000.f));
    EXPECT_DOUBLE_EQ(InstantJackpotStage::calcPrizeFactor(1000.f), static_cast<double>(1000.f / 50000000.f));
    EXPECT_NEAR(InstantJackpotStage::calcPrizeFactor(1000.f), 0.00002, 1e-12);

    ProbeInstantJackpotStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    const int lines = stage->getNumberOfBetLines();
    ASSERT_GT(lines, 0);
    for (double lineBet : {99.0, 100.0, 1000.0}) {
        // Counts 2 and 10 lie just outside the paying range and must give nothing.
        for (int count = 2; count <= 10; ++count) {
            SCOPED_TRACE("line bet " + std::to_string(lineBet) + ", " + std::to_string(count) + " symbols");
            // Three times the seed lies above the seed and below the cap, so a jackpot that
            // dropped back can be told from one left alone.
            for (int i = 0; i < 5; ++i) stage->m_dJackpotAmounts[i] = 3.0 * kSeeds[i];
            stage->setLineBet(lineBet);
            stage->m_nInstantJackpotSymbolCount = count;
            const double factor = InstantJackpotStage::calcPrizeFactor(static_cast<float>(lineBet));
            double expected = 0.0;
            // A line bet of 99 pays nothing for any count, although its factor is not zero. At
            // 1000, five symbols pay 3 * 12610274200 * 0.00002, about 756616.45.
            if (lineBet >= 100.0) {
                if (count == 3) expected = 1.5 * lineBet * lines;
                if (count == 4) expected = 4.0 * lineBet * lines;
                if (count >= 5 && count <= 9) expected = 3.0 * kSeeds[count - 5] * factor;
            }
            stage->setNewJackpotPrizeAmount();
            // The spin win is held in multiples of the line bet, hence the multiplication. Where 0
            // is expected the tolerance is 0 too, so the call must overwrite the win left by the
            // previous count, not add to it.
            EXPECT_NEAR(stage->getSpinWin() * lineBet, expected, std::fabs(expected) * 1e-12);
            const bool jackpot = lineBet >= 100.0 && count >= 5 && count <= 9;
            // The flag is not cleared between rounds here, so count 10 after count 9 also checks
            // that the call turns it off again.
            EXPECT_EQ(stage->m_bJackpotWinPending, jackpot) << "the jackpot layer only for a jackpot";
            for (int other = 5; other <= 9; ++other) {
                // Winning resets just the jackpot of that symbol count; the other four must keep
                // their amounts.
                const double base = jackpot && other == count ? kSeeds[other - 5] : 3.0 * kSeeds[other - 5];
                EXPECT_DOUBLE_EQ(stage->getJackpotAmount(other), base) << other;
            }
            if (jackpot) {
                EXPECT_DOUBLE_EQ(AppSettings::getInstantJackpotWinAmountForSymbolCount(count), kSeeds[count - 5])
                    << "the won jackpot is stored at its seed";
                EXPECT_EQ(stage->getJackpotLabel(count)->getString(), shown(kSeeds[count - 5] * factor));
            }
        }
    }
}

// Checks growth in what the player sees, not in stored units. The shown amount rises by share
// times total bet at both bets, so the stored amount must rise by that divided by the factor:
// 0.004 / 0.000002 = 2000 total bets at line bet 1, but 200 at line bet 1000.
TEST_F(InstantJackpotStageTest, EverySpinGrowsTheJackpotsUpToTheirCapsAndStoresThem) {
    ProbeInstantJackpotStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    for (int count = 5; count <= 9; ++count) {
        EXPECT_DOUBLE_EQ(stage->getJackpotAmount(count), kSeeds[count - 5]) << "a fresh install shows the seeds";
    }
    for (double lineBet : {1.0, 1000.0}) {
        SCOPED_TRACE(lineBet);
        stage->setLineBet(lineBet);
        double before[5];
        // Read after the bet is set, because changing the bet alone changes the shown amounts.
        for (int i = 0; i < 5; ++i) before[i] = stage->getCurrentJackpotWinAmountForSymbolCount(5 + i);
        stage->increaseJackpotAmounts();
        for (int i = 0; i < 5; ++i) {
            const double grownShown = stage->getCurrentJackpotWinAmountForSymbolCount(5 + i) - before[i];
            EXPECT_NEAR(grownShown, kShares[i] * stage->getTotalBet(), 1e-6 * stage->getTotalBet()) << 5 + i;
            EXPECT_DOUBLE_EQ(AppSettings::getInstantJackpotWinAmountForSymbolCount(5 + i),
                             stage->getJackpotAmount(5 + i));
        }
    }
    // Just under its cap, the 9-symbol jackpot stops at the cap.
    stage->m_dJackpotAmounts[4] = 70475050440000.0 - 1.0;
    // Growth at line bet 1000 is far larger than the 1 left below the cap, so an unclamped sum
    // would overshoot. The second call checks that a jackpot already at its cap stays there.
    stage->increaseJackpotAmounts();
    EXPECT_DOUBLE_EQ(stage->getJackpotAmount(9), 70475050440000.0);
    stage->increaseJackpotAmounts();
    EXPECT_DOUBLE_EQ(AppSettings::getInstantJackpotWinAmountForSymbolCount(9), 70475050440000.0);

    // The amounts survive the machine: a new visit shows them.
    const double kept = stage->getJackpotAmount(7);
    // The 7-symbol jackpot has grown past its seed by now, so a new machine that started from the
    // seeds instead of the stored amounts would fail the comparison.
    close();
    ProbeInstantJackpotStage* again = openMachine();
    ASSERT_NE(again, nullptr);
    EXPECT_DOUBLE_EQ(again->getJackpotAmount(7), kept);
}

// Follows a bet change through to the label text: setBet updates the factor, and each label shows
// stored amount times factor. The stored amounts do not change with the bet.
TEST_F(InstantJackpotStageTest, TheLabelsShowTheJackpotsAtTheCurrentBet) {
    ProbeInstantJackpotStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->getJackpotLayer(), nullptr);
    EXPECT_EQ(stage->getJackpotLayer()->getParent(), stage);
    EXPECT_EQ(stage->getJackpotLayer()->getZOrder(), 3);
    struct Case {
        float lineBet;
        double factor;
    };
    for (const Case& c : {Case{50.f, 0.000002}, Case{100.f, 0.000002}, Case{1000.f, 0.00002}}) {
        SCOPED_TRACE(c.lineBet);
        stage->setBet(c.lineBet);
        EXPECT_NEAR(stage->getPrizeFactor(), c.factor, 1e-12);
        for (int count = 5; count <= 9; ++count) {
            qx::LabelBMFont* label = stage->getJackpotLabel(count);
            ASSERT_NE(label, nullptr) << count;
            EXPECT_EQ(label->getString(), shown(stage->getJackpotAmount(count) * stage->getPrizeFactor())) << count;
        }
    }
    // Ten times the line bet, ten times what every label stands for.
    stage->setBet(100.f);
    const double at100 = stage->getCurrentJackpotWinAmountForSymbolCount(6);
    stage->setBet(1000.f);
    EXPECT_NEAR(stage->getCurrentJackpotWinAmountForSymbolCount(6), 10.0 * at100, 1e-6 * at100);
    // Worked value for the smallest jackpot at the floor factor: 12610274200 * 0.000002 =
    // 25220.5484.
    EXPECT_EQ(shown(kSeeds[0] * 0.000002), shown(25220.5484));

    // A bet set without the bet buttons shows at once.
    stage->setBetIndex(5);
    ASSERT_DOUBLE_EQ(stage->getBet(), 50.0);
    EXPECT_NEAR(stage->getPrizeFactor(), 0.000002, 1e-12);
    EXPECT_EQ(stage->getJackpotLabel(6)->getString(), shown(stage->getJackpotAmount(6) * 0.000002));

    const float scales[5] = {0.7f, 0.75f, 0.8f, 0.85f, 0.9f};
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    for (int count = 5; count <= 9; ++count) {
        qx::LabelBMFont* label = stage->getJackpotLabel(count);
        EXPECT_FLOAT_EQ(label->getScale(), scales[count - 5]);
        EXPECT_FLOAT_EQ(label->getPositionX(), window.width * 0.5f + 455.f);
    }
    EXPECT_FLOAT_EQ(stage->getJackpotLabel(9)->getPositionY(), window.height * 0.5f - 59.f + 295.8f);
}

// A whole spin at line bet 100: the rows drawn give five jackpot symbols and wilds, the 5-symbol jackpot is
// paid with the spin and drops to its seed while the other four keep what they grew.
TEST_F(InstantJackpotStageTest, FiveJackpotSymbolsWinTheirJackpotInASpin) {
    ProbeInstantJackpotStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    stage->setBet(100.f);
    ASSERT_DOUBLE_EQ(stage->getBet(), 100.0);
    const double balance = g_rMyBalance;
    const double factor = stage->getPrizeFactor();
    // Each reel gets one jackpot symbol or wild and two plain symbols, 15 draws with no refusals:
    // four of type 13 plus one wild make five.
    stage->script({13, 0, 1, /**/ 15, 2, 3, /**/ 13, 4, 5, /**/ 13, 6, 7, /**/ 13, 8, 9});
    stage->processSpin();
    ASSERT_TRUE(stage->getSpinFlag());
    // The count of the drawn rows is known as soon as the spin starts; getJackpotSymbolCount is
    // checked after the spin, when the evaluation has run.
    EXPECT_EQ(stage->getJackpotSymbolCountOfSpin(), 5);
    double grown[5];
    // Taken after processSpin, so the amounts already include this spin's growth; the prize is
    // worked out from the grown amount, not from the seed.
    for (int i = 0; i < 5; ++i) grown[i] = stage->getJackpotAmount(5 + i);
    const double prize = grown[0] * factor;
    ASSERT_TRUE(runUntil([stage] { return !stage->getSpinFlag(); }));
    EXPECT_EQ(stage->getJackpotSymbolCount(), 5) << "the evaluation counted what was drawn";
    // The stake is taken off the starting balance first. The check is a lower bound because line
    // wins of the same spin may add to the jackpot, and the tiny margin absorbs rounding.
    EXPECT_GE(g_rMyBalance - (balance - stage->getTotalBet()), prize * (1 - 1e-12));
    EXPECT_DOUBLE_EQ(stage->getJackpotAmount(5), kSeeds[0]);
    for (int i = 1; i < 5; ++i) EXPECT_DOUBLE_EQ(stage->getJackpotAmount(5 + i), grown[i]);
    qxtest::expectWalletStored();
}

// 3 and 4 symbols report "JACKPOT_WIN" with the amount (doubled as the win is during free spins); the reports
// of the five jackpots come from the jackpot win layer.
TEST_F(InstantJackpotStageTest, ASmallPrizeIsReported) {
    ProbeInstantJackpotStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    struct Case {
        int count;
        bool freeSpin;
        double totalBets;
    };
    // The last number is the prize in total bets: 1.5 for three symbols, 4 for four, and 4 * 2 = 8
    // for four in free spins.
    for (const Case& c : {Case{3, false, 1.5}, Case{4, false, 4.0}, Case{4, true, 8.0}}) {
        SCOPED_TRACE(std::to_string(c.count) + (c.freeSpin ? " in free spins" : ""));
        stage->setLineBet(100.0);
        stage->m_bFreeSpinMode = c.freeSpin;
        stage->m_nInstantJackpotSymbolCount = c.count;
        // Remembers the log length so that reports from earlier rounds are not counted again.
        const size_t before = logLines().size();
        stage->setNewJackpotPrizeAmount();
        const std::vector<std::string> lines = logLines();
        std::vector<std::string> reports;
        for (size_t k = before; k < lines.size(); ++k) {
            if (lines[k].find("AnalyticX::reportQXEvent - parameters:") == std::string::npos) continue;
            if (lines[k].find("instant_jackpot") != std::string::npos) reports.push_back(lines[k]);
        }
        ASSERT_EQ(reports.size(), 1u);
        const std::string& report = reports[0];
        // Amounts are looked up as std::to_string prints them, with six decimals, so the report
        // must use that same format.
        EXPECT_NE(report.find(std::to_string(c.totalBets * stage->getTotalBet())), std::string::npos) << report;
        EXPECT_NE(report.find("jackpotSymbols"), std::string::npos) << report;
        EXPECT_NE(report.find(std::to_string(stage->getTotalBet())), std::string::npos) << report;
    }
    stage->m_bFreeSpinMode = false;
}

// Walks through info, paytable and back. Each press must defer its screen to the next frame, and
// opening it must not decode a picture in place, which decodesInPlace would show by going up.
TEST_F(InstantJackpotStageTest, TheInfoScreenLeadsToThePaytableAndBothClose) {
    ProbeInstantJackpotStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    // Each opens the frame after its press, its pictures decoded on the workers by then, even after the
    // cache's bound has let go of them.
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    const size_t presses = postCount("BASESTAGE_ON_INFO_PRESSED");
    // Empties the cache of unused pictures first, so the screen cannot pass merely because an
    // earlier test left its pictures loaded. The counter is read after that, as a baseline.
    dropPicturesNoNodeHolds();
    uint64_t decodes = textures->decodesInPlace();
    stage->dispSymbolLayer();
    EXPECT_EQ(stage->getInfoLayer(), nullptr) << "not in the press's frame";
    advance();
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
    ASSERT_NE(stage->getInfoLayer(), nullptr);
    // An empty list means that every picture the screen uses is declared in infoPictures; an
    // undeclared one is reported by name.
    EXPECT_EQ(qxtest::undeclaredPictures(stage->getInfoLayer(), InstantJackpotStage::infoPictures()),
              std::vector<std::string>());
    EXPECT_EQ(stage->getInfoLayer()->getZOrder(), 21);
    EXPECT_EQ(postCount("BASESTAGE_ON_INFO_PRESSED"), presses + 1);
    qx::Node* info = stage->getInfoLayer();
    stage->dispSymbolLayer();
    advance();
    // A second press while the screen is open must keep the same node, not stack or replace it.
    EXPECT_EQ(stage->getInfoLayer(), info) << "one screen at a time";
    dropPicturesNoNodeHolds();
    decodes = textures->decodesInPlace();
    stage->onPaytablePressed();
    EXPECT_EQ(stage->getInfoLayer(), info) << "until the paytable takes its place";
    advance();
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
    EXPECT_EQ(stage->getInfoLayer(), nullptr);
    ASSERT_NE(stage->getPaytableLayer(), nullptr);
    EXPECT_EQ(qxtest::undeclaredPictures(stage->getPaytableLayer(), InstantJackpotStage::paytablePictures()),
              std::vector<std::string>());
    EXPECT_EQ(stage->getPaytableLayer()->getParent(), stage);
    // Unlike opening, closing takes effect in the same call, with no advance() in between.
    stage->onPaytableClosed();
    EXPECT_EQ(stage->getPaytableLayer(), nullptr);
    // Opens the info screen once more to cover closing it directly, without going through the
    // paytable.
    stage->dispSymbolLayer();
    advance();
    stage->onInfoClosed();
    EXPECT_EQ(stage->getInfoLayer(), nullptr);
}

}  // namespace
