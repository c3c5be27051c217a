#include "GridMathReport.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "actions/Action.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/MatchAnyMachine.h"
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

// The bet table's entry at the report's index, as the bet buttons would set it (the level allows it).
template <class Machine>
void placeReportBet(Machine& machine) {
    machine.calculateMaxBetIndex();
    machine.setBetIndex(kReportBetIndex);
    machine.setCurrentBetFromBetIndexArray();
}

// The match-any machine headless, with what its jackpots, bonuses and the Christmas collection's gift paid
// counted apart.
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

    // One paid spin and its free spins.
    GridRound playRound() {
        fillWallet();
        jackpotWon = bonusWon = 0.0;
        setScatterSpinsLeft(0);
        setAutoSpin(false);
        const double totalBet = getTotalBet();
        double won = 0.0;
        double freeWon = 0.0;
        double giftWon = 0.0;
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
            // The Christmas collection's gift is paid beside the spin's win.
            giftWon += getChristmasGiftWin();
            won += getChristmasGiftWin();
            wilds = wilds || getWildsGeneratedThisSpin();
            for (const std::string& step : getEndOfSpinSteps()) {
                jackpot = jackpot || step == "jackpot";
                bonus = bonus || step == "bonus";
                freeSpins = freeSpins || step == "scatter";
            }
            if (getFreeSpinsRemaining() <= 0) break;
        }
        GridRound round{totalBet, getBetInCoins(), won, {}};
        if (wilds) round.features.emplace_back("wild drops", 0.0);
        if (jackpot) round.features.emplace_back("jackpot", jackpotWon);
        if (bonus) round.features.emplace_back("bonus", bonusWon);
        if (freeSpins) round.features.emplace_back("free spins", freeWon);
        if (giftWon > 0.0) round.features.emplace_back("Christmas gift", giftWon);
        return round;
    }

    // The machine's own simulated run (no screens, no spin reports to the server), its next spins played here.
    void prepare() {
        setVisualMode(false);
        m_bSimulationRunning = true;
        m_nSimulatedSpinsLeft = std::numeric_limits<int>::max();
        placeReportBet(*this);
    }

    double jackpotWon = 0.0;
    double bonusWon = 0.0;
};

// The diagonal machine headless, with what its bonuses paid counted apart.
class ReportDiagonal : public DiagonalReelSquareMachine {
public:
    static ReportDiagonal* create() { return qx::createWith(new (std::nothrow) ReportDiagonal()); }

    // No level-ups: their bonuses are not the machine's return.
    void updateLevelProgress() override {}
    double getActualBonusWinFromBonusScore(int score) override {
        const double won = DiagonalReelSquareMachine::getActualBonusWinFromBonusScore(score);
        bonusWon += won;
        return won;
    }

    void prepare() {
        setVisualMode(false);
        placeReportBet(*this);
    }

    // One paid spin and its free spins; the stake the wallet was charged is summed apart.
    GridRound playRound() {
        fillWallet();
        bonusWon = 0.0;
        setFreeSpinsRemaining(0);
        const double totalBet = getTotalBet();
        double won = 0.0;
        double freeWon = 0.0;
        bool bonus = false;
        bool freeSpins = false;
        for (int spin = 0; spin < kMostSpinsInARound; ++spin) {
            const bool free = getFreeSpinsRemaining() > 0;
            simulateSpin();
            stopActionByTag(kNextSpinActionTag);
            won += getRoundWin();
            if (free) freeWon += getRoundWin();
            bonus = bonus || getBonusPatternCount() > 0;
            freeSpins = freeSpins || getFreeSpinPatternCount() > 0;
            if (getFreeSpinsRemaining() <= 0) break;
        }
        charged += getBetCurrency() == 2 ? getBet() : getBetCurrency() == 1 ? getBet() * 10000.0 : totalBet;
        GridRound round{totalBet, getBetInCoins(), won, {}};
        if (bonus) round.features.emplace_back("bonus", bonusWon);
        if (freeSpins) round.features.emplace_back("free spins", freeWon);
        return round;
    }

    double bonusWon = 0.0;
    double charged = 0.0;
};

}  // namespace

bool isGridMachineKind(const std::string& kind) {
    return kind == "MatchAnyMachine" || kind == "DiagonalReelSquareMachine";
}

void tallyRound(const GridRound& round, MathReportTally& tally) {
    tally.addSpin(round.totalBet, round.betInCoins, round.won);
    for (const auto& [name, won] : round.features) tally.addFeature(name, won);
}

std::unique_ptr<GridRoundPlayer> GridRoundPlayer::open(const std::string& tag, const std::string& kind) {
    g_sCurrentTheme = tag;
    g_nLevel = std::max(g_nLevel, 400);
    // The shared jackpot as a launch reads it from the store.
    g_rJackpot = AppSettings::getJackpot();
    fillWallet();
    std::unique_ptr<GridRoundPlayer> player(new GridRoundPlayer());
    if (kind == "MatchAnyMachine") {
        ReportMatchAny* machine = ReportMatchAny::create();
        if (!machine) return nullptr;
        machine->prepare();
        player->_machine = machine;
        player->_tiers[0] = MatchAnyMachine::kBigWinRatio;
        player->_tiers[1] = MatchAnyMachine::kMegaWinRatio;
        player->_tiers[2] = MatchAnyMachine::kVelloraWinRatio;
        player->_play = [machine] { return machine->playRound(); };
        player->_footer = [machine](const MathReportTally&) {
            return qx::stringWithFormat("bet %.0f (index %d), total bet %.0f a round\n", machine->getBet(),
                                        kReportBetIndex, machine->getTotalBet());
        };
    } else if (kind == "DiagonalReelSquareMachine") {
        ReportDiagonal* machine = ReportDiagonal::create();
        if (!machine) return nullptr;
        machine->prepare();
        player->_machine = machine;
        player->_tiers[0] = DiagonalReelSquareMachine::kBigWinRatio;
        player->_tiers[1] = DiagonalReelSquareMachine::kMegaWinRatio;
        player->_tiers[2] = DiagonalReelSquareMachine::kVelloraWinRatio;
        player->_play = [machine] { return machine->playRound(); };
        // A black-diamond spin is charged its bet, a gem spin its gems (10,000 coins each): the return over what
        // the wallet paid.
        player->_charged = [machine] { return machine->getBetCurrency() != 0 ? machine->charged : 0.0; };
        player->_footer = [machine](const MathReportTally& tally) {
            std::string out = qx::stringWithFormat("bet %.0f (index %d), total bet %.0f a round\n", machine->getBet(),
                                                   kReportBetIndex, machine->getTotalBet());
            if (tally.stakeCharged() > 0.0 && tally.spins() > 0) {
                out += qx::stringWithFormat("return over the stake charged (%.0f a round): %.4f\n",
                                            tally.stakeCharged() / static_cast<double>(tally.spins()),
                                            tally.totalWon() / tally.stakeCharged());
            }
            return out;
        };
    } else {
        return nullptr;
    }
    player->_machine->retain();
    return player;
}

MathReportTally GridRoundPlayer::newTally() const {
    MathReportTally tally;
    tally.setUnitName("rounds");
    tally.setTiers(_tiers[0], _tiers[1], _tiers[2]);
    return tally;
}

GridRoundPlayer::~GridRoundPlayer() {
    if (_machine) _machine->release();
    qx::AutoreleasePool::getInstance()->clear();
}

bool playGridMathReport(const std::string& tag, const std::string& kind, long long rounds, MathReportTally& tally,
                        std::string& text, std::string& reason, std::vector<GridRound>* played,
                        const std::function<void(MathReportTally&)>& addOthers) {
    std::unique_ptr<GridRoundPlayer> player = GridRoundPlayer::open(tag, kind);
    if (!player) {
        reason = tag + " does not open";
        return false;
    }
    tally = player->newTally();
    for (long long i = 0; i < rounds; ++i) {
        const GridRound round = player->playRound();
        tallyRound(round, tally);
        if (played) played->push_back(round);
        if (i % 256 == 255) qx::AutoreleasePool::getInstance()->clear();
    }
    tally.setStakeCharged(player->stakeCharged());
    if (addOthers) addOthers(tally);
    text = tally.text(tag, false, 0.0, nullptr) + player->footer(tally);
    return true;
}

}  // namespace host
