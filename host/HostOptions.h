#pragma once
// Command line of the desktop host.

#include <string>

namespace host {

struct HostOptions {
    int frames = -1;  // run this many frames after the script (or instead of it)
    // The run's bound: past this many frames the clock stops and the run fails (0: no bound).
    int maxFrames = 0;
    // --peak-rss-ceiling-mb N: the run fails when the process's peak resident memory at its end is over N MB
    // (0: no ceiling). The summary reports the peak either way.
    int peakRssCeilingMb = 0;
    double seconds = -1.0;  // or this many seconds of frames
    // Ends the process abruptly at this frame, as a device's kill does (0: never): no destructors, no flush,
    // after one line with the wallet and what is owed, so a relaunch on the same store can be checked.
    int killAtFrame = 0;
    // The kill's run holds the background file writer over this many frames before the kill (from 1): what the
    // game queued for it in them is lost at the kill, as a device's kill loses the files its writer had not
    // written yet (see FileWriterHold).
    int killHoldsWritesFrames = 1;
    // Prints an OWED line at every frame where what is owed changes (the prizes and their sum), so a kill
    // test can aim at the frames where a prize is owed and at their edges.
    bool reportOwed = false;
    // Prints a PAID line with the prize's id and source at every payment of an owed prize (the launch's too),
    // so a kill test can tell a prize paid twice over a killed run and its relaunches.
    bool reportPaid = false;
    int width = 1920;  // surface size handed to the renderer start, in pixels
    int height = 1080;
    std::string dataDir;     // the writable folder
    std::string packageDir;  // the app package (data/ of the repository)
    // The app package from a zip instead, its assets/ folder, as a device reads its APK; the host's own
    // files (sessions, the banners it lays) stay in packageDir.
    std::string packageArchive;
    std::string scriptFile;  // a scripted session
    // A returning player's store (PlayerStoreFile.h), from the script's "#! store" line: written into the
    // store before the launch. Empty: the store starts as the data folder holds it.
    std::string storeFile;
    // From the script's "#! banners" line: every machine's lobby banner is in the writable folder before the
    // launch, as after an earlier visit's banner downloads (LobbyBanners.h).
    bool lobbyBanners = false;
    // --explore N: the explorer's N random actions (Explorer.h) from the starting point --explore-from names (after
    // the script, when one is given: then the script brings the player to the start).
    int exploreActions = 0;
    std::string exploreFrom;
    // --explore-player NAME: the player the explorer starts as (Explorer::players(); empty: the one the seed
    // draws).
    std::string explorePlayer;
    // --explore-server-options: print the test game server's options of the seed's explorer run and exit.
    bool printExploreServerOptions = false;
    // --list-explore-starts: print the starting points, one a line ("NAME offline|server", then "theme" for a
    // machine by its tag beyond the first of its screen class), and exit.
    bool listExploreStarts = false;
    // The test game server's options of the run, written into the explorer's replay so it finds the same server.
    std::string testServerOptions;
    // A file laid in the data folder before the launch, as an earlier visit left it (a script's "#! data-file
    // NAME TEXT", or the explorer's start): the collections a player gathers are files, not store keys. Written
    // into the explorer's replay.
    std::string dataFileName;
    std::string dataFileText;
    // --screens-seen FILE: the classes shown at a frame's end, written at the end of the run (ScreensSeen.h).
    std::string screensSeenFile;
    // --play-decodes: a line for each frame outside a scene's load that decoded pictures on the game thread.
    bool printPlayDecodes = false;
    std::string snapshotDir;  // where snapshots go
    // The script's snapshots write nothing: a run that checks only the money (a kill test) saves their
    // drawing and encoding. What the game does, frame by frame, is the same.
    bool noSnapshots = false;
    std::string snapshotFile;  // one PNG of the running scene written at the end of the run
    // --audio-out FILE: the mix of every frame's sound written to this WAV (AudioOutFile.h).
    std::string audioOutFile;
    bool quiet = false;  // do not echo the log to standard error
    // --game-log FILE: the game's log goes to this file (a new one each run) instead of standard error, so the
    // console keeps the session's own lines; --verbose echoes it to standard error as well.
    std::string gameLogFile;
    bool verbose = false;
    // The game's draws start from this seed, so a session plays the same spins every run; 0: arc4random.
    unsigned seed = 20261226;
    bool demo = false;  // run the engine's demo scene instead of the game
    // --gl: a headless EGL context (HeadlessGLContext) is current before the renderer starts, so every frame and
    // every snapshot is drawn with GL ES 2; going to the background drops the context and coming back makes a
    // new one, as a device's pause does. Exits with kNoGLExitCode when no EGL context can be had.
    bool gl = false;
    // --gl-snapshots-only: as --gl, but the frames are not drawn on the screen; GL draws the snapshots' pictures
    // (each with its frame on the screen), the render textures and the captures the game makes. A frame's logic
    // never depends on its drawing, so the session plays and pictures the same as with --gl, at the cost of the
    // software sessions (a long session drawn every frame on a software GL driver takes many minutes).
    bool glSnapshotsOnly = false;
    // --math-report: the machine whose return is measured instead of a session, and its spins.
    std::string mathReportTag;
    long long mathReportSpins = 100000;
    // --math-report-line: the report as one line of its key figures, a row of the main job's table.
    bool mathReportLine = false;
    // --threads: the math report's spins shared among this many worker processes, each drawing from its own
    // stream of the seed (1: one stream, the seed's own; 0: one worker per core).
    int mathReportThreads = 1;
    // The game server's base address ("http://127.0.0.1:8080/mobile/"); empty: offline, the game's requests
    // keep the build's production address and the connectivity check answers false.
    std::string server;
    std::string caBundle;  // trusted certificate authorities for https (default: the system's bundle)

    // Answers of the Java half's stand-ins. connected follows --server unless --connected is given.
    bool connected = false;
    std::string versionName = "2.200";
    std::string platform = "GOOGLE";
    std::string osVersion = "14";
    std::string deviceModel = "Desktop Host";
    std::string deviceId = "host-device-0001";
    // --videos-complete (or the script's "#! videos-complete" line): every rewarded video the ads helper plays is
    // watched to its end, as `answer nativePlayVideoAd completed` makes the next one; a waiting answer goes first.
    bool videosComplete = false;
};

// The exit code of --gl without an EGL context (ctest's code for a skipped test).
constexpr int kNoGLExitCode = 77;

// Parses argv; returns false (after printing the reason or the help) when the host should exit.
// exitCode is set to the code to exit with in that case.
bool parseHostOptions(int argc, char** argv, HostOptions& options, int& exitCode);

}  // namespace host
