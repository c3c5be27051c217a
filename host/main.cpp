// The desktop host: runs the game headless as the Java half would, for the main job and for manual runs.

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Explorer.h"
#include "Host.h"
#include "HostOptions.h"
#include "MathReport.h"
#include "SessionPlayer.h"
#include "SessionScript.h"

int main(int argc, char** argv) {
    // glibc hands freed memory back to the system inside the free() of a decoded picture (a trim of the heap,
    // or the unmapping of a large block), which stalls that frame by milliseconds; a device's allocator keeps
    // it. The host takes pictures from the heap and keeps up to 64 MB free, as the device would.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    // One heap for every thread: the texture cache's decode workers take each picture from the heap and the
    // game thread frees it, and a heap of its own per worker keeps each one's freed pictures from the others
    // (about 10 MB more at a session's peak); a picture's few allocations hardly contend.
    mallopt(M_ARENA_MAX, 1);
    host::HostOptions options;
    int exitCode = 0;
    if (!host::parseHostOptions(argc, argv, options, exitCode)) return exitCode;
    if (!options.mathReportTag.empty()) {
        return host::runMathReport(options.mathReportTag, options.mathReportSpins, options.seed, options.packageDir,
                                   options.mathReportLine, options.mathReportThreads);
    }

    if (options.printExploreServerOptions) {
        std::printf("%s\n", host::Explorer::serverOptionsOf(options.exploreFrom, options.seed).c_str());
        return 0;
    }
    if (options.listExploreStarts) {
        for (const host::ExploreStart& start : host::Explorer::starts())
            std::printf("%s %s%s\n", start.name.c_str(), start.needsServer ? "server" : "offline",
                        start.theme ? " theme" : "");
        return 0;
    }

    std::vector<host::ScriptCommand> commands;
    if (!options.scriptFile.empty()) {
        std::ifstream in(options.scriptFile);
        if (!in) {
            std::fprintf(stderr, "quorvex_host: cannot read the script %s\n", options.scriptFile.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!host::parseSessionScript(text.str(), commands, error)) {
            std::fprintf(stderr, "quorvex_host: %s: %s\n", options.scriptFile.c_str(), error.c_str());
            return 2;
        }
        std::string store;
        if (host::findSessionHeader(text.str(), "store", store)) {
            if (store.empty()) {
                std::fprintf(stderr, "quorvex_host: %s: '#! store' names no file\n", options.scriptFile.c_str());
                return 2;
            }
            // Kept beside the session: a relative name is read from the script's folder.
            options.storeFile = (std::filesystem::path(options.scriptFile).parent_path() / store).string();
        }
        std::string none;
        options.lobbyBanners = host::findSessionHeader(text.str(), "banners", none);
        std::string dataFile;
        if (host::findSessionHeader(text.str(), "data-file", dataFile)) {
            const size_t space = dataFile.find(' ');
            if (space == std::string::npos || space == 0) {
                std::fprintf(stderr, "quorvex_host: %s: '#! data-file' wants a name and a text\n",
                             options.scriptFile.c_str());
                return 2;
            }
            options.dataFileName = dataFile.substr(0, space);
            options.dataFileText = dataFile.substr(space + 1);
        }
        if (host::findSessionHeader(text.str(), "videos-complete", none)) options.videosComplete = true;
        // The server the script is played against (scripts/with_test_server.sh reads the same line), kept for
        // the explorer's replay.
        std::string server;
        const bool wantsServer = host::findSessionHeader(text.str(), "test-server", server);
        if (options.testServerOptions.empty() && wantsServer) options.testServerOptions = server;
        if (wantsServer && options.server.empty()) {
            std::printf(
                "note: %s plays against the test game server (its \"#! test-server\" line) and none was "
                "given: scripts/run.sh --script %s starts one\n",
                options.scriptFile.c_str(), options.scriptFile.c_str());
        }
    }

    if (options.exploreActions > 0 || !options.exploreFrom.empty()) {
        // The explorer: from its starting point (as one of its players), or from where the script left the
        // player.
        std::string lines;
        if (!options.exploreFrom.empty()) {
            host::ExploreStart start;
            if (!host::Explorer::findStart(options.exploreFrom, start)) {
                std::fprintf(stderr,
                             "quorvex_host: --explore-from: no starting point '%s' (see --list-explore-starts)\n",
                             options.exploreFrom.c_str());
                return 2;
            }
            for (const std::string& line : start.lines) lines += line + "\n";
            if (options.dataFileName.empty() && !start.dataFileName.empty()) {
                const std::filesystem::path source =
                    std::filesystem::path(options.packageDir) / "sessions" / start.dataFileSource;
                std::ifstream in(source);
                std::stringstream text;
                text << in.rdbuf();
                options.dataFileName = start.dataFileName;
                options.dataFileText = text.str();
                // One line: the replay's header carries it.
                while (!options.dataFileText.empty() && options.dataFileText.back() == '\n')
                    options.dataFileText.pop_back();
                if (!in || options.dataFileText.empty() || options.dataFileText.find('\n') != std::string::npos) {
                    std::fprintf(stderr, "quorvex_host: the start's data file %s is not one line of text\n",
                                 source.string().c_str());
                    return 2;
                }
            }
            // Unless a script names the store, the player the run names or its seed draws: the store and banners
            // it left.
            if (options.storeFile.empty()) {
                host::ExplorePlayer player = host::Explorer::playerOfSeed(options.seed);
                const std::string named = options.explorePlayer.empty() ? start.player : options.explorePlayer;
                if (!named.empty() && !host::Explorer::findPlayer(named, player)) {
                    std::fprintf(stderr, "quorvex_host: --explore-player: no player '%s' (new, poor, returning, vip)\n",
                                 named.c_str());
                    return 2;
                }
                std::printf("explore: the player: %s\n", player.name.c_str());
                if (!player.storeFile.empty())
                    options.storeFile =
                        (std::filesystem::path(options.packageDir) / "sessions" / player.storeFile).string();
                options.lobbyBanners = options.lobbyBanners || player.banners;
            }
        }
        lines += "explore " + std::to_string(options.exploreActions > 0 ? options.exploreActions : 1000) + "\n";
        std::string error;
        if (!host::parseSessionScript(lines, commands, error)) {
            std::fprintf(stderr, "quorvex_host: the explorer's start: %s\n", error.c_str());
            return 2;
        }
    }

    if (!options.dataFileName.empty()) {
        // Laid before the launch reads the folder; the folder must be the run's own.
        if (options.dataDir.empty()) {
            std::fprintf(stderr, "quorvex_host: the data file %s needs --data-dir\n", options.dataFileName.c_str());
            return 2;
        }
        std::error_code error;
        std::filesystem::create_directories(options.dataDir, error);
        std::ofstream file(std::filesystem::path(options.dataDir) / options.dataFileName);
        file << options.dataFileText;
        if (!file.flush()) {
            std::fprintf(stderr, "quorvex_host: cannot write the data file %s into %s\n", options.dataFileName.c_str(),
                         options.dataDir.c_str());
            return 2;
        }
    }
    host::Host h(options);
    // The player observes the lobby from before the game starts.
    host::SessionPlayer player(h);
    if (!h.start()) return h.noGL() ? host::kNoGLExitCode : 1;
    player.runScript(commands);
    if (options.frames > 0) h.runFrames(options.frames);
    if (options.seconds > 0) h.runSeconds(options.seconds);
    if (commands.empty() && options.frames <= 0 && options.seconds <= 0) h.runSeconds(5.0);
    if (!options.snapshotFile.empty()) h.writePicture(options.snapshotFile);
    return player.finish();
}
