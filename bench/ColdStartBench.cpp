// The cold start as a process: the desktop host started on the repository's package, headless and
// offline, until the first frame of the lobby (its script waits for the lobby scene, then the host ends):
// as a returning player (its data folder holds the store of an earlier run) and as a new one (an empty
// data folder each time, made and removed outside the timed part). The whole process is
// timed, from its start to its exit. The reference beside it is the same program asked for its usage
// only: the start and exit of the process, its libraries and static set-up, with no game.
//
// The package comes from $QX_PACKAGE_DIR, else the repository's "data" folder; the data folder is a
// temporary one.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "BenchGame.h"
#include "HostProcess.h"

// The build gives the host's path; without a host there is nothing to time.
#ifdef QX_HOST_PATH
namespace {

namespace fs = std::filesystem;

// Runs the host with the arguments, its output discarded; its exit status, or -1 when it did not run.
int runHost(const std::vector<std::string>& arguments) {
    int status = 0;
    if (!bench::runHostProcess(QX_HOST_PATH, arguments, &status)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void timeRuns(benchmark::State& state, const std::vector<std::string>& arguments) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = runHost(arguments);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (status != 0) {
            state.SkipWithError("the host failed");
            return;
        }
    }
}

// A folder of the bench's own with the script that waits for the lobby; empty when it cannot be made.
std::string makeBenchFolder() {
    std::string dir = (fs::temp_directory_path() / "qx-coldstart-XXXXXX").string();
    if (!mkdtemp(dir.data())) return std::string();
    std::ofstream(dir + "/to-lobby.session") << "wait-scene StageSelectLayer 8.0\n";
    return dir;
}

std::vector<std::string> lobbyArguments(const std::string& dir) {
    const std::string script = dir + "/to-lobby.session";
    return {"--package", BenchGame::packageRoot(), "--data-dir", dir + "/data", "--quiet", "--script", script};
}

void BM_ColdStartToLobby(benchmark::State& state) {
    const std::string dir = makeBenchFolder();
    if (dir.empty()) {
        state.SkipWithError("cannot make the bench folder");
        return;
    }
    const std::vector<std::string> arguments = lobbyArguments(dir);
    // The first run makes the installation; the timed ones are a returning player's.
    if (runHost(arguments) != 0) {
        state.SkipWithError("the host does not reach the lobby");
    } else {
        timeRuns(state, arguments);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_ColdStartToLobby)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ColdStartToLobbyNewPlayer(benchmark::State& state) {
    const std::string dir = makeBenchFolder();
    if (dir.empty()) {
        state.SkipWithError("cannot make the bench folder");
        return;
    }
    const std::vector<std::string> arguments = lobbyArguments(dir);
    for (auto _ : state) {
        std::error_code ec;
        fs::remove_all(dir + "/data", ec);
        const auto start = std::chrono::steady_clock::now();
        const int status = runHost(arguments);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (status != 0) {
            state.SkipWithError("the host does not reach the lobby");
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_ColdStartToLobbyNewPlayer)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ProcessStartOfHost(benchmark::State& state) {
    timeRuns(state, {"--help"});
}
BENCHMARK(BM_ProcessStartOfHost)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
#endif
