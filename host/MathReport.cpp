#include "MathReport.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "base/Log.h"
#include "data/AppSettings.h"
#include "machines/RetroStyleMachineWinInfo.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "stage/BaseStage.h"
#include "stage/PaylineEvaluator.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "tools/RandomSource.h"
#include "tools/StageFactoryTable.h"
#include "tools/Tools.h"

namespace fs = std::filesystem;

namespace host {

namespace {

constexpr double kZ95 = 1.96;

// A plain five-reel stage's headless spins: its fill draws the grid, its evaluator walks the played lines
// with the one-win-per-line rule.
class ReportStage : public BaseStage {
public:
    static ReportStage* create() { return qx::createWith(new (std::nothrow) ReportStage()); }

    void prepare() {
        m_nNumberOfBetLines = getMaxLines();
        m_nBetIndex = 0;
        m_eBetCurrencyType = 0;
        calcBet();
        beginHeadlessSpins();
        prepareLineEvaluator();
    }
    // The spin's line pays in line bets.
    double spin(int* grid) {
        fillResultGrid(grid);
        m_lineEvaluator.evaluateLines(grid, m_nNumberOfBetLines, m_vLineWins);
        Wins wins{m_vLineWins, m_vEvaluatedSymbols};
        PaylineEvaluator::removeRepeatedLineWins(wins);
        double pay = 0.0;
        for (const GridWin& win : m_vLineWins) pay += wins.score(win);
        return pay;
    }

private:
    struct Wins {
        std::vector<GridWin>& list;
        const std::vector<EvaluatedSymbol>& symbols;
        double score(const GridWin& win) const {
            return symbols[static_cast<size_t>(win.symbolIdx)].scoreAt(PaylineEvaluator::scoreIndex(win.matchNum));
        }
        size_t size() const { return list.size(); }
        bool isLineWin(size_t) const { return true; }
        int line(size_t k) const { return list[k].lineIdx; }
        double earlierScore(size_t k) const { return score(list[k]); }
        double laterScore(size_t k) const { return score(list[k]); }
        void erase(size_t k) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(k)); }
    };
};

// The retro machine's headless spins: the grid, the three blank draws and its own line and pattern walk.
class ReportRetroMachine : public RetroStyleSlotMachine {
public:
    static ReportRetroMachine* create() { return qx::createWith(new (std::nothrow) ReportRetroMachine()); }

    void prepare() {
        m_nNumberOfBetLines = getMaxLines();
        m_nBetIndex = 0;
        m_eBetCurrencyType = 0;
        calcBet();
        beginHeadlessSpins();
        for (int symbol = 0; symbol < kRetroSymbols; ++symbol) {
            SymbolInfo* info = symbolAtArrayIndex(symbol);
            unitPays[4 + symbol] = info ? getScoreFromWinInfo(info, PaylineEvaluator::scoreIndex(3)) : 0.0;
        }
        for (int pattern = 0; pattern < 4; ++pattern) {
            unitPays[pattern] = getSymbolRatesService()->getSpecialMachineWinForPattern(pattern);
        }
    }
    // The spin's pay in line bets; the blanks and wins stay for the tally.
    double spin(int* grid) {
        fillResultGrid(grid);
        for (int reel = 0; reel < kRetroReels; ++reel) {
            setIsReelShouldStopOnNonSymbol(generateIsReelShouldStopOnNonSymbol(reel), reel);
            commitReelStop(reel);
            blanks[reel] = isLastSpinReelStopedOnNonSymbolPosition(reel);
        }
        evaluateLineWins(grid, wins);
        double pay = 0.0;
        for (const RetroLineWin& win : wins) {
            pay += win.pattern == RETRO_PATTERN_NONE ? unitPays[4 + win.symbolIdx] : unitPays[win.pattern];
        }
        return pay;
    }

    double unitPays[10] = {};
    bool blanks[kRetroReels] = {};
    std::vector<RetroLineWin> wins;
};

std::string line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string line(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return std::string(buffer) + "\n";
}

}  // namespace

// ---- the arithmetic ------------------------------------------------------------------------------------------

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
    if (ratio >= 800.0 * _bigWinFactor) {
        ++_vellora;
    } else if (ratio >= 400.0 * _bigWinFactor) {
        ++_mega;
    } else if (ratio >= 200.0 * _bigWinFactor) {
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
    std::string out = line("math report: %s", tag.c_str());
    out += line("spins: %lld", _spins);
    out += line("total bet: %.2f", _totalBet);
    out += line("total won: %.2f", _totalWon);
    out += line("return to player: %.4f (95%% interval %.4f to %.4f)", returnToPlayer(), returnLow(), returnHigh());
    out += line("hit rate: %.4f (95%% interval %.4f to %.4f)", hitRate(), hitRateLow(), hitRateHigh());
    out += line("volatility: %.4f total bets", volatility());
    out += line("largest win: %.2f", _largestWin);
    out += line("big wins: %d, mega wins: %d, Vellora wins: %d", _big, _mega, _vellora);
    if (retro) {
        const std::vector<std::string> stats = retroSimulationTexts(_retro, lineBet, unitPays);
        out += line("blank stops: reel 1 %d, reel 2 %d, reel 3 %d", _retro.blankStops[0], _retro.blankStops[1],
                    _retro.blankStops[2]);
        for (size_t i = 10; i < stats.size(); ++i) out += stats[i] + "\n";
    }
    return out;
}

// ---- the spins -----------------------------------------------------------------------------------------------

bool playMathReport(const std::string& tag, long long spins, MathReportTally& tally, std::string& text,
                    std::string& reason) {
    const std::string kind = StageFactoryTable::screenForTheme(tag).className;
    const bool retro = kind == "RetroStyleSlotMachine";
    if (!retro && kind != "BaseStage") {
        reason = "the math report does not serve " + tag + " (a " + kind +
                 "): only the plain five-reel machines "
                 "and the retro machine";
        return false;
    }
    g_sCurrentTheme = tag;
    int grid[PaylineEvaluator::kCells];
    if (retro) {
        ReportRetroMachine* machine = ReportRetroMachine::create();
        if (!machine || machine->getMaxLines() <= 0 || !machine->getSymbolRatesService()) {
            reason = tag + " does not open";
            return false;
        }
        machine->retain();
        machine->prepare();
        tally = MathReportTally(machine->getBigWinFactor());
        const double lineBet = machine->getLineBetInCurrentCurrency();
        const double totalBet = lineBet * machine->getNumberOfBetLines();
        for (long long i = 0; i < spins; ++i) {
            const double won = machine->spin(grid) * lineBet;
            tally.addSpin(totalBet, lineBet, won);
            tally.addRetroDetails(machine->blanks, machine->wins);
        }
        text = tally.text(tag, true, lineBet, machine->unitPays);
        machine->release();
    } else {
        ReportStage* stage = ReportStage::create();
        if (!stage || stage->getMaxLines() <= 0) {
            reason = tag + " does not open";
            return false;
        }
        stage->retain();
        stage->prepare();
        tally = MathReportTally(stage->getBigWinFactor());
        const double lineBet = stage->getLineBetInCurrentCurrency();
        const double totalBet = lineBet * stage->getNumberOfBetLines();
        for (long long i = 0; i < spins; ++i) tally.addSpin(totalBet, lineBet, stage->spin(grid) * lineBet);
        text = tally.text(tag, false, lineBet, nullptr) +
               "(line wins only: free spins, bonus games and jackpots "
               "are not played)\n";
        stage->release();
    }
    qx::AutoreleasePool::getInstance()->clear();
    return true;
}

int runMathReport(const std::string& tag, long long spins, unsigned seed, const std::string& packageDir) {
    std::string pattern = (fs::temp_directory_path() / "qx-math-report-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "quorvex_host: no scratch folder for the math report\n");
        return 1;
    }
    const std::string dir = pattern + "/";
    const qx::LogSink previousSink = qx::setLogSink([](const std::string&) {});
    qx::FileUtils* files = qx::FileUtils::getInstance();
    files->setPackageRoot(fs::absolute(packageDir).string());
    files->setWritablePath(dir);
    files->setPlaceholderMode(true);
    files->setSearchPaths({"Images/Big", "Fonts/Big"});
    qx::KeyValueStore::getInstance()->open(dir + "UserDefault.sqlite");
    // Nothing listens there: the machine's requests fail at once and its odds stay the compiled-in ones.
    g_baseApiUrl = "http://127.0.0.1:1/mobile/";
    qx::Director* director = qx::Director::getInstance();
    director->reset();
    director->setFrameSize(1136.f, 640.f);
    director->setDesignResolutionSize(1136.f, 640.f, qx::ResolutionPolicy::SHOW_ALL);
    if (seed != 0) RandomSource::seed(seed);

    MathReportTally tally;
    std::string text;
    std::string reason;
    const bool played = playMathReport(tag, spins, tally, text, reason);

    director->reset();
    qx::AutoreleasePool::getInstance()->clear();
    TaskManager::purgeTaskManager();
    qx::KeyValueStore::getInstance()->close();
    qx::setLogSink(previousSink);
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (!played) {
        std::printf("%s\n", reason.c_str());
        return 1;
    }
    std::fputs(text.c_str(), stdout);
    return 0;
}

}  // namespace host
