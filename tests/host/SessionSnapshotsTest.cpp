// Three screens of the main job's default session, as a player sees them, against the pictures committed under
// tests/host/expected/: the lobby, retro after a winning spin and the first-run popup over retro. The session
// plays on the engine's clock from the host's fixed seed, so the pictures are the same on every run; the
// tolerance only absorbs rounding between build types. The ctest session_default_snapshots runs this after
// session_default, with QX_SESSION_SNAPSHOTS naming that session's snapshot folder; without it (the plain
// run of this binary) there is nothing to compare. scripts/refresh_snapshots.sh writes new expected pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "renderer/Image.h"
#include "support/EngineTest.h"
#include "support/SnapshotCompare.h"

namespace {

struct Screen {
    const char* snapshot;  // the session's snapshot name
    const char* expected;  // the committed picture under tests/host/expected/
};

// A channel may be off by a few steps and a couple of hundred pixels may differ (the sanitizer and the release
// trees draw the same today); a label or a picture that moves by a few points already changes more.
constexpr int kTolerancePerChannel = 8;
constexpr double kMaxBadPixelFraction = 0.0002;

TEST(SessionSnapshots, TheLobbyAWinAndAPopupLookAsExpected) {
    const char* folder = std::getenv("QX_SESSION_SNAPSHOTS");
    if (!folder || !*folder) GTEST_SKIP() << "QX_SESSION_SNAPSHOTS names no session's snapshots";
    const Screen screens[] = {
        {"05-lobby", "lobby"},
        {"06-retro-win", "machine-win"},
        {"03-retro-first-run", "popup"},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.snapshot);
        const std::string actual = std::string(folder) + "/" + screen.snapshot + ".png";
        qx::Image* image = new qx::Image();
        ASSERT_TRUE(image->initWithImageFile(actual)) << "no snapshot " << actual;
        EXPECT_TRUE(qxtest::compareWithExpected(
            image, qxtest::sourceDir() + "/tests/host/expected/" + screen.expected + ".png", kTolerancePerChannel,
            kMaxBadPixelFraction));
        image->release();
    }
}

}  // namespace
