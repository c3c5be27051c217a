// Three screens of the main job's default session, as a player sees them, against the pictures committed under
// tests/host/expected/: the lobby, retro after a winning spin and the first-run popup over retro; and every
// screen of each other session against its own folder under tests/host/expected/ (the tests below name them).
// The sessions play on the engine's clock from the host's fixed seed, so the pictures are the same on every run;
// the tolerance only absorbs rounding between build types. Each session's ctest session_<name>_snapshots runs
// this after its session, with an environment variable naming the snapshot folder (tests/host/SessionSeeds.cmake);
// without it (the plain run of this binary) there is nothing to compare.
// scripts/refresh_snapshots.sh writes new expected pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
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
// The second session's replies come back in the order the server's workers finish them, and the game takes
// one a frame: after a burst of requests (the return from the background) its screen can run a frame early or
// late, which turns a spinner or a pulsing label by a step (under a thousand pixels), moves the drops of the
// leprechaun's mark on an offers day (some six thousand) and the lobby's pulsing NEW badge with the banner
// under it (some five thousand more). A popup that is missing or moved changes tens of thousands.
constexpr double kPopupsMaxBadPixelFraction = 0.015;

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
        EXPECT_TRUE(
            qxtest::compareWithExpected(image, qxtest::sourceDir() + "/tests/host/expected/" + screen.expected + ".png",
                                        kTolerancePerChannel, kMaxBadPixelFraction));
        image->release();
    }
}

// The PNG names (without ".png") of a folder.
std::set<std::string> pictureNames(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".png") names.insert(entry.path().stem().string());
    }
    return names;
}

// Every snapshot of a session has its expected picture in tests/host/expected/<expectedFolder>/ and every
// expected picture its snapshot, so a screen the session stopped taking (or a new one) is seen, not skipped.
// The folder of the snapshots is named by the environment variable; without it there is nothing to compare.
void expectFolderLooksAsExpected(const char* variable, const std::string& expectedFolderName) {
    const char* folder = std::getenv(variable);
    if (!folder || !*folder) GTEST_SKIP() << variable << " names no session's snapshots";
    const std::string expectedFolder = qxtest::sourceDir() + "/tests/host/expected/" + expectedFolderName;
    const std::set<std::string> taken = pictureNames(folder);
    const std::set<std::string> expected = pictureNames(expectedFolder);
    EXPECT_EQ(taken, expected) << "refresh with scripts/refresh_snapshots.sh";
    EXPECT_FALSE(taken.empty());
    for (const std::string& name : taken) {
        if (!expected.count(name)) continue;
        SCOPED_TRACE(name);
        qx::Image* image = new qx::Image();
        ASSERT_TRUE(image->initWithImageFile(std::string(folder) + "/" + name + ".png"));
        EXPECT_TRUE(qxtest::compareWithExpected(image, expectedFolder + "/" + name + ".png", kTolerancePerChannel,
                                                kPopupsMaxBadPixelFraction));
        image->release();
    }
}

TEST(SessionSnapshots, TheLobbysPopupsLookAsExpected) {
    expectFolderLooksAsExpected("QX_POPUPS_SESSION_SNAPSHOTS", "popups");
}

// The third session's: a re-spin machine's run (its huge symbol, stuck symbols, award screen) in the art its
// downloaded package brings, and the retro machine.
TEST(SessionSnapshots, TheReSpinAndRetroMachinesLookAsExpected) {
    expectFolderLooksAsExpected("QX_RESPIN_RETRO_SESSION_SNAPSHOTS", "respin-retro");
}

// The fourth session's: what each reel variant shows in the art its downloaded package brings (the bar
// machines' tanks, the instant jackpots' labels, a guaranteed wild column, the fire, the purchase bar, the
// shuffle offer, and the expanding, tall, constant-reels and super-fast machines after a few spins).
TEST(SessionSnapshots, TheReelVariantsLookAsExpected) {
    expectFolderLooksAsExpected("QX_REEL_VARIANTS_SESSION_SNAPSHOTS", "reel-variants");
}

// The fifth session's: the lottery call's prize check, in the art its downloaded package brings.
TEST(SessionSnapshots, TheLotteryCallLooksAsExpected) {
    expectFolderLooksAsExpected("QX_LOTTERY_SESSION_SNAPSHOTS", "lottery");
}

// The sixth session's: the rainbow jackpot machine's info screen, then its toolbar at a qualifying bet.
TEST(SessionSnapshots, TheRainbowJackpotLooksAsExpected) {
    expectFolderLooksAsExpected("QX_RAINBOW_SESSION_SNAPSHOTS", "rainbow-jackpot");
}

// The seventh session's: a progressive machine's prize table, then its toolbar after a bet was picked.
TEST(SessionSnapshots, TheProgressiveMachineLooksAsExpected) {
    expectFolderLooksAsExpected("QX_PROGRESSIVE_SESSION_SNAPSHOTS", "progressive");
}

// The exploding-reels session's: "reel_sweet" mid-burst and after its waves.
TEST(SessionSnapshots, TheExplodingReelsMachineLooksAsExpected) {
    expectFolderLooksAsExpected("QX_WELDING_SESSION_SNAPSHOTS", "welding");
}

// The eighth session's: a tumbling-reels machine as its cascades left it.
TEST(SessionSnapshots, TheCascadingMachineLooksAsExpected) {
    expectFolderLooksAsExpected("QX_CASCADE_SESSION_SNAPSHOTS", "cascade");
}

// The board machine's: the roll button that a die on the reels brought, then the board after the pawn's move.
TEST(SessionSnapshots, TheBoardMachineLooksAsExpected) {
    expectFolderLooksAsExpected("QX_BOARD_SESSION_SNAPSHOTS", "board");
}

TEST(SessionSnapshots, TheEasterBoardLooksAsExpected) {
    expectFolderLooksAsExpected("QX_EASTER_SESSION_SNAPSHOTS", "easter");
}

// The cascading side-experience host's: "cavemen" with the steps its cascades lit on the bar.
TEST(SessionSnapshots, TheCascadeCountBarLooksAsExpected) {
    expectFolderLooksAsExpected("QX_CAVEMEN_SESSION_SNAPSHOTS", "cavemen");
}

// The tesla coil's: its tank of charge bars after a few gem spins.
TEST(SessionSnapshots, TheTeslaTankLooksAsExpected) {
    expectFolderLooksAsExpected("QX_TESLA_SESSION_SNAPSHOTS", "tesla");
}

// The phoenix machine's: "phoenix_synergy" with its side bar at 0/20 and the tooltip it opens with.
TEST(SessionSnapshots, ThePhoenixSideBarLooksAsExpected) {
    expectFolderLooksAsExpected("QX_PHOENIX_SESSION_SNAPSHOTS", "phoenix");
}

// The line side-experience host's collection bars: "latino" with three looks on its bar, and the how-to-play
// popup of "mad_scatter"'s jackpot-symbol bar.
TEST(SessionSnapshots, TheCollectionBarsLookAsExpected) {
    expectFolderLooksAsExpected("QX_LOOKBAR_SESSION_SNAPSHOTS", "lookbar");
}

// The trail machine's: "medusa" with its banner, podiums and pin after three steps.
TEST(SessionSnapshots, TheTrailBannerLooksAsExpected) {
    expectFolderLooksAsExpected("QX_TRAIL_SESSION_SNAPSHOTS", "trail");
}

// The line side-experience host's: "spin_of_fortune" after a spin, its wheel at rest on the segment it paid.
TEST(SessionSnapshots, TheRotatingWheelLooksAsExpected) {
    expectFolderLooksAsExpected("QX_WHEEL_SESSION_SNAPSHOTS", "wheel");
}

// The line machine with timed challenges: "mermaids_tale" with the goal and countdown of its challenge bar.
TEST(SessionSnapshots, TheChallengeBarLooksAsExpected) {
    expectFolderLooksAsExpected("QX_CHALLENGE_SESSION_SNAPSHOTS", "challenge");
}

// The line host's letters and recipe: "scrabble" with a spin's letters, "sushi_machine" with its recipe.
TEST(SessionSnapshots, TheWordsAndRecipeMachinesLookAsExpected) {
    expectFolderLooksAsExpected("QX_WORDS_SESSION_SNAPSHOTS", "words");
}

// The host stages' side experiences, played by a returning player: each machine as its experience fires.
TEST(SessionSnapshots, TheSideExperiencesLookAsExpected) {
    expectFolderLooksAsExpected("QX_SIDE_EXPERIENCES_SESSION_SNAPSHOTS", "side-experiences");
}

// The side-experience games, played by a returning player: the side bets of "winner" placed, the battle's pick
// screen of "valor_and_glory", the light-stop game of "arcade" and its summary, the brick game of "dxball" after
// its countdown and with its paddle dragged.
TEST(SessionSnapshots, TheSideGamesLookAsExpected) {
    expectFolderLooksAsExpected("QX_SIDE_GAMES_SESSION_SNAPSHOTS", "side-games");
}

// The bonus games, played by a returning player: the chest screen and its classic chest's cycle, the wishing
// well it draws, the wheel, the bubbles, high-low and the money count, each while it plays and at its win popup;
// the gamble on a win before and after a right guess; the lobby's super spin and its collect win popup; the
// action games, diving and the flying Santa; then each arcade game in play and at its win.
TEST(SessionSnapshots, TheBonusGamesLookAsExpected) {
    expectFolderLooksAsExpected("QX_BONUS_SESSION_SNAPSHOTS", "bonus");
}

// The stores: the lobby with the boosted hourly wheel; the coin store with a row picked and after a purchase;
// the gem store with its gift, after the gift, a purchase and a cancelled one; the black-diamond store before
// and after a purchase; the out-of-coins offer and the coin store it opens.
TEST(SessionSnapshots, TheStoresLookAsExpected) {
    expectFolderLooksAsExpected("QX_STORE_SESSION_SNAPSHOTS", "store");
}

// The server's offers: the single pack, the VIP tab shut, open and after its purchase, the inbox's count, the
// open inbox, a gift claimed from it and the free-spins picker over the lobby.
TEST(SessionSnapshots, TheOffersLookAsExpected) {
    expectFolderLooksAsExpected("QX_OFFERS_SESSION_SNAPSHOTS", "offers");
}

// The machines' own features: the money train's small train, its brake and its prize; the magical chest risen and
// open; the featured jackpot screen counting and counted; the bomb experience's first card, two bombs placed, the
// next turn after the detonation and the machine after Skip.
TEST(SessionSnapshots, TheMachinesFeaturesLookAsExpected) {
    expectFolderLooksAsExpected("QX_FEATURES_SESSION_SNAPSHOTS", "features");
}

// The teleporting sack over its star field, after a jump and caught.
TEST(SessionSnapshots, TheTeleportingSackLooksAsExpected) {
    expectFolderLooksAsExpected("QX_TELEPORTING_SACK_SESSION_SNAPSHOTS", "teleporting-sack");
}

// The VIP lounge's welcome page and registration bonus, the lounge opened from the lobby once its package is in
// (its top bar and first page of machines), its hourly collect paid, on peking_opera the first VIP item flying, the
// hall, a super-card pack, the suits' first set and their prize show landed on the prize; the lounge's settings panel;
// from the lobby's collection lobby, the super-card book with an album open; and on ladybug the puzzle's welcome popup
// and a first piece on the board.
TEST(SessionSnapshots, TheVipLoungeLooksAsExpected) {
    expectFolderLooksAsExpected("QX_VIP_SESSION_SNAPSHOTS", "vip");
}

// The VIP collection hall with its drawer of locked items open; the trophies room's first-visit help; the
// Valentine gallery; the world map's first challenge on retro: its opening card, its bar, its completion popup;
// the map's wheel after it, stage 2 unlocked.
TEST(SessionSnapshots, TheCollectionsLookAsExpected) {
    expectFolderLooksAsExpected("QX_COLLECTIONS_SESSION_SNAPSHOTS", "collections");
}

// The adventure map's tutorial over the world map; the challenge's bar in its machine; the map with stage 2
// unlocking, its wheel turned, the gate popup of chapter 1 and stage 2's window; the Easter map's first visit;
// the one-time popup about buying chapters.
TEST(SessionSnapshots, TheAdventureMapLooksAsExpected) {
    expectFolderLooksAsExpected("QX_ADVENTURE_SESSION_SNAPSHOTS", "adventure");
}

// The match-any machine on entry, after its first win and after a bet change; the diagonal machine on entry and
// after its first pattern win.
TEST(SessionSnapshots, TheGridMachinesLookAsExpected) {
    expectFolderLooksAsExpected("QX_GRID_SESSION_SNAPSHOTS", "grid");
}

TEST(SessionSnapshots, TheScratchCardsLookAsExpected) {
    expectFolderLooksAsExpected("QX_SCRATCH_SESSION_SNAPSHOTS", "scratch");
}

TEST(SessionSnapshots, TheSeasonsEventsLookAsExpected) {
    expectFolderLooksAsExpected("QX_EVENTS_SESSION_SNAPSHOTS", "events");
}

TEST(SessionSnapshots, TheSeasonalMachinesLookAsExpected) {
    expectFolderLooksAsExpected("QX_SEASONAL_SESSION_SNAPSHOTS", "seasonal");
}

TEST(SessionSnapshots, TheChristmasMachineLooksAsExpected) {
    expectFolderLooksAsExpected("QX_CHRISTMAS_SESSION_SNAPSHOTS", "christmas");
}

TEST(SessionSnapshots, TheChristmas2018CentreLooksAsExpected) {
    expectFolderLooksAsExpected("QX_CHRISTMAS2018_SESSION_SNAPSHOTS", "christmas2018");
}

TEST(SessionSnapshots, TheChristmasHomeLooksAsExpected) {
    expectFolderLooksAsExpected("QX_CHRISTMAS_HOME_SESSION_SNAPSHOTS", "christmas-home");
}

// The kill switch's forced-update popup over the lobby it replaces: its panel, the server's message and its button.
TEST(SessionSnapshots, TheKillSwitchPopupLooksAsExpected) {
    expectFolderLooksAsExpected("QX_KILL_SWITCH_SESSION_SNAPSHOTS", "kill-switch");
}

}  // namespace
