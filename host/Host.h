#pragma once
// The desktop host: plays the Java half's part. It loads the game the way the Java half does (renderer
// start with a surface size, a frame every 1/60 s, close), answers the Java-half calls with stand-ins,
// injects touches and keys, and keeps the log so a session can expect lines in it.

#include <string>
#include <vector>

#include "HostOptions.h"
#include "SessionScript.h"
#include "base/Types.h"

class BaseStage;

namespace qx {
class Ref;
}  // namespace qx

namespace host {

class Host {
public:
    explicit Host(HostOptions options);
    ~Host();

    // Prepares the folders, the store and the stand-ins, and starts the renderer.
    bool start();

    void runFrames(int frames);
    void runSeconds(double seconds);
    void tap(const qx::Vec2& designPoint);
    void drag(const qx::Vec2& from, const qx::Vec2& to, double seconds);
    void back();
    void background();
    void foreground();
    // NAME.txt (the scene tree) and NAME.png (the picture) in the snapshot folder.
    bool snapshot(const std::string& name);
    // A PNG of the running scene at design resolution, at that path.
    bool writePicture(const std::string& path);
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
    // The first-run guidance on the screen: taps the place it points the player at (the lobby's guided
    // banner, a guidance layer's proceed button); false when no guidance waits for a tap.
    bool followGuidance();
    // Drags the lobby's machine scroller from the middle of its view by dx points over that time.
    bool dragScroller(float dx, double seconds);
    // The last drag moved the lobby's scroller: its offset changed and it reported moving.
    bool expectScrollerMoved();
    // Taps the shown banner of that machine in the lobby's scroller, at its centre.
    bool tapBanner(const std::string& tag);
    // Leaves the open machine by its menu button once the machine is idle.
    bool leaveMachine();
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
    // Holds the open machine's spin button until auto spin switches on and runs the clock until a spin the
    // coins cannot pay ends it (the out-of-coins offer shows), at most that long. Meanwhile what waits for
    // the player is dismissed, and auto spin that the game switched off on the way (a level-up) is switched
    // on again.
    bool autoSpin(double seconds);
    // Every picture asked for so far is in the package or its manifest; each missing one is a failure.
    bool expectPicturesListed();

    bool runScript(const std::vector<ScriptCommand>& commands);
    // Prints the summary line and closes the game; returns the exit code.
    int finish();

    // Class name of the running scene and of its first child ("-" when none).
    std::string runningSceneName() const;

private:
    void fail(const std::string& what);
    // Taps the first shown node of the dismiss list; whether one was there.
    bool tapDismissButton();
    // The spin button held until auto spin switches on; whether it did.
    bool holdSpinButton(BaseStage* stage);
    // The popups on screen and the open count, for a failure of a stuck session.
    std::string holdingPopups() const;
    // One frame, unless the run's bound of frames is reached (then a failure, once).
    void frame();

    HostOptions _options;
    std::vector<std::string> _log;
    int _expectations = 0;
    int _failures = 0;
    int _snapshots = 0;
    int _nextTouchId = 1;
    int _spins = 0;
    double _wins = 0.0;
    // What the spin command taps while the machine waits for the player: a node tag, or a popup's class
    // name (its first button).
    std::vector<std::string> _dismiss;
    // Taken after the next winning spin of the next spin command (that command fails without a win).
    std::string _snapshotAfterWin;
    // The calendar when the app went to the background, and what the last foreground did to the session
    // ("" before any foreground).
    double _backgroundAt = 0.0;
    std::string _lastSessionOutcome;
    // The lobby scroller's offset before the last drag and its move reports since.
    float _scrollerOffsetBeforeDrag = 0.f;
    bool _scrollerDragged = false;
    int _scrollerMoves = 0;
    qx::Ref* _scrollerObserver = nullptr;
    // What the collect button paid, all taps together.
    double _collected = 0.0;
    bool _frameLimitReached = false;
};

}  // namespace host
