#pragma once
// The desktop host's scripted player: plays a session script (SessionScript.h) on the engine driver (Host) the
// way a player would, by tapping what is on the screen, and checks what the script expects; prints the run's
// summary line at the end.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Explorer.h"
#include "MoneyLedger.h"
#include "SessionScript.h"
#include "base/Types.h"

class BaseStage;
class DownloadManager;

namespace qx {
class Node;
class Ref;
}  // namespace qx

class AdventureMapLayer;

namespace host {

class Host;

class SessionPlayer {
public:
    // Observes the lobby scroller's move reports from now on; the host is started by its owner.
    explicit SessionPlayer(Host& host);
    ~SessionPlayer();
    SessionPlayer(const SessionPlayer&) = delete;
    SessionPlayer& operator=(const SessionPlayer&) = delete;

    // Runs the commands in order; false when anything failed so far.
    bool runScript(const std::vector<ScriptCommand>& commands);
    // Checks the pictures asked for, prints the summary line and closes the game; returns the exit code.
    int finish();

    // A drag as the host makes it; over the lobby, its scroller's offset is noted for expect-scroller-moved.
    void drag(const qx::Vec2& from, const qx::Vec2& to, double seconds);
    bool expectScene(const std::string& name);
    // Runs frames until the running scene (or its first child) is of that class, for at most that long.
    bool waitForScene(const std::string& name, double seconds);
    bool expectLog(const std::string& text);
    // "kept" or "new": what the last foreground did to the session.
    bool expectSession(const std::string& outcome);
    // "METHOD TEXT": the answer of that dialog's next opening.
    bool answerDialog(const std::string& methodAndAnswer);
    // Opens a machine as the lobby does.
    void openStage(const std::string& tag);
    // Taps the open machine's spin button `count` times, each time running the clock until that spin's
    // end-of-spin notification; false (and a failure) when the button is missing, a spin is refused or never
    // ends.
    bool spin(int count);
    // Spins as spin does, at most `count` times, until a node of that class is shown, and leaves it there
    // (the dismiss list does not tap it meanwhile); false (and a failure) when none came.
    bool spinUntil(const std::string& name, int count);
    // Spins as spin does, at most `count` times, until the open machine's side-experience host fires a side
    // experience of that class, and stops there, while it runs; false (and a failure) when none fired.
    bool spinUntilFires(const std::string& name, int count);
    // The first-run guidance on the screen: taps the place it points the player at (the lobby's guided
    // banner, a guidance layer's proceed button); false when no guidance waits for a tap.
    bool followGuidance();
    // Drags the lobby's machine scroller from the middle of its view by dx points over that time.
    bool dragScroller(float dx, double seconds);
    // The last drag moved the lobby's scroller: its offset changed and it reported moving.
    bool expectScrollerMoved();
    // Taps the shown banner of that machine in the lobby's scroller, at its centre.
    bool tapBanner(const std::string& tag);
    // Holds it there for that long (its hold opens the machine's favourites popup).
    bool holdBanner(const std::string& tag, double seconds);
    // Leaves the open machine by its menu button once the machine is idle.
    bool leaveMachine();
    // Video poker: hands dealt, drawn with the held cards kept, and their win taken.
    bool playPokerHands(int count);
    // The same on a grid machine.
    bool leaveGridMachine();
    // The spins of spinTimes on a grid machine: its spin button tapped, the clock run until its spin is over.
    bool spinGridTimes(int count, const std::function<bool()>& came, bool& arrived);
    // A spin that ended: counted, printed, and the snapshot asked for after a win taken.
    void countSpin(double totalBet, double win, double balanceBefore);
    // False (and a failure) when a snapshot asked for after a win is still owed.
    bool winSnapshotTaken();
    // Taps the lobby's collect button; false when it is not there to tap or nothing was paid.
    bool tapCollect();
    // Within that many seconds (frames run, the dismiss list answered) no popup is on screen or counted
    // open and the open machine, if any, is idle with its buttons on; a failure names the popups that hold
    // the screen. 0: now.
    bool expectIdle(double seconds);
    // A popup of that class is on screen.
    bool expectPopup(const std::string& name);
    // The player's coins become that many, through the wallet's setter (the machine shows them).
    void setCoins(double coins);
    void setGems(int64_t gems);
    void setBlackDiamonds(int64_t blackDiamonds);
    // Holds the open machine's spin button until auto spin switches on and runs the clock until a spin the
    // coins cannot pay ends it (the out-of-coins offer shows), at most that long. Meanwhile what waits for
    // the player is dismissed, and auto spin that the game switched off on the way (a level-up) is switched
    // on again.
    bool autoSpin(double seconds);
    // The Java half's write of a text under a key of the key-value store.
    void storeText(const std::string& keyAndText);
    // Taps one of the screen's named buttons (settings-button, collect-button, inbox-button, collections-button,
    // spin-button, menu-button, info-button, gamble-button) or the middle of the first shown node of that class;
    // a button that is switched off is a failure, not a tap.
    bool tapNode(const std::string& name);
    // Taps the n-th button (from 1) of the first shown node of that class.
    bool tapButton(const std::string& name, int n);
    // A node of that class is shown.
    bool expectNode(const std::string& name);
    // Runs frames until a node of that class is shown, for at most that long.
    bool waitForNode(const std::string& name, double seconds);
    // Runs frames until tap-node would press that node (shown on the window and, a button, switched on), for
    // at most that long.
    bool waitForButton(const std::string& name, double seconds);
    // The match-any machines' drop weight of one item kind; false (and a failure) for a kind they do not have.
    bool setMatchOdds(int kind, int weight);
    // Opens a machine as the stage factory does, past the lobby's checks.
    void openMachine(const std::string& tag);
    // The map's Play on stage n (from 1): its current challenge opened by the challenge manager; false (and a
    // failure) when the stage has none.
    bool openChallenge(int stage);
    // The adventure map's gate at the end of chapter C, and its stage N (both counted from 1), tapped where
    // they stand on the window (the wheel must show them).
    bool tapGate(int chapter);
    bool tapStage(int stage);
    // The player logged in to the social network (the stand-in answers so from now on), announced.
    void facebookLogin();
    bool tapOnMap(const std::string& verb, qx::Node* node);
    // The adventure map's home button, once the map takes touches.
    bool leaveMap(AdventureMapLayer* map);
    // The game's theme downloader fetches and unpacks the machine's package (as the lobby asks for it); runs
    // frames until it is in place, for at most that long; false (and a failure) when it failed or is not.
    bool downloadMachine(const std::string& tag, double seconds);
    // The same for a feature's package, through the game's feature downloader.
    bool downloadFeature(const std::string& tag, double seconds);
    // The open machine, idle, wins the bonus game of that kind as its chest screen would hand it on (the
    // machine's state of a bonus won, then BaseStage::removeBonusBoxedLayer); false (and a failure) when no
    // machine is open, it is busy, or it made no game of that kind.
    bool winBonus(int kind);
    // Every picture asked for so far is in the package or its manifest; each missing one is a failure.
    bool expectPicturesListed();
    // Checked at the end of every session: no file sync or store checkpoint on the game thread, and no call
    // of a Java method that the host does not stand in for.
    bool expectNoGameThreadSyncs();
    bool expectEveryJavaMethodStoodIn();
    // Checked at the end of every session: each currency's books (MoneyLedger) reconcile with what the wallet
    // shows and the store keeps.
    bool expectMoneyReconciled();

private:
    // The explorer's replay: explore.session in the snapshot folder, begun with the first explore command.
    std::string replayPath() const;
    void startReplay();
    // The downloads of download-machine and download-feature: the package through that downloader.
    bool downloadPackage(DownloadManager* downloads, const std::string& verb, const std::string& tag, double seconds);
    // Taps the first shown node of the dismiss list; whether one was there. The word "Bonus" in the list stands
    // for every bonus game (each is a Bonus), the one the session waits for aside.
    bool tapDismissButton();
    qx::Node* findShownBonusGame(qx::Node* root) const;
    // The spins of spin, spinUntil and spinUntilFires: stops early once `until` answers true (when given).
    bool spinTimes(int count, const std::function<bool()>& until, bool& arrived);
    // A shown node of that class in the running scene.
    bool isShown(const std::string& name) const;
    // The open machine's side-experience host is running a side experience of that class.
    bool isFiring(const std::string& name) const;
    // The spin button held until auto spin switches on; whether it did.
    bool holdSpinButton(BaseStage* stage);
    // The middle of that machine's shown banner in the lobby's scroller, printed as the verb's line; false (and
    // a failure of the verb) when the shown tab has none on the screen.
    bool bannerPoint(const std::string& verb, const std::string& tag, qx::Vec2& at);

    Host& _host;
    // The random player of explore and escape; it keeps the lines played before it, for its replay.
    Explorer _explorer;
    bool _explored = false;
    int _expectations = 0;
    int _spins = 0;
    double _wins = 0.0;
    // From before the launch: the player is made before the host starts the game.
    MoneyLedger _ledger;
    // What the spin command taps while the machine waits for the player: a node tag, or a popup's class
    // name (its first button).
    std::vector<std::string> _dismiss;
    // What spin-until waits for: the dismiss list leaves it alone.
    std::string _awaited;
    // Taken after the next winning spin of the next spin command (that command fails without a win).
    std::string _snapshotAfterWin;
    // Taken halfway through the next explosion of a match-any spin.
    std::string _snapshotAtExplosion;
    // The lobby scroller's offset before the last drag and its move reports since.
    float _scrollerOffsetBeforeDrag = 0.f;
    bool _scrollerDragged = false;
    int _scrollerMoves = 0;
    qx::Ref* _scrollerObserver = nullptr;
    // What the collect button paid, all taps together.
    double _collected = 0.0;
};

}  // namespace host
