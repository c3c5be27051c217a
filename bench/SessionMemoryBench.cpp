// The peak resident memory of a session as a process: the desktop host plays the default session
// (data/sessions/default.session, offline, a new installation, snapshots written) and its peak resident memory,
// as the kernel reports it for the ended child, is the counter peak_rss_mb (the time is the session's).
// The reference beside it is the same program asked for its usage only: its libraries and static set-up, the
// floor no session goes under. The texture cache's bound (TextureCache::setByteLimit) is what moves the
// difference between them most. $QX_BENCH_HOST names another host to run instead (the build before a change).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "BenchGame.h"
#include "HostProcess.h"

#ifdef QX_HOST_PATH
namespace {

namespace fs = std::filesystem;

// Runs the host with the arguments, its output discarded; its peak resident memory in MB, or -1 when it did
// not run or failed.
double peakRssOfHost(const std::vector<std::string>& arguments, bool mustSucceed) {
    // $QX_BENCH_HOST runs another build's host (the code before a change, measured beside it).
    const char* other = std::getenv("QX_BENCH_HOST");
    int status = 0;
    struct rusage usage {};
    if (!bench::runHostProcess(other && *other ? other : QX_HOST_PATH, arguments, &status, &usage)) return -1.0;
    if (mustSucceed && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) return -1.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void measure(benchmark::State& state, const std::vector<std::string>& arguments, bool mustSucceed) {
    double peak = 0.0;
    for (auto _ : state) {
        peak = peakRssOfHost(arguments, mustSucceed);
        if (peak < 0.0) {
            state.SkipWithError("the host failed");
            return;
        }
    }
    state.counters["peak_rss_mb"] = peak;
}

void BM_PeakRssOfDefaultSession(benchmark::State& state) {
    std::string dir = (fs::temp_directory_path() / "qx-session-memory-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("cannot make the bench folder");
        return;
    }
    const std::string package = BenchGame::packageRoot();
    const std::string script = (fs::path(package) / "sessions" / "default.session").string();
    // Each run a new installation: its data folder emptied first.
    std::vector<std::string> arguments{"--package",   package,      "--data-dir", dir + "/data",
                                       "--snapshots", dir + "/out", "--quiet",    "--max-frames",
                                       "40000",       "--script",   script};
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(dir + "/data", ec);
        state.ResumeTiming();
        const double peak = peakRssOfHost(arguments, true);
        if (peak < 0.0) {
            state.SkipWithError("the session failed");
            break;
        }
        state.counters["peak_rss_mb"] = peak;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_PeakRssOfDefaultSession)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakRssOfHostUsage(benchmark::State& state) {
    // Asked for its usage the host prints it and exits with a status of its own: not judged.
    measure(state, {"--help"}, false);
}
BENCHMARK(BM_PeakRssOfHostUsage)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
