#pragma once
// The host's explorer: plays random actions drawn from what the screen shows a player (taps on the buttons
// and nodes in sight, taps anywhere, drags on scrollers, the hold that starts auto spin, the back key, the
// app going away and coming back, the calendar jumping on, waits), and at checkpoints makes its way back to an
// idle lobby as a player who wants out would (escape). Its draws come from its own seed, so a run plays again
// exactly; each action is printed, and kept, in the session script's language: the run so far is written as a
// session (replayFile) that plays the same frames again.
//
// What it checks all along: the wallet finite and within its limits after every action, no picture asked for
// that the package does not list, the way out at every checkpoint, and, back in the idle lobby there, nothing
// owed (no screen shows a prize there). A run that cannot get out names the screen, the windows on it and the
// buttons switched off, and prints the actions that led there. The rest of the oracle is the session's own: no
// FAILED line, and the books reconciled at the end (SessionPlayer::finish).

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/Types.h"

namespace qx {
class MenuItem;
class Node;
}  // namespace qx

namespace host {

class Host;

// A place the explorer starts from: the session lines that bring a returning player there from the launch.
struct ExploreStart {
    std::string name;
    // Only with the test game server (its package is downloaded on the way).
    bool needsServer = false;
    std::vector<std::string> lines;
    // A machine by its tag, of a screen class another tag's start opens already: there for its theme's side
    // experiences and bonus games.
    bool theme = false;
    // The player the start is played as when the run names none (Explorer::players()); empty: the seed's.
    std::string player;
    // The test game server's options the start is played against whatever the seed: a season of its own, for a
    // way in that needs one or that the busy day's events would break into; empty: the seed's.
    std::string serverOptions;
    // A file laid in the player's data folder before the launch, as an earlier visit left it (what a player
    // gathers in a collection, the adventure map's progress: files, not store keys): its name there, and the file
    // of one line in the package's sessions/ folder that gives its text. Empty: none.
    std::string dataFileName;
    std::string dataFileSource;
};

// A player the explorer starts as: a new installation, or a returning player whose store the host writes before
// the launch and whose lobby banners an earlier visit left in place.
struct ExplorePlayer {
    std::string name;
    // The store file in the package's sessions/ folder; empty: a new installation (nothing written).
    std::string storeFile;
    // The lobby's banners laid before the launch (LobbyBanners.h); a new installation downloads its own.
    bool banners = false;
};

class Explorer {
public:
    // Actions between two checkpoints.
    static constexpr int kCheckpointEvery = 300;
    // The way out: at most this many escape actions, and this much game time waited among them (the moment
    // after each touch aside: a bonus game on the way is played to its end by touch).
    static constexpr int kEscapeActions = 400;
    static constexpr double kEscapeWaitSeconds = 60.0;
    // Back in the idle lobby with a prize owed, the explorer waits this many frames for the window that shows it
    // (the special gift's popup follows its reply within seconds) before it counts as owed with no screen.
    static constexpr int kOwedScreenFrames = 600;

    Explorer(Host& host, uint64_t seed);
    ~Explorer();
    Explorer(const Explorer&) = delete;
    Explorer& operator=(const Explorer&) = delete;

    // Every starting point: the lobby, the stores, the inbox, the Christmas centre, one machine of every kind the
    // stage factory opens (named by its screen class: the first tag of each, in the factory's order), then every
    // other machine by its tag, so that each theme's side experiences and bonus games have a way in.
    static std::vector<ExploreStart> starts();
    // The starting point of that name; false when there is none.
    static bool findStart(const std::string& name, ExploreStart& start);
    // The players: a new installation, a poor player (a few hundred coins, no VIP), a returning player (no VIP)
    // and a rich VIP player.
    static const std::vector<ExplorePlayer>& players();
    // The player of that name; false when there is none.
    static bool findPlayer(const std::string& name, ExplorePlayer& player);
    // The player a run of that seed starts as, when none is named: the seeds take the players in turn, so that
    // with the server's seasons every pair of a player and a season comes within 4 x serverSeasons() seeds.
    static const ExplorePlayer& playerOfSeed(uint64_t seed);
    // How many seasons the test game server's options take in turn (serverOptionsOfSeed).
    static size_t serverSeasons();
    // The test game server's options for a run of that seed: the busy day's (offers, frequent features, the
    // machines' packages, the lobby's banners for a player who has none yet, the daily sale's popup, the
    // scratch-card boost on the pack offers, the lottery call now and then rather than on every spin) and, in turn over
    // the seeds, one of the server's seasons and events or none (the promotions of every other kind, the hot machine
    // and the mini jackpot, whose popups can lie over others a run cannot get past; the out-of-coins offer with the
    // server's picture, so that the plain one still shows on the others; the social login's splash). The kill switch,
    // which stops the game, is none: it needs a starting point of its own.
    static std::string serverOptionsOfSeed(uint64_t seed);
    // The test game server's options for a run from that starting point with that seed: the start's own, or the
    // seed's.
    static std::string serverOptionsOf(const std::string& start, uint64_t seed);

    // The session lines played before the explorer took over (the start of the replay).
    void notePlayed(const std::string& line);
    // Plays that many random actions, with a checkpoint every kCheckpointEvery and one at the end; false (and a
    // failure) when the run cannot get out at a checkpoint or the wallet leaves its limits.
    bool explore(int actions);
    // The way out to an idle lobby; false (and a failure naming what holds the screen) when it cannot be
    // reached within kEscapeActions actions and kEscapeWaitSeconds of game time.
    bool escape();
    // From now on what was played is kept in that file as a session script, each action written and flushed as
    // it is played (a run that crashes leaves the actions up to its last); false when it cannot be written.
    bool startReplay(const std::string& path, const std::string& header);

    int actions() const { return _actions; }
    int checkpoints() const { return _checkpoints; }
    int stuck() const { return _stuck; }

private:
    // One action: printed, kept for the replay, played.
    void tap(const qx::Vec2& at, const std::string& why);
    void drag(const qx::Vec2& from, const qx::Vec2& to, double seconds, const std::string& why);
    void hold(const qx::Vec2& at, double seconds, const std::string& why);
    void frames(int count);
    void key(const std::string& verb);
    void clock(double seconds);
    void record(const std::string& line, const std::string& why);

    void randomAction();
    // The player's way out of the screen, one step; the frames it waited are added to `waited`.
    void escapeStep(int step, int& waited);
    bool atIdleLobby() const;
    // Back in the idle lobby with a prize owed: runs frames (added to `waited`) until a window shows, for at most
    // kOwedScreenFrames; true when one came.
    bool aScreenComesForWhatIsOwed(int& waited);
    // Back in the idle lobby: nothing owed (a failure naming what is, once for each set of prizes).
    void checkNothingOwed();
    // The wallet's three balances, finite and within the wallet's limits; the pictures asked for listed.
    bool checkState();
    std::string describeScreen() const;

    int below(int n);
    bool chance(double p);

    Host& _host;
    std::mt19937_64 _draws;
    std::vector<std::string> _replay;
    std::FILE* _replayFile = nullptr;
    // The last actions, for a failure's account of how the run got there.
    std::vector<std::string> _recent;
    int _actions = 0;
    int _checkpoints = 0;
    int _stuck = 0;
    bool _walletFailed = false;
    size_t _missingPictures = 0;
    // Escape taps given to each window (by class), so that each try presses the next of its buttons.
    std::vector<std::pair<std::string, int>> _escapeTries;
    // The prizes of the last failure of checkNothingOwed.
    std::string _owedInTheLobby;
};

}  // namespace host
