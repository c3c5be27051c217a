#pragma once
// The fixture of every test of the game: EngineTest, plus the game's own state reset and what the launch
// sets before any screen opens, so that a screen or a machine a test builds is built as on the device.
//
// Before each test: an application object (its level thresholds, hi-res names and screen flags), the
// package's pictures searched in "Images/Big" and "Fonts/Big" and drawn as placeholders when missing, the
// launch's layout factors (2.0), a known wallet (100000 coins, 50 gems, 100 black diamonds, put through the
// wallet's step, so the store holds it too; level 10), no spin made, no challenge, no popup open, no screen's
// page state, sound effects, music and notifications on, the store catalogues loaded (their built-in packs), and
// every request failing at once (nothing listens on the address). The shared objects of the game that a test
// may leave changed (the request hub, the ad manager, the offers, the downloads, the device facts...) are put
// back by the resets of GameTest.cpp, before and after each test. The current theme and the server address are
// given back afterwards, the catalogues to their built-in packs, not loaded. A test that needs another wallet
// puts it with putWallet() after SetUp.
//
//   class MyTest : public qxtest::GameTest {};
//   TEST_F(MyTest, Something) {
//       BaseStage* stage = ...;                 // a machine opened on the running scene
//       placeNextGrid(stage, {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2});
//       stage->onSpinPressed();                 // its reels stop on that grid
//   }

#include <cstdint>
#include <string>
#include <vector>

#include "support/EngineTest.h"

class BaseStage;
class GameApplication;

namespace qx {
class Node;
}  // namespace qx

namespace qxtest {

// The wallet through its step (source "test"): the globals and the store hold these afterwards.
void putWallet(double balance, int64_t gems, int64_t blackDiamonds);
// The three wallet globals equal what the store holds.
void expectWalletStored();
// The store's file lost, as after a crash that broke it: an empty store at the same place.
void emptyStore();
// A player before the first launch: the wallet and level a new install starts from (10000 coins, no gems,
// no black diamonds, level 1) in the globals, and a store without a single key, as a first launch finds it.
void startAsNewPlayer();
// The launch's load of the globals from the store, for a returning player (the store's first-run flags are
// set first): besides the wallet's step, the one way a stored value, even a negative one an older version
// wrote, reaches the wallet globals. Needs the application object.
void loadWalletAsTheLaunch();
// The app stopped where it stands and launched again: nothing may wait uncommitted in the store (a stop
// would lose it), the store is read back from its file, the wallet loaded as the launch does, and what was
// still owed paid with its message, as the launch pays it (GameApplication::payOwedPrizes). The screens and
// managers a test holds are the test's to drop first. Needs the application object.
void relaunchAfterAStop();
// A downloaded machine's package on the device: the app package's folder of the theme's pictures
// ("Images/Big/Stage/<Theme>", the tag with a capital first letter) copied into the theme's download folder,
// where the machine's pictures, skeletons and particle lists are looked for. Nothing for a theme the app
// package keeps no pictures of.
void installThemePackage(const std::string& theme);
// Pictures of a package the app package lacks: a small real picture (the app's coin) laid at each of these paths
// that has no file yet.
void layMissingPictures(const std::vector<std::string>& paths);
// Valid JSON of arrays nested that deep (deep enough that a parser or writer recursing once per level runs the
// game thread out of stack), for a stored text or a reply that is edited on the device.
inline std::string deeplyNested(size_t depth = 150000) {
    return std::string(depth, '[') + std::string(depth, ']');
}

class GameTest : public EngineTest {
protected:
    static constexpr double kBalance = 100000.0;
    static constexpr int64_t kGems = 50;
    static constexpr int64_t kBlackDiamonds = 100;
    static constexpr int kLevel = 10;

    void SetUp() override;
    void TearDown() override;

    // The application object of the launch (the fixture's own unless a test made one).
    GameApplication* app() const;
    // The fixture's application object ends, as before the launch made it (the running scene ends first).
    void endApp();
    // Every lobby banner on the device (high-resolution names once launched), as the feature check and the
    // offers wait for.
    void giveEveryBanner();
    // The texts the Java half was asked to show as short messages (Tools::showToast), oldest first.
    std::vector<std::string> toastsShown() const;
    // The bytes of a plain PNG picture of that size, as a picture download delivers them.
    std::string pngBytes(int width = 40, int height = 20);

    // The next spin of the open stage stops on these 15 cells (reel by reel across the top row, then the
    // middle, then the bottom; 17 leaves a cell random): the result goes through the machine's
    // server-result queue, as a queued result of the game server would, so the spin's report carries the
    // id "TEST-GRID". False when the stage has no result queue.
    static bool placeNextGrid(BaseStage* stage, const std::vector<int>& cells);
    // The player's way out of a window whose pictures are missing: a tap at the centre of the one button the
    // host finds on it (host/SceneQuery.h). True when the window then has left the screen; false when it
    // shows no button, more than one (the test names which one closes it), or stays after the tap.
    bool closesByItsOnlyButton(qx::Node* window);

private:
    GameApplication* _app = nullptr;
    std::string _savedTheme;
    std::string _savedBaseUrl;
};

}  // namespace qxtest
