/*
 * Turns the host's command line into a filled HostOptions, or stops the launch with a message and
 * an exit code. parseHostOptions walks the arguments once from left to right; its two lambdas
 * fetch and check an option's value, and the first bad argument ends the walk. Options not given
 * keep what the caller's object already held, and a repeated option takes its last value. The
 * defaults that depend on other options or on the machine are filled in after the walk, so the
 * order of options on the command line does not change them.
 */
#include "HostOptions.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "NumberText.h"

namespace host {
namespace {

// The adjacent literals join into one string. Print it with fputs or as a %s argument, not as a
// format string: the text holds a percent sign of its own ("95% interval"). The defaults it names
// are plain text, so changing a default elsewhere means changing its line here as well.
const char* kHelp =
    "usage: quorvex_host [options]\n"
    "  --frames N          run N frames (after the script, if any)\n"
    "  --seconds S         run S seconds of 1/60 s frames (after the script, if any)\n"
    "  --max-frames N      bound the whole run: past N frames the clock stops and the run fails\n"
    "  --peak-rss-ceiling-mb N  fail the run when the process's peak resident memory passes N MB\n"
    "  --kill-at-frame N   end the process abruptly at frame N (exit code 86), after a KILLED line\n"
    "  --kill-holds-writes N  the background file writer holds what the N frames before the kill give it\n"
    "                      (default 1): the kill loses it\n"
    "  --report-owed       print an OWED line at every frame where what is owed changes, and a PENDING line of\n"
    "                      the files the background writer wrote after it\n"
    "  --report-paid       print a PAID line at every payment of an owed prize\n"
    "  --size WxH          surface size in pixels (default 1920x1080)\n"
    "  --data-dir DIR      writable folder (default: a folder under the user's data folder)\n"
    "  --package DIR       the app package (default: data/ next to the executable's source tree)\n"
    "  --package-archive F the game reads its package from the zip F instead (its assets/ folder, as from\n"
    "                      a device's APK); the host's own files (sessions, banners) stay in --package\n"
    "  --script FILE       run a scripted session (wait, tap, back, snapshot, expect-scene, expect-log,\n"
    "                      open-stage, spin, follow-guidance, tap-banner, leave-machine, tap-collect, ...)\n"
    "  --snapshots DIR     folder for snapshots (default: the writable folder); a snapshot writes\n"
    "                      NAME.txt (the scene tree) and NAME.png (the picture at design resolution)\n"
    "  --no-snapshots      the script's snapshots write nothing (a run that checks only the money)\n"
    "  --explore N         play N random actions of a curious player (after the script, if any), with a way out\n"
    "                      to an idle lobby every 300 actions and at the end; writes explore.session, the replay\n"
    "  --explore-from P    start the explorer at P (a returning player, see --list-explore-starts)\n"
    "  --explore-player P  the explorer's player: new, poor, returning or vip (default: the seed draws one)\n"
    "  --explore-server-options  print the test server's options of the seed's explorer run (from\n"
    "                            --explore-from's start, which may have its own) and exit\n"
    "  --list-explore-starts  print the explorer's starting points and exit\n"
    "  --test-server-options TEXT  the test server's options of the run, noted in the explorer's replay\n"
    "  --screens-seen FILE at the end of the run, write the classes of every node shown at a frame's end to\n"
    "                      FILE, sorted, one a line (the screens a run reached)\n"
    "  --play-decodes      print a line for every frame that loaded no scene and decoded pictures on the\n"
    "                      game thread: the frame, the step, the scene, the window and the last picture\n"
    "  --snapshot FILE     at the end of the run, write a PNG of the running scene at design resolution\n"
    "  --audio-out FILE    write the sound the session played (the audio engine's mix, frame by frame) to\n"
    "                      FILE, a stereo WAV\n"
    "  --quiet             do not echo the game's log\n"
    "  --game-log FILE     write the game's log to FILE (a new file each run) instead of standard error\n"
    "  --verbose           echo the game's log on standard error even with --game-log\n"
    "  --seed N            the game's draws start from seed N, the same spins every run (default 20261226;\n"
    "                      0: the live random source, different spins every run)\n"
    "  --demo              run the engine's demo scene instead of the game\n"
    "  --gl                draw every frame and snapshot with GL ES 2 in a headless EGL context (exit code 77\n"
    "                      when none can be had); background and foreground drop and remake the context\n"
    "  --gl-snapshots-only as --gl, but GL draws only the snapshots' frames (and the render textures and\n"
    "                      captures the game makes): the same session and pictures, much faster\n"
    "  --math-report TAG   play --spins N spins of the machine TAG headless on a scratch store (from --seed)\n"
    "                      and print what it returns; the plain five-reel machines, the retro machine and\n"
    "                      the grid machines (match-any and diagonal, counted in rounds)\n"
    "  --math-report-line  print the math report as one line: the machine, the spins, the return to player\n"
    "                      with its 95% interval, the hit rate, the volatility and the largest win\n"
    "  --spins N           the math report's spins (default 100000)\n"
    "  --threads N         share the math report's spins among N workers, each with its own stream of the\n"
    "                      seed: the same figures for the same seed and N (default 1, the seed's own\n"
    "                      stream; 0: one worker per core)\n"
    "  --server URL        the game server's base address, e.g. http://127.0.0.1:8080/mobile/\n"
    "                      (default: none, the game runs offline)\n"
    "  --ca-bundle FILE    trusted certificate authorities for https (default: the system's bundle)\n"
    "  --connected 0|1     answer of the connectivity check (default 1 with --server, else 0)\n"
    "  --videos-complete   every rewarded video the game plays is watched to its end (unless the script's\n"
    "                      answer for it says otherwise)\n"
    "  --version-name V    --platform P  --os-version V  --device-model M  --device-id ID\n";

// The path where Debian and the systems derived from it keep their joined list of certificate
// authorities. Other systems may lack it, so it is used after a check that it exists.
constexpr const char* kSystemCaBundle = "/etc/ssl/certs/ca-certificates.crt";

// i is the index of the option itself, so a value exists when i + 1 is still below argc. With argc
// 3 and the option at 2, nothing follows and the message is printed here; callers just pass the
// failure on.
bool needValue(int i, int argc, const char* name) {
    if (i + 1 < argc) return true;
    std::fprintf(stderr, "quorvex_host: %s needs a value\n", name);
    return false;
}

// "WxH", both whole numbers of pixels from 1.
bool readSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: in "1920x1080" it is at index 4, which leaves "1920" and "1080" as
    // the two numbers.
    const size_t x = text.find('x');
    long long w = 0, h = 0;
    // The test for a missing x must come first. Without it, npos + 1 would wrap to 0 and both
    // halves would be the whole text, so "500" would pass as 500 by 500. An x at the very end is
    // in range for substr, which then gives an empty height.
    if (x == std::string::npos || !readWholeNumber(text.substr(0, x), 1, INT_MAX, w) ||
        !readWholeNumber(text.substr(x + 1), 1, INT_MAX, h)) {
        return false;
    }
    // Written once both halves have passed, so a rejected size leaves the caller's width and
    // height as they were. The casts lose nothing, since the reader was bounded by INT_MAX.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Follows the XDG convention: XDG_DATA_HOME when set, else .local/share under the home folder,
// else the temporary folder. With HOME at /home/u and no XDG_DATA_HOME, the result is
// /home/u/.local/share/quorvex. It builds the path and creates nothing on disk.
std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A variable that is set but empty counts as unset; the null test has to come before the look
    // at the first character.
    std::filesystem::path base = xdg && *xdg     ? std::filesystem::path(xdg)
                                 : home && *home ? std::filesystem::path(home) / ".local/share"
                                                 : std::filesystem::temp_directory_path();
    return (base / "quorvex").string();
}

}  // namespace

// Returns true when the run should go on. On false the caller ends with exitCode: 0 after the help
// text, 2 after a usage error whose reason is already on standard error. After a false, o may be
// partly filled and lacks the defaults set at the end.
bool parseHostOptions(int argc, char** argv, HostOptions& o, int& exitCode) {
    exitCode = 0;
    // Remembers that --connected was given, because the value alone cannot tell an explicit 0 from
    // no answer at all.
    bool connectedGiven = false;
    for (int i = 1; i < argc; ++i) {
        // Taken before the value lambda moves i on, so error messages name the option and not its
        // value.
        const char* a = argv[i];
        // Steps i onto the value, so the loop's own increment then lands on the next option. The
        // following argument is taken whatever it looks like: in "--script --quiet" the script
        // file is "--quiet" and the quiet option is not set.
        auto value = [&](std::string& out) {
            if (!needValue(i, argc, a)) return false;
            out = argv[++i];
            return true;
        };
        // Fresh for each option. It keeps the raw text of a value that needs checking, so that a
        // message can quote it; options that take plain text are written straight into o instead.
        std::string v;
        // A whole-number option, read strictly; false (after the reason) when it is missing or bad.
        auto wholeValue = [&](long long min, long long max, long long& out) {
            // A missing value has been reported by needValue, so this returns without a second
            // message.
            if (!value(v)) return false;
            if (readWholeNumber(v, min, max, out)) return true;
            std::fprintf(stderr, "quorvex_host: %s takes a whole number from %lld to %lld, not '%s'\n", a, min, max,
                         v.c_str());
            return false;
        };
        // Names are compared whole, so --gl does not catch --gl-snapshots-only, and "--frames=10"
        // is an unknown option: a value must be an argument of its own.
        if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            // The asked-for help goes to standard output and leaves exitCode at 0. Arguments are
            // handled in order, so a bad one before --help ends the parse with 2 and this is not
            // reached.
            std::fputs(kHelp, stdout);
            return false;
        } else if (!std::strcmp(a, "--frames")) {
            long long frames = 0;
            // The INT_MAX bound is what makes the narrowing cast below exact; the other counts
            // stored as int rely on their bounds in the same way.
            if (!wholeValue(0, INT_MAX, frames)) {
                exitCode = 2;
                return false;
            }
            o.frames = static_cast<int>(frames);
        } else if (!std::strcmp(a, "--max-frames")) {
            long long frames = 0;
            if (!wholeValue(0, INT_MAX, frames)) {
                exitCode = 2;
                return false;
            }
            o.maxFrames = static_cast<int>(frames);
        } else if (!std::strcmp(a, "--peak-rss-ceiling-mb")) {
            long long megabytes = 0;
            if (!wholeValue(0, INT_MAX, megabytes)) {
                exitCode = 2;
                return false;
            }
            o.peakRssCeilingMb = static_cast<int>(megabytes);
        } else if (!std::strcmp(a, "--kill-at-frame")) {
            long long frame = 0;
            // Frames to kill at start from 1, so 0 is refused as a value instead of being read as
            // "no kill".
            if (!wholeValue(1, INT_MAX, frame)) {
                exitCode = 2;
                return false;
            }
            o.killAtFrame = static_cast<int>(frame);
        } else if (!std::strcmp(a, "--kill-holds-writes")) {
            long long frames = 0;
            if (!wholeValue(1, INT_MAX, frames)) {
                exitCode = 2;
                return false;
            }
            o.killHoldsWritesFrames = static_cast<int>(frames);
        } else if (!std::strcmp(a, "--report-owed")) {
            o.reportOwed = true;
        } else if (!std::strcmp(a, "--report-paid")) {
            o.reportPaid = true;
        } else if (!std::strcmp(a, "--seconds")) {
            if (!value(v)) {
                exitCode = 2;
                return false;
            }
            // The one fractional option. The upper bound keeps the length of the run within what
            // kMaxFrameSeconds allows, and the message prints that same constant, so the two
            // cannot drift apart.
            if (!readRealNumber(v, 0.0, kMaxFrameSeconds, o.seconds)) {
                std::fprintf(stderr, "quorvex_host: --seconds takes seconds from 0 to %.0f, not '%s'\n",
                             kMaxFrameSeconds, v.c_str());
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--size")) {
            if (!value(v)) {
                exitCode = 2;
                return false;
            }
            if (!readSize(v, o.width, o.height)) {
                std::fprintf(stderr, "quorvex_host: --size takes WxH (whole numbers of pixels from 1), not '%s'\n",
                             v.c_str());
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--data-dir")) {
            if (!value(o.dataDir)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--package")) {
            if (!value(o.packageDir)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--package-archive")) {
            if (!value(o.packageArchive)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--script")) {
            if (!value(o.scriptFile)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--snapshots")) {
            if (!value(o.snapshotDir)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--no-snapshots")) {
            o.noSnapshots = true;
        } else if (!std::strcmp(a, "--explore")) {
            long long actions = 0;
            if (!wholeValue(1, INT_MAX, actions)) {
                exitCode = 2;
                return false;
            }
            o.exploreActions = static_cast<int>(actions);
        } else if (!std::strcmp(a, "--explore-from")) {
            // The name is stored as given; this parser does not compare it with the known starting
            // points. The same goes for the player's name and the math report's machine tag.
            if (!value(o.exploreFrom)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--explore-player")) {
            if (!value(o.explorePlayer)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--explore-server-options")) {
            o.printExploreServerOptions = true;
        } else if (!std::strcmp(a, "--list-explore-starts")) {
            o.listExploreStarts = true;
        } else if (!std::strcmp(a, "--test-server-options")) {
            if (!value(o.testServerOptions)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--screens-seen")) {
            if (!value(o.screensSeenFile)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--play-decodes")) {
            o.printPlayDecodes = true;
        } else if (!std::strcmp(a, "--snapshot")) {
            if (!value(o.snapshotFile)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--audio-out")) {
            if (!value(o.audioOutFile)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--seed")) {
            long long seed = 0;
            // Seeds cover the whole unsigned range, up to 4294967295 with 32 bits. That is more
            // than an int holds, which is why the value is read as long long before the cast.
            if (!wholeValue(0, UINT_MAX, seed)) {
                exitCode = 2;
                return false;
            }
            o.seed = static_cast<unsigned>(seed);
        } else if (!std::strcmp(a, "--math-report")) {
            if (!value(o.mathReportTag)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--math-report-line")) {
            o.mathReportLine = true;
        } else if (!std::strcmp(a, "--spins")) {
            long long spins = 0;
            if (!wholeValue(1, 1000000000, spins)) {
                exitCode = 2;
                return false;
            }
            o.mathReportSpins = spins;
        } else if (!std::strcmp(a, "--threads")) {
            long long threads = 0;
            // 0 is let through because it has a meaning of its own, one worker per core; 256 caps
            // an explicit count.
            if (!wholeValue(0, 256, threads)) {
                exitCode = 2;
                return false;
            }
            o.mathReportThreads = static_cast<int>(threads);
        } else if (!std::strcmp(a, "--quiet")) {
            o.quiet = true;
        } else if (!std::strcmp(a, "--game-log")) {
            if (!value(o.gameLogFile)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--verbose")) {
            o.verbose = true;
        } else if (!std::strcmp(a, "--demo")) {
            o.demo = true;
        } else if (!std::strcmp(a, "--gl")) {
            o.gl = true;
        } else if (!std::strcmp(a, "--gl-snapshots-only")) {
            // Sets gl too, so this option works without --gl beside it, and code that tests gl
            // alone covers both modes.
            o.gl = true;
            o.glSnapshotsOnly = true;
        } else if (!std::strcmp(a, "--connected")) {
            if (!value(v)) {
                exitCode = 2;
                return false;
            }
            // Also takes the words true and false, which the help does not list. Anything else is
            // an error rather than being read as 0.
            if (v != "0" && v != "1" && v != "false" && v != "true") {
                std::fprintf(stderr, "quorvex_host: --connected takes 0 or 1, not '%s'\n", v.c_str());
                exitCode = 2;
                return false;
            }
            o.connected = v == "1" || v == "true";
            connectedGiven = true;
        } else if (!std::strcmp(a, "--videos-complete")) {
            o.videosComplete = true;
        } else if (!std::strcmp(a, "--server")) {
            if (!value(o.server)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--ca-bundle")) {
            if (!value(o.caBundle)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--version-name")) {
            if (!value(o.versionName)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--platform")) {
            if (!value(o.platform)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--os-version")) {
            if (!value(o.osVersion)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--device-model")) {
            if (!value(o.deviceModel)) {
                exitCode = 2;
                return false;
            }
        } else if (!std::strcmp(a, "--device-id")) {
            if (!value(o.deviceId)) {
                exitCode = 2;
                return false;
            }
        } else {
            // An argument that is no option's value ends up here too, such as a stray file name.
            // The full help follows the reason, on standard error, so standard output stays free
            // of it.
            std::fprintf(stderr, "quorvex_host: unknown option %s\n%s", a, kHelp);
            exitCode = 2;
            return false;
        }
    }
    // Empty stands for "not given" here and in the fallbacks below. This one comes first because
    // the snapshot folder falls back to its result.
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    if (o.packageDir.empty()) {
#ifdef QX_DEFAULT_PACKAGE_DIR
        // The build can define this macro to fix the default package folder. Without it the
        // fallback is a relative path, resolved against the folder the host is started from.
        o.packageDir = QX_DEFAULT_PACKAGE_DIR;
#else
        o.packageDir = "data";
#endif
    }
    // Needs dataDir already settled: with neither option given, snapshots land in the default
    // writable folder.
    if (o.snapshotDir.empty()) o.snapshotDir = o.dataDir;
    // Makes the base address end in a slash, so a base ending in "/mobile" becomes "/mobile/" and
    // later code can append a relative path. The empty test guards back(), which is undefined on
    // an empty string, and keeps "no server" empty.
    if (!o.server.empty() && o.server.back() != '/') o.server += '/';
    // Without an explicit answer, having a server means being connected. Since this waits until
    // the loop is done, "--connected 0" holds whether it stands before or after --server.
    if (!connectedGiven) o.connected = !o.server.empty();
    // A bundle named with --ca-bundle is kept without a look at the disk. When none is named and
    // the system file is absent, the field stays empty.
    if (o.caBundle.empty() && std::filesystem::exists(kSystemCaBundle)) o.caBundle = kSystemCaBundle;
    // True means that each option was well formed by itself. Combinations are not checked here,
    // nor whether the named folders and files exist.
    return true;
}

}  // namespace host
