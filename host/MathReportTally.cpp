/*
 * Adds played spins into running counts and sums and works out the report's figures from them when
 * asked, so no list of spins is kept. addSpin feeds the totals, addFeature and addRetroDetails
 * record parts of a spin the totals do not show, and the const methods divide by the spin count or
 * the amount won. Part of the retro counters mirrors the totals, so addSpin and merge rewrite that
 * part after changing them. merge joins the tallies of several workers, while toBytes and
 * fromBytes carry one between processes in a field order the two must share.
 */
#include "MathReportTally.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/Log.h"
#include "machines/reels/RetroStyleMachineWinInfo.h"

namespace host {

namespace {

// The normal distribution's factor for a 95% interval; the approximation gets better as the spins
// grow in number.
constexpr double kZ95 = 1.96;

}  // namespace

void MathReportTally::addSpin(double totalBet, double lineBet, double won) {
    ++_spins;
    _totalBet += totalBet;
    _totalWon += won;
    // A spin with no bet has a return of 0 here but still counts in _spins, so it lowers the mean
    // instead of dividing by zero.
    const double r = totalBet > 0.0 ? won / totalBet : 0.0;
    _sum += r;
    // Mean and sigma both come from these two sums, which is why single returns need not be
    // stored.
    _squares += r * r;
    if (won > 0.0) ++_hits;
    _largestWin = std::max(_largestWin, won);
    const double ratio = lineBet > 0.0 ? won / lineBet : 0.0;
    // Tested from the top tier down, so a win counts in one tier only. With tiers 200, 400 and
    // 800, a win of 900 at a line bet of 2 is a ratio of 450 and adds to _mega alone.
    if (ratio >= _tiers[2]) {
        ++_vellora;
    } else if (ratio >= _tiers[1]) {
        ++_mega;
    } else if (ratio >= _tiers[0]) {
        ++_big;
    }
    // Copied from the 64-bit totals rather than counted separately; the clamp keeps the cast to
    // int from going out of range in a very long run.
    _retro.spins = static_cast<int>(std::min<long long>(_spins, INT32_MAX));
    _retro.totalBet = _totalBet;
    _retro.totalWon = _totalWon;
    _retro.winningSpins = static_cast<int>(std::min<long long>(_hits, INT32_MAX));
    // Strictly above: a win that just returns the bet is a hit but is not counted here.
    if (won > totalBet) ++_retro.spinsAboveTotalBet;
    _retro.bigWins = _big;
    _retro.megaWins = _mega;
    _retro.velloraWins = _vellora;
}

// Leaves _spins and _totalWon alone, since the feature's win is already in the spin's win. Call it
// at most once per spin for one name: featureRate would otherwise pass 1, and text takes the root
// of p * (1 - p).
void MathReportTally::addFeature(const std::string& name, double won) {
    auto it = std::find_if(_features.begin(), _features.end(), [&name](const Feature& f) { return f.name == name; });
    // insert may move the vector's storage, so the iterator is taken from its result and the old
    // one is dropped.
    if (it == _features.end()) it = _features.insert(_features.end(), Feature{name});
    ++it->spins;
    it->won += won;
}

// The pointer leads into _features and holds only until a feature is added or the tally is
// replaced.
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
    // Each bool adds 0 or 1 to its reel's count.
    for (int reel = 0; reel < RetroStyleSlotMachine::kRetroReels; ++reel) _retro.blankStops[reel] += blanks[reel];
    for (const RetroLineWin& win : wins) {
        ++_retro.lineWins;
        // A pattern win is never counted as a symbol win too, even when both indexes are in range.
        // A win with neither in range still shows in lineWins.
        if (win.pattern >= 0 && win.pattern < RetroSessionCounters::kPatterns) {
            ++_retro.patternWins[win.pattern];
        } else if (win.symbolIdx >= 0 && win.symbolIdx < RetroSessionCounters::kSymbols) {
            ++_retro.symbolWins[win.symbolIdx];
        }
    }
}

void MathReportTally::merge(const MathReportTally& other) {
    _stakeCharged += other._stakeCharged;
    for (const Feature& f : other._features) {
        auto it = std::find_if(_features.begin(), _features.end(), [&f](const Feature& g) { return g.name == f.name; });
        if (it == _features.end()) it = _features.insert(_features.end(), Feature{f.name});
        it->spins += f.spins;
        it->won += f.won;
    }
    // The totals are added before the mirrored retro fields are rewritten below, as those are
    // copied from the sums of both tallies.
    _spins += other._spins;
    _hits += other._hits;
    _totalBet += other._totalBet;
    _totalWon += other._totalWon;
    _sum += other._sum;
    _squares += other._squares;
    _largestWin = std::max(_largestWin, other._largestWin);
    _big += other._big;
    _mega += other._mega;
    _vellora += other._vellora;
    const RetroSessionCounters& r = other._retro;
    _retro.lineWins += r.lineWins;
    // These counters have no copy among the tally's own totals, so they are added directly.
    for (int i = 0; i < RetroSessionCounters::kSymbols; ++i) _retro.symbolWins[i] += r.symbolWins[i];
    for (int i = 0; i < RetroSessionCounters::kPatterns; ++i) _retro.patternWins[i] += r.patternWins[i];
    for (int i = 0; i < RetroSessionCounters::kReels; ++i) _retro.blankStops[i] += r.blankStops[i];
    _retro.spinsAboveTotalBet += r.spinsAboveTotalBet;
    _retro.flying += r.flying;
    // As addSpin keeps them.
    _retro.spins = static_cast<int>(std::min<long long>(_spins, INT32_MAX));
    _retro.totalBet = _totalBet;
    _retro.totalWon = _totalWon;
    _retro.winningSpins = static_cast<int>(std::min<long long>(_hits, INT32_MAX));
    _retro.bigWins = _big;
    _retro.megaWins = _mega;
    _retro.velloraWins = _vellora;
}

namespace {

// The bytes of a tally: fixed-size values as the program holds them (both ends are the same program), texts
// with their length before them.
class TallyWriter {
public:
    // Copies the object's raw bytes, so T must be trivially copyable; a std::string has to go
    // through putText, or its internal pointer would be written instead of its characters.
    template <typename T>
    void put(const T& value) {
        _bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void putText(const std::string& text) {
        put(static_cast<uint64_t>(text.size()));
        _bytes += text;
    }
    std::string take() { return std::move(_bytes); }

private:
    std::string _bytes;
};

class TallyReader {
public:
    // Keeps a reference, so the string must outlive the reader.
    explicit TallyReader(const std::string& bytes) : _bytes(bytes) {}
    template <typename T>
    bool get(T& value) {
        // _at never passes the size, so this subtraction cannot wrap below zero.
        if (_bytes.size() - _at < sizeof value) return false;
        std::memcpy(&value, _bytes.data() + _at, sizeof value);
        _at += sizeof value;
        return true;
    }
    bool getText(std::string& text) {
        uint64_t size = 0;
        // The length is compared with what is left rather than added to _at, where a huge value
        // could overflow.
        if (!get(size) || _bytes.size() - _at < size) return false;
        text.assign(_bytes, _at, static_cast<size_t>(size));
        _at += static_cast<size_t>(size);
        return true;
    }
    bool atEnd() const { return _at == _bytes.size(); }

private:
    const std::string& _bytes;
    size_t _at = 0;
};

}  // namespace

// A field added here must be added at the same place in fromBytes. The tiers, unit and note are
// not written; the receiving tally keeps its own.
std::string MathReportTally::toBytes() const {
    TallyWriter out;
    out.put(_stakeCharged);
    out.put(static_cast<uint64_t>(_features.size()));
    for (const Feature& f : _features) {
        out.putText(f.name);
        out.put(f.spins);
        out.put(f.won);
    }
    out.put(_spins);
    out.put(_hits);
    out.put(_totalBet);
    out.put(_totalWon);
    out.put(_sum);
    out.put(_squares);
    out.put(_largestWin);
    out.put(_big);
    out.put(_mega);
    out.put(_vellora);
    out.put(_retro);
    return out.take();
}

bool MathReportTally::fromBytes(const std::string& bytes) {
    // Everything is read into a copy, so a failure halfway leaves this tally untouched, and the
    // copy already holds the tiers, unit and note that the bytes lack.
    MathReportTally read = *this;
    TallyReader in(bytes);
    uint64_t features = 0;
    // Each feature takes more than one byte, so a count above the total size cannot be right and
    // is refused before the loop.
    bool ok = in.get(read._stakeCharged) && in.get(features) && features <= bytes.size();
    read._features.clear();
    for (uint64_t i = 0; ok && i < features; ++i) {
        Feature f;
        ok = in.getText(f.name) && in.get(f.spins) && in.get(f.won);
        read._features.push_back(std::move(f));
    }
    // The chain stops at the first field that does not fit, and atEnd refuses bytes left over
    // after the last one.
    ok = ok && in.get(read._spins) && in.get(read._hits) && in.get(read._totalBet) && in.get(read._totalWon) &&
         in.get(read._sum) && in.get(read._squares) && in.get(read._largestWin) && in.get(read._big) &&
         in.get(read._mega) && in.get(read._vellora) && in.get(read._retro) && in.atEnd();
    if (!ok) return false;
    *this = std::move(read);
    return true;
}

double MathReportTally::returnToPlayer() const {
    // The mean of the ratios, not total won over total bet. Bets of 10 and 100 winning 20 and 0
    // give (2 + 0) / 2 = 1.0, where the totals would give 20 / 110 = 0.18.
    return _spins > 0 ? _sum / static_cast<double>(_spins) : 0.0;
}

double MathReportTally::volatility() const {
    if (_spins <= 0) return 0.0;
    const double mean = returnToPlayer();
    // Mean of the squares minus square of the mean. Returns of 0 and 2 give 4 / 2 - 1 = 1, so
    // sigma is 1. Rounding can push the difference just below zero when the returns are equal,
    // hence the max.
    return std::sqrt(std::max(0.0, _squares / static_cast<double>(_spins) - mean * mean));
}

double MathReportTally::halfWidth(double sigma) const {
    // Four times the spins halve the width: sigma 5 gives 0.098 over 10,000 spins and 0.049 over
    // 40,000.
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
    // A yes-or-no value that is yes with probability p has sigma sqrt(p * (1 - p)). For 25 hits in
    // 100 spins that is 0.433, a half width of 0.085.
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
        // Same yes-or-no sigma as the hit rate; the printed bounds are cut to 0 and 1 because a
        // rare feature's interval would otherwise start below zero.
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
    // Uses the totals, unlike the return before it, which is a mean of ratios.
    if (_stakeCharged > 0.0) out += qx::stringWithFormat("  over the stake charged %.4f", _totalWon / _stakeCharged);
    if (!_note.empty()) out += " (" + _note + ")";
    return out;
}

}  // namespace host
