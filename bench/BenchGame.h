#pragma once
// The headless game a stage benchmark runs in: a temporary folder holding the store, the app package from
// $QX_PACKAGE_DIR (else the repository's "data" folder) with placeholder pictures, searched in the
// application's order, the game's log silenced, requests sent to a closed port, and the director reset to a
// 1136 x 640 design. The destructor takes all of it down again, so benchmarks in one binary do not see each
// other's state.

#include <string>
#include <vector>

#include "base/Log.h"

class BenchGame {
public:
    BenchGame();
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // False when the temporary folder could not be made (then nothing else was set up).
    bool ready() const { return !_dir.empty(); }

    // The Java half's answers a launch asks for, as a desktop gives them: offline (the connectivity check
    // answers false), a fixed version, platform and device.
    static void registerDesktopAnswers();

    // The app package: $QX_PACKAGE_DIR, else the repository's "data" folder.
    static std::string packageRoot();

private:
    std::string _dir;
    std::string _savedUrl;
    std::vector<std::string> _savedSearchPaths;
    qx::LogSink _previousSink;
};
