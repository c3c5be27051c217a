// The math report: its arithmetic against a hand count, its figures on a scripted random source, and, at a
// fixed seed over 200,000 spins, the retro machine's return interval around the exact return worked out from
// the machine's odds tables (independent cells, each reel's blank percentage).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "GridMathReport.h"
#include "MathReport.h"
#include "base/Log.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "machines/grid/MatchAnyMachine.h"
#include "machines/reels/RetroStyleSlotMachine.h"
#include "stage/PaylineEvaluator.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/WeightedSymbolDraw.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

class MathReportTest : public qxtest::GameTest {
protected:
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        qxtest::GameTest::TearDown();
    }
};

// The machine's tables, read from the machine itself.
class RetroTables : public RetroStyleSlotMachine {
public:
    static RetroTables* create() { return qx::createWith(new (std::nothrow) RetroTables()); }
    using BaseStage::isUsingSlotNetworkOdds;
    double threeOfAKind(int symbol) {
        return getScoreFromWinInfo(symbolAtArrayIndex(symbol), PaylineEvaluator::scoreIndex(3));
    }
};

// The pay in line bets of one line's symbols (array indices), by the machine's rules written out again.
double linePay(int a, int b, int c, const double three[6], const double patterns[4]) {
    if (a == b && b == c) return three[a];
    if (a == 0 && b == 1 && c == 2) return patterns[0];
    if (a == 3 && b == 4 && c == 5) return patterns[1];
    auto low = [](int s) { return s <= 2; };
    if (low(a) && low(b) && low(c)) return patterns[2];
    if (!low(a) && !low(b) && !low(c)) return patterns[3];
    return 0.0;
}

}  // namespace

// Five spins of a total bet of 10 and a line bet of 1 on a factor of 0.3 (tiers at 60, 120, 240 line bets).
TEST_F(MathReportTest, TheFiguresAreThoseOfAHandCount) {
    host::MathReportTally tally(0.3);
    for (double won : {0.0, 20.0, 70.0, 130.0, 250.0}) tally.addSpin(10.0, 1.0, won);
    // Returns 0, 2, 7, 13, 25: mean 9.4, mean square 169.4, sigma sqrt(81.04).
    const double sigma = std::sqrt(81.04);
    EXPECT_EQ(tally.spins(), 5);
    EXPECT_DOUBLE_EQ(tally.totalBet(), 50.0);
    EXPECT_DOUBLE_EQ(tally.totalWon(), 470.0);
    EXPECT_NEAR(tally.returnToPlayer(), 9.4, 1e-12);
    EXPECT_NEAR(tally.volatility(), sigma, 1e-9);
    EXPECT_NEAR(tally.returnLow(), 9.4 - 1.96 * sigma / std::sqrt(5.0), 1e-9);
    EXPECT_NEAR(tally.returnHigh(), 9.4 + 1.96 * sigma / std::sqrt(5.0), 1e-9);
    EXPECT_NEAR(tally.hitRate(), 0.8, 1e-12);
    EXPECT_NEAR(tally.hitRateLow(), 0.8 - 1.96 * 0.4 / std::sqrt(5.0), 1e-9);
    EXPECT_DOUBLE_EQ(tally.largestWin(), 250.0);
    EXPECT_EQ(tally.bigWins(), 1);
    EXPECT_EQ(tally.megaWins(), 1);
    EXPECT_EQ(tally.velloraWins(), 1);
    const std::string text = tally.text("x", false, 1.0, nullptr);
    EXPECT_NE(text.find("return to player: 9.4000"), std::string::npos) << text;
    EXPECT_NE(text.find("big wins: 1, mega wins: 1, Vellora wins: 1"), std::string::npos) << text;
    // The one-line form: the same figures, the interval as its half width.
    const std::string line = tally.line("x");
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    for (const std::string& figure :
         {std::string("      5 spins "), qx::stringWithFormat("return  9.4000 +- %.4f ", 1.96 * sigma / std::sqrt(5.0)),
          std::string("hit rate 0.8000 "), qx::stringWithFormat("volatility %5.2f ", sigma),
          std::string("largest win       250")}) {
        EXPECT_NE(line.find(figure), std::string::npos) << figure << " in " << line;
    }
    EXPECT_EQ(line.find("stake"), std::string::npos) << line;

    host::MathReportTally none;
    EXPECT_EQ(none.returnToPlayer(), 0.0);
    EXPECT_EQ(none.returnLow(), 0.0);
    EXPECT_EQ(none.hitRateHigh(), 0.0);
}

// Rounds of a machine of its own tiers, with features: each feature's rate of the rounds and share of the won.
TEST_F(MathReportTest, FeaturesAndTiersAreCountedAsByHand) {
    host::MathReportTally tally;
    tally.setUnitName("rounds");
    tally.setTiers(150.0, 250.0, 400.0);
    // Four rounds of a total bet of 36 and a bet of 1: wins 0, 160, 300, 500; free spins won 100 of the 300, a
    // bonus 400 of the 500.
    tally.addSpin(36.0, 1.0, 0.0);
    tally.addSpin(36.0, 1.0, 160.0);
    tally.addSpin(36.0, 1.0, 300.0);
    tally.addFeature("free spins", 100.0);
    tally.addSpin(36.0, 1.0, 500.0);
    tally.addFeature("bonus", 400.0);
    EXPECT_EQ(tally.bigWins(), 1);
    EXPECT_EQ(tally.megaWins(), 1);
    EXPECT_EQ(tally.velloraWins(), 1);
    EXPECT_DOUBLE_EQ(tally.featureRate("free spins"), 0.25);
    EXPECT_DOUBLE_EQ(tally.featureShare("free spins"), 100.0 / 960.0);
    EXPECT_DOUBLE_EQ(tally.featureShare("bonus"), 400.0 / 960.0);
    EXPECT_EQ(tally.featureRate("jackpot"), 0.0);
    const std::string text = tally.text("x", false, 1.0, nullptr);
    EXPECT_NE(text.find("rounds: 4\n"), std::string::npos) << text;
    // 0.25 +- 1.96 x sqrt(0.25 x 0.75 / 4), the low end held at 0.
    EXPECT_NE(text.find("free spins: in 0.25000 of the rounds (95% interval 0.00000 to 0.67435), 10.42% of the won"),
              std::string::npos)
        << text;
}

// The workers' tallies: two parts merged (one through its bytes, as a worker sends it) give the figures of the
// whole run counted in one tally, features and the retro counters included; bytes cut short change nothing.
TEST_F(MathReportTest, MergedPartsGiveTheFiguresOfTheWhole) {
    struct Spin {
        double won;
        const char* feature;  // nullptr: none
        bool blank;
        int pattern;  // of its one win, 4 for a symbol's win (symbol 2); -1: no win
    };
    const std::vector<Spin> spins = {{0.0, nullptr, true, -1},  {20.0, "bonus", false, 4},
                                     {70.0, nullptr, false, 1}, {130.0, "free spins", false, 4},
                                     {250.0, "bonus", true, 0}, {5.0, nullptr, false, 4}};
    auto play = [&](host::MathReportTally& tally, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            tally.addSpin(10.0, 1.0, spins[i].won);
            if (spins[i].feature) tally.addFeature(spins[i].feature, spins[i].won / 2);
            const bool blanks[RetroStyleSlotMachine::kRetroReels] = {spins[i].blank, false, spins[i].blank};
            std::vector<RetroLineWin> wins;
            if (spins[i].pattern >= 0) wins.push_back(RetroLineWin{2, 3, 1, spins[i].pattern});
            tally.addRetroDetails(blanks, wins);
        }
        tally.setStakeCharged(tally.stakeCharged() + 7.0 * static_cast<double>(to - from));
    };
    host::MathReportTally whole(0.3);
    play(whole, 0, spins.size());
    for (size_t cut : {size_t{0}, size_t{2}, size_t{5}}) {
        host::MathReportTally first(0.3), second(0.3), received(0.3);
        play(first, 0, cut);
        play(second, cut, spins.size());
        ASSERT_TRUE(received.fromBytes(second.toBytes()));
        first.merge(received);
        EXPECT_EQ(first.spins(), whole.spins()) << cut;
        EXPECT_DOUBLE_EQ(first.totalWon(), whole.totalWon()) << cut;
        EXPECT_DOUBLE_EQ(first.stakeCharged(), whole.stakeCharged()) << cut;
        EXPECT_NEAR(first.returnToPlayer(), whole.returnToPlayer(), 1e-12) << cut;
        EXPECT_NEAR(first.volatility(), whole.volatility(), 1e-9) << cut;
        EXPECT_DOUBLE_EQ(first.hitRate(), whole.hitRate()) << cut;
        EXPECT_DOUBLE_EQ(first.largestWin(), whole.largestWin()) << cut;
        EXPECT_EQ(first.bigWins() + first.megaWins() + first.velloraWins(), 3) << cut;
        EXPECT_EQ(first.velloraWins(), whole.velloraWins()) << cut;
        for (const char* name : {"bonus", "free spins"}) {
            EXPECT_DOUBLE_EQ(first.featureRate(name), whole.featureRate(name)) << name << " " << cut;
            EXPECT_DOUBLE_EQ(first.featureShare(name), whole.featureShare(name)) << name << " " << cut;
        }
        // The printed figures, the retro lines among them, are the whole run's.
        const double unitPays[10] = {10, 20, 3, 4, 1, 2, 5, 10, 20, 50};
        EXPECT_EQ(first.text("x", true, 1.0, unitPays), whole.text("x", true, 1.0, unitPays)) << cut;
    }
    host::MathReportTally kept(0.3);
    play(kept, 0, 2);
    const std::string bytes = whole.toBytes();
    EXPECT_FALSE(kept.fromBytes(bytes.substr(0, bytes.size() - 1)));
    EXPECT_FALSE(kept.fromBytes(bytes + "x"));
    EXPECT_EQ(kept.spins(), 2);
    EXPECT_DOUBLE_EQ(kept.totalWon(), 20.0);
}

// The workers' streams: the seed's own for the first, others apart from it and from each other, the live
// source for all.
TEST_F(MathReportTest, EachWorkerDrawsFromItsOwnStreamOfTheSeed) {
    EXPECT_EQ(host::mathReportStreamSeed(20261226u, 0), 20261226u);
    EXPECT_EQ(host::mathReportStreamSeed(0u, 3), 0u);
    std::vector<unsigned> seen;
    for (int worker = 0; worker < 16; ++worker) {
        const unsigned seed = host::mathReportStreamSeed(20261226u, worker);
        EXPECT_NE(seed, 0u);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), seed), 0) << worker;
        EXPECT_EQ(seed, host::mathReportStreamSeed(20261226u, worker));
        seen.push_back(seed);
    }
}

// A source that always answers the same value: every cell is one symbol and every reel stops alike, so the
// report can be counted by hand: all lines win three of a kind, or every reel stops on a blank and nothing
// wins.
TEST_F(MathReportTest, AScriptedSourceGivesTheCountedFigures) {
    constexpr long long kSpins = 10;
    for (uint32_t value : {99u, 0u}) {
        SCOPED_TRACE(value);
        RandomSource::setScriptedSequence({value});
        host::MathReportTally tally;
        std::string text, reason;
        ASSERT_TRUE(host::playMathReport("red_yellow_blue", kSpins, tally, text, reason)) << reason;
        const RetroSessionCounters& c = tally.retroCounters();
        EXPECT_EQ(tally.spins(), kSpins);
        EXPECT_EQ(tally.volatility(), 0.0);
        const bool blank = value == 0;
        for (int reel = 0; reel < 3; ++reel) EXPECT_EQ(c.blankStops[reel], blank ? kSpins : 0) << reel;
        if (blank) {
            EXPECT_EQ(tally.totalWon(), 0.0);
            EXPECT_EQ(tally.hitRate(), 0.0);
            EXPECT_EQ(c.lineWins, 0);
            continue;
        }
        // One symbol won on all five lines of every spin.
        int symbol = -1;
        for (int s = 0; s < 6; ++s) {
            if (c.symbolWins[s] > 0) symbol = s;
        }
        ASSERT_GE(symbol, 0);
        EXPECT_EQ(c.symbolWins[symbol], 5 * kSpins);
        EXPECT_EQ(c.lineWins, 5 * kSpins);
        g_sCurrentTheme = "red_yellow_blue";
        RetroTables* tables = RetroTables::create();
        ASSERT_NE(tables, nullptr);
        tables->setNumberOfBetLines(5);
        tables->setBetIndex(0);
        const double lineBet = tables->getLineBetInCurrentCurrency();
        EXPECT_DOUBLE_EQ(tally.totalWon(), kSpins * 5 * tables->threeOfAKind(symbol) * lineBet);
        EXPECT_DOUBLE_EQ(tally.totalBet(), kSpins * 5 * lineBet);
        EXPECT_EQ(tally.hitRate(), 1.0);
        EXPECT_DOUBLE_EQ(tally.largestWin(), 5 * tables->threeOfAKind(symbol) * lineBet);
        EXPECT_NE(text.find("blank stops: reel 1 0, reel 2 0, reel 3 0"), std::string::npos) << text;
    }
}

TEST_F(MathReportTest, OtherKindsOfMachineAreNotServed) {
    host::MathReportTally tally;
    std::string text, reason;
    EXPECT_FALSE(host::playMathReport("street_racer", 10, tally, text, reason));
    EXPECT_NE(reason.find("does not serve street_racer"), std::string::npos) << reason;
    EXPECT_TRUE(host::playMathReport("casino", 100, tally, text, reason)) << reason;
    EXPECT_EQ(tally.spins(), 100);
    // A plain machine's figures leave out what it does not play, on one line as in the whole report.
    EXPECT_NE(tally.line("casino").find("(line wins only)"), std::string::npos) << tally.line("casino");
}

TEST_F(MathReportTest, TheRetroIntervalHoldsTheExactReturnOfItsTables) {
    g_sCurrentTheme = "red_yellow_blue";
    RetroTables* tables = RetroTables::create();
    ASSERT_NE(tables, nullptr);
    tables->retain();
    SymbolRatesService* odds = tables->getSymbolRatesService();
    ASSERT_NE(odds, nullptr);

    // A cell's symbol: the fill's weighted draw of every value it can take, counted.
    std::vector<int> types;
    for (qx::Ref* object : *tables->getSymbolInfoArray()) types.push_back(static_cast<SymbolInfo*>(object)->getNType());
    ASSERT_EQ(types.size(), 6u);
    const bool network = tables->isUsingSlotNetworkOdds();
    const uint32_t values = network ? static_cast<uint32_t>(odds->returnRateTotalNum()) : 100u;
    double cell[6] = {};
    for (uint32_t v = 0; v < values; ++v) {
        RandomSource::setScriptedSequence({v});
        cell[WeightedSymbolDraw::drawForSymbolTypes(odds, types, network)] += 1.0 / values;
    }
    RandomSource::clearScriptedSequence();

    double three[6];
    for (int s = 0; s < 6; ++s) three[s] = tables->threeOfAKind(s);
    double patterns[4];
    for (int p = 0; p < 4; ++p) patterns[p] = odds->getSpecialMachineWinForPattern(p);
    double lineReturn = 0.0;
    for (int a = 0; a < 6; ++a) {
        for (int b = 0; b < 6; ++b) {
            for (int c = 0; c < 6; ++c) lineReturn += cell[a] * cell[b] * cell[c] * linePay(a, b, c, three, patterns);
        }
    }
    double noBlank = 1.0;
    const int blanks[3] = {17, 20, 25};
    for (int reel = 0; reel < 3; ++reel) {
        const int percent = odds->getRetroMachineOddsStopOnNoSymbolForReel(reel);
        EXPECT_EQ(percent, blanks[reel]);
        noBlank *= 1.0 - percent / 100.0;
    }
    // Every line has the same expectation; the return is in total bets, the line pays over the lines.
    const double exact = noBlank * lineReturn;
    tables->release();

    RandomSource::seed(20261226);
    host::MathReportTally tally;
    std::string text, reason;
    ASSERT_TRUE(host::playMathReport("red_yellow_blue", 200000, tally, text, reason)) << reason;
    EXPECT_LE(tally.returnLow(), exact) << text;
    EXPECT_GE(tally.returnHigh(), exact) << text;
    // The blank stops come at their percentages, within a few standard deviations.
    for (int reel = 0; reel < 3; ++reel) {
        const double p = blanks[reel] / 100.0;
        EXPECT_NEAR(tally.retroCounters().blankStops[reel] / 200000.0, p, 4.0 * std::sqrt(p * (1 - p) / 200000.0));
    }
}

// The grid machines' report: its figures are those of its rounds counted by hand (return, hit rate, each
// feature's rounds and share, and the diagonal machine's return over the stake its wallet was charged).
TEST_F(MathReportTest, GridRoundsAreReportedAsCountedByHand) {
    struct Case {
        const char* tag;
        const char* kind;
        long long rounds;
    };
    const Case cases[] = {{"dragon_match", "MatchAnyMachine", 600},
                          {"gears_of_fortune", "DiagonalReelSquareMachine", 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        RandomSource::seed(20261229);
        host::MathReportTally tally;
        std::string text, reason;
        std::vector<host::GridRound> rounds;
        ASSERT_TRUE(host::playGridMathReport(c.tag, c.kind, c.rounds, tally, text, reason, &rounds)) << reason;
        ASSERT_EQ(static_cast<long long>(rounds.size()), c.rounds);
        double bet = 0.0, won = 0.0, returns = 0.0;
        long long hits = 0;
        std::map<std::string, std::pair<long long, double>> features;
        for (const host::GridRound& round : rounds) {
            bet += round.totalBet;
            won += round.won;
            returns += round.won / round.totalBet;
            if (round.won > 0.0) ++hits;
            for (const auto& [name, amount] : round.features) {
                ++features[name].first;
                features[name].second += amount;
            }
        }
        ASSERT_GT(hits, 0);
        ASSERT_FALSE(features.empty());
        EXPECT_EQ(tally.spins(), c.rounds);
        EXPECT_DOUBLE_EQ(tally.totalBet(), bet);
        EXPECT_DOUBLE_EQ(tally.totalWon(), won);
        EXPECT_NEAR(tally.returnToPlayer(), returns / static_cast<double>(c.rounds), 1e-12);
        EXPECT_DOUBLE_EQ(tally.hitRate(), static_cast<double>(hits) / static_cast<double>(c.rounds));
        for (const auto& [name, counted] : features) {
            EXPECT_DOUBLE_EQ(tally.featureRate(name), static_cast<double>(counted.first) / c.rounds) << name;
            EXPECT_NEAR(tally.featureShare(name), won > 0.0 ? counted.second / won : 0.0, 1e-12) << name;
        }
        EXPECT_NE(text.find("rounds: " + std::to_string(c.rounds) + "\n"), std::string::npos) << text;
        if (std::string(c.kind) == "DiagonalReelSquareMachine") {
            // A black-diamond machine: charged its bet of 40 a spin, shown as 35 times that.
            ASSERT_EQ(AppSettings::getCurrencyBetForTheme(c.tag), 2);
            EXPECT_DOUBLE_EQ(bet, 1400.0 * c.rounds);
            const std::string charged =
                qx::stringWithFormat("return over the stake charged (40 a round): %.4f", won / (40.0 * c.rounds));
            EXPECT_NE(text.find(charged), std::string::npos) << text;
            EXPECT_DOUBLE_EQ(tally.stakeCharged(), 40.0 * c.rounds);
            const std::string line = tally.line(c.tag);
            EXPECT_NE(line.find(qx::stringWithFormat("over the stake charged %.4f", won / (40.0 * c.rounds))),
                      std::string::npos)
                << line;
        } else {
            // A coin machine is charged the total bet it shows: no second return.
            EXPECT_EQ(tally.stakeCharged(), 0.0);
            EXPECT_EQ(tally.line(c.tag).find("stake"), std::string::npos) << tally.line(c.tag);
        }
        EXPECT_NE(tally.line(c.tag).find(" rounds "), std::string::npos) << tally.line(c.tag);
    }
}

// The Christmas match machine's report counts its collection's gift as a feature: paid in the round that
// completes the collection, about 3 % of what was staked since the collection began (the free spins' bets
// count too, so a little more than 3 % of the paid stakes), and the collection begins again after it.
TEST_F(MathReportTest, TheChristmasReportCountsTheGiftAsAFeature) {
    RandomSource::seed(20261230);
    std::unique_ptr<host::GridRoundPlayer> player =
        host::GridRoundPlayer::open(MatchAnyMachine::kChristmasCollectionTheme, "MatchAnyMachine");
    ASSERT_NE(player, nullptr);
    host::MathReportTally tally = player->newTally();
    double staked = 0.0;
    std::vector<double> gifts;
    std::vector<double> stakedAtGift;
    for (int round = 0; round < 6000 && gifts.size() < 2; ++round) {
        const host::GridRound played = player->playRound();
        host::tallyRound(played, tally);
        staked += played.totalBet;
        for (const auto& [name, won] : played.features) {
            if (name != "Christmas gift") continue;
            gifts.push_back(won);
            stakedAtGift.push_back(staked);
        }
    }
    ASSERT_EQ(gifts.size(), 2u) << "two collections completed";
    const double first = gifts[0] / stakedAtGift[0];
    const double second = gifts[1] / (stakedAtGift[1] - stakedAtGift[0]);
    EXPECT_GT(first, 0.0299);
    EXPECT_LT(first, 0.034);
    EXPECT_GT(second, 0.0299) << "the second collection began at 0";
    EXPECT_LT(second, 0.034);
    EXPECT_NEAR(tally.featureShare("Christmas gift"), (gifts[0] + gifts[1]) / tally.totalWon(), 1e-12);
    EXPECT_DOUBLE_EQ(tally.featureRate("Christmas gift"), 2.0 / static_cast<double>(tally.spins()));
}
