#include "MathReportTally.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/Log.h"
#include "machines/reels/RetroStyleMachineWinInfo.h"

namespace host {

namespace {

constexpr double kZ95 = 1.96;

}  // namespace

void MathReportTally::addSpin(double totalBet, double lineBet, double won) {
    ++_spins;
    _totalBet += totalBet;
    _totalWon += won;
    const double r = totalBet > 0.0 ? won / totalBet : 0.0;
    _sum += r;
    _squares += r * r;
    if (won > 0.0) ++_hits;
    _largestWin = std::max(_largestWin, won);
    const double ratio = lineBet > 0.0 ? won / lineBet : 0.0;
    if (ratio >= _tiers[2]) {
        ++_vellora;
    } else if (ratio >= _tiers[1]) {
        ++_mega;
    } else if (ratio >= _tiers[0]) {
        ++_big;
    }
    _retro.spins = static_cast<int>(std::min<long long>(_spins, INT32_MAX));
    _retro.totalBet = _totalBet;
    _retro.totalWon = _totalWon;
    _retro.winningSpins = static_cast<int>(std::min<long long>(_hits, INT32_MAX));
    if (won > totalBet) ++_retro.spinsAboveTotalBet;
    _retro.bigWins = _big;
    _retro.megaWins = _mega;
    _retro.velloraWins = _vellora;
}

void MathReportTally::addFeature(const std::string& name, double won) {
    auto it = std::find_if(_features.begin(), _features.end(), [&name](const Feature& f) { return f.name == name; });
    if (it == _features.end()) it = _features.insert(_features.end(), Feature{name});
    ++it->spins;
    it->won += won;
}

const MathReportTally::Feature* MathReportTally::feature(const std::string& name) const {
    for (const Feature& f : _features) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

double MathReportTally::featureRate(const std::string& name) const {
    const Feature* f = feature(name);
    return f && _spins > 0 ? static_cast<double>(f->spins) / static_cast<double>(_spins) : 0.0;
}

double MathReportTally::featureShare(const std::string& name) const {
    const Feature* f = feature(name);
    return f && _totalWon > 0.0 ? f->won / _totalWon : 0.0;
}

void MathReportTally::addRetroDetails(const bool blanks[RetroStyleSlotMachine::kRetroReels],
                                      const std::vector<RetroLineWin>& wins) {
    for (int reel = 0; reel < RetroStyleSlotMachine::kRetroReels; ++reel) _retro.blankStops[reel] += blanks[reel];
    for (const RetroLineWin& win : wins) {
        ++_retro.lineWins;
        if (win.pattern >= 0 && win.pattern < RetroSessionCounters::kPatterns) {
            ++_retro.patternWins[win.pattern];
        } else if (win.symbolIdx >= 0 && win.symbolIdx < RetroSessionCounters::kSymbols) {
            ++_retro.symbolWins[win.symbolIdx];
        }
    }
}

double MathReportTally::returnToPlayer() const {
    return _spins > 0 ? _sum / static_cast<double>(_spins) : 0.0;
}

double MathReportTally::volatility() const {
    if (_spins <= 0) return 0.0;
    const double mean = returnToPlayer();
    return std::sqrt(std::max(0.0, _squares / static_cast<double>(_spins) - mean * mean));
}

double MathReportTally::halfWidth(double sigma) const {
    return _spins > 0 ? kZ95 * sigma / std::sqrt(static_cast<double>(_spins)) : 0.0;
}

double MathReportTally::returnLow() const {
    return returnToPlayer() - halfWidth(volatility());
}

double MathReportTally::returnHigh() const {
    return returnToPlayer() + halfWidth(volatility());
}

double MathReportTally::hitRate() const {
    return _spins > 0 ? static_cast<double>(_hits) / static_cast<double>(_spins) : 0.0;
}

double MathReportTally::hitRateLow() const {
    const double p = hitRate();
    return p - halfWidth(std::sqrt(p * (1.0 - p)));
}

double MathReportTally::hitRateHigh() const {
    const double p = hitRate();
    return p + halfWidth(std::sqrt(p * (1.0 - p)));
}

std::string MathReportTally::text(const std::string& tag, bool retro, double lineBet, const double unitPays[10]) const {
    std::string out = qx::stringWithFormat("math report: %s\n", tag.c_str());
    out += qx::stringWithFormat("%s: %lld\n", _unit.c_str(), _spins);
    out += qx::stringWithFormat("total bet: %.2f\n", _totalBet);
    out += qx::stringWithFormat("total won: %.2f\n", _totalWon);
    out += qx::stringWithFormat("return to player: %.4f (95%% interval %.4f to %.4f)\n", returnToPlayer(), returnLow(),
                                returnHigh());
    out +=
        qx::stringWithFormat("hit rate: %.4f (95%% interval %.4f to %.4f)\n", hitRate(), hitRateLow(), hitRateHigh());
    out += qx::stringWithFormat("volatility: %.4f total bets\n", volatility());
    out += qx::stringWithFormat("largest win: %.2f\n", _largestWin);
    out += qx::stringWithFormat("big wins: %d, mega wins: %d, Vellora wins: %d\n", _big, _mega, _vellora);
    for (const Feature& f : _features) {
        const double p = featureRate(f.name);
        const double half = halfWidth(std::sqrt(p * (1.0 - p)));
        out += qx::stringWithFormat("%s: in %.5f of the %s (95%% interval %.5f to %.5f), %.2f%% of the won\n",
                                    f.name.c_str(), p, _unit.c_str(), std::max(0.0, p - half), std::min(1.0, p + half),
                                    100.0 * featureShare(f.name));
    }
    if (retro) {
        const std::vector<std::string> stats = retroSimulationTexts(_retro, lineBet, unitPays);
        out += qx::stringWithFormat("blank stops: reel 1 %d, reel 2 %d, reel 3 %d\n", _retro.blankStops[0],
                                    _retro.blankStops[1], _retro.blankStops[2]);
        for (size_t i = 10; i < stats.size(); ++i) out += stats[i] + "\n";
    }
    return out;
}

std::string MathReportTally::line(const std::string& tag) const {
    std::string out = qx::stringWithFormat(
        "%-22s %7lld %-6s  return %7.4f +- %.4f  hit rate %.4f  volatility %5.2f  largest win %9.0f", tag.c_str(),
        _spins, _unit.c_str(), returnToPlayer(), returnHigh() - returnToPlayer(), hitRate(), volatility(), _largestWin);
    if (_stakeCharged > 0.0) out += qx::stringWithFormat("  over the stake charged %.4f", _totalWon / _stakeCharged);
    if (!_note.empty()) out += " (" + _note + ")";
    return out;
}

}  // namespace host
