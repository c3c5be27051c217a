/*
 * Plays a machine's spins without a screen and turns them into a tally and a report text,
 * splitting the work among forked processes when asked. runMathReport forks the extra workers, and
 * each process then sets up its own scratch store and calls playMathReport, which picks the spin
 * loop by the kind of machine. The extra workers send back only their tally, as bytes through a
 * pipe. The first worker merges those bytes between its last spin and the writing of its text, so
 * the text covers the whole run. Forking has to come before any game set-up, and each pipe has to
 * be read to its end before its worker is waited for.
 */
#include "MathReport.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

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
    // The lines, bet index and currency are set before calcBet, so the bet is worked out for them
    // and not for whatever the machine held before. The `this->` is needed because the base class
    // is a template parameter.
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
    // With nothrow, a failed allocation gives a null pointer here instead of an exception;
    // playMathReport tests the created stage for null before using it.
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

    // Fills unitPays once, so a spin only has to look pays up. Entries 0 to 3 hold the special
    // patterns' pays and the symbols follow from 4: symbol 2 is at unitPays[6]. The same array
    // goes to the tally's text, so a change of layout has to be made there as well.
    void prepare() {
        prepareHeadlessPlay();
        for (int symbol = 0; symbol < kRetroSymbols; ++symbol) {
            SymbolInfo* info = symbolAtArrayIndex(symbol);
            // A symbol without info pays 0 rather than stopping the run.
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
            // The order matters: the blank is drawn and set for the reel, the stop is committed,
            // and only then is the result read back into `blanks`.
            setIsReelShouldStopOnNonSymbol(generateIsReelShouldStopOnNonSymbol(reel), reel);
            commitReelStop(reel);
            blanks[reel] = isLastSpinReelStopedOnNonSymbolPosition(reel);
        }
        evaluateLineWins(grid, wins);
        double pay = 0.0;
        for (const RetroLineWin& win : wins) {
            // A win with a special pattern is paid by the pattern alone, and its symbol is not
            // looked at. Without a pattern, symbolIdx picks the pay, shifted by the four pattern
            // entries.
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
                    std::string& reason, const std::function<void(MathReportTally&)>& addOthers) {
    const std::string kind = StageFactoryTable::screenForTheme(tag).className;
    const bool retro = kind == "RetroStyleSlotMachine";
    // Grid machines leave here, before the theme is set or a stage is created; their own report
    // takes over the tally, the text and addOthers.
    if (isGridMachineKind(kind)) return playGridMathReport(tag, kind, spins, tally, text, reason, nullptr, addOthers);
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
        // The rates service is tested here because prepare() uses its pointer without a check.
        if (!machine || machine->getMaxLines() <= 0 || !machine->getSymbolRatesService()) {
            reason = tag + " does not open";
            return false;
        }
        machine->retain();
        machine->prepare();
        // This replaces whatever the caller's tally held, which is why the other workers' figures
        // can be added only after this point, through addOthers.
        tally = MathReportTally(machine->getBigWinFactor());
        const double lineBet = machine->getLineBetInCurrentCurrency();
        const double totalBet = lineBet * machine->getNumberOfBetLines();
        for (long long i = 0; i < spins; ++i) {
            // spin() answers in line bets, so it is multiplied by the line bet to match totalBet.
            // With a line bet of 5 and 20 lines the total bet is 100, and a spin returning 12 is
            // recorded as 60 won.
            const double won = machine->spin(grid) * lineBet;
            tally.addSpin(totalBet, lineBet, won);
            tally.addRetroDetails(machine->blanks, machine->wins);
        }
        if (addOthers) addOthers(tally);
        // The text is built before the release because it reads unitPays out of the machine.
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
        if (addOthers) addOthers(tally);
        text = tally.text(tag, false, lineBet, nullptr) +
               "(line wins only: free spins, bonus games and jackpots "
               "are not played)\n";
        stage->release();
    }
    qx::AutoreleasePool::getInstance()->clear();
    return true;
}

// Derives a repeatable seed for each worker: with seed 7, worker 0 keeps 7 and worker 2 gets the
// first word generated from the pair 7 and 2. std::seed_seq is fully specified by the standard, so
// the same pair gives the same word on any platform.
unsigned mathReportStreamSeed(unsigned seed, int worker) {
    if (seed == 0 || worker == 0) return seed;
    std::seed_seq sequence{seed, static_cast<unsigned>(worker)};
    uint32_t derived = 0;
    sequence.generate(&derived, &derived + 1);
    // 0 would be the live source.
    return derived != 0 ? derived : 1;
}

namespace {

// One worker's run: a scratch store in a temporary folder, the draws from the seed (0: the live source), the
// spins played, and everything taken down again. False with the reason.
bool playInScratchFolder(const std::string& tag, long long spins, unsigned seed, const std::string& packageDir,
                         MathReportTally& tally, std::string& text, std::string& reason,
                         const std::function<void(MathReportTally&)>& addOthers) {
    std::string pattern = (fs::temp_directory_path() / "qx-math-report-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's in `pattern`, so the path may be used
    // only after this call.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "quorvex_host: no scratch folder for the math report\n");
        // The failure has already been told on stderr; the empty reason keeps runMathReport from
        // printing a second message.
        reason.clear();
        return false;
    }
    const std::string dir = pattern + "/";
    // The game's log is silenced for the run and the earlier sink is put back during the teardown,
    // so the log does not mix with the report.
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
    // Seeding comes after the set-up and right before the play, so a draw made while setting up
    // cannot shift the spins' numbers.
    if (seed != 0) RandomSource::seed(seed);

    const bool played = playMathReport(tag, spins, tally, text, reason, addOthers);

    // The teardown runs whether or not the machine was played. The store is closed before its
    // folder is removed, and the error code form of remove_all keeps a failed removal from
    // throwing or changing the result.
    director->reset();
    qx::AutoreleasePool::getInstance()->clear();
    TaskManager::purgeTaskManager();
    qx::KeyValueStore::getInstance()->close();
    qx::setLogSink(previousSink);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return played;
}

// A pipe may take fewer bytes than offered, so the loop goes on from `done` until all are written.
// An interrupted write is tried again; any other failure gives false, which becomes the worker's
// exit code 1.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads until the end of the pipe, which comes only once no process holds its write end. The
// parent therefore closes its own copy right after the fork, or this would wait for ever. A read
// error also ends the loop, and the bytes so far are left for fromBytes to judge.
std::string readAll(int fd) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

// Each entry stands for a running child and an open descriptor, and runMathReport has to close the
// one and wait for the other on every way out.
struct Worker {
    pid_t pid = -1;
    int fd = -1;  // the read end of the pipe its tally comes through
};

}  // namespace

int runMathReport(const std::string& tag, long long spins, unsigned seed, const std::string& packageDir, bool oneLine,
                  int threads) {
    // hardware_concurrency may answer 0 when the count is unknown, hence the floor of 1.
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // There are no more workers than spins, and at least one: 8 threads for 3 spins make 3
    // workers.
    const int workers = static_cast<int>(std::max<long long>(1, std::min<long long>(threads, spins)));
    // The remainder goes to the lowest workers, one spin each, so the shares add up to exactly
    // `spins`: 10 spins among 4 workers are 3, 3, 2 and 2.
    auto share = [&](int worker) { return spins / workers + (worker < spins % workers ? 1 : 0); };

    // The others are forked first, while this process runs nothing but this function.
    std::vector<Worker> others;
    for (int k = 1; k < workers; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) {
            std::fprintf(stderr, "quorvex_host: no pipe for math report worker %d: %s\n", k, std::strerror(errno));
            break;
        }
        // Flushing before the fork leaves the child with empty output buffers, so it cannot print
        // the parent's pending text a second time.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // The child drops the read ends it inherited; if it kept them, an earlier worker's
            // pipe would still have a reader after the parent closed its own.
            for (const Worker& w : others) ::close(w.fd);
            MathReportTally tally;
            std::string text;
            std::string reason;
            const bool played =
                playInScratchFolder(tag, share(k), mathReportStreamSeed(seed, k), packageDir, tally, text, reason, {});
            const bool sent = played && writeAll(fds[1], tally.toBytes());
            ::close(fds[1]);
            ::_exit(sent ? 0 : 1);
        }
        ::close(fds[1]);
        if (pid < 0) {
            std::fprintf(stderr, "quorvex_host: cannot start math report worker %d: %s\n", k, std::strerror(errno));
            ::close(fds[0]);
            break;
        }
        others.push_back(Worker{pid, fds[0]});
    }
    // A pipe or a fork failed. Going on would measure fewer spins than asked for, so the workers
    // already started are stopped and collected, and the run fails.
    if (static_cast<int>(others.size()) + 1 < workers) {
        for (const Worker& w : others) {
            ::kill(w.pid, SIGTERM);
            ::close(w.fd);
            ::waitpid(w.pid, nullptr, 0);
        }
        return 1;
    }

    // Worker 0 plays here and adds the others' tallies, in their order, before its text is written.
    bool othersAdded = true;
    // Pipes are read one after the other in worker order, whichever finishes first; a later worker
    // with a full pipe just waits its turn. A missing tally does not stop the merging, but
    // othersAdded then makes the run return 1 with no report printed.
    auto addOthers = [&](MathReportTally& tally) {
        for (size_t k = 0; k < others.size(); ++k) {
            MathReportTally theirs;
            if (!theirs.fromBytes(readAll(others[k].fd))) {
                std::fprintf(stderr, "quorvex_host: math report worker %zu sent no tally\n", k + 1);
                othersAdded = false;
                continue;
            }
            tally.merge(theirs);
        }
    };
    MathReportTally tally;
    std::string text;
    std::string reason;
    const bool played = playInScratchFolder(tag, share(0), seed, packageDir, tally, text, reason,
                                            others.empty() ? std::function<void(MathReportTally&)>() : addOthers);
    // The read end is closed before the wait because addOthers is not reached when the first
    // worker's play fails. A worker blocked on a full, unread pipe would then never end; with the
    // reader gone its write fails and it exits.
    for (const Worker& w : others) {
        ::close(w.fd);
        int status = 0;
        ::waitpid(w.pid, &status, 0);
    }
    if (!played) {
        if (!reason.empty()) std::printf("%s\n", reason.c_str());
        return 1;
    }
    if (!othersAdded) return 1;
    if (oneLine) {
        std::printf("%s\n", tally.line(tag).c_str());
    } else {
        std::fputs(text.c_str(), stdout);
    }
    return 0;
}

}  // namespace host
