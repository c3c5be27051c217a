#include "GridMathReport.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "machines/DiagonalReelSquareMachine.h"
#include "machines/MatchAnyMachine.h"
#include "tools/Tools.h"

namespace host {

namespace {

constexpr int kReportBetIndex = 7;
constexpr double kEndlessCoins = 1e15;
constexpr int64_t kEndlessGems = 1000000000000LL;
constexpr const char* kSource = "math report";
// A round's free spins are bounded: a round that keeps winning more would never end.
constexpr int kMostSpinsInARound = 1000;

void fillWallet() {
    if (g_rMyBalance < 0.5 * kEndlessCoins) Wallet::putBalance(kEndlessCoins, kSource);
    if (g_rMyGems < kEndlessGems / 2) Wallet::putGems(kEndlessGems, kSource);
    if (g_rMyBlackDiamonds < kEndlessGems / 2) Wallet::putBlackDiamonds(kEndlessGems, kSource);
}

// The match-any machine headless, with what its jackpots and bonuses paid counted apart.
class ReportMatchAny : public MatchAnyMachine {
public:
    static ReportMatchAny* create() { return qx::createWith(new (std::nothrow) ReportMatchAny()); }

    // No level-ups: their bonuses are not the machine's return.
    void updateLevelProgress() override {}
    double calculateJackpotWinAmount() override {
        const double won = MatchAnyMachine::calculateJackpotWinAmount();
        jackpotWon += won;
        return won;
    }
    double getActualBonusWinFromBonusScore(int score) override {
        const double won = MatchAnyMachine::getActualBonusWinFromBonusScore(score);
        bonusWon += won;
        return won;
    }

    // One paid spin and its free spins, counted into the tally.
    void playRound(MathReportTally& tally) {
        fillWallet();
        jackpotWon = bonusWon = 0.0;
        setScatterSpinsLeft(0);
        setAutoSpin(false);
        const double totalBet = getTotalBet();
        double won = 0.0;
        double freeWon = 0.0;
        bool jackpot = false;
        bool bonus = false;
        bool freeSpins = false;
        bool wilds = false;
        for (int spin = 0; spin < kMostSpinsInARound; ++spin) {
            const bool free = getFreeSpinsRemaining() > 0;
            simulateSpin();
            // Headless the spin is over at once; the next free spin is played here, not on the clock.
            stopActionByTag(kNextSpinActionTag);
            won += getCurrentWin();
            if (free) freeWon += getCurrentWin();
            wilds = wilds || getWildsGeneratedThisSpin();
            for (const std::string& step : getEndOfSpinSteps()) {
                jackpot = jackpot || step == "jackpot";
                bonus = bonus || step == "bonus";
                freeSpins = freeSpins || step == "scatter";
            }
            if (getFreeSpinsRemaining() <= 0) break;
        }
        tally.addSpin(totalBet, getBetInCoins(), won);
        if (wilds) tally.addFeature("wild drops", 0.0);
        if (jackpot) tally.addFeature("jackpot", jackpotWon);
        if (bonus) tally.addFeature("bonus", bonusWon);
        if (freeSpins) tally.addFeature("free spins", freeWon);
    }

    // The machine's own simulated run (no screens, no spin reports to the server), its next spins played here.
    void prepare() {
        setVisualMode(false);
        m_bSimulationRunning = true;
        m_nSimulatedSpinsLeft = std::numeric_limits<int>::max();
        placeReportBet();
    }

    double jackpotWon = 0.0;
    double bonusWon = 0.0;

private:
    void placeReportBet() {
        // stub: the bet table's entry at the report's index, as the bet buttons would set it.
        const double bets[] = {1, 2, 5, 10, 20, 50, 100, 200};
        const double gemBets[] = {1, 3, 5, 10, 15, 20, 30, 40};
        const double bet = getBetCurrency() == 0 ? bets[kReportBetIndex] : gemBets[kReportBetIndex];
        setBets(bet, getBetCurrency() == 1 ? bet * 10000.0 : bet * 36.0);
    }
};

}  // namespace

bool isGridMachineKind(const std::string& kind) {
    return kind == "MatchAnyMachine" || kind == "DiagonalReelSquareMachine";
}

bool playGridMathReport(const std::string& tag, const std::string& kind, long long rounds, MathReportTally& tally,
                        std::string& text, std::string& reason) {
    g_sCurrentTheme = tag;
    g_nLevel = std::max(g_nLevel, 400);
    fillWallet();
    tally = MathReportTally();
    tally.setUnitName("rounds");
    if (kind == "MatchAnyMachine") {
        ReportMatchAny* machine = ReportMatchAny::create();
        if (!machine) {
            reason = tag + " does not open";
            return false;
        }
        machine->retain();
        machine->prepare();
        for (long long i = 0; i < rounds; ++i) {
            machine->playRound(tally);
            if (i % 1024 == 1023) qx::AutoreleasePool::getInstance()->clear();
        }
        text = tally.text(tag, false, machine->getBetInCoins(), nullptr);
        text += qx::stringWithFormat("bet %.0f (index %d), total bet %.0f a round\n", machine->getBet(),
                                     kReportBetIndex, machine->getTotalBet());
        machine->release();
    } else {
        reason = "the diagonal machine's report comes with its headless spins";
        return false;
    }
    qx::AutoreleasePool::getInstance()->clear();
    return true;
}

}  // namespace host
