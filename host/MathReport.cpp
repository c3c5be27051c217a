#include "MathReport.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

#include "GridMathReport.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "base/Log.h"
#include "data/AppSettings.h"
#include "machines/reels/RetroStyleMachineWinInfo.h"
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

// Every line played at the lowest bet in the first currency, and the machine's tables read once for the run
// of headless spins.
template <class Machine>
class ReportMachine : public Machine {
protected:
    void prepareHeadlessPlay() {
        this->m_nNumberOfBetLines = this->getMaxLines();
        this->m_nBetIndex = 0;
        this->m_eBetCurrencyType = 0;
        this->calcBet();
        this->beginHeadlessSpins();
    }
};

// A plain five-reel stage's headless spins: its fill draws the grid, its evaluator walks the played lines
// with the one-win-per-line rule.
class ReportStage : public ReportMachine<BaseStage> {
public:
    static ReportStage* create() { return qx::createWith(new (std::nothrow) ReportStage()); }

    void prepare() {
        prepareHeadlessPlay();
        prepareLineEvaluator();
    }
    // The spin's line pays in line bets.
    double spin(int* grid) {
        fillResultGrid(grid);
        return headlessLinePay(grid);
    }
};

// The retro machine's headless spins: the grid, the three blank draws and its own line and pattern walk.
class ReportRetroMachine : public ReportMachine<RetroStyleSlotMachine> {
public:
    static ReportRetroMachine* create() { return qx::createWith(new (std::nothrow) ReportRetroMachine()); }

    void prepare() {
        prepareHeadlessPlay();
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

}  // namespace

// ---- the spins -----------------------------------------------------------------------------------------------

bool playMathReport(const std::string& tag, long long spins, MathReportTally& tally, std::string& text,
                    std::string& reason) {
    const std::string kind = StageFactoryTable::screenForTheme(tag).className;
    const bool retro = kind == "RetroStyleSlotMachine";
    if (isGridMachineKind(kind)) return playGridMathReport(tag, kind, spins, tally, text, reason);
    if (!retro && kind != "BaseStage") {
        reason = "the math report does not serve " + tag + " (a " + kind +
                 "): only the plain five-reel machines, "
                 "the retro machine and the grid machines";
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
        tally.setNote("line wins only");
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

int runMathReport(const std::string& tag, long long spins, unsigned seed, const std::string& packageDir, bool oneLine) {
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
    if (oneLine) {
        std::printf("%s\n", tally.line(tag).c_str());
    } else {
        std::fputs(text.c_str(), stdout);
    }
    return 0;
}

}  // namespace host
